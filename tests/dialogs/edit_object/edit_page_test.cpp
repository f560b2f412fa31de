// The page base's value helpers and its point editor: what counts as a
// change of a typed number, and what a point editor writes back.
#include "dialogs/edit_object/edit_page.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "base/prefs.h"
#include "ui/edit_controls.h"
#include "ui/user_objects.h"
#include "edit_object_fixture.h"

using namespace edit_object_testing;

namespace {

class EditPageTest : public EditObjectTest {
protected:
    void SetUp() override
    {
        EditObjectTest::SetUp();
        open();
        prefs->unitGroup->DisplayDecimalDigits = 4;
        prefs->unitGroup->UnitType = 1; // inches
        for (unsigned id : {401u, 402u, 403u}) {
            auto* f = new qozFloatControl(pTheEntEditDlg, id, 0, 0.0, pTheEntEditDlg->PageRect(68, 4, 194, 26));
            pTheEntEditDlg->AddControl(f);
            fields.push_back(f);
        }
    }
    void TearDown() override
    {
        prefs->unitGroup->DisplayDecimalDigits = 3;
        EditObjectTest::TearDown();
    }
    void type(unsigned i, const char* t) { typeInto(401 + i, t); }
    std::string shown(unsigned i) const { return field(*pTheEntEditDlg, 401 + i); }

    std::vector<qozFloatControl*> fields;
};

TEST_F(EditPageTest, ATypedNumberIsAChangeOnlyWhenItDiffersFromWhatTheFieldShowed)
{
    const struct {
        double stored;
        const char* typed; // null: left alone
        short changed;
        double value;
    } cases[] = {
        {1.23456789, nullptr, 0, 1.23456789}, // shown with four decimals
        {1.23456789, "1.2346", 0, 1.2346},    // typed as shown
        {1.23456789, "1.2345", 1, 1.2345},
        {1.0, "2*3", 1, 6.0},
        {1.0, "25mm", 1, 25 / 25.4},
        {1.0, "", 0, 0},
        {1.0, "abc", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed != nullptr ? c.typed : "(untouched)");
        fields[0]->SetVal(c.stored);
        if (c.typed != nullptr)
            type(0, c.typed);
        double typed = -1;
        EXPECT_EQ(EditValChanged(fields[0], c.stored, &typed), c.changed);
        if (c.changed || c.typed == nullptr)
            EXPECT_NEAR(typed, c.value, 1e-12);
    }
    fields[0]->SetVal(1.23456789);
    EXPECT_EQ(shown(0), "1.2346");
    EXPECT_EQ(EditValChanged(nullptr, 1.0, nullptr), 0);
}

// A plain text field that counts the edits reported to it.
class CountingEdit : public qozEditControl {
public:
    using qozEditControl::qozEditControl;
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override
    {
        if (event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE)
            ++edits;
        qozEditControl::_HandleEvent(dialog, event);
    }
    int edits = 0;
};

// A plain text field (as the surface pages' point and angle fields are):
// the typed number or angle compared with the stored one as the field
// shows them, without writing the stored one into the field first. The
// field is left showing the typed value as formatted, and is not written
// at all when it shows that already.
TEST_F(EditPageTest, APlainFieldIsComparedWithoutWritingTheStoredValueIntoIt)
{
    auto* plain = new CountingEdit(pTheEntEditDlg, 404, 0, "", pTheEntEditDlg->PageRect(68, 30, 194, 52));
    pTheEntEditDlg->AddControl(plain);
    const std::string one = qozUserObj::NumberText(1.0, 0), shownTwo = qozUserObj::NumberText(2.0, 0);
    const std::string thirty = qozUserObj::AngleText(30.0, 6);
    const struct {
        const char* name;
        bool angle;
        double stored;
        std::string typed;
        short changed;
        std::string left;  // the field's text afterwards
        int edits;         // edits reported by the comparison
    } cases[] = {
        {"the stored number as shown", false, 1.0, one, 0, one, 0},
        {"a number with more digits than shown", false, 1.00001, one, 0, one, 0},
        {"another number", false, 1.0, "2", 1, shownTwo, 1},
        {"the stored angle as shown", true, 30.0, thirty, 0, thirty, 0},
        {"another angle", true, 30.0, qozUserObj::AngleText(45.0, 6), 1, qozUserObj::AngleText(45.0, 6), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plain->SetText(c.typed.c_str());
        plain->edits = 0;
        double typed = -1;
        const short changed = c.angle ? EditAngleChanged(plain, c.stored, &typed) : EditValChanged(plain, c.stored, &typed);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(field(*pTheEntEditDlg, 404), c.left);
        EXPECT_EQ(plain->edits, c.edits) << "no write of the stored value";
    }
}

TEST_F(EditPageTest, ZeroTypedIntoAFieldLeftBlankByDifferentValuesIsAChange)
{
    fields[0]->_CtrlPgReset();
    fields[0]->MergeVal(2.0);
    fields[0]->MergeVal(3.0);
    EXPECT_EQ(shown(0), "");
    double typed = -1;
    EXPECT_EQ(EditValChanged(fields[0], 0.0, &typed), 0) << "left blank: no change";
    type(0, "0");
    EXPECT_EQ(EditValChanged(fields[0], 0.0, &typed), 1) << "0 is what the user asked for";
    EXPECT_EQ(typed, 0.0);
    double out = -1;
    EXPECT_EQ(fields[0]->ValChanged(out), 1);
    EXPECT_EQ(out, 0.0);
}

TEST_F(EditPageTest, AnUntouchedPointSetChangesNothingAndShowsTheSameValuesWhenManagedTwice)
{
    prefs->unitGroup->UnitType = 4; // millimetres shown, inches stored
    qozPt3DEditSet set;
    set.SetFields(fields[0], fields[1], fields[2]);
    set.MergePt(Pt3D(1, 2, 3));
    set.MergePt(Pt3D(1, 5, 3));
    ASSERT_EQ(set.Manage(), 1);
    const std::string once[3] = {shown(0), shown(1), shown(2)};
    set.Manage();
    EXPECT_EQ(shown(0), once[0]);
    EXPECT_EQ(shown(2), once[2]);
    EXPECT_NEAR(std::atof(shown(0).c_str()), 25.4, 1e-9) << "shown in millimetres";
    EXPECT_EQ(shown(1), "") << "the coordinates differ";

    Pt3D out;
    short same[3] = {0, 0, 0};
    EXPECT_EQ(set.ExtractPt(out, &same[0], &same[1], &same[2]), 0);
    EXPECT_EQ(same[0] + same[1] + same[2], 3);
    EXPECT_EQ(out.x, 1.0);

    type(1, "0");
    EXPECT_EQ(set.ExtractPt(out, &same[0], &same[1], &same[2]), 1) << "0 typed into the blank coordinate";
    EXPECT_EQ(same[1], 0);
    EXPECT_EQ(out.y, 0.0);
    type(2, "50.8");
    EXPECT_EQ(set.ExtractPt(out, &same[0], &same[1], &same[2]), 1);
    EXPECT_NEAR(out.z, 2.0, 1e-12) << "typed in millimetres, written in inches";
    EXPECT_EQ(same[0], 1);
}

TEST_F(EditPageTest, ANegatedPointKeepsItsFullPrecision)
{
    qozPt3DEditSet set(1);
    set.SetFields(fields[0], fields[1], fields[2]);
    const Pt3D p(0.123456789012345, -7.000000000123, 1e-9);
    set.MergePt(p);
    set.Manage();
    set.negate();
    Pt3D out;
    short same[3];
    EXPECT_EQ(set.ExtractPt(out, &same[0], &same[1], &same[2]), 0);
    EXPECT_EQ(out.x, -p.x);
    EXPECT_EQ(out.y, -p.y);
    EXPECT_EQ(out.z, -p.z);
}

TEST_F(EditPageTest, APageTakesAnObjectOnceAndAGeometricPageOfADrivenObjectRefusesApply)
{
    ProbePage* page = probe("Lines", kindsOf({ENT_LINE}), 301);
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    pick(l);
    pick(l);
    page->Reset();
    EXPECT_EQ(page->AddEntity(&selection, 0), 1);
    EXPECT_EQ(page->AddEntity(&selection, 1), 0) << "the same object offered twice";
    EXPECT_EQ(page->AddEntity(&selection, 2), 0) << "outside the selection";
    EXPECT_EQ(page->AddEntity(nullptr, 0), 0);
    EXPECT_EQ(page->Entities().size(), 1u);
    EXPECT_EQ(page->ApplyIsAllowed(), 1);
    qozEntEditCtlPage plain(pTheEntEditDlg, 5, "Plain", qozEntEditCtlPage::kNonGeometric);
    EXPECT_EQ(plain.AddEntity(l), 0);
    EXPECT_EQ(plain.IsValid(), 0) << "the base takes nothing";
    EXPECT_EQ(plain.ApplyIsAllowed(), 1) << "a non-geometric page never refuses";
}

} // namespace

// The held-objects set against a plain list, over runs of look-ups, inserts
// and clears long enough to grow the table: an insert after a look-up that
// missed, with other objects inserted, cleared or grown in between, still
// lands where the next look-up finds it, and never twice.
TEST(EditEntitySetTest, HoldsExactlyWhatWasInsertedSinceTheLastClear)
{
    // Objects a slab stride apart, as entities lie in memory.
    std::vector<char> slab(4000 * 192);
    auto object = [&](size_t i) { return reinterpret_cast<const EntData*>(slab.data() + i * 192); };
    EditEntitySet set;
    std::vector<bool> model(4000, false);
    unsigned seed = 777;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    size_t inserted = 0;
    for (int step = 0; step < 60000; ++step) {
        const size_t i = next(step < 30000 ? 4000 : 300);
        switch (next(10)) {
        case 0:
            if (next(50) == 0) {
                set.clear();
                std::fill(model.begin(), model.end(), false);
            }
            break;
        case 1:
        case 2:
        case 3: {
            // A look-up, then often an insert of the same object after
            // another object's insert.
            ASSERT_EQ(set.contains(object(i)), model[i]) << "step " << step;
            switch (next(4)) {
            case 0: {
                const size_t other = next(4000);
                EXPECT_EQ(set.insert(object(other)), !model[other]) << "step " << step;
                model[other] = true;
                break;
            }
            case 1:
                if (next(8) == 0) {
                    set.clear();
                    std::fill(model.begin(), model.end(), false);
                }
                break;
            case 2:
                // Enough inserts to grow the table.
                for (int k = next(200); k > 0; --k) {
                    const size_t other = next(4000);
                    EXPECT_EQ(set.insert(object(other)), !model[other]) << "step " << step;
                    model[other] = true;
                }
                break;
            default: break;
            }
            EXPECT_EQ(set.insert(object(i)), !model[i]) << "step " << step;
            ASSERT_TRUE(set.contains(object(i))) << "step " << step;
            model[i] = true;
            ++inserted;
            break;
        }
        default:
            EXPECT_EQ(set.insert(object(i)), !model[i]) << "step " << step;
            model[i] = true;
            break;
        }
    }
    for (size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(set.contains(object(i)), model[i]) << i;
    EXPECT_GT(inserted, 0u);
}
