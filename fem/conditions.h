#pragma once
// Boundary-condition records of the exchange files (exchange/deck_tables.h).
#include "exchange/deck_tables.h"

namespace fem {

using exchange::Conditions;
using exchange::EdgeRecord;
using exchange::NodeRecord;

}  // namespace fem
