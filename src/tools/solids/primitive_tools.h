// The primitive creation tools of the primitives palette: sphere, slab,
// block, cylinder, cone, torus, prism, pyramid and ellipsoid. Each places
// its primitive by one point, by two points or by a box of three clicks
// (the slab by a planar outline), takes typed sizes from the QuickBar, and
// changes the primitive it built last when Return is pressed. The
// remembered sizes and methods outlive a tool's run; the methods are also
// kept between runs of the program ("Last Tools Options").
#pragma once

#include <cstdint>

class EntData;

// The remembered sizes of each tool (internal inches; the draft angle in
// degrees). `first` is set until the tool's first run, which gives a metric
// document its metric start (10 mm, the torus's diameters 2 cm).
struct BlockToolValues {
    double gLength = 1.0, gWidth = 1.0, gHeight = 1.0;
    bool first = true;
};
// The cylinder, cone, prism and pyramid: radii of the base, height, the
// base's ratio of minor to major radius, and the prism's and pyramid's sides.
struct AxialToolValues {
    double gMajorRadius = 1.0, gMinorRadius = 1.0, gHeight = 1.0, gRadiusRatio = 1.0;
    int16_t gNumSides = 6;
    bool first = true;
};
struct TorusToolValues {
    double gRadius = 0.5, gRadius2 = 0.125;
    bool first = true;
};
struct EllipsoidToolValues {
    double gDiam1 = 1.0, gDiam2 = 1.0, gDiam3 = 1.0;
    double gDX = 1.0, gDY = 1.0, gDZ = 1.0;
    double gR1 = 1.0, gR2 = 1.0;
    bool first = true;
};
struct SphereToolValues {
    double gDiam = 1.0;
    bool first = true;
};
struct SlabToolValues {
    double gHeight = 1.0, gDraftAngle = 0;
    bool first = true;
};
struct PrimitiveToolValues {
    BlockToolValues block;
    AxialToolValues cylinder, cone, prism, pyramid;
    TorusToolValues torus;
    EllipsoidToolValues ellipsoid;
    SphereToolValues sphere;
    SlabToolValues slab;
};

PrimitiveToolValues& PRIMTOOLS_Values();
// Every size back to its inch start and every `first` set (the tests'
// fixture).
void PRIMTOOLS_ResetValues();

// The remembered methods (0 one point, 1 two points, 2 the box), bound to
// their keys of "Last Tools Options" by PRIMTOOLS_BindMethods. A stored
// value outside 0 to 2 is read as the tool's factory method.
extern uint8_t LastSphereSelect, LastBlockSelect, LastCylinderSelect, LastConeSelect, LastTorusSelect,
    LastPrismSelect, LastPyramidSelect, LastEllipsoidSelect;
void PRIMTOOLS_BindMethods();

// The tools; each runs until another tool is chosen.
void SPHEREUIO_uio();
void SLABUIO_uio();
void BLOCKUIO_uio();
void CYLINDERUIO_uio();
void CONEUIO_uio();
void TORUSUIO_uio();
void PRISMUIO_uio();
void PYRAMIDUIO_uio();
void ELLIPSOIDUIO_uio();
// The prism's box method, a loop of its own.
void prismuio_CreateDiag();

// The QuickBar callbacks of the tools' methods: the field texts, their
// types, the field edited last, and 0 for Return or 1 when the values were
// taken on going back to the drawing (then only the remembered sizes
// change).
#define KESTRO_QB_CALLBACK(name) void name(char (*texts)[255], unsigned char const* types, unsigned char edited, short mode)
KESTRO_QB_CALLBACK(blockuio_QBCreate1PtBlock);
KESTRO_QB_CALLBACK(blockuio_QBCreate2PtBlock);
KESTRO_QB_CALLBACK(blockuio_QBCreateDiagBlock);
KESTRO_QB_CALLBACK(cylinderuio_QBCreate1PtCylinder);
KESTRO_QB_CALLBACK(cylinderuio_QBCreate2PtCylinder);
KESTRO_QB_CALLBACK(cylinderuio_QBCreateDiagCylinder);
KESTRO_QB_CALLBACK(coneuio_QBCreate1PtCone);
KESTRO_QB_CALLBACK(coneuio_QBCreate2PtCone);
KESTRO_QB_CALLBACK(coneuio_QBCreateDiagCone);
KESTRO_QB_CALLBACK(torusuio_QBCreate1PtTorus);
KESTRO_QB_CALLBACK(torusuio_QBCreate2PtTorus);
KESTRO_QB_CALLBACK(torusuio_QBCreateDiagTorus);
KESTRO_QB_CALLBACK(prismuio_QBCreate1PtPrism);
KESTRO_QB_CALLBACK(prismuio_QBCreate2PtPrism);
KESTRO_QB_CALLBACK(prismuio_QBCreateDiagPrism);
KESTRO_QB_CALLBACK(pyramiduio_QBCreate1PtPyramid);
KESTRO_QB_CALLBACK(pyramiduio_QBCreate2PtPyramid);
KESTRO_QB_CALLBACK(pyramiduio_QBCreateDiagPyramid);
KESTRO_QB_CALLBACK(QBCreate1PtEllipsoid);
KESTRO_QB_CALLBACK(QBCreate2PtEllipsoid);
KESTRO_QB_CALLBACK(QBCreateDiagEllipsoid);
KESTRO_QB_CALLBACK(sphereuio_QBCreate1PtSphere);
KESTRO_QB_CALLBACK(sphereuio_QBCreate2PtSphere);
KESTRO_QB_CALLBACK(sphereuio_QBCreateDiagSphere);
KESTRO_QB_CALLBACK(slabuio_QBCreate);
// The length, width and height of a selected block.
KESTRO_QB_CALLBACK(QBModifyBlock);
#undef KESTRO_QB_CALLBACK

// The block whose sizes QBModifyBlock edits; null when the solid offered
// last was no block.
extern EntData* qBarModifyEnt;
// Offers a selected block's length, width and height in the QuickBar; for
// another solid it forgets the block and leaves the bar alone.
void SOLIDUIO_BlockUIOQuickbar(EntData* solid);
