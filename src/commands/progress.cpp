// Progress of long operations (the progress dialog, the bar in the prompt
// line, the busy cursor) and the coordinate read-out of the status window.
#include "commands/progress.h"

#include <cstring>
#include <memory>

#include "base/globals.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "input/event_input.h"
#include "input/snap_engine.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "ui/progress_dialog.h"

namespace {

short gShowProgressEnabled = 1;
std::unique_ptr<qozProgressDlgC> _pNewProgDlg;
short gStatusInit = 0;

// The busy cursor cycles through the frames 15 to 18 of the cursor table, at
// most one frame every 3 ticks.
constexpr unsigned char kFirstBusyFrame = 15;
constexpr unsigned char kEndBusyFrame = 19;
constexpr unsigned kTicksPerFrame = 2;
unsigned char waitcursor = kFirstBusyFrame;
unsigned timer = 0;

// Reports for totals this small show nothing.
constexpr long kSmallestTotal = 4;

// The read-out: the last window position shown, the erased lower right area,
// the boxes' rows and the labels' places.
short old_x = 1, old_y = -1;
constexpr short kReadoutLeft = 300;
constexpr short kReadoutTop = 26;
constexpr short kBoxTop = 27;
constexpr short kBoxBottom = 42;
constexpr short kXBoxLeft = 327;
constexpr short kBoxGap = 25;
constexpr short kXLabelLeft = 305;
constexpr short kLabelBaseline = 39;
constexpr RGB8 kStatusGrey{192, 192, 192};
constexpr RGB8 kBlack{0, 0, 0};
// The unit-symbol style of UNIT_ConvertToString.
constexpr short kUnitSymbolStyle = 3;

bool printing() { return globals != nullptr && globals->printing != 0; }

bool reportsShown()
{
    return gShowProgressEnabled != 0 && (globals == nullptr || globals->statusDisplayEnabled != 0);
}

void stepBusyCursor()
{
    unsigned now = SYS_Timer(nullptr);
    if (now - timer <= kTicksPerFrame)
        return;
    EVT_SetCursor(1, waitcursor, -1);
    if (++waitcursor >= kEndBusyFrame)
        waitcursor = kFirstBusyFrame;
    timer = now;
}

void showPromptBar(long total, long current)
{
    PromptMenuClass& p = *Prompt;
    const short x0 = static_cast<short>(p.messageX + 6 * static_cast<short>(std::strlen(p.message)));
    const short x1 = static_cast<short>(p.barRight - 5);
    const short y0 = static_cast<short>(p.barTop + 4);
    const short y1 = static_cast<short>(p.barBottom - 4);
    if (PromptWindowId < 0 || WINDOW_SetCurrentWindow(PromptWindowId, 0) == 0)
        return;
    SYS_2DWinClip(PromptWindowId, -1, -1, -1, -1);
    G2D_pendrawmode(1, 1, 1);
    G2D_setcolor(0);
    if (gStatusInit == 0) {
        G2D_rect(1, x0, y0, x1, y1, 0);
        G2D_rect(5, x0, y0, x1, y1, 0);
    }
    // The bar only grows: nothing erases the earlier paint; the last report
    // of an operation fills it.
    const long span = x1 - x0;
    const long w = total > 0 && current < total ? span * current / total : span;
    G2D_rect(2, x0, y0, static_cast<short>(x0 + w), y1, 0);
    gStatusInit = 1;
    PROMPT_RestoreDrawWindow();
}

void showDialog(const char* label, long total, long current)
{
    if (!_pNewProgDlg) {
        _pNewProgDlg = std::make_unique<qozProgressDlgC>(0, 0, 0);
        if (!_pNewProgDlg)
            return;
    }
    // Opened before the label and the bar are set (opening again does
    // nothing): opening empties the labels, which would lose the first label
    // of an operation, and a closed dialog would be drawn for nothing.
    _pNewProgDlg->Manage();
    if (label != nullptr)
        _pNewProgDlg->SetLabel1(label, 0);
    _pNewProgDlg->SetProgressVal1(static_cast<double>(current) / static_cast<double>(total));
}

// False without the status window: nothing is drawn then.
bool beginStatusWindow()
{
    if (StatusWindowId < 0 || WINDOW_SetCurrentWindow(StatusWindowId, 0) == 0)
        return false;
    SYS_2DWinClip(StatusWindowId, -1, -1, -1, -1);
    return true;
}

} // namespace

void PROMPT_ShowStatus(short kind, const char* label, long total, long step, long current)
{
    if (!reportsShown())
        return;
    if (kind == kStatusBusyCursor) {
        stepBusyCursor();
        return;
    }
    if ((kind != kStatusDialog && kind != kStatusPromptBar) || Prompt == nullptr || printing() ||
        total <= kSmallestTotal)
        return;
    const long s = kind == kStatusDialog || step <= 0 ? 1 : step;
    if (!(current > total - 1 || s == 1 || current % s == 0))
        return;
    if (kind == kStatusPromptBar)
        showPromptBar(total, current);
    else
        showDialog(label, total, current);
}

void PROMPT_ClearStatus(short kind)
{
    if (printing())
        return;
    if (kind == kStatusDialog && _pNewProgDlg)
        _pNewProgDlg->Unmanage();
    if (kind == kStatusPromptBar && gStatusInit != 0 && Prompt != nullptr) {
        Prompt->Draw();
        PROMPT_Message(kPromptRestore, 0, nullptr);
    }
    gStatusInit = 0;
}

void PROMPT_EndOperation()
{
    if (printing())
        return;
    if (_pNewProgDlg && _pNewProgDlg->IsManaged())
        PROMPT_ClearStatus(kStatusDialog);
    if (gStatusInit != 0)
        PROMPT_ClearStatus(kStatusPromptBar);
    if (Prompt != nullptr && std::strcmp(Prompt->shownText, Prompt->message) != 0)
        PROMPT_Message(kPromptRestore, 0, nullptr);
}

void PROMPT_EnableStatus(short on) { gShowProgressEnabled = on; }

qozProgressDlgC* PROMPT_ProgressDialog() { return _pNewProgDlg.get(); }

void PROMPT_ReleaseStatus()
{
    _pNewProgDlg.reset();
    gStatusInit = 0;
    old_x = 1;
    old_y = -1;
}

void PROMPT_DrawLocationInfo()
{
    if (Prompt == nullptr || !beginStatusWindow())
        return;
    short width = 0, height = 0;
    SYS_GetWinWidthHeight(StatusWindowId, &width, &height);
    G2D_rect(1, kReadoutLeft, kReadoutTop, width, height, 0);

    const short boxWidth = static_cast<short>(11 * (PREFS_DisplayDecimalDigits() + 6));
    PromptRect* boxes = Prompt->locationRect;
    short left = kXBoxLeft;
    for (int i = 0; i < 3; ++i) {
        boxes[i] = {left, static_cast<short>(left + boxWidth), kBoxTop, kBoxBottom};
        left = static_cast<short>(boxes[i].right + kBoxGap);
    }
    G2D_setRGBcolor(kBlack);
    G2D_writes(kXLabelLeft, kLabelBaseline, "X=");
    G2D_writes(static_cast<short>(boxes[0].right + 3), kLabelBaseline, "Y=");
    G2D_writes(static_cast<short>(boxes[1].right + 3), kLabelBaseline, "Z=");
    PROMPT_RestoreDrawWindow();
}

void PROMPT_UpdateLocation(short kind, short x, short y)
{
    if (Prompt == nullptr) {
        PROMPT_RestoreDrawWindow();
        return;
    }
    if (kind != kLocationLabels && x == old_x && y == old_y)
        return;
    if (!beginStatusWindow()) {
        PROMPT_RestoreDrawWindow();
        return;
    }
    G2D_SetBackGroundColor(StatusWindowId, kStatusGrey);
    SYS_SetFont(gPromptFont, 10, 0);
    if (kind == kLocationLabels) {
        PROMPT_DrawLocationInfo();
        // Only the labels were asked for: a cursor really at (0, 0) comes
        // with kind 1 or 10 and is shown.
        if (x == 0 && y == 0) {
            PROMPT_RestoreDrawWindow();
            return;
        }
        beginStatusWindow();
    }
    old_x = x;
    old_y = y;

    Pt3D point;
    if (kind == kLocationSnap) {
        if (SmartCursor != nullptr)
            point = SmartCursor->GetCurSnap();
    } else if (curview != nullptr) {
        Pt3D model;
        curview->WinToMod(x, y, &model.x, &model.y, &model.z);
        point = model;
        if (cp != nullptr)
            cp->ModToCon(model, &point);
    }
    const double coordinates[3] = {point.x, point.y, point.z};
    G2D_setRGBcolor(kBlack);
    for (int i = 0; i < 3; ++i) {
        const PromptRect& box = Prompt->locationRect[i];
        char shown[UNIT_StringSize] = "";
        UNIT_ConvertToString(coordinates[i], PREFS_DocumentUnit(), kUnitSymbolStyle, PREFS_DisplayDecimalDigits(),
                             shown);
        G2D_rect(1, static_cast<short>(box.left + 1), static_cast<short>(box.top + 1), box.right,
                 static_cast<short>(box.bottom - 2), 0);
        G2D_writes(static_cast<short>(box.left + 1), static_cast<short>(box.bottom - 3), shown);
    }
    PROMPT_RestoreDrawWindow();
}
