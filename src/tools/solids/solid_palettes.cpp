// The solids palette and its sub-palettes: the item tables, the build at
// start-up, and the features and face-options tools' dispatch by item.
#include "tools/solids/solid_palettes.h"

#include <iterator>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/chamfer_tools.h"
#include "tools/solids/deform_tools.h"
#include "tools/solids/fillet_tools.h"
#include "tools/solids/hole_tools.h"
#include "tools/solids/local_face_tools.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/shell_boss_tools.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/warp_tools.h"

PopUpClass* solids_popup = nullptr;
PopUpClass* primitives_popup = nullptr;
PopUpClass* profiles_popup = nullptr;
PopUpClass* features_popup = nullptr;
PopUpClass* utils_popup = nullptr;
PopUpClass* local_popup = nullptr;

namespace {

// The palette of the surface tools, which the solids palette goes below.
constexpr short kSurfacePaletteId = 120;
constexpr short kItemWidth = 30, kItemHeight = 24;
// The position a sub-palette is made at; it shows beside its item.
constexpr short kSubPaletteX = 100, kSubPaletteY = 100;
constexpr unsigned kSolidsName = 1335;
constexpr const char* kSolidsPrefix = "Solids:";
// The geometry engine whose features the features palette makes.
constexpr short kOwnEngine = 1;

// One item: its picture, its text and help (string numbers) and its
// internal name.
struct ItemRow {
    short picture;
    unsigned text;
    unsigned help;
    const char* name;
};

// The trim tool's help of its own: its table number is the 2D tools'
// dimension help.
constexpr unsigned kTrimSolidHelp = 6364;
// The stretch tool's picture of its own: its table number is the pointer
// that captured movie frames show.
constexpr short kStretchPicture = 6364;

constexpr ItemRow kSolidsItems[] = {
    {1050, 1336, 1337, "Primitives"}, {1087, 1338, 1339, "Profiles"}, {1082, 1340, 1341, "Features"},
    {1090, 1342, 1343, "Utils"},      {5500, 4656, 4657, "Face Opts"},
};

constexpr ItemRow kPrimitiveItems[] = {
    {1050, 1276, 1277, "Sphere"}, {1051, 1278, 1279, "Slab"},  {1052, 1280, 1281, "Block"},
    {1053, 1282, 1283, "Cylinder"}, {1054, 1284, 1285, "Cone"}, {1055, 1286, 1287, "Torus"},
    {1056, 1288, 1289, "Prism"},  {1057, 1290, 1291, "Pyramid"}, {3001, 2089, 2090, "Ellipsoid"},
};
constexpr ItemRow kProfileItems[] = {
    {1058, 1293, 1294, "Lathe"},        {1059, 1295, 1296, "Extrude"}, {1060, 1297, 1298, "Sweep"},
    {316, 4396, 4687, "Sweep 2 Rail"},  {1087, 1316, 1317, "Cutout"},  {1088, 1318, 1319, "Add"},
    {1061, 1301, 1302, "Skinned Solid"}, {1093, 1299, 1300, "Pipe"},
};
constexpr ItemRow kFeatureItems[] = {
    {1083, 1308, 1309, "Blend"}, {1084, 1310, 1311, "Chamfer"}, {1085, 1312, 1313, "Hole"},
    {1086, 1314, 1315, "Boss"},  {1091, 1327, 1328, "Shell"},   {285, 4043, 4044, "Bend"},
    {331, 3822, 5736, "Twist"},
};
constexpr ItemRow kUtilityItems[] = {
    {1080, 1147, 1155, "Solid Union"}, {1079, 1150, 1156, "Solid Boolean Subtract"},
    {1082, 1153, 1157, "Solid Intersect"}, {292, 4450, kTrimSolidHelp, "Trim solid"},
    {1089, 1323, 1324, "Split"},       {1094, 1325, 1326, "Stitch"},
    {164, 1333, 1334, "Thicken"},      {3000, 2059, 2060, "Loft"},
    {283, 4039, 4040, "Rib"},          {284, 4041, 4042, "Lip"},
};
constexpr ItemRow kLocalItems[] = {
    {5500, 2464, 4408, "Draft"},   {5501, 3841, 4414, "Match"},  {5502, 3836, 4409, "Move"},
    {5503, 3837, 4410, "Offset"},  {5504, 3835, 4411, "Remove"}, {5505, 4412, 4413, "Replace"},
    {1092, 1330, 4416, "PartingLine"}, {176, 3095, 3096, "Deform"}, {kStretchPicture, 3823, 5737, "Stretch"},
};

// A sub-palette: its items, the item of the solids palette it hangs under,
// its initial item, its name and its internal prefix.
struct SubPaletteRow {
    PopUpClass** palette;
    const ItemRow* items;
    short count;
    short parentItem;
    short initialItem;
    unsigned name;
    const char* prefix;
};

template <size_t N>
constexpr short countOf(const ItemRow (&)[N])
{
    return static_cast<short>(N);
}

const SubPaletteRow kPrimitivesPalette{&primitives_popup, kPrimitiveItems, countOf(kPrimitiveItems), 0, 2, 1275,
                                       "SolPrim:"};
const SubPaletteRow kProfilesPalette{&profiles_popup, kProfileItems, countOf(kProfileItems), 1, 1, 1292, "SolProf:"};
const SubPaletteRow kFeaturesPalette{&features_popup, kFeatureItems, countOf(kFeatureItems), 2, 0, 1307, "SolFeat:"};
const SubPaletteRow kUtilitiesPalette{&utils_popup, kUtilityItems, countOf(kUtilityItems), 3, 0, 1320, "SolMisc:"};
const SubPaletteRow kLocalPalette{&local_popup, kLocalItems, countOf(kLocalItems), 4, 0, 4415, "SolLocal:"};

void addItems(PopUpClass& palette, const ItemRow* items, short count)
{
    for (short i = 0; i < count; ++i) {
        const std::string text = ISTR_Text(items[i].text);
        const std::string help = ISTR_Text(items[i].help);
        palette.AddItemPict(items[i].picture, text.c_str(), help.c_str(), items[i].name);
    }
}

// A palette whose window could not be made is not registered: it is deleted
// here, and its pointer stays null.
PopUpClass* created(PopUpClass* palette, short initialItem)
{
    if (palette->Create(initialItem) != 0)
        return palette;
    delete palette;
    return nullptr;
}

void buildSubPalette(const SubPaletteRow& row)
{
    *row.palette = nullptr;
    if (solids_popup == nullptr)
        return;
    auto* palette = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::SolidTools, 1, kSubPaletteX,
                                   kSubPaletteY);
    palette->SetGeometry1D(PopUpClass::OneColumn, kItemWidth, kItemHeight);
    palette->SetMenuHierarchy(kSolidsPaletteId, row.parentItem,
                              static_cast<short>(kSolidsFirstTearAwayId + row.parentItem));
    addItems(*palette, row.items, row.count);
    palette = created(palette, row.initialItem);
    if (palette == nullptr)
        return;
    palette->SetName(ISTR_Text(row.name).c_str());
    palette->InternalNameStr = row.prefix;
    *row.palette = palette;
}

// Where the solids palette goes: 30 pixels below the surface palette, or
// below the tools palette while there is no surface palette.
void solidsPosition(short& x, short& y)
{
    PopUpClass* surfaces = nullptr;
    if (POPUP_GetPopup(kSurfacePaletteId, &surfaces) != 0 && surfaces != nullptr) {
        x = surfaces->PosX;
        y = static_cast<short>(surfaces->PosY + surfaces->GetHeight() + kSolidsPaletteGap);
        return;
    }
    x = tools_popup != nullptr ? tools_popup->PosX : kToolsPaletteX;
    y = static_cast<short>(gToolHeight + kSolidsPaletteGap);
}

void buildSolidsPalette()
{
    short x = 0, y = 0;
    solidsPosition(x, y);
    auto* palette = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::SolidTools, 1, x, y);
    palette->SetGeometry1D(PopUpClass::OneRow, kItemWidth, kItemHeight);
    palette->SetMenuID(kSolidsPaletteId);
    addItems(*palette, kSolidsItems, countOf(kSolidsItems));
    for (short i = 0; i < palette->GetNumItems(); ++i)
        palette->SetTearAwayID(i, static_cast<short>(kSolidsFirstTearAwayId + i));
    solids_popup = created(palette, 0);
    if (solids_popup == nullptr)
        return;
    solids_popup->SetName(ISTR_Text(kSolidsName).c_str());
    solids_popup->InternalNameStr = kSolidsPrefix;
    if (globals != nullptr)
        globals->inputWinSysId[kSolidsWindowSlot - 1] = solids_popup->WinId;
}

short currentItem(PopUpClass* palette)
{
    short item = -1;
    if (palette != nullptr)
        palette->GetCurOption(&item, nullptr);
    return item;
}

void deselectAll()
{
    if (gSelect != nullptr)
        gSelect->DeSelect(1);
}

using ToolFunction = void (*)();

// The tools of the features and face-options palettes by item.
constexpr ToolFunction kFeatureTools[] = {SolidFilletUIO, SolidChamferUIO, SOLIDU_HolesLoop, SolidBossUIO,
                                          SolidShellUIO,  BendUIO,         SOLID_TwistUIO};
constexpr ToolFunction kLocalTools[] = {SolidTaperUIO,       SolidMatchFaceLoop, SolidMoveFaceUIO,
                                        SolidOffsetFaceLoop, SolidRemoveFaceLoop, SolidReplaceFaceLoop,
                                        SolidPartingUIO,     SolidDeformFaceUIO, SOLID_StretchUIO};

template <size_t N>
void runItem(const ToolFunction (&tools)[N], short item)
{
    if (item >= 0 && static_cast<size_t>(item) < N)
        tools[item]();
    else
        EVT_NotImplementedYet();
}

SolidEngineQuery gEngineQuery = GEI_GetEngineID;

} // namespace

SolidEngineQuery& SOLIDTOOLS_EngineQuery() { return gEngineQuery; }

short SOLID_MenuCreate()
{
    buildSolidsPalette();
    buildSubPalette(kPrimitivesPalette);
    SOLID_Profiles_Menu();
    SOLID_Features_Menu();
    SOLID_Utils_Menu();
    SOLID_LocalFace_Menu();
    SOLIDTOOLS_SetStartUpValues(PREFS_DocumentUnit());
    SolidCrv_InitValues();
    return 1;
}

void SOLID_Profiles_Menu() { buildSubPalette(kProfilesPalette); }
void SOLID_Features_Menu() { buildSubPalette(kFeaturesPalette); }
void SOLID_Utils_Menu() { buildSubPalette(kUtilitiesPalette); }
void SOLID_LocalFace_Menu() { buildSubPalette(kLocalPalette); }

void SOLID_ForgetMenus()
{
    for (PopUpClass** palette :
         {&solids_popup, &primitives_popup, &profiles_popup, &features_popup, &utils_popup, &local_popup})
        *palette = nullptr;
}

void SOLIDU_FeaturesUIO()
{
    gQBarEnt = nullptr;
    deselectAll();
    short item = currentItem(features_popup);
    const SolidEngineQuery engine = gEngineQuery != nullptr ? gEngineQuery : GEI_GetEngineID;
    if (engine() != kOwnEngine)
        item = -1;
    runItem(kFeatureTools, item);
}

void SOLID_LocalFaceUIO()
{
    deselectAll();
    runItem(kLocalTools, currentItem(local_popup));
}
