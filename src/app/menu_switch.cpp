// The menu command switch: the edition and menu-state gate, the bracket of
// the running tool's hook, the dispatch by menu id, and the commands the
// switch carries out itself (View, Layout, Arrange, Animation, the
// shortcut-only commands, Samples, the tutorials and the web link).
#include "platform/speech.h"
#include "tools/annotation/text_menus.h"
#include "tools/curves/line_tool.h"
#include "app/menu_switch.h"

#include <iterator>

#include "app/edit_menu.h"
#include "app/file_menu.h"
#include "app/help_commands.h"
#include "app/window_menu.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "commands/help_menu.h"
#include "commands/menu.h"
#include "commands/progress.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/render_options_dialog.h"
#include "display/standard_views.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "render/render_commands.h"
#include "display/window_hooks.h"
#include "document/demo_journal.h"
#include "drawing/drawing_pages.h"
#include "tools/drawing/drawing_wizard_dialog.h"
#include "document/journal.h"
#include "document/open.h"
#include "commands/menus_more.h"
#include "input/selection.h"
#include "tools/entities/pen_commands.h"
#include "tools/render/animation_tool.h"
#include "dialogs/verify_menu.h"
#include "dimensions/dimension_menus.h"
#include "edit/align.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/property_commands.h"
#include "entities/curves/construction_line_dialog.h"
#include "entities/curves/line.h"
#include "input/input_hooks.h"
#include "input/snap_engine.h"
#include "platform/input.h"
#include "platform/launching.h"
#include "platform/platform_hooks.h"
#include "ui/dialog.h"

// Consulted by perform(), so it sees the actions that come through the command tables. Commands
// that dispatch() hands straight to another function, such as those of the File, Edit or Pen
// menus, do not pass through it on that path.
bool (*SWITCH_ActionObserver)(SwitchAction action, short argument) = nullptr;

namespace {

// Strings: the Single Page note's two parts, the missing tutorial
// document's two lines, the tutorials' web page, the note of a command the
// edition withholds and of a command not part of the program yet.
constexpr unsigned kSinglePageText = 872;
constexpr unsigned kScaleText = 873;
constexpr unsigned kTutorialMissingText = 5812;
constexpr unsigned kTutorialMissingHint = 5813;
constexpr unsigned kTutorialsWebPage = 6034;
constexpr unsigned kNotAvailableText = 6096;
constexpr unsigned kWithheldText = 6097;

// The beep of the switch's notes.
constexpr short kBeepSound = 7;

// The four ids that own a command table. Each also needs its entry in kRoutes, because dispatch()
// finds the route first and runTable() then looks up the table by the same id.
constexpr short kLayoutMenu = 131;
constexpr short kViewMenu = 132;
constexpr short kShortcutsMenu = 166;
constexpr short kAnimationMenu = 202;

using A = SwitchAction;

// Items 100 and 101 are the same layer steps as 3 and 2 but with step mode 2 instead of 1. Items
// in the gaps, such as 5 to 9 and 12, have no row and do nothing.
constexpr SwitchCommandRow kLayoutRows[] = {
    {1, 1, A::IsolateLayer, 0, false},       {2, 2, A::IncrLayer, 1, false},
    {3, 3, A::DecrLayer, 1, false},          {4, 4, A::LayerManager, 0, false},
    {10, 10, A::ConstructionDialog, 0, false}, {11, 11, A::DeleteConstructions, 0, false},
    {13, 13, A::DrawingWizard, 0, false},    {100, 100, A::DecrLayer, 2, false},
    {101, 101, A::IncrLayer, 2, false},
};

// Rows with addItem set and argument 0 pass the item number itself as the code: item 5 runs
// StandardView with 5, item 25 runs ViewChange with 25. Items 1 and 17 send the fixed codes 1000
// and 150 instead, so renumbering a ranged item also changes the code it sends.
constexpr SwitchCommandRow kViewRows[] = {
    {1, 1, A::ViewChange, 1000, false},   {3, 10, A::StandardView, 0, true}, {12, 15, A::ViewChange, 0, true},
    {17, 17, A::ViewChange, 150, false},  {20, 20, A::ModifyUserView, 0, false}, {22, 30, A::ViewChange, 0, true},
    {32, 32, A::ShowAxis, 0, false},      {34, 34, A::RenderNow, 0, false},  {35, 35, A::RenderSettings, 0, false},
    {61, 61, A::TrackballRoll, 1, false}, {62, 62, A::TrackballRoll, 0, false},
    {63, 63, A::TrackballRoll, 2, false}, {64, 64, A::TrackballRoll, 3, false},
    {65, 65, A::CursorZoom, 1, false},    {66, 66, A::CursorZoom, -1, false},
};

// The offset of -26 on the last row turns items 27 to 32 into the presets 1 to 6: item 27 gives 1
// and item 32 gives 6. The snap rows pass the item number unchanged, so those items must keep the
// numbers SNAP_MenuCommand expects.
constexpr SwitchCommandRow kShortcutRows[] = {
    {2, 3, A::LineConstruct, 0, true}, {4, 9, A::SnapCommand, 0, true},  {10, 10, A::ShowPage, 0, false},
    {12, 12, A::SinglePage, 0, false}, {13, 13, A::RenderToggle, 4, false}, {14, 14, A::RenderToggle, 6, false},
    {15, 19, A::SnapCommand, 0, true}, {20, 20, A::Speech, 0, false},    {24, 24, A::SnapCommand, 0, true},
    {25, 25, A::RenderToggle, 3, false}, {26, 26, A::RenderToggle, 5, false}, {27, 32, A::AreaRender, -26, true},
};

constexpr SwitchCommandRow kAnimationRows[] = {
    {1, 3, A::Animation, 0, true},      {4, 4, A::RenderToFile, 29, false}, {5, 5, A::RenderToFile, 28, false},
    {7, 7, A::MovieRecord, 0, false},   {8, 8, A::MovieStop, 0, false},     {9, 9, A::MoviePlay, 0, false},
    {11, 11, A::JournalStart, 0, false}, {12, 12, A::JournalStop, 0, false}, {13, 13, A::JournalPlay, 0, false},
    {14, 14, A::Animation, 0, true},
};

constexpr SwitchCommandTable kTables[] = {
    {kLayoutMenu, kLayoutRows, std::size(kLayoutRows)},
    {kViewMenu, kViewRows, std::size(kViewRows)},
    {kShortcutsMenu, kShortcutRows, std::size(kShortcutRows)},
    {kAnimationMenu, kAnimationRows, std::size(kAnimationRows)},
};
// Stands for any menu without a table. Its count of 0 ends the loop in SWITCH_FindRow before the
// null rows pointer is used.
constexpr SwitchCommandTable kNoTable = {0, nullptr, 0};

// Who carries out the commands of a menu id.
enum class Route : unsigned char {
    ViewTools, File, Edit, Layout, View, WorkPlane, Pen, Text, Dimension, Verify, Window, Render, NamedView,
    Group, Help, DeleteView, Shortcuts, Align, Arrange, Animation, SurfaceAnalysis, Tutorial, Samples, WebLink,
};
// Both ends of the range are included; a single menu has first equal to last.
struct MenuRoute {
    short first;
    short last;
    Route route;
};
// The ranges do not overlap, so their order carries no meaning and entries of one route can be
// grouped. Menu 190 falls in 187 to 192 and goes to Pen, while 193 is in no range and its commands
// do nothing. A new range must stay clear of the others, as the first match wins.
constexpr MenuRoute kRoutes[] = {
    {115, 115, Route::ViewTools}, {129, 129, Route::File},      {130, 130, Route::Edit},
    {131, 131, Route::Layout},    {132, 132, Route::View},      {133, 133, Route::WorkPlane},
    {134, 134, Route::Pen},       {147, 147, Route::Pen},       {187, 192, Route::Pen},
    {207, 208, Route::Pen},       {135, 135, Route::Text},      {144, 144, Route::Text},
    {146, 146, Route::Text},      {156, 156, Route::Text},      {136, 136, Route::Dimension},
    {163, 163, Route::Dimension}, {174, 181, Route::Dimension}, {184, 186, Route::Dimension},
    {195, 196, Route::Dimension}, {137, 137, Route::Verify},    {138, 138, Route::Window},
    {139, 139, Route::Render},    {140, 140, Route::NamedView}, {141, 141, Route::Group},
    {142, 142, Route::Help},      {148, 148, Route::DeleteView}, {166, 166, Route::Shortcuts},
    {182, 182, Route::Align},     {183, 183, Route::Arrange},   {202, 202, Route::Animation},
    {204, 204, Route::SurfaceAnalysis}, {210, 249, Route::Tutorial}, {250, 250, Route::Samples},
    {251, 251, Route::WebLink},
};

// Null means that no one carries out the menu's commands: dispatch() then returns without acting,
// and SWITCH_CommandWithheld goes on to its item ranges alone.
const MenuRoute* routeOf(short menuId)
{
    for (const MenuRoute& r : kRoutes)
        if (menuId >= r.first && menuId <= r.last)
            return &r;
    return nullptr;
}

// The editing items of menus that the viewer edition keeps.
struct ItemRange {
    short menuId;
    short first;
    short last;
};
// Holes between the ranges are deliberate permissions. Layout items 100 and 101 lie between 5 to
// 99 and 102 to 255, so stepping through layers stays possible in the viewer edition; Animation
// items 7 to 13, the movies and journals, stay too. A new editing item in one of these menus needs
// a range here or the viewer edition will run it.
constexpr ItemRange kViewerWithheldItems[] = {
    {129, 1, 1}, {129, 5, 7}, {129, 9, 9}, {129, 12, 12},  // New, Save, Save As, Revert, Import, parts
    {130, 3, 9}, {130, 15, 20}, {130, 22, 25},              // the Edit blocks left out of its menu
    {131, 5, 99}, {131, 102, 255},                          // Layout beyond its first four items
    {166, 2, 3}, {166, 27, 32},                             // construction lines, area renders
    {202, 1, 5}, {202, 14, 14},                             // animations and renders to file
};

bool isViewer() { return rtiMgr == rtiShare; }

// Groups the three routes of drawing menus that the viewer edition withholds whole, whatever the
// item.
bool isPen(Route r) { return r == Route::Pen || r == Route::Text || r == Route::Dimension; }

void note(unsigned text)
{
    SYS_Beep(kBeepSound);
    const std::string s = ISTR_Text(text);
    DLGC_PromptMessage(4, 0, s.c_str());
}

// The active menu bar's item for the command, when it has one.
const qozMenuItem* barItem(short menuId, short item)
{
    // Numbers outside 1 to 255 have no item to look up. The check also keeps a negative short from
    // becoming a huge unsigned number in the casts below. A null answer leaves the command ungated
    // in instream_options.
    if (menuId < 1 || menuId > 255 || item < 1 || item > 255)
        return nullptr;
    // The main bar is preferred when it is active, then the small one; with neither active there
    // is no item whose state could bar a command.
    qozMenuBar* bar = menuBar != nullptr && menuBar->Active() ? menuBar
                      : menuBarSmall != nullptr && menuBarSmall->Active() ? menuBarSmall
                                                                          : nullptr;
    if (bar == nullptr || bar->Menu() == nullptr)
        return nullptr;
    return bar->Menu()->FindItem(MENU_CommandNumber(static_cast<unsigned>(menuId), static_cast<unsigned>(item)));
}

// ---- the commands the switch carries out itself ----

void redrawCurrentView()
{
    // Sends the same code as item 1 of the View menu, so a redraw from here takes the same path as
    // that command.
    if (curDrawView != nullptr)
        curDrawView->Change(1000);
}

// The wireframe mode against its partner; static mode 9 blocks the toggle.
void renderToggle(short partner)
{
    if (RenderOptions == nullptr || RenderOptions->staticMode == 9)
        return;
    // Any mode other than wireframe goes back to wireframe, not just the given partner. With
    // partner 4 and the current mode 6, the first press gives wireframe and the second gives 4.
    RenderOptions->staticMode =
        RenderOptions->staticMode == kRenderWireframe ? static_cast<unsigned char>(partner)
                                                       : static_cast<unsigned char>(kRenderWireframe);
    // Both modes are set before the redraw, so that the view is drawn with the new choice.
    RenderOptions->drawMode = RenderOptions->staticMode;
    redrawCurrentView();
    if (VIEW_Upcalls().updatePerspectiveTool != nullptr)
        VIEW_Upcalls().updatePerspectiveTool();
}

void showAxis()
{
    // The preference is flipped first, because the drawing below asks PREFS_ShowAxis() for the
    // state to show. Without preferences nothing is flipped, but the axis is still brought in line
    // with that answer.
    if (prefs != nullptr && prefs->generalGroup != nullptr)
        prefs->generalGroup->ShowAxis(prefs->generalGroup->showAxis != 0 ? 0 : 1);
    if (curview != nullptr)
        curview->DrawAxis(PREFS_ShowAxis() ? 1 : 0);
}

void renderNow()
{
    // The recorded Option key is cleared before the repaint, so that a key held while choosing the
    // command is not read from this state during the render.
    if (globals != nullptr)
        globals->keyState[GlobalClass::optionKeyState] = 0;
    if (curview != nullptr && RenderOptions != nullptr)
        curview->Repaint(RenderOptions->nowMode, 1, 1, nullptr);
    // nowMode applies to this one repaint. Afterwards the draw mode returns to the static mode,
    // which this command leaves unchanged, so later drawing does not stay in nowMode.
    if (RenderOptions != nullptr)
        RenderOptions->drawMode = RenderOptions->staticMode;
}

void cursorZoom(short direction)
{
    const bool invert = PREFS_InvertMouse();
    // The comparison works as an exclusive or: the inverted mouse preference swaps the two
    // directions. Direction 1 without inversion and direction -1 with it both give a zoom factor
    // of 0.75; the other two cases give 1.25.
    const bool in = (direction > 0) != invert;
    if (curDrawView != nullptr)
        curDrawView->ZoomCursor(-1, -1, in ? 0.75 : 1.25);
}

void showPage()
{
    if (globals == nullptr || globals->drawSizeProps == nullptr)
        return;
    DrawSizeProps& size = *globals->drawSizeProps;
    // Any value other than 0 counts as shown and becomes 0, so the flag holds just 0 or 1 after
    // the first toggle.
    size.ShowPageBreaks = size.ShowPageBreaks != 0 ? 0 : 1;
    redrawCurrentView();
}

void singlePage()
{
    if (globals == nullptr || globals->drawSizeProps == nullptr)
        return;
    double height = 0, width = 0;
    // The page size is asked before any property is touched: when the hook is absent or fails, the
    // drawing keeps its layout, and no note appears.
    if (WINDOW_Hooks().pageHeightWidth == nullptr || !WINDOW_Hooks().pageHeightWidth(&height, &width))
        return;
    DrawSizeProps& size = *globals->drawSizeProps;
    size.MultiPage = 0;
    size.SetWidth(-width);
    size.SetHeight(-height);
    size.ShowPageBreaks = 1;
    // The model (or the selection) is fitted to the page; without extents
    // to fit, the scale and origin stay.
    double scale = size.GetScale();
    // A copy, as is the scale, so that a fit that fails cannot leave a half-changed origin in the
    // properties.
    Pt3D origin = size.Origin;
    // The order of the tests matters: SetScale runs only after a successful fit, and the origin is
    // stored only once the scale has been accepted. Scale and origin belong to the same fit, and
    // one without the other would misplace the drawing.
    if (DRAWSIZE_CalcFitToAreaScale(scale, origin) != 0 && size.SetScale(scale) != 0) size.Origin = origin;
    // The scale is read back from the properties, so the note names the one in force even when the
    // fit was not taken.
    const std::string message = SWITCH_SinglePageMessage(size.GetScale());
    DLGC_PromptMessage(4, 0, message.c_str());
    SYS_Beep(kBeepSound);
    unsigned start = 0;
    // Timing starts before the redraw, so the time spent drawing counts towards how long the note
    // is shown.
    SYS_Timer(&start);
    redrawCurrentView();
    unsigned end = 0;
    SYS_Timer(&end);
    // The note stays at least one second.
    const unsigned took = end - start;
    // The timer counts 60 to the second. A redraw that took 25 leaves a wait of 35, and one that
    // took 60 or more adds none. The test also keeps the unsigned subtraction from going below
    // zero.
    if (took < 60)
        SYS_Delay(static_cast<long>(60 - took));
    // Follows the earlier call with code 4 and ends the note; an early return added between the
    // two would leave it on the prompt line.
    DLGC_PromptMessage(5, 0, nullptr);
}

void speech()
{
    if (globals == nullptr)
        return;
    // One beep tells that speech was switched on, two that it was switched off.
    globals->speechEnabled = globals->speechEnabled != 0 ? 0 : 1;
    SYS_Beep(kBeepSound);
    if (globals->speechEnabled == 0)
        SYS_Beep(kBeepSound);
    // No recogniser is started, so this says that listening could not start.
    SYS_EnableSpeech(globals->speechEnabled);
}

void perform(SwitchAction action, short argument)
{
    // The observer comes before anything else, so an action it takes over has no effect on the
    // program, and an action it declines runs as usual.
    if (SWITCH_ActionObserver != nullptr && SWITCH_ActionObserver(action, argument))
        return;
    // There is no default case: each SwitchAction has its own, so a compiler that checks enum
    // switches can point out a new action left without one.
    switch (action) {
    case A::None:
        return;
    case A::IsolateLayer:
        if (layerlist != nullptr)
            layerlist->IsolateLayer(0xFFFF, 0);
        return;
    case A::IncrLayer:
        if (layerlist != nullptr)
            layerlist->IncrLayer(argument);
        return;
    case A::DecrLayer:
        if (layerlist != nullptr)
            layerlist->DecrLayer(argument);
        return;
    case A::LayerManager:
        if (WINDOW_Hooks().designExplorer != nullptr)
            WINDOW_Hooks().designExplorer(1, 2);
        else
            SWITCH_NotAvailable();
        return;
    case A::ConstructionDialog:
        LINE_ConstructionLineDialog();
        return;
    case A::DeleteConstructions:
        LINE_DeleteContructions();
        return;
    case A::ViewChange:
        if (curDrawView != nullptr)
            curDrawView->Change(argument);
        return;
    case A::StandardView:
        VIEW_Change(argument);
        return;
    case A::ModifyUserView:
        VIEW_ModifyUserView(0);
        return;
    case A::ShowAxis:
        showAxis();
        return;
    case A::RenderNow:
        renderNow();
        return;
    case A::TrackballRoll:
        if (PLATFORM_Hooks().trackballRoll != nullptr)
            PLATFORM_Hooks().trackballRoll(argument);
        else
            SWITCH_NotAvailable();
        return;
    case A::CursorZoom:
        cursorZoom(argument);
        return;
    case A::SnapCommand:
        SNAP_MenuCommand(argument);
        return;
    case A::ShowPage:
        showPage();
        return;
    case A::SinglePage:
        singlePage();
        return;
    case A::RenderToggle:
        renderToggle(argument);
        return;
    case A::Speech:
        speech();
        return;
    case A::JournalStart:
        JOURN_Start();
        return;
    case A::JournalStop:
        JOURN_Stop();
        return;
    case A::JournalPlay:
        JOURN_Play();
        return;
    case A::LineConstruct:
        // 166/2 and 166/3: the construction line along the plane's X or Y axis.
        LINE_Construct(argument);
        return;
    case A::DrawingWizard:
        DRAWWIZ_uio();
        return;
    case A::RenderSettings:
        RND_SetOptions();
        return;
    // The shortcut menu's area renders: render modes 1 to 6, an area asked.
    case A::AreaRender:
        REN2_MenuRenToWindowCB(static_cast<unsigned>(argument), 1);
        return;
    case A::Animation:
        RENDER_AnimationUIO(argument);
        return;
    // The object and panorama movies are not made by this program.
    case A::RenderToFile:
        SWITCH_NotAvailable();
        return;
    case A::MovieRecord:
        JOURN_QTStart();
        return;
    case A::MovieStop:
        JOURN_QTStop();
        return;
    case A::MoviePlay:
        JOURN_QTPlay();
        return;
    }
}

void runTable(short menuId, short item)
{
    const SwitchCommandRow* row = SWITCH_FindRow(menuId, item);
    // The argument is a base to which the item may be added: item 29 of menu 166 has base -26 and
    // gives 3, while item 17 of menu 132 gives 150 as it stands. An item without a row is ignored
    // silently.
    if (row != nullptr)
        perform(row->action, static_cast<short>(row->argument + (row->addItem ? item : 0)));
}

// A document of the samples or tutorials folders opened as the Finder
// opens one.
void openDocument(const std::string& path)
{
    FileNameSpec spec;
    if (!spec.SetFullName(path))
        return;
    // The callers have checked that the file exists, so the spec is marked as already saved before
    // the document is read.
    spec.neverSaved = 0;
    FILE_ReadExplicit(spec, 1, kFinderMode);
}

bool openWebAddress(const std::string& url)
{
    // Only web pages: an address of another scheme could start a program.
    if (!HELP_IsWebAddress(url)) {
        SYS_Beep(kBeepSound);
        return false;
    }
    // An installed opener takes precedence, which lets the address be handled without the platform
    // call. Otherwise a result of 0 from SYS_OpenURL counts as success.
    if (HELP_Openers().openWebAddress != nullptr)
        return HELP_Openers().openWebAddress(url);
    return SYS_OpenURL(url.c_str()) == 0;
}

void samples(short item)
{
    // The hook can refuse by answering false, and then no sample is opened. Without a hook the
    // command goes on.
    if (WINDOW_Hooks().symbolEditingDone != nullptr && !WINDOW_Hooks().symbolEditingDone())
        return;
    // The listing is made anew for each command and the item is a zero-based index into it, so the
    // submenu must number its entries in this same order. An index past the end, as after files
    // were removed, does nothing.
    const std::vector<std::string> listing = HELP_ListSamples();
    if (item < 0 || static_cast<size_t>(item) >= listing.size())
        return;
    const std::string& entry = listing[static_cast<size_t>(item)];
    // An entry that begins with a slash is already a full path; any other is a name to be placed
    // in the application's folder.
    const std::string path = !entry.empty() && entry[0] == '/' ? entry : FILE_BuildAppFile(36, entry);
    if (FILE_Exists(FileNameSpec(path), nullptr))
        openDocument(path);
}

void tutorial(short menuId, short item)
{
    // The tutorial is found by its file, as its submenu was built: two
    // tutorials of the same title stay apart.
    const TutorialEntry* entry = HELP_TutorialOfMenu(menuId);
    if (entry == nullptr || item < 0 || item > 2)
        return;
    // The item picks the part of the tutorial: 0 the steps, 1 the video, 2 the model. The guard
    // above has excluded other numbers, so the last branch can stand for 2.
    const TutorialDocument& document = item == 0 ? entry->steps : item == 1 ? entry->video : entry->model;
    if (document.type == "url") {
        openWebAddress(document.value);
        return;
    }
    if (document.type != "file")
        return;
    // Found in the tutorials folder when the menu was built, and still there.
    if (document.available && FILE_Exists(FileNameSpec(document.path), nullptr)) {
        // The model is a drawing and opens in the program itself. The steps and the video go to
        // the installed opener or, without one, to the platform's launcher.
        if (item == 2)
            openDocument(document.path);
        else if (HELP_Openers().openDocument != nullptr)
            HELP_Openers().openDocument(document.path);
        else
            SYS_FinderLaunch(document.path.c_str());
        return;
    }
    const std::string message = ISTR_Text(kTutorialMissingText) + "\r" + ISTR_Text(kTutorialMissingHint);
    if (BASE_Upcalls().messageBox != nullptr)
        BASE_Upcalls().messageBox(message.c_str(), "Error", 1);
    // The entry stays greyed until the program ends.
    if (menuBar != nullptr && menuBar->Menu() != nullptr) {
        // Menu id and item make up one command number, the id in the upper part: menu 212 with
        // item 1 gives 212 * 256 + 1 = 54273.
        const unsigned number = static_cast<unsigned>(menuId) * 256 + static_cast<unsigned>(item);
        if (qozMenuItem* it = menuBar->Menu()->FindItem(number))
            it->SetEnabled(0);
    }
}

void dispatch(short menuId, short item)
{
    const MenuRoute* route = routeOf(menuId);
    if (route == nullptr)
        return;
    switch (route->route) {
    case Route::File:
        menu_File(item);
        return;
    case Route::Edit:
        menu_Edit(item);
        return;
    case Route::Layout:
    case Route::Shortcuts:
        runTable(menuId, item);
        return;
    case Route::View:
        runTable(menuId, item);
        // Runs after any View command, even one without a row, since a change of view may alter
        // what the plane menu has to show.
        if (CP_Hooks().updatePlaneMenu != nullptr)
            CP_Hooks().updatePlaneMenu();
        return;
    case Route::WorkPlane:
        if (INPUT_Hooks().workPlaneModify != nullptr)
            INPUT_Hooks().workPlaneModify(item);
        else
            SWITCH_NotAvailable();
        return;
    case Route::Window:
        menu_Window(item);
        return;
    case Route::Render:
        return;
    case Route::NamedView:
        // Named views use negative codes, which keeps them apart from the positive standard view
        // codes: item 2 gives -2. The cast is needed because negating a short yields an int.
        VIEW_Change(static_cast<short>(-item));
        return;
    case Route::Group:
        GROUP_uio(item);
        return;
    case Route::Help:
        menu_Help(item);
        return;
    case Route::DeleteView:
        VIEW_DeleteUserView(item);
        return;
    case Route::Arrange:
        // Every Arrange item ends the running tool.
        if (item >= 1 && item <= 4)
            ENTLIST_Move(item);
        NewOption = 1;
        return;
    // The number of polls is bounded, so a button that keeps being reported as down delays the
    // command but cannot hold it up forever.
    case Route::Animation:
        // Animations start from a released button.
        for (int polls = 0; SYS_ButtonHit() != 0 && polls < 100000; ++polls)
            SYS_Delay(1);
        runTable(menuId, item);
        return;
    case Route::Tutorial:
        tutorial(menuId, item);
        return;
    case Route::Samples:
        samples(item);
        return;
    case Route::WebLink:
        openWebAddress(ISTR_Text(kTutorialsWebPage));
        return;
    case Route::Pen:
        PEN_PopUp(menuId, item);
        return;
    // The item is the analysis kind (zebra 1 and 5, curvature 6, draft
    // angle 7, environment map 8).
    case Route::SurfaceAnalysis:
        RND_SurfaceAnalysis(item);
        return;
    case Route::Text:
        TEXT_PopUp(menuId, item);
        return;
    // The dimension menus, the dimension font palette's item among them.
    case Route::Dimension:
        DIMEN_PopUp(menuId, item);
        return;
    // The view tools come with their subsystem.
    case Route::ViewTools:
        SWITCH_NotAvailable();
        return;
    // The measuring items.
    case Route::Verify:
        VERIFY_uio(item);
        return;
    // Item n of the Align menu aligns by kind n.
    case Route::Align:
        ENTLIST_Align(item);
        return;
    }
}

} // namespace

// The reference is to static data, so callers may keep it, and an unknown menu yields the empty
// table, never a null to check for.
const SwitchCommandTable& SWITCH_Table(short menuId)
{
    for (const SwitchCommandTable& t : kTables)
        if (t.menuId == menuId)
            return t;
    return kNoTable;
}

const SwitchCommandRow* SWITCH_FindRow(short menuId, short item)
{
    const SwitchCommandTable& t = SWITCH_Table(menuId);
    // Both ends of a row count as covered, and the first match wins, so the rows of a table must
    // not overlap. Item 25 of the View menu finds the row 22 to 30; item 2 finds none.
    for (size_t i = 0; i < t.count; ++i)
        if (item >= t.rows[i].first && item <= t.rows[i].last)
            return &t.rows[i];
    return nullptr;
}

bool SWITCH_CommandWithheld(short menuId, short item)
{
    if (!isViewer())
        return false;
    // Whole menus are decided by route, so another id added to one of these routes in kRoutes is
    // withheld without a change here. Menus that are partly kept fall through to the item ranges:
    // 129/5 is withheld, 129/2 is not.
    if (const MenuRoute* route = routeOf(menuId)) {
        const Route r = route->route;
        if (r == Route::WorkPlane || isPen(r) || r == Route::Render || r == Route::Group || r == Route::Align ||
            r == Route::Arrange || r == Route::Tutorial || r == Route::WebLink)
            return true;
    }
    for (const ItemRange& range : kViewerWithheldItems)
        if (range.menuId == menuId && item >= range.first && item <= range.last)
            return true;
    return false;
}

bool SWITCH_ToolWithheld(short paletteId, short item)
{
    if (!isViewer())
        return false;
    switch (paletteId) {
    // Of palette 100 only item 0 is kept.
    case 100:
        return item != 0;
    case 114: // hiding
    case 115: // view tools
    case 146: // back to the previous tool
    case 205:
        return false;
    // Unlisted palettes are withheld, so a new palette stays out of the viewer edition until it is
    // named above.
    default:
        return true;
    }
}

void SWITCH_RefuseWithheld() { note(kWithheldText); }

void SWITCH_NotAvailable() { note(kNotAvailableText); }

std::string SWITCH_SinglePageMessage(double scale)
{
    // The format gives six decimals, so 0.25 reads "0.250000". A longer text is cut to the 63
    // characters that fit with the end mark.
    char number[64];
    std::snprintf(number, sizeof number, "%lf", scale);
    return ISTR_Text(kSinglePageText) + " (" + ISTR_Text(kScaleText) + " = " + number + ")";
}

void instream_options(short menuId, short item)
{
    // The edition is asked before the item's state, so a withheld command gets its explanation
    // even when its item is also disabled. Both refusals return before phase 1, so the tool's hook
    // never sees a start without its end.
    if (SWITCH_CommandWithheld(menuId, item)) {
        SWITCH_RefuseWithheld();
        return;
    }
    // A disabled item's command does not run by another way either.
    if (const qozMenuItem* it = barItem(menuId, item); it != nullptr && it->IsEnabled() == 0) {
        SYS_Beep(kBeepSound);
        return;
    }
    // The last operation's report (a progress, "The STL file is written.")
    // stays until the next command, not through it.
    PROMPT_EndOperation();
    if (globals != nullptr)
        globals->CallExecuteInstreamCmd(menuId, item, 1);
    // The points collected so far are dropped and the cursor reset after the tool has had its
    // phase 1 call and before the command runs, so the command does not begin with the tool's
    // leftover input.
    if (SmartCursor != nullptr) {
        SmartCursor->AssignInputPts(nullptr, 0);
        SmartCursor->InitCursor(1);
    }
    dispatch(menuId, item);
    // dispatch() comes back here for unknown menus and ignored items as well, so phase 0 answers
    // phase 1 even when the command did nothing.
    if (globals != nullptr)
        globals->CallExecuteInstreamCmd(menuId, item, 0);
    // Tested after phase 0, so changes made by the tool's hook are covered along with those of the
    // command, in one update.
    if (globals != nullptr && globals->extentsDirty != 0)
        ENTLIST_UpdateWindowExtents(1);
}

void SWITCH_InstallHooks()
{
    // The views' hook passes unsigned numbers, so a small adapter narrows them to short. The
    // platform's hook takes the function directly. Both lead to instream_options and so pass the
    // same edition and menu checks.
    VIEW_Hooks().instreamOptions = [](unsigned menu, unsigned item) {
        instream_options(static_cast<short>(menu), static_cast<short>(item));
    };
    PLATFORM_Hooks().instreamOptions = instream_options;
}
