// Speech output through espeak-ng: synchronous synthesis whose samples go to
// the test's sink when one is set, else to espeak-ng's own playback.
#include "platform/speech.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>

#include "base/optional_library.h"

namespace {

// espeak-ng, opened when the program first speaks.
struct Espeak {
    // Null until espeakLibrary resolves them; ready() must have returned true before any of them
    // is called.
    decltype(&::espeak_Initialize) initialize = nullptr;
    decltype(&::espeak_Terminate) terminate = nullptr;
    decltype(&::espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&::espeak_Synth) synth = nullptr;
    decltype(&::espeak_Synchronize) synchronize = nullptr;
};
Espeak espeak;
base::OptionalLibrary espeakLibrary("Speech is not available", {"libespeak-ng.so.1"},
                                    {{"espeak_Initialize", reinterpret_cast<void**>(&espeak.initialize)},
                                     {"espeak_Terminate", reinterpret_cast<void**>(&espeak.terminate)},
                                     {"espeak_SetSynthCallback", reinterpret_cast<void**>(&espeak.setSynthCallback)},
                                     {"espeak_Synth", reinterpret_cast<void**>(&espeak.synth)},
                                     {"espeak_Synchronize", reinterpret_cast<void**>(&espeak.synchronize)}});

constexpr const char* kNotStarted = "Could not initialize Speech recognition! ";
constexpr const char* kSpeechOn = "Speech Is On";
constexpr const char* kSpeechOff = "Speech is Off";
// Bounds both the text to be spoken and a recognised utterance.
constexpr size_t kMaxText = 255;

bool gInitSpeech = false; // nothing starts a recogniser
bool gListening = false;
// The espeak-ng mode the library was started in: -1 not started.
int gMode = -1;
// Replaced by the rate espeak-ng reports at each start, and handed to the sink with the samples.
int gRate = 22050;

int onSamples(short* wav, int count, espeak_EVENT*)
{
    // espeak-ng marks the end of synthesis with a null wav, which must not reach the sink.
    // Returning 0 lets synthesis continue.
    if (wav != nullptr && count > 0 && SPEECH_Hooks().samples != nullptr)
        SPEECH_Hooks().samples(wav, count, gRate);
    return 0;
}

// Starts espeak-ng in the mode that the sink calls for; false when it
// cannot start (no voice data, or no sound device to play on).
bool ready()
{
    if (!espeakLibrary.load())
        return false;
    // The mode is worked out on every call, so setting or clearing the samples hook between two
    // texts restarts espeak-ng at the next one.
    const int mode = SPEECH_Hooks().samples != nullptr ? AUDIO_OUTPUT_SYNCHRONOUS : AUDIO_OUTPUT_SYNCH_PLAYBACK;
    if (gMode == mode)
        return true;
    if (gMode != -1)
        espeak.terminate();
    // Cleared before the new start: if that fails, the next call tries again and does not
    // terminate a library that is not running.
    gMode = -1;
    const int rate = espeak.initialize(static_cast<espeak_AUDIO_OUTPUT>(mode), 0, nullptr, 0);
    // A successful start returns the sample rate in Hz, a failed one a negative value.
    if (rate <= 0)
        return false;
    gRate = rate;
    // Registered after each start and before any synthesis, as espeak-ng requires.
    espeak.setSynthCallback(onSamples);
    gMode = mode;
    return true;
}

} // namespace

const std::string& SPEECH_MissingLibraryText() { return espeakLibrary.missingText(); }

SpeechHooks& SPEECH_Hooks()
{
    // Built on first use, so code running during static initialisation can already set hooks.
    static SpeechHooks hooks;
    return hooks;
}

void SYS_SpeakString(const char* text)
{
    if (text == nullptr || !ready())
        return;
    const size_t length = std::min(std::strlen(text), kMaxText);
    const std::string spoken(text, length);
    // The size passed includes the terminating null. The text is read as 8-bit characters, so the
    // cut at 255 bytes cannot split one.
    espeak.synth(spoken.c_str(), spoken.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_8BIT, nullptr, nullptr);
    // Blocks until the text is finished, so the sink has received all its samples when
    // SYS_SpeakString returns.
    espeak.synchronize();
}

void SYS_EnableSpeech(short on)
{
    // Without a recogniser, on and off get the same spoken reply and gListening keeps its value.
    if (!gInitSpeech) {
        SYS_SpeakString(kNotStarted);
        return;
    }
    gListening = on != 0;
    SYS_SpeakString(on != 0 ? kSpeechOn : kSpeechOff);
}

short SYS_InitSpeechRecognition() { return 0; }

bool SYS_SpeechRecognitionStarted() { return gInitSpeech; }

// The return value is 0 on every path, so callers have to look at *model, which is null unless a
// model was built. The caller owns the new model and has to delete it.
short MakeALanguageModel(SpeechLanguageModel** model, const char phrases[][80], short count)
{
    if (model == nullptr)
        return 0;
    *model = nullptr;
    if (count <= 0 || phrases == nullptr)
        return 0;
    auto* m = new SpeechLanguageModel{"<Sample LM>", {}};
    // The bounded length lets a row fill its 80 bytes without a terminator; at most 79 are copied.
    for (short i = 0; i < count; ++i)
        m->phrases.emplace_back(phrases[i], strnlen(phrases[i], 79));
    *model = m;
    return 0;
}

void CleanupSpeechRecognitionStuff()
{
    gListening = false;
    gInitSpeech = false;
}

void CleanupStuff() { CleanupSpeechRecognitionStuff(); }

short HandleSpeechDone(const char* text)
{
    if (text == nullptr)
        return 0;
    const std::string said(text, strnlen(text, kMaxText));
    if (!said.empty() && said[0] == '?')
        return 0;
    const SpeechHooks& h = SPEECH_Hooks();
    std::string value;
    // The questions match anywhere in the utterance, with exact case, while the Status phrases
    // below must match whole. A question ends here even when nothing suitable is selected, so it
    // never reaches phraseToCommand.
    if (said.find("What is the length") != std::string::npos) {
        if (h.selectedLength != nullptr && h.selectedLength(&value))
            SYS_SpeakString(("The length is: " + value).c_str());
        return 0;
    }
    if (said.find("What is the radius") != std::string::npos) {
        if (h.selectedRadius != nullptr && h.selectedRadius(&value))
            SYS_SpeakString(("The radius is: " + value).c_str());
        return 0;
    }
    if (said == "Status Tab" || said == "Status Enter") {
        if (h.statusKey != nullptr)
            h.statusKey(said == "Status Tab" ? 1 : 2);
        return 0;
    }
    // The pointer refers to a local string, so the hook has to copy whatever it wants to keep.
    if (h.phraseToCommand != nullptr)
        h.phraseToCommand(said.c_str());
    return 0;
}

void DisplayString(const char*) {}
