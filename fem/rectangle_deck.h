#pragma once
// A structured deck for tests and benchmarks: the rectangle
// [x0, x0+width] x [y0, y0+height] cut into nx x ny cells, each split into
// two triangles by its rising diagonal, one material for all triangles.
// The four rectangle corners are mesh nodes 0..3 (bottom-left,
// bottom-right, top-right, top-left), as the mesh generator keeps geometry
// vertices first; the sides are boundary records 0 bottom, 1 right, 2 top,
// 3 left, each running counter-clockwise from its start vertex.
#include "exchange/deck.h"
#include "fem/materials.h"

namespace fem {

struct RectangleSpec {
  double x0 = 0.0, y0 = 0.0, width = 1.0, height = 1.0;
  int nx = 1, ny = 1;
};

/// Mesh, one material slot and four empty edge records; no node conditions.
exchange::SolverInput rectangleDeck(const RectangleSpec& spec, const MaterialInput& material);

/// Piezoceramic PZT-4 (stress-charge form, poled along crystal axis 3),
/// Ux, Uy, Phi active.
MaterialInput pzt4();

/// Isotropic elastic material (Young's modulus, Poisson's ratio), Ux, Uy.
MaterialInput isotropicElastic(double young, double poisson, double density);

}  // namespace fem
