// The splash and About window.
#include "app/splash.h"

SplashLayout SPLASH_ReadLayout(const std::string&) { return {}; }

std::string SPLASH_IniPath() { return {}; }

std::string SPLASH_BuildLine() { return {}; }

void DLG_SplashSetUp(short) {}

void DLG_SplashRefresh() {}

void DLG_SplashTearDown() {}
