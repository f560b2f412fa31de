// The pen commands and the check marks of the pen menus.
#include "tools/entities/pen_commands.h"

#include "entities/curves/fill_polygons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "commands/palette.h"
#include "document/undo.h"
#include "entities/core/colour_table.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/pen_styles.h"
#include "entities/core/pen_styles_dialog.h"
#include "entities/core/property_commands.h"
#include "input/selection.h"
#include "entities/core/line_pattern_dialog.h"
#include "entities/core/line_patterns.h"
#include "platform/input.h"
#include "ui/message_box.h"
#include "tools/entities/pen_palettes.h"
#include "ui/text_size_dialog.h"

// Runs the pen and fill menu commands and keeps the menus' check marks in step with the selection
// or the current pen. PEN_PopUp sends each menu item to its command, which changes the shown
// selected entities that accept it under one undo command, or otherwise changes the current pen or
// fill and writes that to the preferences. Selection changes end in PEN_SelectionChange, which
// finds the controlling pen and hands it to SyncPenMenu. The weight table below is shared by
// labels, commands and marks, so PEN_LoadWeightTable must fill it before the labels are set.
PenWeightItem PEN_MenuWtItems[PEN_MAX_WTS];

namespace {

constexpr short kPrefsFolder = 2;
constexpr short kPrefsFile = 0;
// The section names are used both for writing single keys and for loading at start, so a changed
// name makes the stored pen or fill unreadable to PEN_LoadDefaultPen.
constexpr const char* kPenSection = "DefaultPen";
constexpr const char* kFillSection = "DefaultFill";

// Undo command names (strings file).
constexpr unsigned kUndoStartShown = 932, kUndoEndShown = 933, kUndoColour = 937, kUndoWeight = 938,
                   kUndoPattern = 939, kUndoArrowheads = 940, kUndoFillColour = 941, kUndoFillPattern = 942,
                   kUndoPenStyle = 5168, kUndoArrowSize = 934;
// The arrow size dialog's title.
constexpr unsigned kArrowSizeTitle = 3543;
constexpr unsigned kLayerColourMessage = 935, kLayerColourTitle = 936;
constexpr unsigned kWeightPromptSelected = 3537, kWeightPromptCurrent = 3538;

// The pen menu's items.
constexpr short kItemStartShown = 6, kItemEndShown = 7, kItemArrowSize = 8, kItemHatchDialog = 12, kItemHatchNow = 13;
// The menus' item of the palette ("more").
constexpr short kColourPaletteItem = 10, kFillPatternPaletteItem = 11;
// Fill patterns of items 1 to 9 of menu 147.
constexpr unsigned char kFillPatterns[9] = {0, 1, 4, 8, 27, 28, 26, 11, 14};


// One built-in weight. The value is in millimetres in the metric table and in inches in the
// imperial one, and is converted only when PEN_LoadWeightTable copies it into the menu table.
struct Defaults {
    const char* label;
    double value;
};
constexpr Defaults kMetric[PEN_MAX_WTS] = {{"0.18mm", 0.18}, {"0.25", 0.25}, {"0.35", 0.35}, {"0.50", 0.50},
                                           {"0.70", 0.70},   {"1.00", 1.00}, {"1.40", 1.40}, {"2.00", 2.00}};
constexpr Defaults kImperial[PEN_MAX_WTS] = {{"0.002\"", 0.002}, {"0.005", 0.005}, {"0.010", 0.010},
                                             {"0.016", 0.016},   {"0.020", 0.020}, {"0.032", 0.032},
                                             {"0.040", 0.040},   {"0.050", 0.050}};

std::string prefsPath() { return FILE_BuildIniFile(kPrefsFolder, kPrefsFile); }

// The signal for a refused menu item or an uninstalled dialog. The commands give it before any
// entity or the current pen has been changed, so nothing needs undoing afterwards.
void beep4()
{
    for (int i = 0; i < 4; ++i) SYS_Beep(7);
}

// Returns a reference into the shared entity state, so setting a value through it changes the pen
// that later commands and menu marks see.
kxLineFont& currentPen() { return ENT_State().linePen; }

// Looks an item up by its stored number. Item 0 marks an unused entry and is never found, so a
// null result covers both bad numbers and the empty tail of a short table. The pointer leads into
// the shared table, whose contents change at the next load.
const PenWeightItem* entryOf(short item)
{
    for (const PenWeightItem& e : PEN_MenuWtItems)
        if (e.item != 0 && e.item == item) return &e;
    return nullptr;
}

// Entry 0 becomes item 1, entry 7 item 8. A label longer than the entry's buffer is cut and still
// terminated.
void fillEntry(int index, const char* label, float weight)
{
    PenWeightItem& e = PEN_MenuWtItems[index];
    e.item = static_cast<short>(index + 1);
    std::snprintf(e.label, sizeof e.label, "%s", label);
    e.weight = weight;
}

bool shownSelected(const EntData* e) { return ENTLIST_SelectedShown(e); }

// Accepts null, so it can serve directly as a filter. The arrowhead commands use it to leave other
// entity kinds alone.
bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == EntType(1); }

// Searches in list order and tests the filter only on entities that are selected and shown.
// Returns null when the list is missing or nothing fits, which the commands take as the cue to
// change the current pen instead.
template <typename Pred>
EntData* firstSelected(Pred pred)
{
    if (thelist == nullptr) return nullptr;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (shownSelected(el->Data()) && pred(el->Data())) return el->Data();
    return nullptr;
}

// Applies `change` to every shown selected entity that `pred` admits, as
// one undo command named by strings entry `name`; the count changed.
template <typename Pred, typename Change>
long applyToSelection(unsigned name, Pred pred, Change change)
{
    // The callers first look for an entity with the same filter, so the undo command opened next
    // has something to hold.
    if (thelist == nullptr) return 0;
    if (undo != nullptr) undo->InitList(ISTR_Text(name).c_str(), 1);
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (!shownSelected(e) || !pred(e)) continue;
        // The state is recorded before the change, since afterwards the old pen would be gone. A
        // group also records its members, because a change to the group can reach their pens.
        e->Undo(UNDO_FLAGS, 0);
        if (e->m_flags.type == ENT_GROUP) static_cast<GroupClass*>(e)->SetFlagsUndo();
        // The draw call with 0 has to come while the entity still has its old look, and the one
        // with 1 after the change, so that both see the matching pen.
        e->DrawAllWindows(0);
        change(e);
        e->DrawAllWindows(1);
        ++n;
    }
    if (undo != nullptr) undo->CloseList();
    // Comes after the whole walk, so the marks and palettes are worked out once from the final
    // pens and not once for each entity.
    PEN_SelectionChange(1);
    return n;
}

bool anything(const EntData*) { return true; }

// The fill commands' form: every shown selected polygon, its own data block
// recorded (the fill lives there) before it changes.
template <typename Change>
long fillSelection(unsigned name, Change change)
{
    if (thelist == nullptr) return 0;
    if (undo != nullptr) undo->InitList(ISTR_Text(name).c_str(), 1);
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        // The cast picks out the polygons and also gives access to Info(), the polygon data that
        // the change edits in place. Other selected entities are passed over.
        auto* polygon = dynamic_cast<PolyClass*>(el->Data());
        if (polygon == nullptr || !shownSelected(polygon)) continue;
        // Fill data is recorded with UNDO_MISC_DATA, where the pen commands record UNDO_FLAGS.
        // Using the pen's flag here would not name the block that is about to change.
        polygon->Undo(UNDO_MISC_DATA, 0);
        polygon->DrawAllWindows(0);
        change(polygon->Info());
        polygon->DrawAllWindows(1);
        ++n;
    }
    if (undo != nullptr) undo->CloseList();
    PEN_SelectionChange(1);
    return n;
}

void writePenKeys(std::initializer_list<const char*> keys)
{
    for (const char* k : keys) PEN_WriteDefaultPen(k);
}

// Checks the item of one style id and clears the others; style 0 clears them all. The fixed styles
// start at item 5, so id 3 is item 7. The user styles sit at id plus 5, which leaves one item
// between the two runs: with 9 fixed styles, id 9 is item 13 and id 10 is item 15. PopupPenStyles
// relies on the same numbering.
void syncStyleMenu(unsigned char style)
{
    // The style list is set up before the items are looked up, so that the checks go to the items
    // of the present styles.
    MBAR_SetPenStyleList();
    qozMenu* menu = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdStyles) : nullptr;
    if (menu == nullptr || StyleManager == nullptr) return;
    const long statics = StyleManager->Qty_Static();
    for (long k = 5; k <= 4 + statics; ++k)
        if (qozMenuItem* it = menu->FindItem(MENU_CommandNumber(MENU_IdStyles, static_cast<unsigned>(k))))
            it->SetChecked(style != 0 && k == style + 4 ? 1 : 0);
    for (long id = statics + 1; id <= StyleManager->Qty(); ++id)
        if (qozMenuItem* it = menu->FindItem(MENU_CommandNumber(MENU_IdStyles, static_cast<unsigned>(id + 5))))
            it->SetChecked(style != 0 && id == style ? 1 : 0);
}

// Sets a single mark outside the exclusive groups. A missing menu bar, menu or item is passed over
// quietly.
void checkItem(unsigned menuId, unsigned item, bool on)
{
    qozMenu* menu = menuBar != nullptr ? menuBar->Menu()->FindMenu(menuId) : nullptr;
    if (menu == nullptr) return;
    if (qozMenuItem* it = menu->FindItem(MENU_CommandNumber(menuId, item))) it->SetChecked(on ? 1 : 0);
}

// A colour that the table does not hold, or a missing table, maps to MENU_StandsOther, so the
// group still gets a defined entry to mark.
int colourEntry(const RGB8& c)
{
    if (rgbTable == nullptr) return MENU_StandsOther;
    const long index = rgbTable->RGBToIndex(c, -1, 0);
    return index >= 0 ? static_cast<int>(index) : MENU_StandsOther;
}

} // namespace

// --- The weight table -------------------------------------------------------

void PEN_LoadWeightTable(const std::string& path, bool metric)
{
    // The table is cleared first because a shorter set may follow a longer one; entries left over
    // from before would still be found by entryOf.
    for (PenWeightItem& e : PEN_MenuWtItems) e = PenWeightItem{};
    int filled = 0;
    if (!path.empty()) {
        IniFile ini(path, false);
        const char* section = metric ? "MetricPens" : "ImperialPens";
        std::list<std::string> keys;
        ini.GetSectionLVals(section, keys);
        // Each key is both the menu label and the name its value is read by. Entries are packed
        // from the front: if three keys hold 0.3, 0 and 0.7, the second is skipped and the other
        // two become items 1 and 2. Keys beyond PEN_MAX_WTS are ignored.
        for (const std::string& key : keys) {
            if (filled >= PEN_MAX_WTS) break;
            const double value = ini.GetDFLOAT(section, key.c_str(), 0.0);
            // Written as a negated test so that a value that is not a number is skipped too, along
            // with zero and negative ones.
            if (!(value > 0.0)) continue;
            fillEntry(filled++, key.c_str(), static_cast<float>(UNIT_ConvertFrom(value, -1)));
        }
    }
    // One usable key is enough to replace the whole built-in set; the two are never merged. The
    // built-in weights serve when the path is empty or the section gives no positive value.
    if (filled > 0) return;
    const Defaults* table = metric ? kMetric : kImperial;
    const short unit = metric ? UNIT_Millimeter : UNIT_Inch;
    for (int i = 0; i < PEN_MAX_WTS; ++i)
        fillEntry(i, table[i].label, static_cast<float>(UNIT_ConvertFrom(table[i].value, unit)));
}

void PEN_LoadWeightTable() { PEN_LoadWeightTable(prefsPath(), UNIT_IsMetric(-1)); }

// Takes the weight as the table stores it, without a sign. The pens hold a table weight negated,
// so a pen's width has to lose its sign before it is passed in. The comparison is exact, unlike
// the one in PEN_WeightItemOf.
bool PEN_PenMenuItemIsWt(short item, float weight)
{
    const PenWeightItem* e = entryOf(item);
    return e != nullptr && weight >= 0.0f && e->weight == weight;
}

// An unknown item gives 0, a value that loaded entries are not meant to have, since the loader
// takes only positive numbers.
float PEN_PenMenuGetWt(short item)
{
    const PenWeightItem* e = entryOf(item);
    return e != nullptr ? e->weight : 0.0f;
}

// Without a buffer the result points into the weight table and is good only until the next load;
// with one, the label is copied and cut to size. Null means that the item has no weight.
const char* PEN_PenMenuGetTxt(short item, char* buffer, int size)
{
    const PenWeightItem* e = entryOf(item);
    if (e == nullptr || e->label[0] == '\0' || e->weight == 0.0f) return nullptr;
    if (buffer == nullptr || size <= 0) return e->label;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", e->label);
    return buffer;
}

// Turns a pen width back into its menu item, the reverse of PopupPenWeight. Zero or negative
// widths are looked up by size in the weight table, and the positive widths 1 to 4 are items 10 to
// 13. Everything else is item 15, the typed weight: 2.5 gives 15, and so does a negative width
// that matches no entry.
short PEN_WeightItemOf(float width)
{
    if (width <= 0.0f)
        for (short item = 1; item <= PEN_MAX_WTS; ++item) {
            const PenWeightItem* e = entryOf(item);
            // The tolerance absorbs rounding from unit conversion. It is one millionth for weights
            // up to 1 and grows in proportion above that, so a weight of 50 may differ by 0.00005.
            if (e != nullptr && std::fabs(std::fabs(width) - e->weight) <= 1e-6f * std::max(1.0f, e->weight))
                return item;
        }
    if (width == 1.0f || width == 2.0f || width == 3.0f || width == 4.0f) return static_cast<short>(9 + width);
    return 15;
}

unsigned char PEN_CurPattern() { return CurPattern; }

// --- Check marks ------------------------------------------------------------

void SyncPenMenu(const kxLineFont* pen, const RGB8* fillColor, const unsigned char* fillPattern, unsigned which,
                 unsigned mixed)
{
    // The style marks at the end need the style manager, and without it none of the other marks
    // are touched either.
    if (StyleManager == nullptr) return;
    // A null argument stands for the current value, which is how the commands call this after
    // changing the current pen or fill. The bits in `which` choose the groups to update, and those
    // in `mixed` report values that differ within the selection.
    const kxLineFont& p = pen != nullptr ? *pen : currentPen();
    const RGB8 fill = fillColor != nullptr ? *fillColor : (globals != nullptr ? globals->FillColor() : RGB8{});
    const unsigned char pattern = fillPattern != nullptr ? *fillPattern : CurPattern;
    // The pen groups wait for the colour table, even those that do not use a colour. The fill
    // groups and the style marks below are updated without it.
    if (rgbTable != nullptr) {
        if (which & PEN_SyncColour)
            MBAR_CheckGroup(MENU_IdColour, MENU_GroupColour, colourEntry(p.GetRGB()), mixed & PEN_MixedColour);
        if (which & PEN_SyncWeight) {
            const short item = PEN_WeightItemOf(p.GetWidth());
            // Table weights stand for themselves, and items 10 to 13 become 101 to 104, which
            // keeps the two runs apart. A width of 3 gives item 12 and so 103; item 15 becomes
            // MENU_StandsOther.
            const int stands = item <= 8 ? item : item <= 13 ? 100 + (item - 9) : MENU_StandsOther;
            MBAR_CheckGroup(MENU_IdWeight, MENU_GroupWeight, stands, mixed & PEN_MixedWidth);
        }
        if (which & PEN_SyncArrowheads)
            MBAR_CheckGroup(MENU_IdArrowheads, MENU_GroupArrowhead, p.GetArrowStart(), mixed & PEN_MixedArrowKind);
        if (which & PEN_SyncPattern) {
            // The menu has entries for patterns 0 to 10, so a higher pattern number is marked as
            // other.
            const int stands = p.GetLineStyle() > 10 ? MENU_StandsOther : p.GetLineStyle();
            MBAR_CheckGroup(MENU_IdPattern, MENU_GroupPattern, stands, mixed & PEN_MixedPattern);
        }
        if (which & PEN_SyncArrowDisplay) {
            // These two are plain on and off marks with no third state, so a selection that
            // disagrees is shown unchecked.
            checkItem(MENU_IdPen, kItemStartShown, !(mixed & PEN_MixedStartShown) && p.QryShowArrowStart());
            checkItem(MENU_IdPen, kItemEndShown, !(mixed & PEN_MixedEndShown) && p.QryShowArrowEnd());
        }
    }
    if (which & PEN_SyncFillColour)
        MBAR_CheckGroup(MENU_IdFillColour, MENU_GroupColour, colourEntry(fill), mixed & PEN_MixedFillColour);
    if (which & PEN_SyncFillPattern) {
        int stands = MENU_StandsOther;
        // Only patterns that have a menu item can be marked; one chosen elsewhere, such as pattern
        // 2, is not in the list and stays at MENU_StandsOther.
        for (unsigned char f : kFillPatterns)
            if (f == pattern) stands = f;
        MBAR_CheckGroup(MENU_IdFillPattern, MENU_GroupFillPattern, stands, mixed & PEN_MixedFillPattern);
    }
    // Runs whatever `which` says, because a change to a single pen value may also change whether
    // the pen still has a style.
    syncStyleMenu((mixed & PEN_MixedStyle) ? 0 : p.GetPenStyle());
}

void PEN_UpdateMenu(const kxLineFont& pen) { SyncPenMenu(&pen, nullptr, nullptr, PEN_SyncAll, 0); }

// Finds the pen that the menus should show and, through `mixed`, which of its values differ in the
// selection. With nothing selected it is the current pen. For a red solid followed by a blue
// curve, the result is the curve's blue pen with PEN_MixedColour set.
kxLineFont PEN_ControllingPen(unsigned* mixed)
{
    unsigned bits = 0;
    kxLineFont pen = currentPen();
    // One walk: the first selected curve controls, and every shown selected
    // entity, before or after it, is compared with its pen. Those met
    // before it are kept aside; without a curve they are the whole
    // selection, in document order.
    std::vector<const EntData*> beforeCurve;
    const EntData* curve = nullptr;
    // Captures `pen` by reference, so it compares with whatever pen controls at the time of the
    // call. It must not run before the controlling curve's pen has been stored there. Bits are
    // only added, never cleared.
    auto compare = [&](const EntData* e) {
        const kxLineFont& q = e->m_flags.pen;
        if (q.GetPenStyle() != pen.GetPenStyle()) bits |= PEN_MixedStyle;
        if (!(q.GetRGB() == pen.GetRGB())) bits |= PEN_MixedColour;
        if (q.GetWidth() != pen.GetWidth()) bits |= PEN_MixedWidth;
        if (q.GetArrowStart() != pen.GetArrowStart()) bits |= PEN_MixedArrowKind;
        if (q.GetLineStyle() != pen.GetLineStyle()) bits |= PEN_MixedPattern;
        if (q.QryShowArrowStart() != pen.QryShowArrowStart()) bits |= PEN_MixedStartShown;
        if (q.QryShowArrowEnd() != pen.QryShowArrowEnd()) bits |= PEN_MixedEndShown;
    };
    // The walk that reads ahead: after a command on a large selection this
    // runs over the whole drawing, which has left the caches.
    if (thelist != nullptr)
        thelist->ForEachData([&](const EntData* e) {
            if (!shownSelected(e)) return;
            if (curve == nullptr) {
                if (!isCurve(e)) {
                    beforeCurve.push_back(e);
                    return;
                }
                curve = e;
                pen = curve->m_flags.pen;
                // The entities met earlier could not be judged until now, as the pen to compare
                // them with was unknown.
                for (const EntData* b : beforeCurve) compare(b);
            }
            compare(e);
        });
    if (curve == nullptr && !beforeCurve.empty()) {
        // With no curve to lead, the first entity that can take a line weight controls, and
        // failing that the first one selected.
        auto weight = std::find_if(beforeCurve.begin(), beforeCurve.end(), [](const EntData* e) { return IsWeightEnt(e); });
        pen = (weight != beforeCurve.end() ? *weight : beforeCurve.front())->m_flags.pen;
    }
    if (mixed != nullptr) *mixed = bits;
    return pen;
}

// Call this after the selection or the pens in it have changed. It recomputes the controlling pen
// and fill, passes them to all the marks, and then gives the same colours to the palettes so that
// both show one state.
void PEN_SelectionChange(short refreshPalettes)
{
    unsigned mixed = 0;
    const kxLineFont pen = PEN_ControllingPen(&mixed);
    RGB8 fill;
    unsigned char pattern = 0;
    GetControllingFillData(&fill, &pattern, nullptr, &mixed);
    SyncPenMenu(&pen, &fill, &pattern, PEN_SyncAll, mixed);
    PENPAL_RedrawShown(refreshPalettes, pen.GetRGB(), fill);
}

void PEN_SelUpdate()
{
    if (menuBar == nullptr) return;
    // With an empty selection the commands act on the current pen, so the menu stays enabled. It
    // is disabled only when something is selected but none of it is shown, where a command would
    // have no visible target.
    const bool enable = ENTSEL_GetFlagCount(0) == 0 || FindFirstSelectedEnt() != nullptr;
    menuBar->EnableItem(MENU_IdPen, 0, enable ? 1 : 0);
}

void PEN_UnitsChange()
{
    // The order matters: the labels are read from the table, and the marks are found by comparing
    // pens with it, so the reload comes first and the marks last.
    PEN_LoadWeightTable();
    PEN_SetWeightMenuItems(MENU_IdWeight, 1);
    PEN_SelectionChange(1);
}

// Labels go to consecutive menu items from `firstItem`. The table is filled from the front, so the
// first entry without a label ends the list.
void PEN_SetWeightMenuItems(short menuId, short firstItem)
{
    qozMenu* menu = menuBar != nullptr ? menuBar->Menu()->FindMenu(static_cast<unsigned>(menuId)) : nullptr;
    if (menu == nullptr) return;
    for (short i = 0; i < PEN_MAX_WTS; ++i) {
        const PenWeightItem* e = entryOf(static_cast<short>(i + 1));
        if (e == nullptr || e->label[0] == '\0') break;
        if (qozMenuItem* it = menu->FindItem(MENU_CommandNumber(menuId, static_cast<unsigned>(firstItem + i))))
            it->SetLabel(e->label);
    }
}

void PEN_SetPatternMenuItems(short menuId, short firstItem)
{
    if (menuBar == nullptr) return;
    // Menu item n stands for pattern n - 1, covering patterns 0 to 10. PopupPenPattern and the
    // pattern marks count on the same 11 entries.
    constexpr long kMenuPatterns = 11;
    bool exists = true;
    for (long i = 0; i < kMenuPatterns; ++i) {
        const auto item = static_cast<unsigned>(firstItem + i);
        char name[32] = {}, description[19] = {};
        // From the first missing pattern on, the rest are unused too.
        if (exists) exists = LFM_GetInfo(i, name, description) != 0;
        const auto menu = static_cast<unsigned>(menuId);
        if (exists) {
            // Large enough for both parts: up to 31 characters of name, a space and 18 of
            // description make 50, plus the terminator.
            char label[64];
            std::snprintf(label, sizeof label, "%s %s", name, description);
            menuBar->SetString(menu, item, label);
            menuBar->EnableItem(menu, item, 1);
        } else {
            menuBar->SetString(menu, item, "unused");
            menuBar->EnableItem(menu, item, 0);
        }
    }
}

void PEN_LineStyleChange() { PEN_SetPatternMenuItems(MENU_IdPattern, 1); }

// More than a question: it can turn closed curves into polygons and so change the document. Call
// it only when a fill is about to be applied, and before fillSelection, whose walk then finds the
// new polygons.
bool IsHereAnythingToFill()
{
    if (thelist == nullptr) return false;
    bool polygon = false;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr && !polygon; el = el->Next())
        polygon = shownSelected(el->Data()) && el->Data()->m_flags.type == ENT_POLYGON;
    // The closed curves become fill polygons, selected in their place.
    const long made = POLY_BuildFillPolygons();
    return polygon || made > 0;
}

// --- Queries ----------------------------------------------------------------

EntData* FindFirstSelectedEnt() { return firstSelected(anything); }
EntData* FindFirstSelectedWeightEnt() { return firstSelected(IsWeightEnt); }

// Names the entities whose line weight a command may set. The search and the change both use it,
// so a selection holding only other kinds counts as no selection, and the weight goes to the
// current pen.
bool IsWeightEnt(const EntData* e)
{
    if (e == nullptr) return false;
    if (isCurve(e)) return true;
    switch (e->m_flags.type) {
    case ENT_GROUP:
    case ENT_POLYGON:
    case ENT_FREEFORM_SURFACE:
    case ENT_HATCH:
    case ENT_SOLID: return true;
    default: return false;
    }
}

EntData* FindFirstSelectedArrowEnt(short curvesOnly)
{
    return curvesOnly != 0 ? firstSelected(isCurve) : firstSelected(anything);
}

// Returns the state a toggle should set, not an entity. If every selected curve shows the
// arrowhead the answer is 0; if none does, if they differ, or if there is no curve, it is 1. Two
// curves with one shown therefore give 1, and the next call, with both shown, gives 0.
short FindAllSelectedArrowEnt(short startArrow)
{
    const EntData* first = firstSelected(isCurve);
    if (first == nullptr) return 1;
    auto bit = [startArrow](const EntData* e) {
        return startArrow != 0 ? e->m_flags.pen.QryShowArrowStart() : e->m_flags.pen.QryShowArrowEnd();
    };
    const short shown = bit(first);
    // The list is known to exist here, because finding a first curve needed it.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (shownSelected(el->Data()) && isCurve(el->Data()) && bit(el->Data()) != shown) return 1;
    return shown != 0 ? 0 : 1;
}

void GetControllingFillData(RGB8* color, unsigned char* pattern, short* fromCurrent, unsigned*)
{
    // Polygons keep their fill with their polygon data; until they carry
    // it here the fill of the selection is the current fill.
    if (color != nullptr) *color = globals != nullptr ? globals->FillColor() : RGB8{};
    if (pattern != nullptr) *pattern = CurPattern;
    if (fromCurrent != nullptr) *fromCurrent = 1;
}

// --- Preferences ------------------------------------------------------------

void PEN_WriteDefaultPen(const char* key)
{
    const std::string path = prefsPath();
    if (path.empty()) return;
    IniFile ini(path, true);
    const kxLineFont& p = currentPen();
    const std::string k = key;
    if (k == "PenColor") ini.PutRGB(kPenSection, key, p.GetRGB().red, p.GetRGB().green, p.GetRGB().blue);
    else if (k == "PenWeight") ini.PutSFLOAT(kPenSection, key, p.GetWidth());
    else if (k == "PenPattern") ini.PutINT16(kPenSection, key, p.GetLineStyle());
    else if (k == "PenPatScale") ini.PutSFLOAT(kPenSection, key, p.GetScale());
    else if (k == "PenArrowStartStyle") ini.PutINT16(kPenSection, key, p.GetArrowStart());
    else if (k == "PenArrowEndStyle") ini.PutINT16(kPenSection, key, p.GetArrowEnd());
    else if (k == "PenArrowStartShow") ini.PutBool(kPenSection, key, p.QryShowArrowStart() != 0);
    else if (k == "PenArrowEndShow") ini.PutBool(kPenSection, key, p.QryShowArrowEnd() != 0);
    else if (k == "PenArrowLength") ini.PutSFLOAT(kPenSection, key, p.GetArrowLength());
    else if (k == "PenArrowWidth") ini.PutSFLOAT(kPenSection, key, p.GetArrowWidth());
}

// The fill's counterpart of PEN_WriteDefaultPen: it reads the current fill colour or pattern,
// which the caller has to set first.
void PEN_WriteDefaultFill(const char* key)
{
    const std::string path = prefsPath();
    if (path.empty()) return;
    IniFile ini(path, true);
    if (std::strcmp(key, "FillColor") == 0) {
        const RGB8 c = globals != nullptr ? globals->FillColor() : RGB8{};
        ini.PutRGB(kFillSection, key, c.red, c.green, c.blue);
    } else if (std::strcmp(key, "FillPattern") == 0) {
        ini.PutINT16(kFillSection, key, CurPattern);
    }
}

// --- Commands ---------------------------------------------------------------

bool PEN_MenuColour(short item, RGB8* colour)
{
    constexpr unsigned char kColours[8][3] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0}, {255, 255, 0},
                                              {0, 255, 0}, {0, 255, 255},   {0, 0, 255}, {255, 0, 255}};
    if (item < 1 || item > 8) return false;
    colour->red = kColours[item - 1][0];
    colour->green = kColours[item - 1][1];
    colour->blue = kColours[item - 1][2];
    return true;
}

void PopupPenColor(short item)
{
    if (item == kColourPaletteItem) {
        POPUP_Display(PENPAL_PenColourId, -1, -1, 3);
        return;
    }
    RGB8 colour;
    if (!PEN_MenuColour(item, &colour)) {
        beep4();
        return;
    }
    // If the selection has no shown entity, the command falls through to the current pen.
    if (thelist != nullptr && ENTSEL_GetFlagCount(0) != 0 && FindFirstSelectedEnt() != nullptr) {
        // Keeps the message to one for the whole command, however many entities lie on layers that
        // impose their colour. The colour is still set on those entities.
        bool warned = false;
        applyToSelection(kUndoColour, anything, [&](EntData* e) {
            if (!warned && layerlist != nullptr && layerlist->IsUseColor(e->LayerId())) {
                warned = true;
                SYS_AlertDialog(1, ISTR_Text(kLayerColourMessage).c_str(), ISTR_Text(kLayerColourTitle).c_str());
            }
            // The entity's own colour setter: a group passes the colour on
            // to its members (recorded with it).
            e->Color(colour);
        });
        return;
    }
    currentPen().SetRGB(colour);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncColour, 0);
    PEN_WriteDefaultPen("PenColor");
}

void PopupPenWeight(short item)
{
    float width = 0.0f;
    if (item >= 1 && item <= 8) {
        // The minus sign tells a table weight from the plain widths 1 to 4, and PEN_WeightItemOf
        // reads it back that way. Without it, a table weight of 1 would be marked as item 10.
        width = -PEN_PenMenuGetWt(item);
        if (width == 0.0f) width = -0.0f;
    } else if (item >= 10 && item <= 13) {
        width = static_cast<float>(item - 9);
    } else if (item == 15) {
        EntData* first = FindFirstSelectedWeightEnt();
        // The dialog starts from the width of the first entity that takes a weight, or else from
        // the current pen, and the prompt says which of the two is being edited.
        float typed = first != nullptr ? first->m_flags.pen.GetWidth() : currentPen().GetWidth();
        char symbol[32] = {};
        UNIT_GetSymbol(UNIT_GetDefUnits(), 2, symbol, sizeof symbol, 0);
        const std::string prompt = ISTR_Text(first != nullptr ? kWeightPromptSelected : kWeightPromptCurrent);
        // A cancelled dialog leaves before an undo command is opened, so nothing is recorded or
        // changed.
        if (DLG_FontSize(&typed, symbol, prompt.c_str()) == 0) return;
        width = typed;
    } else {
        beep4();
        return;
    }
    if (FindFirstSelectedWeightEnt() != nullptr) {
        applyToSelection(kUndoWeight, IsWeightEnt, [width](EntData* e) {
            // A group sets the weight through its own method, while other entities take it
            // directly in their pen.
            if (e->m_flags.type == ENT_GROUP) static_cast<GroupClass*>(e)->SetLineWeight(width);
            else e->m_flags.pen.SetWidth(width);
        });
        return;
    }
    currentPen().SetWidth(width);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncWeight, 0);
    PEN_WriteDefaultPen("PenWeight");
}

void PopupPenPattern(short item)
{
    if (item == 13) {
        short changed = 0;
        // A result of 0 leaves the menu and the preferences alone. Otherwise labels and marks are
        // refreshed, but the pen's keys are written only if the dialog reports a change through
        // `changed`.
        if (LFM_DialogMgr(&changed) != 0) {
            // The dialog may have renamed, added or removed patterns.
            PEN_LineStyleChange();
            PEN_SelectionChange(1);
            if (changed != 0) writePenKeys({"PenPattern", "PenPatScale"});
        }
        return;
    }
    if (item < 1 || item > 11) {
        beep4();
        return;
    }
    // Items count from 1 and patterns from 0, so item 1 is pattern 0 and item 11 is pattern 10.
    const unsigned char pattern = static_cast<unsigned char>(item - 1);
    if (FindFirstSelectedArrowEnt(0) != nullptr) {
        applyToSelection(kUndoPattern, anything, [pattern](EntData* e) {
            e->m_flags.pen.SetLineStyle(pattern);
            // Solids and freeform surfaces have their display points recalculated once the new
            // pattern is in the pen, and before the entity is drawn again.
            if (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE) e->CalcDisplayPts(1, 0);
        });
        return;
    }
    currentPen().SetLineStyle(pattern);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncPattern, 0);
    PEN_WriteDefaultPen("PenPattern");
}

void PopupPenArrowHeads(short item)
{
    if (item < 1 || item > 11) {
        beep4();
        return;
    }
    // The item number is the arrowhead kind itself, with no shift as there is for patterns. The
    // same range of 1 to 11 is accepted when the preferences are loaded.
    const unsigned char kind = static_cast<unsigned char>(item);
    if (FindFirstSelectedArrowEnt(1) != nullptr) {
        applyToSelection(kUndoArrowheads, isCurve, [kind](EntData* e) {
            e->m_flags.pen.SetArrowStart(kind);
            e->m_flags.pen.SetArrowEnd(kind);
        });
        return;
    }
    currentPen().SetArrowStart(kind);
    currentPen().SetArrowEnd(kind);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncArrowheads, 0);
    writePenKeys({"PenArrowStartStyle", "PenArrowEndStyle"});
}

namespace {

void toggleArrowDisplay(bool start)
{
    // Worked out once, before any pen changes, so that all curves end up alike. Flipping each one
    // by itself would leave a mixed selection mixed.
    const short state = FindAllSelectedArrowEnt(start ? 1 : 0);
    if (FindFirstSelectedArrowEnt(1) != nullptr) {
        applyToSelection(start ? kUndoStartShown : kUndoEndShown, isCurve, [start, state](EntData* e) {
            if (start) e->m_flags.pen.ShowArrowStart(state);
            else e->m_flags.pen.ShowArrowEnd(state);
        });
        return;
    }
    kxLineFont& p = currentPen();
    if (start) p.ShowArrowStart(p.QryShowArrowStart() ? 0 : 1);
    else p.ShowArrowEnd(p.QryShowArrowEnd() ? 0 : 1);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncArrowDisplay, 0);
    PEN_WriteDefaultPen(start ? "PenArrowStartShow" : "PenArrowEndShow");
}

// The arrowhead size: the dialog edits a working pen, the first selected
// curve's arrow sizes at its base scale with the bits of sizes that differ
// among the selected curves, or the current pen. On OK every selected curve
// takes the sizes at its own base scale, as one undo command, or else the
// current pen takes them.
void arrowSize()
{
    if (PEN_Hooks().arrowSizeDialog == nullptr) {
        beep4();
        return;
    }
    EntData* first = FindFirstSelectedArrowEnt(1);
    kxLineFont pen = currentPen();
    if (first != nullptr) {
        const kxLineFont& own = first->m_flags.pen;
        const double scale = ENTU_GetBaseScale(first, nullptr);
        // A copy, so the dialog can edit it freely and cancelling leaves the entity alone. It also
        // keeps the entered sizes unchanged while the entities, the first one included, are
        // rewritten.
        pen = own;
        pen.SetArrowLength(static_cast<float>(own.GetArrowLength() * scale));
        pen.SetArrowWidth(static_cast<float>(own.GetArrowWidth() * scale));
        // Clears the size bits copied along with the entity's pen, so that those set below
        // describe this selection only.
        pen.ResetFlagArrowSize();
        thelist->ForEachData([&](EntData* e) {
            if (!shownSelected(e) || !isCurve(e)) return;
            if (e->m_flags.pen.GetArrowWidth() != own.GetArrowWidth()) pen.SetFlagArrowSize(2);
            if (e->m_flags.pen.GetArrowLength() != own.GetArrowLength()) pen.SetFlagArrowSize(1);
        });
    }
    if (!PEN_Hooks().arrowSizeDialog(pen, ISTR_Text(kArrowSizeTitle).c_str())) return;
    if (first != nullptr) {
        applyToSelection(kUndoArrowSize, isCurve, [&pen](EntData* e) {
            const double scale = ENTU_GetBaseScale(e, nullptr);
            // Undoes the scaling for each curve separately. A length of 2 at base scale 3 is
            // edited as 6; accepted unchanged, it becomes 3 on a curve with scale 2. A scale of 0
            // counts as 1 to avoid dividing by zero.
            const double by = scale != 0.0 ? scale : 1.0;
            e->m_flags.pen.SetArrowLength(static_cast<float>(pen.GetArrowLength() / by));
            e->m_flags.pen.SetArrowWidth(static_cast<float>(pen.GetArrowWidth() / by));
        });
        return;
    }
    currentPen().SetArrowLength(pen.GetArrowLength());
    currentPen().SetArrowWidth(pen.GetArrowWidth());
    writePenKeys({"PenArrowLength", "PenArrowWidth"});
}

} // namespace

// The hooks are created on first use, so they can be installed at any point during start. The
// reference is to the one shared set, and arrowSize beeps as long as its dialog has not been put
// there.
PenCommandHooks& PEN_Hooks()
{
    static PenCommandHooks hooks;
    return hooks;
}

void PopupPenFillColor(short item)
{
    if (item == kColourPaletteItem) {
        POPUP_Display(PENPAL_FillColourId, -1, -1, 3);
        return;
    }
    RGB8 colour;
    if (!PEN_MenuColour(item, &colour)) {
        beep4();
        return;
    }
    // The selected polygons take it, the closed curves by polygons made for
    // them; without any the current fill changes. A colour shows only with
    // a pattern: an unfilled polygon gets the solid one.
    if (thelist != nullptr && IsHereAnythingToFill()) {
        fillSelection(kUndoFillColour, [&](PolyInfo& info) {
            info.fillColor = colour;
            if (info.fillPattern == 0) info.fillPattern = 1;
        });
        return;
    }
    if (globals != nullptr) globals->FillColor(colour);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncFillColour, 0);
    PEN_WriteDefaultFill("FillColor");
}

void PopupPenFillPat(short item)
{
    if (item == kFillPatternPaletteItem) {
        POPUP_Display(PENPAL_FillPatternId, -1, -1, 3);
        return;
    }
    if (item < 1 || item > 9) {
        beep4();
        return;
    }
    // The table gives the pattern number, which is not the item number: item 4 is pattern 8 and
    // item 5 is pattern 27.
    const unsigned char pattern = kFillPatterns[item - 1];
    if (thelist != nullptr && IsHereAnythingToFill()) {
        fillSelection(kUndoFillPattern, [&](PolyInfo& info) { info.fillPattern = pattern; });
        return;
    }
    POLY_SetFillPattern(pattern);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncFillPattern, 0);
    PEN_WriteDefaultFill("FillPattern");
}

// Takes an index from 0, while the style manager counts ids from 1, so index 0 is style 1. An id
// without a style is refused before any pen is touched.
void SetPenStyle(unsigned char index)
{
    const unsigned char id = static_cast<unsigned char>(index + 1);
    if (StyleManager == nullptr || StyleManager->GetStyle(id) == nullptr) {
        beep4();
        return;
    }
    if (thelist != nullptr && FindFirstSelectedEnt() != nullptr) {
        applyToSelection(kUndoPenStyle, anything, [id](EntData* e) { e->m_flags.pen.SetPenStyle(e, id); });
        return;
    }
    currentPen().SetPenStyle(nullptr, id);
    // A style can bring its own colour, weight and pattern, so all the marks are brought up to
    // date and not just the style's.
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncAll, 0);
    // The style's id is not stored. PEN_LoadDefaultPen finds the style again from these four
    // values, so they have to be written together.
    writePenKeys({"PenColor", "PenWeight", "PenPattern", "PenPatScale"});
}

void PopupPenStyles(short item)
{
    if (item == 1) {
        DLG_PenStyles(0);
        SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncAll, 0);
    } else if (item >= 5 && item <= 13) {
        SetPenStyle(static_cast<unsigned char>(item - 5));
    } else if (item > 14) {
        // Item of a user style: its id plus 5.
        SetPenStyle(static_cast<unsigned char>(item - 6));
    }
}

void HandleStyleDelete(short userStyle)
{
    // Style ids are single bytes and 0 means no style. Without the upper limit, 256 would turn
    // into 0 in the cast below.
    if (StyleManager == nullptr || userStyle <= 0 || userStyle > 255) return;
    // The style manager renumbers the later styles in every pen of the
    // document and in the current pen, and frees the deleted one's pens.
    if (StyleManager->DeleteStyle(static_cast<unsigned char>(userStyle)) != 0)
        SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncAll, 0);
}

void HandleStyleModify(short userStyle)
{
    if (StyleManager == nullptr || userStyle <= 0) return;
    DLG_PenStyles(userStyle);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncAll, 0);
}

void PEN_PopUp(short menuId, short item)
{
    // The two notifications enclose the command. The commands are called as functions, so their
    // early returns still lead to the closing call at the end.
    ENTSEL_NotifySelect(1);
    switch (menuId) {
    case MENU_IdPen:
        if (item == kItemStartShown || item == kItemEndShown) toggleArrowDisplay(item == kItemStartShown);
        else if (item == kItemArrowSize) arrowSize();
        // The cross-hatch items run what the menu runs, whatever sent them.
        else if ((item == kItemHatchDialog || item == kItemHatchNow) && MENU_CallbackHooks().hatch != nullptr)
            MENU_CallbackHooks().hatch(item == kItemHatchNow ? 1 : 0, 0);
        break;
    case MENU_IdFillPattern: PopupPenFillPat(item); break;
    case MENU_IdStyles: PopupPenStyles(item); break;
    case MENU_IdColour: PopupPenColor(item); break;
    case MENU_IdWeight: PopupPenWeight(item); break;
    case MENU_IdPattern: PopupPenPattern(item); break;
    case MENU_IdArrowheads: PopupPenArrowHeads(item); break;
    case MENU_IdFillColour: PopupPenFillColor(item); break;
    case MENU_IdStyleDelete: HandleStyleDelete(item); break;
    case MENU_IdStyleModify: HandleStyleModify(item); break;
    default: beep4(); break;
    }
    if (layerlist != nullptr) {
        // Looked up after the command, because it may have changed the pens or the selection. The
        // layer list gets the first shown selected entity's pen, or the current pen if there is
        // none.
        EntData* first = FindFirstSelectedEnt();
        layerlist->SetCurFont(first != nullptr ? first->m_flags.pen : currentPen());
    }
    ENTSEL_NotifySelect(2);
}

// Fills the current pen and fill from the preferences. The pen's present values are handed in as
// the defaults, so a missing key keeps what is already there. An empty path changes nothing.
void PEN_LoadDefaultPen(const std::string& path)
{
    if (path.empty()) return;
    IniFile ini(path, false);
    kxLineFont& pen = currentPen();
    const short pattern = ini.GetINT16(kPenSection, "PenPattern", pen.GetLineStyle());
    const float scale = ini.GetSFLOAT(kPenSection, "PenPatScale", pen.GetScale());
    const float width = ini.GetSFLOAT(kPenSection, "PenWeight", pen.GetWidth());
    RGB8 colour = pen.GetRGB();
    ini.GetRGB(kPenSection, "PenColor", &colour.red, &colour.green, &colour.blue);
    // A stored pattern must fit in a byte, and anything else becomes 0: both -3 and 300 do. The
    // plain cast would turn 300 into 44.
    const unsigned char patternId = pattern >= 0 && pattern <= 255 ? static_cast<unsigned char>(pattern) : 0;
    // If the four values together match a known style, the pen takes that style and stays linked
    // to it; otherwise they are set one by one. The style manager must already exist for a match
    // to be found.
    const unsigned char style =
        StyleManager != nullptr ? StyleManager->GetStyleId(colour, width, patternId, scale) : 0;
    if (style != 0) {
        pen.SetPenStyle(nullptr, style);
    } else {
        pen.SetLineStyle(patternId);
        pen.SetScale(scale);
        pen.SetWidth(width);
        pen.SetRGB(colour);
    }
    // An arrowhead kind outside 1 to 11 is ignored and the pen's present kind kept, so a stored 12
    // has no effect.
    auto kind = [&](const char* key, unsigned char now) {
        const short v = ini.GetINT16(kPenSection, key, now);
        return v >= 1 && v <= 11 ? static_cast<unsigned char>(v) : now;
    };
    pen.SetArrowStart(kind("PenArrowStartStyle", pen.GetArrowStart()));
    pen.SetArrowEnd(kind("PenArrowEndStyle", pen.GetArrowEnd()));
    pen.ShowArrowStart(ini.GetBool(kPenSection, "PenArrowStartShow", pen.QryShowArrowStart() != 0) ? 1 : 0);
    pen.ShowArrowEnd(ini.GetBool(kPenSection, "PenArrowEndShow", pen.QryShowArrowEnd() != 0) ? 1 : 0);
    pen.SetArrowLength(ini.GetSFLOAT(kPenSection, "PenArrowLength", pen.GetArrowLength()));
    pen.SetArrowWidth(ini.GetSFLOAT(kPenSection, "PenArrowWidth", pen.GetArrowWidth()));
    // A missing fill colour is the default pen's colour.
    RGB8 fill = colour;
    ini.GetRGB(kFillSection, "FillColor", &fill.red, &fill.green, &fill.blue);
    if (globals != nullptr) globals->FillColor(fill);
    const short fillPattern = ini.GetINT16(kFillSection, "FillPattern", 0);
    // Fill patterns are limited to a byte in the same way, and a missing or unusable one becomes
    // 0, which means unfilled.
    POLY_SetFillPattern(fillPattern >= 0 && fillPattern <= 255 ? static_cast<unsigned char>(fillPattern) : 0);
}

// The order counts: the weight table is loaded before the labels that are read from it, and the
// marks come after both the table and the default pen. For the default pen's style and the marks
// to be set, the style manager has to exist beforehand.
void PEN_Init()
{
    PEN_LoadDefaultPen(prefsPath());
    PEN_LoadWeightTable();
    PENPAL_Create();
    PEN_SetWeightMenuItems(MENU_IdWeight, 1);
    PEN_SetPatternMenuItems(MENU_IdPattern, 1);
    SyncPenMenu(nullptr, nullptr, nullptr, PEN_SyncAll, 0);
    if (layerlist != nullptr) layerlist->SetCurFont(currentPen());
}

// Only stores function pointers, so that the layer, selection, style, palette and menu bar code
// can call in here. It runs none of them, and calling it again stores the same values.
void PEN_InstallHooks()
{
    LAYER_Hooks().penUpdateMenu = PEN_UpdateMenu;
    SELECT_Hooks().penSelectionChange = PEN_SelectionChange;
    PENSTYLE_Hooks().weightOfItem = PEN_PenMenuGetWt;
    PENSTYLE_Hooks().labelOfItem = PEN_PenMenuGetTxt;
    PENPAL_Hooks().alert = SYS_AlertDialog;
    MBAR_Upcalls().penUnitsChange = PEN_UnitsChange;
}
