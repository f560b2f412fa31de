/*
 * Builds the attribute sub-menus of an object's popup menu and carries out the choices made in
 * them. An Add function appends a sub-menu, fills it with numbered items and checks those that
 * match the value the objects share. The Handle function for that menu gets the item number back,
 * so both sides must keep to the same numbering. State is recorded for undo before it is altered,
 * between openUndo and closeUndo. The single-object overloads wrap their object in a list of one
 * and call the list version, while the text functions work on one text through the hooks of
 * TEXTDIM_Hooks.
 */
#include "tools/context/attribute_menus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "commands/menu.h"
#include "commands/menus_more.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/pen_styles.h"
#include "input/select_mask_dialog.h"
#include "input/selection.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "tools/context/context_support.h"
#include "tools/context/font_palettes.h"
#include "ui/input_dialogs.h"
#include "entities/core/property_commands.h"
#include "tools/entities/eye_dropper.h"
#include "tools/entities/pen_commands.h"

namespace {

using namespace ctx_internal;

constexpr unsigned kResolutionUndoName = 899;
constexpr unsigned kColourUndoName = 937;
constexpr unsigned kLayerUndoName = 2121;
constexpr unsigned kFontUndoName = 711;
constexpr unsigned kStyleUndoName = 712;
constexpr unsigned kSizeUndoName = 713;
// The "other layer" item of the layer sub-menu and the colour picker's item.
constexpr unsigned kOtherLayerItem = 254;
constexpr unsigned kPickColourItem = 9;
// The built-in stick font's type.
constexpr short kStickFontType = 32000;
// The pen-style sub-menu's fixed part: items 5 to 13 the nine built-in
// styles, the user styles from item 15.
constexpr unsigned kFirstBuiltInStyleItem = 5;
constexpr unsigned kFirstUserStyleItem = 15;
// Line patterns listed at most, and the pattern manager's item.
constexpr long kMaxPatternItems = 11;
constexpr unsigned kPatternManagerItem = 13;

// Resolution items 1 to 5 and the levels they stand for.
constexpr unsigned char kResolutionOfItem[] = {4, 5, 3, 2, 1};

// Text sizes: the nine point sizes, and the five standard heights in
// millimetres and in inches.
constexpr double kPointSizes[] = {6, 9, 10, 12, 14, 18, 24, 36, 48};
// Entry k of this table and of the inch table belong to the same menu item, 11 + k, so the two
// must keep equal length.
constexpr double kMetricHeightsMm[] = {3.5, 5.0, 7.0, 10.0, 15.0};
constexpr double kInchHeights[] = {0.125, 0.140, 0.156, 0.180, 0.250};
constexpr unsigned kFirstStandardHeightItem = 11;
constexpr unsigned kOtherSizeItem = 17;
constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;
// In points. Heights that went through the division by 25.4 seldom come out exactly equal, so they
// are compared with this margin.
constexpr double kSizeTolerance = 1e-6;

// The object's flags recorded for undo as they stand unselected, so that
// undoing the command never brings back a selection.
void recordFlags(EntData* e)
{
    // The hook runs while the bit is 0; the bit is put back straight after, so the live selection
    // doesn't change.
    const unsigned char selected = e->m_flags.selected;
    e->m_flags.selected = 0;
    if (ENT_Hooks().undoSaveFlags != nullptr) ENT_Hooks().undoSaveFlags(e);
    e->m_flags.selected = selected;
}

// Has to run before the text is altered, since it can only record what the object holds at that
// moment. Without a hook nothing is recorded and the change still goes ahead.
void recordPoints(EntData* e)
{
    if (ENT_Hooks().undoSavePts != nullptr) ENT_Hooks().undoSavePts(e);
}

qozMenu* addSubmenu(qozPopupMenu* popup, unsigned id, unsigned label)
{
    // The factor 256 leaves the low byte of the command number free for the item. Menu 46 becomes
    // 11776, and addItem divides by 256 to get the 46 back.
    auto* menu = new qozMenu(str(label).c_str(), id * 256, 0);
    popup->AddItem(menu);
    return menu;
}

// The optional value travels with the item. The layer sub-menu uses it to keep a layer id that
// HandleLayerSubMenu reads back.
void addItem(qozMenu* menu, unsigned item, const std::string& label, unsigned value = 0)
{
    menu->AddItem(
        new qozMenuItem(label.c_str(), MENU_CommandNumber(menu->Cmd() / 256, item), 0, 0, nullptr, value, 0));
}

// The value every object shares, or none.
template <typename Read>
auto shared(const std::vector<EntData*>& objects, Read read) -> std::optional<decltype(read(objects[0]))>
{
    // An empty list has no first object to compare with, so it gives no value.
    if (objects.empty()) return std::nullopt;
    const auto first = read(objects[0]);
    // Only operator== is asked of the value, so colours and numbers go through the same template.
    // Widths of 1 and 2 give no value, and the menu is then left without a check mark.
    for (EntData* e : objects)
        if (!(read(e) == first)) return std::nullopt;
    return first;
}

// A layer sub-menu filled by the status bar's layer walk: each entry
// keeps its layer id, and the shared layer is checked when there is one.
class LayerEntries : public WindowPopupMenu {
public:
    LayerEntries(qozMenu* menu, std::optional<uint16_t> current) : m_menu(menu), m_current(current) {}
    void AddItem(const std::string& label, unsigned number, long userValue, bool) override
    {
        // Labels are cut to 255 characters, and the layer id goes into the item's value.
        addItem(m_menu, number, label.substr(0, 255), static_cast<unsigned>(userValue));
        // The entry has just been appended, so the entry count is its position.
        if (m_current && static_cast<long>(*m_current) == userValue)
            CTXMENU_CheckEntry(m_menu, static_cast<int>(m_menu->EntryCount()), 1);
    }
    void AddSeparator() override { m_menu->AddSeparatorItem(); }

private:
    // Borrowed from AddLayerSubMenu, which keeps this object only while the layers are being
    // walked.
    qozMenu* m_menu;
    // Empty when the objects lie on different layers; no entry is checked then.
    std::optional<uint16_t> m_current;
};

void moveToLayer(std::vector<EntData*>& objects, uint16_t layer)
{
    // Tested before undo is opened, so a layer that no longer exists leaves no empty undo step
    // behind.
    if (layerlist == nullptr || !layerlist->LayerExists(layer)) return;
    openUndo(kLayerUndoName);
    for (EntData* e : objects) {
        recordFlags(e);
        e->ChangeLayer(layer, nullptr);
    }
    closeUndo();
    DLG_SelectMaskUpdate(2);
}

// Font table entries stand for font menu items; a text keeps the entry's
// font number as its font type.
short fontTypeOfItem(unsigned item) { return gFontTable[static_cast<long>(item)].number; }

unsigned fontItemOfType(short type)
{
    // The search starts at entry 1, which leaves 0 free to mean that no entry has this type.
    // AddTextFont then checks nothing.
    for (long i = 1; i < gFontTable.Count(); ++i)
        if (gFontTable[i].number == type) return static_cast<unsigned>(i);
    return 0;
}

// Text heights are in points; the standard heights of the document's
// units in points too.
double standardHeight(unsigned k)
{
    // k must be 0 to 4 and is not checked. For k = 0 metric units give 3.5 / 25.4 * 72, about 9.92
    // points, and inches give 0.125 * 72 = 9 points. The units are read at each call, so a choice
    // is worked out in the units that hold at that time.
    const bool metric = UNIT_IsMetric(UNIT_GetDefUnits());
    return metric ? kMetricHeightsMm[k] / kMmPerInch * kPointsPerInch : kInchHeights[k] * kPointsPerInch;
}

// The standard-height item of a height (17 when none matches), and its
// point-size item (0 when none).
unsigned sizeItems(double height, unsigned* pointItem)
{
    *pointItem = 0;
    // A match here doesn't end the function, because one height can belong to both groups. With
    // inch units 9 points is point item 2 and also, as 0.125 inch, standard item 11.
    for (unsigned k = 0; k < 9; ++k)
        if (std::fabs(height - kPointSizes[k]) < kSizeTolerance) *pointItem = k + 1;
    for (unsigned k = 0; k < 5; ++k)
        if (std::fabs(height - standardHeight(k)) < kSizeTolerance) return kFirstStandardHeightItem + k;
    return kOtherSizeItem;
}

// The height of a size item; the custom item asks for one.
bool heightOfItem(unsigned item, double current, double* height)
{
    if (item >= 1 && item <= 9) {
        *height = kPointSizes[item - 1];
        return true;
    }
    // Items 11 to 15 map to standard heights 0 to 4; 10 and 16 are the places of the separators.
    if (item >= kFirstStandardHeightItem && item < kFirstStandardHeightItem + 5) {
        *height = standardHeight(item - kFirstStandardHeightItem);
        return true;
    }
    if (item == kOtherSizeItem) {
        // The prompt starts from the current height. A zero result from it, or a value not above
        // 0, falls through to false.
        double value = current;
        if (DLG_InputStr(str(1943).c_str(), value) != 0 && value > 0.0) {
            *height = value;
            return true;
        }
    }
    // *height is untouched on this path, and HandleTextSize returns before it opens an undo step.
    return false;
}

// The table's entries may be unset, so callers test each one before they use it.
const TextDimensionHooks& text() { return TEXTDIM_Hooks(); }

void redraw(EntData* e)
{
    // Regen comes before the drawing, so that the windows show the object rebuilt with its new
    // attribute.
    e->Regen();
    e->DrawAllWindows(1);
}

} // namespace

void CTXMENU_CheckEntry(qozMenu* menu, int position, short on)
{
    // Positions count separators as well. That is why the size and weight menus skip the
    // separators' numbers: their item numbers can then be passed here as positions.
    if (menu == nullptr) return;
    if (qozMenuItem* item = menu->ItemAt(position); item != nullptr) item->SetChecked(on);
}

void AddResolution(std::vector<EntData*>& objects, qozPopupMenu* popup)
{
    if (objects.empty() || popup == nullptr) return;
    qozMenu* menu = addSubmenu(popup, ATTRMENU_Resolution, 2111);
    for (unsigned i = 0; i < 5; ++i) addItem(menu, i + 1, str(2106 + i));
    // Levels do not follow item order: level 5 checks item 2 and level 1 checks item 5. Objects
    // with different levels leave the menu unchecked.
    if (auto r = shared(objects, [](EntData* e) { return e->m_flags.resolution; }))
        for (unsigned i = 0; i < 5; ++i)
            if (*r == kResolutionOfItem[i]) CTXMENU_CheckEntry(menu, static_cast<int>(i + 1), 1);
}

// The object must not be null, because the list version tests for an empty list but not for a null
// pointer in it. The same holds for the other single-object overloads that wrap their argument in
// this way.
void AddResolution(EntData* object, qozPopupMenu* menu)
{
    std::vector<EntData*> one{object};
    AddResolution(one, menu);
}

void HandleResolution(std::vector<EntData*>& objects, unsigned item)
{
    // Items 1, 2, 3 and 5 give levels 4, 5, 3 and 1. Item 4 and numbers outside 1 to 5 give level
    // 2.
    const unsigned char level = item >= 1 && item <= 5 && item != 4 ? kResolutionOfItem[item - 1] : 2;
    openUndo(kResolutionUndoName);
    for (EntData* e : objects) {
        // Must come before SetResolution, since the resolution is kept among the flags and the
        // recording has to hold the old level.
        recordFlags(e);
        e->DrawAllWindows(0);
        e->SetResolution(level);
        e->DrawAllWindows(1);
    }
    closeUndo();
}

void HandleResolution(EntData* object, unsigned item)
{
    std::vector<EntData*> one{object};
    HandleResolution(one, item);
}

void AddStyle(std::vector<EntData*>& objects, qozPopupMenu* popup)
{
    if (objects.empty() || popup == nullptr || StyleManager == nullptr) return;
    const long builtIn = StyleManager->Qty_Static();
    const long total = StyleManager->Qty();
    const bool userStyles = StyleManager->Qty_User() > 0;
    qozMenu* menu = addSubmenu(popup, ATTRMENU_PenStyle, 5202);
    addItem(menu, 1, str(3594));
    // Both lists have a menu id of their own, by which HandlePenSubMenu tells a deletion from a
    // modification. Their items count user styles from 1: with nine built-in styles, style 10 is
    // item 1.
    for (unsigned id : {ATTRMENU_DeleteStyle, ATTRMENU_ModifyStyle}) {
        auto* list = new qozMenu(str(id == ATTRMENU_DeleteStyle ? 5200 : 5201).c_str(), id * 256, 0);
        menu->AddItem(list);
        if (userStyles)
            for (long i = builtIn + 1; i <= total; ++i)
                if (const classStyle* s = StyleManager->GetStyle(static_cast<unsigned char>(i)); s && !s->isStatic)
                    addItem(list, static_cast<unsigned>(i - builtIn), s->name);
    }
    // Positions 2 and 3 are the delete and modify lists. They are greyed out when there are no
    // user styles, as they would open empty.
    menu->SetEnabled(2, userStyles ? 1 : 0);
    menu->SetEnabled(3, userStyles ? 1 : 0);
    menu->AddSeparatorItem();
    for (unsigned k = 0; k < 9; ++k) addItem(menu, kFirstBuiltInStyleItem + k, str(4781 + k));
    menu->AddSeparatorItem();
    for (long i = builtIn; i <= total; ++i)
        if (const classStyle* s = StyleManager->GetStyle(static_cast<unsigned char>(i)); s && !s->isStatic)
            addItem(menu, kFirstUserStyleItem + static_cast<unsigned>(i - builtIn), s->name);
    if (auto style = shared(objects, [](EntData* e) { return e->m_flags.pen.GetPenStyle(); })) {
        const long s = *style;
        // The check goes by position. The first item, the two lists and a separator come before
        // the built-in styles, so style 3 sits at position 7; after a second separator the first
        // user style sits at position 15.
        if (s >= 1 && s <= builtIn) CTXMENU_CheckEntry(menu, static_cast<int>(s + 4), 1);
        else if (s > builtIn && s <= total) CTXMENU_CheckEntry(menu, static_cast<int>(kFirstUserStyleItem + (s - builtIn - 1)), 1);
    }
}

void AddStyle(EntData* object, qozPopupMenu* menu)
{
    std::vector<EntData*> one{object};
    AddStyle(one, menu);
}

RGB8 IndexToColor(unsigned item)
{
    static const RGB8 kColours[] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {255, 255, 0},
                                    {0, 255, 0},   {0, 255, 255},   {0, 0, 255},   {255, 0, 255}};
    // Items 1 to 8 index the table, whose order has to follow the label strings in AddColor. Other
    // numbers give black, the picker's item 9 included, for which HandleColor puts in the picked
    // colour.
    return item >= 1 && item <= 8 ? kColours[item - 1] : RGB8{0, 0, 0};
}

void AddColor(std::vector<EntData*>& objects, qozPopupMenu* popup)
{
    if (objects.empty() || popup == nullptr) return;
    qozMenu* menu = addSubmenu(popup, ATTRMENU_Colour, 1968);
    for (unsigned i = 0; i < 9; ++i) addItem(menu, i + 1, str(1969 + i));
    // Only the eight fixed colours can be checked. A shared colour outside the table leaves the
    // menu unmarked, and the picker's item is never checked.
    if (auto c = shared(objects, [](EntData* e) { return e->Color(); }))
        for (unsigned i = 1; i <= 8; ++i)
            if (IndexToColor(i) == *c) CTXMENU_CheckEntry(menu, static_cast<int>(i), 1);
}

void AddColor(EntData* object, qozPopupMenu* menu)
{
    std::vector<EntData*> one{object};
    AddColor(one, menu);
}

void HandleColor(std::vector<EntData*>& objects, unsigned item)
{
    // Needed because the picker below starts from objects[0].
    if (objects.empty()) return;
    RGB8 colour = IndexToColor(item);
    if (item == kPickColourItem) {
        colour = objects[0]->Color();
        short index = -1;
        // Leaves before anything is drawn, deselected or recorded.
        if (G2D_PickColor(&index, &colour, 0, nullptr) == 0) return;
    }
    // Entry i keeps the selected bit of objects[i]. An object must be listed once only, since a
    // second entry would store the bit already cleared by the first.
    std::vector<unsigned char> selected;
    for (EntData* e : objects) {
        e->DrawAllWindows(0);
        selected.push_back(e->m_flags.selected);
        e->m_flags.selected = 0;
    }
    // By now every object has its selected bit cleared, so the recorded flags bring back no
    // selection on undo. The bits and the new colour are set after the recording.
    openUndo(kColourUndoName);
    for (EntData* e : objects)
        if (ENT_Hooks().undoSaveFlags != nullptr) ENT_Hooks().undoSaveFlags(e);
    closeUndo();
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->m_flags.selected = selected[i];
        objects[i]->Color(colour);
        objects[i]->DrawAllWindows(1);
    }
    DLG_SelectMaskUpdate(4);
    PEN_SelectionChange(1);
}

void HandleColor(EntData* object, unsigned item)
{
    std::vector<EntData*> one{object};
    HandleColor(one, item);
}

void AddWeight(std::vector<EntData*>& objects, qozPopupMenu* popup)
{
    if (objects.empty() || popup == nullptr) return;
    qozMenu* menu = addSubmenu(popup, ATTRMENU_Weight, 1896);
    for (short n = 1; n <= 8; ++n) {
        char label[256] = {};
        PEN_PenMenuGetTxt(n, label, sizeof label);
        addItem(menu, static_cast<unsigned>(n), label);
    }
    menu->AddSeparatorItem();
    for (unsigned k = 0; k < 4; ++k) addItem(menu, 10 + k, str(1905 + k));
    menu->AddSeparatorItem();
    addItem(menu, 15, str(1909));
    auto w = shared(objects, [](EntData* e) { return e->m_flags.pen.GetWidth(); });
    // Objects of different weights get no mark at all, not even on the last item.
    if (!w) return;
    bool matched = false;
    // A width of zero or below is compared by its size with the eight listed weights, so -0.5 is
    // looked up as 0.5. A positive width is compared with 1 to 4 in the next loop, where 3 checks
    // item 12.
    if (*w <= 0.0f)
        for (short n = 1; n <= 8 && !matched; ++n)
            if (PEN_PenMenuItemIsWt(n, -*w)) {
                CTXMENU_CheckEntry(menu, n, 1);
                matched = true;
            }
    for (unsigned k = 0; k < 4 && !matched; ++k)
        if (*w == static_cast<float>(k + 1)) {
            CTXMENU_CheckEntry(menu, static_cast<int>(10 + k), 1);
            matched = true;
        }
    // Whatever matches no listed weight, such as a width of 2.5, goes to the last item.
    if (!matched) CTXMENU_CheckEntry(menu, 15, 1);
}

void AddWeight(EntData* object, qozPopupMenu* menu)
{
    std::vector<EntData*> one{object};
    AddWeight(one, menu);
}

void AddPattern(std::vector<EntData*>& objects, qozPopupMenu* popup)
{
    if (objects.empty() || popup == nullptr) return;
    qozMenu* menu = addSubmenu(popup, ATTRMENU_Pattern, 1882);
    long listed = 0;
    for (long n = 0; n < kMaxPatternItems; ++n) {
        char name[256] = {}, description[256] = {};
        // A zero result marks the end of the patterns. Patterns count from 0 and items from 1, and
        // listed keeps how many were added.
        if (LFM_GetInfo(n, name, description) == 0) break;
        addItem(menu, static_cast<unsigned>(n + 1), std::string(name) + " " + description);
        ++listed;
    }
    menu->AddSeparatorItem();
    addItem(menu, kPatternManagerItem, str(1894));
    if (auto p = shared(objects, [](EntData* e) { return e->m_flags.pen.GetLineStyle(); })) {
        // Pattern 2 checks item 3 if it is listed. A pattern above 10 checks the manager's entry,
        // found by position: with 4 patterns listed the separator is at 5 and the manager at 6,
        // although its item number stays 13. Other unlisted patterns get no mark.
        if (*p < listed) CTXMENU_CheckEntry(menu, static_cast<int>(*p + 1), 1);
        else if (*p > 10) CTXMENU_CheckEntry(menu, static_cast<int>(listed + 2), 1);
    }
}

void AddPattern(EntData* object, qozPopupMenu* menu)
{
    std::vector<EntData*> one{object};
    AddPattern(one, menu);
}

bool HandlePenSubMenu(unsigned menu, unsigned item)
{
    const auto n = static_cast<short>(item);
    switch (menu) {
    // Items below 15 are passed on unchanged and the rest 8 higher, so 16 arrives as 24.
    case ATTRMENU_PenStyle: PopupPenStyles(item < kFirstUserStyleItem ? n : static_cast<short>(n + 8)); return true;
    case ATTRMENU_DeleteStyle: HandleStyleDelete(n); return true;
    case ATTRMENU_ModifyStyle: HandleStyleModify(n); return true;
    case ATTRMENU_Weight: PopupPenWeight(n); return true;
    case ATTRMENU_Pattern: PopupPenPattern(n); return true;
    default: return false;
    }
}

qozMenu* AddLayerSubMenu(std::vector<EntData*>& objects, qozPopupMenu* popup)
{
    if (objects.empty() || popup == nullptr || layerlist == nullptr) return nullptr;
    // The part of the tree the design explorer's layer page shows; without
    // the page, the whole tree of user layers.
    unsigned short root = 0;
    unsigned filter = LAYER_TypeUser;
    // The hook may have written to root and filter before it returned false, so both are set back
    // to the whole tree of user layers.
    if (WINDOW_Hooks().layerPage != nullptr && !WINDOW_Hooks().layerPage(&root, &filter)) {
        root = 0;
        filter = LAYER_TypeUser;
    }
    qozMenu* menu = addSubmenu(popup, ATTRMENU_Layer, 2112);
    const auto current = shared(objects, [](EntData* e) { return e->LayerId(); });
    LayerEntries entries(menu, current);
    unsigned count = 0;
    BuildSubLayers(entries, 0, count, root, filter);
    // The separator is added only if layers were listed above it; the item that follows is there
    // in either case.
    if (count > 0) menu->AddSeparatorItem();
    addItem(menu, kOtherLayerItem, str(1878));
    // The caller has to keep this pointer for HandleLayerSubMenu, which finds the chosen layer in
    // the menu itself.
    return menu;
}

qozMenu* AddLayerSubMenu(EntData* object, qozPopupMenu* menu)
{
    std::vector<EntData*> one{object};
    return AddLayerSubMenu(one, menu);
}

void HandleLayerSubMenu(std::vector<EntData*>& objects, unsigned item, qozMenu* layerMenu)
{
    // Tested before the lookup, because 254 is a command number and not a position in the menu.
    if (item == kOtherLayerItem) {
        ENTLIST_ChangeLayer(objects);
        return;
    }
    if (layerMenu == nullptr) return;
    // The item number serves as a position in the sub-menu as it was built, and the layer id is
    // then read from that entry's value.
    const qozMenuItem* entry = layerMenu->ItemAt(static_cast<int>(item));
    if (entry == nullptr) return;
    moveToLayer(objects, static_cast<uint16_t>(entry->Value1()));
}

void HandleLayerSubMenu(EntData* object, unsigned item, qozMenu* layerMenu)
{
    std::vector<EntData*> one{object};
    HandleLayerSubMenu(one, item, layerMenu);
}

void AddTextFont(EntData* textObject, qozPopupMenu* popup)
{
    if (textObject == nullptr || popup == nullptr) return;
    // These defaults stay in force when there is no ini file path, and the budget also when the
    // file lacks the key.
    int budget = MENU_MaxFontItems;
    bool onlyOutline = false;
    if (const std::string path = FILE_BuildIniFile(2, 0); !path.empty()) {
        IniFile ini(path, false);
        budget = ini.GetINT32("Fonts", "NumFontItemsInMenu", MENU_MaxFontItems);
        onlyOutline = ini.GetBool("Fonts", "OnlyShowTTFonts", false);
    }
    qozMenu* menu = addSubmenu(popup, ATTRMENU_TextFont, 3546);
    MBAR_FillFontMenu(menu, ATTRMENU_TextFont, MBAR_FontTableEntries(), budget, onlyOutline);
    menu->AddSeparatorItem();
    addItem(menu, MENU_FontDialogItem, str(3160));
    if (text().textFont == nullptr) return;
    // The font's place in the menu needn't equal its table index, so the entries are searched for
    // the low byte of their command. A result of 0 skips the search.
    const unsigned own = fontItemOfType(text().textFont(textObject));
    for (int p = 1; own != 0 && p <= menu->EntryCount(); ++p)
        if (const qozMenuItem* it = menu->ItemAt(p); it != nullptr && it->Cmd() % 256 == own) {
            CTXMENU_CheckEntry(menu, p, 1);
            break;
        }
}

void AddTextSize(EntData* textObject, qozPopupMenu* popup)
{
    if (textObject == nullptr || popup == nullptr) return;
    qozMenu* menu = addSubmenu(popup, ATTRMENU_TextSize, 1928);
    for (unsigned k = 0; k < 9; ++k) addItem(menu, k + 1, str(1929 + k));
    menu->AddSeparatorItem();
    static const char* const kMetricLabels[] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
    const bool metric = UNIT_IsMetric(UNIT_GetDefUnits());
    for (unsigned k = 0; k < 5; ++k)
        addItem(menu, kFirstStandardHeightItem + k, metric ? kMetricLabels[k] : str(1938 + k));
    menu->AddSeparatorItem();
    addItem(menu, kOtherSizeItem, str(1943));
    if (text().textHeight == nullptr) return;
    unsigned pointItem = 0;
    const unsigned standard = sizeItems(text().textHeight(textObject), &pointItem);
    // A point size and a standard height may be checked together: 18 points with inch units checks
    // items 6 and 15. The custom item is checked only if neither group matches, as for 20 points.
    if (pointItem != 0) {
        CTXMENU_CheckEntry(menu, static_cast<int>(pointItem), 1);
        DLG_SelectFontUpdate(2, pointItem);
        if (standard != kOtherSizeItem) CTXMENU_CheckEntry(menu, static_cast<int>(standard), 1);
    } else {
        CTXMENU_CheckEntry(menu, static_cast<int>(standard), 1);
        DLG_SelectFontUpdate(2, 0);
    }
}

void AddTextStyle(EntData* textObject, qozPopupMenu* popup)
{
    if (textObject == nullptr || popup == nullptr) return;
    qozMenu* menu = addSubmenu(popup, ATTRMENU_TextStyle, 1922);
    for (unsigned k = 0; k < 4; ++k) addItem(menu, k + 1, str(1923 + k));
    if (text().textStyle == nullptr) return;
    const unsigned char style = text().textStyle(textObject);
    // Plain means that no bit is set. Bits 0 to 2 belong to entries 2 to 4, so a style of 5 checks
    // entries 2 and 4.
    if (style == 0) CTXMENU_CheckEntry(menu, 1, 1);
    for (int bit = 0; bit < 3; ++bit)
        if ((style & (1u << bit)) != 0) CTXMENU_CheckEntry(menu, bit + 2, 1);
}

void HandleTextFont(EntData* textObject, unsigned item)
{
    if (textObject == nullptr) return;
    // The dialog gets the whole selection rather than this text, and no undo step is opened here.
    if (item == MENU_FontDialogItem) {
        DLG_SelectFont(gSelect);
        return;
    }
    if (text().setTextFont == nullptr) return;
    openUndo(kFontUndoName);
    recordPoints(textObject);
    textObject->DrawAllWindows(0);
    const short type = fontTypeOfItem(item);
    text().setTextFont(textObject, type);
    const unsigned char sub = textObject->m_flags.subType;
    // Sub-types 3 and 4 are kept. Otherwise the stick font sets 2, and another font sets 1 if the
    // text's angle is known to be exactly 0; a turned text keeps its sub-type. This is settled
    // before redraw rebuilds the text.
    if (sub != 3 && sub != 4) {
        if (type == kStickFontType) textObject->m_flags.SetSubType(2);
        else if (text().textAngle != nullptr && text().textAngle(textObject) == 0.0) textObject->m_flags.SetSubType(1);
    }
    redraw(textObject);
    closeUndo();
}

void HandleTextSize(EntData* textObject, unsigned item)
{
    if (textObject == nullptr || text().setTextHeight == nullptr) return;
    const double current = text().textHeight != nullptr ? text().textHeight(textObject) : 0.0;
    double height = current;
    // The height is settled before undo is opened, so a cancelled prompt leaves no undo step.
    if (!heightOfItem(item, current, &height)) return;
    openUndo(kSizeUndoName);
    recordPoints(textObject);
    textObject->DrawAllWindows(0);
    text().setTextHeight(textObject, height);
    redraw(textObject);
    closeUndo();
}

void HandleTextStyle(EntData* textObject, unsigned item)
{
    if (textObject == nullptr || text().setTextStyle == nullptr || item < 1 || item > 4) return;
    const unsigned char style = text().textStyle != nullptr ? text().textStyle(textObject) : 0;
    // Item 1 is plain; items 2 to 4 toggle bold, italic and underline.
    const unsigned char next = item == 1 ? 0 : static_cast<unsigned char>(style ^ (1u << (item - 2)));
    openUndo(kStyleUndoName);
    recordPoints(textObject);
    textObject->DrawAllWindows(0);
    text().setTextStyle(textObject, next);
    redraw(textObject);
    closeUndo();
}
