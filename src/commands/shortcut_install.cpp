// The shortcut store's hooks: typed keys and strokes from the input pump,
// the shortcut manager from the system dialogs.
#include "commands/keyboard.h"
#include "commands/quickbar.h"
#include "commands/shortcut_manager.h"
#include "commands/strokes.h"
#include "input/input_hooks.h"
#include "platform/speech.h"
#include "ui/system_dialogs.h"

// Connects the input pump, the system dialogs and the speech layer to the shortcut code by filling
// their hook tables. The lambdas turn short results into bool where needed, so calls through these
// hooks do nothing until this has run.
void KB_InstallHooks()
{
    InputHooks& input = INPUT_Hooks();
    input.kbUniqueKey = [](char key, short warn, short reassign) { return KB_UniqueKey(key, warn, reassign) != 0; };
    input.kbSearchChr = [](char key) { return KB_SearchChr(key) != 0; };
    input.strokeTrackStroke = [](short* start, short* end, long* code) {
        return STROKE_TrackStroke(start, end, code) != 0;
    };
    input.strokeProcessCode = STROKE_ProcessCode;
    SYSDLG_Hooks().shortCutManager = DLG_ShortCutMgr;
    SPEECH_Hooks().phraseToCommand = KB_PhraseToCommand;
    SPEECH_Hooks().statusKey = [](short which) {
        // The bar is looked up at each call, so installing the hooks does not require it to exist.
        if (gQBar == nullptr)
            return;
        if (which == 1)
            gQBar->TabKey();
        else
            gQBar->ReturnKey(0);
    };
}
