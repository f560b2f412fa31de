// The scene lights tests' fixture: a document of solids and lights, the
// shipped registry, materials folder and light material, a render world, and
// the checks that every primitive and every shadow went at the end.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "entities/solids/regen_fixture.h"
#include "render/light.h"
#include "render/render_install.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render_engine/render_engine.h"
#include "render_testing.h"
#include "support/temp_home.h"

namespace scene_lights_testing {

namespace fs = std::filesystem;
using namespace render_testing;

// Gives the library's shader behind a role shader. The cast relies on library mode, which the
// fixture switches on in SetUp.
inline engine::Shader* lib(const qozShader& s) { return static_cast<engine::Shader*>(s.GetShPtr()); }

inline std::string prototypeOf(const engine::Shader* s)
{
    uint32_t cls = 0, count = 0;
    const char* name = nullptr;
    const char* const* args = nullptr;
    // On a failed enquiry the name may still be null, and a std::string must not be built from a
    // null pointer.
    if (engine::shaderEnquire(s, cls, name, count, args) != engine::kOk) return "";
    return name;
}

inline void expectPoint(const Pt3D& got, const Pt3D& want, double tolerance = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Sets up in one order and takes down in nearly the reverse: library mode before the world, hooks
// saved before they are replaced. A test adds lights to the document or the world and need not
// free them.
class SceneLights : public solid_testing::RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        copyShippedMaterials(home, {"None.kxm", "LightDefault.kxm"});
        textures = home.file(".local/share/kestro/PhotoRender/Textures/");
        fs::create_directories(textures);
        ASSERT_TRUE(writeDefaultMaterial("None.kxm"));
        savedHooks = ENT_Hooks();
        RENDER_InstallHooks();
        world = std::make_unique<qozRenderWorld>();
        world->_Settings->use_ambient_light = 1;
        // The class-wide ambient light as the light entity defines it,
        // whatever an earlier preset left.
        savedAmbient = qozRenderWorld::GetAmbientLightIntensity();
        savedAmbientColour = qozRenderWorld::GetAmbientLightColor();
        qozRenderWorld::SetAmbientLightIntensity(LightClass::AmbLightIntensity);
        qozRenderWorld::SetAmbientLightColor(LightClass::AmbLightColor);
        // Taken last, once the world exists. TearDown compares with these numbers after the world
        // and the document's entities are gone, so whatever a test leaves behind in the library
        // shows up there.
        primitives = engine::livePrimitiveCount();
        shadows = engine::liveShadowCount();
    }
    void TearDown() override
    {
        // The library lets go of the light list before the world that holds it is reset.
        if (world->_LightsRef != nullptr) engine::lightListSet(nullptr);
        world->ResetWorld();
        world.reset();
        doc.FreeList(1);
        // The library keeps the background and foreground it was given, so they are cleared or
        // they would carry over into the next test.
        engine::backgroundSet(nullptr);
        engine::foregroundSet(nullptr);
        qozRenderWorld::SetAmbientLightIntensity(savedAmbient);
        qozRenderWorld::SetAmbientLightColor(savedAmbientColour);
        // Has to come after the world and the entities are freed, or primitives and shadows still
        // in use would count as left over.
        EXPECT_EQ(engine::livePrimitiveCount(), primitives) << "every primitive went with its owner";
        EXPECT_EQ(engine::liveShadowCount(), shadows) << "shadow data went with its light";
        ENT_Hooks() = savedHooks;
        modes.reset();
        RegenTest::TearDown();
    }

    LightClass* light(unsigned char kind, const Pt3D& at = Pt3D(0, 0, 5), const Pt3D& direction = Pt3D(0, 0, -1),
                      double intensity = 0.75)
    {
        auto* l = new LightClass(kind, at, direction, intensity);
        // The document holds the light from here, and FreeList in TearDown disposes of it. A test
        // that removes one has to delete it itself.
        doc.Insert(l);
        return l;
    }
    // Needs at least one light in the world, since back() on an empty list is undefined.
    qozShaderLight& last() { return *world->Lights().back(); }
    // The prototypes of the light list in order.
    static std::vector<std::string> prototypes(const engine::ShaderList* list)
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < engine::shaderListCount(list); ++i)
            out.push_back(prototypeOf(engine::shaderListGet(list, i)));
        return out;
    }
    void build(short shadowsOn)
    {
        // The old list is destroyed before its pointer is overwritten, so a test can build as
        // often as it likes without leaking lists.
        if (world->_LightsRef != nullptr) engine::shaderListDestroy(world->_LightsRef);
        world->_LightsRef = world->_BuildLightList(shadowsOn);
    }

    testing_support::TempHome home;
    fs::path textures;
    std::unique_ptr<ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> world;
    EntHooks savedHooks;
    int primitives = 0, shadows = 0;
    double savedAmbient = 0.0;
    RGB8 savedAmbientColour{};
};

}  // namespace scene_lights_testing
