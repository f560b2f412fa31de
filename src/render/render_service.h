// The client of the external render service, to which the emulated edition
// hands its render jobs.
//
// Each job runs in a folder of its own (mode 0700, a unique name) inside the
// program's temporary folder: the client writes the job file "kestrofile.tmp"
// there and, for renders, a snapshot of the current document "renderit.ke";
// it starts the service with the folder as its one operand and waits until
// the service renames its finished reply over "quorvanefile.tmp". The reply
// names a result file, which is read, and deleted, only when it lies inside
// the job's folder. The folder goes with the job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/math/pt3d.h"

class EntData;
class qozRenderProps;
class qozRenderWorld;
class qozShaderBGround;
class qozShaderFGround;

class qozRenderApp {
public:
    // Job kinds; 5 asks for the shader catalogue, 7 for an edit of the
    // material of an entity's render properties.
    enum FuncType {
        kRenderToWindow = 0,
        kRenderToFile = 1,
        kRenderMovie = 2,
        kViewImageScreen = 3,
        kViewImagePrint = 4,
        kShaderCatalogue = 5,
        kEditMaterial = 7,
        kNewMaterial = 8,
        kPreviewImage = 9,
        kEditBackground = 10,
        kEditForeground = 11,
    };

    // One job: its kind, the three values of the kinds that take numbers,
    // and what the other kinds work on.
    struct Job {
        FuncType type = kRenderToWindow;
        unsigned a = 0, b = 0, c = 0;
        // Kind 2: the three point lists of the movie's paths.
        const std::vector<Pt3D>* paths[3] = {nullptr, nullptr, nullptr};
        // Kind 7.
        EntData* entity = nullptr;
        qozRenderProps* props = nullptr;
        // Kind 9: the caller's number and text.
        int32_t number = 0;
        std::string text;
        // Kinds 10 and 11.
        qozShaderBGround* background = nullptr;
        qozShaderFGround* foreground = nullptr;
    };

    // The reply of the service: its status (0 success) and the result
    // file it names.
    struct Reply {
        int32_t status = -1;
        std::string result;
    };

    // Deletes the job folders that ended runs of the program left behind.
    static void Init();
    // Runs one job; 0 on failure, otherwise non-zero (1 also when nothing
    // was sent because the user cancelled the render-to-file dialog).
    static short CallFunc(qozRenderWorld* world, FuncType type, unsigned a, unsigned b, unsigned c);
    // A job about an entity and its render properties (the material edit).
    static short CallFunc(qozRenderWorld* world, FuncType type, EntData* entity, qozRenderProps* props);
    static short CallFunc(qozRenderWorld* world, const Job& job);
    // Prepares the world for the window (toFile 0) and file (toFile 1)
    // renders: the camera on what the window shows, then for a window the
    // window's size and the service's picture file, for a file the
    // questions of REN2_AskRenderFile, whose VR check box is the world's
    // `_JobFlag`. 0 without a current drawing window, for a file without a
    // world, or when the user cancelled. `openResult` receives whether the
    // image is to be opened, `keptField` (when given) the field of view a
    // panorama or object movie keeps after the job (0 otherwise).
    static short _Render(qozRenderWorld* world, short toFile, short& openResult, double* keptField = nullptr);
    // Writes the job file in the stream kind `mode` (2: binary with the
    // document header); 1 when it was written whole.
    static short _WriteInfoFile(const char* path, char mode, qozRenderWorld* world, const Job& job);
    // Writes the current document as a job's snapshot: the native binary
    // form with the facets of surfaces and solids, whatever the "CompactFile"
    // setting says (it is as before afterwards). 1 when written.
    static short _WriteSnapshot(const char* path);
    // Reads a reply file: false when it cannot be opened, its header is not
    // recognised or it ends before its fields do.
    static bool ReadReply(const char* path, Reply& reply);

    // The service program: the installation's "quorvane" unless set (tests
    // point it at their own program; empty puts the installation's back).
    static void SetServiceProgram(const std::string& path);
    static std::string ServiceProgram();
    // How long the client waits for the reply, in ticks of 1/60 s.
    static void SetReplyTimeLimit(uint32_t ticks);
    static uint32_t ReplyTimeLimit();
    // The folder of the job that runs (empty between jobs).
    static const std::string& JobFolder();

    // The names of the files inside a job's folder.
    static constexpr const char* kJobFile = "kestrofile.tmp";
    static constexpr const char* kReplyFile = "quorvanefile.tmp";
    static constexpr const char* kSnapshotFile = "renderit.ke";
    static constexpr const char* kImageFile = "renderit.bmp";
    // The prefix of the job folders' names.
    static constexpr const char* kFolderPrefix = "render-job-";
};

// The result of a catalogue job as the service writes it, and as the
// client reads it into the shader catalogue: the binary stream kind with
// the document header. Null when the file cannot be opened or holds no
// recognised header.
FileStream RENAPP_OpenResult(const std::string& path);
