#pragma once
// The solver library's names for the exchange files' fixed-column reader
// (exchange/fixed_reader.h) and number forms (exchange/number_forms.h):
// reading I5 integers, E21.14 reals and L2 logicals of the deck, writing the
// Iw, Ew.d / Dw.d and Lw forms of Fortran output.
#include "exchange/fixed_reader.h"
#include "exchange/number_forms.h"

namespace fem {

using exchange::FixedReader;
using exchange::InputError;
using exchange::kLineEnd;
using exchange::writeTextFile;

using exchange::formatE;
using exchange::formatI;
using exchange::formatIWide;
using exchange::formatL;
using exchange::kWideField;

}  // namespace fem
