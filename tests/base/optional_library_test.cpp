// The optional libraries: opened on first use, their functions found by
// name, one logged message when a file or a function is missing, and the
// test seam that points a library at another file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/optional_library.h"
#include "support/log_capture.h"

namespace {

using Cosine = double (*)(double);

TEST(OptionalLibraryTest, TheFunctionsOfALibraryThatLoadsAreFilledOnFirstUse)
{
    // The library keeps the address of this pointer and writes to it later. It is declared first
    // so that it outlives the library object.
    Cosine cosine = nullptr;
    base::OptionalLibrary maths("Cosines are not available", {"libm.so.6"},
                                {{"cos", reinterpret_cast<void**>(&cosine)}});
    EXPECT_EQ(cosine, nullptr) << "nothing is opened before the first use";
    ASSERT_TRUE(maths.load());
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(maths.missingText().empty());
}

TEST(OptionalLibraryTest, WhatIsMissingIsSaidInOneMessageLoggedOnce)
{
    struct Case {
        const char* what;
        const char* file;
        const char* function;
        const char* named; // what the message must name
    };
    const Case cases[] = {
        {"a file that does not exist", "libkestro-not-there.so.1", "cos", "libkestro-not-there.so.1"},
        {"a function the library lacks", "libm.so.6", "kestro_no_such_function", "kestro_no_such_function"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that the count below includes only this library's
        // message.
        testing_support::LogCapture log;
        // The slot starts with a non-null dummy that is never called. Only then does the null
        // check prove that a failed load clears it.
        void* slot = reinterpret_cast<void*>(1);
        base::OptionalLibrary library("Cosines are not available", {c.file}, {{c.function, &slot}});
        EXPECT_FALSE(library.load()) << c.what;
        EXPECT_FALSE(library.load()) << c.what << ": the first answer stands";
        EXPECT_EQ(slot, nullptr) << c.what << ": no slot is left half filled";
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(library.missingText().rfind("Cosines are not available: ", 0), 0u) << library.missingText();
        EXPECT_NE(library.missingText().find(c.named), std::string::npos) << library.missingText();
        // Lines are counted after two failed loads, so a message repeated by the second one would
        // give 2.
        size_t logged = 0;
        for (const std::string& line : log.lines())
            logged += line.find(library.missingText()) != std::string::npos;
        EXPECT_EQ(logged, 1u) << c.what << "\n" << log.all();
    }
}

TEST(OptionalLibraryTest, ARedirectedFileIsLoadedInsteadUntilTheRedirectionIsUndone)
{
    Cosine cosine = nullptr;
    base::OptionalLibrary maths("Cosines are not available", {"libm.so.6"},
                                {{"cos", reinterpret_cast<void**>(&cosine)}});
    // Loading first makes cosine non-null, without which the null check after the redirection
    // would prove nothing.
    ASSERT_TRUE(maths.load());
    // Takes effect at once on a library already loaded: its slots are cleared, so callers must
    // call load again before using a function.
    base::redirectLibraryFile("libm.so.6", "libkestro-not-there.so.1");
    EXPECT_EQ(cosine, nullptr) << "a redirected library is forgotten";
    EXPECT_FALSE(maths.load());
    EXPECT_NE(maths.missingText().find("libkestro-not-there.so.1"), std::string::npos) << maths.missingText();
    // The failure just seen does not stick beyond this call: the next load opens libm again and
    // refills cosine.
    base::redirectLibraryFile("libm.so.6", "");
    ASSERT_TRUE(maths.load());
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

} // namespace
