// Speech output through espeak-ng, and the handler of spoken phrases. No
// recogniser is started (SYS_InitSpeechRecognition does nothing), so
// enabling speech input only says that it could not start; the phrase
// handler is complete and is driven by tests.
#pragma once

#include <string>
#include <vector>

// Speaks the text (at most 255 characters). espeak-ng is opened the first
// time; without it nothing is said and the log tells why, once.
void SYS_SpeakString(const char* text);
// Why speech has no espeak-ng ("" while it has, or before the first try).
const std::string& SPEECH_MissingLibraryText();
// Switches listening on or off and says so; without a started recogniser
// it speaks "Could not initialize Speech recognition! " and changes nothing.
void SYS_EnableSpeech(short on);
// Starts nothing and returns 0.
short SYS_InitSpeechRecognition();
// Whether a recogniser was started (never, in this build).
bool SYS_SpeechRecognitionStarted();

// A recognition language model of phrases, named "<Sample LM>".
struct SpeechLanguageModel {
    std::string name;
    std::vector<std::string> phrases;
};
// Builds the model from count rows of up to 79 characters; 0 (and no model)
// for a count of 0.
short MakeALanguageModel(SpeechLanguageModel** model, const char phrases[][80], short count);
void CleanupSpeechRecognitionStuff();
void CleanupStuff();
// One recognised utterance: answers the length and radius questions, presses
// Tab or Return for "Status Tab" and "Status Enter", ignores unrecognised
// ("?...") text and hands every other phrase to the shortcut store.
short HandleSpeechDone(const char* text);
void DisplayString(const char*);

// What speech needs of the layers above and what tests replace: the
// samples (16-bit mono at `rate`) of each spoken text go to `samples` when
// it is set, else to the sound device; the selected curve's length and the
// selected arc's radius as text (false when there is none); the numeric
// entry bar's Tab (1) and Return (2); the shortcut store's phrase match.
struct SpeechHooks {
    void (*samples)(const short* data, int count, int rate) = nullptr;
    bool (*selectedLength)(std::string* text) = nullptr;
    bool (*selectedRadius)(std::string* text) = nullptr;
    void (*statusKey)(short which) = nullptr;
    short (*phraseToCommand)(const char* phrase) = nullptr;
};
SpeechHooks& SPEECH_Hooks();
