// The built-in dimension standards and the standards table's entry points.
#include "dimensions/dimension_standards.h"

#include <cmath>
#include <cstring>

DimStdDefs* gDimStdDefs = nullptr;

namespace {

// The values a standard sets on a prepared record. A tolerance type of 0
// leaves the prepared one. All lengths in inches.
struct StandardRow {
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
constexpr size_t kNone = sizeof kStandards / sizeof kStandards[0] - 1;

const StandardRow& rowOf(unsigned short id) { return id >= 1 && id <= 9 ? kStandards[id - 1] : kStandards[kNone]; }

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
    if (row.toleranceType != 0) rec->toleranceType = row.toleranceType;
    rec->dimFlags = row.dimFlags;
    rec->dimStandard = row.id;
}

void standardInitData(unsigned short standard, DimenStruct* rec) { applyRow(rowOf(standard), rec); }
void initOther(DimenStruct* rec) { applyRow(kStandards[kNone], rec); }

bool differs(double a, double b) { return std::fabs(a - b) > 1e-8; }

}  // namespace

DimStdDefItem* DimStdDefs::Data(long position)
{
    if (position < 0 || position >= Count()) return nullptr;
    return &m_items[static_cast<size_t>(position)];
}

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
    standardInitData(standard, rec);
}

void DIMEN_StandardInitData(DimenStruct* rec, unsigned short id, short withFont)
{
    if (rec == nullptr) return;
    if (gDimStdDefs == nullptr) {
        standardInitData(id, rec);
        return;
    }
    DimStdDefItem* item = gDimStdDefs->Data(id, nullptr);
    if (item == nullptr) {
        initOther(rec);
        return;
    }
    const DimenStruct& e = item->data;
    rec->dimStandard = id;
    std::memcpy(rec->stdLabel, e.stdLabel, sizeof rec->stdLabel);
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

short DIMEN_StandardCompare(const DimenStruct& rec, const DimenStruct& entry)
{
    if (rec.dimStandard != entry.dimStandard) return 0;
    if (rec.dimStandard >= 6 && rec.dimStandard <= 9) return 1;
    if (rec.arrowType != entry.arrowType) return 0;
    if (differs(rec.witnessOver, entry.witnessOver) || differs(rec.witnessGap, entry.witnessGap) ||
        differs(rec.textOffset, entry.textOffset) || differs(rec.tolTextPercent, entry.tolTextPercent))
        return 0;
    if (rec.dimLeadingZeros != entry.dimLeadingZeros || rec.dimTrailingZeros != entry.dimTrailingZeros ||
        rec.tolLeadingZeros != entry.tolLeadingZeros || rec.tolTrailingZeros != entry.tolTrailingZeros)
        return 0;
    if (rec.textPlacement != entry.textPlacement) return 0;
    return (rec.dimFlags & DIMFLAG_ScaleWithText) == (entry.dimFlags & DIMFLAG_ScaleWithText) ? 1 : 0;
}

unsigned short DIMEN_GetStandard(const DimenStruct& rec)
{
    if (gDimStdDefs == nullptr) return 0;
    for (long i = 0; i < gDimStdDefs->Count(); ++i) {
        const DimStdDefItem* item = gDimStdDefs->Data(i);
        if (item != nullptr && DIMEN_StandardCompare(rec, item->data)) return item->data.dimStandard;
    }
    return 0;
}

uint16_t DimenStruct::SetDimStandard(uint16_t id)
{
    const uint16_t old = dimStandard;
    dimStandard = id;
    if (id == 8) dimFlags |= DIMFLAG_Stacked;
    else if (id < 8) dimFlags = static_cast<uint16_t>(dimFlags & ~DIMFLAG_Stacked);
    if (id == 9) dimFlags |= DIMFLAG_Inline;
    return old;
}

char* DimenStruct::GetDimStdLabel(char* buffer, unsigned length)
{
    if (buffer == nullptr || length == 0) return stdLabel;
    std::strncpy(buffer, stdLabel, length - 1);
    buffer[length - 1] = 0;
    return buffer[0] != 0 ? buffer : stdLabel;
}
