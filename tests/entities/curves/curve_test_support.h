// Shared pieces of the curve entities' tests: a recording double of the undo
// slots and of the pick tests, each installed for the life of one object and
// put back after it.
#pragma once

#include <string>
#include <vector>

#include "entities/core/entity_hooks.h"
#include "entities/core/select_records.h"

// Records every undo call as "<what>:<entity id>[:<flag>]", in order.
struct UndoRecorder {
    // The whole hook table is copied before the first slot is changed, so the destructor can put
    // it back. Slots not set here keep their earlier functions. The lambdas capture nothing and
    // find the object through current(), so only one recorder may be alive at a time.
    UndoRecorder()
    {
        saved = ENT_Hooks();
        current() = this;
        EntHooks& h = ENT_Hooks();
        h.undoInitList = [](const char* name) { current()->log("init:" + std::string(name ? name : "")); };
        h.undoCloseList = [] { current()->log("close"); };
        h.undoSaveFlags = [](EntData* e) { current()->log("flags:" + id(e)); };
        h.undoSavePts = [](EntData* e) { current()->log("pts:" + id(e)); };
        h.undoRemoveEnt = [](EntData* e, short flag) { current()->log("remove:" + id(e) + ":" + std::to_string(flag)); };
        h.undoSaveWhichFlag = [](EntData* e, short kind) {
            current()->log("flag:" + id(e) + ":" + std::to_string(kind));
        };
        h.undoSaveUnGroup = [](EntData* g, EntData* m) { current()->log("ungroup:" + id(g) + ":" + id(m)); };
        // Only the entity and the size are logged. The data pointer and the two functions are
        // ignored, so neither function is ever called from here.
        h.undoSaveMiscData = [](EntData* e, long*, long size, UndoMiscRestore, UndoMiscRelease) {
            current()->log("misc:" + id(e) + ":" + std::to_string(size));
        };
        h.undoSaveACurveCopy = [](EntData* e) { current()->log("acurve:" + id(e)); };
        h.undoSaveReplaceLinks = [](EntData* a, EntData* b) { current()->log("relink:" + id(a) + ":" + id(b)); };
        h.saveLinksUndo = [](EntData* e) { current()->log("links:" + id(e)); };
    }
    ~UndoRecorder()
    {
        // Restores the full table, including slots a test changed after the recorder was made.
        // Where doubles overlap, they must end in the reverse order of their creation.
        ENT_Hooks() = saved;
        current() = nullptr;
    }
    // A copy would restore the table a second time when it ended.
    UndoRecorder(const UndoRecorder&) = delete;
    UndoRecorder& operator=(const UndoRecorder&) = delete;

    // A null entity is logged as "null", so an entity with id 7 removed with flag 1 reads
    // "remove:7:1" and a null one "remove:null:1".
    static std::string id(EntData* e) { return e ? std::to_string(e->m_flags.id) : "null"; }
    void log(const std::string& call) { calls.push_back(call); }
    // Returns a reference so that the constructor and destructor can assign the pointer. It is
    // null while no recorder exists.
    static UndoRecorder*& current()
    {
        static UndoRecorder* recorder = nullptr;
        return recorder;
    }

    std::vector<std::string> calls;
    EntHooks saved;
};

// Answers the shared pick tests with set results and counts the calls by
// name ("defpt", "dptseg", "ptseg"); a hit fills the record's first point.
struct PickDouble {
    PickDouble()
    {
        saved = ENT_Hooks();
        current() = this;
        EntHooks& h = ENT_Hooks();
        h.checkDefPtInBox = [](EntData* e, const SelectStruct&, double*, SelectInfoStruct* info) {
            return current()->answer("defpt", e, info, current()->defPtHit);
        };
        h.checkDPtSegInBox = [](EntData* e, const SelectStruct&, double*, SelectInfoStruct* info) {
            return current()->answer("dptseg", e, info, current()->dptSegHit);
        };
        h.checkPtSegInBox = [](EntData* e, const SelectStruct&, double*, SelectInfoStruct* info) {
            return current()->answer("ptseg", e, info, current()->ptSegHit);
        };
        // These two filters give no set result: they follow the flags in the selection request, so
        // a test chooses through the request what may be picked.
        h.pickDefPoints = [](const SelectStruct& s) { return s.pickPoints != 0; };
        h.pickSegments = [](const SelectStruct& s) { return s.pickSegments != 0; };
    }
    ~PickDouble()
    {
        ENT_Hooks() = saved;
        current() = nullptr;
    }
    PickDouble(const PickDouble&) = delete;
    PickDouble& operator=(const PickDouble&) = delete;

    // The call is logged even when it misses. The record is filled only on a hit and only if the
    // caller passed one; on a miss it keeps what it held.
    short answer(const char* name, EntData* e, SelectInfoStruct* info, short hit)
    {
        calls.emplace_back(name);
        if (hit && info) {
            info->ent = e;
            info->points[0] = hitPoint;
        }
        return hit;
    }
    static PickDouble*& current()
    {
        static PickDouble* pick = nullptr;
        return pick;
    }

    // All three tests miss until a test sets a value, which is then returned unchanged.
    short defPtHit = 0, dptSegHit = 0, ptSegHit = 0;
    Pt3D hitPoint;
    std::vector<std::string> calls;
    EntHooks saved;
};
