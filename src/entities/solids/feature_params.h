// Typed access to the parameters of feature solids: blends and chamfers,
// shells, tapers (moved and offset faces too) and holes. The classes add no
// data to SolidClass: they say once what each general field and each
// per-face or per-edge record field of their sub-types means. The kernel
// reads the same fields through the slot functions below, which the
// getters of BlendSolidClass go through too, so that the class and the
// kernel read one record in one way.
#pragma once

#include <vector>

#include "entities/solids/solid.h"
#include "kernel/kernel.h"

class BlendSolidClass : public SolidClass {
public:
    BlendSolidClass() = default;
    ~BlendSolidClass() override = default;

    short SetEdgeProperties(long edge, long face1, long face2, double value, short tangent);
    short GetEdgeProperties(long edge, long* face1, long* face2, double* value, short* tangent);
    short SetLinearEdgeProperties(long edge, long face1, long face2, double value1, double value2, short tangent);
    short GetLinearEdgeProperties(long edge, long* face1, long* face2, double* value1, double* value2,
                                  short* tangent);
    short SetChamferEdgeProperties(long edge, double start1, double start2, double end1, double end2);
    short GetChamferEdgeProperties(long edge, double* start1, double* start2, double* end1, double* end2);
    short SetVariableEdgeProperties(long sequence, long edge, double radius, double parameter);
    short GetVariableEdgeProperties(long sequence, long* edge, double* radius, double* parameter);
    short SetFlipEdge(long edge, short flip);
    short IsFlipEdge(long edge);
    short SetFeatureInteraction(short on);
    short GetFeatureInteraction() const { return data.options[2] != 0 ? 1 : 0; }

    // The blend type code of the solid's sub-type and fields (0: none); the
    // chamfer and constant bits into the outputs given when it is not 0.
    unsigned GetBlendType(short* chamfer = nullptr, short* constant = nullptr) const;
    // Property tests of a type; 0xFFFFFFFF (-1) tests the solid's own.
    short IsMultiValued(unsigned type) const;
    short IsConst(unsigned type) const;
    short IsVariable(unsigned type) const { return IsConst(type) ? 0 : 1; }
    short IsChamfer(unsigned type) const;
    short IsFillet(unsigned type) const { return IsChamfer(type) ? 0 : 1; }
    short HasSetback(unsigned type) const;
    // The field holding the setback of the type (-1: the solid's own), or null.
    double* GetSetbackStoragePtr(unsigned type);
    short GetSetback(double& out);
    void SetSetback(double d);
};

// The blend type code of any solid (0 for a solid that is no blend).
unsigned BLEND_TypeOf(const SolidClass& solid);
// BlendSolidClass's record setters for any solid that keeps a blend's edge
// records (a blend read from a document is a plain SolidClass).
short BLEND_SetEdgeProperties(SolidClass& solid, long edge, long face1, long face2, double value, short tangent);
short BLEND_SetLinearEdgeProperties(SolidClass& solid, long edge, long face1, long face2, double value1, double value2,
                                    short tangent);
short BLEND_SetChamferEdgeProperties(SolidClass& solid, long edge, double start1, double start2, double end1,
                                     double end2);
short BLEND_SetVariableEdgeProperties(SolidClass& solid, long sequence, long edge, double radius, double parameter);
// The field holding the solid's setback when its blend type has one (the
// setback bit and a place for it), else null.
double* BLEND_SetbackField(SolidClass& solid);

class ShellSolidClass : public SolidClass {
public:
    ShellSolidClass() = default;
    ~ShellSolidClass() override = default;
    short SetFaceProperties(long face, double thickness, short removed);
    short GetFaceProperties(long face, double* thickness, short* removed);
};

// ShellSolidClass::GetFaceProperties of any solid that keeps a shell's
// face records.
short SHELL_GetFaceProperties(SolidClass& shell, long face, double* thickness, short* removed);
short SHELL_SetFaceProperties(SolidClass& shell, long face, double thickness, short removed);
// Every face record of a shell in list order, read in one pass.
struct ShellFaceRecord {
    long face = 0;
    double thickness = 0;
    short removed = 0;
};
std::vector<ShellFaceRecord> SHELL_FaceRecords(const SolidClass& shell);
// SHELL_SetFaceProperties of many faces in one pass over the records.
void SHELL_SetFaceRecords(SolidClass& shell, const std::vector<ShellFaceRecord>& records);

class TaperSolidClass : public SolidClass {
public:
    TaperSolidClass() = default;
    ~TaperSolidClass() override = default;
    short SetFaceProperties(long face, long method, double value);
    short GetFaceProperties(long face, long* method, double* value);
};

// TaperSolidClass::SetFaceProperties of any solid that keeps a taper's or a
// local face operation's face records.
short TAPER_SetFaceProperties(SolidClass& solid, long face, long method, double value);

// The fields of a hole (212 simple, 213 counterbore, 214 countersink) or a
// boss (215) on any solid that keeps them: HoleClass's accessors, for a
// hole read from a document too (a plain SolidClass).
class HoleFields {
public:
    explicit HoleFields(SolidClass& solid) : s(solid) {}

    static short IsValidType(short kind) { return kind >= 212 && kind <= 214 ? 1 : 0; }
    static short IsValidThruType(short t) { return static_cast<unsigned short>(t) <= 3 ? 1 : 0; }
    static short IsValidOptType(short t) { return static_cast<unsigned short>(t) <= 3 ? 1 : 0; }
    static short IsValidLocType(short t) { return static_cast<unsigned short>(t) <= 1 ? 1 : 0; }
    short SetHoleType(short kind);
    short SetThruType(short t);
    short SetOptType(short t);
    short SetLocType(short t);
    short GetThruType() const { return s.data.options[3]; }
    short GetOptType() const { return s.data.options[2]; }
    short GetLocType() const { return s.data.options[5]; }

    // Distances: a nonzero `units` means the number is in the user's length
    // unit; angles: a nonzero `units` means radians.
    void SetDiameter(double d, short units) { setDistance(1, d / 2, units); }
    double GetDiameter(short units) const { return distance(1, units) * 2; }
    void SetBoreDiameter(double d, short units) { setDistance(4, d / 2, units); }
    double GetBoreDiameter(short units) const { return distance(4, units) * 2; }
    void SetDepth(double d, short units) { setDistance(2, d, units); }
    double GetDepth(short units) const { return distance(2, units); }
    void SetHeight(double d, short units) { setDistance(9, d, units); }
    double GetHeight(short units) const { return distance(9, units); }
    // The bore depth of a counterbore and the bore angle of a countersink
    // are one field (value 5), as documents store them: writing either
    // overwrites the other.
    void SetBoreDepth(double d, short units) { setDistance(5, d, units); }
    double GetBoreDepth(short units) const { return distance(5, units); }
    void SetInitLength(double d, short units) { setDistance(8, d, units); }
    double GetInitLength(short units) const { return distance(8, units); }
    void SetDraftAngle(double a, short units) { setAngle(3, a, units); }
    double GetDraftAngle(short units) const { return angle(3, units); }
    void SetBoreAngle(double a, short units) { setAngle(5, a, units); }
    double GetBoreAngle(short units) const { return angle(5, units); }

private:
    void setDistance(int index, double d, short units);
    double distance(int index, short units) const;
    void setAngle(int index, double a, short units);
    double angle(int index, short units) const;

    SolidClass& s;
};

class HoleClass : public SolidClass {
public:
    HoleClass(unsigned char kind = 212, short thruType = 0, short optType = 0);
    ~HoleClass() override = default;

    short SetHoleType(short kind) { return fields().SetHoleType(kind); }
    static short IsValidType(short kind) { return HoleFields::IsValidType(kind); }
    unsigned char QryType() const { return SubType(); }
    short IsHoleType(short kind) const { return IsValidType(kind) && kind == SubType() ? 1 : 0; }

    static short IsValidThruType(short t) { return HoleFields::IsValidThruType(t); }
    static short IsValidOptType(short t) { return HoleFields::IsValidOptType(t); }
    static short IsValidLocType(short t) { return HoleFields::IsValidLocType(t); }
    short SetThruType(short t) { return fields().SetThruType(t); }
    short SetOptType(short t) { return fields().SetOptType(t); }
    short SetLocType(short t) { return fields().SetLocType(t); }
    short GetThruType() const { return data.options[3]; }
    short GetOptType() const { return data.options[2]; }
    short GetLocType() const { return data.options[5]; }
    short IsThruType(short t) const { return IsValidThruType(t) && t == GetThruType() ? 1 : 0; }
    short IsOptType(short t) const { return IsValidOptType(t) && t == GetOptType() ? 1 : 0; }
    short IsLocType(short t) const { return IsValidLocType(t) && t == GetLocType() ? 1 : 0; }

    // As HoleFields reads and writes them.
    void SetDiameter(double d, short units) { fields().SetDiameter(d, units); }
    double GetDiameter(short units) const { return fields().GetDiameter(units); }
    void SetBoreDiameter(double d, short units) { fields().SetBoreDiameter(d, units); }
    double GetBoreDiameter(short units) const { return fields().GetBoreDiameter(units); }
    void SetDepth(double d, short units) { fields().SetDepth(d, units); }
    double GetDepth(short units) const { return fields().GetDepth(units); }
    void SetHeight(double d, short units) { fields().SetHeight(d, units); }
    double GetHeight(short units) const { return fields().GetHeight(units); }
    void SetBoreDepth(double d, short units) { fields().SetBoreDepth(d, units); }
    double GetBoreDepth(short units) const { return fields().GetBoreDepth(units); }
    void SetInitLength(double d, short units) { fields().SetInitLength(d, units); }
    double GetInitLength(short units) const { return fields().GetInitLength(units); }
    void SetDraftAngle(double a, short units) { fields().SetDraftAngle(a, units); }
    double GetDraftAngle(short units) const { return fields().GetDraftAngle(units); }
    void SetBoreAngle(double a, short units) { fields().SetBoreAngle(a, units); }
    double GetBoreAngle(short units) const { return fields().GetBoreAngle(units); }

private:
    HoleFields fields() const { return HoleFields(const_cast<HoleClass&>(*this)); }
};

// The feature field slots of the kernel (KernelFeatureFields): a blend's
// fields and records, a hole's or boss's fields, the placed location of a
// hole, and the per-face records of the local face operations and shells.
bool SOLIDS_BlendData(EntData* feature, KernelBlendData* data);
// The first record keyed `id` (an edge's or face's id) as SOLIDS_BlendData
// gives it, without the rest: what the record getters of KernelBlendData
// find for that id. False when there is none.
bool SOLIDS_BlendRecord(const EntData* feature, long id, KernelBlendRecord* record);
bool SOLIDS_HoleData(EntData* feature, KernelHoleData* data);
void SOLIDS_SetHoleLocation(EntData* feature, long faceId, double u, double v);
bool SOLIDS_FaceRecords(EntData* feature, std::vector<KernelFaceRecord>* records);
