// The fixture of the trim tests: the editing tools' fixture with the notes
// and questions that come up read and answered from a list (OK when it runs
// out), the trim module's state reset, snapping on, lines and arcs made at
// window positions, and the property check of one pick: undo gives back the
// document it started from with the same raw list length, redo the result.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "edit/trim_tool.h"
#include "edit_fixture.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "input/snap_engine.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace trim_testing {

inline std::vector<std::string>& notesShown()
{
    static std::vector<std::string> texts;
    return texts;
}
// The answers to the next boxes: 1 OK, 2 Cancel, 3 OK and 4 Cancel with a
// new tool chosen meanwhile (NewOption set).
inline std::deque<short>& answers()
{
    static std::deque<short> a;
    return a;
}

inline void answerBox()
{
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (box == nullptr) return;
    char text[256] = {};
    box->GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
    notesShown().push_back(text);
    short answer = 1;
    if (!answers().empty()) {
        answer = answers().front();
        answers().pop_front();
    }
    if (answer >= 3) {
        NewOption = 1;
        answer = static_cast<short>(answer - 2);
    }
    box->Terminate(answer);
}

class TrimTest : public edit_testing::EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        notesShown().clear();
        answers().clear();
        SYS_SetTickHook(answerBox);
        trimOpt = TRIM_Trim;
        useCurrentColor = 0;
        undoInit = 0;
        numDivides = 4;
        gJoinTolerance = 0.001;
        gJoinFlag = 0;
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(1, 1);
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        if (globals != nullptr) {
            globals->SetExecuteWhenOptionHit(nullptr);
            globals->SetExecuteWhenShiftHit(nullptr);
        }
        EditTest::TearDown();
    }

    Pt3D model(double x, double y) const { return planePointAt(static_cast<short>(x), static_cast<short>(y)); }
    LineClass* line(Pt3D a, Pt3D b) { return add(new LineClass(a, b)); }
    LineClass* lineAt(double x1, double y1, double x2, double y2) { return line(model(x1, y1), model(x2, y2)); }
    // A vertical boundary line at window x, selected.
    LineClass* boundaryAt(double x)
    {
        LineClass* b = lineAt(x, 100, x, 400);
        select(b);
        return b;
    }
    // A model length of window pixels along x.
    double pixels(double n) const { return (model(200 + n, 250) - model(200, 250)).length(); }
    CircleClass* circle(const Pt3D& centre, double radius, double from = 0, double to = 360)
    {
        return add(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), radius, from, to));
    }

    // The live curves other than the given boundaries, in document order.
    std::vector<CurveClass*> curvesBut(const std::vector<EntData*>& others) const
    {
        std::vector<CurveClass*> out;
        for (EntData* e : live())
            if (e->ClassType() == 1 && std::find(others.begin(), others.end(), e) == others.end())
                out.push_back(static_cast<CurveClass*>(e));
        return out;
    }

    // The raw list length, less the entities an undo holds for its redo
    // (deleted mark 2): what a piece given up and left behind would add to.
    long rawLength() const
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            n += el->Data()->m_flags.deleted != 2 ? 1 : 0;
        return n;
    }

    // Runs one pick's command (it opens and closes its own undo command),
    // then checks that exactly one command was made, that undo gives back
    // the document with its raw length and redo the result.
    template <typename Command>
    void expectOneUndoablePick(const char* what, Command command)
    {
        const auto before = snapshot();
        const long rawBefore = rawLength();
        const long depth = undoList.UndoCount();
        command();
        const auto after = snapshot();
        const long rawAfter = thelist->Count();
        ASSERT_EQ(undoList.UndoCount(), depth + 1) << what << ": one undo command";
        UNDO_UndoCmd(0);
        expectSame(snapshot(), before, what);
        EXPECT_EQ(rawLength(), rawBefore) << what << ": the raw list length after undo";
        UNDO_RedoCmd(0);
        expectSame(snapshot(), after, what);
        EXPECT_EQ(thelist->Count(), rawAfter) << what << ": the raw list length after redo";
    }

    // The intersections with the selected boundaries and the cut of one pick.
    void pickAt(CurveClass* curve, const Pt3D& at)
    {
        Pt3D foot;
        double t = 0;
        curve->ProjectPoint(0, at, &foot, nullptr, &t);
        std::vector<Pt3D> points;
        std::vector<double> params;
        TRIM_GatherIntersections(curve, foot, points, params);
        TrimCurve(curve, foot, points.data(), static_cast<long>(points.size()), params.data());
    }
};

inline Pt3D pointOn(CurveClass* c, double t)
{
    Pt3D p, d;
    c->CalcOnePoint(0, t, &p, &d);
    return p;
}

} // namespace trim_testing
