// PolyClass: the filled and framed polygon (entity type 7), a closed planar
// outline rebuilt from a few definition points and parameters by its
// sub-kind. Sub-kinds: 1 rectangle, 2 rounded rectangle, 3 circle fitted in
// a rectangle, 4 rectangle with conic corners, 5 arbitrary points (closed),
// 6 bounded by linked curves (link kind 27), 7 inscribed and 8 circumscribed
// regular polygon, 9 rectangle by centre and corner, 10 by two corners,
// 11 rotated rectangle by centre, 12 by corner, 13 star.
#pragma once

#include <cstdint>
#include <vector>

#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"

// The triangulation cache: built on request, owned by its polygon, never
// copied, read or restored by undo.
struct PolyFacets {
    std::vector<Pt3D> outline;
    std::vector<FacetStruct> facets;
    Pt3D normal;
};

// The polygon's own block, copied as one unit for undo and by Copy (the
// triangulation cache stays outside it).
struct PolyInfo {
    int32_t innerFree = 0;
    char frame = 1;
    unsigned char fillPattern = 0;
    char reversed = 0;
    double radius = 0;
    double sides = 0;
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    RGB8 fillColor{5, 5, 5};
    RGB8 color2{255, 255, 255};
    RGB8 color3{255, 255, 255};
    double length = 0;
    double width = 0;
};

// Process-wide settings of new polygons: non-zero gFillPoly gives them the
// current pattern CurPattern; gFramePoly is their frame value.
extern int16_t gFillPoly;
extern int16_t gFramePoly;
extern unsigned char CurPattern;

class PolyClass : public EntData {
public:
    PolyClass();
    ~PolyClass() override;

    PolyInfo& Info() { return m_info; }
    const PolyInfo& Info() const { return m_info; }
    unsigned char Kind() const { return m_flags.subType; }
    void Kind(unsigned char kind) { m_flags.SetSubType(kind); }
    const PolyFacets* Facets() const { return m_facets; }

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short, double) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    short RemoveLinks(short recordUndo, short how) override;
    void ChangeDirection() override { m_info.reversed = m_info.reversed ? 0 : 1; }

    // xAxis ^ yAxis, negated when reversed.
    Pt3D Normal() const;
    // The nearest point of the display outline: foot, segment vector and the
    // segment's parameter; with no segment to project on, foot (0, 0, 0) is
    // never given for a polygon with points: the nearest outline vertex is.
    short ProjectPoint(Pt3D p, Pt3D* foot, Pt3D* tangent, double* t);
    // The parent curves (curve-bounded) or one line per outline segment,
    // added to the list; nothing is inserted into the document.
    short Explode(qozList* list);
    // axes[0] the X axis, axes[1] the Y axis; 0 for null.
    short SetAxis(const Pt3D* axes);
    RGB8 FillColor() const;
    short UpdateFacetPtr();
    // The outline, last point equal to the first; 1.
    short GetDFloatPts(std::vector<Pt3D>& out);
    short SetLength(double length);
    short SetWidth(double width);
    // Drops the triangulation cache.
    void releaseFacets();

private:

    PolyInfo m_info;
    PolyFacets* m_facets = nullptr;
};

// The drawing-format writer's filled polygon: while PostScript output is on,
// a filled polygon's outline also goes to the open EPS file through this
// slot (its writer fills it; empty, nothing is written).
struct PolyOutputHooks {
    void (*psDrawPoly)(const RGB8& colour, short fill, long count, DPt3D* pts) = nullptr;
};
PolyOutputHooks& POLY_OutputHooks();

// The meshes above the curves make the polygon's triangles: a node mesh of
// the three corners with the one normal, in no list (null: none made).
struct PolyMeshHooks {
    EntData* (*makeTriangle)(const Pt3D* corners, const Pt3D& normal) = nullptr;
};
PolyMeshHooks& POLY_MeshHooks();
// One triangle mesh for each triangle of the polygon's outline, each
// inserted into the document and recorded as new in the caller's undo
// command; the polygon stays as it is. The number of meshes made (0 when
// the outline or its triangulation fails, or without the maker).
long POLY_ToFacets(PolyClass* polygon);

void POLY_SetFillPattern(unsigned char pattern);
short POLY_SetFillMode(short value);
short POLY_SetFrameMode(short value);
// A rounded rectangle's radius: a quarter of its shorter side.
void POLY_SetPolyRadius(PolyClass* polygon);
// A closed polygon of the points (closed when the ends differ); regenerated,
// in no list.
PolyClass* POLY_CreateArb(const Pt3D* pts, long count, short draw);
// A polygon bounded by the curves, chained; regenerated, in no list.
PolyClass* POLY_FromCurves(qozList* curves);
// The planar profile of the selection: a selected polygon, one curve, or a
// hidden curve-bounded polygon of several curves; null for none.
EntData* POLY_Get2DProfile();
// Undo callbacks of the polygon's block.
long* SavePolyData(PolyClass* polygon);
short RestorePolyData(EntData* entity, long* data, long size);
// Re-chains a curve-bounded polygon's definition points from its parents.
short RegenPolyCurves(PolyClass* polygon);

// Registers the polygon kind and fills its kernel readers and makers.
void POLY_InstallKind();
