// The object validation log: a modal dialog that checks the selected
// solids, free-form surfaces and curves, lists the reports object by object,
// steps from object to object, saves the log as text and repairs failed
// bodies. The objects and the kernel checks are reached through hooks that
// the entity and kernel folders install (this folder sits below them).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ui/dialog.h"

class EntData;

// Object kinds the validation tells apart.
enum : short { VALOBJ_OTHER = 0, VALOBJ_CURVE = 1, VALOBJ_SOLID = 4, VALOBJ_SURFACE = 15 };

struct ValidationHooks {
    // The kind of an object (VALOBJ_...) and its id.
    short (*objectKind)(EntData* object) = nullptr;
    long (*objectId)(EntData* object) = nullptr;
    // The name shown: the history container's when there is one.
    std::string (*objectName)(EntData* object) = nullptr;
    // A curve's check: non-zero when it passed, with its properties text.
    short (*curveProperties)(EntData* object, std::string* text) = nullptr;
    // A body's check: non-zero when it passed; the kernel's report goes to
    // the file when one is given.
    short (*checkBody)(EntData* object, short* warnings, FILE* report) = nullptr;
    // Kernel topology items of a kind 1 to 11 (lumps ... tolerant vertices).
    long (*countItems)(EntData* object, short kind) = nullptr;
    bool (*closedVolume)(EntData* object, double* volume) = nullptr;
    bool (*surfaceProperties)(EntData* object, std::string* text) = nullptr;
    bool (*fixBadEdges)(EntData* object, double tolerance) = nullptr;
    bool (*repairBody)(EntData* object) = nullptr;
    // Recomputes the display points after a repair.
    void (*recalcDisplay)(EntData* object) = nullptr;
    // The active document's object of that id, null when gone or excluded
    // by its flags or layer.
    EntData* (*findById)(long id) = nullptr;
    // The selection in order, and selecting one object alone in the drawing.
    std::vector<EntData*> (*selection)() = nullptr;
    void (*selectOne)(EntData* object) = nullptr;
    // The document changed (a repair).
    void (*setFileChanged)() = nullptr;
    // The save dialog for the log's text file; false on Cancel. Without it
    // the program's own save dialog asks.
    bool (*chooseSaveFile)(std::string* path) = nullptr;
};
ValidationHooks& VALOBJ_Hooks();

class qozValidateObjLogDlgC : public qozDialog {
public:
    enum : unsigned { kDialog = 101, kList = 103, kSaveAs = 104, kRepair = 105, kNextObj = 106, kOk = 107 };
    struct Message {
        std::string text;
        long objectId;
        short passed;
    };

    explicit qozValidateObjLogDlgC(unsigned flags);
    ~qozValidateObjLogDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    void AddMsg(const char* text, EntData* object, short passed);
    const Message& GetMsg(long index) const { return messages[size_t(index)]; }
    long MsgCount() const { return long(messages.size()); }
    void ClearMsgs();
    void ValidateEnt(EntData* object);
    EntData* _FindEntById(long id) const;
    void _SyncEnable();
    void _ValObjMsgSelChange();
    void _CalcCtlBounds(short height, short width);
    void _SyncCtlBounds();
    long SelectedMsg() const { return selected; }
    long ValidatedCount() const { return validated; }
    // Checks the selection anew (the opening check).
    void ValidateSelection(bool selectFirst);
    void SelectMsg(long index);
    void _MsgBtnSaveAs();
    void NextObject();
    void Repair();

private:
    qozRect bounds[5];
    std::vector<Message> messages;
    long selected = -1;
    long lastSelectedObject = -1;
    long validated = 0;
};
