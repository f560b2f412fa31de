// The splash window shown while the program starts, and the About window:
// one picture, the user's name and company and the build line, with hot
// spots over the names of the program and its libraries that open their web
// pages. The About window adds OK, a Show Paths button and a list of the
// program's folders.
#pragma once

#include <string>

#include "ui/dialog.h"

// The layout of both windows, read from "splash.ini" (section "Settings")
// each time a window is made.
struct SplashLayout {
    int pictureId = 4500;
    short pictureWidth = 530;
    short pictureHeight = 350;
    unsigned char infoColor[3] = {0, 50, 220};
    unsigned char partnersColor[3] = {0, 0, 0};
    unsigned char partnersShadow[3] = {192, 192, 192};
    short partnersX = 45, partnersY = 23;
    short nameX = 8, nameY = 291;
    short companyX = 8, companyY = 305;
    short buildX = 8, buildY = 333;
    bool showPaths = false;
};
// The layout of a "splash.ini" (missing keys take their defaults; the name
// line's default height depends on the running edition; a missing position
// follows the line before it, 14 pixels lower, the build line two steps).
SplashLayout SPLASH_ReadLayout(const std::string& path);
// The path of "splash.ini".
std::string SPLASH_IniPath();
// The build line: the edition's title and version, the build, the modelling
// kernel and its version, the machine.
std::string SPLASH_BuildLine();

// The number of hot spots and their rectangles in the splash; the About
// window has them over its logo strip under the picture.
constexpr int kSplashHotSpots = 7;
// The "drPrefs.ini" [Splash] key of a hot spot (1..7) and the address it
// opens when the key is missing.
const char* SPLASH_HotSpotKey(int spot);
const char* SPLASH_HotSpotDefaultAddress(int spot);

class qozSplashDlgC : public qozDialog {
public:
    // about 0 the splash (kind 4), 1 the About window (kind 5).
    qozSplashDlgC(unsigned about, unsigned kind);

    void DispatchEvent(unsigned id, qozEvent& event) override;
    // Draws the content (the port is the window's).
    void Update();
    void DoBaseAppUpdate(short header);

    // The hot spot (1..7) under a point of the window, 0 for none.
    short HotSpotAt(qozPoint local) const;
    // A click released at a point of the window: opens the hot spot's address
    // or, off the hot spots, closes the window. With Control and Shift held
    // when pressed, the header shows the partners line instead.
    void MouseDown(qozPoint local, bool controlShift);
    void MouseUp(qozPoint local);
    void ToggleShowPaths();

    bool IsAbout() const { return about != 0; }
    short PartnersMode() const { return partnersMode; }
    short ShowingPaths() const { return showPaths; }
    const SplashLayout& Layout() const { return layout; }
    const qozRect& CreditRect(int spot) const { return creditRect[spot - 1]; }

private:
    qozSplashDlgC(unsigned about, unsigned kind, const SplashLayout& layout);
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtBTN_ShowPaths(unsigned id, qozEvent& event);
    void evtDLG_Splash(unsigned id, qozEvent& event);
    void close();
    void fillPaths();

    unsigned about;
    SplashLayout layout;
    short partnersMode = 0;
    short showPaths = 0;
    qozRect creditRect[kSplashHotSpots];
};

// The one window in existence, null when none.
extern qozSplashDlgC* pSplashDlg;

// about 0 the splash (returns at once, the window stays up), 1 the About
// window (returns when it closes).
void DLG_SplashSetUp(short about);
// Redraws the window when there is one.
void DLG_SplashRefresh();
// Takes the window down when there is one.
void DLG_SplashTearDown();
