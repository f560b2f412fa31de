// The primitive pages of the object editing dialog: spheres, blocks, slabs,
// cylinders, cones, tori, pyramids, prisms and ellipsoids. Each shows the
// sizes the selected primitives of its kind share (diameters for radii, in
// the document's unit) and writes back, through the primitive's edit
// operation, only the values the user changed; a size too small to build
// is refused with a note while the other changes of the same Apply are
// written.
#pragma once

#include <initializer_list>
#include <vector>

#include "dialogs/edit_object/point_list.h"
#include "dialogs/edit_object/solid_page.h"

class SolidClass;

// What a field of a primitive page shows of the value behind it.
enum class PrimitiveValue : unsigned char {
    Length,   // a length, in the document's unit
    Diameter, // twice a stored radius, in the document's unit
    Ratio,    // a plain number
    Sides,    // a count of sides
};

struct PrimitiveField {
    unsigned id;
    unsigned label; // string number of its label
    PrimitiveValue kind;
    bool tested;    // a value below 0.0001 in magnitude is refused
    short top;      // of the field
    short labelLeft = 1;
};

// The three fields of a centre point: their ids, tops and label column.
struct PrimitiveCentre {
    unsigned ids[3];
    short tops[3];
    short labelLeft;
};

// The values of one primitive as its page shows them, in the order of the
// page's fields: lengths and radii in model units, counts as numbers.
struct PrimitiveValues {
    static constexpr int kMax = 5;
    double v[kMax] = {0, 0, 0, 0, 0};
    Pt3D centre;
};

class qozSolPrimitivePage : public qozSolidEditPage {
public:
    static constexpr unsigned kRefusedText = 4652;
    static constexpr unsigned kRefusedTitle = 2388;

    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void ApplyChanges() override;

    // Whether the entity is one of the page's three sub-types.
    bool accepts(const EntData* e) const;
    qozFloatControl* Field(int index) const { return fields[size_t(index)]; }

protected:
    qozSolPrimitivePage(qozEntEditDlgC* dialog, unsigned pageId, const char* tabName, uintptr_t userData,
                        std::initializer_list<unsigned char> subTypes, std::vector<PrimitiveField> shown,
                        std::vector<int> applyOrder, const PrimitiveCentre* centre = nullptr);

    virtual void read(SolidClass& s, PrimitiveValues& out) const = 0;
    // Writes the values, those typed and each solid's own for the rest;
    // `changed` tells the typed ones (by field), `dimensions` whether any
    // but a side count is among them.
    virtual void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) = 0;
    // Cones take every typed value as its magnitude.
    bool absolute = false;

private:
    std::vector<unsigned char> subTypes;
    std::vector<PrimitiveField> rows;
    std::vector<int> order;
    std::vector<qozFloatControl*> fields;
    bool hasCentre = false;
    qozPt3DEditSet centre;
};

class qozSolSphereEditPage : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = 25;
    qozSolSphereEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolSphere(const EntData* e);

protected:
    void read(SolidClass& s, PrimitiveValues& out) const override;
    void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) override;
};

class qozSolBlockEditPage : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = 27;
    qozSolBlockEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolBlock(const EntData* e);

protected:
    void read(SolidClass& s, PrimitiveValues& out) const override;
    void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) override;
};

class qozSolCylinderEditPage : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = 28;
    qozSolCylinderEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolCylinder(const EntData* e);

protected:
    void read(SolidClass& s, PrimitiveValues& out) const override;
    void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) override;
};

class qozSolConeEditPage : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = 29;
    qozSolConeEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolCone(const EntData* e);

protected:
    void read(SolidClass& s, PrimitiveValues& out) const override;
    void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) override;
};

class qozSolTorusEditPage : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = 30;
    qozSolTorusEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolTorus(const EntData* e);

protected:
    void read(SolidClass& s, PrimitiveValues& out) const override;
    void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) override;
};

class qozSolPyramidEditPage : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = 31;
    qozSolPyramidEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolPyramid(const EntData* e);

protected:
    void read(SolidClass& s, PrimitiveValues& out) const override;
    void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) override;
};

class qozSolPrismEditPage : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = 32;
    qozSolPrismEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolPrism(const EntData* e);

protected:
    void read(SolidClass& s, PrimitiveValues& out) const override;
    void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) override;
};

class qozSolEllipsoidEditPage : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = 81;
    qozSolEllipsoidEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolEllipsoid(const EntData* e);

protected:
    void read(SolidClass& s, PrimitiveValues& out) const override;
    void write(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) override;
};

// Slabs: the height and taper angle of every selected slab and, when one
// slab is selected, its outline point by point through the point list.
class qozSolSlabEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 26;
    static constexpr unsigned kHeight = 1000, kAngle = 1001, kGroup = 1002, kX = 1003, kY = 1004, kZ = 1005;
    static constexpr unsigned kXLabel = 1006, kYLabel = 1007, kZLabel = 1008, kList = 1009;
    static constexpr unsigned kBadAngleTitle = 1038;

    qozSolSlabEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolSlab(const EntData* e);

    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    EditPointList& Points() { return points; }

private:
    void evtLST_DefPoints(unsigned id, qozEvent& event);
    void showGroup(short on);

    qozFloatControl* height = nullptr;
    qozFloatControl* angle = nullptr;
    EditPointList points;
};
