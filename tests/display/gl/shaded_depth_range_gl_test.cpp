// The depth range of the shaded frame against a real context: solids at the
// near and far ends of the document's extents are drawn, in a top and an
// isometric view, and still when the extents have grown since they were
// last taken.
#include <gtest/gtest.h>

#include <cmath>

#include "display/gl/shaded_window_fixture.h"
#include "entities/core/entity_hooks.h"

using namespace frame_testing;
using namespace views1_testing;

namespace {

// A solid whose model box is the box given (faceted when `drawn`), as the
// modelled entities report theirs; an undrawn one only sets the extents.
class BoxedSolid : public Views1Solid {
public:
    BoxedSolid(RGB8 colour, const Pt3D& lo, const Pt3D& hi, bool drawn) : Views1Solid(colour) { place(lo, hi, drawn); }
    void place(const Pt3D& lo, const Pt3D& hi, bool drawn)
    {
        m_lo = lo, m_hi = hi;
        faces.DeleteAll();
        if (drawn) {
            EXPECT_GT(facetShape(box(lo, hi), faces, 0, 10), 0);
        }
        CalcExtents(17);
    }
    void GetExtents(short, Pt3D* min, Pt3D* max) override { *min = m_lo, *max = m_hi; }

private:
    Pt3D m_lo, m_hi;
};

constexpr RGB8 kBlue{40, 90, 220};

bool white(RGB8 c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

class ShadedDepthRangeTest : public ShadedWindowTest {
protected:
    void SetUp() override
    {
        ShadedWindowTest::SetUp();
        if (globals != nullptr) globals->extentsChanged = 1;
    }
    void TearDown() override
    {
        if (globals != nullptr) globals->extentsChanged = 1;
        ShadedWindowTest::TearDown();
    }
    // A standard view of the given kind on the box -200..200 by -150..150
    // about the origin.
    void look(int kind)
    {
        view->MakeView(kind, 0);
        view->SetWinLimits(0, 0, kDrawWidth, kDrawHeight);
        view->UpdateExtents(Pt3D(-200, -150, -100), Pt3D(200, 150, 100));
    }
    // The unit step along each model axis towards the eye (0 across it).
    Pt3D towardsEye() const
    {
        const Pt3D d = view->data.eyePt - view->data.refPt;
        auto sign = [](double v) { return std::fabs(v) < 1e-9 ? 0.0 : (v > 0 ? 1.0 : -1.0); };
        return Pt3D(sign(d.x), sign(d.y), sign(d.z));
    }
    // A small cube of side 10 centred at c.
    BoxedSolid* cubeAt(const Pt3D& c)
    {
        auto* s = new BoxedSolid(kBlue, c - Pt3D(5, 5, 5), c + Pt3D(5, 5, 5), true);
        doc.Insert(s);
        return s;
    }
    // Whether the cube about p shows: a pixel a little left of its centre,
    // clear of the axes drawn from the origin.
    bool drawnAt(const Pt3D& p)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        const RGB8 c = imagePixel(first, x - 6, y);
        return !white(c) && c.blue > c.red + 40;
    }
};

} // namespace

TEST_F(ShadedDepthRangeTest, SolidsAtTheNearAndFarEndsOfTheExtentsAreDrawn)
{
    for (int kind : {3, 7}) {
        for (double end : {1.0, -1.0}) {
            SCOPED_TRACE(testing::Message() << "view " << kind << " end " << end);
            doc.FreeList(1);
            look(kind);
            // The document spans -50..50; the cube lies inside it at one end.
            doc.Insert(new BoxedSolid(kBlue, Pt3D(-50, -50, -50), Pt3D(50, 50, 50), false));
            const Pt3D c = towardsEye();
            const Pt3D centre(45 * end * c.x, 45 * end * c.y, 45 * end * c.z);
            cubeAt(centre);
            for (short mode : {2, 5}) {
                view->Repaint(mode, 1, 0, nullptr);
                EXPECT_TRUE(drawnAt(centre)) << "mode " << mode;
            }
        }
    }
}

TEST_F(ShadedDepthRangeTest, SolidsOutsideTheExtentsLastTakenAreDrawnOnceAddedOrMoved)
{
    for (int kind : {3, 7}) {
        SCOPED_TRACE(testing::Message() << "view " << kind);
        doc.FreeList(1);
        look(kind);
        doc.Insert(new BoxedSolid(kBlue, Pt3D(-20, -20, -20), Pt3D(20, 20, 20), false));
        view->Repaint(5, 1, 0, nullptr);
        ASSERT_FALSE(globals->extentsChanged);
        // Added well beyond the far end of the extents the last frame took.
        const Pt3D e = towardsEye();
        const Pt3D far(-60 * e.x, -60 * e.y, -60 * e.z);
        BoxedSolid* s = cubeAt(far);
        view->Repaint(5, 1, 0, nullptr);
        EXPECT_TRUE(drawnAt(far));
        // Moved as far out towards the eye.
        const Pt3D near(60 * e.x, 60 * e.y, 60 * e.z);
        s->place(near - Pt3D(5, 5, 5), near + Pt3D(5, 5, 5), true);
        view->Repaint(5, 1, 0, nullptr);
        EXPECT_TRUE(drawnAt(near));
    }
}
