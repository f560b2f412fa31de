// Assembly constraints: a solid (sub-type 45) whose body is a moved copy of
// the moving part, placed so that a face (or connection point) of it meets
// one of the fixed part as the constraint's kind demands: mate (1), align
// (2), coaxial (3), concentric (4), connection (5) and insert (6). The
// moving part is the first parent of link kind 96, the fixed part's
// history container the second.
#pragma once

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/solids/solid.h"

class AssemblyClass : public SolidClass {
public:
    AssemblyClass();
    ~AssemblyClass() override = default;

    void SetAsmType(short type) { data.options[0] = type; }
    short GetAsmType() const { return data.options[0]; }
    void SetFromFace(long id, double u, double v);
    void GetFromFace(long* id, double* u, double* v) const;
    void SetToFace(long id, double u, double v);
    void GetToFace(long* id, double* u, double* v) const;
    void SetOffset(double offset) { data.values[0] = offset; }
    double GetOffset() const { return data.values[0]; }
    void SetConnection(short flag) { data.options[1] = flag; }
    void GetConnection(short* flag) const;

    // 1 when the body was placed, 0 on failure.
    short AssemblyRegen();
};

// The turn about g that places a part: it takes direction `from` onto `to`
// (half a turn about an axis square to `to` when they are opposite, never a
// mirror). Its translations are MAT_Translation.
Matrix4 ASSEMBLY_TurnAbout(const Pt3D& g, const Pt3D& from, const Pt3D& to);

// The regeneration of any solid of sub-type 45, whatever class built it.
short ASSEMBLY_Regen(SolidClass* assembly);
// The mate with `source` as the moving body (null: the moving part).
short RegenMate(SolidClass* assembly, SolidClass* source);
short RegenAlignCylinder(SolidClass* assembly);
// The model point of a connection code; 1 when found.
short GetConnectPt(SolidClass* solid, long id, Pt3D* point, double u, double v);
// The connection code of the display curve under a point: a circle whose
// centre lies within 1e-4 of it (u = v = 0.5), else a curve that passes
// within 1e-4 of it at parameter t in 0 to 1 (u = t, v = 0). 1 when found;
// without a match the id is left as it was.
short GetConnection(SolidClass* solid, const Pt3D& point, long* id, double* u, double* v);
// The connection code of a spherical face whose centre lies within 1e-5 of
// the point (u = 0, v = 1); 1 when found.
short GetSphereConnection(SolidClass* solid, const Pt3D& point, long faceId, long* id, double* u, double* v);
