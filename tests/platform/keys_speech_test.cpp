// Speech output through espeak-ng, captured by the test, and the handler of
// spoken phrases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/speech.h"

namespace {

// Collects what the hooks report: samples adds up over the calls, rate keeps the latest value, and
// both lists keep their order.
struct KeysSpeechRecord {
    long samples = 0;
    int rate = 0;
    std::vector<short> keys;
    std::vector<std::string> phrases;
};
KeysSpeechRecord gKeysSpeech;

class KeysSpeechTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gKeysSpeech = {};
        SpeechHooks& h = SPEECH_Hooks();
        // Sound may arrive in several pieces, so the counts are added up; the sample data itself
        // is not kept.
        h.samples = [](const short*, int count, int rate) {
            gKeysSpeech.samples += count;
            gKeysSpeech.rate = rate;
        };
        h.statusKey = [](short which) { gKeysSpeech.keys.push_back(which); };
        h.phraseToCommand = [](const char* phrase) -> short {
            gKeysSpeech.phrases.emplace_back(phrase);
            return 1;
        };
    }
    // Default hooks go back in, so that speech outside this fixture does not write into the
    // record.
    void TearDown() override { SPEECH_Hooks() = SpeechHooks{}; }
};

} // namespace

TEST_F(KeysSpeechTest, SpeakingATextProducesSamples)
{
    SYS_SpeakString("Zoom all");
    EXPECT_GT(gKeysSpeech.samples, 1000);
    EXPECT_GT(gKeysSpeech.rate, 0);
    const long oneText = gKeysSpeech.samples;
    // Set to 0 so that the silence after a null text can be told from the sound already counted.
    gKeysSpeech.samples = 0;
    SYS_SpeakString(nullptr);
    EXPECT_EQ(gKeysSpeech.samples, 0);
    // A longer text takes longer to say.
    SYS_SpeakString("Zoom all the windows to the extents of the whole drawing");
    EXPECT_GT(gKeysSpeech.samples, oneText);
}

TEST_F(KeysSpeechTest, EnablingSpeechSpeaksTheFailureAndNothingListens)
{
    EXPECT_EQ(SYS_InitSpeechRecognition(), 0);
    // Nothing listens afterwards, yet enabling is audible: the samples come from the spoken
    // failure message.
    SYS_EnableSpeech(1);
    EXPECT_GT(gKeysSpeech.samples, 1000);
    EXPECT_FALSE(SYS_SpeechRecognitionStarted());
}

TEST_F(KeysSpeechTest, PhrasesAreAnsweredPressedIgnoredOrHandedToTheShortcuts)
{
    HandleSpeechDone("?garbled");
    HandleSpeechDone("Status Tab");
    HandleSpeechDone("Status Enter");
    HandleSpeechDone("Zoom All");
    // No selected curve or arc: nothing is said.
    HandleSpeechDone("What is the length");
    HandleSpeechDone("What is the radius");
    // Tab and Enter press status keys 1 and 2. Of all the phrases only "Zoom All" goes on to the
    // shortcuts; the one with a question mark reaches neither hook.
    EXPECT_EQ(gKeysSpeech.keys, (std::vector<short>{1, 2}));
    EXPECT_EQ(gKeysSpeech.phrases, std::vector<std::string>{"Zoom All"});
    EXPECT_EQ(gKeysSpeech.samples, 0);

    // Once the hook supplies a length and answers true, the question that was silent above is
    // spoken aloud.
    SPEECH_Hooks().selectedLength = [](std::string* text) {
        *text = "2.000";
        return true;
    };
    HandleSpeechDone("What is the length");
    EXPECT_GT(gKeysSpeech.samples, 0);
}

TEST(KeysSpeechModel, PhrasesMakeANamedModelAndNoneMakeNothing)
{
    const char phrases[2][80] = {"Zoom All", "Redraw Screen"};
    // A pointer that is neither null nor usable, to prove that a count of 0 overwrites it with
    // null. Both calls return 0, so a caller has to look at the pointer.
    SpeechLanguageModel* model = reinterpret_cast<SpeechLanguageModel*>(1);
    EXPECT_EQ(MakeALanguageModel(&model, phrases, 0), 0);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(MakeALanguageModel(&model, phrases, 2), 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, "<Sample LM>");
    EXPECT_EQ(model->phrases, (std::vector<std::string>{"Zoom All", "Redraw Screen"}));
    // The caller owns the model.
    delete model;
}
