// The construction plane entity: its record, conversions, projection onto
// the plane in parallel and perspective views, the alignment lock, the
// standard planes, its document record and undo, and the plane store.
#include "entities/core/construction_plane.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/math_upcalls.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/read_checks.h"
#include "ui/dialog.h"

// Holds two sets of axes and origin per plane: a defined set and a current set fitted to the view.
// The conversions, the snapping and the plane recognition read the current set, which set_viewcp
// rebuilds from the defined one, so that call has to follow a change of definition or of view.
// Views, windows and menus are reached only through the function table returned by CP_Hooks. The
// working plane cp is a separate object that CP_SetWorkPlane copies a plane into, so it never
// aliases an entry of the entity list. Loading takes two steps: CP_Read fills pStartingCP, and
// CP_DoAfterReadFile copies it into cp and deletes it.
CPClass* cp = nullptr;
unsigned char gNewCPOnOff = 0;
CPClass* pStartingCP = nullptr;

namespace {

constexpr const char* kSource = "entities/core/construction_plane";

// Strings entries: the default name prefix, the global and dynamic plane
// names, the standard-plane names and the damaged-record prompt.
constexpr unsigned int kNamedPrefixEntry = 4666;
constexpr unsigned int kGlobalNameEntry = 4667;
constexpr unsigned int kDynamicNameEntry = 4668;
constexpr unsigned int kOtherNameEntry = 848;
constexpr unsigned int kFrontNameEntry = 849;
constexpr unsigned int kTopNameEntry = 850;
constexpr unsigned int kSideNameEntry = 851;
constexpr unsigned int kViewNameEntry = 852;
constexpr unsigned int kBadRecordEntry = 853;

constexpr unsigned char kDynamicPlane = CP_KIND_DYNAMIC;
constexpr unsigned char kGlobalPlane = CP_KIND_GLOBAL;
constexpr unsigned char kNamedPlane = CP_KIND_NAMED;
constexpr unsigned char kAnyPlane = CP_KIND_ANY;

// ReadOther accepts exactly this number, so raising it makes records already written count as
// unknown: skipped when their size is stored, refused otherwise.
constexpr short kRecordVersion = 1;
// How closely a unit axis must follow a standard direction to be it.
constexpr double kStandardAxis = 0.99999999999999;

// The symbol outline in plane units: an X arrow and a Y arrow joined at the origin.
constexpr double kSymbol[13][2] = {{-1, 1},    {4, 1},  {4, 1.5}, {8, 0},    {4, -1.5}, {4, -1}, {-1, -1},
                                   {-1, 4},    {-1.5, 4}, {0, 5}, {1.5, 4},  {1, 4},    {1, -1}};

// Component-wise scaling (Pt3D's operator* rescales to a length instead).
Pt3D mul(const Pt3D& a, double s) { return Pt3D(a.x * s, a.y * s, a.z * s); }
double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

std::string text(unsigned int entry) { return SS != nullptr ? ISTR_Text(entry) : std::string(); }

bool winPos(const Pt3D& p, double* wx, double* wy)
{
    const CPlaneHooks& h = CP_Hooks();
    // On failure wx and wy may be left untouched, which is why callers give them a value first.
    return h.modToWin != nullptr && h.modToWin(p, wx, wy);
}

bool viewPoint(double x, double y, double z, Pt3D* model)
{
    const CPlaneHooks& h = CP_Hooks();
    return h.viewToMod != nullptr && h.viewToMod(Pt3D(x, y, z), model);
}

// The view's horizontal (view x) and depth (view z) directions in the model.
bool viewAxis(double x, double y, double z, Pt3D* axis)
{
    Pt3D a, o;
    // Subtracting the converted view origin removes the translation and leaves a pure direction.
    // Its length is not normalised here.
    if (!viewPoint(x, y, z, &a) || !viewPoint(0, 0, 0, &o)) return false;
    *axis = a - o;
    return true;
}

double windowDistance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// A standard plane: its normal and X axis.
struct PlaneShape {
    Pt3D normal;
    Pt3D xAxis;
};
// Normal +X with X axis +Y; normal -Y with X axis +X.
const PlaneShape kSideShape{{1, 0, 0}, {0, 1, 0}};
const PlaneShape kFrontShape{{0, -1, 0}, {1, 0, 0}};
const PlaneShape kTopShape{{0, 0, 1}, {1, 0, 0}};

bool hasShape(const CPClass::CPStruct& r, const PlaneShape& s)
{
    // The dot products are not divided by the lengths, so unit axes are expected. For those the
    // limit allows a tilt of about 1.4e-7 radians. Y is not compared.
    return dot(r.curNormal, s.normal) > kStandardAxis && dot(r.curXAxis, s.xAxis) > kStandardAxis;
}

// The aircraft convention exchanges the front and the side plane.
const PlaneShape& shapeOf(short code)
{
    const bool aircraft = PREFS_AircraftViews();
    if (code == CP_CODE_TOP) return kTopShape;
    if (code == CP_CODE_SIDE) return aircraft ? kFrontShape : kSideShape;
    // Every code other than top and side ends here, so CP_StandardPlaneAxes filters the codes
    // first. With aircraft views on, side gives normal -Y with X axis +X, and front gives normal
    // +X with X axis +Y.
    return aircraft ? kSideShape : kFrontShape;
}

void logError(const char* what) { MSGLOG_AddErrorMsg(what, kSource, -1); }
void logWarning(const char* what) { MSGLOG_AddWarningMsg(what, kSource, -1); }

short cutShort()
{
    logError("Construction plane: record cut short");
    return ENT_IO_FAILED;
}

bool binaryKind(char kind) { return kind == 2 || kind == 11; }

}  // namespace

CPlaneHooks& CP_Hooks()
{
    // Built on the first call, so hooks can be installed during static initialisation whatever the
    // order of the source files.
    static CPlaneHooks hooks;
    return hooks;
}

// Construction and record access.

CPClass::CPClass(unsigned char subType)
{
    m_flags.SetType(ENT_CONSTRUCTION_PLANE);
    m_flags.SetSubType(subType);
    // Internal: list-wide drawing, extents and selection pass it over.
    SetOwnerKind(1);
    Pt3D outline[13];
    for (int i = 0; i < 13; ++i) outline[i] = Pt3D(kSymbol[i][0], kSymbol[i][1], 0.0);
    AssignPts(outline, 13);
    // Replaces the member's initial 0 with the display state last chosen through DisplayCP.
    m_display = gNewCPOnOff;
}

// Takes the record and the display flag only. Id, sub-type and name stay, so CP_SetWorkPlane
// transfers the id and the sub-type itself.
void CPClass::CopyData(const CPClass* src)
{
    if (src == nullptr || src == this) return;
    m_rec = src->m_rec;
    m_display = src->m_display;
}

void CPClass::CopyData(const long* block)
{
    if (block == nullptr) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(block);
    // No length is passed: the block must hold sizeof m_rec plus one bytes, in the memory layout
    // of CPStruct in this build.
    std::memcpy(static_cast<void*>(&m_rec), bytes, sizeof m_rec);
    m_display = bytes[sizeof m_rec];
}

void CPClass::cp_defconpln(const Pt3D& x, const Pt3D& y, const Pt3D& normal, const Pt3D& origin)
{
    m_rec.xAxis = x;
    m_rec.yAxis = y;
    m_rec.normal = normal;
    m_rec.origin = origin;
}

void CPClass::DisplayCP(unsigned char on)
{
    m_display = on;
    gNewCPOnOff = on;
}

// Conversions.

void CPClass::LocalToMod(const Pt3D& local, Pt3D& model) const
{
    Pt3D v;
    LocalToModVec(local, v);
    // With the origin at (10,0,0) and the model's axes, local (1,2,3) becomes (11,2,3). Vectors
    // skip this addition, since a direction has no position.
    model = m_rec.curOrigin + v;
}

void CPClass::LocalToModVec(const Pt3D& local, Pt3D& model) const
{
    model = mul(m_rec.curXAxis, local.x) + mul(m_rec.curYAxis, local.y) + mul(m_rec.curNormal, local.z);
}

// Each coordinate is the distance from the origin to the foot of the perpendicular on that axis,
// with the sign taken from the dot product. For origin (10,0,0), the model's axes and the point
// (7,2,0), the X foot is (7,0,0), giving -3, and the result is (-3,2,0). It undoes LocalToMod only
// for perpendicular unit axes.
void CPClass::ModToLocal(const Pt3D& model, Pt3D& local) const
{
    const Pt3D& o = m_rec.curOrigin;
    const Pt3D* axes[3] = {&m_rec.curXAxis, &m_rec.curYAxis, &m_rec.curNormal};
    double c[3];
    for (int i = 0; i < 3; ++i) {
        Pt3D foot;
        V3ProjPtToLine(model, o, o + *axes[i], &foot);
        const double d = V3Dist2Pts(o, foot);
        c[i] = dot(foot - o, *axes[i]) < 0.0 ? -d : d;
    }
    local = Pt3D(c[0], c[1], c[2]);
}

// Adding the origin turns the vector into a point, and ModToLocal takes the same origin off again.
void CPClass::ModToLocalVec(const Pt3D& vec, Pt3D& local) const { ModToLocal(m_rec.curOrigin + vec, local); }

void CPClass::ModToCon(const Pt3D& model, Pt3D* onPlane) const
{
    if (onPlane == nullptr) return;
    const CPlaneHooks& h = CP_Hooks();
    const Pt3D& n = m_rec.curNormal;
    const Pt3D& o = m_rec.curOrigin;
    // Without a view the point drops straight onto the plane.
    Pt3D d = n;
    if (h.viewDirection != nullptr) h.viewDirection(&d);

    const bool perspective = h.perspective != nullptr && h.perspective();
    double wx = 0.0, wy = 0.0;
    // The closed formula serves parallel views and also stands in when the point has no window
    // position, because the search below compares pixels.
    if (!perspective || !winPos(model, &wx, &wy)) {
        const double nd = dot(n, d);
        // Solves n·(model + t·d) = n·o for t. With n and d both (0,0,1), the origin at z 5 and the
        // point at z 2, t is 3. When the sight line runs almost within the plane, t is 0 and the
        // point stays where it is instead of being thrown far away by a tiny divisor.
        const double t = std::fabs(nd) <= 1e-6 ? 0.0 : (dot(n, o) - dot(n, model)) / nd;
        Pt3D r = model + mul(d, t);
        // Clears rounding residue, so a component such as 3e-7 comes out as exactly 0.
        for (double* c : {&r.x, &r.y, &r.z})
            if (std::fabs(*c) <= 1e-6) *c = 0.0;
        *onPlane = r;
        return;
    }

    // In perspective the sight lines are not parallel, so this projection is only a first guess.
    // It is kept if it appears within tolerance of the model point in the window; otherwise the
    // runs below improve it.
    Pt3D best = V3ProjPoint(model, d, n, o);
    if (ToleranceCheck(wx, wy, &best)) {
        *onPlane = best;
        return;
    }
    double qx = wx, qy = wy;
    winPos(best, &qx, &qy);
    double bestDistance = windowDistance(wx, wy, qx, qy);
    struct Run {
        int centre;  // 0 the projection, 1 the plane's origin, 2 the best point so far
        double factor;
    };
    // The search starts from the projection, then from the plane's origin, then twice from the
    // best point so far with a shortened step, which can reach spots that full steps jump over.
    constexpr Run kRuns[] = {{0, 1.0}, {1, 1.0}, {2, 0.5}, {2, 0.75}};
    const Pt3D projection = best;
    for (size_t i = 0; i < sizeof kRuns / sizeof kRuns[0]; ++i) {
        const bool last = i + 1 == sizeof kRuns / sizeof kRuns[0];
        // The raised limit lets the last run accept a first step that is no better than the best
        // point so far, so it can leave a spot where the earlier runs got stuck. Its result is
        // taken without a further tolerance check.
        if (last) bestDistance = 100000.0;
        Pt3D centre = kRuns[i].centre == 0 ? projection : (kRuns[i].centre == 1 ? o : best);
        long depth = 0;
        // best and bestDistance are updated through their references, carrying progress from run
        // to run, while depth starts at 0 for each run.
        RadiusDivide(wx, wy, centre, best, kRuns[i].factor, bestDistance, depth);
        if (!last && ToleranceCheck(wx, wy, &best)) break;
    }
    *onPlane = best;
}

// Snapping support.

void CPClass::LockPt(short mode, const Pt3D& ref, Pt3D* pt) const
{
    if (pt == nullptr) return;
    const Pt3D& x = m_rec.curXAxis;
    const Pt3D& y = m_rec.curYAxis;
    // Projects onto the endless line through ref along dir, so the result can lie on either side
    // of ref. Only the direction matters, not its length, so the halved diagonals need no
    // normalising.
    auto onLine = [&](const Pt3D& dir) {
        Pt3D foot;
        V3ProjPtToLine(*pt, ref, ref + dir, &foot);
        return foot;
    };
    switch (mode) {
    case 1:
        *pt = onLine(x);
        return;
    case 2:
        *pt = onLine(y);
        return;
    case 3:
        *pt = onLine(mul(x + y, 0.5));
        return;
    case 4:
        *pt = onLine(m_rec.curNormal);
        return;
    case 0:
        break;
    default:
        return;
    }
    // Mode 0 picks the nearest of four lines: X, Y and the two diagonals. The normal is not a
    // candidate. With ref at 0, the model's axes and pt (10,3,0), the distances are 3, 10, about
    // 4.95 and about 9.19, so pt moves to (10,0,0).
    const Pt3D a = onLine(x), b = onLine(y), c = onLine(mul(x + y, 0.5)), d = onLine(mul(y - x, 0.5));
    const double dA = V3Dist2Pts(a, *pt), dB = V3Dist2Pts(b, *pt), dC = V3Dist2Pts(c, *pt), dD = V3Dist2Pts(d, *pt);
    // Each later rule overrides an earlier one; all four equal leaves pt.
    const Pt3D* chosen = nullptr;
    // A point midway between X and the x + y diagonal meets both this rule and the third, and the
    // diagonal wins because it is tested later.
    if (dA <= dB && dA <= dC && dA < dD) chosen = &a;
    if (dB <= dA && dB <= dC && dB < dD) chosen = &b;
    if (dC <= dB && dC <= dA && dC < dD) chosen = &c;
    if (dD <= dA && dD <= dB && dD < dC) chosen = &d;
    if (chosen != nullptr) *pt = *chosen;
}

short CPClass::ToleranceCheck(double& wx, double& wy, Pt3D* p) const
{
    double px = 0.0, py = 0.0;
    if (p == nullptr || !winPos(*p, &px, &py)) return 0;
    // The tolerance is a square, not a circle: offsets of 1.9 pixels in both directions pass
    // although the points are about 2.7 pixels apart.
    return std::fabs(px - wx) < 2.0 && std::fabs(py - wy) < 2.0 ? 1 : 0;
}

// Searches the plane step by step for the point whose window position is closest to (wx, wy). Each
// step tries four neighbours along the plane's axes and moves to the best one. It ends when a
// neighbour is within tolerance, when none improves, when a conversion fails or after 100 steps.
Pt3D CPClass::RadiusDivide(double wx, double wy, Pt3D& centre, Pt3D& best, double factor, double& bestDistance,
                           long& depth) const
{
    const CPlaneHooks& h = CP_Hooks();
    Pt3D c = centre;
    // Each step recurses on the improved point; the loop is that recursion.
    while (++depth <= 100) {
        double cx = 0.0, cy = 0.0;
        Pt3D target, at;
        if (!winPos(c, &cx, &cy) || h.winToView == nullptr || !h.winToView(wx, wy, &target) ||
            !h.winToView(cx, cy, &at))
            return best;
        // The gap is measured across the view plane only, so depth must not add to it.
        target.z = at.z = 0.0;
        // The step shrinks with the remaining gap: 8 view units with factor 0.5 give neighbours 4
        // units away.
        const double r = V3Dist2Pts(target, at) * factor;
        const Pt3D& x = m_rec.curXAxis;
        const Pt3D& y = m_rec.curYAxis;
        // Moving only along the plane's X and Y axes keeps the candidates on the plane as long as
        // the centre is on it.
        const Pt3D candidates[4] = {c - mul(x, r), c + mul(y, r), c + mul(x, r), c - mul(y, r)};
        double dist[4];
        for (int i = 0; i < 4; ++i) {
            double px = 0.0, py = 0.0;
            winPos(candidates[i], &px, &py);
            dist[i] = windowDistance(px, py, wx, wy);
        }
        int taken = -1;
        for (int i = 0; i < 4 && taken < 0; ++i) {
            // A neighbour must beat the best distance so far and be strictly nearer than the other
            // three. Two equally near neighbours therefore end the search rather than one being
            // picked arbitrarily.
            bool smallest = dist[i] < bestDistance;
            for (int j = 0; j < 4 && smallest; ++j)
                if (j != i && !(dist[i] < dist[j])) smallest = false;
            if (smallest) taken = i;
        }
        if (taken < 0) return best;
        best = candidates[taken];
        bestDistance = dist[taken];
        if (ToleranceCheck(wx, wy, &best)) return best;
        c = best;
    }
    return best;
}

// Classification.

short CPIsSidePlane(const CPClass::CPStruct& record, short mayUseAircraft)
{
    // With mayUseAircraft 0 the test is for normal +X and X axis +Y whatever the preference says.
    const bool aircraft = mayUseAircraft != 0 && PREFS_AircraftViews();
    return hasShape(record, aircraft ? kFrontShape : kSideShape) ? 1 : 0;
}

bool CP_StandardPlaneAxes(short code, Pt3D* xAxis, Pt3D* normal)
{
    // For other codes the outputs are left untouched. Either output pointer may be null.
    if (code != CP_CODE_FRONT && code != CP_CODE_SIDE && code != CP_CODE_TOP) return false;
    const PlaneShape& s = shapeOf(code);
    if (xAxis != nullptr) *xAxis = s.xAxis;
    if (normal != nullptr) *normal = s.normal;
    return true;
}

bool CP_AxesUsable(const Pt3D& x, const Pt3D& y, const Pt3D& normal)
{
    // Must come before the length tests: comparisons with NaN are false, so a NaN normal would
    // pass them.
    if (!finite(x) || !finite(y) || !finite(normal)) return false;
    if (x.length() < 1e-6 || y.length() < 1e-6 || normal.length() < 1e-6) return false;
    // For unit vectors the cross product's length is the sine of the angle between them, so nearly
    // parallel and nearly opposite axes are both refused. The normal's direction relative to X and
    // Y is not tested.
    return (x.normal() ^ y.normal()).length() > 1e-6;
}

short CPClass::GetStringSymbol(char* buffer, unsigned int length) const
{
    short code = CP_CODE_OTHER;
    std::string name;
    const unsigned char kind = m_flags.subType;
    Pt3D viewX, viewZ;
    // The kind is tested before the geometry, so a named plane reports CP_CODE_OTHER even when it
    // lies exactly in the top plane.
    if (kind == kNamedPlane) {
        name = text(kOtherNameEntry);
    } else if (kind == kGlobalPlane) {
        code = CP_CODE_GLOBAL;
        name = "GLOBAL";
    } else if (hasShape(m_rec, kTopShape)) {
        code = CP_CODE_TOP;
        name = text(kTopNameEntry);
    } else if (CPIsSidePlane(m_rec, 1)) {
        code = CP_CODE_SIDE;
        name = text(kSideNameEntry);
    } else if (PREFS_AircraftViews() ? CPIsSidePlane(m_rec, 0) != 0 : hasShape(m_rec, kFrontShape)) {
        // With aircraft views on, the front plane is the shape CPIsSidePlane matches when told to
        // ignore the convention.
        code = CP_CODE_FRONT;
        name = text(kFrontNameEntry);
    } else if (viewAxis(1, 0, 0, &viewX) && viewAxis(0, 0, 1, &viewZ) && dot(m_rec.curNormal, viewZ) > 0.0 &&
               1.0 - dot(m_rec.curNormal, viewZ) < 1e-14 && dot(m_rec.curXAxis, viewX) > 0.0 &&
               1.0 - dot(m_rec.curXAxis, viewX) < 1e-14) {
        // Reached only after the standard shapes have failed, so a top plane seen from straight
        // above still reports CP_CODE_TOP.
        code = CP_CODE_VIEW;
        name = text(kViewNameEntry);
    } else {
        name = text(kOtherNameEntry);
    }
    // The code is returned even when the caller passes no buffer.
    if (buffer != nullptr && length != 0) STR_NZCopy(buffer, name.c_str(), length);
    return code;
}

short CPClass::EntInWorkPlane(const EntData* entity) const
{
    if (entity == nullptr) return 0;
    const EntType kind = entity->ClassType();
    auto distance = [this](const Pt3D& p) {
        return std::fabs(V3DistPtPlaneNormal(p, m_rec.curNormal, m_rec.curOrigin));
    };
    if (kind == ENT_SURFACE || kind == ENT_POINT)
        return entity->GetNumDefPts() > 0 && distance(entity->GetPts(0)) < 0.0001 ? 1 : 0;
    if (kind != 1) return 0;
    // Three inner samples stand for the whole entity; its end points are not looked at. A sample
    // that cannot be calculated counts as off the plane.
    for (double t : {0.25, 0.5, 0.75}) {
        Pt3D p;
        if (!const_cast<EntData*>(entity)->CalcOnePoint(1, t, &p, nullptr) || distance(p) > 0.0001) return 0;
    }
    return 1;
}

void CPClass::EntInWorkPlaneColor(EntData* entity, RGB8& colour) const
{
    if (globals == nullptr || globals->workPlaneColoring == 0 || entity == nullptr) return;
    const EntType kind = entity->ClassType();
    // Surfaces keep their colour, as does an entity that lies in the plane.
    if ((kind != 1 && kind != ENT_POINT) || EntInWorkPlane(entity)) return;
    const RGB8& b = PREFS_Background();
    auto fade = [](uint8_t c, uint8_t back) {
        // Keeps a fifth of the contrast with the background: 200 over 0 becomes 40, and 100 over
        // 50 becomes 60. The difference is a signed int, so colours darker than the background
        // work too.
        return static_cast<uint8_t>(static_cast<int>(back + (c - back) * 0.2));
    };
    colour = RGB8{fade(colour.red, b.red), fade(colour.green, b.green), fade(colour.blue, b.blue)};
}

// View alignment.

void CPClass::set_viewcp()
{
    Pt3D d;
    const CPlaneHooks& h = CP_Hooks();
    const bool haveView = h.viewDirection != nullptr && h.viewDirection(&d);
    // The defined normal is tested, not the current one, so the plane's own axes return as soon as
    // the view turns away from edge-on.
    if (!haveView || std::fabs(dot(d, m_rec.normal)) >= 0.0001) {
        m_rec.curXAxis = m_rec.xAxis;
        m_rec.curYAxis = m_rec.yAxis;
        m_rec.curNormal = m_rec.normal;
    } else {
        // Seen edge-on: work in a plane facing the viewer.
        Pt3D n = d;
        Pt3D x(0.0, 1.0, 0.0);
        Pt3D horizontal;
        if (viewAxis(1, 0, 0, &horizontal)) x = horizontal.normal();
        // The view's horizontal cannot serve as X if it runs along the normal, since their cross
        // product would then vanish.
        if (std::fabs(1.0 - std::fabs(dot(x, n))) < 0.0001) x = Pt3D(0.0, 1.0, 0.0);
        Pt3D y = n ^ x;
        // Unless Y already points up the model's Z axis, Y and the normal are both reversed, which
        // keeps the axes right-handed. For d (0,1,0) and X (1,0,0), n ^ x is (0,0,-1), so Y
        // becomes (0,0,1) and the normal (0,-1,0).
        if (y.z < 0.9999) {
            y = x ^ n;
            n = x ^ y;
        }
        m_rec.curXAxis = x;
        m_rec.curYAxis = y;
        m_rec.curNormal = n;
    }
    m_rec.curOrigin = m_rec.origin;
}

void CPClass::set_auxviewcp()
{
    // Set before the conversions are tried, so without a view the origin is still refreshed while
    // the current axes stay as they were.
    m_rec.curOrigin = m_rec.origin;
    const CPlaneHooks& h = CP_Hooks();
    // Three window points, the corner and 100 pixels along each edge, give the model directions of
    // the window's axes.
    Pt3D o, right, down;
    if (h.winToMod == nullptr || !h.winToMod(0, 0, &o) || !h.winToMod(100, 0, &right) || !h.winToMod(0, 100, &down))
        return;
    // Window y grows downwards.
    m_rec.curXAxis = (right - o).normal();
    m_rec.curYAxis = (down - o).normal().neg();
    m_rec.curNormal = m_rec.curXAxis ^ m_rec.curYAxis;
}

void WinToView(short left, short bottom, double wx, double wy, double* x, double* y, double* z)
{
    // With left 20 and bottom 300, the window point (120, 250) gives x 10 and y 5; y is measured
    // upwards from the bottom edge.
    if (x != nullptr) *x = (wx - left) / 10.0;
    if (y != nullptr) *y = (bottom - wy) / 10.0;
    if (z != nullptr) *z = 0.0;
}

// The record in documents.

short CPClass::WriteOther(FileStream file, char kind, short)
{
    // Taken before the version is written, because FILEIO_SetDataSize needs the record's start
    // once everything is out.
    const long at = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kRecordVersion);
    // ReadOther reads the same sequence: version, eight vectors, two matrices, display byte. A
    // change here needs the same change there and a new version number.
    for (const Pt3D* v : {&m_rec.xAxis, &m_rec.yAxis, &m_rec.normal, &m_rec.origin, &m_rec.curXAxis,
                          &m_rec.curYAxis, &m_rec.curNormal, &m_rec.curOrigin})
        v->Write(file, kind);
    m_rec.xform1.Write(file, kind);
    m_rec.xform2.Write(file, kind);
    FILEIO_write_char(file, kind, static_cast<char>(m_display));
    FILEIO_SetDataSize(file, kind, at);
    return ENT_IO_DONE;
}

short CPClass::ReadOther(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_SKIPPED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block) || ENT_ReadFellShort(file, kind)) {
        logError("Construction plane: damaged record size");
        return ENT_IO_FAILED;
    }
    if (ENT_StreamEnded(file)) return cutShort();
    const short version = FILEIO_read_short(file, kind);
    if (version != kRecordVersion) {
        // A record of another version is passed over whole when its size
        // tells where it ends; without a size the stream cannot be kept in step.
        if (block.sized && !ENT_StreamEnded(file) && block.SkipToEnd(file)) {
            logWarning("Construction plane: record of an unknown version passed over");
            return ENT_IO_SKIPPED;
        }
        logError("Construction plane: record of an unknown version");
        return ENT_IO_FAILED;
    }
    // Everything is read into a local record and assigned near the end, so a failed read leaves
    // the plane as it was.
    CPStruct rec;
    for (Pt3D* v : {&rec.xAxis, &rec.yAxis, &rec.normal, &rec.origin, &rec.curXAxis, &rec.curYAxis, &rec.curNormal,
                    &rec.curOrigin})
        v->Read(file, kind);
    rec.xform1.Read(file, kind);
    rec.xform2.Read(file, kind);
    // A text value read at a line end cannot tell that the values after it
    // are missing: the stream must not have ended before the last one.
    if (ENT_StreamEnded(file)) return cutShort();
    const unsigned char display = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    if (ENT_ReadFellShort(file, kind)) return cutShort();
    if (block.sized) {
        // The overrun test applies only to kinds 2 and 11. For every kind, a position short of the
        // end is moved to it, so the next read starts at the right place.
        const long end = block.End();
        const long at = std::ftell(file);
        // Later additions to the record may follow; reading past its end means damage.
        if (at > end && binaryKind(kind)) {
            logError("Construction plane: record longer than its size");
            return ENT_IO_FAILED;
        }
        if (at < end && std::fseek(file, end, SEEK_SET) != 0) return ENT_IO_FAILED;
    }
    // A plane that cannot carry points would turn every conversion and the
    // grid into nonsense: it takes the model's axes.
    if (!finite(rec.origin)) {
        logWarning("Construction plane: damaged origin replaced by the model's origin");
        rec.origin = Pt3D();
    }
    if (!CP_AxesUsable(rec.xAxis, rec.yAxis, rec.normal)) {
        logWarning("Construction plane: damaged axes replaced by the model's axes");
        // A default record supplies the model's axes. All three are replaced together, since one
        // sound axis need not fit two replaced ones.
        const CPStruct model;
        rec.xAxis = model.xAxis;
        rec.yAxis = model.yAxis;
        rec.normal = model.normal;
    }
    m_rec = rec;
    m_display = display;
    // Rebuilds the current axes and origin from the checked defined ones, which is why the current
    // values from the file need no check.
    set_viewcp();
    return ENT_IO_DONE;
}

void CPClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // Accepts actions 1 to 15; others are reported and record nothing.
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed(kSource, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    // The one-flag record leaves the plane's flags as they are.
    ENTU_RecordUndo(this, action, flag, false);
}

void CP_Write(FileStream file, char kind)
{
    if (cp == nullptr || file == nullptr) return;
    const CPlaneHooks& h = CP_Hooks();
    // The entity type goes ahead of the header so that CP_Read can recognise the record before it
    // creates a plane.
    FILEIO_write_short(file, kind, ENT_CONSTRUCTION_PLANE);
    cp->WriteHeader(file, kind, h.exportFlavor != nullptr ? h.exportFlavor() : -1);
}

short CP_Read(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return 0;
    const short type = FILEIO_read_short(file, kind);
    if (type != ENT_CONSTRUCTION_PLANE || ENT_ReadFellShort(file, kind)) {
        DLGC_PromptMessage(4, 1, text(kBadRecordEntry).c_str());
        return 0;
    }
    // Drops a plane left from an earlier read that CP_DoAfterReadFile never took over.
    delete pStartingCP;
    pStartingCP = new CPClass(kDynamicPlane);
    pStartingCP->AssignPts(nullptr, 0);
    // A half-read plane never becomes current.
    if (pStartingCP->ReadHeader(file, kind) != ENT_IO_DONE) {
        logError("Construction plane: the document's current plane could not be read");
        delete pStartingCP;
        pStartingCP = nullptr;
        return 0;
    }
    return 1;
}

void CP_DoAfterReadFile()
{
    if (pStartingCP == nullptr) return;
    // Redraw is 0, so the view is not changed here; only the pop-ups are drawn afterwards. The
    // data is copied into cp, so deleting the source below is harmless.
    CP_SetWorkPlane(pStartingCP, 0);
    if (CP_Hooks().drawPopups != nullptr) CP_Hooks().drawPopups();
    delete pStartingCP;
    pStartingCP = nullptr;
}

void CP_Init()
{
    ENT_RegisterKind(ENT_CONSTRUCTION_PLANE, []() -> EntData* { return new CPClass(kDynamicPlane); });
    // The math routines measure angles in the current plane.
    MathUpcalls& m = MATH_Upcalls();
    // cp is looked up on each call, so a switch of planes takes effect at once. Without a current
    // plane the model's axes are used.
    m.constructionXAxis = [] { return cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0); };
    m.constructionNormal = [] { return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1); };
}

void CP_Cleanup() {}

// The plane store.

CPClass* cp_FindAnyWorkPln(const char* name, unsigned char subType, long id, short create)
{
    // With no name, no kind and no id there is nothing to search by, and nothing is created
    // either.
    if (name == nullptr && subType == kAnyPlane && id <= 0) return nullptr;
    if (thelist == nullptr) return nullptr;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        auto* plane = dynamic_cast<CPClass*>(e->Data());
        if (plane == nullptr || plane->m_flags.type != ENT_CONSTRUCTION_PLANE || plane->m_flags.deleted != 0) continue;
        // A positive id takes precedence and the name is then ignored; without an id the name
        // decides. A specific sub-type must match as well, and with neither id nor name the first
        // plane of that kind is returned.
        if (id > 0) {
            if (plane->m_flags.id != id) continue;
            if (subType == kAnyPlane) return plane;
        } else if (name != nullptr) {
            const char* own = plane->StoredName();
            if (own == nullptr || !STR_ICompare(own, name, -1)) continue;
            if (subType == kAnyPlane) return plane;
        }
        if (plane->m_flags.subType == subType) return plane;
    }
    if (!create) return nullptr;
    // A request for any kind creates a named plane. The requested id is not passed on to the new
    // plane.
    auto* plane = new CPClass(subType == kAnyPlane ? kNamedPlane : subType);
    plane->SetName(name != nullptr ? name : CP_MakeWorkPlaneName());
    thelist->Insert(plane);
    return plane;
}

CPClass* cp_FindDynWorkPln(short create)
{
    const std::string name = text(kDynamicNameEntry);
    // Name and kind must both match, so a named plane that happens to carry this name is not
    // returned.
    return cp_FindAnyWorkPln(name.c_str(), kDynamicPlane, 0, create);
}

CPClass* cp_FindGlobalWorkPln(short create)
{
    const std::string name = text(kGlobalNameEntry);
    return cp_FindAnyWorkPln(name.c_str(), kGlobalPlane, 0, create);
}

char* CP_MakeWorkPlaneName()
{
    static char name[32];
    std::string prefix = text(kNamedPrefixEntry);
    // The number always fits: a long prefix is cut to leave room for it.
    if (prefix.size() > sizeof name - 3) prefix.resize(sizeof name - 3);
    for (int n = 1; n <= 99; ++n) {
        std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), n);
        bool taken = false;
        for (EntListElement* e = thelist != nullptr ? thelist->GetFirst() : nullptr; e != nullptr && !taken;
             e = e->Next()) {
            const EntData* d = e->Data();
            // Deleted planes are not left out here, unlike in cp_FindAnyWorkPln, so a name still
            // held by a deleted plane in the list is not given out again.
            taken = d != nullptr && d->m_flags.type == ENT_CONSTRUCTION_PLANE && d->StoredName() != nullptr &&
                    STR_ICompare(d->StoredName(), name, -1);
        }
        if (!taken) return name;
    }
    return nullptr;
}

void CP_SetWorkPlane(CPClass* plane, short redraw)
{
    // Null means the global plane, which is looked up but not created; if the list has none, the
    // current plane stays.
    if (plane == nullptr) plane = cp_FindGlobalWorkPln(0);
    if (plane == nullptr || cp == nullptr) return;
    // Switching planes never changes whether the symbol is shown.
    const unsigned char shown = cp->DisplayCP();
    cp->CopyData(plane);
    cp->SetId(plane->m_flags.id);
    cp->m_flags.subType = plane->m_flags.subType;
    // Undoes the flag taken over by CopyData. Writing the field directly leaves gNewCPOnOff alone,
    // which DisplayCP would change.
    cp->m_display = shown;
    const CPlaneHooks& h = CP_Hooks();
    if (h.setCplMode != nullptr) {
        const unsigned char kind = plane->m_flags.subType;
        // The entry bar is told the mode even without a redraw: 1 for global, 0 for dynamic, 2 for
        // any other kind.
        h.setCplMode(kind == kGlobalPlane ? 1 : (kind == kDynamicPlane ? 0 : 2), redraw);
    }
    // The copied current axes date from the source plane's last alignment, so they are fitted to
    // the present view before anything is redrawn.
    cp->set_viewcp();
    if (!redraw) return;
    if (h.setCurrentWindow != nullptr) h.setCurrentWindow(globals != nullptr ? globals->curWindowId : -1, 0);
    if (h.changeView != nullptr) h.changeView(1);
    if (h.updatePlaneMenu != nullptr) h.updatePlaneMenu();
}

void CP_SetWorkPlane(const char* name)
{
    // A null or unknown name gives null here, which switches to the global plane.
    CPClass* plane = name != nullptr ? cp_FindAnyWorkPln(name, kAnyPlane, 0, 0) : nullptr;
    CP_SetWorkPlane(plane, 1);
}
