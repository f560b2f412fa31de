// What every measuring kind shares through the kind table: a picked part
// id that names no definition point moves nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dimension_fixture.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/length_dimension.h"
#include "dimensions/radial_dimension.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"

class DimensionKindsTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
        gDimenData.firstOffset = 0.5;
        gDimenData.nextOffset = 0.5;
    }
    static std::vector<Pt3D> points(const DimenClass& d)
    {
        std::vector<Pt3D> p;
        for (long i = 0; i < d.GetNumDefPts(); ++i) p.push_back(d.GetPts(i));
        return p;
    }
};

TEST_F(DimensionKindsTest, APickedIdThatNamesNoDefinitionPointChangesNothing)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    auto length = std::make_unique<LengthDimen>(&line, Pt3D(2, 0, 0), Pt3D(8, 0, 0), Pt3D(), Pt3D(0, 0, 1));
    LINK_AddPCLink(&line, length.get(), LENGTH_ParentLink, 0, 1);
    auto radial = std::make_unique<RadialDimen>(&gDimenData);
    const Pt3D on(0, 2, 0);
    radial->AssignPts(&on, 1);
    LINK_AddPCLink(&circle, radial.get(), RADIAL_ParentLink, 0, 1);
    auto angular = std::make_unique<AngularDimen>(&gDimenData);
    const Pt3D lines[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0)};
    angular->AssignPts(lines, 6);
    DimenClass* kinds[] = {length.get(), radial.get(), angular.get()};
    for (DimenClass* d : kinds) {
        d->Regen();
        const std::vector<Pt3D> before = points(*d);
        const double offset = d->Settings().firstOffset;
        for (long id : {7L, -1L}) {
            d->SetSelectPIds(1, &id, 1);
            Matrix4 m;
            m.translate(1, 1, 0);
            d->Modify(1, m, nullptr);
            const std::vector<Pt3D> after = points(*d);
            ASSERT_EQ(after.size(), before.size()) << int(d->Kind());
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_LE((after[i] - before[i]).length(), 1e-9) << int(d->Kind()) << " id " << id << " point " << i;
            EXPECT_EQ(d->Settings().firstOffset, offset) << int(d->Kind());
        }
    }
}
