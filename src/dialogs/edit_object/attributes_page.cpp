// The attributes page of the object editing dialog: what every object has,
// merged over the selection, and written back only where the user changed it.
#include "dialogs/edit_object/attributes_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/layer_manager.h"
#include "document/undo.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/plane_surface.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/g2d.h"
#include "sketch/sketch_bookkeeping.h"
#include "tools/entities/pen_commands.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kNameLabel = 2128;
constexpr unsigned kResolutionLabel = 2111;
// The order must match kResolutionOfItem and itemOfResolution below, which translate between these
// items and the stored values.
constexpr unsigned kResolutionItems[] = {2106, 2107, 2108, 2109, 2110};
constexpr unsigned kColourLabel = 2336;
constexpr unsigned kShowPointsLabel = 2337;
constexpr unsigned kShowPointsItems[] = {2319, 2322};
constexpr unsigned kLayerLabel = 2112;
constexpr unsigned kPatternLabelText = 2340;
constexpr unsigned kWeightLabelText = 2341;
constexpr unsigned kStartArrowLabelText = 2342;
constexpr unsigned kEndArrowLabelText = 2343;
// Items 0 to 7 as MapArrow returns them and UnmapArrow takes them. A new arrow needs its place
// here and in both of those.
constexpr unsigned kArrowItems[] = {2344, 2345, 2346, 2347, 2348, 2349, 2350, 2351};
constexpr unsigned kLockedText = 2352;
constexpr unsigned kIgnoreScaleText = 2353;
constexpr unsigned kWholeWidthText = 2354;
constexpr unsigned kOtherColourText = 2355;
constexpr unsigned kPlaneScaleText = 2294;
constexpr unsigned kPlaneFixedItem = 3691;
constexpr unsigned kPlaneFitItem = 5772;
constexpr unsigned kSectionColourText = 5949;
constexpr unsigned kSectionSolidItem = 5841;
constexpr unsigned kSectionPenItem = 5842;
constexpr unsigned kUseAsCPText = 4925;
constexpr unsigned kSelectedOnlyText = 2701;

constexpr unsigned kDropDown = 0x10000000;
constexpr unsigned kDropDownWithData = 0x10000004;
constexpr unsigned kCheckBox = 0x10000001;
// Room for 80 characters and the closing null.
constexpr int kNameLength = 81;
// Put by Manage into a pen field whose values differ over the selection. It lies outside the arrow
// items 0 to 7.
constexpr unsigned char kNoChoice = 99;

// The resolution by its item, and the item of a stored resolution.
constexpr unsigned char kResolutionOfItem[] = {4, 5, 3, 2, 1};
// The inverse of the table above: a stored 3 shows item 2, and kResolutionOfItem[2] is 3 again. A
// stored 0 shows item 0, which stands for 4. It stays 0 unless the user picks another item,
// because listChanged compares items and not values.
unsigned itemOfResolution(unsigned char r)
{
    switch (r) {
    case 1: return 4;
    case 2: return 3;
    case 3: return 2;
    case 5: return 1;
    default: return 0; // 4, and 0 which has no item of its own
    }
}

std::string text(unsigned n) { return ISTR_Text(n); }

// The type is tested before the cast, and a cast that gives null also counts as no section plane,
// so callers may use SURF_CastPlane on the same object without another test.
bool isSectionPlane(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_SURFACE && e->m_flags.subType == PSURF_PLANE &&
           SURF_CastPlane(e) != nullptr;
}

bool sameColour(const RGB8& a, const RGB8& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// A name record of the undo list: the object and the name it had. Undo and
// redo each swap that name with the object's own, so one record serves both.
struct NameRecord {
    // The record is copied as raw bytes into the undo list, so its members must stay plain data; a
    // std::string here would break the memcpy in swapName.
    EntData* entity;
    char name[kNameLength];
};

// Called by the undo list for undo and redo alike. After a change from A to B the record holds A;
// undo gives the object A and leaves B in the record, and redo then gives it B and leaves A.
void swapName(unsigned char* block, long size)
{
    if (block == nullptr || size != long(sizeof(NameRecord)))
        return;
    // The block is copied out and back instead of being cast, so nothing depends on how its bytes
    // are aligned.
    NameRecord record;
    std::memcpy(&record, block, sizeof record);
    if (record.entity == nullptr)
        return;
    char current[kNameLength] = "";
    record.entity->GetPartName(current, kNameLength);
    record.name[kNameLength - 1] = 0;
    record.entity->SetPartName(record.name);
    std::memcpy(record.name, current, sizeof record.name);
    // Writing the record back is what lets the next call go the other way. Without it a redo would
    // set the old name again.
    std::memcpy(block, &record, sizeof record);
}

// Must run before SetPartName, since it reads the name that undo is to bring back. Without an undo
// list nothing is recorded.
void recordName(EntData* e)
{
    NameRecord record{e, {}};
    e->GetPartName(record.name, kNameLength);
    if (undo != nullptr)
        undo->SaveDocData(&record, sizeof record, swapName);
}

// Besides being of a kind that can ignore the scale, the object must belong to a view; an owning
// view id of 0 rules it out.
bool canIgnoreScale(EntData* e) { return ENTU_UsesIgnoreScale(e) && e->m_flags.owningViewId != 0; }

// The item chosen of a list, or QOZ_LIST_NONE.
unsigned chosen(qozDropDownControl* list)
{
    // A null list, a list without a choice and a failed query all come out as QOZ_LIST_NONE, so
    // callers have one value to test.
    unsigned index = QOZ_LIST_NONE;
    if (list == nullptr || !list->GetCurItem(&index))
        return QOZ_LIST_NONE;
    return index;
}

// A list counts as changed only when the user chose an item other than the
// one selected at load (a stored value without an item of its own shows the
// nearest item, which must not be written back untouched).
bool listChanged(qozDropDownControl* list, unsigned loaded)
{
    const unsigned now = chosen(list);
    return now != QOZ_LIST_NONE && now != loaded;
}

} // namespace

// Builds the rows from top to bottom. The pen rows and the section plane rows share the same
// places from y 110 down, and which set is visible is decided later by Activate or RefreshShown.
qozEntDataEditPage::qozEntDataEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, text(3990).c_str(), userData, EditKinds().set())
{
    auto label = [&](unsigned id, unsigned string, short top) {
        auto* t = new qozTextControl(d, id, 4, text(string).c_str(), d->PageRect(4, top, 76, short(top + 13)));
        return add(t);
    };
    auto list = [&](unsigned id, unsigned flags, short top) {
        // As wide as a pattern's sample or a sub-layer's name under its parent.
        return add(new qozDropDownControl(d, id, flags, d->PageRect(82, top, 272, short(top + 20))));
    };
    // Labels that are never hidden or disabled need no id. The pen and plane labels get one, since
    // they are shown and hidden with their lists.
    label(unsigned(-1), kNameLabel, 4);
    nameField = add(new qozEditControl(d, kName, 0, "", d->PageRect(82, 1, 272, 22)));
    label(unsigned(-1), kResolutionLabel, 29);
    resolutionList = list(kResolution, kDropDown, 25);
    for (unsigned n : kResolutionItems)
        resolutionList->AddItem(text(n).c_str());
    label(unsigned(-1), kColourLabel, 50);
    colourList = list(kColour, kDropDown, 46);
    label(unsigned(-1), kShowPointsLabel, 71);
    showPointsList = list(kShowPoints, kDropDown, 68);
    for (unsigned n : kShowPointsItems)
        showPointsList->AddItem(text(n).c_str());
    label(unsigned(-1), kLayerLabel, 92);
    layerList = list(kLayer, kDropDownWithData, 89);
    label(kPatternLabel, kPatternLabelText, 113);
    patternList = list(kPattern, kDropDownWithData, 110);
    {
        char patternName[256] = "", sample[256] = "";
        // Patterns are added in the order of their numbers until LFM_GetInfo finds no more. Manage
        // and ApplyChanges use the item index as the line style itself, so nothing may be sorted
        // or left out here.
        for (long i = 0; LFM_GetInfo(i, patternName, sample); ++i) {
            char item[256];
            std::snprintf(item, sizeof item, "%s %s", patternName, sample);
            patternList->AddItem(item);
        }
    }
    label(kWeightLabel, kWeightLabelText, 134);
    weightList = list(kWeight, kDropDown, 131);
    label(kStartArrowLabel, kStartArrowLabelText, 155);
    startArrowList = list(kStartArrow, kDropDown, 152);
    label(kEndArrowLabel, kEndArrowLabelText, 176);
    endArrowList = list(kEndArrow, kDropDown, 173);
    for (unsigned n : kArrowItems) {
        startArrowList->AddItem(text(n).c_str());
        endArrowList->AddItem(text(n).c_str());
    }
    lockBox = add(new qozCheckBtnControl(d, kLocked, kCheckBox, text(kLockedText).c_str(), d->PageRect(19, 199, 91, 212)));
    ignoreScaleBox = add(
        new qozCheckBtnControl(d, kIgnoreScale, kCheckBox, text(kIgnoreScaleText).c_str(), d->PageRect(95, 199, 195, 212)));
    // At the same height as the pattern row, which is why the two must not be visible together.
    label(kPlaneScaleLabel, kPlaneScaleText, 113);
    scaleList = list(kPlaneScale, kDropDown, 110);
    // The items stand in the order of the plane's sizeMode: Manage selects the item of that
    // number, and ApplyChanges passes the chosen index to Scale.
    scaleList->AddItem(text(kPlaneFixedItem).c_str());
    scaleList->AddItem(text(kPlaneFitItem).c_str());
    for (const char* factor : {"1", "15", "30", "50"})
        scaleList->AddItem(factor);
    scaleList->SetCurItem(0u);
    label(kSectionColourLabel, kSectionColourText, 134);
    sectionColourList = list(kSectionColour, kDropDown, 131);
    useAsCPBox = add(new qozCheckBtnControl(d, kUseAsCP, kCheckBox, text(kUseAsCPText).c_str(), d->PageRect(82, 152, 230, 187)));
    selectedOnlyBox = add(
        new qozCheckBtnControl(d, kSelectedOnly, kCheckBox, text(kSelectedOnlyText).c_str(), d->PageRect(82, 173, 230, 208)));
    _LoadLayerList();
}

// ---------------------------------------------------------------- lists

unsigned char qozEntDataEditPage::MapArrow(const kxLineFont& pen, short start)
{
    // An arrow that is switched off gives item 0 whatever kind is stored, as does a kind without
    // an item. Kind 4 has no case of its own, so the kinds above it sit one lower: kind 5 is item
    // 4.
    if (!(start ? pen.QryShowArrowStart() : pen.QryShowArrowEnd()))
        return 0;
    switch (start ? pen.GetArrowStart() : pen.GetArrowEnd()) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;
    default: return 0;
    }
}

unsigned char qozEntDataEditPage::UnmapArrow(kxLineFont& pen, short start, unsigned char index)
{
    // The inverse of MapArrow, with kind 4 standing for no arrow. Item 4 stores kind 5 and shows
    // it; item 0, or an index of 8 or more, stores kind 4 and hides the arrow.
    static constexpr unsigned char kKinds[] = {4, 1, 2, 3, 5, 6, 7, 8};
    const unsigned char kind = index < 8 ? kKinds[index] : 4;
    if (start) {
        pen.SetArrowStart(kind);
        pen.ShowArrowStart(kind != 4);
    } else {
        pen.SetArrowEnd(kind);
        pen.ShowArrowEnd(kind != 4);
    }
    return kind;
}

// Negative weights are sizes and weights from 1 up are whole widths. The sizes come first from
// thin to thick, then the widths: 2, -0.5, 1, -0.25 sorts as -0.25, -0.5, 1, 2.
int qozEntDataEditPage::_MyCmp(const Weight& a, const Weight& b)
{
    if (a.weight == b.weight)
        return 0;
    const bool aMenu = a.weight < 0, bMenu = b.weight < 0;
    if (aMenu != bMenu)
        return aMenu ? -1 : 1;
    if (aMenu)
        return a.weight > b.weight ? -1 : 1; // nearer zero first
    return a.weight < b.weight ? -1 : 1;
}

// Sizes match within a small tolerance, widths by their whole part, so 2.7 finds the item for 2. A
// weight from 0 up to 1 matches nothing. When nothing matches, index is left as the caller set it.
bool qozEntDataEditPage::_FindWeight(float w, unsigned& index) const
{
    bool found = false;
    for (size_t i = 0; i < weights.size(); ++i) {
        const float e = weights[i].weight;
        const bool match = w < 0 ? (e < 0 && std::fabs(e - w) < 1e-6f)
                                 : (w >= 1 && e >= 1 && long(e) == long(w));
        if (match) {
            index = unsigned(i);
            found = true;
        }
    }
    return found;
}

void qozEntDataEditPage::_AppendWeight(float w, short kind)
{
    unsigned index = 0;
    // Weights from zero up to 1 have no item, and one already listed is not added twice. The kind
    // goes with the weight as the number format for loadWeightList.
    if ((w >= -1e-6f && w < 1) || _FindWeight(w, index))
        return;
    weights.push_back({kind, w});
}

// Leaves index alone when the colour is not listed, so callers set it to QOZ_LIST_NONE or 0 first.
// The position found is also the item in the colour list.
bool qozEntDataEditPage::_FindColor(const RGB8& c, unsigned& index) const
{
    bool found = false;
    for (size_t i = 0; i < colours.size(); ++i)
        if (sameColour(colours[i].color, c)) {
            index = unsigned(i);
            found = true;
        }
    return found;
}

void qozEntDataEditPage::_AppendColor(const RGB8& c)
{
    unsigned index = 0;
    // Keeping each colour once makes its position unique, so a list item and a colour always stand
    // for each other.
    if (_FindColor(c, index))
        return;
    const long tableIndex = rgbTable != nullptr ? rgbTable->RGBToIndex(c, -1, 0) : -1;
    colours.push_back({c, tableIndex});
}

// A missing table or an index that the table rejects adds nothing, so the caller's loop over 0 to
// 8 may yield fewer than nine colours.
void qozEntDataEditPage::_AppendColor(long tableIndex)
{
    short ok = 0;
    if (rgbTable == nullptr)
        return;
    const RGB8 c = rgbTable->IndexToRGB(tableIndex, &ok);
    if (ok)
        _AppendColor(c);
}

// A position here is three less than the item in the list, because three fixed items come before
// the colours.
bool qozEntDataEditPage::_FindSectionColor(const RGB8& c, unsigned& index) const
{
    bool found = false;
    for (size_t i = 0; i < sectionColours.size(); ++i)
        if (sameColour(sectionColours[i].color, c)) {
            index = unsigned(i);
            found = true;
        }
    return found;
}

// The section colours have a vector of their own, so a colour picked for the section does not turn
// up among the object colours.
void qozEntDataEditPage::_AppendSectionColor(const RGB8& c)
{
    unsigned index = 0;
    if (_FindSectionColor(c, index))
        return;
    const long tableIndex = rgbTable != nullptr ? rgbTable->RGBToIndex(c, -1, 0) : -1;
    sectionColours.push_back({c, tableIndex});
}

void qozEntDataEditPage::_AppendSectionColor(long tableIndex)
{
    short ok = 0;
    if (rgbTable == nullptr)
        return;
    const RGB8 c = rgbTable->IndexToRGB(tableIndex, &ok);
    if (ok)
        _AppendSectionColor(c);
}

namespace {

// The order counts as well as the colours, because an item's index is used directly as an index
// into the vector.
bool sameColours(const std::vector<_COLORDATAtag>& list, const std::vector<RGB8>& shown)
{
    if (list.size() != shown.size())
        return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (!sameColour(list[i].color, shown[i]))
            return false;
    return true;
}

std::vector<RGB8> coloursOf(const std::vector<_COLORDATAtag>& list)
{
    std::vector<RGB8> out;
    out.reserve(list.size());
    for (const _COLORDATAtag& c : list)
        out.push_back(c.color);
    return out;
}

} // namespace

void qozEntDataEditPage::_LoadColorList(unsigned* index)
{
    // Refilled only when its colours changed: each change of a list redraws
    // the dialog, and a refresh mostly finds the same colours.
    if (!sameColours(colours, shownColours)) {
        colourList->Reset();
        for (const _COLORDATAtag& c : colours) {
            char name[96] = "";
            RGBTableClass::RGBToName(c.color, name, sizeof name, 0);
            colourList->AddItem(name);
        }
        // This item comes after the colours, at index colours.size(), which is how evtDD_EntColor
        // recognises it.
        colourList->AddItem(text(kOtherColourText).c_str());
        // Remembers what the list now shows, so that the next call can tell whether a refill is
        // needed.
        shownColours = coloursOf(colours);
    }
    unsigned selected = QOZ_LIST_NONE;
    // Differing colours leave the list without a choice, even though chosenColour still holds the
    // first object's colour.
    if (colourDiffers || !_FindColor(chosenColour, selected))
        selected = QOZ_LIST_NONE;
    if (chosen(colourList) != selected)
        colourList->SetCurItem(selected);
    if (index != nullptr)
        *index = selected;
}

void qozEntDataEditPage::_LoadSectionColorList(unsigned* index)
{
    // The flag is needed for the first call: with no section plane both colour vectors are empty
    // and compare as equal, and the fixed items would never be added.
    if (!sameColours(sectionColours, shownSectionColours) || !sectionListFilled) {
        sectionColourList->Reset();
        for (unsigned n : {kPlaneFixedItem, kSectionSolidItem, kSectionPenItem})
            sectionColourList->AddItem(text(n).c_str());
        for (const _COLORDATAtag& c : sectionColours) {
            char name[96] = "";
            RGBTableClass::RGBToName(c.color, name, sizeof name, 0);
            sectionColourList->AddItem(name);
        }
        sectionColourList->AddItem(text(kOtherColourText).c_str());
        shownSectionColours = coloursOf(sectionColours);
        sectionListFilled = true;
    }
    unsigned selected = QOZ_LIST_NONE;
    if (!sectionColourDiffers) {
        unsigned i = 0;
        // Values below 3 are the fixed items themselves, a negative one counting as 0. From 3 up
        // the item is found by colour, not by the stored number: a colour at position 2 of the
        // vector shows as item 5.
        if (sectionIndex < 3)
            selected = unsigned(std::max<long>(sectionIndex, 0));
        else if (_FindSectionColor(chosenSectionColour, i))
            selected = i + 3;
    }
    if (chosen(sectionColourList) != selected)
        sectionColourList->SetCurItem(selected);
    if (index != nullptr)
        *index = selected;
}

// Adds the children of one layer, each followed at once by its own children, so the list reads as
// an indented tree.
void qozEntDataEditPage::LoadSubLayers(qozDropDownControl& list, unsigned depth, unsigned short parent)
{
    // The tree is never deeper than the id space; the bound only guards a
    // damaged tree from sending the walk round for ever.
    if (layerlist == nullptr || depth > 255)
        return;
    // Stopping at the parent's own id keeps the root, whose id is 0, or a layer listed under
    // itself from being walked again.
    for (uint16_t id = layerlist->FindFirst(2, 0, parent); id != LAYER_None && id != parent;
         id = layerlist->FindNext(id, 2, 0, parent)) {
        char layerName[256] = "";
        layerlist->GetName(id, layerName, sizeof layerName);
        // Three blanks for each level, so a layer two levels down starts after six. The finished
        // item is cut to 255 characters.
        std::string item(std::min<size_t>(3 * depth, 255), ' ');
        item += layerName;
        if (item.size() > 255)
            item.resize(255);
        // The layer's id travels as the item's data. The item's position says nothing about the
        // layer, so choices are read and set through that data.
        list.AddItem(item.c_str(), id);
        LoadSubLayers(list, depth + 1, id);
    }
}

// The choice is kept by layer id, since the same layer may stand at another position once the list
// is refilled. If nothing was chosen before, nothing is chosen after.
void qozEntDataEditPage::_LoadLayerList()
{
    unsigned keep = 0, index = 0;
    const bool had = layerList->GetCurItemUserData(keep, index) != 0 && index != QOZ_LIST_NONE;
    layerList->Reset();
    LoadSubLayers(*layerList, 0, 0);
    if (had)
        layerList->SetCurItemByUserData(keep, index);
    else
        layerList->SetCurItem(QOZ_LIST_NONE);
}

short qozEntDataEditPage::AddFontItem(const char* fontName)
{
    return fontName != nullptr ? patternList->AddItem(fontName) : 0;
}

void qozEntDataEditPage::loadWeightList()
{
    // This reorders the weights themselves, so that item i is weights[i]. An index found before
    // the sort is no longer good, which is why Manage calls _FindWeight only afterwards.
    std::stable_sort(weights.begin(), weights.end(), [](const Weight& a, const Weight& b) { return _MyCmp(a, b) < 0; });
    weightList->Reset();
    const bool metric = UNIT_IsMetric(UNIT_GetDefUnits());
    for (const Weight& w : weights) {
        char item[64];
        if (w.weight >= 1) {
            std::snprintf(item, sizeof item, "%ld %s", long(w.weight), text(kWholeWidthText).c_str());
        } else {
            // The minus sign only marks a size and is dropped here. Default units decide between
            // millimetres and inches, and each weight is formatted with its own kind.
            const double size = UNIT_ConvertTo(std::fabs(double(w.weight)), metric ? 4 : 1);
            char number[48] = "";
            STR_Format(size, number, sizeof number - 1, 1, w.kind);
            std::snprintf(item, sizeof item, "%s%s", number, metric ? "mm" : "\"");
        }
        weightList->AddItem(item);
    }
}

// ---------------------------------------------------------------- merging

void qozEntDataEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    // Layers can be added, renamed or moved between two selections, so the tree is read again each
    // time.
    _LoadLayerList();
    // Just the flags are cleared. The values behind them are overwritten by the first object
    // merged, and the pen and scale values by the first object that has them.
    nameDiffers = resolutionDiffers = showPointsDiffers = lineStyleDiffers = 0;
    startArrowDiffers = endArrowDiffers = weightDiffers = layerDiffers = 0;
    lockDiffers = ignoreScaleDiffers = usesLineFonts = usesIgnoreScale = 0;
    colourDiffers = scaleDiffers = sectionColourDiffers = useAsCPDiffers = selectedOnlyDiffers = 0;
    sectionPlane = false;
    generated = 0;
}

// Merges one object into the page. The first gives the values; each later one can only raise flags
// that say the values differ. No kind of object is refused, just a null.
short qozEntDataEditPage::AddEntity(EntData* e)
{
    if (e == nullptr)
        return 0;
    // A refresh only reads: a feature chain's history container is made when
    // a change is applied, inside its undo command.
    SurfClass* plane = isSectionPlane(e) ? SURF_CastPlane(e) : nullptr;
    // A name is read only while the names merged so far agree.
    char partName[kNameLength] = "";
    if (entities.empty() || !nameDiffers)
        e->GetPartName(partName, kNameLength);
    const RGB8 penColour = e->Color();
    const short points = (e->m_flags.displayFlags & DISPLAY_ShowPoints) ? 1 : 0;
    if (entities.empty()) {
        sectionPlane = plane != nullptr;
        sectionColours.clear();
        if (plane != nullptr) {
            const SurfStruct& p = plane->Plane();
            scaleIndex = p.sizeMode;
            useAsCP = p.clipOn ? 1 : 0;
            selectedOnly = p.clipSelectedOnly ? 1 : 0;
            // Two copies on purpose: sectionColour stays as loaded for comparing the next planes,
            // while chosenSectionColour follows what the user picks.
            sectionColour = chosenSectionColour = p.sectionColor;
            sectionIndex = p.sectionColorMode;
            for (long i = 0; i <= 8; ++i)
                _AppendSectionColor(i);
        }
        name = partName;
        resolution = e->m_flags.resolution;
        showPoints = points;
        // As with the section colour, colour stays that of the first object and chosenColour is
        // the one the user changes.
        colour = chosenColour = penColour;
        layer = e->LayerId();
        locked = e->m_flags.locked ? 1 : 0;
        colours.clear();
        for (long i = 0; i <= 8; ++i)
            _AppendColor(i);
    } else {
        // Names that differ only in case count as the same, and ApplyChanges compares in the same
        // way.
        if (!nameDiffers && strcasecmp(name.c_str(), partName) != 0)
            nameDiffers = 1;
        if (!resolutionDiffers && resolution != e->m_flags.resolution)
            resolutionDiffers = 1;
        if (!showPointsDiffers && showPoints != points)
            showPointsDiffers = 1;
        if (!colourDiffers && !sameColour(colour, penColour))
            colourDiffers = 1;
        if (!layerDiffers && layer != long(e->LayerId()))
            layerDiffers = 1;
        if (!lockDiffers && locked != (e->m_flags.locked ? 1 : 0))
            lockDiffers = 1;
        if (sectionPlane && plane != nullptr) {
            const SurfStruct& p = plane->Plane();
            if (scaleIndex != p.sizeMode)
                scaleDiffers = 1;
            if (useAsCP != (p.clipOn ? 1 : 0))
                useAsCPDiffers = 1;
            if (selectedOnly != (p.clipSelectedOnly ? 1 : 0))
                selectedOnlyDiffers = 1;
            if (!sameColour(sectionColour, p.sectionColor) || sectionIndex != p.sectionColorMode)
                sectionColourDiffers = 1;
        } else if (sectionPlane) {
            // One object that is no section plane takes the plane rows away for the whole
            // selection, and a later plane does not bring them back.
            sectionPlane = false;
        }
        // With the plane rows gone their values are marked as differing, so Manage shows them as
        // mixed instead of as one plane's values.
        if (!sectionPlane)
            scaleDiffers = useAsCPDiffers = selectedOnlyDiffers = sectionColourDiffers = 1;
    }
    // Merged over the objects that can ignore the scale and no others, so the first of these gives
    // the value even if it is not the first object of the selection.
    if (canIgnoreScale(e)) {
        const short on = e->m_flags.ChkBitFlag(FLAG_IgnoreViewScale, 1) ? 1 : 0;
        if (!usesIgnoreScale) {
            usesIgnoreScale = 1;
            ignoreScale = on;
        } else if (ignoreScale != on) {
            ignoreScaleDiffers = 1;
        }
    }
    // Objects without a pen of their own neither give a value nor cause a difference here. With a
    // solid and two lines selected, say, the two lines alone are compared if the solid uses no
    // line fonts.
    if (ENTU_UsesLineFonts(e)) {
        const kxLineFont& pen = e->m_flags.pen;
        if (!usesLineFonts) {
            usesLineFonts = 1;
            lineStyle = pen.GetLineStyle();
            startArrow = MapArrow(pen, 1);
            endArrow = MapArrow(pen, 0);
            weight = pen.GetWidth();
            weights.clear();
            for (short item = 1; item <= 8; ++item) {
                char label[64] = "";
                const char* t = PEN_PenMenuGetTxt(item, label, sizeof label);
                if (t == nullptr || *t == 0)
                    break;
                // The menu's weights are made negative to mark them as sizes, the form that
                // _FindWeight and loadWeightList expect. A menu item without text ends the menu
                // early.
                _AppendWeight(-std::fabs(PEN_PenMenuGetWt(item)), 3);
            }
            for (float w : {1.0f, 2.0f, 3.0f, 4.0f})
                _AppendWeight(w, 3);
            // Added after the standard weights, so an unusual weight gets its own item while a
            // standard one keeps the item it has.
            _AppendWeight(weight, 6);
        } else {
            if (lineStyle != pen.GetLineStyle())
                lineStyleDiffers = 1;
            if (startArrow != MapArrow(pen, 1))
                startArrowDiffers = 1;
            if (endArrow != MapArrow(pen, 0))
                endArrowDiffers = 1;
            // The tolerance keeps rounding in a stored width from showing as a mixed selection.
            if (std::fabs(weight - pen.GetWidth()) >= 1e-4f)
                weightDiffers = 1;
            // The first object's weight joined the list with it.
            if (pen.GetWidth() != weight)
                _AppendWeight(pen.GetWidth(), 6);
        }
    }
    // The first object's colour joined the list when it was merged: an
    // object of the same colour leaves the list as it is.
    if (entities.empty() || !sameColour(colour, penColour))
        _AppendColor(penColour);
    if (sectionPlane && plane != nullptr)
        _AppendSectionColor(plane->Plane().sectionColor);
    // Comes after the merging, because entities.empty() is what tells the first object from the
    // rest all through this method.
    keep(e);
    generated = e->m_flags.ChkBitFlag(FLAG_DrawingViewCurve, 1) ? 1 : 0;
    return 1;
}

// Puts the merged values into the controls and notes what each one shows, which is what
// ApplyChanges measures changes against. Where values differ, the control is left blank or mixed
// and the stored value becomes one that no choice can equal.
short qozEntDataEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    if (nameDiffers)
        name.clear();
    // Every change of a control's text or choice redraws the dialog: what
    // already shows is left as it is.
    char shownName[kNameLength] = "";
    if (nameField->GetText(shownName, kNameLength) < 0 || name != shownName)
        nameField->SetText(name.c_str());

    auto load = [&](qozDropDownControl* list, short differs, unsigned item, int slot) {
        const unsigned shown = differs ? QOZ_LIST_NONE : item;
        if (chosen(list) != shown)
            list->SetCurItem(shown);
        // Read back from the list instead of taken from item, so it holds what the list really
        // shows. The slots are 0 resolution, 1 points, 2 weight, 3 pattern, 4 start arrow and 5
        // end arrow.
        loadedItem[slot] = chosen(list);
    };
    load(resolutionList, resolutionDiffers, itemOfResolution(resolution), 0);
    if (resolutionDiffers)
        resolution = 255;
    load(showPointsList, showPointsDiffers, unsigned(showPoints), 1);

    // Must come before the weight is looked up, since filling the list sorts the weights and so
    // moves their indexes.
    loadWeightList();
    unsigned weightItem = QOZ_LIST_NONE;
    if (!weightDiffers)
        _FindWeight(weight, weightItem);
    load(weightList, weightDiffers, weightItem, 2);
    if (weightDiffers)
        weight = 0;
    load(patternList, lineStyleDiffers, lineStyle, 3);
    load(startArrowList, startArrowDiffers, startArrow, 4);
    load(endArrowList, endArrowDiffers, endArrow, 5);
    if (lineStyleDiffers)
        lineStyle = kNoChoice;
    if (startArrowDiffers)
        startArrow = kNoChoice;
    if (endArrowDiffers)
        endArrow = kNoChoice;

    unsigned layerItem = QOZ_LIST_NONE;
    if (layerDiffers || !layerList->SetCurItemByUserData(unsigned(layer), layerItem))
        layerList->SetCurItem(QOZ_LIST_NONE);
    // No layer has the id -1, so after a mixed load any layer the user picks counts as a change,
    // the first object's layer included.
    if (layerDiffers)
        layer = -1;

    scaleList->SetCurItem(scaleDiffers ? QOZ_LIST_NONE : unsigned(std::max<long>(scaleIndex, 0)));
    // Lies beyond the items of the list, so picking any scale after a mixed load counts as a
    // change.
    if (scaleDiffers)
        scaleIndex = 65535;

    unsigned colourItem = QOZ_LIST_NONE;
    _LoadColorList(&colourItem);
    // Both start out equal, and the colour events move just the first. ApplyChanges sees a new
    // colour when the two differ.
    chosenColourIndex = colourIndexAtLoad = colourItem == QOZ_LIST_NONE ? -1 : long(colourItem);
    unsigned sectionItem = QOZ_LIST_NONE;
    _LoadSectionColorList(&sectionItem);
    chosenSectionIndex = sectionIndexAtLoad = sectionItem == QOZ_LIST_NONE ? -1 : long(sectionItem);

    lockBox->SetChecked(lockDiffers ? -1 : locked);
    // A box can only yield 0 or 1, so with -1 stored either state differs and is written once the
    // user has made the box definite.
    if (lockDiffers)
        locked = -1;
    ignoreScaleBox->SetChecked(ignoreScaleDiffers ? -1 : ignoreScale);
    if (ignoreScaleDiffers)
        ignoreScale = -1;
    useAsCPBox->SetChecked(useAsCPDiffers ? -1 : useAsCP);
    if (useAsCPDiffers)
        useAsCP = -1;
    selectedOnlyBox->SetChecked(selectedOnlyDiffers ? -1 : selectedOnly);
    if (selectedOnlyDiffers)
        selectedOnly = 1;

    // A curve flagged as belonging to a drawing view keeps its weight, colour and pattern: their
    // lists are disabled, while the rest of the page can still be used.
    const short enable = generated ? 0 : 1;
    for (qozControl* c : {static_cast<qozControl*>(weightList), static_cast<qozControl*>(colourList),
                          static_cast<qozControl*>(patternList)})
        c->Enable(enable);
    Dialog()->EnableControl(kWeightLabel, enable);
    Dialog()->EnableControl(kPatternLabel, enable);
    // The section colour can be chosen only while the use-as-CP box is checked. The same test is
    // repeated wherever the box or the page may have changed.
    sectionColourList->Enable(useAsCPBox->IsChecked() ? 1 : 0);
    return result;
}

void qozEntDataEditPage::showPenRows(bool show)
{
    for (unsigned id : {unsigned(kPattern), unsigned(kPatternLabel), unsigned(kWeight), unsigned(kWeightLabel),
                        unsigned(kStartArrow), unsigned(kStartArrowLabel), unsigned(kEndArrow), unsigned(kEndArrowLabel)})
        Dialog()->ShowControl(id, show ? 1 : 0);
}

void qozEntDataEditPage::showPlaneRows(bool show)
{
    for (unsigned id : {unsigned(kPlaneScale), unsigned(kPlaneScaleLabel), unsigned(kSectionColour),
                        unsigned(kSectionColourLabel), unsigned(kUseAsCP), unsigned(kSelectedOnly)})
        Dialog()->ShowControl(id, show ? 1 : 0);
}

// Rows that do not apply are hidden after the base class has activated the page; hidden earlier,
// they could be shown again by it. When the page is being left the rows need no care.
void qozEntDataEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    if (active) {
        if (!usesLineFonts)
            showPenRows(false);
        if (!usesIgnoreScale)
            ignoreScaleBox->Show(0);
        if (!sectionPlane)
            showPlaneRows(false);
    }
    sectionColourList->Enable(useAsCPBox->IsChecked() ? 1 : 0);
    // The selected-only switch is kept as stored: the user never sees it.
    selectedOnlyBox->Show(0);
}

// Tells for each control what Activate does for whole rows. The two must agree, or a refresh would
// show different rows from those seen when the page was opened.
bool qozEntDataEditPage::wanted(const qozControl* c) const
{
    const unsigned id = c->GetId();
    switch (id) {
    case kPattern: case kPatternLabel: case kWeight: case kWeightLabel:
    case kStartArrow: case kStartArrowLabel: case kEndArrow: case kEndArrowLabel:
        return usesLineFonts != 0;
    case kIgnoreScale: return usesIgnoreScale != 0;
    case kPlaneScale: case kPlaneScaleLabel: case kSectionColour: case kSectionColourLabel: case kUseAsCP:
        return sectionPlane;
    case kSelectedOnly: return false;
    default: return true;
    }
}

void qozEntDataEditPage::RefreshShown()
{
    // Each change of a control's visibility redraws the dialog: only the
    // controls whose state changes are touched.
    for (long i = 0; i < ControlCount(); ++i) {
        qozControl* c = ControlAt(i);
        const short want = wanted(c) ? 1 : 0;
        // Both sides are reduced to yes or no first, since IsVisible need not return exactly 1.
        if ((c->IsVisible() != 0) != (want != 0))
            c->Show(want);
    }
    sectionColourList->Enable(useAsCPBox->IsChecked() ? 1 : 0);
}

// ---------------------------------------------------------------- events

void qozEntDataEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    // Controls not named here need no handling while the dialog is open: the name, layer and pen
    // lists are read by ApplyChanges.
    switch (id) {
    case kColour: evtDD_EntColor(event); break;
    case kSectionColour: evtDD_SectionColor(event); break;
    case kLocked: evtCHK_Box(lockBox, event); break;
    case kIgnoreScale: evtCHK_Box(ignoreScaleBox, event); break;
    case kSelectedOnly: evtCHK_Box(selectedOnlyBox, event); break;
    case kUseAsCP: evtCHK_UseAsCP(event); break;
    case kPlaneScale:
        if (event.reason == EVT_LIST_SELCHANGE)
            event.SetHandled();
        break;
    default: break;
    }
}

// A box that is still mixed after the click is switched off, so touching it always ends in a
// definite state that ApplyChanges can write.
void qozEntDataEditPage::evtCHK_Box(qozCheckBtnControl* box, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT)
        return;
    if (box->IsUnknown())
        box->SetChecked(0);
    event.SetHandled();
}

void qozEntDataEditPage::evtCHK_UseAsCP(qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT)
        return;
    if (useAsCPBox->IsUnknown())
        useAsCPBox->SetChecked(0);
    const bool on = useAsCPBox->IsChecked() != 0;
    sectionColourList->Enable(on ? 1 : 0);
    const unsigned scale = chosen(scaleList);
    // The first two scale items follow the box: switching it on turns item 0 into item 1, and
    // switching it off turns 1 back into 0. A numeric factor, item 2 or higher, or an empty choice
    // is left alone.
    if (scale == 0 && on)
        scaleList->SetCurItem(1u);
    else if (scale == 1 && !on)
        scaleList->SetCurItem(0u);
    event.SetHandled();
}

void qozEntDataEditPage::evtDD_EntColor(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE)
        return;
    event.SetHandled();
    const unsigned item = chosen(colourList);
    if (item == QOZ_LIST_NONE)
        return;
    // The item after the last colour opens the colour picker. With nine colours listed it is item
    // 9; a new colour then takes that place and this item moves on to 10.
    if (item == colours.size()) {
        short index = -1;
        RGB8 picked = chosenColour;
        if (G2D_PickColor(&index, &picked, 0, Dialog())) {
            chosenColour = picked;
            // The colour must be in the vector and the differs flag cleared before the list is
            // loaded, or _LoadColorList would find nothing to select.
            _AppendColor(picked);
            colourDiffers = 0;
            unsigned selected = QOZ_LIST_NONE;
            _LoadColorList(&selected);
            chosenColourIndex = selected == QOZ_LIST_NONE ? -1 : long(selected);
        } else {
            // A cancelled picker puts the earlier choice back, so the item that opened it does not
            // stay selected.
            colourList->SetCurItem(chosenColourIndex < 0 ? QOZ_LIST_NONE : unsigned(chosenColourIndex));
        }
        return;
    }
    chosenColour = colours[item].color;
    chosenColourIndex = long(item);
}

void qozEntDataEditPage::evtDD_SectionColor(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE)
        return;
    event.SetHandled();
    const unsigned item = chosen(sectionColourList);
    if (item == QOZ_LIST_NONE)
        return;
    if (item == sectionColours.size() + 3) {
        short index = -1;
        RGB8 picked = chosenSectionColour;
        if (G2D_PickColor(&index, &picked, 0, Dialog())) {
            chosenSectionColour = picked;
            _AppendSectionColor(picked);
            sectionColourDiffers = 0;
            unsigned found = 0;
            _FindSectionColor(picked, found);
            // A position plus 3 sends _LoadSectionColorList to its search by colour. A
            // sectionIndex still below 3 would select a fixed item instead of the picked colour.
            sectionIndex = long(found) + 3;
            unsigned selected = QOZ_LIST_NONE;
            _LoadSectionColorList(&selected);
            chosenSectionIndex = selected == QOZ_LIST_NONE ? -1 : long(selected);
        } else {
            sectionColourList->SetCurItem(chosenSectionIndex < 0 ? QOZ_LIST_NONE : unsigned(chosenSectionIndex));
        }
        return;
    }
    // The three fixed items are modes without a colour, so choosing one leaves chosenSectionColour
    // as it was.
    if (item >= 3)
        chosenSectionColour = sectionColours[item - 3].color;
    chosenSectionIndex = long(item);
}

// ---------------------------------------------------------------- apply

void qozEntDataEditPage::ApplyChanges()
{
    // What the user changed, field by field.
    char typed[kNameLength] = "";
    // An empty field over differing names is how Manage left it, so it means no change. Where the
    // names agreed, emptying the field does clear the name.
    const bool nameChanged = nameField->GetText(typed, kNameLength) >= 0 && strcasecmp(typed, name.c_str()) != 0 &&
                             !(nameDiffers && typed[0] == 0);
    const bool resolutionChanged = listChanged(resolutionList, loadedItem[0]);
    const unsigned char newResolution =
        resolutionChanged ? kResolutionOfItem[std::min<unsigned>(chosen(resolutionList), 4)] : resolution;
    const bool showPointsChanged = listChanged(showPointsList, loadedItem[1]);
    const short newShowPoints = chosen(showPointsList) == 1 ? 1 : 0;
    bool weightChanged = false, styleChanged = false, startChanged = false, endChanged = false;
    float newWeight = weight;
    if (usesLineFonts) {
        // The second test guards the index into weights on the next line.
        weightChanged = listChanged(weightList, loadedItem[2]) && chosen(weightList) < weights.size();
        if (weightChanged)
            newWeight = weights[chosen(weightList)].weight;
        styleChanged = listChanged(patternList, loadedItem[3]);
        startChanged = listChanged(startArrowList, loadedItem[4]);
        endChanged = listChanged(endArrowList, loadedItem[5]);
    }
    unsigned layerData = 0, layerItem = 0;
    // Layers are compared by id, not by item, because the position in the list may have shifted
    // since the value was read.
    const bool layerChanged = layerList->GetCurItemUserData(layerData, layerItem) && layerItem != QOZ_LIST_NONE &&
                              long(layerData) != layer;
    const bool colourChanged = chosenColourIndex >= 0 && chosenColourIndex != colourIndexAtLoad;
    // Boxes: a box left mixed changes nothing.
    auto boxValue = [](qozCheckBtnControl* box, short stored, short& out) {
        if (box->IsUnknown())
            return false;
        out = box->IsChecked() ? 1 : 0;
        return out != stored;
    };
    short newLocked = 0, newIgnoreScale = 0, newUseAsCP = 0, newSelectedOnly = 0;
    const bool lockChanged = boxValue(lockBox, locked, newLocked);
    const bool ignoreScaleChanged = usesIgnoreScale && boxValue(ignoreScaleBox, ignoreScale, newIgnoreScale);
    bool scaleChanged = false, useAsCPChanged = false, selectedOnlyChanged = false, sectionColourChanged = false;
    long newScale = scaleIndex;
    // These values count only when every object is a section plane. Otherwise the flags stay false
    // and the hidden controls change nothing.
    if (sectionPlane) {
        const unsigned s = chosen(scaleList);
        scaleChanged = s != QOZ_LIST_NONE && long(s) != scaleIndex;
        newScale = long(s);
        useAsCPChanged = boxValue(useAsCPBox, useAsCP, newUseAsCP);
        selectedOnlyChanged = boxValue(selectedOnlyBox, selectedOnly, newSelectedOnly);
        sectionColourChanged = chosenSectionIndex >= 0 && chosenSectionIndex != sectionIndexAtLoad;
        if (sectionColourChanged) {
            const long i = chosenSectionIndex;
            // An item from 3 up takes its colour from the vector again, 5 meaning
            // sectionColours[2]; an index beyond the vector gives black. For the fixed items the
            // index alone makes the difference.
            if (i >= 3)
                chosenSectionColour = size_t(i - 3) < sectionColours.size() ? sectionColours[size_t(i - 3)].color
                                                                            : RGB8{0, 0, 0};
        }
    }
    const bool anything = nameChanged || resolutionChanged || showPointsChanged || weightChanged || styleChanged ||
                          startChanged || endChanged || layerChanged || colourChanged || lockChanged ||
                          ignoreScaleChanged || scaleChanged || useAsCPChanged || selectedOnlyChanged ||
                          sectionColourChanged;
    // Returning before the first notification keeps an untouched page from making undo records,
    // and keeps the pair of NotifySelect calls around the loop matched.
    if (!anything)
        return;

    ENTSEL_NotifySelect(1);
    for (EntData* e : entities) {
        if (globals != nullptr && globals->curWindowId >= 0)
            WINDOW_SetCurrentWindow(globals->curWindowId, 0);
        // A feature chain gets its history container with the change, and
        // the undo command takes it away again.
        if (rtiMgr.HasAssoc() && e->m_flags.type == ENT_SOLID && SOLIDU_GetHistoryContainer(e, 0) == nullptr)
            if (SolidClass* made = SOLIDU_GetHistoryContainer(e, 1); made != nullptr && made != e && undo != nullptr)
                undo->RemoveEnt(made, 0);
        e->DrawAllWindows(4);
        // Taken before any of the flags below are touched. The name and the plane's data are not
        // left to this record; each is saved by a record of its own further down.
        e->Undo(UNDO_FLAGS, 0);
        // The steps below only note that display points or extents are out of date. Each is then
        // recomputed once at the end, however many values changed.
        bool newDisplayPoints = false, newExtents = false;
        if (nameChanged) {
            recordName(e);
            // Called while the object still carries its old name, so it has to stay ahead of
            // SetPartName.
            DCM_UpdateDimenName(e, typed, 1);
            e->SetPartName(typed);
        }
        SurfClass* plane = sectionPlane && isSectionPlane(e) ? SURF_CastPlane(e) : nullptr;
        if (plane != nullptr) {
            if (scaleChanged || useAsCPChanged || selectedOnlyChanged || sectionColourChanged)
                e->Undo(UNDO_MISC_DATA, 0);
            if (scaleChanged)
                plane->Scale(int(newScale));
            if (useAsCPChanged) {
                plane->Plane().clipOn = static_cast<unsigned char>(newUseAsCP);
                // Switching the plane on as CP also switches its points on. The show-points step
                // comes later, so a choice the user made there in the same apply still wins.
                if (newUseAsCP == 1)
                    e->m_flags.displayFlags |= DISPLAY_ShowPoints;
            }
            if (selectedOnlyChanged)
                plane->Plane().clipSelectedOnly = newSelectedOnly != 0;
            if (sectionColourChanged)
                plane->setSectionColor(int(chosenSectionIndex), chosenSectionColour);
        }
        if (resolutionChanged) {
            e->SetResolution(newResolution);
            // Among the kinds of object, polygons alone have their display points recomputed here
            // for a new resolution.
            newDisplayPoints = newDisplayPoints || e->m_flags.type == ENT_POLYGON;
        }
        if (showPointsChanged) {
            if (newShowPoints)
                e->m_flags.displayFlags |= DISPLAY_ShowPoints;
            else
                e->m_flags.displayFlags &= static_cast<unsigned char>(~DISPLAY_ShowPoints);
            SCData::UpdateEntity(e);
            newExtents = true;
        }
        // Asked again for each object, since a mixed selection may hold some without a pen; those
        // are passed over.
        if (ENTU_UsesLineFonts(e)) {
            kxLineFont& pen = e->m_flags.pen;
            if (weightChanged) {
                pen.SetWidth(newWeight);
                newDisplayPoints = true;
            }
            if (styleChanged)
                pen.SetLineStyle(static_cast<unsigned char>(chosen(patternList)));
            if (startChanged)
                UnmapArrow(pen, 1, static_cast<unsigned char>(chosen(startArrowList)));
            if (endChanged)
                UnmapArrow(pen, 0, static_cast<unsigned char>(chosen(endArrowList)));
        }
        // In a mixed selection some objects may already be on the chosen layer, and these are left
        // alone.
        if (layerChanged && e->LayerId() != uint16_t(layerData))
            e->ChangeLayer(uint16_t(layerData), e);
        if (colourChanged) {
            if (e->m_flags.type == ENT_GROUP)
                static_cast<GroupClass*>(e)->SetFlagsUndo();
            e->Color(chosenColour);
        }
        if (lockChanged)
            e->m_flags.locked = static_cast<unsigned char>(newLocked);
        // The stored flag is checked for each object, because one that already has the wanted
        // state would otherwise be scaled a second time.
        if (ignoreScaleChanged && canIgnoreScale(e) &&
            (e->m_flags.ChkBitFlag(FLAG_IgnoreViewScale, 1) ? 1 : 0) != newIgnoreScale) {
            const double base = ENTU_CalcBaseScale(nullptr);
            short regen = 0;
            if (newIgnoreScale) {
                // Switching off uses the same two scales in reverse and so takes back what
                // switching on did. The flag is set after the scaling here and cleared before it
                // in the other branch, so it is off during both calls.
                regen = e->ApplyInverseScale(1, base);
                e->m_flags.SetBitFlag(FLAG_IgnoreViewScale);
            } else {
                e->m_flags.ClrBitFlag(FLAG_IgnoreViewScale);
                regen = e->ApplyInverseScale(base, 1);
            }
            // An object that needs a rebuild is only marked as due. The recomputing below is
            // skipped for it, since the rebuild is still to come.
            if (regen) {
                LINK_SetRegenDue(1, e);
                continue;
            }
        }
        if (newDisplayPoints)
            e->CalcDisplayPts(1, 0);
        if (newExtents)
            e->CalcExtents(17);
    }
    // Done once after the loop, when all objects have reached their new layer.
    if (layerChanged)
        DELayerMgr_Update(0);
    // The drawing shows what changed, in the render mode in force.
    if (curDrawView != nullptr)
        curDrawView->Repaint(RenderOptions != nullptr ? RenderOptions->staticMode : 1, 1, 1, nullptr);
    // Matches the NotifySelect(1) before the loop. The loop has no early return, so this call is
    // always reached once that one has been made.
    ENTSEL_NotifySelect(2);
}
