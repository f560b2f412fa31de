// The selection tool's loop and the question whether deep selection runs.
#include "tools/selection/selection_tool.h"

#include "input/event_input.h"
#include "input/selection.h"
#include "ui/dialog.h"

namespace {

// Zeroes both outputs before the call, so an empty slot, or a reader that finds no palette and
// writes nothing, yields option 0 with sub-option 0.
void currentOption(void (*read)(short*, short*), short* option, short* sub)
{
    *option = 0;
    *sub = 0;
    if (read != nullptr) read(option, sub);
}

// The tool of each option of the palette; select-all is option 0's
// one-shot action.
struct OptionTool {
    short option;
    // A pointer to the member, not to the function: the slot is looked up when the option runs, so
    // an action installed after this constant table was built is still found.
    void (*SelectionToolHooks::*tool)();
};
constexpr OptionTool kOptionTools[] = {
    {ENTSEL_OptionSelect, &SelectionToolHooks::modify},
    {ENTSEL_OptionEyeDrop, &SelectionToolHooks::eyeDrop},
    {ENTSEL_OptionDeepSelect, &SelectionToolHooks::modifyDeepSelect},
};

void runOption(short option)
{
    const SelectionToolHooks& hooks = ENTSEL_SelectionToolHooks();
    for (const OptionTool& row : kOptionTools)
        if (row.option == option && hooks.*row.tool != nullptr) {
            (hooks.*row.tool)();
            return;
        }
    // Reached by an option without a row and by a row whose slot is still empty.
    EVT_NotImplementedYet();
}

} // namespace

SelectionToolHooks& ENTSEL_SelectionToolHooks()
{
    static SelectionToolHooks hooks;
    return hooks;
}

void ENTSEL_uio()
{
    SelectionToolHooks& hooks = ENTSEL_SelectionToolHooks();
    while (NewOption == 0) {
        // Read again on each pass, so a change of option takes effect once the running tool
        // returns.
        short option = 0, sub = 0;
        currentOption(hooks.selectOption, &option, &sub);
        if (option == ENTSEL_OptionSelect && sub != 0) {
            if (gSelect != nullptr) gSelect->SelectAll(1, 0);
        } else {
            runOption(option);
        }
        // A one-shot action hands the palette back to its option.
        if (sub != 0 && hooks.setSelectOption != nullptr) hooks.setSelectOption(option, 0);
    }
}

bool ENTSEL_DeepSelectIsCurrentTool()
{
    const SelectionToolHooks& hooks = ENTSEL_SelectionToolHooks();
    short tool = 0, toolSub = 0, option = 0, sub = 0;
    currentOption(hooks.toolsOption, &tool, &toolSub);
    currentOption(hooks.selectOption, &option, &sub);
    // With an empty selectOption slot the option reads 0, which is not deep select, so the answer
    // is false.
    return tool == 0 && option == ENTSEL_OptionDeepSelect;
}
