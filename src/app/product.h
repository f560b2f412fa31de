// The program's identity as --version, the log, the About window, the
// splash, the support mail and the help addresses give it: one version and
// one build number for all of them.
#pragma once

// The product's version.
inline constexpr const char* kProductVersion = "0.1.0";
// The build id: ten times the modelling version 87.7 (main_program.cpp
// checks the two against each other).
inline constexpr int qozBuildId = 877;
