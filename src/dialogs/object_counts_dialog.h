// The object counts dialog: how many objects of each kind the active
// document holds, counted in one of five modes (all, on the work layer, on
// visible layers, selected, hidden), and the memory their display data
// takes.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

class EntData;

// What one mode counts. Byte sizes are 64-bit and unsigned: a machine's
// memory and the facets of a large model pass 2 GiB.
struct ObjectCountRow {
    static constexpr int kKinds = 19;
    bool computed = false;
    long counts[kKinds] = {};
    uint64_t machineMemory = 0;
    uint64_t facetBytes = 0;
    uint64_t pointBytes = 0;
    uint64_t facets = 0;
    uint64_t points = 0;
};

// The row of a kind (arcs, views, conics, ... texts), -1 for a type that is
// counted in no row.
int OBJCOUNT_RowOfType(int type);
// Whether the mode (0 to 4) counts the object; deleted and owned objects
// (group members, feature inputs) never count.
bool OBJCOUNT_ModeAllows(short mode, const EntData* e);
// Counts the active document in the mode.
void OBJCOUNT_Count(short mode, ObjectCountRow& row);
// A byte size as the dialog shows it: "%5.1f %s" in Bytes, K (from 1,024)
// or M (from 2,097,152 bytes), then "(count)" when the count is above 0.
std::string OBJCOUNT_MemoryText(uint64_t bytes, uint64_t count);

class qozObjectCountDlgC : public qozDialog {
public:
    enum : unsigned { kModeId = 101, kFirstLabelId = 103, kFirstCountId = 104, kMemoryGroupId = 142,
                      kMachineId = 144, kFacetsId = 146, kPointsId = 148 };
    static constexpr int kModes = 5;

    qozObjectCountDlgC(unsigned userValue, unsigned flags);
    ~qozObjectCountDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    short CurrentMode() const { return mode; }
    const ObjectCountRow& Row(short m) const { return rows[m]; }

private:
    void _LoadModeDropDown();
    void _ModeSelChange();
    void _SynchControls();
    void chooseMode(short m);

    short mode = -1;
    ObjectCountRow rows[kModes];
};
