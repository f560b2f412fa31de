// The primitives, profiles and utilities tools of the solids palette by
// item, the skin chooser, and the solid QuickBar by the solid's kind.
#include "tools/solids/palette_tools.h"

#include <iterator>

#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "entities/core/select_records.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "tools/solids/boolean_tools.h"
#include "tools/solids/hole_locations.h"
#include "tools/solids/hole_tools.h"
#include "tools/solids/chamfer_tools.h"
#include "tools/solids/fillet_tools.h"
#include "tools/solids/extrude_tools.h"
#include "tools/solids/primitive_tools.h"
#include "commands/quickbar.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/skin_stitch_tools.h"
#include "tools/solids/solid_palettes.h"
#include "ui/dialog.h"

uint8_t gLastSkinSelect = 0;

namespace {

using ToolFunction = void (*)();

// Items whose tool is not built yet are null: they show the
// not-implemented prompt.
struct ItemRow {
    ToolFunction tool;
    // Whether everything is deselected before the tool runs.
    bool deselect;
};

void skinChooser();

// The profiles and utilities items that run a profile tool by its number.
template <short option>
void profileTool()
{
    SOLIDU_UIO(option);
}

constexpr ItemRow kPrimitiveTools[] = {
    {SPHEREUIO_uio, true}, {SLABUIO_uio, true},  {BLOCKUIO_uio, true},   {CYLINDERUIO_uio, true},    {CONEUIO_uio, true},
    {TORUSUIO_uio, true},  {PRISMUIO_uio, true}, {PYRAMIDUIO_uio, true}, {ELLIPSOIDUIO_uio, true},
};
// Lathe, extrude, sweep and the two-rail sweep keep the selection for the
// tool (their curves may be chosen first); the others start from nothing.
constexpr ItemRow kProfileTools[] = {
    {profileTool<8>, false}, {profileTool<9>, false}, {profileTool<10>, false}, {profileTool<15>, false}, {profileTool<21>, true},
    {profileTool<22>, true},  {skinChooser, true}, {profileTool<11>, true},  {profileTool<40>, true},
};
constexpr ItemRow kUtilityTools[] = {
    {SolidUnionUIO, true}, {SolidSubtractUIO, true}, {SolidIntersectUIO, true}, {SolidTrimUIO, true}, {SolidSplitUIO, true},
    {SolidSurfaceUIO, true}, {profileTool<41>, true}, {profileTool<12>, true}, {profileTool<13>, true}, {profileTool<14>, true},
};

short currentItem(PopUpClass* palette)
{
    short item = -1;
    if (palette != nullptr) palette->GetCurOption(&item, nullptr);
    return item;
}

template <size_t N>
void runItem(const ItemRow (&rows)[N], PopUpClass* palette, bool deselectOthers)
{
    const short item = currentItem(palette);
    const bool known = item >= 0 && static_cast<size_t>(item) < N;
    if ((known ? rows[item].deselect : deselectOthers) && gSelect != nullptr) gSelect->DeSelect(1);
    if (known && rows[item].tool != nullptr)
        rows[item].tool();
    else
        EVT_NotImplementedYet();
}

// The two forms of the skinned solid on the prompt line; a click on the
// other button switches forms without leaving the item.
constexpr short kSkinPictures[2] = {5042, 5043};
constexpr unsigned kSkinHelp[2] = {1516, 1517};
constexpr short kButtonOption = 2;

void skinChooser()
{
    if (gLastSkinSelect > 1) gLastSkinSelect = 0;
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < 2; ++slot)
            Prompt->Add(kPromptPictureButton, slot, 1, kSkinPictures[slot], 0, "", ISTR_Text(kSkinHelp[slot]).c_str());
        Prompt->Close();
        Prompt->pickedSlot = gLastSkinSelect;
        Prompt->Draw();
    }
    while (NewOption == 0) {
        SolidSkinUIO(gLastSkinSelect);
        if (Prompt != nullptr) {
            if (Prompt->pickedSlot > 1) {
                Prompt->pickedSlot = gLastSkinSelect;
                Prompt->Draw();
            }
            if (NewOption == kButtonOption) gLastSkinSelect = Prompt->pickedSlot;
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

// The QuickBar's loaders by the solid's kind; kinds whose loader is not
// built yet load nothing.
struct QuickbarRow {
    unsigned char first, last;
    void (*load)(EntData* solid);
    // The callback activated and the field made current, and whether the
    // file's QuickBar target becomes the solid (rows with a loader only).
    QBarCallback callback = nullptr;
    short current = -1;
    bool target = false;
};

void loadSimpleHole(EntData* solid) { LoadHoleStatusLine(dynamic_cast<SolidClass*>(solid)); }
void loadCounterBore(EntData* solid) { QBLoadCounterBore(dynamic_cast<SolidClass*>(solid)); }
void loadCounterSink(EntData* solid) { QBLoadCounderSink(dynamic_cast<SolidClass*>(solid)); }
constexpr QuickbarRow kQuickbarRows[] = {
    {4, 4, SOLIDCRVUIO_Quickbar},       // extrusion
    {218, 219, SOLIDCRVUIO_Quickbar},   // cut-out, add-on
    {120, 122, SOLIDUIO_BlockUIOQuickbar},
    // The blends' bars edit the file's target: the blend shown.
    {211, 211, SOLIDUIO_ChamferQuickbar, nullptr, -1, true},
    {212, 212, loadSimpleHole, soliduio_QBSimpleHole, 4, true},
    {213, 213, loadCounterBore, soliduio_QBCounterBore, 4, true},
    {214, 214, loadCounterSink, soliduio_QBCounterSink, 4, true},
    {235, 235, SOLIDUIO_FilletQuickbar, nullptr, -1, true},
};

} // namespace

void SOLID_PrimitivesUIO() { runItem(kPrimitiveTools, primitives_popup, true); }
void SOLID_ProfilesUIO() { runItem(kProfileTools, profiles_popup, true); }
void SOLIDU_UtilsUIO() { runItem(kUtilityTools, utils_popup, true); }

void SOLIDTOOLS_BindPaletteOptions() { STORE_Bind("gLastSkinSelect", &gLastSkinSelect); }

void SOLIDUIO_Quickbar(EntData* entity)
{
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (solid == nullptr) return;
    // A picked face stands for the feature of the chain that made it.
    if (gSelect != nullptr && gSelect->Count() > 0) {
        const SelectInfoStruct& first = gSelect->Record(0);
        if (first.ent == entity && first.kind == PICK_KIND_FACE && first.partCount > 0 && first.partIds != nullptr &&
            first.partIds[0] != 0) {
            SolidClass* creator = nullptr;
            if (SOLIDU_GetFeatureParent(solid, first.partIds[0], &creator, 1, 1) != 0 && creator != nullptr)
                solid = creator;
        }
    }
    const unsigned char subType = solid->SubType();
    for (const QuickbarRow& row : kQuickbarRows)
        if (subType >= row.first && subType <= row.last) {
            if (row.load == nullptr) return;
            if (row.target) gQBarEnt = solid;
            row.load(solid);
            if (row.callback != nullptr) {
                QBAR_Activate(row.callback, 1);
                if (row.current >= 0) QBAR_SetCurrentEdit(row.current);
            }
            return;
        }
}
