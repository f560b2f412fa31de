// EntData: the base of every object a document stores. It holds the defining
// points, the flag block with type, id, layer and pen, the cached display
// points and extents, a block of class data, the name, the link chain and the
// selected part ids, and declares the virtual operations through which the
// rest of the program treats entities alike. Entities belong to an entity
// list. Also the status codes of entity input and output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/core/entity_flags.h"
#include "entities/core/pen.h"
#include "entities/core/shape_mark.h"

struct SmartStruct;
struct SelectStruct;
struct SelectInfoStruct;
class FaceListClass;
class DCMGEIClass;
class ENTITY;

// Results of entity input and output.
enum : short {
    ENT_IO_SKIPPED = 100,
    ENT_IO_DONE = 101,
    ENT_IO_FAILED = 102,
};

// The modelling build that makes new entities, stored as their creation build.
inline constexpr double ModelingVersion = 87.7;

// Undo action and flag kinds, as the undo list numbers them.
using UndoActionType = short;
using UndoFlagType = short;

// The model, view and window boxes of an entity. An empty box holds 1e12 in
// its minimum and -1e12 in its maximum.
struct EntExtents {
    Pt3D modelMin;
    Pt3D modelMax;
    Pt3D viewMin;
    Pt3D viewMax;
    int16_t winMinX = 0;
    int16_t winMinY = 0;
    int16_t winMaxX = 0;
    int16_t winMaxY = 0;
};

// One selected part: a vertex, edge or face id and its kind (1 points).
struct SelectedPartId {
    int32_t id;
    int16_t kind;
};

// Curves add the extras that follow the name in every curve's header.
class CurveRecordExtras {
public:
    virtual ~CurveRecordExtras() = default;
    virtual short WriteOtherCurve(FileStream file, char kind, short level) = 0;
    virtual short ReadOtherCurve(FileStream file, char kind) = 0;
};

class EntData;
// An entity's layer, deleted state or owner kind changed: every list that
// holds it takes its standing again before its standings are next read.
// Cheap: the entity is only noted (entity_list.cpp).
void ENT_StandingChanged(const EntData* entity);
// A count that moves at an edit of any entity's link chain (a record added,
// taken out, pointed at another partner or rewritten, a chain installed)
// made after the count was last read: what is gathered from chains holds
// while it stays.
void ENT_LinksEdited();
uint64_t ENT_LinksEpoch();
// An entity's id changed from `oldId`: every list that holds it indexes it
// under the new one at once (entity_list.cpp). EntData::SetId calls it.
void ENT_IdChanged(EntData* entity, int32_t oldId);
// Whether any object of any document holds picked part ids: a walk that
// looks for picked parts needs to read no object's ids while none does.
bool ENT_AnyHoldsPartIds();

class EntData {
public:
    EntData();
    // Entities are duplicated through the Copy operations, never by copying.
    EntData(const EntData&);
    EntData& operator=(const EntData&) = delete;

    virtual ~EntData();

    // Entities come from slabs of their own (entity_memory.h): one made
    // after another lies after it, and its first cache line holds what
    // walks of the whole document read.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void operator delete(void*, void*) noexcept {}
    // The block of operator new for an object of `size` bytes, grown so
    // that at least `points` defining points fit behind the object (null
    // when no memory is left). A class whose entities always hold a few
    // points asks for them in its own operator new: they then share the
    // entity's block instead of taking a heap block of their own, which
    // every read of them would have to reach through the entity first.
    static void* AllocateWithRoom(std::size_t size, std::size_t points) noexcept;

    virtual bool Is3D() const { return true; }
    virtual long GetNumDefPts() const { return m_numDefPts; }
    virtual long ObjectSize();
    virtual long MiscSize() { return 0; }
    virtual short WriteHeader(FileStream file, char kind, short level);
    virtual short ReadHeader(FileStream file, char kind);
    virtual short WriteOther(FileStream file, char kind, short level);
    virtual short ReadOther(FileStream file, char kind);
    // The curve extras of the record header: null but for curves. A virtual
    // answer, since a cross cast per entity costs more than the header's writes.
    virtual CurveRecordExtras* CurveExtras() { return nullptr; }
    virtual void backup_restore(bool save);
    virtual void AnalyseCPforSO();
    virtual void Undo(UndoActionType, UndoFlagType) {}
    virtual short GetResolution();
    virtual void SetResolution(unsigned char level);
    virtual void CalcDisplayPts(short, double) {}
    virtual void AllocateMiscData(long size);
    virtual bool CheckFlags() const;
    virtual void CalcExtents(short how);
    // Whether CalcExtents makes the view box the model box seen in the
    // current view; false for an entity that takes its view box from
    // elsewhere (its curves, another view).
    virtual bool ViewBoxIsModelBoxSeen() const { return true; }
    virtual void GetExtents(short kind, Pt3D* min, Pt3D* max);
    virtual void Modify(short kind, Matrix4 m, Pt3D* points);
    virtual EntData* Copy(const Matrix4&) { return nullptr; }
    virtual short Copy(EntData*) { return 0; }
    virtual short EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info);
    virtual short CursorSelect(short x, short y, short size);
    virtual uint16_t LayerId() const { return m_flags.layerId; }
    virtual uint16_t ChangeLayer(uint16_t layer, EntData* entity);
    virtual void Hilite(short kind, short mode);
    virtual short Regen();
    virtual EntType ClassType() const;
    virtual void DrawAllWindows(short mode);
    virtual void Draw(short mode);
    virtual char* SetName(const char* name);
    virtual char* GetName(char* buffer, short length);
    virtual char* SetPartName(const char* name) { return SetName(name); }
    virtual char* GetPartName(char* buffer, short length) { return GetName(buffer, length); }
    virtual char* GetSubName(char* buffer, short length, short withId);
    virtual void SetSelectPIds(long count, const long* ids, short kind);
    virtual void AddSelectPId(long id, short kind);
    virtual void RemoveSelectPId(long id, short kind);
    virtual short RemoveLinks(short saveUndo, short makePlain);
    virtual RGB8 Color() const;
    virtual void Color(const RGB8& colour);
    virtual void Color(short r, short g, short b);
    virtual void ChangeDirection() {}
    virtual short ApplyInverseScale(double a, double b);
    virtual short Scale(int) { return 1; }
    virtual void setSectionColor(int, const RGB8&) {}
    virtual FaceListClass* GetFaceList() { return nullptr; }
    virtual short getCursor() { return 20; }
    // Slots that the entity kinds above this folder fill, through which the
    // geometry utilities read entities of any kind.
    // Curves: the point (and the tangent, when asked) at parameter t; mode 1
    // runs t from 0 to 1 over the whole curve. 0 when the entity has no such
    // point (the base: not a curve).
    virtual short CalcOnePoint(short, double, Pt3D*, Pt3D*) { return 0; }
    // The plane of a planar entity: its normal and, when asked, a point on
    // it. Curves give their curve plane, polygons their plane, texts and
    // sketches the normal they store, free-form surfaces the normal at their
    // middle or else the one they store. 0 when the entity has none (the
    // base).
    virtual short GetPlane(Pt3D*, Pt3D*) { return 0; }
    // Whether the entity's kernel body goes into documents: a solid that
    // rebuilds its body from its parameters leaves it out; every other
    // entity keeps what it has (the base).
    virtual short SaveACISData() const { return 1; }

    // The layer, the deleted state and the owner kind of an entity that may
    // be listed change through these (or ChangeLayer), so that the lists'
    // standings (EntListClass::Standings) stay exact; code that writes the
    // fields directly (reading a flag record, restoring saved flags) calls
    // StandingChanged after.
    void SetLayerId(uint16_t layer)
    {
        m_flags.layerId = layer;
        StandingChanged();
    }
    void SetDeleted(unsigned char state)
    {
        m_flags.deleted = state;
        StandingChanged();
    }
    void SetOwnerKind(unsigned char kind)
    {
        m_flags.ownerKind = kind;
        StandingChanged();
    }
    void StandingChanged() const { ENT_StandingChanged(this); }

    // The id changes only through these, which tell the lists that hold
    // the entity (a new entity's flags and a record read into a fresh one
    // aside): a search by id trusts its index. SetFlags replaces the whole
    // block; a listed entity's new standing is reported as above.
    void SetId(int32_t id)
    {
        const int32_t old = m_flags.id;
        if (id == old) return;
        m_flags.setId(id);
        ENT_IdChanged(this, old);
    }
    void SetFlags(const FlagData& flags)
    {
        const int32_t old = m_flags.id;
        m_flags = flags;
        if (m_flags.id != old) ENT_IdChanged(this, old);
    }

    // Defining points.
    bool AllocatedPts() const { return m_defPts != nullptr; }
    bool CheckRange(long i) const;
    Pt3D GetPts(long i) const
    {
        if (m_defPts != nullptr && i >= 0 && i < m_numDefPts) return m_defPts[i];
        // Out of range: CheckRange logs it.
        CheckRange(i);
        return Pt3D();
    }
    // Point i; the array itself (possibly null) for 0 and -99. A write
    // access: the points' mark changes.
    Pt3D* AccessPts(long i);
    // The array itself (possibly null), to read.
    const Pt3D* ReadPts() const { return m_defPts; }
    // Point i; out of range, a scratch origin whose changes no later read sees.
    Pt3D& RefPts(long i);
    void SetPts(long i, Pt3D p);
    // Adopts an array from SafeMalloc as it is; the old one is not freed.
    void SetPts(Pt3D* array, long count);
    void AssignPts(const Pt3D* points, long count);
    void AssignDPts(const Pt3D* points, short kind, long count);

    // Display points.
    long NumDisplayPts() const { return m_numDisplayPts; }
    short DisplayPtKind() const { return m_displayPtKind; }
    const DPt3D* DisplayPts() const { return m_displayPts; }
    // The display-point buffer and its size in points, for the display's
    // cached polylines (DSP_AddMultiList), which grow it in place. Both
    // count as writes of the points.
    DPt3D*& DisplayPtsBuffer()
    {
        NotePointsChange();
        return m_displayPts;
    }
    int32_t& DisplayPtsCapacity()
    {
        NotePointsChange();
        return m_numDisplayPts;
    }

    // The mark of the points (shape_mark.h): every access that can write
    // the defining or display points takes a new one, except AssignPts and
    // SetPts given the points already held. Code of a class that writes the
    // arrays directly calls NotePointsChange.
    uint64_t PointsMark() const { return m_pointsMark; }
    void NotePointsChange() { m_pointsMark = ENT_NextShapeMark(); }

    // Class data bytes.
    long MiscDataSize() const { return m_miscSize; }
    unsigned char* MiscData() { return m_miscData; }

    // Selected part ids.
    long SelectPIdCount() const { return m_numPartIds; }
    const SelectedPartId* SelectPIds() const { return m_partIds; }

    const EntExtents* Extents() const { return m_extents; }
    SmartStruct* Links() const { return m_links; }
    // Installs a chain head; the link engine owns the chain.
    void SetLinks(SmartStruct* head)
    {
        m_links = head;
        LinksChanged();
    }
    // The link engine keeps the chain's last record and its largest order,
    // so that adding a link costs the same whatever the chain's length.
    // Appends a record at the end of the chain.
    void AppendLink(SmartStruct* rec);
    // Unlinks `rec`, whose predecessor in the chain is `prev` (null for the
    // head); the record itself is left to the caller.
    void UnlinkLink(SmartStruct* prev, SmartStruct* rec);
    // The largest order of the chain's records; -1 for an empty chain.
    int LargestLinkOrder() const;
    // Every change of the chain made in place other than through the three
    // above (records relinked, orders rewritten) ends with this.
    void LinksChanged() const
    {
        m_linksTail = nullptr;
        m_linksLargestOrder = kLinkOrderUnknown;
        ENT_LinksEdited();
    }
    const char* StoredName() const { return m_name; }

    // The entity header of the file forms.
    static short HeaderVersionForLevel(short level);
    short WriteBinaryHeader(FileStream file, char kind, short level);
    short ReadBinaryHeader(FileStream file, char kind);

    // Erases the entity by invalidating its window box grown by its pen.
    void EraseExtents();

    // The link chain, its kept end and the extents come before the flags,
    // so that what walks of groups, links and layers read of an entity (the
    // table pointer, these and the flags up to the owning view) lies in its
    // first 64 bytes, one cache line as entities are allocated.
protected:
    SmartStruct* m_links = nullptr;
    // The chain's kept end and largest order; null and unknown until asked.
    static constexpr int32_t kLinkOrderUnknown = INT32_MIN;
    mutable SmartStruct* m_linksTail = nullptr;
    EntExtents* m_extents = nullptr;
    mutable int32_t m_linksLargestOrder = kLinkOrderUnknown;

public:
    FlagData m_flags;

    // Then what the base extents and drawing read (the second line).
protected:
    Pt3D* m_defPts = nullptr;
    int32_t m_numDefPts = 0;
    int32_t m_numDisplayPts = 0;
    DPt3D* m_displayPts = nullptr;
    int16_t m_displayPtKind = 0;

private:
    // How many list elements hold the entity, counted by the lists as they
    // index it and take it out (a count that would overflow stays at its
    // top; a list freed whole reads none of its entities and leaves their
    // counts high): 0 only while no list holds it, so that a change of id
    // of an entity no list holds (a copy, a record read) asks no list. In
    // the spare bytes after the display points' kind: the entity does not
    // grow.
    uint16_t m_listElements = 0;
    friend class EntListClass;
    friend void ENT_IdChanged(EntData* entity, int32_t oldId);

public:
    uint32_t m_workWord = 0;
    int32_t m_fileId = 0;
    unsigned char m_transparent = 0;

private:
    // The entity's block from operator new has room behind the object (the
    // block is rounded up to the cache line): up to m_roomPoints defining
    // points lie there, from m_roomAt bytes past `this`, instead of in a
    // heap block of their own (a line's two, in the same block as the line).
    // 0 when the entity was made elsewhere.
    uint8_t m_roomPoints = 0;
    uint16_t m_roomAt = 0;
    Pt3D* pointRoom() { return reinterpret_cast<Pt3D*>(reinterpret_cast<unsigned char*>(this) + m_roomAt); }
    bool pointsInRoom() const
    {
        return m_roomPoints != 0 &&
               reinterpret_cast<const unsigned char*>(m_defPts) == reinterpret_cast<const unsigned char*>(this) + m_roomAt;
    }
    void takeRoom();

public:
    double m_creationBuild = ModelingVersion;
    void* m_snapData = nullptr;
    DCMGEIClass* m_constraintNode = nullptr;

    // Whether the entity holds a kernel body or edge now, without making
    // one: GEI_GetEntity is the way to it.
    bool HoldsKernelEntity() const { return m_kernelEntity != nullptr; }

private:
    // The entity's kernel body or edge, kept and owned by the kernel bridge
    // and read only there (EntKernelSlot): everything else asks
    // GEI_GetEntity, which first makes an edge left due. A duplicate starts
    // without one.
    friend struct EntKernelSlot;
    ENTITY* m_kernelEntity = nullptr;
    // A curve regenerated without an edge whose edge is made when it is
    // first asked for (GEI_CurveRegen).
    bool m_kernelEntityDue = false;

public:
    // Set once a selection table has held a record of the entity, and never
    // cleared: an entity no table ever held (a copy just made, the
    // clipboard's) is not looked for in the table as it is selected or
    // destroyed. In the spare bytes after the flag above.
    mutable bool m_selectionHeld = false;

protected:
    void freePoints();
    void freeDisplayPoints();

    int32_t m_miscSize = 0;
    unsigned char* m_miscData = nullptr;
    char* m_name = nullptr;
    int32_t m_numPartIds = 0;
    SelectedPartId* m_partIds = nullptr;

private:
    uint64_t m_pointsMark = ENT_NextShapeMark();
    // Every change of the part-id count goes through here, which keeps the
    // count of objects holding part ids (ENT_AnyHoldsPartIds).
    void setPartIdCount(int32_t count);
};

// GenericClass keeps an entity of a kind the program does not model as raw
// bytes and writes it back under the type the file gave it.
class GenericClass : public EntData {
public:
    GenericClass() = default;
    ~GenericClass() override;

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    short Regen() override { return 1; }
    void Draw(short) override {}
    short EntSelect(const SelectStruct&, double*, SelectInfoStruct*) override { return 0; }

    int32_t RawSize() const { return m_rawSize; }
    const unsigned char* RawData() const { return m_rawData; }
    unsigned char HeldType() const { return m_heldType; }
    bool WasGeneric() const { return m_wasGeneric != 0; }

private:
    int32_t m_rawSize = 0;
    unsigned char* m_rawData = nullptr;
    unsigned char m_heldType = 0;
    unsigned char m_wasGeneric = 0;
};
