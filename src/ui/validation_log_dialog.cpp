/*
 * Runs each selected object through the checks in VALOBJ_Hooks() and turns the answers into rows,
 * one Message per list row, so that one index serves both the vector and the list control. The
 * opening event starts ValidateSelection, which clears the old rows and calls ValidateEnt per
 * object; that reports through AddMsg. A row carries its object's id, not a pointer, and stepping,
 * selecting and repairing work from that id. Row changes end in _ValObjMsgSelChange, while
 * _SyncEnable derives the buttons from the rows. Repair finishes with a new ValidateSelection, so
 * row indices taken before it no longer apply.
 */
#include "ui/validation_log_dialog.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "platform/print_job.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kTitleString = 3212;
constexpr unsigned kOpenVolumeString = 3684;
constexpr unsigned kFailedSuffixString = 3685;
constexpr unsigned kRepairAsk1 = 4679, kRepairAsk2 = 4680, kRepairedString = 4681, kNothingRepaired = 4682;
// Item kind k takes the string 5224 + k - 1, so the eleven kinds need consecutive strings, 5224 to
// 5234, in the order countItems numbers them.
constexpr unsigned kFirstItemKindString = 5224;
constexpr short kItemKinds = 11;
constexpr short kUserAbort = 333;
constexpr short kLogFileKind = 30; // ".log"
// The read buffer adds two bytes to this for the line end and the terminator, 256 in all. A longer
// report line arrives from fgets in pieces and becomes several rows.
constexpr size_t kReportLineMax = 254;
const char* const kRule = "---------------------------------";

ValidationHooks& hooks() { return VALOBJ_Hooks(); }

bool aborted() { return globals && globals->errorCode == kUserAbort; }

// Both the error code and the key state are reset, and ValidateSelection does so before its loop:
// an abort left over from earlier would otherwise end the new run after its first object.
void clearAbort()
{
    if (!globals)
        return;
    globals->errorCode = 0;
    globals->keyState[GlobalClass::abortRequested] = 0;
}

// A null object or an uninstalled hook gives VALOBJ_OTHER, which ValidateEnt and Repair both pass
// over.
short kindOf(EntData* object)
{
    return object && hooks().objectKind ? hooks().objectKind(object) : short(VALOBJ_OTHER);
}
bool isBody(short kind) { return kind == VALOBJ_SOLID || kind == VALOBJ_SURFACE; }

// A body's check without a report; a pass with warnings counts as failed.
bool bodyPasses(EntData* object)
{
    short warnings = 0;
    return hooks().checkBody && hooks().checkBody(object, &warnings, nullptr) && !warnings;
}

} // namespace

// The static lives inside the function, so it exists from the first call on, even when another
// static initializer installs hooks. Callers get the one shared table by reference and may change
// it.
ValidationHooks& VALOBJ_Hooks()
{
    static ValidationHooks h;
    return h;
}

qozValidateObjLogDlgC::qozValidateObjLogDlgC(unsigned flags)
    : qozDialog(kDialog, ISTR_Text(kTitleString).c_str(), {50, 50, 519, 286}, flags, 0, "Message Log")
{
    SetSizeLimits(352, 177, 0, 0);
    qozRect client;
    GetBounds(client);
    _CalcCtlBounds(client.Height(), client.Width());
    AddControl(new qozListControl(this, kList, 0, bounds[0]));
    // The labels follow the order of the ids kSaveAs to kOk, which must stay consecutive because
    // the loop computes each id as kSaveAs + i and takes its place from bounds[i + 1].
    const unsigned labels[4] = {3582, 3213, 3214, 128};
    for (unsigned i = 0; i < 4; ++i)
        AddControl(new qozPushBtnControl(this, kSaveAs + i, 0, ISTR_Text(labels[i]).c_str(), bounds[i + 1]));
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_TOP_LEFT, 0);
    _SyncEnable();
}

qozValidateObjLogDlgC::~qozValidateObjLogDlgC() { SavePosition(); }

void qozValidateObjLogDlgC::AddMsg(const char* text, EntData* object, short passed)
{
    if (!text) {
        MSGLOG_AddErrorMsg("qozValidateObjLogDlgC::AddMsg: null MsgTxt encountered", "dialogs/dlglog", 547);
        return;
    }
    if (!object) {
        MSGLOG_AddErrorMsg("qozValidateObjLogDlgC::AddMsg: null pTheEnt encountered", "dialogs/dlglog", 548);
        return;
    }
    // The row goes into the vector and the list together; stepping and selecting depend on both
    // having the same order. Without an objectId hook the id is 0, which _FindEntById answers with
    // null.
    messages.push_back({text, hooks().objectId ? hooks().objectId(object) : 0, passed});
    auto* list = static_cast<qozListControl*>(FindControl(kList));
    if (list) {
        unsigned top = 0;
        // The top row is read before the new one is added and then moved on by one, so the list
        // scrolls along as the report grows.
        list->GetTopItem(&top);
        list->AddItem(text);
        list->SetTopItem(top + 1);
    }
    _SyncEnable();
}

void qozValidateObjLogDlgC::ClearMsgs()
{
    messages.clear();
    if (auto* list = static_cast<qozListControl*>(FindControl(kList)))
        list->Reset();
    selected = -1;
    _SyncEnable();
}

EntData* qozValidateObjLogDlgC::_FindEntById(long id) const
{
    if (id == 0 || !hooks().findById)
        return nullptr;
    return hooks().findById(std::labs(id));
}

void qozValidateObjLogDlgC::ValidateEnt(EntData* object)
{
    short kind = kindOf(object);
    if (kind == VALOBJ_OTHER)
        return;
    std::string reportPath = FILE_BuildTempFile("VerifyPart.log");
    FILE* report = reportPath.empty() ? nullptr : std::fopen(reportPath.c_str(), "w+");
    if (!report) {
        // Nothing was checked, so the object is not reported as passing.
        AddMsg("Cannot write to log file.", object, 0);
        return;
    }
    // Counted only once the report file is open, so an object whose check could not start does not
    // help to enable the stepping button.
    ++validated;
    std::string properties;
    short passed = 0;
    if (kind == VALOBJ_CURVE) {
        passed = hooks().curveProperties ? hooks().curveProperties(object, &properties) : 0;
    } else {
        short warnings = 0;
        passed = hooks().checkBody ? hooks().checkBody(object, &warnings, report) : 0;
        // Warnings turn a pass into a failure here just as in bodyPasses, so the mark in the list
        // and the decision in Repair agree.
        if (passed && warnings)
            passed = 0;
    }
    // The spacer above an object's block already carries the new object's id. NextObject relies on
    // this: the first row with another id is the spacer, the rule follows and the name comes
    // third. The first object has no spacer, so its name is row 1.
    if (!messages.empty())
        AddMsg("   ", object, passed);
    std::string name = hooks().objectName ? hooks().objectName(object) : std::string();
    std::string nameLine = "     " + name + (passed ? std::string() : ISTR_Text(kFailedSuffixString));
    AddMsg(kRule, object, passed);
    AddMsg(nameLine.c_str(), object, passed);
    AddMsg(kRule, object, passed);
    SetRedraw(0);
    if (isBody(kind)) {
        // The kernel wrote into this same stream, opened with "w+", so it has to be rewound before
        // its text can be read back.
        std::rewind(report);
        char line[kReportLineMax + 2];
        bool any = false;
        while (std::fgets(line, sizeof line, report)) {
            std::string text;
            for (const char* p = line; *p; ++p) {
                if (*p == '\t')
                    text += "    ";
                else if (*p != '\n')
                    text += *p;
            }
            AddMsg(text.c_str(), object, passed);
            any = true;
        }
        // Item counts stand in for the report only when it had no lines at all; kinds with a count
        // of zero get no row.
        for (short k = 1; !any && k <= kItemKinds; ++k) {
            long count = hooks().countItems ? hooks().countItems(object, k) : 0;
            if (count) {
                char text[256];
                std::snprintf(text, sizeof text, "%3ld  %s", count, ISTR_Text(kFirstItemKindString + k - 1).c_str());
                AddMsg(text, object, passed);
            }
        }
    } else if (!properties.empty()) {
        // A curve's text: its properties when it passed, the problem its
        // check found when it failed (which would otherwise go unsaid).
        AddMsg(properties.c_str(), object, passed);
    }
    double volume = 0;
    // The volume itself is not shown; only a false answer matters, and it adds the open-volume
    // row. After an abort this further calculation is skipped.
    if (kind == VALOBJ_SOLID && !aborted() && hooks().closedVolume && !hooks().closedVolume(object, &volume))
        AddMsg(ISTR_Text(kOpenVolumeString).c_str(), object, passed);
    std::string surface;
    if (kind == VALOBJ_SURFACE && !aborted() && hooks().surfaceProperties &&
        hooks().surfaceProperties(object, &surface))
        AddMsg(surface.c_str(), object, passed);
    std::fclose(report);
    SetRedraw(1);
}

void qozValidateObjLogDlgC::ValidateSelection(bool selectFirst)
{
    ClearMsgs();
    validated = 0;
    // Clearing the abort comes before the loop, and the test for it comes after each object, so
    // the object during which the user aborted still keeps its rows.
    clearAbort();
    std::vector<EntData*> chosen = hooks().selection ? hooks().selection() : std::vector<EntData*>{};
    for (EntData* object : chosen) {
        ValidateEnt(object);
        if (aborted())
            break;
    }
    if (selectFirst) {
        if (auto* list = static_cast<qozListControl*>(FindControl(kList)))
            list->SetTopItem(0);
        SelectMsg(1);
    }
    _SyncEnable();
}

void qozValidateObjLogDlgC::SelectMsg(long index)
{
    auto* list = static_cast<qozListControl*>(FindControl(kList));
    // An index outside the rows becomes -1, no selection, so SelectMsg(1) on an empty list is
    // harmless and merely disables the repair button.
    selected = index >= 0 && index < MsgCount() ? index : -1;
    if (list && selected >= 0)
        list->SetCurItem(unsigned(selected));
    _ValObjMsgSelChange();
}

void qozValidateObjLogDlgC::_ValObjMsgSelChange()
{
    if (selected < 0 || selected >= MsgCount()) {
        DisableControl(kRepair);
        return;
    }
    const Message& m = messages[size_t(selected)];
    if (m.passed && m.objectId != lastSelectedObject) {
        lastSelectedObject = m.objectId;
        EntData* object = _FindEntById(m.objectId);
        if (object && hooks().selectOne)
            hooks().selectOne(object);
    }
    EnableControl(kRepair, m.passed ? 0 : 1);
    EnableControl(kNextObj, validated > 1 ? 1 : 0);
}

void qozValidateObjLogDlgC::_SyncEnable()
{
    auto* list = static_cast<qozListControl*>(FindControl(kList));
    unsigned current = QOZ_LIST_NONE;
    bool hasCurrent = list && list->GetCurItem(&current) && current != QOZ_LIST_NONE;
    EnableControl(kOk, hasCurrent ? 1 : 0);
    EnableControl(kSaveAs, messages.empty() ? 0 : 1);
    // One rule for stepping: more than one object was checked.
    EnableControl(kNextObj, validated > 1 ? 1 : 0);
    EnableControl(kRepair, selected >= 0 && selected < MsgCount() && !messages[size_t(selected)].passed ? 1 : 0);
}

void qozValidateObjLogDlgC::_CalcCtlBounds(short height, short width)
{
    // For a client area 450 wide and 300 high, b is 100: the buttons run from 10 to 109, 119 to
    // 218, 228 to 327 and 337 to 436, between heights 274 and 295. The list ends at 440 and 263,
    // above them.
    short b = short((width - 50) / 4);
    short top = short(height - 26), bottom = short(height - 5);
    bounds[0] = {5, 5, short(width - 10), short(height - 37)};
    for (short i = 0; i < 4; ++i)
        bounds[i + 1] = {short(10 + i * (b + 9)), top, short((i + 1) * b + 9 + i * 9), bottom};
}

void qozValidateObjLogDlgC::_SyncCtlBounds()
{
    SetControlBounds(kList, bounds[0]);
    for (unsigned i = 0; i < 4; ++i)
        SetControlBounds(kSaveAs + i, bounds[i + 1]);
}

void qozValidateObjLogDlgC::_MsgBtnSaveAs()
{
    std::string target;
    if (messages.empty())
        return;
    if (hooks().chooseSaveFile) {
        if (!hooks().chooseSaveFile(&target))
            return;
    } else {
        FileNameSpec spec;
        if (!SYS_SafeSaveFile(kLogFileKind, &spec))
            return;
        target = spec.FullName();
    }
    if (target.empty())
        return;
    std::string temp = FILE_BuildTempFile("VerifyLog.txt");
    FILE* out = temp.empty() ? nullptr : std::fopen(temp.c_str(), "w");
    if (!out)
        return;
    bool ok = true;
    for (const Message& m : messages)
        if (!m.text.empty())
            ok = std::fprintf(out, "%s\n", m.text.c_str()) >= 0 && ok;
    // Closing flushes what is still buffered, so a full disk may show only here; the target is
    // replaced only when this succeeds too.
    ok = std::fclose(out) == 0 && ok;
    // Saved through a temporary file so a failed save keeps the old file.
    if (ok)
        PRN_SaveFileAs(temp, target);
    unlink(temp.c_str());
}

void qozValidateObjLogDlgC::NextObject()
{
    auto* list = static_cast<qozListControl*>(FindControl(kList));
    if (selected >= 0 && !messages.empty()) {
        long id = messages[size_t(selected)].objectId;
        // Starts at the selected row and looks for the first with another id. With seven rows for
        // the first object, row 7 is the next one's spacer: row 8, the rule, goes to the top and
        // row 9, the name, is selected. Past the last object it wraps to the first.
        for (long k = selected; k < MsgCount(); ++k) {
            if (messages[size_t(k)].objectId != id) {
                if (list)
                    list->SetTopItem(unsigned(k + 1));
                SelectMsg(k + 2);
                return;
            }
        }
    }
    if (list)
        list->SetTopItem(0);
    SelectMsg(1);
}

void qozValidateObjLogDlgC::Repair()
{
    if (selected < 0 || selected >= MsgCount())
        return;
    // The id is copied because ValidateSelection clears the messages further down.
    long selectedId = messages[size_t(selected)].objectId;
    EntData* chosen = _FindEntById(selectedId);
    if (!chosen || bodyPasses(chosen))
        return;
    // Every listed object once, in list order, with its mark.
    enum Mark { Open, ToRepair, Done };
    std::vector<std::pair<long, Mark>> listed;
    for (const Message& m : messages) {
        bool seen = false;
        for (auto& l : listed)
            seen = seen || l.first == m.objectId;
        if (!seen)
            listed.push_back({m.objectId, m.objectId == selectedId ? ToRepair : Open});
    }
    // Starts at one for the chosen object, which is already marked. With the chosen body, one that
    // passes and one that fails listed, the count becomes 2 and the question is asked; No repairs
    // the chosen body alone.
    int failed = 1;
    for (auto& l : listed) {
        if (l.second != Open)
            continue;
        l.second = Done;
        EntData* object = _FindEntById(l.first);
        if (object && isBody(kindOf(object)) && !bodyPasses(object))
            l.second = ToRepair, ++failed;
    }
    bool all = false;
    if (failed >= 2) {
        char text[512];
        std::snprintf(text, sizeof text, "%d %s\r%s", failed, ISTR_Text(kRepairAsk1).c_str(),
                      ISTR_Text(kRepairAsk2).c_str());
        all = ShowMsgBox(4, text, ISTR_Text(3213).c_str()) == SYS_OID_YES;
    }
    int repaired = 0;
    for (auto& l : listed) {
        if (l.second != ToRepair || (!all && l.first != selectedId))
            continue;
        l.second = Done;
        EntData* object = _FindEntById(l.first);
        short kind = kindOf(object);
        if (!object || !isBody(kind))
            continue;
        if (kind == VALOBJ_SOLID && hooks().fixBadEdges)
            hooks().fixBadEdges(object, 0.0);
        if (hooks().repairBody && hooks().repairBody(object)) {
            if (hooks().recalcDisplay)
                hooks().recalcDisplay(object);
            ++repaired;
        }
    }
    // The rows are rebuilt before the result is shown, so the list behind the message box already
    // tells the state after the repair.
    ValidateSelection(false);
    char text[256];
    if (repaired) {
        std::snprintf(text, sizeof text, "%d %s", repaired, ISTR_Text(kRepairedString).c_str());
        if (hooks().setFileChanged)
            hooks().setFileChanged();
    } else {
        std::snprintf(text, sizeof text, "%s", ISTR_Text(kNothingRepaired).c_str());
    }
    ShowMsgBox(1, text, ISTR_Text(3213).c_str());
}

void qozValidateObjLogDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kDialog) {
        if (event.reason == EVT_DLG_CLOSEBOX) {
            Terminate(1);
            event.handled = 1;
        } else if (event.reason == EVT_DLG_RESIZED) {
            auto& e = static_cast<qozEventDlg&>(event);
            _CalcCtlBounds(e.height, e.width);
            _SyncCtlBounds();
            event.handled = 1;
        } else if (event.reason == EVT_DLG_INIT) {
            // The base class handles the opening first; the check then fills the list.
            qozDialog::DispatchEvent(id, event);
            ValidateSelection(true);
            event.handled = 1;
        } else {
            qozDialog::DispatchEvent(id, event);
        }
        return;
    }
    if (id == kList) {
        qozDialog::DispatchEvent(id, event);
        if (event.reason == EVT_LIST_SELCHANGE) {
            unsigned current = QOZ_LIST_NONE;
            auto* list = static_cast<qozListControl*>(FindControl(kList));
            selected = list && list->GetCurItem(&current) && current != QOZ_LIST_NONE ? long(current) : -1;
            _ValObjMsgSelChange();
            event.handled = 1;
        }
        return;
    }
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    switch (id) {
    case kSaveAs: _MsgBtnSaveAs(); break;
    case kRepair: Repair(); break;
    case kNextObj: NextObject(); break;
    case kOk: Terminate(1); break;
    default: return;
    }
    event.handled = 1;
}
