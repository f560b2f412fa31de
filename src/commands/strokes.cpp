// Mouse strokes: tracking a gesture while the Command key is held, its code,
// its sample file and the built-in gestures.
#include "commands/strokes.h"

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "commands/keyboard.h"
#include "commands/progress.h"
#include "display/view.h"
#include "input/drop_input.h"
#include "input/event_input.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "ui/dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr short kStrokeCursor = 21;
constexpr unsigned kShowPointsUndoName = 3237;
// The sample file: this header line, then the count as a 32-bit number and
// the points as pairs of 16-bit numbers, in the host's byte order.
constexpr char kSampleHeader[] = "Kestro stroke sample 1\n";

short gPoints[kStrokeMaxPoints][2];

short zoneBits(short x, short y, short minX, short maxX, short minY, short maxY)
{
    short bits = 0;
    if (x < minX)
        bits |= 0x1;
    if (y < minY)
        bits |= 0x10;
    if (x > maxX)
        bits |= 0x100;
    if (y > maxY)
        bits |= 0x1000;
    return bits;
}

short cellOf(short v, short lo, short hi) { return v < lo ? 0 : (v > hi ? 2 : 1); }

bool cmdHeld() { return globals != nullptr && globals->keyState[GlobalClass::cmdKeyState] != 0; }
// Down now, not only released since the last event (-1).
bool cmdDown() { return globals != nullptr && globals->keyState[GlobalClass::cmdKeyState] > 0; }
bool controlHeld() { return globals != nullptr && globals->keyState[GlobalClass::controlKeyState] != 0; }
short currentWindow() { return globals != nullptr ? globals->curWindowId : -1; }

void markPoint(short x, short y) { G2D_rect(3, static_cast<short>(x - 1), static_cast<short>(y - 1), static_cast<short>(x + 1), static_cast<short>(y + 1), 0); }

// The rubber rectangle in exclusive-or mode: drawn twice it is gone.
void drawRect(short left, short top, short right, short bottom)
{
    G2D_pendrawmode(2, 1, 1);
    G2D_box(left, top, right, bottom);
    G2D_pendrawmode(1, 1, 1);
}

void showSnappedCursor(short x, short y, short button)
{
    if (SmartCursor == nullptr)
        return;
    const short wasOn = SmartCursor->SnapsEnabled(0);
    SmartCursor->EnableSnaps(0, 1);
    short sx = x, sy = y;
    SmartCursor->CheckCursorSnaps(&sx, &sy, button, '~');
    SmartCursor->EnableSnaps(0, wasOn);
    PROMPT_UpdateLocation(10, sx, sy);
}

} // namespace

void STROKE_WriteSample(unsigned code, const short (*points)[2], short count)
{
    const std::string path = STROKE_SampleFile(code);
    CheckPathExist(path.substr(0, path.rfind('/') + 1));
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
        return;
    const int32_t n = count;
    bool ok = std::fwrite(kSampleHeader, 1, sizeof kSampleHeader - 1, f) == sizeof kSampleHeader - 1;
    ok = ok && std::fwrite(&n, sizeof n, 1, f) == 1;
    ok = ok && std::fwrite(points, sizeof(short) * 2, static_cast<size_t>(count), f) == static_cast<size_t>(count);
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        std::rename(temp.c_str(), path.c_str());
    else
        std::remove(temp.c_str());
}

namespace {

bool viewerEdition() { return rtiMgr == rtiShare; }

// The point display of the entity under a window point, switched as the
// Show Points command does, with one undo command.
void togglePointDisplay(short x, short y)
{
    if (SmartCursor == nullptr)
        return;
    const short wasOn = SmartCursor->SnapsEnabled(0);
    SmartCursor->EnableSnaps(0, 1);
    short sx = x, sy = y;
    SmartCursor->CheckCursorSnaps(&sx, &sy, 0, '~');
    SmartCursor->EnableSnaps(0, wasOn);
    EntData* target = SmartCursor->GetSnapEntity();
    if (target == nullptr)
        return;
    EntHooks& hooks = ENT_Hooks();
    target->DrawAllWindows(0);
    if (hooks.undoInitList != nullptr)
        hooks.undoInitList(ISTR_Text(kShowPointsUndoName).c_str());
    // Kind 8 switches the points off, 7 on.
    ENTU_SaveWhichFlag(target, (target->m_flags.displayFlags & DISPLAY_ShowPoints) != 0 ? 8 : 7);
    if (hooks.undoCloseList != nullptr)
        hooks.undoCloseList();
    target->DrawAllWindows(1);
    target->CalcExtents(17);
    SCData::UpdateEntity(target);
}

} // namespace

StrokeHooks& STROKE_Hooks()
{
    static StrokeHooks hooks;
    return hooks;
}

unsigned STROKE_Encode(const short (*p)[2], short n)
{
    if (n <= 0)
        return 0;
    short minX = p[0][0], maxX = p[0][0], minY = p[0][1], maxY = p[0][1];
    for (short i = 1; i < n; ++i) {
        minX = std::min(minX, p[i][0]), maxX = std::max(maxX, p[i][0]);
        minY = std::min(minY, p[i][1]), maxY = std::max(maxY, p[i][1]);
    }
    const int w = maxX - minX, h = maxY - minY;
    if (w < 3 * h && h > 12)
        minY = static_cast<short>(minY + h / 3), maxY = static_cast<short>(maxY - h / 3);
    if (h < 3 * w && w > 12)
        minX = static_cast<short>(minX + w / 3), maxX = static_cast<short>(maxX - w / 3);
    const unsigned cell = 1u + static_cast<unsigned>(cellOf(p[0][0], minX, maxX)) +
                          3u * static_cast<unsigned>(cellOf(p[0][1], minY, maxY));
    unsigned code = cell * 65536u;
    for (short i = 1; i < n; ++i)
        code += static_cast<unsigned>(zoneBits(p[i - 1][0], p[i - 1][1], minX, maxX, minY, maxY) ^
                                      zoneBits(p[i][0], p[i][1], minX, maxX, minY, maxY));
    return code;
}

std::string STROKE_SampleFile(unsigned code)
{
    char name[16];
    KB_StrokeToName(code, name);
    return _GetUserDirectory() + "Environ/Strokes/" + name;
}

int STROKE_ReadSample(const std::string& path, short (*points)[2], int capacity)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return -1;
    char header[sizeof kSampleHeader - 1];
    int32_t n = 0;
    int result = -1;
    if (std::fread(header, 1, sizeof header, f) == sizeof header &&
        std::memcmp(header, kSampleHeader, sizeof header) == 0 && std::fread(&n, sizeof n, 1, f) == 1 && n >= 0) {
        // The count is checked against the capacity and against what the
        // file holds: a damaged count reads no further than the file.
        const int wanted = std::min<int>(n, std::min(capacity, static_cast<int>(kStrokeMaxPoints)));
        result = static_cast<int>(std::fread(points, sizeof(short) * 2, static_cast<size_t>(std::max(wanted, 0)), f));
    }
    std::fclose(f);
    return result;
}

short STROKE_TrackStroke(short* start, short* end, long* code)
{
    if (globals == nullptr)
        return 0;
    const auto cmdHook = globals->GetExecuteWhenCmdHit();
    globals->SetExecuteWhenCmdHit(nullptr);
    const short cursor = globals->cursorId;
    EVT_SetCursor(1, kStrokeCursor, -1);
    SCData::ClearOldLocations();

    bool done = false, taken = false, cutOff = false;
    short count = 0;
    bool first = true;
    while (!done && cmdHeld() && NewOption == 0) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 2);
        // Command's release reads as held until the event after it: a key
        // typed right after a shortcut (the first digit of a value) comes
        // here. It ends the wait for a gesture and goes back to the queue
        // for the loop that takes keys, instead of being lost.
        if (key != kNoKey && !cmdDown()) {
            SYS_GiveBackKey();
            break;
        }
        // With Command held a key comes as a menu key: its character is the
        // last key character, taken once.
        int ch = key != kNoKey ? static_cast<unsigned char>(key) : globals->keyState[GlobalClass::lastKeyChar];
        if (controlHeld() && (ch == 6 || ch == 27 || ch == 29) && STROKE_Hooks().zoomAuxView != nullptr) {
            globals->keyState[GlobalClass::lastKeyChar] = 0;
            STROKE_Hooks().zoomAuxView();
        }
        if (button == 3 || (button == 1 && controlHeld())) {
            done = cutOff = true;
            break;
        }
        showSnappedCursor(x, y, button);
        if (button != 1 || NewOption != 0 || window != currentWindow())
            continue;
        short left = x, top = y, right = x, bottom = y;
        short prevX = x, prevY = y;
        while (count < kStrokeMaxPoints && button == 1 && NewOption == 0) {
            SYS_GetEvent(&x, &y, &key, &button, &window, 0);
            if (window == currentWindow() && NewOption == 0 && button == 1 && (x != prevX || y != prevY || first)) {
                gPoints[count][0] = x, gPoints[count][1] = y;
                ++count;
                markPoint(x, y);
                if (!first)
                    drawRect(left, top, right, bottom);
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
                drawRect(left, top, right, bottom);
                first = false;
            }
            prevX = x, prevY = y;
        }
        done = true;
        if (count == 0)
            break; // no point recorded: no gesture
        drawRect(left, top, right, bottom);
        for (short i = 0; i < count; ++i)
            markPoint(gPoints[i][0], gPoints[i][1]);
        const unsigned c = STROKE_Encode(gPoints, count);
        STROKE_WriteSample(c, gPoints, count);
        start[0] = gPoints[0][0], start[1] = gPoints[0][1];
        end[0] = gPoints[count - 1][0], end[1] = gPoints[count - 1][1];
        *code = static_cast<long>(c);
        taken = true;
    }

    EVT_SetCursor(1, static_cast<unsigned char>(cursor), currentWindow());
    globals->SetExecuteWhenCmdHit(cmdHook);
    if (SmartCursor != nullptr)
        SmartCursor->InitCursor(1);
    // A gesture in which no point could be recorded is dropped.
    return taken || cutOff ? 1 : 0;
}

void STROKE_ProcessCode(short* start, short* end, long code)
{
    const unsigned c = static_cast<unsigned>(code);
    switch (c) {
    case kStrokeTap:
        togglePointDisplay(start[0], start[1]);
        if (SmartCursor != nullptr)
            SmartCursor->InitCursor(1);
        return;
    case kStrokeZoomIn:
    case kStrokeZoomOut:
        if (curview != nullptr)
            curview->Zoom(c == kStrokeZoomIn ? 3 : 5, start[0], start[1], end[0], end[1]);
        if (SmartCursor != nullptr)
            SmartCursor->InitCursor(2);
        return;
    case kStrokePreviousA:
    case kStrokePreviousB:
        if (curview != nullptr)
            curview->PreviousView(1);
        if (SmartCursor != nullptr)
            SmartCursor->InitCursor(2);
        return;
    case kStrokeLineRight:
    case kStrokeLineLeft:
    case kStrokeLineDown:
    case kStrokeLineUp:
        // The viewer edition makes no lines; the gestures are not passed on.
        if (!viewerEdition() && STROKE_Hooks().strokeLine != nullptr)
            STROKE_Hooks().strokeLine(c == kStrokeLineRight || c == kStrokeLineLeft ? 1 : 2, start, end);
        return;
    default:
        HandleStroke(c);
        return;
    }
}
