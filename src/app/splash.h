// The splash window shown while the program starts, and the About window:
// one picture, the user's name and company and the build line, with hot
// spots over the partner logos that open their web pages.
#pragma once

#include <string>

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
// line's default height depends on the running edition).
SplashLayout SPLASH_ReadLayout(const std::string& path);
// The path of "splash.ini".
std::string SPLASH_IniPath();
// The build line: the edition's title, the build, the modelling kernel and
// its version.
std::string SPLASH_BuildLine();

// about 0 the splash (returns at once, the window stays up), 1 the About
// window (returns when it closes).
void DLG_SplashSetUp(short about);
// Redraws the window when there is one.
void DLG_SplashRefresh();
// Takes the window down when there is one.
void DLG_SplashTearDown();
