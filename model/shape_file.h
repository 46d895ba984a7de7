#pragma once
// The shape description file (".sdo"): a line-oriented text file holding the
// drawn model — geometry vertices with their point conditions, edges with
// their conditions and shapes, holes and areas. Version 3.3 and 4.0 are
// written; every version from 3.29 on is read. Version 4.0 adds each area's
// colour, name and material name, and its largest element area when set. Mesh, results, the task comment and the
// material data themselves are not stored.
//
// On disk the text is Windows-1251 with CRLF line ends; the reader also
// accepts UTF-8. Reals are written in a 23-character scientific form
// (" 1.50000000000000E+0000") and read back with double precision.
//
// Guarantees of the reader, relied on by drawing and solving code:
//  - every edge it adds names two existing vertex slots (1 to Count-1): an
//    edge line naming another vertex number is dropped and reported once,
//    after reading, with the file name and the lines concerned;
//  - records are read one by one and reading stops at the end of the file,
//    so a count allocates nothing (a cut-off section is reported); a section
//    declaring more than 10,000,000 records is refused with a message,
//    because even blank lines would each become a record;
//  - repeated (start, end) edge lines are dropped in linear time;
//  - a Bezier edge's approximation step is kept within 1 to 100.
// The third value of an area line carries the area's rotation angle.
#include <string>

#include "materials/material_object.h"
#include "model/object_2d.h"
#include "platform/user_messages.h"

namespace model {

inline constexpr const char* kShapeFileHeader = "Shape Description";
inline constexpr const char* kCorruptShapeFileMessage = "Испорченный файл или неправильный формат";
inline constexpr const char* kNoVerticesMessage = "В описании геометрии нет ни одной точки.";
inline constexpr const char* kNoEdgesMessage = "В описании геометрии нет ни одного ребра.";
inline constexpr const char* kMaterialsBaseCaption = "База материальных свойств";

/// Replaces the model's geometry with the file's content; the mesh lists are
/// emptied. Messages go to `messages` under the file name as caption.
/// Returns false, with the model unchanged, for a missing, unreadable or
/// empty file, a wrong first line or a version before 3.29; returns false
/// with the model cleared when "$Vertex" is missing, and with the vertices
/// read so far when "$Edge" is missing. A read error (also a line longer
/// than the parser accepts) is reported and returns false; the model then
/// holds what was read before it.
bool loadShapeFile(Object_2D& model, const std::string& fileName, platform::UserMessages& messages);

/// Writes the geometry in version 3.3 (no area colours, names or materials).
/// False when the file cannot be created or written; an existing file of
/// that name is then left as it was.
bool exportV33(const Object_2D& model, const std::string& fileName);

/// Writes the geometry in version 4.0. Failure as for exportV33.
bool saveV40(const Object_2D& model, const std::string& fileName);

/// Connects every area (holes included) to the materials base by name after
/// an import: the last live record whose name matches without regard to
/// case wins and refreshes the area's material copy; a non-blank material
/// the base lacks may be added on the user's OK; an area left unmatched gets
/// " (=0)" appended to its material name.
void reconnectMaterials(Object_2D& model, materials::MaterialObject& base,
                        platform::UserMessages& messages);

}  // namespace model
