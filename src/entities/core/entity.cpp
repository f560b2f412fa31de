// The entity base: construction and destruction, point, name and part-id
// storage, the base behaviour of the virtual operations other than drawing
// and extents, and the entity header of the file forms.
#include "entities/core/entity.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/math/transforms.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_memory.h"
#include "entities/core/entity_utils.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"

namespace {

constexpr const char* kSource = "entities/core/entity";
constexpr long kTag = 12345;

template <typename T>
T* allocate(long count, const char* label)
{
    void* block = SafeMalloc(static_cast<long>(sizeof(T)) * count, kTag);
    if (label != nullptr && !SafeCheckPtr(static_cast<long*>(block), label)) return nullptr;
    return static_cast<T*>(block);
}

template <typename T>
void release(T*& block)
{
    SafeFree(reinterpret_cast<long*>(block));
    block = nullptr;
}

// A count read from a file must leave room for that many values of at least
// `bytesPerValue` bytes in the `left` bytes of the stream (-1: unknown).
bool countFits(long left, long count, long bytesPerValue)
{
    if (count < 0) return false;
    if (left < 0) return true;
    // A product instead of a quotient: a division costs a header more
    // than the rest of its checks.
    long needed = 0;
    return !__builtin_mul_overflow(count, bytesPerValue, &needed) && needed <= left;
}

bool isBinaryKind(char kind) { return kind == 2 || kind == 11; }

// The fewest bytes a stored point takes: three doubles, or three numbers
// with their separators in the text form.
long pointBytes(char kind) { return isBinaryKind(kind) ? 24 : 6; }
long charBytes(char kind) { return isBinaryKind(kind) ? 1 : 2; }

void logReadError(const char* text) { ENT_ReadError(text, kSource, -1); }

short cutShort()
{
    logReadError("Entity header: record cut short");
    return 0;
}

}  // namespace

// Construction and destruction.

namespace {

// The block operator new handed out last on this thread, the size of the
// object asked for and the bytes of the whole block, for the constructor
// that runs on it next to find the room behind the object.
struct NewBlock {
    void* block = nullptr;
    std::size_t size = 0;
    std::size_t bytes = 0;
};
thread_local NewBlock tNewBlock;

void* noteNewBlock(void* block, std::size_t size, std::size_t bytes)
{
    tNewBlock = NewBlock{block, size, bytes};
    return block;
}

}  // namespace

void EntData::takeRoom()
{
    const NewBlock made = tNewBlock;
    tNewBlock = NewBlock{};
    if (made.block != this || made.size % alignof(Pt3D) != 0 || made.size > UINT16_MAX) return;
    const std::size_t spare = (made.bytes - made.size) / sizeof(Pt3D);
    m_roomAt = static_cast<uint16_t>(made.size);
    m_roomPoints = static_cast<uint8_t>(std::min<std::size_t>(spare, UINT8_MAX));
}

EntData::EntData()
{
    takeRoom();
    ENTU_InitFlags(&m_flags);
    if (globals != nullptr && ENT_State().activeDrawingViewId != 0)
        m_flags.owningViewId = ENT_State().activeDrawingViewId;
}

EntData::EntData(const EntData&)
{
    takeRoom();
    QOZ_AssertionFailed(kSource, __LINE__, "0");
    ENTU_InitFlags(&m_flags);
}

void* EntData::operator new(std::size_t size)
{
    void* p = AllocateWithRoom(size, 0);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* EntData::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateWithRoom(size, 0);
}

void* EntData::AllocateWithRoom(std::size_t size, std::size_t points) noexcept
{
    const std::size_t bytes = size + points * sizeof(Pt3D);
    void* p = ENT_AllocateBlock(bytes);
    return p != nullptr ? noteNewBlock(p, size, ENT_BlockBytes(bytes)) : nullptr;
}

void EntData::operator delete(void* p) noexcept
{
    if (tNewBlock.block == p) tNewBlock = NewBlock{};
    ENT_FreeBlock(p);
}

void EntData::operator delete(void* p, const std::nothrow_t&) noexcept
{
    if (tNewBlock.block == p) tNewBlock = NewBlock{};
    ENT_FreeBlock(p);
}

EntData::~EntData()
{
    // A destroyed entity leaves the selection, however it was freed.
    if (ENT_Hooks().removeFromSelectList != nullptr) ENT_Hooks().removeFromSelectList(this);
    freeDisplayPoints();
    freePoints();
    release(m_miscData);
    m_miscSize = 0;
    ENT_FreeBlock(m_extents);
    m_extents = nullptr;
    if (m_links != nullptr) LINK_RemoveLinks(this, 0, 0);
    SetLinks(nullptr);
    release(m_name);
    release(m_partIds);
    setPartIdCount(0);
    if (m_constraintNode != nullptr && ENT_Hooks().freeConstraintNode != nullptr)
        ENT_Hooks().freeConstraintNode(m_constraintNode);
    m_constraintNode = nullptr;
    if (m_kernelEntity != nullptr && ENT_Hooks().freeKernelEntity != nullptr) ENT_Hooks().freeKernelEntity(this);
    if (m_snapData != nullptr && ENT_Hooks().freeSnapData != nullptr) ENT_Hooks().freeSnapData(m_snapData);
    else if (m_snapData == nullptr && ENT_Hooks().snapForget != nullptr) ENT_Hooks().snapForget(this);
    m_snapData = nullptr;
}

void EntData::freePoints()
{
    NotePointsChange();
    if (pointsInRoom()) m_defPts = nullptr;
    else release(m_defPts);
    m_numDefPts = 0;
}

void EntData::freeDisplayPoints()
{
    NotePointsChange();
    release(m_displayPts);
    m_numDisplayPts = 0;
}

long EntData::ObjectSize() { return static_cast<long>(sizeof(*this)); }

// Points.

bool EntData::CheckRange(long i) const
{
    if (m_defPts == nullptr || m_numDefPts <= 0) return false;
    if (i >= 0 && i < m_numDefPts) return true;
    MSGLOG_AddErrorMsg(i < 0 ? " index < 0 " : " index > NumDefPts ", kSource, __LINE__);
    MSGLOG_AddWarningMsg("Dangerous Memory Access.  Please notify Development", kSource, __LINE__);
    return false;
}


Pt3D* EntData::AccessPts(long i)
{
    NotePointsChange();
    if (i == 0 || i == -99) return m_defPts;
    return CheckRange(i) ? &m_defPts[i] : nullptr;
}

Pt3D& EntData::RefPts(long i)
{
    NotePointsChange();
    if (CheckRange(i)) return m_defPts[i];
    // Reset on every use, so that a write through it never reaches a later read.
    static Pt3D origin;
    origin = Pt3D();
    return origin;
}

void EntData::SetPts(long i, Pt3D p)
{
    if (!CheckRange(i)) return;
    if (std::memcmp(static_cast<const void*>(&m_defPts[i]), &p, sizeof p) == 0) return;
    NotePointsChange();
    m_defPts[i] = p;
}

void EntData::SetPts(Pt3D* array, long count)
{
    NotePointsChange();
    m_defPts = array;
    m_numDefPts = static_cast<int32_t>(count);
}

namespace {

// Gives an owned array room for `count` elements, keeping it when it is
// large enough; false (array freed, count 0) when the allocation fails.
template <typename T>
bool sizeArray(T*& array, int32_t& held, long count, const char* label)
{
    if (array != nullptr && count <= held) return true;
    release(array);
    held = 0;
    array = allocate<T>(count, label);
    return array != nullptr;
}

}  // namespace

void EntData::AssignPts(const Pt3D* points, long count)
{
    if (count < 1) {
        freePoints();
        return;
    }
    // The same points again change nothing, and keep the mark.
    if (points != nullptr && m_defPts != nullptr && count == m_numDefPts &&
        std::memcmp(static_cast<const void*>(m_defPts), points, sizeof(Pt3D) * count) == 0)
        return;
    NotePointsChange();
    if (count <= m_roomPoints && (m_defPts == nullptr || pointsInRoom())) {
        m_defPts = pointRoom();
    } else {
        // Points outgrowing the room move to the heap.
        if (pointsInRoom()) {
            m_defPts = nullptr;
            m_numDefPts = 0;
        }
        if (!sizeArray(m_defPts, m_numDefPts, count, "Ent Assign Points Malloc")) return;
    }
    m_numDefPts = static_cast<int32_t>(count);
    if (points != nullptr) std::memcpy(static_cast<void*>(m_defPts), points, sizeof(Pt3D) * count);
}

void EntData::AssignDPts(const Pt3D* points, short kind, long count)
{
    if (count < 1) {
        freeDisplayPoints();
        return;
    }
    NotePointsChange();
    if (!sizeArray(m_displayPts, m_numDisplayPts, count, "ENT_ASSIGN DPOINTS")) return;
    m_numDisplayPts = static_cast<int32_t>(count);
    m_displayPtKind = kind;
    if (points != nullptr)
        for (long i = 0; i < count; ++i) m_displayPts[i] = DPt3D(points[i]);
}

void EntData::AllocateMiscData(long size)
{
    if (size <= 0 || (m_miscData != nullptr && m_miscSize >= size)) return;
    release(m_miscData);
    m_miscData = allocate<unsigned char>(size, "ENT_ASSIGN MISCDATA");
    m_miscSize = m_miscData != nullptr ? static_cast<int32_t>(size) : 0;
}

// Resolution.

namespace {

// Display density by type and resolution level 0 to 5.
struct ResolutionRow {
    EntType type;
    short density[6];
};
constexpr ResolutionRow kResolution[] = {
    {ENT_SURFACE, {10, 2, 20, 40, 75, 40}},
    {ENT_MESH, {10, 1, 20, 50, 70, 50}},
    {ENT_SOLID, {10, 4, 30, 75, 125, 75}},
    {ENT_TEXT, {3, 3, 5, 10, 20, 15}},
    {ENT_POLYGON, {10, 15, 30, 55, 80, 55}},
    {ENT_CONIC, {10, 15, 30, 55, 80, 55}},
    {ENT_ELLIPSE, {10, 15, 30, 55, 80, 55}},
    {ENT_CIRCLE, {10, 10, 45, 80, 100, 80}},
    {ENT_SPLINE, {10, 2, 50, 105, 300, 105}},
    {ENT_FREEFORM_SURFACE, {10, 2, 30, 75, 125, 75}},
};

}  // namespace

short EntData::GetResolution()
{
    if (m_flags.type == ENT_LINE) return 2;
    const unsigned char level = m_flags.resolution;
    if (level > 5) return 0;
    for (const ResolutionRow& row : kResolution)
        if (row.type == m_flags.type) return row.density[level];
    return 0;
}

void EntData::SetResolution(unsigned char level)
{
    if (ENT_Hooks().clearFacetData != nullptr) ENT_Hooks().clearFacetData(this);
    m_flags.resolution = level <= 5 ? level : 2;
}

// Flags, layer, colour.

bool EntData::CheckFlags() const
{
    if (m_flags.shown == 0 || m_flags.deleted != 0 || m_flags.ownerKind != 0) return false;
    return layerlist == nullptr || layerlist->IsVisible(LayerId());
}

uint16_t EntData::ChangeLayer(uint16_t layer, EntData* entity)
{
    const uint16_t previous = m_flags.layerId;
    SetLayerId(layer);
    if (entity != nullptr && layerlist != nullptr && !layerlist->IsVisible(layer)) {
        if (ENT_Hooks().deselectOne != nullptr) ENT_Hooks().deselectOne(entity, 1, 1, 1);
        entity->DrawAllWindows(0);
    }
    return previous;
}

EntType EntData::ClassType() const
{
    switch (m_flags.type) {
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE:
        return static_cast<EntType>(1);
    default:
        return m_flags.type;
    }
}

RGB8 EntData::Color() const
{
    RGB8 colour;
    if (layerlist != nullptr && layerlist->IsUseColor(m_flags.layerId) &&
        layerlist->GetColor(m_flags.layerId, colour))
        return colour;
    return m_flags.pen.GetRGB();
}

void EntData::Color(const RGB8& colour) { m_flags.pen.SetRGB(colour); }

void EntData::Color(short r, short g, short b)
{
    Color(RGB8{static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF), static_cast<uint8_t>(b & 0xFF)});
}

short EntData::ApplyInverseScale(double a, double b)
{
    double ratio = 1.0;
    if (!ENTU_CalcScaleRatio(ratio, a, b)) return 0;
    m_flags.pen.SetScale(static_cast<float>(m_flags.pen.GetScale() * ratio));
    return 0;
}

// Geometry changes.

void EntData::Modify(short kind, Matrix4 m, Pt3D*)
{
    if (m_numPartIds == 0 || m_numDefPts == 0 || m_defPts == nullptr) kind = 2;
    // The points are written in place below.
    NotePointsChange();
    if (kind == 1) {
        const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
        for (long i = 0; i < m_numPartIds; ++i) {
            const long id = m_partIds[i].id;
            if (id >= 0 && id < m_numDefPts) m_defPts[id] = m_defPts[id] + step;
        }
    } else if ((kind == 2 || kind == 3) && m_defPts != nullptr) {
        MAT_MultPts(m_numDefPts, m_defPts, m);
    }
    Regen();
    if (kind != 3) LINK_SetRegenDue(0, this);
}

short EntData::RemoveLinks(short saveUndo, short makePlain)
{
    // Keep the membership of drawing views across the removal.
    EntData* viewParent = nullptr;
    std::vector<EntData*> viewChildren;
    if (m_flags.owningViewId != 0) {
        if (!LINK_GetPLink(m_links, LINK_AUXVIEW_VIEWDEPEND, 1, &viewParent))
            LINK_GetPLink(m_links, LINK_AUXVIEW_CHILD, 1, &viewParent);
        EntData* child = nullptr;
        for (long n = 1; LINK_GetCLink(m_links, LINK_ALL, n, &child); ++n)
            if (child != nullptr && child->m_flags.owningViewId != 0) viewChildren.push_back(child);
    }
    LINK_RemoveLinks(this, saveUndo, makePlain);
    if (viewParent != nullptr) {
        LINK_AddPCLink(viewParent, this, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
        for (EntData* child : viewChildren) LINK_AddPCLink(viewParent, child, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    }
    return 1;
}

// Names.

char* EntData::SetName(const char* name)
{
    release(m_name);
    if (name == nullptr || name[0] == 0 || std::strcmp(name, " ") == 0) return nullptr;
    const size_t length = std::strlen(name);
    m_name = allocate<char>(static_cast<long>(length + 1), nullptr);
    if (m_name != nullptr) std::memcpy(m_name, name, length + 1);
    return m_name;
}

char* EntData::GetName(char* buffer, short length)
{
    if (buffer != nullptr && length > 0) {
        if (m_name != nullptr && m_name[0] != 0) {
            std::strncpy(buffer, m_name, static_cast<size_t>(length));
            buffer[length - 1] = 0;
            return buffer;
        }
        return GetSubName(buffer, length, 1);
    }
    if (m_name != nullptr) return m_name;
    return GetSubName(buffer, length, 1);
}

char* EntData::GetSubName(char* buffer, short length, short withId)
{
    return ENTU_TypeToStr(static_cast<short>(m_flags.type), m_flags.subType, buffer, length,
                          withId ? m_flags.id : 0);
}

// Selected part ids.

namespace {
// How many objects hold picked part ids, over every document.
std::atomic<long> gObjectsHoldingPartIds{0};
}  // namespace

bool ENT_AnyHoldsPartIds() { return gObjectsHoldingPartIds.load(std::memory_order_relaxed) != 0; }

void EntData::setPartIdCount(int32_t count)
{
    if ((m_numPartIds > 0) != (count > 0))
        gObjectsHoldingPartIds.fetch_add(count > 0 ? 1 : -1, std::memory_order_relaxed);
    m_numPartIds = count;
}

void EntData::SetSelectPIds(long count, const long* ids, short kind)
{
    release(m_partIds);
    setPartIdCount(0);
    if (count <= 0 || ids == nullptr) return;
    m_partIds = allocate<SelectedPartId>(count, nullptr);
    if (m_partIds == nullptr) return;
    for (long i = 0; i < count; ++i) m_partIds[i] = SelectedPartId{static_cast<int32_t>(ids[i]), kind};
    setPartIdCount(static_cast<int32_t>(count));
}

void EntData::AddSelectPId(long id, short kind)
{
    for (long i = 0; i < m_numPartIds; ++i)
        if (m_partIds[i].id == id && m_partIds[i].kind == kind) return;
    auto* grown = static_cast<SelectedPartId*>(SafeRealloc(
        reinterpret_cast<long*>(m_partIds), static_cast<long>(sizeof(SelectedPartId)) * (m_numPartIds + 1), kTag));
    if (grown == nullptr) return;
    m_partIds = grown;
    m_partIds[m_numPartIds] = SelectedPartId{static_cast<int32_t>(id), kind};
    setPartIdCount(m_numPartIds + 1);
}

void EntData::RemoveSelectPId(long id, short kind)
{
    for (long i = 0; i < m_numPartIds; ++i) {
        if (m_partIds[i].id != id || m_partIds[i].kind != kind) continue;
        for (long j = i + 1; j < m_numPartIds; ++j) m_partIds[j - 1] = m_partIds[j];
        setPartIdCount(m_numPartIds - 1);
        if (m_numPartIds == 0) release(m_partIds);
        return;
    }
}

// The entity header.

short EntData::HeaderVersionForLevel(short level)
{
    if (level < 0 || level >= 9) return 6;
    if (level <= 1) return 2;
    return level <= 5 ? 3 : 4;
}

short EntData::WriteHeader(FileStream file, char kind, short level)
{
    WriteBinaryHeader(file, kind, level);
    return WriteOther(file, kind, level);
}

short EntData::ReadHeader(FileStream file, char kind)
{
    if (ReadBinaryHeader(file, kind) == 0) return ENT_IO_FAILED;
    return ReadOther(file, kind);
}

short EntData::WriteOther(FileStream, char, short) { return ENT_IO_DONE; }

short EntData::ReadOther(FileStream, char kind) { return kind == 4 ? ENT_IO_SKIPPED : ENT_IO_DONE; }

namespace {

// The fields of a binary record stored straight into the stream's buffer,
// for a record the buffer's room is known to hold whole: no field asks
// whether it still fits, and the write position goes back to the stream
// when the record ends.
class WholeRecordOut : public FILEIO_BinaryFields<WholeRecordOut> {
public:
    WholeRecordOut(FileStream file, char* at) : m_file(file), m_at(at) {}
    ~WholeRecordOut() { fileio_GiveBackRoom(m_file, m_at); }
    WholeRecordOut(const WholeRecordOut&) = delete;
    WholeRecordOut& operator=(const WholeRecordOut&) = delete;

private:
    friend class FILEIO_BinaryFields<WholeRecordOut>;
    template <int Bytes>
    __attribute__((always_inline)) void put(uint64_t x)
    {
        fileio_StoreBigEndian<Bytes>(m_at, x);
        m_at += Bytes;
    }
    FileStream m_file;
    char* m_at;
};

// The most bytes of a binary header record but for its points and misc
// data (83 now), with room to spare.
constexpr long kHeaderFieldBytes = 128;

}  // namespace

short EntData::WriteBinaryHeader(FileStream file, char kind, short level)
{
    if (file == nullptr) return 0;
    const short version = HeaderVersionForLevel(level);
    // Negative levels are the newest format: none of the adjustments for
    // older readers apply.
    const short age = level < 0 ? SHRT_MAX : level;
    const EntType savedType = m_flags.type;
    const unsigned char savedSubType = m_flags.subType;

    long count = GetNumDefPts();
    if (savedType == ENT_SURFACE && savedSubType == 10 && age <= 8) count = 1;
    if (savedType == ENT_PICTURE && age <= 7) count = 2;
    if (savedType == ENT_LINE && savedSubType == 7) {
        if (version == 6) count = 3;
        else m_flags.subType = 1;
    }
    if (savedType == ENT_GENERIC) {
        if (auto* generic = dynamic_cast<GenericClass*>(this))
            m_flags.type = static_cast<EntType>(generic->HeldType());
    }

    const long miscSize = m_miscData != nullptr ? m_miscSize : 0;
    const short nameLength = m_name != nullptr ? static_cast<short>(std::strlen(m_name) + 1) : 0;
    CurveRecordExtras* curve = version >= 3 && ClassType() == 1 ? CurveExtras() : nullptr;
    // The whole list inline, so that the binary sink's write position stays
    // in a register (a call that takes the sink would keep it in memory,
    // reloaded after every byte stored). The name and a curve's fields lie
    // between the head's fields and the tail's.
    const auto head = [&](auto& out) __attribute__((always_inline)) {
        out.Short(version);
        out.Long(count);
        out.Long(miscSize);
        out.Short(m_displayPtKind);
        m_flags.PutFields(out, level);
        m_flags.type = savedType;
        m_flags.subType = savedSubType;
        for (long i = 0; i < count; ++i) GetPts(i).PutFields(out);
        for (long i = 0; i < miscSize; ++i) out.Char(static_cast<char>(m_miscData[i]));
        out.Pointer(0);
        out.Pointer(0);
        out.Short(nameLength);
    };
    const auto tail = [&](auto& out) __attribute__((always_inline)) {
        if (version >= 4) out.Char(static_cast<char>(m_transparent));
        if (version >= 6) out.Float(static_cast<float>(m_creationBuild));
    };
    // A binary record without a name or curve fields that the stream's
    // buffer holds whole is stored in one run.
    if (fileio_IsBinaryKind(kind) && nameLength == 0 && curve == nullptr) {
        const fileio_BufferRoom room = fileio_TakeRoom(file);
        const long points = count > 0 ? count : 0;
        if (room.at != nullptr && room.end - room.at >= kHeaderFieldBytes + 24 * points + miscSize) {
            WholeRecordOut out(file, room.at);
            head(out);
            tail(out);
            return 1;
        }
    }
    FILEIO_WriteFields(file, kind, [&](auto& out) __attribute__((always_inline)) {
        head(out);
        // The name and a curve's fields are written by writers of their
        // own, between this sink's fields.
        if (nameLength > 0 || curve != nullptr) {
            out.Settle();
            if (nameLength > 0) FILEIO_write_string(file, kind, m_name, nameLength);
            if (curve != nullptr) curve->WriteOtherCurve(file, kind, level);
        }
        tail(out);
    });
    return 1;
}

short EntData::ReadBinaryHeader(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return 0;

    const short version = FILEIO_read_short(file, kind);
    if (version < 1 || version > 6) {
        ENT_ReadError("Incorrect version of ReadBinaryHeader()", nullptr, -1);
        return 0;
    }
    const long count = FILEIO_read_long(file, kind);
    const long miscSize = FILEIO_read_long(file, kind);
    m_displayPtKind = FILEIO_read_short(file, kind);
    // Asked once: every later count must fit in what is left now.
    const long left = FILEIO_BytesLeft(file);
    if (!countFits(left, count, pointBytes(kind)) || !countFits(left, miscSize, charBytes(kind))) {
        logReadError("Entity header: damaged point or data count");
        return 0;
    }
    // The reader fills a fresh entity: whatever it held goes.
    freeDisplayPoints();
    release(m_miscData);
    m_miscSize = 0;
    if (m_snapData != nullptr && ENT_Hooks().freeSnapData != nullptr) ENT_Hooks().freeSnapData(m_snapData);
    m_snapData = nullptr;
    // A fresh entity has no chain: telling the link caches of a change that
    // is none would have every reader thread write one shared counter.
    if (m_links != nullptr) {
        LINK_RemoveLinks(this, 0, 0);
        SetLinks(nullptr);
    }
    AssignPts(nullptr, count);

    if (!m_flags.Read(file, kind)) {
        logReadError("Entity header: damaged flags record");
        return 0;
    }
    // The record brings a layer, deleted state and owner kind of its own
    // (told when the calling thread keeps a record read aside).
    if (ENT_AsideRead& aside = ENT_Aside(); aside.active) ++aside.standingsNoted;
    else StandingChanged();
    if (ENT_StreamEnded(file)) return 0;
    if (GetNumDefPts() > 0) {
        if (m_defPts == nullptr) return 0;
        FILEIO_Reader in(file, kind);
        for (long i = 0; i < m_numDefPts; ++i) {
            Pt3D& p = m_defPts[i];
            p.x = in.Double();
            p.y = in.Double();
            p.z = in.Double();
        }
    }
    if (miscSize > 0) {
        AllocateMiscData(miscSize);
        if (m_miscData == nullptr) return 0;
        FILEIO_Reader in(file, kind);
        for (long i = 0; i < miscSize; ++i) m_miscData[i] = static_cast<unsigned char>(in.Char());
    }
    if (ENT_StreamEnded(file)) return cutShort();
    FILEIO_read_pointer(file, kind);
    FILEIO_read_pointer(file, kind);
    if (version >= 2) {
        if (ENT_StreamEnded(file)) return cutShort();
        const short nameLength = FILEIO_read_short(file, kind);
        release(m_name);
        m_creationBuild = ENT_State().fileBuild;
        if (nameLength < 0 || !countFits(left, nameLength, 1)) {
            logReadError("Entity header: damaged name length");
            return 0;
        }
        if (nameLength > 0) {
            if (ENT_StreamEnded(file)) return cutShort();
            m_name = allocate<char>(nameLength + 1, nullptr);
            // Without room for the name the rest cannot be found.
            if (m_name == nullptr) return 0;
            FILEIO_read_string(file, kind, m_name, nameLength);
            m_name[nameLength] = 0;
        }
    }
    if (version >= 3 && ClassType() == 1) {
        if (ENT_StreamEnded(file)) return cutShort();
        if (auto* curve = CurveExtras()) curve->ReadOtherCurve(file, kind);
    }
    if (version >= 4 && ENT_StreamEnded(file)) return cutShort();
    if (version >= 4) m_transparent = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    if (version >= 6) {
        if (ENT_StreamEnded(file)) return cutShort();
        m_creationBuild = FILEIO_read_float(file, kind);
    }
    if (ENT_ReadFellShort(file, kind)) return cutShort();
    return 1;
}

// The generic entity.

GenericClass::~GenericClass()
{
    SafeFree(reinterpret_cast<long*>(m_rawData));
    m_rawData = nullptr;
}

short GenericClass::WriteOther(FileStream file, char kind, short)
{
    FILEIO_write_long(file, kind, m_rawSize + 4);
    if (m_rawSize > 0 && m_rawData != nullptr) FILEIO_write_rawdata(file, kind, m_rawData, m_rawSize);
    return ENT_IO_DONE;
}

short GenericClass::ReadOther(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    m_heldType = static_cast<unsigned char>(m_flags.type);
    m_wasGeneric = m_heldType == ENT_GENERIC ? 1 : 0;
    m_flags.type = ENT_GENERIC;
    if (ENT_StreamEnded(file)) return ENT_IO_FAILED;
    const long stored = FILEIO_read_long(file, kind);
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (stored == 0) return ENT_IO_DONE;
    // The stored size counts its own four bytes.
    const long size = stored - 4;
    if (size < 0 || !countFits(FILEIO_BytesLeft(file), size, isBinaryKind(kind) ? 1 : 2)) {
        ENT_ReadError("Generic entity: damaged data size", kSource, -1);
        return ENT_IO_FAILED;
    }
    SafeFree(reinterpret_cast<long*>(m_rawData));
    m_rawData = nullptr;
    m_rawSize = 0;
    if (size == 0) return ENT_IO_DONE;
    m_rawData = static_cast<unsigned char*>(SafeMalloc(size, 12345));
    if (m_rawData == nullptr) return ENT_IO_FAILED;
    if (FILEIO_read_rawdata(file, kind, m_rawData, size) != size || ENT_ReadFellShort(file, kind)) {
        ENT_ReadError("Generic entity: data cut short", kSource, -1);
        SafeFree(reinterpret_cast<long*>(m_rawData));
        m_rawData = nullptr;
        return ENT_IO_FAILED;
    }
    m_rawSize = static_cast<int32_t>(size);
    return ENT_IO_DONE;
}

// The kept end of the link chain.

namespace {
// Edits come from any thread that builds entities. The count moves only when
// it was read since it last moved: a run of edits that no one reads between
// (a sheet ties thousands of entities to its views) moves it once, and each
// edit after the first costs a plain read rather than a locked add.
std::atomic<uint64_t> gLinksEpoch{1};
std::atomic<bool> gLinksEpochRead{true};
}  // namespace

void ENT_LinksEdited()
{
    if (gLinksEpochRead.load(std::memory_order_relaxed) && gLinksEpochRead.exchange(false, std::memory_order_acq_rel))
        gLinksEpoch.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t ENT_LinksEpoch()
{
    // The count is taken before it is marked read, so that every edit made
    // after the mark moves it for the next reader. (An edit notes itself
    // before it changes a chain, and what is gathered is gathered after this
    // returns.)
    const uint64_t epoch = gLinksEpoch.load(std::memory_order_acquire);
    gLinksEpochRead.store(true, std::memory_order_release);
    return epoch;
}

void EntData::AppendLink(SmartStruct* rec)
{
    ENT_LinksEdited();
    rec->next = nullptr;
    if (m_links == nullptr) {
        m_links = rec;
    } else {
        if (m_linksTail == nullptr || m_linksTail->next != nullptr) {
            m_linksTail = m_links;
            while (m_linksTail->next != nullptr) m_linksTail = m_linksTail->next;
        }
        m_linksTail->next = rec;
    }
    m_linksTail = rec;
    if (m_linksLargestOrder != kLinkOrderUnknown && rec->order > m_linksLargestOrder)
        m_linksLargestOrder = rec->order;
}

void EntData::UnlinkLink(SmartStruct* prev, SmartStruct* rec)
{
    ENT_LinksEdited();
    if (prev == nullptr) m_links = rec->next;
    else prev->next = rec->next;
    if (m_linksTail == rec) m_linksTail = prev;
    if (m_linksLargestOrder != kLinkOrderUnknown && rec->order >= m_linksLargestOrder)
        m_linksLargestOrder = kLinkOrderUnknown;
    rec->next = nullptr;
}

int EntData::LargestLinkOrder() const
{
    if (m_linksLargestOrder == kLinkOrderUnknown) {
        int largest = -1;
        for (const SmartStruct* r = m_links; r != nullptr; r = r->next)
            if (r->order > largest) largest = r->order;
        m_linksLargestOrder = largest;
    }
    return m_linksLargestOrder;
}
