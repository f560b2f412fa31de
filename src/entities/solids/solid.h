// SolidClass: the one entity class (type 4) of every solid of a document:
// primitives, solids from profiles, features, imported bodies, sketches,
// assembly constraints and the history containers of parts. A sub-type byte
// says which kind a solid is; a block of general fields (reference ids,
// option words, values, axes, points) is read by each kind in its own way.
// The body is the entity's kernel slot (GEI_GetEntity); beside it the solid
// keeps what is derived from the body: facets, display curves (edges,
// silhouettes, iso lines) and the shading cache. Also the per-face and
// per-edge records SolidMiscClass.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "display/entity_facets.h"
#include "entities/core/entity.h"
#include "entities/core/face_list.h"
#include "entities/core/pen.h"
#include "entities/solids/feature_clues.h"
#include "kernel/kernel.h"

class SurfClass;

// One per-face or per-edge record. The selectors (kinds) of SetMiscData and
// GetMiscData address its fields; two selectors of one field are synonyms.
class SolidMiscClass {
public:
    // Copies the field of the selector into *value (longs and flags, flags
    // sign-extended) or *number (doubles); a selector outside the table does
    // nothing.
    void GetMiscData(short kind, long* value, double* number) const;
    // Stores into the field of the selector (flags take the low 16 bits);
    // selector 9 is the id.
    void SetMiscData(short kind, long value, double number);
    // The record inside the solid's record of that version: three values,
    // the id, four longs, the two flags as one byte each (read back
    // sign-extended), and from version 9 the fourth and fifth values.
    short WriteSolidMiscData(FileStream file, char kind, short version) const;
    short ReadSolidMiscData(FileStream file, char kind, short version);
    // The least bytes such a record takes in the stream kind.
    static long RecordBytes(char kind, short version);

    double values[5] = {0, 0, 0, 0, 0};
    int32_t id = -1;
    int32_t longs[4] = {-1, -1, -1, -1};
    int16_t flags[2] = {0, 0};
};

// The display curves a solid owns (curve entities in a pointer-mode list):
// deleting the list deletes them. A copy of the list starts empty: display
// curves are made again from the body, never shared.
class SolidCurveList {
public:
    SolidCurveList() = default;
    SolidCurveList(const SolidCurveList&) {}
    SolidCurveList& operator=(const SolidCurveList&) { return *this; }
    ~SolidCurveList() { Clear(); }

    qozList& List() { return m_list; }
    long Count() const { return m_list.Count(); }
    bool Empty() const { return m_list.Count() == 0; }
    EntData* At(long i) const { return static_cast<EntData*>(m_list.Data(i)); }
    void Append(EntData* curve) { m_list.Add(curve); }
    // Deletes every curve; the list stays.
    void Clear();
    // Exchanges the curves with another list.
    void Swap(SolidCurveList& other);

private:
    qozList m_list;
};

// A solid's face ids. Every change of the list takes a new stamp from one
// counter of the program, and a copy keeps the stamp of the list it copied:
// two lists of one stamp hold the same ids. What is derived from a list
// (the faces a feature brought to its chain) so tells at a glance whether
// it was derived from the ids as they are now. A list never changed is
// empty and has stamp 0.
class FaceIdList {
public:
    using const_iterator = std::vector<long>::const_iterator;
    using iterator = const_iterator;
    using value_type = long;

    FaceIdList() = default;
    explicit FaceIdList(std::initializer_list<long> ids) : m_ids(ids), m_stamp(nextStamp()) {}
    explicit FaceIdList(std::vector<long> ids) : m_ids(std::move(ids)), m_stamp(nextStamp()) {}
    FaceIdList& operator=(std::initializer_list<long> ids)
    {
        m_ids = ids;
        touch();
        return *this;
    }
    FaceIdList& operator=(std::vector<long> ids)
    {
        m_ids = std::move(ids);
        touch();
        return *this;
    }

    operator const std::vector<long>&() const { return m_ids; }
    const std::vector<long>& Ids() const { return m_ids; }
    uint64_t Stamp() const { return m_stamp; }

    bool empty() const { return m_ids.empty(); }
    size_t size() const { return m_ids.size(); }
    const_iterator begin() const { return m_ids.begin(); }
    const_iterator end() const { return m_ids.end(); }
    long operator[](size_t i) const { return m_ids[i]; }
    long front() const { return m_ids.front(); }
    long back() const { return m_ids.back(); }
    const long* data() const { return m_ids.data(); }

    void push_back(long id)
    {
        m_ids.push_back(id);
        touch();
    }
    void clear()
    {
        m_ids.clear();
        touch();
    }
    void reserve(size_t n) { m_ids.reserve(n); }

    friend bool operator==(const FaceIdList& a, const FaceIdList& b) { return a.m_ids == b.m_ids; }
    friend bool operator==(const FaceIdList& a, const std::vector<long>& b) { return a.m_ids == b; }
    friend bool operator==(const std::vector<long>& a, const FaceIdList& b) { return a == b.m_ids; }
    friend bool operator!=(const FaceIdList& a, const FaceIdList& b) { return !(a == b); }
    friend bool operator!=(const FaceIdList& a, const std::vector<long>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<long>& a, const FaceIdList& b) { return !(a == b); }

private:
    static uint64_t nextStamp();
    void touch() { m_stamp = nextStamp(); }

    std::vector<long> m_ids;
    uint64_t m_stamp = 0;
};

// The face ids a feature brought to its chain: its own face ids that the
// solid before it in the chain lacks, with the stamps of the two lists they
// were taken from. The first solid of a chain brought all of its faces.
struct FacesMade {
    std::vector<long> ids;
    uint64_t ownStamp = 0;
    uint64_t predecessorStamp = 0;
    bool recorded = false;
};

// The fields of a solid, in the order the solid's record and undo state
// hold them. Every block it owns has an owning type: a copy of the
// structure is a deep copy of the definition (facets, per-face records,
// clues, texts, id lists, new ids, face colours). The caches derived from
// the body (display curves, the shading cache, render primitives, the
// analysis arrays) and the through-history display state belong to one
// solid only: a copy starts without them.
struct SolidStruct {
    SolidStruct();
    SolidStruct(const SolidStruct& other);
    SolidStruct& operator=(const SolidStruct& other);
    ~SolidStruct();

    SurfAnalData analysis;
    // The shading cache (the display's triangle arrays) and its element count.
    FacetCache shading;
    // The render primitive and its list, released through
    // EntHooks::destroyRenderPrimitive.
    void* renderPrimitive = nullptr;
    std::vector<void*> renderPrimitives;
    std::unique_ptr<FaceListClass> facets;
    int32_t firstRefId = -1;
    int32_t secondRefId = 0;
    int16_t options[6] = {0, 0, 0, 0, 0, 0};  // option words 1 to 6
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    double values[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t longs[4] = {-1, -1, 0, 0};  // longs 3 to 6
    Pt3D points[4];
    unsigned char normalsReversed = 0;
    unsigned char displayMethod = 2;
    unsigned char facetDue = 1;
    int16_t isoU = 0;
    int16_t isoV = 0;
    SolidCurveList edgeCurves;
    std::vector<long> edgeIds;
    FaceIdList faceIds;
    // What the feature brought to its chain, recorded by its regeneration
    // (SOLIDU_RecordFacesMade) and kept with its definition through undo.
    FacesMade facesMade;
    SolidCurveList silhouettes;
    SolidCurveList isoCurves;
    unsigned char silhouetteView = 0;
    int32_t silhouetteTime = 0;
    // Created on the first SetMiscClass.
    std::unique_ptr<std::vector<SolidMiscClass>> misc;
    unsigned char regenBusy = 0;
    unsigned char featureState = 0;
    std::unique_ptr<std::vector<FeatureStruct>> clues;
    std::unique_ptr<char[]> text1;
    std::unique_ptr<char[]> text2;
    uint16_t materialId = 0xFFFF;
    double density = 0;
    unsigned char historyWide = 0;
    unsigned char throughHistory = 0;
    // The body saved while the through-history display is on; the solid owns it.
    ENTITY* keptBody = nullptr;
    std::vector<long> newEdgeIds;
    std::vector<long> newFaceIds;
    std::map<int32_t, RGB8> faceColours;
    // The body of a saved state of undo (a plain solid's); the state owns
    // it. A solid's own body is its kernel slot: this stays null in a solid.
    ENTITY* savedBody = nullptr;

private:
    void copyDefinition(const SolidStruct& other);
};

class SolidClass : public EntData, public KernelFacetTarget {
public:
    SolidClass();
    ~SolidClass() override;

    // The solid's record (the entity header's class part). Writing chooses
    // the record version from the export flavour; 101. Reading gives 101,
    // 100 when passed over (stream kind 4, an unknown version: the stream
    // then stands at the record's end), 102 when damaged.
    short WriteOther(FileStream file, char kind, short flavour) override;
    short ReadOther(FileStream file, char kind) override;
    // Whether the record stores the body (1) or the solid is rebuilt from
    // its parameters when read (0).
    short SaveACISData() const override;

    // Entity slots.
    void SetResolution(unsigned char level) override;
    void CalcDisplayPts(short resolution, double scale) override;
    void CalcExtents(short flags) override;
    bool ViewBoxIsModelBoxSeen() const override { return false; }
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short Copy(EntData* source) override;
    short EntSelect(const SelectStruct& request, double* pickData, SelectInfoStruct* result) override;
    short Regen() override;
    void Draw(short mode) override;
    char* SetPartName(const char* name) override;
    char* GetPartName(char* buffer, short length) override;
    char* GetSubName(char* buffer, short length, short withId) override;
    // The solid's own facet list, borrowed (null when it has none).
    FaceListClass* GetFaceList() override { return data.facets.get(); }
    // Undo records of the solid (action 6: its whole definition).
    void Undo(UndoActionType action, UndoFlagType flag) override;
    // The colour of the solid and of its edge curves, silhouettes and iso lines.
    void Color(const RGB8& colour) override;
    using EntData::Color;
    // The solid cut loose from its history: a plain solid (primitives keep
    // their kind), the hidden members of its history deleted. 1, or 0
    // without a history.
    short RemoveLinks(short saveUndo, short flag) override;
    // The face's own colour: 1 with *colour, 0 (unchanged) when it has none.
    short GetFaceColor(long faceId, RGB8* colour) const;
    // The feature's clues and ids against its parent's body; 1 for a
    // container, a split result and outside the states that take them.
    // UpdateFeatureIds first brings the parents up to date (a parent that is
    // due, or has no body, as a primitive read from a compact file has
    // none); 0 when one of them cannot be rebuilt or an id is lost.
    short AttachFeatureClues();
    short UpdateFeatureIds();

    // Kinds and classifications (the sub-type byte).
    unsigned char SubType() const { return m_flags.subType; }
    bool IsPrimitive() const;
    bool IsFeature() const;
    short FeatureClass() const;
    bool IsClosed();

    // Per-face records.
    SolidMiscClass* SetMiscClass(short kind, long id, long value, double number);
    SolidMiscClass* GetMiscClass(long id);
    long MiscCount() const { return data.misc ? static_cast<long>(data.misc->size()) : 0; }

    void SetAxis(const Pt3D* axes);
    Pt3D GetCG() const;
    void SetDensity(double d);
    double GetDensity() const { return data.density; }
    void SetMaterialId(uint16_t id) { data.materialId = id; }
    uint16_t GetMaterialId() const { return data.materialId; }
    short SetEdgeFaceIds(short apply);
    void ReverseNormals(short flag);

    // Copies and transforms.
    short QuickModify(const Matrix4& m, short curves);
    static short MirrorPrimitive(SolidClass* solid, const Matrix4& m);
    static short XFormACISData(SolidClass* solid, const Matrix4& m);

    // Facets and display data.
    short DisplayMethod() const;
    void DisplayMethod(short method);
    short UsePreciseFacets() const;
    void UsePreciseFacets(short on);
    short CalcFacets();
    void FreeDisplayLists();
    // Frees the cached extents record.
    void FreeExtents();
    short CheckDisplayStatus();
    void CopyDisplayList(SolidClass* target, const Matrix4& m);
    // Releases the shading cache and the render primitives (facets changed).
    void ReleaseShading();
    short ReallocSolid(long face, long vertices, long facets, long normals);
    long AddVertex(long face, double x, double y, double z, long* index);
    long AddVertex(long face, const DPt3D* p, long* index);
    long AddNormal(long face, const Pt3D& n, long* index);
    long AddNormal(long face, DPt3D* n, long* index);
    void AddFacet(long face, long v0, long v1, long v2, long v3, long n0, long n1, long n2, long n3);
    short MoveFacetLists(SolidClass* from);

    // Drawing.
    void DrawSlice(short mode, SurfClass* slice);
    // What every drawing of a solid begins with: a sketch draws as its
    // curves and the hidden-line modes draw nothing (false: nothing more to
    // draw); otherwise the render mode, the mode to draw in (the selection's,
    // or plain when faces or edges are selected) and whether they are.
    bool BeginDraw(short mode, short& renderMode, short& effective, bool& partsSelected);
    void DrawDirection(short mode);
    static void DrawSketch(const SolidClass* solid, short mode);
    static void SetDrawSelectIDs(const SolidClass* solid, short mode);
    void DrawSelectIDs(short mode);
    // Whether the marked faces and edges are drawn over a window's kept
    // pass (the solid unselected and opaque: its drawing apart from them
    // does not depend on them), and that drawing: their curves as Draw
    // draws them, nothing else.
    bool PartsDrawnOver() const;
    void DrawMarkedParts(short mode);
    static void DrawSolidWithDExOpts(SolidClass* solid);

    // Picking.
    void SetSelectFaces();

    // What faceting fills (the kernel's facet target).
    bool UsePreciseFacets() override { return data.displayMethod >= 100; }
    bool ReversedNormals() override { return data.normalsReversed != 0; }
    void FreeFacets() override { FreeFacets(static_cast<short>(0)); }
    bool StoreFace(KernelFaceFacets&& face) override;
    void FacetingFailed() override { data.featureState = 3; }

    // The body the solid's record stores: the kept body while the
    // through-history display is on, else its own.
    ENTITY* BodyToStore() const;

    SolidStruct data;

    // The facet walks of GetExtents since start-up (a measure of the cost of
    // extents: one walk per change of facets).
    static long s_facetExtentWalks;

private:
    short FreeFacets(short);
    void curveStyle(EntData* curve, const RGB8& colour, unsigned char selected);
    // Marks the display curves of the marked faces and edges and unmarks
    // the rest; the marked ones are added to `marked` when given, the edge
    // curves first: how many of them there are.
    size_t markCurves(std::vector<EntData*>* marked);
    // The display curves in the render mode's edge colour, with marked parts
    // each curve as marked; only those of `marked` (from markCurves, its
    // first `edges` edge curves) when given.
    void drawCurves(short renderMode, short effective, bool partsSelected, const std::vector<EntData*>* marked,
                    size_t edges = 0);
    bool facetBox(Pt3D* min, Pt3D* max);
    // The facets' box, kept until the facets change.
    struct FacetBox {
        bool valid = false;
        Pt3D min, max;
    } m_facetBox;
};

// The record version written for an export flavour.
short SOLID_RecordVersion(short flavour);
// Writes the solid's record in that version (1 to 17: every field follows
// the version); 101.
short SOLID_WriteRecord(SolidClass* solid, FileStream file, char kind, short version);
// Before a save for the oldest flavour: the solid and its solid parents
// regenerated where due or without a body; 0 when one fails.
short CheckParents(SolidClass* solid);

// The solid of an entity, or null for any other entity.
SolidClass* SOLID_Cast(EntData* entity);
const SolidClass* SOLID_Cast(const EntData* entity);

// The saved state of a solid for undo (a copy of its definition; a plain
// solid's with a copy of its body), handed to the undo list as a block that
// holds it: RestoreSolidData takes it over, FreePtrsSolidData releases it.
struct SolidUndoBlock {
    SolidStruct* state;
};
SolidStruct* SaveSolidData(const SolidClass* solid);
short RestoreSolidData(EntData* entity, long* saved, long size);
void FreePtrsSolidData(EntData* entity, long* saved, long size);

// An undo record of a change to a feature (whose body is rebuilt from its
// parameters) that writes only the records with the given ids (appending those the solid has no record of) and the solid's fixed
// parameters (reference ids, options, axes, values, longs, points): those
// records and parameters as they stand, exchanged with the solid's on undo
// and on redo. Its size follows the ids, not the records the solid holds;
// a change of any other part of the definition needs SolidClass::Undo's
// whole state. 1 when recorded.
short SOLID_SaveRecordsUndo(SolidClass& solid, const std::vector<long>& ids);

// SOLIDU_CreateCopySolid: an independent duplicate (a new id, no links);
// 1 with *to set, 0 for a null source or one whose points are counted but
// missing.
short SOLIDU_CreateCopySolid(SolidClass* from, SolidClass** to);
