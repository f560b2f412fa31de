/*
 * Hides and shows entities for the hiding palette, gathering the affected ones first and then
 * changing them inside one undo command. BLANK_uio reads the palette's current item and
 * BLANK_RunItem runs it, often as a pick followed by a function that works on the selection.
 * Showing hidden entities needs a preview: ShowHidden makes them shown for the moment and keeps
 * faded colours in gPreview, BLANK_ShowSelected makes the picked ones permanent, and a second
 * ShowHidden call puts the rest back. The parent items climb the links and rely on scratch marks,
 * which must be cleared before a walk.
 */
#include "base/prefs.h"
#include "tools/entities/hiding.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/property_commands.h"
#include "input/selection.h"
#include "input/shift_select.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

constexpr short kHideKind = 3;
constexpr short kShowKind = 4;
constexpr unsigned kNothingHidden = 4551;
constexpr unsigned kNothingHiddenTitle = 4552;
constexpr unsigned kPaletteName = 527;
constexpr unsigned kPaletteTitle = 538;
constexpr short kTearAwayId = 288;
// The faded colour: each component pulled to a fifth of its distance from
// the background's.
constexpr double kFade = 0.2;

struct ItemRow {
    unsigned label, item, help;
    const char* internalName;
    bool assocOnly;
};
// The order must match BlankItem, since the palette position is used as the item number. The rows
// that need associativity stand last, so leaving them out does not shift the others.
constexpr ItemRow kItems[] = {
    {522, 528, 529, "Hide", false},
    {523, 530, 531, "Show", false},
    {524, 532, 533, "Show ALL", false},
    {525, 534, 535, "Invert", false},
    {526, 536, 537, "Show Only", false},
    {3329, 3329, 4654, "Hide Parents", true},
    {3330, 3330, 4655, "Show Parents", true},
};

PopUpClass* blank_popup = nullptr;

// The entities the Show preview draws faded, with the colour they are drawn
// in. Their own colours are never touched: the preview is applied as they
// are drawn.
std::unordered_map<const EntData*, RGB8> gPreview;

// ShowHidden installs this as a hook and leaves it there; once gPreview is empty it answers false,
// and entities keep their own colour.
bool previewColour(const EntData* e, RGB8* colour)
{
    auto it = gPreview.find(e);
    if (it == gPreview.end()) return false;
    *colour = it->second;
    return true;
}

EntHooks& hooks() { return ENT_Hooks(); }

void openUndo(unsigned name)
{
    if (hooks().undoInitList != nullptr) hooks().undoInitList(ISTR_Text(name).c_str());
}

void closeUndo()
{
    if (hooks().undoCloseList != nullptr) hooks().undoCloseList();
}

void prompt(unsigned entry)
{
    if (hooks().showStatus != nullptr) hooks().showStatus(ISTR_Text(entry).c_str(), 0, 0);
}

bool hasAssoc() { return hooks().hasAssoc == nullptr || hooks().hasAssoc(); }

// Neither this nor hideOne writes the shown flag itself: that is left to ENTU_SaveWhichFlag, so
// the entity must still be in its old state when that is called.
void showOne(EntData* e)
{
    ENTU_SaveWhichFlag(e, kShowKind);
    e->DrawAllWindows(5);
    e->m_flags.displayed = 1;
    e->CalcExtents(28);
}

void hideOne(EntData* e)
{
    e->DrawAllWindows(5);
    ENTU_SaveWhichFlag(e, kHideKind);
}

void deselect(EntData* e)
{
    if (hooks().deselectOne != nullptr) hooks().deselectOne(e, 1, 1, 0);
    e->m_flags.selected = 0;
}

// The entities in the current space: inside an edited drawing view only its
// own entities (drawing views themselves excluded).
bool inCurrentSpace(EntData* e)
{
    if (ENT_State().editedDrawingView == nullptr) return true;
    if (e->m_flags.IsType(ENT_DRAWING_VIEW) != ENT_NONE) return false;
    return hooks().inActiveDrawingView != nullptr && hooks().inActiveDrawingView(e);
}

// Gathers before anything is changed, so that callers do not alter entities during the walk over
// the list.
std::vector<EntData*> collect(bool (*keep)(EntData*))
{
    std::vector<EntData*> out;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (keep(e)) out.push_back(e);
        });
    return out;
}

void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// One pick with the selection's settings; true when something was picked.
bool pick(unsigned instruction)
{
    prompt(instruction);
    if (gSelect == nullptr) return false;
    SelectStruct req = gSelect->defaults;
    return gSelect->GetSelect(req, 1, false) && NewOption == 0 && gSelect->Count() > 0;
}

bool shiftHeld() { return ShiftKeyHit != 0; }

// On a black background 255 becomes 255 * 0.2 = 51; on a white one 0 becomes -255 * 0.2 + 255 =
// 204. The result lies between the two inputs, so it fits a byte.
void fade(RGB8& c, const RGB8& background)
{
    auto one = [](uint8_t v, uint8_t b) {
        return static_cast<uint8_t>(std::trunc((double(v) - double(b)) * kFade + double(b)));
    };
    c = RGB8{one(c.red, background.red), one(c.green, background.green), one(c.blue, background.blue)};
}

// Handles the entity and then climbs to its parents, so the caller must have cleared the scratch
// marks. An ancestor reached by two routes is changed once, at the first visit. An owned entity is
// left as it is, but the climb goes on through it.
void walkParents(EntData* e, bool show)
{
    if (e == nullptr || e->m_flags.scratchMark != 0) return;
    // Marked first, so that a cycle of links ends here too.
    e->m_flags.scratchMark = 1;
    if (e->m_flags.ownerKind == 0) {
        if (show && e->m_flags.shown == 0) showOne(e);
        else if (!show && e->m_flags.shown != 0) {
            hideOne(e);
            e->m_flags.displayed = 0;
        }
    }
    qozList parents;
    LINK_GetLinks(parents, e, LINK_DIR_PARENT, 255);
    for (long i = 0; i < parents.Count(); ++i) walkParents(static_cast<EntData*>(parents.Data(i)), show);
}

void eachParent(EntData* e, bool show)
{
    if (e == nullptr) return;
    qozList parents;
    LINK_GetLinks(parents, e, LINK_DIR_PARENT, 255);
    for (long i = 0; i < parents.Count(); ++i) walkParents(static_cast<EntData*>(parents.Data(i)), show);
}

} // namespace

// Does not look at the shown flag, so hidden and shown entities both pass; callers add that test
// where they need it. Without a layer list the layer counts as visible.
bool BLANK_Counts(const EntData* e)
{
    return e != nullptr && e->m_flags.deleted == 0 && e->m_flags.ownerKind == 0 &&
           (layerlist == nullptr || layerlist->IsVisible(e->LayerId()));
}

bool BLANK_PreviewColour(const EntData* e, unsigned char rgb[3])
{
    RGB8 c;
    if (!previewColour(e, &c)) return false;
    rgb[0] = c.red;
    rgb[1] = c.green;
    rgb[2] = c.blue;
    return true;
}

void InitTempFlags()
{
    if (thelist != nullptr) thelist->ForEachData([](EntData* e) { e->m_flags.scratchMark = 0; });
}

// These two start at the entity itself and change it as well, while the BLANK_ pair starts at its
// parents.
void TurnOnParents(EntData* e) { walkParents(e, true); }
void TurnOffParents(EntData* e) { walkParents(e, false); }
void BLANK_TurnOnParents(EntData* e) { eachParent(e, true); }
void BLANK_TurnOffParents(EntData* e) { eachParent(e, false); }

// The two calls form a pair around a pick: the first fills the list that the second reads. The
// selection must still stand at the second call, which uses it to decide what stays shown.
long ShowHidden(qozList& ents, short show)
{
    if (show != 0) {
        InitTempFlags();
        ents.Reset();
        std::vector<EntData*> hidden = collect([](EntData* e) { return BLANK_Counts(e) && e->m_flags.shown == 0; });
        if (hidden.empty()) {
            const std::string text = ISTR_Text(kNothingHidden), title = ISTR_Text(kNothingHiddenTitle);
            if (hooks().alertNote != nullptr) hooks().alertNote(text.c_str(), title.c_str());
            else SYS_AlertDialog(1, text.c_str(), title.c_str());
            return 0;
        }
        const RGB8 background = PREFS_Background();
        hooks().previewColour = previewColour;
        for (EntData* e : hidden) {
            RGB8 faded = e->Color();
            fade(faded, background);
            // Stored before the draw below, so that the hook already finds the faded colour.
            gPreview[e] = faded;
            // Shown for the moment so that it can be drawn and picked; the
            // byte goes back before the tool returns.
            e->m_flags.shown = 1;
            e->CalcExtents(28);
            e->DrawAllWindows(5);
            e->m_flags.displayed = 1;
            ents.Add(e);
        }
        return ents.Count();
    }
    const long n = ents.Count();
    for (long i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(ents.Data(i));
        if (e == nullptr) continue;
        gPreview.erase(e);
        // Picked entities that BLANK_ShowSelected made permanent stay; the others lose the
        // temporary flag. It is written directly, without undo, because the preview did not record
        // setting it.
        if (e->m_flags.selected == 0 || e->m_flags.shown == 0) {
            e->m_flags.shown = 0;
            e->DrawAllWindows(5);
        } else {
            e->DrawAllWindows(1);
        }
    }
    gPreview.clear();
    ents.Reset();
    return n;
}

void BLANK_HideSelected()
{
    std::vector<EntData*> targets = collect([](EntData* e) { return ENTLIST_SelectedShown(e); });
    if (targets.empty()) return;
    if (hooks().notifySelect != nullptr) hooks().notifySelect(1);
    openUndo(515);
    for (EntData* e : targets) {
        e->Draw(0);
        // Deselected before it is hidden, so that no hidden entity stays in the selection.
        deselect(e);
        hideOne(e);
    }
    closeUndo();
    if (hooks().notifySelect != nullptr) hooks().notifySelect(2);
}

// Finds its targets in gPreview, so it has work only between the two ShowHidden calls.
void BLANK_ShowSelected()
{
    // The preview's entities that were picked: shown for good, through undo.
    std::vector<EntData*> targets;
    // Copied out first, because the loop below erases from gPreview, which would invalidate the
    // iterator of a walk over it.
    for (const auto& [e, colour] : gPreview)
        if (e->m_flags.selected != 0 && BLANK_Counts(e)) targets.push_back(const_cast<EntData*>(e));
    if (targets.empty()) return;
    openUndo(513);
    for (EntData* e : targets) {
        // The record must see the hidden state the preview stands for.
        e->m_flags.shown = 0;
        showOne(e);
        gPreview.erase(e);
    }
    closeUndo();
}

void BLANK_OnAll()
{
    prompt(518);
    std::vector<EntData*> targets = collect([](EntData* e) { return BLANK_Counts(e) && e->m_flags.shown == 0; });
    if (targets.empty()) return;
    openUndo(519);
    for (EntData* e : targets) showOne(e);
    closeUndo();
}

// The target test ignores the shown flag, so a second run brings back the earlier visibility,
// though not the selection. With one hidden and two shown entities, the first run leaves one shown
// and two hidden.
void BLANK_Invert()
{
    prompt(520);
    std::vector<EntData*> targets = collect([](EntData* e) { return BLANK_Counts(e) && inCurrentSpace(e); });
    if (targets.empty()) return;
    if (hooks().notifySelect != nullptr) hooks().notifySelect(1);
    openUndo(521);
    for (EntData* e : targets) {
        if (e->m_flags.shown == 0) {
            showOne(e);
        } else {
            // A hidden entity is never selected.
            if (e->m_flags.selected != 0) deselect(e);
            hideOne(e);
        }
    }
    closeUndo();
    if (hooks().notifySelect != nullptr) hooks().notifySelect(2);
}

// Needs a non-empty selection, which the pick in BLANK_RunItem ensures: with nothing selected,
// each entity that passes the filter would be hidden.
void BLANK_ShowOnlySelected()
{
    std::vector<EntData*> targets =
        collect([](EntData* e) { return e->CheckFlags() && inCurrentSpace(e) && e->m_flags.selected == 0; });
    if (targets.empty()) return;
    openUndo(517);
    for (EntData* e : targets) hideOne(e);
    closeUndo();
    if (hooks().redrawDrawingView != nullptr) hooks().redrawDrawingView();
}

void BLANK_HideParentsOfSelected()
{
    std::vector<EntData*> targets = collect([](EntData* e) { return ENTLIST_SelectedShown(e); });
    if (targets.empty()) return;
    InitTempFlags();
    openUndo(515);
    // The marks are kept from one target to the next, so a parent shared by two selected entities
    // is hidden and recorded once.
    for (EntData* e : targets) BLANK_TurnOffParents(e);
    closeUndo();
    InitTempFlags();
}

void BLANK_ShowParentsOfSelected()
{
    if (gSelect == nullptr || gSelect->Count() == 0) return;
    std::vector<EntData*> targets;
    for (long i = 0; i < gSelect->Count(); ++i)
        if (EntData* e = gSelect->Record(i).ent) targets.push_back(e);
    InitTempFlags();
    openUndo(3327);
    for (EntData* e : targets) BLANK_TurnOnParents(e);
    closeUndo();
    InitTempFlags();
}

void BLANK_RunItem(short item)
{
    switch (item) {
    case BLANK_ItemHide:
        do {
            if (!pick(514)) break;
            BLANK_HideSelected();
        } while (shiftHeld() && NewOption == 0);
        deselectAll();
        break;
    case BLANK_ItemShow: {
        qozList listed;
        do {
            if (ShowHidden(listed, 1) == 0) break;
            const bool picked = pick(512);
            if (picked) BLANK_ShowSelected();
            // Runs whether or not something was picked, or the previewed entities would stay
            // shown. It comes before deselectAll because it reads the selected flags.
            ShowHidden(listed, 0);
            deselectAll();
        } while (shiftHeld() && NewOption == 0);
        break;
    }
    case BLANK_ItemShowAll: BLANK_OnAll(); break;
    case BLANK_ItemInvert: BLANK_Invert(); break;
    case BLANK_ItemShowOnly:
        if (pick(516)) BLANK_ShowOnlySelected();
        break;
    case BLANK_ItemHideParents:
        if (hasAssoc() && pick(3328)) BLANK_HideParentsOfSelected();
        deselectAll();
        break;
    case BLANK_ItemShowParents:
        if (hasAssoc() && pick(3326)) BLANK_ShowParentsOfSelected();
        deselectAll();
        break;
    default: break;
    }
}

PopUpClass* BLANK_menu()
{
    auto* palette = new PopUpClass(kRowPaletteKind, POPUP_STRS, PopUpClass::OtherTools, 1, 0, 0);
    palette->SetMenuID(kBlankMenuId);
    palette->SetGeometry1D(PopUpClass::OneColumn, 30, 24);
    palette->SetName(ISTR_Text(kPaletteName).c_str());
    palette->SetTearAwayID(0, kTearAwayId);
    const bool assoc = hasAssoc();
    for (const ItemRow& row : kItems) {
        if (row.assocOnly && !assoc) continue;
        const std::string label = ISTR_Text(row.label), item = ISTR_Text(row.item), help = ISTR_Text(row.help);
        palette->AddItemText(label.c_str(), 0.0, item.c_str(), help.c_str(), row.internalName);
    }
    // On failure the palette is deleted here, and null reaches both the caller and blank_popup,
    // which BLANK_uio checks.
    if (palette->Create(BLANK_ItemHide) == 0) {
        delete palette;
        palette = nullptr;
    }
    blank_popup = palette;
    return palette;
}

void BLANK_uio()
{
    short item = 0, sub = 0;
    // Without a palette the item stays 0, which is BLANK_ItemHide.
    if (blank_popup != nullptr) blank_popup->GetCurOption(&item, &sub);
    BLANK_RunItem(item);
    MENU_SetArrowTool();
}
