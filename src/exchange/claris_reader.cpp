// The Claris CAD reader: the file's objects parsed into intermediate
// records.
#include "exchange/claris_reader.h"

#include "entities/core/entity_memory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

namespace ClarisCad {

// ---- Records

OwningList::~OwningList()
{
    // The list owns its records, so deleting a group takes its members along, however deeply they
    // are nested.
    for (int i = 0; i < Qty(); ++i) delete At(i);
}

bool OwningList::Own(std::unique_ptr<EntBase> record)
{
    // Ownership passes only once Add has taken the pointer. When Add answers 0, the unique_ptr
    // still holds the record and frees it on return.
    if (Add(record.get()) == 0) return false;
    record.release();
    return true;
}

// Takes over the drawing attributes but not the colour index, which callers set themselves where
// they want it. Geometry and group members are not touched either.
void EntBase::Copy(const EntBase* other)
{
    if (other == nullptr) return;
    layer = other->layer;
    arrowStart = other->arrowStart;
    arrowEnd = other->arrowEnd;
    arrowKind = other->arrowKind;
    arrowSize = other->arrowSize;
    dashed = other->dashed;
    dashIndex = other->dashIndex;
    fillPattern = other->fillPattern;
    penWidth = other->penWidth;
    locked = other->locked;
}

void EntBase::Assign(const DPObj& obj, int layerNumber, double penWidthPoints)
{
    dashIndex = int16_t(obj.DashInfo());
    dashed = dashIndex != 0;
    layer = int16_t(layerNumber);
    fillPattern = int16_t(obj.FillPattern());
    colourIndex = int16_t(obj.ColorIndex());
    penWidth = float(penWidthPoints);
    locked = obj.Locked();
}

Pt3D ModelPoint(int64_t v, int64_t h)
{
    // Points to inches by one product each: a division per coordinate is
    // the dearest step of reading a large drawing.
    constexpr double kInch = 1.0 / (65536.0 * 72.0);
    // File coordinates are points in 16.16 fixed form with v growing downwards, so v changes sign
    // to become y. For v = 4718592 (72 * 65536) and h = 9437184 the result is (2, -1, 0) in
    // inches.
    return Pt3D(double(h) * kInch, -double(v) * kInch, 0);
}

// ---- The file

namespace {

bool readWhole(const char* path, std::unique_ptr<uint8_t[]>* bytes, size_t* size)
{
    if (path == nullptr) return false;
    struct stat info {};
    // Only a plain file: a device or a pipe could hold the read for good.
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    *size = size_t(info.st_size);
    // Not cleared first: the read fills every byte or the file is refused.
    bytes->reset(new (std::nothrow) uint8_t[std::max<size_t>(*size, 1)]);
    // The length from stat has to be met exactly, so a file that shrank in between is refused. An
    // empty file passes here, with size 0 and a one-byte buffer.
    const bool ok = *bytes != nullptr && std::fread(bytes->get(), 1, *size, file) == *size;
    std::fclose(file);
    return ok;
}

// The common fields of a record made from an object.
template <class Record>
std::unique_ptr<Record> made(const DPObj& obj, int layer, const DBaseRec& document)
{
    auto record = std::make_unique<Record>();
    record->Assign(obj, layer, document.FullPenWidth(obj));
    return record;
}

// Held in 64 bits so that sums of coordinates, offsets and pen widths do not overflow on their way
// to ModelPoint.
struct Box {
    int64_t top, left, bottom, right;
};

Box boxOf(const FixRct& r) { return {r.top, r.left, r.bottom, r.right}; }

// An extension's box is stored relative to the top left corner of the object's extents; this
// brings it into drawing coordinates.
Box moved(const FixRct& r, const FixRct& origin)
{
    return {int64_t(r.top) + origin.top, int64_t(r.left) + origin.left, int64_t(r.bottom) + origin.top,
            int64_t(r.right) + origin.left};
}

Box inset(const FixRct& r, int64_t w) { return {r.top + w, r.left + w, r.bottom - w, r.right - w}; }

void sideTo(EntLine& side, const EntBase& owner, int64_t v0, int64_t h0, int64_t v1, int64_t h1)
{
    side.Copy(&owner);
    side.colourIndex = owner.colourIndex;
    side.start = ModelPoint(v0, h0);
    side.end = ModelPoint(v1, h1);
}

// A box's edges in order, whichever way round its corners were stored.
struct Span {
    int64_t v0, v1, h0, h1;
};

Span spanOf(const Box& b)
{
    return {std::min(b.top, b.bottom), std::max(b.top, b.bottom), std::min(b.left, b.right),
            std::max(b.left, b.right)};
}

// The four sides of an upright rectangle, each cut short by r at both ends
// for the corner arcs of a rounded one (0 for a plain one).
void uprightSides(EntLine* sides, const EntBase& owner, const Span& s, int64_t r)
{
    // Left side downwards, bottom to the right, right side upwards, top to the left. With r = 0
    // each side starts where the one before it ended.
    sideTo(sides[0], owner, s.v0 + r, s.h0, s.v1 - r, s.h0);
    sideTo(sides[1], owner, s.v1, s.h0 + r, s.v1, s.h1 - r);
    sideTo(sides[2], owner, s.v1 - r, s.h1, s.v0 + r, s.h1);
    sideTo(sides[3], owner, s.v0, s.h1 - r, s.v0, s.h0 + r);
}

// The sides of a rotated rectangle: its corners moved along the edges by
// the extension's offsets.
void rotatedSides(EntLine* sides, const EntBase& owner, const Box& b, int64_t dx, int64_t dy)
{
    // Each corner slides along its own edge of the box. A box at the origin, 200 across and 100
    // down, with dx = 50 and dy = 20 has its corners, across and down, at (50, 0), (200, 20),
    // (150, 100) and (0, 80). The modulo leads the last side back to the first corner.
    const int64_t v[4] = {b.top, b.top + dy, b.bottom, b.bottom - dy};
    const int64_t h[4] = {b.left + dx, b.right, b.right - dx, b.left};
    for (int i = 0; i < 4; ++i) sideTo(sides[i], owner, v[i], h[i], v[(i + 1) % 4], h[(i + 1) % 4]);
}

bool extensionOf(const DBaseRec& document, const DPObj& obj, Cursor* record)
{
    return ExtRecord(document.ExtData(), obj.ObjData(), record);
}

// The four sides of a rectangle of the box `b` turned by the object's
// extension, `rotated` set; a plain object leaves them to the caller.
bool rotatedRectSides(const DBaseRec& document, const DPObj& obj, const Box& b, EntLine* sides, const EntBase& owner,
                      bool* rotated)
{
    *rotated = false;
    if (!obj.Extended()) return true;
    RctExt ext;
    Cursor record;
    if (!extensionOf(document, obj, &record) || !ext.Read(record)) return false;
    rotatedSides(sides, owner, b, ext.dx, ext.dy);
    *rotated = true;
    return true;
}

}  // namespace

ClarisCADFile::ClarisCADFile(const char* path) { m_open = readWhole(path, &m_bytes, &m_size); }

ClarisCADFile::ClarisCADFile(const uint8_t* bytes, size_t size)
    : m_bytes(new uint8_t[std::max<size_t>(size, 1)]), m_size(size), m_open(true)
{
    // The bytes are copied, so the caller's buffer need not outlive this call.
    if (size > 0) std::memcpy(m_bytes.get(), bytes, size);
}

int ClarisCADFile::Read()
{
    m_read = false;
    if (!m_open) return 0;
    Cursor c(m_bytes.get(), m_size);
    // The header has to be read first, as the document follows it on the same cursor. m_read is
    // set only when both succeed, and Parse refuses to run without it.
    if (!m_header.Read(c) || !m_document.Read(c)) return 0;
    m_read = true;
    return 1;
}

// A null target means the top level, m_records. A false answer, given when the list could not take
// the record, ends the parse.
bool ClarisCADFile::add(std::unique_ptr<EntBase> record, OwningList* target)
{
    return (target != nullptr ? target : &m_records)->Own(std::move(record));
}

bool ClarisCADFile::extension(const DPObj& obj, Cursor* record) const { return extensionOf(m_document, obj, record); }

// Records come from the entity block allocator, so they must go back through the matching operator
// delete. Throwing rather than answering null lets Parse deal with exhausted memory in one place.
void* EntBase::operator new(std::size_t size)
{
    void* block = ENT_AllocateBlock(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void EntBase::operator delete(void* block) noexcept { ENT_FreeBlock(block); }

int ClarisCADFile::Parse()
{
    if (!m_read) return 0;
    // The records' blocks taken a run at a time rather than one lock each.
    ENT_BlockRun blocks;
    // Stack and target live across layers, so a group still open at the end of one layer goes on
    // collecting in the next. The stack holds pointers to member lists that belong to their
    // groups.
    QList stack;
    OwningList* target = nullptr;
    const int count = m_document.LayerCount();
    // Memory running out part way refuses the file like a damaged one.
    try {
        // Layers are numbered backwards: of three, the first in the file gets 2 and the last 0.
        // The import uses this number as the layer's name.
        for (int i = 0; i < count; ++i)
            if (!parseLayer(m_document.Layers()[size_t(i)], count - 1 - i, stack, target)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

bool ClarisCADFile::parseLayer(const Layer& layer, int number, QList& stack, OwningList*& target)
{
    Cursor objects = layer.data;
    // The count comes from the file, but an object that cannot be read ends the loop and refuses
    // the file.
    for (int32_t k = 0; k < layer.objectCount; ++k) {
        DPObj obj;
        if (!obj.Read(objects)) return false;
        bool ok = true;
        switch (obj.ObjType()) {
        case kText: ok = tTextRead(obj, number, target); break;
        case kLine: ok = tLineRead(obj, number, target); break;
        case kRect: ok = tRectRead(obj, number, target); break;
        case kRoundRect: ok = tRoundRectRead(obj, number, target); break;
        case kOval: ok = tOvalRead(obj, number, target); break;
        case kArc: ok = tArcRead(obj, number, target); break;
        case kFree: ok = tFreeRead(obj, number, target); break;
        case kPoly: ok = tPolyRead(obj, number, target); break;
        case kPoint: ok = tPointRead(obj, number, target); break;
        case kGroupBegin: {
            // A deleted group gives no member list. Nothing is pushed then, and the objects inside
            // it land in the enclosing list.
            OwningList* members = nullptr;
            ok = tGroupBegin(obj, number, target, &members);
            if (ok && members != nullptr) {
                // The depth limit also bounds later recursion, in ConvertToGroup and in the
                // destructors of nested groups.
                if (stack.Count() >= kMaxGroupDepth || stack.Add(members) == 0) return false;
                target = members;
            }
            break;
        }
        case kGroupEnd:
            // A deleted end pops nothing, just as a deleted begin pushed nothing. The target is
            // then taken again from the top of the stack.
            if (tGroupEnd(obj, number) == 1) stack.Delete(stack.Count() - 1);
            target = static_cast<OwningList*>(stack.Data(stack.Count() - 1));
            break;
        // Other object types are passed over and do not refuse the file.
        default: break;
        }
        if (!ok) return false;
    }
    return true;
}

bool ClarisCADFile::tLineRead(const DPObj& obj, int layer, OwningList* target)
{
    if (obj.IsDeleted()) return true;
    auto line = made<EntLine>(obj, layer, m_document);
    const int64_t w = m_document.PenWidth(obj);
    const FixRct& e = obj.extents;
    uint32_t arrows = 0;
    Cursor record;
    if (obj.Extended()) {
        LinExt ext;
        if (!extension(obj, &record) || !ext.Read(record)) return false;
        const Box b = moved(ext.box, e);
        arrows = ext.arrows;
        // The two flags choose the diagonal and its direction: without them the line runs from top
        // left to bottom right, IsVertical starts it at the bottom and IsHorizontal at the right.
        // This box is shifted by the pen width as a whole, while the plain extents below are drawn
        // in at both ends: 0 to 10 with w = 1 becomes 1 to 9.
        line->start = ModelPoint(w + (obj.IsVertical() ? b.bottom : b.top), w + (obj.IsHorizontal() ? b.right : b.left));
        line->end = ModelPoint(w + (obj.IsVertical() ? b.top : b.bottom), w + (obj.IsHorizontal() ? b.left : b.right));
    } else {
        // The data word's top byte is the dash index: no arrowheads here.
        arrows = uint32_t(obj.ObjData()) & 0xFF000000u;
        const Box b = boxOf(e);
        line->start = ModelPoint(obj.IsVertical() ? b.bottom - w : b.top + w, obj.IsHorizontal() ? b.right - w : b.left + w);
        line->end = ModelPoint(obj.IsVertical() ? b.top + w : b.bottom - w, obj.IsHorizontal() ? b.left + w : b.right - w);
    }
    if (obj.hasLeftArrow(arrows) || obj.hasRightArrow(arrows)) {
        ArwPly head;
        // The arrowhead's data starts 32 bytes into the extension record. Its size is in points
        // and is stored in inches.
        Cursor at = record.From(32);
        if (!head.Read(at)) return false;
        line->arrowSize = float(head.Size() / 72.0);
        line->arrowStart = obj.hasLeftArrow(arrows);
        line->arrowEnd = obj.hasRightArrow(arrows);
    }
    // Bits 16 to 23 hold the kind: 0x00030000 gives 3. A plain line kept only the top byte above,
    // so its kind is 0.
    line->arrowKind = int16_t((arrows >> 16) & 0xFF);
    return add(std::move(line), target);
}

bool ClarisCADFile::tPointRead(const DPObj& obj, int layer, OwningList* target)
{
    if (obj.IsDeleted()) return true;
    auto point = made<EntPoint>(obj, layer, m_document);
    const Box b = boxOf(obj.extents);
    point->position = ModelPoint(b.top + (b.bottom - b.top) / 2, b.left + (b.right - b.left) / 2);
    return add(std::move(point), target);
}

bool ClarisCADFile::tOvalRead(const DPObj& obj, int layer, OwningList* target)
{
    if (obj.IsDeleted()) return true;
    auto oval = made<EntOval>(obj, layer, m_document);
    const int64_t w = m_document.PenWidth(obj);
    Box b = boxOf(obj.extents);
    if (obj.Extended()) {
        RctExt ext;
        Cursor record;
        if (!extension(obj, &record) || !ext.Read(record)) return false;
        b = moved(ext.box, obj.extents);
    }
    // The centre is rounded up to a whole unit and the radius runs from there to the far edge,
    // less the pen width: left 0, right 101 and w = 2 give centre 51 and radius 48 in file units.
    // A radius of zero or below is still stored, and ConvertToOval makes nothing of it.
    const int64_t ch = (b.left + b.right + 1) >> 1;
    const int64_t cv = (b.top + b.bottom + 1) >> 1;
    oval->centre = ModelPoint(cv, ch);
    oval->radiusH = Fixed(b.right - ch - w) / 72.0;
    oval->radiusV = Fixed(b.bottom - cv - w) / 72.0;
    return add(std::move(oval), target);
}

bool ClarisCADFile::tRectRead(const DPObj& obj, int layer, OwningList* target)
{
    if (obj.IsDeleted()) return true;
    auto rect = made<EntRect>(obj, layer, m_document);
    const Box b = inset(obj.extents, m_document.PenWidth(obj));
    bool rotated = false;
    if (!rotatedRectSides(m_document, obj, b, rect->sides, *rect, &rotated)) return false;
    // Only an upright box has its edges sorted by spanOf. The offsets of a rotated one are applied
    // to the corners as stored, so sorting those would change its shape.
    if (!rotated) uprightSides(rect->sides, *rect, spanOf(b), 0);
    return add(std::move(rect), target);
}

bool ClarisCADFile::tRoundRectRead(const DPObj& obj, int layer, OwningList* target)
{
    if (obj.IsDeleted()) return true;
    auto rect = made<EntRoundRect>(obj, layer, m_document);
    const Box b = inset(obj.extents, m_document.PenWidth(obj));
    bool rotated = false;
    if (!rotatedRectSides(m_document, obj, b, rect->sides, *rect, &rotated)) return false;
    if (rotated) {
        rect->hasArcs = false;
        return add(std::move(rect), target);
    }
    const Span span = spanOf(b);
    const int64_t v0 = span.v0, v1 = span.v1, h0 = span.h0, h1 = span.h1;
    // The corner diameter: half the shorter side, or the data word's in
    // 1/4096 point.
    const int64_t d = obj.RoundEnds() ? std::min(v1 - v0, h1 - h0) : int64_t(uint32_t(obj.ObjData()) & 0xFFFFFFu) << 4;
    // With RoundEnds the diameter is the whole shorter side, so r is half of it. Otherwise the
    // shift by 4 turns 1/4096 point into 16.16: a data word of 49152 is 12 points, which gives d =
    // 786432 and a radius of 6 points. At r = 0 the sides meet at the corners and ConvertToArc
    // makes nothing of the arcs.
    const int64_t r = d >> 1;
    rect->radius = Fixed(r) / 72.0;
    uprightSides(rect->sides, *rect, span, r);
    // Each row holds centre, start and end as v, h pairs, for the corners top left, bottom left,
    // bottom right and top right. All four run clockwise on the page, as ConvertToArc expects of
    // an arc without angles; swapping start and end would draw the other three quarters of the
    // circle.
    const int64_t corners[4][6] = {
        {v0 + r, h0 + r, v0 + r, h0, v0, h0 + r},
        {v1 - r, h0 + r, v1, h0 + r, v1 - r, h0},
        {v1 - r, h1 - r, v1 - r, h1, v1, h1 - r},
        {v0 + r, h1 - r, v0, h1 - r, v0 + r, h1},
    };
    for (int i = 0; i < 4; ++i) {
        EntArc& arc = rect->arcs[i];
        arc.Copy(rect.get());
        arc.colourIndex = rect->colourIndex;
        arc.centre = ModelPoint(corners[i][0], corners[i][1]);
        arc.start = ModelPoint(corners[i][2], corners[i][3]);
        arc.end = ModelPoint(corners[i][4], corners[i][5]);
        arc.radiusH = arc.radiusV = rect->radius;
    }
    return add(std::move(rect), target);
}

bool ClarisCADFile::tArcRead(const DPObj& obj, int layer, OwningList* target)
{
    if (obj.IsDeleted()) return true;
    auto arc = made<EntArc>(obj, layer, m_document);
    const int64_t w = m_document.PenWidth(obj);
    const FixRct& e = obj.extents;
    Cursor record;
    ArcExt ext;
    // The extension is required here whether or not the object is marked as extended. In a rotated
    // object the arc's own fields start 28 bytes into the record.
    if (!extension(obj, &record) || !ext.Read(record.From(obj.Rotated() ? 28 : 0))) return false;
    const int64_t ch = (int64_t(ext.box.left) + ext.box.right + 1) >> 1;
    const int64_t cv = (int64_t(ext.box.top) + ext.box.bottom + 1) >> 1;
    arc->radiusH = Fixed(ext.box.right - ch) / 72.0;
    arc->radiusV = Fixed(ext.box.bottom - cv) / 72.0;
    if (!obj.Rotated()) {
        const int64_t dv = int64_t(e.top) + w, dh = int64_t(e.left) + w;
        arc->centre = ModelPoint(cv + dv, ch + dh);
        arc->start = ModelPoint(ext.from.v + dv, ext.from.h + dh);
        arc->end = ModelPoint(ext.to.v + dv, ext.to.h + dh);
    } else {
        // A rotated arc takes its centre midway between the fourth and eighth of the points stored
        // from byte 80 on: v values of 10 and 30 give 20, before the extents' origin and the pen
        // width are added.
        Cursor corners = record.From(80);
        FixPnt p[8];
        for (FixPnt& pt : p)
            if (!pt.Read(corners)) return false;
        const int64_t v4 = int64_t(p[3].v) + e.top, h4 = int64_t(p[3].h) + e.left;
        const int64_t v8 = int64_t(p[7].v) + e.top, h8 = int64_t(p[7].h) + e.left;
        arc->centre = ModelPoint(((v4 + v8) >> 1) + w, ((h4 + h8) >> 1) + w);
        arc->start = ModelPoint(int64_t(ext.from.v) + e.top + w, int64_t(ext.from.h) + e.left + w);
        arc->end = ModelPoint(int64_t(ext.to.v) + e.top + w, int64_t(ext.to.h) + e.left + w);
        Cursor rotation = record.Sub(12, 4);
        arc->rotation = Fixed(rotation.Long());
    }
    // Clockwise from 12 o'clock in the file, counter-clockwise from +x here.
    const double s = Fixed(ext.start), sweep = Fixed(ext.sweep);
    // 450 is a full turn plus the quarter between +x and 12 o'clock. The clockwise end becomes the
    // counter-clockwise start: s = 90 with a sweep of 90, 3 to 6 o'clock, gives 270 to 360. With s
    // = 0 and the same sweep, a stays at exactly 360 and the end wraps to 90.
    double a = 450.0 - (s + sweep);
    if (a > 360.0) a -= 360.0;
    if (a < 0.0) a += 360.0;
    arc->startAngle = a;
    arc->sweep = sweep;
    arc->endAngle = a + sweep > 360.0 ? a + sweep - 360.0 : a + sweep;
    return add(std::move(arc), target);
}

bool ClarisCADFile::polyVertices(const DPObj& obj, std::vector<Pt3D>* vertices, bool* closed) const
{
    Cursor record;
    if (!extension(obj, &record)) return false;
    // The vertices follow the record length's word, or the whole rectangle
    // header of a rotated record.
    const size_t first = obj.Rotated() ? RctExt::kSize : 12;
    Cursor lengthWord = record.Sub(4, 4);
    if (record.Sub(0, first).Failed()) return false;
    // The length covers the header as well: 52 in a record that is not rotated leaves 40 bytes
    // after the first 12, which makes five vertices of 8 bytes.
    const uint32_t length = uint32_t(lengthWord.Long());
    // The count is an unsigned shift: a length shorter than the header
    // gives a count no record can hold, which the bound below refuses.
    const uint64_t count = uint64_t(uint32_t(length - uint32_t(first)) >> 3);
    // Tested before the multiplication and the reserve, so that a wild count can neither overflow
    // nor ask for huge memory. It still counts the header bytes as room; the Sub below makes the
    // exact test.
    if (count > record.Left() / 8) return false;
    Cursor at = record.Sub(first, size_t(count) * 8);
    if (at.Failed()) return false;
    vertices->reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        FixPnt p;
        p.Read(at);
        vertices->push_back(ModelPoint(int64_t(p.v) + obj.extents.top, int64_t(p.h) + obj.extents.left));
    }
    *closed = obj.IsPolyClosed();
    return !at.Failed();
}

namespace {

template <class Poly>
bool polyRecord(ClarisCADFile& file, const DPObj& obj, int layer, const std::vector<Pt3D>& pts, bool closed,
                std::unique_ptr<EntBase>* out)
{
    const DBaseRec& document = file.Document();
    // One vertex becomes a point and two become a line, whether or not the object is closed. Such
    // a line at the top level is also picked up by ClarisCADFile::Write.
    if (pts.size() == 1) {
        auto point = made<EntPoint>(obj, layer, document);
        point->position = pts[0];
        *out = std::move(point);
        return true;
    }
    if (pts.size() == 2) {
        auto line = made<EntLine>(obj, layer, document);
        line->start = pts[0];
        line->end = pts[1];
        *out = std::move(line);
        return true;
    }
    auto poly = made<Poly>(obj, layer, document);
    for (const Pt3D& p : pts) {
        auto point = made<EntPoint>(obj, layer, document);
        point->position = p;
        if (!poly->points.Own(std::move(point))) return false;
    }
    // Repeating the first vertex gives a closed polygon its last edge without the converter having
    // to look at `closed`. The count includes the repeat, so a closed triangle counts 4.
    if constexpr (std::is_same_v<Poly, EntPoly>) {
        poly->closed = closed;
        if (closed) {
            auto point = made<EntPoint>(obj, layer, document);
            point->position = pts[0];
            if (!poly->points.Own(std::move(point))) return false;
        }
        poly->count = poly->points.Qty();
    } else {
        poly->count = int(pts.size());
    }
    *out = std::move(poly);
    return true;
}

}  // namespace

template <class Poly>
bool ClarisCADFile::polyRead(const DPObj& obj, int layer, OwningList* target)
{
    if (obj.IsDeleted()) return true;
    std::vector<Pt3D> pts;
    bool closed = false;
    if (!polyVertices(obj, &pts, &closed)) return false;
    // An object without vertices is skipped and the parse goes on; only unreadable data refuses
    // the file.
    if (pts.empty()) return true;
    std::unique_ptr<EntBase> record;
    return polyRecord<Poly>(*this, obj, layer, pts, closed, &record) && add(std::move(record), target);
}

bool ClarisCADFile::tPolyRead(const DPObj& obj, int layer, OwningList* target)
{
    return polyRead<EntPoly>(obj, layer, target);
}

// A freehand curve is never closed: polyRecord reads `closed` for polygons only.
bool ClarisCADFile::tFreeRead(const DPObj& obj, int layer, OwningList* target)
{
    return polyRead<EntFree>(obj, layer, target);
}

bool ClarisCADFile::tTextRead(const DPObj& obj, int layer, OwningList* target)
{
    if (obj.IsDeleted()) return true;
    auto text = made<EntText>(obj, layer, m_document);
    const FixRct& e = obj.extents;
    text->left = Fixed(e.left) / 72.0;
    text->top = Fixed(e.top) / -72.0;
    text->right = Fixed(e.right) / 72.0;
    text->bottom = Fixed(e.bottom) / -72.0;
    if (obj.Extended()) {
        Cursor record;
        TxtRec rec;
        if (!extension(obj, &record) || !rec.Read(record, obj.Rotated())) return false;
        if (obj.Rotated()) {
            // The stored rotation is in radians and changes direction on its way to degrees: 90
            // becomes 270, -90 becomes 90, and 0 becomes 360.
            const double r = Fixed(rec.rotation) * 57.29577951308329;
            text->angle = r >= 0 ? 360.0 - r : -r;
            text->extra[0] = Fixed(rec.extra[0]);
            text->extra[1] = Fixed(rec.extra[1]);
        }
        std::copy(rec.values, rec.values + 5, text->values);
        Cursor chars;
        const size_t count = size_t(std::max<int>(0, rec.Count()));
        // A negative count is taken as no characters, and one that exceeds the text data refuses
        // the file. The characters need no terminator, since both the check and strnlen work with
        // the count, but a zero byte within it ends the text early.
        if (!TextChars(m_document.TextData(), rec.textOffset, &chars) || chars.Left() < count) return false;
        const char* from = reinterpret_cast<const char*>(chars.At());
        text->text.assign(from, strnlen(from, count));
        text->font = int16_t(m_document.StFont(rec.runStyle));
        text->size = int16_t(m_document.StSize(rec.runStyle));
        text->face = int16_t(m_document.StFace(rec.runStyle));
    }
    return add(std::move(text), target);
}

bool ClarisCADFile::tGroupBegin(const DPObj& obj, int layer, OwningList* target, OwningList** members)
{
    *members = nullptr;
    if (obj.IsDeleted()) return true;
    auto group = made<EntGroup>(obj, layer, m_document);
    // The address is taken before the group is handed over. It stays valid afterwards, because the
    // move passes on the pointer and the group itself stays where it was allocated.
    OwningList* list = &group->members;
    if (!add(std::move(group), target)) return false;
    *members = list;
    return true;
}

// Answers 1 when parseLayer has to take a member list off its stack.
int ClarisCADFile::tGroupEnd(const DPObj& obj, int) const { return obj.IsDeleted() ? 0 : 1; }

}  // namespace ClarisCad
