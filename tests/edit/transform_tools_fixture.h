// The fixture of the rotate, scale, mirror and path tests: the editing
// tools' fixture with a QuickBar, the notes that come up read and closed,
// the transform tools' state at its start, clicks at model points, and the
// property check of a tool: it made one undo command, undo gives back the
// document as it was and redo the result again.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "base/math/transforms.h"
#include "commands/quickbar.h"
#include "edit/transform_engine.h"
#include "edit/transform_tool.h"
#include "edit_fixture.h"
#include "entities/curves/line.h"
#include "platform/event_pump.h"
#include "tools/entities/modify_tool.h"

namespace xform_testing {

constexpr double kPi = 3.14159265358979323846;

class XFormToolTest : public edit_testing::EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        gQBar = new QuickBarClass;
        QBAR_InstallHooks();
        edit_testing::notesShown().clear();
        SYS_SetTickHook(edit_testing::closeNote);
        gCopyFlag = 0;
        gXFormQBState = 0;
        gDidCopy = 0;
        XFORM_ForgetLastCommand();
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        delete gQBar;
        gQBar = nullptr;
        gCopyFlag = 0;
        XFORM_ForgetLastCommand();
        EditTest::TearDown();
    }

    // The model point a click at p gives (the pointer's pixel on the work
    // plane).
    Pt3D clicked(const Pt3D& p) const
    {
        const auto [x, y] = at(p);
        return planePointAt(x, y);
    }
    // The model point a click `dx`, `dy` pixels from p's gives.
    Pt3D clickedBeside(const Pt3D& p, short dx, short dy) const
    {
        const auto [x, y] = at(p);
        return planePointAt(static_cast<short>(x + dx), static_cast<short>(y + dy));
    }
    void clickPixel(const Pt3D& p, short dx = 0, short dy = 0)
    {
        const auto [x, y] = at(p);
        click(static_cast<short>(x + dx), static_cast<short>(y + dy));
        move(static_cast<short>(x + dx), static_cast<short>(y + dy));
    }
    // Runs a tool over the script; the script running out ends it.
    static void run(void (*tool)())
    {
        NewOption = 0;
        tool();
        NewOption = 0;
    }

    // Runs the tool, which must make exactly one undo command; undo gives
    // back the document as it was, redo the result again.
    template <typename Tool>
    void expectToolUndoable(const char* what, Tool tool)
    {
        expectOneUndo(what, tool);
    }

    std::string topName() const { return undoList.TopUndoCmd() != nullptr ? undoList.TopUndoCmd()->Name() : ""; }

    // QuickBar entries as the bar hands them to a tool.
    template <typename Callback>
    static void type(Callback callback, std::initializer_list<std::string> values)
    {
        char fields[kQBarFields][255] = {};
        int n = 0;
        for (const std::string& v : values) std::snprintf(fields[n++], 255, "%s", v.c_str());
        callback(fields, nullptr, static_cast<unsigned char>(n), 0);
    }
    static std::string number(double v)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    }
    static double barValue(int i) { return gQBar->values[i]; }
    // Every move asks the large-move question (from 1% of the drawing, of
    // any length) and each question is declined: the count of questions.
    static const int& declineLargeMoves()
    {
        static int asked;
        asked = 0;
        prefs->copyingGroup->ConfirmMove = 1;
        prefs->copyingGroup->MovePercent = 1;
        prefs->copyingGroup->MinLength = 0;
        ENT_Hooks().confirm = [](const char*, const char*) {
            ++asked;
            return false;
        };
        return asked;
    }
};

// p turned by `degrees` about the line through c along +Z.
inline Pt3D turnedAboutZ(const Pt3D& p, const Pt3D& c, double degrees)
{
    const double a = degrees * kPi / 180, x = p.x - c.x, y = p.y - c.y;
    return Pt3D(c.x + x * std::cos(a) - y * std::sin(a), c.y + x * std::sin(a) + y * std::cos(a), p.z);
}

// The angle from u to w about +Z, in [0, 360).
inline double angleAboutZ(const Pt3D& u, const Pt3D& w)
{
    double a = std::atan2(u.x * w.y - u.y * w.x, u.x * w.x + u.y * w.y) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

inline void expectNear(const Pt3D& got, const Pt3D& want, double tolerance, const std::string& what)
{
    EXPECT_NEAR((got - want).length(), 0, tolerance)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", " << want.y
        << ", " << want.z << ")";
}

} // namespace xform_testing
