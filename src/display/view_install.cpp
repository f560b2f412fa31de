// Puts the views where the lower folders reach them: the view entity kind
// of the document reader, the view transforms the entity model and the math
// routines call, and the view record the layer presets keep.
#include <memory>

#include "base/math/math_upcalls.h"
#include "base/upcalls.h"
#include "display/view.h"
#include "display/gl_drawing.h"
#include "display/render_options.h"
#include "display/standard_views.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"

namespace {

// A preset's view: the whole stored part of a view.
class ViewRecord : public LAYViewRecord {
public:
    std::unique_ptr<LAYViewRecord> Clone() const override { return std::make_unique<ViewRecord>(*this); }
    short Write(FileStream file, char kind) const override { return data.Write(file, kind); }
    short Read(FileStream file, char kind) override { return data.Read(file, kind); }

    ViewData data;
};

EntData* makeView() { return new ViewClass; }

void modToWin(const Pt3D& p, short* h, short* v)
{
    if (curview != nullptr) curview->ModToWin(p, h, v);
}

void viewToWin(double x, double y, double z, short* h, short* v)
{
    if (curview != nullptr) curview->ViewToWin(x, y, z, h, v);
}

bool viewNormalAndWidth(Pt3D* normal, double* width)
{
    if (curview == nullptr) return false;
    if (normal != nullptr) *normal = curview->data.viewNorm;
    if (width != nullptr) *width = curview->data.viewMax.x - curview->data.viewMin.x;
    return true;
}

bool viewReferencePoint(Pt3D* point)
{
    if (curview == nullptr) return false;
    if (point != nullptr) *point = curview->data.refPt;
    return true;
}

bool viewWindowRect(short* left, short* top, short* right, short* bottom)
{
    if (curview == nullptr) return false;
    const ViewData& d = curview->data;
    if (left != nullptr) *left = d.sMinX;
    if (top != nullptr) *top = d.sMinY;
    if (right != nullptr) *right = d.sMaxX;
    if (bottom != nullptr) *bottom = d.sMaxY;
    return true;
}

bool viewVisibleBox(Pt3D* min, Pt3D* max)
{
    if (curview == nullptr) return false;
    if (min != nullptr) *min = curview->data.viewMin;
    if (max != nullptr) *max = curview->data.viewMax;
    return true;
}

bool modToView(long n, Pt3D* pts)
{
    if (curview == nullptr) return false;
    curview->ModToView(n, pts);
    return true;
}

unsigned char viewSubKind() { return curview != nullptr ? curview->m_flags.subType : 0; }

bool viewMatrix(Matrix4* out)
{
    if (curview == nullptr) return false;
    if (out != nullptr) *out = curview->data.viewMatrix;
    return true;
}

// The window pixel whose ray the ray-cast display mode is casting: its
// render options hold it. False without render options.
bool rayCastPixel(short* x, short* y)
{
    if (RenderOptions == nullptr || x == nullptr || y == nullptr) return false;
    *x = RenderOptions->pickX;
    *y = RenderOptions->pickY;
    return true;
}

// The work plane's view of the current view: the direction of sight, the
// perspective of the view drawn into, and the window/view/model transforms.
bool planeViewDirection(Pt3D* d)
{
    if (curview == nullptr) return false;
    *d = curview->data.viewNorm;
    return true;
}

bool planePerspective() { return curDrawView != nullptr && curDrawView->Perspective(); }

bool planeModToWin(const Pt3D& p, double* wx, double* wy)
{
    if (curview == nullptr) return false;
    curview->ModToWin(p, wx, wy);
    return true;
}

bool planeWinToMod(short wx, short wy, Pt3D* m)
{
    if (curview == nullptr) return false;
    curview->WinToMod(wx, wy, &m->x, &m->y, &m->z);
    return true;
}

bool planeWinToView(double wx, double wy, Pt3D* v)
{
    if (curDrawView == nullptr) return false;
    curDrawView->WinToView(wx, wy, &v->x, &v->y, &v->z);
    return true;
}

bool planeViewToMod(const Pt3D& v, Pt3D* m)
{
    if (curview == nullptr) return false;
    curview->ViewToMod(v.x, v.y, v.z, &m->x, &m->y, &m->z);
    return true;
}

bool planeVisibleXRange(double* minX, double* maxX)
{
    if (curview == nullptr) return false;
    *minX = curview->data.viewMin.x;
    *maxX = curview->data.viewMax.x;
    return true;
}

// The layer presets keep a copy of the sheet view's record and give it
// back when loaded; a record of another kind (made before the views were
// installed) is left as it is.
bool haveSheetView() { return curDrawView != nullptr; }

void sheetViewToPreset(LAYViewRecord& into)
{
    if (auto* record = dynamic_cast<ViewRecord*>(&into); record != nullptr && curDrawView != nullptr)
        record->data = curDrawView->data;
}

void presetToSheetView(const LAYViewRecord& from)
{
    if (auto* record = dynamic_cast<const ViewRecord*>(&from); record != nullptr && curDrawView != nullptr)
        curDrawView->data = record->data;
}

} // namespace

std::unique_ptr<LAYViewRecord> VIEW_MakeViewRecord() { return std::make_unique<ViewRecord>(); }

void VIEW_InstallHooks()
{
    ENT_RegisterKind(ENT_VIEW, makeView);
    EntHooks& e = ENT_Hooks();
    e.modToWin = modToWin;
    e.viewToWin = viewToWin;
    e.viewNormalAndWidth = viewNormalAndWidth;
    e.viewReferencePoint = viewReferencePoint;
    e.viewWindowRect = viewWindowRect;
    e.viewVisibleBox = viewVisibleBox;
    MathUpcalls& m = MATH_Upcalls();
    m.modToView = modToView;
    m.viewSubKind = viewSubKind;
    m.viewMatrix = viewMatrix;
    m.rayCastPixel = rayCastPixel;
    LAYER_Hooks().makeViewRecord = VIEW_MakeViewRecord;
    LAYER_Hooks().haveDrawView = haveSheetView;
    LAYER_Hooks().getViewData = sheetViewToPreset;
    LAYER_Hooks().setViewData = presetToSheetView;
    LAYER_Hooks().setSheetView = [] { VIEW_SetCurview(1, 20, ""); };
    CPlaneHooks& plane = CP_Hooks();
    plane.viewDirection = planeViewDirection;
    plane.perspective = planePerspective;
    plane.modToWin = planeModToWin;
    plane.winToMod = planeWinToMod;
    plane.winToView = planeWinToView;
    plane.viewToMod = planeViewToMod;
    plane.visibleXRange = planeVisibleXRange;
    plane.drawDotLine = SYS_DrawDotLine;
    BASE_Upcalls().currentViewWidth = [](double* width) {
        if (curview == nullptr) return false;
        *width = curview->data.viewMax.x - curview->data.viewMin.x;
        return true;
    };
}
