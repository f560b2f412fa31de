// ASurfClass: the document's free-form surface (entity type 15), a kernel
// body of sheet faces that keeps the parameters of the operation that made
// it, a facet cache per kernel face, and three lists of display curves
// (iso lines, face edges, silhouettes). Also its sub-kind table, the
// surface constructors of the module and the record of the native document.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/math/dpt3d.h"
#include "base/math/nurbs_surface_record.h"
#include "display/entity_facets.h"
#include "entities/core/entity.h"
#include "entities/core/face_list.h"
#include "entities/core/pen.h"
#include "kernel/kernel.h"

class qozList;
class CurveClass;

// The edge curves of a surface by the faces they bound, for box picks.
struct SurfaceEdgeIndex {
    // Per face id: the edge curves (their places in the list) that bound it.
    std::unordered_map<long, std::vector<long>> edgesByFace;
    // Per face id: its place in the body's face order.
    std::unordered_map<long, long> faceOrder;
    long edgeCount = 0;
};

// Sub-kinds: the operation that made the surface (stored in documents).
enum : unsigned char {
    ASURF_RULED = 11,
    ASURF_REVOLVE = 12,
    ASURF_SKIN = 13,
    ASURF_COVER = 14,
    ASURF_POLY_RHO_SC = 15,
    ASURF_POLY_NET = 16,
    ASURF_POLY_SHSC = 17,
    ASURF_TUBE = 20,
    ASURF_SWEEP = 21,
    ASURF_INSTANCE = 22,
    ASURF_RAIL_SWEEP = 23,
    ASURF_FIT_REVOLVE = 24,
    ASURF_BLEND = 25,
    ASURF_POLY_RHO = 26,
    ASURF_DRAFT = 27,
    ASURF_SWEEP_2PTS = 28,
    ASURF_FACE_COPY_FREE = 29,
    ASURF_FILLET = 30,
    ASURF_FIT_SWEEP = 31,
    ASURF_FIT_TUBE = 32,
    ASURF_BOOL_UNITE = 33,
    ASURF_BOOL_SUBTRACT = 34,
    ASURF_BOOL_INTERSECT = 35,
    ASURF_PROFILE = 36,
    ASURF_CRV_PROJECT = 50,
    ASURF_SURF_ISECT = 51,
    ASURF_PLANE_ISECT = 52,
    ASURF_CRV_ISECT = 53,
    ASURF_TRIM = 55,
    ASURF_POLY_TANGENT = 56,
    ASURF_FACE_COPY = 57,
    ASURF_DEFORM = 58,
    ASURF_POLY_EDGE_TANGENT = 59,
    ASURF_IMPRINT = 60,
    ASURF_HOLDLINE = 61,
    ASURF_MATCH = 62,
    ASURF_TANGENT_COONS = 63,
    ASURF_CAP = 64,
    ASURF_POLY_FLAT = 65,
    ASURF_JOIN = 66,
    ASURF_BRANCHED = 69,
    ASURF_BEND = 70,
    ASURF_BEND_CURVE = 71,
    ASURF_CLIP_SECTION = 72,
    ASURF_OFFSET = 223,
    ASURF_PLAIN = 225,
    ASURF_NET = 251,
};

// One row of the sub-kind table: the kind, the strings-file text of its
// display name (0: none), and whether it is one of the fitted polygon kinds
// whose fit tolerance starts at SurfFitTolerance.
struct SurfaceKindRow {
    unsigned char kind;
    short nameString;
    bool polygonFit;
};
// The row of a sub-kind; null for a kind the table does not hold.
const SurfaceKindRow* SURF_KindRow(short kind);

// The surface fit tolerance of the fitting and plane-surface code: 0.001 at
// start-up; the surface options hook of the polygon tools changes it.
inline constexpr double kSurfFitToleranceStart = 0.001;
inline double SurfFitTolerance = kSurfFitToleranceStart;
// The precise-facets marker added to the display method.
inline constexpr unsigned char kPreciseFacetsMarker = 100;

// The surface's own data behind the entity part. The kernel body is the
// entity's kernel slot (GEI_GetEntity); the parameter block is the
// bridge's record of the surface's operation, in the record's order (its
// I1, I2, S3, S4, axisX, axisY are the operation values L1, L2, the iso
// counts U and V and the reference axes X and Y).
struct ASurfStruct {
    SurfAnalData analysis;
    void* renderVerts = nullptr;
    void* renderNorms = nullptr;
    int32_t renderCount = 0;
    void* renderPrim = nullptr;
    std::unique_ptr<FaceListClass> faceList = std::make_unique<FaceListClass>();
    KernelSurfaceBlock block;
    unsigned char displayMethod = 2;
    // 0 facets valid; 1 to be made; 2 and 3 special faceting.
    signed char facetState = 1;
    std::unique_ptr<qozList> isoCurves;
    std::unique_ptr<qozList> edgeCurves;
    std::unique_ptr<qozList> silhouetteCurves;
    int32_t silhouetteTicks = 0;
    int16_t viewKind = 0;
    // 0 display data to be made; 1 made; 2 regeneration running.
    unsigned char displayState = 0;
    // 0 normal; 3 the body could not be built or read.
    unsigned char kernelState = 0;
    std::unique_ptr<NurbSurfClass> controlNet;
    // A record of the older layouts named a body that the document's kernel
    // block is to attach; until it does the surface has none.
    bool bodyPending = false;
    // The shaded drawing's cache of the facets.
    FacetCache facetCache;
};

class ASurfClass : public EntData {
public:
    ASurfClass();
    ~ASurfClass() override;
    // The edge curves changed: the index of them by face goes.
    void EdgeCurvesChanged();

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void SetResolution(unsigned char level) override;
    void CalcDisplayPts(short mode, double size) override;
    void CalcExtents(short how) override;
    void GetExtents(short kind, Pt3D* min, Pt3D* max) override;
    short Copy(EntData* source) override;
    short EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info) override;
    // Rebuilds the body from the parents through the regenerator of the
    // sub-kind (surface_regen.h); on success the caches go and the
    // dependants are marked due.
    short Regen() override;
    void Draw(short mode) override;
    // Editing: control points (how 1) or the whole surface (2, and 3
    // without marking the dependants); the caches are moved where the
    // transform allows, else the surface is regenerated.
    void Modify(short how, Matrix4 m, Pt3D* points) override;
    // A transformed plain copy with the source's parameters, in no list.
    EntData* Copy(const Matrix4& m) override;
    void ChangeDirection() override;
    short RemoveLinks(short saveUndo, short makePlain) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    char* GetSubName(char* buffer, short length, short withId) override;
    void Color(const RGB8& colour) override;
    using EntData::Color;
    FaceListClass* GetFaceList() override;

    // Display method without the precise-facets marker; setting keeps it.
    short DisplayMethod() const;
    void DisplayMethod(short method);
    bool UsePreciseFacets() const { return m_surf.displayMethod >= kPreciseFacetsMarker; }
    void UsePreciseFacets(short on);

    // Bits of S1 and S2: with `all` every bit of the mask, else any.
    bool QryS1BitMask(short mask, short all) const;
    bool QryS2BitMask(short mask, short all) const;
    bool QryS1BitPos(short pos) const;
    bool QryS2BitPos(short pos) const;
    void SetS1BitPos(short pos, short on);
    void SetS2BitPos(short pos, short on);
    void ClrS1BitPos(short pos) { SetS1BitPos(pos, 0); }
    void ClrS2BitPos(short pos) { SetS2BitPos(pos, 0); }

    // Whether the first face is a plane, or a spline face whose normals on a
    // 10 by 10 grid all lie within a dot product of 0.999 of its centre
    // normal.
    short IsPlanar();
    short IsTrimmed();
    short ProjectPt(Pt3D p, double* u, double* v, Pt3D* onSurface, Pt3D* normal);

    // The facet cache.
    void FreeFacets();
    short CalcFacets();
    short ReallocSurf(long faceId, long nVerts, long nFacets, long nNormals);
    long AddVertex(long faceId, double x, double y, double z, long* index = nullptr);
    long AddVertex(long faceId, const DPt3D* p, long* index = nullptr);
    long AddNormal(long faceId, const Pt3D& n, long* index = nullptr);
    long AddNormal(long faceId, const DPt3D* n, long* index = nullptr);
    void AddFacet(long faceId, long v0, long v1, long v2, long v3, long n0, long n1, long n2, long n3);
    short MoveFacetLists(ASurfClass* from);

    // The control net of a plain surface.
    short CalcControlPoints();
    short MoveControlPoint(long index, Pt3D point);

    // Whether the record stores the body.
    bool SaveACISData();

    // Display.
    short CheckDisplayStatus();
    // The resolution size of the display curves: the diagonal of the
    // extents, kept within 0.01 .. 1000.
    double CurveResolutionSize();
    short ShowControlPoints();
    void DrawCurvature(short mode);
    void DrawDirection(short mode);

    ASurfStruct& Surf() { return m_surf; }
    const ASurfStruct& Surf() const { return m_surf; }
    KernelSurfaceBlock& Block() { return m_surf.block; }
    qozList* IsoCurves() const { return m_surf.isoCurves.get(); }
    qozList* EdgeCurves() const { return m_surf.edgeCurves.get(); }
    qozList* SilhouetteCurves() const { return m_surf.silhouetteCurves.get(); }
    // The facet list, to read or change: its counts are counted again at
    // their next request.
    FaceListClass* Facets()
    {
        m_countsValid = false;
        return m_surf.faceList.get();
    }
    // The vertex and facet totals of the facet list, kept between changes
    // so that counting a whole document reads each surface once.
    void FacetTotals(long* vertices, long* facets);

private:
    // The facet totals while the facet list is unchanged; first, so that
    // a count of a whole document reads little of each surface.
    bool m_countsValid = false;
    long m_countedVertices = 0;
    long m_countedFacets = 0;

    // The record's body fields, the facet form and the display curves.
    void writeFacets(FileStream file, char kind, short version);
    void drawFacetOutlines(short mode);
    // A body the record left to the document's kernel block: once that
    // block has been read, a surface it gave none is marked unbuilt.
    void settlePendingBody();
    short pickBox(const SelectStruct& settings, SelectInfoStruct* info);
    short pickPoint(const SelectStruct& settings, double* dist, SelectInfoStruct* info);

    ASurfStruct m_surf;
    // The pick box of the pick test running.
    double* m_pickBox = nullptr;
    // The edge curves by the faces they bound, and the faces' order: made
    // when a box pick first needs them, dropped with the edge curves.
    std::unique_ptr<SurfaceEdgeIndex> m_edgeIndex;
    SurfaceEdgeIndex* edgeIndex();
};


// Moves the facets (and, with `withCurves`, the display curves) by the
// transform instead of regenerating; 0 after an abort and for a scaling
// that is not uniform.
short QuickModify(ASurfClass* surface, const Matrix4& m, short withCurves);
// The free-form surface's part of the undo callback RestoreSurfData
// (plane_surface.h): puts back the saved parameters; 1 when done.
short RestoreASurfData(ASurfClass* surface, long* data, long size);

// Empties a list of display curves, deleting every curve.
void ClearIsoList(qozList* list);
void ClearSilList(qozList* list);
void ClearEdgeList(qozList* list);

// One curvature comb along a display curve of the surface: `count` samples
// (at most 4000) in the caller's scratch blocks (2 count doubles, count
// points), a tooth at each and a polyline through the tooth tips.
void DrawOneEdge(CurveClass* curve, ASurfClass* surface, long count, double* values, Pt3D* points);

// A new surface for an operation kind: R7 is SurfFitTolerance for the
// fitted polygon kinds (15, 16, 17, 26, 65), 1e-6 for every other; the
// sub-kind is left to the caller. Null when memory ran out.
ASurfClass* SURFU_GetNewSurface(short kind);
// The display attributes of one surface given to another (display method,
// resolution, pen, layer, reversed flag, iso counts); nothing when either
// is null or not a surface.
void SURFU_CopyFont(EntData* from, EntData* to);
// One plain surface (ASURF_PLAIN) per kernel body of `bodies`, in order:
// its L2 the body's index, the body its own, the display attributes of
// `from` when given; inserted into the document, regenerated and appended
// to `out`. 1, or 0 when memory ran out (nothing inserted for that body).
short SURFU_MakeSurfaces(EntData* from, qozList* bodies, qozList* out);
// The number of surface regenerations so far (the benchmarks' count).
long SURF_RegenCount();
// The surface of an entity, or null when it is not one.
ASurfClass* SURF_Cast(EntData* entity);
