// The option menus of the prompt line's drop-down slots.
#include "commands/option_menu.h"

#include <cstring>

#include "base/international_strings.h"
#include "commands/menu.h"
#include "display/drawing_windows.h"

namespace {

// One item of an option menu: the menu's id and the label's string number
// (0: a separator). A menu's items are listed in value order, so an item's
// value is its place among its menu's rows, counted from 1.
struct OptionItem {
    unsigned short menu;
    unsigned label;
};

constexpr OptionItem kOptionItems[] = {
    // 10 align kind
    {10, 6421}, {10, 6422}, {10, 6423}, {10, 6424}, {10, 6425}, {10, 6426}, {10, 6427}, {10, 6428}, {10, 6429},
    // 11 spline tool option
    {11, 2240}, {11, 2241}, {11, 2242}, {11, 2243}, {11, 2244},
    // 12 mirror option
    {12, 6462}, {12, 6463}, {12, 6464}, {12, 6465}, {12, 6466},
    // 13 polygon surface option
    {13, 2256}, {13, 2257}, {13, 2258}, {13, 2259}, {13, 2260}, {13, 2261}, {13, 2262},
    // 14 plane
    {14, 2263}, {14, 2264}, {14, 2265}, {14, 2266}, {14, 2267}, {14, 2268},
    // 15 view scale
    {15, 2276}, {15, 2277}, {15, 2278}, {15, 2279}, {15, 2280}, {15, 2281}, {15, 2282}, {15, 2283}, {15, 2284},
    {15, 2285}, {15, 2286}, {15, 0}, {15, 2287},
    // 16 wing orientation
    {16, 2289}, {16, 2290}, {16, 2291}, {16, 2292},
    // 17 axis
    {17, 6467}, {17, 2296}, {17, 2297}, {17, 2298}, {17, 2299},
    // 18 scale
    {18, 2301}, {18, 2302},
    // 19 mesh
    {19, 2304}, {19, 2305}, {19, 2306}, {19, 2307},
    // 20 hole
    {20, 5899}, {20, 2310}, {20, 2311}, {20, 2312},
    // 21 protrusion
    {21, 2320}, {21, 2321},
    // 22 polygon
    {22, 2323}, {22, 2324},
    // 23 face
    {23, 2326}, {23, 2327}, {23, 2328}, {23, 2329}, {23, 2330}, {23, 2331},
    // 24 deform surface
    {24, 2270}, {24, 2271}, {24, 2272}, {24, 2273}, {24, 2274},
    // 25 hole direction
    {25, 2314}, {25, 2315}, {25, 2316}, {25, 2317}, {25, 2318},
    // 26 project curve
    {26, 2289}, {26, 2290}, {26, 2291}, {26, 2292}, {26, 2293},
    // 27 constant fillet
    {27, 3442}, {27, 3443}, {27, 3444},
    // 28 variable fillet
    {28, 3446}, {28, 3447}, {28, 3448}, {28, 3449}, {28, 3450},
    // 29 shave
    {29, 4611}, {29, 4612},
    // 39 surface match option
    {39, 2245}, {39, 2246},
    // 53 constant chamfer
    {53, 3452}, {53, 3453}, {53, 3454}, {53, 3455},
    // 54 variable chamfer
    {54, 3457}, {54, 3458}, {54, 3459}, {54, 3460}, {54, 3461},
    // 55 cover
    {55, 1541}, {55, 4384},
    // 56 extrude
    {56, 4931}, {56, 4932}, {56, 4933}, {56, 4934}, {56, 4935},
    // 57 sketch
    {57, 4945}, {57, 4946},
    // 60 sweep style
    {60, 4937}, {60, 4938}, {60, 4939},
    // 61 knots
    {61, 4948}, {61, 4949},
    // 63 sweep termination
    {63, 4941}, {63, 4942}, {63, 4943},
    // 64 project or imprint termination
    {64, 2310}, {64, 4933}, {64, 2321},
    // 65 rib
    {65, 5333}, {65, 5334}, {65, 5335},
    // 66 moved object part
    {66, 5597}, {66, 2487}, {66, 2270},
    // 67 rotate kind
    {67, 6460}, {67, 6461},
    // 68 linear array plane: the work plane, a face of the solid, the top,
    // front and side planes, two points
    {68, 6380}, {68, 6381}, {68, 6382}, {68, 6383}, {68, 6384}, {68, 6385},
    // 69 polar duplicate axis: the normal of the same planes
    {69, 6380}, {69, 6381}, {69, 6382}, {69, 6383}, {69, 6384}, {69, 6385},
    // 70 cylindrical duplicate axis: the work plane's normal, a face's, the
    // X, Y and Z axes, two points
    {70, 6380}, {70, 6381}, {70, 2296}, {70, 2297}, {70, 2298}, {70, 6385},
    // 71 twist
    {71, 5730}, {71, 2245}, {71, 2246},
    // 72 stretch
    {72, 5730}, {72, 2245},
    // 73 hole upper end
    {73, 5900}, {73, 2310}, {73, 2311}, {73, 2312},
    // 74 hole direction and location
    {74, 5897}, {74, 5898},
    // 75 hole option with a single item
    {75, 2318},
    // 76 hole through offset
    {76, 5899}, {76, 2310}, {76, 2312},
};

void addOption(qozPopupMenu* menu, unsigned value, unsigned label)
{
    if (label == 0) {
        menu->AddSeparator(value);
        return;
    }
    if (SS == nullptr) {
        menu->AddItem(value, "");
        return;
    }
    menu->AddItem(value, SS->Str(label));
    SS->Release(label);
}

void addItems(qozPopupMenu* menu, unsigned short id)
{
    if (menu == nullptr)
        return;
    unsigned value = 0;
    for (const OptionItem& row : kOptionItems)
        if (row.menu == id)
            addOption(menu, ++value, row.label);
}

void fill(qozPopupMenu* menu, int id)
{
    switch (id) {
    case 10: addItems(menu, 10); break; // transform tool option
    case 11: addItems(menu, 11); break; // spline tool option
    case 12: addItems(menu, 12); break; // mirror option
    case 13: addItems(menu, 13); break; // polygon surface option
    case 14: buildmenu_Plane(menu); break;
    case 15: buildmenu_ViewScale(menu); break;
    case 16: buildmenu_WingOrientation(menu); break;
    case 17: buildmenu_AxisOptions(menu); break;
    case 18: buildmenu_ScaleOptions(menu); break;
    case 19: buildmenu_MeshOptions(menu); break;
    case 20: buildmenu_HoleOptions(menu); break;
    case 21: buildmenu_ProtrusionOptions(menu); break;
    case 22: buildmenu_PolygonOptions(menu); break;
    case 23: buildmenu_FaceOptions(menu); break;
    case 24: buildmenu_DeformSurface(menu); break;
    case 25: buildmenu_HoleDirOptions(menu); break;
    case 26: buildmenu_ProjectCurve(menu); break;
    case 27: buildmenu_ConstFilletOptions(menu); break;
    case 28: buildmenu_VariableFilletOptions(menu); break;
    case 29: buildmenu_Shave(menu); break;
    case 39: addItems(menu, 39); break; // surface match option
    case 53: buildmenu_ConstChamferOptions(menu); break;
    case 54: buildmenu_VariableChamferOptions(menu); break;
    case 55: buildmenu_Cover(menu); break;
    case 56: buildmenu_ExtrudeOptions(menu); break;
    case 57: buildmenu_SketchOptions(menu); break;
    case 60: buildmenu_SweepStyleOptions(menu); break;
    case 61: buildmenu_KnotOptions(menu); break;
    case 63: buildmenu_SweepTerminateOptions(menu); break;
    case 64: buildmenu_ProjectImprintTerminateOptions(menu); break;
    case 65: buildmenu_RibOptions(menu); break;
    case 66: buildmenu_MoveObjectPart(menu); break;
    case 67: buildmenu_RotateType(menu); break;
    case 68: buildmenu_LArrayType(menu); break;
    case 69: buildmenu_PolarDuplicateType(menu); break;
    case 70: buildmenu_CylinDuplicateType(menu); break;
    case 71: buildmenu_TwistOptions(menu); break;
    case 72: buildmenu_StretchOptions(menu); break;
    case 73: buildmenu_HoleUpperOptions(menu); break;
    case 74: buildmenu_HoleDirLoc(menu); break;
    case 75: addItems(menu, 75); break; // hole option with a single item
    case 76: buildmenu_HoleThruOffsetOptions(menu); break;
    default: break; // no such option menu: no items
    }
}

} // namespace

void buildmenu_Plane(qozPopupMenu* menu) { addItems(menu, 14); }
void buildmenu_ViewScale(qozPopupMenu* menu) { addItems(menu, 15); }
void buildmenu_WingOrientation(qozPopupMenu* menu) { addItems(menu, 16); }
void buildmenu_AxisOptions(qozPopupMenu* menu) { addItems(menu, 17); }
void buildmenu_ScaleOptions(qozPopupMenu* menu) { addItems(menu, 18); }
void buildmenu_MeshOptions(qozPopupMenu* menu) { addItems(menu, 19); }
void buildmenu_HoleOptions(qozPopupMenu* menu) { addItems(menu, 20); }
void buildmenu_ProtrusionOptions(qozPopupMenu* menu) { addItems(menu, 21); }
void buildmenu_PolygonOptions(qozPopupMenu* menu) { addItems(menu, 22); }
void buildmenu_FaceOptions(qozPopupMenu* menu) { addItems(menu, 23); }
void buildmenu_DeformSurface(qozPopupMenu* menu) { addItems(menu, 24); }
void buildmenu_HoleDirOptions(qozPopupMenu* menu) { addItems(menu, 25); }
void buildmenu_ProjectCurve(qozPopupMenu* menu) { addItems(menu, 26); }
void buildmenu_ConstFilletOptions(qozPopupMenu* menu) { addItems(menu, 27); }
void buildmenu_VariableFilletOptions(qozPopupMenu* menu) { addItems(menu, 28); }
void buildmenu_Shave(qozPopupMenu* menu) { addItems(menu, 29); }
void buildmenu_ConstChamferOptions(qozPopupMenu* menu) { addItems(menu, 53); }
void buildmenu_VariableChamferOptions(qozPopupMenu* menu) { addItems(menu, 54); }
void buildmenu_Cover(qozPopupMenu* menu) { addItems(menu, 55); }
void buildmenu_ExtrudeOptions(qozPopupMenu* menu) { addItems(menu, 56); }
void buildmenu_SketchOptions(qozPopupMenu* menu) { addItems(menu, 57); }
void buildmenu_SweepStyleOptions(qozPopupMenu* menu) { addItems(menu, 60); }
void buildmenu_KnotOptions(qozPopupMenu* menu) { addItems(menu, 61); }
void buildmenu_SweepTerminateOptions(qozPopupMenu* menu) { addItems(menu, 63); }
void buildmenu_ProjectImprintTerminateOptions(qozPopupMenu* menu) { addItems(menu, 64); }
void buildmenu_RibOptions(qozPopupMenu* menu) { addItems(menu, 65); }
void buildmenu_MoveObjectPart(qozPopupMenu* menu) { addItems(menu, 66); }
void buildmenu_RotateType(qozPopupMenu* menu) { addItems(menu, 67); }
void buildmenu_LArrayType(qozPopupMenu* menu) { addItems(menu, 68); }
void buildmenu_PolarDuplicateType(qozPopupMenu* menu) { addItems(menu, 69); }
void buildmenu_CylinDuplicateType(qozPopupMenu* menu) { addItems(menu, 70); }
void buildmenu_TwistOptions(qozPopupMenu* menu) { addItems(menu, 71); }
void buildmenu_StretchOptions(qozPopupMenu* menu) { addItems(menu, 72); }
void buildmenu_HoleUpperOptions(qozPopupMenu* menu) { addItems(menu, 73); }
void buildmenu_HoleDirLoc(qozPopupMenu* menu) { addItems(menu, 74); }
void buildmenu_HoleThruOffsetOptions(qozPopupMenu* menu) { addItems(menu, 76); }

void POPUPMENU_Popup(int id, short x, short y, unsigned int* value, char* text, unsigned int textLength)
{
    const int which = id < 0 ? -id : id;
    qozPopupMenu menu(static_cast<unsigned>(which));
    fill(&menu, which);
    if (value == nullptr)
        return;
    if (id > 0) {
        // The menu opens with its first item under the point. A menu that
        // cannot be shown (no prompt window) counts as dismissed.
        const int chosen = menu.Manage(PromptWindowId, x, y, 1, nullptr);
        *value = chosen > 0 ? static_cast<unsigned>(chosen) : 0;
    }
    if (text != nullptr && textLength > 0) {
        text[0] = 0;
        if (*value <= 0x7FFFFFFFu)
            menu.GetString(static_cast<int>(*value), text, textLength);
    }
}
