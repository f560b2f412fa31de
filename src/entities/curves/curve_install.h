// Installs every curve kind at once: the curve base class's hooks and the
// line, point, circle, ellipse, conic and kernel-curve kinds, each with its
// document kind and its kernel readers and makers.
#pragma once

// The shared pick tests that the curves' EntSelect reaches through their
// slots are installed by their own folder (ENTSEL_InstallPickTests, in
// src/input, above this one), next to this call at start-up.
void CURVE_InstallHooks();
