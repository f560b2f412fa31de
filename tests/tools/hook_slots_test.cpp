// The lister of the hook tables' slots, run on a small source folder of its
// own: every way a header declares a callable member makes a slot.
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using kestro_test::runProgram;
using testing_support::readFile;

// Matches the opening of a table row, such as {"DemoHooks", "written". The quote closing the
// slot's name is part of the search, so a row for viaFunctionType can't pass for viaFunction.
bool listsSlot(const std::string& list, const std::string& table, const std::string& slot)
{
    return list.find("{\"" + table + "\", \"" + slot + "\"") != std::string::npos;
}

}  // namespace

TEST(HookSlots, ListsMembersDeclaredThroughEveryKindOfCallableAlias)
{
    testing_support::TempDir dir;
    // An ofstream makes no folders, so src/a has to exist before the headers are written.
    std::filesystem::create_directories(dir.file("src/a"));
    // The aliases sit in a header apart from the struct, so the lister has to carry their meaning
    // from one file to the other.
    std::ofstream(dir.file("src/a/callbacks.h")) << R"src(
#include <functional>
using PointerAlias = short (*)(unsigned first, unsigned second);
using FunctionType = void(const char* text);
typedef int (*OldStyle)(void);
using Maker = std::function<void()>;
)src";
    // Five callable members, each spelled another way, stand beside three that must be left out.
    std::ofstream(dir.file("src/a/demo_hooks.h")) << R"src(
#include "a/callbacks.h"
struct DemoHooks {
    void (*written)(int) = nullptr;
    PointerAlias viaPointer = nullptr;
    FunctionType* viaFunctionType = nullptr;
    OldStyle viaTypedef{};
    Maker viaFunction;
    int count = 0;
    static PointerAlias shared;
    void reset() { count = 0; }
};
DemoHooks& DEMO_Hooks();
)src";
    // Written beside src and not in it, so the result is no part of the folder being scanned.
    const std::string out = dir.file("slots.cpp");
    ASSERT_EQ(runProgram({KESTRO_HOOK_SLOTS_TOOL, dir.file("src"), out}), 0);
    const std::string list = readFile(out);
    struct Expect {
        const char* slot;
        bool listed;
    };
    // count is plain data, shared has a callable type but is static and so belongs to no single
    // table, and reset is a member function that can't be assigned.
    const Expect expected[] = {
        {"written", true},     {"viaPointer", true}, {"viaFunctionType", true}, {"viaTypedef", true},
        {"viaFunction", true}, {"count", false},     {"shared", false},         {"reset", false},
    };
    for (const Expect& e : expected) EXPECT_EQ(listsSlot(list, "DemoHooks", e.slot), e.listed) << e.slot << "\n" << list;
}
