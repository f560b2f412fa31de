// The prompt line under the menu bar with a tool's options (three picture
// buttons, the second chosen, a drop-down, two check boxes, a number field
// with typing focus, a text display) and its instruction, an empty drawing window, and the status
// window whose read-out follows a scripted cursor. With --progress the prompt line
// also shows a progress bar half way.
//   prompt_demo [--png file] [--seconds n] [--progress]
#include <cstdio>
#include <cstring>

#include "command_windows.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "ui/picture_resources.h"

namespace {

void polygonOptions()
{
    Prompt->Open();
    // The palettes' line, circle and arc pictures stand in for the tool's own.
    Prompt->pickedSlot = 1;
    Prompt->Add(kPromptPictureButton, 0, 1, 400, 0, "", "Line");
    Prompt->Add(kPromptPictureButton, 1, 1, 501, 0, "", "Circle");
    Prompt->Add(kPromptPictureButton, 2, 1, 506, 0, "", "Arc");
    Prompt->Add(kPromptDropDown, 3, 1, 1, 22, "", "Inscribed or circumscribed");
    Prompt->Add(kPromptCheckBox, 4, 1, 1, 0, "Copy", "Keeps the original");
    Prompt->Add(kPromptCheckBox, 5, 1, 0, 1, "Join", "Joins the sides");
    Prompt->Add(kPromptNumberField, 6, 1, 6, 0, "Sides", "Number of sides");
    Prompt->Add(kPromptTextDisplay, 7, 0, 0, 0, "Layer:", "");
    Prompt->Set(7, 0, const_cast<char*>("Walls"));
    Prompt->Close();
    Prompt->SetCurrentEdit();
    Prompt->Draw();
    PROMPT_Message(kPromptInstruction, 0, "Pick the centre of the polygon");
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    bool progress = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--progress") == 0) progress = true;
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("prompt_demo", screen, strings, 1280, 720, "Kestro prompt line")) return 1;
    demo::installDrawingWindows();
    demo::openCommandWindows();
    WINDOW_AddDrawing(1);
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0) return 1;
    WINDOW_DrawName(w->WindowId);

    PROMPT_Init();
    polygonOptions();
    PROMPT_UpdateLocation(kLocationLabels, 0, 0);
    PROMPT_UpdateLocation(kLocationCursor, 400, 260);
    if (progress)
        for (long i = 0; i <= 50; ++i) PROMPT_ShowStatus(kStatusPromptBar, nullptr, 100, 10, i);

    short step = 0;
    const int result = demo::showOrWrite(screen, options, [&step] {
        PROMPT_UpdateLocation(kLocationCursor, static_cast<short>(400 + (step++ % 200)), 260);
    });
    PROMPT_CleanUp();
    return result;
}
