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
        if (undo != nullptr)
            open = undo->InitList(ISTR_Text(name).c_str(), 1) != 0;
    }
    ~FeatureCommand() { close(); }
    FeatureCommand(const FeatureCommand&) = delete;
    FeatureCommand& operator=(const FeatureCommand&) = delete;
    void close()
    {
        if (open && undo != nullptr)
            undo->CloseList();
        open = false;
    }
    // Closes the command and undoes it at once.
    void rollBack()
    {
        const bool had = open;
        close();
        if (had)
            UNDO_UndoCmd(1);
    }

private:
    bool open = false;
};

// The link chain as it stands, put back by undo (whatever the entity's kind).
inline void recordLinks(EntData* e)
{
    if (e != nullptr && undo != nullptr)
        undo->SaveLinks(e);
}

} // namespace dialogs
