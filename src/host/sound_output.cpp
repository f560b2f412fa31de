// The sound output over SDL's audio layer.
#include "host/sound_output.h"

#include <SDL.h>

#include <cstring>

#include "base/msglog.h"

namespace host {

namespace {

// Sounds play by handing whole buffers of 16-bit samples to SDL's queue on one device, whose state
// is shared here. A WAV file is decoded first, then takes the same path as raw samples. The device
// is reopened when the rate or channel count changes, and one failed start ends further attempts
// for the run.
struct Device {
    SDL_AudioDeviceID id = 0;
    int rate = 0;
    int channels = 0;
    bool failedOnce = false;
    int failures = 0;
    uint64_t queued = 0;
};
Device gDevice;

// Keeps the device while the format matches, so successive sounds line up in its queue. A switch,
// say from 22050 mono to 44100 stereo, closes it first and drops what it had not yet played.
bool openDevice(int rate, int channels)
{
    if (gDevice.id != 0 && gDevice.rate == rate && gDevice.channels == channels) return true;
    closeSound();
    if (gDevice.failedOnce) return false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        gDevice.failedOnce = true;
        ++gDevice.failures;
        MSGLOG_AddErrorMsg((std::string("No sound output: ") + SDL_GetError()).c_str(), __FILE__, __LINE__);
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 4096;
    // With no changes allowed (the last 0) SDL adapts to the hardware itself, so queued samples
    // keep the requested format.
    gDevice.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (gDevice.id == 0) {
        gDevice.failedOnce = true;
        ++gDevice.failures;
        MSGLOG_AddErrorMsg((std::string("No sound output: ") + SDL_GetError()).c_str(), __FILE__, __LINE__);
        return false;
    }
    gDevice.rate = rate;
    gDevice.channels = channels;
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(gDevice.id, 0);
    return true;
}

} // namespace

bool queueSound(const std::vector<int16_t>& samples, int rate, int channels)
{
    if (samples.empty() || rate <= 0 || channels <= 0 || channels > 8) return false;
    if (!openDevice(rate, channels)) return false;
    const auto bytes = static_cast<Uint32>(samples.size() * sizeof(int16_t));
    if (SDL_QueueAudio(gDevice.id, samples.data(), bytes) != 0) return false;
    gDevice.queued += bytes;
    return true;
}

bool playWavFile(const std::string& path)
{
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) return false;
    // Converted to 16-bit samples at the file's rate and channel count.
    SDL_AudioCVT cvt;
    std::vector<int16_t> samples;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) >= 0) {
        // SDL converts in place, so the buffer must hold the largest stage: 1000 bytes with
        // len_mult 2 need 2000.
        std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
            const int n = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
            samples.resize(static_cast<size_t>(n) / sizeof(int16_t));
            std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
        }
    }
    SDL_FreeWAV(buffer);
    return queueSound(samples, spec.freq, spec.channels);
}

uint64_t soundBytesQueued() { return gDevice.queued; }
int soundDeviceFailures() { return gDevice.failures; }

// The byte total and the failure mark outlive the device; harmless to call when none is open.
void closeSound()
{
    if (gDevice.id != 0) SDL_CloseAudioDevice(gDevice.id);
    gDevice.id = 0;
    gDevice.rate = gDevice.channels = 0;
}

} // namespace host
