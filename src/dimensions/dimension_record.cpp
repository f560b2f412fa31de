// The dimension's document record, the undo copy of its settings, and the
// registration of the dimension with the entity streams.
#include "dimensions/dimension_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "annotation/text.h"
#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "base/msglog.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_text.h"
#include "dimensions/gdt_frame.h"
#include "display/window_hooks.h"
#include "document/document_file.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"
#include "entities/solids/feature_clues.h"

namespace {

constexpr const char* kSource = "dimensions/ndim";
constexpr short kNewestVersion = 13;
constexpr short kWrittenVersion = 12;

// The old numbering of the tolerance type (record versions 8 and below).
short oldToleranceType(short type)
{
    switch (type) {
    case 2: return 2;
    case 4:
    case 13: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;
    case 9: return 8;
    case 10: return 9;
    case 11: return 11;
    case 12: return 12;
    default: return 1;
    }
}

short newToleranceType(short old)
{
    switch (old) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 7;
    case 7: return 8;
    case 8: return 9;
    case 9: return 10;
    case 11: return 11;
    case 12: return 12;
    default: return 1;
    }
}

// The old numbering of the display units (record versions 6 and below).
short oldDisplayUnits(short units)
{
    switch (units) {
    case 1: return -4;
    case 2: return -5;
    case 3: return -2;
    case 4: return -7;
    case 5: return -8;
    case 6: return -9;
    default: return 0;
    }
}

short newDisplayUnits(short old)
{
    switch (old) {
    case -9: return 6;
    case -8: return 5;
    case -7: return 4;
    case -5: return 2;
    case -2: return 3;
    default: return old < 0 ? 1 : -1;
    }
}

// The tolerance types whose lower tolerance the old versions keep as a
// magnitude: writing by the current type, reading by the converted one.
// Type 13 is stored as the old deviation type 3, which reads back as 4 and
// is never negated: its lower tolerance keeps its sign, or it would come
// back with the wrong one.
bool storesMagnitude(short type) { return type == 1 || type == 2 || type == 3 || (type >= 5 && type <= 12); }
bool readsMagnitude(short type) { return type == 1 || type == 2 || (type >= 5 && type <= 12); }

void writePoint(FileStream file, char kind, const Pt3D& p) { p.Write(file, kind); }
Pt3D readPoint(FILEIO_Reader& in)
{
    const double x = in.Double();
    const double y = in.Double();
    return Pt3D(x, y, in.Double());
}

bool binaryKind(char kind) { return kind == 2 || kind == 11 || kind == 4 || kind == 16; }

// The least bytes a text slot takes: its presence marker.
long slotBytes(char kind) { return binaryKind(kind) ? 4 : 2; }

// Bytes left in the block from here, never below 0 (of the stream outside
// sized blocks; -1 when the stream cannot tell). The stream is not asked in
// sized blocks: every dimension asks twice, and a short stream ends the
// reads it bounds anyway.
long bytesLeft(FileStream file, const ENT_SizedBlock& block)
{
    if (block.sized) return std::max(block.End() - FILEIO_Tell(file), 0L);
    return FILEIO_BytesLeft(file);
}

// The label that names the record's standard in the file.
void labelToWrite(const DimenStruct& s, char* out)
{
    out[0] = 0;
    if (s.dimStandard == 0xFFFF) {
        std::memcpy(out, s.stdLabel, DIMEN_StdLabelRoom);
    } else if (gDimStdDefs != nullptr) {
        if (const DimStdDefItem* item = gDimStdDefs->Data(s.dimStandard, nullptr))
            std::memcpy(out, item->data.stdLabel, DIMEN_StdLabelRoom);
    }
    out[DIMEN_StdLabelMax] = 0;
}

// The standard a label read from a document names: ids are never taken
// from the file.
void standardFromLabel(DimenStruct& s)
{
    if (s.stdLabel[0] == 0) {
        s.dimStandard = 0;
        s.dimFlags = static_cast<uint16_t>(s.dimFlags & ~DIMFLAG_Stacked);
        return;
    }
    const DimStdDefItem* item = gDimStdDefs != nullptr ? gDimStdDefs->Data(s.stdLabel, nullptr) : nullptr;
    if (item == nullptr) {
        s.dimStandard = 0xFFFF;
        return;
    }
    s.SetDimStandard(item->data.dimStandard);
}

// Whether a record holds the section option, by its version and the build
// that saved the document. Records from version 10 on hold it, except those
// of the builds that wrote version 10 without it; an older record holds it
// only when the build cannot be told (below 1 or beyond 1000) and its block
// still has room for the value, so that a record without it is never read
// past its end.
bool holdsSectionOption(short version, double build, long roomLeft)
{
    const bool untold = build < 1 || build > 1000;
    if (version >= 10) return untold || (build > 6.140001 && !(build >= 8.0 && build <= 8.090001));
    // Two bytes: the value in binary, a digit and its line end in text.
    return untold && roomLeft >= 2;
}

// The settings that every version begins with, up to the text height.
void readLeadingSettings(FILEIO_Reader&& in, DimenStruct& s, short version)
{
    s.witnessOver = in.Double();
    s.witnessGap = in.Double();
    s.textOffset = in.Double();
    s.nextOffset = in.Double();
    s.firstOffset = in.Double();
    const short tolType = in.Short();
    s.toleranceType = version <= 8 ? newToleranceType(tolType) : tolType;
    s.dimNumDecimals = in.Short();
    s.tolNumDecimals = in.Short();
    s.textPlacement = static_cast<uint8_t>(in.Char());
    s.dimLeadingZeros = static_cast<signed char>(in.Char());
    s.dimTrailingZeros = static_cast<signed char>(in.Char());
    s.tolLeadingZeros = static_cast<signed char>(in.Char());
    s.tolTrailingZeros = static_cast<signed char>(in.Char());
    if (version <= 5) s.dimLeadingZeros = s.dimTrailingZeros = s.tolLeadingZeros = s.tolTrailingZeros = 1;
    const short units = in.Short();
    s.displayUnits = version <= 6 ? newDisplayUnits(units) : units;
    s.arrowType = in.Short();
    s.arrowLeader = in.Double();
    s.arrowHeight = in.Double();
    s.arrowWidth = in.Double();
    s.tolTextPercent = in.Double();
    s.tolUpper = in.Double();
    s.tolLower = in.Double();
    if (version <= 8 && readsMagnitude(s.toleranceType) && s.tolUpper >= 0 && s.tolLower >= 0) s.tolLower = -s.tolLower;
    s.dimLineInside = static_cast<signed char>(in.Char());
    s.witnessStart = static_cast<signed char>(in.Char());
    s.witnessEnd = static_cast<uint16_t>(static_cast<signed char>(in.Char()));
    s.xAxis = readPoint(in);
    s.yAxis = readPoint(in);
    s.normal = readPoint(in);
    s.font = in.Short();
    s.style = static_cast<uint8_t>(in.Char());
    s.textHeight = in.Double();
}

TextClass* copyText(const TextClass* t)
{
    if (t == nullptr) return nullptr;
    const Matrix4 identity;
    auto* copy = static_cast<TextClass*>(const_cast<TextClass*>(t)->Copy(identity));
    if (copy != nullptr) copy->SetOwnerKind(1);
    return copy;
}

static_assert(std::is_trivially_copyable_v<DimenUndoBlock>, "the undo block is copied as bytes");

}  // namespace

short DIMEN_RecordVersion(short level)
{
    if (level < 0 || level > 8) return kWrittenVersion;
    static constexpr short kByLevel[] = {2, 2, 4, 4, 5, 7, 8, 8, 10};
    return kByLevel[level];
}

short DimenClass::WriteOther(FileStream file, char kind, short level)
{
    if (file == nullptr) return ENT_IO_FAILED;
    if (Kind() == DIMKIND_GDT && level >= 0 && level <= 3) return ENT_IO_SKIPPED;
    const DimenStruct& s = m_settings;
    const long position = FILEIO_GetDataPos(file, kind);
    const short version = DIMEN_RecordVersion(level);
    FILEIO_write_short(file, kind, version);
    FILEIO_write_double(file, kind, s.witnessOver);
    FILEIO_write_double(file, kind, s.witnessGap);
    FILEIO_write_double(file, kind, s.textOffset);
    FILEIO_write_double(file, kind, s.nextOffset);
    FILEIO_write_double(file, kind, s.firstOffset);
    FILEIO_write_short(file, kind, version <= 8 ? oldToleranceType(s.toleranceType) : s.toleranceType);
    FILEIO_write_short(file, kind, s.dimNumDecimals);
    FILEIO_write_short(file, kind, s.tolNumDecimals);
    FILEIO_write_char(file, kind, static_cast<char>(s.textPlacement));
    FILEIO_write_char(file, kind, static_cast<char>(s.dimLeadingZeros));
    FILEIO_write_char(file, kind, static_cast<char>(s.dimTrailingZeros));
    FILEIO_write_char(file, kind, static_cast<char>(s.tolLeadingZeros));
    FILEIO_write_char(file, kind, static_cast<char>(s.tolTrailingZeros));
    FILEIO_write_short(file, kind, version <= 6 ? oldDisplayUnits(s.displayUnits) : s.displayUnits);
    FILEIO_write_short(file, kind, s.arrowType);
    FILEIO_write_double(file, kind, s.arrowLeader);
    FILEIO_write_double(file, kind, s.arrowHeight);
    FILEIO_write_double(file, kind, s.arrowWidth);
    FILEIO_write_double(file, kind, s.tolTextPercent);
    double lower = s.tolLower;
    if (version <= 8 && storesMagnitude(s.toleranceType) && s.tolUpper >= 0 && lower <= 0) lower = std::fabs(lower);
    FILEIO_write_double(file, kind, s.tolUpper);
    FILEIO_write_double(file, kind, lower);
    FILEIO_write_char(file, kind, static_cast<char>(s.dimLineInside));
    FILEIO_write_char(file, kind, static_cast<char>(s.witnessStart));
    FILEIO_write_char(file, kind, static_cast<char>(s.witnessEnd));
    writePoint(file, kind, s.xAxis);
    writePoint(file, kind, s.yAxis);
    writePoint(file, kind, s.normal);
    FILEIO_write_short(file, kind, s.font);
    FILEIO_write_char(file, kind, static_cast<char>(s.style));
    FILEIO_write_double(file, kind, s.textHeight);
    const int slots = version >= 3 ? DIMEN_TextSlots : DIMEN_OldTextSlots;
    if (version >= 3) FILEIO_write_short(file, kind, static_cast<short>(slots));
    for (int i = 0; i < slots; ++i) {
        TextClass* t = s.textItems[i];
        FILEIO_write_pointer(file, kind, t != nullptr ? 1u : 0u);
        if (t != nullptr) t->WriteHeader(file, kind, level);
    }
    if (version >= 4) {
        char label[DIMEN_StdLabelRoom];
        labelToWrite(s, label);
        FILEIO_write_nstring(file, kind, label);
    }
    FILEIO_write_char(file, kind, static_cast<char>(s.autoText));
    short status = ENT_IO_DONE;
    if (version >= 5) {
        FILEIO_write_short(file, kind, static_cast<short>(s.dimFlags));
        if (Kind() == DIMKIND_GDT) status = GDTDim::GDT_WriteFrame(*this, file, kind, level);
    }
    if (version >= 7) {
        for (int i = 0; i < 4; ++i) {
            writePoint(file, kind, witnessPts[i]);
            writePoint(file, kind, leaderPts[i]);
        }
        FILEIO_write_long(file, kind, parentId1);
        FILEIO_write_long(file, kind, parentId2);
        FILEIO_write_long(file, kind, pointId1);
        FILEIO_write_long(file, kind, pointId2);
        FILEIO_write_double(file, kind, param1);
        FILEIO_write_double(file, kind, param2);
    }
    if (version >= 8) {
        FILEIO_write_pointer(file, kind, clues1 != nullptr ? 1u : 0u);
        FILEIO_write_pointer(file, kind, clues2 != nullptr ? 1u : 0u);
        if (clues1 != nullptr) clues1->WriteOther(file, kind, level != 0 ? level : 1);
        if (clues2 != nullptr) clues2->WriteOther(file, kind, level != 0 ? level : 1);
    }
    if (version >= 10) FILEIO_write_short(file, kind, s.sectionStyle);
    if (version >= 12) FILEIO_write_bool(file, kind, s.leaderPresent != 0);
    FILEIO_SetDataSize(file, kind, position);
    return status;
}

short DimenClass::ReadOther(FileStream file, char kind)
{
    // Every field a version lacks reads as 0; what this dimension owned goes.
    FreeOwned(true);
    static_cast<DimenValues&>(m_settings) = DimenValues{};
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Dimension", kSource, 1, kNewestVersion, &version))
        return status;
    // Past this point the record is read to its end or passed over: the
    // stream stands at the block's end whatever the record held.
    auto damaged = [&](const char* why) -> short {
        MSGLOG_AddErrorMsg((std::string("Dimension: ") + why).c_str(), kSource, __LINE__);
        return block.sized && block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    };
    DimenStruct& s = m_settings;
    readLeadingSettings(FILEIO_Reader(file, kind), s, version);
    regenPending = 1;
    // A text value read at the end of the stream cannot tell that it was
    // missing: the stream's end is looked at before each group of values.
    bool ended = false;
    auto endedBefore = [&] { ended = ended || ENT_StreamEnded(file); };
    endedBefore();
    if (ended || ENT_ReadFellShort(file, kind)) return damaged("record cut short");

    long slots = DIMEN_OldTextSlots;
    if (version >= 3) {
        slots = static_cast<unsigned short>(FILEIO_read_short(file, kind));
        const long left = bytesLeft(file, block);
        if (ENT_ReadFellShort(file, kind) || (left >= 0 && slots > left / slotBytes(kind)))
            return damaged("damaged text count");
    }
    for (long i = 0; i < slots; ++i) {
        // The empty slots, most of a record's, pass in one step.
        i += FILEIO_skip_null_pointers(file, kind, slots - i);
        if (i >= slots) break;
        endedBefore();
        const uint32_t present = FILEIO_read_pointer(file, kind);
        if (ended || ENT_ReadFellShort(file, kind)) return damaged("text cut short");
        if (present == 0) continue;
        auto text = std::unique_ptr<TextClass>(new (std::nothrow) TextClass());
        if (text == nullptr) return damaged("no memory for a text");
        if (text->ReadHeader(file, kind) != ENT_IO_DONE || ENT_ReadFellShort(file, kind))
            return damaged("damaged text");
        // Texts past the slots the record holds are read and dropped.
        if (i >= DIMEN_TextSlots) continue;
        text->SetOwnerKind(1);
        s.textItems[i] = text.release();
        s.NoteTextSlot(i);
    }
    if (version >= 4) {
        endedBefore();
        char label[DIMEN_StdLabelRoom] = "";
        FILEIO_read_nstring(file, kind, label, DIMEN_StdLabelMax + 1);
        std::memcpy(s.stdLabel, label, sizeof s.stdLabel);
        s.stdLabel[DIMEN_StdLabelMax] = 0;
        standardFromLabel(s);
    }
    endedBefore();
    if (version >= 2) s.autoText = static_cast<uint8_t>(FILEIO_read_char(file, kind));
    if (version >= 5) {
        endedBefore();
        s.dimFlags = static_cast<uint16_t>(FILEIO_read_short(file, kind));
        if (s.textPlacement == 1 && (s.dimFlags & DIMFLAG_InPlane) == 0)
            for (TextClass* t : s.textItems)
                if (t != nullptr) t->SetKind(TEXT_KindScreen);
        if (Kind() == DIMKIND_GDT && GDTDim::GDT_ReadFrame(*this, file, kind) != ENT_IO_DONE)
            return damaged("damaged frame");
    }
    if (version >= 6) {
        endedBefore();
        FILEIO_Reader in(file, kind);
        for (int i = 0; i < 4; ++i) {
            witnessPts[i] = readPoint(in);
            leaderPts[i] = readPoint(in);
        }
        if (version == 6) {
            parentId1 = in.Short();
            parentId2 = in.Short();
            pointId1 = in.Short();
            pointId2 = in.Short();
        } else {
            parentId1 = static_cast<int32_t>(in.Long());
            parentId2 = static_cast<int32_t>(in.Long());
            pointId1 = static_cast<int32_t>(in.Long());
            pointId2 = static_cast<int32_t>(in.Long());
        }
        param1 = in.Double();
        param2 = in.Double();
    }
    if (version >= 8) {
        endedBefore();
        const bool has1 = FILEIO_read_pointer(file, kind) != 0;
        const bool has2 = FILEIO_read_pointer(file, kind) != 0;
        for (int i = 0; i < 2; ++i) {
            if (!(i == 0 ? has1 : has2)) continue;
            const long left = bytesLeft(file, block);
            if (ENT_ReadFellShort(file, kind) || (left >= 0 && left < FEATU_ClueRecordBytes(kind)))
                return damaged("damaged clue");
            auto* clue = new (std::nothrow) FeatureClues();
            if (clue == nullptr) return damaged("no memory for a clue");
            (i == 0 ? clues1 : clues2) = clue;
            clue->ReadOther(file, kind);
        }
    }
    // The section option; records without it show the section lines they
    // were drawn with.
    endedBefore();
    const long roomLeft = block.sized ? block.End() - FILEIO_Tell(file) : 0;
    if (holdsSectionOption(version, FILE_GetLastOpenedBuild(), roomLeft))
        s.sectionStyle = FILEIO_read_short(file, kind);
    else
        s.sectionStyle = version <= 8 ? 1 : 0;
    endedBefore();
    if (version >= 12) s.leaderPresent = FILEIO_read_bool(file, kind) ? 1 : 0;
    if (ended || ENT_ReadFellShort(file, kind)) return damaged("record cut short");
    // A block that ended before its fields did lent them from what follows.
    if (block.sized && FILEIO_Tell(file) > block.End()) return damaged("record longer than its block");
    if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
    return ENT_IO_DONE;
}

void DimenClass::CopyData(const DimenStruct& settings)
{
    static_cast<DimenValues&>(m_settings) = settings;
    std::memcpy(m_settings.textItems, settings.textItems, sizeof m_settings.textItems);
    m_settings.RecountTextSlots();
    m_settings.gdtData = settings.gdtData;
}

DimenUndoBlock SaveDimData(const DimenClass& dim)
{
    DimenUndoBlock b;
    b.values = dim.Settings();
    for (int i = 0; i < DIMEN_TextSlots; ++i) b.texts[i] = copyText(dim.Settings().textItems[i]);
    b.gdtData = GDT_CopyData(dim.Settings().gdtData);
    return b;
}

void ReleaseDimData(EntData*, long* data, long size)
{
    if (data == nullptr || size != static_cast<long>(sizeof(DimenUndoBlock))) return;
    DimenUndoBlock b;
    std::memcpy(static_cast<void*>(&b), data, sizeof b);
    for (TextClass* t : b.texts) delete t;
    delete b.gdtData;
    // The block may be released again by mistake: it holds nothing now.
    std::memset(data, 0, sizeof b);
}

short RestoreDimData(EntData* entity, long* data, long size)
{
    DimenClass* dim = DIMEN_Cast(entity);
    if (dim == nullptr || data == nullptr || size != static_cast<long>(sizeof(DimenUndoBlock))) return 0;
    DimenUndoBlock b;
    std::memcpy(static_cast<void*>(&b), data, sizeof b);
    DimenStruct& s = dim->Settings();
    dim->FreeOwned(false);
    static_cast<DimenValues&>(s) = b.values;
    std::memcpy(s.textItems, b.texts, sizeof s.textItems);
    s.RecountTextSlots();
    s.gdtData = b.gdtData;
    // The dimension owns the copies now: the block holds nothing more.
    std::memset(data, 0, sizeof b);
    if ((s.dimFlags & DIMFLAG_Driving) != 0) {
        const DimensionHooks& h = DIMEN_Hooks();
        if (h.updateVarFromDim != nullptr) h.updateVarFromDim(dim);
        dim->m_flags.SetRegenDue(1);
        if (h.updateAllSketches != nullptr) h.updateAllSketches(dim);
        if (WINDOW_Hooks().equationUpdate != nullptr) WINDOW_Hooks().equationUpdate(1);
    }
    dim->m_flags.SetRegenDue(1);
    dim->regenPending = 1;
    return 1;
}

void DimenClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__, [](EntData* e) {
        DimenUndoBlock b = SaveDimData(*static_cast<DimenClass*>(e));
        const EntHooks& h = ENT_Hooks();
        if (h.undoSaveMiscData != nullptr)
            h.undoSaveMiscData(e, reinterpret_cast<long*>(&b), static_cast<long>(sizeof b), RestoreDimData,
                               ReleaseDimData);
        else
            ReleaseDimData(e, reinterpret_cast<long*>(&b), static_cast<long>(sizeof b));
    });
}

void DIMEN_RegisterRecord()
{
    ENT_RegisterKind(ENT_DIMENSION,
                     []() -> EntData* { return new (std::nothrow) DimenClass(DimenClass::ReadingTag{}); });
}
