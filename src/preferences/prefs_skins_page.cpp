// The Skins page.
#include "preferences/prefs_skins_page.h"

#include "base/international_strings.h"
#include "base/msglog.h"
#include "display/drawing_windows.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/skin_cache.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kSkinText = 6360, kIconsText = 5542, kPressEffectText = 5551;
// The icon sets offered.
constexpr const char* kIconSets[] = {"Classic", "Modern"};
constexpr short kDropDownHeight = 20;

}  // namespace

// Positions use the page's width alone, so the columns start at 0: for a width of 200 the labels
// run from 0 to 100 and the drop-downs from 104 to 200.
qozSkinPrefsPage::qozSkinPrefsPage(qozSkinPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), skinGroup(group)
{
    pages.AddItem(this);
    qozRect area;
    pages.GetCtlPageRect(area, 0);
    const short right = short(area.right - area.left), half = short(right / 2);
    place(dialog, pages, new qozTextControl(&dialog, kSkinLabelId, 4, ISTR_Text(kSkinText).c_str(), {0, 3, half, 16}));
    skins = new qozDropDownControl(&dialog, kSkinId, 0, {short(half + 4), 0, right, kDropDownHeight});
    place(dialog, pages, skins);
    place(dialog, pages, new qozTextControl(&dialog, kIconsLabelId, 4, ISTR_Text(kIconsText).c_str(), {0, 29, half, 42}));
    icons = new qozDropDownControl(&dialog, kIconsId, 0, {short(half + 4), 26, right, short(26 + kDropDownHeight)});
    place(dialog, pages, icons);
    press = new qozCheckBtnControl(&dialog, kPressEffectId, 0, ISTR_Text(kPressEffectText).c_str(),
                                   {4, 52, short(right - 4), 66});
    place(dialog, pages, press);
    // "None" first, then the skins installed.
    skins->AddItem(skinGroup.noSkinName.c_str());
    for (const std::string& name : skinGroup.skinNames)
        if (name != skinGroup.noSkinName) skins->AddItem(name.c_str());
    for (const char* set : kIconSets) icons->AddItem(set);
    // The lists must be filled before this call, because synch() picks entries by their text.
    RevertSettings();
}

void qozSkinPrefsPage::synch()
{
    // A name missing from the list falls back to the first entry. The member keeps the missing
    // name, but a later save reads the control and so takes that first entry.
    if (!skins->SetCurItem(skinName.c_str())) skins->SetCurItem(0u);
    if (!icons->SetCurItem(iconsName.c_str())) icons->SetCurItem(0u);
    press->SetChecked(pressEffect != 0 ? 1 : 0);
}

void qozSkinPrefsPage::RevertSettings()
{
    skinName = skinGroup.curSkinName;
    iconsName = skinGroup.iconsName;
    pressEffect = skinGroup.pressEffect;
    synch();
}

// Changes the page's copies and controls; the group keeps its values until SaveSettings().
void qozSkinPrefsPage::FactorySettings()
{
    skinName = skinGroup.factorySkinName;
    pressEffect = 0;
    synch();
}

void qozSkinPrefsPage::SaveSettings()
{
    char text[qozSkinPrefsGroup::kNameMax + 1] = "";
    if (icons->GetCurItem(text, short(sizeof text)) && text[0] != 0) skinGroup.SetCurIcons(text, 1);
    // Cleared so that the icon set's name cannot pass for a skin's if the next call writes
    // nothing.
    text[0] = 0;
    if (skins->GetCurItem(text, short(sizeof text)) && text[0] != 0) {
        // SetCurSkin() takes the name by reference and can change it, while text keeps what the
        // user chose for the comparison and the message.
        std::string name = text;
        skinGroup.SetCurSkin(name, 1);
        if (name != text) {
            // The skin did not load: "None" is in force and is what is saved.
            MSGLOG_AddErrorMsg((std::string("sBefore == sAfter: the skin \"") + text + "\" could not be loaded.").c_str(),
                               __FILE__, __LINE__);
        }
        WINDOW_DrawAllWindows(1);
    }
    const int16_t checked = press->IsChecked() == 1 ? 1 : 0;
    // The picture skins are dropped on a real change of the switch, after the new value is stored.
    if (checked != skinGroup.pressEffect) {
        skinGroup.pressEffect = checked;
        G2D_RemoveAllPictureSkins();
    }
    // Reads the group back, so that after a failed load the page shows the skin in force and not
    // the one chosen.
    RevertSettings();
    qozPrefsCtlPage::SaveSettings();
}
