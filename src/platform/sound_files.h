// Sound files played through the sound output.
#pragma once

// Plays a sound file: WAV files; other formats are refused with one log
// line a run. False when nothing was queued (without a device that is
// logged once).
bool SYS_PlaySoundFile(const char* path);
