#pragma once
// TPostProcPanel: the post-processing panel at the right of the result
// window. It chooses the quantity to draw, the scale, the element borders,
// the deformed shape and its magnification, lists the eigenfrequencies (a
// click loads that mode shape), and saves or prints the picture.
//
// The panel draws through its ResultRenderer into the window's viewport; the
// owning window hands in its refresh, fit and scale-panel commands, and the
// main window the loading of a mode shape, the file choice and the busy
// indicator.
#include <QImage>
#include <QScrollArea>
#include <functional>
#include <optional>

#include "frontend/result_rendering.h"

class QCheckBox;
class QDoubleSpinBox;
class QListWidget;
class QPrinter;
class QSlider;
class QToolButton;

namespace frontend {

class TPostProcPanel : public QScrollArea {
  Q_OBJECT
 public:
  TPostProcPanel(ViewPort& view, QWidget* parent = nullptr);

  QToolButton* SavePic = nullptr;
  QToolButton* PrintBtn = nullptr;
  QListWidget* TargetValue = nullptr;
  QCheckBox* ShowScale = nullptr;
  QCheckBox* Chart_FE = nullptr;
  QCheckBox* ShowDeform = nullptr;
  QWidget* DeformPanel = nullptr;  ///< holds the three options of the deformed shape
  QCheckBox* Deform_FE = nullptr;
  QCheckBox* DeformChart = nullptr;
  QCheckBox* ShowSource = nullptr;  ///< never visible: the option stays off
  QDoubleSpinBox* DeformZoom = nullptr;
  QSlider* DeformSlider = nullptr;
  QListWidget* EigenList = nullptr;

  ResultRenderer Renderer;

  /// The panel's options with the selected quantity's slot.
  ResultOptions options() const;
  /// The window's redraw in the result mode.
  void redraw();

  // Commands of the owning window.
  std::function<void()> refreshWindow;  ///< RefreshWindow
  std::function<void()> refreshField;   ///< the "*" button
  std::function<void()> fitWindow;      ///< the " [ ] " button (fit, new field)
  std::function<void(bool)> showScalePanel;
  /// The size the scale picture takes (the scale panel's).
  std::function<QSize()> scaleSize;
  /// Shows a newly drawn scale picture in the scale panel.
  std::function<void(const QImage&)> scaleDrawn;
  // Set by the main window.
  /// Loads mode k (from 1) into result slots 1 to 3.
  std::function<void(int k)> loadMode;
  /// The file to save the picture to; nullopt when cancelled.
  std::function<std::optional<QString>()> chooseSavePath;
  /// Prepares the printer (the print dialog); false when cancelled.
  std::function<bool(QPrinter&)> choosePrinter;
  /// Reports a picture that could not be saved or printed.
  std::function<void(const QString&)> reportError;
  QString version;  ///< shown in the saved picture's title band

  /// Picks list item `row` (from 0) of the eigenfrequency list.
  void pickMode(int row);
  /// The fallback items "Omega #1" to "Omega #10".
  void fillOmegaFallback();
  /// Fits the window, renders the field anew and composes the picture to save.
  QImage composePicture();
  /// Saves the picture: PNG when the name ends in ".png", else BMP.
  bool savePicture(const QString& path);
  /// The "save picture" button: asks for a file and saves.
  void saveCommand();
  /// The print button: asks for a printer and prints the picture.
  void printCommand();

 private:
  void zoomChanged(double value);
  void sliderChanged(int value);
  void deformToggled(bool on);
  void scaleToggled(bool on);
  ViewPort& view_;
  bool updatingZoom_ = false;
  bool updatingSlider_ = false;
};

/// Prints `picture` scaled to fit the printer's page, keeping its proportions.
bool printPicture(const QImage& picture, QPrinter& printer);

}  // namespace frontend
