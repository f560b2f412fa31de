// The window's surface-analysis settings and their record, the zebra stripe
// model, the analysis arrays of solids and free-form surfaces and the
// alphas of stacked analysis layers.
#include "display/surface_analysis.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "base/math/dpt3d.h"
#include "base/msglog.h"
#include "display/drawing_windows.h"
#include "display/entity_facets.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "display/window_options.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/face_list.h"
#include "entities/core/pen.h"
#include "kernel/kernel.h"

// Keeps analysis ranges and reads and writes them as a versioned record, colours points with zebra
// stripes, fills per-vertex curvature values for solids and surfaces, and turns layer opacities
// into blending alphas. A zebra colour comes from sending a ray from the point to a cylinder about
// the chosen axis and taking the angle of the hit; StartZebraRGB has to set virtualEye before
// reflected colours are asked for. RND_CurvatureEnt finds the facet kind and the storage through
// hooks and does nothing while they are unset. SA_Install connects the record, the on/off query
// and the alphas to the entity and window code.
CZebraPlotData ZebraPlotData;

namespace {

constexpr const char* kSource = "display/surface_analysis";
constexpr double kDegrees = 57.29577951308232;

}  // namespace

// ---- SurfAnalClass

SurfAnalClass::SurfAnalClass()
{
    for (auto& r : ranges) {
        r[0] = kUnsetMin;
        r[1] = kUnsetMax;
    }
}

void SurfAnalClass::setMinMax(int kind, double min, double max)
{
    if (kind < 0 || kind >= kRangeKinds) return;
    ranges[kind][0] = min;
    ranges[kind][1] = max;
}

// An unknown kind leaves min and max untouched, so the caller must give them values beforehand.
void SurfAnalClass::getMinMax(int kind, double& min, double& max) const
{
    if (kind < 0 || kind >= kRangeKinds) return;
    min = ranges[kind][0];
    max = ranges[kind][1];
}

void SurfAnalClass::setCurvatureCurAnalys(int kind)
{
    // The cast turns a negative kind into a huge number, so one comparison rejects both ends: -1
    // and 4 both fall back to 0.
    curCurvature = static_cast<unsigned>(kind) <= 3u ? kind : 0;
}

// Version 2: the five ranges in kind order. Version 1 (older documents):
// Gaussian, mean, first principal, draft angle.
void SurfAnalClass::WriteSurfAnals(FileStream file, char mode) const
{
    if (file == nullptr || mode == 0) return;
    // The order of the writes from here on is the record's layout; ReadSurfAnals must take the
    // fields in the same order.
    FILEIO_write_short(file, mode, kRecordVersion);
    for (const auto& r : ranges) {
        FILEIO_write_double(file, mode, r[0]);
        FILEIO_write_double(file, mode, r[1]);
    }
    FILEIO_write_int(file, mode, curCurvature);
    FILEIO_write_bool(file, mode, selectedOnly != 0);
    envMap.WriteEM(file, mode);
}

short SurfAnalClass::ReadSurfAnals(FileStream file, char mode)
{
    if (file == nullptr || mode == 0) return 0;
    const short version = FILEIO_read_short(file, mode);
    static constexpr int kVersion1Kinds[] = {0, 1, 2, 4};
    static constexpr int kAllKinds[] = {0, 1, 2, 3, 4};
    auto readRange = [&](int kind) {
        ranges[kind][0] = FILEIO_read_double(file, mode);
        ranges[kind][1] = FILEIO_read_double(file, mode);
    };
    if (version >= 2) {
        for (int kind : kAllKinds) readRange(kind);
    } else {
        // A version 1 record holds no range for kind 3, which keeps the value it had before the
        // read.
        for (int kind : kVersion1Kinds) readRange(kind);
    }
    // Goes through the setter so that an out-of-range kind in the record becomes 0.
    setCurvatureCurAnalys(FILEIO_read_int(file, mode));
    selectedOnly = FILEIO_read_bool(file, mode) ? 1 : 0;
    return envMap.ReadEM(file, mode);
}

// ---- Zebra stripes

void CZebraPlotData::SetAxis(short value)
{
    if (static_cast<unsigned short>(value) <= 2) axis = value;
}

void CZebraPlotData::SetNumStripes(short value)
{
    // At least two stripes are kept, as CalcZebraRGB divides 360 by this number.
    if (value > 1) numStripes = value;
}

void CZebraPlotData::SetRadius(double value)
{
    if (value > 0.0001) radius = value;
}

void CZebraPlotData::SetRatio(double value)
{
    if (value > 0.0 && value < 1.0) ratio = value;
}

short CZebraPlotData::GetAxis(Pt3D* direction) const
{
    if (direction != nullptr)
        *direction = Pt3D(axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0);
    return axis;
}

void CZebraPlotData::StartZebraRGB(const ViewClass* view)
{
    if (view == nullptr) {
        // Without a view, reflected rays are worked out as seen from the cylinder's centre.
        virtualEye = center;
        return;
    }
    const Pt3D& n = view->data.viewNorm;
    const Pt3D& r = view->data.refPt;
    // The eye lies two radii from the view's reference point, against viewNorm. It is computed
    // from the radius of this moment, so a later SetRadius does not move it.
    const double back = -2.0 * radius;
    virtualEye = Pt3D(r.x + n.x * back, r.y + n.y * back, r.z + n.z * back);
}

namespace {

// The components across the axis (u, v) and along it (w), with (u, v)
// oriented so that the angle runs counter-clockwise looking down the axis
// from its positive end: about x from +y towards +z, about y from +x
// towards -z, about z from +x towards +y.
void splitAbout(short axis, const Pt3D& p, double& u, double& v, double& w)
{
    switch (axis) {
    case 0: u = p.y, v = p.z, w = p.x; break;
    case 1: u = p.x, v = -p.z, w = p.y; break;
    default: u = p.x, v = p.y, w = p.z; break;
    }
}

}  // namespace

double CZebraPlotData::AngleAbout(const Pt3D& point) const
{
    double u, v, w;
    // Example about y: a point one unit towards -z from the centre gives u = 0, v = 1 and so 90
    // degrees.
    splitAbout(axis, Pt3D(point.x - center.x, point.y - center.y, point.z - center.z), u, v, w);
    double angle = std::atan2(v, u) * kDegrees;
    if (angle < 0.0) angle += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360; this keeps the result below
    // 360.
    if (angle >= 360.0) angle -= 360.0;
    return angle;
}

// Solves a*t*t + b*t + c = 0 for the distance across the axis; w plays no part, since the cylinder
// has no ends. Returns 0 without a hit, 2 when both hits lie ahead, -2 when at least one lies
// behind, and 1 when the two nearly coincide.
short CZebraPlotData::InfCylIntersect(const Pt3D& origin, const Pt3D& direction, Pt3D& firstHit,
                                      Pt3D& secondHit) const
{
    double ou, ov, ow, du, dv, dw;
    splitAbout(axis, Pt3D(origin.x - center.x, origin.y - center.y, origin.z - center.z), ou, ov, ow);
    splitAbout(axis, direction, du, dv, dw);
    const double a = du * du + dv * dv;
    const double b = 2.0 * (du * ou + dv * ov);
    const double c = ou * ou + ov * ov - radius * radius;
    const double d = b * b - 4.0 * a * c;
    // A ray almost parallel to the axis has a near 0 and would make the divisions below blow up.
    // The hits are left unset when 0 is returned.
    if (d < 0.0 || std::fabs(a) < 5e-7) return 0;
    const double root = std::sqrt(d);
    double t1 = (-b + root) / (2.0 * a);
    double t2 = (-b - root) / (2.0 * a);
    if (t1 > t2) std::swap(t1, t2);
    auto at = [&](double t) {
        return Pt3D(origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z);
    };
    short result;
    if (t1 >= 0.0 && t2 >= 0.0) {
        firstHit = at(t1), secondHit = at(t2);
        result = 2;
    } else {
        // The larger t goes first, so from inside the cylinder firstHit is the one ahead: from the
        // centre with radius 5 and a unit direction across the axis, t is -5 and 5, and firstHit
        // lies at 5.
        firstHit = at(t2), secondHit = at(t1);
        result = -2;
    }
    const Pt3D gap = firstHit - secondHit;
    if (gap.length() < tolerance) result = 1;
    return result;
}

const RGB8* CZebraPlotData::CalcZebraRGB(const Pt3D& point, const Pt3D& normal, short reflected)
{
    Pt3D ray = normal;
    if (reflected != 0) {
        Pt3D d = point - virtualEye;
        d.normalize();
        const double dn = d.x * normal.x + d.y * normal.y + d.z * normal.z;
        // Mirrors the sight line about the normal, which must have unit length: d = (0, 0, -1)
        // with normal (0, 0, 1) gives dn = -1 and the ray (0, 0, 1).
        ray = Pt3D(d.x - 2.0 * dn * normal.x, d.y - 2.0 * dn * normal.y, d.z - 2.0 * dn * normal.z);
    }
    Pt3D first, second;
    if (InfCylIntersect(point, ray, first, second) == 0) return &color2;
    const double period = 360.0 / numStripes;
    const double f = AngleAbout(first) / period;
    // The fraction of f is the place within one stripe period. With 10 stripes the period is 36
    // degrees, so a hit at 90 gives f = 2.5 and fraction 0.5, which is color1 for a ratio of 0.5
    // or more.
    return ratio >= f - std::floor(f) ? &color1 : &color2;
}

// ---- Analysis arrays

SurfaceAnalysisHooks& RND_AnalysisHooks()
{
    static SurfaceAnalysisHooks hooks;
    return hooks;
}

bool RND_AnalysisOn() { return RenderOptions != nullptr && RenderOptions->useEnvMap; }

bool RND_SwitchAnalysisDisplay(bool on)
{
    if (RenderOptions == nullptr) return false;
    // Analysis can only be on in a shaded mode; the return value is the state reached, which may
    // be off although on was asked for.
    RenderOptions->useEnvMap = on && RND_ModeIsShaded(RenderOptions->staticMode);
    return RenderOptions->useEnvMap;
}

// Returns count when the arrays were computed anew, and 0 both when nothing could be done and when
// the arrays present already serve this count.
long RND_CurvatureEnt(long count, DPt3D* vertices, EntData* entity)
{
    if (entity == nullptr || vertices == nullptr || count <= 0) return 0;
    auto kind = RND_FacetHooks().kind;
    const short type = kind != nullptr ? kind(entity) : 0;
    if (type != kFacetSolid && type != kFacetSurface) return 0;
    auto find = RND_AnalysisHooks().analysisData;
    SurfAnalData* data = find != nullptr ? find(entity) : nullptr;
    if (data == nullptr) return 0;
    if (data->arrays[kAnalCurvatureLayer] != nullptr && data->arrays[kAnalDraftLayer] != nullptr &&
        data->arrays[2] != nullptr && data->arrayValue == count)
        return 0;
    data->cleanUp();
    const size_t n = static_cast<size_t>(count);
    auto* curvature = static_cast<RGB8*>(std::calloc(n, sizeof(RGB8)));
    auto* draft = static_cast<RGB8*>(std::calloc(n, sizeof(RGB8)));
    // Two values per vertex, at 2 * i and 2 * i + 1. The two colour arrays are only allocated and
    // zeroed here.
    auto* values = static_cast<double*>(std::calloc(2 * n, sizeof(double)));
    std::vector<Pt3D> normals(n);
    if (curvature == nullptr || draft == nullptr || values == nullptr) {
        std::free(curvature), std::free(draft), std::free(values);
        return 0;
    }
    GEI_SurfaceCurvature(entity, count, values, nullptr, vertices, normals.data());
    // A vertex the kernel could not evaluate keeps a null normal: its values
    // are marked as not computed.
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (size_t i = 0; i < n; ++i)
        if (normals[i].x == 0.0 && normals[i].y == 0.0 && normals[i].z == 0.0) values[2 * i] = values[2 * i + 1] = none;
    // From here the entity's analysis data holds the three arrays, and arrayValue records the
    // count that the test above compares.
    data->arrays[kAnalCurvatureLayer] = curvature;
    data->arrays[kAnalDraftLayer] = draft;
    data->arrays[2] = values;
    data->arrayValue = static_cast<int32_t>(count);
    return count;
}

// ---- Layer alphas

void RND_CalcValues(const double* opacities, double* alphas, int count)
{
    if (count < 1) {
        MSGLOG_AddErrorMsg("error size!", kSource, __LINE__);
        return;
    }
    double sum = 0.0;
    bool any = false;
    for (int j = 0; j < count; ++j) {
        if (opacities[j] > 0.0) {
            // -1 marks a layer whose alpha is still to be computed; layers without opacity get
            // their final 0 at once.
            alphas[j] = -1.0;
            sum += opacities[j];
            any = true;
        } else {
            alphas[j] = 0.0;
        }
    }
    if (!any) return;
    // Opacities adding up to more than 1 are scaled down to add up to 1; smaller sums stay,
    // letting the background show through.
    const double scale = sum > 1.0 ? sum : 1.0;
    // A layer drawn with alpha a keeps a of itself and 1 - a of what lies
    // below; so layer j's share is its alpha times what the later layers
    // leave, and its alpha the share divided by that.
    for (int j = count - 1; j >= 0; --j) {
        if (opacities[j] <= 0.0) continue;
        double alpha = opacities[j] / scale;
        for (int k = j + 1; k < count; ++k) {
            if (std::fabs(alphas[k] + 1.0) < 1e-4) MSGLOG_AddErrorMsg("error r1!", kSource, __LINE__);
            // A fully opaque later layer is skipped, as it would divide by zero.
            if (alphas[k] < 1.0) alpha /= 1.0 - alphas[k];
        }
        // Rounding in the divisions can push alpha slightly above 1.
        alphas[j] = alpha > 1.0 ? 1.0 : alpha;
    }
}

// ---- Installation

namespace {

void calcValues(double* in, double* out, int n) { RND_CalcValues(in, out, n); }

void writeSurfAnals(FileStream file, char mode)
{
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr) {
        window->GetSurfAnals()->WriteSurfAnals(file, mode);
        return;
    }
    // Without a drawing window a record of default settings is written, so the file keeps the same
    // layout.
    SurfAnalClass scratch;
    scratch.WriteSurfAnals(file, mode);
}

short readSurfAnals(FileStream file, char mode)
{
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr) return window->GetSurfAnals()->ReadSurfAnals(file, mode);
    // The record is still read, into a throwaway object, so that the file position moves past it.
    SurfAnalClass scratch;
    return scratch.ReadSurfAnals(file, mode);
}

}  // namespace

void SA_Install()
{
    ENT_Hooks().analysisOn = RND_AnalysisOn;
    ENT_Hooks().calcValues = calcValues;
    WINDOW_OptionHooks().writeSurfAnals = writeSurfAnals;
    WINDOW_OptionHooks().readSurfAnals = readSurfAnals;
}
