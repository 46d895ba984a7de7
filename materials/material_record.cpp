/*
 * Builds the blank record and tests whether a record counts as blank.
 */
#include "materials/material_record.h"

namespace materials {

MaterialRecord blankMaterial() {
  MaterialRecord record;
  record.Name = "< ? >";
  record.eps(0, 0) = 1.0;
  record.eps(1, 1) = 1.0;
  record.eps(2, 2) = 1.0;
  return record;
}

bool isBlank(const MaterialRecord& record) {
  for (double v : record.C)
    if (v != 0.0) return false;
  for (double v : record.E)
    if (v != 0.0) return false;
  // The Eps diagonal is skipped because the blank record's diagonal is 1, so blankMaterial()
  // itself counts as blank.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (r != c && record.eps(r, c) != 0.0) return false;
  return record.Density == 0.0 && record.YoungModulus == 0.0 && record.Poisson == 0.0;
}

}  // namespace materials
