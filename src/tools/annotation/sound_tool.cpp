// The note tool: a click, then the note, in one undo command.
#include "tools/annotation/sound_tool.h"

#include <new>

#include "annotation/sound.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "commands/prompt.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "input/event_input.h"
#include "platform/input.h"
#include "ui/dialog.h"

namespace {

constexpr const char* kSoundPrompt = "Dig point for upper left Sound location";
constexpr const char* kMoviePrompt = "Dig point for upper left movie location";
constexpr const char* kUndoName = "UNDO Sound";

// One click in a drawing window as a model point on the view plane; false
// when another tool was chosen first.
bool clickPoint(Pt3D* at)
{
    while (NewOption == 0) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        EVT_GetMouse(&x, &y, &key, &button, 1, &window);
        if (NewOption != 0) return false;
        if (button == 0 || curview == nullptr || globals == nullptr || window != globals->curWindowId) continue;
        curview->WinToMod(x, y, &at->x, &at->y, &at->z);
        return true;
    }
    return false;
}

} // namespace

void SOUND_uio(short kind, FileNameSpec* file)
{
    if (kind != SOUND_ToolRecorded && kind != SOUND_ToolMovie && kind != SOUND_ToolSoundFile) return;
    PROMPT_Message(1, 0, kind == SOUND_ToolMovie ? kMoviePrompt : kSoundPrompt);
    Pt3D at;
    if (!clickPoint(&at)) return;
    SoundClass* note = nullptr;
    if (kind == SOUND_ToolRecorded) {
        long data = 0, size = 0;
        SYS_RecordSound(2, nullptr, &data, &size);
        // Recording yields nothing on this platform: no note.
        if (size <= 0) return;
        note = new (std::nothrow) SoundClass(reinterpret_cast<const unsigned char*>(data), size);
    } else {
        if (file == nullptr || file->name.empty()) return;
        note = new (std::nothrow) SoundClass(file);
    }
    if (note == nullptr) return;
    // A movie note is a change of the document like a sound note: undoable,
    // and the document is marked changed.
    if (undo != nullptr) undo->InitList(kUndoName, 1);
    if (thelist != nullptr) thelist->Insert(note);
    note->AssignPts(&at, 1);
    note->m_flags.SetSubType(kind == SOUND_ToolRecorded ? SOUND_KindRecorded
                             : kind == SOUND_ToolMovie  ? SOUND_KindMovie
                                                        : SOUND_KindFile);
    note->DrawAllWindows(1);
    note->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
}
