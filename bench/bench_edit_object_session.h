// What the Edit Object dialog's benchmarks share: the design explorer's
// document with a selection set and an undo list of the session's own as
// the program's, and their end.
#pragma once

#include "bench_explorer_session.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "input/selection.h"

namespace bench {

struct EditObjectSession : ExplorerDocument {
    EditObjectSession()
    {
        gSelect = &selection;
        undo = &history;
    }
    // The dialog closed, the selection emptied and the undo list cleared,
    // both let go: each session's end, while the objects the dialog holds
    // are still there.
    void close()
    {
        DLG_EditEntity(0);
        selection.DeSelect(0);
        gSelect = nullptr;
        history.Clear();
        undo = nullptr;
    }

    SelectClass selection;
    UndoList history;
};

}  // namespace bench
