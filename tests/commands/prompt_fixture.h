// The prompt line over the input pump's screen: the prompt window made by
// PROMPT_CreateWindow in place of the fixture's own, the object and its hooks
// installed, a drawing window current, a scripted inline entry, and helpers
// that read the prompt and status windows' pixels.
#pragma once

#include <string>
#include <vector>

#include "commands/progress.h"
#include "commands/prompt.h"
#include "input/pump_fixture.h"
#include "ui/dialog.h"

namespace prompt_testing {

struct Entry {
    short x, y;
    std::string started; // what the buffer held when the entry began
    bool inPrompt;       // whether it ran in the prompt window
};
inline std::vector<Entry> gEntries;
inline std::string gTyped;
inline short gEntryResult = 13;

struct Tip {
    unsigned window, slot;
    std::string text;
};
inline std::vector<Tip> gTips;

class PromptTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        // A colour screen: the bar's greys stay grey.
        PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
        PLATFORM_DrawHooks().setCurrentWindow = [](short id, short mode) { WINDOW_SetCurrentWindow(id, mode); };
        // Clicks wait for the button to come up: past the script's end the
        // pump has nothing more, and no new option is made up.
        screen.events().setUpdateSource([this](host::EventRecord& e) { return !script.empty() && nextScripted(e); });
        WINDOW_Destroy(PromptWindowId);
        PromptWindowId = -1;
        PROMPT_CreateWindow();
        ASSERT_GE(PromptWindowId, 0);
        PROMPT_InstallHooks();
        PROMPT_Init();
        gEntries.clear();
        gTips.clear();
        gTyped.clear();
        gEntryResult = 13;
        PROMPT_Hooks().getString = [](short x, short y, short, char* buffer, unsigned char) -> short {
            gEntries.push_back({x, y, buffer, DRAW_CurrentPort() == &windowptr[PromptWindowId]->port()});
            std::snprintf(buffer, 256, "%s", gTyped.c_str());
            return gEntryResult;
        };
        DLGC_Hooks().showToolTip = [](unsigned source, unsigned id, short, short, const char* text) {
            gTips.push_back({source, id, text});
        };
    }
    void TearDown() override
    {
        PROMPT_CleanUp();
        PROMPT_EnableStatus(1);
        PROMPT_Hooks() = PromptHooks{};
        DLGC_Hooks().showToolTip = nullptr;
        ENT_Hooks().promptInstruction = nullptr;
        ENT_Hooks().showStatus = nullptr;
        VIEW_Hooks().newOption = nullptr;
        PLATFORM_DrawHooks().screenDepth = nullptr;
        PLATFORM_DrawHooks().setCurrentWindow = nullptr;
        PumpTest::TearDown();
    }

    host::Port& promptPort() { return windowptr[PromptWindowId]->port(); }
    host::Port& statusPort() { return windowptr[StatusWindowId]->port(); }

    // The pixels of a rectangle of a port, row by row.
    static std::vector<uint32_t> pixels(const host::Port& port, int l, int t, int r, int b)
    {
        std::vector<uint32_t> out;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                out.push_back(port.pixel(x, y));
        return out;
    }
    // How many pixels of the rectangle are black.
    static int blackPixels(const host::Port& port, int l, int t, int r, int b)
    {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += port.pixel(x, y) == 0x000000u ? 1 : 0;
        return n;
    }
    // How many pixels of the rectangle are dark (text is smoothed).
    static int darkPixels(const host::Port& port, int l, int t, int r, int b)
    {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) {
                const uint32_t p = port.pixel(x, y);
                n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 0x60 ? 1 : 0;
            }
        return n;
    }
    // The instruction area's pixels.
    std::vector<uint32_t> instructionArea()
    {
        return pixels(promptPort(), Prompt->messageX, 2, 700, Prompt->textBaseline + 4);
    }
};

} // namespace prompt_testing
