// The construction-line dialog, answered by scripted clicks and typing.
#include "entities/curves/construction_line_dialog.h"

#include <gtest/gtest.h>

#include "entities/core/entity.h"
#include "curve_check_support.h"
#include "curve_test_support.h"
#include "entities/core/entity_list.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "entities/core/construction_plane.h"
#include "platform/event_pump.h"
#include "ui/dialog.h"
#include "ui/dialog_answerer.h"

using namespace kestro_test;

namespace {

// Every test starts with an empty entity list installed as the global thelist, and with a fixed
// view that looks along Z and is 50 wide, so line lengths do not depend on a real window.
class ConstructionLineDialogTest : public DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        // The hooks are copied after the base set-up has run, so TearDown can put back the state
        // it left before the base tears down in its turn.
        savedHooks = ENT_Hooks();
        ENT_Hooks().viewNormalAndWidth = [](Pt3D* n, double* w) {
            *n = Pt3D(0, 0, 1);
            *w = 50;
            return true;
        };
        list = std::make_unique<EntListClass>();
        thelist = list.get();
    }
    void TearDown() override
    {
        // The global is cleared before the list it points to is destroyed, so thelist is not left
        // dangling between tests.
        thelist = nullptr;
        list.reset();
        ENT_Hooks() = savedHooks;
        DialogAnswerTest::TearDown();
    }
    std::vector<LineClass*> lines()
    {
        std::vector<LineClass*> out;
        // The cast is unchecked. It holds as long as the dialog puts nothing but lines into this
        // list; an entity of another class would be read as a line.
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            out.push_back(static_cast<LineClass*>(e->Data()));
        return out;
    }
    EntHooks savedHooks;
    std::unique_ptr<EntListClass> list;
};

// Unit direction of a line.
Pt3D direction(LineClass* l) { return (l->GetPts(1) - l->GetPts(0)).normal(); }

TEST_F(ConstructionLineDialogTest, EachApplyPlacesALineAndCancelEnds)
{
    UndoRecorder undo;
    // X, Y and the angle are typed once and stay in force for the later Applies; only the offset
    // is retyped. At 90 degrees the line runs along +Y, so its left is -X: offset 5 gives x = 2 -
    // 5 = -3, and offset -5 gives x = 2 + 5 = 7.
    answer({typeInto(qozConstLineDlgC::kXId, "2"), typeInto(qozConstLineDlgC::kYId, "3"),
            typeInto(qozConstLineDlgC::kAngleId, "90"), pressButton(SYS_OID_APPLY),
            typeInto(qozConstLineDlgC::kOffsetId, "5"), pressButton(SYS_OID_APPLY),
            typeInto(qozConstLineDlgC::kOffsetId, "-5"), pressButton(SYS_OID_APPLY), pressButton(SYS_OID_CANCEL)});
    LINE_ConstructionLineDialog();
    const auto placed = lines();
    ASSERT_EQ(placed.size(), 3u);
    // The newest first: each goes to the head of the list.
    const double xs[3] = {7, -3, 2};  // -5 to the right, 5 to the left, then through the point
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        LineClass* l = placed[i];
        EXPECT_EQ(l->m_flags.subType, LINE_SUBKIND_CONSTRUCTION);
        EXPECT_NEAR(l->GetPts(0).x, xs[i], 1e-9);
        EXPECT_NEAR(l->GetPts(1).x, xs[i], 1e-9);
        EXPECT_TRUE(near3(direction(l), Pt3D(0, 1, 0), 1e-9)) << "at 90 degrees from the X axis";
        EXPECT_GT(V3Dist2Pts(l->GetPts(0), l->GetPts(1)), 200) << "stretched across twice the view width";
    }
    // Nine calls for three Applies make three per command, so indexes 0 to 2 belong to the first
    // one. Its line is placed[2], because the list is newest first, and its undo entry is a
    // removal by entity id.
    ASSERT_EQ(undo.calls.size(), 9u) << "one command per Apply";
    EXPECT_EQ(undo.calls[1], "remove:" + std::to_string(placed[2]->m_flags.id) + ":0");
    EXPECT_EQ(undo.calls[2], "close");
}

// Points picked in the drawing, one after another: the point rows stay the
// active set after each pick and show the plane coordinates of the last.
std::vector<Pt3D> gPicks;
int gPickRequests = 0;
// Takes the place of the pick in the drawing. While points are queued, a request for one point
// gets the front of the queue and the result 1. Once the queue is empty it runs the event pump, so
// that the next scripted click can reach the dialog, and returns 0 for no point.
short scriptedPick(short count, Pt3D* points)
{
    ++gPickRequests;
    if (!gPicks.empty() && count == 1) {
        points[0] = gPicks.front();
        gPicks.erase(gPicks.begin());
        return 1;
    }
    // Nothing left to pick: the user goes on in the dialog.
    short x = 0, y = 0, button = 0, window = -1;
    char key = 0;
    SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    return 0;
}

TEST_F(ConstructionLineDialogTest, PointsPickedAfterAClickOnTheXRowFillTheRowsPointAfterPoint)
{
    const DialogUiHooks saved = DLGC_Hooks();
    DLGC_Hooks().pickModelPoints = scriptedPick;
    // The mapping shifts X by -1, which tells plane coordinates from model ones: the second point
    // (8, -2) must show as 7 and -2.
    DLGC_Hooks().modelToPlane = [](const Pt3D& model) { return Pt3D(model.x - 1, model.y, 0); };
    gPicks = {Pt3D(4, 6, 0), Pt3D(8, -2, 0)};
    gPickRequests = 0;
    double shownX = 0, shownY = 0;
    // Control 105 carries the X label. The callback runs between that click and Apply, so it reads
    // the rows after the picks and before the line is placed.
    answer({clickOn(105),
            [&](qozDialog& d) {
                d.GetControlText(qozConstLineDlgC::kXId, &shownX);
                d.GetControlText(qozConstLineDlgC::kYId, &shownY);
            },
            pressButton(SYS_OID_APPLY), pressButton(SYS_OID_CANCEL)});
    LINE_ConstructionLineDialog();
    // The hooks go back before the first check, since a failing ASSERT returns from the test at
    // once and would leave the scripted pick installed.
    DLGC_Hooks() = saved;
    EXPECT_TRUE(gPicks.empty()) << "both points were picked";
    // Two requests are served from the queue, and at least one more finds it empty.
    EXPECT_GE(gPickRequests, 3) << "the point rows ask again after each pick";
    EXPECT_DOUBLE_EQ(shownX, 7) << "the plane's X of the second point";
    EXPECT_DOUBLE_EQ(shownY, -2);
    const auto placed = lines();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0]->GetPts(0).y, -2, 1e-9) << "the line runs through the picked point, at angle 0";
    EXPECT_NEAR(placed[0]->GetPts(1).y, -2, 1e-9);
}

// Millimetres typed on a plane whose origin lies 10 inches along X: the
// typed 254 mm are 10 inches from that origin, whatever the units.
TEST_F(ConstructionLineDialogTest, TypedValuesAreConvertedBeforeTheyAreMappedFromThePlane)
{
    UserPrefs* savedPrefs = prefs;
    CPClass* savedPlane = cp;
    UserPrefs metric;
    metric.unitGroup->UnitType = 4;
    prefs = &metric;
    CPClass plane(0);
    plane.cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(10, 0, 0));
    plane.set_viewcp();
    cp = &plane;
    // The order of the two steps shows in the result. Converting first gives 254 / 25.4 = 10,
    // mapped to x = 20, less the offset of 1, which is 19. Mapping first would give (254 + 10) /
    // 25.4, about 10.39, and the line would end up near 9.39.
    answer({typeInto(qozConstLineDlgC::kXId, "254"), typeInto(qozConstLineDlgC::kAngleId, "90"),
            typeInto(qozConstLineDlgC::kOffsetId, "25.4"), pressButton(SYS_OID_APPLY), pressButton(SYS_OID_CANCEL)});
    LINE_ConstructionLineDialog();
    // Both globals point at locals of this test, so they must be put back before plane and metric
    // go out of scope.
    cp = savedPlane;
    prefs = savedPrefs;
    const auto placed = lines();
    ASSERT_EQ(placed.size(), 1u);
    // 10 in from the origin at x = 10, then 1 in (25.4 mm) to the left.
    EXPECT_NEAR(placed[0]->GetPts(0).x, 19, 1e-9);
    EXPECT_NEAR(placed[0]->GetPts(1).x, 19, 1e-9);
}

TEST_F(ConstructionLineDialogTest, LabelsAndUndoNamesComeFromTheShippedStringsFile)
{
    InternationalString shipped;
    // The file is loaded before SS is switched, so a failed load ends the test with the global
    // untouched.
    ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
    InternationalString* saved = SS;
    SS = &shipped;
    {
        // The inner block destroys the dialog while SS still points at the loaded strings.
        qozConstLineDlgC dialog(0, 1);
        const struct {
            unsigned id;
            const char* text;
        } rows[] = {{101, "Angle"}, {103, "Offset"}, {105, "X"}, {107, "Y"}, {SYS_OID_APPLY, "Apply"},
                    {SYS_OID_CANCEL, "Cancel"}};
        for (const auto& r : rows) {
            char text[64] = {};
            dialog.GetControlText(r.id, text, sizeof text);
            EXPECT_STREQ(text, r.text) << r.id;
        }
    }
    EXPECT_EQ(ISTR_Text(316), "Construction Line");
    EXPECT_EQ(ISTR_Text(317), "Delete Construction Lines");
    SS = saved;
}

TEST_F(ConstructionLineDialogTest, CancelAloneAddsNothing)
{
    UndoRecorder undo;
    answer({pressButton(SYS_OID_CANCEL)});
    LINE_ConstructionLineDialog();
    EXPECT_TRUE(lines().empty());
    // An empty recorder shows that no undo command was even opened, which the empty list alone
    // would not tell.
    EXPECT_TRUE(undo.calls.empty());
}

}  // namespace
