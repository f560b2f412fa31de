// The remembered values of the solid tools: radii, lengths, depths, angles
// and gap limits that every solid tool starts from and writes back, shared
// by all documents for the program's run and never saved. They are one
// struct of this tool family: the surface tools keep variables of the same
// names (the stitch gaps among them) of their own.
#pragma once

struct SolidToolValues {
    // Lengths are internal inches; angles degrees.
    double gFilletRadius1 = 0.5; // constant fillet radius; start radius of a linear variable fillet
    double gFilletRadius2 = 0.5; // end radius of a linear variable fillet
    double gChamfer1 = 0.5;      // chamfer length
    double gChamfer2 = 0.5, gChamfer3 = 0.5, gChamfer4 = 0.5; // the further chamfer lengths
    double gChamferAngle = 45, gChamferAngle2 = 45;
    double gSetBack = 0; // vertex setback; the fillet and chamfer tools clear it when they start
    double gHoleRadius = 0.5;     // the QuickBar shows the diameter
    double gDepth = 0.5;          // hole depth
    double gHoleHeight = 0.5;
    double gHoleInitLength = 2.0; // initial length of a hole placed at points
    double gCBRadius = 0.75, gCBDepth = 0.25; // counterbore
    double gCSRadius = 0.75, gCSAngle = 45;   // countersink
    double gHoleDraftAngle = 0;
    double gHeight = 0.5;     // boss height
    double gBossFilletRadius = 0; // boss foot fillet radius
    double gShell = 0.25;     // shell thickness
    double gBendRadius = 1.0;
    double gOffsetFace = 0.25; // face offset distance
    double gTaper1 = -2.0, gTaper2 = -2.0; // draft angle; the parting line's second angle
    double gDeformFace = 500;  // deformation magnitude, a plain number
    double gStretchDist = 1.0;
    double gMaxStitchGapSize = 0.1, gMaxHealGapSize = 0.1; // stitch and heal gap limits
    // The stitch tool's flags, kept with its gaps.
    short gSimplifyStitch = 0, gUseTolerantEdges = 1, gCheckVolume = 1;
};

// The values every solid tool reads and writes.
SolidToolValues& SOLIDTOOLS_Values();
// Back to the initial inch values (the tests' fixture; the program sets them
// once at start-up).
void SOLIDTOOLS_ResetValues();
// The start-up values for a document unit: millimetres and centimetres give
// the lengths their metric sizes (a fillet radius of 10 mm, ...); every other
// unit keeps the inch values. Angles, the hole height, the deformation and
// the stretch distance never change.
void SOLIDTOOLS_SetStartUpValues(short unit);
// The values a run starts with in a document of that unit: the initial
// values with the start-up sizes of the unit (the stitch tool goes back to
// its start-up gaps each time it starts).
SolidToolValues SOLIDTOOLS_StartUpValuesOf(short unit);
