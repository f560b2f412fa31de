// The shortcut manager: the modeless dialog that lists the shortcut store's
// commands by category, shows and assigns keys, adds strokes drawn while it
// is open, removes them, previews a stroke's shape, restores the factory
// keys, prints the list and manages the key sets of the shortcut file. All
// of it inside the store's edit transaction: OK commits and saves, Cancel
// rolls back.
#pragma once

#include <string>

#include "ui/dialog.h"

class qozBaseListControl;
class qozDropDownControl;
class qozListControl;

class qozShortCutMgrDlgC : public qozDialog {
public:
    enum : unsigned {
        kDialog = 100, kKeySetGroup = 101, kKeySets = 102, kNewKeySet = 103, kDeleteKeySet = 104,
        kCategoryGroup = 105, kCategories = 106, kCommandGroup = 107, kCommands = 108, kStrokeGroup = 109,
        kStrokes = 110, kKeyEdit = 111, kDescriptionGroup = 112, kDescription = 113, kAssign = 114, kRemove = 115,
        kPrint = 116, kKeysOnly = 117, kRevert = 118, kFactory = 119, kKeyCaption = 120
    };

    qozShortCutMgrDlgC(uintptr_t userData, unsigned flags);
    ~qozShortCutMgrDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Offers a stroke to the selected command: 1 with nothing selected, 0
    // when the command holds it already, else the uniqueness rule's answer.
    short TryAddStroke(unsigned code);

    // The selected category and command ("" for none).
    std::string CurrentCategory() const;
    std::string CurrentCommand() const;
    bool ChangesPending() const { return keysChanged != 0 || strokesChanged != 0; }

    void _LoadAll();
    void _LoadCategoryList();
    void _LoadCommandList(short keepSelection);
    void _LoadStrokeLst(bool selectLast);
    void _LoadKeyEdit();
    void _KeySetChange();
    void _SyncButtons();

private:
    void evtOpened(qozEvent& event);
    void evtDraw();
    void evtAssign();
    void evtRemove();
    void evtNewKeySet();
    void evtDeleteKeySet();
    void evtStrokeKey(qozEvent& event);
    void reloadAfterTransaction();
    void drawStrokePreview();

    qozDropDownControl* keySetList = nullptr;
    qozListControl* categoryList = nullptr;
    qozListControl* commandList = nullptr;
    qozListControl* strokeList = nullptr;
    int keySetIndex = -1;
    short keysChanged = 0;
    short strokesChanged = 0;
};

// 1 creates the dialog when needed and opens it; 0 deletes it.
short DLG_ShortCutMgr(short mode);
// The single instance (created unopened when missing), or deleted.
qozShortCutMgrDlgC* GetShortCutMgrDlgC(bool destroy);
short DLG_ShortCutMgrUpdate(unsigned code);
// Fills the drop-down with the key sets of the shortcut file and selects
// `name` (null: the current set); its index.
int _LoadKeysetDD(qozDropDownControl* list, const char* name);
