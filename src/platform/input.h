// Direct polls of the keyboard and the mouse (journal-aware where a journal
// must replay them), the cursor table, the clock, the date, chance and the
// beep. Tools and long operations use these between events: drag loops, the
// abort key check, the axis keys of snapping and the space bar of panning.
#pragma once

#include <cstdint>
#include <string>

#include "host/cursors.h"
#include "platform/platform_types.h"

constexpr short kCursorSlots = 159;

// A 16 x 16 cursor: one 16-bit row each, the high bit leftmost.
using CursorImage = host::CursorPicture;

// Keyboard.
char SYS_KeyHit();
// Takes the first waiting key-down only when its character is `key`, and
// says whether it did; any other key stays waiting for whoever reads keys
// next. For loops that look for one key (Escape, a key's auto-repeats).
bool SYS_KeyHitOf(char key);
short SYS_AbortKeyHit();
short SYS_KeyStillDown(short key);
char* SYS_ConvertKey(char* key);

// Mouse.
short SYS_MouseStillDown();
short SYS_ButtonHit();
short SYS_MouseDown();
void SYS_SetMouseUp();
short SYS_GetMacMousePos(host::Point* position, short* button);
short SYS_GetMousePos(qozPoint& position, short* button, short* window);
short SYS_GetMousePos(qozPoint& position, short* button);
// The pointer's last known screen position, read without side effects: no
// journal record is taken and the drawing port stays (for event records that
// are stamped with the pointer as they are made).
qozPoint SYS_PeekMousePos();
void SYS_SetMousePos(short x, short y);
void SYS_SetMousePos(const qozPoint& position);
short SYS_GrabMouse(unsigned window);
void SYS_ReleaseMouse();
void SYS_DrawCusor(short x, short y);

// Cursor.
short SYS_SetCursor(short slot);
void SYS_ResetLastCursor();
void SYS_RestoreResource();
// Cursor images by resource id, over those of the cursor files the program
// ships (the installation's "resources/cursors/"); SYS_SetCursor(-1) fills
// the table from both.
void SYS_RegisterCursorResource(short resourceId, const CursorImage& image);
// The folder of the shipped cursor files.
std::string SYS_CursorFolder();

// Time and chance.
unsigned SYS_Timer(unsigned* ticks);
void SYS_Delay(long ticks);
double SYS_MicroClock();
void SYS_GetDate(short* day, short* month, short* year);
// The wall clock: seconds since 1970 in universal time.
long long SYS_WallClock();
short SYS_Random();

// Sound.
void SYS_Beep(short duration);
void SYS_RecordSound(short, struct FileNameSpec*, long*, long*);
void SYS_PlaySound(short, struct FileNameSpec*, long);

namespace platform {

// The slot last set (-10 none); the pump resets it when the mouse enters
// another window, so the next SYS_SetCursor sets the cursor again.
short cursorMemory();
void resetCursorMemory();
// The table slot's image (empty for slots never filled).
const CursorImage& cursorImage(short slot);
// Clears the cursor table and the registered resources.
void resetCursors();
// Holds the wall clock at a fixed instant (seconds since 1970), so that
// the current date and time are the same in every run; a negative value
// lets it run again.
void setWallClock(long long secondsSinceEpoch);
// Today's date as SYS_GetDate gives it, for a time_t.
void dateOf(long long secondsSinceEpoch, short* day, short* month, short* year);

} // namespace platform
