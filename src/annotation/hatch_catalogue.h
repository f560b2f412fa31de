// The hatch catalogue: hatch patterns read from "XHatch.ini" (one
// section per hatch naming its line-family sections), the process-wide
// default hatch, and the tree of standards, categories and hatches that the
// cross-hatch dialog lists. Also the section hatches of drawing views.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "annotation/hatch.h"

class IniFile;
class ItemList;

// The named sections and keys of the hatch file.
inline constexpr const char* StandardsSect = "Standards";
inline constexpr const char* IndexSect = "UserStandard";
inline constexpr const char* HatchSect = "UserHatch";
inline constexpr const char* HatchLayersEntry = "HatchLayers";
inline constexpr const char* DefHatchScaleEntry = "DefHatchScale";
inline constexpr const char* DefHatchRotationEntry = "DefHatchRotation";
inline constexpr const char* LayerHeightEntry = "LayerHeight";
inline constexpr const char* OrigXOffsetEntry = "OrigXOffset";
inline constexpr const char* OrigYOffsetEntry = "OrigYOffset";
inline constexpr const char* LayerRotationEntry = "LayerRotation";
inline constexpr const char* LineCntEntry = "LineCnt";
inline constexpr const char* LineSpacingEntry = "LineSpacing";
inline constexpr const char* PatternSpecEntry = "PatternSpec";
// The hatch of a new boundary when none was chosen.
inline constexpr const char* HATCH_DefaultName = "ISOIron";

// One entry of a catalogue level: a standard or a category (with the level
// below it) or a hatch (with its loaded pattern).
struct ItemData {
    ItemList* parent = nullptr;
    char key[64] = {};
    char label[64] = {};
    std::shared_ptr<ItemList> children;
    std::shared_ptr<HatchClass::HatchStruct> hatch;

    ItemData() = default;
    ItemData(const char* key, const char* label, ItemList* parent, std::shared_ptr<ItemList> children);
};

// One level of the catalogue, with the index the dialog last chose in it.
class ItemList {
public:
    ItemList(ItemList* parent = nullptr, long index = -1, const char* name = nullptr);

    long Count() const { return static_cast<long>(m_items.size()); }
    ItemData* At(long i) { return i >= 0 && i < Count() ? &m_items[static_cast<size_t>(i)] : nullptr; }
    const ItemData* At(long i) const { return i >= 0 && i < Count() ? &m_items[static_cast<size_t>(i)] : nullptr; }
    // The first entry of this level with the key (case-insensitive).
    bool Find(const char* key, long* index) const;
    // The first hatch (an entry without children) anywhere below with the
    // key; standards and categories are passed through, never matched.
    bool Find(const char* key, ItemData& out) const;
    // Refuses a key already in this level.
    bool Add(const ItemData& item, long* index);
    void Reset();

    const char* Name() const { return m_name; }
    void SetName(const char* name);
    long curSel = 0;
    ItemList* parent = nullptr;
    long indexInParent = -1;

private:
    char m_name[64] = {};
    std::vector<ItemData> m_items;
};

// The path of the hatch file: `path` when given, else the one chosen with
// xhd_SetXHatchIni, else the installed one.
const char* xhd_XHatchIni(const char* path);
// Reads hatches from another file than the installed one (null: the
// installed one again).
void xhd_SetXHatchIni(const char* path);
// Loads hatch section `name` into `hatch`; 1 when a layer was added (only
// then are its name, scale and rotation set).
short xhd_LoadHatchSpec(HatchClass::HatchStruct& hatch, const char* name, const char* path);
short xhd_LoadHatchSpec(HatchClass::HatchStruct& hatch, const char* name, IniFile& ini);
// Loads one level and everything below it; 1 when something was added.
short xhd_LoadList(ItemList* list, const char* section, IniFile& ini, int depth);
// Fills an empty root from the hatch file (standards, else the user
// standard's categories, else the user hatches); whether it holds entries.
bool xhd_FillCatalogue(ItemList& root, const char* path = nullptr);
// The default hatch, loaded with `name` (null: the default name) while it
// has no name yet, else with the default name.
void xhatchdlg_InitDefHatch(const char* name);

// The process-wide default hatch (its scale in display units) and the
// catalogue root.
HatchClass::HatchStruct& xhd_DefHatch();
ItemList& xhd_StdIList();
// Back to the start of a run: an empty default hatch and catalogue.
void xhd_ResetCatalogue();

// A hatch of the default pattern over a drawing view's generated curves
// (sub-type 2). The default's scale is in display units and is stored
// converted. With a view it is inserted, linked, regenerated and drawn.
HatchClass* XHATCHDLG_CreateSectionHatch(EntData* view);
// A hatch of the default pattern over `curves` with the raw scale,
// inserted, linked (class 2) and regenerated; null without curves.
HatchClass* XHATCHDLG_CreateCurvesHatch(qozList* curves, unsigned char subType, double scale);
