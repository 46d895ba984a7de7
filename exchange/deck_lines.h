#pragma once
// The line layouts of the deck, the input files of one run written for the
// solver programs. Both writers of the deck build every line here: the
// plug-ins from the interactive model, the solver library from its own
// tables (tests and benchmarks). Lines are returned without their line end
// (CR LF). Reals are in the R form: a value without one throws
// std::range_error (exchange/number_forms.h).
//
//   data11.txt  count; per node "x y 0"
//   data12.txt  count; per mesh edge start, end, 0, boundary mark
//   data13.txt  count; per element its three edges and the boundary flag
//   DATA14.TXT  I5 count; per material six L flags (Ux Uy Uz Phi Psi Thau)
//   DATA15.TXT  per element its material, I5
//   DATA16.TXT  per material its angle, R
//   CC.TXT      per material density, then rows of C (6x6), e (3x6),
//               eps (3x3), every value followed by a blank
//   GRVF.TXT    per conditioned node six reals; one empty line for none
//   GRF.TXT     I5 count; per conditioned node its number and four kinds;
//               two empty lines for none
//   gr.txt      N count; per boundary edge nine I5 fields
//   grusf.txt   per boundary edge twelve reals and two zeros
//
// The mesh files take the wide form (count lines and integer fields of
// kWideField columns) when a count of nodes, mesh edges or elements does not
// fit five columns; smaller meshes keep the classic layout byte for byte.
#include <array>
#include <string>

namespace exchange {

/// The largest count a five-column field holds.
inline constexpr long long kFiveColumnLimit = 99999;

/// Whether a mesh of these counts is written in the wide form.
bool isWideMesh(long long nodes, long long meshEdges, long long elements);

/// Count line of a mesh file: the wide form, or N (`i5` true: I5).
std::string meshCountLine(long long count, bool wide, bool i5 = false);
/// Four integer fields of a mesh file: I5 each, or the wide form.
std::string meshFieldsLine(const std::array<long long, 4>& fields, bool wide);
/// "x y 0" of data11.txt.
std::string coordinateLine(long double x, long double y);
/// The six DOF-kind flags of a material in DATA14.TXT.
std::string dofKindsLine(const std::array<bool, 6>& flags);
/// `count` values of a material matrix row in CC.TXT, each followed by a blank.
std::string matrixRowLine(const long double* values, int count);
/// GRVF.TXT: prescribed Unx, Uty, forces Fnx, Fty, normal (cos, sin).
std::string nodeValuesLine(const std::array<long double, 6>& values);
/// GRF.TXT: the node number and its four condition kinds.
std::string nodeConditionLine(long long node, const std::array<long long, 4>& kinds);
/// gr.txt: start, end, electrode group and six condition fields.
std::string edgeConditionLine(const std::array<long long, 9>& fields);
/// grusf.txt: the twelve values at the edge's two ends and two zeros.
std::string edgeValuesLine(const std::array<long double, 12>& values);

}  // namespace exchange
