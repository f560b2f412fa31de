// What the objects tree's commands share for their undo commands: one
// command open for a scope, and the records of link chains.
#pragma once

#include "base/international_strings.h"
#include "document/undo.h"
#include "entities/core/entity.h"

namespace dialogs {

// One undo command named by a string id, open for the duration of a
// scope and closed at its end.
class FeatureCommand {
public:
    explicit FeatureCommand(unsigned name)
    {
        if (undo != nullptr && undo->InitList(ISTR_Text(name).c_str(), 1) != 0) {
            open = true;
            command = undo->TopUndoCmd();
        }
    }
    ~FeatureCommand() { close(); }
    FeatureCommand(const FeatureCommand&) = delete;
    FeatureCommand& operator=(const FeatureCommand&) = delete;
    // Closes the command; true when it recorded something (an empty command
    // is dropped, leaving the one before on top).
    bool close()
    {
        bool kept = false;
        if (open && undo != nullptr)
            kept = undo->CloseList() != 0 && undo->TopUndoCmd() == command;
        open = false;
        return kept;
    }
    // Closes the command and undoes it at once, when it recorded anything:
    // an undo after a command that recorded nothing would take back the
    // user's command before it.
    void rollBack()
    {
        if (close())
            UNDO_UndoCmd(1);
    }

private:
    bool open = false;
    const UndoCmd* command = nullptr;
};

// The link chain as it stands, put back by undo (whatever the entity's kind).
inline void recordLinks(EntData* e)
{
    if (e != nullptr && undo != nullptr)
        undo->SaveLinks(e);
}

} // namespace dialogs
