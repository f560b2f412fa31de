/*
 * Implements the polygon entity, which stores a few defining points plus a PolyInfo block of axes,
 * sizes and fill settings and derives a display outline from them. Regen is the hub: by sub-kind
 * it takes the points from linked parent curves or measures length and width from the corner
 * points, then rebuilds the display points. Drawing, exploding and unlinking read that outline
 * through outlineOf, while the length and width setters run the measuring backwards. Facets are
 * cached apart from the outline and dropped when the block is read or restored. The free functions
 * create polygons, turn them into triangle meshes and install the kind for the reader and the
 * kernel.
 */
#include "entities/curves/polygon.h"
#include "base/prefs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "base/math/vector_geometry.h"
#include "entities/core/colour_table.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon_geometry.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"

// Defaults read by the constructor, so changing them affects polygons made later and not existing
// ones.
int16_t gFillPoly = 0;
int16_t gFramePoly = 1;
// Kept while gFillPoly is 0, so switching the fill mode back on brings the same pattern back.
unsigned char CurPattern = 0;

namespace {

constexpr const char* kSource = "drafting/polygon";

// Prefers the display points and falls back to the defining points when none are built yet. The
// result is a copy, so RemoveLinks can hold it while it replaces the entity's own points.
std::vector<Pt3D> outlineOf(const PolyClass* p)
{
    const long n = p->NumDisplayPts();
    std::vector<Pt3D> pts;
    if (n > 0 && p->DisplayPts() != nullptr) {
        pts.resize(static_cast<size_t>(n));
        for (long i = 0; i < n; i++) pts[i] = Pt3D(p->DisplayPts()[i]);
    } else {
        pts.resize(static_cast<size_t>(p->GetNumDefPts()));
        for (long i = 0; i < p->GetNumDefPts(); i++) pts[i] = p->GetPts(i);
    }
    return pts;
}

// The projection of p onto the line through `through` along `dir`, and the
// signed length of the half or whole side it gives.
double sideLength(const Pt3D& p, const Pt3D& through, const Pt3D& dir, double factor, Pt3D* foot)
{
    // The foot lies on the line, so d runs either with dir or against it and the sign tells the
    // side. With through at the origin, dir (0,1,0), factor 2 and p (3,-2,0), the foot is (0,-2,0)
    // and the result -4.
    Pt3D q;
    V3ProjPtToLine(p, through, through + dir, &q);
    if (foot) *foot = q;
    const Pt3D d = q - through;
    double len = factor * d.length();
    // The length test comes first because a zero vector has no direction to normalise. The dot
    // product here is close to 1 or -1, so 0.99 parts the two cases with room for rounding.
    if (d.length() > 0 && curves::dot(d.normal(), dir.normal()) < 0.99) len = -len;
    return len;
}

// Returns the parents in link order, which RegenPolyCurves relies on for its chain.
std::vector<EntData*> parentCurves(const PolyClass* p)
{
    std::vector<EntData*> parents;
    for (long i = 1;; i++) {
        EntData* e = nullptr;
        // A failed lookup is not yet the end. With three links of which the second has no partner,
        // i = 2 fails but the count 3 is not below 2, so the search goes on; at i = 4 the count is
        // below i and it stops.
        if (!LINK_GetPLink(p->Links(), LINK_POLYGON, i, &e)) {
            // Records without a partner are counted; stop at the end.
            if (LINK_CountLinks(p, LINK_DIR_PARENT, LINK_POLYGON) < i) break;
            continue;
        }
        parents.push_back(e);
    }
    return parents;
}

}  // namespace

PolyClass::PolyClass()
{
    m_flags.type = ENT_POLYGON;
    m_flags.shown = 1;
    m_info.frame = static_cast<char>(gFramePoly);
    // Pattern 0 means no fill, so a switched-off fill mode is stored as the pattern itself and
    // Draw needs no second flag.
    m_info.fillPattern = gFillPoly ? CurPattern : 0;
    // Without a construction plane the axes keep the defaults of PolyInfo.
    if (cp != nullptr) {
        m_info.xAxis = cp->CurXAxis();
        m_info.yAxis = cp->CurYAxis();
    }
    if (globals != nullptr) m_info.fillColor = globals->FillColor();
    m_flags.pen = ENT_State().linePen;
    if (KERNEL_CurveReaders().curveResolution != nullptr)
        m_flags.resolution = KERNEL_CurveReaders().curveResolution();
}

PolyClass::~PolyClass() { releaseFacets(); }

// Clears the pointer as well, so a repeated call does nothing and UpdateFacetPtr can fail without
// leaving an old cache behind.
void PolyClass::releaseFacets()
{
    delete m_facets;
    m_facets = nullptr;
}

// ---- Record

short PolyClass::WriteOther(FileStream file, char kind, short level)
{
    // Remembered because the size of the block is known only after the last field;
    // FILEIO_SetDataSize gets this position at the end.
    const long position = FILEIO_GetDataPos(file, kind);
    // File ages up to 8 get version 1, which lacks innerFree. The version written here and the
    // test in ReadOther must agree, or the reader would take the wrong bytes.
    const short version = curves::FileAge(level) <= 8 ? 1 : 2;
    FILEIO_write_short(file, kind, version);
    FILEIO_write_char(file, kind, m_info.frame);
    FILEIO_write_char(file, kind, static_cast<char>(m_info.fillPattern));
    FILEIO_write_char(file, kind, m_info.reversed);
    FILEIO_write_double(file, kind, m_info.radius);
    FILEIO_write_double(file, kind, m_info.sides);
    m_info.xAxis.Write(file, kind);
    m_info.yAxis.Write(file, kind);
    RGB8_Write(m_info.fillColor, file, kind);
    RGB8_Write(m_info.color2, file, kind);
    RGB8_Write(m_info.color3, file, kind);
    FILEIO_write_double(file, kind, m_info.length);
    FILEIO_write_double(file, kind, m_info.width);
    if (version >= 2) FILEIO_write_int(file, kind, m_info.innerFree);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

// Reads the fields in exactly the order WriteOther puts them out; a new field belongs at the end
// of both, under a higher version.
short PolyClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Polygon", kSource, 1, SHRT_MAX, &version))
        return status;
    // Filled as a copy and assigned only after the length check, so a record cut short leaves the
    // polygon unchanged. Starting from m_info also lets a version 1 record keep the present
    // innerFree.
    PolyInfo d = m_info;
    d.frame = FILEIO_read_char(file, kind);
    d.fillPattern = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    d.reversed = FILEIO_read_char(file, kind);
    d.radius = FILEIO_read_double(file, kind);
    d.sides = FILEIO_read_double(file, kind);
    d.xAxis.Read(file, kind);
    d.yAxis.Read(file, kind);
    RGB8_Read(d.fillColor, file, kind);
    RGB8_Read(d.color2, file, kind);
    RGB8_Read(d.color3, file, kind);
    d.length = FILEIO_read_double(file, kind);
    d.width = FILEIO_read_double(file, kind);
    if (version > 1) d.innerFree = FILEIO_read_int(file, kind);
    if (ENT_ReadFellShort(file, kind)) {
        ENT_ReadError("Polygon: record cut short", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    m_info = d;
    // The cached facets were made with the axes and the side of the replaced block.
    releaseFacets();
    // Later versions may carry more fields: the next record starts behind
    // the whole block.
    block.SkipToEnd(file);
    return ENT_IO_DONE;
}

// ---- Undo

long* SavePolyData(PolyClass* polygon)
{
    // One block shared by all polygons: the returned pointer shows the latest saved polygon, so
    // its contents must be taken before the next call.
    static PolyInfo block;
    if (polygon == nullptr) return nullptr;
    block = polygon->Info();
    return reinterpret_cast<long*>(&block);
}

// The counterpart of SavePolyData. The type and size tests come before the cast and the copy; a
// block shorter than PolyInfo is refused with 0 and nothing is changed.
short RestorePolyData(EntData* entity, long* data, long size)
{
    if (entity == nullptr || data == nullptr || entity->m_flags.type != ENT_POLYGON ||
        size < static_cast<long>(sizeof(PolyInfo)))
        return 0;
    auto* polygon = static_cast<PolyClass*>(entity);
    std::memcpy(static_cast<void*>(&polygon->Info()), data, sizeof(PolyInfo));
    polygon->releaseFacets();  // never the cache of another time
    return 1;
}

void PolyClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // The callback adds the PolyInfo block to the undo record and names RestorePolyData as the
    // function that puts it back.
    curves::RecordUndo(this, action, flag, kSource, __LINE__, [](EntData* e) {
        curves::SaveClassData(e, SavePolyData(static_cast<PolyClass*>(e)), static_cast<long>(sizeof(PolyInfo)),
                              RestorePolyData);
    });
}

// ---- Regeneration

void PolyClass::CalcDisplayPts(short, double)
{
    // Both arguments are ignored; the outline is rebuilt whole from the current state.
    std::vector<Pt3D> out;
    GetDFloatPts(out);
    AssignDPts(out.data(), 1, static_cast<long>(out.size()));
}

// A polygon without parents counts as done and keeps its points. When the curves give no chain the
// result is 0, and the points are also left as they were.
short RegenPolyCurves(PolyClass* polygon)
{
    if (polygon == nullptr) return 0;
    const std::vector<EntData*> parents = parentCurves(polygon);
    if (parents.empty()) return 1;
    qozList list;
    for (EntData* e : parents) LINK_ListAdd(list, e);
    std::vector<Pt3D> chain;
    if (!POLY_GetPolyPoints(&list, chain, kPolyChainCapacity, polygon->GetResolution())) return 0;
    polygon->AssignPts(chain.data(), static_cast<long>(chain.size()));
    return 1;
}

short PolyClass::Regen()
{
    const long n = GetNumDefPts();
    switch (Kind()) {
    case 6:
        // Leaving here skips the clearing of regenDue below and keeps the previous display points.
        if (!RegenPolyCurves(this)) return 0;
        break;
    case 9:
    case 10:
        // Sub-kind 9 has its centre in point 0 and a corner in point 1, hence the factor 2; 10 has
        // two opposite corners. For 9 with points (0,0,0) and (3,2,0) on the x and y axes, length
        // becomes 6 and width 4. Both carry a sign when the corner lies on the negative side.
        if (n >= 2) {
            const double f = Kind() == 9 ? 2 : 1;
            m_info.length = sideLength(GetPts(1), GetPts(0), m_info.xAxis, f, nullptr);
            m_info.width = sideLength(GetPts(1), GetPts(0), m_info.yAxis, f, nullptr);
        }
        break;
    case 11:
    case 12:
        if (n >= 3) {
            const double f = Kind() == 11 ? 2 : 1;
            // Taken before the axes change: the polygon turns within its own plane, and the new y
            // axis is built from this normal.
            const Pt3D normal = m_info.xAxis ^ m_info.yAxis;
            const Pt3D p0 = GetPts(0), p1 = GetPts(1);
            // Coinciding points give no direction, so the old axes stay and the length becomes 0.
            if ((p1 - p0).length() > 0) {
                m_info.xAxis = (p1 - p0).normal();
                m_info.yAxis = (normal ^ m_info.xAxis).normal();
            }
            // Not negative for positive f, unlike sub-kinds 9 and 10, since the x axis itself has
            // turned towards point 1.
            m_info.length = f * (p1 - p0).length();
            // Measured from point 1 along the y axis just set, so it has to follow the axis
            // update.
            m_info.width = sideLength(GetPts(2), p1, m_info.yAxis, f, nullptr);
        }
        break;
    default: break;
    }
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    CalcDisplayPts(0, 0);
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    return 1;
}

// ---- Drawing and picking

PolyOutputHooks& POLY_OutputHooks()
{
    // Built at the first call, so hooks can be installed from other static initialisers whatever
    // their order.
    static PolyOutputHooks hooks;
    return hooks;
}

void PolyClass::Draw(short mode)
{
    const EntHooks& h = ENT_Hooks();
    // Covers a polygon drawn before its first regeneration.
    if (NumDisplayPts() == 0) CalcDisplayPts(0, 0);
    const bool wasOne = mode == 1;
    // A selected polygon is drawn as mode 10, which also brings out its frame below.
    if (m_flags.selected && mode == 1) mode = 10;
    const std::vector<Pt3D> pts = outlineOf(this);
    const long count = static_cast<long>(pts.size());
    EntInterfaceState& state = ENT_State();

    // Modes 3, 2 and -2 leave the fill out.
    if (mode != 3 && std::abs(mode) != 2 && m_info.fillPattern != 0 && count > 0) {
        short pattern = m_info.fillPattern;
        if (mode == 1 || std::abs(mode) == 10) {
            if (h.setRGBColor) h.setRGBColor(FillColor());
            G2D_pendrawmode(1, 1, 1);
        } else if (mode == 0) {
            // Mode 0 erases: the area is painted in the background colour with pattern 21 in place
            // of the polygon's own pattern.
            if (h.setRGBColor) h.setRGBColor(PREFS_Background());
            G2D_pendrawmode(0, 1, 1);
            pattern = 21;
        }
        // PostScript output gets the whole outline as well as the screen.
        if (globals != nullptr && globals->epsOutput != 0 && POLY_OutputHooks().psDrawPoly != nullptr) {
            std::vector<DPt3D> ps(pts.begin(), pts.end());
            POLY_OutputHooks().psDrawPoly(FillColor(), pattern, count, ps.data());
        }
        // The whole outline is filled, however long it is.
        std::vector<short> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
        if (h.modToWin != nullptr) {
            for (long i = 0; i < count; i++) h.modToWin(pts[i], &xs[i], &ys[i]);
            G2D_DrawPoly(pattern, count, xs.data(), ys.data(), mode);
        }
        state.lineDrawnFlag = 1;
    }
    // In the modes 10 and -10 the outline is drawn even with the frame switched off, so a selected
    // polygon without frame or fill can still be seen.
    if (m_info.frame || (mode != 3 && std::abs(mode) == 10)) {
        ENTU_SetColor(this, mode, nullptr);
        std::vector<Pt3D> frame = pts;
        if (h.drawLine != nullptr && count > 0) h.drawLine(count, frame.data(), &m_flags.pen, 2);
    } else {
        state.lineDrawnFlag = 1;
    }
    if (mode == 3 && h.drawDashedVector != nullptr) {
        Pt3D n = Normal().normal();
        double width = 0;
        Pt3D viewNormal;
        // The normals drawn at the defining points are 6 percent of the view width long: 3 units
        // in a view 50 wide. Without a view to ask, the width 1 makes them 0.06.
        if (h.viewNormalAndWidth == nullptr || !h.viewNormalAndWidth(&viewNormal, &width)) width = 1;
        for (long i = 0; i < GetNumDefPts(); i++) h.drawDashedVector(GetPts(i), GetPts(i) + n * (0.06 * width));
    }
    if (wasOne && mode == 1 && h.setColor) h.setColor(0);
    if (m_flags.displayFlags & DISPLAY_ShowPoints) Hilite(2, mode);
    if (!PREFS_SelectMode() && (std::abs(mode) == 10 || m_flags.selected) && h.drawEnds != nullptr) h.drawEnds(this, mode);
}

// Defining points take precedence over segments: a segment is tested only when the settings leave
// points out or no point was hit. With no hooks installed nothing can be picked.
short PolyClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    const EntHooks& hooks = ENT_Hooks();
    if (hooks.pickDefPoints != nullptr && hooks.pickDefPoints(settings) && hooks.checkDefPtInBox != nullptr) {
        const short hit = hooks.checkDefPtInBox(this, settings, box, info);
        if (hit != 0) return hit;
    }
    if (hooks.pickSegments != nullptr && hooks.pickSegments(settings) && hooks.checkDPtSegInBox != nullptr)
        return hooks.checkDPtSegInBox(this, settings, box, info);
    return 0;
}

// ---- Editing

void PolyClass::Modify(short mode, Matrix4 m, Pt3D*)
{
    // The points are written in place below.
    NotePointsChange();
    // Mode 1 moves selected points, so without part ids or points it turns into a transformation
    // of the whole polygon.
    if (m_numPartIds == 0 || m_numDefPts == 0 || m_defPts == nullptr) mode = 2;
    if (mode == 1) {
        // Points are row vectors, so the last row of the matrix holds the translation; mode 1 uses
        // nothing else of it.
        const Pt3D t(m.m[3][0], m.m[3][1], m.m[3][2]);
        std::vector<long> ids;
        for (long i = 0; i < m_numPartIds; i++)
            if (m_partIds[i].id >= 0 && m_partIds[i].id < m_numDefPts) ids.push_back(m_partIds[i].id);
        // Sub-kinds 5 and 6 are plain chains of points in which any selection can move. In the
        // others the points define a shape, so one may move alone, but two or more, such as both
        // points of sub-kind 9, transform the whole.
        if (Kind() == 5 || Kind() == 6) {
            for (long id : ids) m_defPts[id] = m_defPts[id] + t;
        } else if (ids.size() <= 1) {
            for (long id : ids) m_defPts[id] = m_defPts[id] + t;
        } else {
            // Taken up by the next test, which therefore has to stay behind this block.
            mode = 2;
        }
    }
    if (mode == 2 || mode == 3) {
        // Points and axes are transformed together, because Regen measures length and width along
        // these axes.
        MAT_MultPts(m_numDefPts, m_defPts, m);
        MAT_MultNormals(1, &m_info.xAxis, m);
        MAT_MultNormals(1, &m_info.yAxis, m);
    }
    // Brings the stored sizes and the outline in line with the moved points. A sub-kind 6 polygon
    // with parent curves gets its points from those curves again here.
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* PolyClass::Copy(const Matrix4& m)
{
    // The copy gets no links to the curves, so a linked polygon without points of its own has
    // nothing to hand on.
    if (Kind() == 6 && GetNumDefPts() == 0) return nullptr;
    auto* copy = curves::NewWithPointsOf<PolyClass>(*this);
    if (copy == nullptr) return nullptr;
    copy->m_info = m_info;
    // Has to come before Kind(5), since the copied flags carry the sub-kind of the source.
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    if (Kind() == 6) {
        // Without parent curves the copy becomes a free outline over the points it was given.
        copy->Kind(5);
        copy->Regen();
    }
    // Comes last, as it transforms the axes copied above and regenerates the result.
    copy->Modify(2, m, nullptr);
    return copy;
}

short PolyClass::RemoveLinks(short recordUndo, short how)
{
    // The frozen outline is taken before anything changes, so that a
    // failure leaves the polygon as it was.
    std::vector<Pt3D> frozen = outlineOf(this);
    EntData::RemoveLinks(recordUndo, how);
    // Recorded before Kind(5), while the old sub-kind is still there to be saved.
    if (recordUndo) Undo(5, 10);  // saves the sub-kind
    // Whatever the sub-kind was, the polygon goes on as a free outline in the shape last
    // displayed.
    Kind(5);
    AssignPts(frozen.data(), static_cast<long>(frozen.size()));
    return 1;
}

// The reversal is applied to the result and not to the axes, so the signs of length and width stay
// valid. The vector is not normalised here; Draw does that itself.
Pt3D PolyClass::Normal() const
{
    const Pt3D n = m_info.xAxis ^ m_info.yAxis;
    return m_info.reversed ? Pt3D(-n.x, -n.y, -n.z) : n;
}

short PolyClass::Explode(qozList* list)
{
    if (list == nullptr) return 0;
    if (Kind() == 6) {
        Matrix4 identity;
        // A linked polygon gives copies of its parent curves instead of segments, so an arc stays
        // an arc.
        for (EntData* parent : parentCurves(this))
            if (EntData* copy = parent->Copy(identity)) LINK_ListAdd(*list, copy);
        return 1;
    }
    const std::vector<Pt3D> pts = outlineOf(this);
    // Each neighbouring pair makes a line: a closed square of five points gives four. Writing i +
    // 1 on the left keeps an empty outline from wrapping the unsigned size. The new lines go to
    // the list and are not inserted into the document here.
    for (size_t i = 0; i + 1 < pts.size(); i++) {
        auto* line = new LineClass(pts[i], pts[i + 1]);
        line->Regen();
        LINK_ListAdd(*list, line);
    }
    return 1;
}

// Expects an array of two vectors, x axis first. The points and the stored sizes stay as they are.
short PolyClass::SetAxis(const Pt3D* axes)
{
    if (axes == nullptr) return 0;
    m_info.xAxis = axes[0];
    m_info.yAxis = axes[1];
    return 1;
}

RGB8 PolyClass::FillColor() const
{
    RGB8 colour;
    // The layer's colour wins when the layer asks for it; if it cannot be fetched, the polygon's
    // own fill colour is used.
    if (rgbTable != nullptr && layerlist != nullptr && layerlist->IsUseColor(m_flags.layerId) &&
        layerlist->GetColor(m_flags.layerId, colour))
        return colour;
    return m_info.fillColor;
}

short PolyClass::UpdateFacetPtr()
{
    releaseFacets();
    std::vector<Pt3D> outline;
    // Four points are the least: a triangle with its first corner repeated at the end.
    if (!POLY_GetOutline(this, nullptr, outline) || outline.size() < 4) return 0;
    // Swapping the factors of the cross product turns the normal round, so a reversed polygon gets
    // facets facing the other way.
    const Pt3D normal = (m_info.reversed ? m_info.yAxis ^ m_info.xAxis : m_info.xAxis ^ m_info.yAxis).normal();
    FacetStruct* facets = nullptr;
    long count = 0;
    if (!GEOMU_PolygonToFacets(outline.data(), static_cast<long>(outline.size()), normal, &facets, &count) ||
        facets == nullptr)
        return 0;
    auto* cache = new PolyFacets;
    // The outline may be moved away only now that the facets are made; their indices refer to it,
    // so both are kept together.
    cache->outline = std::move(outline);
    cache->facets.assign(facets, facets + count);
    cache->normal = normal;
    // The facets were copied into the cache, and the array handed out by GEOMU_PolygonToFacets is
    // released here.
    SafeFree(reinterpret_cast<long*>(facets));
    m_facets = cache;
    return 1;
}

// Until makeTriangle is installed, POLY_ToFacets makes nothing and returns 0.
PolyMeshHooks& POLY_MeshHooks()
{
    static PolyMeshHooks hooks;
    return hooks;
}

long POLY_ToFacets(PolyClass* polygon)
{
    const auto make = POLY_MeshHooks().makeTriangle;
    if (polygon == nullptr || make == nullptr || thelist == nullptr) return 0;
    std::vector<Pt3D> outline;
    if (!POLY_GetOutline(polygon, nullptr, outline) || outline.size() < 4) return 0;
    // The outline's own side, whatever the reversal says.
    const Pt3D normal = (polygon->Info().xAxis ^ polygon->Info().yAxis).normal();
    FacetStruct* facets = nullptr;
    long count = 0;
    if (!GEOMU_PolygonToFacets(outline.data(), static_cast<long>(outline.size()), normal, &facets, &count) ||
        facets == nullptr)
        return 0;
    const long n = static_cast<long>(outline.size());
    long made = 0;
    for (long i = 0; i < count; ++i) {
        const FacetStruct& f = facets[i];
        // A triangle with an index outside the outline is left out, and the remaining ones are
        // still made.
        if (f.vIndex[0] < 0 || f.vIndex[0] >= n || f.vIndex[1] < 0 || f.vIndex[1] >= n || f.vIndex[2] < 0 ||
            f.vIndex[2] >= n)
            continue;
        const Pt3D corners[3] = {outline[f.vIndex[0]], outline[f.vIndex[1]], outline[f.vIndex[2]]};
        EntData* mesh = make(corners, V3TriNormal(corners[0], corners[1], corners[2]));
        // Leaves the loop rather than the function, so the facet array is still freed and the
        // meshes made so far are counted.
        if (mesh == nullptr) break;
        thelist->Insert(mesh);
        mesh->Undo(3, 0);
        ++made;
    }
    SafeFree(reinterpret_cast<long*>(facets));
    return made;
}

// Sub-kinds 9 to 12 move their corner points to the stored length and width.
static void placeCorners(PolyClass* p)
{
    // The reverse of the measuring in Regen, with the same halves: sub-kind 11 at the origin with
    // length 6 and width 4 gets (3,0,0) and (3,2,0), which Regen reads back as 6 and 4.
    const PolyInfo& i = p->Info();
    const long n = p->GetNumDefPts();
    const Pt3D p0 = n > 0 ? p->GetPts(0) : Pt3D();
    switch (p->Kind()) {
    case 9:
        if (n >= 2) p->SetPts(1, p0 + i.xAxis * (i.length / 2) + i.yAxis * (i.width / 2));
        break;
    case 10:
        if (n >= 2) p->SetPts(1, p0 + i.xAxis * i.length + i.yAxis * i.width);
        break;
    case 11:
        if (n >= 3) {
            p->SetPts(1, p0 + i.xAxis * (i.length / 2));
            // Starts from point 1 as set on the line before, so the order of the two matters.
            p->SetPts(2, p->GetPts(1) + i.yAxis * (i.width / 2));
        }
        break;
    case 12:
        if (n >= 3) {
            p->SetPts(1, p0 + i.xAxis * i.length);
            p->SetPts(2, p->GetPts(1) + i.yAxis * i.width);
        }
        break;
    default: break;
    }
}

// Stores the length for any sub-kind, but moves points just for 9 to 12. It does not call Regen,
// and SetWidth works the same way.
short PolyClass::SetLength(double length)
{
    m_info.length = length;
    placeCorners(this);
    return 1;
}

short PolyClass::SetWidth(double width)
{
    m_info.width = width;
    placeCorners(this);
    return 1;
}

// ---- Settings and creators

void POLY_SetFillPattern(unsigned char pattern)
{
    // Pattern 0 also switches the fill mode off, and any other switches it on.
    CurPattern = pattern;
    gFillPoly = pattern ? 1 : 0;
}
short POLY_SetFillMode(short value) { return gFillPoly = value; }
short POLY_SetFrameMode(short value) { return gFramePoly = value; }

void POLY_SetPolyRadius(PolyClass* polygon)
{
    if (polygon == nullptr || polygon->Kind() != 2) return;
    // Four corners and the first one again, as a closed rectangle.
    Pt3D c[5];
    CalcCornerPoints(polygon, c);
    // A quarter of the shorter side: sides of 8 and 4 give a radius of 1.
    polygon->Info().radius = 0.25 * std::min((c[1] - c[0]).length(), (c[2] - c[1]).length());
}

PolyClass* POLY_CreateArb(const Pt3D* pts, long count, short draw)
{
    if (pts == nullptr || count <= 0) return nullptr;
    // The closing point goes into a copy: the caller's array keeps its size.
    std::vector<Pt3D> closed(pts, pts + count);
    // Closes the outline unless its ends already meet within 0.0001; three separate corners become
    // four points.
    if ((closed.front() - closed.back()).length() > 0.0001) closed.push_back(closed.front());
    auto* polygon = new PolyClass();
    polygon->AssignPts(closed.data(), static_cast<long>(closed.size()));
    polygon->Kind(5);
    polygon->Regen();
    if (draw) polygon->DrawAllWindows(1);
    return polygon;
}

PolyClass* POLY_FromCurves(qozList* curves)
{
    if (curves == nullptr) return nullptr;
    auto* polygon = new PolyClass();
    qozList sorted;
    // Puts the curves into chain order first, because the links are added in this order and
    // parentCurves returns them in it.
    CURVE_SortList(curves, &sorted, 0.0001, 1);
    // Set before Regen, which takes the points from the linked curves for sub-kind 6.
    polygon->Kind(6);
    for (long i = 0; i < sorted.Count(); i++)
        LINK_AddPCLink(LINK_ListEntity(&sorted, i), polygon, LINK_POLYGON, 0, 1);
    polygon->Regen();
    return polygon;
}

EntData* POLY_Get2DProfile()
{
    const EntHooks& h = ENT_Hooks();
    if (h.selectedEntities == nullptr) return nullptr;
    qozList selected, curves;
    h.selectedEntities(&selected);
    for (long i = 0; i < selected.Count(); i++) {
        EntData* e = LINK_ListEntity(&selected, i);
        if (e == nullptr) continue;
        // The first selected polygon wins, even when curves were selected before it.
        if (e->m_flags.type == ENT_POLYGON) return e;
        if (e->ClassType() == 1) LINK_ListAdd(curves, e);
    }
    if (curves.Count() == 0) return nullptr;
    // A single curve serves as its own profile and needs no polygon.
    if (curves.Count() == 1) return LINK_ListEntity(&curves, 0);
    // One hidden profile per set of curves: a second call with the same
    // selection reuses it instead of leaving another one in the document.
    static PolyClass* last = nullptr;
    // Contains is asked before the pointer is followed, since the remembered polygon may have left
    // the document in the meantime.
    if (last != nullptr && thelist != nullptr && thelist->Contains(last) && !last->m_flags.deleted) {
        std::vector<EntData*> parents = parentCurves(last), wanted = curves::entitiesOf(&curves);
        // Sorting both lists makes the comparison independent of the order of selection: curves A,
        // B and B, A find the same profile.
        std::sort(parents.begin(), parents.end());
        std::sort(wanted.begin(), wanted.end());
        if (parents == wanted) return last;
    }
    PolyClass* polygon = POLY_FromCurves(&curves);
    // Owner kind 1 marks the polygon as hidden.
    polygon->m_flags.ownerKind = 1;
    if (thelist != nullptr) thelist->Insert(polygon);
    last = polygon;
    return polygon;
}

// ---- Kind registration and the kernel's readers

namespace {

// Answers false for another entity type as well as for a polygon that yields no curves, so true
// means at least one curve.
bool readCurves(EntData* polygon, std::vector<EntData*>& curves)
{
    if (polygon == nullptr || polygon->m_flags.type != ENT_POLYGON) return false;
    return POLY_GetCurveDef(static_cast<PolyClass*>(polygon), curves) > 0;
}

bool readOutline(EntData* polygon, std::vector<Pt3D>& outline)
{
    if (polygon == nullptr || polygon->m_flags.type != ENT_POLYGON) return false;
    return POLY_GetOutline(static_cast<PolyClass*>(polygon), nullptr, outline) && !outline.empty();
}

}  // namespace

// Connects the polygon with the document reader and the kernel, which reach it through these
// functions without knowing the class.
void POLY_InstallKind()
{
    ENT_RegisterPlainKind(ENT_POLYGON, []() -> EntData* { return new PolyClass(); });
    KERNEL_CurveReaders().polygonCurves = readCurves;
    KERNEL_CurveReaders().polygonOutline = readOutline;
    KERNEL_EntityMakers().newLinkedPolyline = []() -> EntData* {
        auto* polygon = new PolyClass();
        // Starts without points; they come from Regen once curves are linked to it as parents.
        polygon->Kind(6);
        return polygon;
    };
}
