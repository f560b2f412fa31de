// The dimension menu commands, their check marks, the dimension layer, the
// text sizes and the numeric entry bar of a dimension.
#include "dimensions/dimension_menus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "annotation/text_style.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "commands/quickbar.h"
#include "dimensions/arrow_size_dialog.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_standards_dialog.h"
#include "dimensions/dimension_text.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "entities/core/change_layer_dialog.h"
#include "entities/core/link_regen.h"
#include "entities/solids/solid_regen.h"
#include "platform/windows.h"
#include "display/render_options.h"
#include "entities/core/colour_table.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/pen.h"
#include "input/selection.h"
#include "input/spatial_index.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "tools/context/font_palettes.h"
#include "tools/entities/pen_commands.h"
#include "ui/dialog.h"
#include "ui/text_size_dialog.h"

RGB8 gDimColor{0, 0, 0};
RGB8 gPickedColor{0, 0, 0};
float gPickedWeight = 1.0f;

namespace {

constexpr const char* kDefaultSection = "DefaultDim";
// Undo names, dialog titles and labels (strings file).
constexpr unsigned kUndoSize = 476, kUndoChange = 477, kWeightTitle = 478, kUndoArrowSize = 479,
                   kArrowSizeTitle = 480, kLayerTitle = 482, kLayerItem = 5694, kValueLabel = 439, kUndoModifyValue = 6346,
                   kNoDimensionText = 6549;

// Items of the Dimension menu (136): the standards dialog and the arrow
// size dialog; positions 3 to 5 are the linear precision, linear tolerance
// and angular submenus.
constexpr short kStandardsItem = 1, kArrowSizeItem = 17;
constexpr int kLinearPosition = 3, kLinearTolPosition = 4, kAngularPosition = 5;
// The colour menu's picker item and the weight menu's typed-weight item.
constexpr short kPickedColourItem = 10, kTypedWeightItem = 15;
// The layer menu's layer-choice item.
constexpr short kChooseLayerItem = 3;

// Items 1 to 8 of the colour menu: colour-table entries.
constexpr long kColourEntries[8] = {0, 1, 2, 8, 4, 5, 3, 7};
// Items 8 to 14 of the Angular menu: angular tolerance types.
constexpr short kAngularTolerances[7] = {1, 2, 13, 5, 6, 7, 8};
// Items 10 to 13 of the weight menu: fixed widths 1 to 4.
constexpr short kFirstWidthItem = 10;

// The keys a standard supplies to the defaults (DIMEN_StandardInitData):
// every standard its tolerance type, placement and arrows; standards above
// 5 also their decimals and witness switches. Font, height, style, colour,
// weight and the angular keys stay the user's.
struct SuppliedKey {
    const char* key;
    bool aboveFiveOnly;
};
constexpr SuppliedKey kSuppliedKeys[] = {
    {"DimLinearTextTol", false}, {"DimTextPlacement", false}, {"DimArrowType", false},
    {"DimArrowLength", false},   {"DimArrowHeight", false},   {"DimLinearNumDec", true},
    {"DimLinearTol", true},      {"DimWitnessStart", true},   {"DimWitnessEnd", true},
};

void beep4()
{
    for (int i = 0; i < 4; ++i) SYS_Beep(7);
}

kxLineFont& currentPen() { return ENT_State().linePen; }

bool isAngular(const DimenClass* d) { return d->Kind() == DIMKIND_Angular; }

bool shownSelectedDimension(EntData* e) { return e != nullptr && e->CheckFlags() && e->m_flags.selected != 0 && DIMEN_Cast(e) != nullptr; }

// The selected, shown dimensions of the selection table, each once, in
// document order. The table holds only the selection, so this costs the
// selection's size, not the document's.
std::vector<DimenClass*> selectedDimensions()
{
    std::vector<DimenClass*> out;
    if (gSelect == nullptr || thelist == nullptr || gSelect->RecordsOfType(ENT_DIMENSION) == 0) return out;
    std::unordered_set<const EntData*> seen;
    const long n = gSelect->Count();
    for (long i = 0; i < n; ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (!shownSelectedDimension(e) || !seen.insert(e).second) continue;
        out.push_back(DIMEN_Cast(e));
    }
    if (out.size() > 1) {
        std::vector<EntData*> order(out.begin(), out.end());
        SPATIAL_IndexFor(thelist)->SortInDocumentOrder(&order);
        for (size_t i = 0; i < order.size(); ++i) out[i] = DIMEN_Cast(order[i]);
    }
    return out;
}

// ---- preferences ----

std::string prefsPath() { return FILE_BuildIniFile(2, 0); }

template <typename Write>
void writeDefault(Write write)
{
    const std::string path = prefsPath();
    if (path.empty()) return;
    IniFile ini(path, true);
    write(ini, kDefaultSection);
}

void writeKey(const char* key)
{
    const DimenStruct& d = gDimenData;
    writeDefault([&](IniFile& ini, const char* s) {
        const std::string k = key;
        if (k == "DimArrowType") ini.PutUINT16(s, key, static_cast<unsigned short>(d.arrowType));
        else if (k == "DimTextPlacement") ini.PutUINT16(s, key, d.textPlacement);
        else if (k == "DimColor") {
            const RGB8 c = gDimColor;
            ini.PutRGB(s, key, c.red, c.green, c.blue);
        } else if (k == "DimLinearTextTol") ini.PutUINT16(s, key, static_cast<unsigned short>(d.toleranceType));
        else if (k == "DimLinearNumDec") ini.PutUINT16(s, key, static_cast<unsigned short>(d.dimNumDecimals));
        else if (k == "DimLinearTol") ini.PutUINT16(s, key, static_cast<unsigned short>(d.tolNumDecimals));
        else if (k == "DimFontType") {
            char family[65] = "";
            TEXT_GetFamilyName(d.font, family, static_cast<short>(sizeof family));
            ini.PutStr(s, key, family);
        } else if (k == "DimFontHeight") ini.PutDFLOAT(s, key, d.textHeight);
        else if (k == "DimFontStyle") ini.PutINT16(s, key, d.style);
        else if (k == "DimWitnessStart") ini.PutBool(s, key, d.witnessStart != 0);
        else if (k == "DimWitnessEnd") ini.PutBool(s, key, d.witnessEnd != 0);
        else if (k == "DimWeight") ini.PutSFLOAT(s, key, currentPen().GetWidth());
        else if (k == "DimAngularTextTol") ini.PutUINT16(s, key, static_cast<unsigned short>(gAngularTextTolType));
        else if (k == "DimAngularNumDec") ini.PutUINT16(s, key, static_cast<unsigned short>(gAngularNumDec));
        else if (k == "DimAngularTol") ini.PutUINT16(s, key, static_cast<unsigned short>(gDimAngularTol));
        else if (k == "DimArrowLength") ini.PutDFLOAT(s, key, d.arrowWidth);
        else if (k == "DimArrowHeight") ini.PutDFLOAT(s, key, d.arrowHeight);
    });
}

// The defaults take a standard: the keys it supplies go, the rest stay, and
// the standard's label is written.
void writeStandard(unsigned short id)
{
    writeDefault([&](IniFile& ini, const char* s) {
        for (const SuppliedKey& k : kSuppliedKeys)
            if (DIMEN_StandardSuppliesKey(id, k.key)) ini.PurgeEntry(s, k.key);
        ini.PutStr(s, "DimStandard", gDimenData.stdLabel);
    });
}

// ---- menu items ----

// The submenus a refresh of the marks has found so far: a search from the
// bar's root walks every menu of the bar, and one refresh asks for the same
// dozen menus a hundred times. Only a refresh holds one (it builds items, not
// menus), so a menu rebuilt between refreshes is always found again.
struct MenuLookup {
    std::vector<std::pair<unsigned, qozMenu*>> found;
};
MenuLookup* refreshLookup = nullptr;

qozMenu* menuOf(unsigned menuId)
{
    if (menuBar == nullptr) return nullptr;
    if (refreshLookup != nullptr)
        for (const auto& [id, menu] : refreshLookup->found)
            if (id == menuId) return menu;
    qozMenu* menu = menuBar->Menu()->FindMenu(menuId);
    if (refreshLookup != nullptr) refreshLookup->found.emplace_back(menuId, menu);
    return menu;
}

// Holds a lookup for the length of one refresh.
class RefreshLookup {
public:
    RefreshLookup() { refreshLookup = &lookup; }
    ~RefreshLookup() { refreshLookup = nullptr; }
    RefreshLookup(const RefreshLookup&) = delete;
    RefreshLookup& operator=(const RefreshLookup&) = delete;

private:
    MenuLookup lookup;
};

qozMenuItem* itemOf(unsigned menuId, unsigned item)
{
    qozMenu* m = menuOf(menuId);
    return m != nullptr && item >= 1 && item <= 255 ? m->FindItem(MENU_CommandNumber(menuId, item)) : nullptr;
}

void check(unsigned menuId, unsigned item, bool on)
{
    if (qozMenuItem* it = itemOf(menuId, item)) it->SetChecked(on ? 1 : 0);
}

void clearMarks(unsigned menuId)
{
    qozMenu* m = menuOf(menuId);
    if (m == nullptr) return;
    for (long p = 1; p <= m->EntryCount(); ++p)
        if (qozMenuItem* it = m->ItemAt(static_cast<int>(p))) it->SetChecked(0);
}

// Checks the items first..last whose value (item - first + base) equals
// `value`, and unchecks the others.
void checkRun(unsigned menuId, unsigned first, unsigned last, int base, int value)
{
    for (unsigned item = first; item <= last; ++item) check(menuId, item, static_cast<int>(item - first) + base == value);
}

// ---- the changes ----

// The tolerance signs when a selected dimension's tolerance type changes
// through the linear menu: type 4 keeps the lower tolerance as a positive
// magnitude.
void adjustToleranceSigns(DimenClass& d, short from, short to)
{
    const double up = d.TolUpper(), low = d.TolLower();
    if (from == to) return;
    if (from == 3 && to == 4) {
        d.TolUpper(std::fabs(up));
        d.TolLower(std::fabs(low));
    } else if (from == 4 && to == 3) {
        d.TolUpper(std::fabs(up));
        d.TolLower(-std::fabs(low));
    } else if (from == 4) {
        if (up >= 0 && low >= 0) d.TolLower(-low);
    } else if (to == 4 && (from == 5 || from == 6)) {
        if (up >= 0 && low <= 0) d.TolLower(-low);
    } else if (to == 4) {
        d.TolLower(-low);
    }
}

float weightOfItem(short item)
{
    if (item >= 1 && item <= 8) return -PEN_PenMenuGetWt(item);
    if (item >= kFirstWidthItem + 1 && item <= kFirstWidthItem + 3) return static_cast<float>(item - kFirstWidthItem + 1);
    if (item == kTypedWeightItem) return gPickedWeight;
    return 1.0f;
}

// Whether the command changes this dimension: the linear commands leave
// angular dimensions alone and the angular ones every other kind.
bool applies(short menu, short item, const DimenClass& d)
{
    switch (menu) {
    case MENU_IdLinear:
        if (isAngular(&d)) return false;
        return item <= 7 || (item >= 9 && item <= 16 && !DIMEN_IsSectionKind(d.Kind()));
    case MENU_IdDimLinearTol: return !isAngular(&d) && item >= 1 && item <= 7;
    case MENU_IdDimAngular: return isAngular(&d) && (item <= 6 || DIMEN_AngularToleranceOfItem(item) != 0);
    case MENU_IdDimAngularTol: return isAngular(&d) && item >= 1 && item <= 6;
    case MENU_IdDimArrowheads: return item >= 1 && item <= 11;
    case MENU_IdDimText: return item >= 1 && item <= 4;
    case MENU_IdDimStandards: return item >= 1 && item <= 9998;
    case MENU_IdDimLayer: return false;
    default: return true;
    }
}

void changeDimension(short menu, short item, DimenClass& d)
{
    DimenStruct& s = d.Settings();
    switch (menu) {
    case MENU_IdDimArrowheads: d.ArrowType(static_cast<unsigned char>(item)); break;
    case MENU_IdDimText: d.TextPlacement(static_cast<unsigned char>(item)); break;
    case MENU_IdDimColour: d.m_flags.pen.SetRGB(ItemColorToRGB(item)); break;
    case MENU_IdLinear:
        if (item <= 7) {
            d.DimNumDecimals(static_cast<short>(item - 1));
        } else {
            const short type = static_cast<short>(item - 8);
            adjustToleranceSigns(d, d.ToleranceType(), type);
            d.ToleranceType(type);
        }
        break;
    case MENU_IdDimLinearTol: d.TolNumDecimals(static_cast<short>(item - 1)); break;
    case MENU_IdDimFont: d.SetFont(TEXT_MenuIdToFontType(item)); break;
    case MENU_IdDimStyle: d.SetStyle(TEXT_SetStyleBits(item, d.GetStyle())); break;
    case MENU_IdWitness:
        if (item == 1) d.WitnessStart(d.WitnessStart() != 0 ? 0 : 1);
        else d.WitnessEnd(d.WitnessEnd() != 0 ? 0 : 1);
        break;
    case MENU_IdDimStandards: {
        // The dimension line keeps its offset from the measured points, and
        // the dimension its tolerance kind.
        const double offset = d.FirstOffset(1);
        const short tolerance = d.ToleranceType();
        DIMEN_StandardInitData(&s, static_cast<unsigned short>(item), 0);
        d.SetScaleWithText((s.dimFlags & DIMFLAG_ScaleWithText) != 0 ? 1 : 0);
        d.FirstOffset(offset, 1);
        d.ToleranceType(tolerance);
        break;
    }
    case MENU_IdDimWeight: d.m_flags.pen.SetWidth(weightOfItem(item)); break;
    case MENU_IdDimAngular:
        if (item <= 6) d.DimNumDecimals(static_cast<short>(item - 1));
        else d.ToleranceType(DIMEN_AngularToleranceOfItem(item));
        break;
    case MENU_IdDimAngularTol: d.TolNumDecimals(static_cast<short>(item - 1)); break;
    default: break;
    }
}

void changeDefaults(short menu, short item)
{
    DimenStruct& s = gDimenData;
    switch (menu) {
    case MENU_IdDimArrowheads:
        if (item < 1 || item > 11) return;
        s.arrowType = item;
        writeKey("DimArrowType");
        break;
    case MENU_IdDimText:
        if (item < 1 || item > 4) return;
        s.textPlacement = static_cast<uint8_t>(item);
        writeKey("DimTextPlacement");
        break;
    case MENU_IdDimColour:
        gDimColor = ItemColorToRGB(item);
        writeKey("DimColor");
        break;
    case MENU_IdLinear:
        if (item <= 7) {
            s.dimNumDecimals = static_cast<int16_t>(item - 1);
            writeKey("DimLinearNumDec");
        } else if (item >= 9 && item <= 16) {
            s.toleranceType = static_cast<int16_t>(item - 8);
            s.tolLower = s.toleranceType == 4 ? 0.001 : -0.001;
            writeKey("DimLinearTextTol");
        }
        break;
    case MENU_IdDimLinearTol:
        if (item < 1 || item > 7) return;
        s.tolNumDecimals = static_cast<int16_t>(item - 1);
        writeKey("DimLinearTol");
        break;
    case MENU_IdDimFont:
        s.font = TEXT_MenuIdToFontType(item);
        writeKey("DimFontType");
        break;
    case MENU_IdDimStyle:
        s.style = static_cast<uint8_t>(TEXT_SetStyleBits(item, s.style));
        writeKey("DimFontStyle");
        break;
    case MENU_IdWitness:
        if (item == 1) {
            s.witnessStart = s.witnessStart != 0 ? 0 : 1;
            writeKey("DimWitnessStart");
        } else {
            s.witnessEnd = s.witnessEnd != 0 ? 0 : 1;
            writeKey("DimWitnessEnd");
        }
        break;
    case MENU_IdDimStandards: {
        if (item > 9998 || item < 1) return;
        const auto id = static_cast<unsigned short>(item);
        DIMEN_StandardInitData(&s, id, 0);
        if (gDimStdDefs != nullptr && gDimStdDefs->Data(id, nullptr) != nullptr) writeStandard(id);
        break;
    }
    case MENU_IdDimWeight:
        currentPen().SetWidth(weightOfItem(item));
        writeKey("DimWeight");
        break;
    case MENU_IdDimAngular:
        if (item <= 6) {
            gAngularNumDec = static_cast<short>(item - 1);
            writeKey("DimAngularNumDec");
        } else if (const short type = DIMEN_AngularToleranceOfItem(item); type != 0) {
            gAngularTextTolType = type;
            writeKey("DimAngularTextTol");
        }
        break;
    case MENU_IdDimAngularTol:
        // Kept like the other angular defaults, so that it outlives the run.
        if (item < 1 || item > 6) return;
        gDimAngularTol = static_cast<short>(item - 1);
        writeKey("DimAngularTol");
        break;
    default: break;
    }
}

// Applies `change` to every selected dimension that `pred` admits, as one
// undo command named by `undoName`, inside a selection-change bracket; no
// command when none is admitted. The number changed.
template <typename Pred, typename Change>
long changeSelected(unsigned undoName, Pred pred, Change change)
{
    std::vector<DimenClass*> dims = selectedDimensions();
    dims.erase(std::remove_if(dims.begin(), dims.end(), [&](DimenClass* d) { return !pred(*d); }), dims.end());
    if (dims.empty()) return 0;
    ENTSEL_NotifySelect(1);
    if (undo != nullptr) undo->InitList(ISTR_Text(undoName).c_str(), 1);
    for (DimenClass* d : dims) {
        d->Undo(UNDO_MISC_DATA, 0);
        d->DrawAllWindows(0);
        change(*d);
        d->Regen();
        d->DrawAllWindows(1);
    }
    if (undo != nullptr) undo->CloseList();
    ENTSEL_NotifySelect(2);
    return static_cast<long>(dims.size());
}

bool anythingSelected() { return ENTSEL_GetFlagCount(0) > 0; }

// A selection that no dimension of it takes the command from: said on the
// prompt line, since neither the selection nor the defaults change.
void sayNoDimensionTakesIt()
{
    SYS_Beep(7);
    DLGC_PromptMessage(4, 0, ISTR_Text(kNoDimensionText).c_str());
}

void fontsChanged()
{
    MBAR_UpdateFontMenu(MENU_IdDimFont);
    MBAR_UpdateFontMenu(MENU_IdFont);
}

// The standards dialog on a copy of the defaults or of the first selected
// dimension's settings (a copy never carries text items).
void standardsDialog()
{
    DimenClass* first = dimen_FindFirstSelectedDimEnt(nullptr);
    DimenStruct settings = first != nullptr ? first->Settings() : gDimenData;
    qozDimensionStdDlgC dialog(settings, 0, 1);
    dialog.Manage();
}

void arrowSizeDialog()
{
    std::vector<DimenClass*> dims = anythingSelected() ? selectedDimensions() : std::vector<DimenClass*>{};
    if (anythingSelected() && dims.empty()) {
        sayNoDimensionTakesIt();
        return;
    }
    kxLineFont pen = currentPen();
    if (!dims.empty()) {
        const DimenClass* last = dims.back();
        pen.SetArrowLength(static_cast<float>(last->ArrowWidth(0)));
        pen.SetArrowWidth(static_cast<float>(last->ArrowHeight(0)));
    } else {
        pen.SetArrowLength(static_cast<float>(gDimenData.arrowWidth));
        pen.SetArrowWidth(static_cast<float>(gDimenData.arrowHeight));
    }
    if (!DIMEN_ArrowSizeDialog(pen, ISTR_Text(kArrowSizeTitle).c_str())) return;
    if (!dims.empty()) {
        changeSelected(kUndoArrowSize, [](const DimenClass&) { return true; }, [&pen](DimenClass& d) {
            d.ArrowWidth(pen.GetArrowLength(), 0);
            d.ArrowHeight(pen.GetArrowWidth(), 0);
        });
        return;
    }
    currentPen() = pen;
    gDimenData.arrowWidth = pen.GetArrowLength();
    gDimenData.arrowHeight = pen.GetArrowWidth();
    writeKey("DimArrowLength");
    writeKey("DimArrowHeight");
}

// ---- check marks ----

// The item of the weight menu that a pen width checks.
int weightStands(float width)
{
    if (width <= 0.0f)
        for (short item = 1; item <= 8; ++item)
            if (PEN_PenMenuItemIsWt(item, -width)) return item;
    for (int w = 1; w <= 4; ++w)
        if (std::fabs(width - static_cast<float>(w)) <= 1e-4f) return 100 + w;
    return MENU_StandsOther;
}

int colourStands(const RGB8& c)
{
    if (rgbTable == nullptr) return MENU_StandsAbsentColour;
    const long index = rgbTable->RGBToIndex(c, -1, 0);
    return index >= 0 ? static_cast<int>(index) : MENU_StandsAbsentColour;
}

// What the standards menu listed last, so that it is rebuilt only when the
// table or the menu changed.
struct ListedStandards {
    const qozMenu* menu = nullptr;
    std::vector<DimStandardEntry> entries;
};
ListedStandards& listed()
{
    static ListedStandards l;
    return l;
}

// The linear menu's form last built: 0 decimal, 1 fractional, -1 not yet.
short& linearForm()
{
    static short form = -1;
    return form;
}
const qozMenu* linearMenuBuilt = nullptr;

void checkStandards(const DimenStruct& linear)
{
    qozMenu* m = menuOf(MENU_IdDimStandards);
    if (m == nullptr) return;
    unsigned matched = 0;
    if (gDimStdDefs != nullptr)
        for (long i = 0; i < gDimStdDefs->Count() && matched == 0; ++i)
            if (const DimStdDefItem* e = gDimStdDefs->Data(i); e != nullptr && DIMEN_StandardCompare(linear, e->data))
                matched = e->data.dimStandard;
    bool marked = false;
    for (long p = 1; p <= m->EntryCount(); ++p) {
        qozMenuItem* it = m->ItemAt(static_cast<int>(p));
        if (it == nullptr || it->Cmd() == 0) continue;
        bool on = false;
        if (it->Cmd() == MENU_DimCustomStandardCommand) on = matched == 0;
        else if (!marked && matched != 0 && it->Value2() == matched) on = marked = true;
        it->SetChecked(on ? 1 : 0);
    }
}

}  // namespace

// ---- tables ----

short DIMEN_AngularToleranceOfItem(short item)
{
    return item >= 8 && item <= 14 ? kAngularTolerances[item - 8] : 0;
}

short DIMEN_ItemOfAngularTolerance(short type)
{
    for (short i = 0; i < 7; ++i)
        if (kAngularTolerances[i] == type) return static_cast<short>(i + 8);
    return 0;
}

bool DIMEN_StandardSuppliesKey(unsigned short standard, const char* key)
{
    if (key == nullptr) return false;
    for (const SuppliedKey& k : kSuppliedKeys)
        if (std::strcmp(k.key, key) == 0) return !k.aboveFiveOnly || standard > 5;
    return false;
}

RGB8 ItemColorToRGB(short item)
{
    if (item == kPickedColourItem) return gPickedColor;
    const long index = item >= 1 && item <= 8 ? kColourEntries[item - 1] : 0;
    short ok = 0;
    if (rgbTable != nullptr) return rgbTable->IndexToRGB(index, &ok);
    return RGB8{};
}

// ---- commands ----

void DIMEN_PopUp(short menu, short item)
{
    if (globals != nullptr) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    switch (menu) {
    case MENU_IdDimFont:
        if (item == MENU_FontDialogItem) {
            DLG_SelectDimFont(gSelect);
            return;
        }
        break;
    case MENU_IdDimension:
        if (item == kStandardsItem) standardsDialog();
        else if (item == kArrowSizeItem) arrowSizeDialog();
        return;
    case MENU_IdDimSize:
        menu_DimSizes(item);
        DIMEN_SetMenus();
        return;
    case MENU_IdDimArrowheads:
    case MENU_IdDimText:
    case MENU_IdDimColour:
    case MENU_IdLinear:
    case MENU_IdDimLinearTol:
    case MENU_IdDimStyle:
    case MENU_IdWitness:
    case MENU_IdDimStandards:
    case MENU_IdDimWeight:
    case MENU_IdDimLayer:
    case MENU_IdDimAngular:
    case MENU_IdDimAngularTol: break;
    default: beep4(); return;
    }
    DimMenuChange(menu, item);
    DIMEN_SetMenus();
}

void DimMenuChange(short menu, short item)
{
    if (menu == MENU_IdDimColour && item == kPickedColourItem) {
        DimenClass* first = dimen_FindFirstSelectedDimEnt(nullptr);
        RGB8 colour = first != nullptr ? first->m_flags.pen.GetRGB() : gDimColor;
        short index = -1;
        if (G2D_PickColor(&index, &colour, 0, nullptr) == 0) return;
        gPickedColor = colour;
    } else if (menu == MENU_IdDimWeight && item == kTypedWeightItem) {
        DimenClass* first = dimen_FindFirstSelectedDimEnt(nullptr);
        float weight = first != nullptr ? first->m_flags.pen.GetWidth() : currentPen().GetWidth();
        char symbol[32] = "";
        UNIT_GetSymbol(UNIT_GetDefUnits(), 2, symbol, sizeof symbol, 0);
        if (DLG_FontSize(&weight, symbol, ISTR_Text(kWeightTitle).c_str()) == 0) return;
        gPickedWeight = weight;
    }
    // The dimension layer belongs to the document, whatever is selected;
    // the current layer's item asks for another as the choice item does.
    if (menu == MENU_IdDimLayer) {
        if (item == kChooseLayerItem || item == 1) menu_DimLayer();
        return;
    }
    if (anythingSelected()) {
        // A selection without a dimension changes neither dimensions nor
        // the defaults.
        if (changeSelected(kUndoChange, [menu, item](const DimenClass& d) { return applies(menu, item, d); },
                           [menu, item](DimenClass& d) { changeDimension(menu, item, d); }) == 0)
            sayNoDimensionTakesIt();
    } else {
        changeDefaults(menu, item);
    }
    if (menu == MENU_IdDimFont) fontsChanged();
}

void menu_DimSizes(short item)
{
    const bool selection = anythingSelected();
    std::vector<DimenClass*> dims = selection ? selectedDimensions() : std::vector<DimenClass*>{};
    if (selection && dims.empty()) {
        sayNoDimensionTakesIt();
        return;
    }
    double height = !dims.empty() ? dims.front()->TextHeight(0) : gDimenData.textHeight;
    short pixels = 0;
    if (TEXT_MenuItemToSize(item, &pixels, &height) != 1) return;
    if (!selection) {
        gDimenData.textHeight = height;
        writeKey("DimFontHeight");
        return;
    }
    bool scales = false;
    changeSelected(kUndoSize, [](const DimenClass&) { return true; }, [&](DimenClass& d) {
        d.TextHeight(height, 0);
        scales = scales || d.GetScaleWithText() != 0;
    });
    if (scales && LAYER_Hooks().entEditUpdate != nullptr) LAYER_Hooks().entEditUpdate(1);
}

void menu_DimLayer()
{
    if (layerlist == nullptr) return;
    uint16_t layer = layerlist->GetDimLayer();
    if (!DLG_LayerChange(ISTR_Text(kLayerTitle).c_str(), &layer)) return;
    layerlist->SetDimLayer(layer);
    if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(1);
    qozMenu* m = menuOf(MENU_IdDimLayer);
    if (m == nullptr || menuBar == nullptr) return;
    menuBar->DeleteToEnd(MENU_IdDimLayer, 1);
    char name[256] = "";
    layerlist->GetName(layer, name, sizeof name);
    auto* current = new qozMenuItem(name, MENU_CommandNumber(MENU_IdDimLayer, 1), 0, 0, menu_action, MENU_IdDimLayer, 1);
    m->AddItem(current);
    current->SetChecked(1);
    m->AddSeparatorItem();
    const std::string choose = ISTR_Text(kLayerItem);
    m->AddItem(new qozMenuItem(choose.c_str(), MENU_CommandNumber(MENU_IdDimLayer, kChooseLayerItem), 0, 0, menu_action,
                               MENU_IdDimLayer, kChooseLayerItem));
}

// ---- check marks ----

DimenClass* dimen_FindFirstSelectedDimEnt(DimenClass** angular)
{
    if (angular != nullptr) *angular = nullptr;
    if (gSelect == nullptr || thelist == nullptr || gSelect->RecordsOfType(ENT_DIMENSION) == 0) return nullptr;
    // The first of each kind in document order: the candidates come from
    // the selection table, and only they are ordered.
    DimenClass* firstLinear = nullptr;
    DimenClass* firstAngular = nullptr;
    SpatialIndex* index = nullptr;
    auto earlier = [&](DimenClass* a, DimenClass* b) {
        if (index == nullptr) index = SPATIAL_IndexFor(thelist);
        std::vector<EntData*> two{b, a};
        index->SortInDocumentOrder(&two);
        return two.front() == a;
    };
    const long n = gSelect->Count();
    for (long i = 0; i < n; ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (!shownSelectedDimension(e)) continue;
        DimenClass* d = DIMEN_Cast(e);
        DimenClass*& slot = isAngular(d) ? firstAngular : firstLinear;
        if (slot == nullptr) slot = d;
        else if (slot != d && earlier(d, slot)) slot = d;
    }
    if (angular != nullptr) *angular = firstAngular;
    return firstLinear != nullptr ? firstLinear : firstAngular;
}

void DIMEN_LoadUserStdMenu()
{
    const qozMenu* m = menuOf(MENU_IdDimStandards);
    if (m == nullptr) return;
    std::vector<DimStandardEntry> entries;
    if (gDimStdDefs != nullptr) {
        entries.reserve(static_cast<size_t>(gDimStdDefs->Count()));
        for (long i = 0; i < gDimStdDefs->Count(); ++i)
            if (DimStdDefItem* e = gDimStdDefs->Data(i)) {
                char label[DIMEN_StdLabelRoom] = "";
                e->data.GetDimStdLabel(label, sizeof label);
                entries.push_back(DimStandardEntry{e->data.dimStandard, label});
            }
    }
    ListedStandards& last = listed();
    const auto same = [](const DimStandardEntry& a, const DimStandardEntry& b) { return a.id == b.id && a.name == b.name; };
    if (last.menu == m && std::equal(entries.begin(), entries.end(), last.entries.begin(), last.entries.end(), same))
        return;
    MBAR_SetDimStandards(entries);
    last.menu = m;
    last.entries = std::move(entries);
}

void DIMEN_SetMenus()
{
    // The viewer edition changes no dimension: its menus are left alone.
    if (rtiMgr == rtiShare) return;
    DIMEN_LoadUserStdMenu();
    DimenStruct angular = gDimenData;
    angular.dimNumDecimals = gAngularNumDec;
    angular.toleranceType = gAngularTextTolType;
    angular.tolNumDecimals = gDimAngularTol;
    DimenClass* firstAngular = nullptr;
    DimenClass* first = dimen_FindFirstSelectedDimEnt(&firstAngular);
    if (first == nullptr) {
        dimen_SetMenu(nullptr, gDimenData, angular, currentPen(), 1, 1);
        return;
    }
    if (firstAngular != nullptr) angular = firstAngular->Settings();
    dimen_SetMenu(first, first->Settings(), angular, first->m_flags.pen, isAngular(first) ? 0 : 1,
                  firstAngular != nullptr ? 1 : 0);
}

void dimen_SetMenu(DimenClass* dim, const DimenStruct& linear, const DimenStruct& angular, const kxLineFont& pen,
                   short enableLinear, short enableAngular)
{
    if (menuBar == nullptr) return;
    const RefreshLookup lookup;
    // Font, size and style, and the dimension font palette with them.
    clearMarks(MENU_IdDimFont);
    clearMarks(MENU_IdDimSize);
    clearMarks(MENU_IdDimStyle);
    const short fontItem = TEXT_FontTypeToMenuId(linear.font);
    check(MENU_IdDimFont, static_cast<unsigned>(fontItem), true);
    const double height = dim != nullptr ? dim->TextHeight(0) : linear.textHeight;
    short pointItem = 0;
    const short sizeItem = TEXT_GetSizeItem(height, &pointItem);
    if (pointItem != 0) {
        check(MENU_IdDimSize, static_cast<unsigned>(pointItem), true);
        if (sizeItem != 17) check(MENU_IdDimSize, static_cast<unsigned>(sizeItem), true);
    } else {
        check(MENU_IdDimSize, static_cast<unsigned>(sizeItem), true);
    }
    check(MENU_IdDimStyle, 1, linear.style == 0);
    check(MENU_IdDimStyle, 2, (linear.style & 1) != 0);
    check(MENU_IdDimStyle, 3, (linear.style & 2) != 0);
    check(MENU_IdDimStyle, 4, (linear.style & 4) != 0);
    DLG_SelectDimFontUpdate(1, static_cast<unsigned>(fontItem));
    DLG_SelectDimFontUpdate(2, static_cast<unsigned>(pointItem));
    DLG_SelectDimFontUpdate(3, linear.style);

    MBAR_CheckGroup(MENU_IdDimText, MENU_GroupFormat, linear.textPlacement);

    // Angular menus.
    if (qozMenu* dimension = menuOf(MENU_IdDimension)) {
        dimension->SetEnabled(kAngularPosition, enableAngular);
        dimension->SetEnabled(kLinearPosition, enableLinear);
        dimension->SetEnabled(kLinearTolPosition, enableLinear);
    }
    checkRun(MENU_IdDimAngular, 1, 6, 0, angular.dimNumDecimals);
    const short angularItem = DIMEN_ItemOfAngularTolerance(angular.toleranceType);
    for (short item = 8; item <= 14; ++item) check(MENU_IdDimAngular, static_cast<unsigned>(item), item == angularItem);
    checkRun(MENU_IdDimAngularTol, 1, 6, 0, angular.tolNumDecimals);

    // Linear menus; the precision menu is rebuilt only when its form changes.
    if (enableLinear != 0) {
        const short fractional =
            linear.IsStackedFraction() || linear.IsInlineFraction() || linear.toleranceType == 9 || linear.toleranceType == 10
                ? 1
                : 0;
        qozMenu* linearMenu = menuOf(MENU_IdLinear);
        if (linearMenu != nullptr && (fractional != linearForm() || linearMenu != linearMenuBuilt)) {
            menuBar->DeleteToEnd(MENU_IdLinear, 1);
            MBAR_SetLinear(linearMenu, fractional);
            // Whatever the rebuilt rows hold is looked up afresh.
            if (refreshLookup != nullptr) refreshLookup->found.clear();
            linearForm() = fractional;
            linearMenuBuilt = linearMenu;
        }
        checkRun(MENU_IdLinear, 9, 16, 1, linear.toleranceType);
        checkRun(MENU_IdLinear, 1, 7, 0, linear.dimNumDecimals);
        checkRun(MENU_IdDimLinearTol, 1, 6, 0, linear.tolNumDecimals);
    }

    checkStandards(linear);
    MBAR_CheckGroup(MENU_IdDimColour, MENU_GroupColour, colourStands(pen.GetRGB()));
    MBAR_CheckGroup(MENU_IdDimWeight, MENU_GroupWeight, weightStands(pen.GetWidth()));
    MBAR_CheckGroup(MENU_IdDimArrowheads, MENU_GroupArrowhead, linear.arrowType);
    check(MENU_IdWitness, 1, linear.witnessStart != 0);
    check(MENU_IdWitness, 2, linear.witnessEnd != 0);
}

// ---- the numeric entry bar ----

namespace {

// Whether a typed value drives what the dimension measures: only a driving
// dimension of a sketch does. A reference dimension, in a sketch or not,
// shows what it measures and nothing else.
bool drivesItsGeometry(DimenClass* dim)
{
    const auto sketchOf = DIMEN_Hooks().sketchSurfaceOf;
    return dim != nullptr && (dim->Settings().dimFlags & DIMFLAG_Driving) != 0 && sketchOf != nullptr &&
           sketchOf(dim) != nullptr;
}

}  // namespace

void QBLoadDimensionValue(DimenClass* dim)
{
    // The label, then the text field's first text (set below).
    char labels[2][255] = {};
    std::snprintf(labels[0], sizeof labels[0], "%s", ISTR_Text(kValueLabel).c_str());
    const double values[1] = {0};
    const unsigned char types[1] = {QBAR_Text};
    QBAR_Load(1, labels, values, types);
    char text[DIMEN_TextRoom] = "0.0";
    if (dim != nullptr) {
        text[0] = 0;
        if (DIMEN_Hooks().equationOf == nullptr || DIMEN_Hooks().equationOf(dim, text) == 0) dim->GetText(text);
        text[254] = 0;
    }
    if (gQBar != nullptr) gQBar->SetValue(0, text);
}

void DIMEN_Quickbar(EntData* ent)
{
    if (ent == nullptr) {
        QBLoadDimensionValue(nullptr);
        QBAR_Activate(QBDimensionValue, 1);
        return;
    }
    DimenClass* dim = DIMEN_Cast(ent);
    if (dim == nullptr) return;
    QBLoadDimensionValue(dim);
    // Only a sketch's driving dimension takes a value: any other one shows
    // its value in a field that takes nothing, so that no typed value can
    // change its text away from what it measures.
    if (drivesItsGeometry(dim)) {
        QBAR_Activate(QBDimensionValue, 1);
    } else {
        const int valueField[1] = {0};
        QBAR_Activate(QBDimensionValue, valueField, 1, 1);
    }
    QBAR_Hilite(ent);
}

void QBDimensionValue(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    if (texts == nullptr || live != 0) return;
    DimenClass* dim = DIMEN_Cast(QBAR_ModifyEnt(1));
    if (dim == nullptr || !drivesItsGeometry(dim)) return;
    char typed[255];
    std::memcpy(typed, texts[0], sizeof typed);
    typed[254] = 0;
    const short window = globals != nullptr ? globals->curWindowId : -1;
    if (window >= 0) SYS_2DWinClip(window, -1, -1, -1, -1);
    dim->DrawAllWindows(5);
    // The old value is one command, closed before the change, so that a
    // change the document cannot follow is taken back by undoing it.
    if (undo != nullptr) undo->InitList(ISTR_Text(kUndoModifyValue).c_str(), 1);
    dim->Undo(UNDO_MISC_DATA, 0);
    if (undo != nullptr) undo->CloseList();
    dim->SetText(typed);
    const short regenerated = dim->Regen();
    dim->DrawAllWindows(5);
    const DimensionHooks& h = DIMEN_Hooks();
    short ok = regenerated != 0 ? (h.updateVarFromDim != nullptr ? h.updateVarFromDim(dim) : 1) : 0;
    EntData* sketch = h.sketchSurfaceOf != nullptr ? h.sketchSurfaceOf(dim) : nullptr;
    if (sketch != nullptr && ok != 0) {
        const SolidSketchRegenerator regen = SOLID_SketchRegenerator();
        if (regen != nullptr && regen(sketch) == 0) {
            UNDO_UndoCmd(1);
        } else if (PREFS_AutoRegen()) {
            if (h.updateAllSketches != nullptr) h.updateAllSketches(dim);
            ok = LINKUIO_RegenAll(0);
            if (window >= 0) SYS_2DWinClip(window, -1, -1, -1, -1);
            if (curview != nullptr)
                curview->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
            if (ok == 0) UNDO_UndoCmd(1);
        }
    } else if (ok == 0) {
        UNDO_UndoCmd(1);
    }
    if (WINDOW_Hooks().equationUpdate != nullptr) WINDOW_Hooks().equationUpdate(1);
}
