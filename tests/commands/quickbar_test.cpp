#include "commands/quickbar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/globals.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "platform/edit_boxes.h"
#include "platform/windows.h"
#include "quickbar_fixture.h"

namespace {

using qbar_testing::gAlerts;
using qbar_testing::gCalls;
using qbar_testing::QBarTest;

double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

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
    EXPECT_EQ(gQBar->visible[3], 0);
    EXPECT_FALSE(gQBar->arrowsShown);
    // Label A starts at the bar's left edge; its value box one pixel after it.
    const qozRect a = SYS_EditBoxRect(gQBar->labelBoxes[0]);
    const qozRect av = SYS_EditBoxRect(gQBar->valueBoxes[0]);
    EXPECT_EQ(a.left, 44);
    EXPECT_EQ(av.left, 44 + static_widths[0] + 1);
    EXPECT_EQ(edit_widths[0], 65);
    // The next field follows after both boxes and a gap of 10.
    EXPECT_EQ(SYS_EditBoxRect(gQBar->labelBoxes[1]).left, 44 + static_widths[0] + 65 + 10);
    EXPECT_EQ(label(0), "A");
}

TEST_F(QBarTest, QBarLayoutTenWideFieldsScrollWithTheLeftPadUntilTheLastIsShown)
{
    char labels[2 * kQBarFields][255] = {};
    for (int i = 0; i < kQBarFields; ++i)
        std::snprintf(labels[i], 255, "A rather long label %d", i);
    const unsigned char types[kQBarFields] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    QBAR_Load(kQBarFields, labels, nullptr, types);
    QBAR_Activate(qbar_testing::keepCall, 0);
    EXPECT_EQ(edit_widths[0], 97);
    ASSERT_TRUE(gQBar->arrowsShown);
    EXPECT_FALSE(gQBar->leftArrowEnabled);
    EXPECT_TRUE(gQBar->rightArrowEnabled);
    EXPECT_EQ(gQBar->visible[kQBarFields - 1], 0);
    // The pad of 12 makes room for "<".
    EXPECT_EQ(SYS_EditBoxRect(gQBar->labelBoxes[0]).left, 44 + 12);
    int steps = 0;
    while (gQBar->rightArrowEnabled && steps < 20) {
        gQBar->Scroll(0);
        ++steps;
        for (int i = 0; i < kQBarFields; ++i) {
            if (gQBar->visible[i]) {
                EXPECT_GE(i, gQBar->firstVisible);
            }
        }
    }
    EXPECT_LT(steps, 10);
    EXPECT_EQ(gQBar->visible[kQBarFields - 1], 1);
    EXPECT_TRUE(gQBar->leftArrowEnabled);
    EXPECT_LT(gQBar->firstVisible, kQBarFields);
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
    EXPECT_GT(r.left, 0);
    EXPECT_LE(r.right, statusWidth() - 16);
    gQBar->Grow(0, 0, 0, 0);
    EXPECT_LE(SYS_EditBoxRect(gQBar->rightArrow).right, statusWidth() - 16);
}

TEST_F(QBarTest, QBarLayoutHitTestingKnowsBoxesTheStripAndBelowIt)
{
    loadFields({1, 1}, {1, 2});
    const qozRect value = SYS_EditBoxRect(gQBar->valueBoxes[1]);
    short kind = 0;
    EXPECT_EQ(gQBar->MacTextEdit(value.left + 2, value.top + 2, &kind), gQBar->valueBoxes[1]);
    EXPECT_EQ(kind, kValueBox);
    EXPECT_EQ(gQBar->lastEdited, 1);
    EXPECT_EQ(updateFieldsFlag, 1);
    const qozRect lab = SYS_EditBoxRect(gQBar->labelBoxes[0]);
    EXPECT_EQ(gQBar->MacTextEdit(lab.left + 1, lab.top + 2, &kind), gQBar->labelBoxes[0]);
    EXPECT_EQ(kind, kLabelBox);
    EXPECT_EQ(gQBar->MacTextEdit(1000, 10, nullptr), -1); // in the strip, on no box
    EXPECT_EQ(gQBar->MacTextEdit(100, 30, nullptr), 0);   // below the strip
    EXPECT_EQ(gQBar->MacTextEdit(100, 0, nullptr), 0);
}

TEST_F(QBarTest, QBarLayoutDeactivationEmptiesTheBar)
{
    loadFields({1, 1}, {1, 2});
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
    userPrefs.unitGroup->DisplayDecimalDigits = 1;
    loadFields({1, 1}, {2.4999999, 1});
    EXPECT_EQ(shown(0), "2.5");
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_DOUBLE_EQ(number(gCalls[0].texts[0]), 2.4999999);
    EXPECT_EQ(gCalls[0].live, 0);
    type(0, "2.6");
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_DOUBLE_EQ(number(gCalls[1].texts[0]), 2.6);
}

TEST_F(QBarTest, QBarEvaluationReadsADecimalCommaAndHandsBackADot)
{
    userPrefs.localGroup->CommaAsDecimal = 1;
    loadFields({1, 11}, {2.5, 1});
    EXPECT_EQ(shown(0), "2,500");
    type(0, "3,25");
    type(1, "1,5+1");
    gQBar->ReturnKey(0);
    ASSERT_EQ(gCalls.size(), 1u);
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
    plane->cp_defconpln({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0});
    plane->set_viewcp();
    gQBar->cplMode = 2;
    loadFields({5, 6, 7}, {10, 5, 0});
    // The model point (10, 5, 0) is 5 along the plane's x axis (model y).
    EXPECT_EQ(shown(0), "5.000");
    EXPECT_EQ(shown(1), "0.000");
    EXPECT_EQ(shown(2), "0.000");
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
    loadFields({1}, {1}, 1);
    QBAR_Hilite(ent);
    type(0, "4");
    updateFieldsFlag = 1;
    QBAR_UpdateStatusLine();
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].live, 1);
    EXPECT_EQ(gQBar->GetEntity(), ent);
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
    EXPECT_EQ(QBAR_ModifyEnt(0), ent);
    EXPECT_EQ(QBAR_ModifyEnt(1), ent->CheckFlags() ? ent : nullptr);
    ent->m_flags.deleted = 1;
    EXPECT_EQ(QBAR_ModifyEnt(0), nullptr);
    EXPECT_EQ(gQBar->GetEntity(), nullptr);
}

// ---- integer fields

TEST_F(QBarTest, QBarIntegerFieldsTruncateTypedValues)
{
    loadFields({2, 2}, {3, 4});
    EXPECT_EQ(shown(0), "3");
    type(0, "7.9");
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
    type(0, "3");
    type(1, "2+)");
    gQBar->ReturnKey(0);
    EXPECT_TRUE(gCalls.empty());
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_NE(gAlerts[0].find("2+)"), std::string::npos) << gAlerts[0];
    EXPECT_NE(gAlerts[0].find("at"), std::string::npos);
    // The typed texts stay in the boxes.
    EXPECT_EQ(shown(1), "2+)");
    EXPECT_EQ(gQBar->GetValue(0), 3.0);
}

TEST_F(QBarTest, QBarBadExpressionInAPointOrAnAngleStopsTheEvaluation)
{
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
    QBAR_SetCurrentEdit(2);
    EXPECT_EQ(gQBar->currentField, 2);
    gQBar->TabKey(); // the focus goes to the current field
    EXPECT_EQ(gQBar->editFocus[2], 1);
    EXPECT_EQ(SYS_EditBoxHooks().currentField(), gQBar->valueBoxes[2]);
    gQBar->TabKey();
    EXPECT_EQ(gQBar->editFocus[0], 1);
    EXPECT_EQ(gQBar->editFocus[2], 0);
    globals->keyState[GlobalClass::shiftKeyState] = 1;
    gQBar->TabKey();
    EXPECT_EQ(gQBar->editFocus[2], 1);
    gQBar->TabKey();
    EXPECT_EQ(gQBar->editFocus[1], 1);
    int focused = 0;
    for (short f : gQBar->editFocus)
        focused += f;
    EXPECT_EQ(focused, 1);
}

TEST_F(QBarTest, QBarTabOrderCurrentFieldIgnoresIndicesOutsideTheLoadedFields)
{
    loadFields({1, 1}, {1, 2});
    QBAR_SetCurrentEdit(1);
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
    const int readOnly[] = {1};
    QBAR_Activate(qbar_testing::keepCall, readOnly, 1, 0);
    EXPECT_EQ(gQBar->visible[1], 1);
    const qozRect r = SYS_EditBoxRect(gQBar->valueBoxes[1]);
    EXPECT_EQ(gQBar->MacTextEdit(r.left + 2, r.top + 2, nullptr), -1);
}

// ---- digits typed over the drawing

TEST_F(QBarTest, QBarTypedDigitsReplaceTheCurrentFieldsText)
{
    loadFields({1, 1, 1}, {1, 2, 3});
    QBAR_SetCurrentEdit(1);
    ASSERT_NE(WINDOW_Hooks().qbarTypeKey, nullptr);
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

TEST_F(QBarTest, QBarTypedDigitsTakeOnlyNumberKeysAndOnlyFromAnActiveBar)
{
    loadFields({1}, {1});
    for (char c : std::string(",/ax")) {
        char key = c;
        EXPECT_EQ(QBAR_CheckStatusLine(&key), 0) << c;
    }
    for (char c : std::string("+-.0")) {
        char key = c;
        EXPECT_EQ(QBAR_CheckStatusLine(&key), 1) << c;
    }
    QBAR_Activate(nullptr, 1);
    // An idle bar leaves the digit to the prompt line and the shortcuts.
    char key = '5';
    EXPECT_EQ(QBAR_CheckStatusLine(&key), 0);
    delete gQBar;
    gQBar = nullptr;
    EXPECT_EQ(QBAR_CheckStatusLine(&key), 0);
    EXPECT_FALSE(QBAR_SetFieldType(0, 1));
    unsigned char t = 9;
    EXPECT_FALSE(QBAR_GetFieldType(0, t));
}

TEST_F(QBarTest, QBarTypedDigitsEscapeEndsTheTool)
{
    loadFields({1}, {1});
    NewOption = 0;
    SYS_EditBoxHooks().escape();
    EXPECT_EQ(NewOption, 1);
}

TEST_F(QBarTest, QBarFieldTypesChangeKeepsTheValue)
{
    char labels[2 * kQBarFields][255] = {{"A"}, {""}};
    std::snprintf(labels[1], 255, "%s", "12.5");
    const unsigned char types[] = {3};
    QBAR_Load(1, labels, nullptr, types);
    EXPECT_EQ(shown(0), "12.5");
    EXPECT_TRUE(QBAR_SetFieldType(0, 1));
    EXPECT_EQ(shown(0), "12.500");
    EXPECT_FALSE(QBAR_SetFieldType(0, 14));
    EXPECT_FALSE(QBAR_SetFieldType(1, 1));
    unsigned char t = 0;
    EXPECT_TRUE(QBAR_GetFieldType(0, t));
    EXPECT_EQ(t, 1);
}

TEST(QBarFieldTypes, TheTestsFollowTheTypeTable)
{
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
