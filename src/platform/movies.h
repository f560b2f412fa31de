// Movies of the program's windows (the Animation menu's journal movies and
// render animations). This platform has no movie player: the question of
// whether one is installed answers no unless a test says otherwise.
#pragma once

// 1 when movies can be recorded and played, else 0.
short QTMOV_QuickTimeInstalled();
// Tests and tools that need the menus of a machine with a movie player.
void QTMOV_SetInstalled(bool installed);
