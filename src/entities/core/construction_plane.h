// The construction plane (working plane): the entity that holds one plane's
// axes and origin, the conversions between the model and the plane, the
// projection of model points onto it as the current view shows them, the
// alignment lock of the snaps, the standard-plane recognition, its record in
// documents, and the store of named, global and dynamic planes in the entity
// list with the switching of the current plane `cp`.
#pragma once

#include <cstdint>

#include "base/draw_records.h"
#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"

// What the plane needs of the view, window, command and document code above
// it. Each slot is installed by its owner at start-up; tests install doubles.
// An empty slot answers "no view": nothing is converted, drawn or repainted.
struct CPlaneHooks {
    // The current view (`curview`): its unit direction of sight; false without a view.
    bool (*viewDirection)(Pt3D* direction) = nullptr;
    // Whether the view being drawn into (`curDrawView`) is a perspective view.
    bool (*perspective)() = nullptr;
    // ViewClass::ModToWin of `curview`, in fractional pixels; false without a view.
    bool (*modToWin)(const Pt3D& model, double* wx, double* wy) = nullptr;
    // ViewClass::WinToMod of `curview`.
    bool (*winToMod)(short wx, short wy, Pt3D* model) = nullptr;
    // ViewClass::WinToView of `curDrawView`: view coordinates on the view plane.
    bool (*winToView)(double wx, double wy, Pt3D* view) = nullptr;
    // ViewClass::ViewToMod of `curview`.
    bool (*viewToMod)(const Pt3D& view, Pt3D* model) = nullptr;
    // The visible area's minimum and maximum x of `curview`, in view units.
    bool (*visibleXRange)(double* minX, double* maxX) = nullptr;
    // DSP_DrawNormal and SYS_DrawDotLine.
    void (*drawNormal)(Pt3D origin, const Pt3D& direction, double length, short mode) = nullptr;
    void (*drawDotLine)(long n, Pt3D* start, Pt3D step) = nullptr;
    // QuickBarClass::SetCplMode of the numeric entry bar (empty: no bar).
    void (*setCplMode)(short mode, short redraw) = nullptr;
    // WINDOW_SetCurrentWindow, ViewClass::Change of the current drawing view,
    // CPUIO_UpdateMenu(null) and WINDOW_DrawPopups.
    void (*setCurrentWindow)(short windowId, short mode) = nullptr;
    void (*changeView)(short code) = nullptr;
    void (*updatePlaneMenu)() = nullptr;
    void (*drawPopups)() = nullptr;
    // FILE_GetExportFlavor: the file level being written (empty: the newest).
    short (*exportFlavor)() = nullptr;
};

CPlaneHooks& CP_Hooks();

class CPClass : public EntData {
public:
    // The plane record, copied and written as one block with the display flag.
    struct CPStruct {
        Pt3D xAxis{1.0, 0.0, 0.0};
        Pt3D yAxis{0.0, 1.0, 0.0};
        Pt3D normal{0.0, 0.0, 1.0};
        Pt3D origin;
        Pt3D curXAxis{1.0, 0.0, 0.0};
        Pt3D curYAxis{0.0, 1.0, 0.0};
        Pt3D curNormal{0.0, 0.0, 1.0};
        Pt3D curOrigin;
        // Carried in the record and the file only.
        Matrix4 xform1;
        Matrix4 xform2;
    };

    explicit CPClass(unsigned char subType);
    ~CPClass() override = default;

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    // Transforming entities never moves a plane.
    void Modify(short, Matrix4, Pt3D*) override {}

    // Record access.
    Pt3D CurXAxis() const { return m_rec.curXAxis; }
    Pt3D CurYAxis() const { return m_rec.curYAxis; }
    Pt3D CurNormal() const { return m_rec.curNormal; }
    Pt3D CurLoc() const { return m_rec.curOrigin; }
    const CPStruct& Record() const { return m_rec; }
    void CopyData(const CPClass* src);
    // From a raw block laid out as the record followed by the display byte.
    void CopyData(const long* block);
    // Stores the defined axes and origin as they are; the current ones stay.
    void cp_defconpln(const Pt3D& x, const Pt3D& y, const Pt3D& normal, const Pt3D& origin);
    unsigned char DisplayCP() const { return m_display; }
    // Also becomes the display flag of planes made from now on.
    void DisplayCP(unsigned char on);

    // Conversions through the current axes and origin.
    void LocalToMod(const Pt3D& local, Pt3D& model) const;
    void LocalToModVec(const Pt3D& local, Pt3D& model) const;
    void ModToLocal(const Pt3D& model, Pt3D& local) const;
    void ModToLocalVec(const Pt3D& vec, Pt3D& local) const;
    // The point of the plane under `model` as the current view shows it.
    void ModToCon(const Pt3D& model, Pt3D* onPlane) const;

    // Snapping support.
    void LockPt(short mode, const Pt3D& ref, Pt3D* pt) const;
    short ToleranceCheck(double& wx, double& wy, Pt3D* p) const;
    Pt3D RadiusDivide(double wx, double wy, Pt3D& centre, Pt3D& best, double factor, double& bestDistance,
                      long& depth) const;

    // Classification.
    short GetStringSymbol(char* buffer, unsigned int length) const;
    short EntInWorkPlane(const EntData* entity) const;
    void EntInWorkPlaneColor(EntData* entity, RGB8& colour) const;

    // View alignment.
    void set_viewcp();
    void set_auxviewcp();

private:
    friend void CP_SetWorkPlane(CPClass* plane, short redraw);

    CPStruct m_rec;
    unsigned char m_display = 0;
};

// The standard-plane codes of GetStringSymbol.
enum : short {
    CP_CODE_GLOBAL = 1,
    CP_CODE_FRONT = 2,
    CP_CODE_SIDE = 3,
    CP_CODE_TOP = 4,
    CP_CODE_VIEW = 5,
    CP_CODE_OTHER = 12,
};

// The kinds (sub-types) of the planes in the entity list; any kind for the
// searches.
enum : unsigned char { CP_KIND_DYNAMIC = 0, CP_KIND_GLOBAL = 1, CP_KIND_NAMED = 10, CP_KIND_ANY = 255 };

// The side-plane test; `mayUseAircraft` lets the aircraft convention apply.
short CPIsSidePlane(const CPClass::CPStruct& record, short mayUseAircraft);
// The normal and X axis of standard plane code 2 (front), 3 (side) or 4
// (top) under the current convention, the same definition GetStringSymbol
// recognises them by; false for other codes.
bool CP_StandardPlaneAxes(short code, Pt3D* xAxis, Pt3D* normal);
// Whether three axes can carry a plane: finite, not null, X and Y not parallel.
bool CP_AxesUsable(const Pt3D& x, const Pt3D& y, const Pt3D& normal);

// Window coordinates to a saved view record's coordinates at 10 pixels per
// unit: from the left and bottom edges of the given window rectangle.
void WinToView(short left, short bottom, double wx, double wy, double* x, double* y, double* z);

// Process-wide state: the current plane (owned by its window), the display
// flag of new planes, the plane read from a document until reading ends.
extern CPClass* cp;
extern unsigned char gNewCPOnOff;
extern CPClass* pStartingCP;

// The document's construction-plane record.
void CP_Write(FileStream file, char kind);
short CP_Read(FileStream file, char kind);
void CP_DoAfterReadFile();

// Module start and end: the start registers the plane's entity kind and
// gives the math routines the current plane's axes.
void CP_Init();
void CP_Cleanup();

// The plane store in `thelist`. Sub-type 255 means any kind. Planes deleted
// (and kept for undo) are not found.
CPClass* cp_FindAnyWorkPln(const char* name, unsigned char subType, long id, short create);
CPClass* cp_FindDynWorkPln(short create);
CPClass* cp_FindGlobalWorkPln(short create);
// The first free default name (prefix and 01 to 99), valid until the next
// call; null when all 99 are taken.
char* CP_MakeWorkPlaneName();
void CP_SetWorkPlane(CPClass* plane, short redraw);
void CP_SetWorkPlane(const char* name);
