// The object counts dialog and the count behind it.
#include "dialogs/object_counts_dialog.h"

#include <cstdio>
#include <cstring>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/memory_handles.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "ui/dialog_buttons.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Walks the active document's objects, counts them by kind under one of five filters, adds up the
// memory of their display data, and shows the result. OBJCOUNT_Count fills a row by passing each
// object through OBJCOUNT_ModeAllows and then countOne. The dialog keeps one such row per mode,
// fills it when the mode is first chosen and copies it into the controls. The chosen mode is
// stored in the settings by its label when OK is pushed and looked up again in the constructor.
constexpr unsigned kTitle = 2781, kFirstLabel = 2782, kMemoryGroup = 2801, kMachineLabel = 2802, kFacetsLabel = 2803,
                   kPointsLabel = 2804, kFirstMode = 3000, kOk = 128;
// The dimensions row's label: its place in the run of row labels holds
// another folder's text.
constexpr unsigned kDimensionsLabel = 6592;
// Must agree with the row that kTypeRows gives ENT_DIMENSION.
constexpr int kDimensionsRow = 5;
constexpr const char* kSection = "Object Counts";
constexpr const char* kModeKey = "CntMode";
constexpr short kWidth = 230, kHeight = 467, kMargin = 3, kBoxTop = 26, kBoxHeight = 307, kRowStep = 16,
                kRowHeight = 13, kGroupHeight = 67;
// Bytes a display point and a facet vertex and a facet take.
constexpr uint64_t kPointBytes = 12, kVertexBytes = 24, kFacetBytes = 40;

// The row of each type, by type code.
struct TypeRow {
    EntType type;
    int row;
};
// Several types may share a row, as the three spline types do in row 14. Rows index
// ObjectCountRow::counts, so they must stay below kKinds, and their order must match the run of
// label strings.
constexpr TypeRow kTypeRows[] = {
    {ENT_CIRCLE, 0},  {ENT_DRAWING_VIEW, 1}, {ENT_CONIC, 2},    {ENT_HATCH, 3},     {ENT_RENDER_DECAL, 4},
    {ENT_DIMENSION, 5}, {EntType(6), 5},     {ENT_ELLIPSE, 6},  {ENT_GROUP, 7},     {ENT_LIGHT, 8},
    {ENT_LINE, 9},    {ENT_MESH, 10},        {ENT_PICTURE, 11}, {ENT_POINT, 12},    {ENT_POLYGON, 13},
    {ENT_SPLINE, 14}, {ENT_KERNEL_CURVE, 14}, {ENT_BSPLINE, 14}, {ENT_SOLID, 15},   {ENT_SURFACE, 16},
    {ENT_FREEFORM_SURFACE, 16}, {ENT_SYMBOL, 17}, {ENT_TEXT, 18},
};

void addPoints(EntData* curve, ObjectCountRow& row)
{
    if (curve == nullptr) return;
    // A negative count becomes 0 before the conversion, which would otherwise turn it into a huge
    // unsigned value. 100 points add 1,200 bytes.
    const uint64_t n = curve->NumDisplayPts() > 0 ? uint64_t(curve->NumDisplayPts()) : 0;
    row.pointBytes += kPointBytes * n;
    row.points += n;
}

void addCurveList(const qozList* list, ObjectCountRow& row)
{
    if (list == nullptr) return;
    for (long i = 0; i < list->Count(); ++i) addPoints(static_cast<EntData*>(list->Data(i)), row);
}

// Edge, silhouette and iso curves add their points to the solid's memory but aren't counted as
// objects.
void addSolidCurves(SolidStruct& data, ObjectCountRow& row)
{
    for (SolidCurveList* list : {&data.edgeCurves, &data.silhouettes, &data.isoCurves})
        for (long i = 0; i < list->Count(); ++i) addPoints(list->At(i), row);
}

void countOne(EntData* e, ObjectCountRow& row)
{
    const int r = OBJCOUNT_RowOfType(e->m_flags.type);
    // A type without a row is left out of the counts, yet its display data is still added below.
    if (r >= 0) ++row.counts[r];
    const EntType kind = e->ClassType();
    // Curves (class 1) keep display points.
    if (kind == static_cast<EntType>(1)) {
        addPoints(e, row);
        return;
    }
    const int type = e->m_flags.type;
    // Other types have no facet data to add here.
    if (type != ENT_SOLID && type != ENT_FREEFORM_SURFACE && type != ENT_MESH) return;
    long vertices = 0, facets = 0;
    SURFU_GetFacetCounts(e, &vertices, &facets);
    // 1,000 vertices and 500 facets add 24,000 and 20,000 bytes; the count shown beside the size
    // is that of the facets alone.
    if (vertices > 0) row.facetBytes += kVertexBytes * uint64_t(vertices);
    if (facets > 0) {
        row.facetBytes += kFacetBytes * uint64_t(facets);
        row.facets += uint64_t(facets);
    }
    if (type == ENT_SOLID) addSolidCurves(static_cast<SolidClass*>(e)->data, row);
    if (type == ENT_FREEFORM_SURFACE) {
        auto* s = static_cast<ASurfClass*>(e);
        addCurveList(s->IsoCurves(), row);
        addCurveList(s->EdgeCurves(), row);
        addCurveList(s->SilhouetteCurves(), row);
    }
}

std::string modeLabel(short m) { return ISTR_Text(kFirstMode + unsigned(m)); }

}  // namespace

int OBJCOUNT_RowOfType(int type)
{
    for (const TypeRow& t : kTypeRows)
        if (t.type == type) return t.row;
    return -1;
}

bool OBJCOUNT_ModeAllows(short mode, const EntData* e)
{
    // Applies to all modes, so owned objects don't appear in the totals beside their owner.
    if (e == nullptr || e->m_flags.deleted != 0 || e->m_flags.ownerKind != 0) return false;
    const bool shown = e->m_flags.shown != 0;
    switch (mode) {
    case 0: return true;
    // Without a layer list there is no work layer and nothing counts, whereas mode 2 then takes
    // every shown object.
    case 1: return shown && layerlist != nullptr && e->LayerId() == layerlist->GetWork();
    case 2: return shown && (layerlist == nullptr || layerlist->IsVisible(e->LayerId()));
    case 3: return shown && e->m_flags.selected != 0;
    // Tests the object's own flag, not its layer: a shown object on an invisible layer is in
    // neither mode 2 nor mode 4.
    case 4: return !shown;
    default: return false;
    }
}

void OBJCOUNT_Count(short mode, ObjectCountRow& row)
{
    // Starts from zero, so counting into a used row doesn't add to the old figures.
    row = ObjectCountRow();
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (OBJCOUNT_ModeAllows(mode, e)) countOne(e, row);
        });
    row.machineMemory = SYS_CheckMem(nullptr);
    // Set even when there is no document, so the dialog takes a row of zeros as a finished count.
    row.computed = true;
}

std::string OBJCOUNT_MemoryText(uint64_t bytes, uint64_t count)
{
    double value = double(bytes);
    const char* unit = "Bytes";
    // M starts at 2 MiB, so 1,572,864 bytes still read "1536.0 K" and 2,097,152 read "2.0 M" after
    // padding.
    if (bytes >= 0x200000ull) {
        value = double(bytes) / 1048576.0;
        unit = "M";
    } else if (bytes >= 1024) {
        value = double(bytes) / 1024.0;
        unit = "K";
    }
    char text[96];
    int n = std::snprintf(text, sizeof text, "%5.1f %s", value, unit);
    // The count follows the unit directly, as in "2.0 M(500)". The check on n keeps the remaining
    // size positive.
    if (count > 0 && n > 0 && size_t(n) < sizeof text)
        std::snprintf(text + n, sizeof text - size_t(n), "(%llu)", static_cast<unsigned long long>(count));
    return text;
}

// ---------------------------------------------------------------------------
// The dialog

qozObjectCountDlgC::qozObjectCountDlgC(unsigned userValue, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {0, 0, kWidth, kHeight}, flags, userValue, kSection)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    const short right = kWidth - kMargin;
    AddControl(new qozDropDownControl(this, kModeId, 0, {kMargin, kMargin, right, short(kHeight / 2)}));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, {kMargin, kBoxTop, right, short(kBoxTop + kBoxHeight)}));
    // The labels as wide as the longest ("Display points:"), the counts
    // and memory figures beside them.
    auto row = [&](unsigned labelId, unsigned labelString, short top) {
        // A count's id is its label's plus one. Kind 0 takes 103 and 104, kind 18 takes 139 and
        // 140, which stays below the memory group's 142.
        AddControl(new qozTextControl(this, labelId, 0, ISTR_Text(labelString).c_str(), {9, top, 110, short(top + kRowHeight)}));
        AddControl(new qozTextControl(this, labelId + 1, 0, "0", {115, top, short(right - 6), short(top + kRowHeight)}));
    };
    // The last row starts at 26 + 3 + 16 * 18 = 317 and ends at 330, inside the box that ends at
    // 333. Another kind needs a taller box.
    for (int i = 0; i < ObjectCountRow::kKinds; ++i)
        row(kFirstLabelId + 2 * unsigned(i), i == kDimensionsRow ? kDimensionsLabel : kFirstLabel + unsigned(i),
            short(kBoxTop + kMargin + kRowStep * i));
    const short groupTop = kBoxTop + kBoxHeight + kMargin;
    AddControl(new qozGroupControl(this, kMemoryGroupId, 0, ISTR_Text(kMemoryGroup).c_str(),
                                   {kMargin, groupTop, right, short(groupTop + kGroupHeight)}));
    // row takes the label's id, so 1 is subtracted to put the figure itself on kMachineId.
    row(kMachineId - 1, kMachineLabel, short(groupTop + kRowStep));
    row(kFacetsId - 1, kFacetsLabel, short(groupTop + 2 * kRowStep));
    row(kPointsId - 1, kPointsLabel, short(groupTop + 3 * kRowStep));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOk).c_str(), {kWidth / 2 - 34, kHeight - 27, kWidth / 2 + 33, kHeight - 5}));

    // The list needs its items before chooseMode can select one.
    _LoadModeDropDown();
    char stored[65] = "";
    {
        const IniFile ini(QueryIniFolderFile(nullptr, 0), false);
        ini.GetStr(kSection, kModeKey, "", stored, sizeof stored);
    }
    short chosen = 0;
    // Labels are compared as text, so a stored label that matches none of the current ones falls
    // back to mode 0.
    for (short m = 0; m < kModes; ++m)
        if (stored[0] != 0 && modeLabel(m) == stored) chosen = m;
    // mode is still -1, so this first choice always counts and fills the controls.
    chooseMode(chosen);
}

qozObjectCountDlgC::~qozObjectCountDlgC() { SavePosition(); }

void qozObjectCountDlgC::_LoadModeDropDown()
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kModeId));
    if (list == nullptr) return;
    for (short m = 0; m < kModes; ++m) list->AddItem(modeLabel(m).c_str());
}

void qozObjectCountDlgC::chooseMode(short m)
{
    if (auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kModeId))) list->SetCurItem(unsigned(m));
    // Called directly, so the update doesn't depend on SetCurItem raising an event; if it does
    // raise one, the second call finds the mode unchanged and returns.
    _ModeSelChange();
}

void qozObjectCountDlgC::_ModeSelChange()
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kModeId));
    unsigned index = 0;
    // A missing list, no selection or an index out of range all fall back to mode 0, which keeps
    // the index into rows valid.
    if (list == nullptr || !list->GetCurItem(&index) || index >= unsigned(kModes)) index = 0;
    if (short(index) == mode) return;
    mode = short(index);
    // Each mode is counted once in the dialog's life; returning to it shows the figures of the
    // first count.
    if (!rows[mode].computed) OBJCOUNT_Count(mode, rows[mode]);
    _SynchControls();
}

void qozObjectCountDlgC::_SynchControls()
{
    const ObjectCountRow& row = rows[mode];
    for (int i = 0; i < ObjectCountRow::kKinds; ++i) {
        const unsigned id = kFirstCountId + 2 * unsigned(i);
        SetControlText(id, std::to_string(row.counts[i]).c_str());
        // Kinds with no objects are shown disabled.
        EnableControl(id, row.counts[i] != 0 ? 1 : 0);
    }
    // A count of 0 leaves out the bracketed part, as memory has no number of items.
    SetControlText(kMachineId, OBJCOUNT_MemoryText(row.machineMemory, 0).c_str());
    SetControlText(kFacetsId, OBJCOUNT_MemoryText(row.facetBytes, row.facets).c_str());
    SetControlText(kPointsId, OBJCOUNT_MemoryText(row.pointBytes, row.points).c_str());
}

void qozObjectCountDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_OK && DLG_IsPush(event)) {
        char label[65] = "";
        if (auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kModeId))) list->GetCurItem(label, sizeof label);
        {
            // The block ends the file object's life before the dialog is terminated.
            IniFile ini(QueryIniFolderFile(nullptr, 0), true);
            ini.PutStr(kSection, kModeKey, label);
        }
        Terminate(1);
        event.handled = 1;
        return;
    }
    if (id == kModeId && event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
        _ModeSelChange();
        event.handled = 1;
        return;
    }
    // Events not handled above, including those of the OK button that aren't a push, go to the
    // base class.
    qozDialog::DispatchEvent(id, event);
}
