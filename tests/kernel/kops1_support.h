// The modelling operations' tests: a plain record standing for a solid, a
// surface or a plane entity, the feature field table filled over it, and
// the alerts counted.
#pragma once

#include <cmath>

#include "kernel_test_support.h"

// Sub-types of the record: which primitive accessor answers.
enum KOps1Kind : unsigned char {
    KOPS1_SPHERE = 100,
    KOPS1_SLAB = 110,
    KOPS1_BLOCK = 120,
    KOPS1_PYRAMID = 130,
    KOPS1_PRISM = 135,
    KOPS1_CYLINDER = 140,
    KOPS1_TORUS = 150,
    KOPS1_ELLIPSOID = 163,
    // Counts only on a record of type ENT_SURFACE. The other kinds are matched without a look at
    // the entity type.
    KOPS1_PLANE = 10,
};

// Holds the data of every primitive side by side. The sub-type decides which accessor answers, and
// a test fills just the fields that accessor reads.
struct KOps1Record : TestEntity {
    explicit KOps1Record(EntType type, unsigned char subType = 0) : TestEntity(type) { m_flags.subType = subType; }
    unsigned char kind() const { return m_flags.subType; }

    Pt3D xAxis{1, 0, 0}, yAxis{0, 1, 0};
    Pt3D centre;
    double radius = 0;
    double sizes[3] = {};
    // Pyramids and cylinders hand out all four values, prisms only the first three.
    double values[4] = {};
    short sides = 0;
    // The cylinder's two points; the other solids with a centre use the single one above.
    Pt3D centres[2];
    // The torus uses the first two, the ellipsoid all three.
    double radii[3] = {};
    KernelSlabData slab;
    KernelSurfaceBlock block;
    Pt3D planePoint, planeNormal{0, 0, 1};
};

// Gives null for a null pointer and for an entity that is not a KOps1Record, so each accessor can
// refuse it before reading a field.
inline KOps1Record* kops1Record(EntData* e) { return dynamic_cast<KOps1Record*>(e); }

// Fills the process-wide field table with accessors over KOps1Record. Those that return bool give
// false on a record of the wrong kind and leave the outputs as they were. The caller must save the
// old table first, as KOps1Test does.
inline void kops1InstallFields()
{
    KernelFeatureFields& f = KERNEL_FeatureFields();
    // Starts from an empty table, so no entry from an earlier owner stays beside the ones set
    // below.
    f = KernelFeatureFields{};
    // Answers for any record, whatever its kind, since the axes belong to all of them.
    f.frame = [](EntData* e, Pt3D* x, Pt3D* y) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr)
            return false;
        *x = r->xAxis, *y = r->yAxis;
        return true;
    };
    f.sphereData = [](EntData* e, double* radius, Pt3D* centre) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr || r->kind() != KOPS1_SPHERE)
            return false;
        *radius = r->radius, *centre = r->centre;
        return true;
    };
    // The array parameter is only a pointer, so the caller must supply room for three numbers.
    f.blockData = [](EntData* e, double sizes[3], Pt3D* centre) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr || r->kind() != KOPS1_BLOCK)
            return false;
        for (int i = 0; i < 3; i++)
            sizes[i] = r->sizes[i];
        *centre = r->centre;
        return true;
    };
    f.pyramidData = [](EntData* e, Pt3D* centre, double values[4], short* sides) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr || r->kind() != KOPS1_PYRAMID)
            return false;
        for (int i = 0; i < 4; i++)
            values[i] = r->values[i];
        *centre = r->centre, *sides = r->sides;
        return true;
    };
    f.prismData = [](EntData* e, Pt3D* centre, double values[3], short* sides) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr || r->kind() != KOPS1_PRISM)
            return false;
        for (int i = 0; i < 3; i++)
            values[i] = r->values[i];
        *centre = r->centre, *sides = r->sides;
        return true;
    };
    f.cylinderData = [](EntData* e, Pt3D centres[2], double values[4]) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr || r->kind() != KOPS1_CYLINDER)
            return false;
        centres[0] = r->centres[0], centres[1] = r->centres[1];
        for (int i = 0; i < 4; i++)
            values[i] = r->values[i];
        return true;
    };
    f.torusData = [](EntData* e, Pt3D* centre, double radii[2]) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr || r->kind() != KOPS1_TORUS)
            return false;
        *centre = r->centre, radii[0] = r->radii[0], radii[1] = r->radii[1];
        return true;
    };
    f.ellipsoidData = [](EntData* e, Pt3D* centre, double radii[3]) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr || r->kind() != KOPS1_ELLIPSOID)
            return false;
        *centre = r->centre;
        for (int i = 0; i < 3; i++)
            radii[i] = r->radii[i];
        return true;
    };
    f.slabData = [](EntData* e, KernelSlabData* data) {
        KOps1Record* r = kops1Record(e);
        if (r == nullptr || r->kind() != KOPS1_SLAB)
            return false;
        *data = r->slab;
        return true;
    };
    // Returns the record's own block, not a copy: changes made through it stay in the record, and
    // the pointer is good only while the record lives. The entity type decides here, not the
    // sub-type.
    f.surfaceBlock = [](EntData* e) -> KernelSurfaceBlock* {
        KOps1Record* r = kops1Record(e);
        return r != nullptr && r->m_flags.type == ENT_FREEFORM_SURFACE ? &r->block : nullptr;
    };
    f.planeData = [](EntData* e, Pt3D* point, Pt3D* normal) {
        KOps1Record* r = kops1Record(e);
        // Both the type and the sub-type must match, so a solid that carries the plane's sub-type
        // is refused.
        if (r == nullptr || r->m_flags.type != ENT_SURFACE || r->kind() != KOPS1_PLANE)
            return false;
        *point = r->planePoint, *normal = r->planeNormal;
        return true;
    };
}

// Fresh kernel state, the field table over the record, and the alerts
// counted (every alert answers OK).
class KOps1Test : public KernelTest {
protected:
    // The order matters: the base clears the upcalls, so the alert is set after it, and the field
    // table is saved before it is overwritten.
    void SetUp() override
    {
        KernelTest::SetUp();
        m_savedFields = KERNEL_FeatureFields();
        kops1InstallFields();
        alerts() = 0;
        // The comma counts the alert first and then answers 1.
        KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++alerts(), 1; };
    }
    void TearDown() override
    {
        KERNEL_FeatureFields() = m_savedFields;
        KernelTest::TearDown();
    }
    // A static count behind a function, so the alert lambda can reach it without a capture. It
    // returns a reference, so callers can both reset and raise it.
    static int& alerts()
    {
        static int count = 0;
        return count;
    }
    static double volumeOf(EntData& e)
    {
        double v = -1;
        BODY* body = KERNEL_EntityBody(&e);
        // The null test comes first, so a missing body is never measured. A failed measure gives
        // -1 too, whatever was written to v.
        if (body == nullptr || !ACISCalcVolume(body, &v))
            return -1;
        return v;
    }
    // Brings the abort poll to the point where its next call asks, and makes
    // that question answer "stop".
    static void abortAtNextPoll() { escapeAtNextPoll(); }

private:
    KernelFeatureFields m_savedFields;
};
