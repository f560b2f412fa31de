// The material pages of the object editing dialog over blocks carrying
// materials read from spec files, and face materials of their faces.
#include "dialogs/edit_object/material_pages.h"

#include <string>
#include <fstream>

#include <gtest/gtest.h>

#include "document/undo.h"
#include "entities/core/links.h"
#include "input/input_hooks.h"
#include "platform/dialog_routing.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render_pages_fixture.h"
#include "support/drawing_recorder.h"
#include "support/temp_dir.h"

using namespace edit_object_testing;

namespace {

using M = qozMaterialEditPage;
using F = qozMaterialFaceEditPage;

// What the scripted material editor saw: whether the object editing dialog
// took input meanwhile.
struct EditorVisit {
    int visits = 0;
    // Starts as true, the value the test must not end with, so the expectation of false holds only
    // when the script really ran and read the dialog's state.
    bool dialogTookInput = true;
};
// The editor script captures nothing, so it reports through this static. The record outlives a
// test, so whoever installs a script resets it first.
EditorVisit& visit()
{
    static EditorVisit v;
    return v;
}

// The scripted answers of the take-over question.
struct Questions {
    int asked = 0;
    // The answer handed back to the page: with 1 the contested faces move to the edited material,
    // with 0 they stay where they are.
    short yes = 1;
};
// The message box hook is a plain function pointer, so its lambda cannot capture the fixture. The
// count and the answer are therefore kept in a static, which SetUp resets.
Questions& questions()
{
    static Questions q;
    return q;
}

// Fixture that swaps two sets of process-wide hooks for scripted ones and puts them back. It also
// builds blocks whose materials and face lists are known, and plays the user's part on the
// dialog's controls.
class MaterialPagesTest : public RenderPagesTest {
  protected:
    void SetUp() override
    {
        RenderPagesTest::SetUp();
        // The whole hook structure is copied before one member is replaced, so TearDown can
        // restore it with a single assignment.
        savedInput = INPUT_Hooks();
        INPUT_Hooks().editEntity = [](short mode) { DLG_EditEntity(mode); };
        savedBox = DLGC_Hooks().messageBox;
        questions() = Questions();
        // No box appears: the call is counted and answered at once from questions(), which a test
        // may refill just before it pushes a button.
        DLGC_Hooks().messageBox = [](const char*, const char*, short) -> short {
            ++questions().asked;
            return questions().yes;
        };
    }
    void TearDown() override
    {
        // The script is dropped for every test, including those that set none, so that it cannot
        // answer for an editor opened by a later test. The base fixture is torn down last, the
        // reverse of SetUp.
        qozRenderMaterialDlgC::SetScript(nullptr);
        DLGC_Hooks().messageBox = savedBox;
        INPUT_Hooks() = savedInput;
        RenderPagesTest::TearDown();
    }

    // A material read from a spec file of these extra sections.
    qozRenderMaterial material(const std::string& extra = "", const std::string& name = "Test")
    {
        // The counter gives each call its own file (M1.kxm, M2.kxm and so on), so two materials of
        // one test never share a spec file even when their names are equal.
        const std::string path = dir.file("M" + std::to_string(++made) + ".kxm");
        // The stream is a temporary, destroyed at the end of this statement. That closes the file,
        // so the constructor below reads it complete. The base values are a reflectivity of 0.5
        // and a white transparency colour, which means opaque. The extra text comes last and must
        // therefore bring its own section header.
        std::ofstream(path) << "[Material]\nCategory=Misc\nName=" << name << "\n\n[Color]\nType=plain\n\n"
                               "[Reflectance]\nType=mirror\nmirror factor=0.5\n\n"
                               "[Transparency]\nType=plain\ncolour=1,1,1\n\n"
                            << extra;
        return qozRenderMaterial(path.c_str());
    }
    // A block with its own copy of the material.
    SolidClass* dressed(const qozRenderMaterial& m, qozRenderProps** props = nullptr)
    {
        SolidClass* s = primitive(120, {2, 2, 2});
        qozRenderProps* p = nullptr;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. On failure p may still be null, and the caller receives it that way.
        EXPECT_EQ(RENU_SetEntMaterial(s, m, &p), 1);
        if (props != nullptr) *props = p;
        return s;
    }
    // A face material of the block over the faces.
    qozRenderProps* faceMaterial(SolidClass* s, std::vector<int32_t> ids)
    {
        qozRenderMaterial m = material();
        // Clears the main material mark, so the material applies to the listed faces and not to
        // the whole block. The list may be empty, and it may name an id that the block does not
        // have; tests below use both.
        m.SetMainMaterial(0);
        m.FaceList() = std::move(ids);
        qozRenderProps* p = nullptr;
        EXPECT_EQ(RENU_AddFaceMaterial(s, m, &p), 1);
        return p;
    }
    static double reflectivity(qozRenderProps* p)
    {
        // Starts at -1, which no test expects, so a read that stores nothing shows up as a wrong
        // value instead of passing as zero.
        double v = -1;
        p->GetMaterial()->GetReflectivity(v);
        return v;
    }
    static double transparency(qozRenderProps* p)
    {
        double v = -1;
        p->GetMaterial()->GetTransparency(v);
        return v;
    }
    void chooseTabNamed(const std::string& name)
    {
        // The tab is looked up by title because its index depends on which pages the current
        // selection shows. A missing tab ends this helper only: the calling test goes on with the
        // old tab and its later checks fail too.
        const std::vector<std::string> t = tabs();
        const auto at = std::find(t.begin(), t.end(), name);
        ASSERT_NE(at, t.end()) << name;
        chooseTab(long(at - t.begin()));
    }
    // The edit event a field sends when its text changes.
    void edited(unsigned id)
    {
        qozControl* c = pTheEntEditDlg->FindControl(id);
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, c);
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, change);
    }
    qozListControl& faceList() const
    {
        // Needs the dialog to be open with the face page's controls in it, since the result of the
        // cast is used directly.
        return *dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(F::kList));
    }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        unsigned n = 0;
        faceList().GetItemCount(&n);
        for (unsigned i = 0; i < n; ++i) {
            char t[128] = "";
            faceList().GetItem(i, t, sizeof t);
            out.push_back(t);
        }
        return out;
    }
    // The user selects these rows of the face list.
    void selectRows(std::initializer_list<unsigned> picked)
    {
        // One flag for each row, all off at first, so the call replaces the selection: rows not
        // named are deselected and an empty list clears it. Each index must be below the row
        // count. The event is then dispatched by hand, as a user's click would send it.
        std::vector<char> on(rows().size(), 0);
        for (unsigned i : picked)
            on[i] = 1;
        faceList().SetSelection(on);
        qozEventDropDown changed(EVT_LIST_SELCHANGE, &faceList());
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, F::kList, changed);
    }
    // Pairs of part id and part kind in stored order. Callers compare whole vectors, so the order
    // of the marks counts as well as their content. Faces carry kind 6 in these tests.
    static std::vector<std::pair<long, short>> partIds(const EntData* e)
    {
        std::vector<std::pair<long, short>> out;
        for (long i = 0; i < e->SelectPIdCount(); ++i)
            out.emplace_back(e->SelectPIds()[i].id, e->SelectPIds()[i].kind);
        return out;
    }

    // Holds the spec files for the life of the fixture object, thus through the whole test body
    // and TearDown.
    testing_support::TempDir dir;
    int made = 0;
    InputHooks savedInput;
    short (*savedBox)(const char*, const char*, short) = nullptr;
};

TEST_F(MaterialPagesTest, DifferentLabelsDisableARowAndDifferentValuesShowBlank)
{
    open();
    qozRenderProps *a = nullptr, *b = nullptr;
    // Index 0 of the control arrays is the reflectivity row and index 1 the transparency row. Only
    // the reflectivity label differs between the two materials, so the first row is disabled while
    // the second stays in use despite its unequal values 0.2 and 0.6.
    SolidClass* sa = dressed(material("[EditReflectivity]\nLabel=Shine\n"), &a);
    SolidClass* sb = dressed(material("[EditReflectivity]\nLabel=Gloss\n"), &b);
    a->GetMaterial()->SetTransparency(0.2);
    b->GetMaterial()->SetTransparency(0.6);
    select({sa, sb});
    chooseTabNamed(text(2763));
    EXPECT_FALSE(enabled(M::kValue[0]));
    EXPECT_FALSE(enabled(M::kSlider[0]));
    EXPECT_EQ(shown(M::kLabel[0]), "");
    EXPECT_EQ(shown(M::kValue[0]), "");
    EXPECT_TRUE(enabled(M::kValue[1])) << "the same label";
    EXPECT_EQ(shown(M::kValue[1]), "") << "different transparencies";
    EXPECT_FALSE(enabled(M::kAdvanced)) << "two objects";
    // Moving the slider of a blank row gives it one value for both objects, so 0.2 and 0.6 both
    // become 0.35 at Apply.
    slide(M::kSlider[1], 0.35);
    apply();
    EXPECT_NEAR(transparency(a), 0.35, 1e-6);
    EXPECT_NEAR(transparency(b), 0.35, 1e-6);
    EXPECT_NEAR(reflectivity(a), 0.5, 1e-6) << "a disabled row changes nothing";
}

// The page names the material it shows: the one all its objects share, no
// name when theirs differ.
TEST_F(MaterialPagesTest, ThePageNamesTheMaterialItShows)
{
    open();
    // The first two blocks have separate materials read from separate files, and only the name is
    // the same. The {a, b} case thus shows that equal names are enough for the page to show the
    // name.
    SolidClass* a = dressed(material("", "Aluminium"));
    SolidClass* b = dressed(material("", "Aluminium"));
    SolidClass* c = dressed(material("", "Oak"));
    const std::string title = text(2763);
    const struct {
        std::vector<EntData*> objects;
        std::string name;
    } cases[] = {
        {{a}, "Aluminium"},
        {{c}, "Oak"},
        {{a, b}, "Aluminium"},
        {{a, c}, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The dialog stays open through all cases. The old selection is dropped, the objects are
        // picked one by one, and a single update then makes the pages load the new set.
        selection.DeSelect(0);
        for (EntData* e : k.objects)
            pick(e);
        DLG_EntEditUpdate(0);
        chooseTabNamed(title);
        // The title and the blank after it stay when the names differ, so the expected text for
        // {a, c} ends in a space.
        EXPECT_EQ(shown(M::kMaterialName), title + " " + k.name);
        EXPECT_TRUE(pTheEntEditDlg->FindControl(M::kMaterialName)->IsVisible());
    }
}

// A transparency that went through a grey byte (as a document keeps it)
// shows as the value that was set, not as the byte's exact fraction (0.102
// for 0.1); every tab title of the solid's four pages fits the dialog.
TEST_F(MaterialPagesTest, ATransparencyKeptAsAByteShowsAsItWasSet)
{
    open();
    qozRenderProps* p = nullptr;
    SolidClass* s = dressed(material(), &p);
    // The byte is (1 - transparency) * 255, rounded. For 0.25 that is 191.25, kept as 191, which
    // reads back as 1 - 191/255 = 0.25098 and must show as 0.25. For 0.5 it is 127.5, kept as 128,
    // which reads back as 0.49804 and must show as 0.5.
    const struct {
        double set;
        int grey; // the byte 1 - transparency is kept as
    } cases[] = {{0.1, 230}, {0.25, 191}, {0.7, 77}, {0.5, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        p->GetMaterial()->SetTransparency(c.set);
        qozShader* shader = p->GetMaterial()->GetShader(SHADER_Transparency);
        ASSERT_NE(shader, nullptr);
        RGB8 kept{};
        ASSERT_EQ(shader->GetArg("colour", kept), 1);
        EXPECT_EQ(int(kept.red), c.grey);
        // Read back as a document gives it.
        ASSERT_EQ(shader->SetArg("colour", kept), 1);
        // The selection comes after the byte colour was written back, so the page loads the
        // rounded value and not the exact one set above.
        select({s});
        ASSERT_EQ(tabs().size(), 4u);
        chooseTabNamed(text(2763));
        EXPECT_EQ(SYS_DialogClippedTexts(pTheEntEditDlg->GetSysObj()), std::vector<std::string>{});
        // In the field's own number of decimals, the value set.
        EXPECT_NEAR(std::stod(shown(M::kValue[1])), c.set, 1e-9) << shown(M::kValue[1]);
        // No Apply has run, so this read shows that loading and displaying the value left the
        // stored byte as it was.
        ASSERT_EQ(shader->GetArg("colour", kept), 1);
        EXPECT_EQ(int(kept.red), c.grey) << "saved again, the same byte";
    }
}

TEST_F(MaterialPagesTest, AMixedSwitchLeftAloneChangesNeitherAndTypedValuesAreNotBounded)
{
    open();
    qozRenderProps *a = nullptr, *b = nullptr;
    SolidClass* sa = dressed(material(), &a);
    SolidClass* sb = dressed(material(), &b);
    // The other block keeps its castsShadows at 1, so the box for this switch has no common state
    // to show.
    b->castsShadows = 0;
    select({sa, sb});
    chooseTabNamed(text(2763));
    EXPECT_TRUE(box(M::kSwitch[0]).IsUnknown());
    typeInto(M::kValue[0], "2");
    apply();
    EXPECT_EQ(a->castsShadows, 1);
    EXPECT_EQ(b->castsShadows, 0);
    EXPECT_NEAR(reflectivity(a), 2, 1e-6) << "the typed value reaches the material";
    EXPECT_NEAR(reflectivity(b), 2, 1e-6);

    // Selecting again makes the page load the objects afresh. The first Apply left the two shadow
    // switches different, so the box is mixed once more.
    select({sa, sb});
    click(M::kSwitch[0], 2);
    EXPECT_FALSE(box(M::kSwitch[0]).IsUnknown()) << "a click on the mixed box unchecks it";
    click(M::kSwitch[2], 1);
    apply();
    EXPECT_EQ(a->castsShadows, 0);
    EXPECT_EQ(a->doubleSided, 1);
    EXPECT_EQ(b->doubleSided, 1);
    // Both switches on both blocks were written by one Apply, so a single undo takes them all
    // back: shadows of the first block return to 1 and the double-sided flag of the second to 0.
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->castsShadows, 1);
    EXPECT_EQ(b->doubleSided, 0);
}

TEST_F(MaterialPagesTest, TheSliderEchoInTheFieldDoesNotMoveItBack)
{
    open();
    qozRenderProps* a = nullptr;
    SolidClass* sa = dressed(material(), &a);
    select({sa});
    chooseTabNamed(text(2763));
    EXPECT_NEAR(sliderValue(M::kSlider[0]), 0.5, 1e-9);
    // Moving the slider writes the field, and the field's change event could in turn set the
    // slider. The slider must still read 0.37 after that round trip, while a number typed below
    // must move it, so the page cannot simply ignore the field's events.
    slide(M::kSlider[0], 0.37);
    EXPECT_NEAR(value(M::kValue[0]), 0.37, 1e-9);
    EXPECT_NEAR(sliderValue(M::kSlider[0]), 0.37, 1e-9) << "the field's echo left the slider";
    typeInto(M::kValue[0], "0.8");
    EXPECT_NEAR(sliderValue(M::kSlider[0]), 0.8, 1e-9) << "a typed value moves the slider";
}

TEST_F(MaterialPagesTest, AdvancedOpensTheEditorForOneObjectWithTheDialogDisabled)
{
    open();
    qozRenderProps* a = nullptr;
    SolidClass* sa = dressed(material(), &a);
    visit() = EditorVisit();
    // The script runs inside the push of the Advanced button, in place of a user working in the
    // editor, so the input state it reads is the one that holds while the editor is open. It
    // answers 0 if the editor was given no material.
    qozRenderMaterialDlgC::SetScript([](qozRenderMaterialDlgC& editor) -> short {
        ++visit().visits;
        visit().dialogTookInput = pTheEntEditDlg->InputEnabled();
        return editor.Material() != nullptr ? 1 : 0;
    });
    select({sa});
    chooseTabNamed(text(2763));
    ASSERT_TRUE(enabled(M::kAdvanced));
    push(*pTheEntEditDlg, M::kAdvanced);
    EXPECT_EQ(visit().visits, 1);
    EXPECT_FALSE(visit().dialogTookInput);
    EXPECT_TRUE(pTheEntEditDlg->InputEnabled()) << "enabled again afterwards";
    // No Apply stands between the push and this check: the change is already noted on the
    // properties when the editor returns.
    EXPECT_EQ(a->changedMaterial, 1);
}

TEST_F(MaterialPagesTest, AnObjectWithoutAMaterialShowsNoMaterialTab)
{
    open();
    SolidClass* bare = primitive(120, {2, 2, 2});
    SolidClass* sa = dressed(material());
    // One object without a material is enough to take the tab away, even though the other block
    // has one.
    select({sa, bare});
    const std::vector<std::string> t = tabs();
    EXPECT_EQ(std::find(t.begin(), t.end(), text(2763)), t.end());
}

TEST_F(MaterialPagesTest, TheFacePageListsEveryFaceAndSelectTurnsSelectedRowsOn)
{
    open();
    SolidClass* s = primitive(120, {2, 2, 2});
    // The block keeps its face ids as long and the material's list holds int32_t, hence the casts
    // wherever the two meet.
    const std::vector<long> ids = s->data.faceIds;
    ASSERT_EQ(ids.size(), 6u);
    qozRenderProps* p = faceMaterial(s, {int32_t(ids[0])});
    select({p});
    chooseTabNamed(text(5832));
    std::vector<std::string> r = rows();
    ASSERT_EQ(r.size(), ids.size());
    char first[64];
    // Expected row text: the face label, an underscore, the id padded with zeros to at least four
    // digits, two blanks and the state. Id 12, for example, gives a label ending in "_0012  On".
    std::snprintf(first, sizeof first, "%s_%04ld  On", text(2270).c_str(), ids[0]);
    EXPECT_EQ(r[0], first);
    EXPECT_NE(r[1].find("Off"), std::string::npos);
    // Row 0 is not among the selected rows and is already on. It must stay on, since the Select
    // button adds faces and does not replace the list: faces 0, 1 and 3 are expected after Apply.
    selectRows({1, 3});
    push(*pTheEntEditDlg, F::kSelect);
    r = rows();
    EXPECT_NE(r[1].find("On"), std::string::npos);
    EXPECT_NE(r[3].find("On"), std::string::npos);
    EXPECT_NE(r[2].find("Off"), std::string::npos);
    apply();
    EXPECT_EQ(p->GetMaterial()->FaceList(),
              (std::vector<int32_t>{int32_t(ids[0]), int32_t(ids[1]), int32_t(ids[3])}));
    UNDO_UndoCmd(0);
    EXPECT_EQ(p->GetMaterial()->FaceList(), std::vector<int32_t>{int32_t(ids[0])});
}

TEST_F(MaterialPagesTest, FacesAnotherMaterialCoversAreTakenAfterOneQuestion)
{
    struct Case {
        short yes;
        bool moved;
    } cases[] = {{1, true}, {0, false}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes);
        // Each answer gets a new block with two new face materials, so faces moved in the first
        // case cannot affect the second.
        SolidClass* s = primitive(120, {2, 2, 2});
        const std::vector<long> ids = s->data.faceIds;
        qozRenderProps* mine = faceMaterial(s, {});
        // Of the rows selected below, 1 and 2 belong to this material and row 0 is free. Face 5 is
        // covered too but never selected, so it must stay here whatever the answer.
        qozRenderProps* other = faceMaterial(s, {int32_t(ids[1]), int32_t(ids[2]), int32_t(ids[5])});
        questions() = Questions{0, c.yes};
        select({mine});
        chooseTabNamed(text(5832));
        selectRows({0, 1, 2});
        push(*pTheEntEditDlg, F::kSelect);
        apply();
        EXPECT_EQ(questions().asked, 1) << "asked once for both faces";
        // The free face 0 is taken with either answer. A yes adds faces 1 and 2, and a no drops
        // just those two from the request and not the whole of it.
        const std::vector<int32_t> expectMine =
            c.moved ? std::vector<int32_t>{int32_t(ids[0]), int32_t(ids[1]), int32_t(ids[2])}
                    : std::vector<int32_t>{int32_t(ids[0])};
        const std::vector<int32_t> expectOther =
            c.moved ? std::vector<int32_t>{int32_t(ids[5])}
                    : std::vector<int32_t>{int32_t(ids[1]), int32_t(ids[2]), int32_t(ids[5])};
        EXPECT_EQ(mine->GetMaterial()->FaceList(), expectMine);
        EXPECT_EQ(other->GetMaterial()->FaceList(), expectOther);
    }
}

TEST_F(MaterialPagesTest, AFaceTheSolidLostLeavesTheMaterialAtApply)
{
    open();
    SolidClass* s = primitive(120, {2, 2, 2});
    const std::vector<long> ids = s->data.faceIds;
    // Id 9999 stands for a face that no longer exists: it is in the material's list but not among
    // the block's faces.
    qozRenderProps* p = faceMaterial(s, {int32_t(ids[2]), 9999});
    select({p});
    chooseTabNamed(text(5832));
    EXPECT_EQ(rows().size(), ids.size()) << "no row for the lost face";
    apply();
    // The user changed nothing on the page, yet Apply writes the list without the lost id and
    // keeps the valid one.
    EXPECT_EQ(p->GetMaterial()->FaceList(), std::vector<int32_t>{int32_t(ids[2])});
}

// A click on a row marks exactly its face, and what the solid draws over a
// window's kept pass for the marks is that face's edges, marked; rows
// cleared leave no mark and nothing drawn over the pass.
TEST_F(MaterialPagesTest, AClickedRowsFaceIsWhatIsDrawnOverThePassAndClearedRowsDrawNothing)
{
    open();
    SolidClass* s = primitive(120, {2, 2, 2});
    const std::vector<long> ids = s->data.faceIds;
    qozRenderProps* p = faceMaterial(s, {});
    select({p});
    chooseTabNamed(text(5832));
    ASSERT_NE(ENT_Hooks().partsDrawnOver, nullptr);
    ASSERT_NE(ENT_Hooks().drawPartsOver, nullptr);
    const auto near = [](const Pt3D& a, const Pt3D& b) { return (a - b).length() < 1e-6; };
    // An edge may be recorded in either direction, so both pairings of its ends count. The size
    // check comes first because front and back may not be called on an empty line.
    const auto sameEnds = [&](const std::vector<Pt3D>& line, const Pt3D& a, const Pt3D& b) {
        return line.size() >= 2 && ((near(line.front(), a) && near(line.back(), b)) ||
                                    (near(line.front(), b) && near(line.back(), a)));
    };
    // The first, a middle and the last of the six rows. Every round must also replace the mark of
    // the round before, since exactly one part id is expected.
    for (unsigned row : {0u, 3u, 5u}) {
        SCOPED_TRACE(row);
        selectRows({row});
        EXPECT_EQ(partIds(s), (std::vector<std::pair<long, short>>{{ids[row], 6}}));
        ASSERT_TRUE(ENT_Hooks().partsDrawnOver(s));
        // Created after the row was selected and just before the drawing call, so that the record
        // holds only what this call draws.
        EntityLineRecorder recorder;
        ENT_Hooks().drawPartsOver(s, 1);
        // The face's edge curves, each drawn once and marked; no other.
        size_t edges = 0;
        for (long i = 0; i < s->data.edgeCurves.Count(); ++i) {
            EntData* c = s->data.edgeCurves.At(i);
            const EdgeCurveIds* e = KERNEL_CurveReaders().curveIds(c);
            ASSERT_NE(e, nullptr);
            // An edge curve names the two faces that meet in it, and either may be the clicked
            // one. Of a block's twelve edges, four pass this test for any face.
            const bool onFace = e->firstFaceId == ids[row] || e->secondFaceId == ids[row];
            EXPECT_EQ(c->m_flags.selected != 0, onFace) << i;
            if (!onFace) continue;
            ++edges;
            const Pt3D a = c->GetPts(0), b = c->GetPts(c->GetNumDefPts() - 1);
            EXPECT_EQ(std::count_if(recorder.record.lines.begin(), recorder.record.lines.end(),
                                    [&](const std::vector<Pt3D>& l) { return sameEnds(l, a, b); }),
                      1)
                << i;
        }
        EXPECT_EQ(edges, 4u) << "a face of a block";
        EXPECT_EQ(recorder.record.lines.size(), edges) << "nothing else";
    }
    selectRows({});
    EXPECT_TRUE(partIds(s).empty());
    EXPECT_FALSE(ENT_Hooks().partsDrawnOver(s));
    EntityLineRecorder recorder;
    ENT_Hooks().drawPartsOver(s, 1);
    EXPECT_TRUE(recorder.record.lines.empty());
}

TEST_F(MaterialPagesTest, TheSolidsOwnSelectedPartsComeBackWhenThePageIsLeft)
{
    open();
    SolidClass* s = primitive(120, {2, 2, 2});
    const std::vector<long> ids = s->data.faceIds;
    qozRenderProps* p = faceMaterial(s, {int32_t(ids[0])});
    // The solid gets marks of its own before the page shows: one face and one part of another
    // kind. The page has to put both back, not just faces.
    s->AddSelectPId(ids[4], 6);
    s->AddSelectPId(7, 2);
    const auto before = partIds(s);
    // A selection made anew clears every object's marks: nothing stale of
    // the page's comes back after it.
    const std::vector<std::pair<long, short>> none;
    struct Case {
        const char* leaving;
        std::function<void()> leave;
        // A reference, bound to one of the two vectors above, which therefore have to outlive the
        // cases.
        const std::vector<std::pair<long, short>>& after;
    } cases[] = {
        {"another object selected too",
         [&] {
             // pick adds to the selection, so the face material stays selected and only the page
             // goes. The last case uses select, which starts a new selection and so expects no
             // marks.
             pick(primitive(120, {1, 1, 1}));
             DLG_EntEditUpdate(0);
         },
         before},
        {"another tab", [&] { chooseTabNamed(tabs().front()); }, before},
        {"the dialog hidden", [&] { DLG_EditEntity(-1); }, before},
        {"a selection made anew",
         [&] {
             select({primitive(120, {1, 1, 1})});
         },
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving);
        // Needed in every round, because one of the cases hides the dialog.
        open();
        selection.DeSelect(0);
        // Clearing the selection also cleared the solid's marks, so they are set again before the
        // page is shown and can record them.
        for (const auto& [id, kind] : before)
            s->AddSelectPId(id, kind);
        pick(p);
        DLG_EntEditUpdate(0);
        chooseTabNamed(text(5832));
        selectRows({1, 2});
        // While the page is shown, the rows' faces take the place of the solid's own marks. The
        // later row comes first in the stored order.
        EXPECT_EQ(partIds(s), (std::vector<std::pair<long, short>>{{ids[2], 6}, {ids[1], 6}}))
            << "the rows' faces are marked";
        c.leave();
        EXPECT_EQ(partIds(s), c.after);
    }
}

} // namespace

namespace {

TEST_F(MaterialPagesTest, ATextureChosenReachesTheMaterialsThatHaveOne)
{
    open();
    const std::string cobble = std::string(KESTRO_RESOURCES) + "/PhotoRender/Materials/MasonryCobble.kxm";
    qozRenderProps *textured = nullptr, *plain = nullptr;
    SolidClass* a = dressed(qozRenderMaterial(cobble.c_str()), &textured);
    // This material has no texture section, so the pair holds one object that can take the chosen
    // file and one that cannot.
    SolidClass* b = dressed(material(), &plain);
    select({a});
    chooseTabNamed(text(2763));
    EXPECT_TRUE(enabled(M::kTexture));
    EXPECT_EQ(chosen(M::kTexture), "MasonryCobble.tga");
    select({a, b});
    chooseTabNamed(text(2763));
    chooseText(M::kTexture, "WoodStripes.tga");
    apply();
    char name[128] = "";
    ASSERT_EQ(textured->GetMaterial()->GetTextureFile(name, sizeof name), 1);
    EXPECT_STREQ(name, "WoodStripes.tga");
    // Only the return value matters here: 0 reports that there is no texture file. The buffer
    // still holds the name read from the other material.
    EXPECT_EQ(plain->GetMaterial()->GetTextureFile(name, sizeof name), 0)
        << "a material without a texture keeps none";
}

} // namespace
