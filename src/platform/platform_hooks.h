// Calls from the platform layer up to the folders above it: the dialog
// framework and its modal stack, menus, edit boxes and tooltips, the window
// layer and its views, the clipboard, the journal and the application shell.
// Each folder installs its entries at start-up (tests install their own); an
// empty entry behaves as "nothing there": no modal dialog, no menu command,
// no journal, no view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/events.h"
#include "host/geometry.h"

namespace host {
class Picture;
class Window;
}
class EntData;
class SysWindowRecord;
struct JournEventClass;

struct PlatformHooks {
    // Dialog framework and its modal stack.
    // Whether a modal dialog rules; closesOnOutsideClick receives whether it
    // closes when the user clicks outside it.
    bool (*isModalDialog)(bool* closesOnOutsideClick) = nullptr;
    // Routes an event of a dialog window; 0 not consumed, 1 consumed.
    short (*processDialogEvent)(host::EventRecord& event, host::Window* window) = nullptr;
    // Whether the keyboard focus is an edit field of a dialog.
    bool (*focusInDialog)() = nullptr;
    // A key-down for the dialog's focused edit field; 0 not consumed, 1 consumed.
    short (*checkDialogKeyDown)(host::EventRecord& event) = nullptr;
    // Collapses every collapsible dialog.
    void (*collapseDialogs)() = nullptr;

    // Edit boxes of the status window: true when the event was theirs.
    bool (*handleTextEdit)(host::EventRecord& event, SysWindowRecord* record) = nullptr;
    // Removes any tooltip.
    void (*removeToolTip)() = nullptr;

    // Menus: tracks the menu bar at a screen point and gives the selection
    // (menu id in the high 16 bits, item in the low 16, 0 none); the command
    // key equivalent of a character; runs a menu item through the active menu
    // bar; removes the title highlight; enables or disables an item; the help
    // menu and the help items.
    long (*menuSelect)(host::Point screenPoint) = nullptr;
    long (*menuKey)(char character) = nullptr;
    void (*menuAction)(short menu, short item) = nullptr;
    void (*hiliteMenu)(short menu) = nullptr;
    void (*enableMenuItem)(short menu, short item, short on) = nullptr;
    void (*handleMenuHelp)(long selection) = nullptr;
    void (*handleHelp)(long selection) = nullptr;
    // The central menu command switch of the application shell.
    void (*instreamOptions)(short menu, short item) = nullptr;
    // Sets the shell's flag that ends the running tool.
    void (*setNewOption)() = nullptr;

    // Window layer: makes a program window current (id -1 does nothing);
    // resume and suspend work; flips a palette's layout at a click.
    void (*windowSetCurrent)(short id, short mode) = nullptr;
    void (*windowResume)() = nullptr;
    void (*windowSuspend)() = nullptr;
    void (*windowDoFlip)(short id, short h, short v) = nullptr;
    // Whether the render options hold the pump (a repaint is under way).
    bool (*renderHold)() = nullptr;
    // The render mode of the current view (1 and 12 draw inside the update area).
    short (*renderMode)() = nullptr;
    // Scrolls the current drawing view on an axis (0 horizontal, 1 vertical)
    // and gives the new scroll fraction; false when there is no drawing view.
    bool (*scrollView)(short axis, double amount, double* fraction) = nullptr;
    // Symbol list and line pattern list scrolling: the counts, and the start
    // setters returning the new start fraction.
    long (*symbolCount)() = nullptr;
    double (*symbolSetStart)(short mode, double value) = nullptr;
    long (*linePatternCount)() = nullptr;
    double (*linePatternSetStart)(short mode, double value) = nullptr;
    // The classic line pattern dialog's list (LFM_SelectDLG, LFM_CurName,
    // LFM_DrawDLGList): a click at (x, y) in the list's rectangle selects
    // the pattern under it and returns its index, or 100 in the list's
    // scroll bar (its right-most 15 pixels); the selected pattern's name (at
    // most 20 characters with the end); draws the visible part of the list.
    short (*linePatternSelect)(short left, short top, short right, short bottom, short x, short y) = nullptr;
    void (*linePatternCurrentName)(char* out) = nullptr;
    void (*linePatternDrawList)(short left, short top, short right, short bottom, short) = nullptr;
    // The preferences' background colour (8-bit components); false when the
    // preferences do not exist yet.

    // Clipboard: whether the desktop clipboard holds a picture; empties the
    // program's clipboard entity list; text scrap import and export.
    bool (*scrapHasPicture)() = nullptr;
    void (*freeClipboardList)() = nullptr;
    void (*textFromScrap)() = nullptr;
    void (*textToScrap)() = nullptr;
    // Pictures of the drawing: of the entities in the program's clipboard
    // list (framed around their extents); of all (selected false) or the
    // selected entities for a picture file. Null when there is nothing.
    std::unique_ptr<host::Picture> (*recordClipboardPicture)() = nullptr;
    std::unique_ptr<host::Picture> (*paintRepaint)(bool selected) = nullptr;
    // Makes a picture entity of a kind (1 from the clipboard's picture, 8
    // from a rendered or grabbed image) of rows of red, green, blue, alpha,
    // placed at the mouse in the current view, optionally inserted into the
    // document and drawn; false when it could not be built.
    bool (*placePictureEntity)(short kind, const unsigned char* rgba, int width, int height, bool insert,
                               EntData** out) = nullptr;

    // Journal of document storage.
    bool (*journalPlaying)() = nullptr;
    bool (*journalRecording)() = nullptr;
    // The next record of the journal played back; false at its end.
    bool (*journalNext)(JournEventClass& record) = nullptr;
    // An event fetch (the program waits for its next event) found no record
    // left: the journal whose records have all been read ends here, after
    // its last event was handled. A poll (key, button, mouse, menu) that
    // finds no record does not end it.
    void (*journalFetchEnded)() = nullptr;
    void (*journalSave)(const JournEventClass& record) = nullptr;
    // Whether the batch file conversion runs (the mouse poll reports 0, 0).
    bool (*batchConversion)() = nullptr;

    // Support ticket facts: write access to the all-users folder, and the
    // all-users and user folders.
    bool (*hasAccessToAllUsers)() = nullptr;
    const char* (*allUsersFolder)() = nullptr;
    const char* (*userFolder)() = nullptr;

    // Launching: opens a web address, or a file with the desktop's program
    // for it; false when it could not. Opens a document file dropped on the
    // screen in the program. Empty: the request is logged.
    bool (*openURL)(const char* url) = nullptr;
    bool (*finderLaunch)(const char* path) = nullptr;
    // fileFormat: 2 a native binary document, 4 any other file.
    bool (*openDocument)(const char* path, short fileFormat) = nullptr;
    // Documents handed to the program (the command line, later a desktop
    // request): mode 1 to open, 2 to print. Empty: they are logged.
    void (*openDocuments)(const std::vector<std::string>& paths, short mode) = nullptr;
    // Sets the shell's quit flag (the close request and the tool's
    // new-option flag are set beside it).
    void (*setQuitting)() = nullptr;
    // Advances the status line's busy indicator while a companion runs.
    void (*showBusyStatus)() = nullptr;
    // Draws a palette button of a style at (x, y) of the current port.
    void (*drawPaletteButton)(short x, short y, short width, short height, short style) = nullptr;

    // The wheel: whether a drawing view is current; the trackball rolls
    // (0-3); the current view zooms about the cursor.
    bool (*hasDrawView)() = nullptr;
    void (*trackballRoll)(short how) = nullptr;
    void (*zoomCursor)(double factor) = nullptr;
    // Before a dropped document opens: 0 when a symbol being edited stays
    // open (the user refused to end it) and the drop is skipped.
    short (*symbolCheckEditingState)() = nullptr;
};

PlatformHooks& PLATFORM_Hooks();
