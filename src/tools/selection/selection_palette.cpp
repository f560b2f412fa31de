// The selection tool's palette and the palette slots of the tool's loop.
#include "tools/selection/selection_palette.h"

#include <string>

#include "base/international_strings.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "tools/selection/selection_tool.h"

PopUpClass* select_popup = nullptr;

namespace {

// The palette's display name and its internal name.
constexpr unsigned kSelectionName = 913;
constexpr const char* kSelectionInternalName = "Select:";
// Where the palette's own window would open; it shows in the tear-away
// window beside the tools palette's first item.
constexpr short kPaletteX = 100;
constexpr short kPaletteY = 100;

// The options in order: picture, label and help (string numbers), internal
// command name. Deep selection shares the select option's texts.
struct OptionRow {
    short picture;
    unsigned label;
    unsigned help;
    const char* internalName;
};
constexpr OptionRow kOptions[] = {
    {129, 1586, 1587, "Select"},
    {11023, 2674, 2675, "EyeDrop"},
    {126, 1586, 1587, "SelectDeep"},
};

void readOption(PopUpClass* palette, short* option, short* sub)
{
    if (palette != nullptr)
        palette->GetCurOption(option, sub);
}

void forget() { select_popup = nullptr; }

} // namespace

void ENTSEL_menu()
{
    auto* palette = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::LightTools, 1, kPaletteX, kPaletteY);
    palette->SetGeometry1D(PopUpClass::OneRow, kToolsItemWidth, kToolsItemHeight);
    palette->SetMenuHierarchy(kToolsPaletteId, TOOLS_Select, TOOLS_Select);
    palette->SetName(ISTR_Text(kSelectionName).c_str());
    palette->InternalNameStr = kSelectionInternalName;
    for (const OptionRow& row : kOptions) {
        const std::string label = ISTR_Text(row.label);
        const std::string help = ISTR_Text(row.help);
        palette->AddItemPict(row.picture, label.c_str(), help.c_str(), row.internalName);
    }
    // A palette the registry refused is of no use to anyone: no lookup finds
    // it and the selection tool then reads its first option.
    if (palette->Create(ENTSEL_OptionSelect) == 0) {
        delete palette;
        palette = nullptr;
    }
    select_popup = palette;
}

void ENTSEL_InstallHooks()
{
    POPUP_SetBuilder("ENTSEL", ENTSEL_menu, forget);
    SelectionToolHooks& hooks = ENTSEL_SelectionToolHooks();
    hooks.selectOption = [](short* option, short* sub) { readOption(select_popup, option, sub); };
    hooks.setSelectOption = [](short option, short sub) {
        if (select_popup != nullptr)
            select_popup->SetCurOption(option, sub);
    };
    hooks.toolsOption = [](short* option, short* sub) { readOption(tools_popup, option, sub); };
}
