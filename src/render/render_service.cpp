// The render service client.
#include "render/render_service.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/save.h"
#include "entities/core/entity.h"
#include "platform/input.h"
#include "platform/launching.h"
#include "platform/movies.h"
#include "platform/windows.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/render_commands.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_catalogue.h"
#include "ui/file_dialog.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogSource = "photorender/qozrenderapp";
// The title of the client's messages ("Message") and the text of a job that
// the service answered with a failure.
constexpr unsigned kMessageTitle = 752;
constexpr unsigned kJobFailedText = 5921;
// The job file's version of the material record.
constexpr short kJobRecordVersion = 10;
// The image type of a window render (a BMP file) and the file kind of the
// save dialog of a render to file.
constexpr unsigned short kWindowImageType = 19;
constexpr short kImageFileKind = 19;
// Between two looks for the reply, in ticks.
constexpr long kPollTicks = 1;
// Half an hour.
constexpr uint32_t kDefaultTimeLimit = 30u * 60u * 60u;

std::string gProgram;
uint32_t gTimeLimit = kDefaultTimeLimit;
std::string gFolder;

void showMessage(const std::string& text)
{
    const std::string title = ISTR_Text(kMessageTitle);
    if (auto box = BASE_Upcalls().messageBox) box(text.c_str(), title.c_str(), 1);
}

bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// A path that lies directly or deeper inside the folder, as a regular file
// of its own (a link, even one that leads back inside, is refused).
bool isInsideFolder(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty()) return false;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::error_code error;
    const fs::path parent = fs::canonical(fs::path(path).parent_path(), error);
    if (error) return false;
    const fs::path root = fs::canonical(folder, error);
    if (error) return false;
    const std::string p = parent.string() + "/";
    const std::string r = root.string() + "/";
    return p.compare(0, r.size(), r) == 0;
}

// The folder of a new job: mode 0700, a name no other job has, holding the
// process id so that later runs know whose it was.
std::string makeJobFolder()
{
    const std::string base = FILE_BuildTempFile("");
    if (base.empty()) return {};
    std::string pattern = base + qozRenderApp::kFolderPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        MSGLOG_AddErrorMsg(("Could not make the render job folder in " + base).c_str(), kLogSource, __LINE__);
        return {};
    }
    ::chmod(pattern.c_str(), 0700);
    return pattern + "/";
}

void removeFolder(const std::string& folder)
{
    if (folder.empty()) return;
    std::error_code error;
    fs::remove_all(folder, error);
}

// Starts the service on the job's folder; 0 when it could not start.
pid_t launchService(const std::string& folder)
{
    const std::string program = qozRenderApp::ServiceProgram();
    pid_t pid = 0;
    struct stat info;
    if (program.empty() || ::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    if (!SYS_RunProgram(program, {}, {folder}, &pid)) return 0;
    return pid;
}

enum class Wait { Replied, TimedOut, Cancelled, Ended };

// Waits until the reply file exists (the service renames it there once it
// is whole), the time limit passes, the user presses Escape or the service
// ends without one.
Wait waitForReply(const std::string& reply, pid_t pid)
{
    const uint32_t start = SYS_Timer(nullptr);
    for (;;) {
        if (exists(reply)) return Wait::Replied;
        if (SYS_KeyHitOf(27)) return Wait::Cancelled;
        if (!SYS_ChildRunning(pid)) return exists(reply) ? Wait::Replied : Wait::Ended;
        if (SYS_Timer(nullptr) - start >= gTimeLimit) return Wait::TimedOut;
        SYS_Delay(kPollTicks);
    }
}

void stopService(pid_t pid)
{
    if (pid > 0 && SYS_ChildRunning(pid)) ::kill(pid, SIGTERM);
}

// The service ends once it has replied: up to two seconds' wait lets it be
// reaped here instead of staying a zombie until the next job. The wait is
// on the real clock, since it is the process that takes the time. One that
// goes on running is left to end in its own time.
void reapService(pid_t pid)
{
    using namespace std::chrono;
    const steady_clock::time_point until = steady_clock::now() + seconds(2);
    while (SYS_ChildRunning(pid) && steady_clock::now() < until)
        std::this_thread::sleep_for(milliseconds(5));
}

void writeText(FileStream file, char kind, const char* text) { FILEIO_write_nstring(file, kind, text); }

void writePoint(FileStream file, char kind, const Pt3D& p)
{
    FILEIO_write_float(file, kind, static_cast<float>(p.x));
    FILEIO_write_float(file, kind, static_cast<float>(p.y));
    FILEIO_write_float(file, kind, static_cast<float>(p.z));
}

// The kinds whose job carries a snapshot of the document.
bool takesSnapshot(qozRenderApp::FuncType type)
{
    return type <= qozRenderApp::kViewImagePrint || type > qozRenderApp::kEditForeground;
}

// The kinds whose result file the client reads: it must lie inside the
// job's folder, and goes with it. The others name the user's own file.
bool resultIsOurs(qozRenderApp::FuncType type)
{
    switch (type) {
    case qozRenderApp::kRenderToFile:
    case qozRenderApp::kRenderMovie:
    case qozRenderApp::kPreviewImage:
        return false;
    default:
        return true;
    }
}

// Reads the result of a job into what the job works on; 0 when it could
// not be read.
short useResult(qozRenderWorld* world, const qozRenderApp::Job& job, const std::string& result, short openResult)
{
    switch (job.type) {
    case qozRenderApp::kRenderToWindow:
    case qozRenderApp::kViewImageScreen:
    case qozRenderApp::kViewImagePrint: {
        auto picture = std::make_unique<PictClass>(result.c_str(), false);
        if (picture->invalid != 0) return 1;
        if (world != nullptr) world->SetLastImage(std::move(picture), nullptr);
        return 1;
    }
    case qozRenderApp::kRenderToFile:
    case qozRenderApp::kRenderMovie: {
        qozWindowClass* window = nullptr;
        if (openResult != 0 && WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr &&
            !window->RenderFileName.empty())
            SYS_DisplayDataFile(window->RenderFileName.c_str());
        return 1;
    }
    case qozRenderApp::kShaderCatalogue: {
        FileStream file = RENAPP_OpenResult(result);
        if (file == nullptr) return 0;
        ShaderMgr.Clear();
        const short read = ShaderMgr.Read(file, 2);
        FILEIO_close_file(file, 2);
        if (read == 0) ShaderMgr.Clear();
        return read != 0 ? 1 : 0;
    }
    case qozRenderApp::kEditMaterial: {
        qozRenderMaterial* material = job.props != nullptr ? job.props->GetMaterial() : nullptr;
        if (material == nullptr) return 0;
        FileStream file = RENAPP_OpenResult(result);
        if (file == nullptr) return 0;
        const short read = material->Read(file, 2);
        FILEIO_close_file(file, 2);
        return read != 0 ? 1 : 0;
    }
    case qozRenderApp::kNewMaterial: {
        // The material spec file the service made, taken into the user
        // library (which keeps its own copy of the entry).
        qozRenderMaterial material(result.c_str());
        if (!RENLIBDLG_AddUserMaterial(material))
            MSGLOG_AddWarningMsg("The new material was not added to the user library", kLogSource, __LINE__);
        return 1;
    }
    case qozRenderApp::kPreviewImage:
        return 1;
    case qozRenderApp::kEditBackground:
    case qozRenderApp::kEditForeground: {
        FileStream file = RENAPP_OpenResult(result);
        if (file == nullptr) return 0;
        short read = 0;
        if (job.type == qozRenderApp::kEditBackground && job.background != nullptr)
            read = job.background->Read(file, 2);
        else if (job.type == qozRenderApp::kEditForeground && job.foreground != nullptr)
            read = job.foreground->Read(file, 2);
        FILEIO_close_file(file, 2);
        return read != 0 ? 1 : 0;
    }
    }
    return 1;
}

}  // namespace

FileStream RENAPP_OpenResult(const std::string& path)
{
    double version = 0;
    return FILEIO_open_file(2, 20, path.c_str(), &version, true);
}

void qozRenderApp::SetServiceProgram(const std::string& path) { gProgram = path; }

std::string qozRenderApp::ServiceProgram()
{
    if (!gProgram.empty()) return gProgram;
    const std::string folder = SYS_QueryInstallFolder(nullptr, 0);
    if (folder.empty()) return {};
    return folder + (folder.back() == '/' ? "" : "/") + "quorvane";
}

void qozRenderApp::SetReplyTimeLimit(uint32_t ticks) { gTimeLimit = ticks != 0 ? ticks : kDefaultTimeLimit; }

uint32_t qozRenderApp::ReplyTimeLimit() { return gTimeLimit; }

const std::string& qozRenderApp::JobFolder() { return gFolder; }

void qozRenderApp::Init()
{
    const std::string base = FILE_BuildTempFile("");
    if (base.empty()) return;
    std::error_code error;
    const std::string prefix = kFolderPrefix;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code kindError;
        if (!fs::is_directory(entry.symlink_status(kindError))) continue;
        const long owner = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // A folder of a run that still goes on is that run's; one of this
        // run is left by a job that broke off, since jobs run one at a time.
        const bool ours = owner == static_cast<long>(::getpid());
        if (owner > 0 && !ours && (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH)) continue;
        if (ours && gFolder == entry.path().string() + "/") continue;
        const std::string text = std::string("File") + "\r" + entry.path().string() + "exists before Quorvane call";
        MSGLOG_AddWarningMsg(text.c_str(), kLogSource, __LINE__);
        removeFolder(entry.path().string());
        if (exists(entry.path().string())) {
            const std::string still =
                std::string("File") + "\r" + entry.path().string() + "still exists before Quorvane call";
            MSGLOG_AddErrorMsg(still.c_str(), kLogSource, __LINE__);
            showMessage("qozRenderApp::CalFunc: Can't remove file");
        }
    }
}

short qozRenderApp::CallFunc(qozRenderWorld* world, FuncType type, unsigned a, unsigned b, unsigned c)
{
    Job job;
    job.type = type;
    job.a = a;
    job.b = b;
    job.c = c;
    return CallFunc(world, job);
}

short qozRenderApp::CallFunc(qozRenderWorld* world, FuncType type, EntData* entity, qozRenderProps* props)
{
    Job job;
    job.type = type;
    job.entity = entity;
    job.props = props;
    return CallFunc(world, job);
}

short qozRenderApp::CallFunc(qozRenderWorld* world, const Job& job)
{
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr) {
        MSGLOG_AddErrorMsg("No render service job without a drawing window", kLogSource, __LINE__);
        return 0;
    }
    if (!gFolder.empty()) {
        MSGLOG_AddErrorMsg("A render job runs already", kLogSource, __LINE__);
        return 0;
    }

    // Leftovers of jobs that broke off go first.
    Init();
    const std::string folder = makeJobFolder();
    if (folder.empty()) {
        showMessage("Could not make the folder of the render job.");
        return 0;
    }
    gFolder = folder;
    const std::string jobPath = folder + kJobFile;
    const std::string replyPath = folder + kReplyFile;

    // The world's values that a job changes come back when it ends.
    const double fieldOfView = world != nullptr ? world->_PerspFieldOfView : 0.0;
    const int32_t renderMode = world != nullptr ? world->_RenderMode : 0;

    short prepared = 1;
    short openResult = 0;
    // A panorama or object movie keeps the field of view it was asked for.
    double movieField = 0.0;
    // Without a world the job describes a new one; a render into a file
    // asks its questions into it.
    std::unique_ptr<qozRenderWorld> fresh;
    if (world == nullptr && job.type == kRenderToFile) fresh = std::make_unique<qozRenderWorld>();
    switch (job.type) {
    case kRenderToWindow:
        if (world != nullptr) world->_RenderMode = static_cast<int32_t>(job.a);
        prepared = _Render(world, 0, openResult);
        break;
    case kRenderToFile:
        prepared = _Render(world != nullptr ? world : fresh.get(), 1, openResult, &movieField);
        break;
    case kViewImageScreen:
        if (world != nullptr)
            std::snprintf(world->_ImgFileName, sizeof world->_ImgFileName, "%s%s", folder.c_str(), kImageFile);
        break;
    default:
        break;
    }

    short result = 1;
    if (prepared != 0) {
        result = 0;
        WINDOW_SetCurrentWindow(window->WindowId, 0);
        bool ready = true;
        if (takesSnapshot(job.type) && _WriteSnapshot((folder + kSnapshotFile).c_str()) == 0) {
            MSGLOG_AddErrorMsg("Could not write the document for the render service", kLogSource, __LINE__);
            ready = false;
        }
        if (ready && world == nullptr && fresh == nullptr) fresh = std::make_unique<qozRenderWorld>();
        if (ready && _WriteInfoFile(jobPath.c_str(), 2, world != nullptr ? world : fresh.get(), job) == 0) {
            MSGLOG_AddErrorMsg("Could not write the render job", kLogSource, __LINE__);
            ready = false;
        }
        const pid_t pid = ready ? launchService(folder) : 0;
        if (ready && pid == 0) {
            showMessage("Could not connect with Quorvane service");
        } else if (ready) {
            const Wait waited = waitForReply(replyPath, pid);
            if (waited == Wait::TimedOut) {
                stopService(pid);
                showMessage("The render service did not answer in time; the job was given up.");
            } else if (waited == Wait::Cancelled) {
                stopService(pid);
                MSGLOG_AddInfoMsg("The render job was cancelled", kLogSource, __LINE__);
            } else if (waited == Wait::Ended) {
                showMessage("The render service ended without an answer.");
            } else {
                reapService(pid);
                Reply reply;
                if (!ReadReply(replyPath.c_str(), reply)) {
                    MSGLOG_AddErrorMsg("The render service's reply is not readable", kLogSource, __LINE__);
                    showMessage("The render service's answer could not be read.");
                } else if (reply.status != 0) {
                    SYS_MakeThisProcessFront();
                    showMessage(ISTR_Text(kJobFailedText));
                } else if (resultIsOurs(job.type) && !isInsideFolder(reply.result, folder)) {
                    const std::string text = "The render service named a result outside its job: " + reply.result;
                    MSGLOG_AddErrorMsg(text.c_str(), kLogSource, __LINE__);
                    showMessage("The render service's answer was refused.");
                } else {
                    result = useResult(world, job, reply.result, openResult);
                    SYS_MakeThisProcessFront();
                }
            }
        }
    }

    if (world != nullptr) {
        world->_PerspFieldOfView = movieField > 0.0 ? movieField : fieldOfView;
        if (job.type == kRenderToWindow && prepared == 0) world->_RenderMode = renderMode;
    }
    // The folder holds the job, the reply, the snapshot and the client's
    // results: they go with it.
    gFolder.clear();
    removeFolder(folder);
    return result;
}

short qozRenderApp::_Render(qozRenderWorld* world, short toFile, short& openResult, double* keptField)
{
    openResult = 0;
    if (keptField != nullptr) *keptField = 0.0;
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr || window->CurView == nullptr) return 0;
    // A file's name and settings need a world to go to the service in.
    if (world == nullptr) return toFile != 0 ? 0 : 1;
    ViewClass* view = window->CurView;
    if (toFile == 0) {
        // The window's content less the margin, once, as a render in the
        // program takes it.
        short left = window->Left, top = window->Top, right = window->Right, bottom = window->Bottom;
        SYS_getwininfo(window->WindowId, &left, &top, &right, &bottom, 0);
        world->_ImgWidth = static_cast<uint32_t>(std::max(1, right - left - REN2_WindowRenderMargin));
        world->_ImgHeight = static_cast<uint32_t>(std::max(1, bottom - top - REN2_WindowRenderMargin));
        world->SetImgType(kWindowImageType);
        const std::string image = gFolder + kImageFile;
        world->SetImgFileName(image.c_str());
    }
    const ViewData& data = view->data;
    const bool perspective = view->Perspective();
    bool placed = world->SetViewProjection(perspective ? 1 : 2) != 0 && world->ResetWorld() != 0;
    if (!placed) {
        MSGLOG_AddErrorMsg("ResetWorld() failed", kLogSource, __LINE__);
    } else {
        // The camera looks at the middle of the box the view shows.
        const double cx = (data.viewMin.x + data.viewMax.x) / 2.0;
        const double cy = (data.viewMin.y + data.viewMax.y) / 2.0;
        Pt3D ref;
        view->ViewToMod(cx, cy, 0.0, &ref.x, &ref.y, &ref.z);
        const double distance = view->FocalLength();
        const Pt3D eye = ref - data.viewNorm * distance;
        placed = world->SetViewCamera(eye, ref, data.upPt) != 0;
        if (!placed) MSGLOG_AddErrorMsg("SetView() failed", kLogSource, __LINE__);
    }
    if (placed) {
        world->SetImageCrop(nullptr);
        if (toFile != 0) {
            // The questions of the program's own render into a file; the VR
            // check box goes with the job.
            double field = 0.0;
            if (!REN2_AskRenderFile(*world, *window, *view, REN2_CurrentViewAspect(), openResult, field,
                                    &world->_JobFlag))
                return 0;
            if (keptField != nullptr) *keptField = field;
        } else if (perspective) {
            const double field = view->ZoomFieldOfView(1) * 180.0 / M_PI;
            if (field > 0.0) world->_PerspFieldOfView = field;
        }
    }
    // A file render whose questions were never asked would go to the
    // service with the last file's name and write over it.
    if (!placed && toFile != 0) return 0;
    world->SetViewOrthoFieldOfView(std::min(data.viewMax.x - data.viewMin.x, data.viewMax.y - data.viewMin.y));
    return 1;
}

short qozRenderApp::_WriteInfoFile(const char* path, char mode, qozRenderWorld* world, const Job& job)
{
    if (path == nullptr || world == nullptr) return 0;
    FileStream file = FILEIO_open_file(mode, 21, path, nullptr, true);
    if (file == nullptr) return 0;
    FILEIO_write_int(file, mode, static_cast<int>(job.type));
    FILEIO_write_int(file, mode, world->_RenderMode);
    FILEIO_write_int(file, mode, static_cast<int>(job.b));
    FILEIO_write_short(file, mode, static_cast<short>(world->_ImgType));
    writeText(file, mode, world->_ImgFileName);
    FILEIO_write_int(file, mode, static_cast<int>(world->_ImgWidth));
    FILEIO_write_int(file, mode, static_cast<int>(world->_ImgHeight));
    writeText(file, mode, world->GetMovieDesc(nullptr, 0));
    writeText(file, mode, world->GetMovieCopyright(nullptr, 0));
    FILEIO_write_short(file, mode, static_cast<short>(world->_PanFrames));
    FILEIO_write_double(file, mode, world->_PanMinAngle);
    FILEIO_write_double(file, mode, world->_PanMaxAngle);
    FILEIO_write_double(file, mode, world->_PanStartAngle);
    FILEIO_write_short(file, mode, static_cast<short>(world->_TiltFrames));
    FILEIO_write_double(file, mode, world->_TiltMinAngle);
    FILEIO_write_double(file, mode, world->_TiltMaxAngle);
    FILEIO_write_double(file, mode, world->_TiltStartAngle);
    FILEIO_write_short(file, mode, static_cast<short>(world->_Projection));
    FILEIO_write_double(file, mode, world->_PerspFieldOfView);
    Pt3D eye, ref, up;
    world->GetViewCamera(eye, ref, up);
    writePoint(file, mode, eye);
    writePoint(file, mode, ref);
    writePoint(file, mode, up);
    FILEIO_write_char(file, mode, world->_Settings != nullptr && world->_Settings->use_clip != 0 ? 1 : 0);
    FILEIO_write_char(file, mode, world->_JobFlag != 0 ? 1 : 0);

    bool whole = true;
    switch (job.type) {
    case kRenderMovie:
        for (const std::vector<Pt3D>* list : job.paths) {
            FILEIO_write_int(file, mode, list != nullptr ? static_cast<int>(list->size()) : 0);
            if (list != nullptr)
                for (const Pt3D& p : *list) writePoint(file, mode, p);
        }
        QTMOV_WriteParams(file, mode);
        break;
    case kEditMaterial: {
        qozRenderMaterial* material = job.props != nullptr ? job.props->GetMaterial() : nullptr;
        if (material == nullptr || job.entity == nullptr) {
            whole = false;
            break;
        }
        material->Write(file, mode, kJobRecordVersion);
        const RGB8 pen = job.entity->Color();
        FILEIO_write_char(file, mode, static_cast<char>(pen.red));
        FILEIO_write_char(file, mode, static_cast<char>(pen.green));
        FILEIO_write_char(file, mode, static_cast<char>(pen.blue));
        FILEIO_write_int(file, mode, static_cast<int>(job.entity->m_flags.type));
        break;
    }
    case kPreviewImage:
        FILEIO_write_int(file, mode, job.number);
        writeText(file, mode, job.text.c_str());
        break;
    case kEditBackground:
        if (job.background == nullptr) whole = false;
        else job.background->Write(file, mode);
        break;
    case kEditForeground:
        if (job.foreground == nullptr) whole = false;
        else job.foreground->Write(file, mode);
        break;
    default:
        break;
    }
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed || !whole) {
        std::remove(path);
        return 0;
    }
    return 1;
}

short qozRenderApp::_WriteSnapshot(const char* path)
{
    if (path == nullptr) return 0;
    // The compact form leaves the facets out: off while the file is written.
    qozFilePrefsGroup* group = prefs != nullptr ? prefs->fileGroup : nullptr;
    const bool compact = group != nullptr && group->current.CompactFile;
    if (group != nullptr) group->current.CompactFile = false;
    FileNameSpec spec{std::string(path)};
    const short written = FILE_WriteTheFile(spec, kNativeBinaryType, kWriteBackup);
    if (group != nullptr) group->current.CompactFile = compact;
    return written != 0 ? 1 : 0;
}

bool qozRenderApp::ReadReply(const char* path, Reply& reply)
{
    reply = Reply{};
    if (path == nullptr) return false;
    FileStream file = RENAPP_OpenResult(path);
    if (file == nullptr) return false;
    bool ok = FILEIO_BytesLeft(file) >= 4;
    if (ok) reply.status = FILEIO_read_int(file, 2);
    if (ok && reply.status == 0) {
        // The name: a 16-bit length, then that many characters and a NUL.
        ok = FILEIO_BytesLeft(file) >= 2;
        if (ok) {
            const short length = FILEIO_read_short(file, 2);
            ok = length >= 0 && (length == 0 || FILEIO_BytesLeft(file) >= static_cast<long>(length) + 1);
            if (ok && length > 0) {
                reply.result.resize(static_cast<size_t>(length));
                ok = std::fread(reply.result.data(), 1, reply.result.size(), file) == reply.result.size() &&
                     std::fgetc(file) == 0;
                ok = ok && reply.result.find('\0') == std::string::npos;
            }
        }
    }
    std::fclose(file);
    if (!ok) reply = Reply{};
    return ok;
}
