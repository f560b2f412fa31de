// A pump test with the program's shipped strings as its texts (SS), the
// texts before put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "input/pump_fixture.h"

namespace pump_testing {

class ShippedPumpTest : public PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
        savedStrings = SS;
        SS = &shipped;
    }
    void TearDown() override
    {
        SS = savedStrings;
        PumpTest::TearDown();
    }

    InternationalString shipped;
    InternationalString* savedStrings = nullptr;
};

} // namespace pump_testing
