// Reads arbitrary bytes as a document's view block (or, by the first byte's
// high bit, as a layer preset's view record), in the text or the binary
// form, then works every view read: the transforms, box fitting and the
// depth limits, and writes the block back. Input: a form byte, then the
// stream's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "support/settings_home.h"

namespace {

using fuzz_support::kStreamKinds;
using fuzz_support::sink;

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    // The user's settings files stay out of it: they are looked for in a
    // home of the run's own.
    static const testing_support::SettingsHome settingsHome;
    VIEW_InstallHooks();
    globals = new GlobalClass;
}

// Every transform of a view on a few points; nothing may trap.
void work(ViewClass& v)
{
    const Pt3D points[] = {{0, 0, 0}, {1e6, -1e6, 3}, {-17.5, 42, -1e3}, {1e300, 0, -1e300}};
    for (const Pt3D& p : points) {
        short sx = 0, sy = 0;
        double dx = 0, dy = 0, x = 0, y = 0, z = 0;
        v.ModToWin(p, &sx, &sy);
        v.ModToWin(p, &dx, &dy);
        v.ViewToWin(p.x, p.y, p.z, &sx, &sy);
        v.WinToMod(sx, sy, &x, &y, &z);
        v.WinToMod(dx, dy, &x, &y, &z);
        Pt3D q = p;
        ViewPerpXform(&v, q);
    }
    Pt3D eye, ref;
    double nearDist = 0, farDist = 0;
    VIEW_GetEyePtAndLimits(&v, eye, ref, nearDist, farDist, 0, v.Perspective() ? 1 : 0);
    v.GetScale();
    v.GetMatrix();
    v.UpdateExtents(v.data.viewMin, v.data.viewMax);
    v.SetPreviousView();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    setUp();
    const char kind = kStreamKinds[data[0] % 4];
    const bool presetRecord = (data[0] & 0x80) != 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
    if (file == nullptr) return 0;
    ASC_ResetDepth();
    EntListClass views;
    viewlist = &views;
    ViewClass current;
    current.SetWinLimits(0, 0, 640, 480);
    curDrawView = curview = &current;
    if (presetRecord) {
        ViewData d;
        if (d.Read(file, kind)) {
            current.data = d;
            work(current);
        }
    } else if (VIEW_ReadViews(file, kind, (data[0] & 0x40) != 0 ? 1 : 0) == 1) {
        for (EntListElement* e = views.GetFirst(); e != nullptr; e = e->Next())
            if (ViewClass* v = IsValidView(e)) work(*v);
        work(current);
        VIEW_WriteViews(sink(), kind);
    }
    views.FreeList(1);
    viewlist = nullptr;
    curDrawView = curview = nullptr;
    std::fclose(file);
    ASC_ResetDepth();
    return 0;
}
