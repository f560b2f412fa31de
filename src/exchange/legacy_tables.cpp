// The legacy drawing file's layer table, symbol table, document variables,
// named blocks, the 'G' and 'Y' codes, and the constant code tables.
#include "exchange/legacy_tables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/msglog.h"
#include "base/prefs.h"
#include "base/units.h"
#include "entities/core/layers.h"
#include "exchange/legacy_convert.h"
#include "exchange/legacy_file.h"
#include "exchange/legacy_format.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"

namespace {

// Both line-type tables below have this length and are read with the same index, so a new type
// needs its entry at the same place in each.
constexpr int kLineTypeCount = 13;
const char* const kLineTypes[kLineTypeCount] = {
    "SOLID", "DOT", "", "", "CENTER", "DASHED", "HIDDEN", "PHANTOM", "DASHDOT", "BORDER", "DIVIDE", "CUTTING", "STITCH",
};
// The program's pattern of each line type; null where the pattern file has
// none.
const char* const kPatterns[kLineTypeCount] = {
    "", "Dotted", "", "", "Center", "Dashed", "Hidden", "Phantom", "Dash dot", "Border", "Divide", nullptr, nullptr,
};

// The entries run from the thinnest pen to the thickest. The two tables are not conversions of
// each other: index 2 is 0.01 inch (0.254 mm) in the first and 0.35 mm in the second, so a pen
// index gives a width only together with the unit.
constexpr double kPenInches[8] = {-0.002, -0.005, -0.01, -0.016, -0.02, -0.032, -0.04, -0.05};
constexpr double kPenMillimetres[8] = {-0.18, -0.25, -0.35, -0.5, -0.7, -1.0, -1.4, -2.0};

// The colour parts are fractions from 0 to 1, which SARNIX_Colour scales to bytes.
struct ColourRow {
    int32_t number;
    const char* name;
    double red, green, blue;
};
constexpr int kColourRows = int(kSarnixColourCount);
// Lookups go by row, not by number, and number is the row plus one: index 6 gives "Magenta",
// numbered 7. The closing row is within range too, so index 64 gives black and the name "End".
const ColourRow kColours[kColourRows] = {
    {1, "Black", 0, 0, 0},
    {2, "Red", 1, 0, 0},
    {3, "Yellow", 1, 1, 0},
    {4, "Green", 0, 1, 0},
    {5, "Cyan", 0, 1, 1},
    {6, "Blue", 0, 0, 1},
    {7, "Magenta", 1, 0, 0.61},
    {8, "White", 1, 1, 1},
    {9, "Apricot", 1, 0.76, 0.65},
    {10, "Aquamarine", 0, 0.95, 0.84},
    {11, "Bittersweet", 0.81, 0.04, 0},
    {12, "Blue Green", 0, 0.71, 0.66},
    {13, "Blue Gray", 0.16, 0.46, 0.65},
    {14, "Blue Violet", 0.1, 0, 0.25},
    {15, "Brick Red", 0.64, 0.01, 0},
    {16, "Burnt Orange", 0.71, 0.31, 0},
    {17, "Burnt Sienna", 0.56, 0.1, 0.05},
    {18, "Cadet Blue", 0.31, 0.31, 0.56},
    {19, "Carnation Pink", 1, 0.35, 0.52},
    {20, "Corn Flower", 0.42, 0.42, 1},
    {21, "Forest Green", 0, 0.36, 0.09},
    {22, "Gold", 0.68, 0.37, 0},
    {23, "Goldenrod", 1, 0.36, 0},
    {24, "Gray", 0.5, 0.5, 0.5},
    {25, "Green Blue", 0, 0.58, 0.8},
    {26, "Green Yellow", 0.9, 1, 0},
    {27, "Indian Red", 0.5, 0, 0},
    {28, "Lavender", 1, 0.56, 0.78},
    {29, "Lemon Yellow", 1, 0.86, 0.04},
    {30, "Maize", 1, 0.67, 0},
    {31, "Maroon", 0.5, 0, 0.23},
    {32, "Melon", 0.96, 0.37, 0.3},
    {33, "Midnight Blue", 0, 0, 0.36},
    {34, "Brown", 0.2, 0.032, 0},
    {35, "Mulberry", 0.76, 0, 0.47},
    {36, "Navy Blue", 0, 0, 0.48},
    {37, "Olive Grreen", 0.49, 0.49, 0},
    {38, "Orange Red", 0.75, 0.03, 0},
    {39, "Orange Yellow", 1, 0.5, 0},
    {40, "Orange", 1, 0.12, 0},
    {41, "Orchid", 0.95, 0.22, 0.81},
    {42, "Peach", 1, 0.64, 0.49},
    {43, "Periwinkle", 0.68, 0.75, 1},
    {44, "Pine Green", 0, 0.36, 0.27},
    {45, "Raw Sienna", 0.58, 0.22, 0.01},
    {46, "Raw Umber", 0.32, 0.15, 0},
    {47, "Red Orange", 1, 0.04, 0},
    {48, "Red Violet", 0.62, 0, 0.55},
    {49, "Salmon", 1, 0.49, 0.37},
    {50, "Sea Green", 0.16, 1, 0.16},
    {51, "Sepia", 0.16, 0.032, 0},
    {52, "Silver", 0.72, 0.72, 0.72},
    {53, "Sky Blue", 0.44, 0.85, 1},
    {54, "Spring Green", 0.74, 1, 0.26},
    {55, "Tan", 0.71, 0.16, 0},
    {56, "Thistle", 0.82, 0.04, 0.66},
    {57, "Turquoise Blue", 0, 0.56, 0.64},
    {58, "Violet Blue", 0.04, 0, 0.16},
    {59, "Violet Red", 0.64, 0, 0.25},
    {60, "Violet", 0.09, 0, 0.12},
    {61, "Yellow Green", 0.49, 1, 0},
    {62, "Yellow Orange", 1, 0.23, 0},
    {63, "Wild Strawberry", 0.8, 0, 0.2},
    {64, "Vivid Tangerine", 1, 0.4, 0},
    {-1, "End", 0, 0, 0},
};

// File layer-colour codes 0..7 to the document's layer colour numbers.
constexpr unsigned char kLayerColours[8] = {255, 2, 8, 4, 5, 3, 7, 1};

bool reading(io_buf* buf) { return buf->mode != 'w'; }

// Each record takes at least a name count, the word and the entity count.
constexpr long kLayerRecordBytes = 3;
// A symbol record: name, member count, value, origin and flag.
constexpr long kSymbolRecordBytes = 7;

// Builds the word from clear bits, so a visible layer that is not the work layer and has no colour
// of its own gives 0. A visible work layer of colour 3 gets colour code 5 and the work bit,
// 0x02050000.
uint32_t layerWord(uint16_t id)
{
    uint32_t word = 0;
    if (!layerlist->IsVisible(id)) word |= kSarnixLayerHidden;
    if (layerlist->GetWork() == id) word |= kSarnixLayerWork;
    unsigned char colour = 255;
    // A colour missing from kLayerColours, such as 6, becomes code 0 and so reads back as no
    // colour of its own.
    if (layerlist->IsUseColor(id) && layerlist->GetColor(id, colour)) word |= uint32_t(SARNIX_CodeOfLayerColour(colour)) << 16;
    return word;
}

// The layers come from the same FindAll call, cut at the same limit, as in mapLayers. A record's
// position here has to equal the index the entity headers carry, so any change to the selection or
// its order belongs in both.
void writeLayers(io_buf* buf, int* bytes)
{
    ioVersion(buf, kClassLayerTable, 1);
    int32_t count = 0;
    std::vector<uint16_t> users;
    if (layerlist != nullptr) users = layerlist->FindAll(LAYER_TypeUser, 1, LAYER_None);
    if (users.size() > size_t(kSarnixMaxFileLayers)) users.resize(size_t(kSarnixMaxFileLayers));
    // With no layer list the count is still written, as 0, because readLayers starts by reading
    // one.
    count = int32_t(users.size());
    *bytes += ioFormat(buf, "i", &count);
    for (uint16_t id : users) {
        std::string name = layerlist->GetName(id);
        char* text = name.data();
        uint32_t word = layerWord(id);
        int16_t entities = int16_t(layerlist->GetEntityCount(id));
        *bytes += ioFormat(buf, "S l s", &text, &word, &entities);
    }
}

// The writer's map from layer id to table position.
void mapLayers(io_buf* buf)
{
    buf->layerMap.clear();
    if (layerlist == nullptr) return;
    const std::vector<uint16_t> users = layerlist->FindAll(LAYER_TypeUser, 1, LAYER_None);
    uint16_t highest = 0;
    for (uint16_t id : users) highest = id > highest ? id : highest;
    // The map is indexed by layer id, with 0 in the gaps: user layers 1, 4 and 9 give ten entries,
    // with 0, 1 and 2 at those ids. The sum is made in size_t so that id 65535 does not wrap to an
    // empty map.
    buf->layerMap.assign(size_t(highest) + 1, 0);
    for (size_t i = 0; i < users.size() && i < size_t(kSarnixMaxFileLayers); ++i) buf->layerMap[users[i]] = uint16_t(i);
    if (users.size() > size_t(kSarnixMaxFileLayers))
        MSGLOG_AddWarningMsg("More than 255 layers: the entities of the others are written on the first layer",
                             __FILE__, __LINE__);
}

void readLayers(io_buf* buf)
{
    int32_t count = 0;
    ioFormat(buf, "i", &count);
    if (ioFailed(buf) || !ioCountFits(buf, count, kLayerRecordBytes)) return;
    // Sized from the checked count, so each record keeps its file position. If a read fails, the
    // records after it stay at their defaults.
    std::vector<SarnixLayerRecord> records(static_cast<size_t>(count));
    for (SarnixLayerRecord& r : records) {
        char* name = nullptr;
        ioFormat(buf, "S l s", &name, &r.word, &r.entities);
        r.name = name != nullptr ? name : "";
        std::free(name);
        if (ioFailed(buf)) break;
    }
    // Without an active read the records are still consumed, which moves the stream past them, but
    // no layers are made.
    if (SarnixReadContext* ctx = SARNIX_ActiveRead()) SARNIX_MakeLayers(*ctx, records);
}

void readSymbols(io_buf* buf)
{
    SarnixReadContext* ctx = SARNIX_ActiveRead();
    int32_t count = 0;
    ioFormat(buf, "i", &count);
    if (ctx == nullptr || ioFailed(buf) || !ioCountFits(buf, count, kSymbolRecordBytes)) return;
    // Every entry exists before the first record is read, so a 'Y' reference inside a symbol can
    // look up any number in range. For one not yet filled, symbFormatIO falls back on the name
    // held in the reference itself.
    ctx->symbols.assign(size_t(count), SarnixReadContext::Symbol{});
    for (int32_t i = 0; i < count && !ioFailed(buf); ++i) {
        char* name = nullptr;
        void* members = nullptr;
        int32_t value = 0;
        double origin[3] = {};
        int16_t flag = 1;
        // The mark is set just while this record is read, including the member records that 'G'
        // pulls in through grpFormatIO, and is cleared again before the conversion.
        ctx->partOfSymbol = 1;
        ioFormat(buf, "SGl3d.s", &name, &members, &value, origin, 1, &flag);
        ctx->partOfSymbol = 0;
        // grpFormatIO released the group into members, so this code owns it now; the pointer
        // deletes it at the end of each pass.
        std::unique_ptr<SarnixMembers> group(static_cast<SarnixMembers*>(members));
        // The file holds the symbols in descending order: of three records the first fills entry 2
        // and the last entry 0. References find their symbol by this number, so the reversal must
        // stay.
        SARNIX_ConvertSymbol(*ctx, size_t(count - 1 - i), name != nullptr ? name : "", group.get(),
                             Pt3D(origin[0], origin[1], origin[2]), value, flag);
        std::free(name);
    }
}

}  // namespace

const char* SARNIX_LineTypeName(unsigned index)
{
    return index < unsigned(kLineTypeCount) ? kLineTypes[index] : nullptr;
}

// Indices 11 and 12 have a legacy name but no pattern, and set *missing. An index past the table
// also returns "", but leaves *missing false.
std::string SARNIX_PatternOfLineType(unsigned index, bool* missing)
{
    if (missing != nullptr) *missing = false;
    if (index >= unsigned(kLineTypeCount)) return "";
    if (kPatterns[index] == nullptr) {
        if (missing != nullptr) *missing = true;
        return "";
    }
    return kPatterns[index];
}

// Compares exactly, case included: "Phantom" gives 7. Empty and null entries are passed over, so a
// name without a match ends at 0, the solid line.
unsigned SARNIX_LineTypeOfPattern(const char* name)
{
    if (name == nullptr || name[0] == 0) return 0;
    for (unsigned i = 0; i < unsigned(kLineTypeCount); ++i)
        if (kPatterns[i] != nullptr && kPatterns[i][0] != 0 && std::strcmp(kPatterns[i], name) == 0) return i;
    return 0;
}

// Just the low three bits of the index count, which keeps it inside the table: 9 gives the width
// of pen 1.
double SARNIX_PenWidth(unsigned index) { return kPenInches[index & 7]; }
double SARNIX_PenWidthMM(unsigned index) { return kPenMillimetres[index & 7]; }

// The width comes in inches for either table. A width of -0.02 takes pen 4 from the inch table,
// but as -0.508 mm it is nearest to -0.5 and takes pen 3 from the other.
unsigned SARNIX_PenOfWidth(double width, bool millimetres)
{
    // Written as a negation so that a NaN width also ends here instead of entering the
    // comparisons.
    if (!(width < 0)) return 0;
    const double* table = millimetres ? kPenMillimetres : kPenInches;
    const double w = millimetres ? MillimeterPerInch * width : width;
    unsigned best = 0;
    for (unsigned i = 1; i < 8; ++i)
        if (std::fabs(table[i] - w) < std::fabs(table[best] - w)) best = i;
    return best;
}

RGB8 SARNIX_Colour(unsigned index)
{
    const ColourRow& row = kColours[index < unsigned(kColourRows) ? index : 0];
    // The conversion cuts off the fraction: 0.5 gives 127, not 128.
    return RGB8{uint8_t(row.red * 255), uint8_t(row.green * 255), uint8_t(row.blue * 255)};
}

const char* SARNIX_ColourName(unsigned index)
{
    return kColours[index < unsigned(kColourRows) ? index : 0].name;
}

unsigned char SARNIX_LayerColourOfCode(unsigned code)
{
    return code < 8 ? kLayerColours[code] : 255;
}

unsigned SARNIX_CodeOfLayerColour(unsigned char colour)
{
    // Code 0 is left out because its entry, 255, stands for no colour. Colour 1 is found at code
    // 7, and a colour without a match falls through to 0.
    for (unsigned code = 1; code < 8; ++code)
        if (kLayerColours[code] == colour) return code;
    return 0;
}

// Positions stay below 255, so they fit the byte. An id beyond the map gives 0, as does any id
// while the map is empty, before IO_OPEN_WRITE or after the close.
uint8_t SARNIX_FileLayerIndex(io_buf* buf, uint16_t layerId)
{
    return layerId < buf->layerMap.size() ? uint8_t(buf->layerMap[layerId]) : 0;
}

int layerTblIO(io_buf* buf, int message)
{
    int bytes = 0;
    switch (message) {
    // The map has to exist before the first entity header asks SARNIX_FileLayerIndex for its
    // layer, so it is built at opening and not when the table itself is written.
    case IO_OPEN_WRITE: mapLayers(buf); break;
    case IO_WRITE: writeLayers(buf, &bytes); break;
    case IO_READ: readLayers(buf); break;
    case IO_CLOSE_READ:
    case IO_CLOSE_WRITE: buf->layerMap.clear(); break;
    default: break;
    }
    return bytes;
}

int symbTblIO(io_buf* buf, int message)
{
    switch (message) {
    // No symbols are written: the section consists of its version and a count of 0.
    case IO_WRITE: {
        ioVersion(buf, kClassSymbolMaster, 2);
        int32_t count = 0;
        ioFormat(buf, "i", &count);
        break;
    }
    case IO_READ: readSymbols(buf); break;
    case IO_CLOSE_READ:
    case IO_CLOSE_WRITE:
        if (SarnixReadContext* ctx = SARNIX_ActiveRead()) ctx->symbols.clear();
        break;
    default: break;
    }
    return 0;
}

// The name must be the first thing in the block, because SARNIX_SkipBlocks reads it from there.
// The caller adds the contents and then closes the block.
void SARNIX_BeginBlock(io_buf* buf, const char* name)
{
    ioPushBufA(buf, 0);
    int16_t length = int16_t(std::strlen(name));
    ioFormat(buf, "C", &length, const_cast<char*>(name));
}

bool SARNIX_SkipBlocks(io_buf* buf)
{
    for (;;) {
        int32_t tag = 0;
        long length = 0;
        if (!ioReadFrame(buf, &tag, &length)) return false;
        // Taken right after the frame, where the body begins: a 40-byte body at position 100 ends
        // at 140. The seeks below rely on this and not on how much of the body was read.
        const long end = ioTell(buf) + length;
        // One byte longer than the capacity passed below and zeroed, so a name of 256 characters
        // still ends in a null.
        char name[257] = {};
        if (!ioEnterRecord(buf, end)) return false;
        int16_t capacity = 256;
        ioFormat(buf, "C", &capacity, name);
        ioLeaveRecord(buf);
        if (std::strcmp(name, "$END") == 0) return ioSeek(buf, end);
        if (ioTell(buf) != end && !ioSeek(buf, end)) return false;
    }
}

int docVarIO(io_buf* buf, int message)
{
    if (message != IO_WRITE) return 0;
    const bool millimetres = prefs != nullptr && prefs->unitGroup != nullptr && prefs->unitGroup->UnitType == UNIT_Millimeter;
    double widths[8];
    // The pen tables hold negative widths and the file takes positive inches, hence the sign. In a
    // millimetre drawing pen 0 goes out as 0.18 / 25.4, about 0.0071.
    for (int i = 0; i < 8; ++i) widths[i] = millimetres ? -kPenMillimetres[i] / MillimeterPerInch : -kPenInches[i];
    SARNIX_BeginBlock(buf, "$PENWEIGHTS");
    int32_t count = 8;
    ioFormat(buf, "i *R", &count, 8, widths);
    ioWriteBufA(buf, 1);
    SARNIX_BeginBlock(buf, "$INTUNITS");
    int16_t zero = 0;
    ioFormat(buf, "s", &zero);
    ioWriteBufA(buf, 1);
    // This block has to come last: a reader of the sequence stops at its name.
    SARNIX_BeginBlock(buf, "$END");
    ioWriteBufA(buf, 1);
    return 0;
}

// Reads each group's member records through objRead, with the read context pointing at that group
// meanwhile. Without a context the records are still read past, but the group stays empty.
int grpFormatIO(io_buf* buf, int count, void* cursor)
{
    if (reading(buf) == false) return 0;
    const long before = ioTell(buf);
    auto** out = static_cast<void**>(cursor);
    SarnixReadContext* ctx = SARNIX_ActiveRead();
    for (int item = 0; item < count; ++item) {
        int32_t members = 0;
        ioFormat(buf, "i", &members);
        // A count that cannot be right becomes 0, so the caller still receives a group, though an
        // empty one.
        if (ioFailed(buf) || !ioCountFits(buf, members, 2)) members = 0;
        auto group = std::make_unique<SarnixMembers>();
        // A member may itself contain a group and bring control back here. The outer target is
        // kept and restored, and putInGroup is a depth counter instead of a flag for the same
        // reason.
        SarnixMembers* outer = ctx != nullptr ? ctx->symbolMembers : nullptr;
        if (ctx != nullptr) {
            ctx->symbolMembers = group.get();
            ++ctx->putInGroup;
        }
        int stop = 0;
        for (int32_t i = 0; i < members && stop == 0; ++i) {
            objRead(buf, &stop);
            if (ctx != nullptr) SARNIX_FinishRecord(*ctx);
        }
        if (ctx != nullptr) {
            --ctx->putInGroup;
            ctx->symbolMembers = outer;
        }
        // The caller has one slot, so the first group goes there, replacing and deleting what it
        // held; the caller owns it from then on. Further groups are dropped.
        if (out != nullptr && item == 0) {
            delete static_cast<SarnixMembers*>(*out);
            *out = group.release();
        } else {
            SARNIX_DropMembers(group.get());
        }
    }
    return int(ioTell(buf) - before);
}

int symbFormatIO(io_buf* buf, int count, void* cursor)
{
    if (reading(buf) == false) return 0;
    const long before = ioTell(buf);
    auto** names = static_cast<char**>(cursor);
    SarnixReadContext* ctx = SARNIX_ActiveRead();
    const unsigned version = ioVersion(buf, kClassSymbolMaster, buf->version < 2 ? 1 : 2);
    for (int item = 0; item < count; ++item) {
        char* name = nullptr;
        // The number stays -1 when the version has none, which counts as outside the table below.
        int32_t entries = 0, number = -1;
        if (version > 0) ioFormat(buf, "Sii", &name, &entries, &number);
        else ioFormat(buf, "Si", &name, &entries);
        if (ioFailed(buf) || !ioCountFits(buf, entries, 2)) entries = 0;
        // The name and value pairs are not kept, but must be read to reach what follows the
        // reference.
        for (int32_t k = 0; k < entries && !ioFailed(buf); ++k) {
            char* text = nullptr;
            double value = 0;
            ioFormat(buf, "Sd", &text, &value);
            std::free(text);
        }
        char* chosen = nullptr;
        // Only a number inside the table names an entry; any other leaves
        // the reference without a name.
        const bool inTable = ctx != nullptr && number >= 0 && size_t(number) < ctx->symbols.size();
        if (inTable) {
            // The table's name wins over the one in the reference once the entry is filled, even
            // if it is empty, which gives null.
            const SarnixReadContext::Symbol& s = ctx->symbols[size_t(number)];
            if (s.filled) chosen = s.name.empty() ? nullptr : strdup(s.name.c_str());
            else if (name != nullptr) chosen = strdup(name);
        }
        // The old string is freed, so a slot must hold null or a malloc string on entry. For a
        // number outside the table the slot is left as it was.
        if (names != nullptr && inTable) {
            std::free(names[item]);
            names[item] = chosen;
        } else {
            std::free(chosen);
        }
        std::free(name);
    }
    return int(ioTell(buf) - before);
}
