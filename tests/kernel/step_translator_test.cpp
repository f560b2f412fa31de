// The STEP translator of the kernel bridge: a module that the translators'
// helper loads (the program never maps the STEP toolkits), its round trip
// of a coloured box, the header it is given, and refused files.
#include "kernel/step_translator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/mapped_library.h"
#include "support/temp_dir.h"

namespace {

using testing_support::mapped;

// Taken before any test runs, once every library the program needs is in.
const bool kStepMappedAtStart = mapped("libTKSTEP");

// GoogleTest builds a new fixture for each test, so each has a temporary folder of its own and
// names such as box.stp can be reused.
class StepTranslatorTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder.file(name); }
    testing_support::TempDir folder;
};

TEST_F(StepTranslatorTest, TheStepToolkitsAreLoadedByTheHelperNeverHere)
{
    // The toolkit has to be absent at the start, or the checks after the write would say nothing
    // about what the write loaded.
    EXPECT_FALSE(kStepMappedAtStart);
    BODY* box = nullptr;
    ASSERT_TRUE(api_make_cuboid(1, 2, 3, box).ok());
    GEI_SetAcisColor(rgb_color{0, 0, 1}, box);
    std::vector<ENTITY*> list{box};
    ASSERT_TRUE(api_xstep_write(list, path("box.stp").c_str(), path("write.log").c_str(), StepHeader{}).ok());
    EXPECT_FALSE(mapped("libkestro-step.so"));
    EXPECT_FALSE(mapped("libTKSTEP"));
    EXPECT_TRUE(std::filesystem::exists(path("write.log")));
    // The original box goes before the read, so the body checked below can come only from the
    // file.
    api_del_entity_list(list);

    std::vector<ENTITY*> read;
    ASSERT_TRUE(api_xstep_read(read, path("box.stp").c_str(), nullptr).ok());
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->Kind(), KernelKind::Body);
    rgb_color colour;
    ASSERT_TRUE(GEI_GetAcisColor(read[0], true, &colour));
    EXPECT_NEAR(colour.blue, 1, 1e-9);
    EXPECT_NEAR(colour.red, 0, 1e-9);
    std::vector<FACE*> faces;
    ASSERT_TRUE(api_get_faces(read[0], faces).ok());
    EXPECT_EQ(faces.size(), 6u);
    api_del_entity_list(read);
}

TEST_F(StepTranslatorTest, NothingToWriteFailsWithoutAFileAndBadFilesNameThemselves)
{
    std::vector<ENTITY*> none;
    const outcome nothing = api_xstep_write(none, path("none.stp").c_str(), nullptr, StepHeader{});
    // An empty list has an error code of its own, and no file is made for it, not even an empty
    // one.
    EXPECT_EQ(nothing.err, KERR_XLATE_NOTHING);
    EXPECT_FALSE(std::filesystem::exists(path("none.stp")));
    // The file stops inside its header, with neither an end of section nor any data. The unnamed
    // stream closes at the end of the statement, so the text is written out before the read.
    std::ofstream(path("bad.stp")) << "ISO-10303-21;\nHEADER;\n";
    std::vector<ENTITY*> read;
    const outcome bad = api_xstep_read(read, path("bad.stp").c_str(), nullptr);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.message.find(path("bad.stp")), std::string::npos) << bad.message;
    EXPECT_TRUE(read.empty());
}

// The names in the test's folder.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // The order of a directory listing is unspecified, so the names are sorted to make two
    // listings comparable. A temporary file left behind would show up among them.
    std::sort(names.begin(), names.end());
    return names;
}

// The box is deleted whether or not the write worked; the outcome is kept first and returned
// unchanged.
outcome writeBox(const std::string& where)
{
    BODY* box = nullptr;
    if (!api_make_cuboid(1, 2, 3, box).ok()) return outcome{KERR_NOT_DONE, "no box"};
    std::vector<ENTITY*> list{box};
    const outcome result = api_xstep_write(list, where.c_str(), nullptr, StepHeader{});
    api_del_entity_list(list);
    return result;
}

TEST_F(StepTranslatorTest, AFileThatCannotBeMadeIsAFailedWriteNamingItThatLeavesNothingBehind)
{
    std::filesystem::create_directory(path("folder.stp"));
    // Taken after the folder is made, so folder.stp belongs to the expected names.
    const std::vector<std::string> before = namesIn(folder.path());
    // The first path lies in a folder that does not exist; the second is itself a folder. Because
    // that one does exist, the check below asks for a regular file and not for mere existence.
    for (const std::string& where : {path("missing/box.stp"), path("folder.stp")}) {
        SCOPED_TRACE(where);
        const outcome result = writeBox(where);
        EXPECT_EQ(result.err, KERR_XLATE_WRITE);
        EXPECT_NE(result.message.find(where), std::string::npos) << result.message;
        EXPECT_FALSE(std::filesystem::is_regular_file(where));
        EXPECT_EQ(namesIn(folder.path()), before);
    }
}

TEST_F(StepTranslatorTest, AWriteReplacesAnEarlierFileWholeAndKeepsItsPermissions)
{
    const std::string file = path("box.stp");
    std::ofstream(file) << "an earlier export";
    // Others get no access. With the common umask of 022 a newly made file would be readable by
    // them, so losing the earlier permissions would show.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(writeBox(file).ok());
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"box.stp"});
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "ISO-10303-21;");
    std::vector<ENTITY*> read;
    ASSERT_TRUE(api_xstep_read(read, file.c_str(), nullptr).ok());
    EXPECT_EQ(read.size(), 1u);
    api_del_entity_list(read);

    // Written through a link, the file linked to is replaced and the link kept.
    std::filesystem::create_symlink(file, path("link.stp"));
    // The file is made anew with the old text, so the STEP header found in it at the end must have
    // come through the link. The result of the first write would have passed that check as well.
    std::filesystem::remove(file);
    std::ofstream(file) << "an earlier export";
    ASSERT_TRUE(writeBox(path("link.stp")).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.stp")));
    std::ifstream again(file);
    std::getline(again, first);
    EXPECT_EQ(first, "ISO-10303-21;");
}

TEST_F(StepTranslatorTest, ReadsAndWritesRightAfterOneAnotherEachGetTheirOwnResult)
{
    // The translator of each read or write is freed after the call returns:
    // the next one, a failing one among them, starts before that is done.
    std::ofstream(path("bad.stp")) << "ISO-10303-21;\nHEADER;\n";
    // Sizes 1, 2 and 3 give volumes of 1, 8 and 27, each with a colour of its own, so a read that
    // received another one's result is noticed.
    struct Case {
        double size;
        rgb_color colour;
    } cases[] = {{1, {1, 0, 0}}, {2, {0, 1, 0}}, {3, {0, 0, 1}}};
    std::vector<ENTITY*> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        BODY* box = nullptr;
        ASSERT_TRUE(api_make_cuboid(c.size, c.size, c.size, box).ok());
        GEI_SetAcisColor(c.colour, box);
        std::vector<ENTITY*> list{box};
        const std::string file = path("box" + std::to_string(int(c.size)) + ".stp");
        ASSERT_TRUE(api_xstep_write(list, file.c_str(), nullptr, StepHeader{}).ok());
        api_del_entity_list(list);
        std::vector<ENTITY*> none;
        // This read fails between the write and the read of the good file, so the good read starts
        // while the failed translator may still be waiting to be freed.
        EXPECT_FALSE(api_xstep_read(none, path("bad.stp").c_str(), nullptr).ok());
        std::vector<ENTITY*> read;
        ASSERT_TRUE(api_xstep_read(read, file.c_str(), nullptr).ok());
        ASSERT_EQ(read.size(), 1u);
        ASSERT_EQ(read[0]->Kind(), KernelKind::Body);
        double volume = 0;
        ASSERT_TRUE(ACISCalcVolume(static_cast<BODY*>(read[0]), &volume));
        // The tolerance is relative to the volume, about 2.7e-5 for the largest box.
        EXPECT_NEAR(volume, c.size * c.size * c.size, 1e-6 * volume);
        rgb_color colour;
        ASSERT_TRUE(GEI_GetAcisColor(read[0], true, &colour));
        EXPECT_NEAR(colour.red, c.colour.red, 1e-9);
        EXPECT_NEAR(colour.green, c.colour.green, 1e-9);
        // The bodies are collected and not deleted here, so that they outlive the translators that
        // made them.
        kept.insert(kept.end(), read.begin(), read.end());
    }
    // Has to come before the loop below, which is about shapes whose translators are already gone.
    XSTEP_SettleRelease();
    // The shapes read stay whole once every translator is gone.
    for (ENTITY* body : kept) {
        std::vector<FACE*> faces;
        ASSERT_TRUE(api_get_faces(body, faces).ok());
        EXPECT_EQ(faces.size(), 6u);
    }
    api_del_entity_list(kept);
}

TEST_F(StepTranslatorTest, ACuboidIsABlockFromTheOrigin)
{
    BODY* cube = nullptr;
    ASSERT_TRUE(api_make_cuboid(1, 2, 3, cube).ok());
    ASSERT_NE(cube, nullptr);
    std::vector<VERTEX*> vertices;
    ASSERT_TRUE(api_get_vertices(cube, vertices).ok());
    EXPECT_EQ(vertices.size(), 8u);
    api_del_entity(cube);
    BODY* flat = nullptr;
    // A side of zero is refused, and the pointer stays null.
    EXPECT_FALSE(api_make_cuboid(1, 0, 3, flat).ok());
    EXPECT_EQ(flat, nullptr);
}

}  // namespace

// A box written by OCCT's AP242 writer whose presentation style, property
// definition and draughting model refer to an annotation of a type OCCT has
// no class for (the loader flags each "Entity has illegal type"), alone, with
// a second part the transfer makes nothing of, and with a flag on the box's
// own face bound (the loop is a point).
TEST_F(StepTranslatorTest, LoaderFlagsOnWhatTheTransferPassesOverGoToTheLogAndTheSolidsComeIn)
{
    const std::string data = std::string(KESTRO_TEST_DATA) + "/exchange/step/";
    std::ifstream in(data + "box_ap242_untyped_pmi.stp");
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string bound = "#18 = FACE_BOUND('',#19,.F.);";
    // When the line is absent, find gives npos and the pieces cut below would not fit together, so
    // the test stops here.
    ASSERT_NE(text.find(bound), std::string::npos);
    // Only the reference changes, from #19 to #12; the text before and after it is carried over as
    // it is.
    std::ofstream(path("loop_is_a_point.stp"))
        << text.substr(0, text.find(bound)) + "#18 = FACE_BOUND('',#12,.F.);" + text.substr(text.find(bound) + bound.size());
    struct Case {
        std::string file;
        bool read;
        const char* said;  // the read's message holds it
    } cases[] = {
        {data + "box_ap242_untyped_pmi.stp", true, ""},
        {data + "box_ap242_untyped_pmi_empty_part.stp", true,
         "1 of 2 parts and 1 of 2 bodies in the file could not be translated and were left out."},
        {path("loop_is_a_point.stp"), false, "is damaged (Parameter n0.2 (bound) : Entity has illegal type)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The row's index names the log, read0.log for the first. This works because c is a
        // reference into the array itself.
        const std::string log = path("read" + std::to_string(&c - cases) + ".log");
        std::vector<ENTITY*> read;
        const outcome result = api_xstep_read(read, c.file.c_str(), log.c_str());
        EXPECT_NE(result.message.find(c.said), std::string::npos) << result.message;
        if (!c.read) {
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(read.empty());
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.message;
        // An empty string is found in any message, so a row that expects silence needs this exact
        // comparison as well.
        if (c.said[0] == '\0') EXPECT_EQ(result.message, "");
        ASSERT_EQ(read.size(), 1u);
        ASSERT_EQ(read[0]->Kind(), KernelKind::Body);
        EXPECT_NE(GEI_CheckEntity(read[0]), 0) << "the box is valid";
        double volume = 0;
        ASSERT_TRUE(ACISCalcVolume(static_cast<BODY*>(read[0]), &volume));
        EXPECT_NEAR(volume, 6, 6e-6);
        std::vector<FACE*> faces;
        ASSERT_TRUE(api_get_faces(read[0], faces).ok());
        EXPECT_EQ(faces.size(), 6u);
        api_del_entity_list(read);
        // The loader's flags are the log's.
        std::ifstream logged(log);
        const std::string lines((std::istreambuf_iterator<char>(logged)), std::istreambuf_iterator<char>());
        // All three kinds have to be in the log of each file that was read, including the one
        // whose outcome carries no message.
        for (const char* kind : {"PROPERTY_DEFINITION", "PRESENTATION_STYLE_ASSIGNMENT", "DRAUGHTING_MODEL"})
            EXPECT_NE(lines.find(std::string(kind) + ") passed over"), std::string::npos) << kind << "\n" << lines;
    }
}
