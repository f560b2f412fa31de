// The tools that revolve or sweep a profile: the lathe (sub-type 1) about a
// picked line, the path sweep (3) along picked curves, the pipe (217) along
// each chain of picked curves, the loft (226) between two faces, and the
// two-rail sweep (245) of a closed profile along two rails.
#pragma once

void SolidLatheUIO();
void SolidExtrudePathUIO();
void SolidPipeUIO();
void SolidLoftUIO();
void Solid2RailUIO();

class SolidClass;

// The loft between the faces of the first two selection records (faces of
// solids): made, linked, rebuilt and recorded with both solids' hidden
// state; null when it cannot be made.
SolidClass* SOLIDU_LoftSelected();

// 1 unless a full turn is asked with a draft (then a note, 0).
short ValidLatheInputs();

void solidu_QBLathe(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
void solidu_QBSweep(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
void solidu_QBPipe(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
void bulge_QBCreate(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);

// The two-rail sweep's Option-key hook: while Option is held the profile
// keeps its height and the instructions say so.
short SolidRail2Options(short key);
