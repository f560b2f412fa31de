// The environment map: the document record and the ini form read back, and
// the renderer's environment built from pictures of the texture folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "document/document_file.h"
#include "entities/core/test_stream.h"
#include "render/env_map.h"
#include "render/render_install.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

using entity_testing::kAllKinds;
using entity_testing::Stream;
namespace fs = std::filesystem;

namespace {

// What the checkMenuItem hook was last given. The hook set in SetUp captures nothing, so it
// reports through one file-level record that outlives each test.
struct MenuCheck {
    short menu = 0, item = 0;
    bool on = false;
    int calls = 0;
};
MenuCheck lastCheck;

// Each test gets a home folder of its own and the program's hooks wired to the render code. The
// hook tables are shared by the whole process, so SetUp copies them before changing them and
// TearDown puts the copies back. A new hook changed here needs the same treatment.
class EnvMap : public testing::Test {
protected:
    void SetUp() override
    {
        // The text form's nesting depth is process-wide: a record that an
        // earlier test left unfinished must not shift this one's.
        ASC_ResetDepth();
        textures = home.file(".local/share/kestro/PhotoRender/Textures/");
        fs::create_directories(textures);
        // Both copies must be taken before RENDER_InstallHooks and the assignment to checkMenuItem
        // below, or TearDown would restore the tests' own hooks.
        savedDocumentHooks = DOC_Hooks();
        savedPrefs = PREFS_Upcalls();
        RENDER_InstallHooks();
        TEXTURE_ResetCheck();
        // Gives the same answer whatever text the check passes. TearDown sets this hook back to
        // null by hand, as the two saved tables do not cover it.
        TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
        // Cleared so that a test cannot pass on a menu call left by an earlier one.
        lastCheck = MenuCheck{};
        PREFS_Upcalls().checkMenuItem = [](short menu, short item, bool on) {
            lastCheck.menu = menu;
            lastCheck.item = item;
            lastCheck.on = on;
            ++lastCheck.calls;
        };
    }
    void TearDown() override
    {
        TEXTURE_CheckHooks().answer = nullptr;
        TEXTURE_ResetCheck();
        PREFS_Upcalls() = savedPrefs;
        DOC_Hooks() = savedDocumentHooks;
        // Checked after each test, also one that ended early on a failed ASSERT, so a picture
        // leaked on any path shows up here.
        EXPECT_EQ(engine::liveImageCount(), 0) << "every picture read is released";
    }

    // A black and white picture (portable bitmap) of the size in the
    // texture folder.
    void picture(const std::string& name, int width, int height)
    {
        // A raw bitmap holds one bit a pixel, with each row padded to a whole byte: 70 pixels take
        // (70 + 7) / 8 = 9 bytes, 4097 take 513. Too short a row would leave the file truncated.
        // The bits are all zero because the tests look only at the size.
        std::ofstream out(textures / name, std::ios::binary);
        out << "P4\n" << width << " " << height << "\n";
        const std::string row(size_t((width + 7) / 8), '\0');
        for (int y = 0; y < height; ++y) out << row;
    }

    // Doubles are compared exactly, which holds the text kinds of stream to a lossless round trip
    // too. EXPECT rather than ASSERT lets one run report every field that differs.
    static void expectSame(const qozLwEnvMap& a, const qozLwEnvMap& b)
    {
        EXPECT_EQ(a.on, b.on);
        EXPECT_EQ(a.mapType, b.mapType);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(a.imageNames[i], b.imageNames[i]) << "image " << i + 1;
        EXPECT_EQ(a.centre.x, b.centre.x);
        EXPECT_EQ(a.centre.y, b.centre.y);
        EXPECT_EQ(a.centre.z, b.centre.z);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.automatic, b.automatic);
    }

    // A member, so the folder is there before SetUp runs and is removed only after TearDown.
    testing_support::TempHome home;
    fs::path textures;
    DocumentHooks savedDocumentHooks;
    PrefsUpcalls savedPrefs;
};

TEST_F(EnvMap, NewMapDefaultsAndRecordRoundTripInEveryKind)
{
    const qozLwEnvMap fresh;
    EXPECT_EQ(fresh.on, 0);
    EXPECT_EQ(fresh.mapType, ENVMAP_CUBE);
    EXPECT_EQ(fresh.size, 0.0);
    EXPECT_EQ(fresh.automatic, 1);

    qozLwEnvMap filled;
    filled.on = 1;
    filled.mapType = ENVMAP_FIXED_CUBE;
    // Six different names, so that faces read back in the wrong order would be noticed.
    for (int i = 0; i < 6; ++i) filled.imageNames[i] = "Face" + std::to_string(i) + ".png";
    filled.centre = Pt3D(1.5, -2.25, 3.0);
    filled.size = 12.5;
    filled.automatic = 0;

    for (const qozLwEnvMap* map : std::vector<const qozLwEnvMap*>{&fresh, &filled}) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " on " << map->on);
            Stream s;
            ASSERT_EQ(map->Write(s.get(), kind), 1);
            // A marker straight after the record. If Read took too few or too many bytes, the
            // short read at the end would not be this value.
            FILEIO_write_short(s.get(), kind, 0x5A5A);
            s.rewind();
            qozLwEnvMap read;
            // Starts at the opposite of what was written (0 for the fresh map, 1 for the filled
            // one), so a Read that skipped the field would fail the comparison.
            read.automatic = map->automatic != 0 ? 0 : 1;
            ASSERT_EQ(read.Read(s.get(), kind), 1);
            expectSame(*map, read);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 0x5A5A) << "the record reads to its end";
            // The Render menu's item follows the flag read.
            EXPECT_EQ(lastCheck.menu, 139);
            EXPECT_EQ(lastCheck.item, 15);
            EXPECT_EQ(lastCheck.on, map->on != 0);
        }
    }
}

// Records written by hand: an older version without the automatic byte, and
// image names that carry folders.
TEST_F(EnvMap, OlderRecordsAndFolderNamesRead)
{
    struct Case {
        short version;
        const char* written;
        const char* kept;
        short automaticBefore;
        short automaticAfter;
    };
    // Version 1 has no automatic byte, so the value set before reading must survive: 1 stays 1 and
    // 0 stays 0. The version 2 rows carry a 0 byte, which replaces the 1. Names lose everything up
    // to the last separator, backslashes included, and a bare ".." leaves an empty name.
    const Case cases[] = {
        {1, "Sky.png", "Sky.png", 1, 1},
        {1, "Sky.png", "Sky.png", 0, 0},
        {2, "../../etc/Sky.png", "Sky.png", 1, 0},
        {2, "/home/user/textures/Sky.png", "Sky.png", 1, 0},
        {2, "C:\\Textures\\Sky.png", "Sky.png", 1, 0},
        {2, "..", "", 1, 0},
    };
    for (const Case& c : cases) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << c.written << " version " << c.version << " kind " << int(kind));
            Stream s;
            // These writes spell out the record's layout, so their order and widths must match
            // what Read expects: version, on flag, type, six names, four doubles, then the
            // automatic byte from version 2 on.
            FILEIO_write_short(s.get(), kind, c.version);
            FILEIO_write_char(s.get(), kind, 1);
            FILEIO_write_short(s.get(), kind, ENVMAP_SPHERE);
            for (int i = 0; i < 6; ++i) FILEIO_write_nstring(s.get(), kind, c.written);
            // Writes 0.5, 1.5, 2.5 and 3.5. The last of the four is the size, hence the 3.5
            // expected below.
            for (int i = 0; i < 4; ++i) FILEIO_write_double(s.get(), kind, i + 0.5);
            if (c.version > 1) FILEIO_write_char(s.get(), kind, 0);
            FILEIO_write_short(s.get(), kind, 0x5A5A);
            s.rewind();
            qozLwEnvMap read;
            read.automatic = c.automaticBefore;
            ASSERT_EQ(read.Read(s.get(), kind), 1);
            EXPECT_EQ(read.mapType, ENVMAP_SPHERE);
            for (const std::string& name : read.imageNames) EXPECT_EQ(name, c.kept);
            EXPECT_EQ(read.size, 3.5);
            EXPECT_EQ(read.automatic, c.automaticAfter);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 0x5A5A);
        }
    }
}

// The kind of map decides which keys are stored: the cube kinds write six images and the others
// one, and only the fixed kinds add centre and size.
TEST_F(EnvMap, IniFormByKind)
{
    struct Case {
        short type;
        std::vector<const char*> keys;  // image keys written
        bool fixed;
    };
    const Case cases[] = {
        {ENVMAP_CUBE, {"image1", "image2", "image3", "image4", "image5", "image6"}, false},
        {ENVMAP_FIXED_CUBE, {"image1", "image2", "image3", "image4", "image5", "image6"}, true},
        {ENVMAP_CROSS, {"image1"}, false},
        {ENVMAP_FIXED_CROSS, {"image1"}, true},
        {ENVMAP_SPHERE, {"image1"}, false},
        {ENVMAP_ANGULAR, {"image1"}, false},
        {ENVMAP_LATLONG, {"image1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qozLwEnvMap::TypeName(c.type));
        const std::string path = home.file("map" + std::to_string(c.type) + ".ini");
        qozLwEnvMap map;
        map.mapType = c.type;
        // All fields are filled for every kind, so the list of keys below also proves that what a
        // kind does not use is left out.
        for (int i = 0; i < 6; ++i) map.imageNames[i] = "Side" + std::to_string(i + 1) + ".png";
        map.centre = Pt3D(4, 5, 6);
        map.size = 7.5;
        {
            IniFile ini(path, true);
            // An entry that storing must remove: it is missing from the expected list, so
            // StoreEnvMapArgsIni has to clear the section before filling it.
            ini.PutStr("EnvironmentMap", "stale", "x");
            ASSERT_EQ(map.StoreEnvMapArgsIni(ini), 1);
            ASSERT_TRUE(ini.Write());
        }
        IniFile ini(path, false);
        std::list<std::string> entries;
        ini.GetSectionLVals("EnvironmentMap", entries);
        // Compared as a sequence, so the order of the keys counts: type, images, then centre and
        // size.
        std::vector<std::string> expected = {"type"};
        for (const char* key : c.keys) expected.push_back(key);
        if (c.fixed) {
            expected.push_back("centre");
            expected.push_back("size");
        }
        EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), expected);

        qozLwEnvMap read;
        // Starts from a type other than the stored one, so the loaded type cannot match by chance.
        read.mapType = ENVMAP_LATLONG == c.type ? ENVMAP_CUBE : ENVMAP_LATLONG;
        ASSERT_EQ(read.LoadEnvMapArgsIni(ini), 1);
        EXPECT_EQ(read.mapType, c.type);
        // A sphere gets back "Side1.png" and five empty names, although the stored map had six. In
        // the same way the centre and size of a kind that is not fixed stay at a new map's zeros.
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(read.imageNames[i], i < c.keys.size() ? map.imageNames[i] : std::string());
        EXPECT_EQ(read.size, c.fixed ? 7.5 : 0.0);
        EXPECT_EQ(read.centre.z, c.fixed ? 6.0 : 0.0);
    }
}

TEST_F(EnvMap, IniSectionsWrittenByHand)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;  // none: no section
        short typeBefore;
        short result;
        short type;
        const char* image1;
        double size;
    };
    // Every map starts with "Kept.png" and size 9. Without the section the load returns 0 and
    // changes nothing. An unknown type keeps the old one but the image is still read, while a
    // missing type gives a cross. A fixed cross without a size ends at 2, not at the old 9; the
    // other kinds leave the size alone.
    const Case cases[] = {
        {"no section", {}, ENVMAP_SPHERE, 0, ENVMAP_SPHERE, "Kept.png", 9.0},
        {"capital type matches nothing", {{"type", "Cube"}, {"image1", "One.png"}}, ENVMAP_SPHERE, 1,
         ENVMAP_SPHERE, "One.png", 9.0},
        {"no type reads a cross", {{"image1", "One.png"}}, ENVMAP_SPHERE, 1, ENVMAP_CROSS, "One.png", 9.0},
        {"fixed cross without size", {{"type", "fixedcross"}, {"image1", "One.png"}, {"centre", "1,2,3"}},
         ENVMAP_CUBE, 1, ENVMAP_FIXED_CROSS, "One.png", 2.0},
        {"folders dropped", {{"type", "sphere"}, {"image1", "../../../victim.png"}}, ENVMAP_CUBE, 1,
         ENVMAP_SPHERE, "victim.png", 9.0},
        {"absolute path dropped", {{"type", "sphere"}, {"image1", "/tmp/x/Sky.png"}}, ENVMAP_CUBE, 1,
         ENVMAP_SPHERE, "Sky.png", 9.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home.file("hand" + std::to_string(n++) + ".ini");
        {
            IniFile ini(path, true);
            // Keeps the file from being empty in the first case, which then has a section, only
            // not the one looked for.
            ini.PutStr("Other", "x", "1");
            for (const auto& [key, value] : c.entries) ini.PutStr("EnvironmentMap", key, value);
            ASSERT_TRUE(ini.Write());
        }
        IniFile ini(path, false);
        qozLwEnvMap map;
        map.mapType = c.typeBefore;
        map.imageNames[0] = "Kept.png";
        map.size = 9.0;
        EXPECT_EQ(map.LoadEnvMapArgsIni(ini), c.result);
        EXPECT_EQ(map.mapType, c.type);
        EXPECT_EQ(map.imageNames[0], c.image1);
        EXPECT_EQ(map.size, c.size);
        if (c.type == ENVMAP_FIXED_CROSS) {
            EXPECT_EQ(map.centre.y, 2.0);
        }
    }
}

TEST_F(EnvMap, PictureSizeLimit)
{
    struct Case {
        int width, height;
        short fits;
    };
    // Each side is limited to 4096 by itself, not the area: 4097 x 2048 is refused though it has
    // about half the pixels of 4096 x 4096, which fits.
    const Case cases[] = {{4096, 2048, 1}, {4097, 2048, 0}, {2048, 4096, 1}, {2048, 4097, 0}, {4096, 4096, 1}};
    for (const Case& c : cases) {
        engine::Image* image = engine::imageCreate(c.width, c.height);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(qozLwEnvMap::CheckEnvMapSize(image), c.fits) << c.width << " x " << c.height;
        // The check leaves the image with its caller, so it is released here, or the count in
        // TearDown would fail.
        engine::imageDestroy(image);
    }
}

TEST_F(EnvMap, CreateBuildsTheEnvironmentFromTheTextureFolder)
{
    // The sizes are chosen for their shapes: Wide is 2 to 1 with its width just at the limit,
    // TooWide is one pixel over, Cross is 3 to 4, Square is 1 to 1, and Odd fits none of these.
    picture("Wide.pbm", 4096, 2048);
    picture("TooWide.pbm", 4097, 2048);
    picture("Cross.pbm", 300, 400);
    picture("Square.pbm", 64, 64);
    picture("Odd.pbm", 70, 64);
    for (int i = 1; i <= 6; ++i) picture("Face" + std::to_string(i) + ".pbm", 32, 32);

    struct Case {
        const char* name;
        short type;
        std::vector<const char*> images;
        bool made;
        uint32_t mapType;
        bool fixed;
        std::vector<int> widths;  // per face, 0 empty
    };
    const std::vector<const char*> faces = {"Face1.pbm", "Face2.pbm", "Face3.pbm",
                                            "Face4.pbm", "Face5.pbm", "Face6.pbm"};
    // The rows of type 9 leave the kind to the picture's shape: 4096 x 2048 gives
    // latitude-longitude, 300 x 400 a cross, and 70 x 64 nothing. A cube tolerates a missing face,
    // which is left empty with width 0, but one face over the limit refuses the whole cube. A
    // missing single picture also gives no environment.
    const Case cases[] = {
        {"sphere at the limit", ENVMAP_SPHERE, {"Wide.pbm"}, true, engine::kEnvironmentSphere, false, {4096}},
        {"sphere beyond the limit", ENVMAP_SPHERE, {"TooWide.pbm"}, false, 0, false, {}},
        {"missing sphere", ENVMAP_SPHERE, {"Nowhere.pbm"}, false, 0, false, {}},
        {"cross", ENVMAP_CROSS, {"Cross.pbm"}, true, engine::kEnvironmentCross, false, {300}},
        {"fixed cross", ENVMAP_FIXED_CROSS, {"Cross.pbm"}, true, engine::kEnvironmentCross, true, {300}},
        {"angular", ENVMAP_ANGULAR, {"Square.pbm"}, true, engine::kEnvironmentAngular, false, {64}},
        {"latitude-longitude", ENVMAP_LATLONG, {"Wide.pbm"}, true, engine::kEnvironmentLatLong, false, {4096}},
        {"detected latitude-longitude", 9, {"Wide.pbm"}, true, engine::kEnvironmentLatLong, false, {4096}},
        {"detected cross", 9, {"Cross.pbm"}, true, engine::kEnvironmentCross, false, {300}},
        {"undetectable", 9, {"Odd.pbm"}, false, 0, false, {}},
        {"cube", ENVMAP_CUBE, faces, true, engine::kEnvironmentCube, false, {32, 32, 32, 32, 32, 32}},
        {"cube without its third face", ENVMAP_CUBE,
         {"Face1.pbm", "Face2.pbm", "Gone.pbm", "Face4.pbm", "Face5.pbm", "Face6.pbm"}, true,
         engine::kEnvironmentCube, false, {32, 32, 0, 32, 32, 32}},
        {"fixed cube", ENVMAP_FIXED_CUBE, faces, true, engine::kEnvironmentCube, true, {32, 32, 32, 32, 32, 32}},
        {"cube with a face beyond the limit", ENVMAP_CUBE,
         {"Face1.pbm", "TooWide.pbm", "Face3.pbm", "Face4.pbm", "Face5.pbm", "Face6.pbm"}, false, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozLwEnvMap map;
        map.mapType = c.type;
        for (size_t i = 0; i < c.images.size(); ++i) map.imageNames[i] = c.images[i];
        map.centre = Pt3D(1, 2, 3);
        map.size = 4;
        engine::Environment* made = map.Create();
        EXPECT_EQ(made != nullptr, c.made);
        // Create must have released its pictures by the time it returns. This stands before the
        // early continue so that it covers failures too, such as a cube refused at its second
        // face.
        EXPECT_EQ(engine::liveImageCount(), 0);
        if (made == nullptr) continue;
        engine::EnvironmentInfo info;
        ASSERT_EQ(engine::environmentEnquire(made, info), engine::kOk);
        EXPECT_EQ(info.mapType, c.mapType);
        EXPECT_EQ(info.fixed, c.fixed);
        // ASSERT, because the loop below indexes the faces by the expected count.
        ASSERT_EQ(info.faceCount, int(c.widths.size()));
        for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_EQ(info.width[i], c.widths[i]) << "face " << i;
        // Centre and size are set on every map but reach the environment only for the fixed kinds;
        // the others report zeros.
        EXPECT_EQ(info.centre[2], c.fixed ? 3.0f : 0.0f);
        EXPECT_EQ(info.size, c.fixed ? 4.0f : 0.0f);
        // The caller owns what Create returns. One environment not destroyed would show in the
        // count after the loop.
        EXPECT_EQ(engine::environmentDestroy(made), engine::kOk);
    }
    EXPECT_EQ(engine::liveEnvironmentCount(), 0);
}

} // namespace
