// Failed checks print, log and let the program go on.
#include "base/assertion.h"

#include <string>

#include <gtest/gtest.h>

namespace {
// Captured stderr and a counting handler show what each failed check reports.
int g_handled = 0;

// QOZ_CHECK yields the condition's value, so null reports once and returns 0.
short guarded(int* p)
{
    if (!QOZ_CHECK(p != nullptr)) return 0;
    return 1;
}
}  // namespace

TEST(Assertion, FailedCheckPrintsModulePathLineAndExpressionThenGoesOn)
{
    g_handled = 0;
    QOZ_SetAssertionHandler([](const char*, unsigned, const char*) { ++g_handled; });
    testing::internal::CaptureStderr();
    // The assertion must stay on the very next line, because the printed line number is compared
    // with this one.
    const int line = __LINE__ + 1;
    QOZ_ASSERT(1 + 1 == 3);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(":" + std::to_string(line) + ": failed assertion `1 + 1 == 3'\n"), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find(".cpp"), std::string::npos) << "module path, not the file name: " << printed;
    EXPECT_EQ(g_handled, 1);

    testing::internal::CaptureStderr();
    EXPECT_EQ(guarded(nullptr), 0);
    int x = 0;
    EXPECT_EQ(guarded(&x), 1);
    testing::internal::GetCapturedStderr();
    // One failure from QOZ_ASSERT and one from guarded(nullptr); guarded(&x) adds none.
    EXPECT_EQ(g_handled, 2);
    QOZ_SetAssertionHandler(nullptr);
}
