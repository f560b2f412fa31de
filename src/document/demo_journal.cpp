// The demo dialog and the demo runner; movie capture and playback.
#include "document/demo_journal.h"

#include <algorithm>
#include <cmath>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/folder_search.h"
#include "base/international_strings.h"
#include "document/journal.h"
#include "platform/movies.h"
#include "platform/platform_hooks.h"
#include "platform/windows.h"
#include "ui/file_dialog.h"
#include "ui/movie_options_dialog.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kCancelString = 129;
// Names in the listing are at most this long (the list's element size).
constexpr long kNameSize = 256;
constexpr long kListGrowth = 10;
const char* const kCommonFolder = "Common";

// One folder name per product choice: the list and the run look in the same
// place.
const char* const kProductFolders[] = {"Druvo", "Mirel", "Kestro"};

// The comparison of sizes is strict, so a name that is nothing but the ending fails: ".mov" is no
// demo file, while "a.mov" is compared from position 1 and passes. It also keeps the subtraction
// from wrapping below zero for names shorter than the ending. Letter case counts.
bool endsWith(const std::string& name, const char* ending)
{
    const std::string e = ending;
    return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}

bool isJournal(const std::string& name) { return endsWith(name, ".mj") || endsWith(name, ".wj"); }

// Adds to `names` without clearing it, so LoadList can gather two folders into one vector in the
// order of its calls. The names are copied into strings because `found` dies with this call.
void appendFolder(const std::string& folder, std::vector<std::string>& names)
{
    qozList found(kNameSize, kListGrowth);
    SYS_FileBuildList(folder.c_str(), "", found, false);
    for (long i = 0; i < found.Count(); ++i)
        names.emplace_back(static_cast<const char*>(found.Data(i)));
}

// The two parts are joined as they stand, so `folder` must end in a slash.
bool existsIn(const std::string& folder, const std::string& name)
{
    short readOnly = 0;
    return SYS_FileExists((folder + name).c_str(), &readOnly) != 0;
}

} // namespace

// Choices count from 1, so 3 gives the third name; a number outside 1 to 3 falls back to the first
// folder instead of reading past the table.
const char* DEMO_ProductFolder(short product)
{
    return product >= 1 && product <= 3 ? kProductFolders[product - 1] : kProductFolders[0];
}

bool DEMO_IsDemoFile(const std::string& name) { return isJournal(name) || endsWith(name, ".mov"); }

qozDemoDlgC::qozDemoDlgC(const char* title)
    : qozDialog(kDialogId, title ? title : "Demo", {300, 131, 600, 310}, QOZ_DLG_MODAL | QOZ_DLG_MODAL_MARK, 0,
                "Demo")
{
    AddControl(new qozGroupControl(this, kFilesGroup, 0, "Demo Files", {4, 1, 142, 186}));
    AddControl(new qozListControl(this, kFileList, 0, {8, 17, 138, 172}));
    AddControl(new qozGroupControl(this, kProductsGroup, 0, "Product Demos", {158, 1, 265, 86}));
    const char* const captions[] = {"Druvo", "Mirel", "Kestro"};
    for (unsigned i = 0; i < 3; ++i) {
        // The tops come to 22, 45 and 68; the last button ends at 84, just inside the group's
        // bottom edge of 86.
        const short top = static_cast<short>(22 + 23 * i);
        auto* radio = new qozRadioBtnControl(this, kFirstProduct + i, 0, captions[i], {168, top, 260, short(top + 16)});
        AddControl(radio);
        // The first button starts checked to agree with the initial value of `product`, which is
        // 1.
        radio->SetChecked(i == 0);
    }
    AddControl(new qozCheckBtnControl(this, kFastReplay, 0, "Fast Replay", {168, 91, 260, 108}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, "Run", {185, 116, 240, 139}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), {185, 147, 240, 169}));
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
}

qozDemoDlgC::~qozDemoDlgC() { SavePosition(); }

// The check box has no branch here: its state is read once, when Run is hit.
void qozDemoDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_OK)
        evtSYS_OID_OK(id, event);
    else if (id == SYS_OID_CANCEL)
        evtSYS_OID_CANCEL(id, event);
    else if (id == kDialogId)
        evtDLG_Demo(id, event);
    else if (id >= kFirstProduct && id <= kLastProduct)
        evtRadButton(id, event);
    else if (id == kFileList)
        evtLST(id, event);
}

void qozDemoDlgC::evtDLG_Demo(unsigned, qozEvent& event)
{
    // The list is filled at the dialog's init event, not in the constructor.
    if (event.reason == EVT_DLG_INIT)
        LoadList();
}

void qozDemoDlgC::evtRadButton(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_RADIOBTN_HIT)
        return;
    // The ids of the buttons run in the order of the products, so id 105 gives product 2. A button
    // added out of sequence would break this sum.
    product = static_cast<short>(id - kFirstProduct + 1);
    for (unsigned other = kFirstProduct; other <= kLastProduct; ++other)
        if (auto* radio = static_cast<qozRadioBtnControl*>(FindControl(other)))
            radio->SetChecked(other == id);
    // Must follow the change of `product`, which decides the second folder LoadList reads.
    LoadList();
    event.handled = 1;
}

void qozDemoDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    auto* fast = static_cast<qozCheckBtnControl*>(FindControl(kFastReplay));
    fastReplay = fast && fast->IsChecked() ? 1 : 0;
    char name[kNameSize] = {};
    auto* list = static_cast<qozListControl*>(FindControl(kFileList));
    // With no current item the name becomes empty, and JOURN_DemoDialog then plays nothing even
    // though Run was hit.
    chosenName = list && list->GetCurItem(name, sizeof name) ? name : "";
    event.handled = 1;
    Terminate(1);
}

void qozDemoDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    event.handled = 1;
    Terminate(0);
}

// Rebuilds both the list control and `listed` from the disk, "Common" first. The two are filled in
// the same loop, so they hold the same names in the same order; without the control `listed` is
// still filled.
void qozDemoDlgC::LoadList()
{
    demosFolder = FILE_QueryDemosFolder();
    std::vector<std::string> names;
    appendFolder(demosFolder + kCommonFolder + "/", names);
    appendFolder(demosFolder + DEMO_ProductFolder(product) + "/", names);
    listed.clear();
    auto* list = static_cast<qozListControl*>(FindControl(kFileList));
    if (list)
        list->Reset();
    for (const std::string& name : names) {
        if (!DEMO_IsDemoFile(name))
            continue;
        listed.push_back(name);
        if (list)
            list->AddItem(name.c_str());
    }
    if (list && !listed.empty())
        list->SetCurItem(0u);
}

short DEMO_Run(const std::string& name, short product, bool fastReplay)
{
    // Only a plain name from the listing: never a path out of the demos folder.
    if (name.empty() || name.find('/') != std::string::npos || !DEMO_IsDemoFile(name))
        return 0;
    gDelayTime = fastReplay ? 0 : 1;
    const std::string demos = FILE_QueryDemosFolder();
    std::string folder = demos + kCommonFolder + "/";
    // "Common" is tried first, and the product's folder is taken without a test of its own.
    if (!existsIn(folder, name))
        folder = demos + DEMO_ProductFolder(product) + "/";
    if (isJournal(name))
        return PlayOneFile(name.c_str(), folder.c_str());
    // A movie yields 0, as a refused name does, so the result tells only about journals.
    PlayOneMovie(name.c_str(), folder.c_str());
    return 0;
}

void JOURN_DemoDialog()
{
    qozDemoDlgC dialog("Demo");
    if (dialog.Manage() != 1 || dialog.chosenName.empty())
        return;
    DEMO_Run(dialog.chosenName, dialog.product, dialog.fastReplay != 0);
}

// Null until JOURN_InitMovieTimer has run; JOURN_QTStart does nothing without it.
QTFrameTimer* pQTFrameTimer = nullptr;
bool gRecordQuickTime = false;
long gFps = 1;
unsigned gQuickTimeRecordOption = 1;

namespace {

constexpr short kAnimationMenu = 202;
constexpr short kRecordItem = 7;
constexpr short kStopItem = 8;
constexpr short kPlayItem = 9;
constexpr short kProgramWindow = 100;

void enableMovieItem(short item, short on)
{
    if (PLATFORM_Hooks().enableMenuItem)
        PLATFORM_Hooks().enableMenuItem(kAnimationMenu, item, on);
}

void playWithWindowsSuspended(const std::string& path)
{
    // The movie reader would wait on a named pipe for good.
    const UserFileKind kind = SYS_UserFileKind(path);
    // This test comes before the windows are suspended, so the early return owes no resume.
    if (kind != UserFileKind::Regular) {
        SYS_AlertDialog(1, SYS_UserFileKindText(kind, path).c_str(), "");
        return;
    }
    if (PLATFORM_Hooks().windowSuspend)
        PLATFORM_Hooks().windowSuspend();
    QTMOV_PlayMovie(path);
    if (PLATFORM_Hooks().windowResume)
        PLATFORM_Hooks().windowResume();
}

} // namespace

void QTFrameTimer::Trigger(unsigned code)
{
    if (code != TIMER_FIRED) {
        qozTimer::Trigger(code);
        return;
    }
    // The tick this firing was due at is taken first, since the beat below is reckoned from it and
    // not from the time the frame was finished.
    const unsigned due = dueTick;
    Disable();
    QTMOV_AddMovieFrame(gQuickTimeRecordOption, gRecordQty);
    ++gRecordQty;
    qozTimer::Trigger(code);
    if (!enabled)
        return;
    // Frames keep to the rate's beat although the pump fires the timer a
    // little late; one more than a period behind starts a new beat.
    const unsigned now = qozTimerMgr::GetTicks();
    const unsigned next = due + period;
    // With a period of 6 and a firing due at 100, the next is due at 106 when it is now 103. At
    // 113 the limit of 112 has passed, so the beat restarts at 119 instead of firing in a burst to
    // catch up.
    dueTick = next + period < now ? now + period : next;
}

void JOURN_InitMovieTimer()
{
    if (!pQTFrameTimer)
        pQTFrameTimer = new QTFrameTimer;
}

void JOURN_CleanupMovieTimer()
{
    // A running capture is ended while the timer still exists, so that the movie is closed before
    // the timer goes.
    if (gRecordQuickTime)
        JOURN_QTStop();
    delete pQTFrameTimer;
    pQTFrameTimer = nullptr;
}

unsigned JOURN_MovieTimerTicks(long framesPerSec)
{
    if (framesPerSec <= 0)
        return 60;
    // A rate of 30 gives 2 ticks; 24 gives 2.5, which rounds up to 3; 200 gives 0.3, which rounds
    // to 0 and is raised to 1. A rate of zero or less has left above with 60 ticks, the same as
    // one frame a second.
    return static_cast<unsigned>(std::max(1L, std::lround(60.0 / static_cast<double>(framesPerSec))));
}

void JOURN_QTStart()
{
    if (!pQTFrameTimer || gRecordQuickTime)
        return;
    qozQTMovOptsDlgC options(qozQTMovOptsDlgC::kReadSavedMode, 0, 0);
    if (options.Manage() != 1)
        return;
    // Kept in a global because each firing of the timer passes it on to say what to capture.
    gQuickTimeRecordOption = options.mode;
    short left = 0, top = 0, right = 0, bottom = 0;
    if (gQuickTimeRecordOption == 3) {
        short count = 0;
        SYS_GetScreenSize(left, top, right, bottom, count, 0, 0);
    } else if (gQuickTimeRecordOption == 2) {
        SYS_getwininfo(kProgramWindow, &left, &top, &right, &bottom, 0);
    } else {
        qozRect r;
        SYS_GetWindowRect(globals ? globals->curWindowId : SYS_GetCurrentWindow(), r);
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
    }
    // Reset before the timer starts, so the first frame of each movie is number 0.
    gRecordQty = 0;
    std::string path;
    // The flag takes the outcome directly: when no movie is begun it stays false, and the timer
    // and the menu are left as they were.
    gRecordQuickTime = QTMOV_BeginMovie(right - left, bottom - top, path, QTMOV_FramesPerSec(), 2);
    if (!gRecordQuickTime)
        return;
    gFps = std::max(1L, QTMOV_FramesPerSec());
    // One frame each 1/fps second; each frame keeps the time it was taken,
    // so the movie plays as long as its capture took.
    pQTFrameTimer->Disable();
    pQTFrameTimer->SetPeriodTicks(JOURN_MovieTimerTicks(gFps));
    pQTFrameTimer->Enable(1);
    enableMovieItem(kRecordItem, 0);
    enableMovieItem(kPlayItem, 0);
    enableMovieItem(kStopItem, 1);
}

void JOURN_QTStop()
{
    // The timer stops before the movie is ended, so no firing can add a frame to a closed movie.
    // Without a recording the call only disables the timer and sets the menu items back.
    if (pQTFrameTimer)
        pQTFrameTimer->Disable();
    const bool wasRecording = gRecordQuickTime;
    gRecordQuickTime = false;
    if (wasRecording)
        QTMOV_EndMovie();
    enableMovieItem(kRecordItem, 1);
    enableMovieItem(kPlayItem, 1);
    enableMovieItem(kStopItem, 0);
}

void JOURN_QTPlay()
{
    FileNameSpec spec;
    if (!SYS_OpenFile(&spec, 0))
        return;
    playWithWindowsSuspended(spec.FullName());
}

void PlayOneMovie(const char* name, const char* folder)
{
    if (!name || !folder)
        return;
    playWithWindowsSuspended(FileNameSpec(folder, name).FullName());
}
