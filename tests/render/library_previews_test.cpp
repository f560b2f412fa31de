// Library entry previews: the render of an entry's preview scene into its
// BMP in "kxi" and the read back, a named ready image, entries that allow
// no image, deleting the preview file, and the older run-length "kxi"
// files cut at their 64 x 64 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/draw_records.h"
#include "library_testing.h"
#include "platform/quartz.h"
#include "render/material_spec.h"
#include "render/render_image.h"
#include "render/render_spec.h"
#include "render/render_spec_db.h"
#include "render/scene_specs.h"
#include "render_engine/render_engine.h"
#include "render_testing.h"
#include "support/log_capture.h"

using namespace library_testing;
using namespace render_testing;

namespace {

void putLength(std::vector<uint8_t>& out, int32_t length)
{
    const auto u = uint32_t(length);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(u >> shift));
}

std::vector<uint8_t> runs(int pairs, uint8_t count, uint8_t value)
{
    std::vector<uint8_t> block;
    for (int i = 0; i < pairs; ++i) {
        block.push_back(count);
        block.push_back(value);
    }
    return block;
}

// A file of three blocks; plain blocks get negative lengths.
std::vector<uint8_t> kxi(const std::vector<std::vector<uint8_t>>& blocks, const std::vector<bool>& plain)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < blocks.size(); ++i) {
        putLength(out, plain[i] ? -int32_t(blocks[i].size()) : int32_t(blocks[i].size()));
        out.insert(out.end(), blocks[i].begin(), blocks[i].end());
    }
    return out;
}

class LibraryPreviews : public testing::Test {
protected:
    void SetUp() override
    {
        // The BMP writer and the picture reader, as the application's start
        // installs them.
        RND2_InstallImageWriters();
        RND2_InstallImageReader();
    }

    LibraryHome library;
    ShaderModes modes{Mode::Library};

    std::string entryFile(const std::string& name, const std::string& sections)
    {
        const std::string path = library.installed(name);
        writeFile(path, "[Info]\nCategory=Test\nName=" + name.substr(0, name.find('.')) + "\n" + sections);
        return path;
    }
};

} // namespace

TEST(KxiPreviewFiles, RunsAreCutAtSixtyFourBySixtyFourPixels)
{
    const std::vector<uint8_t> plain(4096, 7);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool read;
        uint8_t red, green, blue;  // the last pixel of each plane
    };
    std::vector<uint8_t> longBlock = kxi({runs(2500, 1, 1), {}, {}}, {false, false, false});
    std::vector<uint8_t> cut = kxi({runs(2500, 1, 1), {}, {}}, {false, false, false});
    cut.resize(cut.size() - 10);
    std::vector<uint8_t> huge;
    putLength(huge, INT_MIN);
    const Case cases[] = {
        {"runs past the last pixel", kxi({runs(20, 255, 10), plain, {}}, {false, true, false}), true, 10, 7, 0},
        {"plain bytes and short runs", kxi({plain, runs(16, 255, 3), runs(1, 9, 4)}, {true, false, false}), true, 7,
         0, 0},
        {"a block longer than 4096 bytes", longBlock, false, 0, 0, 0},
        {"a file that ends inside a block", cut, false, 0, 0, 0},
        {"the most negative length", huge, false, 0, 0, 0},
        {"nothing", {}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::vector<uint8_t>, 3> planes;
        ASSERT_EQ(RENSPEC_DecodeKxi(c.file.data(), c.file.size(), planes), c.read);
        if (!c.read) continue;
        for (const auto& p : planes) ASSERT_EQ(p.size(), 4096u);
        EXPECT_EQ(planes[0].back(), c.red);
        EXPECT_EQ(planes[1].back(), c.green);
        EXPECT_EQ(planes[2].back(), c.blue);
    }
    std::array<std::vector<uint8_t>, 3> planes;
    const std::vector<uint8_t> mixed = kxi({plain, runs(16, 255, 3), runs(1, 9, 4)}, {true, false, false});
    ASSERT_TRUE(RENSPEC_DecodeKxi(mixed.data(), mixed.size(), planes));
    EXPECT_EQ(planes[2][8], 4);
    EXPECT_EQ(planes[2][9], 0) << "the pixels past the block's runs";
}

TEST_F(LibraryPreviews, AnOldKxiFileBecomesAPicture)
{
    const std::string path = library.installed("kxi/TestOld.kxi");
    const std::vector<uint8_t> file = kxi({runs(20, 255, 200), runs(20, 255, 100), runs(20, 255, 50)}, {false, false, false});
    writeFile(path, std::string(file.begin(), file.end()));
    qozRenderSpec spec(11, entryFile("Old.ini", "").c_str(), nullptr);
    PictureData* picture = spec._ReadImgFile(path.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Q2D_PictureWidth(picture), 63);
    Q2D_KillPicture(picture);
    writeFile(path, "short");
    EXPECT_EQ(spec._ReadImgFile(path.c_str()), nullptr);
    EXPECT_EQ(spec._ReadImgFile((path + ".none").c_str()), nullptr);
}

// With no "Preview" section: the unit box before the grey graduated
// background at 64 x 64, written inside the kind's folder and read back;
// the file is deleted once, then there is none to delete.
TEST_F(LibraryPreviews, AnEntryRendersItsPreviewIntoItsKxiFolderAndReadsItBack)
{
    qozRenderSpec spec(11, entryFile("Box.ini", "").c_str(), nullptr);
    ASSERT_NE(spec.IsValidSpec(), 0);
    const std::string target = spec._MakeFileNameForWriting("bmp", "kxi", nullptr, nullptr, 0);
    EXPECT_EQ(target.rfind(library.home.path(), 0), 0u) << target;
    {
        testing_support::LogCapture log;
        EXPECT_EQ(spec._GenPreviewImg(nullptr), 1) << log.all();
    }
    qozRenderImage* image = spec.GetPreviewImg(nullptr, 1);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsValid());
    EXPECT_EQ(image->Width(), 64u);
    EXPECT_EQ(image->Height(), 64u);
    EXPECT_TRUE(std::ifstream(target).good());
    RGB8 corner{}, top{}, centre{};
    ASSERT_EQ(image->GetRGB(1, 62, corner), 1);
    ASSERT_EQ(image->GetRGB(1, 1, top), 1);
    ASSERT_EQ(image->GetRGB(32, 32, centre), 1);
    // The graduated background runs from 222 at the bottom to 148 at the top.
    EXPECT_NEAR(corner.red, 222, 8);
    EXPECT_NEAR(top.red, 148, 8);
    EXPECT_EQ(corner.red, corner.blue);
    EXPECT_GT(std::abs(int(centre.red) - int(corner.red)) + std::abs(int(centre.red) - int(top.red)), 20)
        << "the box in the middle";

    // A second entry of the same file reads the picture without a render.
    qozRenderSpec again(11, spec.GetPath(), nullptr);
    EXPECT_NE(again.GetPreviewPict(nullptr, 0), nullptr);
    EXPECT_EQ(spec.ClrPreviewImg(), 0);
    EXPECT_FALSE(std::ifstream(target).good());
    EXPECT_NE(spec.ClrPreviewImg(), 0) << "no file to delete";
    EXPECT_TRUE(spec.GetPreviewImg(nullptr, 0)->IsValid()) << "the image in memory stays";
}

TEST_F(LibraryPreviews, ANamedImageOrAnEntryWithoutImagesRendersNothing)
{
    // The named image exists only in "kxi" beside the spec file.
    qozRenderImage own(8, 8);
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x) own.SetRGB(x, y, RGB8{10, 200, 30});
    const std::string kxiFolder = library.installed("kxi/");
    ASSERT_EQ(own.SaveToFile((kxiFolder + "Own.lwi").c_str()), 0);
    const std::string path = entryFile("Named.ini", "[Preview]\nImgFile=Own.lwi\n");
    qozRenderSpec named(11, path.c_str(), nullptr);
    qozRenderImage* image = named.GetPreviewImg(nullptr, 0);
    ASSERT_TRUE(image->IsValid());
    EXPECT_EQ(image->Width(), 8u);
    RGB8 pixel{};
    image->GetRGB(3, 3, pixel);
    EXPECT_EQ(pixel.green, 200);
    // Once looked up, the key is not read again.
    writeFile(path, "[Info]\nCategory=Test\nName=Named\n[Preview]\nImgFile=Other.lwi\n");
    EXPECT_EQ(named.GetPreviewImg(nullptr, 0)->Width(), 8u);
    EXPECT_FALSE(std::ifstream(named._MakeFileNameForWriting("bmp", "kxi", nullptr, nullptr, 0)).good())
        << "nothing rendered";

    qozRenderSpec refused(11, entryFile("NoImg.ini", "[Preview]\nImgAllowed=FALSE\n").c_str(), nullptr);
    ASSERT_EQ(refused.ImgAllowed(), 0);
    EXPECT_FALSE(refused.GetPreviewImg(nullptr, 1)->IsValid());
    EXPECT_FALSE(std::ifstream(refused._MakeFileNameForWriting("bmp", "kxi", nullptr, nullptr, 0)).good());
}

namespace {

// The pixels of an entry's freshly rendered preview, row after row.
std::vector<RGB8> renderedPreview(const std::string& path)
{
    qozRenderSpec spec(11, path.c_str(), nullptr);
    std::vector<RGB8> pixels;
    const qozRenderImage* image = spec.GetPreviewImg(nullptr, 1);
    if (image == nullptr || !image->IsValid()) return pixels;
    for (unsigned y = 0; y < image->Height(); ++y)
        for (unsigned x = 0; x < image->Width(); ++x) {
            RGB8 p{};
            image->GetRGB(x, y, p);
            pixels.push_back(p);
        }
    return pixels;
}

} // namespace

// A field of view of 0 or below is the built-in one of the projection.
TEST_F(LibraryPreviews, AFieldOfViewNotAboveZeroIsTheProjectionsOwn)
{
    struct Case {
        const char* name;
        const char* preview;
        const char* sameAs;
        bool same;
    };
    const Case cases[] = {
        {"0, orthographic", "CameraFOV=0\n", "CameraFOV=1.6\n", true},
        {"negative, orthographic", "CameraFOV=-2\n", "CameraFOV=1.6\n", true},
        {"its own, orthographic", "CameraFOV=3.2\n", "CameraFOV=1.6\n", false},
        {"0, perspective", "ProjectAsOrtho=FALSE\nCameraFOV=0\n", "ProjectAsOrtho=FALSE\nCameraFOV=6.25\n", true},
        {"negative, perspective", "ProjectAsOrtho=FALSE\nCameraFOV=-1\n", "ProjectAsOrtho=FALSE\nCameraFOV=6.25\n",
         true},
        {"its own, perspective", "ProjectAsOrtho=FALSE\nCameraFOV=12\n", "ProjectAsOrtho=FALSE\nCameraFOV=6.25\n",
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RGB8> shown =
            renderedPreview(entryFile("Fov" + std::to_string(n++) + ".ini", std::string("[Preview]\n") + c.preview));
        const std::vector<RGB8> reference =
            renderedPreview(entryFile("Fov" + std::to_string(n++) + ".ini", std::string("[Preview]\n") + c.sameAs));
        ASSERT_EQ(shown.size(), 64u * 64u);
        ASSERT_EQ(reference.size(), shown.size());
        EXPECT_EQ(shown == reference, c.same);
    }
}

// A decal entry's preview shows its decal on the slab seen from above; the
// decal's layer leaves the preview's material with the render.
TEST_F(LibraryPreviews, ADecalEntryRendersItsDecalAndTakesItOffAfterwards)
{
    const std::string path = library.install + "PhotoRender/Decals/Logo.ini";
    // The object keeps the default material: no material file is named.
    writeFile(path, "[Info]\nCategory=Test\nName=Logo\n[Preview]\nShape=FLAT\nGeomKXMFile=\n"
                    "[DecalPreview]\nWidth=0.5\nHeight=0.5\nLocation=0.5,0.5,1\n");
    qozDecalSpec spec(path.c_str());
    testing_support::LogCapture log;
    EXPECT_EQ(spec._GenPreviewImg(nullptr), 1) << log.all();
    EXPECT_EQ(spec.PreviewDecal(), nullptr);
    qozRenderImage* image = spec.GetPreviewImg(nullptr, 0);
    ASSERT_TRUE(image->IsValid());
    EXPECT_EQ(image->Width(), 64u);
}

namespace {

// A kind of library entry: its database and how many entries it holds at
// the least.
struct LibraryKind {
    const char* name;
    std::unique_ptr<qozRenderSpecDB> db;
    size_t atLeast;
};

// Checks that each kind holds its least number of entries and visits each
// entry, stopping at the first fatal failure.
template <size_t N, class Visit>
void eachEntry(LibraryKind (&kinds)[N], Visit visit)
{
    for (LibraryKind& c : kinds) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.db->Count(), c.atLeast);
        for (unsigned i = 0; i < c.db->Count(); ++i) {
            qozRenderSpec* entry = c.db->Spec(i);
            SCOPED_TRACE(entry->FullName());
            visit(entry);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace

// The shipped backgrounds, foregrounds and environment maps load as entries
// of their kinds and render their previews: a background entry behind the
// box shows its own colours, the bottom of the evening sky warm, its top
// blue.
TEST_F(LibraryPreviews, TheShippedSceneEntriesRenderTheirPreviews)
{
    LibraryHome shipped(true);
    LibraryKind cases[] = {
        {"backgrounds", std::make_unique<qozBackgroundSpecDB>(1), 2},
        {"foregrounds", std::make_unique<qozForegroundSpecDB>(1), 1},
        {"environment maps", std::make_unique<qozEnvMapSpecDB>(1), 1},
    };
    eachEntry(cases, [](qozRenderSpec* entry) {
        const qozRenderImage* image = entry->GetPreviewImg(nullptr, 1);
        ASSERT_TRUE(image->IsValid());
        EXPECT_EQ(image->Width(), 64u);
        EXPECT_EQ(entry->ClrPreviewImg(), 0) << "the file rendered is deleted again";
    });
    if (HasFatalFailure()) return;
    qozRenderSpec* evening = cases[0].db->FindSpec("Skies", "Evening Graduated");
    ASSERT_NE(evening, nullptr);
    const qozRenderImage* image = evening->GetPreviewImg(nullptr, 1);
    ASSERT_TRUE(image->IsValid());
    RGB8 bottom{}, top{};
    image->GetRGB(1, 62, bottom);
    image->GetRGB(1, 1, top);
    EXPECT_GT(bottom.red, bottom.blue);
    EXPECT_GT(top.blue, top.red);
    evening->ClrPreviewImg();
}

namespace {

int brightness(const RGB8& c) { return (int(c.red) + int(c.green) + int(c.blue)) / 3; }

}  // namespace

// The shipped preview lights shade the three faces of the preview box that
// the camera sees each differently: the top brightest, the side facing +x
// next, the one facing +y darkest, so that an entry's box reads as a solid.
TEST_F(LibraryPreviews, TheShippedPreviewLightsShadeTheBoxsThreeFacesApart)
{
    LibraryHome shipped(true);
    qozMaterialSpec plain(shipped.installed("MiscPlain.kxm").c_str());
    ASSERT_NE(plain.IsValidSpec(), 0);
    const qozRenderImage* image = plain.GetPreviewImg(nullptr, 1);
    ASSERT_TRUE(image != nullptr && image->IsValid());
    // Seen from (10, 10, 7): the top face above the middle, the face of +x
    // on the left below it, the face of +y on the right.
    RGB8 top{}, x{}, y{};
    image->GetRGB(32, 12, top);
    image->GetRGB(18, 40, x);
    image->GetRGB(46, 40, y);
    EXPECT_GE(brightness(top) - brightness(x), 10);
    EXPECT_GE(brightness(x) - brightness(y), 10);
    plain.ClrPreviewImg();
}

// The shipped metals and glasses preview as ray-traced spheres over a
// floor: their highlights stand out of the shading, where a box rendered
// without reflections showed flat dark faces.
TEST_F(LibraryPreviews, TheShippedMetalsAndGlassesPreviewWithTheirHighlights)
{
    LibraryHome shipped(true);
    for (const char* name :
         {"MetalsChrome", "MetalsGold", "MetalsBrushedSteel", "GlassClear", "GlassTintedGreen"}) {
        SCOPED_TRACE(name);
        qozMaterialSpec material(shipped.installed(std::string(name) + ".kxm").c_str());
        ASSERT_NE(material.IsValidSpec(), 0);
        const qozRenderImage* image = material.GetPreviewImg(nullptr, 1);
        ASSERT_TRUE(image != nullptr && image->IsValid());
        // The middle 32 x 32 pixels lie on the sphere.
        int least = 255, most = 0;
        for (unsigned py = 16; py < 48; ++py)
            for (unsigned px = 16; px < 48; ++px) {
                RGB8 c{};
                image->GetRGB(px, py, c);
                least = std::min(least, brightness(c));
                most = std::max(most, brightness(c));
            }
        EXPECT_GE(most - least, 60);
        material.ClrPreviewImg();
    }
}

namespace {

// The mean brightness of the middle 24 x 24 pixels of a preview, which lie
// on its sphere.
int middleBrightness(const qozRenderImage& image)
{
    int sum = 0, count = 0;
    for (unsigned py = 20; py < 44; ++py)
        for (unsigned px = 20; px < 44; ++px) {
            RGB8 c{};
            image.GetRGB(px, py, c);
            sum += brightness(c);
            ++count;
        }
    return sum / count;
}

// The installed preview of a shipped material: in the library's "kxi"
// folder, the none entry's beside the program's other files.
std::string installedPreview(const LibraryHome& home, const qozRenderSpec& spec)
{
    if (spec.IsNoneCat() != 0) return home.install + spec.Name(nullptr, 0) + ".bmp";
    return home.installed("kxi/" + std::string(spec.Category(nullptr, 0)) + spec.Name(nullptr, 0) + ".bmp");
}

}  // namespace

// Clear glass shows the grid floor and the graduated background through
// it, tinted glass the same in its colour, and chrome and gold reflect
// them: none of them is a dark ball, as they were when their rays past the
// first hit were never traced and the floor had no material.
TEST_F(LibraryPreviews, TheShippedGlassesShowTheirSurroundingsThroughThemAndTheMetalsReflectThem)
{
    LibraryHome shipped(true);
    struct Case {
        const char* name;
        int least;  // the least mean brightness of the sphere's middle
    } cases[] = {{"GlassClear", 110}, {"GlassTintedGreen", 60}, {"MetalsChrome", 110}, {"MetalsGold", 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozMaterialSpec material(shipped.installed(std::string(c.name) + ".kxm").c_str());
        ASSERT_NE(material.IsValidSpec(), 0);
        const qozRenderImage* image = material.GetPreviewImg(nullptr, 1);
        ASSERT_TRUE(image != nullptr && image->IsValid());
        EXPECT_GE(middleBrightness(*image), c.least);
        material.ClrPreviewImg();
    }
}

// Every shipped material has its preview installed, 64 x 64, and the
// installed preview is the program's own render of it: a fresh render of
// the plain material's matches its installed file pixel by pixel within a
// small tolerance.
TEST_F(LibraryPreviews, EveryShippedMaterialHasItsRenderedPreviewInstalled)
{
    LibraryHome shipped(true);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shipped.installed("")))
        if (entry.path().extension() == ".kxm") files.push_back(entry.path().string());
    ASSERT_GE(files.size(), 10u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        qozMaterialSpec spec(file.c_str());
        ASSERT_NE(spec.IsValidSpec(), 0);
        PictRenderImage picture;
        ASSERT_TRUE(PICT_ReadImageFile(installedPreview(shipped, spec), picture)) << installedPreview(shipped, spec);
        EXPECT_EQ(picture.width, 64);
        EXPECT_EQ(picture.height, 64);
    }
    qozMaterialSpec plain(shipped.installed("MiscPlain.kxm").c_str());
    ASSERT_NE(plain.GetPreviewImg(nullptr, 1), nullptr);
    PictRenderImage fresh, installed;
    ASSERT_TRUE(PICT_ReadImageFile(plain._MakeFileNameForWriting("bmp", "kxi", nullptr, nullptr, 0), fresh));
    ASSERT_TRUE(PICT_ReadImageFile(installedPreview(shipped, plain), installed));
    ASSERT_EQ(fresh.rgb.size(), installed.rgb.size());
    size_t apart = 0;
    for (size_t i = 0; i < fresh.rgb.size(); ++i) apart += std::abs(int(fresh.rgb[i]) - int(installed.rgb[i])) > 8;
    EXPECT_LE(apart, fresh.rgb.size() / 100) << "values of the fresh render away from the installed preview";
    plain.ClrPreviewImg();
}

// The none entry shows the one picture of every kind's none entry, found
// beside the program's other files whatever the current folder is.
TEST_F(LibraryPreviews, TheNoneEntryShowsThePictureInstalledBesideTheProgram)
{
    LibraryHome shipped(true);
    qozMaterialSpec none(shipped.installed("None.kxm").c_str());
    ASSERT_NE(none.IsNoneCat(), 0);
    const qozRenderImage* image = none.GetPreviewImg(nullptr, 0);
    ASSERT_TRUE(image != nullptr && image->IsValid());
    EXPECT_EQ(image->Width(), 64u);
    EXPECT_EQ(image->Height(), 64u);
    // The plain white default material on the preview box, against the
    // graduated background: lit faces in the middle, brighter than black.
    RGB8 middle{};
    image->GetRGB(32, 32, middle);
    EXPECT_GT(brightness(middle), 60);
}

// The browser shows the installed previews: in the library installed with
// the program, every entry of every kind that allows a preview finds its
// picture, 64 x 64, without rendering one. And each shows its item: the
// decals on the box's top, the fog veiling the box without hiding its
// faces, the environment map's chrome sphere reflecting the courtyard
// rather than a dark ball.
TEST_F(LibraryPreviews, EveryInstalledEntryFindsItsShippedPreview)
{
    LibraryHome home;
    SYS_SetAppPath(KESTRO_INSTALLED);
    FILE_ResetFolderState();
    LibraryKind cases[] = {
        {"materials", std::make_unique<qozRenderMaterialDB>(1), 10},
        {"backgrounds", std::make_unique<qozBackgroundSpecDB>(1), 2},
        {"foregrounds", std::make_unique<qozForegroundSpecDB>(1), 1},
        {"environment maps", std::make_unique<qozEnvMapSpecDB>(1), 1},
        {"decals", std::make_unique<qozDecalSpecDB>(1), 2},
    };
    eachEntry(cases, [](qozRenderSpec* entry) {
        EXPECT_EQ(std::string(entry->GetPath()).rfind(KESTRO_INSTALLED, 0), 0u);
        if (entry->ImgAllowed() == 0) return;
        const qozRenderImage* image = entry->GetPreviewImg(nullptr, 0);
        ASSERT_TRUE(image != nullptr && image->IsValid());
        EXPECT_EQ(image->Width(), 64u);
        EXPECT_EQ(image->Height(), 64u);
    });
    if (HasFatalFailure()) return;
    const auto pixel = [&](size_t kind, const char* category, const char* name, unsigned x, unsigned y) {
        qozRenderSpec* entry = cases[kind].db->FindSpec(category, name);
        RGB8 c{};
        if (entry != nullptr) entry->GetPreviewImg(nullptr, 0)->GetRGB(x, y, c);
        return c;
    };
    const RGB8 logo = pixel(4, "Logos", "Kestro Logo", 32, 8), band = pixel(4, "Labels", "Red Band", 32, 12);
    EXPECT_GE(int(logo.blue) - int(logo.red), 60);
    EXPECT_GE(int(band.red) - int(band.blue), 60);
    EXPECT_GE(brightness(pixel(2, "Weather", "Light Fog", 32, 12)) - brightness(pixel(2, "Weather", "Light Fog", 46, 40)),
              10);
    qozRenderSpec* courtyard = cases[3].db->FindSpec("Courtyards", "Cobble Sphere");
    ASSERT_NE(courtyard, nullptr);
    EXPECT_GE(middleBrightness(*courtyard->GetPreviewImg(nullptr, 0)), 60);
}

// The shipped materials of one kind stand in one category: no two of their
// categories name the same kind in the singular and the plural, or in
// another letter case, and each entry's file is named after its category.
TEST_F(LibraryPreviews, TheShippedMaterialsStandInOneCategoryPerKind)
{
    LibraryHome shipped(true);
    qozRenderMaterialDB db(1);
    ASSERT_GE(db.CategoryCount(), 5u);
    const auto kind = [](std::string c) {
        for (char& ch : c) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (!c.empty() && c.back() == 's') c.pop_back();
        return c;
    };
    std::vector<std::string> categories;
    char name[64] = "";
    unsigned cursor = 0;
    for (const char* c = db.FindFirstCategory(name, sizeof name, &cursor); c != nullptr;
         c = db.FindNextCategory(name, sizeof name, &cursor))
        categories.emplace_back(c);
    for (size_t i = 0; i < categories.size(); ++i)
        for (size_t j = i + 1; j < categories.size(); ++j)
            EXPECT_NE(kind(categories[i]), kind(categories[j])) << categories[i] << " and " << categories[j];
    EXPECT_NE(db.FindSpec("Metals", "Aluminium"), nullptr);
    EXPECT_NE(db.FindSpec("Metals", "Tessoran"), nullptr);
    EXPECT_NE(db.FindSpec("Metals", "Chrome"), nullptr);
    for (unsigned i = 0; i < db.Count(); ++i) {
        const std::string file = std::filesystem::path(db.Spec(i)->GetPath()).filename().string();
        const std::string category = db.Spec(i)->Category();
        if (category != "<None>") EXPECT_EQ(file.rfind(category, 0), 0u) << file;
    }
}
