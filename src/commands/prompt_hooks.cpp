// The slots of the lower folders that the prompt line fills: its messages
// and standing instruction, the progress display and the busy cursor, the
// window code's redraws, tooltips and read-out, the input loop's clicks and
// typed keys, and the views' question whether a new option ends their wait.
#include <string>

#include "commands/progress.h"
#include "commands/prompt.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "entities/core/entity_hooks.h"
#include "platform/platform_hooks.h"
#include "ui/dialog.h"

PromptHooks& PROMPT_Hooks()
{
    static PromptHooks hooks;
    return hooks;
}

void PROMPT_InstallHooks()
{
    DLGC_Hooks().promptMessage = PROMPT_Message;
    EntHooks& ent = ENT_Hooks();
    ent.promptInstruction = [] { return Prompt != nullptr ? std::string(Prompt->message) : std::string(); };
    // The entity model's long operations report through the progress dialog;
    // a null text ends the report.
    ent.showStatus = [](const char* text, long total, long counter) {
        if (text == nullptr)
            PROMPT_ClearStatus(kStatusDialog);
        else
            PROMPT_ShowStatus(kStatusDialog, text, total, 1, counter);
    };

    WindowHooks& win = WINDOW_Hooks();
    win.promptExists = [] { return Prompt != nullptr; };
    win.promptUpdateLocation = PROMPT_UpdateLocation;
    win.promptUpdateWindowSizes = PROMPT_UpdateWindowSizes;
    win.promptDraw = [] {
        if (Prompt != nullptr)
            Prompt->Draw();
    };
    win.promptDoHelp = [](short x, short y) {
        if (Prompt != nullptr)
            Prompt->DoHelp(x, y);
    };
    win.promptEditString = [](char key) { return Prompt != nullptr && Prompt->EditString(key) != 0; };
    win.promptSetCurrentEdit = [] {
        if (Prompt != nullptr)
            Prompt->SetCurrentEdit();
    };
    win.promptSelect = [](short window, short x, short y) {
        return Prompt != nullptr && Prompt->Select(window, x, y) != 0;
    };

    VIEW_Hooks().newOption = [] { return NewOption != 0; };
    PLATFORM_Hooks().showBusyStatus = [] { PROMPT_ShowStatus(kStatusBusyCursor, nullptr, 0, 0, 0); };
}
