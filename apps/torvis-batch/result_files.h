#pragma once
// What a batch run writes for the user: the mesh with its nodal values as a
// VTK legacy unstructured grid (ASCII; ParaView and VisIt open it), a CSV
// of nodal values, the eigenfrequency list, and the tables of a frequency
// response.
//
// Points are the mesh nodes 1..Count-1 (point id = node number - 1), cells
// the elements (VTK triangles), with the element's area number as cell data.
// Each writer creates its file anew and throws platform::IoError naming the
// file when it cannot be written completely.
#include <string>
#include <utility>
#include <vector>

#include "fem/sweep/sweep_tables.h"
#include "model/object_2d.h"

namespace batch {

/// Result slots 1 to 3 (U, V, Phi) of every mesh node, in node order, and
/// the post-processor's quantities (name, values) where it ran.
struct NodalValues {
  std::vector<double> u, v, phi;
  std::vector<std::pair<std::string, std::vector<double>>> derived;
};

/// Slots 1 to 3, and slots 4, 5, ... under `derivedNames` (the quantity
/// list after "U", "V", "Phi").
NodalValues takeNodalValues(const model::Object_2D& model,
                            const std::vector<std::string>& derivedNames = {});

/// Writes the grid with point data U, V, Phi, the derived quantities and the
/// vector "displacement" (U, V, 0); `fieldData` (name, value) goes into the
/// dataset's FIELD block.
void writeVtk(const std::string& path, const model::Object_2D& model, const NodalValues& values,
              const std::string& title,
              const std::vector<std::pair<std::string, double>>& fieldData);

/// node,x,y then U,V,Phi and the derived quantities per set; with more than
/// one set the columns are numbered U_1,V_1,Phi_1,...,U_2,...
void writeNodalCsv(const std::string& path, const model::Object_2D& model,
                   const std::vector<NodalValues>& sets);

/// mode,omega_rad_s,frequency_Hz with frequency = omega / (2 pi).
void writeEigenfrequencyCsv(const std::string& path, const std::vector<double>& omegas);

/// f_Hz,ReY_S,ImY_S,absZ_Ohm,phaseZ_deg per point of a frequency response.
void writeImpedanceCsv(const std::string& path, const std::vector<fem::ImpedancePoint>& curve);
/// fr_Hz,fa_Hz,keff per resonance pair.
void writeResonanceCsv(const std::string& path, const fem::ResonanceTable& table);
/// C_free_F,C_clamped_F: the body's capacitance at the start frequency and
/// that of the mechanically blocked body.
void writeCapacitanceCsv(const std::string& path, const fem::ResonanceTable& table);

/// The frequency in hertz as it appears in a file name ("1234.5").
std::string frequencyLabel(double omega);

}  // namespace batch
