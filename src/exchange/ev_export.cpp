// The EV point-list export.
#include "exchange/ev_export.h"

#include <cstdint>
#include <cstring>

#include "base/international_strings.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "platform/clipboard.h"

namespace {

constexpr unsigned kCannotWriteText = 3994;
constexpr short kEVType = 61;

// Shifting takes the high byte first whatever the host's byte order: the value 1 in two bytes is
// shifted by 8 and then by 0, giving 00 01.
void putBig(unsigned char* at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(v >> (8 * (bytes - 1 - i)));
}

// Copying the bytes keeps the float's exact pattern without breaking the aliasing rules, as a
// pointer cast would.
uint32_t floatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Only mode 3 looks at the selection; any other value lets unselected entities through too.
// Entities with a nonzero owningViewId are left out in every mode.
bool exported(EntData* e, short selectedOnly)
{
    if (e == nullptr || (selectedOnly == 3 && e->m_flags.selected == 0) || !e->CheckFlags()) return false;
    if (e->m_flags.owningViewId != 0) return false;
    switch (e->m_flags.type) {
    // Groups, dimensions, texts and the other types EV_WriteEntity has no branch for still pass
    // here, and each yields a record with a zero point count.
    case ENT_LINE: case ENT_CIRCLE: case ENT_CONIC: case ENT_SPLINE: case ENT_ELLIPSE: case ENT_KERNEL_CURVE:
    case ENT_BSPLINE: case ENT_GROUP: case ENT_DIMENSION: case ENT_POLYGON: case ENT_FREEFORM_SURFACE: case ENT_MESH:
    case ENT_SOLID: case ENT_TEXT: case ENT_HATCH: case ENT_DRAWING_VIEW: return true;
    default: return false;
    }
}

bool isCurve(EntType t)
{
    return t == ENT_CIRCLE || t == ENT_CONIC || t == ENT_SPLINE || t == ENT_ELLIPSE || t == ENT_KERNEL_CURVE ||
           t == ENT_BSPLINE;
}

}  // namespace

// A null pointer or a count of zero or less empties the record yet still sets hasData, so
// WriteData tests the points as well as the flag.
void eData::AddVector(const DPt3D* pts, long n)
{
    points.clear();
    if (pts != nullptr && n > 0) points.assign(pts, pts + n);
    hasData = 1;
}

void eData::AddVector(const Pt3D* pts, long n)
{
    points.clear();
    if (pts != nullptr && n > 0) {
        points.reserve(size_t(n));
        for (long i = 0; i < n; ++i) points.emplace_back(float(pts[i].x), float(pts[i].y), float(pts[i].z));
    }
    hasData = 1;
}

void eData::AddLine(EntData* line)
{
    if (line == nullptr || line->m_flags.type != ENT_LINE) return;
    const unsigned char kind = line->m_flags.subType;
    if (kind != LINE_SUBKIND_LINE && kind != 8) return;
    const long n = line->GetNumDefPts();
    std::vector<Pt3D> pts;
    // A negative count converted to size_t would ask for an enormous block, hence the clamp to
    // zero.
    pts.reserve(size_t(n > 0 ? n : 0));
    for (long i = 0; i < n; ++i) pts.push_back(line->GetPts(i));
    AddVector(pts.data(), n);
}

bool eData::WriteData(std::FILE* f) const
{
    // Eight header bytes (2 + 2 + 4) and twelve per point: a two-point segment takes 32 bytes.
    std::vector<unsigned char> bytes(8 + points.size() * 12);
    putBig(&bytes[0], 1, 2);
    putBig(&bytes[2], hasData != 0 && !points.empty() ? 1 : 0, 2);
    putBig(&bytes[4], uint32_t(points.size()), 4);
    // With no points the buffer ends at byte 8, so the position is formed by pointer arithmetic;
    // indexing element 8 would be out of range.
    unsigned char* at = bytes.data() + 8;
    for (const DPt3D& p : points) {
        putBig(at, floatBits(p.x), 4);
        putBig(at + 4, floatBits(p.y), 4);
        putBig(at + 8, floatBits(p.z), 4);
        at += 12;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

// The entity must not be null; EV_Write ensures this by calling exported first.
bool EV_WriteEntity(std::FILE* f, EntData* e)
{
    const EntType type = e->m_flags.type;
    if (type == ENT_LINE && e->m_flags.subType == LINE_SUBKIND_SEGMENTS) {
        // Each segment, a pair of defining points, is a record of its own.
        bool ok = true;
        // Five defining points give the pairs 0-1 and 2-3; the fifth has no partner and is not
        // written.
        for (long i = 0; ok && i + 1 < e->GetNumDefPts(); i += 2) {
            eData record;
            const Pt3D pair[2] = {e->GetPts(i), e->GetPts(i + 1)};
            record.AddVector(pair, 2);
            ok = record.WriteData(f);
        }
        return ok;
    }
    if (type == ENT_SOLID) {
        auto* solid = SOLID_Cast(e);
        const long edges = solid != nullptr ? solid->data.edgeCurves.Count() : 0;
        bool ok = true, any = false;
        for (long i = 0; ok && i < edges; ++i) {
            const EntData* edge = solid->data.edgeCurves.At(i);
            if (edge == nullptr || edge->DisplayPts() == nullptr || edge->NumDisplayPts() <= 0) continue;
            eData record;
            record.AddVector(edge->DisplayPts(), edge->NumDisplayPts());
            ok = record.WriteData(f);
            any = true;
        }
        // The empty record is written only when no edge had display points and no write has
        // failed.
        return ok && (any || eData().WriteData(f));
    }
    eData record;
    if (type == ENT_LINE) record.AddLine(e);
    else if (isCurve(type)) {
        // A curve not yet drawn has its display points made first.
        if (e->NumDisplayPts() == 0) e->CalcDisplayPts(2, 0.0);
        if (e->DisplayPts() != nullptr) record.AddVector(e->DisplayPts(), e->NumDisplayPts());
    }
    return record.WriteData(f);
}

short EV_Write(const FileNameSpec& spec, short selectedOnly)
{
    const auto refused = [] {
        PROMPT_Message(kPromptInformation, 2, ISTR_Text(kCannotWriteText).c_str());
        return short(0);
    };
    std::FILE* f = std::fopen(spec.FullName().c_str(), "wb");
    if (f == nullptr) return refused();
    bool ok = true;
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); ok && el != nullptr; el = el->Next())
            if (exported(el->Data(), selectedOnly)) ok = EV_WriteEntity(f, el->Data());
    // The call stands before ok so that it runs even after a failed write; with the operands
    // swapped on the next line, short-circuiting would leave the file open.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    PROMPT_ClearStatus(kStatusDialog);
    if (!ok) return refused();
    SYS_SetResourceInfo(spec, kEVType);
    return 1;
}
