// Shared by the primitive tests: a construction plane that can be tilted,
// and the body of a primitive measured (its box and volume).
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "entities/core/construction_plane.h"
#include "entities/solids/primitive_layout.h"
#include "entities/solids/primitives.h"
#include "solid_fixture.h"

namespace solid_testing {

class PrimitiveTest : public SolidTest {
  protected:
    void SetUp() override
    {
        SolidTest::SetUp();
        savedPlane = cp;
        cp = nullptr;
    }
    void TearDown() override
    {
        cp = savedPlane;
        plane.reset();
        SolidTest::TearDown();
    }

    // Makes `plane` current with the given current axes.
    void usePlane(const Pt3D& x, const Pt3D& y)
    {
        CPClass::CPStruct record;
        record.curXAxis = x;
        record.curYAxis = y;
        record.curNormal = (x ^ y).normal();
        std::vector<unsigned char> block(sizeof record + sizeof(long), 0);
        std::memcpy(block.data(), &record, sizeof record);
        if (plane == nullptr) plane = std::make_unique<CPClass>(1);
        plane->CopyData(reinterpret_cast<const long*>(block.data()));
        cp = plane.get();
    }

    struct Measure {
        bool body = false;
        Pt3D lo, hi;
        double volume = -1;
    };
    static Measure measure(EntData* e)
    {
        Measure m;
        m.body = GEI_GetEntity(e) != nullptr;
        if (!m.body) return m;
        bodyBox(e, &m.lo, &m.hi);
        m.volume = volumeOf(e);
        return m;
    }

    std::unique_ptr<CPClass> plane;
    CPClass* savedPlane = nullptr;
};

} // namespace solid_testing
