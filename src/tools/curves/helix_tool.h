// The helix option of the spline palette: an axis from two clicked points,
// the pitch, diameter, length and taper angle from the QuickBar, the hand
// chosen by holding the Option key during the second click. A helix is a
// kernel curve of sub-kind 10.
#pragma once

class EntData;

// The values new helices take, shown and edited in the QuickBar.
struct HelixValues {
    double pitch = 0.1;
    double diameter = 0.25;
    double length = 1.0;  // 0: helices of length 0
    double angle = 0;     // taper in degrees, -90 to 90 exclusive
    short hand = 1;       // 1 while Option is up, 0 while it is held
};
HelixValues& HELIX_Values();

// Millimetre and centimetre documents start with 2, 10 and 20 mm.
void HELIX_SetUnitDefaults();

void SPLUIO_HelixUIO();
void QBHelixInit();
// Takes the four values when pitch and diameter are positive and the angle
// lies inside -90..90 (a field that does not parse is refused with a beep);
// on Return also gives them to the helix the QuickBar holds, and to no
// other kind of curve.
void QBHelix(char (*texts)[255], const unsigned char* types, unsigned char count, short live);
short HelixOptions(short);

// A helix of the current values on the axis from p0 to p1, regenerated and
// in no list; null when the points coincide or the kernel refuses it.
class ACurveClass;
struct Pt3D;
ACurveClass* HELIX_Make(const Pt3D& p0, const Pt3D& p1);
