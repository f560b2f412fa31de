// The hatch entity: its settings and line families, the pattern texts, the
// boundary by sub-type, regeneration, drawing, dissociation, explosion, the
// record and undo.
#include "annotation/hatch.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/expression.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "base/string_utils.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/line.h"

namespace {

constexpr const char* kSource = "annotation/hatch";
constexpr short kHatchVersion = 1;
constexpr const char* kRecordName = "Hatch";
// A layer's size in the binary form: 13 doubles and one long.
constexpr long kLayerBinaryBytes = 13 * 8 + 4;
// The smallest a layer takes in the text form: 14 numbers of a digit and a
// line end.
constexpr long kLayerTextBytes = 14 * 2;

Pt3D readPoint(FileStream file, char kind)
{
    Pt3D p;
    p.Read(file, kind);
    return p;
}

// One piece of a pattern text as a number: the whole piece must be read,
// and a piece that would define a macro is no number.
bool pieceNumber(const char* piece, double* value)
{
    if (*piece == 0 || std::strchr(piece, '=') != nullptr) return false;
    const char* end = nullptr;
    if (!EXPEVAL_Expression(piece, &end, value, false)) return false;
    if (end != nullptr)
        while (*end == ' ' || *end == '\t') ++end;
    return (end == nullptr || *end == 0) && std::isfinite(*value);
}

// The undo block is typed as longs but holds one pointer to a HatchStruct. The cast reads that
// pointer back without taking ownership of it.
HatchClass::HatchStruct* savedOf(long* block)
{
    return block != nullptr ? *reinterpret_cast<HatchClass::HatchStruct**>(block) : nullptr;
}

// The snapshot is a heap copy of the settings, and the block holds only its address. Once the hook
// has it, the copy is released by HATCH_RestoreUndo or HATCH_FreeUndo. Without memory for the copy
// nothing is recorded.
void saveSettings(EntData* e)
{
    auto* hatch = static_cast<HatchClass*>(e);
    auto* copy = new (std::nothrow) HatchClass::HatchStruct(hatch->Settings());
    if (copy == nullptr) return;
    const EntHooks& h = ENT_Hooks();
    if (h.undoSaveMiscData == nullptr) {
        // With no hook installed nobody would take the copy over, so it is released here.
        delete copy;
        return;
    }
    HatchClass::HatchStruct* block[1] = {copy};
    h.undoSaveMiscData(e, reinterpret_cast<long*>(block), static_cast<long>(sizeof block), HATCH_RestoreUndo,
                       HATCH_FreeUndo);
}

} // namespace

HatchHooks& HATCH_Hooks()
{
    static HatchHooks hooks;
    return hooks;
}

// ---- line families -------------------------------------------------------

int HatchLayer::PatternSpecValCnt() const
{
    int n = 0;
    while (n < 8 && patternSpec[n] > HATCH_MinPatternValue) ++n;
    return n;
}

double HatchLayer::Width() const
{
    double w = 0;
    for (double v : patternSpec) w += v;
    return w;
}

void HatchLayer::ResetPatternSpec()
{
    for (double& v : patternSpec) v = 0;
}

// The value goes into the first free place. A refused value changes nothing, so the next accepted
// one takes the place it would have had. Writing the test as a negated comparison also refuses
// NaN.
bool HatchLayer::AddPatternSpecVal(double v)
{
    const int n = PatternSpecValCnt();
    if (!(v > HATCH_MinPatternValue) || n >= 8) return false;
    patternSpec[n] = v;
    return true;
}

bool HatchLayer::SetPatternSpec(const char* text)
{
    char buffer[256];
    STR_NZCopy(buffer, text != nullptr ? text : "SOLID", sizeof buffer);
    ResetPatternSpec();
    bool result = false;
    char* piece = buffer;
    while (piece != nullptr) {
        char* comma = std::strchr(piece, ',');
        // Each comma is overwritten to end its piece, which is why the parser works on a copy of
        // the text.
        if (comma != nullptr) *comma = 0;
        double value = 0;
        if (pieceNumber(piece, &value)) {
            result = AddPatternSpecVal(value);
        } else if (stricmp(piece, "SOLID") == 0) {
            result = AddPatternSpecVal(1.0);
        } else if (stricmp(piece, "DASHED") == 0) {
            // Both values are added before the results are combined. If seven places are taken,
            // the first 0.5 fills the eighth and the second is refused, so the piece counts as
            // failed.
            const bool first = AddPatternSpecVal(0.5);
            const bool second = AddPatternSpecVal(0.5);
            result = first && second;
        } else {
            return false;
        }
        piece = comma != nullptr ? comma + 1 : nullptr;
    }
    return result;
}

// Fields go out without names or tags, so Read must take them in exactly this order. All eight
// pattern values are written, used or not, which keeps the number of fields per layer constant.
short HatchLayer::Write(FileStream file, char kind) const
{
    FILEIO_write_double(file, kind, origXOffset);
    FILEIO_write_double(file, kind, origYOffset);
    FILEIO_write_double(file, kind, layerRotation);
    FILEIO_write_double(file, kind, layerHeight);
    FILEIO_write_long(file, kind, lineCnt);
    FILEIO_write_double(file, kind, lineSpacing);
    for (double v : patternSpec) FILEIO_write_double(file, kind, v);
    return 1;
}

short HatchLayer::Read(FileStream file, char kind)
{
    origXOffset = FILEIO_read_double(file, kind);
    origYOffset = FILEIO_read_double(file, kind);
    layerRotation = FILEIO_read_double(file, kind);
    layerHeight = FILEIO_read_double(file, kind);
    lineCnt = static_cast<int32_t>(FILEIO_read_long(file, kind));
    lineSpacing = FILEIO_read_double(file, kind);
    for (double& v : patternSpec) v = FILEIO_read_double(file, kind);
    return 1;
}

// ---- settings --------------------------------------------------------------

void HatchClass::HatchStruct::SetSpecName(const char* name)
{
    STR_NZCopy(specName, name != nullptr ? name : "", sizeof specName);
}

HatchClass::HatchClass(const HatchStruct* settings)
{
    m_flags.SetType(ENT_HATCH);
    if (settings != nullptr) m_hatch = *settings;
}

HatchClass::HatchClass(const HatchStruct& settings) : HatchClass(&settings) {}

// Only the settings are copied. Links, flags and the points already generated stay those of the
// target, and nothing is regenerated here, so the caller has to do that for the new pattern to
// show.
HatchClass& HatchClass::operator=(const HatchClass& other)
{
    if (this != &other) m_hatch = other.m_hatch;
    return *this;
}

HatchClass& HatchClass::operator=(const HatchStruct& settings)
{
    if (&settings != &m_hatch) m_hatch = settings;
    return *this;
}

// Without a buffer the result points into the hatch itself, so it is valid only while the hatch
// lives and changes with the name.
const char* HatchClass::GetSpecName(char* buf, unsigned len) const
{
    if (buf == nullptr || len == 0) return m_hatch.specName;
    STR_NZCopy(buf, m_hatch.specName, len);
    return buf;
}

double HatchClass::GetScale(short raw) const
{
    if (raw != 0) return m_hatch.scale;
    return ENTU_GetBaseScale(this, nullptr) * m_hatch.scale;
}

// This is the inverse of GetScale. With a base scale of 0.5, a value of 2 is stored as 4, and
// GetScale(0) gives 0.5 * 4 = 2 again. A base of zero cannot be divided by, so the value is then
// stored as it is.
void HatchClass::SetScale(double value, short raw)
{
    if (raw != 0) {
        m_hatch.scale = value;
        return;
    }
    const double base = ENTU_GetBaseScale(this, nullptr);
    m_hatch.scale = base != 0 ? value / base : value;
}

// Growing the vector may move its elements, so pointers obtained earlier from GetHLayer must not
// be used after this call.
short HatchClass::AddHLayer(const HatchLayer& layer, long* index)
{
    m_hatch.layers.push_back(layer);
    if (index != nullptr) *index = HLayerQty() - 1;
    return 1;
}

HatchLayer* HatchClass::GetHLayer(long i, HatchLayer** out)
{
    HatchLayer* layer = i >= 0 && i < HLayerQty() ? &m_hatch.layers[static_cast<size_t>(i)] : nullptr;
    if (out != nullptr) *out = layer;
    return layer;
}

// ---- boundary --------------------------------------------------------------

short HatchClass::AddCurve(EntData* curve)
{
    if (curve == nullptr) return 0;
    LINK_AddPCLink(curve, this, LINK_HATCH, 0, 1);
    return 1;
}

// The sub-type decides where the boundary is found, so it must be set before the first
// regeneration. A dissociated hatch takes the default branch and gets an empty list and 0, which
// CalcDisplayPts treats as a reason to leave the points alone.
short HatchClass::LoadCrvList(qozList& out) const
{
    out.Reset();
    switch (m_flags.subType) {
    case HATCH_KindCurves:
    case HATCH_KindSection:
        // Parents are numbered from 1, and the first number without a parent ends the search.
        for (long n = 1;; ++n) {
            EntData* parent = nullptr;
            if (!LINK_GetPLink(m_links, LINK_HATCH, n, &parent) || parent == nullptr) break;
            LINK_ListAdd(out, parent);
        }
        break;
    case HATCH_KindDrawingView: {
        EntData* view = nullptr;
        // A drawing-view hatch has the view as its single parent. The curves come from the hook,
        // so the list stays empty when none is installed.
        if (LINK_GetPLink(m_links, LINK_HATCH, 1, &view) && view != nullptr && view->ClassType() == ENT_DRAWING_VIEW &&
            HATCH_Hooks().viewChildren != nullptr)
            HATCH_Hooks().viewChildren(view, &out);
        break;
    }
    default: break;
    }
    return out.Count() > 0 ? 1 : 0;
}

// The former boundary curves are unlinked and also marked deleted, so the new list must not
// contain any of them. The hatch finds the new curves again only if linkKind is LINK_HATCH, the
// kind LoadCrvList asks for.
short HatchClass::ReplaceCurves(qozList& curves, short linkKind)
{
    qozList old;
    // The old curves are collected before any link is cut, because they are found through those
    // links.
    LoadCrvList(old);
    for (long i = 0; i < old.Count(); ++i) {
        EntData* e = LINK_ListEntity(&old, i);
        if (e == nullptr) continue;
        LINK_RemoveLinks(e, 0, 0);
        e->SetDeleted(1);
    }
    for (long i = 0; i < curves.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&curves, i)) LINK_AddPCLink(e, this, linkKind, 0, 2);
    return 1;
}

// A group qualifies as soon as one of its expanded members does. Members that are groups are
// skipped, so the recursion goes no deeper than one call.
bool HatchClass::IsHatchableEnt(const EntData& entity)
{
    const EntType kind = entity.ClassType();
    if (kind == 1 || kind == ENT_POLYGON) return true;
    if (kind != ENT_GROUP) return false;
    qozList members;
    GROUP_Expand(const_cast<EntData*>(&entity), &members, 1, nullptr);
    for (long i = 0; i < members.Count(); ++i) {
        const EntData* m = LINK_ListEntity(&members, i);
        // The expansion is recursive: the members are what nested groups hold.
        if (m != nullptr && m != &entity && m->ClassType() != ENT_GROUP && IsHatchableEnt(*m)) return true;
    }
    return false;
}

// ---- regeneration and drawing ------------------------------------------------

short HatchClass::Regen()
{
    if (!LINK_RegenUpdateParents(this)) return 0;
    CalcDisplayPts(1, 0.0);
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    return 1;
}

// Both arguments are ignored. With no boundary the method returns early, leaving the existing
// points and the last status as they were. With a boundary but no segments, the old points are
// replaced by none and m_status tells why.
void HatchClass::CalcDisplayPts(short, double)
{
    qozList boundary;
    if (!LoadCrvList(boundary)) return;
    Pt3DList points;
    m_status = m_hatch.CalcHatchSegPts(boundary, points);
    AssignDPts(points.empty() ? nullptr : points.data(), 2, static_cast<long>(points.size()));
    m_displayPtKind = HATCH_SegmentPoints;
}

// Points are computed here only if the hatch has neither generated nor kept ones. The render mode
// is fetched once, so that the two wire-depth calls around the drawing receive the same value.
void HatchClass::Draw(short mode)
{
    if (m_numDisplayPts == 0 && GetNumDefPts() == 0) CalcDisplayPts(2, 0.0);
    const short render = ENT_Hooks().renderMode != nullptr ? ENT_Hooks().renderMode() : 1;
    RND_SetWireDepth(0, render, nullptr, true);
    if (GetNumDefPts() != 0) {
        // A dissociated hatch draws its kept segments as a line of pairs.
        const EntType type = m_flags.type;
        const unsigned char subType = m_flags.subType;
        m_flags.type = ENT_LINE;
        m_flags.subType = 2;
        EntData::Draw(mode);
        // The borrowed line type must not outlast the call: HATCH_RestoreUndo, for one, recognises
        // a hatch by this field.
        m_flags.type = type;
        m_flags.subType = subType;
    } else {
        EntData::Draw(mode);
    }
    RND_SetWireDepth(1, render, nullptr, true);
}

// This turns the hatch into a dissociated one: its generated segments become defining points, so
// it can still be drawn and exploded without a boundary. Three segments are kept as six points. If
// there are no display points, existing defining points are left untouched, so a repeated call
// does not lose them.
short HatchClass::RemoveLinks(short recordUndo, short other)
{
    EntData::RemoveLinks(recordUndo, other);
    const long n = m_numDisplayPts;
    if (n > 0 && m_displayPts != nullptr) {
        std::vector<Pt3D> kept(static_cast<size_t>(n));
        // The points are copied out before freeDisplayPoints releases the array they are read
        // from.
        for (long i = 0; i < n; ++i) kept[static_cast<size_t>(i)] = Pt3D(m_displayPts[i]);
        AssignPts(kept.data(), n);
    }
    freeDisplayPoints();
    if (recordUndo != 0) Undo(5, 10);
    m_flags.SetSubType(HATCH_KindDissociated);
    m_numDisplayPts = 0;
    m_displayPts = nullptr;
    // The sub-type set above makes LoadCrvList return nothing, so this regeneration cannot
    // generate segments again next to the kept ones.
    Regen();
    return 1;
}

// Every pair of points becomes a separate line. A last point without a partner is ignored, so five
// points give two lines. A line that cannot be allocated is left out and the result is still 1.
// With no output list the call only makes sure that points are computed.
short HatchClass::Explode(qozList* out)
{
    if (m_numDisplayPts == 0 && GetNumDefPts() == 0) CalcDisplayPts(2, 0.0);
    if (out == nullptr) return 1;
    auto add = [out](Pt3D a, Pt3D b) {
        Pt3D pair[2] = {a, b};
        auto* line = new (std::nothrow) LineClass(pair, 2);
        if (line != nullptr) LINK_ListAdd(*out, line);
    };
    if (m_numDisplayPts > 1 && m_displayPts != nullptr) {
        for (long i = 0; i + 1 < m_numDisplayPts; i += 2) add(Pt3D(m_displayPts[i]), Pt3D(m_displayPts[i + 1]));
    } else if (m_defPts != nullptr) {
        // A dissociated hatch explodes the segments it keeps and draws.
        for (long i = 0; i + 1 < m_numDefPts; i += 2) add(m_defPts[i], m_defPts[i + 1]);
    }
    return 1;
}

// This only reports whether the two scales give a ratio other than 1; the hatch's own settings are
// not changed.
short HatchClass::ApplyInverseScale(double a, double b)
{
    double ratio = 1.0;
    return ENTU_CalcScaleRatio(ratio, a, b) && ratio != 1.0 ? 1 : 0;
}

// ---- undo ------------------------------------------------------------------

void HatchClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // The settings are saved by value (6); the segments are regenerated
    // after a restore. 4 and 7 to 15 record nothing; an action outside 1 to
    // 15 is a caller's error, logged by the shared table, which records
    // nothing for it.
    if (action == 6) saveSettings(this);
    else if (action == 1 || action == 2 || action == 3 || action == 5 || !(0 < action && action < 16))
        curves::RecordUndo(this, action, flag, kSource, __LINE__);
}

// The settings are copied back by value and the snapshot is then released. Clearing the pointer in
// the block keeps a later HATCH_FreeUndo from deleting it twice. When the checks fail, 0 is
// returned and the block keeps its snapshot.
short HATCH_RestoreUndo(EntData* entity, long* block, long size)
{
    if (entity == nullptr || entity->m_flags.type != ENT_HATCH || block == nullptr ||
        size < static_cast<long>(sizeof(void*)))
        return 0;
    HatchClass::HatchStruct* saved = savedOf(block);
    if (saved == nullptr) return 0;
    auto* hatch = static_cast<HatchClass*>(entity);
    *hatch = *saved;
    delete saved;
    *reinterpret_cast<HatchClass::HatchStruct**>(block) = nullptr;
    // The segments follow the settings put back: without them the hatch
    // would go on drawing the pattern the undone command made. A dissociated
    // hatch keeps the segments it holds. The regeneration after the undo
    // takes them again from the boundary as the whole command left it.
    if (hatch->GetNumDefPts() == 0) {
        hatch->CalcDisplayPts(1, 0.0);
        hatch->CalcExtents(17);
        LINK_SetRegenDue(1, hatch);
    }
    return 1;
}

void HATCH_FreeUndo(EntData*, long* block, long size)
{
    if (block == nullptr || size < static_cast<long>(sizeof(void*))) return;
    delete savedOf(block);
    *reinterpret_cast<HatchClass::HatchStruct**>(block) = nullptr;
}

// ---- the record --------------------------------------------------------------

short HatchClass::WriteOther(FileStream file, char kind, short)
{
    if (file == nullptr) return ENT_IO_FAILED;
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kHatchVersion);
    FILEIO_write_start(file, kind, kRecordName);
    FILEIO_write_nstring(file, kind, m_hatch.specName);
    m_hatch.origin.Write(file, kind);
    m_hatch.normal.Write(file, kind);
    m_hatch.xAxis.Write(file, kind);
    m_hatch.yAxis.Write(file, kind);
    FILEIO_write_double(file, kind, m_hatch.scale);
    FILEIO_write_double(file, kind, m_hatch.rotation);
    FILEIO_write_long(file, kind, HLayerQty());
    for (const HatchLayer& layer : m_hatch.layers) layer.Write(file, kind);
    FILEIO_write_end(file, kind);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

// Everything is read into a local HatchStruct and moved into the hatch only at the end, so a
// damaged record leaves the current settings as they were.
short HatchClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Hatch", kSource, kHatchVersion, kHatchVersion,
                                                &version))
        return status;
    // A damaged record still ends the text form's nesting that its start
    // opened, or every text record read after it would be read out of step.
    auto damaged = [&](const char* why) {
        MSGLOG_AddErrorMsg((std::string("Hatch: ") + why).c_str(), kSource, __LINE__);
        FILEIO_read_end(file, kind);
        return block.sized && block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    };
    FILEIO_read_start(file, kind);
    HatchStruct read;
    char name[64] = {};
    FILEIO_read_nstring(file, kind, name, sizeof name);
    name[sizeof name - 1] = 0;
    read.SetSpecName(name);
    read.origin = readPoint(file, kind);
    read.normal = readPoint(file, kind);
    read.xAxis = readPoint(file, kind);
    read.yAxis = readPoint(file, kind);
    read.scale = FILEIO_read_double(file, kind);
    read.rotation = FILEIO_read_double(file, kind);
    const long count = FILEIO_read_long(file, kind);
    // The count is checked for a short read before it is used, since it sizes the loop and the
    // reservation below.
    if (ENT_ReadFellShort(file, kind)) return damaged("record cut short");
    // The layers must fit what is left of the record and of the stream.
    const long perLayer = kind == 2 || kind == 11 ? kLayerBinaryBytes : kLayerTextBytes;
    const long room = ENT_RoomLeft(file, block);
    // With 1080 bytes left in the binary form, at most 1080 / 108 = 10 layers are accepted.
    // Dividing the room, not multiplying the count, avoids overflow on a huge count. A negative
    // room sets no limit.
    if (count < 0 || (room >= 0 && count > room / perLayer)) return damaged("layer count beyond the record");
    read.layers.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        HatchLayer layer;
        layer.Read(file, kind);
        if (ENT_ReadFellShort(file, kind)) return damaged("layer cut short");
        read.layers.push_back(layer);
    }
    FILEIO_read_end(file, kind);
    m_hatch = std::move(read);
    // The stream stands at the record's end whatever was read.
    return block.SkipToEnd(file) ? ENT_IO_DONE : ENT_IO_FAILED;
}

void HATCH_InstallKind()
{
    // The reader gets an empty hatch of default settings, which ReadOther then fills, or null when
    // memory runs out.
    ENT_RegisterKind(ENT_HATCH, []() -> EntData* { return new (std::nothrow) HatchClass(); });
}
