#pragma once
// Models the batch tests build and save, and small readers of what the
// batch writes.
#include <filesystem>
#include <string>

#include "model/object_2d.h"
#include "program_folder.h"

namespace batch_test {

/// A rectangle (0,0)-(w,h) with edges 1 bottom, 2 right, 3 top, 4 on the
/// axis x = 0, and one area of the given material.
void rectangle(model::Object_2D& m, double w, double h, const std::string& material,
               bool potential);

/// Prescribes a displacement along y on an edge (the flag of the second
/// displacement kind with the value in Un, as for an edge whose normal is y).
void prescribeV(model::Object_2D& m, int edge, double value);
void prescribeU(model::Object_2D& m, int edge, double value);
void potential(model::Object_2D& m, int edge, double value);

/// Saves the model as `name` in the program folder copy.
std::filesystem::path save(const model::Object_2D& m, const ProgramFolder& folder,
                           const std::string& name);

/// Steel block w x h held at v = 0 at vertex 1 and u = 0 at vertex 4 (the
/// supports of the plane tension cases); a non-zero `p` pulls its right
/// edge (geometry edge 2) with that normal stress.
void steelBlock(model::Object_2D& m, double w, double h, double p);

/// The value of a one-number array `name` in the FIELD block of a VTK
/// legacy file, or NaN when there is none.
double vtkFieldValue(const std::string& vtk, const std::string& name);

}  // namespace batch_test
