// Colour patterns of the ray tracer: pictures and patterns through each kind
// of texture space, decals over what lies beneath them, and a tiny render of
// a chequered floor carrying a decal.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/ray_textures.h"
#include "render_engine/render_engine.h"
#include "render_engine/ray_render_fixture.h"

using namespace engine;
using namespace ray_render;

namespace {

Value vector(double x, double y, double z)
{
    Value v = point(x, y, z);
    v.type = kVector;
    return v;
}

const Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kWhite = {255, 255, 255},
          kBlack = {0, 0, 0};

class RayTextures : public RayRenderTest {
  protected:
    // A picture of the rows of pixels given, top row first.
    Image* picture(const std::vector<std::vector<Rgb>>& rows)
    {
        Image* image = imageCreate(int(rows[0].size()), int(rows.size()));
        EXPECT_NE(image, nullptr);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                for (int k = 0; k < 3; ++k)
                    imageData(image)[y * size_t(imageBytesPerRow(image)) + x * 3 + size_t(k)] =
                        uint8_t(rows[y][x][size_t(k)]);
        images.push_back(image);
        return image;
    }
    // The picture written as a file of our own format; its path.
    std::string pictureFile(const std::string& name, const std::vector<std::vector<Rgb>>& rows)
    {
        const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name + ".lwi";
        Driver* lwi = driverFind("lidrvlwi");
        File* file = fileOpen(path.c_str(), kFileWrite);
        EXPECT_NE(file, nullptr) << path;
        if (file == nullptr) return path;
        EXPECT_EQ(driverSetControl(lwi, kDriverFile, Value::ofPointer(file)), kOk);
        EXPECT_EQ(driverCopyImage(lwi, picture(rows)), kOk);
        fileClose(file);
        files.push_back(path);
        return path;
    }
    // A square in the plane z = 0 from -2 to 2, facing +z, with texture
    // coordinates from 0 to 1, of a material of the colour shader that shows
    // it unlit, and the texture space when one is given; from `left` to
    // `right` in x when they are given.
    Primitive* floor(Shader* colour, Shader* space = nullptr, float left = -2, float right = 2)
    {
        const float corners[12] = {left, -2, 0, right, -2, 0, right, 2, 0, left, 2, 0};
        const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        const uint32_t kinds[] = {kPositionData, kTexCoordData};
        const void* arrays[] = {corners, uv};
        Primitive* p = primitiveCreatePolygon(4, 2, kinds, arrays);
        EXPECT_NE(p, nullptr);
        primitives.push_back(p);
        Material* m = materialCreate();
        materials.push_back(m);
        EXPECT_EQ(materialSetShader(m, colour), kOk);
        EXPECT_EQ(materialSetShader(m, shader(kReflectanceClass, "constant", {})), kOk);
        EXPECT_EQ(primitiveSetMaterial(p, m), kOk);
        if (space != nullptr) {
            EXPECT_EQ(primitiveSetTextureSpace(p, space), kOk);
        }
        return p;
    }
    // The pattern's colour at a point with the normal and texture
    // coordinates, in bytes.
    static Rgb colourAt(const SurfacePattern* pattern, const double at[3], const double normal[3],
                        double u = 0, double v = 0)
    {
        PatternPoint p;
        for (int k = 0; k < 3; ++k) {
            p.point[k] = at[k];
            p.normal[k] = normal[k];
        }
        p.hasTexCoords = true;
        p.u = u;
        p.v = v;
        double rgb[3];
        patternColour(*pattern, p, rgb);
        return {int(std::lround(rgb[0] * 255)), int(std::lround(rgb[1] * 255)),
                int(std::lround(rgb[2] * 255))};
    }
    static bool near(const Rgb& got, const Rgb& want, int tolerance = 2)
    {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > tolerance) return false;
        return true;
    }

    // A camera straight down on the floor, 4 units across 32 pixels: pixel
    // (x, y) sees the point ((x + 0.5 - 16) / 8, (16 - y - 0.5) / 8, 0).
    Status renderFloor()
    {
        const double eye[3] = {0, 0, 10}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
        EXPECT_EQ(viewSetPinhole(0, eye, to, up, kOrthographicCamera, 4.0), kOk);
        EXPECT_EQ(viewSetResolution(0, 32, 32, 1.0), kOk);
        if (target != nullptr) imageDestroy(target);
        target = imageCreate(32, 32);
        Driver* memory = driverFind("lidrvimg");
        EXPECT_EQ(driverSet(memory), kOk);
        EXPECT_EQ(driverSetControl(memory, kDriverImage, Value::ofPointer(target)), kOk);
        if (list != nullptr) {
            primitiveListSet(nullptr);
            primitiveReferenceDestroy(list, 0);
        }
        list = primitiveReferenceCreate(primitives.data(), uint32_t(primitives.size()));
        EXPECT_EQ(primitiveListSet(list), kOk);
        Shader* style = shaderCreate(kInterfaceClass, "photorealistic");
        const Status result = renderStyleExecute(style);
        shaderDestroy(style);
        return result;
    }
};

// A picture of four quarters: red at the top left, green at the top right,
// blue at the bottom left, white at the bottom right.
const std::vector<std::vector<Rgb>> kQuarters = {{kRed, kGreen}, {kBlue, kWhite}};

TEST_F(RayTextures, APictureLiesUprightThroughEachKindOfTextureSpace)
{
    const std::string file = pictureFile("quarters", kQuarters);
    Shader* image = shader(kColourClass, "wrapped image", {{"file name", Value::ofText(file.c_str())}});
    struct Probe {
        double at[3];
        double normal[3];
        double u, v;
        Rgb want;
    };
    struct Case {
        const char* prototype; // null: no texture space
        Args args;
        std::vector<Probe> probes;
    };
    const double s45 = std::sqrt(0.5);
    const std::vector<Case> cases = {
        // The primitive's u along s, v up the picture.
        {nullptr,
         {},
         {{{0, 0, 0}, {0, 0, 1}, 0.25, 0.75, kRed},
          {{0, 0, 0}, {0, 0, 1}, 0.75, 0.75, kGreen},
          {{0, 0, 0}, {0, 0, 1}, 0.25, 0.25, kBlue},
          {{0, 0, 0}, {0, 0, 1}, 1.75, 1.25, kWhite}}},
        {"uv",
         {{"u scale", Value::ofDFloat(0.5)}, {"v scale", Value::ofDFloat(0.5)}},
         {{{0, 0, 0}, {0, 0, 1}, 0.125, 0.375, kRed}, {{0, 0, 0}, {0, 0, 1}, 0.375, 0.125, kWhite}}},
        // Seen down the z axis: x to the right, y up; a picture 2 units wide.
        {"z plane",
         {{"scale", Value::ofDFloat(2)}},
         {{{0.5, -0.5, 0}, {0, 0, 1}, 0, 0, kRed},
          {{1.5, -0.5, 0}, {0, 0, 1}, 0, 0, kGreen},
          {{0.5, -1.5, 0}, {0, 0, 1}, 0, 0, kBlue},
          {{-0.5, 0.5, 0}, {0, 0, 1}, 0, 0, kWhite}}},
        {"x plane",
         {{"scale", Value::ofDFloat(2)}},
         {{{7, 0.5, -0.5}, {0, 0, 1}, 0, 0, kRed}, {{7, 1.5, -0.5}, {0, 0, 1}, 0, 0, kGreen}}},
        {"y plane",
         {{"scale", Value::ofDFloat(2)}},
         {{{0.5, 7, -1.5}, {0, 0, 1}, 0, 0, kBlue}, {{1.5, 7, -0.5}, {0, 0, 1}, 0, 0, kGreen}}},
        // The axis the normal runs along most.
        {"auto axis",
         {{"scale", Value::ofDFloat(2)}},
         {{{0.5, -0.5, 3}, {0.1, 0.2, -0.9}, 0, 0, kRed},
          {{5, 1.5, -0.5}, {-0.9, 0.3, 0.1}, 0, 0, kGreen},
          {{0.5, 5, -1.5}, {0.2, 0.8, 0.1}, 0, 0, kBlue}}},
        // Facing -y with z up: x runs right; 4 units wide, 2 high, the
        // top left corner at the origin.
        {"arbitrary plane",
         {{"origin", point(10, 0, 0)},
          {"normal vector", vector(0, -1, 0)},
          {"up", vector(0, 0, 1)},
          {"scale", Value::ofDFloat(4)},
          {"aspect ratio", Value::ofDFloat(0.5)}},
         {{{11, 3, -0.5}, {0, -1, 0}, 0, 0, kRed},
          {{13, 0, -0.5}, {0, -1, 0}, 0, 0, kGreen},
          {{11, 0, -1.5}, {0, -1, 0}, 0, 0, kBlue},
          {{13.5, 0, -1.5}, {0, -1, 0}, 0, 0, kWhite}}},
        // Half a turn about z across, 2 units down the axis from the origin.
        {"cylindrical",
         {{"origin", point(1, 0, 2)},
          {"centre point", point(0, 0, 0)},
          {"axis direction", vector(0, 0, 1)},
          {"scale around axis", Value::ofDFloat(0.5)},
          {"scale along axis", Value::ofDFloat(2)}},
         {{{s45, s45, 1.5}, {s45, s45, 0}, 0, 0, kRed},
          {{-s45, s45, 1.5}, {-s45, s45, 0}, 0, 0, kGreen},
          {{3 * s45, 3 * s45, 0.5}, {s45, s45, 0}, 0, 0, kBlue},
          {{-s45, s45, 0.5}, {-s45, s45, 0}, 0, 0, kWhite}}},
        // Longitude from the origin's meridian, latitude from half a turn
        // above the origin's.
        {"spherical",
         {{"origin", point(1, 0, 0)},
          {"centre point", point(0, 0, 0)},
          {"axis direction", vector(0, 0, 1)},
          {"latitude scale", Value::ofDFloat(0.5)},
          {"longitude scale", Value::ofDFloat(1)}},
         {{{0.5, 0.5, s45}, {0.5, 0.5, s45}, 0, 0, kRed},
          {{-0.5, 0.5, s45}, {-0.5, 0.5, s45}, 0, 0, kGreen},
          {{0.5, 0.5, -s45}, {0.5, 0.5, -s45}, 0, 0, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prototype != nullptr ? c.prototype : "no texture space");
        Shader* space = c.prototype != nullptr ? shader(kTextureSpaceClass, c.prototype, c.args) : nullptr;
        Primitive* p = floor(image, space);
        PatternSet patterns;
        const SurfacePattern* pattern = patterns.prepare(p);
        ASSERT_NE(pattern, nullptr);
        for (const Probe& probe : c.probes) {
            const Rgb got = colourAt(pattern, probe.at, probe.normal, probe.u, probe.v);
            EXPECT_TRUE(near(got, probe.want)) << probe.at[0] << "," << probe.at[1] << "," << probe.at[2]
                                               << ": " << show(got) << " for " << show(probe.want);
        }
    }
}

std::vector<std::string> gWarnings;
void keepWarning(uint32_t flags, int32_t, const char*, const char* text)
{
    if ((flags & kDiagnosticWarning) != 0) gWarnings.push_back(text);
}

TEST_F(RayTextures, AWrappedImageShowsThePictureItIsHandedAndItsColourWithoutOne)
{
    gWarnings.clear();
    Callback previous = nullptr;
    ASSERT_EQ(callbackSet(kDiagnosticsCallback, reinterpret_cast<Callback>(keepWarning), &previous), kOk);
    Shader* handed = shader(kColourClass, "wrapped image", {{"image", Value::ofPointer(picture(kQuarters))}});
    // A file that is not there leaves the shader's own colour.
    Shader* missing = shader(kColourClass, "wrapped image",
                             {{"file name", Value::ofText("/nonexistent/none.lwi")},
                              {"colour", Value::ofColour(0.0f, 0.0f, 1.0f)}});
    // Held at its edges when it does not repeat.
    Shader* once = shader(kColourClass, "wrapped image",
                          {{"image", Value::ofPointer(picture(kQuarters))}, {"repeat", Value::ofBoolean(0)}});
    const double at[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    PatternSet patterns;
    const SurfacePattern* a = patterns.prepare(floor(handed));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(near(colourAt(a, at, up, 0.75, 0.25), kWhite)) << show(colourAt(a, at, up, 0.75, 0.25));
    // A colour the same everywhere is left to the surface.
    EXPECT_EQ(patterns.prepare(floor(missing)), nullptr);
    const SurfacePattern* b = patterns.prepare(floor(once));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(near(colourAt(b, at, up, 1.75, 1.9), kGreen)) << show(colourAt(b, at, up, 1.75, 1.9));
    EXPECT_TRUE(near(colourAt(b, at, up, -0.5, -3.0), kBlue)) << show(colourAt(b, at, up, -0.5, -3.0));
    // Once over the primitive's u and v from 0 to 1, upright.
    EXPECT_TRUE(near(colourAt(b, at, up, 0.25, 0.75), kRed)) << show(colourAt(b, at, up, 0.25, 0.75));
    EXPECT_TRUE(near(colourAt(b, at, up, 0.75, 0.25), kWhite)) << show(colourAt(b, at, up, 0.75, 0.25));
    // A picture read from a file whose pixels were let go shows the file's,
    // and stays without its own.
    Image* released = imageRead(pictureFile("released", kQuarters).c_str());
    ASSERT_NE(released, nullptr);
    images.push_back(released);
    ASSERT_EQ(imageDeallocateData(released), kOk);
    const SurfacePattern* c = patterns.prepare(
        floor(shader(kColourClass, "wrapped image", {{"image", Value::ofPointer(released)}})));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(near(colourAt(c, at, up, 0.75, 0.75), kGreen)) << show(colourAt(c, at, up, 0.75, 0.75));
    EXPECT_EQ(imageBitsPerPixel(released), 0);
    // The missing picture is told of once for each shader that names it,
    // by its name.
    patterns.prepare(floor(
        shader(kColourClass, "wrapped image",
               {{"file name", Value::ofText("/nonexistent/none.lwi")}, {"repeat", Value::ofBoolean(0)}})));
    callbackSet(kDiagnosticsCallback, previous);
    ASSERT_EQ(gWarnings.size(), 2u);
    for (const std::string& warning : gWarnings)
        EXPECT_NE(warning.find("/nonexistent/none.lwi"), std::string::npos) << warning;
}

TEST_F(RayTextures, ProceduralPatternsFallWhereTheirCellsAre)
{
    struct Probe {
        double at[3];
        Rgb want;
    };
    struct Case {
        const char* prototype;
        Args args;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        // Cubes of side 2 shifted by 1 in x: the floor z = 0 shows the
        // cubes below it.
        {"checker",
         {{"colour", Value::ofColour(1, 0, 0)},
          {"checker colour", Value::ofColour(0, 0, 1)},
          {"scale", Value::ofDFloat(2)},
          {"offset", point(1, 0, 0)}},
         {{{1.5, 0.5, 0}, kBlue},
          {{0.5, 0.5, 0}, kRed},
          {{1.5, 2.5, 0}, kRed},
          {{1.5, 0.5, 2.5}, kBlue},
          {{-0.5, -0.5, 0}, kBlue},
          // So far out every whole number is even: the cell is told
          // without converting the coordinate.
          {{1e300, 0.5, 0}, kBlue}}},
        // A quarter of the colour over the base colour, everywhere.
        {"blend",
         {{"colour", Value::ofColour(1, 0, 0)},
          {"base colour", Value::ofColour(0, 0, 1)},
          {"blend", Value::ofSFloat(0.25f)}},
         {{{0, 0, 0}, {64, 0, 191}}, {{7, -3, 0}, {64, 0, 191}}}},
    };
    const double up[3] = {0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prototype);
        PatternSet patterns;
        const SurfacePattern* pattern = patterns.prepare(floor(shader(kColourClass, c.prototype, c.args)));
        ASSERT_NE(pattern, nullptr);
        for (const Probe& probe : c.probes) {
            const Rgb got = colourAt(pattern, probe.at, up);
            EXPECT_TRUE(near(got, probe.want))
                << probe.at[0] << "," << probe.at[1] << "," << probe.at[2] << ": " << show(got);
        }
    }
    // Through texture coordinates: the wrapped chequer's squares and the
    // grid's lines.
    PatternSet patterns;
    const SurfacePattern* chequer = patterns.prepare(
        floor(shader(kColourClass, "wrapped checker",
                     {{"colour", Value::ofColour(0, 1, 0)}, {"scale", Value::ofDFloat(0.5)}})));
    const SurfacePattern* grid =
        patterns.prepare(floor(shader(kColourClass, "wrapped grid",
                                      {{"grid colour", Value::ofColour(0, 0, 0)},
                                       {"background colour", Value::ofColour(1, 1, 1)},
                                       {"grid size", Value::ofDFloat(0.25)}})));
    ASSERT_NE(chequer, nullptr);
    ASSERT_NE(grid, nullptr);
    const double at[3] = {0, 0, 0};
    struct Uv {
        double u, v;
        Rgb chequer, grid;
    };
    // t runs down: v = -0.1 is t = 0.1.
    const Uv uvs[] = {{0.25, -0.25, kGreen, kWhite},
                      {0.75, -0.25, kBlack, kWhite},
                      {0.75, -0.75, kGreen, kWhite},
                      {0.1, -0.5, kBlack, kBlack},
                      {0.5, -0.1, kBlack, kBlack}};
    for (const Uv& uv : uvs) {
        SCOPED_TRACE(std::to_string(uv.u) + "," + std::to_string(uv.v));
        EXPECT_TRUE(near(colourAt(chequer, at, up, uv.u, uv.v), uv.chequer))
            << show(colourAt(chequer, at, up, uv.u, uv.v));
        EXPECT_TRUE(near(colourAt(grid, at, up, uv.u, uv.v), uv.grid))
            << show(colourAt(grid, at, up, uv.u, uv.v));
    }
}

// A decal as the program builds one: an outer decal shader whose coverage
// is the crop, holding an inner one whose coverage is the mask and whose
// colour is the logo, both over the material's colour and mapped by the
// decal's texture space.
TEST_F(RayTextures, ADecalShowsItsLogoThroughItsMaskInsideItsCropOnly)
{
    // A plane decal 1 unit square with its top left corner at (-1.5, 1.5).
    auto space = [&] {
        return shader(kTextureSpaceClass, "arbitrary plane",
                      {{"origin", point(-1.5, 1.5, 0)},
                       {"normal vector", vector(0, 0, 1)},
                       {"up", vector(0, 1, 0)},
                       {"scale", Value::ofDFloat(1)},
                       {"aspect ratio", Value::ofDFloat(1)}});
    };
    // Red on the left half, blue on the right.
    const std::string logoFile = pictureFile("logo", {{kRed, kBlue}});
    // The mask hides the logo's bottom half.
    const std::string maskFile = pictureFile("mask", {{kWhite}, {kBlack}});
    struct Case {
        const char* name;
        const char* mask; // transparency prototype of the mask
        double fuzz;
        std::vector<std::pair<std::vector<double>, Rgb>> probes; // (x, y), colour
    };
    const Rgb grey = {128, 128, 128};
    const std::vector<Case> cases = {
        {"no mask",
         "none",
         0.0,
         {{{-1.25, 1.25}, kRed},
          {{-0.75, 0.75}, kBlue},
          // Where the logo would repeat beyond the crop, the base shows.
          {{-0.25, 1.25}, grey},
          {{-1.25, 0.25}, grey},
          {{-1.75, 1.25}, grey},
          {{-1.25, 1.75}, grey}}},
        {"a stencil",
         "wrapped mask",
         0.0,
         {{{-1.25, 1.25}, kRed}, {{-1.25, 0.75}, grey}, {{-0.75, 0.75}, grey}, {{-0.25, 1.25}, grey}}},
        // A fuzz of 0.5 fades the crop over the outer half of each side.
        {"a fuzzy crop", "none", 0.5, {{{-1.0, 1.0}, kBlue}, {{-1.125, 1.0}, {223, 32, 32}}}},
        // A factor mask of 0.25: the logo a quarter opaque.
        {"a factor mask", "plain", 0.0, {{{-1.25, 1.25}, {160, 96, 96}}, {{-0.25, 1.25}, grey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shader* base = shader(kColourClass, "plain",
                              {{"colour", Value::ofColour(128 / 255.0f, 128 / 255.0f, 128 / 255.0f)}});
        Args maskArgs;
        if (std::string(c.mask) == "wrapped mask")
            maskArgs = {{"file name", Value::ofText(maskFile.c_str())}};
        if (std::string(c.mask) == "plain") maskArgs = {{"colour", Value::ofColour(0.25f, 0.25f, 0.25f)}};
        Shader* mask = shader(kTransparencyClass, c.mask, maskArgs);
        Shader* crop =
            shader(kTransparencyClass, "wrapped square",
                   {{"s fuzz", Value::ofSFloat(float(c.fuzz))}, {"t fuzz", Value::ofSFloat(float(c.fuzz))}});
        Shader* logo =
            shader(kColourClass, "wrapped image", {{"file name", Value::ofText(logoFile.c_str())}});
        Shader* inner = shaderCreate(kColourClass, "decal");
        Shader* outer = shader(kColourClass, "decal", {});
        ASSERT_NE(inner, nullptr);
        // The decal shaders take their own copies of what they are given.
        EXPECT_EQ(shaderSetArg(inner, "decal colour", Value::ofShader(shaderCopy(logo))), kOk);
        EXPECT_EQ(shaderSetArg(inner, "decal transparency", Value::ofShader(shaderCopy(mask))), kOk);
        EXPECT_EQ(shaderSetArg(inner, "decal texture space", Value::ofShader(shaderCopy(space()))), kOk);
        EXPECT_EQ(shaderSetArg(inner, "base colour", Value::ofShader(shaderCopy(base))), kOk);
        EXPECT_EQ(shaderSetArg(outer, "decal colour", Value::ofShader(inner)), kOk);
        EXPECT_EQ(shaderSetArg(outer, "decal transparency", Value::ofShader(shaderCopy(crop))), kOk);
        EXPECT_EQ(shaderSetArg(outer, "decal texture space", Value::ofShader(shaderCopy(space()))), kOk);
        EXPECT_EQ(shaderSetArg(outer, "base colour", Value::ofShader(shaderCopy(base))), kOk);
        PatternSet patterns;
        const SurfacePattern* pattern = patterns.prepare(floor(outer));
        ASSERT_NE(pattern, nullptr);
        const double up[3] = {0, 0, 1};
        for (const auto& [xy, want] : c.probes) {
            const double at[3] = {xy[0], xy[1], 0};
            const Rgb got = colourAt(pattern, at, up);
            EXPECT_TRUE(near(got, want))
                << xy[0] << "," << xy[1] << ": " << show(got) << " for " << show(want);
        }
    }
}

TEST_F(RayTextures, AChequeredFloorShowsItsSquaresAndTheDecalInsideItsCrop)
{
    // A chequer picture: black at the top left and the bottom right. Through
    // an "auto axis" space of scale 2 the floor shows squares of 1 unit,
    // black where floor(x) + floor(-y) is even.
    const std::string chequerFile = pictureFile("chequer", {{kBlack, kWhite}, {kWhite, kBlack}});
    Shader* chequer =
        shader(kColourClass, "wrapped image", {{"file name", Value::ofText(chequerFile.c_str())}});
    Shader* axis = shader(kTextureSpaceClass, "auto axis", {{"scale", Value::ofDFloat(2)}});
    floor(chequer, axis);
    struct Pixel {
        int x, y;
        Rgb want;
    };
    const Pixel squares[] = {{20, 12, kWhite}, {20, 20, kBlack}, {12, 20, kWhite},
                             {12, 12, kBlack}, {28, 20, kWhite}, {28, 28, kBlack}};
    ASSERT_EQ(renderFloor(), kOk);
    for (const Pixel& p : squares)
        EXPECT_TRUE(near(pixel(p.x, p.y), p.want)) << p.x << "," << p.y << ": " << show(pixel(p.x, p.y));

    // The same floor with a decal over the chequer: a unit square with its
    // top left corner at (-1.5, 1.5), red on its left half and blue on its
    // right, cropped to the square.
    const std::string logoFile = pictureFile("floor-logo", {{kRed, kBlue}});
    auto plane = [&] {
        return shader(
            kTextureSpaceClass, "arbitrary plane",
            {{"origin", point(-1.5, 1.5, 0)}, {"normal vector", vector(0, 0, 1)}, {"up", vector(0, 1, 0)}});
    };
    Shader* inner = shaderCreate(kColourClass, "decal");
    Shader* outer = shader(kColourClass, "decal", {});
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(
        shaderSetArg(inner, "decal colour",
                     Value::ofShader(shaderCopy(shader(kColourClass, "wrapped image",
                                                       {{"file name", Value::ofText(logoFile.c_str())}})))),
        kOk);
    EXPECT_EQ(shaderSetArg(inner, "decal texture space", Value::ofShader(shaderCopy(plane()))), kOk);
    EXPECT_EQ(shaderSetArg(inner, "base colour", Value::ofShader(shaderCopy(chequer))), kOk);
    EXPECT_EQ(shaderSetArg(outer, "decal colour", Value::ofShader(inner)), kOk);
    EXPECT_EQ(shaderSetArg(outer, "decal transparency",
                           Value::ofShader(shaderCopy(shader(kTransparencyClass, "wrapped square", {})))),
              kOk);
    EXPECT_EQ(shaderSetArg(outer, "decal texture space", Value::ofShader(shaderCopy(plane()))), kOk);
    EXPECT_EQ(shaderSetArg(outer, "base colour", Value::ofShader(shaderCopy(chequer))), kOk);
    primitiveDestroy(primitives.back());
    primitives.pop_back();
    floor(outer, axis);
    ASSERT_EQ(renderFloor(), kOk);
    const Pixel decal[] = {
        {7, 7, kRed},
        {10, 10, kBlue},
        // Beyond the crop the chequer shows, also where the logo repeats.
        {1, 7, kBlack},
        {13, 7, kWhite},
        {7, 13, kWhite},
        {7, 1, kBlack},
        // Away from the decal the squares are as before.
        {20, 20, kBlack},
        {28, 20, kWhite},
    };
    for (const Pixel& p : decal)
        EXPECT_TRUE(near(pixel(p.x, p.y), p.want)) << p.x << "," << p.y << ": " << show(pixel(p.x, p.y));
}

} // namespace

namespace {

TEST_F(RayTextures, PrimitivesOfOneMaterialKeepTheirOwnTextureSpaces)
{
    // One chequer material on two halves of the floor: squares of 1 unit on
    // the left, of 4 units on the right.
    const std::string chequerFile = pictureFile("halves", {{kBlack, kWhite}, {kWhite, kBlack}});
    Shader* chequer =
        shader(kColourClass, "wrapped image", {{"file name", Value::ofText(chequerFile.c_str())}});
    floor(chequer, shader(kTextureSpaceClass, "z plane", {{"scale", Value::ofDFloat(2)}}), -2, 0);
    Primitive* right = floor(chequer, nullptr, 0, 2);
    ASSERT_EQ(primitiveSetMaterial(right, materials.front()), kOk);
    ASSERT_EQ(primitiveSetTextureSpace(
                  right, shader(kTextureSpaceClass, "z plane", {{"scale", Value::ofDFloat(8)}})),
              kOk);
    ASSERT_EQ(renderFloor(), kOk);
    EXPECT_TRUE(near(pixel(12, 20), kWhite)) << show(pixel(12, 20));
    EXPECT_TRUE(near(pixel(12, 12), kBlack)) << show(pixel(12, 12));
    // (1.56, -0.56): the first square of the larger ones, not the second of
    // the smaller.
    EXPECT_TRUE(near(pixel(28, 20), kBlack)) << show(pixel(28, 20));
}

} // namespace

namespace {

TEST_F(RayTextures, ADecalsReflectanceShowsInsideItsCropAndMaskOverTheBaseReflectance)
{
    // A white floor lit from straight above at half strength: of the base
    // reflectance, matte with a diffuse factor of 0.5, it shows a quarter
    // of its colour; where the decal's reflectance shows, "constant", all
    // of it.
    lights = shaderListCreate();
    ASSERT_EQ(lightListSet(lights), kOk);
    ASSERT_EQ(shaderListAppend(lights, shader(kLightClass, "distant",
                                              {{"location", point(0, 0, 5)},
                                               {"to", point(0, 0, 0)},
                                               {"intensity", Value::ofSFloat(0.5f)}})),
              kOk);
    Primitive* p = floor(shader(kColourClass, "plain", {{"colour", Value::ofColour(1, 1, 1)}}));
    // The decal square of the other tests, from (-1.5, 1.5) to (-0.5, 0.5);
    // its mask covers the left half of it.
    const std::string maskFile = pictureFile("reflectance-mask", {{kWhite, kBlack}});
    auto plane = [&] {
        return shaderCopy(shader(
            kTextureSpaceClass, "arbitrary plane",
            {{"origin", point(-1.5, 1.5, 0)}, {"normal vector", vector(0, 0, 1)}, {"up", vector(0, 1, 0)}}));
    };
    // As a material with a decal holds it: the crop chooses between the
    // base reflectance and an inner choice, whose mask chooses the decal's
    // reflectance and has no base of its own.
    Shader* inner = shaderCreate(kReflectanceClass, "decal");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(
        shaderSetArg(inner, "selector",
                     Value::ofShader(shaderCopy(shader(kTransparencyClass, "wrapped mask",
                                                       {{"file name", Value::ofText(maskFile.c_str())}})))),
        kOk);
    EXPECT_EQ(shaderSetArg(inner, "decal reflectance",
                           Value::ofShader(shaderCopy(shader(kReflectanceClass, "constant", {})))),
              kOk);
    Shader* outer = shader(kReflectanceClass, "decal", {});
    EXPECT_EQ(shaderSetArg(outer, "selector",
                           Value::ofShader(shaderCopy(shader(kTransparencyClass, "wrapped square", {})))),
              kOk);
    EXPECT_EQ(shaderSetArg(outer, "decal texture space", Value::ofShader(plane())), kOk);
    EXPECT_EQ(shaderSetArg(outer, "base reflectance",
                           Value::ofShader(shaderCopy(shader(kReflectanceClass, "matte",
                                                             {{"diffuse factor", Value::ofSFloat(0.5f)}})))),
              kOk);
    EXPECT_EQ(shaderSetArg(outer, "decal reflectance", Value::ofShader(inner)), kOk);
    ASSERT_EQ(materialSetShader(materials.back(), outer), kOk);
    ASSERT_EQ(primitiveSetMaterial(p, materials.back()), kOk);
    ASSERT_EQ(renderFloor(), kOk);
    const Rgb lit = {64, 64, 64};
    struct Pixel {
        int x, y;
        Rgb want;
    };
    const Pixel pixels[] = {
        {5, 7, kWhite}, {6, 10, kWhite}, // inside the crop and the mask
        {10, 7, lit},                    // inside the crop, outside the mask
        {1, 7, lit},    {13, 7, lit},    {7, 1, lit}, {7, 13, lit}, {20, 20, lit},
    };
    for (const Pixel& px : pixels)
        EXPECT_TRUE(near(pixel(px.x, px.y), px.want))
            << px.x << "," << px.y << ": " << show(pixel(px.x, px.y));
}

} // namespace

namespace {

// A noise that stands still at its highest.
double highNoise(double, double, double)
{
    return 1.0;
}

TEST_F(RayTextures, MarbleAndWoodLayTheirBandsWhereTheNoiseBendsThem)
{
    const Args marble = {{"colour", Value::ofColour(1, 1, 1)},
                         {"vein colour", Value::ofColour(0, 0, 0)},
                         {"scale", Value::ofDFloat(2)},
                         {"turbulence", Value::ofUInt32(4)},
                         {"octaves", Value::ofInt32(1)}};
    const Args wood = {{"colour", Value::ofColour(1, 1, 1)},
                       {"grain colour", Value::ofColour(0, 0, 0)},
                       {"scale", Value::ofDFloat(1)},
                       {"fuzz", Value::ofSFloat(0.25f)}};
    struct Case {
        const char* prototype;
        const Args* args;
        PatternNoise noise;
        double x, y;
        Rgb want;
    };
    const Case cases[] = {
        // Without noise: veins at each 2 units across x, white halfway.
        {"marble", &marble, nullptr, 0.0, 5.0, kBlack},
        {"marble", &marble, nullptr, 4.0, -3.0, kBlack},
        {"marble", &marble, nullptr, 1.0, 0.0, kWhite},
        // Noise of 0.5 moves them by a quarter of the turbulence: half a
        // unit of the pattern, one of the model.
        {"marble", &marble, highNoise, 1.0, 5.0, kBlack},
        {"marble", &marble, highNoise, 0.0, 0.0, kWhite},
        // Rings about z a unit apart, the grain halfway between.
        {"wood", &wood, nullptr, 0.5, 0.0, kBlack},
        {"wood", &wood, nullptr, 0.0, 1.5, kBlack},
        {"wood", &wood, nullptr, 0.6, 0.8, kWhite},
        {"wood", &wood, nullptr, 0.75, 0.0, {128, 128, 128}},
        // The fuzz's share of the noise moves them out by a quarter.
        {"wood", &wood, highNoise, 0.25, 0.0, kBlack},
        {"wood", &wood, highNoise, 0.75, 0.0, kWhite},
    };
    const double up[3] = {0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prototype) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                     (c.noise != nullptr ? " with noise" : ""));
        setPatternNoise(c.noise);
        PatternSet patterns;
        const SurfacePattern* pattern = patterns.prepare(floor(shader(kColourClass, c.prototype, *c.args)));
        ASSERT_NE(pattern, nullptr);
        const double at[3] = {c.x, c.y, 0.0};
        const Rgb got = colourAt(pattern, at, up);
        EXPECT_TRUE(near(got, c.want)) << show(got);
    }
    setPatternNoise(nullptr);
}

} // namespace

namespace {

TEST_F(RayTextures, SolidPatternsStandInTheFrameOfTheirTextureSpace)
{
    // Cubes of 1 unit: red where the whole numbers of x, y and z add up to
    // an even one. On the floor z lies just below 0.
    const Args chequer = {{"colour", Value::ofColour(1, 0, 0)}, {"checker colour", Value::ofColour(0, 0, 1)}};
    struct Case {
        const char* space; // null: none
        Args args;
        double x, y;
        Rgb want;
    };
    const std::vector<Case> cases = {
        {nullptr, {}, 1.25, 0.5, kRed},
        // The axis kinds scale the cubes: 2 units.
        {"auto axis", {{"scale", Value::ofDFloat(2)}}, 1.25, 0.5, kBlue},
        {"z plane", {{"scale", Value::ofDFloat(2)}}, 2.5, 0.5, kRed},
        // A plane moves them to its origin and turns them to its axes: x
        // from 0.5, y down the plane's up (x here).
        {"arbitrary plane", {{"origin", point(0.5, 0, 0)}}, 1.25, 0.5, kBlue},
        {"arbitrary plane", {{"origin", point(0, 0, 0)}, {"up", vector(1, 0, 0)}}, 0.5, 1.25, kBlue},
    };
    const double up[3] = {0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.space != nullptr ? c.space : "no space") + " at " + std::to_string(c.x) +
                     "," + std::to_string(c.y));
        Shader* space = c.space != nullptr ? shader(kTextureSpaceClass, c.space, c.args) : nullptr;
        PatternSet patterns;
        const SurfacePattern* pattern =
            patterns.prepare(floor(shader(kColourClass, "checker", chequer), space));
        ASSERT_NE(pattern, nullptr);
        const double at[3] = {c.x, c.y, 0.0};
        const Rgb got = colourAt(pattern, at, up);
        EXPECT_TRUE(near(got, c.want)) << show(got);
    }
}

} // namespace
