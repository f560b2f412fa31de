// The flag block, its record "FlagData", and the entity id counter.
#include "entities/core/entity_flags.h"

#include <climits>
#include <cstdio>

#include "base/globals.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "entities/core/read_checks.h"

int32_t CurId = 1;

namespace {

// The counter stops at the largest id rather than overflow: only a damaged
// file can bring it there. A record read aside takes none: the id is
// counted, and taken when the calling thread keeps the record.
int32_t takeId()
{
    if (ENT_AsideRead& aside = ENT_Aside(); aside.active) {
        ++aside.idsTaken;
        return 0;
    }
    return CurId < INT32_MAX ? CurId++ : CurId;
}

}  // namespace

short FlagData::VersionForLevel(short level)
{
    if (level < 0 || level >= 6) return 5;
    return level <= 1 ? 3 : 4;
}

short FlagData::Write(FileStream file, char kind, short level) const
{
    if (file == nullptr) return 0;
    FILEIO_WriteFields(file, kind, [&](auto& out) { PutFields(out, level); });
    return 1;
}

namespace {

// The binary record of version 5 up to its pen, and after it.
constexpr long kVersionFiveHead = 2 + 4 + 4 + 3 + 4 + 2 + 2 + 5;
constexpr long kVersionFiveTail = 1 + 4;
constexpr long kVersionFiveBytes = kVersionFiveHead + kxLineFont::kFormSixBytes + kVersionFiveTail;

}  // namespace

// The newest binary record whole from the stream's buffer, its fields
// decoded at their offsets; false, with nothing read, for any other record
// or stream, or one whose buffer does not hold it all. Taken from the
// buffer, no value can fall short: the record is not refused.
bool FlagData::takeVersionFive(FileStream file, char kind)
{
    if (!fileio_IsBinaryKind(kind) || ENT_StreamEnded(file)) return false;
    FILEIO_Reader in(file, kind);
    const char* at = in.Ahead(kVersionFiveBytes);
    if (at == nullptr || fileio_BigEndianAt<2>(at) != 5) return false;
    in.Pass(kVersionFiveBytes);
    const auto* u = reinterpret_cast<const unsigned char*>(at);
    auto long32 = [](const char* p) { return static_cast<int32_t>(static_cast<uint32_t>(fileio_BigEndianAt<4>(p))); };
    auto short16 = [](const char* p) { return static_cast<short>(static_cast<uint16_t>(fileio_BigEndianAt<2>(p))); };
    type = static_cast<EntType>(static_cast<signed char>(u[2]));
    subType = u[3];
    resolution = u[4];
    groupSubType = u[5];
    owningViewId = long32(at + 6);
    regenDue = u[10];
    pickMark = u[11];
    ownerKind = u[12];
    id = long32(at + 13);
    scratchMark = short16(at + 17);
    layerId = static_cast<uint16_t>(short16(at + 19));
    shown = u[21];
    deleted = u[22];
    displayed = u[24];
    locked = u[25];
    pen.TakeFormSix(at + kVersionFiveHead);
    const char* tail = at + kVersionFiveHead + kxLineFont::kFormSixBytes;
    displayFlags = static_cast<unsigned char>(tail[0]);
    bitFlags = static_cast<uint32_t>(long32(tail + 1));
    selected = 0;
    return true;
}

short FlagData::Read(FileStream file, char kind)
{
    if (file == nullptr) return 0;
    if (takeVersionFive(file, kind)) return 1;
    // Read in place, and put back whole when the record is refused: a copy
    // filled field by field and then stored whole would load each part
    // while its many small stores are still on their way.
    const FlagData before = *this;
    FlagData& f = *this;
    short version = 0;
    {
        FILEIO_Reader in(file, kind);
        in.Start();
        version = in.Short();
        if (version < 1 || version > 5) {
            in.End();
            f = before;
            return 0;
        }
        f.type = static_cast<EntType>(static_cast<signed char>(in.Char()));
        f.subType = static_cast<unsigned char>(in.Char());
        f.resolution = static_cast<unsigned char>(in.Char());
        f.groupSubType = static_cast<unsigned char>(in.Char());
        if (version >= 3) f.owningViewId = static_cast<int32_t>(in.Long());
        else f.owningViewId = static_cast<signed char>(in.Char());
        f.regenDue = static_cast<unsigned char>(in.Char());
        f.pickMark = static_cast<unsigned char>(in.Char());
        f.ownerKind = static_cast<unsigned char>(in.Char());
        f.id = static_cast<int32_t>(in.Long());
        f.scratchMark = in.Short();
        f.layerId = static_cast<uint16_t>(in.Short());
        f.shown = static_cast<unsigned char>(in.Char());
        f.deleted = static_cast<unsigned char>(in.Char());
        f.selected = static_cast<unsigned char>(in.Char());
        f.displayed = static_cast<unsigned char>(in.Char());
        f.locked = static_cast<unsigned char>(in.Char());
    }
    if (ENT_StreamEnded(file)) {
        f = before;
        return 0;
    }
    f.pen.Read(file, kind, version == 5 ? 6 : 5);
    if (ENT_StreamEnded(file)) {
        f = before;
        return 0;
    }
    {
        FILEIO_Reader in(file, kind);
        if (version >= 2) f.displayFlags = static_cast<unsigned char>(in.Char());
        if (version >= 4) f.bitFlags = static_cast<uint32_t>(in.Long());
        else f.bitFlags |= FLAG_IgnoreViewScale;
    }
    // A record cut short reads zeros: refuse it whole. Inside a record the
    // text form stops before the separator of its last value, so an ended
    // stream means the record is cut in both forms.
    const bool cut = ENT_StreamEnded(file);
    FILEIO_read_end(file, kind);
    if (cut) {
        f = before;
        return 0;
    }
    f.selected = 0;
    return 1;
}

void ENTU_InitFlags(FlagData* f)
{
    if (f == nullptr) return;
    f->shown = 1;
    f->selected = 0;
    f->deleted = 0;
    if (globals != nullptr) f->pen = ENT_State().linePen;
    f->displayed = 1;
    f->regenDue = 0;
    f->pickMark = 0;
    f->ownerKind = 0;
    f->layerId = layerlist != nullptr ? layerlist->GetWork() : 0;
    f->type = ENT_NONE;
    f->subType = 0;
    f->setId(takeId());
    f->resolution = 2;
    f->groupSubType = 0;
    f->locked = 0;
    f->owningViewId = 0;
    f->scratchMark = 0;
    f->displayFlags = (globals != nullptr && ENT_State().showPoints) ? 1 : 0;
    f->bitFlags = 0;
}

FlagData ENTU_CopyFlags(const FlagData* f)
{
    FlagData copy;
    if (f != nullptr) {
        copy = *f;
        copy.setId(takeId());
        copy.selected = 0;
    } else {
        ENTU_InitFlags(&copy);
    }
    if (ENT_State().editingSymbol && ENT_Hooks().symbolConLayer != nullptr)
        copy.layerId = ENT_Hooks().symbolConLayer();
    return copy;
}

void ENTU_ResetCurId() { CurId = 1; }

int32_t ENTU_ExchangeCurId(int32_t next)
{
    const int32_t previous = CurId;
    CurId = next < 1 ? 1 : next;
    return previous;
}

void ENTU_TakeIds(long count)
{
    if (count <= 0) return;
    const long long raised = static_cast<long long>(CurId) + count;
    CurId = raised < INT32_MAX ? static_cast<int32_t>(raised) : INT32_MAX;
}

void ENTU_RaiseCurId(int32_t usedId)
{
    if (usedId >= CurId) CurId = usedId < INT32_MAX ? usedId + 1 : INT32_MAX;
}
