// The surface palette and its five sub-palettes, from the item tables below.
#include "tools/surfaces/surface_palettes.h"

#include <iterator>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/mesh_tools.h"
#include "tools/surfaces/plane_tool.h"
#include "tools/surfaces/primitive_tools.h"
#include "tools/surfaces/surface_tool_values.h"

// Turns constant item tables into palettes at start-up and later sends the chosen item to its
// tool. The row palette is built first, because a sub-palette hangs from it by item index and is
// skipped while surface_popup is null. The pointers below are the shared state: the builders fill
// them, the family tools read the current item through them, and SURF_ForgetMenus clears them.
// Item order is the link between these parts, since a row's index also settles its tear-away id
// and the tool that runs.
PopUpClass* surface_popup = nullptr;
PopUpClass* surfPrim_popup = nullptr;
PopUpClass* surfCreate_popup = nullptr;
PopUpClass* surfFeature_popup = nullptr;
PopUpClass* surfu_popup = nullptr;
PopUpClass* surfLocal_popup = nullptr;

namespace {

constexpr short kItemWidth = 30, kItemHeight = 24;
// Where a sub-palette is made; it shows beside its item.
constexpr short kSubPaletteX = 100, kSubPaletteY = 100;
constexpr unsigned kSurfaceName = 1576;
constexpr const char* kSurfacePrefix = "Surfaces:";

// text and help are ids looked up with ISTR_Text while the palette is built; name is handed on as
// the literal itself. A row's position in its table is the item number the family tools act on.
struct ItemRow {
    short picture;
    unsigned text;
    unsigned help;
    const char* name;
};

// The order must agree with parentItem in the sub-palette rows below: row 3, "Surface Utils",
// opens the palette whose parentItem is 3.
constexpr ItemRow kSurfaceItems[] = {
    {900, 4032, 4033, "Surface Prims"},   {904, 1579, 1580, "Surface"},      {1700, 4588, 4589, "Surface Features"},
    {1700, 1581, 1582, "Surface Utils"}, {226, 4590, 4591, "Surface Local"},
};
constexpr ItemRow kPrimitiveItems[] = {
    {900, 1537, 1538, "Plane"},           {11050, 3717, 3718, "Surf Sphere"},  {11052, 3719, 3720, "Surf Block"},
    {11053, 3721, 3722, "Surf Cylinder"}, {11057, 3723, 3724, "Surf Pyramid"},
};
// The three sweeps share their item text and differ in their help.
constexpr ItemRow kCreationItems[] = {
    {904, 1543, 1544, "Net"},    {320, 4707, 4708, "Ruled"},  {903, 1539, 1540, "Skin"},
    {905, 1541, 1542, "NSided"}, {902, 1545, 1546, "Revolution"}, {188, 1547, 1518, "Swept1"},
    {153, 1547, 1519, "Swept2"}, {186, 1547, 1520, "Swept3"}, {906, 1549, 1550, "Tube"},
};
constexpr ItemRow kFeatureItems[] = {
    {899, 1551, 1552, "Offset"}, {187, 1553, 1554, "Blend"},         {138, 1555, 1556, "Draft"},
    {161, 1557, 1558, "Fillet"}, {5400, 4593, 4594, "Tangent Cover"},
};
constexpr ItemRow kUtilityItems[] = {
    {1700, 1560, 1561, "Cut"},        {1701, 1562, 1563, "Project"},
    {1702, 1564, 1565, "Surf/Surf Intersect"}, {1703, 1566, 1567, "Curve/Surf Intersect"},
    {1705, 1568, 1569, "2DBoolean"},  {898, 1570, 1571, "Join"},
    {1706, 1572, 1573, "Trim"},       {327, 4815, 4816, "Silhouette Curve"},
};
constexpr ItemRow kLocalItems[] = {
    {5604, 4499, 4500, "Match Surface"},   {5602, 4501, 4502, "Rebuild Surface"},
    {5603, 4503, 4504, "Untrim Surface"},  {5601, 4505, 4506, "Elevate Surface"},
    {5600, 4507, 4508, "Add Knot Surface"},
};

// palette is the address of the global pointer, so these rows can be constant data written before
// a palette exists, and buildSubPalette stores its result through them.
struct SubPaletteRow {
    PopUpClass** palette;
    const ItemRow* items;
    short count;
    short parentItem;
    unsigned name;
    const char* prefix;
};

// Takes the count from the array's type, so a row added to a table is counted without a second
// edit; kFeatureItems gives 5. A plain pointer does not compile here.
template <size_t N>
constexpr short countOf(const ItemRow (&)[N])
{
    return static_cast<short>(N);
}

const SubPaletteRow kPrimitivesPalette{&surfPrim_popup, kPrimitiveItems, countOf(kPrimitiveItems), 0, 5318, "SurfPrim:"};
const SubPaletteRow kCreationPalette{&surfCreate_popup, kCreationItems, countOf(kCreationItems), 1, 1536, "Surf:"};
const SubPaletteRow kFeaturesPalette{&surfFeature_popup, kFeatureItems, countOf(kFeatureItems), 2, 4592, "SurfFeature:"};
const SubPaletteRow kUtilitiesPalette{&surfu_popup, kUtilityItems, countOf(kUtilityItems), 3, 1559, "SurfUtls:"};
const SubPaletteRow kLocalPalette{&surfLocal_popup, kLocalItems, countOf(kLocalItems), 4, 4498, "SurfLocal:"};

void addItems(PopUpClass& palette, const ItemRow* items, short count)
{
    for (short i = 0; i < count; ++i)
        palette.AddItemPict(items[i].picture, ISTR_Text(items[i].text).c_str(), ISTR_Text(items[i].help).c_str(),
                            items[i].name);
}

// A palette whose window could not be made is deleted and stays null.
PopUpClass* created(PopUpClass* palette)
{
    if (palette->Create(0) != 0) return palette;
    delete palette;
    return nullptr;
}

void buildSubPalette(const SubPaletteRow& row)
{
    *row.palette = nullptr;
    // Without the row palette there is no item to hang from; the global pointer then stays null,
    // which currentItem accepts.
    if (surface_popup == nullptr) return;
    auto* palette = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::SurfaceTools, 1, kSubPaletteX,
                                   kSubPaletteY);
    palette->SetGeometry1D(PopUpClass::OneColumn, kItemWidth, kItemHeight);
    // The id must equal the tear-away id buildSurfacePalette gives the parent item: the utilities
    // palette, parentItem 3, gets 16 + 3 = 19 in both places.
    palette->SetMenuHierarchy(kSurfacePaletteId, row.parentItem,
                              static_cast<short>(kSurfaceFirstTearAwayId + row.parentItem));
    addItems(*palette, row.items, row.count);
    palette = created(palette);
    if (palette == nullptr) return;
    palette->SetName(ISTR_Text(row.name).c_str());
    palette->InternalNameStr = row.prefix;
    *row.palette = palette;
}

void buildSurfacePalette()
{
    PopUpClass* tools = tools_popup;
    // tools can still be null after this lookup, so the position below has a fallback built from
    // constants and gToolHeight.
    if (tools == nullptr) POPUP_GetPopup(kToolsPaletteId, &tools);
    const short x = tools != nullptr ? tools->PosX : kToolsPaletteX;
    // With the tools palette at PosY 40 and 200 high, the row starts at 40 + 200 + 15 = 255.
    const short y = static_cast<short>(tools != nullptr ? tools->PosY + tools->GetHeight() + kSurfacePaletteGap
                                                        : gToolHeight + kSurfacePaletteGap);
    auto* palette = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::SurfaceTools, 1, x, y);
    palette->SetGeometry1D(PopUpClass::OneRow, kItemWidth, kItemHeight);
    palette->SetMenuID(kSurfacePaletteId);
    addItems(*palette, kSurfaceItems, countOf(kSurfaceItems));
    for (short i = 0; i < palette->GetNumItems(); ++i)
        palette->SetTearAwayID(i, static_cast<short>(kSurfaceFirstTearAwayId + i));
    surface_popup = created(palette);
    if (surface_popup == nullptr) return;
    // The slot number counts from 1 and the array from 0, so slot 3 is element 2.
    if (globals != nullptr) globals->inputWinSysId[kSurfaceWindowSlot - 1] = surface_popup->WinId;
    surface_popup->SetName(ISTR_Text(kSurfaceName).c_str());
    surface_popup->InternalNameStr = kSurfacePrefix;
}

// Gives -1 when the palette is null or GetCurOption leaves item untouched; both dispatchers here
// treat -1 as not implemented.
short currentItem(PopUpClass* palette)
{
    short item = -1, sub = 0;
    if (palette != nullptr) palette->GetCurOption(&item, &sub);
    return item;
}

} // namespace

// buildSurfacePalette must come first, since buildSubPalette makes nothing while surface_popup is
// null. The unit's start values come last, after SURF_menu has set the tube radius from the view.
void SURF_MenuCreate()
{
    buildSurfacePalette();
    SURF_menu();
    SSURFU_menu();
    MESH_menu();
    SURFPRIM_menu();
    SSURFLocal_menu();
    SSURFFeature_menu();
    // Applied once: later documents' units change none of these.
    SURF_SetMetricStartValues(PREFS_DocumentUnit());
}

void SURF_menu()
{
    buildSubPalette(kCreationPalette);
    SURF_SetTubeRadiusFromView();
}
void SSURFU_menu() { buildSubPalette(kUtilitiesPalette); }
void SURFPRIM_menu() { buildSubPalette(kPrimitivesPalette); }
void SSURFLocal_menu() { buildSubPalette(kLocalPalette); }
void SSURFFeature_menu() { buildSubPalette(kFeaturesPalette); }

// Only clears the pointers and deletes nothing, so the palettes must be deleted elsewhere. The
// mesh palette's pointer is cleared too, because SURF_MenuCreate builds that palette along with
// these.
void SURF_ForgetMenus()
{
    for (PopUpClass** palette :
         {&surface_popup, &surfPrim_popup, &surfCreate_popup, &surfFeature_popup, &surfu_popup, &surfLocal_popup})
        *palette = nullptr;
    MESH_ToolState().mesh_popup = nullptr;
}

void SURFPRIM_uio()
{
    const short item = currentItem(surfPrim_popup);
    if (gSelect != nullptr) gSelect->DeSelect(1);
    switch (item) {
    case 0: SURFUIO_uio(); break;
    case 1: Surf_SPHEREUIO_uio(); break;
    case 2: Surf_BLOCKUIO_uio(); break;
    case 3: Surf_CYLINDERUIO_uio(); break;
    case 4: Surf_PYRAMIDUIO_uio(); break;
    default: EVT_NotImplementedYet(); break;
    }
}

// The creation palette's tools by item; item 9 (the branched surface) has
// no picture and is reached through its shortcut.
void SURF_CreateUIO()
{
    // The index is the row in kCreationItems, so a row and its function must move together: row 3,
    // "NSided", runs CoverUIO and row 5, "Swept1", runs Swept2PtsUIO.
    static constexpr void (*kCreationTools[])() = {net_uio,      RuledSurfaceUIO, SkinUIO,        CoverUIO,
                                                    SURF_RevolveUIO, Swept2PtsUIO, SweepPathUIO, Swept2RailsUIO,
                                                    surf_TubeUIO, BranchedSurfaceUIO};
    const short item = currentItem(surfCreate_popup);
    // The two-point sweep takes curves selected before it was chosen.
    if (item != 5 && gSelect != nullptr) gSelect->DeSelect(1);
    // Stops -1 from a null palette, and numbers from 10 up, from indexing outside the table.
    if (item >= 0 && item < static_cast<short>(std::size(kCreationTools))) kCreationTools[item]();
    else EVT_NotImplementedYet();
}

// The features, utilities and local tools are in feature_tools.cpp,
// utility_tools.cpp and local_tools.cpp.
