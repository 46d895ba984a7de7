#pragma once
// The fixed-column number forms of the exchange files between the solver
// plug-ins and the solver programs (exchange/number_forms.h), and the short
// decimal text the windows show.
#include <string>

#include "exchange/number_forms.h"

namespace solver_plugins {

using exchange::formatB5;
using exchange::formatEcho;
using exchange::formatI5;
using exchange::formatL;
using exchange::formatN;
using exchange::formatR;
using exchange::formatWide;
using exchange::parseInteger;
using exchange::parseReal;

/// The shortest decimal text of a real as the windows show it: plain
/// notation for 1E-5 <= |x| < 1E15, otherwise mantissa, "E" and the exponent
/// without plus sign or leading zeros (1E-8, 2.5E20); 0 is "0".
std::string shortestDecimal(double value);

}  // namespace solver_plugins
