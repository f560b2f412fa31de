// PointClass: the point entity, type 8, one defining point. Besides plain
// points (sub-kind 0) it has point-set forms whose points follow other
// entities: 20 the intersection points of a curve with a plane, 21 n points
// evenly along a curve, 52 a grid on a surface; such a set is an invisible
// master point whose regeneration creates, moves or deletes its child
// points. Sub-kinds 50 and 51 are clickable layer-up and layer-down buttons.
// The marker symbol is kept in the pen as its start-arrow kind.
#pragma once

#include "entities/curves/curve.h"

enum : unsigned char {
    POINT_SUBKIND_PLAIN = 0,
    POINT_SUBKIND_PLANE_CURVE = 20,
    POINT_SUBKIND_ALONG_CURVE = 21,
    POINT_SUBKIND_LAYER_UP = 50,
    POINT_SUBKIND_LAYER_DOWN = 51,
    POINT_SUBKIND_SURFACE_GRID = 52,
};

// The point symbol new points take (the point tools' current symbol).
extern unsigned char CurSymbol;

class PointClass : public CurveClass {
public:
    PointClass();
    explicit PointClass(Pt3D& p);
    explicit PointClass(Pt3D* p);
    ~PointClass() override = default;

    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    EntData* Copy(const Matrix4& m) override;
    using CurveClass::Copy;
    // The pick test, rejecting first by the view extents against the pick
    // box (view coordinates xmin, ymin, xmax, ymax).
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    // 1 when done, 0 when a parent failed or a point set lost its curve.
    short Regen() override;
    void Draw(short mode) override;

    // The number of points of a point set along a curve (form 21) or the
    // first count of a grid (form 52), kept in
    // the flag block's 8-bit resolution byte, which points do not use.
    unsigned char SetCount() const { return m_flags.resolution; }
    void SetCount(unsigned char n) { m_flags.resolution = n; }
    // The second count of a grid on a surface (form 52), kept in the layer-id
    // field, which the invisible master does not use.
    uint16_t GridColumns() const { return m_flags.layerId; }
    void GridColumns(uint16_t n) { m_flags.layerId = n; }
};

// Makes the master's children of linkKind sit on the n positions: existing
// children move (in link order), new ones are made and linked, surplus ones
// are marked deleted; with no position every child is deleted and unlinked.
void UpdateIsectPoints(PointClass* master, Pt3D* pts, long n, unsigned char linkKind, short draw);

// The click test of the layer buttons and hot buttons at window position
// (h, v): 1 when a layer-up or layer-down point lay within 30 pixels across
// and 10 up or down (the working layer stepped) or a hot button took the
// click (its action run); 0 otherwise or while Option is down.
short POINT_CheckNext(short h, short v);

// Registers the point with the document reader and installs the kernel
// bridge's point maker.
void POINT_InstallKind();
