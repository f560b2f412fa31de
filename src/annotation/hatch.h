// HatchClass: the hatch, entity type 37. It fills the region bounded by
// planar curves with families of parallel, optionally dashed lines. The
// boundary curves are its parents through link kind 100, so that a change
// of a boundary regenerates it; it holds its settings (HatchStruct: the
// pattern's name, plane, axes, scale, rotation and line families) and the
// generated segments as display points (kind 6: pairs of points). A hatch
// that lost its boundary (sub-type 3) keeps its last segments as defining
// points.
#pragma once

#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"

class qozList;

// Where a hatch's boundary comes from (its sub-type).
enum : unsigned char {
    HATCH_KindCurves = 1,      // every parent of link kind 100
    HATCH_KindDrawingView = 2, // the drawing view's generated curves
    HATCH_KindDissociated = 3, // none: the segments are kept as defining points
    HATCH_KindSection = 4,     // section views: as kind 1
};

// The display-point kind of hatch segments: disjoint pairs.
inline constexpr short HATCH_SegmentPoints = 6;
// Pattern values at or below this end a dash pattern.
inline constexpr double HATCH_MinPatternValue = 0.0001;
// The most hatch lines one line family may lay over a boundary, and the
// most segments one hatch may hold; beyond either the hatch draws nothing.
inline constexpr long HATCH_MaxLinesPerLayer = 50000;
inline constexpr long HATCH_MaxSegments = 2000000;

// One family of parallel lines.
struct HatchLayer {
    double patternSpec[8] = {1.0, 0, 0, 0, 0, 0, 0, 0};
    double origXOffset = 0;
    double origYOffset = 0;
    double layerRotation = 0;
    double layerHeight = 1.0;
    int32_t lineCnt = 1;
    double lineSpacing = 0;

    HatchLayer() { SetPatternSpec("SOLID"); }

    // Parses a comma-separated pattern text: numbers (expressions), "SOLID"
    // (1.0) and "DASHED" (0.5, 0.5). Any other word rejects the text. The
    // result is that of the last piece: whether its values were all taken.
    bool SetPatternSpec(const char* text);
    void ResetPatternSpec();
    bool AddPatternSpecVal(double v);
    // The leading values above HATCH_MinPatternValue (0 to 8).
    int PatternSpecValCnt() const;
    // The unscaled length of one repeat: the sum of all eight values.
    double Width() const;

    short Write(FileStream file, char kind) const;
    short Read(FileStream file, char kind);

    // The pattern element holding position d (from the phase anchor):
    // true for a dash; `next` is where the element ends, `index` its place.
    bool MapStartPattern(double d, double& next, unsigned& index, double s, double period) const;
    // Dashes the inside stretches (pairs of points along one line) into
    // `out`, the phase anchored at the projection of `origin`; whether a
    // segment was appended.
    bool ApplyPattern(const Pt3D& origin, double s, const Pt3D* points, long n, std::vector<Pt3D>& out) const;
};

using HLayerList = std::vector<HatchLayer>;
// Pairs of points, one pair a segment.
using Pt3DList = std::vector<Pt3D>;

// Why a generation yielded nothing.
enum class HatchGenStatus { Done, NoPlane, TooManyLines, TooManySegments };

class HatchClass : public EntData {
public:
    // The settings: inside a hatch, as the default hatch, in the catalogue,
    // in the dialog and in undo records. Copies are deep.
    struct HatchStruct {
        char specName[64] = {};
        Pt3D origin{0, 0, 0};
        Pt3D normal{0, 0, 0};
        Pt3D xAxis{1, 0, 0};
        Pt3D yAxis{0, 1, 0};
        double scale = 1.0;
        double rotation = 0;
        HLayerList layers;

        // Appends the segments over the boundary curves to `out`; the
        // plane and axes are computed first (nothing appended when the
        // curves give none).
        HatchGenStatus CalcHatchSegPts(const qozList& curves, Pt3DList& out);
        short _SetCoordSys(const qozList& curves);
        void _CalcLayerAxis(const HatchLayer& layer, Pt3D& u, Pt3D& v) const;
        void _GetHatchLayerExtents(const HatchLayer& layer, Pt3D& lo, Pt3D& hi, const qozList& curves, const Pt3D* u,
                                   const Pt3D* v) const;
        void _CalcLayerNearestTileCenter(const HatchLayer& layer, Pt3D& centre, const qozList& curves, const Pt3D* u,
                                         const Pt3D* v, const Pt3D* lo, const Pt3D* hi) const;
        short _GetApproxCrvCtrPos(Pt3D& centre, const qozList& curves) const;
        void SetSpecName(const char* name);
    };

    explicit HatchClass(const HatchStruct* settings = nullptr);
    explicit HatchClass(const HatchStruct& settings);
    ~HatchClass() override = default;

    HatchClass& operator=(const HatchClass& other);
    HatchClass& operator=(const HatchStruct& settings);

    HatchStruct& Settings() { return m_hatch; }
    const HatchStruct& Settings() const { return m_hatch; }

    const char* GetSpecName(char* buf, unsigned len) const;
    void SetSpecName(const char* name) { m_hatch.SetSpecName(name); }
    // raw: the stored scale; else as seen on the sheet of its drawing view.
    double GetScale(short raw) const;
    void SetScale(double value, short raw);
    double GetRotation() const { return m_hatch.rotation; }
    void SetRotation(double degrees) { m_hatch.rotation = degrees; }
    short AddHLayer(const HatchLayer& layer, long* index);
    short AddHLayer(const HatchLayer* layer, long* index) { return layer != nullptr ? AddHLayer(*layer, index) : 0; }
    HatchLayer* GetHLayer(long i, HatchLayer** out = nullptr);
    long HLayerQty() const { return static_cast<long>(m_hatch.layers.size()); }

    // The boundary.
    short AddCurve(EntData* curve);
    short LoadCrvList(qozList& out) const;
    short ReplaceCurves(qozList& curves, short linkKind);
    static bool IsHatchableEnt(const EntData& entity);

    short Regen() override;
    void CalcDisplayPts(short, double) override;
    void Draw(short mode) override;
    short RemoveLinks(short recordUndo, short other) override;
    short ApplyInverseScale(double a, double b) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short WriteOther(FileStream file, char kind, short level) override;
    // 101 read; 100 for another version (passed over whole); 102 for a
    // damaged record (the settings then unchanged).
    short ReadOther(FileStream file, char kind) override;

    // New lines (the caller's, in no list) for the segments drawn: the
    // display points, or a dissociated hatch's defining points.
    short Explode(qozList* out);

    // What the last generation of this hatch ended with.
    HatchGenStatus LastStatus() const { return m_status; }

private:
    HatchStruct m_hatch;
    HatchGenStatus m_status = HatchGenStatus::Done;
};

// Restores an undo snapshot of the settings (a block holding one pointer to
// a saved HatchStruct, which the restore takes over), and releases one
// dropped unrestored.
short HATCH_RestoreUndo(EntData* entity, long* block, long size);
void HATCH_FreeUndo(EntData* entity, long* block, long size);

// The closed-chain test of a boundary: for each curve, whether a chain of
// the other curves leads from its start back to its end (a curve whose ends
// meet closes by itself). Ends meet within 1e-6.
std::vector<bool> HATCH_ClosedCurves(const std::vector<Pt3D>& starts, const std::vector<Pt3D>& ends);

// What the hatch asks of the folders above: a drawing view's generated
// curves (its children of link kind 91). Empty: a drawing-view hatch has no
// boundary.
struct HatchHooks {
    void (*viewChildren)(EntData* view, qozList* out) = nullptr;
};
HatchHooks& HATCH_Hooks();

// Registers the hatch kind with the document reader.
void HATCH_InstallKind();
