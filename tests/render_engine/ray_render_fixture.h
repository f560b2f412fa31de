// What the ray tracer's pixel tests share: the engine started from the
// shipped shader registry, shaders made from its prototypes, the objects a
// test makes (destroyed after it), and the pixels of the render target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/render_engine.h"

namespace ray_render {

using namespace engine;

// Declared inline so that several test sources can include this header and share one definition.
inline const std::string kRegistry = KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini";

inline Value point(double x, double y, double z)
{
    Value v;
    v.type = kPoint;
    v.vec[0] = x;
    v.vec[1] = y;
    v.vec[2] = z;
    return v;
}

using Args = std::vector<std::pair<const char*, Value>>;
using Rgb = std::vector<int>;

// Reads the first three entries without a check, so the list must hold all of them.
inline std::string show(const Rgb& rgb)
{
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

// Tests fill the members as they go and TearDown releases whatever they left there, users before
// the things they use.
class RayRenderTest : public testing::Test {
  protected:
    void SetUp() override
    {
        setRegistryPath(kRegistry);
        // An engine that is already running is left running; only one started here is terminated.
        ownsSystem = !systemRunning();
        if (ownsSystem) initialise();
    }
    void TearDown() override
    {
        // The driver must let go of its image before the target is destroyed, or it would keep a
        // dangling pointer.
        driverSetControl(driverFind("lidrvimg"), kDriverImage, Value::ofPointer(nullptr));
        if (target != nullptr) imageDestroy(target);
        primitiveListSet(nullptr);
        if (list != nullptr) primitiveReferenceDestroy(list, 0);
        for (Primitive* p : primitives)
            primitiveDestroy(p);
        for (Material* m : materials)
            materialDestroy(m);
        lightListSet(nullptr);
        for (Shader* s : owned)
            shaderDestroy(s);
        if (lights != nullptr) shaderListDestroy(lights);
        for (Image* i : images)
            imageDestroy(i);
        for (const std::string& f : files)
            std::remove(f.c_str());
        backgroundSet(nullptr);
        viewReset(0);
        if (ownsSystem) terminate();
    }

    // A shader of the registry with the arguments; the test destroys it.
    Shader* shader(uint32_t cls, const char* prototype, const Args& args)
    {
        Shader* s = shaderCreate(cls, prototype);
        // EXPECT, because the ASSERT macros need a function that returns void.
        EXPECT_NE(s, nullptr) << prototype;
        if (s == nullptr) return nullptr;
        for (const auto& [name, value] : args)
            EXPECT_EQ(shaderSetArg(s, name, value), kOk) << prototype << ": " << name;
        // Recorded even when an argument was refused, so the shader is still destroyed.
        owned.push_back(s);
        return s;
    }
    Rgb pixel(int x, int y) const
    {
        // Rows may be padded, so the stride comes from the image: pixel (2, 1) starts one stride
        // plus 6 bytes in. The test must have set target.
        const uint8_t* p = imageData(target) + y * imageBytesPerRow(target) + x * 3;
        return {p[0], p[1], p[2]};
    }

    bool ownsSystem = false;
    ShaderList* lights = nullptr;
    Image* target = nullptr;
    PrimitiveReference* list = nullptr;
    std::vector<Primitive*> primitives;
    std::vector<Material*> materials;
    std::vector<Shader*> owned;
    std::vector<Image*> images;
    std::vector<std::string> files;
};

} // namespace ray_render
