// The fixture of the corner tests: the editing tools' fixture with the notes
// that come up read and closed (their texts kept), the corner palette built,
// and the property check of a corner: undo gives back the document it
// started from, nothing given up is left in the list, and redo gives the
// result again.
#pragma once

#include <string>
#include <vector>

#include "commands/palette.h"
#include "edit/corner_operations.h"
#include "edit/corner_pick.h"
#include "edit/corner_tool.h"
#include "edit_fixture.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace corner_testing {

using edit_testing::closeNote;
using edit_testing::notesShown;

class CornerTest : public edit_testing::EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        notesShown().clear();
        SYS_SetTickHook(closeNote);
        CORNER_ForgetLastCorner();
        gTrimOpt = CORNER_TrimBoth;
        gCurve1 = gCurve2 = nullptr;
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        CORNER_ForgetLastCorner();
        gCurve1 = gCurve2 = nullptr;
        EditTest::TearDown();
    }

    LineClass* line(Pt3D a, Pt3D b) { return add(new LineClass(a, b)); }

    // Entities given up and left in the list (deleted mark 1).
    long givenUpInList() const
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            n += el->Data()->m_flags.deleted == 1 ? 1 : 0;
        return n;
    }

    // Runs the corner inside one undo command that records both curves'
    // points first, as the corner tool does; checks that nothing given up
    // stays in the list, that undo gives back the document and redo the
    // result.
    template <typename Command>
    void expectCornerUndoable(const char* what, CurveClass* a, CurveClass* b, Command command)
    {
        expectUndoable(what, [&] {
            a->Undo(UNDO_PTS, 0);
            b->Undo(UNDO_PTS, 0);
            command();
        });
        EXPECT_EQ(givenUpInList(), 0) << what << ": a given-up piece stays in the list";
    }

    static std::vector<Pt3D> pointsOf(const EntData* e)
    {
        std::vector<Pt3D> out;
        for (long i = 0; i < e->GetNumDefPts(); ++i) out.push_back(e->GetPts(i));
        return out;
    }
    // The live lines and arcs of the document, in its order.
    template <typename T>
    std::vector<T*> liveOf(EntType type) const
    {
        std::vector<T*> out;
        for (EntData* e : live())
            if (e->m_flags.type == type && e->m_flags.ownerKind == 0) out.push_back(static_cast<T*>(e));
        return out;
    }
    // The line of the document whose ends are (a, b) in either order.
    LineClass* lineBetween(const Pt3D& a, const Pt3D& b, double tolerance = 1e-7) const
    {
        for (LineClass* l : liveOf<LineClass>(ENT_LINE)) {
            const Pt3D s = l->GetPts(0), e = l->GetPts(l->GetNumDefPts() - 1);
            if (((s - a).length() < tolerance && (e - b).length() < tolerance) ||
                ((s - b).length() < tolerance && (e - a).length() < tolerance))
                return l;
        }
        return nullptr;
    }
};

inline Pt3D pointOn(CurveClass* c, double t)
{
    Pt3D p, d;
    c->CalcOnePoint(0, t, &p, &d);
    return p;
}

inline double distanceTo(CurveClass* c, const Pt3D& p)
{
    Pt3D foot;
    double t = 0;
    c->ProjectPoint(1, p, &foot, nullptr, &t);
    return (foot - p).length();
}

} // namespace corner_testing
