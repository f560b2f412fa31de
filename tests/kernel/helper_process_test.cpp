// The helpers' environment: the setting a helper is made with reaches it,
// and the same name in the program's own environment wins over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kernel/helper_process.h"

namespace {

// What /usr/bin/env, started as a helper, prints of its environment.
std::string environmentOfHelper(const char* setting)
{
    kernel::HelperProcess helper("env", nullptr, "/usr/bin/env", setting);
    EXPECT_TRUE(helper.Start());
    std::string out;
    for (int tries = 0; tries < 100 && helper.Receive(out); tries++)
        helper.Wait(100);
    return "\n" + out;
}

TEST(HelperProcess, TheHelpersSettingGivesWayToTheProgramsOwn)
{
    unsetenv("KESTRO_HELPER_SETTING");
    std::string env = environmentOfHelper("KESTRO_HELPER_SETTING=pooled");
    EXPECT_NE(env.find("\nKESTRO_HELPER_SETTING=pooled\n"), std::string::npos) << env;
    EXPECT_NE(env.find("\nPATH="), std::string::npos) << "the rest of the environment goes too";

    setenv("KESTRO_HELPER_SETTING", "own", 1);
    env = environmentOfHelper("KESTRO_HELPER_SETTING=pooled");
    unsetenv("KESTRO_HELPER_SETTING");
    EXPECT_NE(env.find("\nKESTRO_HELPER_SETTING=own\n"), std::string::npos) << env;
    EXPECT_EQ(env.find("=pooled"), std::string::npos) << env;

    env = environmentOfHelper(nullptr);
    EXPECT_EQ(env.find("KESTRO_HELPER_SETTING"), std::string::npos) << env;
}

} // namespace
