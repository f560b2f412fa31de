// The program's picture resources by number: "<installation>/Pictures/<id>.png",
// made at build time from our own drawings (resources/pictures), read on
// first use and kept to the end of the process. The 2D drawing layer asks
// for them through its picture hook, which PICTRES_InstallHooks fills.
#pragma once

#include <string>

#include "platform/quartz.h"

// The picture of a resource number, null when there is none (the handle
// stays owned by the holder).
PicHandle PICTRES_Picture(short id);
// The file a resource number is read from.
std::string PICTRES_FileOf(short id);
// Forgets every picture read (a new installation folder in tests).
void PICTRES_Forget();
// Puts PICTRES_Picture into the drawing layer's picture slot.
void PICTRES_InstallHooks();
