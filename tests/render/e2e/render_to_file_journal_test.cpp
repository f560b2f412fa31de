// A render into a PNG file through the running program: a journal opens a
// saved drawing of a block and a point light, chooses PNG in the
// render-to-file dialog of Render > To File, types a width of 320 with the
// aspect ratio locked, confirms, and takes the save dialog's proposal. The
// file, read back by FreeImage (the helper's image-size job), is a PNG 320
// pixels wide whose height is the width over the view's aspect ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "render/e2e/render_journal_support.h"
#include "app/app_program.h"

using namespace app_testing;
using namespace render_journal;

namespace {

constexpr long kFileMenu = 129, kRenderMenu = 139;
constexpr long kQuit = 22, kToFile = 9;
constexpr unsigned kTypeList = 102, kWidth = 103, kOk = 98;


}  // namespace

TEST(RenderToFileJournal, APngRenderedWithALockedAspectIsAsWideAsTypedAndAsHighAsTheAspectGives)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Lit.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-light-and-glass-block", drawing}, user).exitCode, 0);

    // Where the dialog opens, and the aspect ratio it is given.
    std::map<unsigned, Rect> controls;
    long pngItem = -1;
    double aspect = 0.0;
    {
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"render-file-layout", drawing}, user).out);
        for (std::string word; in >> word;) {
            std::string dialog;
            unsigned id = 0;
            Rect r;
            if (word == "control" && in >> dialog >> id >> r.left >> r.top >> r.right >> r.bottom) controls[id] = r;
            else if (word == "pngitem") in >> pngItem;
            else if (word == "aspect") in >> aspect;
        }
    }
    ASSERT_EQ(controls.size(), 3u);
    ASSERT_GE(pngItem, 0) << "PNG is among the types offered";
    ASSERT_GT(aspect, 0.0);

    const Rect width = controls[kWidth], ok = controls[kOk];
    const std::string journal =
        AppMenuChoice(kRenderMenu, kToFile) + stepDown(controls[kTypeList], pngItem) +
        app_testing::AppTypedAnew(width.h(), width.v(), "320", 8) + app_testing::AppClickAt(ok.h(), ok.v()) +
        AppReturnKey() + AppMenuChoice(kFileMenu, kQuit);
    const std::string path = user.file("to_file.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string rendered = user.file("Drawings/Lit.png");
    ASSERT_TRUE(std::filesystem::exists(rendered)) << "nothing rendered into the PNG file";
    char signature[8] = {};
    std::ifstream(rendered, std::ios::binary).read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "a PNG file, not another format under its name";
    const AppRun seen = AppRunProgram(KESTRO_APP_HELPER, {"image-size", rendered}, user);
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(seen.out.c_str(), "size %d %d", &w, &h), 2) << seen.out << seen.err;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, int(320.0 / aspect)) << "the height kept to the aspect ratio " << aspect;
}
