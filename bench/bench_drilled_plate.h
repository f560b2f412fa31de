// What the exchange benchmarks share: the plate drilled by 22 x 22 through
// holes (490 faces) and the emptying of the started program's document.
#pragma once

#include "bench_empty_document.h"
#include "exchange/drilled_plate.h"

namespace bench {

using exchange_testing::drilledPlate;

}  // namespace bench
