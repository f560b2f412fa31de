// Render styles and their style files: the system-defined flag, what a
// stored section holds, colours read back as written, and installed files
// left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "render/render_style.h"
#include "render_testing.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using namespace render_testing;

namespace {

// Writes style files as text under a temporary home, loads them into qozRenderStyle through an
// IniFile, and checks the style after loading and the file after storing. SetUp makes home/app the
// application folder, so files below it count as installed, while styleFile puts its files below
// home/user. LoadShaderArgsIni and StoreShaderArgsIni move values between a style and a section, 1
// meaning Settings and 0 meaning Default. Stores are made in an inner scope that ends before
// entry, bytes or a second IniFile reads the file again.
class RenderStyleFile : public testing::Test {
protected:
    void SetUp() override
    {
        // Library mode sets the shader registry path and takes the emulated tool out of the pushed
        // edition, so this comes before any style asks for a shader.
        modes = std::make_unique<ShaderModes>(Mode::Library);
        // The old folder has to be read before SYS_SetAppPath replaces it, as TearDown needs it to
        // put the global path back.
        oldApp = SYS_QueryInstallFolder(nullptr, 0);
        fs::create_directories(home.file("app"));
        SYS_SetAppPath(home.file("app"));
        FILE_ResetFolderState();
    }
    void TearDown() override
    {
        // The path is restored while the temporary home still exists: members are destroyed after
        // TearDown, so the application path does not point to a removed folder.
        SYS_SetAppPath(oldApp);
        FILE_ResetFolderState();
        modes.reset();
    }
    // A small style file in the user's folder (or anywhere under the home).
    std::string styleFile(const std::string& name, const std::string& text)
    {
        const std::string path = home.file("user/" + name);
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is forgotten and opened.
        std::ofstream(path, std::ios::binary) << text;
        IniFile::ForgetCopy(path);
        return path;
    }
    // Reads the raw file without IniFile, so that a changed line end or entry order would show up
    // in a comparison too. A file that cannot be opened gives an empty string.
    static std::string bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static std::string entry(const std::string& path, const char* section, const char* name)
    {
        IniFile::ForgetCopy(path);
        const IniFile ini(path, false);
        char text[128] = "";
        ini.GetStr(section, name, "<none>", text, sizeof text);
        return text;
    }

    testing_support::TempHome home;
    std::unique_ptr<ShaderModes> modes;
    std::string oldApp;
};

// Has no SysDefined key and carries a "note" that is no argument of the style; the first test
// depends on both.
constexpr const char* kSketch = "[Settings]\nClass=RenderStyle\nType=sketch\nline width=2.5\nnote=by hand\n";

TEST_F(RenderStyleFile, SettingsWithoutSysDefinedLoadAsSystemDefinedAndStoreTrueWithoutOtherEntries)
{
    const std::string path = styleFile("Sketch.kxs", kSketch);
    {
        IniFile ini(path, true);
        qozRenderStyle style(ini);
        ASSERT_NE(style.GetShPtr(), nullptr);
        EXPECT_EQ(style.GetSpecFileName(), path);
        // Constructing from the file makes the shader and takes the path but leaves the flag at 0.
        // Loading then turns the absent key into 1, which is why the store writes TRUE.
        EXPECT_EQ(style.IsSysDefined(), 0) << "not read yet";
        EXPECT_EQ(style.LoadShaderArgsIni(ini, 1), 1);
        EXPECT_EQ(style.IsSysDefined(), 1);
        float width = 0;
        style.GetArg("line width", width);
        EXPECT_FLOAT_EQ(width, 2.5f);
        EXPECT_EQ(style.StoreShaderArgsIni(ini, 1), 1);
    }
    EXPECT_EQ(entry(path, "Settings", "SysDefined"), "TRUE");
    EXPECT_EQ(entry(path, "Settings", "note"), "<none>") << "a stored section holds only the style";
    EXPECT_EQ(entry(path, "Settings", "Type"), "sketch");
    EXPECT_EQ(entry(path, "Settings", "line width"), "2.50000000");
}

TEST_F(RenderStyleFile, EachSectionSetsTheFlagWhenLoaded)
{
    // Null leaves the key out, which counts as TRUE. In the last row Settings gives 0 and the
    // silent Default section gives 1, so the flag is set anew and not carried over from the
    // earlier load.
    const struct {
        const char* settings;
        const char* defaults;
        short afterSettings, afterDefaults;
    } cases[] = {
        {"FALSE", "TRUE", 0, 1},
        {"TRUE", "FALSE", 1, 0},
        {nullptr, "FALSE", 1, 0},
        {"FALSE", nullptr, 0, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        std::string text = "[Settings]\nClass=RenderStyle\nType=sketch\n";
        if (c.settings) text += std::string("SysDefined=") + c.settings + "\n";
        text += "[Default]\nClass=RenderStyle\nType=sketch\n";
        if (c.defaults) text += std::string("SysDefined=") + c.defaults + "\n";
        // The counter gives each case a file of its own, Flags0.kxs to Flags3.kxs.
        const std::string path = styleFile("Flags" + std::to_string(n++) + ".kxs", text);
        IniFile ini(path, false);
        qozRenderStyle style(ini);
        style.LoadShaderArgsIni(ini, 1);
        EXPECT_EQ(style.IsSysDefined(), c.afterSettings);
        style.LoadShaderArgsIni(ini, 0);
        EXPECT_EQ(style.IsSysDefined(), c.afterDefaults);
    }
}

TEST_F(RenderStyleFile, AStyleOfATypeNameHasNoFileAndAMissingSectionReadsNothing)
{
    const qozRenderStyle style("lines and shadow");
    ASSERT_NE(style.GetShPtr(), nullptr);
    EXPECT_EQ(style.GetSpecFileName(), "");
    qozRenderStyle copy(style);
    EXPECT_EQ(copy.GetSpecFileName(), "");
    copy.SetSpecFileName("/x/y.kxs");
    EXPECT_EQ(copy.GetSpecFileName(), "/x/y.kxs");

    const std::string path = styleFile("NoDefault.kxs", "[Settings]\nClass=RenderStyle\nType=sketch\n");
    IniFile ini(path, false);
    qozRenderStyle fromFile(ini);
    EXPECT_EQ(fromFile.LoadShaderArgsIni(ini, 0), 0) << "no Default section";

    const std::string noClass = styleFile("NoClass.kxs", "[Settings]\nType=sketch\n");
    IniFile bare(noClass, false);
    // A Type without the Class line is not enough to make a shader. Loading into such a style has
    // to return 0 even though the section exists.
    qozRenderStyle none(bare);
    EXPECT_EQ(none.GetShPtr(), nullptr);
    EXPECT_EQ(none.LoadShaderArgsIni(bare, 1), 0);
}

TEST_F(RenderStyleFile, ColoursReadAsFractionsAndRoundTripExactly)
{
    // Three 1s are fractions: white.
    {
        // Taken as bytes, 1,1,1 would be almost black; taken as fractions it is 255,255,255.
        const std::string path = styleFile("White.kxs", "[Settings]\nClass=RenderStyle\nType=sketch\nline colour=1,1,1\n");
        IniFile ini(path, false);
        qozRenderStyle style(ini);
        ASSERT_EQ(style.LoadShaderArgsIni(ini, 1), 1);
        RGB8 c{};
        style.GetArg("line colour", c);
        EXPECT_EQ(c.red, 255);
        EXPECT_EQ(c.green, 255);
        EXPECT_EQ(c.blue, 255);
    }
    // Dark colours in bytes and a float value come back as they were.
    const struct {
        // Small bytes are the delicate ones: 1, 2 and 3 are about 0.0039, 0.0078 and 0.0118 as
        // fractions, so a store with few digits, or a load taking the byte 1 for full intensity,
        // would not return them.
        RGB8 bytes;
    } cases[] = {{{1, 2, 3}}, {{0, 1, 254}}, {{128, 64, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes.red) + "," + std::to_string(c.bytes.green) + "," +
                     std::to_string(c.bytes.blue));
        // The file starts empty, so the store must also write Class and Type; without a Class the
        // second style would have no shader.
        const std::string path = styleFile("Dark.kxs", "");
        {
            IniFile ini(path, true);
            qozRenderStyle style("sketch");
            ASSERT_EQ(style.SetArg("line colour", c.bytes), 1);
            ASSERT_EQ(style.StoreShaderArgsIni(ini, 1), 1);
        }
        IniFile::ForgetCopy(path);
        IniFile ini(path, false);
        qozRenderStyle back(ini);
        ASSERT_EQ(back.LoadShaderArgsIni(ini, 1), 1);
        RGB8 read{};
        back.GetArg("line colour", read);
        EXPECT_EQ(read.red, c.bytes.red);
        EXPECT_EQ(read.green, c.bytes.green);
        EXPECT_EQ(read.blue, c.bytes.blue);
    }
    // Nine significant digits are enough to bring a float back from text unchanged, hence the
    // exact comparisons below without a tolerance.
    const RGBFloat grey{0.3f, 0.123456789f, 1.0f};
    const std::string path = styleFile("Grey.kxs", "");
    {
        IniFile ini(path, true);
        qozRenderStyle style("sketch");
        style.SetArg("line colour", grey);
        style.StoreShaderArgsIni(ini, 1);
    }
    IniFile::ForgetCopy(path);
    IniFile ini(path, false);
    qozRenderStyle back(ini);
    back.LoadShaderArgsIni(ini, 1);
    RGBFloat read{};
    back.GetArg("line colour", read);
    EXPECT_EQ(read.red, grey.red);
    EXPECT_EQ(read.green, grey.green);
    EXPECT_EQ(read.blue, grey.blue);
}

TEST_F(RenderStyleFile, AnAbsentArgumentKeepsTheShadersValue)
{
    const std::string path = styleFile("Partial.kxs", "[Settings]\nClass=RenderStyle\nType=lines and shadow\nline width=3\n");
    IniFile ini(path, false);
    qozRenderStyle style(ini);
    short shadows = 0;
    style.GetBool("shadows", shadows);
    ASSERT_EQ(shadows, 1) << "the library's default";
    // Set to 0, the opposite of the default, before loading. A load that reset absent arguments
    // would give 1 again, and this is how keeping is told from resetting.
    style.SetBool("shadows", 0);
    ASSERT_EQ(style.LoadShaderArgsIni(ini, 1), 1);
    style.GetBool("shadows", shadows);
    EXPECT_EQ(shadows, 0) << "kept";
    float width = 0;
    style.GetArg("line width", width);
    EXPECT_FLOAT_EQ(width, 3.0f);
}

TEST_F(RenderStyleFile, AnInstalledStyleFileIsNeverWritten)
{
    const std::string path = home.file("app/PhotoRender/Sketch/Installed.kxs");
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << kSketch;
    IniFile::ForgetCopy(path);
    const std::string before = bytes(path);
    {
        // Opened for writing, so the refusal below has to come from where the file lies.
        IniFile ini(path, true);
        qozRenderStyle style(ini);
        style.LoadShaderArgsIni(ini, 1);
        // Makes the style differ from the file; otherwise a store that did go through might leave
        // the same values behind.
        style.SetArg("line width", 7.0f);
        EXPECT_EQ(style.StoreShaderArgsIni(ini, 1), 0);
        EXPECT_EQ(style.StoreShaderArgsIni(ini, 0), 0);
    }
    // Compared after the IniFile is gone, so a write made on closing would be noticed as well.
    EXPECT_EQ(bytes(path), before);
    EXPECT_TRUE(REN_IsReadOnlyLocation(path));
    EXPECT_FALSE(REN_IsReadOnlyLocation(home.file("user/Sketch.kxs")));
}

}  // namespace
