// The hatch file, the default hatch, the catalogue tree and the hatches of
// drawing views.
#include "annotation/hatch_catalogue.h"

#include <cctype>
#include <cstring>
#include <list>
#include <new>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "base/globals.h"
#include "platform/windows.h"

namespace {

constexpr short kHatchFileId = 11, kHatchFolder = 2;
constexpr int kLayersText = 512, kPatternText = 128, kLabelText = 64;

// The casts are needed because isspace is undefined for negative char values. A string of blanks
// gives an empty one, which xhd_LoadHatchSpec then skips.
std::string trimmed(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// One line family from its section; false when the section describes none.
bool loadLayer(IniFile& ini, const char* section, HatchLayer& layer)
{
    // Starting from a fresh layer keeps values of an earlier family out of this one.
    layer = HatchLayer();
    // A missing height reads as 0, so a section that does not exist is turned away here. The
    // negated test refuses NaN as well.
    layer.layerHeight = ini.GetDFLOAT(section, LayerHeightEntry, 0);
    if (!(layer.layerHeight > 0)) return false;
    layer.origXOffset = ini.GetDFLOAT(section, OrigXOffsetEntry, 0);
    layer.origYOffset = ini.GetDFLOAT(section, OrigYOffsetEntry, 0);
    layer.layerRotation = ini.GetDFLOAT(section, LayerRotationEntry, 0);
    layer.lineCnt = ini.GetUINT16(section, LineCntEntry, 1);
    // Spacing matters only between two or more lines. For a single line the entry is not read and
    // the spacing stays 0; from two lines on, a missing or non-positive spacing rejects the
    // family.
    if (layer.lineCnt >= 2) {
        layer.lineSpacing = ini.GetDFLOAT(section, LineSpacingEntry, 0);
        if (!(layer.lineSpacing > 0)) return false;
    }
    char pattern[kPatternText];
    ini.GetStr(section, PatternSpecEntry, "SOLID", pattern, sizeof pattern);
    return layer.SetPatternSpec(pattern);
}

} // namespace

// ---- entries and levels ----------------------------------------------------------

ItemData::ItemData(const char* k, const char* l, ItemList* p, std::shared_ptr<ItemList> c)
    : parent(p), children(std::move(c))
{
    STR_NZCopy(key, k != nullptr ? k : "", sizeof key);
    STR_NZCopy(label, l != nullptr ? l : "", sizeof label);
}

ItemList::ItemList(ItemList* p, long index, const char* name) : parent(p), indexInParent(index) { SetName(name); }

void ItemList::SetName(const char* name) { STR_NZCopy(m_name, name != nullptr ? name : "", sizeof m_name); }

// Only this level is searched, without regard to case. The index is left untouched when nothing
// matches.
bool ItemList::Find(const char* key, long* index) const
{
    if (key == nullptr) return false;
    for (long i = 0; i < Count(); ++i)
        if (stricmp(m_items[static_cast<size_t>(i)].key, key) == 0) {
            if (index != nullptr) *index = i;
            return true;
        }
    return false;
}

// This overload searches the whole tree depth first and yields only leaves: an entry with children
// is entered, but its own key is not compared. If a key occurs in several branches, the first one
// met wins.
bool ItemList::Find(const char* key, ItemData& out) const
{
    if (key == nullptr) return false;
    for (const ItemData& item : m_items) {
        if (item.children != nullptr) {
            if (item.children->Find(key, out)) return true;
        } else if (stricmp(item.key, key) == 0) {
            out = item;
            return true;
        }
    }
    return false;
}

// A key may occur once per level, and a duplicate is refused. The child list is shared between the
// caller's item and the stored copy, so setting its back pointers here serves both. They point at
// this ItemList, which must therefore stay in place while its children are in use.
bool ItemList::Add(const ItemData& item, long* index)
{
    if (Find(item.key, static_cast<long*>(nullptr))) return false;
    m_items.push_back(item);
    m_items.back().parent = this;
    const long at = Count() - 1;
    if (index != nullptr) *index = at;
    if (item.children != nullptr) {
        item.children->parent = this;
        item.children->indexInParent = at;
    }
    return true;
}

void ItemList::Reset()
{
    m_items.clear();
    curSel = 0;
}

// ---- the file ----------------------------------------------------------------

namespace {

std::string& chosenFile()
{
    static std::string path;
    return path;
}

} // namespace

// Null or an empty path withdraws the choice, and xhd_XHatchIni then falls back to the installed
// file.
void xhd_SetXHatchIni(const char* path) { chosenFile() = path != nullptr ? path : ""; }

// An explicit path comes first, then the chosen file, then the installed one. The last two results
// point into static strings, so they should be used before either string is set again.
const char* xhd_XHatchIni(const char* path)
{
    if (path != nullptr) return path;
    if (!chosenFile().empty()) return chosenFile().c_str();
    // The folders resolve the path once per run; kept here for the caller.
    static std::string installed;
    installed = FILE_BuildIniFile(kHatchFolder, kHatchFileId);
    return installed.c_str();
}

// Families are appended to those the hatch already has, so callers pass a fresh struct. For "A,
// B,,C" the sections A, B and C are tried; the empty piece and any unusable section are skipped,
// and one good family is enough. On a result of 0 the struct is unchanged.
short xhd_LoadHatchSpec(HatchClass::HatchStruct& hatch, const char* name, IniFile& ini)
{
    if (name == nullptr || *name == 0) return 0;
    char layers[kLayersText];
    ini.GetStr(name, HatchLayersEntry, "", layers, sizeof layers);
    if (layers[0] == 0) return 0;
    bool added = false;
    const char* piece = layers;
    for (;;) {
        const char* comma = std::strchr(piece, ',');
        const std::string section = trimmed(comma != nullptr ? std::string(piece, comma) : std::string(piece));
        HatchLayer layer;
        if (!section.empty() && loadLayer(ini, section.c_str(), layer)) {
            hatch.layers.push_back(layer);
            added = true;
        }
        if (comma == nullptr) break;
        piece = comma + 1;
    }
    if (!added) return 0;
    hatch.scale = ini.GetDFLOAT(name, DefHatchScaleEntry, 1.0);
    hatch.rotation = ini.GetDFLOAT(name, DefHatchRotationEntry, 0);
    hatch.SetSpecName(name);
    return 1;
}

short xhd_LoadHatchSpec(HatchClass::HatchStruct& hatch, const char* name, const char* path)
{
    if (name == nullptr) return 0;
    IniFile ini(xhd_XHatchIni(path), false);
    return xhd_LoadHatchSpec(hatch, name, ini);
}

// The depth says how many levels lie below: at 1 the keys name hatches, above that they name
// sections read one level deeper. From depth 3, the root holds lists of lists of hatches. Since
// depth falls with each call, a section that lists itself cannot recurse without end.
short xhd_LoadList(ItemList* list, const char* section, IniFile& ini, int depth)
{
    if (list == nullptr || section == nullptr || depth < 1) return 0;
    list->SetName(section);
    std::list<std::string> keys;
    ini.GetSectionLVals(section, keys);
    bool added = false;
    for (const std::string& key : keys) {
        if (list->Find(key.c_str(), static_cast<long*>(nullptr))) continue;
        char value[kLabelText];
        ini.GetStr(section, key.c_str(), "", value, sizeof value);
        if (depth == 1) {
            char label[kLabelText];
            ini.GetStr(key.c_str(), "Name", "", label, sizeof label);
            auto hatch = std::make_shared<HatchClass::HatchStruct>();
            // Hatches come from the same file as the level that lists them.
            if (!xhd_LoadHatchSpec(*hatch, key.c_str(), ini)) continue;
            // The hatch's own Name entry is preferred as label over the text beside its key in the
            // list.
            ItemData item(key.c_str(), label[0] != 0 ? label : value, list, nullptr);
            item.hatch = hatch;
            // Add stands before the or on purpose: the other way round, nothing would be added
            // after the first success.
            added = list->Add(item, nullptr) || added;
        } else {
            auto child = std::make_shared<ItemList>(nullptr, -1, nullptr);
            // A branch in which no hatch could be loaded is left out, so the tree has no empty
            // levels.
            if (!xhd_LoadList(child.get(), key.c_str(), ini, depth - 1) || child->Count() == 0) continue;
            added = list->Add(ItemData(key.c_str(), value, list, child), nullptr) || added;
        }
    }
    return added ? 1 : 0;
}

bool xhd_FillCatalogue(ItemList& root, const char* path)
{
    root.Reset();
    IniFile ini(xhd_XHatchIni(path), false);
    // The three layouts are tried from deepest to flattest, and a shallower one is read only if
    // the one before added nothing.
    if (!xhd_LoadList(&root, StandardsSect, ini, 3) && !xhd_LoadList(&root, IndexSect, ini, 2))
        xhd_LoadList(&root, HatchSect, ini, 1);
    return root.Count() > 0;
}

HatchClass::HatchStruct& xhd_DefHatch()
{
    static HatchClass::HatchStruct hatch;
    return hatch;
}

ItemList& xhd_StdIList()
{
    static ItemList root(nullptr, -1, nullptr);
    return root;
}

void xhd_ResetCatalogue()
{
    // Assigning empty settings also clears the name, which makes the next xhatchdlg_InitDefHatch
    // load the default again.
    xhd_DefHatch() = HatchClass::HatchStruct();
    xhd_StdIList().Reset();
}

// A non-empty name marks the default as loaded, so later calls change nothing, even with another
// name. If the requested hatch fails, the struct is still untouched and the fallback loads into it
// without mixing families.
void xhatchdlg_InitDefHatch(const char* name)
{
    HatchClass::HatchStruct& def = xhd_DefHatch();
    if (def.specName[0] != 0) return;
    if (!xhd_LoadHatchSpec(def, name != nullptr ? name : HATCH_DefaultName, nullptr))
        xhd_LoadHatchSpec(def, HATCH_DefaultName, nullptr);
}

// ---- hatches of drawing views ------------------------------------------------------

HatchClass* XHATCHDLG_CreateSectionHatch(EntData* view)
{
    xhatchdlg_InitDefHatch(nullptr);
    auto* hatch = new (std::nothrow) HatchClass(xhd_DefHatch());
    if (hatch == nullptr) return nullptr;
    // The default keeps its scale as the dialog shows it.
    hatch->SetScale(UNIT_ConvertFrom(xhd_DefHatch().scale, PREFS_DocumentUnit()), 1);
    hatch->m_flags.SetSubType(HATCH_KindDrawingView);
    if (view == nullptr) return hatch;
    if (thelist != nullptr) thelist->Insert(hatch);
    LINK_AddPCLink(view, hatch, LINK_HATCH, 0, 1);
    // Regeneration must follow both the sub-type and the link, since LoadCrvList uses them to
    // reach the view's curves.
    hatch->Regen();
    if (globals != nullptr) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    hatch->DrawAllWindows(1);
    return hatch;
}

// The given scale replaces the default's and is stored raw, without unit conversion. The sub-type
// should be HATCH_KindCurves or HATCH_KindSection, the two for which LoadCrvList gathers linked
// curves. Unlike XHATCHDLG_CreateSectionHatch, this does not draw the result.
HatchClass* XHATCHDLG_CreateCurvesHatch(qozList* curves, unsigned char subType, double scale)
{
    if (curves == nullptr || curves->Count() == 0) return nullptr;
    xhatchdlg_InitDefHatch(nullptr);
    auto* hatch = new (std::nothrow) HatchClass(xhd_DefHatch());
    if (hatch == nullptr) return nullptr;
    hatch->SetScale(scale, 1);
    hatch->m_flags.SetSubType(subType);
    if (thelist != nullptr) thelist->Insert(hatch);
    // All curves are linked before the single regeneration below, so the segments are generated
    // from the complete boundary.
    for (long i = 0; i < curves->Count(); ++i)
        if (EntData* c = LINK_ListEntity(curves, i)) LINK_AddPCLink(c, hatch, LINK_HATCH, 0, 2);
    hatch->Regen();
    return hatch;
}
