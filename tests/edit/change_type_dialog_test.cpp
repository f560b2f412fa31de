// The Change Type dialog with scripted events: which entities of the
// selection it takes and the kind they make, the group box's count and
// noun, the choices shown, the remembered choice by its label, the link
// warning, and the messages of the command.
#include "change_type_fixture.h"

#include "entities/curves/point.h"

namespace {

using namespace convert_testing;
using D = qozConvertDlgC;

// What the dialog showed when it came up.
struct Seen {
    // Stays false when no dialog appeared, which tells that case from a dialog without choices.
    bool up = false;
    std::string group;
    std::vector<unsigned> shown;
    std::vector<std::string> labels;
    // The id of the checked choice among the visible ones, or 0 if none is checked.
    unsigned checked = 0;
    bool deleteChecked = false, workChecked = false;
};

bool visible(const qozDialog& d, unsigned id)
{
    // A control the dialog does not have counts as not visible, so callers can ask for any id of
    // the range.
    qozControl* c = d.FindControl(id);
    return c != nullptr && c->IsVisible() != 0;
}
bool isChecked(const qozDialog& d, unsigned id)
{
    // The id may belong to a check box or to a radio button, so both are tried. A missing control
    // fails both casts and counts as unchecked.
    qozControl* c = d.FindControl(id);
    if (auto* b = dynamic_cast<qozCheckBtnControl*>(c)) return b->IsChecked() == 1;
    if (auto* r = dynamic_cast<qozRadioBtnControl*>(c)) return r->IsChecked() == 1;
    return false;
}

Step look(Seen* s)
{
    // The step runs later, while the dialog is up, and writes through the pointer, so the Seen
    // must live until the command returns. Placed before the closing step, it sees the dialog as
    // it came up.
    return [s](qozDialog& d) {
        s->up = true;
        s->group = fieldText(d, D::kGroup);
        for (unsigned id = D::kFirstChoice; id <= D::kLastChoice; ++id) {
            if (!visible(d, id)) continue;
            s->shown.push_back(id);
            s->labels.push_back(fieldText(d, id));
            if (isChecked(d, id)) s->checked = id;
        }
        s->deleteChecked = isChecked(d, D::kDeleteSources);
        s->workChecked = isChecked(d, D::kWorkLayer);
    };
}

class ChangeTypeDialogTest : public ChangeTypeTest {
protected:
    // Runs the command over the steps.
    void command(std::vector<Step> steps)
    {
        // The answers must be in place before the command starts, because the dialog runs inside
        // that call.
        answerConvert(std::move(steps));
        CONVERT_Entity();
    }
    // The kind and the entities the dialog takes from the selection.
    std::pair<int32_t, ConvertSources> taken()
    {
        std::pair<int32_t, ConvertSources> out;
        // The reference cast throws if another dialog comes up. The kind and list are copied out
        // while the dialog still exists, and Cancel then leaves the document alone.
        answerConvert({[&out](qozDialog& d) {
                           auto& c = dynamic_cast<D&>(d);
                           out = {c.SourceKind(), c.Entities()};
                       },
                       pressCancel()});
        D dialog(0, 1);
        dialog.Manage();
        return out;
    }
};

TEST_F(ChangeTypeDialogTest, ALineAndACircleGiveOneGroupWithThePluralAndFiveChoices)
{
    select(line({Pt3D(0, 0, 0), Pt3D(5, 0, 0)}));
    select(circle(Pt3D(0, 0, 0), 2));
    Seen s;
    command({look(&s), pressCancel()});
    ASSERT_TRUE(s.up);
    // Line and circle are both curves, so they are counted together in one group.
    EXPECT_EQ(s.group, "2 " + ISTR_Text(2167));
    EXPECT_EQ(s.shown, (std::vector<unsigned>{102, 103, 104, 105, 106}));
    EXPECT_EQ(s.labels[0], ISTR_Text(2168));
    EXPECT_EQ(s.labels[4], ISTR_Text(399));
    EXPECT_EQ(s.checked, 102u);
    EXPECT_TRUE(s.deleteChecked);
    EXPECT_TRUE(s.workChecked);
    EXPECT_TRUE(prompts().empty()) << "Cancel shows no message";
}

TEST_F(ChangeTypeDialogTest, OnePolygonGivesTheSingularAndOneChoice)
{
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)};
    PolyClass* p = POLY_CreateArb(pts, 4, 0);
    thelist->Insert(p);
    select(p);
    Seen s;
    command({look(&s), pressCancel()});
    const std::string noun = ISTR_Text(2172);
    // The singular is the plural text without its last character, with the count 1 in front.
    EXPECT_EQ(s.group, "1 " + noun.substr(0, noun.size() - 1));
    EXPECT_EQ(s.shown, (std::vector<unsigned>{102}));
    EXPECT_EQ(s.labels[0], ISTR_Text(2168));
}

TEST_F(ChangeTypeDialogTest, ASplineIsTakenOnlyAsTheFirstCurve)
{
    const Pt3D through[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
    {
        SplineClass* spline = add(new SplineClass(through, 4, 0));
        LineClass* a = line({Pt3D(0, 2, 0), Pt3D(1, 2, 0)});
        LineClass* b = line({Pt3D(0, 3, 0), Pt3D(1, 3, 0)});
        for (EntData* e : {static_cast<EntData*>(spline), static_cast<EntData*>(a), static_cast<EntData*>(b)}) select(e);
        const auto [kind, list] = taken();
        EXPECT_EQ(kind, CONVERT_Curves);
        // The list keeps the order of selection, so the comparison checks the order as well as the
        // members.
        EXPECT_EQ(list, (ConvertSources{spline, a, b})) << "a spline first takes the lines with it";
    }
    // Selection and document are emptied so that the second half depends only on what it selects
    // itself.
    gSelect->DeSelect(0);
    thelist->FreeList(1);
    {
        LineClass* a = line({Pt3D(0, 2, 0), Pt3D(1, 2, 0)});
        SplineClass* spline = add(new SplineClass(through, 4, 0));
        select(a);
        select(spline);
        const auto [kind, list] = taken();
        EXPECT_EQ(list, (ConvertSources{a})) << "a line first passes the spline over";
    }
}

TEST_F(ChangeTypeDialogTest, ATextBeforeALineTakesOnlyTheText)
{
    TextClass* t = stickText("AB");
    LineClass* l = line({Pt3D(0, 2, 0), Pt3D(1, 2, 0)});
    select(t);
    select(l);
    const auto [kind, list] = taken();
    // The first selected entity sets the kind, and the line, being a curve, is then passed over.
    EXPECT_EQ(kind, CONVERT_Texts);
    EXPECT_EQ(list, (ConvertSources{t}));
}

TEST_F(ChangeTypeDialogTest, TheChoiceIsRememberedByItsLabelAcrossKinds)
{
    // "Faces" is choice 103 of solids and of surfaces; polygons lack it.
    select(box());
    Seen solids;
    // The three steps run in order: the state is recorded before choice 103 is made, so `solids`
    // shows the default and not the new choice.
    command({look(&solids), choose(103), pressOK()});
    ASSERT_TRUE(solids.up);
    EXPECT_EQ(solids.checked, 102u) << "nothing stored yet";
    // The next command is given no selection of its own. It works on the faces just made, and as
    // the box has six of them the group then begins with "6 ".
    ASSERT_GT(countOf(ENT_FREEFORM_SURFACE), 0) << "the box's faces, selected";
    Seen surfaces;
    command({look(&surfaces), pressCancel()});
    EXPECT_EQ(surfaces.group.substr(0, 2), "6 ");
    EXPECT_EQ(surfaces.checked, 103u) << "the stored label checks the surfaces' faces";
    gSelect->DeSelect(0);
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0)};
    PolyClass* p = POLY_CreateArb(pts, 3, 0);
    thelist->Insert(p);
    select(p);
    Seen polygons;
    command({look(&polygons), pressCancel()});
    // Polygons offer only choice 102, so with no matching label the first choice is checked.
    EXPECT_EQ(polygons.checked, 102u) << "a label the kind does not offer";
}

TEST_F(ChangeTypeDialogTest, DecliningTheLinkWarningLeavesTheDocumentUntouched)
{
    BlockClass* b = box();
    LineClass* child = line({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    // The dialog comes up with deleting the sources checked, and the link gives the box something
    // to lose, so OK leads to the warning.
    LINK_AddPCLink(b, child, LINK_CURVE_SOLID, 0, LINK_CLASS_ORDINARY);
    select(b);
    // The state and the undo depth are taken after the set-up and before the command, so any
    // difference later comes from the declined run.
    const auto before = snapshot();
    const long depth = undoList.UndoCount();
    // The answer is set beforehand because the message box is answered inside the command; 0
    // declines.
    boxes().answer = 0;
    command({choose(103), pressOK()});
    ASSERT_EQ(boxes().texts.size(), 1u) << "asked once";
    EXPECT_EQ(boxes().texts[0], ISTR_Text(2940) + " " + ISTR_Text(2941) + " " + ISTR_Text(2942));
    expectSame(snapshot(), before, "declined");
    EXPECT_EQ(undoList.UndoCount(), depth) << "no undo command";
}

TEST_F(ChangeTypeDialogTest, TheCommandTellsWhenNothingIsSelectedOrConvertible)
{
    // No steps are scripted, as the command must end with its message before any dialog comes up.
    command({});
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0], ISTR_Text(696));
    // Cleared so that the second message is again the only one. A point is selected next, which
    // belongs to none of the convertible kinds.
    prompts().clear();
    Pt3D at(1, 1, 0);
    select(add(new PointClass(at)));
    command({});
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0], ISTR_Text(2939));
}

TEST_F(ChangeTypeDialogTest, EveryKindOffersTheChoicesOfItsTable)
{
    struct Case {
        int32_t kind;
        size_t choices;
    } const cases[] = {{CONVERT_Curves, 5}, {CONVERT_Meshes, 3},   {CONVERT_Solids, 4},  {CONVERT_Texts, 3},
                       {CONVERT_Polygons, 1}, {CONVERT_Surfaces, 3}, {CONVERT_Symbols, 1}, {CONVERT_Dimensions, 1}};
    for (const Case& c : cases) {
        const auto choices = CONVERT_Choices(c.kind);
        EXPECT_EQ(choices.size(), c.choices) << c.kind;
        for (size_t i = 0; i < choices.size(); ++i) {
            // The radio ids follow the table without gaps from 102, so the five choices of curves
            // end at 106. An inserted or reordered entry must keep this.
            EXPECT_EQ(choices[i]->radio, 102 + i) << c.kind;
            // Both text numbers must lead to a text that exists, for the undo entry as well as for
            // the label, or the user would see a blank.
            EXPECT_FALSE(ISTR_Text(choices[i]->undoText).empty()) << c.kind;
            EXPECT_FALSE(ISTR_Text(choices[i]->label).empty()) << c.kind;
        }
    }
}

} // namespace
