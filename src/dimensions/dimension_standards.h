// The dimension standards: the nine built-in standards and the "none"
// column as one table of values, the preparation of a settings record for a
// standard, the application of a standards-table entry to a record and the
// test whether a record still matches its standard. Also the standards
// table gDimStdDefs, which stays null until the standards files are loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dimensions/dimension.h"

// One entry of the standards table: 1 a user standard, 0 a built-in one.
struct DimStdDefItem {
    DimStdDefItem() = default;
    short editable = 0;
    DimenStruct data;
};

class IniFile;

// The standards table: the nine built-in standards (ids 1 to 9, their
// settings overlaid by "SysDimen.ini"), the further standards that file
// lists, then the user's from "StdDimen.ini". Labels are unique ignoring
// case; ids of added standards are fresh every run and never stored.
class DimStdDefs {
public:
    // An empty table; Load fills it.
    DimStdDefs() = default;
    // Loads the table from the two files: the maker's is only read (a stale
    // entry of its index stays), the user's loses its stale index entries.
    // An empty path reads as a missing file.
    void Load(const std::string& systemPath, const std::string& userPath);
    // Load with the installed files (ini ids 22 and 21).
    void LoadInstalled();

    // The item at that position, or null.
    DimStdDefItem* Data(long position);
    // The first item with that standard id, or null; its position through
    // `position` when asked.
    DimStdDefItem* Data(unsigned short id, long* position);
    // The first item whose label equals `label` ignoring case.
    DimStdDefItem* Data(const char* label, long* position);
    // The first item whose settings the record matches.
    DimStdDefItem* Data(const DimenStruct& rec, long* position);
    long Count() const { return static_cast<long>(m_items.size()); }

    // Appends a copy unless the label is taken; 1 when appended.
    short _Add(const DimStdDefItem& item);
    // The item takes a fresh id (and that id's fraction bits) and is
    // appended; 0 when the label is taken. Nothing is written.
    short Add(DimStdDefItem& item);
    // The smallest id above the item count that no item has.
    unsigned short _GetUID() const;
    // Replaces the item at the position and saves it; 1 when both worked.
    short Set(long position, const DimStdDefItem& item);
    // Writes the item's section and index entry into the user's file; 1
    // (0 for a position out of range or a label the file cannot hold).
    short WriteItemToIni(const DimStdDefItem& item);
    short WriteItemToIni(long position);
    // Removes the item and its section and index entry of the user's file;
    // 1 when an item was removed.
    short Delete(long position);
    short Delete(unsigned short id);
    // A user standard (id above 9) marked editable; 0 for null, an unknown
    // id or a position out of range.
    short ItemIsEditable(const DimStdDefItem* item) const;
    short ItemIsEditable(unsigned short id);
    short ItemIsEditable(long position);

    // The steps of loading, open to their tests.
    static short _ReadDimStdDefItem(const IniFile& ini, const char* section, DimStdDefItem& item, const char* label);
    static void _WriteDimStdDefItem(IniFile& ini, const DimStdDefItem& item);
    // Adds the standards the file's "Index" lists; a stale entry is removed
    // when the file was opened writable. 1.
    short _LoadIndexedStds(IniFile& ini, short notEditable, long* count);
    void _AddDefaultStd(const IniFile& ini, unsigned short id, const char* label, const char* key);

    // The table is filled by its loader; tests fill small ones of their own.
    std::vector<DimStdDefItem>& Items() { return m_items; }

private:
    std::vector<DimStdDefItem> m_items;
    std::string m_userPath;
};

// The table of standards; null while it does not exist.
extern DimStdDefs* gDimStdDefs;

// The localised label of the built-in standard 1 to 9 ("" for another id
// or without the strings).
std::string DIMEN_BuiltInStandardLabel(unsigned short id);
// The table made and freed at start-up and shutdown.
void DIMEN_CleanUp();
// The names of text placements 0 to 4 ("<unknown>", "Horizontal", "Break
// In", "Over", "Under"): copied into the buffer when one is given; null for
// another code. The code of a name ignoring case, 0 when unknown.
const char* DIMEN_TxtPlacement2Text(short placement, char* buffer, int length);
short DIMEN_Text2TxtPlacement(const char* name);
// The dimension kind (77 to 105) whose name is exactly `name`, the highest
// on a tie; 0 when none.
unsigned char DIMEN_StrToSubType(const char* name);
// The keys (section names in "SysDimen.ini") of the built-in standards 1 to
// 9 ("" for any other id).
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
