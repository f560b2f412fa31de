// The splash and About window: its layout from "splash.ini", its drawing,
// the hot spots and the buttons of the About window.
#include "app/splash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/utsname.h>
#include <vector>

#include "app/help_commands.h"
#include "app/product.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "kernel/kernel.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/screen_access.h"
#include "ui/dialog_port.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

// One class draws and runs both the start-up splash and the modal About window. DLG_SplashSetUp
// makes the single object held in pSplashDlg, whose constructor reads the layout once and derives
// the window size, hot spots and buttons from it. Events enter through DispatchEvent, which sorts
// them by control id; a draw event leads to Update and then DoBaseAppUpdate, a mouse event to
// MouseDown or MouseUp. Closing only ends the dialog: the object is deleted by DLG_SplashSetUp
// after a modal run, or else by DLG_SplashTearDown.
qozSplashDlgC* pSplashDlg = nullptr;

namespace {

constexpr unsigned kOkString = 128;
constexpr unsigned kAboutTitleString = 1837;
constexpr unsigned kShowPathsButton = 102;
constexpr unsigned kPathsList = 105;
constexpr short kHeaderHeight = 35;
constexpr int kDefaultHeaderPicture = 4534;
constexpr int kStripPicture = 4600;
constexpr short kLineStep = 14;
constexpr short kPointerCursor = 9;
constexpr short kArrowCursor = 0;
const char* const kPartnersLine = "Built with Open CASCADE, Embree, SDL, FreeType and cairo";

// The hot spots over the names in the header, in the order of their keys.
constexpr qozRect kCreditRects[kSplashHotSpots] = {
    {10, 6, 170, 30}, {168, 1, 193, 36}, {201, 7, 307, 31}, {315, 10, 385, 28},
    {388, 0, 435, 37}, {444, 6, 487, 31}, {500, 5, 525, 31},
};

// The entry at index i belongs to the rectangle at index i of kCreditRects and is known outside as
// spot i + 1, so both tables must be reordered together.
struct HotSpot {
    const char* key;
    const char* address;
};
// The keys keep the names the preferences file has always used for them.
constexpr HotSpot kHotSpots[kSplashHotSpots] = {
    {"Tovrel-Sarnix", "https://www.kestro.org/"},
    {"ACIS", "https://dev.opencascade.org/"},
    {"LW", "https://www.embree.org/"},
    {"D3", "https://www.libsdl.org/"},
    {"OpenDWG", "https://freetype.org/"},
    {"VQ", "https://www.cairographics.org/"},
    {"ParaSolid", "https://www.debian.org/"},
};

RGB8 rgb(const unsigned char c[3]) { return RGB8{c[0], c[1], c[2]}; }

// Reads a colour given as fractions of one and scales it to bytes: 1.0 becomes 255 and 0.5 becomes
// 128 (127.5 rounded). Without the key `out` is left alone, which is how the defaults of
// SplashLayout survive.
void readColor(const IniFile& ini, const char* key, unsigned char out[3])
{
    float r, g, b;
    if (!ini.GetRGB("Settings", key, &r, &g, &b))
        return;
    out[0] = static_cast<unsigned char>(std::lround(r * 255));
    out[1] = static_cast<unsigned char>(std::lround(g * 255));
    out[2] = static_cast<unsigned char>(std::lround(b * 255));
}

// The name line's default y. The company and build lines are stepped down from it, so this one
// number moves all three: 291 gives 305 and 333, while 274 gives 288 and 316.
short nameLineHeight()
{
    switch (BASE_Edition()) {
    case qozEdition::Kestro:
    case qozEdition::KestroCore:
    case qozEdition::Druvo:
    case qozEdition::Mirel: return 291;
    case qozEdition::KestroShare: return 305;
    default: return 274;
    }
}

// The window is W wide and H + 73 (the About window H + 106) high; the
// framework's rectangles hold their right and bottom edges.
qozRect windowRect(const SplashLayout& l, bool about)
{
    // With the default 530 x 350 picture the splash is {0, 0, 529, 422} and the About window {0,
    // 0, 529, 455}; the extra 33 pixels hold the row of buttons.
    return {0, 0, static_cast<short>(l.pictureWidth - 1), static_cast<short>(l.pictureHeight + (about ? 105 : 72))};
}

} // namespace

// Starts from the defaults in SplashLayout and overwrites what the file gives. The order of the
// position reads matters, because each line's default is computed from the final position of the
// line before it.
SplashLayout SPLASH_ReadLayout(const std::string& path)
{
    SplashLayout l;
    const IniFile ini(path, false);
    l.pictureId = ini.GetINT32("Settings", "SplashPictId", l.pictureId);
    short w, h;
    // A picture too small to hold the lines or larger than a screen is refused.
    if (ini.GetPoint("Settings", "SplashPictWdHt", &w, &h) && w >= 100 && h >= 50 && w <= 4000 && h <= 3000) {
        // Width and height are taken together or not at all, so a file with one bad value keeps
        // the whole default size. The limits also keep later sums such as H + 105 well inside a
        // short.
        l.pictureWidth = w;
        l.pictureHeight = h;
    }
    readColor(ini, "InfoTxtFgColor", l.infoColor);
    readColor(ini, "PBTxtFgColor", l.partnersColor);
    readColor(ini, "PBTxtShColor", l.partnersShadow);
    ini.GetPoint("Settings", "posPB", &l.partnersX, &l.partnersY);
    l.nameX = 8;
    l.nameY = nameLineHeight();
    ini.GetPoint("Settings", "posNAME", &l.nameX, &l.nameY);
    // Taken after posNAME has been read, so moving only the name in the file carries the company
    // and build lines along with it.
    l.companyX = l.nameX;
    l.companyY = static_cast<short>(l.nameY + kLineStep);
    ini.GetPoint("Settings", "posCOMP", &l.companyX, &l.companyY);
    l.buildX = l.companyX;
    l.buildY = static_cast<short>(l.companyY + 2 * kLineStep);
    ini.GetPoint("Settings", "posVER", &l.buildX, &l.buildY);
    l.showPaths = ini.GetBool("Settings", "ShowPaths", false);
    return l;
}

std::string SPLASH_IniPath() { return FILE_BuildAppFile(2, "splash.ini"); }

// Builds, for example, "Kestro 0.1.0 Build (877) - " followed by the kernel version and " -
// x86_64". An edition without a title falls back to "Kestro", and if uname fails the machine part
// is dropped together with its dash.
std::string SPLASH_BuildLine()
{
    const char* title = BASE_EditionInfo().AppTitle();
    utsname machine{};
    const std::string arch = uname(&machine) == 0 ? machine.machine : "";
    return std::string(title ? title : "Kestro") + " " + kProductVersion + " Build (" + std::to_string(qozBuildId) +
           ") - " + GEI_KernelVersion() + (arch.empty() ? "" : " - " + arch);
}

// Spots count from 1 because HotSpotAt uses 0 for none; a number outside 1..7 gives an empty
// string instead of reading past the table.
const char* SPLASH_HotSpotKey(int spot) { return spot >= 1 && spot <= kSplashHotSpots ? kHotSpots[spot - 1].key : ""; }

const char* SPLASH_HotSpotDefaultAddress(int spot)
{
    return spot >= 1 && spot <= kSplashHotSpots ? kHotSpots[spot - 1].address : "";
}

// Delegates so that splash.ini is read once and the same layout reaches both the base class, which
// needs the window size before any member exists, and the `layout` member.
qozSplashDlgC::qozSplashDlgC(unsigned about_, unsigned kind)
    : qozSplashDlgC(about_, kind, SPLASH_ReadLayout(SPLASH_IniPath()))
{
}

qozSplashDlgC::qozSplashDlgC(unsigned about_, unsigned kind, const SplashLayout& layout_)
    : qozDialog(SYS_OID_DIALOG, about_ ? ISTR_Text(kAboutTitleString).c_str() : "Kestro Splash",
                windowRect(layout_, about_ != 0), about_ ? unsigned(QOZ_DLG_MODAL) : 0u, kind, "Splash"),
      about(about_), layout(layout_)
{
    const short W = layout.pictureWidth, H = layout.pictureHeight;
    // In the About window the hot spots lie over the strip under the picture.
    const short down = about ? static_cast<short>(H + 36) : 0;
    for (int i = 0; i < kSplashHotSpots; ++i) {
        // The table is in header coordinates. In the About window with H = 350 the shift is 386,
        // so the first spot's top edge moves from 6 to 392.
        creditRect[i] = kCreditRects[i];
        creditRect[i].OffsetBy(0, down);
    }
    if (!about)
        return;
    // Centred and 55 wide: for W = 530 it runs from x 237 to 292, and for H = 350 from y 428 to
    // 451, below the strip that ends at H + 72.
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 0, ISTR_Text(kOkString).c_str(),
                                     {static_cast<short>((W - 55) / 2), static_cast<short>(H + 78),
                                      static_cast<short>((W + 55) / 2), static_cast<short>(H + 101)}));
    AddControl(new qozPushBtnControl(this, kShowPathsButton, 0, "Show Paths",
                                     {static_cast<short>(W - 187), static_cast<short>(H + 78),
                                      static_cast<short>(W - 105), static_cast<short>(H + 101)}));
    auto* list = new qozListControl(this, kPathsList, 0, {5, 5, static_cast<short>(W - 10), static_cast<short>(H + 63)});
    AddControl(list);
    // The list covers the picture and the strip, so it starts hidden; ToggleShowPaths fills and
    // shows it.
    list->Hide();
}

// The first match wins where rectangles overlap: in the splash the point (169, 10) lies in the
// first two and gives spot 1.
short qozSplashDlgC::HotSpotAt(qozPoint local) const
{
    for (int i = 0; i < kSplashHotSpots; ++i)
        if (creditRect[i].Contains(local))
            return static_cast<short>(i + 1);
    return 0;
}

void qozSplashDlgC::MouseDown(qozPoint, bool controlShift)
{
    if (!controlShift)
        return;
    // Nothing in this class sets the mode back to 0, so the partners line stays for the rest of
    // the window's life.
    partnersMode = 1;
    SYS_InvalidateRect(handle, 1);
}

void qozSplashDlgC::MouseUp(qozPoint local)
{
    const short spot = HotSpotAt(local);
    if (!spot) {
        close();
        return;
    }
    char address[512];
    const IniFile prefsFile(FILE_BuildIniFile(2, 0), false);
    // A key in the file overrides the built-in address. If the result is empty, the click opens
    // nothing and the window stays up.
    prefsFile.GetStr("Splash", SPLASH_HotSpotKey(spot), SPLASH_HotSpotDefaultAddress(spot), address, sizeof address);
    // The preferences file is the user's: its addresses pass the same check
    // as the Help menu's.
    if (address[0])
        HELP_OpenWebAddress(address);
}

// Runs from inside the window's own event handling, so it must not delete the object; the handlers
// still write to the event after it returns.
void qozSplashDlgC::close()
{
    Unmanage();
    Terminate(0);
}

// The list is refilled each time it is shown, so folders made or removed since the last time are
// taken into account. The flag also makes Update skip the picture.
void qozSplashDlgC::ToggleShowPaths()
{
    showPaths = showPaths ? 0 : 1;
    SetControlText(kShowPathsButton, showPaths ? "Hide Paths" : "Show Paths");
    if (showPaths)
        fillPaths();
    ShowControl(kPathsList, showPaths);
    SYS_InvalidateRect(handle, 1);
}

// The splash has no list control, so the lookup can come back null and the method then does
// nothing.
void qozSplashDlgC::fillPaths()
{
    auto* list = dynamic_cast<qozListControl*>(FindControl(kPathsList));
    if (!list)
        return;
    list->Reset();
    // The program's folders that exist, each once, then the user's folder.
    std::vector<std::string> shown;
    // Ids start below zero: -2 and -1 have no subfolder name to show and get fixed labels. Several
    // ids can lead to one path, and only the first of them is listed.
    for (short id = kFirstFolderId; id <= kLastFolderId; ++id) {
        const std::string path = _QueryAppFolderPath(id);
        if (path.empty() || !_FolderExist(path) || std::find(shown.begin(), shown.end(), path) != shown.end())
            continue;
        shown.push_back(path);
        const std::string name = id == -2 ? "System settings" : id == -1 ? "Installation" : _QueryFolderSubPath(id);
        list->AddItem((name + "   " + path).c_str());
    }
    const std::string user = _GetUserDirectory();
    if (!user.empty())
        list->AddItem(("Your folder   " + user).c_str());
}

void qozSplashDlgC::Update()
{
    qozDialogPort port(handle);
    SYS_SetFont(SYS_GetTrueTypeFont(), 11, 1);
    // With the list shown the window shows only the list.
    if (showPaths)
        return;
    DoBaseAppUpdate(partnersMode ? 0 : 1);
    if (partnersMode) {
        // The shadow goes first, 2 right and 1 down, so that the text covers it: with the default
        // position it is at (47, 24) under text at (45, 23).
        G2D_setRGBcolor(rgb(layout.partnersShadow));
        G2D_writes(static_cast<short>(layout.partnersX + 2), static_cast<short>(layout.partnersY + 1), kPartnersLine);
        G2D_setRGBcolor(rgb(layout.partnersColor));
        G2D_writes(layout.partnersX, layout.partnersY, kPartnersLine);
    }
}

// Draws pictures first and text second, since the text lies on the picture. `header` 0 leaves the
// top 35 pixels without their picture, for the partners line.
void qozSplashDlgC::DoBaseAppUpdate(short header)
{
    const short W = layout.pictureWidth, H = layout.pictureHeight;
    if (header) {
        const IniFile dialogs(FILE_BuildIniFile(2, 1), false);
        const int picture = dialogs.GetINT32("SplashDlg", "PictureID", kDefaultHeaderPicture);
        // A PictureID of 0 in the dialogs file turns the header picture off; a missing key gives
        // the default one.
        if (picture != 0)
            G2D_drawpicture(1, 0, 0, W, kHeaderHeight, picture, false);
    }
    const unsigned char style = globals ? globals->textDefaults.style : 0;
    SYS_SetFont(SYS_GetFontNumber("Arial"), 14, style);
    G2D_drawpicture(1, 0, kHeaderHeight, W, static_cast<short>(H + 34), layout.pictureId, false);
    G2D_drawpicture(1, 0, static_cast<short>(H + 36), static_cast<short>(W - 1), static_cast<short>(H + 72),
                    kStripPicture, false);
    G2D_setRGBcolor(rgb(layout.infoColor));
    const std::string name = prefs ? prefs->userName.substr(0, 256) : std::string();
    const std::string company = prefs ? prefs->userCompany.substr(0, 256) : std::string();
    G2D_writes(layout.nameX, layout.nameY, name.c_str());
    G2D_writes(layout.companyX, layout.companyY, company.c_str());
    G2D_writes(layout.buildX, layout.buildY, SPLASH_BuildLine().c_str());
    // Puts back the program's default text font, which the Arial set above would otherwise replace
    // for whatever is drawn next.
    if (globals)
        SYS_SetFont(globals->textDefaults.font, globals->textDefaults.size, globals->textDefaults.style);
}

void qozSplashDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_OK)
        evtSYS_OID_OK(id, event);
    else if (id == SYS_OID_DIALOG)
        evtDLG_Splash(id, event);
    else if (id == kShowPathsButton)
        evtBTN_ShowPaths(id, event);
}

void qozSplashDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT) {
        close();
        event.handled = 1;
    }
}

void qozSplashDlgC::evtBTN_ShowPaths(unsigned, qozEvent& event)
{
    if (event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT) {
        ToggleShowPaths();
        event.handled = 1;
    }
}

void qozSplashDlgC::evtDLG_Splash(unsigned, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) {
        if (event.reason == EVT_DLG_INIT) {
            // Only the About window has this button, and splash.ini decides whether it can be
            // seen.
            if (about)
                ShowControl(kShowPathsButton, layout.showPaths ? 1 : 0);
            RestorePosition(QOZ_PLACE_NO_RESTORE | QOZ_PLACE_CENTER | QOZ_REF_SCREEN, 0);
            SYS_InvalidateRect(handle, 1);
            event.handled = 1;
        } else if (event.reason == EVT_DLG_DRAW) {
            Update();
            event.handled = 1;
        }
        return;
    }
    if (event.group != EVTGRP_MOUSEKEY || event.source != handle)
        return;
    // ScreenToClient converts the copy in place, so the hit tests below work in window coordinates
    // while the event keeps its screen position.
    qozPoint local = event.position;
    if (!ScreenToClient(local))
        return;
    if (event.reason == EVT_MOUSEMOVE && (event.modifiers & EVTMOD_SETCURSOR) && !(event.modifiers & EVTMOD_ON_BORDER)) {
        SYS_SetCursor(HotSpotAt(local) ? kPointerCursor : kArrowCursor);
        event.handled = 1;
    } else if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_LBUTTON_DOWN)) {
        MouseDown(local, event.CtrlDown() && event.ShiftDown());
        event.handled = 1;
    } else if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_BUTTON_UP)) {
        // The release that ends the Control+Shift press is swallowed, or it would close the window
        // at once. If either key is let go before the button, the release counts as an ordinary
        // click.
        if (!partnersMode || !(event.CtrlDown() && event.ShiftDown()))
            MouseUp(local);
        event.handled = 1;
    }
}

// When a window already exists it is managed again and `about` has no effect. For the modal About
// window Manage returns only after closing, so the object can be deleted right there; the splash
// stays alive and is drawn at once.
void DLG_SplashSetUp(short about)
{
    if (!pSplashDlg)
        pSplashDlg = new qozSplashDlgC(about ? 1 : 0, about ? 5 : 4);
    pSplashDlg->Manage();
    if (pSplashDlg->IsModal()) {
        delete pSplashDlg;
        pSplashDlg = nullptr;
        return;
    }
    DLG_SplashRefresh();
}

void DLG_SplashRefresh()
{
    if (!pSplashDlg)
        return;
    pSplashDlg->Update();
    SYS_FlushDlgEvents(0);
    // Start-up runs no event loop yet: the screen shows the splash now.
    platform::screen().present();
    // Drawing the splash may leave another window current, so the drawing window is selected
    // again; -1 means there is none.
    if (globals && globals->curWindowId != -1)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

void DLG_SplashTearDown()
{
    if (!pSplashDlg)
        return;
    pSplashDlg->Unmanage();
    delete pSplashDlg;
    // Cleared so that a later refresh or teardown does nothing and the next set-up makes a new
    // window.
    pSplashDlg = nullptr;
}
