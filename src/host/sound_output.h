// The sound output: 16-bit samples queued on the default audio device
// through SDL's audio layer, and WAV files decoded by SDL. Without a
// device the first attempt logs once and nothing is played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Queues interleaved signed 16-bit samples at the rate and channel count;
// false when there is no device (or the samples are empty).
bool queueSound(const std::vector<int16_t>& samples, int rate, int channels);
// Decodes a WAV file and queues it; false when it is not a WAV file SDL
// reads, or without a device.
bool playWavFile(const std::string& path);
// Bytes queued on the device since it was opened (for tests), and the
// number of times opening a device failed and was logged (at most 1).
uint64_t soundBytesQueued();
int soundDeviceFailures();
// Closes the device (the next sound opens it again).
void closeSound();

} // namespace host
