#pragma once
// The solver library's names for the deck (exchange/deck.h): its tables,
// reading it with every count, number and cross reference checked, and
// writing it in the plug-ins' layouts.
#include "exchange/deck.h"
#include "fem/conditions.h"
#include "fem/materials.h"
#include "fem/mesh.h"

namespace fem {

using exchange::formatR;
using exchange::readSolverInput;
using exchange::SolverInput;
using exchange::writeSolverInput;

}  // namespace fem
