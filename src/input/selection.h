// The selection set: the one process-wide record of which objects of the
// active document are selected, and with which parts (gSelect), the request
// settings tools copy and adjust (SelectStruct, LastSelect), the
// selection-change bracket through which every change reaches the menus and
// dialogs, and the interactive picking that fills the table (click and box
// picks, the toggle, the loop tools wait in).
//
// The objects' selected flags are the lasting truth; the table is their
// ordered index with part ids. Code that changes flags directly rebuilds the
// table with ENTSel_UpdateArrayFromFlags.
//
// The table is read through Count() and Record(i) (records 0 to Count() - 1,
// in the order they were added). Removing records only marks them; the
// table is closed up in one pass the next time a record is read, so that
// thinning a large selection costs the same per object whatever its size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "entities/core/entity_list.h"
#include "entities/core/select_records.h"

class EntData;
class qozList;

// A settings chooser: once an area was given, the interactive selection asks
// `choose` for an index and uses settings[index].
struct SelectSmartVal {
    short (*choose)() = nullptr;
    std::vector<SelectStruct> settings;
};

// The records a click gathers at most.
inline constexpr short kSelectCandidateCount = 10;
// The table's room at start.
inline constexpr long kSelectStartCapacity = 1000;
// The part-id slots of a fresh record.
inline constexpr long kSelectStartPartIds = 10;

class SelectClass {
public:
    SelectClass();
    ~SelectClass();
    SelectClass(const SelectClass&) = delete;
    SelectClass& operator=(const SelectClass&) = delete;

    // --- Records ---------------------------------------------------------
    // The records in use, and record i of them (0 <= i < Count()).
    long Count() const { return m_live; }
    // Sets the table back to its first n records (n no more than Count()).
    void SetCount(long n);
    long Capacity() const { return capacity; }
    // Inline: the dialogs and tools read every record of a large selection
    // through it, and the table is closed up only when a removal left holes.
    SelectInfoStruct& Record(long i)
    {
        if (m_holes != 0) compact();
        return records[i];
    }
    // The whole table, closed up (Count() records). A record's object is
    // changed only through the operations here.
    SelectInfoStruct* Records();

    // Resets a record to the defaults: no object, every part-id slot -1,
    // kind 0, drawNow 1 (its capacity and array stay).
    static void InitDefaultInfo(SelectInfoStruct* rec);
    // Copies `from` into `to`, growing `to`'s part-id array to `from`'s
    // capacity first (nothing copied when that fails). clickPick stays.
    static void CopySelectRecord(const SelectInfoStruct* from, SelectInfoStruct* to);
    // Frees the part-id arrays of n records and then the block.
    static void FreeSelectListPtr(SelectInfoStruct* records, long n);
    // Appends a copy of rec and flags its object with `value`. 0 when a
    // duplicate (same object, same first part id) was refused, else 1, or
    // the result of the table's growth when that ran.
    short entsel_AddSelect(short ignored, SelectInfoStruct* rec, unsigned char value, short allowDuplicate);
    // Triples the table; 1 on success, 0 when memory ran out (old size kept).
    short SEL_ExpandList();

    // --- Selecting and deselecting ---------------------------------------
    void SelectOne(EntData* ent, short clearFirst, unsigned char value, short notify);
    // Adds the object's record as SelectOne(ent, 0, 1, 0) does, but leaves
    // its drawing to the window's next redraw: for a command that redraws
    // the window once after many objects.
    void SelectUndrawn(EntData* ent);
    // A copy takes the place of what it was made from: the source's whole
    // record (a fresh one, with no pick of its own) names the copy, which is
    // flagged selected as SelectOne(to, 0, 1, 0) flags it and drawn so when
    // drawNow is set. The source's flags are left to DeSelectOne. False,
    // with nothing changed, when the source has no whole record, or the
    // copy has a record or parts of its own.
    bool HandOver(EntData* from, EntData* to, short drawNow);
    // mode 1 acts even while selectActive is clear; mode 2 first copies the
    // defaults into LastSelect. family 0 all, else the class family (1, 4,
    // 15, 33, 39).
    void SelectAll(short mode, short family);
    void SelectLast();
    void DeSelect(short notify);
    // mode 2 redraws even an object that fails CheckFlags; fromTable takes
    // its first record out of the table too.
    void DeSelectOne(EntData* ent, short mode, short fromTable, short notify);
    void RemoveFromSelectList(EntData* ent, short notify);
    // Removes the object's first record (partId < 0) or the part id from its
    // records; 1 when a whole record went.
    short RemoveEntFrom_gSelect(EntData* ent, long partId);
    // The user clicked something already selected: turn it (or the part) off.
    short TurnSelectOff(EntData* ent, long partId);
    short SelectablePts() const { return selectablePts; }
    void SetSelectablePts(short on) { selectablePts = on; }

    // --- Interactive picking ---------------------------------------------
    // The interactive loop: true when it ended normally with at least one
    // record (or none was needed) in the same window and no new tool chosen.
    bool GetSelect(SelectStruct& req, short ignored, bool pollRelease);
    // One pick over a window rectangle (left, top, right, bottom): a click
    // when `single`, else a box. mode 1 replaces, 2 skips objects selected
    // with level 1, 4 previews (marks the candidates 4 or 5; the table is
    // left alone and the candidates stay in the candidate block). 0 when a
    // pick runs already or a new tool was chosen.
    short GetSelect(SelectStruct& req, short* rect, short single, short mode, std::vector<EntData*>* group,
                    std::string label);
    // Lists, without selecting, every object under the rectangle; the first
    // part id of the last hit goes to *firstPartId when given (the table is
    // left alone). 0 when a pick runs already.
    short GetSelect(const SelectStruct& req, short* rect, qozList* list, long* firstPartId = nullptr);
    // The interactive loop with a settings chooser.
    bool GetSelect(SelectStruct& req, short ignored, SelectSmartVal& chooser);
    // The click pick and the box pick; box is (xmin, ymin, xmax, ymax) in
    // view coordinates.
    void SelectSingleObject(short* rect, double* box, const SelectStruct& req, short mode,
                            std::vector<EntData*>* group, std::string label);
    void SelectMultipleObjects(double* box, const SelectStruct& req);
    // Applies one picked record: toggle off or add.
    void HandleSelectOnOff(const SelectStruct& req, EntData* ent, SelectInfoStruct* rec, short markBulk);
    // Sets the owner kind of every sketch solid among the candidates.
    void ProcessSketchSolids(SelectInfoStruct* recs, unsigned char value);

    // --- Chains, Shift extension, closest curves, name tracker -------------
    // (built with the selection tool, select_tools.cpp and shift_select.cpp)
    short ChainSelect();
    static void ShiftSelect();
    bool GetClosestSelect(const SelectStruct& req, short ignored);
    void SelectTracker(short ignored, short x, short y);
    // The expansions rewrite the table without touching any object's
    // flags: record i takes another object.
    void ReplaceRecordEntity(long i, EntData* ent);

    // --- Fields ----------------------------------------------------------
    short selectActive = 1;
    SelectStruct defaults;
    // The candidate records of a click (the same block as oneSelect).
    SelectInfoStruct* candidateBlock = nullptr;
    short candidateCount = 0;
    char trackedName[256] = {};
    short trackedX = -1;
    short trackedY = 0;
    short pickDialogShown = 0;
    short faceIdsValid = 0;
    std::vector<long> faceIds;
    short selectablePts = 1;
    short useChooser = 0;
    SelectSmartVal* chooser = nullptr;
    short busy = 0;
    // Set while the modify tool (the selection tool's standard loop) runs.
    short modifyActive = 0;

    // The records whose object is of the entity type (records without an
    // object count as type 0), without a walk: a menu that looks for, say,
    // selected dimensions answers at once when there are none.
    long RecordsOfType(unsigned char type) const { return m_typeCount[type]; }
    // The object of the first record (null for none), found without closing
    // up the holes before it.
    EntData* FirstObject() const;
    // The objects the records name, each counted once (records without an
    // object count as one), from the table's index: Count() when no object
    // has two records. -1 when there is no room for the index.
    long ObjectCount() const;

    // Asks for the memory that finding the object's records will read: a
    // command that selects or deselects many objects in turn names each
    // some steps ahead.
    void PrefetchRecordsOf(const EntData* ent) const
    {
        if (m_indexValid) m_chains.prefetch(ent);
    }

    // Records moved or visited by the table's upkeep since construction: a
    // measure of its cost for tests.
    uint64_t RecordWork() const { return m_work; }
    // The table's slots made ready for use so far (the rest of its room is
    // untouched memory).
    long PreparedSlots() const { return m_built; }

private:
    // Slot i of the raw table, holes included.
    SelectInfoStruct* slot(long i) { return records + i; }
    // Closes up the holes left by removals.
    void compact() const;
    // Takes the record at raw slot i out (it becomes a hole).
    void dropSlot(long i);
    // The object's records as a chain of raw slots in table order: the
    // first (-1 for none) and the one after a slot (-1 after the last).
    long firstSlotOf(const EntData* ent) const;
    long nextSlotOf(long raw) const;
    void rebuildIndex() const;
    // The click pick's choice among several candidates.
    void chooseCandidate(const SelectStruct& req, std::vector<EntData*>* group, const std::string& label);
    // What every pick undoes at its end: the pen mode, selectActive, the
    // input cursor.
    void endPick(const SelectStruct& req, short savedActive);
    // What every pick sets up: window extents, selectActive, LastSelect,
    // the cursors.
    void beginPick(const SelectStruct& req);
    // The pick box (view coordinates) of a window rectangle.
    static void pickBox(const short* rect, double* box);
    void indexAdd(long rawSlot);
    void indexRemove(long rawSlot);
    bool hasDuplicate(EntData* ent, long firstPart) const;
    void clearTable();
    bool ensurePartArray(SelectInfoStruct* rec, long capacity);

    long capacity = 0;
    // Slots constructed so far (m_used never passes it); the slots past it
    // are raw memory until first used.
    long m_built = 0;
    // Raw slots in use (records and holes) and the records among them.
    mutable long m_used = 0;
    mutable long m_live = 0;
    mutable long m_holes = 0;
    mutable SelectInfoStruct* records = nullptr;
    // An object's chain of raw slots: its first and last slot, each plus
    // one, so that the zero of an empty table slot reads as no chain.
    struct SlotChain {
        SlotChain(std::nullptr_t = nullptr) {}
        SlotChain(long first, long last) : first(uint32_t(first + 1)), last(uint32_t(last + 1)) {}
        bool operator==(std::nullptr_t) const { return first == 0; }
        uint32_t first = 0, last = 0;
    };
    // Object -> the chain of its raw slots, and each slot's neighbours in
    // its chain (-1 at the ends), so that the duplicate check and the
    // removals look only at the object's own records, and a lookup reads
    // one line of a flat table however large the selection.
    // Built when first needed after a bulk change (select-all, closing up).
    mutable entlist_detail::FlatMap<const EntData*, SlotChain> m_chains;
    mutable std::vector<int32_t> m_nextSlot, m_prevSlot;
    mutable bool m_indexValid = true;
    mutable std::vector<unsigned char> m_hole;
    // Slot `raw` joins the chain of its record's object, in table order.
    void chainAdd(long raw) const;
    // Room for every slot of the table in the chains' links and the types.
    void sizeSlotData();
    // The type of raw slot's object, counted.
    void setSlotType(long raw, const EntData* ent);
    // Each raw slot's object type, and the live records of each type.
    mutable std::vector<unsigned char> m_slotType;
    std::array<long, 256> m_typeCount{};
    // Set while DeSelect runs: the snap engine was reset once for all.
    bool m_snapResetDone = false;
    mutable uint64_t m_work = 0;
};

extern SelectClass* gSelect;
// The candidate block of gSelect (null without it).
extern SelectInfoStruct* oneSelect;
// The settings of the last or running request.
extern SelectStruct LastSelect;

// Toggles each part id in the object's selected part ids; 1 when one was added.
short ENTSEL_AddSelectIds(EntData* ent, long n, long* ids, short redraw);
// Objects of the document that pass CheckFlags and are selected or hold
// selected part ids; with all 0, 1 at the first.
long ENTSEL_GetFlagCount(short all);
// The selected objects: from the table (once per record, deleted left out),
// or from the flags.
void ENTSel_MakeQList(SelectStruct* ignored, short fromTable, qozList* list);
// Rebuilds the table from the flags.
void ENTSel_UpdateArrayFromFlags();
// Appends every part id above 0 of the object's records; how many.
long ENTSEL_GetSelectedSolidFaces(EntData* ent, qozList& ids);

// op 0 clears all entries, 1 sets `type`, 2 clears it, 3 clears all and sets
// it; for type 1 (the curve family) ops 1 to 3 also cover the curve types.
void ENTSEL_SetMask(unsigned char* typeMask, short type, short op);
// The filter decision: 1 when the object may be picked by the request.
unsigned char ENTSEL_CheckMask(const EntData* ent, const SelectStruct& req, short allowLocked);
void SetSelectCursor(const SelectStruct& req);
void ENTSel_UpdateLastSelect(SelectStruct& req);

// 1 opens a selection-change bracket, 2 closes one (the outermost close
// tells the dependants), 3 resets the nesting without telling anyone.
void ENTSEL_NotifySelect(unsigned code);
// The bracket's nesting depth (tests).
int ENTSEL_NotifyNestLevel();

// What the selection reaches above it that no lower table carries a slot
// for: the dependants of a selection change (told, with the feature state,
// the object editing dialog and the equations of the lower tables, once
// when the outermost bracket closes), the constraint kit, solids and the
// pick-object dialog.
struct SelectHooks {
    void (*setMenus)(short mode) = nullptr;           // ENTLIST_SetMenus
    void (*penSelectionChange)(short mode) = nullptr; // PEN_SelectionChange
    void (*xhatchUpdate)() = nullptr;                 // XHATCHDLG_Update
    void (*attBomUpdate)() = nullptr;                 // DLG_AttBomUpdate
    // The constraint kit's final say on a pick (DCM_ValidSelect); empty:
    // no constraint kit in this edition.
    bool (*dcmValidSelect)(const EntData* ent, short mode) = nullptr;
    // A solid's part drawn again after it was turned off
    // (SOLIDU_DisplayId); empty: the object is redrawn.
    void (*displayPart)(EntData* ent, long partId) = nullptr;
    // The pick-object dialog on the candidates (false: cancelled).
    bool (*pickObjectDialog)(const SelectStruct& req, std::vector<EntData*>* group, const std::string& label) =
        nullptr;
};
SelectHooks& SELECT_Hooks();

// Installs the selection's slots in the lower folders' hook tables.
void SELECT_InstallHooks();
