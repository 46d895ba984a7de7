#pragma once
// The line layouts of the deck, the input files of one run written for the
// solver programs by the deck writer (exchange/deck.h). Lines are returned
// without their line end (CR LF). Reals are in the R form: a value without
// one throws std::range_error (exchange/number_forms.h).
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
// A file that holds numbers of nodes, edges, elements or materials takes the
// wide form (its count line and integer fields kWideField columns wide) when
// a count or a number it holds does not fit five columns; smaller models keep
// the classic layout byte for byte. The readers tell the form by the count
// line: characters past column 5 mark the wide form.
//   data11/12/13.txt  together, by the counts of nodes, mesh edges, elements
//                     and boundary records (the boundary marks of data12.txt)
//   DATA14/15.TXT     together, by the material count and the largest
//                     material number; DATA15.TXT has no count line, the
//                     count line of DATA14.TXT marks both
//   GRF.TXT           by its count and the largest node number
//   gr.txt            by its count and the largest vertex or electrode number
#include <array>
#include <string>

namespace exchange {

/// The largest count a five-column field holds.
inline constexpr long long kFiveColumnLimit = 99999;

/// Whether numbers up to `largest` need the wide form.
bool needsWideForm(long long largest);
/// Whether a mesh of these counts is written in the wide form; the boundary
/// records are the geometry edges the mesh edges name.
bool isWideMesh(long long nodes, long long meshEdges, long long elements,
                long long boundaryRecords = 0);

/// Count line of a deck file: the wide form, or N (`i5` true: I5).
std::string countLine(long long count, bool wide, bool i5 = false);
/// One integer field: I5, or the wide form.
std::string integerField(long long value, bool wide);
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
/// GRF.TXT: the node number and its four condition kinds, each field after
/// the first preceded by a blank.
std::string nodeConditionLine(long long node, const std::array<long long, 4>& kinds,
                              bool wide = false);
/// gr.txt: start, end, electrode group and six condition fields.
std::string edgeConditionLine(const std::array<long long, 9>& fields, bool wide = false);
/// grusf.txt: the twelve values at the edge's two ends and two zeros.
std::string edgeValuesLine(const std::array<long double, 12>& values);

}  // namespace exchange
