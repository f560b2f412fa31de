// The mass properties of one solid, or of several solids taken together, in
// any display unit, with an editable copy of the solid's part material.
// Values are kept in inches, pounds per cubic inch and pounds; a unit id of
// 0 asks for them unconverted.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class SolidClass;

class CMassPropObj {
public:
    explicit CMassPropObj(SolidClass* solid);
    ~CMassPropObj();
    CMassPropObj(const CMassPropObj&) = delete;
    CMassPropObj& operator=(const CMassPropObj&) = delete;

    void Reset(SolidClass* solid);
    // The kernel's volume integrals of the solid; 1 when they were computed.
    short CalcMassProps();
    // A member of this combined object (not owned); once only.
    void MergeMPObj(const CMassPropObj* other);
    bool IsCombined() const { return members.size() >= 2; }
    const std::vector<const CMassPropObj*>& Members() const { return members; }
    SolidClass* Solid() const { return solid; }
    short Valid() const { return valid; }

    // The solid that carries the part's material: its history container,
    // or the solid itself.
    SolidClass* GetHistContainer() const;
    const char* Name(char* dst, short len) const;

    unsigned short MatId(short* mixed = nullptr) const;
    void SetMatId(unsigned short id);
    double Density(short units, short* mixed = nullptr) const;
    void SetDensity(double density);

    double Volume(short units) const;
    double Weight(short units) const;
    double CofGX(short units) const { return cofg(units, 0); }
    double CofGY(short units) const { return cofg(units, 1); }
    double CofGZ(short units) const { return cofg(units, 2); }
    Pt3D CofG(short units) const;
    // Mass moments and products of inertia about the centre of gravity.
    double IxIyIzX(short units) const { return moment(units, 0); }
    double IxIyIzY(short units) const { return moment(units, 1); }
    double IxIyIzZ(short units) const { return moment(units, 2); }
    double IyzIzxIxyX(short units) const { return moment(units, 3); }
    double IyzIzxIxyY(short units) const { return moment(units, 4); }
    double IyzIzxIxyZ(short units) const { return moment(units, 5); }
    // Principal mass moments; 0 for a combined object.
    double PrIX(short units) const { return principal(units, 0); }
    double PrIY(short units) const { return principal(units, 1); }
    double PrIZ(short units) const { return principal(units, 2); }
    Pt3D XAxis() const { return Pt3D(values[13], values[14], values[15]); }
    Pt3D YAxis() const { return Pt3D(values[16], values[17], values[18]); }
    Pt3D ZAxis() const { return Pt3D(values[19], values[20], values[21]); }

    // Whether the copy differs from the solid's material.
    short QryMaterialChanged() const;
    void SaveUndoData();
    // Writes the copy back to the solid (the caller opens the undo command).
    void ApplyMaterialChange(short withUndo);
    // Shows the solid with a pen three times as wide, deselected, or ends it.
    void HilightIt(short on);

private:
    double cofg(short units, int axis) const;
    double moment(short units, int which) const;
    double principal(short units, int which) const;
    // The six tensor entries (xx, yy, zz, yz, zx, xy) of the volume, unit
    // density, about `about`, in inches.
    void tensorAbout(const Pt3D& about, double out[6]) const;

    SolidClass* solid = nullptr;
    float savedWidth = 0;
    short highlighted = 0;
    unsigned short materialId = 0xFFFF;
    double density = 0;
    // The kernel's values, the tensor about the centroid.
    double values[30] = {};
    short valid = 0;
    std::vector<const CMassPropObj*> members;
};
