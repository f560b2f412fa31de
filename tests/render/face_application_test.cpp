// A library material applied to faces of a block picked by scripted clicks
// through the input pump: the face pick's interface, the face materials made
// on the history container, the question for face materials whose faces are
// all taken, the pick ended by another tool, and undo of the application.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "kernel/kernel.h"
#include "entities/solids/solid_regen.h"
#include "render/material_spec.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render_testing.h"
#include "tools/solids/feature_tools_fixture.h"
#include "face_pick_fixture.h"

using namespace render_testing;
using featuretools_testing::alerts;
using featuretools_testing::answer;
using soltools_testing::prompts;

namespace {

const char* const kPlain = KESTRO_RESOURCES "/PhotoRender/Materials/MiscPlain.kxm";

class FaceApplication : public FacePickTest {
protected:
    void SetUp() override
    {
        FacePickTest::SetUp();
        solid = block(Pt3D(0, 0, 0), 10, 10, 10);
        top = faceOn(2, 10);
        front = faceOn(1, -5);
        right = faceOn(0, 5);
        ASSERT_TRUE(top > 0 && front > 0 && right > 0);
        ASSERT_TRUE(top != front && front != right && top != right);
        // The pick starts from the selection's own settings.
        LastSelect = gSelect->defaults;
    }

    // The block's face in the plane at `at` across the axis (0 x, 1 y, 2 z).
    long faceOn(int axis, double at) const
    {
        for (long id : solid->data.faceIds) {
            Pt3D p, n;
            if (GEI_GetFaceType(solid, id, &p, &n, nullptr, nullptr, nullptr) != 1) continue;
            const double c[3] = {p.x, p.y, p.z}, d[3] = {n.x, n.y, n.z};
            if (std::fabs(std::fabs(d[axis]) - 1) < 1e-9 && std::fabs(c[axis] - at) < 1e-9) return id;
        }
        return -1;
    }
    // Clicks on the top face and the front face with Shift held.
    void pickTopAndFront()
    {
        // Well after any earlier click: not a double click.
        clock.advanceTicks(600);
        hold(0);
        move(250, 200);
        hold(host::kModShift);
        move(250, 200);
        clickOn(Pt3D(1, 1, 10));
        clickOn(Pt3D(1, -5, 4));
        hold(0);
        move(250, 200);
    }
    // Applies the plain material to the faces the script picks.
    int apply()
    {
        qozMaterialSpec spec(kPlain);
        EXPECT_NE(spec.IsValidSpec(), 0);
        spec.SetFaceApplication(1);
        gSelect->DeSelect(1);
        NewOption = 0;
        return spec.Apply(gSelect, &spec);
    }
    EntData* container() const { return SOLIDU_GetHistoryContainer(solid, 0); }
    // The render properties below the history container.
    std::vector<qozRenderProps*> faceProps(bool liveOnly) const
    {
        std::vector<qozRenderProps*> out;
        EntData* owner = container();
        if (owner == nullptr) return out;
        for (long n = 1;; ++n) {
            EntData* c = nullptr;
            if (LINK_GetCLink(owner->Links(), LINK_RENDER_PROPS, n, &c) == 0) break;
            if (!liveOnly || c->m_flags.deleted == 0) out.push_back(static_cast<qozRenderProps*>(c));
        }
        return out;
    }
    static std::vector<int32_t> sorted(std::vector<int32_t> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // A face material already on the faces, with its own colour.
    qozRenderProps* existing(std::vector<int32_t> faces)
    {
        qozRenderMaterial m("");
        m.GetShader(SHADER_Color)->SetArg("colour", RGBFloat{0.1, 0.8, 0.3});
        m.SetMainMaterial(0);
        m.FaceList() = faces;
        qozRenderProps* made = nullptr;
        EXPECT_EQ(RENU_AddFaceMaterial(SOLIDU_GetHistoryContainer(solid, 1), m, &made), 1);
        return made;
    }
    static bool ownColour(const qozRenderProps* p)
    {
        RGBFloat c;
        p->GetMaterial()->GetShader(SHADER_Color)->GetArg("colour", c);
        return std::abs(c.green - 0.8) < 1e-6;
    }

    SolidClass* solid = nullptr;
    long top = -1, front = -1, right = -1;
};

} // namespace

TEST_F(FaceApplication, PickedFacesGetOneFaceMaterialOnTheHistoryContainerAfterTheInstruction)
{
    PROMPT_Init();
    ASSERT_NE(Prompt, nullptr);
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 1, 0, 0, 0, "Keep", "");
    Prompt->Close();
    ASSERT_EQ(Prompt->slotCount, 1);
    if (tools_popup != nullptr) tools_popup->SetCurOption(4, 0);
    globals->curMenuId = 107;
    short menuDuringPick = 0;
    short slotsDuringPick = -1;
    then([&] {
        menuDuringPick = globals->curMenuId;
        slotsDuringPick = Prompt->slotCount;
    });
    pickTopAndFront();
    EXPECT_EQ(apply(), 0) << "faces are not whole objects";
    PROMPT_CleanUp();
    EXPECT_EQ(menuDuringPick, 100) << "the selection tool's palette while faces are picked";
    EXPECT_EQ(slotsDuringPick, 0) << "the tool's options are gone from the prompt line";
    if (tools_popup != nullptr) {
        short item = -1, sub = -1;
        tools_popup->GetCurOption(&item, &sub);
        EXPECT_EQ(item, 0);
    }
    EXPECT_NE(std::find(prompts().begin(), prompts().end(), text(5840)), prompts().end())
        << "the instruction is shown on the prompt line";
    EXPECT_EQ(NewOption, 1) << "the running tool ends";

    ASSERT_NE(container(), nullptr);
    const std::vector<qozRenderProps*> props = faceProps(true);
    ASSERT_EQ(props.size(), 1u);
    const qozRenderMaterial* m = props[0]->GetMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MainMaterial(), 0);
    EXPECT_EQ(sorted(m->FaceList()), sorted({int32_t(top), int32_t(front)}));
    EXPECT_STREQ(m->Name(), "Plain");
    EXPECT_TRUE(alerts().empty()) << "no face had a material";
}

// Face materials already on picked faces: one that holds exactly the picked
// faces asks whether to keep it (first button: kept with no faces) or to
// delete it (second); one that holds more loses the picked faces without a
// question, and one on other faces is left alone.
TEST_F(FaceApplication, FaceMaterialsWhoseFacesAreAllTakenAskWhetherToKeepThem)
{
    struct Case {
        const char* name;
        std::vector<int32_t> (*faces)(long top, long front, long right);
        short answer;  // 1 first button, 2 second
        bool asked;
        bool deleted;
        std::vector<int32_t> (*left)(long top, long front, long right);
    };
    const Case cases[] = {
        {"exactly the picked faces, kept", [](long t, long f, long) { return std::vector<int32_t>{int32_t(f), int32_t(t)}; }, 1,
         true, false, [](long, long, long) { return std::vector<int32_t>{}; }},
        {"exactly the picked faces, deleted", [](long t, long f, long) { return std::vector<int32_t>{int32_t(t), int32_t(f)}; },
         2, true, true, [](long t, long f, long) { return std::vector<int32_t>{int32_t(t), int32_t(f)}; }},
        {"one more face", [](long t, long f, long r) { return std::vector<int32_t>{int32_t(t), int32_t(r), int32_t(f)}; }, 2,
         false, false, [](long, long, long r) { return std::vector<int32_t>{int32_t(r)}; }},
        {"other faces only", [](long, long, long r) { return std::vector<int32_t>{int32_t(r)}; }, 2, false, false,
         [](long, long, long r) { return std::vector<int32_t>{int32_t(r)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (qozRenderProps* p : faceProps(true)) p->SetDeleted(2);
        qozRenderProps* old = existing(c.faces(top, front, right));
        ASSERT_NE(old, nullptr);
        old->SetName("Green");
        alerts().clear();
        answer() = c.answer;
        pickTopAndFront();
        apply();
        EXPECT_TRUE(script.empty()) << "the pick took the whole script";
        ASSERT_EQ(alerts().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(alerts()[0], "Green" + text(5854) + "\r" + text(5855));
        }
        EXPECT_EQ(old->m_flags.deleted != 0, c.deleted);
        EXPECT_EQ(sorted(old->GetMaterial()->FaceList()), sorted(c.left(top, front, right)));
        EXPECT_TRUE(ownColour(old));
        const std::vector<qozRenderProps*> live = faceProps(true);
        ASSERT_EQ(live.size(), c.deleted ? 1u : 2u);
        EXPECT_EQ(sorted(live.back()->GetMaterial()->FaceList()), sorted({int32_t(top), int32_t(front)}));
    }
}

// Choosing another tool while the faces are asked for ends the pick: a
// click after it is not taken, nothing is applied and the tool's end stays
// asked for.
TEST_F(FaceApplication, AnotherToolChosenDuringThePickAppliesNothing)
{
    then([] { NewOption = 3; });
    clickOn(Pt3D(1, 1, 10));
    EXPECT_EQ(apply(), 0);
    EXPECT_EQ(NewOption, 3) << "the new tool stays asked for";
    EXPECT_TRUE(faceProps(false).empty());
    EXPECT_FALSE(ranOut) << "the pick ended at the choice";
}

// One application bracketed in one undo command: one undo takes the new
// face material away and gives the old ones back their faces (and a
// deleted one its life); redo does it again.
TEST_F(FaceApplication, OneUndoBringsTheOldFaceMaterialsBack)
{
    qozRenderProps* exact = existing({int32_t(top), int32_t(front)});
    qozRenderProps* wider = existing({int32_t(front), int32_t(right)});
    ASSERT_TRUE(exact != nullptr && wider != nullptr);
    const long before = undoList.UndoCount();
    answer() = 2;  // delete the one whose faces are all taken
    pickTopAndFront();
    undoList.InitList("Material");
    apply();
    undoList.CloseList();
    ASSERT_EQ(undoList.UndoCount(), before + 1);
    ASSERT_EQ(faceProps(true).size(), 2u);
    EXPECT_NE(exact->m_flags.deleted, 0);
    EXPECT_EQ(wider->GetMaterial()->FaceList(), std::vector<int32_t>{int32_t(right)});

    UNDO_UndoCmd(0);
    const std::vector<qozRenderProps*> live = faceProps(true);
    EXPECT_EQ(live, (std::vector<qozRenderProps*>{exact, wider})) << "the new face material is gone";
    EXPECT_EQ(exact->m_flags.deleted, 0);
    EXPECT_EQ(exact->GetMaterial()->FaceList(), (std::vector<int32_t>{int32_t(top), int32_t(front)}));
    EXPECT_EQ(wider->GetMaterial()->FaceList(), (std::vector<int32_t>{int32_t(front), int32_t(right)}));
    EXPECT_TRUE(ownColour(exact) && ownColour(wider));

    UNDO_RedoCmd(0);
    EXPECT_EQ(faceProps(true).size(), 2u);
    EXPECT_NE(exact->m_flags.deleted, 0);
    EXPECT_EQ(wider->GetMaterial()->FaceList(), std::vector<int32_t>{int32_t(right)});
}
