#pragma once
// Result files the interactive program reads itself after an eigenfrequency
// run, in the "solvers" folder:
//  - the eigenfrequency list "data1000.txt": one angular frequency per line,
//    Fortran style with "D" before the exponent (0.12345678901234D+05);
//  - the mode shapes "deformF.txt": per mode a count line n, then n node
//    lines "number u v phi"; nodes are matched by line order.
// File names are matched without regard to letter case. Unreadable files
// fail silently: the list stays empty, node values keep what they had.
#include <string>
#include <vector>

#include "model/object_2d.h"

namespace postproc {

inline constexpr const char* kEigenfrequencyFile = "data1000.txt";
inline constexpr const char* kModeShapeFile = "deformF.txt";

/// "1.2346E+004": five significant digits, capital E, signed exponent of at
/// least three digits.
std::string formatEigenvalue(double value);

/// The list items "1) 1.2346E+004", one per line of the file, until the end
/// or the first line that is not a number.
std::vector<std::string> ReadEigenfrequencies(const std::string& path);

/// Loads mode `k` (from 1) into result slots 1 to 3 of the mesh nodes: node
/// line j goes to node slot j; lines beyond the mesh are dropped. Returns
/// false when the file or the block cannot be read (values already stored
/// stay).
bool ReadModeShape(const std::string& path, int k, model::Object_2D& model);

}  // namespace postproc
