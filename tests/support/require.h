// Tests whose environment lacks something they need (an X display, an EGL
// context, a program such as pdftoppm, a locale) are skipped on a developer's
// machine; with KESTRO_REQUIRE_ALL set (scripts/test.sh sets it, after
// scripts/deps.sh installed everything) they fail instead, so that no test
// passes by skipping there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testing_support {

inline bool everythingRequired()
{
    const char* value = std::getenv("KESTRO_REQUIRE_ALL");
    return value && *value && std::strcmp(value, "0") != 0;
}

} // namespace testing_support

// Skips the test with the reason, or fails it when everything is required.
// Like GTEST_SKIP, it returns from the function it is used in.
#define KESTRO_SKIP_UNLESS_REQUIRED(reason)                                                        \
    do {                                                                                             \
        if (::testing_support::everythingRequired())                                                 \
            GTEST_FAIL() << "needed here (KESTRO_REQUIRE_ALL is set): " << reason;                   \
        GTEST_SKIP() << reason;                                                                      \
    } while (0)
