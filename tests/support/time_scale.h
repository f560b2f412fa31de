// How many times longer the programs a test starts may take: a build with
// the sanitizers runs several times slower than the one the limits are
// made for ("KESTRO_TEST_TIME_SCALE", a whole number, 1 when unset).
#pragma once

#include <cstdlib>

inline int TestTimeScale()
{
    const char* value = std::getenv("KESTRO_TEST_TIME_SCALE");
    const int scale = value != nullptr ? std::atoi(value) : 1;
    return scale >= 1 && scale <= 20 ? scale : 1;
}
