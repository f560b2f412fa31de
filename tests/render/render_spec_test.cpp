// Render library entries: names, the files of an entry, the shared part of
// the spec file, and entries that could reach outside their folder.
#include "render/render_spec.h"

#include <gtest/gtest.h>

#include "annotation/picture.h"
#include "entities/core/entity_flags.h"
#include "input/selection.h"
#include "ui/dialog.h"
#include "library_testing.h"
#include "render/material_spec.h"

using namespace library_testing;

namespace {

// Writes small .kxm entries into a temporary library, loads them through qozMaterialSpec and
// checks the names, keys and paths that come back. The RenderSpec fixture gives each of its tests
// a fresh LibraryHome, so files written by one test do not reach the next. The order is to write
// the text, construct the spec on that path, then read or store through it; IniFile::ForgetCopy
// stands between storing a file and reading it again. Refused calls are followed by checks that
// the spec kept its former category, name or path.
std::string materialFile(const std::string& category, const std::string& name, const std::string& extra = "")
{
    return "[Material]\nCategory=" + category + "\nName=" + name + "\n" + extra;
}

// The size test comes first because the subtraction is unsigned: an s shorter than end would wrap
// to a huge position and compare would throw. For "Sky.bmp" and ".bmp" the comparison starts at 7
// - 4 = 3.
bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

class RenderSpec : public testing::Test {
protected:
    LibraryHome library;
};

TEST_F(RenderSpec, NamesAndPreviewFilesFollowCategoryAndName)
{
    struct Case {
        const char* category;
        const char* name;
        const char* fullName;
        const char* previewEnd;
        bool bare;
    };
    const Case cases[] = {
        {"Metals", "Chrome", "Metals.Chrome", "PhotoRender/Materials/kxi/MetalsChrome.bmp", false},
        {"<None>", "<None>", "<None>", "<None>.bmp", true},
        {"<none>", "Sky", "Sky", "PhotoRender/Materials/kxi/Sky.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullName);
        const std::string path = library.installed(std::string(c.category) + c.name + ".kxm");
        writeFile(path, materialFile(c.category, c.name));
        qozMaterialSpec spec(path.c_str());
        ASSERT_EQ(spec.IsValidSpec(), 1);
        EXPECT_STREQ(spec.FullName(), c.fullName);
        EXPECT_STREQ(spec.Name(), c.name);
        const char* preview = spec._MakeFileName("bmp", "kxi", nullptr, nullptr, 0);
        ASSERT_NE(preview, nullptr);
        // The bare name is compared whole, since a test of the ending alone would also accept a
        // folder before it.
        if (c.bare)
            EXPECT_STREQ(preview, c.previewEnd);
        else
            EXPECT_TRUE(endsWith(preview, c.previewEnd)) << preview;
    }
    // This is the file the first case wrote. Four bytes hold three characters and the terminator,
    // so "Metals" is cut to "Met".
    const std::string metals = library.installed("MetalsChrome.kxm");
    qozMaterialSpec spec(metals.c_str());
    char buf[4];
    EXPECT_STREQ(spec.Category(buf, 4), "Met");
}

TEST_F(RenderSpec, ImageAllowedIsWrittenOnlyWhenNotOne)
{
    struct Case {
        short allowed;
        const char* expected;  // null: no key
    };
    // The value 2 stands for a setting that is neither 0 nor 1: it is written, and as "true".
    const Case cases[] = {{1, nullptr}, {0, "false"}, {2, "true"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowed);
        const std::string path = library.installed("Image.kxm");
        // The file starts out with ImgAllowed=false, so the case of 1 shows that storing removes
        // an old key and the case of 2 that it replaces the old value.
        writeFile(path, materialFile("Metals", "Chrome", "[Preview]\nImgAllowed=false\n"));
        qozMaterialSpec spec(path.c_str());
        spec.SetImgAllowed(c.allowed);
        ASSERT_EQ(spec.WriteSpecFile(nullptr, nullptr, nullptr), 1);
        IniFile::ForgetCopy(path);
        IniFile ini(path, false);
        char value[16] = {};
        bool usedDefault = false;
        // With "" as the default, an absent key and an empty one would read alike; usedDefault
        // tells them apart.
        ini.GetStr("Preview", "ImgAllowed", "", value, sizeof value, &usedDefault);
        if (c.expected == nullptr)
            EXPECT_TRUE(usedDefault);
        else
            EXPECT_STRCASEEQ(value, c.expected);
        EXPECT_EQ(ini.GetBool("Material", "SysDefined", false), false);
    }
}

TEST_F(RenderSpec, NamesThatReachOutsideTheFolderAreRefused)
{
    const std::string good = library.installed("Good.kxm");
    writeFile(good, materialFile("Metals", "Chrome"));
    qozMaterialSpec spec(good.c_str());
    // The names cover climbing through a subfolder, the parent folder itself, a backslash as
    // separator (one character in the string) and a trailing slash.
    const char* unsafe[] = {"Shared/../../x", "..", "a\\b", "Gold/"};
    for (const char* name : unsafe) {
        SCOPED_TRACE(name);
        const std::string bad = library.installed("Bad.kxm");
        writeFile(bad, materialFile("Metals", name));
        // A refused read must leave the loaded entry whole. If it took over the new name or path
        // before failing, a later write could go to the wrong file.
        EXPECT_EQ(spec.ReadSpecFile(bad.c_str()), 0);
        EXPECT_STREQ(spec.Name(), "Chrome");
        EXPECT_STREQ(spec.GetPath(), good.c_str());
        // The bad part is tried as the name and then as the category, with a harmless other half,
        // so that both are checked independently.
        EXPECT_EQ(spec.WriteSpecFile(nullptr, "Elsewhere", name), 0);
        EXPECT_EQ(spec.WriteSpecFile(nullptr, name, "Gold"), 0);
        EXPECT_STREQ(spec.Category(), "Metals");
        EXPECT_STREQ(spec.Name(), "Chrome");
        EXPECT_EQ(RENSPEC_SpecFileForWriting(11, "Material", "Metals", name, "kxm"), "");
    }
    EXPECT_FALSE(fs::exists(library.home.file("x")));
    EXPECT_FALSE(fs::exists(library.home.file("install/x")));
    // A file loaded with such a name is no entry at all.
    const std::string bad = library.installed("Bad.kxm");
    // Here the category is the bad part, and the constructor has no earlier entry to fall back on,
    // so the spec ends up invalid instead of keeping old values.
    writeFile(bad, materialFile("Shared/..", "x"));
    EXPECT_EQ(qozMaterialSpec(bad.c_str()).IsValidSpec(), 0);
}

TEST_F(RenderSpec, WritingWithoutTargetChangesNothing)
{
    // A spec without a path starts with an empty category. "Metals" is passed to a write that
    // fails, and must not stay behind in the spec.
    qozMaterialSpec spec(nullptr);
    EXPECT_EQ(spec.WriteSpecFile(nullptr, "Metals", nullptr), 0);
    EXPECT_STREQ(spec.Category(), "");
    EXPECT_STREQ(spec.Name(), "<None>");
    // A kind whose folders give no path gives no file to write.
    qozRenderSpec noFolder(99, nullptr, nullptr);
    // The method reports a missing path with null, the free function below with an empty string,
    // so callers have to test them differently.
    EXPECT_EQ(noFolder._MakeFileNameForWriting("bmp", "kxi", "Any", nullptr, 0), nullptr);
    EXPECT_EQ(RENSPEC_SpecFileForWriting(99, nullptr, "Metals", "Chrome", "kxm"), "");
}

TEST_F(RenderSpec, JoinedNamesThatCollideGetTheirOwnFiles)
{
    const std::string first = RENSPEC_SpecFileForWriting(11, "Material", "Metal", "Gold", "kxm");
    ASSERT_FALSE(first.empty());
    qozMaterialSpec gold(nullptr);
    // The first entry has to be on disk before the second name is asked for. "Metal" + "Gold" and
    // "MetalG" + "old" both join to "MetalGold", and a clash exists once that file belongs to
    // another entry.
    ASSERT_EQ(gold.WriteSpecFile(first.c_str(), "Metal", "Gold"), 1);
    // The same entry written again keeps its file.
    EXPECT_EQ(RENSPEC_SpecFileForWriting(11, "Material", "Metal", "Gold", "kxm"), first);

    const std::string second = RENSPEC_SpecFileForWriting(11, "Material", "MetalG", "old", "kxm");
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    qozMaterialSpec old(nullptr);
    ASSERT_EQ(old.WriteSpecFile(second.c_str(), "MetalG", "old"), 1);

    IniFile::ForgetCopy(first);
    IniFile::ForgetCopy(second);
    EXPECT_STREQ(qozMaterialSpec(first.c_str()).FullName(), "Metal.Gold");
    EXPECT_STREQ(qozMaterialSpec(second.c_str()).FullName(), "MetalG.old");
    // Previews need names of their own as well, or storing the picture of one entry would
    // overwrite that of the other.
    const std::string previewGold = gold._MakeFileNameForWriting("bmp", "kxi", nullptr, nullptr, 0);
    const std::string previewOld = old._MakeFileNameForWriting("bmp", "kxi", nullptr, nullptr, 0);
    EXPECT_NE(previewGold, previewOld);
    EXPECT_TRUE(endsWith(previewGold, "/kxi/MetalGold.bmp")) << previewGold;
    for (const std::string& p : {first, second, previewGold, previewOld})
        EXPECT_EQ(p.rfind(library.home.path(), 0), 0u) << p;
}

TEST(RenderSpecPreviews, AnEntryReadsItsShippedPreviewPicture)
{
    LibraryHome shipped(true);
    const std::string chrome = shipped.installed("MetalsChrome.kxm");
    qozMaterialSpec spec(chrome.c_str());
    PictClass* picture = spec.GetPreviewPict(nullptr, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 64);
    EXPECT_EQ(picture->height, 64);
    // A copy shares what was read; an entry without a preview has none.
    qozMaterialSpec copy(spec);
    EXPECT_NE(copy.GetPreviewPict(nullptr, 0), nullptr);
    // This entry lies in the home folder and no picture is written for it, so the null below means
    // a missing preview, not a failed load.
    const std::string unshipped = shipped.home.file("TestUnshipped.kxm");
    writeFile(unshipped, "[Material]\nCategory=Test\nName=Unshipped\n[Color]\nType=plain\n");
    qozMaterialSpec without(unshipped.c_str());
    EXPECT_EQ(without.GetPreviewPict(nullptr, 0), nullptr);
}

TEST_F(RenderSpec, FacePicksEndedByAnotherToolApplyNothing)
{
    const std::string path = library.installed("MetalsChrome.kxm");
    writeFile(path, materialFile("Metals", "Chrome", "[Color]\nType=plain\n"));
    qozMaterialSpec spec(path.c_str());
    SelectClass selection;
    // NewOption is a global, so it is put back further down. The checks between are EXPECT, which
    // carry on after a failure, so the restoring line is still reached.
    const short savedOption = NewOption;
    NewOption = 1;  // the user chose another tool
    spec.SetFaceApplication(1);
    EXPECT_EQ(spec.Apply(&selection, static_cast<qozRenderSpec*>(nullptr)), 0);
    EXPECT_EQ(selection.Count(), 0);
    EXPECT_EQ(NewOption, 1);
    // A copy does not take the face application flag.
    EXPECT_EQ(qozMaterialSpec(spec).FaceApplication(), 0);
    NewOption = savedOption;
    // The cast selects the overload for a single entity; a null entity applies nothing and gives
    // 0.
    EXPECT_EQ(spec.Apply(static_cast<EntData*>(nullptr)), 0);
}

TEST(RenderSpecKinds, RenderableEntitiesAreOneList)
{
    const unsigned char renderable[] = {ENT_SURFACE, ENT_MESH,  ENT_SOLID,       ENT_FREEFORM_SURFACE,
                                        ENT_GROUP,   ENT_LIGHT, ENT_RENDER_DECAL};
    // Going through all values from 0 to 63 also catches a type that the function accepts but the
    // list above lacks.
    for (unsigned type = 0; type < 64; ++type) {
        bool expected = false;
        for (unsigned char r : renderable) expected = expected || r == type;
        EXPECT_EQ(RENSPEC_IsRenderableEnt(static_cast<unsigned char>(type)), expected ? 1 : 0) << type;
    }
}

} // namespace
