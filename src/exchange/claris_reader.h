// The Claris CAD reader: the file read whole and decoded, and its layers'
// object streams parsed into a tree of intermediate records in inches (y
// up), each with its layer number, colour index and pen width, groups
// holding their members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "exchange/claris_format.h"

namespace ClarisCad {

// The reader's growable list: the program's own list of pointers or of
// fixed-size copies, which never owns what its pointers point to.
using QList = ::qozList;

enum RecordKind : int {
    kEntLine = 1,
    kEntRect = 2,
    kEntText = 3,
    kEntGroup = 4,
    kEntOval = 5,
    kEntPoint = 6,
    kEntArc = 7,
    kEntPoly = 8,
    kEntFree = 9,
    kEntRoundRect = 10,
};

// The fields every record has.
class EntBase {
public:
    explicit EntBase(int k = 0) : kind(k) {}
    virtual ~EntBase() = default;
    // A drawing's records come and go by the thousand: they take their
    // blocks from the entities' slabs, a parse's worth at a time.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
    // Copies all but the kind and the colour index.
    virtual void Copy(const EntBase* other);
    // Fills the fields from the object header: dash, layer, fill, colour,
    // the full pen width in points and the lock.
    void Assign(const DPObj& obj, int layerNumber, double penWidthPoints);

    int kind = 0;
    int16_t layer = 0;
    bool arrowStart = false;
    bool arrowEnd = false;
    int16_t arrowKind = 0;
    float arrowSize = 0;
    bool dashed = false;
    int16_t dashIndex = 0;
    int16_t fillPattern = 0;
    int16_t colourIndex = 0;
    float penWidth = 0;  // points; 0 the thinnest line
    bool locked = false;
};

class EntLine : public EntBase {
public:
    EntLine() : EntBase(kEntLine) {}
    Pt3D start, end;
};

class EntPoint : public EntBase {
public:
    EntPoint() : EntBase(kEntPoint) {}
    Pt3D position;
};

class EntArc : public EntBase {
public:
    EntArc() : EntBase(kEntArc) {}
    Pt3D centre, start, end;
    double startAngle = 0;  // degrees, counter-clockwise from +x
    double endAngle = 0;
    double sweep = 0;
    double radiusH = 0;
    double radiusV = 0;
    double rotation = 0;  // kept, not applied
};

class EntRect : public EntBase {
public:
    EntRect() : EntBase(kEntRect) {}
    EntLine sides[4];
};

class EntRoundRect : public EntBase {
public:
    EntRoundRect() : EntBase(kEntRoundRect) {}
    EntLine sides[4];
    EntArc arcs[4];
    bool hasArcs = true;  // a rotated one's corners are not in the file
    double radius = 0;
};

class EntOval : public EntBase {
public:
    EntOval() : EntBase(kEntOval) {}
    Pt3D centre;
    double radiusH = 0;
    double radiusV = 0;
};

class EntText : public EntBase {
public:
    EntText() : EntBase(kEntText) {}
    double left = 0, top = 0, right = 0, bottom = 0;
    double extra[2] = {0, 0};
    std::string text;
    double angle = 0;  // degrees
    int16_t values[5] = {0, 0, 0, 0, 0};
    int16_t font = 0, size = 0, face = 0;
    int16_t Just() const { return values[1]; }
};

// A record that owns the records a QList of pointers names.
class OwningList : public QList {
public:
    // Grows by doubling: a layer may hold a hundred thousand objects.
    OwningList() { SetIncr(-1); }
    OwningList(const OwningList&) = delete;
    OwningList& operator=(const OwningList&) = delete;
    ~OwningList() override;
    int Qty() const { return int(Count()); }
    EntBase* At(int i) const { return static_cast<EntBase*>(Data(i)); }
    // Takes the record; false (and the record deleted) when growing failed.
    bool Own(std::unique_ptr<EntBase> record);
};

class EntGroup : public EntBase {
public:
    EntGroup() : EntBase(kEntGroup) {}
    OwningList members;
};

class EntPoly : public EntBase {
public:
    EntPoly() : EntBase(kEntPoly) {}
    int count = 0;
    OwningList points;  // EntPoint records
    bool closed = false;
};

class EntFree : public EntBase {
public:
    EntFree() : EntBase(kEntFree) {}
    int count = 0;
    OwningList points;
};

// One Claris CAD file for one import: its bytes, header, document record
// and, once parsed, its top-level records.
class ClarisCADFile {
public:
    // Groups nest at most this deep; a deeper file is refused.
    static constexpr int kMaxGroupDepth = 64;

    explicit ClarisCADFile(const char* path);
    // The same over bytes in memory (copied).
    ClarisCADFile(const uint8_t* bytes, size_t size);
    ClarisCADFile(const ClarisCADFile&) = delete;
    ClarisCADFile& operator=(const ClarisCADFile&) = delete;

    // The header and the document record: 1 when both are whole, else 0
    // (also when the file did not open).
    int Read();
    // Builds the records: 1, or 0 without a document record or when an
    // object's records lie outside their blocks or groups nest too deep.
    int Parse();
    // The lines-only conversion: a plain line entity in the document for
    // every top-level line record, last first. The number made.
    int Write();

    bool IsOpen() const { return m_open; }
    const FileHdr& Header() const { return m_header; }
    const DBaseRec& Document() const { return m_document; }
    const OwningList& Records() const { return m_records; }

    // The object readers: each builds its record and appends it to the
    // target (the top-level list when null). False when the object's
    // records lie outside their blocks.
    bool tTextRead(const DPObj& obj, int layer, OwningList* target);
    bool tLineRead(const DPObj& obj, int layer, OwningList* target);
    bool tRectRead(const DPObj& obj, int layer, OwningList* target);
    bool tRoundRectRead(const DPObj& obj, int layer, OwningList* target);
    bool tOvalRead(const DPObj& obj, int layer, OwningList* target);
    bool tArcRead(const DPObj& obj, int layer, OwningList* target);
    bool tFreeRead(const DPObj& obj, int layer, OwningList* target);
    bool tPolyRead(const DPObj& obj, int layer, OwningList* target);
    bool tPointRead(const DPObj& obj, int layer, OwningList* target);
    // The new group's member list through `members` (null for a deleted
    // object).
    bool tGroupBegin(const DPObj& obj, int layer, OwningList* target, OwningList** members);
    int tGroupEnd(const DPObj& obj, int layer) const;

private:
    bool extension(const DPObj& obj, Cursor* record) const;
    bool polyVertices(const DPObj& obj, std::vector<Pt3D>* vertices, bool* closed) const;
    // A polygon or freehand object read as a point, a line or a `Poly`.
    template <class Poly>
    bool polyRead(const DPObj& obj, int layer, OwningList* target);
    bool add(std::unique_ptr<EntBase> record, OwningList* target);
    bool parseLayer(const Layer& layer, int number, QList& stack, OwningList*& target);

    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    bool m_open = false;
    FileHdr m_header;
    DBaseRec m_document;
    bool m_read = false;
    OwningList m_records;
};

// A point of the drawing (16.16 points, v down) in inches, y up.
Pt3D ModelPoint(int64_t v, int64_t h);

}  // namespace ClarisCad
