// Line and area lights in a scene: the goniometric light each becomes, read
// back from the library, and what the scene shows of its path, tube or
// emitting face with and without the light material, render after render.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/mesh.h"
#include "render/decal.h"
#include "render/light.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"
#include "scene_lights_fixture.h"
#include "support/log_capture.h"

using namespace scene_lights_testing;

namespace {

// Pure green, so a primitive coloured by a light differs from the white of the default light
// material. In float channels it is 0, 1, 0, the values expectGreen compares with.
const RGB8 kGreen{0, 255, 0};

// Searches by address. The pointer comes in as void* because the entities' render slots hold
// untyped handles, and it is cast once here for the comparison.
bool listed(const std::vector<engine::Primitive*>& list, const void* p)
{
    return std::find(list.begin(), list.end(), static_cast<const engine::Primitive*>(p)) != list.end();
}

// Reads the "colour" argument of the primitive's colour-class shader. Without such a shader or
// argument it returns -1 in every channel, which no real colour has, so expectGreen fails instead
// of passing on a default value.
RGBFloat colourOf(const void* p)
{
    engine::Shader* s = engine::primitiveGetShader(static_cast<const engine::Primitive*>(p), engine::kColourClass);
    engine::Value v;
    if (s == nullptr || engine::shaderGetArg(s, "colour", v) != engine::kOk) return RGBFloat{-1, -1, -1};
    return RGBFloat{v.colour[0], v.colour[1], v.colour[2]};
}

void expectGreen(const void* p)
{
    const RGBFloat c = colourOf(p);
    EXPECT_NEAR(c.red, 0.0, 1e-6);
    EXPECT_NEAR(c.green, 1.0, 1e-6);
    EXPECT_NEAR(c.blue, 0.0, 1e-6);
}

// The check inside is a non-fatal EXPECT: when the enquiry fails the test is marked failed but
// goes on with whatever the structure holds.
engine::PrimitiveInfo infoOf(const void* p)
{
    engine::PrimitiveInfo i;
    EXPECT_EQ(engine::primitiveEnquire(static_cast<const engine::Primitive*>(p), i), engine::kOk);
    return i;
}

// Builds the lights, paths and sources the tests share. Both light helpers make green lights and
// put them into the document before returning them. The caller adds any further links and then
// calls AddLight.
class LineAndAreaLights : public SceneLights {
protected:
    // The light runs from (0,0,3) to (4,0,3), the six floats the tests read back from its
    // primitive. The attenuation of 3 differs from the 4 of areaLight, so the "fall off" read back
    // tells the two kinds apart.
    LightClass* lineLight(bool visualize)
    {
        auto* l = new LightClass(LIGHT_LINE, 1.0);
        // The temporary vector lives to the end of this statement, so the pointer from data() is
        // good for this one call.
        l->AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 3), Pt3D(4, 0, 3)}.data(), 2);
        l->Color(kGreen);
        l->EditData().visualize = visualize ? 1 : 0;
        l->EditData().attenuation = 3;
        doc.Insert(l);
        return l;
    }
    // Makes the light a child of its source. The order matters: the light enters the document,
    // then gets its link, and Regen runs last so that it can find the source. The tests ask for
    // FaceList after that.
    LightClass* areaLight(EntData* source, bool visualize)
    {
        auto* l = new LightClass(LIGHT_AREA, 1.0);
        l->Color(kGreen);
        l->EditData().visualize = visualize ? 1 : 0;
        l->EditData().attenuation = 4;
        doc.Insert(l);
        EXPECT_EQ(LINK_AddPCLink(source, l, LINK_LIGHT_DIRECTION, 0, 2), 1);
        l->Regen();
        return l;
    }
    // Lies on the same two points as the light of lineLight, so linking it as a path leaves the
    // geometry unchanged and the cases differ in pen width and wire settings.
    LineClass* path(float penWidth)
    {
        auto* line = new LineClass(Pt3D(0, 0, 3), Pt3D(4, 0, 3));
        line->m_flags.pen.SetWidth(penWidth);
        doc.Insert(line);
        return line;
    }
    // A 2 by 2 square in the plane z = 2 facing up. Each vertex of an emitter made from it must
    // therefore have z = 2, and (1,1,2) is its middle.
    MeshClass* mesh()
    {
        const Pt3D corners[4] = {{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
        const Pt3D up(0, 0, 1);
        auto* m = new MeshClass(corners, 4, &up);
        doc.Insert(m);
        return m;
    }
    // Walks the whole document and counts render properties of subtype 0. Tests that run several
    // cases in one document compare a count from before AddLight with one from after it.
    long renderPropsCount() const
    {
        long n = 0;
        for (EntListElement* el = doc.GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type == ENT_RENDER_PROPS && el->Data()->m_flags.subType == 0) ++n;
        return n;
    }
    // The ASSERT needs a void function and leaves this helper alone: the calling test carries on
    // after a failure here.
    void wires(bool on)
    {
        WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
        ASSERT_NE(w, nullptr);
        w->isOn = on ? 1 : 0;
        w->wireframeIsOn = 1;
        w->useCommonLineWeight = 0;
    }
    // Starts another render over the same document. Entities made earlier stay usable, which lets
    // the tests check that a second AddLight takes the same primitive handles again.
    void fresh()
    {
        world->ResetWorld();
    }
};

// The intensity passed to AddLight, 2.0, wins over the 1.0 the light was made with. The other
// tests pass -1.0, which leaves the light its own intensity, as the render test at the end shows
// with 0.6.
TEST_F(LineAndAreaLights, ALineLightIsAGoniometricLightAlongItsPointsWithAUniformEmission)
{
    LightClass* l = lineLight(false);
    ASSERT_EQ(world->AddLight(l, 2.0), 1);
    ASSERT_EQ(world->Lights().size(), 1u);
    const qozShaderLight& made = *world->Lights()[0];
    EXPECT_EQ(prototypeOf(lib(made)), "line goniometric");
    void* line = nullptr;
    ASSERT_TRUE(made.GetArg("primitive", line));
    const engine::PrimitiveInfo i = infoOf(line);
    EXPECT_EQ(i.kind, engine::kPolyLinePrimitive);
    EXPECT_EQ(i.positions, (std::vector<float>{0, 0, 3, 4, 0, 3}));
    EXPECT_TRUE(engine::primitiveIsHeld(static_cast<engine::Primitive*>(line)));

    qozShaderLight gonio;
    ASSERT_TRUE(made.GetArg("goniometric shader", gonio));
    EXPECT_EQ(prototypeOf(lib(gonio)), "goniometric");
    float intensity = 0;
    ASSERT_TRUE(gonio.GetArg("intensity", intensity));
    EXPECT_NEAR(intensity, 2.0, 1e-6);
    unsigned fallOff = 0;
    ASSERT_TRUE(gonio.GetEnum("fall off", fallOff));
    EXPECT_EQ(fallOff, 3u);
    void* data = nullptr;
    ASSERT_TRUE(gonio.GetArg("data", data));
    engine::EmissionSetInfo set;
    ASSERT_EQ(engine::emissionSetEnquire(static_cast<engine::EmissionSet*>(data), set), engine::kOk);
    // Two horizontal and two vertical angles span the full sphere and make a 2 by 2 table. With
    // all four values at 1 the emission is the same in every direction.
    EXPECT_EQ(set.horizontal, (std::vector<float>{0, 360}));
    EXPECT_EQ(set.vertical, (std::vector<float>{0, 180}));
    EXPECT_EQ(set.values, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(renderPropsCount(), 0) << "a light not shown needs no material";
}

// When the light is not visualized, the path's wire must vanish although the curve was added as an
// object. When it is, the path is drawn in the light's colour, whether or not its wire was there
// first.
TEST_F(LineAndAreaLights, ALineLightShowsItsPathInTheLightMaterialOrHidesItsWire)
{
    struct Case {
        const char* name;
        bool visualize, wiresOn;
        float penWidth;
        uint32_t width;
    };
    // Line widths are whole numbers of at least 1: a pen of 2.7 gives 2 and a pen of -0.5 gives 1.
    // The width 0 of the hidden case is not compared.
    for (const Case& c : {Case{"hidden wire", false, true, 1.0f, 0}, Case{"shown, thin pen", true, false, -0.5f, 1},
                          Case{"shown, wide pen", true, false, 2.7f, 2}, Case{"shown over its wire", true, true, 2.7f, 2}}) {
        SCOPED_TRACE(c.name);
        fresh();
        wires(c.wiresOn);
        LineClass* curve = path(c.penWidth);
        // Adding the curve first fills its slot and lists its wire, so AddLight has to deal with a
        // primitive that is already on show. With wires off, the light is the first to need one.
        if (c.wiresOn) {
            ASSERT_EQ(world->AddObject(curve, nullptr, nullptr), 1);
            ASSERT_TRUE(listed(world->Primitives(), *curve->RenderPrimitiveSlot()));
        }
        LightClass* l = lineLight(c.visualize);
        ASSERT_EQ(LINK_AddPCLink(curve, l, LINK_LIGHT_PATH, 0, 2), 1);
        // Counted per case, because the document keeps its entities through the loop and earlier
        // cases may have left render properties in it.
        const long props = renderPropsCount();
        ASSERT_EQ(world->AddLight(l, -1.0), 1);
        // Read after AddLight, since in the cases without wires the light is what fills the slot.
        // In the hidden case it is still the wire's handle, which must no longer be listed.
        void* shown = *curve->RenderPrimitiveSlot();
        if (!c.visualize) {
            EXPECT_FALSE(listed(world->Primitives(), shown)) << "the path's wire is not shown";
            EXPECT_EQ(renderPropsCount(), props);
        } else {
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(listed(world->Primitives(), shown));
            EXPECT_FALSE(listed(world->Primitives3D(), shown));
            const engine::PrimitiveInfo i = infoOf(shown);
            EXPECT_TRUE(i.hasLineWidth);
            EXPECT_EQ(i.lineWidth, c.width);
            expectGreen(shown);
            // The light keeps render properties of the default light
            // material in the document; its material stays white there.
            EXPECT_EQ(renderPropsCount(), props + 1);
            auto* own = dynamic_cast<qozRenderProps*>(LINK_FirstPartnerOfKind(l, LINK_DIR_CHILD, LINK_RENDER_PROPS));
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(own->doubleSided, 1);
            EXPECT_EQ(own->castsShadows, 0);
            EXPECT_EQ(own->receivesShadows, 0);
            RGB8 colour{};
            ASSERT_TRUE(own->GetMaterial()->GetShader(SHADER_Color)->GetArg("colour", colour));
            EXPECT_EQ(colour.green, 255);
            EXPECT_EQ(colour.red, 255) << "the document's material is not coloured by a render";
            // The next render uses them and the path's primitive again.
            fresh();
            ASSERT_EQ(world->AddLight(l, -1.0), 1);
            EXPECT_EQ(renderPropsCount(), props + 1);
            EXPECT_EQ(*curve->RenderPrimitiveSlot(), shown);
            EXPECT_TRUE(listed(world->Primitives(), shown));
        }
        LINK_RemoveLinks(l, 0, 0);
    }
}

// A tube replaces the light's line altogether. Visualized, the tube's faces are the whole list of
// primitives; not visualized, the list is empty.
TEST_F(LineAndAreaLights, ALineLightWithATubeShowsTheTubesFacesAndNoLine)
{
    for (bool visualize : {true, false}) {
        SCOPED_TRACE(visualize);
        fresh();
        LightClass* l = lineLight(visualize);
        SolidClass* tube = box(Pt3D(2, 0, 3), 0.5);
        // The facets are made before AddLight, which draws the tube face by face. Subtype 217 is
        // what lets the box pass as a tube: the next test links a plain box and gets a refusal.
        tube->CalcFacets();
        tube->m_flags.SetSubType(217);
        // Here the light is the parent and the tube the child, the reverse of a path link, where
        // the curve is the parent. Swapping the two would make a different link.
        ASSERT_EQ(LINK_AddPCLink(l, tube, LINK_SOLID_PIPE, 0, 1), 1);
        ASSERT_EQ(world->AddLight(l, -1.0), 1);
        EXPECT_EQ(l->RenderHandle(), nullptr) << "no line of its own";
        const std::vector<void*>& faces = tube->data.renderPrimitives;
        if (!visualize) {
            EXPECT_TRUE(world->Primitives().empty());
        } else {
            ASSERT_FALSE(faces.empty());
            EXPECT_EQ(world->Primitives().size(), faces.size()) << "the tube's faces and nothing else";
            for (void* f : faces) {
                EXPECT_TRUE(listed(world->Primitives(), f));
                EXPECT_FALSE(listed(world->Primitives3D(), f));
                expectGreen(f);
                // The -1 start values match none of the expected flags, so flags that were not
                // filled in show up as a failure.
                int32_t cast = -1, receive = -1, sides = -1, backdrop = -1;
                engine::primitiveGetFlags(static_cast<engine::Primitive*>(f), cast, receive, sides, backdrop);
                EXPECT_EQ(cast, 0);
                EXPECT_EQ(sides, 1);
            }
        }
        LINK_RemoveLinks(l, 0, 0);
    }
}

// With no tube, or with one that is refused, the light falls back to a line of its own. A bad tube
// does not make AddLight fail: it returns 1 and logs a message.
TEST_F(LineAndAreaLights, AVisualizedLineLightOnItsOwnKeepsItsLineAndATubeOfAnotherKindIsRefused)
{
    for (bool badTube : {false, true}) {
        SCOPED_TRACE(badTube);
        fresh();
        LightClass* l = lineLight(true);
        if (badTube) {
            ASSERT_EQ(LINK_AddPCLink(l, box(), LINK_SOLID_PIPE, 0, 1), 1);
        }
        testing_support::LogCapture log;
        ASSERT_EQ(world->AddLight(l, -1.0), 1);
        // Comparing with badTube checks both directions: the message must appear for the wrong
        // solid and must be absent when there is no tube at all.
        EXPECT_EQ(log.contains("Invalid solid type while rendering curve light."), badTube);
        void* own = l->RenderHandle();
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(listed(world->Primitives(), own));
        const engine::PrimitiveInfo i = infoOf(own);
        EXPECT_EQ(i.positions, (std::vector<float>{0, 0, 3, 4, 0, 3}));
        EXPECT_EQ(i.lineWidth, 1u);
        fresh();
        ASSERT_EQ(world->AddLight(l, -1.0), 1);
        EXPECT_EQ(l->RenderHandle(), own) << "the next render reuses the light's line";
        EXPECT_TRUE(listed(world->Primitives(), own));
        LINK_RemoveLinks(l, 0, 0);
    }
}

// The mesh is first drawn as an ordinary object among the 3D primitives. AddLight must take it out
// of that list in both cases and put it into the plain list only when the light is visualized, or
// it would be drawn twice or in its own material.
TEST_F(LineAndAreaLights, AnAreaLightOnAMeshShowsItsSourceInTheLightMaterialOrHidesIt)
{
    for (bool visualize : {false, true}) {
        SCOPED_TRACE(visualize);
        fresh();
        MeshClass* source = mesh();
        ASSERT_EQ(world->AddObject(source, nullptr, nullptr), 1);
        void* shown = source->Data().renderPrim;
        ASSERT_TRUE(listed(world->Primitives3D(), shown));
        LightClass* l = areaLight(source, visualize);
        ASSERT_EQ(world->AddLight(l, -1.0), 1);
        const qozShaderLight& made = *world->Lights().back();
        EXPECT_EQ(prototypeOf(lib(made)), "area goniometric");
        // An area light nests one level deeper than a line light: the fall off and the emitting
        // primitive sit on the inner "area shader", while a line light carries its primitive on
        // the outer shader.
        qozShaderLight area;
        ASSERT_TRUE(made.GetArg("area shader", area));
        unsigned fallOff = 0;
        ASSERT_TRUE(area.GetEnum("fall off", fallOff));
        EXPECT_EQ(fallOff, 4u);
        void* emitter = nullptr;
        ASSERT_TRUE(area.GetArg("primitive", emitter));
        const engine::PrimitiveInfo face = infoOf(emitter);
        EXPECT_EQ(face.kind, engine::kMeshPrimitive);
        EXPECT_EQ(long(face.polygonSizes.size()), l->FaceList()->NumFacetsIndex(0));
        // Positions are packed x, y, z, so starting at 2 and stepping by 3 visits the z of each
        // vertex: indices 2, 5, 8 and so on.
        for (size_t k = 2; k < face.positions.size(); k += 3) EXPECT_NEAR(face.positions[k], 2.0f, 1e-6);

        EXPECT_EQ(source->Data().renderPrim, shown) << "the source keeps its primitive";
        EXPECT_FALSE(listed(world->Primitives3D(), shown));
        EXPECT_EQ(listed(world->Primitives(), shown), visualize);
        if (visualize) expectGreen(shown);
        LINK_RemoveLinks(l, 0, 0);
    }
}

// The source is not added as an object, so its slot is empty when the light comes and the light
// fills it. The colour shader is compared by handle with the decal's outer shader, because with a
// decal the primitive's colour is no longer plain green.
TEST_F(LineAndAreaLights, AVisualizedAreaLightShowsItsSourcesDecalsOverTheLightMaterial)
{
    MeshClass* source = mesh();
    auto* decal = new qozRenderDecal();
    doc.Insert(decal);
    ASSERT_EQ(LINK_AddPCLink(source, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY), 1);
    LightClass* l = areaLight(source, true);
    ASSERT_EQ(world->AddLight(l, -1.0), 1);
    void* shown = source->Data().renderPrim;
    ASSERT_NE(shown, nullptr) << "the empty slot takes a copy of the emitting face";
    EXPECT_TRUE(listed(world->Primitives(), shown));
    EXPECT_EQ(engine::primitiveGetShader(static_cast<engine::Primitive*>(shown), engine::kColourClass),
              decal->OuterShader().GetShPtr());
    // The document's light material keeps no decal.
    auto* own = dynamic_cast<qozRenderProps*>(LINK_FirstPartnerOfKind(l, LINK_DIR_CHILD, LINK_RENDER_PROPS));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->GetMaterial()->GetShader(SHADER_Color)->GetShPtr(), decal->OuterShader().GetShPtr());
    LINK_RemoveLinks(l, 0, 0);
}

// A solid keeps one primitive per face in renderPrimitives, so the emitter belongs in the light's
// own handle. In the solid's single slot it would mix with the solid's faces, which must still be
// listed as 3D primitives after each render.
TEST_F(LineAndAreaLights, AnAreaLightOnASolidLeavesTheSolidItsOwnFacesRenderAfterRender)
{
    SolidClass* solid = box(Pt3D(0, 0, 0), 2.0);
    LightClass* l = areaLight(solid, true);
    ASSERT_NE(l->FaceList(), nullptr);
    void* emitter = nullptr;
    for (int render = 0; render < 2; ++render) {
        SCOPED_TRACE(render);
        fresh();
        ASSERT_EQ(world->AddObject(solid, nullptr, nullptr), 1);
        ASSERT_EQ(world->AddLight(l, -1.0), 1);
        EXPECT_EQ(solid->data.renderPrimitive, nullptr) << "the solid's slot holds no emitter";
        const std::vector<void*>& faces = solid->data.renderPrimitives;
        ASSERT_EQ(long(faces.size()), solid->data.facets->NumFaces());
        for (void* f : faces) EXPECT_TRUE(listed(world->Primitives3D(), f));
        ASSERT_NE(l->RenderHandle(), nullptr);
        // The first pass records the emitter and the second must find the same handle, so repeated
        // renders do not pile up new emitters.
        if (render == 0) emitter = l->RenderHandle();
        EXPECT_EQ(l->RenderHandle(), emitter) << "the light reuses its emitter";
        EXPECT_TRUE(listed(world->Primitives(), emitter));
        EXPECT_EQ(long(infoOf(emitter).polygonSizes.size()), l->FaceList()->NumFacetsIndex(0));
        expectGreen(emitter);
    }
    LINK_RemoveLinks(l, 0, 0);
}

// The light is linked to the container, which stands for a chain of solids, and the emitting face
// has to come from the last of them. Neither solid's single slot may end up holding the emitter.
TEST_F(LineAndAreaLights, AnAreaLightOnAHistoryContainerEmitsFromTheLatestSolidOfItsChain)
{
    SolidClass* container = add(53);
    SolidClass* base = box(Pt3D(0, 0, 0), 2.0);
    SolidClass* latest = box(Pt3D(10, 0, 0), 1.0);
    history(base, latest);
    ASSERT_EQ(LINK_AddPCLink(base, container, LINK_SOLID_HISTORY, 0, LINK_CLASS_ORDINARY), 1);
    LightClass* l = areaLight(container, true);
    ASSERT_NE(l->FaceList(), nullptr);
    ASSERT_EQ(world->AddObject(latest, nullptr, nullptr), 1);
    ASSERT_EQ(world->AddLight(l, -1.0), 1);
    void* emitter = l->RenderHandle();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(latest->data.renderPrimitive, nullptr);
    EXPECT_EQ(base->data.renderPrimitive, nullptr);
    const engine::PrimitiveInfo face = infoOf(emitter);
    ASSERT_FALSE(face.positions.empty());
    // The latest box has edge 1 around x = 10, so its vertices lie between 9.5 and 10.5. The base
    // box spans -1 to 1, so a face taken from it by mistake would fail at once.
    for (size_t k = 0; k < face.positions.size(); k += 3) EXPECT_NEAR(face.positions[k], 10.0f, 0.5f + 1e-5f);
    for (void* f : latest->data.renderPrimitives) EXPECT_TRUE(listed(world->Primitives3D(), f));
    LINK_RemoveLinks(l, 0, 0);
}

// The light has no source link, so there is no face to emit from. AddLight returns 0, logs the
// failure and leaves no half-made light in the world.
TEST_F(LineAndAreaLights, AnAreaLightWithoutFacesIsRefusedWithAMessage)
{
    auto* l = new LightClass(LIGHT_AREA, 1.0);
    doc.Insert(l);
    testing_support::LogCapture log;
    EXPECT_EQ(world->AddLight(l, -1.0), 0);
    EXPECT_TRUE(log.contains("AddAreaGoniometricLight() failed"));
    EXPECT_TRUE(world->Lights().empty());
}

}  // namespace

// What is drawn of a line or an area light glows in the light's colour at
// its intensity, with the ambient light off: the shipped light material
// takes no light from the scene.
TEST_F(LineAndAreaLights, ALineLightsTubeAndAnAreaLightsFaceRenderInTheLightsColourAtItsIntensity)
{
    world->_Settings->use_ambient_light = 0;
    world->_RenderMode = 3;
    for (bool area : {true, false}) {
        SCOPED_TRACE(area ? "area light" : "line light");
        fresh();
        LightClass* l = nullptr;
        // The point on the emitting surface that the camera looks at, set to match the shape built
        // in each case.
        Pt3D seen;
        if (area) {
            MeshClass* source = mesh();
            ASSERT_EQ(world->AddObject(source, nullptr, nullptr), 1);
            l = areaLight(source, true);
            seen = Pt3D(1, 1, 2);
        } else {
            l = lineLight(true);
            SolidClass* tube = box(Pt3D(2, 0, 3), 0.5);
            tube->CalcFacets();
            tube->m_flags.SetSubType(217);
            ASSERT_EQ(LINK_AddPCLink(l, tube, LINK_SOLID_PIPE, 0, 1), 1);
            // The tube is a cube of edge 0.5 around z = 3, so the middle of its top face lies at 3
            // + 0.25 = 3.25.
            seen = Pt3D(2, 0, 3.25);
        }
        // Set before AddLight, which is passed -1.0 and so takes the intensity from the light's
        // own data.
        l->EditData().intensity = 0.6;
        ASSERT_EQ(world->AddLight(l, -1.0), 1);
        world->SetViewProjection(2);
        world->SetViewOrthoFieldOfView(0.3);
        // The camera looks straight down from z = 20, so the up vector has to lie in the xy plane;
        // one along z would be parallel to the view. Pixel (8,8) of the 16 by 16 image is next to
        // its centre and lands on the seen point.
        world->SetViewCamera(Pt3D(seen.x, seen.y, 20), seen, Pt3D(0, 1, 0));
        qozRenderImage image(16, 16);
        ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
        RGB8 p{};
        ASSERT_EQ(image.GetRGB(8, 8, p), 1);
        EXPECT_LE(int(p.red), 2);
        // Green 255 at intensity 0.6 is 153. The slack of 3 allows for rounding, and red and blue
        // must stay near 0, which shows that no other light or material colour mixes in.
        EXPECT_NEAR(int(p.green), 153, 3) << "green at 0.6: " << int(p.red) << "," << int(p.green) << "," << int(p.blue);
        EXPECT_LE(int(p.blue), 2);
        LINK_RemoveLinks(l, 0, 0);
    }
}
