// Verify > Length, Area, Volume and Properties over the selection.
#include "dialogs/verify_measures.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/math/geometry_utils.h"
#include "base/msglog.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "dialogs/verify_dialogs.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/polygon.h"
#include "entities/curves/polygon_geometry.h"
#include "entities/surfaces/facet_data.h"
#include "input/area_input.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/dialog.h"

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "dialogs/mass_properties_dialog.h"
#include "entities/core/property_commands.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "ui/message_box.h"

namespace {

// Measures the current selection and reports each result in a dialog or message box. Length and
// volume gather their objects from the document list through shownSelected before measuring; area
// walks the selection records, and properties sorts a list made from the selection. Area and
// properties first join the selected curves into one temporary profile, which the calling function
// owns and frees. Measured values stay in the internal unit until they are about to be shown, when
// the UNIT_ functions convert them. Area functions answer 0 when they have nothing to give, while
// GetSolidEdgeLength also uses -1, and callers skip such objects.
constexpr unsigned kNothingSelected = 696, kNoRegion = 3467, kNoRegionTitle = 2524;
constexpr unsigned kLengthLabel = 70, kLengthTitle = 3472, kPickPolygon = 1621, kPickedAreaTitle = 1622;
constexpr unsigned kVolumeLabel = 2764, kVolumeWord = 4066, kVolumeTitle = 4065, kCornersFull = 6520;
constexpr EntType kCurveClass = static_cast<EntType>(1);
constexpr RGB8 kMeasuredColour{0, 255, 0};
// Ends of a curve closer than this close it.
constexpr double kClosedGap = 0.0001;
// Points of a curve's polygon for its area.
constexpr int kAreaPolygonPoints = 100;

// The kinds whose planar properties the kernel measures.
bool measuredFlat(short type)
{
    // Solids are left out because verify_properties takes them out for their own dialog first. A
    // kind that falls to the default gets no dialog and no message.
    switch (type) {
    case ENT_POLYGON:
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_FREEFORM_SURFACE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE: return true;
    default: return false;
    }
}

// Shown green and deselected while its dialog is up; its colour and
// selection come back afterwards.
class Measured {
public:
    // The pen is copied in the initialiser list, before Color changes it in the body. The object
    // must not be null and must outlive this guard.
    explicit Measured(EntData* e) : entity(e), pen(e->m_flags.pen)
    {
        entity->Color(kMeasuredColour);
        entity->m_flags.SetSelected(0);
        // Drawn last, so the redraw already sees the green pen and the cleared selection flag.
        entity->DrawAllWindows(1);
    }
    ~Measured()
    {
        // The whole pen: a colour change detaches it from its style.
        entity->m_flags.pen = pen;
        // Set without asking what the flag was before, so build this guard only on objects that
        // are selected.
        entity->m_flags.SetSelected(1);
        entity->DrawAllWindows(1);
    }
    // A copy would restore the pen and redraw a second time, perhaps after another change to the
    // object.
    Measured(const Measured&) = delete;
    Measured& operator=(const Measured&) = delete;

private:
    EntData* entity;
    kxLineFont pen;
};

// Runs the kernel's planar measure, converts the slots that carry a unit and shows them. The guard
// lives until the function returns, so the object gets its colour back after the dialog closes.
void showPlanarProperties(EntData* object, bool inDocument)
{
    // The temporary region of selected curves is not drawn: it is not in
    // the document, and its curves stay as they are.
    std::unique_ptr<Measured> shown(inDocument ? new Measured(object) : nullptr);
    double values[13] = {};
    // On failure no dialog appears, and the guard still restores the object on the way out.
    if (!GEI_PlanarProperties(object, nullptr, values)) return;
    // Into the document's unit: lengths, the area, and the second moments
    // (an area times an area).
    values[0] = UNIT_ConvertToArea(values[0], -1);
    for (int i = 1; i <= 3; ++i) values[i] = UNIT_ConvertTo(values[i], -1);
    // A second moment grows with the fourth power of length, so the area factor is applied twice;
    // the second call converts an area of 1 to obtain that factor. If a document unit were 10
    // internal units, the factor would be 0.01 and 50000 would become 500 * 0.01 = 5. Slots 6 to
    // 11 are passed on as the kernel gave them.
    for (int i = 4; i <= 5; ++i) values[i] = UNIT_ConvertToArea(values[i], -1) * UNIT_ConvertToArea(1, -1);
    values[12] = UNIT_ConvertTo(values[12], -1);
    char label[64] = "";
    UNIT_GetSymbol(-1, 2, label, sizeof label, 0);
    qozMassProp2DDlgC dialog(object, values, label, 0, QOZ_DLG_MODAL);
    dialog.Manage();
}


// Null for a null object as well as for another class, so callers can use the result directly as a
// test.
CurveClass* asCurve(EntData* e) { return e != nullptr && e->ClassType() == kCurveClass ? dynamic_cast<CurveClass*>(e) : nullptr; }

// The ends of the curve meet.
bool closedCurve(EntData* curve)
{
    Pt3D start, end;
    // Parameters 0 and 1 are the two ends. A curve that cannot be evaluated at either counts as
    // open.
    if (!curve->CalcOnePoint(1, 0.0, &start, nullptr) || !curve->CalcOnePoint(1, 1.0, &end, nullptr)) return false;
    // This is looser than the B-spline test in curveArea. A B-spline with a gap of 0.00005 along x
    // is closed here but gets area 0 there, so verify_area passes over it.
    return V3Dist2Pts(start, end) < kClosedGap;
}

// "<type>_<id>" of an object.
std::string nameOf(EntData* e)
{
    char name[256] = "";
    ENTU_TypeToStr(short(e->m_flags.type), short(e->m_flags.subType), name, 255, e->m_flags.id);
    return name;
}

// The edge curves of a solid or a free-form surface (null for others).
template <class F>
bool forEachEdgeCurve(EntData* e, F&& f)
{
    // The result tells whether there was a list to walk, not whether it held anything. Entries are
    // handed on unchecked, so the callback must cope with a null curve.
    if (SolidClass* solid = SOLID_Cast(e)) {
        for (long i = 0; i < solid->data.edgeCurves.Count(); ++i) f(solid->data.edgeCurves.At(i));
        return true;
    }
    if (e->m_flags.type == ENT_FREEFORM_SURFACE) {
        const qozList* curves = static_cast<ASurfClass*>(e)->EdgeCurves();
        if (curves == nullptr) return false;
        for (long i = 0; i < curves->Count(); ++i) f(static_cast<EntData*>(curves->Data(i)));
        return true;
    }
    return false;
}

double allEdgesLength(EntData* e)
{
    double total = 0;
    forEachEdgeCurve(e, [&](EntData* curve) {
        double length = 0;
        // A curve that is missing or cannot be measured adds nothing, and the sum goes on with the
        // others.
        if (curve != nullptr && GEI_GetCurveLength(curve, 0.01, &length, 0.0, 1.0)) total += length;
    });
    return total;
}

// A curve's area: exact for a full circle, through a polygon of its points
// for the other closed planar kinds.
double curveArea(EntData* e)
{
    // The result may be negative, since the polygon routes go through CalcPtArea; callers that
    // show it take the absolute value.
    const int type = e->m_flags.type;
    if (type == ENT_CIRCLE) {
        auto* circle = static_cast<CircleClass*>(e);
        // Only a sweep of exactly 360 takes this route: radius 10 gives about 314.159. Other arcs
        // go on to the sampled polygon below.
        if (circle->Angle() == 360.0) return 3.141592653589793 * circle->Radius() * circle->Radius();
    }
    if (type == ENT_LINE) {
        // A line is already a row of points, so its own points serve as corners and no sampling is
        // needed. One or two points give 0 through CalcPtArea.
        if (!e->AllocatedPts() || e->GetNumDefPts() < 1) return 0;
        std::vector<Pt3D> points(static_cast<size_t>(e->GetNumDefPts()));
        for (long i = 0; i < e->GetNumDefPts(); ++i) points[size_t(i)] = e->GetPts(i);
        return CalcPtArea(points.data(), long(points.size()));
    }
    CurveClass* curve = asCurve(e);
    if (curve == nullptr || !CURVE_IsPlanar(curve)) return 0;
    if (type == ENT_BSPLINE) {
        if (e->GetNumDefPts() == 0 || !e->AllocatedPts()) return 0;
        Pt3D start, end;
        if (!e->CalcOnePoint(1, 0.0, &start, nullptr) || !e->CalcOnePoint(1, 1.0, &end, nullptr)) return 0;
        // Each axis is compared on its own. The other sampled kinds get no such test here;
        // verify_area checks them with closedCurve before asking for the area.
        if (!(std::fabs(start.x - end.x) < 1e-6 && std::fabs(start.y - end.y) < 1e-6 &&
              std::fabs(start.z - end.z) < 1e-6))
            return 0;
    }
    Pt3D points[kAreaPolygonPoints];
    for (int i = 0; i < kAreaPolygonPoints; ++i) {
        // Dividing by 99 rather than 100 makes t reach both ends: i = 0 gives 0 and i = 99 gives
        // 1. The outline is thus 99 chords, and on a closed curve the last point falls on the
        // first.
        const float t = float(i) / float(kAreaPolygonPoints - 1);
        // One failed point gives up the whole area, since an outline with a hole in its points
        // would measure a different shape.
        if (!e->CalcOnePoint(1, t, &points[i], nullptr)) return 0;
    }
    return CalcPtArea(points, kAreaPolygonPoints);
}

// Message box lines of a measured value: "<name>\r\r<line>".
short showMeasure(EntData* e, const std::string& line, unsigned title)
{
    char name[256] = "";
    e->GetName(name, 255);
    const std::string message = std::string(name) + "\r\r" + line;
    // The answer is passed back because verify_length stops its loop on 0.
    return DLG_MessageBox(message.c_str(), ISTR_Text(title).c_str(), MSGBOX_OK);
}

// The shown, selected objects of the document that `keep` takes, in list
// order, gathered before any is measured (showing one changes its
// selection); false, with a note on the prompt line, when nothing is
// selected.
template <class Keep>
bool shownSelected(std::vector<EntData*>& out, Keep keep)
{
    // Only an empty selection gives false. When objects are selected but `keep` refuses them all,
    // the result is true with an empty list and no note, so callers must count what they measured.
    if (thelist == nullptr || ENTSEL_GetFlagCount(0) == 0) {
        PROMPT_Message(1, 2, ISTR_Text(kNothingSelected).c_str());
        return false;
    }
    thelist->ForEachData([&](EntData* e) {
        if (ENTLIST_SelectedShown(e) && keep(e)) out.push_back(e);
    });
    return true;
}

}  // namespace

ASurfClass* BuildAreaProfile(qozList& curves)
{
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.SetSubType(ASURF_PROFILE);
    // Ownership passes to the caller only on success; otherwise the unique_ptr deletes the surface
    // after the alert.
    if (PROF_MakePlanarSurface(&curves, surface.get(), nullptr, 0)) return surface.release();
    SYS_AlertDialog(1, ISTR_Text(kNoRegion).c_str(), ISTR_Text(kNoRegionTitle).c_str());
    return nullptr;
}

// Sorts the selection into curves, solids and the rest. The curves become one region, the solids
// share one dialog, and the remaining flat objects follow one by one.
short verify_properties()
{
    qozList selected;
    ENTSel_MakeQList(nullptr, 0, &selected);
    std::vector<EntData*> objects;
    qozList curves;
    for (long i = 0; i < selected.Count(); ++i) {
        auto* e = static_cast<EntData*>(selected.Data(i));
        if (e == nullptr || !ENTLIST_SelectedShown(e)) continue;
        if (e->ClassType() == kCurveClass)
            curves.Add(e);
        else
            objects.push_back(e);
    }
    if (objects.empty() && curves.Count() == 0) {
        PROMPT_Message(1, 2, ISTR_Text(kNothingSelected).c_str());
        return 0;
    }
    // Declared at function level because `objects` keeps a bare pointer to it until the last loop
    // ends.
    std::unique_ptr<ASurfClass> profile;
    if (curves.Count() > 0) {
        profile.reset(BuildAreaProfile(curves));
        // Added last, so the region's dialog comes after those of the other flat objects. Without
        // a region the rest are still shown.
        if (profile != nullptr) objects.push_back(profile.get());
    }
    std::vector<SolidClass*> solids;
    // Taken by reference so that a solid's slot can be set to null in place; the last loop skips
    // those slots and the others keep their order.
    for (EntData*& e : objects)
        if (e->m_flags.type == ENT_SOLID) {
            solids.push_back(static_cast<SolidClass*>(e));
            e = nullptr;
        }
    if (!solids.empty()) {
        qozMassProp3DDlgC dialog(solids, 0, QOZ_DLG_MODAL);
        dialog.Manage();
    }
    // The profile is the one object not in the document, and the comparison keeps it from being
    // coloured and drawn.
    for (EntData* e : objects)
        if (e != nullptr && measuredFlat(e->m_flags.type)) showPlanarProperties(e, e != profile.get());
    return 1;
}

short verify_length()
{
    std::vector<EntData*> chosen;
    if (!shownSelected(chosen, [](const EntData*) { return true; })) return 0;
    short measured = 0;
    for (EntData* e : chosen) {
        // One guard for each round: `continue` and `break` also run its destructor, so an object
        // is restored before the next is shown.
        Measured shown(e);
        // -1 means no length to show, the same value GetSolidEdgeLength returns without a usable
        // record. A length of 0 is still shown.
        double length = -1;
        if (CurveClass* curve = asCurve(e)) length = curve->GetCurveLength(0, 1);
        else if (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE)
            length = GetSolidEdgeLength(e, 1);
        if (length == -1) continue;
        char value[128] = "";
        UNIT_ConvertToString(length, -1, 2, PREFS_DisplayDecimalDigits(), value);
        char line[300];
        std::snprintf(line, sizeof line, " %s =  %s", ISTR_Text(kLengthLabel).c_str(), value);
        const short answer = showMeasure(e, line, kLengthTitle);
        ++measured;
        // Must come before the `break`, or cancelling would leave the edge highlighted. For a
        // curve the call returns at once.
        GetSolidEdgeLength(e, 0);
        if (answer == 0) break;
    }
    return measured != 0 ? 1 : 0;
}

// The first record of the object that fits decides the result. With highlight 1 the first picked
// edge ends the search, so of two picked edges only the first is drawn and measured.
double GetSolidEdgeLength(EntData* object, short highlight)
{
    if (object == nullptr || (object->m_flags.type != ENT_SOLID && object->m_flags.type != ENT_FREEFORM_SURFACE))
        return 0;
    if (gSelect == nullptr) return -1;
    for (long i = 0; i < gSelect->Count(); ++i) {
        const SelectInfoStruct& r = gSelect->Record(i);
        if (r.ent != object) continue;
        if (r.kind == PICK_KIND_EDGE) {
            // An edge record without part ids names no edge, so the search moves on.
            if (r.partCount < 1 || r.partIds == nullptr) continue;
            const long edge = r.partIds[0];
            if (highlight == 1) {
                G2D_pendrawmode(1, 2, 1);
                GEI_DrawEntityId(edge, object, 1);
                G2D_pendrawmode(1, 1, 1);
                return GEI_EdgeLength(object, edge);
            }
            // Drawn once more in the pen's other mode, then plainly: the
            // highlight goes.
            G2D_pendrawmode(1, 2, 0);
            GEI_DrawEntityId(edge, object, 1);
            G2D_pendrawmode(1, 1, 1);
            GEI_DrawEntityId(edge, object, 0);
            // No return here: later records may hold further edges of the same object, and the
            // caller ignores the length.
            continue;
        }
        // Record order matters: an edge record ahead of this one wins when highlighting. A whole
        // or face pick that comes first ends both kinds of call here, before any edge has been
        // highlighted.
        if (r.kind == PICK_KIND_EXTENTS || r.kind == PICK_KIND_FACE) return allEdgesLength(object);
    }
    return -1;
}

double VERIFY_FacetArea(EntData* object)
{
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long vertexCount = 0, facetCount = 0, normalCount = 0;
    if (!SURFU_GetFacetPtr(object, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 0) ||
        facets == nullptr || vertices == nullptr)
        return 0;
    double area = 0;
    // Checks the index against the vertex count before reading, and leaves p alone when it is out
    // of range.
    auto corner = [&](int32_t index, Pt3D& p) {
        if (index < 0 || index >= vertexCount) return false;
        const DPt3D& v = vertices[index];
        p = Pt3D(v.x, v.y, v.z);
        return true;
    };
    for (long i = 0; i < facetCount; ++i) {
        const int32_t* v = facets[i].vIndex;
        // A facet naming a vertex the set does not hold adds nothing.
        Pt3D tri[3];
        if (!corner(v[0], tri[0]) || !corner(v[1], tri[1]) || !corner(v[2], tri[2])) continue;
        area += GEOMU_TriArea(tri);
        // -1 in the fourth place marks a triangle.
        if (v[3] == -1) continue;
        // The second half of a four-sided facet runs 2, 3, 0 and shares the diagonal from 2 to 0
        // with the first. A flat unit square gives 0.5 + 0.5 = 1. If the fourth index is out of
        // range, the first half still counts.
        Pt3D second[3] = {tri[2], {}, tri[0]};
        if (corner(v[3], second[1])) area += GEOMU_TriArea(second);
    }
    return area;
}

double GetObjectArea(EntData* object)
{
    if (object == nullptr) return 0;
    switch (object->m_flags.type) {
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE: {
        double area = 0;
        // The kernel's value is preferred; a failure or a result that is not finite falls back to
        // summing the facets.
        if (GEI_SurfaceArea(object, &area) && std::isfinite(area)) return area;
        return VERIFY_FacetArea(object);
    }
    case ENT_SURFACE:
    case ENT_MESH: return VERIFY_FacetArea(object);
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_BSPLINE: return curveArea(object);
    case ENT_POLYGON: {
        std::vector<Pt3D> outline;
        if (!POLY_GetOutline(static_cast<PolyClass*>(object), nullptr, outline) || outline.empty()) return 0;
        return CalcPtArea(outline.data(), long(outline.size()));
    }
    default: return 0;
    }
}

double CalcPtArea(Pt3D* points, long count)
{
    // Also catches a zero or negative count, so callers may pass on whatever a point input left.
    if (points == nullptr || count < 3) return 0;
    // The routine fills in a centroid too, which is not used here.
    Pt3D centroid;
    return GEOMU_CalcAreaCG(points, nullptr, count, &centroid);
}

short DisplayArea(const char* title, double area)
{
    static const char* const metric[3] = {"mm2", "cm2", "m2"};
    static const char* const imperial[3] = {"in2", "ft2", "yd2"};
    const bool isMetric = UNIT_IsMetric(-1);
    // Unit codes, labels and values go by the same index, so a change to one order must be made in
    // all. In a metric document one square metre fills the slots with 1000000, 10000 and 1.
    const short units[3] = {short(isMetric ? 4 : 1), short(isMetric ? 5 : 2), short(isMetric ? 6 : 8)};
    const char* const* labels = isMetric ? metric : imperial;
    double values[3];
    for (int i = 0; i < 3; ++i) values[i] = UNIT_ConvertToArea(area, units[i]);
    return DLG_VerifyArea(title, labels[0], labels[1], labels[2], values);
}

short VERIFY_PickedArea()
{
    SYS_Beep(7);
    PROMPT_Message(1, 0, ISTR_Text(kPickPolygon).c_str());
    // One slot past the corners: the input keeps its current candidate
    // there, and so ends by itself at the last corner.
    Pt3D corners[VERIFY_MaxAreaCorners + 1];
    long count = -3;
    short button = 0;
    EVT_GetModelPts(&count, corners, VERIFY_MaxAreaCorners + 1, 1, &button, 0, nullptr);
    // Another command was chosen during the pick, so it ends without a result box.
    if (NewOption != 0) return 0;
    if (count >= VERIFY_MaxAreaCorners) PROMPT_Message(1, 0, ISTR_Text(kCornersFull).c_str());
    const double area = CalcPtArea(corners, count);
    // Fewer than three corners end here too, with no message.
    if (area == 0) return 0;
    // The sign depends on which way round the corners were picked, so it is dropped.
    DisplayArea(ISTR_Text(kPickedAreaTitle).c_str(), std::fabs(area));
    return 1;
}

short verify_area()
{
    if (ENTSEL_GetFlagCount(0) == 0 || gSelect == nullptr) return VERIFY_PickedArea();
    // Later checks compare with this value rather than with 0, so an option already waiting at the
    // start does not end the measuring.
    const short pending = NewOption;
    qozList curves;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        // Several records can name one object, and a curve added twice would enter the boundary
        // twice.
        if (asCurve(e) != nullptr && !curves.Find(e)) curves.Add(e);
    }
    if (curves.Count() > 0) {
        std::unique_ptr<ASurfClass> profile(BuildAreaProfile(curves));
        if (profile != nullptr) {
            const double a = GetObjectArea(profile.get());
            // A region with an area ends the item with that single result. With no region, or an
            // area of 0, the selected objects are measured one at a time below.
            if (a != 0) {
                DisplayArea(nameOf(profile.get()).c_str(), std::fabs(a));
                return 1;
            }
        }
    }
    // Something else chosen while a box was up (the note above, or a
    // result) ends the measuring: the boxes still to come are not shown.
    if (NewOption != pending) return 0;
    short shown = 0;
    for (long i = 0; i < gSelect->Count() && NewOption == pending; ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr) continue;
        const int type = e->m_flags.type;
        // Curves must be closed to count. Of the other kinds only meshes, solids and free-form
        // surfaces are measured.
        const bool measured = asCurve(e) != nullptr ? closedCurve(e)
                                                    : type == ENT_MESH || type == ENT_SOLID ||
                                                          type == ENT_FREEFORM_SURFACE;
        if (!measured) continue;
        const double a = GetObjectArea(e);
        if (a == 0) continue;
        DisplayArea(nameOf(e).c_str(), std::fabs(a));
        shown = 1;
    }
    return shown;
}

short verify_volume()
{
    std::vector<EntData*> solids;
    if (!shownSelected(solids, [](const EntData* e) { return e->m_flags.type == ENT_SOLID; })) return 0;
    short measured = 0;
    for (EntData* e : solids) {
        Measured shown(e);
        double values[23] = {};
        // A body whose measure is no positive number has no volume to give.
        if (!GEI_MassProperties(e, values) || !std::isfinite(values[0]) || values[0] <= 0) continue;
        char symbol[256] = "";
        UNIT_GetSymbol(-1, 2, symbol, 255, 1);
        char report[200];
        std::snprintf(report, sizeof report, "Verify volume %.10g", UNIT_ConvertToVolume(values[0], -1));
        MSGLOG_AddInfoMsg(report, "dialogs/verify", __LINE__);
        // The label stands before a field in the mass properties dialog,
        // with its colon; in the sentence the "=" takes the colon's place.
        std::string label = ISTR_Text(kVolumeLabel);
        while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
        char message[600];
        // The number is padded to eight characters with four decimals: 12.5 prints as " 12.5000".
        std::snprintf(message, sizeof message, " %s = %8.4lf %s %s.", label.c_str(),
                      UNIT_ConvertToVolume(values[0], -1), ISTR_Text(kVolumeWord).c_str(), symbol);
        // Counted before the answer is read, so cancelling the first box still returns 1.
        ++measured;
        if (DLG_MessageBox(message, ISTR_Text(kVolumeTitle).c_str(), MSGBOX_OK) == 0) break;
    }
    return measured != 0 ? 1 : 0;
}
