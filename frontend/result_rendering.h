#pragma once
// Drawing of nodal results in the result window: the coloured field of one
// result slot over the mesh, its colour scale, and the deformed mesh.
//
// The field is linear over every mesh triangle and painted pixel by pixel in
// 64 colour bands between the smallest and the largest nodal value
// (FieldPalette); entry 0 is the top of the scale, entry 63 the bottom. The
// deformed shape adds R times the displacements (slots 1 and 2) to the node
// coordinates, where R = DeformFactor(Z) puts the largest displacement at a
// round number of pixels and lets the magnification Z enter squared.
//
// Plain C++ over QImage, so that every pixel can be checked without a window.
// Colours are 0x00BBGGRR.
#include <QImage>
#include <QString>
#include <array>
#include <functional>

#include "frontend/viewport.h"

namespace frontend {

/// One band of the scale: values v with lo < v <= hi get `color`.
struct PaletteEntry {
  double lo = 0;
  double hi = 0;
  int color = 0;
};

class FieldPalette {
 public:
  FieldPalette();
  /// Splits [min, max] into 64 bands of equal width, entry 63 at the bottom.
  void BuildPalette(double min, double max);
  /// The colour of value v: the bottom colour at or below the lowest bound,
  /// the band's colour inside the scale, the top colour above it (a value can
  /// only pass the top bound by rounding of the accumulated band widths).
  int PaletteColour(double v) const;
  const PaletteEntry& entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }
  /// The fixed colour of entry i (dark red at 0 through red, yellow, cyan and
  /// blue to dark blue at 63).
  static int rampColour(int i);

 private:
  std::array<PaletteEntry, 64> entries_;
  double min_ = 0, step_ = 0;
};

/// A triangle corner: pixel position and field value.
struct FieldCorner {
  int x = 0;
  int y = 0;
  double value = 0;
};

/// Paints one triangle of a linear field into `image` (Format_RGB32): the
/// three edges are walked pixel by pixel, then every row is filled between
/// its two edge pixels. A triangle whose corners share one row paints nothing.
void FillTriangle(QImage& image, const FieldPalette& palette, const FieldCorner& p1,
                  const FieldCorner& p2, const FieldCorner& p3);

/// The factor by which displacements are multiplied for the deformed shape
/// at magnification Z (0 when every displacement is 0).
double DeformFactor(const ViewPort& view, double Z);

/// The colour scale: 64 bands of the palette, top entry first, with the upper
/// bound of a band written beside it wherever the previous label leaves room,
/// and the lowest bound at the bottom.
void DrawScale(QImage& picture, int width, int height, const FieldPalette& palette);

/// The saved picture: a title band over the scale (left) and the window's
/// picture stretched 20 pixels wider (right).
QImage composeSavedPicture(const QImage& picture, const QImage& scale, const QString& version);

/// What the result window shows.
struct ResultOptions {
  bool showSource = false;      ///< the geometry first
  bool elementBorders = false;  ///< the mesh over the rendered field
  bool showDeform = false;      ///< the deformed shape
  bool deformBorders = false;   ///< with fieldOnDeform: the deformed mesh over it too
  bool fieldOnDeform = false;   ///< the field on the deformed triangles
  int slot = 0;                 ///< result slot of the field
};

/// Progress of a field rendering (the busy indicator's gauge).
struct RenderProgress {
  std::function<void(int maximum)> start;
  std::function<void(int position)> step;
  std::function<void()> finish;
};

/// The result window's drawing state: the palette and the off-screen images
/// of the last rendering.
class ResultRenderer {
 public:
  FieldPalette Palette;
  QImage FieldBitmap;  ///< the field, painted off screen and copied to the picture
  QImage ScaleImage;   ///< the colour scale of the last rendering
  QSize ScaleSize{98, 200};
  RenderProgress Progress;

  /// The result window's redraw: grid, then (when the viewport's
  /// RefreshField is set) the field, then the deformed mesh when asked for.
  void ResultsRedraw(ViewPort& view, const ResultOptions& options);
  /// Paints the field of `slot` over the picture (on the deformed shape when
  /// `deformed`) and redraws the scale.
  void RenderField(ViewPort& view, int slot, bool deformed);
  /// The mesh at its displaced positions (the undeformed drawing when the
  /// factor is 0).
  void DrawDeformedMesh(ViewPort& view, bool clearFirst);
};

}  // namespace frontend
