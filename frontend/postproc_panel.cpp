/*
 * Builds the result window's side panel and turns its controls into rendering options and
 * commands. options() reads the check boxes and the quantity list into a ResultOptions, which
 * redraw hands to Renderer together with the viewport. The zoom spin box and the slider mirror
 * each other and write the magnification into the viewport. Saving and printing both go through
 * composePicture. Each outside command is a std::function set by the owner and is checked before
 * it is called, so an unset one is skipped.
 */
#include "frontend/postproc_panel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace frontend {
namespace {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

// The same value goes to the viewport, the spin box and the slider, so all three agree before any
// signal is connected.
constexpr double kInitialMagnification = 20.0;

/// A small printer: paper coming out of a grey body.
QIcon printerIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(QColor(0xA0, 0xA0, 0xA0));
  p.drawRect(1, 6, 13, 6);
  p.setBrush(Qt::white);
  p.drawRect(4, 10, 7, 4);
  return QIcon(pixmap);
}

}  // namespace

TPostProcPanel::TPostProcPanel(ViewPort& view, QWidget* parent) : QScrollArea(parent), view_(view) {
  setWidgetResizable(true);
  setFixedWidth(235);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* panel = new QWidget(this);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(4, 4, 4, 4);
  box->setSpacing(3);

  auto* buttons = new QHBoxLayout;
  SavePic = new QToolButton(panel);
  SavePic->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  SavePic->setToolTip(u("Сохранить изображение"));
  PrintBtn = new QToolButton(panel);
  PrintBtn->setIcon(printerIcon());
  PrintBtn->setToolTip(u("Печать изображения"));
  buttons->addWidget(SavePic);
  buttons->addWidget(PrintBtn);
  buttons->addStretch(1);
  box->addLayout(buttons);

  box->addWidget(new QLabel(u("Распределение величины:"), panel));
  TargetValue = new QListWidget(panel);
  TargetValue->setMinimumHeight(80);
  // This list gets stretch 2 against EigenList's 1, so it takes two thirds of any spare height.
  box->addWidget(TargetValue, 2);
  ShowScale = new QCheckBox(u("Шкала"), panel);
  Chart_FE = new QCheckBox(u("Границы элементов"), panel);
  ShowDeform = new QCheckBox(u("Показывать перемещение"), panel);
  box->addWidget(ShowScale);
  box->addWidget(Chart_FE);
  box->addWidget(ShowDeform);

  DeformPanel = new QWidget(panel);
  auto* deform = new QVBoxLayout(DeformPanel);
  deform->setContentsMargins(12, 0, 0, 0);
  deform->setSpacing(2);
  Deform_FE = new QCheckBox(u("Границы элементов"), DeformPanel);
  DeformChart = new QCheckBox(u("График на деформации"), DeformPanel);
  ShowSource = new QCheckBox(u("Исходная геометрия"), DeformPanel);
  ShowSource->setVisible(false);
  deform->addWidget(Deform_FE);
  deform->addWidget(DeformChart);
  deform->addWidget(ShowSource);
  box->addWidget(DeformPanel);

  DeformZoom = new QDoubleSpinBox(panel);
  DeformZoom->setRange(0, 10000);
  DeformZoom->setDecimals(2);
  // Without keyboard tracking, valueChanged comes only when typing is finished, not at every
  // keystroke, so a partly typed number does not trigger a redraw.
  DeformZoom->setKeyboardTracking(false);
  DeformZoom->setToolTip(u("Увеличение перемещений"));
  DeformSlider = new QSlider(Qt::Horizontal, panel);
  DeformSlider->setRange(0, 200);
  DeformSlider->setSingleStep(5);
  DeformSlider->setPageStep(5);
  DeformSlider->setTickInterval(5);
  box->addWidget(DeformZoom);
  box->addWidget(DeformSlider);

  box->addWidget(new QLabel(u("Собственные частоты"), panel));
  EigenList = new QListWidget(panel);
  EigenList->setMinimumHeight(30);
  EigenList->setContextMenuPolicy(Qt::CustomContextMenu);
  box->addWidget(EigenList, 1);
  setWidget(panel);

  // The fields show the magnification the drawing uses from the start.
  view_.Magnification = kInitialMagnification;
  DeformZoom->setValue(kInitialMagnification);
  DeformSlider->setValue(static_cast<int>(kInitialMagnification));
  // ShowDeform starts unticked and its toggled signal is connected only below, so the
  // deformed-shape options are disabled here by a direct call.
  deformToggled(false);

  // These are connected after the initial values are set, so those setValue calls neither loop
  // through zoomChanged nor ask for a refresh.
  connect(DeformZoom, &QDoubleSpinBox::valueChanged, this, [this](double v) { zoomChanged(v); });
  connect(DeformSlider, &QSlider::valueChanged, this, [this](int v) { sliderChanged(v); });
  connect(ShowDeform, &QCheckBox::toggled, this, [this](bool on) { deformToggled(on); });
  connect(ShowScale, &QCheckBox::toggled, this, [this](bool on) { scaleToggled(on); });
  connect(EigenList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { pickMode(EigenList->row(item)); });
  connect(EigenList, &QListWidget::customContextMenuRequested, this,
          [this] { fillOmegaFallback(); });
  connect(SavePic, &QToolButton::clicked, this, [this] { saveCommand(); });
  connect(PrintBtn, &QToolButton::clicked, this, [this] { printCommand(); });
}

ResultOptions TPostProcPanel::options() const {
  ResultOptions o;
  o.showSource = ShowSource->isChecked();
  o.elementBorders = Chart_FE->isChecked();
  o.showDeform = ShowDeform->isChecked();
  o.deformBorders = Deform_FE->isChecked();
  o.fieldOnDeform = DeformChart->isChecked();
  // Row 0 is slot 1. With no selected row, currentRow is -1, which gives slot 0, and RenderField
  // ignores slot 0.
  o.slot = TargetValue->currentRow() + 1;
  return o;
}

void TPostProcPanel::redraw() {
  // RefreshField is read before ResultsRedraw clears it. The scale is handed on only when this
  // call actually rendered the field.
  const bool rendering = view_.RefreshField;
  // The size is taken before rendering because RenderField makes the scale picture at ScaleSize.
  if (scaleSize) Renderer.ScaleSize = scaleSize();
  Renderer.ResultsRedraw(view_, options());
  if (rendering && scaleDrawn && !Renderer.ScaleImage.isNull()) scaleDrawn(Renderer.ScaleImage);
}

void TPostProcPanel::zoomChanged(double value) {
  view_.Magnification = value;
  // The spin box and slider update each other through two guards. A spin box change sets the
  // slider with updatingSlider_ raised, so sliderChanged returns at once. A slider change sets the
  // spin box with updatingZoom_ raised, so this method does not write the slider back. Typing 37.6
  // moves the slider to 38; any value above 200 leaves the slider at its end.
  if (!updatingZoom_) {
    updatingSlider_ = true;
    DeformSlider->setValue(static_cast<int>(std::lround(value)));
    updatingSlider_ = false;
  }
  // Only the plain deformed mesh is refreshed here; when the field is drawn on the deformation, no
  // refresh is requested.
  if (ShowDeform->isChecked() && !DeformChart->isChecked() && refreshWindow) refreshWindow();
}

void TPostProcPanel::sliderChanged(int value) {
  if (updatingSlider_) return;
  updatingZoom_ = true;
  DeformZoom->setValue(value);
  updatingZoom_ = false;
}

void TPostProcPanel::deformToggled(bool on) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{DeformPanel, Deform_FE, DeformChart, ShowSource})
    w->setEnabled(on);
}

void TPostProcPanel::scaleToggled(bool on) {
  if (showScalePanel) showScalePanel(on);
  if (refreshWindow) refreshWindow();
  if (refreshField) refreshField();
}

void TPostProcPanel::pickMode(int row) {
  // An empty list or no row (-1) does nothing. The mode number handed on counts from 1.
  if (EigenList->count() == 0 || row < 0) return;
  if (loadMode) loadMode(row + 1);
  if (ShowDeform->isChecked() && !DeformChart->isChecked() && refreshWindow) refreshWindow();
}

void TPostProcPanel::fillOmegaFallback() {
  EigenList->clear();
  for (int i = 1; i <= 10; ++i) EigenList->addItem("Omega #" + QString::number(i));
}

QImage TPostProcPanel::composePicture() {
  if (fitWindow) fitWindow();
  // If no scale has been rendered yet, one is drawn from the current palette at ScaleSize. When
  // that size is empty the image is null and DrawScale leaves it untouched.
  if (Renderer.ScaleImage.isNull()) {
    Renderer.ScaleImage = QImage(Renderer.ScaleSize, QImage::Format_RGB32);
    DrawScale(Renderer.ScaleImage, Renderer.ScaleImage.width(), Renderer.ScaleImage.height(),
              Renderer.Palette);
  }
  return composeSavedPicture(view_.image(), Renderer.ScaleImage, version);
}

bool TPostProcPanel::savePicture(const QString& path) {
  const QImage picture = composePicture();
  // Only the extension chooses the format: "plot.PNG" saves as PNG, "plot.jpg" saves as BMP.
  const char* format = path.endsWith(".png", Qt::CaseInsensitive) ? "PNG" : "BMP";
  if (picture.save(path, format)) return true;
  if (reportError) reportError(u("Не удалось сохранить изображение в файл ") + path);
  return false;
}

void TPostProcPanel::saveCommand() {
  if (!chooseSavePath) return;
  const auto path = chooseSavePath();
  // No chooser, a cancel, or an empty name all end without saving and without reporting anything.
  if (!path || path->isEmpty()) return;
  savePicture(*path);
}

void TPostProcPanel::printCommand() {
  QPrinter printer(QPrinter::HighResolution);
  // When choosePrinter is set it replaces Qt's own print dialog. Either way, a cancel prints
  // nothing.
  if (choosePrinter) {
    if (!choosePrinter(printer)) return;
  } else {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  if (!printPicture(composePicture(), printer) && reportError)
    reportError(u("Не удалось напечатать изображение"));
}

bool printPicture(const QImage& picture, QPrinter& printer) {
  // This is checked before begin, because begin on a QPrinter starts the print job.
  if (picture.isNull()) return false;
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRect page = p.viewport();
  QSize size = picture.size();
  // An 800 x 600 picture on a 4000 x 5000 page becomes 4000 x 3000, drawn from the page's top-left
  // corner.
  size.scale(page.size(), Qt::KeepAspectRatio);
  p.drawImage(QRect(page.topLeft(), size), picture);
  return p.end();
}

}  // namespace frontend
