// What the kinds share through the kind table: a picked part id that names
// no definition point moves no measuring kind, and every kind draws its own
// texts with its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dimension_fixture.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/detail_callout.h"
#include "dimensions/dimension_layout.h"
#include "display/view.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "dimensions/length_dimension.h"
#include "dimensions/radial_dimension.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"

// Gives every kind the same measuring defaults and known offsets, so the tests can loop over kinds
// through DimenClass pointers.
class DimensionKindsTest : public DimensionTest {
protected:
    // The base SetUp resets gDimenData, so these values must be set after it and before a test
    // builds a dimension from them.
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
        gDimenData.firstOffset = 0.5;
        gDimenData.nextOffset = 0.5;
    }
    // Takes a snapshot by value, so it can be compared after the dimension has changed.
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
    // Length and radial dimensions are tied to the curve they measure through their kind's own
    // parent link; the angular one below works from its points alone.
    LINK_AddPCLink(&line, length.get(), LENGTH_ParentLink, 0, 1);
    auto radial = std::make_unique<RadialDimen>(&gDimenData);
    const Pt3D on(0, 2, 0);
    radial->AssignPts(&on, 1);
    LINK_AddPCLink(&circle, radial.get(), RADIAL_ParentLink, 0, 1);
    auto angular = std::make_unique<AngularDimen>(&gDimenData);
    // Two lines from the origin, along x and along y, each as a start and an end, followed by the
    // point (1, 1) twice.
    const Pt3D lines[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0)};
    angular->AssignPts(lines, 6);
    DimenClass* kinds[] = {length.get(), radial.get(), angular.get()};
    for (DimenClass* d : kinds) {
        d->Regen();
        const std::vector<Pt3D> before = points(*d);
        const double offset = d->Settings().firstOffset;
        // Id 7 is past the six points given to the angular dimension, and -1 is below the first
        // index.
        for (long id : {7L, -1L}) {
            d->SetSelectPIds(1, &id, 1);
            Matrix4 m;
            m.translate(1, 1, 0);
            // A point that wrongly followed this move would shift by about 1.41, far above the
            // 1e-9 allowed below.
            d->Modify(1, m, nullptr);
            const std::vector<Pt3D> after = points(*d);
            ASSERT_EQ(after.size(), before.size()) << int(d->Kind());
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_LE((after[i] - before[i]).length(), 1e-9) << int(d->Kind()) << " id " << id << " point " << i;
            // The offset is compared as well, since a moved dimension line could show up there and
            // not in the points.
            EXPECT_EQ(d->Settings().firstOffset, offset) << int(d->Kind());
        }
    }
}

TEST_F(DimensionKindsTest, EachKindDrawsItsOwnTextsWithItsLines)
{
    // The texts are owned by their dimension, so the document's walk never
    // reaches them: without the dimension drawing them no ink stands inside
    // their boxes.
    gDimenData.textHeight = 1;
    LineClass line(Pt3D(0, 5, 0), Pt3D(20, 5, 0));
    auto length = std::make_unique<LengthDimen>(&line, Pt3D(2, 5, 0), Pt3D(18, 5, 0), Pt3D(), Pt3D(0, 0, 1));
    LINK_AddPCLink(&line, length.get(), LENGTH_ParentLink, 0, 1);
    auto detail = std::make_unique<DetailDimen>(&gDimenData);
    // The centre of the detail circle and a point 3 units from it.
    const Pt3D circle[2] = {Pt3D(10, 14, 0), Pt3D(13, 14, 0)};
    detail->AssignPts(circle, 2);
    detail->SetTextStr(0, "A");
    // Twenty pixels a unit on the fixture's 400-pixel port.
    ViewClass view;
    view.SetWinLimits(0, 0, 400, 400);
    view.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(20, 20, 1000));
    DimenClass* kinds[] = {length.get(), detail.get()};
    for (DimenClass* d : kinds) {
        d->Regen();
        TextClass* text = d->GetTextPtr(0);
        ASSERT_NE(text, nullptr) << int(d->Kind());
        // A fresh white port for each kind.
        auto sheet = host::Port::create(400, 400);
        // The drawing port and curview are globals, so both are set just for this one Draw and put
        // back before the pixels are read.
        DRAW_SetCurrentPort(sheet.get());
        curview = &view;
        d->Draw(1);
        curview = nullptr;
        DRAW_SetCurrentPort(port.get());
        Pt3D box[5];
        DIMEN_TextCorners(text, box);
        // Corners 0 and 2 are opposite; min and max make the range independent of which one is
        // lower.
        const double x0 = std::min(box[0].x, box[2].x), x1 = std::max(box[0].x, box[2].x);
        const double y0 = std::min(box[0].y, box[2].y), y1 = std::max(box[0].y, box[2].y);
        long inked = 0;
        // Pixel rows run downwards, so y is flipped: a text edge at y = 14 lies on row 400 - 14 *
        // 20 = 120. The + 1 and the strict bounds keep the scan inside the box, and the mask drops
        // the top byte, so anything but white counts as ink.
        for (int x = static_cast<int>(x0 * 20) + 1; x < static_cast<int>(x1 * 20); ++x)
            for (int y = 400 - static_cast<int>(y1 * 20) + 1; y < 400 - static_cast<int>(y0 * 20); ++y)
                inked += (sheet->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        EXPECT_GT(inked, 0) << "the text of kind " << int(d->Kind()) << " is drawn";
    }
}
