// The flag block every entity holds by value (FlagData): type, sub-type, id,
// layer, pen and state bytes and bits, with its record "FlagData"; the entity
// type codes; and the entity id counter CurId of the active document.
#pragma once

#include <cstdint>

#include "entities/core/pen.h"

// Entity type codes, set by each class's constructor; 0 is no type yet.
enum EntType : int32_t {
    ENT_NONE = 0,
    ENT_SURFACE = 2,
    ENT_MESH = 3,
    ENT_SOLID = 4,
    ENT_TEXT = 5,
    ENT_POLYGON = 7,
    ENT_POINT = 8,
    ENT_LINE = 9,
    ENT_CIRCLE = 10,
    ENT_CONIC = 11,
    ENT_SPLINE = 12,
    ENT_ELLIPSE = 13,
    ENT_MATERIAL = 14,
    ENT_FREEFORM_SURFACE = 15,
    ENT_KERNEL_CURVE = 16,
    ENT_BSPLINE = 17,
    ENT_GENERIC = 18,
    ENT_SYMBOL = 21,
    ENT_GROUP = 22,
    ENT_VIEW = 23,
    ENT_CONSTRUCTION_PLANE = 24,
    ENT_LIGHT = 25,
    ENT_PICTURE = 26,
    ENT_HOT_BUTTON = 28,
    ENT_SOUND = 29,
    ENT_DRAWING_VIEW = 31,
    ENT_DIMENSION = 33,
    ENT_RENDER_PROPS = 34,
    ENT_MODEL_RENDER_PROPS = 35,
    ENT_RENDER_DECAL = 36,
    ENT_HATCH = 37,
    ENT_CALCULATION = 38,
    ENT_CONSTRAINT = 39,
    ENT_ATTRIBUTE = 40,
};

// Bits of the 32-bit bit flags.
inline constexpr uint32_t FLAG_EvenDistribution = 0x8000;
// A split piece that its split no longer produces, or a dependant of one:
// hidden until the split produces the piece again.
inline constexpr uint32_t FLAG_LostSplitPiece = 0x4000000;
inline constexpr uint32_t FLAG_DrawingViewCurve = 0x8000000;
inline constexpr uint32_t FLAG_UpdatingParents = 0x10000000;
inline constexpr uint32_t FLAG_TextHorizontal = 0x20000000;
inline constexpr uint32_t FLAG_SelectedWhole = 0x40000000;
inline constexpr uint32_t FLAG_IgnoreViewScale = 0x80000000;

// Bits of the display flags.
inline constexpr unsigned char DISPLAY_ShowPoints = 1;
inline constexpr unsigned char DISPLAY_ShowCurvature = 2;
inline constexpr unsigned char DISPLAY_ShowDirection = 4;

// Byte queries take a value to compare with; 255 asks for the stored value.
inline constexpr unsigned char FLAG_Stored = 255;

class EntData;

// An entity's id as its flag block holds it: read as an int32_t anywhere,
// written only by the flag block itself (the values of a new entity, a
// record read into a fresh one) and by the entity (EntData::SetId and
// SetFlags), which tells every list that holds it. So the lists' id index
// is exact and a search by id reads no entity to be sure of its answer.
class EntityId {
public:
    EntityId() = default;
    EntityId(const EntityId&) = default;
    operator int32_t() const { return m_value; }

private:
    friend class FlagData;
    EntityId& operator=(const EntityId&) = default;
    EntityId& operator=(int32_t value)
    {
        m_value = value;
        return *this;
    }
    int32_t m_value = 0;
};

class FlagData {
public:
    FlagData() = default;
    FlagData(const FlagData&) = default;

    // The stored type when `t` is 0 or equals it, else 0.
    EntType IsType(EntType t) const { return (t == ENT_NONE || t == type) ? type : ENT_NONE; }
    void SetType(EntType t) { type = t; }
    unsigned char IsSubType(unsigned char s) const { return (s == FLAG_Stored || s == subType) ? subType : 0; }
    void SetSubType(unsigned char s) { subType = s; }
    unsigned char IsDeleted(unsigned char v) const { return query(deleted, v); }
    void SetDeleted(unsigned char v) { deleted = v; }
    unsigned char IsSelected(unsigned char v) const { return query(selected, v); }
    void SetSelected(unsigned char v) { selected = v; }
    unsigned char IsRegenDue(unsigned char v) const { return query(regenDue, v); }
    void SetRegenDue(unsigned char v) { regenDue = v; }
    short ChkBitFlag(uint32_t bits, short all) const
    {
        return all ? ((bitFlags & bits) == bits ? 1 : 0) : ((bitFlags & bits) != 0 ? 1 : 0);
    }
    void SetBitFlag(uint32_t bits) { bitFlags |= bits; }
    void ClrBitFlag(uint32_t bits) { bitFlags &= ~bits; }

    // The record "FlagData", its version chosen by the file level: 3 below
    // level 2, 4 to level 5, 5 from level 6 on and for negative levels.
    // Reading accepts versions 1 to 5; on a bad version or a record cut
    // short it fails with every field unchanged. Selection is never read.
    short Write(FileStream file, char kind, short level) const;
    short Read(FileStream file, char kind);
    static short VersionForLevel(short level);
    // The same record into a field sink (FILEIO_WriteFields), for the
    // writers that list it among fields of their own. Always inline: a
    // binary sink keeps its write position in a register only while no
    // call takes the sink's address.
    template <class Out>
    __attribute__((always_inline)) inline void PutFields(Out& out, short level) const;

    // The fields that walks of the whole document read (type, id, layer,
    // the state bytes) come first, so that they share the entity's first
    // cache line; the pen comes last. No padding between fields: the repaint
    // hashes the block as it lies.
    EntType type = ENT_NONE;
    EntityId id;
    uint16_t layerId = 0;
    // Work field: the link count while a document is written and read.
    int16_t scratchMark = 0;
    // 0 live, 1 deleted, 2 deleted so that undo can restore it.
    unsigned char deleted = 0;
    // 0 free, 1 not drawn or picked on its own, 2 a group member.
    unsigned char ownerKind = 0;
    unsigned char selected = 0;
    unsigned char shown = 1;
    unsigned char regenDue = 0;
    unsigned char displayed = 0;
    unsigned char locked = 0;
    unsigned char pickMark = 0;
    unsigned char subType = 0;
    unsigned char resolution = 2;
    unsigned char groupSubType = 0;
    unsigned char displayFlags = 0;
    int32_t owningViewId = 0;
    uint32_t bitFlags = 0;
    kxLineFont pen;

private:
    // A whole block replaces an entity's only through EntData::SetFlags.
    friend class EntData;
    friend void ENTU_InitFlags(FlagData* f);
    friend FlagData ENTU_CopyFlags(const FlagData* f);
    FlagData& operator=(const FlagData&) = default;
    void setId(int32_t value) { id = value; }
    bool takeVersionFive(FileStream file, char kind);
    static unsigned char query(unsigned char stored, unsigned char v)
    {
        if (v == FLAG_Stored) return stored;
        return stored == v ? 1 : 0;
    }
};

// The next entity id of the active document. Each document keeps its own
// counter, swapped in with the rest of its context when its window becomes
// active, so ids never repeat within a document; closing one window never
// touches another document's counter.
extern int32_t CurId;

// Gives `f` the values of a new entity, with the next id; nothing for null.
// For a block of no listed entity (an entity's constructor).
void ENTU_InitFlags(FlagData* f);
// A copy of `*f` for a new entity: a new id, not selected.
FlagData ENTU_CopyFlags(const FlagData* f);
// Starts the counter of a new document at 1.
void ENTU_ResetCurId();
// Makes `next` the active document's counter and returns the counter of the
// document that was active: window activation swaps with it.
int32_t ENTU_ExchangeCurId(int32_t next);
// Raises the counter above an id read from a file; never lowers it.
void ENTU_RaiseCurId(int32_t usedId);
// Moves the counter on as `count` new entities would (up to the largest id).
void ENTU_TakeIds(long count);

// Legacy documents carry layer numbers of their own (see layers.h).
uint16_t LAYER_FileLayerId(uint16_t id);

template <class Out>
inline void FlagData::PutFields(Out& out, short level) const
{
    const short version = VersionForLevel(level);
    out.Start("FlagData");
    out.Short(version);
    out.Char(static_cast<char>(type));
    out.Char(static_cast<char>(subType));
    out.Char(static_cast<char>(resolution));
    out.Char(static_cast<char>(groupSubType));
    out.Long(owningViewId);
    out.Char(static_cast<char>(regenDue));
    out.Char(static_cast<char>(pickMark));
    out.Char(static_cast<char>(ownerKind));
    out.Long(id);
    out.Short(scratchMark);
    out.Short(static_cast<short>(LAYER_FileLayerId(layerId)));
    out.Char(static_cast<char>(shown));
    out.Char(static_cast<char>(deleted));
    out.Char(static_cast<char>(selected));
    out.Char(static_cast<char>(displayed));
    out.Char(static_cast<char>(locked));
    // The reader takes the pen form from the record version, so a version-5
    // record always carries the pen style, whatever level chose it.
    pen.PutFields(out, version == 5 ? 6 : 5);
    out.Char(static_cast<char>(displayFlags));
    if (version >= 4) out.Long(static_cast<long>(bitFlags));
    out.End();
}
