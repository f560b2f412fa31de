// The undo list of a document: the commands a user can take back, each the
// chain of actions its changes recorded, on an undo and a redo stack; the
// recorders, the Edit menu labels, and applying a command backwards (undo)
// and forwards again (redo). The global `undo` (document_context.h) names
// the active document's list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"

class LayerBranch;
class UndoCmd;
class UndoList;
struct SmartStruct;

// What one action restores. Kinds 16 and 17 are ours: a layer branch that
// the command deleted, kept whole so that undo puts it back with its ids,
// and the drawing order of the document's list.
enum : UndoActionType {
    UNDO_MIN_ACTION_TYPE = 0,
    UNDO_PTS = 1,
    UNDO_FLAGS = 2,
    UNDO_REMOVE = 3,
    UNDO_XFORM = 4,
    UNDO_FLAG = 5,
    UNDO_MISC_DATA = 6,
    UNDO_LINKS = 7,
    UNDO_UNGROUP = 8,
    UNDO_REPLACE_LINKS = 9,
    UNDO_VIEW = 10,
    UNDO_REDO_DELETE = 11,
    UNDO_LAYER_VISIBLE = 12,
    UNDO_LAYER_WORK = 13,
    UNDO_LAYER_REMOVE = 14,
    UNDO_ACURVE_COPY = 15,
    UNDO_LAYER_RESTORE = 16,
    UNDO_ORDER = 17,
    // Ours as well: the document's data beside its entities (the equation
    // variables). The action holds a block and the function that swaps it
    // with the document's state, so that undo and redo both swap.
    UNDO_DOC_DATA = 18,
    UNDO_MAX_ACTION_TYPE = 19,
};
// Exchanges the block's content with the document's state it describes.
using UndoDocSwap = void (*)(unsigned char* block, long size);

// Option bits of UNDO_REMOVE: a copy or conversion of an existing entity
// (0x02, 0x10: no pen-scale adjustment), and dependants left alone on undo
// (0x01, 0x02, 0x10).
inline constexpr UndoFlagType UNDO_RemoveCopy = 0x02 | 0x10;
inline constexpr UndoFlagType UNDO_RemoveKeepChildren = 0x01 | 0x02 | 0x10;

// The highest command number; the next command after it is number 1 again.
inline constexpr int16_t UNDO_MaxCommandNumber = 32767;
// The longest command name kept, in bytes (the rest is cut).
inline constexpr int UNDO_NameLength = 49;

// A block of saved data, from UNDO_AllocBlock and freed through it; null
// for no bytes or when memory ran out.
void* UNDO_AllocBlock(long bytes);
struct UndoBlockFree {
    void operator()(void* block) const;
};
template <class T>
using UndoBlock = std::unique_ptr<T[], UndoBlockFree>;

// One recorded step. The action owns its saved points, flags, link chains,
// misc block, layer branch and (for UNDO_ACURVE_COPY) the copy in otherEnt;
// the other entities belong to the document's list.
class UndoAct {
public:
    // A zeroed action of that type appended to the command; null when
    // memory ran out (or for a type outside 1 to 16, asserted).
    static UndoAct* CreateAction(UndoActionType type, UndoCmd* command);
    static void DeleteAction(UndoAct* action);

    UndoActionType Type() const { return type; }
    UndoCmd* Command() const { return command; }
    UndoAct* Next() const { return next; }
    void SetNext(UndoAct* action);

    // Applies the action backwards (undo) or forwards (redo); 0 when it
    // found nothing to work on. The repaint flag is set by view changes.
    short UndoAction(short* repaintNeeded);
    short RedoAction(short* repaintNeeded);
    // Whether the action asks the constraint module to resolve: every
    // action but the display-only flag changes.
    bool DCMUpdateIsNeeded() const;
    void SetRegenDueRestoreLinks();

    UndoActionType type = 0;
    UndoFlagType flagType = 0;
    UndoCmd* command = nullptr;
    long numPts = 0;
    long savedValue = 0;
    UndoBlock<Pt3D> savedPts;
    std::unique_ptr<FlagData> savedFlags;
    EntData* saveEnt = nullptr;
    EntData* otherEnt = nullptr;
    UndoAct* next = nullptr;
    SmartStruct* copyLinks = nullptr;
    SmartStruct* curLinks = nullptr;
    // Whether the chains are saved: an entity without links has an empty
    // one, which undo must give back all the same.
    bool linksSaved = false;
    bool curLinksTaken = false;
    UndoBlock<unsigned char> miscData;
    long miscSize = 0;
    UndoMiscRestore restoreFunc = nullptr;
    UndoMiscRelease freeFunc = nullptr;
    // The block is exchanged in place with the entity's data by restoreFunc
    // on each application (undo and redo alike), rather than replaced by
    // the data as it stands.
    bool miscSwaps = false;
    UndoDocSwap docSwap = nullptr;
    uint16_t layerId = 0;
    std::unique_ptr<LayerBranch> branch;
    // The kernel curve as it stood before this application began, taken
    // before any action of the command changed it (its points included).
    EntData* pendingCopy = nullptr;

private:
    UndoAct() = default;
    ~UndoAct();
    friend class UndoList;

    short RestorePoints();
    short RestoreFlags();
    short RestoreRemove();
    short RedoRemove();
    short RestoreXForm();
    short RestoreWhichFlag();
    short RedoWhichFlag();
    short RestoreMiscData();
    short RestoreLinks();
    short RestoreUnGroup();
    short RedoUnGroup();
    short RestoreReplaceLinks();
    short RestoreView();
    short RestoreLayerVisible();
    short RestoreLayerWork();
    short RestoreLayerRemove();
    short RedoLayerRemove();
    short RestoreCopy();
    short RestoreOrder();
    short SwapDocData();
    short RedoLayerVisible();
    short RedoLayerWork();
    short Ignored() { return 1; }
    void SetChildDeletePendingRedo(EntData* parent);
    // The table of what each kind does on undo and on redo.
    struct Row;
    static const Row& rowOf(UndoActionType type);
    short apply(bool forward, short* repaintNeeded);
    void releaseMisc();
};

// One command: a named chain of actions with its number, its transform
// (kept inverted, ready for the next application) and its place on a stack.
class UndoCmd {
public:
    // Zeroed, identity transform, the name cut to 49 bytes; null when
    // memory ran out.
    static UndoCmd* CreateCommand(UndoList* list, const char* name, short number, short okayToRedo);
    static void DeleteCommand(UndoCmd* command);

    void AddToTail(UndoAct* action);
    void SetNext(UndoCmd* command);
    // Keeps the matrix inverted (InvertTransform).
    void SetXForm(const Matrix4& m);
    void InvertTransform();
    bool HasActionType(short type) const;
    bool IsSavingLinkedEntity(const EntData* entity) const { return m_linked.count(entity) != 0; }
    bool IsSavingTransformedEntity(const EntData* entity) const { return m_transformed.count(entity) != 0; }
    bool Invariant() const;

    UndoList* List() const { return m_list; }
    const char* Name() const { return m_name; }
    short CmdID() const { return m_cmdID; }
    short OkayToRedo() const { return m_okayToRedo; }
    const Matrix4& Transform() const { return m_transform; }
    UndoAct* FirstAction() const { return m_first; }
    UndoAct* LastAction() const { return m_last; }
    UndoCmd* Next() const { return m_next; }
    long ActionCount() const { return m_count; }

    short UndoActions(short* repaintNeeded);
    short RedoActions(short* repaintNeeded);
    void SetRegenDueRestoreLinks();
    // Whether the constraint module must resolve after the command: unless
    // every action is a display-only flag change.
    bool CheckDCMUpdate() const;

private:
    UndoCmd() = default;
    // The copies RestoreCopy keeps, taken before the actions run.
    void takeCurveCopies();
    friend class UndoList;
    friend class UndoAct;

    UndoList* m_list = nullptr;
    char m_name[UNDO_NameLength + 1] = {};
    short m_cmdID = 0;
    short m_okayToRedo = 0;
    Matrix4 m_transform;
    UndoAct* m_first = nullptr;
    UndoAct* m_last = nullptr;
    UndoCmd* m_next = nullptr;
    long m_count = 0;
    // The entities that already have an UNDO_XFORM or UNDO_LINKS action,
    // and the children already named by UNDO_REDO_DELETE, so that each is
    // recorded once at the cost of a lookup rather than a scan.
    std::unordered_set<const EntData*> m_transformed;
    std::unordered_set<const EntData*> m_linked;
    std::unordered_set<const EntData*> m_redoDeleted;
};

// The undo and redo stacks of one document.
class UndoList {
public:
    UndoList() = default;
    ~UndoList();
    UndoList(const UndoList&) = delete;
    UndoList& operator=(const UndoList&) = delete;

    // Opens a command (pushed on the undo stack, the redo stack emptied);
    // 0 when memory ran out.
    short InitList(const char* name, short okayToRedo = 1);
    // Closes the top command: 0 when it was empty and has been dropped.
    short CloseList();

    // Recorders: 1 when recorded (or nothing needed recording), 0 without
    // an open command or memory. Calls that arrive while a command is being
    // applied come from the code it runs and record nothing.
    short SavePts(EntData* entity);
    short SaveFlags(EntData* entity);
    short RemoveEnt(EntData* entity, UndoFlagType options);
    short SaveXForm(const Matrix4& m);
    short SavePtr(EntData* entity);
    // Records the flag and makes its change (ENTU_ApplyWhichFlag).
    short SaveWhichFlag(EntData* entity, UndoFlagType kind);
    // Records only: for the entity model, which makes the change itself.
    short RecordWhichFlag(EntData* entity, UndoFlagType kind);
    short SaveMiscData(EntData* entity, long* block, long size, UndoMiscRestore restore, UndoMiscRelease release);
    // A block that `swap` exchanges with the entity's data in place: what
    // it holds after an undo is what the redo puts back.
    short SaveMiscSwap(EntData* entity, long* block, long size, UndoMiscRestore swap, UndoMiscRelease release);
    short SaveLinks(EntData* entity);
    short SaveUnGroup(EntData* group, EntData* member);
    short SaveReplaceLinks(EntData* from, EntData* to);
    short SaveView();
    short SaveLayers();
    short SaveVisibleLayer(uint16_t layer);
    short SaveWorkLayer(uint16_t layer);
    short RemoveLayer(uint16_t layer);
    // A branch the command took out of the layer tree (null: nothing).
    short KeepLayerBranch(std::unique_ptr<LayerBranch> branch);
    short SaveACurveCopy(EntData* curve);
    // The order of the entities of `list` (the document's) as it stands;
    // undo and redo put the list back in the recorded order.
    short SaveOrder(EntListClass* list);
    // A block of document data that `swap` exchanges with the document's
    // state on undo and on redo (UNDO_DOC_DATA); the block is copied, and
    // `release` (with a null entity) frees what it holds when the action goes.
    short SaveDocData(const void* block, long size, UndoDocSwap swap, UndoMiscRelease release = nullptr);

    UndoCmd* TopUndoCmd() const { return m_topUndo; }
    UndoCmd* TopRedoCmd() const { return m_topRedo; }
    bool UndoStackIsEmpty() const { return m_topUndo == nullptr; }
    bool RedoStackIsEmpty() const { return m_topRedo == nullptr; }
    long UndoCount() const;
    long RedoCount() const;
    void PushUndo(UndoCmd* command);
    // Also lowers the auto-save command count by one.
    UndoCmd* PopUndo();
    void PushRedo(UndoCmd* command);
    UndoCmd* PopRedo();
    short CmdCount() const { return m_cmdCount; }

    void Clear();
    void ClearUndo();
    void ClearRedo();
    void DeleteTopUndoCmd();
    // The Edit menu's Undo and Redo labels: with `none` 0 and a command
    // on the stack its name followed by its number, else "can't undo" (or
    // redo) from the strings file.
    void SetUndoMenu(short none);
    void SetRedoMenu(short none);
    std::string UndoMenuLabel(short none) const;
    std::string RedoMenuLabel(short none) const;
    bool Invariant() const;

    // Undoes the top command (bit 0 of options: discard it instead of
    // keeping it for redo); redoes the top redo command.
    void PerformUndo(short options);
    void PerformRedo(short options);
    bool Applying() const { return m_applying; }

private:
    friend class UndoAct;
    UndoAct* newAction(UndoActionType type);
    short recordLayer(UndoActionType type, uint16_t layer);
    void push(UndoCmd*& top, UndoCmd* command, const char* label);
    UndoCmd* pop(UndoCmd*& top);
    void clearStack(UndoCmd*& top, const char* label);
    // Applies the command's actions backwards or forwards; the repaint flag.
    short applyActions(UndoCmd* command, bool forward);
    void finishApplying(UndoCmd* command, short repaint);

    UndoCmd* m_topUndo = nullptr;
    UndoCmd* m_topRedo = nullptr;
    int16_t m_cmdCount = 0;
    bool m_applying = false;
    // While a misc-data action is applied, the entity's class data as it
    // stands is taken through its own recorder into this action instead.
    UndoAct* m_capture = nullptr;
    UndoBlock<unsigned char> m_captured;
    long m_capturedSize = 0;
    UndoMiscRestore m_capturedRestore = nullptr;
    UndoMiscRelease m_capturedRelease = nullptr;
};

// The Edit menu's Undo and Redo, and the numeric entry bar's replacement
// of the last command (discard 1): nothing without a list or a command.
void UNDO_UndoCmd(short discard);
void UNDO_RedoCmd(short options);

// Link chains: a duplicate of a chain (records that cannot be allocated are
// left out), and freeing one.
SmartStruct* CopyLinks(const SmartStruct* chain);
void FreeLinks(SmartStruct* chain);

// What the undo list asks of the folders above the document and of the
// menus: the Edit menu item labels (menu 130, items 1 and 2).
struct UndoHooks {
    void (*setMenuString)(short menu, short item, const char* label) = nullptr;
    void (*enableMenuItem)(short menu, short item, bool on) = nullptr;
    // The clip byte of a clip plane (a plane surface of sub-kind 10), which
    // undo flag kind 15 saves and puts back; null for any other entity.
    unsigned char* (*clipPlaneByte)(EntData* plane) = nullptr;
    // DCM_UpdateAfterDelete: the constraints and dimensions of an entity
    // removed or restored follow it (recorded for undo with `recordUndo`,
    // else given the deleted value); the cut command calls it too.
    short (*updateAfterDelete)(EntData* e, short deletedValue, short recordUndo) = nullptr;
    // The drawing view being edited in place takes an entity a command has
    // just added (1), so that the view draws, moves and flattens it with
    // the rest of its content; 0 while no view is edited.
    short (*addToEditedView)(EntData* e) = nullptr;
};
UndoHooks& UNDO_Hooks();

// Installs the undo slots of the entity model, the layers and the windows.
void UNDO_InstallHooks();
