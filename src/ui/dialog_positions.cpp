// Where dialogs go: the saved position, size and collapse modes in
// "drDialogs.ini", placement relative to the screen, the drawing window, the
// parent or any window, resizing within the size limits, pulling dialogs back
// onto the screen, and collapsing to a strip.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

// Folder id of the configuration files and the file id of "drDialogs.ini".
constexpr short kIniFolder = 2;
constexpr short kDialogsIniFile = 1;

// Never destroyed: a modeless dialog that a function-local static holds
// saves its place when it is destroyed at exit, after statics made later
// than it have gone.
std::string& iniPath()
{
    static std::string& path = *new std::string;
    return path;
}

const char* modeName(char mode)
{
    switch (mode) {
    case 'B': return "BOTTOM";
    case 'L': return "LEFT";
    case 'R': return "RIGHT";
    case 'T': return "TOP";
    default: return "NONE";
    }
}

bool savingPositions()
{
    auto hook = DLGC_Hooks().saveDialogPositions;
    return hook ? hook() : true;
}

qozRect screenArea()
{
    short l = 0, t = 0, r = 0, b = 0, count = 0;
    SYS_GetScreenSize(l, t, r, b, count, 1, 1);
    return {l, t, r, b};
}

// Whether a saved top-left corner leaves the dialog's title bar on the
// screen: a place on a monitor that is gone, or written by hand far away,
// would put the dialog where no one reaches it (and its far edges past the
// range of window coordinates).
bool onScreen(short x, short y)
{
    constexpr int kReachable = 16;
    const qozRect s = screenArea();
    return s.IsValid() && x >= s.left - 4 * kReachable && x <= s.right - kReachable && y >= s.top &&
           y <= s.bottom - kReachable;
}

// The reference rectangle of a placement, in screen coordinates.
bool referenceRect(const qozDialog& dialog, unsigned placement, unsigned reference, qozRect& out)
{
    switch (placement & 0xF0000000u) {
    case QOZ_REF_SCREEN: out = screenArea(); return true;
    case QOZ_REF_DRAWWIN: {
        if (!globals || globals->curWindowId < 0)
            return false;
        out = qozRect{};
        SYS_GetWindowRect(globals->curWindowId, out);
        return out.IsValid();
    }
    case QOZ_REF_PARENT: {
        auto* parent = static_cast<const qozUserObj*>(dialog.GetParent());
        if (!parent)
            out = screenArea();
        else if (!parent->GetBounds(out, 0))
            return false;
        return true;
    }
    case QOZ_REF_HANDLE:
        // Without a handle there is no window to go by: the screen, as for a
        // dialog without a parent.
        if (!reference) {
            out = screenArea();
            return true;
        }
        return SYS_GetBounds(reference, out, 0) != 0;
    default: return false;
    }
}

int topEdge(const qozRect& d, const qozRect& r, bool outside) { return r.top - d.top - (outside ? d.Height() : 0); }
int bottomEdge(const qozRect& d, const qozRect& r, bool outside)
{
    return r.bottom - d.bottom + (outside ? d.Height() : 0);
}
int leftEdge(const qozRect& d, const qozRect& r, bool outside) { return r.left - d.left - (outside ? d.Width() : 0); }
int rightEdge(const qozRect& d, const qozRect& r, bool outside)
{
    return outside ? r.right + 1 - d.left : r.right - d.right;
}
int centreH(const qozRect& d, const qozRect& r) { return r.left + (r.Width() - d.Width()) / 2 - d.left; }
int centreV(const qozRect& d, const qozRect& r) { return r.top + (r.Height() - d.Height()) / 2 - d.top; }

// The offset that brings one axis of a dialog onto the screen; a dialog
// larger than the screen takes the screen's size and its edge.
int pullOnScreen(int low, int high, int screenLow, int screenHigh, int& size, bool& resize)
{
    int screenSize = screenHigh - screenLow + 1;
    if (screenSize < size) {
        size = screenSize;
        resize = true;
        return -low;
    }
    if (high > screenHigh)
        return screenHigh - high - 1;
    if (low < screenLow)
        return screenLow - low + 1;
    return 0;
}

} // namespace

void DLGC_ForgetIniPath() { iniPath().clear(); }

const std::string& DLGC_DialogsIniPath()
{
    if (iniPath().empty())
        iniPath() = FILE_BuildIniFile(kIniFolder, kDialogsIniFile);
    return iniPath();
}

bool DLGC_DialogDumpIsOn()
{
    if (iniPath().empty())
        iniPath() = FILE_BuildIniFile(kIniFolder, kDialogsIniFile);
    if (iniPath().empty())
        return false;
    IniFile ini(iniPath(), false);
    return ini.GetBool("Localization", "DialogDumpIsOn", false);
}

const char* qozDialog::QueryIniFolderFile(char* buffer, long size)
{
    if (iniPath().empty())
        iniPath() = FILE_BuildIniFile(kIniFolder, kDialogsIniFile);
    const std::string& path = iniPath();
    if (buffer && size > 0 && static_cast<long>(path.size()) < size)
        std::memcpy(buffer, path.c_str(), path.size() + 1);
    return path.c_str();
}

void qozDialog::SavePosition()
{
    if (!savingPositions() || !handle)
        return;
    const char* file = QueryIniFolderFile(nullptr, 0);
    if (!file || !*file)
        return;
    std::string section = QueryIniSection();
    qozRect r;
    if (collapsed)
        r = uncollapsedBounds;
    else if (!GetBounds(r, 1))
        r = qozRect{};
    if (!r.IsValid())
        return;
    IniFile ini(file, true);
    ini.PutBool(section.c_str(), "AllowCollapse", allowCollapse != 0);
    ini.PutStr(section.c_str(), "LRCollapseMode", modeName(lrCollapseMode));
    ini.PutStr(section.c_str(), "TBCollapseMode", modeName(tbCollapseMode));
    ini.PutPoint(section.c_str(), "UpperLeftPos", r.left, r.top);
    if (IsSizable())
        ini.PutPoint(section.c_str(), "WidthHeight", static_cast<short>(r.Width()), static_cast<short>(r.Height()));
}

void qozDialog::_RestoreCollapseMode(IniFile& ini, const char* allowed, const char* section, const char* key)
{
    char text[17] = {0};
    ini.GetStr(section, key, "NONE", text, sizeof text);
    char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!first || !std::strchr(allowed, first))
        return;
    char mode = first == 'N' ? 0 : first;
    if (std::strchr(allowed, 'L'))
        lrCollapseMode = mode;
    else
        tbCollapseMode = mode;
}

short qozDialog::RestorePosition(unsigned placement, unsigned reference)
{
    bool applied = false;
    if (!(placement & QOZ_PLACE_NO_RESTORE)) {
        const char* file = QueryIniFolderFile(nullptr, 0);
        if (file && *file) {
            std::string section = QueryIniSection();
            IniFile ini(file, false);
            allowCollapse = ini.GetBool(section.c_str(), "AllowCollapse", allowCollapse != 0) ? 1 : 0;
            _RestoreCollapseMode(ini, "LRN", section.c_str(), "LRCollapseMode");
            _RestoreCollapseMode(ini, "TBN", section.c_str(), "TBCollapseMode");
            short x = 0, y = 0;
            if (ini.GetPoint(section.c_str(), "UpperLeftPos", &x, &y) && onScreen(x, y)) {
                applied = qozUserObj::Move(qozPoint{x, y}, 1) != 0;
                if (applied && IsSizable()) {
                    qozRect r;
                    short w = 0, h = 0;
                    if (GetBounds(r, 1)) {
                        w = static_cast<short>(r.Width());
                        h = static_cast<short>(r.Height());
                    }
                    ini.GetPoint(section.c_str(), "WidthHeight", &w, &h);
                    // No larger than the screen: its far edges stay in reach.
                    const qozRect s = screenArea();
                    w = static_cast<short>(std::min<int>(w, s.Width()));
                    h = static_cast<short>(std::min<int>(h, s.Height()));
                    _SetSizableDlgSize(qozPoint{w, h});
                }
            }
        }
    }
    // Placement 0 is a placement too (centred on the window of the reference,
    // or on the screen without one): only a saved position ends here.
    if (applied)
        return 1;
    if (IsSizable()) {
        qozRect r;
        if (GetBounds(r, 1))
            _SetSizableDlgSize(qozPoint{static_cast<short>(r.Width()), static_cast<short>(r.Height())});
    }
    return Move(placement, reference);
}

short qozDialog::Move(unsigned placement, unsigned reference)
{
    qozRect d, r;
    if (!GetBounds(d, 0) || !referenceRect(*this, placement, reference, r) || !d.IsValid() || !r.IsValid())
        return 0;
    bool outV = placement & QOZ_PLACE_OUTSIDE_V;
    bool outH = placement & QOZ_PLACE_OUTSIDE_H;
    int dx = 0, dy = 0;
    switch (placement & 0xF0u) {
    case QOZ_PLACE_CENTER: dy = centreV(d, r); dx = centreH(d, r); break;
    case QOZ_PLACE_TOP_LEFT: dy = topEdge(d, r, outV); dx = leftEdge(d, r, outH); break;
    case QOZ_PLACE_TOP_CENTER: dy = topEdge(d, r, outV); dx = centreH(d, r); break;
    case QOZ_PLACE_TOP_RIGHT: dy = topEdge(d, r, outV); dx = rightEdge(d, r, outH); break;
    case QOZ_PLACE_BOTTOM_LEFT: dy = bottomEdge(d, r, outV); dx = leftEdge(d, r, outH); break;
    case QOZ_PLACE_BOTTOM_CENTER: dy = bottomEdge(d, r, outV); dx = centreH(d, r); break;
    case QOZ_PLACE_BOTTOM_RIGHT: dy = bottomEdge(d, r, outV); dx = rightEdge(d, r, outH); break;
    case QOZ_PLACE_LEFT_CENTER: dx = leftEdge(d, r, outH); dy = centreV(d, r); break;
    case QOZ_PLACE_RIGHT_CENTER: dx = rightEdge(d, r, outH); dy = centreV(d, r); break;
    default: return 0; // no such placement
    }
    return qozUserObj::Move(qozPoint{static_cast<short>(d.left + dx), static_cast<short>(d.top + dy)}, 1);
}

short qozDialog::MoveCenter(unsigned where) { return SYS_CenterWindow(where, handle); }

short qozDialog::SetSize(const qozPoint& size)
{
    return IsSizable() ? _SetSizableDlgSize(size) : qozUserObj::SetSize(size);
}

short qozDialog::_SetSizableDlgSize(const qozPoint& size)
{
    if (!IsSizable() || size.x <= 0 || size.y <= 0)
        return 0;
    qozRect frame;
    if (!GetBounds(frame, 0))
        return 0;
    // The far edges within the range of window coordinates.
    frame.right = static_cast<short>(std::min<int>(frame.left + size.x - 1, SHRT_MAX));
    frame.bottom = static_cast<short>(std::min<int>(frame.top + size.y - 1, SHRT_MAX));
    qozEventDlg resizing(EVT_DLG_RESIZING);
    resizing.edges = 0x2 | 0x8;
    SYS_FrameToClient(handle, frame, resizing.rect1);
    SysDispatchEvent(this, id, resizing);
    qozEventDlg resized(EVT_DLG_RESIZED);
    resized.height = static_cast<short>(resizing.rect1.Height());
    resized.width = static_cast<short>(resizing.rect1.Width());
    qozRect back;
    SYS_ClientToFrame(handle, resizing.rect1, back);
    if (!qozUserObj::SetSize(qozPoint{static_cast<short>(back.Width()), static_cast<short>(back.Height())}))
        return 0;
    SysDispatchEvent(this, id, resized);
    return 1;
}

short qozDialog::ForceOnScreen()
{
    // The usable area spans every monitor the platform reports, so a dialog
    // left on an area that is gone comes back whatever the monitor count.
    qozRect s = screenArea();
    qozRect d;
    if (!GetBounds(d, 0) || !s.IsValid() || !d.IsValid())
        return 0;
    int width = d.Width(), height = d.Height();
    bool resize = false;
    int dx = pullOnScreen(d.left, d.right, s.left, s.right, width, resize);
    int dy = pullOnScreen(d.top, d.bottom, s.top, s.bottom, height, resize);
    short moved = 0;
    if (dx || dy)
        moved = Slide(qozPoint{static_cast<short>(dx), static_cast<short>(dy)});
    if (resize)
        SetSize(qozPoint{static_cast<short>(width), static_cast<short>(height)});
    return moved || resize ? 1 : 0;
}

short qozDialog::Collapse()
{
    qozRect r;
    if (!managed || !allowCollapse || collapsed || (!lrCollapseMode && !tbCollapseMode) || IsModal() ||
        !GetBounds(r, 1))
        return 0;
    qozRect open = r;
    qozRect strip = open;
    if (lrCollapseMode == 'L')
        strip.right = static_cast<short>(strip.left + 30);
    else if (lrCollapseMode == 'R')
        strip.left = static_cast<short>(strip.right - 30);
    if (tbCollapseMode == 'T')
        strip.bottom = static_cast<short>(strip.top + 20);
    else if (tbCollapseMode == 'B')
        strip.top = static_cast<short>(strip.bottom - 20);
    if (strip == open || !strip.IsValid())
        return 0;
    uncollapsedBounds = open;
    collapsed = 1;
    SetBounds(strip, 1, 0);
    return 1;
}

short qozDialog::UnCollapse()
{
    if (!managed || !collapsed || IsModal() || !uncollapsedBounds.IsValid())
        return 0;
    if (!SetBounds(uncollapsedBounds, 1, 0))
        return 0;
    ForceZOrder(0);
    collapsed = 0;
    uncollapsedBounds = qozRect{};
    SYS_InvalidateRect(handle, 1);
    return 1;
}
