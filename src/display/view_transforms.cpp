// The transforms of a view between model, view and window coordinates, the
// fitting of a box into the window rectangle, the building of the view
// matrices from an eye or a standard kind, and the depth limits of the 3D
// drawing layer.
#include <algorithm>
#include <cmath>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/math/coordinate_frame.h"
#include "base/math/orient.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "platform/windows.h"

namespace {

// A point at or behind the eye plane keeps its parallel projection.
constexpr double kEyePlaneMargin = 0.001;
// A window position is a 16-bit value; the rounding keeps clear of its ends.
constexpr double kWinMax = 32735;
constexpr double kWinMin = -32736;
// Screen positions stay within what the 2D drawing layer handles; a picture
// or print being recorded takes a wider range.
constexpr short kScreenLimit = 16000;
constexpr short kRecordLimit = 32700;

double boxCentreX(const ViewData& d) { return (d.viewMin.x + d.viewMax.x) / 2; }
double boxCentreY(const ViewData& d) { return (d.viewMin.y + d.viewMax.y) / 2; }

// Rounded pixel to short: the half pixel is added before the subtraction
// from the bottom row, and the value is truncated towards zero. A value that
// is not a number (a degenerate view) lands on the lower bound rather than
// being converted undefinedly.
short clampPixel(double v)
{
    if (std::isnan(v)) return static_cast<short>(kWinMin);
    if (v > kWinMax) return static_cast<short>(kWinMax);
    if (v < kWinMin) return static_cast<short>(kWinMin);
    // The conversion truncates toward zero as std::trunc does, without its
    // call.
    return static_cast<short>(v);
}

short screenLimit() { return (globals != nullptr && globals->printing) ? kRecordLimit : kScreenLimit; }

// The rounding of clampPixel kept within -limit..limit: a value past either
// end, or not a number (at -limit), is held at the end before it is
// truncated.
short screenPixel(double v, short limit)
{
    const double low = -limit, high = limit;
    return static_cast<short>(v >= low ? (v <= high ? v : high) : low);
}

// Window x and y of a view point before rounding.
double winX(const ViewData& d, double vx) { return d.sMinX + ((vx - d.viewMin.x) * d.xScale + 0.5); }
double winY(const ViewData& d, double vy) { return d.sMaxY - ((vy - d.viewMin.y) * d.yScale + 0.5); }

// Pixels per view unit; a zero scale (a view never fitted, or a damaged
// record) maps every pixel onto the box edge instead of dividing by zero.
double perUnit(double pixels, double scale) { return scale != 0 ? pixels / scale : 0.0; }

} // namespace

// ---- Perspective switch ----

void ViewClass::Perspective(short on)
{
    const double d = std::fabs(data.perspDist);
    data.perspDist = on != 0 ? d : -d;
}

double ViewClass::FocalLength()
{
    if (data.perspDist == 0) data.perspDist = -100;
    return std::fabs(data.perspDist);
}

// ---- Point transforms ----

void ViewClass::ModToView(long n, Pt3D* pts, unsigned char) const
{
    if (pts == nullptr || n <= 0) return;
    Mat_MultPtsW(n, pts, data.viewMatrix);
    if (!(data.perspDist > 0)) return;
    // Central projection from an eye on the view's z axis at distance D onto
    // the plane z = 0, centred on the middle of the box.
    const double D = data.perspDist;
    const double cx = boxCentreX(data);
    const double cy = boxCentreY(data);
    for (long i = 0; i < n; ++i) {
        Pt3D& p = pts[i];
        const double dz = p.z - D;
        if (dz < -kEyePlaneMargin) {
            p.x = (cx * p.z - D * p.x) / dz;
            p.y = (cy * p.z - D * p.y) / dz;
        }
    }
}

void ViewClass::ModToWin(Pt3D p, short* wx, short* wy) const
{
    ModToView(1, &p);
    if (wx != nullptr) *wx = clampPixel(winX(data, p.x));
    if (wy != nullptr) *wy = clampPixel(winY(data, p.y));
}

void ViewClass::ModToWin(long n, Pt3D* pts, short* wx, short* wy) const
{
    ModToView(n, pts);
    for (long i = 0; i < n; ++i) {
        wx[i] = clampPixel(winX(data, pts[i].x));
        wy[i] = clampPixel(winY(data, pts[i].y));
    }
}

void ViewClass::ModToWin(double x, double y, double z, short* wx, short* wy) const
{
    ModToWin(Pt3D(x, y, z), wx, wy);
}

void ViewClass::ModToWin(double x, double y, double z, double* wx, double* wy) const
{
    Pt3D p(x, y, z);
    ModToView(1, &p);
    ViewToWin(p.x, p.y, p.z, wx, wy);
}

void ViewClass::ModToWin(Pt3D p, double* wx, double* wy) const { ModToWin(p.x, p.y, p.z, wx, wy); }

void ViewClass::ViewToWin(double vx, double vy, double, short* wx, short* wy) const
{
    const short limit = screenLimit();
    if (wx != nullptr) *wx = screenPixel(winX(data, vx), limit);
    if (wy != nullptr) *wy = screenPixel(winY(data, vy), limit);
}

void ViewClass::ViewToWin(long n, const Pt3D* pts, short* wx, short* wy) const
{
    const short limit = screenLimit();
    for (long i = 0; i < n; ++i) {
        wx[i] = screenPixel(winX(data, pts[i].x), limit);
        wy[i] = screenPixel(winY(data, pts[i].y), limit);
    }
}

void ViewClass::ViewToWin(double vx, double vy, double, double* wx, double* wy) const
{
    if (wx != nullptr) *wx = data.sMinX + (vx - data.viewMin.x) * data.xScale;
    if (wy != nullptr) *wy = data.sMaxY - (vy - data.viewMin.y) * data.yScale;
}

void ViewClass::WinToView(double wx, double wy, double* vx, double* vy, double* vz) const
{
    if (vx != nullptr) *vx = perUnit(wx - data.sMinX, data.xScale) + data.viewMin.x;
    if (vy != nullptr) *vy = perUnit(data.sMaxY - wy, data.yScale) + data.viewMin.y;
    if (vz != nullptr) *vz = 0;
}

void ViewClass::WinToView(short wx, short wy, double* vx, double* vy, double* vz) const
{
    WinToView(static_cast<double>(wx), static_cast<double>(wy), vx, vy, vz);
}

void ViewClass::WinToMod(double wx, double wy, double* x, double* y, double* z) const
{
    Pt3D p;
    WinToView(wx, wy, &p.x, &p.y, &p.z);
    if (Perspective()) {
        // Back through the central projection; the distance is positive here.
        const double D = data.perspDist;
        const double cx = boxCentreX(data);
        const double cy = boxCentreY(data);
        p = Pt3D((cx * p.z - p.x * (p.z - D)) / D, (cy * p.z - p.y * (p.z - D)) / D, p.z);
    }
    p = p * data.viewInverse;
    if (x != nullptr) *x = p.x;
    if (y != nullptr) *y = p.y;
    if (z != nullptr) *z = p.z;
}

void ViewClass::WinToMod(short wx, short wy, double* x, double* y, double* z) const
{
    WinToMod(static_cast<double>(wx), static_cast<double>(wy), x, y, z);
}

void ViewClass::ViewToMod(double vx, double vy, double vz, double* x, double* y, double* z) const
{
    Pt3D p(vx, vy, vz);
    MAT_MultPts(1, &p, data.viewInverse);
    if (x != nullptr) *x = p.x;
    if (y != nullptr) *y = p.y;
    if (z != nullptr) *z = p.z;
}

Pt3D ViewPerpXform(ViewClass* v, Pt3D& p)
{
    if (!QOZ_CHECK(v != nullptr)) return p;
    const double D = v->FocalLength();
    const double cx = boxCentreX(v->data);
    const double cy = boxCentreY(v->data);
    const Pt3D q((cx * p.z - p.x * (p.z - D)) / D, (cy * p.z - p.y * (p.z - D)) / D, p.z);
    return q * v->data.viewInverse;
}

// ---- Window rectangle and box ----

void ViewClass::SetWinLimits(short left, short top, short right, short bottom)
{
    data.sMinX = left;
    data.sMinY = top;
    data.sMaxX = right;
    data.sMaxY = bottom;
}

void ViewClass::SetPreviousView()
{
    const int slot = data.oldIndex % VIEW_RingSize;
    data.oldViewMin[0][slot] = data.viewMin.x;
    data.oldViewMin[1][slot] = data.viewMin.y;
    data.oldViewMax[0][slot] = data.viewMax.x;
    data.oldViewMax[1][slot] = data.viewMax.y;
    data.oldIndex = static_cast<unsigned char>((slot + 1) % VIEW_RingSize);
}

void ViewClass::UpdateExtents(Pt3D lo, Pt3D hi)
{
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(lo.z) || !std::isfinite(hi.x)
        || !std::isfinite(hi.y) || !std::isfinite(hi.z))
        return;
    if (lo.x > hi.x) std::swap(lo.x, hi.x);
    if (lo.y > hi.y) std::swap(lo.y, hi.y);
    if (lo.z > hi.z) std::swap(lo.z, hi.z);
    const double w = hi.x - lo.x;
    const double h = hi.y - lo.y;
    if (std::fabs(w) < 1e-4 && std::fabs(h) < 1e-4) return;
    const double ww = static_cast<double>(data.sMaxX) - data.sMinX;
    const double wh = static_cast<double>(data.sMaxY) - data.sMinY;
    if (ww < 2 || wh < 2) return;
    const double s = h > (wh / ww) * w ? wh / h : ww / w;
    data.xScale = data.yScale = s;
    SetPreviousView();
    data.viewMin.x = (lo.x + hi.x) / 2 - ww / s / 2;
    data.viewMin.y = (lo.y + hi.y) / 2 - wh / s / 2;
    data.viewMax.x = data.viewMin.x + ww / s;
    data.viewMax.y = data.viewMin.y + wh / s;
    data.zMin = lo.z;
    data.zMax = hi.z;
    // A new scale and centre move the window boxes; the view boxes move too
    // only in perspective, whose projection is centred on the box.
    if (data.inDrawingView == 0) {
        if (data.perspDist > 0) ENTLIST_AssignObjectUpdate(1);
        else ENTLIST_AssignWindowBoxUpdate();
    }
}

void ViewClass::SetViewLimits(double x1, double y1, double z1, double x2, double y2, double z2, short margin)
{
    if (margin != 0) {
        // Both sides move out by a fifth of the span as given, so that the
        // box keeps its centre.
        const double mx = 0.2 * std::fabs(x2 - x1);
        const double my = 0.2 * std::fabs(y2 - y1);
        x1 -= mx;
        y1 -= my;
        x2 += mx;
        y2 += my;
    }
    data.viewMin.x = x1;
    data.viewMin.y = y1;
    data.viewMax.x = x2;
    data.viewMax.y = y2;
    Pt3D depth[2] = {data.eyePt, Pt3D(2 * data.refPt.x - data.eyePt.x, 2 * data.refPt.y - data.eyePt.y,
                                      2 * data.refPt.z - data.eyePt.z)};
    ModToView(2, depth);
    data.viewMin.z = depth[0].z;
    data.viewMax.z = depth[1].z;
    UpdateExtents(Pt3D(x1, y1, z1), Pt3D(x2, y2, z2));
}

void ViewClass::ChangeSize()
{
    const auto limits = VIEW_Hooks().drawLimits;
    short left = 0, top = 0, right = 0, bottom = 0;
    const short window = globals != nullptr ? globals->curWindowId : -1;
    if (limits == nullptr || !limits(window, &left, &top, &right, &bottom)) return;
    SetWinLimits(left, top, right, bottom);
    SetViewLimits(data.viewMin.x, data.viewMin.y, data.viewMin.z, data.viewMax.x, data.viewMax.y, data.viewMax.z, 0);
}

void VIEW_ChangeAllSizes()
{
    if (viewlist == nullptr) return;
    for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        if (entity == nullptr || entity->m_flags.type != ENT_VIEW) continue;
        if (auto* view = dynamic_cast<ViewClass*>(entity)) view->ChangeSize();
    }
}

double ViewClass::GetScale() const
{
    const double pixels = static_cast<double>(data.sMaxX) - data.sMinX;
    if (pixels < 1e-6) return 0;
    const double units = data.viewMax.x - data.viewMin.x;
    const float dpi = static_cast<float>(SYS_GetScreenDPI());
    // A box without width or a screen without resolution has no scale.
    if (units == 0 || dpi == 0) return 0;
    return 100 * pixels / (dpi * units);
}

// ---- View construction ----

namespace {

Vec3<double> vec(const Pt3D& p) { return Vec3<double>(p.x, p.y, p.z); }
Pt3D pt(const Vec3<double>& v) { return Pt3D(v.x, v.y, v.z); }

// Takes the frame's axes and matrix into the view. The matrix maps a model
// point to its components along the frame's right, up and back axes after
// moving `ref` to the origin.
void takeFrame(ViewData& d, const CoordinateFrame& f, const Pt3D& ref)
{
    d.refPt = ref;
    const Vec3<double> look = f.GetLookVector();
    d.eyePt = Pt3D(ref.x - look.x, ref.y - look.y, ref.z - look.z);
    d.upPt = pt(f.orientation.GetCol(1));
    d.viewNorm = pt(f.orientation.GetCol(2)).neg();
    Matrix4 rotation;
    f.ToMatrix4(rotation.m);
    rotation.Type(MAT_TYPE_GENERAL);
    Matrix4 move;
    move.translate(-ref.x, -ref.y, -ref.z);
    d.viewMatrix = move * rotation;
    Matrix4 inverse;
    if (d.viewMatrix.Invert4x4(&inverse)) {
        d.viewInverse = inverse;
        d.viewInverse.Type(MAT_TYPE_GENERAL);
    }
    if (d.perspDist == 0) d.perspDist = -100;
}

// Kind to orientation code of the standard views.
struct StandardKind {
    int kind;
    Orient::ViewEnum orientation;
};
constexpr StandardKind kStandardKinds[] = {
    {1, Orient::Right},
    {2, Orient::Front},
    {3, Orient::Top},
    {4, Orient::Left},
    {5, Orient::Back},
    {6, Orient::Bottom},
    {7, Orient::RightFrontTop},
    {31, Orient::RightFrontTop},
    {30, Orient::RightBackTop},
    {34, Orient::LeftBackTop},
    {35, Orient::LeftFrontTop},
    {33, Orient::RightFrontBottom},
    {32, Orient::RightBackBottom},
    {37, Orient::LeftFrontBottom},
    {36, Orient::LeftBackBottom},
    {8, Orient::Oblique},
    {39, Orient::Oblique},
};

} // namespace

void ViewClass::MakeView(const Pt3D& eye, const Pt3D& ref, const Pt3D& up)
{
    Vec3<double> look = vec(ref) - vec(eye);
    Vec3<double> g = look;
    // An eye on the reference point gives no direction: the view is kept
    // rather than given a singular matrix.
    if (!std::isfinite(g.Length()) || g.Normalize() < 1e-12) {
        QOZ_CHECK(!"view eye equals its reference point");
        return;
    }
    // The frame replaces an up direction along the view (either way) or null.
    CoordinateFrame frame;
    frame.LookAt(look, vec(up));
    takeFrame(data, frame, ref);
}

void ViewClass::MakeView(int kind, short fyrnAxes)
{
    const StandardKind* row = std::find_if(std::begin(kStandardKinds), std::end(kStandardKinds),
                                           [kind](const StandardKind& k) { return k.kind == kind; });
    if (!QOZ_CHECK(row != std::end(kStandardKinds))) return;
    CoordinateFrame frame;
    if (fyrnAxes != 0)
        Orient::SetViewFyrn(frame, row->orientation);
    else
        Orient::SetView(frame, row->orientation);
    takeFrame(data, frame, Pt3D());
}
