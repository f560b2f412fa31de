// The built-in dimension standards and the standards table's entry points.
#include "dimensions/dimension_standards.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>

#include "annotation/text_style.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "dimensions/dimension_text.h"
#include "display/arrowheads.h"

// Keeps dimension standards in two layers: constant rows of built-in values, and a table of items
// that overlays those rows with ini settings and adds further standards. Items are prepared from
// the rows before a file is read, so a length missing there keeps its prepared value. Loading
// order matters: default tolerance type, built-ins, the maker's extra standards, then the user's;
// new ids follow from it, and on equal labels the earlier item stays. Applying a standard copies
// an entry into a dimension's settings, while the reverse lookup compares settings with entries.
// With this pointer null, applying uses the constant rows and the reverse lookup gives 0.
DimStdDefs* gDimStdDefs = nullptr;

namespace {

// The values a standard sets on a prepared record. A tolerance type of 0
// leaves the prepared one. All lengths in inches.
struct StandardRow {
    // Must agree with the row's place: rowOf takes id n from index n - 1, so rows 1 to 9 have to
    // stay in id order without gaps.
    unsigned short id;
    const char* name;
    short arrowType;
    double arrowHeight, arrowWidth, arrowLeader;
    double witnessOver, witnessGap, textOffset, nextOffset, firstOffset;
    unsigned char textPlacement;
    short dimLeadingZeros, dimTrailingZeros, tolLeadingZeros, tolTrailingZeros;
    short dimLineInside;
    double tolTextPercent, tolUpper, tolLower;
    short toleranceType;
    unsigned short dimFlags;
};

// A third of the 0.125 arrow width that stands beside it in the rows using it, about 0.0417.
constexpr double k24th = 1.0 / 24.0;

// The last row, id 0, is "none": every id outside 1 to 9.
constexpr StandardRow kStandards[] = {
    {1, "ANSI", 1, k24th, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 0, 0},
    {2, "DIN", 1, 0.125, 0.25, 0.197, 0.049, 0, 0.088, 0.276, 0.394, 3, 1, 0, 1, 0, 1, 0.7, 0.001, -0.001, 0, 0},
    {3, "ISO", 1, 0.125, 0.38, 0.375, 0.05, 0, 0.088, 0.375, 0.375, 3, 1, 0, 1, 0, 0, 1.0, 0.001, -0.001, 0, 0},
    {4, "JIS", 1, 0.125, 0.28, 0.197, 0.049, 0, 0.088, 0.276, 0.394, 3, 1, 0, 1, 0, 1, 0.7, 0.001, -0.001, 0, 0},
    {5, "Architecture", 6, k24th, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 3, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 0, 0},
    {6, "Dual Side", 1, k24th, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 0, 0},
    {7, "Dual Stacked", 1, k24th, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 0, 0},
    {8, "Stacked Fraction", 1, k24th, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 1, DIMFLAG_Stacked},
    {9, "Fraction", 1, k24th, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 9, DIMFLAG_Inline},
    {0, "", 1, k24th, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 0, 0},
};
// Index of the last row: ten rows give 9. A row added after "none" would silently take over its
// role.
constexpr size_t kNone = sizeof kStandards / sizeof kStandards[0] - 1;

// Id 3 gives kStandards[2], the ISO row; 0 and 12 both give the "none" row at index 9.
const StandardRow& rowOf(unsigned short id) { return id >= 1 && id <= 9 ? kStandards[id - 1] : kStandards[kNone]; }

// Writes only what a row holds, so decimals, font, text height, witness switches and label stay as
// the caller left them. The sign of the lower tolerance depends on the global default tolerance
// type, not on the record's own: with global type 4, -0.001 is stored as 0.001.
void applyRow(const StandardRow& row, DimenStruct* rec)
{
    rec->arrowType = row.arrowType;
    rec->arrowHeight = row.arrowHeight;
    rec->arrowWidth = row.arrowWidth;
    rec->arrowLeader = row.arrowLeader;
    rec->witnessOver = row.witnessOver;
    rec->witnessGap = row.witnessGap;
    rec->textOffset = row.textOffset;
    rec->nextOffset = row.nextOffset;
    rec->firstOffset = row.firstOffset;
    rec->textPlacement = row.textPlacement;
    rec->dimLeadingZeros = row.dimLeadingZeros;
    rec->dimTrailingZeros = row.dimTrailingZeros;
    rec->tolLeadingZeros = row.tolLeadingZeros;
    rec->tolTrailingZeros = row.tolTrailingZeros;
    rec->dimLineInside = row.dimLineInside;
    rec->tolTextPercent = row.tolTextPercent;
    rec->tolUpper = row.tolUpper;
    // Tolerance type 4 keeps the lower tolerance as a magnitude.
    rec->tolLower = gDimenData.toleranceType == 4 ? std::fabs(row.tolLower) : row.tolLower;
    // Only rows 8 and 9 carry a type: row 9 turns the prepared 1 into 9, while ANSI leaves it at
    // 1.
    if (row.toleranceType != 0) rec->toleranceType = row.toleranceType;
    // The flags are replaced as a whole, so bits the record had before, such as
    // DIMFLAG_ScaleWithText, are gone unless the row sets them.
    rec->dimFlags = row.dimFlags;
    // Takes the row's id, not the one asked for: a request for 12 leaves 0 in the record.
    rec->dimStandard = row.id;
}

void standardInitData(unsigned short standard, DimenStruct* rec) { applyRow(rowOf(standard), rec); }
void initOther(DimenStruct* rec) { applyRow(kStandards[kNone], rec); }

// Lets lengths that differ only by rounding count as equal: 0.05 and 0.050000001 match, 0.05 and
// 0.0501 do not.
bool differs(double a, double b) { return std::fabs(a - b) > 1e-8; }

}  // namespace

// The pointer leads into the vector, so adding or deleting an item or loading again can leave it
// dangling. Fetch it anew after such a call.
DimStdDefItem* DimStdDefs::Data(long position)
{
    if (position < 0 || position >= Count()) return nullptr;
    return &m_items[static_cast<size_t>(position)];
}

// When no item has the id, `position` is left untouched, so callers test the returned pointer or
// preset the position.
DimStdDefItem* DimStdDefs::Data(unsigned short id, long* position)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].data.dimStandard != id) continue;
        if (position != nullptr) *position = static_cast<long>(i);
        return &m_items[i];
    }
    return nullptr;
}

const char* DIMEN_BuiltInStandardName(unsigned short id) { return id >= 1 && id <= 9 ? kStandards[id - 1].name : ""; }

void DIMEN_InitDimenStruct(DimenStruct* rec, unsigned short standard)
{
    if (rec == nullptr) return;
    // Resets the DimenValues part alone. The frame record and text pointers are set to null one by
    // one below without being freed, so a record that owns such objects must give them up first.
    static_cast<DimenValues&>(*rec) = DimenValues{};
    rec->displayUnits = -1;
    rec->toleranceType = 1;
    rec->dimNumDecimals = 3;
    rec->tolNumDecimals = 3;
    rec->witnessStart = 1;
    rec->witnessEnd = 1;
    rec->xAxis = Pt3D(1, 0, 0);
    rec->yAxis = Pt3D(0, 1, 0);
    rec->normal = Pt3D(0, 0, 1);
    rec->font = 32000;
    rec->style = 0;
    rec->textHeight = 0.25;
    rec->scale = 1.0;
    rec->autoText = 1;
    rec->dimStandard = standard;
    rec->dimFlags = standard == 8 ? DIMFLAG_Stacked : standard == 9 ? DIMFLAG_Inline : 0;
    rec->gdtData = nullptr;
    for (TextClass*& item : rec->textItems) item = nullptr;
    // Has to come last, because the row overrides some defaults above: standard 12 ends with id 0
    // and no flags, and standard 9 ends with tolerance type 9 instead of 1.
    standardInitData(standard, rec);
}

// Chooses among three sources: the constant row when there is no table, the "none" row when the
// table lacks the id, else the table's entry. The first two leave label, decimals and font alone.
void DIMEN_StandardInitData(DimenStruct* rec, unsigned short id, short withFont)
{
    if (rec == nullptr) return;
    if (gDimStdDefs == nullptr) {
        standardInitData(id, rec);
        return;
    }
    DimStdDefItem* item = gDimStdDefs->Data(id, nullptr);
    if (item == nullptr) {
        // An id the table does not know also resets dimStandard to 0, so the record no longer
        // names the unknown standard.
        initOther(rec);
        return;
    }
    const DimenStruct& e = item->data;
    rec->dimStandard = id;
    std::memcpy(rec->stdLabel, e.stdLabel, sizeof rec->stdLabel);
    // The label is copied as raw bytes, so the last byte is forced to 0 to keep the string ended.
    rec->stdLabel[sizeof rec->stdLabel - 1] = 0;
    rec->toleranceType = e.toleranceType;
    rec->witnessOver = e.witnessOver;
    rec->witnessGap = e.witnessGap;
    rec->textOffset = e.textOffset;
    rec->nextOffset = e.nextOffset;
    rec->firstOffset = e.firstOffset;
    rec->textPlacement = e.textPlacement;
    rec->arrowLeader = e.arrowLeader;
    rec->arrowHeight = e.arrowHeight;
    rec->arrowWidth = e.arrowWidth;
    rec->tolTextPercent = e.tolTextPercent;
    rec->dimLeadingZeros = e.dimLeadingZeros;
    rec->dimTrailingZeros = e.dimTrailingZeros;
    rec->tolLeadingZeros = e.tolLeadingZeros;
    rec->tolTrailingZeros = e.tolTrailingZeros;
    rec->arrowType = e.arrowType;
    rec->tolUpper = e.tolUpper;
    rec->tolLower = e.tolLower;
    rec->dimLineInside = e.dimLineInside;
    rec->dimFlags = e.dimFlags;
    rec->leaderPresent = e.leaderPresent;
    // The entry's flags may come from the ini key "DimFlags", so the stacked bit is removed here
    // for these five. The early return is what keeps the record's decimals, witness switches and
    // font.
    if (id >= 1 && id <= 5) {
        rec->dimFlags = static_cast<uint16_t>(rec->dimFlags & ~DIMFLAG_Stacked);
        return;
    }
    rec->dimNumDecimals = e.dimNumDecimals;
    rec->tolNumDecimals = e.tolNumDecimals;
    rec->witnessStart = e.witnessStart;
    rec->witnessEnd = e.witnessEnd;
    if (withFont != 0) {
        rec->font = e.font;
        rec->textHeight = e.textHeight;
        rec->style = e.style;
    }
}

// Compares only part of the settings. A changed arrow height, tolerance value or next offset still
// matches, while another arrow type, zero setting or text placement does not.
short DIMEN_StandardCompare(const DimenStruct& rec, const DimenStruct& entry)
{
    if (rec.dimStandard != entry.dimStandard) return 0;
    // The fraction and dual standards match by id alone, whatever else was edited in the record.
    if (rec.dimStandard >= 6 && rec.dimStandard <= 9) return 1;
    if (rec.arrowType != entry.arrowType) return 0;
    if (differs(rec.witnessOver, entry.witnessOver) || differs(rec.witnessGap, entry.witnessGap) ||
        differs(rec.textOffset, entry.textOffset) || differs(rec.tolTextPercent, entry.tolTextPercent))
        return 0;
    if (rec.dimLeadingZeros != entry.dimLeadingZeros || rec.dimTrailingZeros != entry.dimTrailingZeros ||
        rec.tolLeadingZeros != entry.tolLeadingZeros || rec.tolTrailingZeros != entry.tolTrailingZeros)
        return 0;
    if (rec.textPlacement != entry.textPlacement) return 0;
    // Of all the flags only this bit counts; a difference in the others does not break the match.
    return (rec.dimFlags & DIMFLAG_ScaleWithText) == (entry.dimFlags & DIMFLAG_ScaleWithText) ? 1 : 0;
}

// Since a match needs equal ids, the result is either the record's own dimStandard or 0. A 0 can
// mean no table, an id the table lacks, or settings edited away from the standard.
unsigned short DIMEN_GetStandard(const DimenStruct& rec)
{
    if (gDimStdDefs == nullptr) return 0;
    for (long i = 0; i < gDimStdDefs->Count(); ++i) {
        const DimStdDefItem* item = gDimStdDefs->Data(i);
        if (item != nullptr && DIMEN_StandardCompare(rec, item->data)) return item->data.dimStandard;
    }
    return 0;
}

// Returns the previous id. Ids above 9 leave both fraction bits alone, so a standard read with the
// stacked bit in its flags keeps it when Add gives it id 10.
uint16_t DimenStruct::SetDimStandard(uint16_t id)
{
    const uint16_t old = dimStandard;
    dimStandard = id;
    if (id == 8) dimFlags |= DIMFLAG_Stacked;
    else if (id < 8) dimFlags = static_cast<uint16_t>(dimFlags & ~DIMFLAG_Stacked);
    if (id == 9) dimFlags |= DIMFLAG_Inline;
    return old;
}

// Use the returned pointer, not the buffer: with no buffer, or a copy that came out empty, it is
// the record's own label. A length of 1 leaves room for the terminator only and so takes that
// path.
char* DimenStruct::GetDimStdLabel(char* buffer, unsigned length)
{
    if (buffer == nullptr || length == 0) return stdLabel;
    std::strncpy(buffer, stdLabel, length - 1);
    buffer[length - 1] = 0;
    return buffer[0] != 0 ? buffer : stdLabel;
}

char* DimenStruct::SetDimStdLabel(const char* text)
{
    // The zero fill also ends the string, as strncpy adds no terminator to a text of full length.
    // It runs before the copy, so `text` must not point into stdLabel itself.
    std::memset(stdLabel, 0, sizeof stdLabel);
    if (text != nullptr) std::strncpy(stdLabel, text, DIMEN_StdLabelMax);
    return stdLabel;
}

// ---------------------------------------------------------------------------
// The standards table and its two files.

namespace {

constexpr const char* kIndex = "Index";
// Only a filler: loading works from the keys of the index section and does not look at their
// values.
constexpr const char* kIndexValue = "dbg";
// String ids by standard id minus 1. The ninth, 5101, is out of sequence, so the id cannot be
// computed from the first one.
constexpr unsigned kLabelStrings[] = {4117, 4118, 4119, 4120, 4121, 4122, 4123, 4124, 5101};
constexpr unsigned short kLastBuiltIn = 9;

// Labels equal but for case. Two labels whose first characters are
// different letters differ at once: a document's labels are looked up one
// by one among the standards.
bool sameLabel(const char* a, const char* b)
{
    // Setting bit 0x20 lowers an ASCII letter: 'D' (0x44) becomes 'd' (0x64). Other characters may
    // change into something unrelated, hence the letter test on both before the quick refusal.
    const unsigned char x = static_cast<unsigned char>(a[0]) | 0x20, y = static_cast<unsigned char>(b[0]) | 0x20;
    if (x != y && x >= 'a' && x <= 'z' && y >= 'a' && y <= 'z') return false;
    return strcasecmp(a, b) == 0;
}

// A double of the file, the item's value when the key is missing or the
// value is no finite number.
double readDouble(const IniFile& ini, const char* section, const char* key, double value)
{
    const double v = ini.GetDFLOAT(section, key, value);
    return std::isfinite(v) ? v : value;
}

// Gives exactly 0 or 1, for the fallback too: a prepared value of 5 comes back as 1.
int16_t readBool(const IniFile& ini, const char* section, const char* key, int16_t value)
{
    return ini.GetBool(section, key, value != 0) ? 1 : 0;
}

}  // namespace

// The strings must be available before the table is loaded, because Load passes these labels to
// _Add, which refuses a label already taken.
std::string DIMEN_BuiltInStandardLabel(unsigned short id)
{
    if (id < 1 || id > kLastBuiltIn || SS == nullptr) return std::string();
    return ISTR_Text(kLabelStrings[id - 1]);
}

// Clearing the pointer matters as much as the delete: the functions that apply or look up a
// standard test it for null and go on without a table.
void DIMEN_CleanUp()
{
    delete gDimStdDefs;
    gDimStdDefs = nullptr;
}

// Without a buffer the result is a constant string that must not be freed. A buffer gets a cut
// copy: length 4 turns "Horizontal" into "Hor".
const char* DIMEN_TxtPlacement2Text(short placement, char* buffer, int length)
{
    static constexpr const char* kNames[] = {"<unknown>", "Horizontal", "Break In", "Over", "Under"};
    if (placement < 0 || placement > 4) return nullptr;
    const char* name = kNames[placement];
    if (buffer == nullptr || length <= 0) return name;
    std::strncpy(buffer, name, static_cast<size_t>(length - 1));
    buffer[length - 1] = 0;
    return buffer;
}

short DIMEN_Text2TxtPlacement(const char* name)
{
    if (name == nullptr) return 0;
    // Starts at 1 because "<unknown>" needs no search: it yields 0 like any unlisted name, so
    // placement 0 survives being written and read back.
    for (short p = 1; p <= 4; ++p)
        if (sameLabel(name, DIMEN_TxtPlacement2Text(p, nullptr, 0))) return p;
    return 0;
}

unsigned char DIMEN_StrToSubType(const char* name)
{
    if (name == nullptr) return 0;
    // The search does not stop at a match, which lets a later kind replace an earlier one of the
    // same name.
    unsigned char found = 0;
    char text[64];
    for (unsigned kind = 77; kind <= 105; ++kind)
        if (std::strcmp(DIMEN_SubTypeToStr(static_cast<unsigned char>(kind), text), name) == 0)
            found = static_cast<unsigned char>(kind);
    return found;
}

DimStdDefItem* DimStdDefs::Data(const char* label, long* position)
{
    if (label == nullptr) return nullptr;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!sameLabel(m_items[i].data.stdLabel, label)) continue;
        if (position != nullptr) *position = static_cast<long>(i);
        return &m_items[i];
    }
    return nullptr;
}

// Stricter than the lookup by id: a record whose compared settings were edited finds nothing here,
// though its id is still in the table.
DimStdDefItem* DimStdDefs::Data(const DimenStruct& rec, long* position)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!DIMEN_StandardCompare(rec, m_items[i].data)) continue;
        if (position != nullptr) *position = static_cast<long>(i);
        return &m_items[i];
    }
    return nullptr;
}

// Keeps the id the item already has, as the built-ins need; Add is the way in for items that need
// a new one.
short DimStdDefs::_Add(const DimStdDefItem& item)
{
    if (Data(item.data.stdLabel, nullptr) != nullptr) return 0;
    m_items.push_back(item);
    return 1;
}

// Starts at the count plus 1, so the built-ins must be in the table before others are added: nine
// items give 10, above the built-in range. Freed ids below the start are not reused: with 1 to 12
// present and 11 deleted, the count is 11, 12 is taken and the result is 13. 0 means none is left.
unsigned short DimStdDefs::_GetUID() const
{
    for (long id = Count() + 1; id < 0xFFFF; ++id) {
        const bool used = std::any_of(m_items.begin(), m_items.end(),
                                      [&](const DimStdDefItem& i) { return i.data.dimStandard == id; });
        if (!used) return static_cast<unsigned short>(id);
    }
    return 0;
}

short DimStdDefs::Add(DimStdDefItem& item)
{
    // Tested before an id is chosen, so a refused item goes back to the caller unchanged. On
    // success the caller's item carries the new id as well.
    if (Data(item.data.stdLabel, nullptr) != nullptr) return 0;
    const unsigned short id = _GetUID();
    if (id == 0) return 0;
    item.data.SetDimStandard(id);
    return _Add(item);
}

// The other two overloads end here with the result of their lookup, which is why null is accepted.
// The id test keeps built-ins locked even if their editable mark were set.
short DimStdDefs::ItemIsEditable(const DimStdDefItem* item) const
{
    return item != nullptr && item->editable != 0 && item->data.dimStandard > kLastBuiltIn ? 1 : 0;
}

short DimStdDefs::ItemIsEditable(unsigned short id) { return ItemIsEditable(Data(id, nullptr)); }

short DimStdDefs::ItemIsEditable(long position) { return ItemIsEditable(Data(position)); }

// Overlays an item the caller has already prepared: most reads pass the current value as the
// fallback, so a file may list just the keys it changes. Returns 0 when the section does not
// exist.
short DimStdDefs::_ReadDimStdDefItem(const IniFile& ini, const char* section, DimStdDefItem& item, const char* label)
{
    // Set before the section is looked up, so the item has its label even when 0 is returned;
    // _AddDefaultStd counts on that.
    item.data.SetDimStdLabel(label != nullptr ? label : section);
    if (section == nullptr || !ini.LookupSection(section)) return 0;
    item.editable = ini.GetBool(section, "Editable", true) ? 1 : 0;
    DimenStruct& d = item.data;
    const char* s = d.stdLabel;
    d.textOffset = readDouble(ini, s, "TextOffset", d.textOffset);
    d.witnessOver = readDouble(ini, s, "ExtensionOver", d.witnessOver);
    d.nextOffset = readDouble(ini, s, "NextOffset", d.nextOffset);
    d.firstOffset = readDouble(ini, s, "FirstOffset", d.firstOffset);
    d.arrowLeader = readDouble(ini, s, "ArrowLeader", d.arrowLeader);
    d.witnessGap = readDouble(ini, s, "ExtensionGap", d.witnessGap);
    d.dimLeadingZeros = readBool(ini, s, "DimLeadingZeros", d.dimLeadingZeros);
    d.dimTrailingZeros = readBool(ini, s, "DimTrailingZeros", d.dimTrailingZeros);
    d.tolLeadingZeros = readBool(ini, s, "TolLeadingZeros", d.tolLeadingZeros);
    d.tolTrailingZeros = readBool(ini, s, "TolTrailingZeros", d.tolTrailingZeros);
    d.dimLineInside = readBool(ini, s, "DimLineInside", d.dimLineInside);
    d.tolTextPercent = readDouble(ini, s, "TolTextSizePct", d.tolTextPercent);
    char name[64] = "";
    bool missing = false;
    ini.GetStr(s, "ArrowType", "", name, int(sizeof name), &missing);
    // `missing` tells an absent key from an empty one: only an absent key keeps the prepared arrow
    // type.
    if (!missing) d.arrowType = DSP_Text2ArrowType(name);
    d.arrowHeight = readDouble(ini, s, "ArrowHeight", d.arrowHeight);
    d.arrowWidth = readDouble(ini, s, "ArrowLength", d.arrowWidth);
    d.tolUpper = readDouble(ini, s, "UpperTolerance", d.tolUpper);
    d.tolLower = readDouble(ini, s, "LowerTolerance", d.tolLower);
    ini.GetStr(s, "TextPlacement", "", name, int(sizeof name), &missing);
    // A name that is present but not recognised stores placement 0 rather than keeping the
    // prepared one.
    if (!missing) d.textPlacement = static_cast<uint8_t>(DIMEN_Text2TxtPlacement(name));
    d.witnessStart = readBool(ini, s, "WitnessStart", d.witnessStart);
    d.witnessEnd = static_cast<uint16_t>(readBool(ini, s, "WitnessEnd", static_cast<int16_t>(d.witnessEnd)));
    ini.GetStr(s, "FontName", "", name, int(sizeof name), &missing);
    if (!missing && name[0] != 0) {
        const short font = TEXT_GetFontID(name);
        // A font id of 0 counts as not found, and the prepared font stays.
        if (font != 0) d.font = font;
    }
    // Only the low eight bits fit the field: 257 is stored as 1.
    d.style = static_cast<uint8_t>(ini.GetUINT16(s, "FontStyle", d.style) & 0xFF);
    const double height = readDouble(ini, s, "FontHeight", d.textHeight);
    // A height of zero or less is ignored, so "FontHeight" 0 leaves the prepared 0.25.
    if (height > 0) d.textHeight = height;
    d.dimFlags = ini.GetUINT16(s, "DimFlags", d.dimFlags);
    d.leaderPresent = ini.GetBool(s, "LeaderPresent", false) ? 1 : 0;
    return 1;
}

// Key names must stay the same as in _ReadDimStdDefItem, or a saved value falls back to its
// prepared one at the next load. arrowWidth, for example, goes under "ArrowLength" in both.
void DimStdDefs::_WriteDimStdDefItem(IniFile& ini, const DimStdDefItem& item)
{
    const DimenStruct& d = item.data;
    const char* s = d.stdLabel;
    ini.PutBool(s, "Editable", item.editable != 0);
    ini.PutDFLOAT(s, "TextOffset", d.textOffset);
    ini.PutDFLOAT(s, "ExtensionOver", d.witnessOver);
    ini.PutDFLOAT(s, "NextOffset", d.nextOffset);
    ini.PutDFLOAT(s, "FirstOffset", d.firstOffset);
    ini.PutDFLOAT(s, "ArrowLeader", d.arrowLeader);
    ini.PutDFLOAT(s, "ExtensionGap", d.witnessGap);
    ini.PutBool(s, "DimLeadingZeros", d.dimLeadingZeros != 0);
    ini.PutBool(s, "DimTrailingZeros", d.dimTrailingZeros != 0);
    ini.PutBool(s, "TolLeadingZeros", d.tolLeadingZeros != 0);
    ini.PutBool(s, "TolTrailingZeros", d.tolTrailingZeros != 0);
    ini.PutBool(s, "DimLineInside", d.dimLineInside != 0);
    ini.PutDFLOAT(s, "TolTextSizePct", d.tolTextPercent);
    ini.PutStr(s, "ArrowType", DSP_ArrowType2Text(d.arrowType));
    ini.PutDFLOAT(s, "ArrowHeight", d.arrowHeight);
    ini.PutDFLOAT(s, "ArrowLength", d.arrowWidth);
    ini.PutDFLOAT(s, "UpperTolerance", d.tolUpper);
    ini.PutDFLOAT(s, "LowerTolerance", d.tolLower);
    const char* placement = DIMEN_TxtPlacement2Text(d.textPlacement, nullptr, 0);
    // A placement outside 0 to 4 has no name; the empty text written for it reads back as 0.
    ini.PutStr(s, "TextPlacement", placement != nullptr ? placement : "");
    ini.PutBool(s, "WitnessStart", d.witnessStart != 0);
    ini.PutBool(s, "WitnessEnd", d.witnessEnd != 0);
    char family[64] = "";
    // The font is stored by family name, which the reader turns back into an id.
    TEXT_GetFamilyName(d.font, family, short(sizeof family));
    ini.PutStr(s, "FontName", family);
    ini.PutUINT16(s, "FontStyle", d.style);
    ini.PutDFLOAT(s, "FontHeight", d.textHeight);
    ini.PutUINT16(s, "DimFlags", d.dimFlags);
    ini.PutBool(s, "LeaderPresent", d.leaderPresent != 0);
}

void DimStdDefs::_AddDefaultStd(const IniFile& ini, unsigned short id, const char* label, const char* key)
{
    DimStdDefItem item;
    DIMEN_InitDimenStruct(&item.data, id);
    // The result is ignored on purpose of the design: without a section the built-in values stand
    // and the standard is still added.
    _ReadDimStdDefItem(ini, key, item, label);
    // Must follow the read, which sets the mark to 1 when the file has no "Editable" key.
    item.editable = 0;
    item.data.dimStandard = id;
    _Add(item);
}

short DimStdDefs::_LoadIndexedStds(IniFile& ini, short notEditable, long* count)
{
    std::list<std::string> entries;
    ini.GetSectionLVals(kIndex, entries);
    long added = 0;
    std::vector<std::string> stale;
    for (const std::string& entry : entries) {
        DimStdDefItem item;
        // Settings the file does not give come from ISO, standard 3. That id is temporary, as Add
        // replaces it.
        DIMEN_InitDimenStruct(&item.data, 3);
        if (_ReadDimStdDefItem(ini, entry.c_str(), item, nullptr)) {
            if (notEditable != 0) item.editable = 0;
            // An entry refused for its label is not stale: its section exists, so it stays in the
            // index and is merely left out of the count.
            if (Add(item)) ++added;
        } else {
            stale.push_back(entry);
        }
    }
    // The maker's file (its standards not editable) is only read: its
    // stale entries stay there.
    if (notEditable == 0)
        for (const std::string& entry : stale) ini.PurgeEntry(kIndex, entry.c_str());
    if (count != nullptr) *count = added;
    return 1;
}

void DimStdDefs::Load(const std::string& systemPath, const std::string& userPath)
{
    // Standards that were added but not written to the user's file are lost here.
    m_items.clear();
    m_userPath = userPath;
    const std::string prefsPath = FILE_BuildIniFile(2, 0);
    if (!prefsPath.empty()) {
        const IniFile prefsFile(prefsPath, false);
        // Has to precede the built-ins: applyRow reads this global to decide the sign of the lower
        // tolerance.
        gDimenData.toleranceType = static_cast<int16_t>(
            prefsFile.GetUINT16("DefaultDim", "DimLinearTextTol", static_cast<unsigned short>(gDimenData.toleranceType)));
    }
    {
        // With no such file the section lookups fail, and the nine standards are added with their
        // constant values.
        IniFile system(systemPath.empty() ? std::string("/nonexistent/SysDimen.ini") : systemPath, false);
        for (unsigned short id = 1; id <= kLastBuiltIn; ++id)
            _AddDefaultStd(system, id, DIMEN_BuiltInStandardLabel(id).c_str(), DIMEN_BuiltInStandardName(id));
        _LoadIndexedStds(system, 1, nullptr);
    }
    // Read after the maker's file, so a user standard whose label is already taken is left out of
    // the table.
    if (!userPath.empty()) {
        IniFile user(userPath, true);
        _LoadIndexedStds(user, 0, nullptr);
    }
}

void DimStdDefs::LoadInstalled() { Load(FILE_BuildIniFile(2, 22), FILE_BuildIniFile(2, 21)); }

short DimStdDefs::WriteItemToIni(const DimStdDefItem& item)
{
    if (m_userPath.empty()) return 0;
    IniFile ini(m_userPath, true);
    _WriteDimStdDefItem(ini, item);
    // The index entry is what makes the next load find the section. The return value reports this
    // write alone.
    return ini.PutStr(kIndex, item.data.stdLabel, kIndexValue) ? 1 : 0;
}

short DimStdDefs::WriteItemToIni(long position)
{
    const DimStdDefItem* item = Data(position);
    return item != nullptr ? WriteItemToIni(*item) : 0;
}

// The table changes before the file is written, so 0 can also mean that the item was replaced but
// not saved, as with an empty user path. Label and id are not compared with the other items; the
// caller must keep them unique.
short DimStdDefs::Set(long position, const DimStdDefItem& item)
{
    if (Data(position) == nullptr) return 0;
    m_items[static_cast<size_t>(position)] = item;
    return WriteItemToIni(position);
}

// Does not ask whether the item is editable, so callers that want to keep built-ins check
// ItemIsEditable first. Later items move down by one position.
short DimStdDefs::Delete(long position)
{
    const DimStdDefItem* item = Data(position);
    if (item == nullptr) return 0;
    if (!m_userPath.empty()) {
        IniFile ini(m_userPath, true);
        ini.PurgeEntry(kIndex, item->data.stdLabel);
        ini.PurgeSection(item->data.stdLabel);
    }
    // Comes after the file work, which still reads the label through `item`; erasing ends that
    // pointer's validity.
    m_items.erase(m_items.begin() + position);
    return 1;
}

short DimStdDefs::Delete(unsigned short id)
{
    long position = -1;
    if (Data(id, &position) == nullptr) return 0;
    return Delete(position);
}

unsigned short DimenClass::GetStandard() const { return DIMEN_GetStandard(m_settings); }

// Passes 0 for the font, so the dimension keeps its font, text height and style under any
// standard.
void DimenClass::SetStandard(unsigned short id) { DIMEN_StandardInitData(&m_settings, id, 0); }
