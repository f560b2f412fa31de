// The primitive pages of the object editing dialog: spheres, blocks, slabs,
// cylinders, cones, tori, pyramids, prisms and ellipsoids. Each shows the
// sizes the selected primitives of its kind share (diameters for radii, in
// the document's unit) and writes back, through the primitive's edit
// operation, only the values the user changed; a size too small to build
// is refused with a note while the other changes of the same Apply are
// written.
#pragma once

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

// What one kind of primitive shows on its page and how: the three sub-types
// of the kind, its fields, the order Apply takes them in, its centre fields
// (none for null), and its reading and writing of a solid's values.
struct PrimitiveKind {
    unsigned char subTypes[3];
    std::vector<PrimitiveField> fields;
    std::vector<int> applyOrder;
    const PrimitiveCentre* centre = nullptr;
    // Cones take every typed value as its magnitude.
    bool absolute = false;
    void (*read)(SolidClass& s, PrimitiveValues& out) = nullptr;
    // Writes the values, those typed and each solid's own for the rest;
    // `changed` tells the typed ones (by field), `dimensions` whether any
    // but a side count is among them.
    void (*write)(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions) = nullptr;
};

// The kind of primitive shown on page `pageId`: the sphere's 25, the block's
// 27, the cylinder's 28, the cone's 29, the torus's 30, the pyramid's 31, the
// prism's 32 and the ellipsoid's 81. Any other page shows a kind of no
// sub-types and no fields, which accepts no solid.
const PrimitiveKind& EDITDLG_PrimitiveKind(unsigned pageId);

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
    qozSolPrimitivePage(qozEntEditDlgC* dialog, unsigned pageId, const char* tabName, uintptr_t userData);

private:
    const PrimitiveKind& kind;
    std::vector<qozFloatControl*> fields;
    qozPt3DEditSet centre;
};

// The page of the primitives of one kind, by the kind's page number.
template <unsigned PageId>
class qozSolPrimitiveKindPage final : public qozSolPrimitivePage {
public:
    static constexpr unsigned kPageId = PageId;
    qozSolPrimitiveKindPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData)
        : qozSolPrimitivePage(dialog, PageId, tabName, userData)
    {
    }
};

using qozSolSphereEditPage = qozSolPrimitiveKindPage<25>;
using qozSolBlockEditPage = qozSolPrimitiveKindPage<27>;
using qozSolCylinderEditPage = qozSolPrimitiveKindPage<28>;
using qozSolConeEditPage = qozSolPrimitiveKindPage<29>;
using qozSolTorusEditPage = qozSolPrimitiveKindPage<30>;
using qozSolPyramidEditPage = qozSolPrimitiveKindPage<31>;
using qozSolPrismEditPage = qozSolPrimitiveKindPage<32>;
using qozSolEllipsoidEditPage = qozSolPrimitiveKindPage<81>;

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
