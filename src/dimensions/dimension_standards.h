// The dimension standards: the nine built-in standards and the "none"
// column as one table of values, the preparation of a settings record for a
// standard, the application of a standards-table entry to a record and the
// test whether a record still matches its standard. Also the standards
// table gDimStdDefs, which stays null until the standards files are loaded.
#pragma once

#include <cstdint>
#include <vector>

#include "dimensions/dimension.h"

// One entry of the standards table: 1 a user standard, 0 a built-in one.
struct DimStdDefItem {
    DimStdDefItem() = default;
    short editable = 0;
    DimenStruct data;
};

class DimStdDefs {
public:
    // The item at that position, or null.
    DimStdDefItem* Data(long position);
    // The first item with that standard id, or null; its position through
    // `position` when asked.
    DimStdDefItem* Data(unsigned short id, long* position);
    long Count() const { return static_cast<long>(m_items.size()); }

    // The table is filled by its loader; tests fill small ones of their own.
    std::vector<DimStdDefItem>& Items() { return m_items; }

private:
    std::vector<DimStdDefItem> m_items;
};

// The table of standards; null while it does not exist.
extern DimStdDefs* gDimStdDefs;

// The names of the built-in standards 1 to 9 ("" for any other id).
const char* DIMEN_BuiltInStandardName(unsigned short id);
// Prepares `rec` from scratch (every value cleared, then the prepared
// defaults) and applies the built-in values of `standard`; any id outside 1
// to 9 gives the "none" values with standard 0. Null does nothing. The
// record's text item slots are emptied, not deleted: it must hold none.
void DIMEN_InitDimenStruct(DimenStruct* rec, unsigned short standard);
// Applies the table entry `id` to `rec`; without a table, the built-in
// values. Standards 1 to 5 keep the record's decimals, witness switches and
// font; the others take them from the entry (the font only with `withFont`).
void DIMEN_StandardInitData(DimenStruct* rec, unsigned short id, short withFont);
// 1 when `rec` still matches the standard of `entry`.
short DIMEN_StandardCompare(const DimenStruct& rec, const DimenStruct& entry);
// The id of the first table entry that `rec` matches, else 0.
unsigned short DIMEN_GetStandard(const DimenStruct& rec);
