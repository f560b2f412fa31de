// The sun settings the sun colour's test and benchmark start from: Berlin
// (52.52 N, 13.405 E, an hour east of UTC) at 13:00 on midsummer day 2026.
#pragma once

#include "render/sun_settings.h"

namespace testing_support {

inline void setBerlinMidsummer(SunLightRenderProperties& p)
{
    p.latitude = 52.52;
    p.longitude = 13.405;
    p.timeZone = 1;
    p.year = 2026;
    p.month = 6;
    p.day = 21;
    p.hour = 13;
}

}  // namespace testing_support
