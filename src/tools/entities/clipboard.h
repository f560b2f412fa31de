// Cut, copy and paste of entities through the program's clipboard list, with
// a picture of the copied entities on the desktop clipboard beside it.
#pragma once

#include <cstdint>
#include <memory>

namespace host {
class Picture;
}
class EntData;

// What the paste hands to the folders above: while a drawing view is edited
// in place, the clipboard goes into that view (AUXVIEW_DoPasteLink) inside
// the paste's undo command. Empty: the paste puts the clipboard on the
// sheet as always.
struct ClipboardHooks {
    void (*pasteIntoView)(EntData* view) = nullptr;
};
ClipboardHooks& ENTLIST_ClipboardHooks();

// Mode 2: a picture of a dragged window rectangle to the desktop clipboard.
// Other modes: copies of the selected shown entities into the clipboard list
// (their copied-from ids naming the sources) and their picture to the
// desktop clipboard. Records no undo, changes neither document nor selection.
void ENTLIST_Copy(short mode);
// Deletes the selection (copying it first when copyFirst is non-zero) as one
// undo command; asks first when other entities depend on it.
void ENTLIST_Cut(short copyFirst);
// Pastes copies of the clipboard list as one undo command: over the sources,
// centred on the last click projected onto the work plane, or (mode 2) on a
// picked point. With an empty list, a picture from the desktop clipboard.
void ENTLIST_Paste(short mode);

// Empties the clipboard list.
void CLIPBOARD_FreeList();
// A picture of the clipboard list's entities framed 10 pixels around their
// box in the current view; null when there is nothing to draw.
std::unique_ptr<host::Picture> CLIPBOARD_RecordPicture();
// A picture of all (selected false) or the selected entities of the document.
std::unique_ptr<host::Picture> CLIPBOARD_PaintRepaint(bool selected);

// Where the next paste goes is globals' pasteCount, pasteX and pasteY.
// ownContent is the desktop clipboard's content serial right after our last
// entity copy: any other serial means newer content.
struct ClipboardPlacement {
    bool ownContentKnown = false;
    uint64_t ownContent = 0;
};
ClipboardPlacement& CLIPBOARD_Placement();
// On return to the program: empties the clipboard list when the desktop
// clipboard holds content that is not the one our last copy put there.
void CLIPBOARD_Resumed();
