// The client of the render service against the stand-in service of
// tests/render/fake_service: the job file it writes, the reply it trusts and
// the files it reads and deletes.
#include "render/render_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/draw_records.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "base/wall_clock.h"
#include "display/drawing_windows.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "document/document_stream.h"
#include "document/file_commands.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "platform/launching.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "render/render_file_dialogs.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_spec.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_catalogue.h"
#include "render_engine/render_engine.h"
#include "library_testing.h"
#include "render_testing.h"
#include "render_windows_fixture.h"
#include "ui/file_dialog.h"
#include "support/log_capture.h"
#include "support/render_file_answers.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::time_t fixedTime() { return 1700000000; }

// A line that notes the compact setting each time the document writer
// writes it.
std::vector<bool> gCompactSeen;
class ProbeLine : public LineClass {
public:
    using LineClass::LineClass;
    short WriteOther(FileStream file, char kind, short level) override
    {
        gCompactSeen.push_back(PREFS_CompactFile());
        return LineClass::WriteOther(file, kind, level);
    }
};

// The bytes of the job fields in the order the service reads them.
class Bytes {
public:
    Bytes& i32(int32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
        return *this;
    }
    Bytes& i16(int16_t v)
    {
        m_bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
        m_bytes.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Bytes& i8(int v)
    {
        m_bytes.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int shift = 56; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
        return *this;
    }
    Bytes& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return i32(static_cast<int32_t>(bits));
    }
    Bytes& text(const std::string& t)
    {
        i16(static_cast<int16_t>(t.size()));
        if (!t.empty()) {
            m_bytes += t;
            m_bytes.push_back('\0');
        }
        return *this;
    }
    Bytes& raw(const std::string& r)
    {
        m_bytes += r;
        return *this;
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

using render_testing::RenderWindowsTest;

constexpr uint32_t kGenerousLimit = 2000000;

class RenderServiceTest : public RenderWindowsTest {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        WallClock::Set(&fixedTime);
        openProgram();
        if (HasFatalFailure()) return;
        BASE_Upcalls().messageBox = [](const char* text, const char* title, short) -> short {
            shown().emplace_back(text != nullptr ? text : "", title != nullptr ? title : "");
            return 1;
        };
        shown().clear();
        openDrawing(new ProbeLine(Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
        if (HasFatalFailure()) return;
        qozRenderApp::SetServiceProgram(KESTRO_FAKE_RENDER_SERVICE);
        // The test clock moves a tick at each look for the reply while the
        // service runs in real time: a limit far beyond any real wait.
        qozRenderApp::SetReplyTimeLimit(kGenerousLimit);
        environment.set("KESTRO_FAKE_SERVICE", "ok");
        environment.set("KESTRO_FAKE_REGISTRY", render_testing::kRegistry);
        environment.set("KESTRO_FAKE_FIXFILE", render_testing::kFixFile);
        copies = home.file("copies");
        fs::create_directories(copies);
        environment.set("KESTRO_FAKE_COPY", copies);
        qozRTInfo edition = rtiKestro;
        edition.AddTool(RTI_PhotoEmulated);
        pushed = rtiMgr.PushRuntimeFlavor(edition) != 0;
    }
    void TearDown() override
    {
        if (pushed) rtiMgr.PopRuntimeFlavor();
        ShaderMgr.Clear();
        qozRenderApp::SetServiceProgram("");
        qozRenderApp::SetReplyTimeLimit(0);
        closeWindows();
        BASE_Upcalls() = BaseUpcalls{};
        FILEIO_SetDocumentOpener(nullptr);
        closeProgram();
        WallClock::Set(nullptr);
    }
    static std::vector<std::pair<std::string, std::string>>& shown()
    {
        static std::vector<std::pair<std::string, std::string>> messages;
        return messages;
    }
    // The folders of jobs left in the temporary folder.
    static int jobFolders()
    {
        int n = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(FILE_BuildTempFile(""), error))
            if (entry.path().filename().string().rfind(qozRenderApp::kFolderPrefix, 0) == 0) ++n;
        return n;
    }
    // The standard header of a binary stream, as the writer opens it now.
    static std::string streamHeader()
    {
        const std::string path = FILE_BuildTempFile("header.bin");
        FileStream file = FILEIO_open_file(2, 21, path.c_str(), nullptr, true);
        std::fclose(file);
        const std::string bytes = readBytes(path);
        fs::remove(path);
        return bytes;
    }
    void pressEscape()
    {
        host::EventRecord key;
        key.what = host::kKeyDown;
        key.message = 27;
        screen.events().post(key);
    }

    testing_support::TempHome home;
    testing_support::ScopedEnvironment environment;
    std::string copies;
    bool pushed = false;
};

// The fields every job starts with, for a world's values.
Bytes commonFields(int type, const qozRenderWorld& world, int b)
{
    Bytes bytes;
    bytes.i32(type).i32(world._RenderMode).i32(b).i16(static_cast<int16_t>(world._ImgType)).text(world._ImgFileName);
    bytes.i32(static_cast<int32_t>(world._ImgWidth)).i32(static_cast<int32_t>(world._ImgHeight));
    bytes.text(world.GetMovieDesc(nullptr, 0)).text(world.GetMovieCopyright(nullptr, 0));
    bytes.i16(static_cast<int16_t>(world._PanFrames)).f64(world._PanMinAngle).f64(world._PanMaxAngle).f64(world._PanStartAngle);
    bytes.i16(static_cast<int16_t>(world._TiltFrames)).f64(world._TiltMinAngle).f64(world._TiltMaxAngle).f64(world._TiltStartAngle);
    bytes.i16(static_cast<int16_t>(world._Projection)).f64(world._PerspFieldOfView);
    Pt3D eye, ref, up;
    world.GetViewCamera(eye, ref, up);
    for (const Pt3D& p : {eye, ref, up}) bytes.f32(float(p.x)).f32(float(p.y)).f32(float(p.z));
    bytes.i8(world._Settings->use_clip != 0 ? 1 : 0).i8(world._JobFlag != 0 ? 1 : 0);
    return bytes;
}

TEST_F(RenderServiceTest, JobFilesHoldTheFieldsOfTheirKind)
{
    // The catalogue the shaders of the records are made from.
    render_testing::ShaderModes modes(render_testing::Mode::Emulated);
    qozRenderWorld world;
    world._RenderMode = 4;
    world._ImgType = 20;
    std::snprintf(world._ImgFileName, sizeof world._ImgFileName, "%s", "/out/pic.bmp");
    world._ImgWidth = 320;
    world._ImgHeight = 200;
    world._PerspFieldOfView = 40;
    world._JobFlag = 1;
    world.SetViewCamera(Pt3D(1, 2, 3), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    qozShaderBGround background("plain");

    struct Case {
        const char* name;
        qozRenderApp::Job job;
        std::function<void(Bytes&)> data;
    };
    qozRenderApp::Job preview;
    preview.type = qozRenderApp::kPreviewImage;
    preview.number = 3;
    preview.text = "spec.kxm";
    qozRenderApp::Job window0;
    window0.type = qozRenderApp::kRenderToWindow;
    window0.a = 4;
    window0.b = 1;
    qozRenderApp::Job catalogue;
    catalogue.type = qozRenderApp::kShaderCatalogue;
    qozRenderApp::Job bg;
    bg.type = qozRenderApp::kEditBackground;
    bg.background = &background;
    const std::vector<Pt3D> eyes{Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    const std::vector<Pt3D> refs{Pt3D(0, 0, 0)};
    qozRenderApp::Job movie;
    movie.type = qozRenderApp::kRenderMovie;
    movie.paths[0] = &eyes;
    movie.paths[1] = &refs;

    qozRenderApp::Job toFile;
    toFile.type = qozRenderApp::kRenderToFile;
    toFile.b = 7;
    qozRenderApp::Job screenImage;
    screenImage.type = qozRenderApp::kViewImageScreen;
    screenImage.b = 12;
    qozRenderApp::Job printImage;
    printImage.type = qozRenderApp::kViewImagePrint;
    printImage.b = 13;
    qozRenderApp::Job newMaterial;
    newMaterial.type = qozRenderApp::kNewMaterial;
    qozShaderFGround foreground("plain");
    qozRenderApp::Job fg;
    fg.type = qozRenderApp::kEditForeground;
    fg.foreground = &foreground;
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    qozRenderProps props(new qozRenderMaterial(""));
    qozRenderApp::Job material;
    material.type = qozRenderApp::kEditMaterial;
    material.entity = &line;
    material.props = &props;
    const auto recordOf = [](const std::function<void(FileStream)>& write) {
        const std::string path = FILE_BuildTempFile("record.bin");
        FileStream f = std::fopen(path.c_str(), "w+b");
        write(f);
        std::fclose(f);
        const std::string bytes = readBytes(path);
        fs::remove(path);
        return bytes;
    };

    const Case cases[] = {
        {"window render", window0, [](Bytes&) {}},
        {"render to file", toFile, [](Bytes&) {}},
        {"view image for the screen", screenImage, [](Bytes&) {}},
        {"view image for printing", printImage, [](Bytes&) {}},
        {"new material", newMaterial, [](Bytes&) {}},
        {"foreground", fg, [&](Bytes& b) { b.raw(recordOf([&](FileStream f) { foreground.Write(f, 2); })); }},
        {"material", material,
         [&](Bytes& b) {
             b.raw(recordOf([&](FileStream f) { props.GetMaterial()->Write(f, 2, 10); }));
             const RGB8 pen = line.Color();
             b.i8(pen.red).i8(pen.green).i8(pen.blue).i32(static_cast<int32_t>(line.m_flags.type));
         }},
        {"catalogue", catalogue, [](Bytes&) {}},
        {"preview", preview, [](Bytes& b) { b.i32(3).text("spec.kxm"); }},
        {"background", bg, [&](Bytes& b) { b.raw(recordOf([&](FileStream f) { background.Write(f, 2); })); }},
        {"movie", movie,
         [](Bytes& b) {
             b.i32(2).f32(1).f32(0).f32(0).f32(0).f32(1).f32(0);
             b.i32(1).f32(0).f32(0).f32(0);
             b.i32(0);
         }},
    };
    const std::string header = streamHeader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = FILE_BuildTempFile("job.bin");
        ASSERT_EQ(qozRenderApp::_WriteInfoFile(path.c_str(), 2, &world, c.job), 1);
        Bytes expected = commonFields(c.job.type, world, static_cast<int>(c.job.b));
        c.data(expected);
        const std::string bytes = readBytes(path);
        ASSERT_GE(bytes.size(), header.size() + expected.str().size());
        EXPECT_EQ(bytes.substr(0, header.size()), header);
        if (c.job.type == qozRenderApp::kRenderMovie) {
            // The movie parameters follow the paths.
            EXPECT_EQ(bytes.substr(header.size(), expected.str().size()), expected.str());
        } else {
            EXPECT_EQ(bytes.substr(header.size()), expected.str());
        }
        fs::remove(path);
    }
}

TEST_F(RenderServiceTest, AJobWithoutAWorldDescribesANewWorld)
{
    // The user's settings choose the image type; the field of view is the
    // new world's own.
    const std::string renderIni = FILE_BuildIniFile(2, 7);
    fs::create_directories(fs::path(renderIni).parent_path());
    std::ofstream(renderIni) << "[PhotoRealRenderSettings]\nImgType=24\n";
    const qozRenderWorld fresh;
    ASSERT_EQ(fresh._ImgType, 24);
    qozRenderApp::Job job;
    job.type = qozRenderApp::kShaderCatalogue;
    ASSERT_EQ(qozRenderApp::CallFunc(nullptr, job), 1);
    const std::string bytes = readBytes(copies + "/job");
    const std::string header = streamHeader();
    ASSERT_GT(bytes.size(), header.size());
    const std::string expected = commonFields(5, fresh, 0).str();
    EXPECT_EQ(bytes.substr(header.size()), expected);
    EXPECT_EQ(fresh._RenderMode, 1);
    EXPECT_EQ(fresh._PerspFieldOfView, 65.0);
    IniFile::ForgetCopy(renderIni);
    EXPECT_FALSE(fs::exists(copies + "/snapshot")) << "the catalogue job takes no snapshot";
}

// The children of this process, those that have ended and were never waited
// for (zombies) or those still running.
int childrenOfThisProcess(bool zombies)
{
    int count = 0;
    const std::string parent = std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after
        // its closing bracket.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == parent && (state == "Z") == zombies) ++count;
    }
    return count;
}

int zombieChildren() { return childrenOfThisProcess(true); }

// Waits for the children that other tests started (a desktop opener) to end
// and reaps them, so that a count of zombies sees only this test's own.
void reapOtherTestsChildren()
{
    for (int i = 0; i < 500 && childrenOfThisProcess(false) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int status = 0;
    while (::waitpid(-1, &status, WNOHANG) > 0) {
    }
}

TEST_F(RenderServiceTest, TheCatalogueJobFillsTheShaderCatalogue)
{
    reapOtherTestsChildren();
    ShaderMgr.Clear();
    ShaderMgr.LoadShaders();
    EXPECT_EQ(ShaderMgr.ShadersLoaded(), 1);
    EXPECT_NE(ShaderMgr.Find(SHADER_Background, "plain"), nullptr);
    EXPECT_EQ(jobFolders(), 0) << "the job's folder goes with the job";
    EXPECT_EQ(zombieChildren(), 0) << "the service that replied and ended is reaped";
}

TEST_F(RenderServiceTest, RepliesThatFailOrLeaveTheFolderAreNotUsed)
{
    const std::string outside = home.file("precious.txt");
    struct Case {
        const char* how;
        short result;
        bool messageOfFailure;
    };
    const Case cases[] = {
        {"fail", 0, true},
        {"outside", 0, false},
        {"garbage", 0, false},
        {"exit", 0, false},
    };
    // What lies outside is a catalogue the client could read, so that only
    // the refusal keeps it from being taken.
    const auto writeCatalogue = [&] {
        rtiMgr.PopRuntimeFlavor();
        engine::setRegistryPath(render_testing::kRegistry);
        SHADER_SetFixFilePath(render_testing::kFixFile);
        ShaderMgr.Clear();
        ShaderMgr.LoadShaders();
        FileStream file = FILEIO_open_file(2, 21, outside.c_str(), nullptr, true);
        ASSERT_NE(file, nullptr);
        ShaderMgr.Write(file, 2);
        std::fclose(file);
        ShaderMgr.Clear();
        qozRTInfo edition = rtiKestro;
        edition.AddTool(RTI_PhotoEmulated);
        rtiMgr.PushRuntimeFlavor(edition);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        writeCatalogue();
        environment.set("KESTRO_FAKE_SERVICE", c.how);
        environment.set("KESTRO_FAKE_OUTSIDE", outside);
        shown().clear();
        ShaderMgr.Clear();
        EXPECT_EQ(qozRenderApp::CallFunc(nullptr, qozRenderApp::kShaderCatalogue, 0, 0, 0), c.result);
        EXPECT_EQ(ShaderMgr.ShadersLoaded(), 0) << "no result was read";
        EXPECT_TRUE(fs::exists(outside)) << "nothing outside the job's folder is deleted";
        const bool failureShown = !shown().empty() && shown().front().first == ISTR_Text(5921);
        EXPECT_EQ(failureShown, c.messageOfFailure);
        if (!shown().empty()) EXPECT_EQ(shown().front().second, ISTR_Text(752));
        EXPECT_EQ(jobFolders(), 0);
    }
}

TEST_F(RenderServiceTest, EachKindReadsItsResultOnlyWhenItsHeaderIsRecognised)
{
    render_testing::ShaderModes modes(render_testing::Mode::Emulated);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    qozRenderProps props(new qozRenderMaterial(""));
    qozShaderBGround background("plain");
    qozShaderFGround foreground("plain");
    struct Case {
        const char* name;
        qozRenderApp::Job job;
    };
    std::vector<Case> cases;
    {
        qozRenderApp::Job job;
        job.type = qozRenderApp::kEditMaterial;
        job.entity = &line;
        job.props = &props;
        cases.push_back({"material", job});
        job = qozRenderApp::Job{};
        job.type = qozRenderApp::kEditBackground;
        job.background = &background;
        cases.push_back({"background", job});
        job = qozRenderApp::Job{};
        job.type = qozRenderApp::kEditForeground;
        job.foreground = &foreground;
        cases.push_back({"foreground", job});
        job = qozRenderApp::Job{};
        job.type = qozRenderApp::kShaderCatalogue;
        cases.push_back({"catalogue", job});
    }
    for (const char* how : {"ok", "badresult"}) {
        environment.set("KESTRO_FAKE_SERVICE", how);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + how);
            EXPECT_EQ(qozRenderApp::CallFunc(nullptr, c.job), std::string(how) == "ok" ? 1 : 0);
            EXPECT_EQ(jobFolders(), 0);
        }
    }
    EXPECT_STREQ(background.GetTypeName(), "plain") << "the record the service handed back was read";
}

TEST_F(RenderServiceTest, AWindowRenderTakesTheServicesPictureAsTheLastImage)
{
    qozRenderWorld world;
    world._PerspFieldOfView = 33;
    EXPECT_EQ(qozRenderApp::CallFunc(&world, qozRenderApp::kRenderToWindow, 3, 0, 0), 1);
    ASSERT_NE(world._LastImage, nullptr);
    EXPECT_EQ(world._RenderMode, 3);
    EXPECT_EQ(world._ImgType, 19);
    EXPECT_EQ(world._PerspFieldOfView, 33) << "the world's field of view comes back after the job";
    // The picture is the window's content less the margin, taken once.
    short left = 0, top = 0, right = 0, bottom = 0;
    SYS_getwininfo(window->WindowId, &left, &top, &right, &bottom, 0);
    ASSERT_GT(right - left, 100);
    EXPECT_EQ(world._ImgWidth, uint32_t(right - left - 15));
    EXPECT_EQ(world._ImgHeight, uint32_t(bottom - top - 15));
    EXPECT_TRUE(fs::exists(copies + "/snapshot"));

    // A picture the service could not make leaves the last one as it was.
    PictClass* last = world._LastImage.get();
    environment.set("KESTRO_FAKE_SERVICE", "badresult");
    qozRenderApp::CallFunc(&world, qozRenderApp::kRenderToWindow, 3, 0, 0);
    EXPECT_EQ(world._LastImage.get(), last);
}

TEST_F(RenderServiceTest, AServiceThatIsNotInstalledGivesItsMessage)
{
    // No service ships: the installation's program is missing, as is one
    // named by the seam that is not there.
    for (const std::string& program : {std::string(), home.file("no-such-service")}) {
        SCOPED_TRACE(program);
        qozRenderApp::SetServiceProgram(program);
        shown().clear();
        EXPECT_EQ(qozRenderApp::CallFunc(nullptr, qozRenderApp::kShaderCatalogue, 0, 0, 0), 0);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown().front().first, "Could not connect with Quorvane service");
        EXPECT_EQ(jobFolders(), 0);
    }
}

TEST_F(RenderServiceTest, TheWaitEndsAtItsLimitOrAtEscape)
{
    environment.set("KESTRO_FAKE_SERVICE", "silent");
    struct Case {
        const char* name;
        bool escape;
        uint32_t atMostTicks;
    };
    const Case cases[] = {{"time limit", false, 700}, {"escape", true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozRenderApp::SetReplyTimeLimit(600);
        shown().clear();
        if (c.escape) pressEscape();
        const uint32_t start = clock.ticks();
        EXPECT_EQ(qozRenderApp::CallFunc(nullptr, qozRenderApp::kShaderCatalogue, 0, 0, 0), 0);
        EXPECT_LE(clock.ticks() - start, c.atMostTicks);
        EXPECT_EQ(shown().size(), c.escape ? 0u : 1u) << "a message tells of the time limit";
        EXPECT_EQ(jobFolders(), 0);
    }
}

TEST_F(RenderServiceTest, LeftoverJobsAreLoggedAndReplaced)
{
    // A job folder of this process that a job broke off from, with its job
    // file still in it, and one of a run that has ended.
    const std::string base = FILE_BuildTempFile("");
    const std::string mine = base + qozRenderApp::kFolderPrefix + std::to_string(::getpid()) + "-crashd";
    const std::string ended = base + qozRenderApp::kFolderPrefix + "999999999-oldrun";
    for (const std::string& folder : {mine, ended}) {
        fs::create_directories(folder);
        std::ofstream(folder + "/" + qozRenderApp::kJobFile) << "old";
    }
    testing_support::LogCapture log;
    EXPECT_EQ(qozRenderApp::CallFunc(nullptr, qozRenderApp::kShaderCatalogue, 0, 0, 0), 1);
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_TRUE(log.contains("exists before Quorvane call"));
    EXPECT_NE(readBytes(copies + "/job"), "old") << "the new job was written";
}

TEST_F(RenderServiceTest, TheSnapshotCarriesFacetsWhateverTheCompactSetting)
{
    ASSERT_NE(prefs->fileGroup, nullptr);
    for (bool compact : {true, false}) {
        SCOPED_TRACE(compact);
        prefs->fileGroup->current.CompactFile = compact;
        gCompactSeen.clear();
        qozRenderWorld world;
        environment.set("KESTRO_FAKE_SERVICE", "ok");
        EXPECT_EQ(qozRenderApp::CallFunc(&world, qozRenderApp::kViewImageScreen, 1, 0, 0), 1);
        EXPECT_EQ(prefs->fileGroup->current.CompactFile, compact) << "restored after the snapshot";
        EXPECT_TRUE(fs::exists(copies + "/snapshot"));
        EXPECT_EQ(gCompactSeen, std::vector<bool>{false}) << "the snapshot was written without the compact form";
        EXPECT_NE(world._LastImage, nullptr) << "the service's picture became the last image";
    }
}

// A render into a file through the service asks what the program's own
// render into a file asks, the render-to-file dialog and then the file:
// the job carries the chosen type, size, file and texts and the VR check
// box, which the world's job flag presets and keeps; the picture is opened
// when the dialog says so. Either dialog cancelled sends nothing.
TEST_F(RenderServiceTest, AFileRenderAsksTheRenderToFileDialogAndSendsItsAnswers)
{
    RND2_InstallImageWriters();
    const fs::path folder = home.file("renders");
    fs::create_directories(folder);
    // The desktop's opener notes each file it is asked to open.
    const std::string opened = home.file("opened.txt");
    const std::string opener = home.file("opener.sh");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    SYS_SetDesktopOpener(opener, false);

    struct Case {
        const char* what;
        bool cancelDialog, cancelFile;
        bool clearVr, openAfter;
        unsigned short type;
        unsigned width, height;
        const char* name;
    };
    // The choice to open the picture is kept for the next dialog: it comes last.
    const Case cases[] = {
        {"the dialog cancelled", true, false, false, false, 20, 64, 48, "never.tga"},
        {"the file dialog cancelled", false, true, false, false, 20, 64, 48, "never.tga"},
        {"a Targa file, the VR box kept", false, false, false, false, 20, 120, 90, "still.tga"},
        {"a PNG file opened afterwards, the VR box cleared", false, false, true, true, 69, 200, 100, "open.png"},
    };
    struct Seen {
        int dialogs = 0, fileDialogs = 0;
        bool vrShown = false;
        const Case* c = nullptr;
        fs::path folder;
    };
    static Seen seen;
    seen = Seen{};
    seen.folder = folder;
    REN2_RenFileDlgHooks().onShown = [](qozRenFileDlgC& dialog) {
        ++seen.dialogs;
        const Case& c = *seen.c;
        auto* vr = dynamic_cast<qozCheckBtnControl*>(dialog.FindControl(qozRenFileDlgC::kObjectMovie));
        seen.vrShown = vr != nullptr && vr->IsChecked() != 0;
        if (vr != nullptr && c.clearVr) vr->SetChecked(0);
        if (auto* open = dynamic_cast<qozCheckBtnControl*>(dialog.FindControl(qozRenFileDlgC::kOpenResult));
            open != nullptr && c.openAfter && open->IsChecked() == 0) {
            open->SetChecked(1);
            qozEventCheckBtn hit(EVT_CHECKBTN_HIT, open);
            dialog.SysDispatchEvent(&dialog, qozRenFileDlgC::kOpenResult, hit);
        }
        kestro_test::RenFileAnswer answer;
        answer.cancel = c.cancelDialog;
        answer.width = c.width;
        answer.height = c.height;
        answer.type = c.type;
        kestro_test::answerRenFile(dialog, answer);
    };
    FILEDLG_Hooks().onShown = [](qozFileDialogC& dialog) {
        ++seen.fileDialogs;
        if (seen.c->cancelFile) {
            dialog.Cancel();
            return;
        }
        dialog.GoTo(seen.folder.string());
        dialog.SetName(seen.c->name);
        dialog.Confirm();
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.c = &c;
        seen.dialogs = seen.fileDialogs = 0;
        fs::remove(copies + "/job");
        window->RenderFileName.clear();
        qozRenderWorld world;
        world._JobFlag = 1;
        world._ImgType = 19;
        world._ImgWidth = 32;
        world._ImgHeight = 32;
        EXPECT_EQ(qozRenderApp::CallFunc(&world, qozRenderApp::kRenderToFile, 1, 0, 0), 1);
        EXPECT_EQ(seen.dialogs, 1);
        EXPECT_TRUE(seen.vrShown) << "the job flag checks the VR box";
        EXPECT_EQ(seen.fileDialogs, c.cancelDialog ? 0 : 1);
        EXPECT_EQ(jobFolders(), 0);
        const bool sent = !c.cancelDialog && !c.cancelFile;
        EXPECT_EQ(fs::exists(copies + "/job"), sent) << "the service was started only when both were answered";
        if (!sent) {
            EXPECT_TRUE(window->RenderFileName.empty());
            EXPECT_EQ(world._JobFlag, 1);
            EXPECT_EQ(world._ImgType, 19);
            continue;
        }
        const fs::path target = folder / c.name;
        EXPECT_EQ(window->RenderFileName, target.string());
        EXPECT_STREQ(world._ImgFileName, target.c_str());
        EXPECT_EQ(world._ImgType, c.type);
        EXPECT_EQ(world._ImgWidth, c.width);
        EXPECT_EQ(world._ImgHeight, c.height);
        EXPECT_EQ(world._JobFlag, c.clearVr ? 0 : 1) << "the VR box is kept in the job flag";
        EXPECT_TRUE(fs::exists(target)) << "the service wrote the file named";
        const std::string bytes = readBytes(copies + "/job");
        const std::string header = streamHeader();
        const std::string expected = commonFields(1, world, 0).str();
        ASSERT_GE(bytes.size(), header.size() + expected.size());
        EXPECT_EQ(bytes.substr(header.size(), expected.size()), expected);
    }
    // Only the picture asked for was opened.
    std::vector<std::string> lines;
    for (int i = 0; i < 500 && lines.empty(); ++i) {
        std::ifstream in(opened);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(lines, std::vector<std::string>{(folder / "open.png").string()});

    SYS_SetDesktopOpener("", false);
    REN2_RenFileDlgHooks() = RenFileDialogHooks{};
    FILEDLG_Hooks() = FileDialogHooks{};
    for (uint32_t type : {12u, 19u, 20u, 21u, 22u, 69u})
        engine::setImageFileWriter(type, nullptr);
    PICT_Hooks() = PictHooks{};
}

// A library entry's preview in the emulated edition is rendered by the
// service, told the entry's kind and spec file: the preview answers the
// service's result, whether the service made it, failed or ended without a
// reply.
TEST_F(RenderServiceTest, AnEmulatedLibraryPreviewAnswersTheServicesResult)
{
    render_testing::ShaderModes modes(render_testing::Mode::Emulated);
    library_testing::LibraryHome library;
    const std::string path = library.installed("Box.ini");
    library_testing::writeFile(path, "[Info]\nCategory=Test\nName=Box\n");
    qozRenderSpec spec(11, path.c_str(), nullptr);
    ASSERT_NE(spec.IsValidSpec(), 0);
    const std::string entryFields = Bytes().i32(11).text(path).str();
    struct Case {
        const char* how;
        short result;
    };
    const Case cases[] = {{"ok", 1}, {"fail", 0}, {"exit", 0}, {"garbage", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        environment.set("KESTRO_FAKE_SERVICE", c.how);
        fs::remove(copies + "/job");
        EXPECT_EQ(spec._GenPreviewImg(nullptr), c.result);
        const std::string job = readBytes(copies + "/job");
        ASSERT_GT(job.size(), entryFields.size()) << "the service was started";
        EXPECT_EQ(job.substr(job.size() - entryFields.size()), entryFields)
            << "the entry's kind and spec file";
        EXPECT_EQ(jobFolders(), 0);
    }
}

}  // namespace
