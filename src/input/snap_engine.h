// The drafting assistant: the snap engine `SCData` held by `SmartCursor`.
// It keeps the user's snapping switches and filter options, the current snap
// and the objects snapped to, the running tool's input points, the wake-up
// points and the alignment segments of the current snap, and the record of
// the hints on screen. One cursor step (`CheckCursorSnaps`) searches the
// objects near the pointer (snap_search.cpp), the alignments and wake-up
// points (snap_align.cpp) and draws the hints (snap_hints.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"
#include "entities/core/select_records.h"
#include "platform/g2d.h"

class EntData;
class LineClass;
struct SCObjectData;

// One numbering for the filter options (0 to 21), the kinds of the points an
// object caches and the kind of the snap found; 123 to 126 are the hint
// kinds of alignment segments.
enum SnapKind : short {
    SK_None = 0,
    SK_MidPoint = 1,
    SK_EndPoint = 2,
    SK_OnCurve = 3,
    SK_Intersect = 4,
    SK_OnFace = 5,
    SK_Unused6 = 6,
    SK_InputPoint = 7,
    SK_Center = 8,
    SK_Grid = 9,
    SK_Quadrant = 10,
    SK_TanPerp = 11,
    SK_Perpendicular = 12,
    SK_DefPoint = 13,
    SK_Percent = 14,
    SK_WakeUpMark = 15,
    SK_Unused16 = 16,
    SK_Unused17 = 17,
    SK_XYZAlign = 18,
    SK_Origin = 19,
    SK_OnEdge = 20,
    SK_AllOff = 21,
    SK_AlignAxis = 123,
    SK_AlignTangent = 124,
    SK_AlignPerp = 125,
    SK_AlignAngle = 126,
};

// The number of filter options, and of entries in a step's found and point
// tables.
inline constexpr int SNAP_OPTION_COUNT = 22;
// Option 11 finds tangent and perpendicular points; a tangent point found
// carries the kind 11, named SK_Tangent where it is the kind found.
inline constexpr short SK_Tangent = SK_TanPerp;

// A snap record: the current snap, the one whose hints are on screen, and
// the last face hit. Records are copied whole.
struct snapData_tag {
    double u = 0;
    double v = 0;
    Pt3D point;
    Pt3D normal;
    int16_t winX = -1; // -1: nothing on screen
    int16_t winY = -1;
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    int16_t kind = 0;
    int32_t faceId = 0;
    int16_t onFace = 0;
};

// Angle lists, guides and the alignment segments of the current snap.
struct AlignData {
    AlignData();
    // Copies only the two angle lists and the segment arrays.
    AlignData(const AlignData& from);
    AlignData& operator=(const AlignData& from) = default;

    // The angle lists (degrees) grow with what the user types.
    int16_t guides = 0;
    std::vector<double> creationAngles{45, -45};
    std::vector<double> alignAngles{0, 90};
    Pt3D guideBase;
    Pt3D guideTangent;
    Pt3D guidePerp;
    int16_t segCount = 0;
    Pt3D segStart[10];
    Pt3D segEnd[10];
    double segValue[10] = {};
    int16_t segKind[10] = {};
    int16_t crossing = 0;
};

// The alignment segments that are on screen.
struct EraseAlignData {
    int16_t segCount = 0;
    Pt3D segStart[10];
    Pt3D segEnd[10];
    int16_t segKind[10] = {};
    double segValue[10] = {};
};

// The candidates that the alignment search gathers (at most four; the fifth
// entries are scratch).
struct tmpData {
    int16_t count = 0;
    int16_t allow3D = 0;
    int16_t kind[5] = {};
    double dist[5] = {};
    double value[5] = {};
    Pt3D start[5];
    Pt3D point[5];
    Pt3D ref;
};

class SCData {
public:
    SCData();
    virtual ~SCData();
    SCData(const SCData&) = delete;
    SCData& operator=(const SCData&) = delete;

    // Switches: a nonzero `user` addresses userSnapsOn (and refreshes the
    // filters palette), zero addresses snapsOn.
    void EnableSnaps(short user, short on);
    void DisableSnaps(short user);
    void ToggleSnaps(short user);
    short SnapsEnabled(short user) const;

    // Options 0 to 21; a negative index addresses the working mask.
    short SetFilterOption(short index, short value, short refresh);
    short GetFilterOption(short index) const;
    void ToggleFilterOption(short index);
    // index >= 0: only that user option on; index < 0: only mask |index| on
    // (-100 stands for mask 0). Indexes outside the options change nothing.
    void SetMaskOnOnly(short index, short refresh);
    void UpdateInternalMasks();
    void ToggleOnOff();
    void disableAllFilters();
    static bool IsValidFilterId(short index) { return index >= 0 && index < SNAP_OPTION_COUNT; }
    void pushFilterSettings();
    void popFilterSettings();
    void SetAllFilterOptions(short enable, short endPoint, short midPoint, short intersect, short tanPerp,
                             short xyzAlign, short curveOn, short edgeOn, short faceOn, short workPlane,
                             short toGrid, short planeOnly);
    // -1 queries; other values are stored. Both return the stored value.
    short ProjectToWorkPlane(short v);
    short WorkPlaneOnly(short v);
    bool WorkPlaneOnlyCheck(const EntData* e) const;

    // Results.
    Pt3D GetCurSnap() const { return curSnap.point; }
    short GetCurSnapType() const { return curSnap.kind; }
    EntData* GetSnapEntity() const { return snapEntity; }
    EntData* GetSnapCurve() const { return snapCurve; }
    short GetFaceAxis(Pt3D axes[3]) const;

    // Inputs from tools.
    void SetPreviousPoint(const Pt3D& p, short set);
    void AssignInputPts(Pt3D* pts, long n);
    void UpdateFile();
    static void ClearOldLocations();
    short UpdateProjectionPoint() { return 0; }

    // The cursor step; key '~' means none.
    void CheckCursorSnaps(short* x, short* y, short button, char key);

    // Searches of one step (snap_search.cpp). `found` and `pts` hold one
    // entry per SnapKind 0..21; `best` is the step's best squared distance.
    short FindHardSnaps(short x, short y, Pt3D* pts, short* found, long* best);
    short FindProjectedSnaps(short x, short y, Pt3D* pts, short* found, long* best);
    short CheckPoint(short x, short y, EntData* e, short* found, Pt3D* pts, long* best);
    // On the sheet, the cached points of the drawing views' curves where the
    // pointer is (SnapPointsHooks::sheetViewPoint): the kind taken, 0 none.
    short FindSheetViewSnap(short x, short y, short* found, Pt3D* pts, long* best);
    short CheckCrvProjection(short x, short y, EntData* e, short* found, Pt3D* pts, long* best, EntData** hit);
    short CheckPolygonProjection(short x, short y, EntData* e, short* found, Pt3D* pts);
    short CheckIntersections(short x, short y, short* found, Pt3D* pts, long* best);
    short CheckInputPts(short x, short y, short* found, Pt3D* pts, long* best);
    short FindFaceSnaps(short x, short y, Pt3D* pts, short* found, long* best);
    short CheckFaceProjection(short x, short y, EntData* e, short* found, Pt3D* pts);
    short CheckFaceEdgeProjection(short x, short y, EntData* e, short* found, Pt3D* pts);
    short CheckPictureProjection(short x, short y, EntData* e, short* found, Pt3D* pts);
    // The perpendicular foot from prevPoint, a tangent point from it, or
    // the curve point nearest to p: 12, 11 or 3 (curSnap.point set), or 0.
    short CheckPrevPoint(EntData* curve, Pt3D p, Point2Struct cursor);
    // Whether p's window position lies in the hit square about (x, y).
    bool PointInRegion(short x, short y, const Pt3D& p) const;

    // Alignments and wake-up points (snap_align.cpp).
    void AddWakeUpPoint(const Pt3D& p, EntData* e);
    short AddEntAlignments(EntData* e);
    short AddCircleWakeUps(const Pt3D& centre);
    short AddPerpTangents(const Pt3D& base, const Pt3D& d1, const Pt3D& d2);
    short AddPerpTangents();
    short CheckAlignments(short x, short y, long* best);
    short CheckAngles(Point2Struct cursor, double* angles, short n, const Pt3D& base, Pt3D* p, double* angle);
    Pt3D ProjectSnapToLine(const Pt3D& a, const Pt3D& b, const Pt3D& p);
    void AddTmpAlignments(const Pt3D& start, const Pt3D& point, double value, short kind, tmpData* tmp);
    short AddAlignSegment(const Pt3D& start, const Pt3D& end, short kind, double value);

    // Each object's cache of snap points (snap_points.cpp): rebuilds the
    // cache of one object; the object's cache (fresh: a new empty one, else
    // built when missing); appends a group (points given) or finds the first
    // group of a kind (points null).
    static void UpdateEntity(EntData* e);
    static SCObjectData* GetSCData(EntData* e, short fresh);
    static Pt3D* GetSCPoints(SCObjectData* cache, short kind, Pt3D* points, long* count);

    // Hints (snap_hints.cpp): 0 erases, 1 and 10 draw.
    void Draw(short mode);
    void InitCursor(short mode);
    void DrawOneMessage(const Pt3D& p, short kind);

    // Fields, in order.
    unsigned char filterOptions[SNAP_OPTION_COUNT];
    unsigned char savedOptions[SNAP_OPTION_COUNT];
    unsigned char maskOptions[SNAP_OPTION_COUNT];
    AlignData alignData;
    EraseAlignData eraseAlign;
    int16_t eraseCrossing = 0;
    int32_t wakeUpCount = 0;
    Pt3D wakeUpPts[10];
    int32_t circleCount = 0;
    Pt3D circleCenters[10];
    unsigned char snapsOn = 1;
    unsigned char userSnapsOn = 1;
    snapData_tag curSnap;
    snapData_tag prevSnap;
    snapData_tag faceSnap;
    double percentPoint = 0;
    Pt3D inputPts[15];
    int32_t inputCount = 0;
    EntData* snapEntity = nullptr;
    EntData* snapEntity2 = nullptr;
    EntData* snapCurve = nullptr;
    EntData* snapCurve2 = nullptr;
    SelectInfoStruct pickInfo;
    unsigned char selFilter = 0;
    unsigned char hitRadius = 12;
    unsigned char useInputPts = 1;
    unsigned char prevPointSet = 0;
    Pt3D prevPoint;
    LineClass* probeLine = nullptr;
    int16_t projectToWorkPlane = 0;
    int16_t workPlaneOnly = 0;
    int16_t drawMarkers = 1;
    int16_t wakeUpsOn = 1;
    // Whether prevSnap's marker is on screen (drawMarkers may change between
    // drawing the hints and erasing them).
    int16_t eraseMarker = 0;

    // The window position of the last full search (-1: none).
    static int16_t oldX;
    static int16_t oldY;
    // Saved sets of the 22 user options.
    static std::vector<std::vector<unsigned char>> filterSettingsStack;

private:
    // The work-plane point under the pointer.
    Pt3D cursorPoint(short x, short y) const;
    // The circle-centre marker of a snapped circle.
    void addCircleCentre();
    // The grid point under the pointer when it beats what was found.
    void gridSnap(short x, short y, short any, long best);
    // The objects of the document that may reach the hit square about
    // (x, y), from the document's spatial index, in document order; the
    // searches of one step share them.
    void fetchCandidates(short x, short y);
    friend class SnapCandidateScope;
    // The object filter of the searches (faces leave out the work-plane and
    // group tests; cached points also take objects with selected parts).
    bool passesFilter(EntData* e, short x, short y, bool forFaces, bool hard) const;
    // The view-space pick box of the hit radius about (x, y): xmin, ymin,
    // xmax, ymax.
    void hitBox(short x, short y, double box[4]) const;
    // The ray and tolerance of the face and edge tests.
    bool faceRay(short x, short y, Pt3D* direction, Pt3D* origin, double* tolerance) const;
    // The kernel's ray test of the object along that ray: mode 1 faces, 2
    // edges.
    short rayTest(short x, short y, EntData* e, short mode, Pt3D points[2], Pt3D* normal, double* u, double* v,
                  long* id) const;
    bool isPerpendicularFoot(EntData* curve, const Pt3D& from, const Pt3D& foot) const;

    std::vector<EntData*> m_candidates;
    bool m_haveCandidates = false;
};

extern SCData* SmartCursor;

// What the engine tells the dialogs beside it: the filters palette refreshes
// after every change of snapping, of a user option or of a work-plane mode.
// The palette's owner installs it; empty: no palette.
struct SnapHooks {
    short (*filtersUpdate)() = nullptr;
};
SnapHooks& SNAP_Hooks();

// Free helpers of the search.
// True for an object that is not a group member, or whose holding groups
// are all shown, not deleted and on visible layers.
bool CheckGroupHideFlag(const EntData& e);
// True when a lies no farther from the eye of the current view than b.
bool CloserToEye(const Pt3D& a, const Pt3D& b);
// The foot of the perpendicular from `from` on a curve or polygon: 1, or 0.
short GetPerp(EntData* e, Pt3D* from, Pt3D* foot);
// Of the three lines through p along the work plane's axes, the one that
// passes nearest to the current snap in the view: kind 121, 122 or 123, the
// line's second point and the foot of the current snap on it.
void CheckDist(SCData* sc, const Pt3D& p, short* kind, Pt3D* axisEnd, Pt3D* foot);

// Hint drawing (snap_hints.cpp).
extern const unsigned char gPatsX[14][10];
extern const unsigned char (*gPats)[10];
void DrawText(const Pt3D& p, short onFace, double angle, short kind);
void DrawPtPattern(const Pt3D& p, short kind);
void SC_DrawAlignment(Pt3D a, Pt3D b, short extend, short penMode);

// The snap commands of the command menu 166 (items 4 to 9, 15 to 19, 24);
// 1 when the item is one of them.
short SNAP_MenuCommand(short item);

struct SnapEngineSettings;
// Makes SmartCursor with the settings of a fresh installation when there is
// none (the drafting assistant's preferences call it); true.
bool SNAP_MakeEngine();
// The engine's settings that the preferences keep; false without an engine.
bool SNAP_ReadSettings(SnapEngineSettings& settings);
void SNAP_LoadSettings(const SnapEngineSettings& settings);
// Installs the snap engine's hook slots, and the preferences' maker of
// SmartCursor (the drafting assistant's group makes it and loads it).
void SNAP_InstallHooks();
