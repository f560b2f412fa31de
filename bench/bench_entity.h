// The plain entity of the benchmarks' generated documents: a point that
// draws and regenerates as the base entity does.
#pragma once

#include "entities/core/entity.h"

class BenchPoint : public EntData {
public:
    BenchPoint() { m_flags.SetType(ENT_POINT); }
};
