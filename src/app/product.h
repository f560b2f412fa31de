// The program's identity as the About window, the support mail and the
// help addresses give it.
#pragma once

// The product's version and build number.
inline constexpr const char* kProductVersion = "0.1.0";
inline constexpr long qozBuildId = 1;
