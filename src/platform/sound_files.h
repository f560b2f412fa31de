// Sound files played through the sound output.
#pragma once

// Plays a sound file: WAV files through SDL, other formats through FFmpeg's
// decoders. A file no decoder reads is logged with its name. False when
// nothing was queued (without a device that is logged once).
bool SYS_PlaySoundFile(const char* path);
