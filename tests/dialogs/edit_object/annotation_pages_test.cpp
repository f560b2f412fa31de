// The text, symbol, hatch and picture pages: what each shows of its objects
// and what Apply writes, records for undo, and leaves alone.
#include "dialogs/edit_object/annotation_pages.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotation/hatch.h"
#include "annotation/hatch_catalogue.h"
#include "annotation/picture.h"
#include "annotation/symbol.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/line.h"
#include "edit_object_fixture.h"

using namespace edit_object_testing;

namespace {

using TextPage = qozTextEditPage;
using SymbolPage = qozSymbolEditPage;
using HatchPage = qozHatchEditPage;
using ImagePage = qozImageEditPage;

// Fixture for the annotation pages' tests. Its helpers make one object of a kind, hand it to the
// document and return it, so a test can keep the pointer, select it, type into the open dialog,
// apply, and then read the object itself.
class AnnotationPagesTest : public EditObjectTest {
protected:
    // The font and the text kind are in place before the dialog opens. If the font does not load,
    // the ASSERT leaves SetUp before open(), and gtest then skips the test's body.
    void SetUp() override
    {
        EditObjectTest::SetUp();
        ASSERT_TRUE(TEXT_LoadStickFont(std::string(KESTRO_RESOURCES) + "/plotter.txt"));
        TEXT_InstallKind();
        open();
    }
    // Taken down from the outside in: the dialog and the selection let go of the objects before
    // the list is freed, and the text kind stays registered until the texts are gone. The base
    // fixture goes last, as it was set up first.
    void TearDown() override
    {
        DLG_EditEntity(0);
        selection.DeSelect(0);
        doc.FreeList(1);
        ENT_RegisterKind(ENT_TEXT, nullptr);
        TEXT_CleanUp();
        EditObjectTest::TearDown();
    }

    TextClass* ordinaryText(const char* s, double angle = 0)
    {
        auto* t = new TextClass(Pt3D(0, 0, 0), s);
        t->SetTextType(TEXT_StickFont);
        t->SetKind(TEXT_KindPlane);
        t->SetAngle(angle);
        add(t);
        return t;
    }
    // A box text holds its string twice: whole through SetStrPtr, and its first 254 characters
    // through SetText. A string of 1000 characters therefore leaves 254 in the buffer. Both are
    // filled here, as Apply is expected to leave them.
    TextClass* boxText(const std::string& s)
    {
        auto* t = new TextClass(Pt3D(0, 0, 0));
        t->SetTextType(TEXT_StickFont);
        t->SetKind(TEXT_KindBox);
        t->SetStrPtr(s.c_str());
        t->SetText(s.substr(0, 254).c_str());
        add(t);
        return t;
    }
    SymbolClass* symbol(double scale, double angle)
    {
        auto* s = new SymbolClass();
        s->Scale(scale);
        s->Angle(angle);
        add(s);
        return s;
    }
    // Makes a hatch bounded by the unit square. Scale and rotation are set before Regen, so the
    // display points it starts with already belong to them.
    HatchClass* hatch(double scale, double rotation)
    {
        auto* h = new HatchClass(xhd_DefHatch());
        h->m_flags.SetSubType(HATCH_KindCurves);
        add(h);
        const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
        // The modulo closes the loop: for i = 3 the line runs from (0, 1, 0) back to corner 0.
        for (int i = 0; i < 4; ++i)
            h->AddCurve(line(c[i], c[(i + 1) % 4]));
        h->SetScale(scale, 1);
        h->SetRotation(rotation);
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot stand in a function that returns a pointer.
        EXPECT_EQ(h->Regen(), 1);
        return h;
    }
    PictClass* picture(unsigned char scaled)
    {
        auto* p = new PictClass();
        p->scaled = scaled;
        const Pt3D at(0, 0, 0);
        p->AssignPts(&at, 1);
        add(p);
        return p;
    }
    // The id must be that of an edit control in the open dialog: the cast's result is dereferenced
    // without a check.
    qozEditControl& edit(unsigned id) const { return *dynamic_cast<qozEditControl*>(pTheEntEditDlg->FindControl(id)); }
    std::string longText(unsigned id) const { return edit(id).GetLongText(); }
    bool enabled(unsigned id) const { return controlEnabled(*pTheEntEditDlg, id); }
    bool visible(unsigned id) const { return pTheEntEditDlg->FindControl(id)->IsVisible() != 0; }
    // Lets one test start over with other objects. The selection is emptied before the objects it
    // refers to are freed, and the undo list is cleared along with them.
    void clearDocument()
    {
        selection.DeSelect(0);
        doc.FreeList(1);
        undoList.Clear();
    }
};

TEST_F(AnnotationPagesTest, AnOrdinaryTextKeeps255CharactersAndABoxTextItsWhole32767)
{
    TextClass* t = ordinaryText("short");
    select({t});
    EXPECT_EQ(longText(TextPage::kText), "short");
    EXPECT_TRUE(visible(TextPage::kAngle));
    EXPECT_EQ(edit(TextPage::kText).GetTextMax(), 255);
    // 300 characters are typed against a limit of 255, so the last 45 must be dropped by the
    // field, before Apply sees them.
    typeInto(TextPage::kText, std::string(300, 'o').c_str());
    EXPECT_EQ(longText(TextPage::kText).size(), 255u) << "the field cuts at its limit";
    apply();
    EXPECT_EQ(std::string(t->GetText()), std::string(255, 'o')) << "the ordinary text keeps all 255";
    clearDocument();

    std::string whole(32767, 'x');
    // Every 101st character becomes a letter that varies with its position: a at 0, x at 101, u at
    // 202. A run of equal characters would hide a piece that was moved or repeated.
    for (size_t i = 0; i < whole.size(); i += 101)
        whole[i] = char('a' + i % 26);
    TextClass* box = boxText("a box");
    select({box});
    EXPECT_EQ(edit(TextPage::kText).GetTextMax(), 32767);
    EXPECT_FALSE(visible(TextPage::kAngle)) << "a box takes no angle";
    EXPECT_FALSE(visible(TextPage::kHorizontal));
    typeInto(TextPage::kText, whole.c_str());
    ASSERT_EQ(longText(TextPage::kText).size(), whole.size()) << "a box's field is not cut at 255";
    apply();
    // Checked first, because building a std::string from a null pointer is undefined.
    ASSERT_NE(static_cast<const TextClass*>(box)->GetStrPtr(), nullptr);
    EXPECT_EQ(std::string(static_cast<const TextClass*>(box)->GetStrPtr()), whole);
    EXPECT_EQ(std::string(box->GetText()), whole.substr(0, 254)) << "the record's buffer has the first 254";
    // Shown again, whole, and an Apply of nothing keeps it.
    EXPECT_EQ(longText(TextPage::kText), whole);
    // Counted after the first Apply, so the equality below is about the second one alone.
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), undos);
}

TEST_F(AnnotationPagesTest, ABoxTextSelectedAfterAnOrdinaryOneIsShownWholeAndKeptWhole)
{
    // The same tabs for both selections: the page is filled before it is
    // activated again, and must not cut the box's string to the ordinary
    // text's limit.
    TextClass* t = ordinaryText("short");
    // 1000 lies between the two limits, 255 and 32767, so a cut to the ordinary text's limit would
    // show.
    const std::string whole(1000, 'w');
    TextClass* box = boxText(whole);
    select({t});
    select({box});
    EXPECT_EQ(longText(TextPage::kText), whole);
    apply();
    EXPECT_EQ(std::string(static_cast<const TextClass*>(box)->GetStrPtr()), whole);
}

TEST_F(AnnotationPagesTest, TwoTextsShowNoStringAndATypedAngleGoesToTheOrdinaryOnesThatDiffer)
{
    TextClass* a = ordinaryText("A", 10);
    TextClass* b = ordinaryText("B", 30);
    TextClass* c = ordinaryText("C", 45.00001f);
    TextClass* box = boxText("box");
    select({a, b, c, box});
    EXPECT_FALSE(enabled(TextPage::kText));
    EXPECT_EQ(longText(TextPage::kText), "");
    // The text is put into the field although it is disabled; the string checks at the end show
    // that Apply does not take it from there.
    typeInto(TextPage::kText, "never written");
    typeInto(TextPage::kAngle, "45");
    const long undos = undoList.UndoCount();
    apply();
    // One Apply is one undo command, however many texts it changes.
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    EXPECT_FLOAT_EQ(float(a->GetAngle()), 45);
    EXPECT_FLOAT_EQ(float(b->GetAngle()), 45);
    EXPECT_FLOAT_EQ(float(c->GetAngle()), 45.00001f) << "within 1e-4: left as it was";
    EXPECT_FLOAT_EQ(float(box->GetAngle()), 0) << "never to a box";
    EXPECT_STREQ(a->GetText(), "A");
    EXPECT_STREQ(box->GetText(), "box");
}

TEST_F(AnnotationPagesTest, ATextAngleIsKeptWithinAWholeTurn)
{
    TextClass* t = ordinaryText("A", 10);
    select({t});
    // -90 is brought into the turn by adding 360, which gives 270.
    typeInto(TextPage::kAngle, "-90");
    apply();
    EXPECT_FLOAT_EQ(float(t->GetAngle()), 270);
}

TEST_F(AnnotationPagesTest, OneUndoRestoresAChangedString)
{
    TextClass* t = ordinaryText("before");
    TextClass* box = boxText("box before");
    // Each text is changed and undone before the next is selected, so the single undo belongs to
    // the text just applied.
    for (TextClass* which : {t, box}) {
        select({which});
        typeInto(TextPage::kText, "after");
        apply();
        EXPECT_STREQ(which->GetText(), "after");
        UNDO_UndoCmd(0);
        EXPECT_STREQ(which->GetText(), which == t ? "before" : "box before");
        // The box's whole string is kept apart from the buffer, so undo has to bring back both.
        if (which == box)
            EXPECT_STREQ(static_cast<const TextClass*>(box)->GetStrPtr(), "box before");
    }
}

TEST_F(AnnotationPagesTest, TheHorizontalSwitchIsTriState)
{
    TextClass* a = ordinaryText("A");
    TextClass* b = ordinaryText("B");
    a->SetHorizontal(1);
    b->SetHorizontal(0);
    select({a, b});
    // One text is on and the other off, so the box shows neither, and an Apply in that state must
    // not choose a value for them.
    EXPECT_TRUE(box(TextPage::kHorizontal).IsUnknown());
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), undos) << "left mixed: nothing";
    click(TextPage::kHorizontal, 1);
    apply();
    EXPECT_EQ(a->GetHorizontal(), 1);
    EXPECT_EQ(b->GetHorizontal(), 1);
}

TEST_F(AnnotationPagesTest, ASymbolScaleGoesToEveryAxisOfEverySymbol)
{
    SymbolClass* a = symbol(2, 0);
    SymbolClass* b = symbol(3, 0);
    // The second symbol gets another subtype, so the scale has to reach symbols of both.
    b->m_flags.SetSubType(1);
    select({a, b});
    // The scales 2 and 3 differ, so the field is blank.
    EXPECT_EQ(field(*pTheEntEditDlg, SymbolPage::kScale), "");
    typeInto(SymbolPage::kScale, "1.5");
    apply();
    for (SymbolClass* s : {a, b}) {
        const Pt3D k = s->Info().scale;
        EXPECT_DOUBLE_EQ(k.x, 1.5);
        EXPECT_DOUBLE_EQ(k.y, 1.5);
        EXPECT_DOUBLE_EQ(k.z, 1.5);
    }
    // Nothing is selected again: the dialog still edits both symbols after the first Apply.
    typeInto(SymbolPage::kAngle, "30");
    apply();
    EXPECT_DOUBLE_EQ(a->Angle(), 30);
    EXPECT_DOUBLE_EQ(b->Angle(), 30);
}

TEST_F(AnnotationPagesTest, AHatchRotationGoesToEveryHatchAndAScaleOnlyWhereItDiffers)
{
    HatchClass* a = hatch(1, 0);
    HatchClass* b = hatch(2, 15);
    select({a, b});
    // The second hatch already has scale 2, so the typed scale changes only the first, while the
    // rotation changes both.
    typeInto(HatchPage::kScale, "2");
    typeInto(HatchPage::kRotation, "20");
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    EXPECT_DOUBLE_EQ(a->GetScale(1), 2);
    EXPECT_DOUBLE_EQ(b->GetScale(1), 2);
    EXPECT_DOUBLE_EQ(a->GetRotation(), 20);
    EXPECT_DOUBLE_EQ(b->GetRotation(), 20);
    // Scale and rotation were applied as one command, so a single undo takes the first hatch from
    // scale 2 to 1 and the second from 20 degrees to 15.
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(a->GetScale(1), 1);
    EXPECT_DOUBLE_EQ(b->GetRotation(), 15);
}

// The segments a hatch draws, as its points in order.
std::vector<Pt3D> segmentsOf(const HatchClass& h)
{
    // The points are copied out, so a list taken before Apply can still be compared once the hatch
    // has been regenerated.
    std::vector<Pt3D> out;
    for (long i = 0; i < h.NumDisplayPts(); ++i)
        out.push_back(Pt3D(h.DisplayPts()[i]));
    return out;
}

TEST_F(AnnotationPagesTest, UndoOfAnAppliedHatchRotationDrawsTheHatchAtItsOldAngleAgain)
{
    HatchClass* h = hatch(1, 0);
    // One family of lines 0.25 apart: the square shows three of them.
    HatchLayer family;
    family.layerHeight = 0.25;
    h->Settings().layers = {family};
    // The helper regenerated the hatch with its default layers; the new family is drawn only after
    // another Regen.
    ASSERT_EQ(h->Regen(), 1);
    const std::vector<Pt3D> before = segmentsOf(*h);
    // Two empty lists would compare equal, and the check after undo would then prove nothing.
    ASSERT_FALSE(before.empty());
    select({h});
    typeInto(HatchPage::kRotation, "90");
    apply();
    ASSERT_DOUBLE_EQ(h->GetRotation(), 90);
    EXPECT_NE(segmentsOf(*h), before) << "Apply draws the new angle";
    // Restoring the rotation is not enough: the segments are stored display points, so undo must
    // also bring them back to the old angle. That is why value and points are both checked.
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(h->GetRotation(), 0);
    EXPECT_EQ(segmentsOf(*h), before) << "undo draws the old angle's segments, not the applied ones";
    UNDO_RedoCmd(0);
    EXPECT_DOUBLE_EQ(h->GetRotation(), 90);
    EXPECT_NE(segmentsOf(*h), before) << "redo draws the applied angle again";
}

TEST_F(AnnotationPagesTest, PicturesWithMixedScaleWithViewLeftAloneChangeNothing)
{
    PictClass* a = picture(1);
    PictClass* b = picture(0);
    select({a, b});
    EXPECT_TRUE(box(ImagePage::kScaleWithView).IsUnknown());
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), undos);
    EXPECT_EQ(a->scaled, 1);
    EXPECT_EQ(b->scaled, 0);
    // The first picture already scales with the view, so the one new command comes from the second
    // picture's change from 0 to 1.
    click(ImagePage::kScaleWithView, 1);
    apply();
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    EXPECT_EQ(a->scaled, 1);
    EXPECT_EQ(b->scaled, 1);
}

} // namespace
