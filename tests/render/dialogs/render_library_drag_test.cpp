// Library entries dragged into the drawing window with synthetic mouse
// samples: the button goes down outside the window (over the library
// grid), the samples move the mouse one a tick while the drag polls, and
// the release drops. A material dropped on a block, on nothing, cancelled,
// and on one face with Shift; a decal dropped on a cylinder's side.
#include <gtest/gtest.h>

#include <SDL.h>

#include "support/sdl_mouse.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/cylinder_solid.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"
#include "platform/event_pump.h"
#include "render/decal.h"
#include "render/env_map.h"
#include "render/role_shaders.h"
#include "render/dialogs/render_library_drag.h"
#include "render/material_spec.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_spec_db.h"
#include "render/scene_specs.h"
#include "../render_testing.h"
#include "tools/solids/feature_tools_fixture.h"
#include "../face_pick_fixture.h"

using namespace render_testing;

namespace {

const char* const kPlain = KESTRO_RESOURCES "/PhotoRender/Materials/MiscPlain.kxm";
const char* const kAluminium = KESTRO_RESOURCES "/PhotoRender/Materials/MetalsAluminium.kxm";
const char* const kBand = KESTRO_RESOURCES "/PhotoRender/Decals/RedBand.kxd";
const char* const kCobble = KESTRO_RESOURCES "/PhotoRender/EnvMaps/CourtyardsCobbleSphere.kxe";

// One mouse sample, window-local to the drawing window's content: a move,
// the release there, Escape typed, another tool chosen, or a move out of
// the drawing window.
enum class Sample { Move, Release, Escape, NewTool, Leave };
struct MouseSample {
    Sample what;
    short x = 0, y = 0;
};

struct DragScript {
    host::EventQueue* queue = nullptr;
    short left = 0, top = 0;
    std::vector<MouseSample> samples;
    size_t next = 0;
    int idleTicks = 0;
};
DragScript* gDrag = nullptr;
constexpr uint32_t kEscape = 27 | (53u << 8);

void translate(Uint32 type, int x, int y)
{
    const SDL_Event e = testing_support::sdlMouse(type, x, y);
    gDrag->queue->translate(&e);
}

// One sample a tick; past the samples the button comes up, and a drag that
// still polls is ended so that no test hangs.
void dragTick()
{
    featuretools_testing::answerAlert();
    DragScript& d = *gDrag;
    if (d.next >= d.samples.size()) {
        // Outside the drawing window.
        if (++d.idleTicks == 1) translate(SDL_MOUSEBUTTONUP, 5, 5);
        if (d.idleTicks > 50) NewOption = 1;
        return;
    }
    const MouseSample s = d.samples[d.next++];
    const int x = d.left + s.x, y = d.top + s.y;
    switch (s.what) {
    case Sample::Move: translate(SDL_MOUSEMOTION, x, y); break;
    case Sample::Release: translate(SDL_MOUSEBUTTONUP, x, y); break;
    case Sample::Leave: translate(SDL_MOUSEMOTION, 5, 5); break;
    case Sample::NewTool: NewOption = 1; break;
    case Sample::Escape: {
        host::EventRecord e;
        e.what = host::kKeyDown;
        e.message = kEscape;
        e.where = {x, y};
        d.queue->post(e);
        break;
    }
    }
}

class LibraryDrag : public FacePickTest {
protected:
    void SetUp() override
    {
        FacePickTest::SetUp();
        NewOption = 0;
    }
    void TearDown() override
    {
        SYS_SetTickHook(featuretools_testing::answerAlert);
        screen.events().flush();
        gDrag = nullptr;
        FacePickTest::TearDown();
    }

    // Presses outside the drawing window and drags the entry along the
    // samples; HandleDragDrop's result.
    short drag(qozRenderSpec& spec, DragCallback track, std::vector<MouseSample> samples)
    {
        DragScript script;
        script.queue = &screen.events();
        script.left = static_cast<short>(content.left);
        script.top = static_cast<short>(content.top);
        script.samples = std::move(samples);
        gDrag = &script;
        screen.events().flush();
        translate(SDL_MOUSEMOTION, 5, 5);
        translate(SDL_MOUSEBUTTONDOWN, 5, 5);
        // The library dialog took the press: only the button stays down.
        screen.events().flush();
        SYS_SetTickHook(dragTick);
        const short result = HandleDragDrop(&spec, track);
        SYS_SetTickHook(featuretools_testing::answerAlert);
        EXPECT_LE(script.idleTicks, 2) << "the drag ended only when it was stopped";
        screen.events().flush();
        gDrag = nullptr;
        return result;
    }
    void shiftKey(Uint32 type)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_LSHIFT;
        e.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
        e.key.keysym.mod = type == SDL_KEYDOWN ? KMOD_LSHIFT : KMOD_NONE;
        screen.events().translate(&e);
        screen.events().flush();
    }
    MouseSample over(Sample what, const Pt3D& p) const
    {
        const auto [x, y] = at(p);
        return {what, x, y};
    }
    // A move onto the point and the release there.
    std::vector<MouseSample> dropOn(const Pt3D& p) const
    {
        return {over(Sample::Move, p + Pt3D(2, 0, 0)), over(Sample::Move, p), over(Sample::Release, p)};
    }
    static std::vector<qozRenderProps*> liveProps(EntData* owner)
    {
        std::vector<qozRenderProps*> out;
        if (owner == nullptr) return out;
        for (long n = 1;; ++n) {
            EntData* c = nullptr;
            if (LINK_GetCLink(owner->Links(), LINK_RENDER_PROPS, n, &c) == 0) break;
            if (c->m_flags.deleted == 0) out.push_back(static_cast<qozRenderProps*>(c));
        }
        return out;
    }
    static std::vector<qozRenderDecal*> liveDecals(EntData* owner)
    {
        std::vector<qozRenderDecal*> out;
        if (owner == nullptr) return out;
        for (long n = 1;; ++n) {
            EntData* c = nullptr;
            if (LINK_GetCLink(owner->Links(), LINK_RENDER_DECAL, n, &c) == 0) break;
            if (c->m_flags.deleted == 0) out.push_back(static_cast<qozRenderDecal*>(c));
        }
        return out;
    }
    // The render properties of the solid (held by its history container
    // when it has one).
    static std::vector<qozRenderProps*> propsOf(SolidClass* s)
    {
        std::vector<qozRenderProps*> out = liveProps(s);
        for (qozRenderProps* p : liveProps(SOLIDU_GetHistoryContainer(s, 0))) out.push_back(p);
        return out;
    }
    long faceOn(SolidClass* s, int axis, double at) const
    {
        for (long id : s->data.faceIds) {
            Pt3D p, n;
            if (GEI_GetFaceType(s, id, &p, &n, nullptr, nullptr, nullptr) != 1) continue;
            const double c[3] = {p.x, p.y, p.z}, d[3] = {n.x, n.y, n.z};
            if (std::fabs(std::fabs(d[axis]) - 1) < 1e-9 && std::fabs(c[axis] - at) < 1e-9) return id;
        }
        return -1;
    }

};

} // namespace

// A material dropped on a box, bare or with a material of its own: one
// command, named after the entry; undo takes the drop back, the box's own
// material with it coming back.
TEST_F(LibraryDrag, AMaterialDroppedOnASolidIsOneUndoCommandThatUndoTakesBack)
{
    for (const bool dressed : {false, true}) {
        SCOPED_TRACE(dressed ? "a box with a material" : "a bare box");
        // The drop chose the selection tool, which the next tool run takes.
        NewOption = 0;
        gSelect->DeSelect(0);
        // Side by side, each dropped on its own top.
        const Pt3D base(dressed ? -6 : 6, 0, 0);
        SolidClass* solid = block(base, 8, 8, 8);
        if (dressed) {
            const qozMaterialSpec own(kAluminium);
            ASSERT_EQ(RENU_SetEntMaterial(SOLIDU_GetHistoryContainer(solid, 1), own, nullptr), 1);
        }
        qozMaterialSpec spec(kPlain);
        ASSERT_NE(spec.IsValidSpec(), 0);
        const long before = undoList.UndoCount();
        EXPECT_EQ(drag(spec, _ObjectTrackCB, dropOn(base + Pt3D(1, 1, 8))), 1);
        EXPECT_EQ(undoList.UndoCount(), before + 1);
        ASSERT_NE(undoList.TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), RENLIBDRAG_UndoName(spec));
        EXPECT_EQ(RENLIBDRAG_UndoName(spec), text(6588) + " Misc.Plain ");
        std::vector<qozRenderProps*> props = propsOf(solid);
        ASSERT_EQ(props.size(), 1u);
        ASSERT_NE(props[0]->GetMaterial(), nullptr);
        EXPECT_STREQ(props[0]->GetMaterial()->Name(), "Plain");
        EXPECT_NE(props[0]->GetMaterial()->MainMaterial(), 0) << "the whole object's material";
        ASSERT_EQ(gSelect->Count(), 1);
        EXPECT_NE(gSelect->Record(0).ent, nullptr) << "what took the material is selected";

        UNDO_UndoCmd(0);
        props = propsOf(solid);
        EXPECT_EQ(undoList.UndoCount(), before);
        if (dressed) {
            ASSERT_EQ(props.size(), 1u) << "the box's own material is back";
            EXPECT_STREQ(props[0]->GetMaterial()->Name(), "Aluminium");
        } else {
            EXPECT_TRUE(props.empty()) << "undo took the material away";
        }
    }
}

// Drags that end without a drop on an object: nothing changes and no
// command stays.
TEST_F(LibraryDrag, ADropOnNothingOrACancelledDragChangesNothing)
{
    SolidClass* solid = block(Pt3D(0, 0, 0), 10, 10, 10);
    qozMaterialSpec spec(kPlain);
    const struct {
        const char* name;
        std::vector<MouseSample> samples;
        short result;
    } cases[] = {
        {"dropped on empty space", {{Sample::Move, 20, 20}, {Sample::Release, 20, 20}}, 1},
        {"Escape over the block",
         {over(Sample::Move, Pt3D(1, 1, 10)), over(Sample::Move, Pt3D(2, 1, 10)), {Sample::Escape},
          over(Sample::Release, Pt3D(1, 1, 10))},
         1},
        {"another tool chosen over the block",
         {over(Sample::Move, Pt3D(1, 1, 10)), over(Sample::Move, Pt3D(2, 1, 10)), {Sample::NewTool},
          over(Sample::Release, Pt3D(1, 1, 10))},
         1},
        {"released outside the drawing window", {over(Sample::Move, Pt3D(1, 1, 10)), {Sample::Leave}}, 1},
        {"released before reaching the window", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewOption = 0;
        gSelect->DeSelect(0);
        const long before = undoList.UndoCount();
        EXPECT_EQ(drag(spec, _ObjectTrackCB, c.samples), c.result);
        EXPECT_EQ(undoList.UndoCount(), before) << "no command stays";
        EXPECT_TRUE(propsOf(solid).empty());
        EXPECT_EQ(SOLIDU_GetHistoryContainer(solid, 0) == nullptr || liveProps(SOLIDU_GetHistoryContainer(solid, 0)).empty(),
                  true);
    }
    NewOption = 0;
}

// With Shift held at the drop the face under the mouse alone takes the
// material, as picked faces do; undo takes it back.
TEST_F(LibraryDrag, AMaterialDroppedOnAFaceWithShiftGivesThatFaceAlone)
{
    SolidClass* solid = block(Pt3D(0, 0, 0), 10, 10, 10);
    const long top = faceOn(solid, 2, 10);
    ASSERT_GT(top, 0);
    qozMaterialSpec spec(kPlain);
    const long before = undoList.UndoCount();
    shiftKey(SDL_KEYDOWN);
    EXPECT_EQ(drag(spec, _ObjectTrackCB, dropOn(Pt3D(1, 1, 10))), 1);
    shiftKey(SDL_KEYUP);
    EXPECT_EQ(spec.FaceApplication(), 0) << "the entry's own flag is given back";
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    const std::vector<qozRenderProps*> props = propsOf(solid);
    ASSERT_EQ(props.size(), 1u);
    const qozRenderMaterial* m = props[0]->GetMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MainMaterial(), 0);
    EXPECT_EQ(m->FaceList(), std::vector<int32_t>{int32_t(top)});

    UNDO_UndoCmd(0);
    EXPECT_TRUE(propsOf(solid).empty());
}

// A decal dropped on the side of a cylinder: linked below the cylinder's
// history container with link 99, on the face hit under the mouse, wrapped
// round the cylinder's radius; one undo takes it away. The preview made
// during a cancelled drag leaves nothing.
TEST_F(LibraryDrag, ADecalDroppedOnACylinderIsPlacedByTheFaceAndUndoRemovesIt)
{
    auto* tube = new CylinderClass(Pt3D(0, 0, 0), 5, 5, 10);
    doc.entities->Insert(tube);
    tube->Regen();
    shown(tube);
    // Seen from the front, the side faces the viewer at y = -5.
    doc.view->MakeView(Pt3D(0, -400, 5), Pt3D(0, 0, 5), Pt3D(0, 0, 1));
    doc.view->UpdateExtents(Pt3D(-25, -20, -1000), Pt3D(25, 20, 1000));
    globals->modelExtentsMin = Pt3D(-5, -5, 0);
    globals->modelExtentsMax = Pt3D(5, 5, 10);
    qozDecalSpec spec(kBand);
    ASSERT_NE(spec.IsValidSpec(), 0);
    const long entities = doc.entities->Count();

    // Cancelled: the preview goes.
    EXPECT_EQ(drag(spec, _DecalFaceTrackCB,
                   {over(Sample::Move, Pt3D(1, -5, 5)), over(Sample::Move, Pt3D(2, -5, 5)), {Sample::Escape},
                    over(Sample::Release, Pt3D(1, -5, 5))}),
              1);
    NewOption = 0;
    EXPECT_EQ(doc.entities->Count(), entities);
    EXPECT_TRUE(liveDecals(tube).empty());

    const long before = undoList.UndoCount();
    EXPECT_EQ(drag(spec, _DecalFaceTrackCB, dropOn(Pt3D(1, -5, 5))), 1);
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EntData* owner = SOLIDU_GetHistoryContainer(tube, 0);
    if (owner == nullptr) owner = tube;
    const std::vector<qozRenderDecal*> decals = liveDecals(owner);
    ASSERT_EQ(decals.size(), 1u);
    qozRenderDecal* decal = decals[0];
    EXPECT_GE(decal->Data().faceId, 0);
    EXPECT_TRUE(decal->DataIsValid());
    const Pt3D at = decal->GetLocation(), n = decal->Normal();
    EXPECT_NEAR(at.x, 1, 0.2) << "under the mouse";
    EXPECT_LT(at.y, 0) << "on the side that faces the viewer";
    EXPECT_NEAR(at.z, 5, 0.2);
    EXPECT_NEAR(std::hypot(at.x, at.y), 5, 1e-6);
    EXPECT_NEAR(n.x * at.x / 5 + n.y * at.y / 5, 1, 1e-6) << "along the face's outward normal";
    EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_CYLINDRICAL) << "the face's curvature chose the wrap";
    EXPECT_NEAR(decal->GetWrapRadius(), 5, 1e-6);
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).ent, decal);

    UNDO_UndoCmd(0);
    EXPECT_TRUE(liveDecals(owner).empty()) << "undo took the decal away";
}

// An environment map dropped on a bare box: one command; undo gives the
// document its map and background back and takes away the material the box
// was given to show the map.
TEST_F(LibraryDrag, AnEnvironmentMapDroppedOnASolidIsOneCommandThatUndoTakesBack)
{
    SolidClass* solid = block(Pt3D(0, 0, 0), 8, 8, 8);
    auto* old = new qozLwEnvMap;
    old->on = 1;
    old->mapType = ENVMAP_CROSS;
    old->imageNames[0] = "Old.tga";
    ASSERT_EQ(RENU_SetLwEnvMap(old, 0), 1);
    ASSERT_EQ(RENU_SetBackground(new qozShaderBGround("plain"), 0), 1);
    qozEnvMapSpec spec(kCobble);
    ASSERT_NE(spec.IsValidSpec(), 0);
    const long before = undoList.UndoCount();
    EXPECT_EQ(drag(spec, _ObjectTrackCB, dropOn(Pt3D(1, 1, 8))), 1);
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    ASSERT_NE(undoList.TopUndoCmd(), nullptr);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), RENLIBDRAG_UndoName(spec));
    ASSERT_NE(RENU_GetLwEnvMap(0), nullptr);
    EXPECT_EQ(RENU_GetLwEnvMap(0)->mapType, ENVMAP_SPHERE);
    EXPECT_EQ(RENU_GetLwEnvMap(0)->imageNames[0], "MasonryCobble.tga");
    ASSERT_EQ(propsOf(solid).size(), 1u) << "the box shows the map through a material";

    UNDO_UndoCmd(0);
    EXPECT_EQ(undoList.UndoCount(), before);
    const qozLwEnvMap* back = RENU_GetLwEnvMap(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->on, 1);
    EXPECT_EQ(back->mapType, ENVMAP_CROSS);
    EXPECT_EQ(back->imageNames[0], "Old.tga");
    ASSERT_NE(RENU_GetBackground(0), nullptr);
    EXPECT_STREQ(RENU_GetBackground(0)->GetTypeName(), "plain");
    EXPECT_TRUE(propsOf(solid).empty()) << "undo took the material away";

    // Redo puts both back.
    UNDO_RedoCmd(0);
    EXPECT_EQ(RENU_GetLwEnvMap(0)->mapType, ENVMAP_SPHERE);
    EXPECT_EQ(propsOf(solid).size(), 1u);
}

TEST(LibraryDragTracks, TheLibrarysCapabilitiesChooseTheTrack)
{
    EXPECT_EQ(RENLIBDRAG_TrackOfCaps(RENSPECDB_Objects | RENSPECDB_Faces), _ObjectTrackCB);
    EXPECT_EQ(RENLIBDRAG_TrackOfCaps(RENSPECDB_Faces), _DecalFaceTrackCB);
    EXPECT_EQ(RENLIBDRAG_TrackOfCaps(RENSPECDB_Scene), _ObjectTrackCB);
    EXPECT_EQ(RENLIBDRAG_TrackOfCaps(RENSPECDB_Objects), _ObjectTrackCB);
    EXPECT_EQ(RENLIBDRAG_TrackOfCaps(0), nullptr);
}
