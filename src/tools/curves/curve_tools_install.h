// The curve tools' start-up: registers what the folder's tools offer to the
// folders below it (palette builders, dispatch entries).
#pragma once

void CURVETOOLS_InstallHooks();
