// What the surface tools' journals share: the surface palette's layout as
// the helper lists it, the gestures that choose a sub-palette's item, and a
// journal run on a document the helper wrote, saved and read back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

namespace surface_journal {

using namespace app_testing;

inline constexpr long kWindowMenu = 138, kSurfacesItem = 3, kFileMenu = 129, kSave = 5, kQuit = 22;

struct SurfaceLayout : AppPaletteLayout {
    AppDrawingLayout drawing;
};

inline SurfaceLayout surfaceLayoutOf(const AppUser& user)
{
    SurfaceLayout layout;
    static_cast<AppPaletteLayout&>(layout) =
        AppPaletteLayoutOf(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out, "surfaces", "surfsub");
    layout.drawing = AppLayoutOf(KESTRO_APP_HELPER, user);
    return layout;
}

// The drawing window's pixel of a model point on z = 0 in its top view.
inline std::pair<long, long> modelPixelOf(const AppDrawingLayout& d, double x, double y)
{
    return {std::lround((x - d.x0) * 100.0 / (d.x100 - d.x0)), std::lround((y - d.y0) * 100.0 / (d.y100 - d.y0))};
}

// A drag between two model points: a press, the pointer held there and then
// tracked in steps with the button still down (the drag starts from the
// first such record and follows the rest), the release, a rest.
inline std::string modelDrag(const AppDrawingLayout& d, double x1, double y1, double x2, double y2)
{
    constexpr long kStillDownRecord = 22227;
    const auto [h1, v1] = modelPixelOf(d, x1, y1);
    const auto [h2, v2] = modelPixelOf(d, x2, y2);
    const long l = d.left, t = d.top;
    std::string j = AppJournalEvent(0, 0, kJournalButtonUp, l + h1, t + v1) +
                    AppJournalEvent(kJournalMouseDown, 0, 0, l + h1, t + v1);
    for (int step = 0; step <= 4; ++step)
        j += AppJournalEvent(kStillDownRecord, 0, 0, l + h1 + (h2 - h1) * step / 4, t + v1 + (v2 - v1) * step / 4);
    return j + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, l + h2, t + v2) +
           AppJournalEvent(0, 0, kJournalButtonUp, l + h2, t + v2);
}

// Runs the journal on a document the helper's job writes and returns its
// entities as saved.
inline std::vector<AppDumpedEntity> savedAfter(const AppUser& user, const std::string& journal,
                                               const std::string& writer = "write")
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Surfaces.ke");
    // Each journal starts from the document as the helper writes it.
    std::filesystem::remove(drawing);
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {writer, drawing}, user).exitCode, 0);
    const std::string path = user.file("Surfaces.jnl");
    std::ofstream(path) << journal << AppMenuChoice(kFileMenu, kSave) << AppMenuChoice(kFileMenu, kQuit);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    return AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
}

inline std::vector<const AppDumpedEntity*> ofKind(const std::vector<AppDumpedEntity>& all, const std::string& kind)
{
    std::vector<const AppDumpedEntity*> out;
    for (const AppDumpedEntity& e : all)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

} // namespace surface_journal
