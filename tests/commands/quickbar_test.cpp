/*
 * Tests the numeric entry bar by driving it as the program does: a test loads fields, activates
 * the bar, puts text in a value box or sends a key, and then commits with ReturnKey. What the
 * tools would receive is read from gCalls, and each alert from gAlerts, which the fixture fills
 * and clears in its SetUp. The bar is a global object, reached partly directly and partly through
 * the hook tables that the fixture installs, so the tests cover the routing too. The second group
 * derives its own fixture to script the work-plane popup and to look up planes in the document.
 */
#include "commands/quickbar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/globals.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "input/input_hooks.h"
#include "platform/edit_boxes.h"
#include "platform/windows.h"
#include <cstdio>

#include "quickbar_fixture.h"

namespace {

using qbar_testing::gAlerts;
using qbar_testing::gCalls;
using qbar_testing::QBarTest;

// strtod stops at the first character it can't read and gives 0 for an empty text. An empty or
// comma-bearing text therefore has to be checked as a string, not through this.
double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Measured at each call, so the layout tests state their limits relative to the real window and
// hold for other screen sizes. The height is asked for only because the call fills both.
short statusWidth()
{
    short w = 0, h = 0;
    SYS_GetWinWidthHeight(StatusWindowId, &w, &h);
    return w;
}

// ---- layout

TEST_F(QBarTest, QBarLayoutFieldsThatFitNeedNoPadAndNoScrollButtons)
{
    loadFields({5, 6, 7}, {1, 2, 3});
    EXPECT_EQ(gQBar->left, 44);
    EXPECT_EQ(gQBar->width, statusWidth() - 22);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gQBar->visible[i], 1) << i;
    // Index 3 is the first slot past the three loaded fields and must stay hidden.
    EXPECT_EQ(gQBar->visible[3], 0);
    EXPECT_FALSE(gQBar->arrowsShown);
    // Label A starts at the bar's left edge; its value box one pixel after it.
    const qozRect a = SYS_EditBoxRect(gQBar->labelBoxes[0]);
    const qozRect av = SYS_EditBoxRect(gQBar->valueBoxes[0]);
    EXPECT_EQ(a.left, 44);
    // With a label 20 pixels wide, the value box would start at 44 + 20 + 1 = 65 and the next
    // label at 44 + 20 + 65 + 10 = 139: the one-pixel offset is not added to the step from field
    // to field.
    EXPECT_EQ(av.left, 44 + static_widths[0] + 1);
    EXPECT_EQ(edit_widths[0], 65);
    // The next field follows after both boxes and a gap of 10.
    EXPECT_EQ(SYS_EditBoxRect(gQBar->labelBoxes[1]).left, 44 + static_widths[0] + 65 + 10);
    EXPECT_EQ(label(0), "A");
}

// The bar drawn as the tools load it, with the shipped labels (X, Y, Z,
// Distance, Steps, Points) and values of every kind: no label or value at
// rest is wider than its box.
TEST_F(QBarTest, QBarLayoutEveryLabelAndValueFitsItsBox)
{
    // Each row gives the label string numbers, the field types and the start values of one bar;
    // the three lists must be equally long, as they are indexed together.
    const struct {
        std::vector<unsigned> labels;
        std::vector<unsigned char> types;
        std::vector<double> values;
    } bars[] = {
        {{134, 135, 136}, {5, 6, 7}, {-1234.5678, 0.25, 98765.4321}},
        {{222, 239}, {11, 2}, {12.5, 360}},
        {{337, 134}, {2, 5}, {255, 3}},
    };
    // Each pass loads over the bar of the pass before, without deactivating it in between.
    for (const auto& bar : bars) {
        char labels[2 * kQBarFields][255] = {};
        for (size_t i = 0; i < bar.labels.size(); ++i)
            std::snprintf(labels[i], sizeof labels[i], "%s", ISTR_Text(bar.labels[i]).c_str());
        QBAR_Load(static_cast<unsigned char>(bar.types.size()), labels, bar.values.data(), bar.types.data());
        QBAR_Activate(qbar_testing::keepCall, 0);
        gQBar->Draw(1);
        EXPECT_EQ(SYS_ClippedEditBoxTexts(), std::vector<std::string>{}) << labels[0];
    }
}

TEST_F(QBarTest, QBarLayoutTenWideFieldsScrollWithTheLeftPadUntilTheLastIsShown)
{
    // Twice as many rows as fields, because the labels come first and, when no values array is
    // given, the fields' texts follow them. Here rows 10 to 19 stay empty, so the ten fields start
    // without text.
    char labels[2 * kQBarFields][255] = {};
    for (int i = 0; i < kQBarFields; ++i)
        std::snprintf(labels[i], 255, "A rather long label %d", i);
    const unsigned char types[kQBarFields] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    QBAR_Load(kQBarFields, labels, nullptr, types);
    QBAR_Activate(qbar_testing::keepCall, 0);
    // A text field (type 3) gets a box of 97 pixels, against 65 for the coordinates in the first
    // layout test, which helps ten of them outgrow the strip.
    EXPECT_EQ(edit_widths[0], 97);
    ASSERT_TRUE(gQBar->arrowsShown);
    EXPECT_FALSE(gQBar->leftArrowEnabled);
    EXPECT_TRUE(gQBar->rightArrowEnabled);
    EXPECT_EQ(gQBar->visible[kQBarFields - 1], 0);
    // The pad of 12 makes room for "<".
    EXPECT_EQ(SYS_EditBoxRect(gQBar->labelBoxes[0]).left, 44 + 12);
    int steps = 0;
    // The cap of 20 ends the loop even if the right button never goes off; the check after it then
    // reports the failure instead of the test hanging.
    while (gQBar->rightArrowEnabled && steps < 20) {
        gQBar->Scroll(0);
        ++steps;
        for (int i = 0; i < kQBarFields; ++i) {
            // Fields before firstVisible must be hidden at every step; later ones may or may not
            // fit.
            if (gQBar->visible[i]) {
                EXPECT_GE(i, gQBar->firstVisible);
            }
        }
    }
    EXPECT_LT(steps, 10);
    EXPECT_EQ(gQBar->visible[kQBarFields - 1], 1);
    EXPECT_TRUE(gQBar->leftArrowEnabled);
    EXPECT_LT(gQBar->firstVisible, kQBarFields);
    // Kept to show that a further step to the right at the end changes nothing, and that one step
    // back moves by exactly one field.
    const unsigned char first = gQBar->firstVisible;
    gQBar->Scroll(0); // nothing more to show
    EXPECT_EQ(gQBar->firstVisible, first);
    EXPECT_FALSE(gQBar->rightArrowEnabled);
    // A field scrolled out is parked out of the window.
    EXPECT_GT(SYS_EditBoxRect(gQBar->labelBoxes[0]).left, statusWidth());
    gQBar->Scroll(1);
    EXPECT_EQ(gQBar->firstVisible, first - 1);
}

TEST_F(QBarTest, QBarLayoutTheRightScrollButtonLiesInsideTheWindowClearOfTheGrowArea)
{
    // Placed from the bar's left edge, the button lay past the window's
    // right edge, where no click reaches it.
    const qozRect r = SYS_EditBoxRect(gQBar->rightArrow);
    // No fields are loaded here, so the button's place has to be right from the bar's creation on.
    // The 16 pixels kept free on the right are the grow area.
    EXPECT_GT(r.left, 0);
    EXPECT_LE(r.right, statusWidth() - 16);
    // Growing places the button anew, and the same limit has to hold afterwards.
    gQBar->Grow(0, 0, 0, 0);
    EXPECT_LE(SYS_EditBoxRect(gQBar->rightArrow).right, statusWidth() - 16);
}

TEST_F(QBarTest, QBarLayoutHitTestingKnowsBoxesTheStripAndBelowIt)
{
    loadFields({1, 1}, {1, 2});
    const qozRect value = SYS_EditBoxRect(gQBar->valueBoxes[1]);
    short kind = 0;
    // A hit on a value box does more than return its id: it records the field as last edited and
    // raises updateFieldsFlag, which is what later triggers a live update.
    EXPECT_EQ(gQBar->MacTextEdit(value.left + 2, value.top + 2, &kind), gQBar->valueBoxes[1]);
    EXPECT_EQ(kind, kValueBox);
    EXPECT_EQ(gQBar->lastEdited, 1);
    EXPECT_EQ(updateFieldsFlag, 1);
    const qozRect lab = SYS_EditBoxRect(gQBar->labelBoxes[0]);
    EXPECT_EQ(gQBar->MacTextEdit(lab.left + 1, lab.top + 2, &kind), gQBar->labelBoxes[0]);
    EXPECT_EQ(kind, kLabelBox);
    // The result has three cases: a box id for a hit, -1 for a point in the strip but on no box,
    // and 0 for a point outside the strip. The strip starts below y = 0.
    EXPECT_EQ(gQBar->MacTextEdit(1000, 10, nullptr), -1); // in the strip, on no box
    EXPECT_EQ(gQBar->MacTextEdit(100, 30, nullptr), 0);   // below the strip
    EXPECT_EQ(gQBar->MacTextEdit(100, 0, nullptr), 0);
}

TEST_F(QBarTest, QBarLayoutDeactivationEmptiesTheBar)
{
    loadFields({1, 1}, {1, 2});
    // Called without arguments, this hook switches the bar off. The field count, the visibility
    // and the label texts must all go, and the platform must see the bar as inactive.
    WINDOW_Hooks().qbarActivate();
    EXPECT_EQ(gQBar->GetActive(), 0);
    EXPECT_EQ(gQBar->fieldCount, 0);
    EXPECT_EQ(gQBar->visible[0], 0);
    EXPECT_EQ(label(0), "");
    EXPECT_FALSE(SYS_EditBoxHooks().barActive());
}

// ---- evaluation

TEST_F(QBarTest, QBarEvaluationAnUntouchedFieldKeepsItsFullPrecision)
{
    // With one decimal, 2.4999999 is shown as "2.5". If ReturnKey read the box back, the tool
    // would get 2.5 and lose precision just by the user accepting the value, so the stored number
    // has to be used until the text is changed.
    userPrefs.unitGroup->DisplayDecimalDigits = 1;
    loadFields({1, 1}, {2.4999999, 1});
    EXPECT_EQ(shown(0), "2.5");
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_DOUBLE_EQ(number(gCalls[0].texts[0]), 2.4999999);
    EXPECT_EQ(gCalls[0].live, 0);
    // Once the text differs from what was shown, the typed text wins over the stored number.
    type(0, "2.6");
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_DOUBLE_EQ(number(gCalls[1].texts[0]), 2.6);
}

TEST_F(QBarTest, QBarEvaluationReadsADecimalCommaAndHandsBackADot)
{
    // Must be set before the fields are loaded, since the load formats the shown texts.
    userPrefs.localGroup->CommaAsDecimal = 1;
    loadFields({1, 11}, {2.5, 1});
    EXPECT_EQ(shown(0), "2,500");
    type(0, "3,25");
    type(1, "1,5+1");
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 1u);
    // The comma is only for the eye: the callback's text has to be readable with strtod, which
    // would stop at the comma and turn "3,25" into 3. The second field shows that commas work
    // inside expressions too: "1,5+1" gives 2.5.
    EXPECT_EQ(gCalls[0].texts[0].find(','), std::string::npos);
    EXPECT_DOUBLE_EQ(number(gCalls[0].texts[0]), 3.25);
    EXPECT_DOUBLE_EQ(number(gCalls[0].texts[1]), 2.5);
}

TEST_F(QBarTest, QBarEvaluationConvertsLengthsBetweenDisplayAndInternalUnits)
{
    userPrefs.unitGroup->UnitType = 4; // millimetres
    loadFields({11, 1, 5}, {1, 1, 2});
    EXPECT_EQ(shown(0), "25.400");
    EXPECT_EQ(shown(1), "1.000"); // a plain number has no unit
    EXPECT_EQ(shown(2), "50.800"); // a lone point coordinate shows as a length
    // The way back divides by 25.4, so "50.8" becomes 2. The third field names its own unit, which
    // overrides the display unit: "2in" is 2 and not 2 / 25.4. The plain number in between passes
    // through as 3.
    type(0, "50.8");
    type(1, "3");
    type(2, "2in");
    gQBar->ReturnKey(0);
    // A lone point coordinate reads as a length: the tool hears of it.
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_DOUBLE_EQ(number(gCalls[0].texts[0]), 2.0);
    EXPECT_DOUBLE_EQ(number(gCalls[0].texts[1]), 3.0);
    EXPECT_NEAR(number(gCalls[0].texts[2]), 2.0, 1e-12);
}

TEST_F(QBarTest, QBarEvaluationPointsInWorkPlaneModeShowLocalAndReturnModelCoordinates)
{
    // The axes are x = (0,1,0), y = (-1,0,0) and z = (0,0,1), with the origin at (10,0,0). The
    // point (10,5,0) lies (0,5,0) from the origin, which is 5 along x and 0 along the others.
    plane->cp_defconpln({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0});
    plane->set_viewcp();
    // Set before loading, so that the coordinates are already converted when the boxes are filled.
    gQBar->cplMode = 2;
    loadFields({5, 6, 7}, {10, 5, 0});
    // The model point (10, 5, 0) is 5 along the plane's x axis (model y).
    EXPECT_EQ(shown(0), "5.000");
    EXPECT_EQ(shown(1), "0.000");
    EXPECT_EQ(shown(2), "0.000");
    // Local (1,0,0) is the origin plus one step along the plane's x axis: (10,0,0) + (0,1,0) =
    // (10,1,0). Changing one box thus needs all three coordinates to be mapped back together.
    type(0, "1");
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_NEAR(number(gCalls[0].texts[0]), 10, 1e-12);
    EXPECT_NEAR(number(gCalls[0].texts[1]), 1, 1e-12);
    EXPECT_NEAR(number(gCalls[0].texts[2]), 0, 1e-12);
}

TEST_F(QBarTest, QBarEvaluationLiveUpdatesKeepTheEditedObject)
{
    EntData* ent = new CPClass(10);
    doc.entities->Insert(ent);
    // The last argument is the mode; 1 turns on live updates, which call the tool while the user
    // is still typing.
    loadFields({1}, {1}, 1);
    QBAR_Hilite(ent);
    type(0, "4");
    // Raised by hand, because type() writes the box directly and does not pass through the click
    // or key paths that set it.
    updateFieldsFlag = 1;
    QBAR_UpdateStatusLine();
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].live, 1);
    EXPECT_EQ(gQBar->GetEntity(), ent);
    // Return makes the final call, with live 0, and only then lets go of the object. A live call
    // must not release it, or the next keystroke would have nothing to modify.
    gQBar->ReturnKey(0);
    EXPECT_EQ(gCalls.back().live, 0);
    EXPECT_EQ(gQBar->GetEntity(), nullptr);
}

TEST_F(QBarTest, QBarEvaluationModifyEntRefusesDeletedAndHiddenObjects)
{
    EntData* ent = new CPClass(10);
    doc.entities->Insert(ent);
    loadFields({1}, {1});
    QBAR_Hilite(ent);
    ent->m_flags.shown = 0;
    // With 0 a hidden object is still handed out; with 1 the answer follows the object's own
    // CheckFlags.
    EXPECT_EQ(QBAR_ModifyEnt(0), ent);
    EXPECT_EQ(QBAR_ModifyEnt(1), ent->CheckFlags() ? ent : nullptr);
    ent->m_flags.deleted = 1;
    // A deleted object is refused even with 0, and the bar also forgets its pointer, so a later
    // call can't reach it.
    EXPECT_EQ(QBAR_ModifyEnt(0), nullptr);
    EXPECT_EQ(gQBar->GetEntity(), nullptr);
}

// ---- integer fields

TEST_F(QBarTest, QBarIntegerFieldsTruncateTypedValues)
{
    loadFields({2, 2}, {3, 4});
    EXPECT_EQ(shown(0), "3");
    type(0, "7.9");
    // The expression is evaluated first and then truncated: -2.5*2 gives -5. Truncating the
    // operands first would give -2*2 = -4.
    type(1, "-2.5*2");
    // Read as a number an integer field is evaluated too, not taken as 0.
    EXPECT_DOUBLE_EQ(gQBar->GetValue(0), 7.0);
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].texts[0], "7");
    EXPECT_EQ(gCalls[0].texts[1], "-5");
}

// ---- bad expressions

TEST_F(QBarTest, QBarBadExpressionAlertsWithTheRestAndCallsNoCallback)
{
    loadFields({11, 11}, {1, 2});
    // Field 0 is valid on purpose: one bad field must hold back the whole call, not just its own
    // value.
    type(0, "3");
    type(1, "2+)");
    gQBar->ReturnKey(0);
    EXPECT_TRUE(gCalls.empty());
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_NE(gAlerts[0].find("2+)"), std::string::npos) << gAlerts[0];
    EXPECT_NE(gAlerts[0].find("at"), std::string::npos);
    // The typed texts stay in the boxes.
    EXPECT_EQ(shown(1), "2+)");
    // Reading the valid field still works after the refusal.
    EXPECT_EQ(gQBar->GetValue(0), 3.0);
}

// After a refused value the next value typed over the drawing goes into
// the refused field in its place and is taken.
TEST_F(QBarTest, QBarAfterARefusedValueTheNextTypedValueIsTaken)
{
    // Both a pair of separate lengths and a coordinate triple are tried.
    for (const std::vector<unsigned char>& types : {std::vector<unsigned char>{11, 11}, {5, 6, 7}}) {
        SCOPED_TRACE(types.size());
        gCalls.clear();
        gAlerts.clear();
        loadFields(types, std::vector<double>(types.size(), 1));
        // The current field is 0 while the bad text sits in field 1. The '4' must still land in
        // field 1, so the refusal itself has to make the refused field current; otherwise "2+)"
        // would stay and be refused again.
        QBAR_SetCurrentEdit(0);
        type(1, "2+)");
        gQBar->ReturnKey(0);
        ASSERT_TRUE(gCalls.empty());
        ASSERT_EQ(gAlerts.size(), 1u);
        ASSERT_TRUE(WINDOW_Hooks().qbarTypeKey('4'));
        gQBar->ReturnKey(0);
        ASSERT_EQ(gCalls.size(), 1u) << "the next value is taken";
        EXPECT_DOUBLE_EQ(number(gCalls[0].texts[1]), 4.0);
        EXPECT_DOUBLE_EQ(number(gCalls[0].texts[0]), 1.0);
        // Still the one alert from the first Return: the second Return raised none.
        EXPECT_EQ(gAlerts.size(), 1u);
    }
}

TEST_F(QBarTest, QBarBadExpressionInAPointOrAnAngleStopsTheEvaluation)
{
    // Covers two numbers without an operator, a word in a coordinate, words in an angle (type 4),
    // and a stray bracket after a valid number. The last must not be accepted as 4.
    const struct {
        std::vector<unsigned char> types;
        int field;
        const char* text;
    } cases[] = {
        {{5, 6, 7}, 2, "1 2"},
        {{5, 6, 7}, 0, "abc"},
        {{4}, 0, "ten degrees"},
        {{1, 1}, 1, "4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        gCalls.clear();
        gAlerts.clear();
        loadFields(c.types, std::vector<double>(c.types.size(), 1.0));
        type(c.field, c.text);
        gQBar->ReturnKey(0);
        EXPECT_TRUE(gCalls.empty());
        EXPECT_EQ(gAlerts.size(), 1u);
    }
}

TEST_F(QBarTest, QBarBadExpressionFieldsBeyondAnInvalidTypeAreNotRead)
{
    // Type 0 in the middle ends the reading. Field 0 is still delivered, and the bad text in field
    // 2 is neither evaluated nor reported, so its slot in the callback stays empty.
    loadFields({1, 0, 1}, {1, 2, 3});
    type(2, "bad)");
    gQBar->ReturnKey(0);
    EXPECT_TRUE(gAlerts.empty());
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_DOUBLE_EQ(number(gCalls[0].texts[0]), 1.0);
    EXPECT_EQ(gCalls[0].texts[2], "");
}

// ---- Tab order

TEST_F(QBarTest, QBarTabOrderWrapsBothWays)
{
    loadFields({1, 1, 1}, {1, 2, 3});
    // Making a field current does not yet give it the focus; that is why the first Tab stays on
    // field 2 and only the second one moves on, wrapping from 2 to 0.
    QBAR_SetCurrentEdit(2);
    EXPECT_EQ(gQBar->currentField, 2);
    gQBar->TabKey(); // the focus goes to the current field
    EXPECT_EQ(gQBar->editFocus[2], 1);
    EXPECT_EQ(SYS_EditBoxHooks().currentField(), gQBar->valueBoxes[2]);
    gQBar->TabKey();
    EXPECT_EQ(gQBar->editFocus[0], 1);
    EXPECT_EQ(gQBar->editFocus[2], 0);
    // With Shift held the order is reversed: from 0 back around to 2, then to 1.
    globals->keyState[GlobalClass::shiftKeyState] = 1;
    gQBar->TabKey();
    EXPECT_EQ(gQBar->editFocus[2], 1);
    gQBar->TabKey();
    EXPECT_EQ(gQBar->editFocus[1], 1);
    // Exactly one field may hold the focus, so moving it must clear the flag of the field it
    // leaves.
    int focused = 0;
    for (short f : gQBar->editFocus)
        focused += f;
    EXPECT_EQ(focused, 1);
}

TEST_F(QBarTest, QBarTabOrderCurrentFieldIgnoresIndicesOutsideTheLoadedFields)
{
    loadFields({1, 1}, {1, 2});
    QBAR_SetCurrentEdit(1);
    // Two fields are loaded, so 2 is the first index out of range. Such an index leaves the
    // current field as it was and is not clamped.
    QBAR_SetCurrentEdit(2);
    QBAR_SetCurrentEdit(400);
    QBAR_SetCurrentEdit(-7);
    EXPECT_EQ(gQBar->currentField, 1);
    QBAR_SetCurrentEdit(-1); // clears the focus only
    EXPECT_EQ(gQBar->currentField, 1);
}

TEST_F(QBarTest, QBarTabOrderAReadOnlyFieldShowsItsValueButTakesNoClick)
{
    char labels[2 * kQBarFields][255] = {{"A"}, {"B"}};
    const double values[] = {1, 2};
    QBAR_Load(2, labels, values, nullptr);
    // A list of field indices, followed in the call by its length and then the mode: here only
    // field 1 is read-only.
    const int readOnly[] = {1};
    QBAR_Activate(qbar_testing::keepCall, readOnly, 1, 0);
    EXPECT_EQ(gQBar->visible[1], 1);
    const qozRect r = SYS_EditBoxRect(gQBar->valueBoxes[1]);
    // The same answer as for a point in the strip on no box, so the click gives the field no
    // focus.
    EXPECT_EQ(gQBar->MacTextEdit(r.left + 2, r.top + 2, nullptr), -1);
}

// ---- digits typed over the drawing

TEST_F(QBarTest, QBarTypedDigitsReplaceTheCurrentFieldsText)
{
    loadFields({1, 1, 1}, {1, 2, 3});
    QBAR_SetCurrentEdit(1);
    ASSERT_NE(WINDOW_Hooks().qbarTypeKey, nullptr);
    // The digit replaces the shown "2.000" instead of being added to it, and the other fields keep
    // their texts.
    EXPECT_TRUE(WINDOW_Hooks().qbarTypeKey('5'));
    EXPECT_EQ(shown(1), "5");
    EXPECT_EQ(shown(0), "1.000");
    EXPECT_EQ(gQBar->lastEdited, 1);
    EXPECT_EQ(updateFieldsFlag, 1);
    // The box now has the focus: the next key goes on after the first.
    EXPECT_EQ(SYS_EditBoxHooks().currentField(), gQBar->valueBoxes[1]);
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_DOUBLE_EQ(number(gCalls[0].texts[1]), 5.0);
    EXPECT_EQ(gCalls[0].lastEdited, 1);
}

// However the keys reach the field (each over the drawing, or the first
// there and the next through the focused box), a field made current by
// Tab, by the tool or by a click keeps every digit typed into it.
TEST_F(QBarTest, QBarEveryDigitTypedIntoAFieldJustMadeCurrentIsKept)
{
    // Sends a character as a key-down event down the focused box's path. The cast keeps a
    // character above 127 from turning into a negative message.
    const auto throughTheBox = [](char c) {
        host::EventRecord key;
        key.what = host::kKeyDown;
        key.message = static_cast<unsigned char>(c);
        return SYS_HandleTextEdit(key, nullptr) != 0;
    };
    globals->curWindowId = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Two ways for the second key in each of three rounds give six combinations.
        for (const bool secondThroughBox : {false, true}) {
            SCOPED_TRACE(secondThroughBox ? "the second key through the box" : "both keys over the drawing");
            loadFields({1, 1, 1}, {1, 2, 3});
            QBAR_SetCurrentEdit(0);
            switch (round) {
            case 0: gQBar->TabKey(), gQBar->TabKey(); break;  // Tab: field 0 takes the focus, then field 1
            case 1: QBAR_SetCurrentEdit(1); break;           // the tool makes field 1 current
            default: gQBar->SetHiliteEdit(&gQBar->valueBoxes[1]); break;  // a click in field 1's box
            }
            // Only the first key may replace the old text. If the second did so as well, the box
            // would end up with "0" instead of "10".
            ASSERT_TRUE(WINDOW_Hooks().qbarTypeKey('1'));
            if (secondThroughBox)
                ASSERT_TRUE(throughTheBox('0'));
            else
                ASSERT_TRUE(WINDOW_Hooks().qbarTypeKey('0'));
            EXPECT_EQ(shown(1), "10");
            EXPECT_EQ(shown(0), "1.000");
            gQBar->ReturnKey(0);
        }
    }
}

TEST_F(QBarTest, QBarTypedDigitsTakeOnlyNumberKeysAndOnlyFromAnActiveBar)
{
    loadFields({1}, {1});
    for (char c : std::string(",/ax")) {
        // The function takes a pointer, so each character is handed over in a local copy.
        char key = c;
        EXPECT_EQ(QBAR_CheckStatusLine(&key), 0) << c;
    }
    for (char c : std::string("+-.0")) {
        char key = c;
        EXPECT_EQ(QBAR_CheckStatusLine(&key), 1) << c;
    }
    // Activating without a callback makes the bar idle, though the fields were loaded.
    QBAR_Activate(nullptr, 1);
    // An idle bar leaves the digit to the prompt line and the shortcuts.
    char key = '5';
    EXPECT_EQ(QBAR_CheckStatusLine(&key), 0);
    delete gQBar;
    // Needed because the fixture's TearDown deletes gQBar again, which is harmless only for a null
    // pointer. It also lets the calls below show that they cope with no bar at all.
    gQBar = nullptr;
    EXPECT_EQ(QBAR_CheckStatusLine(&key), 0);
    EXPECT_FALSE(QBAR_SetFieldType(0, 1));
    unsigned char t = 9;
    EXPECT_FALSE(QBAR_GetFieldType(0, t));
}

TEST_F(QBarTest, QBarTypedDigitsGoToAPromptFieldThatHasTheFocus)
{
    // Static, so that the lambda can use both variables without a capture.
    static bool promptFocused = false;
    static std::string promptKeys;
    WINDOW_Hooks().promptEditString = [](char key) {
        // Returning false tells the bar that the prompt did not want the key, and the digit then
        // goes to the field. The prompt is asked first, so '7' never reaches the bar while it has
        // the focus.
        if (!promptFocused)
            return false;
        promptKeys += key;
        return true;
    };
    loadFields({1}, {1});
    promptFocused = true;
    EXPECT_TRUE(WINDOW_Hooks().qbarTypeKey('7'));
    EXPECT_EQ(promptKeys, "7");
    EXPECT_EQ(shown(0), "1.000");
    promptFocused = false;
    EXPECT_TRUE(WINDOW_Hooks().qbarTypeKey('8'));
    EXPECT_EQ(promptKeys, "7");
    EXPECT_EQ(shown(0), "8");
}

TEST_F(QBarTest, QBarTypedDigitsEscapeEndsTheTool)
{
    loadFields({1}, {1});
    // Both are cleared first, so that the values checked below can only come from the Escape.
    NewOption = 0;
    globals->keyState[GlobalClass::abortRequested] = 0;
    SYS_EditBoxHooks().escape();
    EXPECT_EQ(NewOption, 1);
    // The abort takes the main loop past the palette that would start the
    // tool over.
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], GlobalClass::kAbortEndsTool);
}

TEST_F(QBarTest, QBarFieldTypesChangeKeepsTheValue)
{
    char labels[2 * kQBarFields][255] = {{"A"}, {""}};
    // With one field loaded and no values array, row 1, directly after the single label, holds the
    // field's text.
    std::snprintf(labels[1], 255, "%s", "12.5");
    const unsigned char types[] = {3};
    QBAR_Load(1, labels, nullptr, types);
    EXPECT_EQ(shown(0), "12.5");
    // The new type reformats the text: "12.5" as text becomes "12.500" as a number. The change is
    // refused for type 14, which is past the table, and for field 1, which is not loaded.
    EXPECT_TRUE(QBAR_SetFieldType(0, 1));
    EXPECT_EQ(shown(0), "12.500");
    EXPECT_FALSE(QBAR_SetFieldType(0, 14));
    EXPECT_FALSE(QBAR_SetFieldType(1, 1));
    // Preset to 0 so that the 1 below is known to have been written by the call.
    unsigned char t = 0;
    EXPECT_TRUE(QBAR_GetFieldType(0, t));
    EXPECT_EQ(t, 1);
}

// A plain test without the fixture, since the predicates depend on the type number alone.
TEST(QBarFieldTypes, TheTestsFollowTheTypeTable)
{
    // Runs from the invalid 0 to 14, one past the last type, to check both ends. The groups
    // overlap: 7 has units and is float, numeric and mapped, 11 is all of these but mapped, 2 is
    // numeric but not float, and 3 and 4 belong to none.
    for (unsigned char t = 0; t <= 14; ++t) {
        SCOPED_TRACE(int(t));
        EXPECT_EQ(qbar_FieldTypeHasUnits(t), t >= 5 && t <= 13);
        EXPECT_EQ(qbar_IsFloatFieldType(t), t == 1 || (t >= 5 && t <= 13));
        EXPECT_EQ(qbar_IsNumericFieldType(t), t == 1 || t == 2 || (t >= 5 && t <= 13));
        EXPECT_EQ(qbar_IsMappedFieldType(t), t >= 5 && t <= 10);
        EXPECT_EQ(qbar_IsIntFieldType(t), t == 2);
    }
}

} // namespace

namespace {

using qbar_testing::QBarTest;
using program_windows::ShownMenu;

constexpr unsigned kPlaneMenu = 36;

// Adds to the bar's fixture a scripted click on the plane icon, a search of the document's planes
// by subtype (0 dynamic, 1 main, 10 made by the user) and a count of view changes.
class QBarWorkPlaneTest : public QBarTest {
protected:
    void SetUp() override
    {
        QBarTest::SetUp();
        CP_Hooks().changeView = [](short) { ++changes; };
        // The counter is static, so that the captureless hook can reach it, and would otherwise
        // carry over from the test before.
        changes = 0;
    }
    // A click on the work-plane icon choosing `item` (0 none).
    short clickPlaneIcon(short item, ShownMenu* shown = nullptr)
    {
        // The popup's answer has to be in place before the click, because the menu opens and is
        // answered within the hook call. Items count from 1 and separators are counted too.
        scriptPopup(kPlaneMenu, item, shown);
        return WINDOW_Hooks().qbarChkCplModeXY(StatusWindowId, 30, 10);
    }
    // Returns the planes in list order, so a plane inserted later comes later in the result. The
    // cast skips objects of other kinds.
    std::vector<CPClass*> planesOf(unsigned char subType)
    {
        std::vector<CPClass*> found;
        for (EntListElement* e = doc.entities->GetFirst(); e != nullptr; e = e->Next())
            if (auto* p = dynamic_cast<CPClass*>(e->Data()); p != nullptr && p->m_flags.subType == subType)
                found.push_back(p);
        return found;
    }
    // A plane without a name gives a null pointer, from which a std::string must not be built.
    static std::string nameOf(CPClass* p) { return p->StoredName() != nullptr ? p->StoredName() : ""; }
    static inline int changes = 0;
};

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneModeFollowsTheCurrentPlane)
{
    loadFields({5, 6, 7}, {0, 0, 0});
    // The return value is the mode before the call, so the bar starts in 1. The second argument 1
    // asks for the view change that the counter sees.
    EXPECT_EQ(gQBar->SetCplMode(2, 1), 1);
    EXPECT_EQ(gQBar->GetCplMode(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(gQBar->GetActive(), 1); // activated again with its callback
    EXPECT_EQ(gQBar->SetCplMode(1, 0), 2);
    EXPECT_EQ(gQBar->GetCplMode(), 1);
    // The construction plane's slot reaches the bar.
    CP_Hooks().setCplMode(2, 0);
    EXPECT_EQ(gQBar->GetCplMode(), 2);
    cp = nullptr;
    // The current mode is still returned, although the request is ignored.
    EXPECT_EQ(gQBar->SetCplMode(1, 0), 2);
    EXPECT_EQ(gQBar->GetCplMode(), 2); // without a current plane nothing changes
}

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneDynamicModeMakesTheCurrentPlaneTheDynamicOne)
{
    drawing->Changed = 0;
    // 0 is a request and not a mode that stays: it selects the dynamic plane and leaves the bar in
    // mode 2.
    gQBar->SetCplMode(0, 0);
    EXPECT_EQ(gQBar->GetCplMode(), 2);
    const std::vector<CPClass*> dynamic = planesOf(0);
    ASSERT_EQ(dynamic.size(), 1u);
    EXPECT_EQ(nameOf(dynamic[0]), "Dynamic");
    // Compared by id and not by address, since the current plane need not be the very object in
    // the document's list.
    EXPECT_EQ(cp->m_flags.id, dynamic[0]->m_flags.id);
    EXPECT_EQ(cp->m_flags.subType, 0);
    // Made on demand, the plane is a change of the document.
    EXPECT_EQ(drawing->Changed, 1);
    ShownMenu shown;
    EXPECT_EQ(clickPlaneIcon(0, &shown), 1);
    ASSERT_GE(shown.texts.size(), 2u);
    EXPECT_EQ(shown.texts[1], "Dynamic");
    EXPECT_TRUE(shown.checked[1]);
    EXPECT_FALSE(shown.checked[0]);
}

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneMenuOfADocumentWithoutPlanesMakesTheMainPlane)
{
    // Cleared so that the 1 below can only come from the menu creating the plane. The fixture's
    // own plane is not in the document's list, so the menu finds none there.
    drawing->Changed = 0;
    ShownMenu shown;
    EXPECT_EQ(clickPlaneIcon(0, &shown), 1);
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"Global", "-", "New Work Plane", "Show Work Plane"}));
    EXPECT_TRUE(shown.checked[0]);
    ASSERT_EQ(planesOf(1).size(), 1u);
    EXPECT_EQ(drawing->Changed, 1);
    // A second opening finds it.
    clickPlaneIcon(0);
    EXPECT_EQ(planesOf(1).size(), 1u);
}

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneNewItemNumbersPlanesAndMakesEachCurrent)
{
    // Moves the current plane to x = 5, so that the new plane can be seen to take over its
    // location.
    plane->cp_defconpln({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 0, 0});
    plane->set_viewcp();
    EXPECT_EQ(clickPlaneIcon(3), 1); // Global, separator, New
    std::vector<CPClass*> user = planesOf(10);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(nameOf(user[0]), "Work Plane 01");
    EXPECT_EQ(cp->m_flags.id, user[0]->m_flags.id);
    EXPECT_EQ(user[0]->CurLoc().x, 5.0);
    // Global, Work Plane 01 after its separator, separator, New.
    ShownMenu shown;
    // Item 5 is New, as Global, a separator, Work Plane 01 and another separator come before it.
    // The recorded menu is the one from before the choice, so it does not yet list Work Plane 02.
    clickPlaneIcon(5, &shown);
    EXPECT_EQ(shown.texts[2], "Work Plane 01");
    EXPECT_TRUE(shown.checked[2]);
    user = planesOf(10);
    ASSERT_EQ(user.size(), 2u);
    EXPECT_EQ(nameOf(user[1]), "Work Plane 02");
    EXPECT_EQ(cp->m_flags.id, user[1]->m_flags.id);
    // Choosing a plane item makes that plane current.
    clickPlaneIcon(3);
    EXPECT_EQ(cp->m_flags.id, user[0]->m_flags.id);
}

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneANameTakenByTheUserIsSkipped)
{
    auto* mine = new CPClass(10);
    // Lower case on purpose: names are compared without regard to case, so number 01 counts as
    // taken and the new plane gets 02.
    mine->SetName("work plane 01");
    doc.entities->Insert(mine);
    clickPlaneIcon(5); // Global, separator, mine, separator, New
    const std::vector<CPClass*> user = planesOf(10);
    ASSERT_EQ(user.size(), 2u);
    EXPECT_EQ(nameOf(user[1]), "Work Plane 02");
}

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneWithEveryNameTakenNothingIsOverwritten)
{
    // A location unlike that of the 99 planes, so that an overwritten one would show x = 7 instead
    // of 0.
    plane->cp_defconpln({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {7, 7, 7});
    plane->set_viewcp();
    for (int n = 1; n <= 99; ++n) {
        auto* p = new CPClass(10);
        char name[32];
        std::snprintf(name, sizeof name, "Work Plane %02d", n);
        p->SetName(name);
        doc.entities->Insert(p);
    }
    const std::vector<CPClass*> before = planesOf(10);
    // Global, a separator, the 99 planes and another separator come first, so New is item 103.
    clickPlaneIcon(static_cast<short>(1 + 1 + 99 + 1 + 1)); // New
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_NE(gAlerts[0].find("99"), std::string::npos);
    EXPECT_EQ(planesOf(10).size(), 99u);
    EXPECT_EQ(before[0]->CurLoc().x, 0.0); // the first plane was not made a copy
    EXPECT_NE(cp->m_flags.id, before[0]->m_flags.id);
}

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneShowHideItemTogglesThroughThePlaneCommands)
{
    static short code = 0;
    INPUT_Hooks().workPlaneModify = [](short c) { code = c; };
    ShownMenu shown;
    clickPlaneIcon(4, &shown);
    EXPECT_EQ(shown.texts.back(), "Show Work Plane");
    EXPECT_EQ(code, 18);
    // The lambda would otherwise stay installed and receive the commands of later menus.
    INPUT_Hooks() = InputHooks{};
    cp->DisplayCP(1);
    clickPlaneIcon(0, &shown);
    EXPECT_EQ(shown.texts.back(), "Hide Work Plane");
    // Hides the plane again, so that nothing stays displayed at the end of the test.
    cp->DisplayCP(0);
}

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneClicksOutsideTheIconsAreNotHandled)
{
    const auto chk = WINDOW_Hooks().qbarChkCplModeXY;
    EXPECT_EQ(chk(StatusWindowId, 22, 10), 0);  // between the icons
    EXPECT_EQ(chk(StatusWindowId, 30, 0), 0);   // on the strip's top edge
    EXPECT_EQ(chk(StatusWindowId, 30, 22), 0);  // below the strip
    EXPECT_EQ(chk(StatusWindowId, 44, 10), 0);  // the fields begin
    EXPECT_EQ(chk(StatusWindowId, 10, 10), 1);  // associativity: links regenerated
    // The fixture has pushed a flavor already. All are popped so that the one pushed next is the
    // only one in force, and the assertion after it makes sure that associativity is really off.
    while (rtiMgr.PopRuntimeFlavor()) {
    }
    rtiMgr.PushRuntimeFlavor(rtiShare);
    ASSERT_EQ(rtiMgr.HasAssoc(), 0);
    EXPECT_EQ(chk(StatusWindowId, 10, 10), 0);
    // No current plane: the click counts, no menu is shown.
    cp = nullptr;
    EXPECT_EQ(chk(StatusWindowId, 30, 10), 1);
    // The main plane, which opening the menu would create, must not appear either.
    EXPECT_TRUE(planesOf(1).empty());
}

TEST_F(QBarWorkPlaneTest, QBarWorkPlaneIconClicksPassTheEditBoxRouting)
{
    loadFields({1}, {1});
    long box = 0;
    // The icons are not the fields: the platform leaves the click to the
    // status window, which hands it to the icons.
    EXPECT_EQ(SYS_EditBoxHooks().boxAt(30, 10, &box), -1);
    EXPECT_EQ(SYS_EditBoxHooks().boxAt(10, 10, &box), -1);
    EXPECT_EQ(SYS_EditBoxHooks().boxAt(1000, 10, &box), 0);
}

} // namespace

namespace {

using qbar_testing::QBarTest;

TEST_F(QBarTest, QBarEvaluationALongTextFieldIsCutToItsSlot)
{
    char labels[2 * kQBarFields][255] = {{"Name"}, {""}};
    // The array is zeroed, so filling 254 of the 255 bytes leaves the last one as the terminator.
    std::memset(labels[1], 'w', 254);
    const unsigned char types[] = {3};
    QBAR_Load(1, labels, nullptr, types);
    QBAR_Activate(qbar_testing::keepCall, 0);
    gQBar->ReturnKey(0);
    ASSERT_EQ(qbar_testing::gCalls.size(), 1u);
    // 254 characters and the terminator fill the callback's slot of 255.
    EXPECT_EQ(qbar_testing::gCalls[0].texts[0], std::string(254, 'w'));
}

} // namespace
