// The menu command switch: the one entry through which every menu command
// runs, whether it comes from a menu item, a keyboard shortcut, a mouse
// stroke, the platform's application menu or other code. It is also the one
// place that decides whether the running edition and the menu bar let a
// command or a palette tool run at all.
#pragma once

#include <cstddef>
#include <string>

// Runs command (menuId, item). The running tool's ExecuteInstreamCmd hook is
// called with phase 1 before and phase 0 after the command, on every path
// that runs it; the extents are brought up to date afterwards. A command
// that the edition withholds, or whose menu item is disabled, is refused
// before anything runs: a beep and a note on the prompt line.
void instream_options(short menuId, short item);

// What a row of the switch's command tables does. Commands whose service is
// not built yet keep their own action; running them beeps and says so on
// the prompt line.
enum class SwitchAction : unsigned char {
    None,
    // Layout (131).
    IsolateLayer,
    IncrLayer,          // argument: the step mode
    DecrLayer,          // argument: the step mode
    LayerManager,
    ConstructionDialog,
    DeleteConstructions,
    DrawingWizard,
    // View (132).
    ViewChange,         // argument: the code of ViewClass::Change
    StandardView,       // argument: the code of VIEW_Change
    ModifyUserView,
    ShowAxis,
    RenderNow,
    RenderSettings,
    TrackballRoll,      // argument: how
    CursorZoom,         // argument: 1 up, -1 down
    // Commands reached only by shortcuts (166).
    LineConstruct,      // argument: the item
    SnapCommand,        // argument: the item (SNAP_MenuCommand)
    ShowPage,
    SinglePage,
    RenderToggle,       // argument: the partner mode of the wireframe mode
    Speech,
    AreaRender,         // argument: the preset 1 to 6
    // Animation (202).
    Animation,          // argument: the item
    RenderToFile,       // argument: the first user value
    MovieRecord,
    MovieStop,
    MoviePlay,
    JournalStart,
    JournalStop,
    JournalPlay,
};

// One row: items first..last run `action` with argument + (item when
// addItem is set).
struct SwitchCommandRow {
    short first;
    short last;
    SwitchAction action;
    short argument;
    bool addItem;
};
struct SwitchCommandTable {
    short menuId;
    const SwitchCommandRow* rows;
    size_t count;
};
// The command table of the Layout (131), View (132), shortcut-only (166) and
// Animation (202) menus; an empty table for any other menu. An item no row
// covers does nothing.
const SwitchCommandTable& SWITCH_Table(short menuId);
// The row covering (menuId, item), or null.
const SwitchCommandRow* SWITCH_FindRow(short menuId, short item);

// Whether the running edition withholds command (menuId, item): the viewer
// edition withholds the editing commands (the Planes, Pen, Text, Dimension,
// Render, Group, Align and Arrange menus, the editing items of the File,
// Edit, Layout and Animation menus, the construction lines and area renders
// of the shortcut-only commands, the tutorials).
bool SWITCH_CommandWithheld(short menuId, short item);
// Whether the running edition withholds the tool of a palette id and item:
// in the viewer edition every tool but the selection tool, the hiding
// tools, the view tools and the return to the previous tool.
bool SWITCH_ToolWithheld(short paletteId, short item);
// Tells the user that a withheld command or tool was refused: a beep and a
// note on the prompt line.
void SWITCH_RefuseWithheld();
// Tells the user that a command's service is not part of the program yet.
void SWITCH_NotAvailable();

// The note of the Single Page command: string 872, " (", string 873, " = ",
// the scale and ")".
std::string SWITCH_SinglePageMessage(double scale);

// A test seam: called with each table action and its argument before the
// switch carries it out; when it answers true, the action is left to it.
// Empty in the program.
extern bool (*SWITCH_ActionObserver)(SwitchAction action, short argument);

// Installs the switch where the layers below reach it: the views' menu
// item callback and the platform's application menu.
void SWITCH_InstallHooks();
