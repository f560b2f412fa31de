// The Verify (137), Render (139) and Animation (202) menus. Verify,
// surface analysis and Animation commands go through menu_action to the
// command switch (the verification service, the analysis command, the
// render animation tool and the journal movies); the commands not built
// stay in the menus, disabled. Every Render item runs a callback of the render world
// or its dialogs itself, through the slots of MENU_CallbackHooks; an item
// whose slot is empty when the menu is built starts disabled.
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"
#include "commands/menus_more.h"

MenuCallbackHooks& MENU_CallbackHooks()
{
    static MenuCallbackHooks hooks;
    return hooks;
}

namespace {

// The callback of a render item: the slot's answer, 0 while it is empty.
template <qozMenuCallback MenuCallbackHooks::*Slot>
short viaSlot(unsigned a, unsigned b)
{
    qozMenuCallback callback = MENU_CallbackHooks().*Slot;
    return callback != nullptr ? callback(a, b) : 0;
}
template <qozMenuCallback MenuCallbackHooks::*Slot>
bool slotInstalled()
{
    return MENU_CallbackHooks().*Slot != nullptr;
}

// A Render item: present outside the viewer edition, running its slot with
// the user values (a, 0).
template <qozMenuCallback MenuCallbackHooks::*Slot>
constexpr MenuRow render(unsigned short item, unsigned short label, unsigned a = 0)
{
    return menuItem(item, label).when(MENU_NotViewer).runs(viaSlot<Slot>, a, 0).enabledIf(slotInstalled<Slot>);
}

using H = MenuCallbackHooks;

const MenuRow kVerifyRows[] = {
    menuItem(1, 1801),        // "Verify xyz"
    menuItem(2, 1802),        // "Verify Angle"
    menuItem(3, 1803),        // "Verify Distance"
    menuItem(4, 1804),        // "Verify Min Dist"
    menuSeparator(),
    menuItem(6, 1805),         // "Verify Length"
    menuItem(7, 1806),         // "Verify Area"
    menuItem(8, 1807),         // "Verify Volume"
    menuItem(9, 1808),         // "Verify Properties"
    menuItem(10, 3155),        // "Verify Interference"
    menuSeparator(),
    menuItem(12, 3475),        // "Verify Direction"
    menuItem(13, 3474),        // "Verify Curvature"
    menuItem(14, 4406),        // "Verify Curvature Settings"
    menuSeparator(),
    menuItem(16, 1811),        // "Verify Object Counts"
    menuItem(17, 1812),        // "Verify Check Object"
    menuSeparator(),
    menuSubmenu(MENU_IdSurfaceAnalysis, 3150),
};

// Out of numeric order: position 1 sends (204, 8), position 5 (204, 1).
const MenuRow kSurfaceAnalysisRows[] = {
    menuItem(8, 5519),
    menuItem(6, 4646),
    menuItem(7, 5720),
    menuItem(5, 3153), // "Verify Surface Analysis, Normals"
    menuItem(1, 3154), // "Verify Surface Analysis, Zebra"
};

// Kinds of render to the window: the first user value of its callback.
constexpr unsigned kCurrentRenderMode = static_cast<unsigned>(-1);

const MenuRow kRenderRows[] = {
    render<&H::renderToWindow>(4, 3166, 1), // "Preview Shadows Off"
    render<&H::renderToWindow>(5, 3167, 2), // "Preview Shadows On"
    render<&H::renderToWindow>(6, 3168, 3), // "Raytrace Shadows Off"
    render<&H::renderToWindow>(7, 4419, 4), // "Raytrace Shadows On"
    render<&H::renderToWindow>(8, 4420, 5), // "Raytrace Shadows Off, AA"
    render<&H::renderToWindow>(9, 3169, 6), // "Raytrace Shadows On, AA"
    render<&H::renderToWindow>(26, 5349, kCurrentRenderMode),
    render<&H::renderToWindow>(28, 6039, 14), // relabelled with the sketch style's name
    render<&H::renderToFile>(10, 3170),       // "To File"
    render<&H::displayLastImage>(11, 3171),   // "Display Last Image"
    render<&H::saveLastImage>(12, 5950),
    menuSeparator().when(MENU_NotViewer),
    render<&H::useSunlight>(14, 5428),
    render<&H::useEnvMap>(15, 5455),
    render<&H::renderWireframe>(16, 5456),
    menuSeparator().when(MENU_NotViewer),
    render<&H::editForeground>(17, 3172), // "Edit Foreground"
    render<&H::editBackground>(18, 3173), // "Edit Background"
    render<&H::sunlightSettings>(19, 5429),
    render<&H::envMapSettings>(20, 5433),
    render<&H::wireframeSettings>(21, 5957),
    render<&H::advancedSettings>(22, 3165), // "Advanced Settings"
    // Filled by the render world with the style files of the sketch folder.
    menuSubmenu(MENU_IdSketchStyles, 6040).when(MENU_NotViewer).with(MENU_Refilled),
    menuSeparator().when(MENU_NotViewer),
    render<&H::showProgress>(27, 5970),
};

// Without a movie player one item, which says why there are no movies;
// with one the rendered movies (not in the viewer edition) and the journal
// movies. The object and panorama movies stay disabled: this program makes
// no such movies.
const MenuRow kAnimationRows[] = {
    menuItem(1, 4426).when(MENU_NoQuickTime),
    menuItem(1, 2100).when(MENU_QuickTime | MENU_NotViewer),  // "Walk through"
    menuItem(2, 2101).when(MENU_QuickTime | MENU_NotViewer),  // "Fly By"
    menuItem(3, 2102).when(MENU_QuickTime | MENU_NotViewer),  // "Paths"
    menuItem(14, 5430).when(MENU_QuickTime | MENU_NotViewer), // "Static"
    menuPendingItem(4, 2103).when(MENU_QuickTime | MENU_NotViewer),  // "Object VR"
    menuPendingItem(5, 2104).when(MENU_QuickTime | MENU_NotViewer),  // "Panoramic VR"
    menuSeparator().when(MENU_QuickTime | MENU_NotViewer),
    menuItem(7, 4423).when(MENU_QuickTime),                           // "Record Movie"
    menuItem(8, 4424).when(MENU_QuickTime).with(MENU_StartsDisabled), // "Stop Movie"
    menuItem(9, 4425).when(MENU_QuickTime),                           // "Play Movie..."
};

const MenuTable kVerify = menuTable(MENU_IdVerify, 1800, 1, kVerifyRows);
const MenuTable kSurfaceAnalysis = menuTable(MENU_IdSurfaceAnalysis, 3150, 0, kSurfaceAnalysisRows);
const MenuTable kRender = menuTable(MENU_IdRender, 1829, 1, kRenderRows);
const MenuTable kAnimation = menuTable(MENU_IdAnimation, 2099, 1, kAnimationRows);

} // namespace

const MenuTable* MENUS_VerifyRenderTable(unsigned menuId)
{
    switch (menuId) {
    case MENU_IdVerify: return &kVerify;
    case MENU_IdSurfaceAnalysis: return &kSurfaceAnalysis;
    case MENU_IdRender: return &kRender;
    case MENU_IdAnimation: return &kAnimation;
    default: return nullptr;
    }
}

qozMenu* mbar_Verify() { return MENUBAR_BuildMenu(kVerify); }
qozMenu* mbar_Render() { return MENUBAR_BuildMenu(kRender); }
qozMenu* mbar_Animation() { return MENUBAR_BuildMenu(kAnimation); }
