// The tree of boxes visited nearest first, against every box measured in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kernel/box_tree.h"

using kernel::BoxTree;

namespace {

// Takes the low corner first, then the high one. Nothing here orders them, so a caller must pass
// each low value at or below its high one.
BoxTree::Box box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    BoxTree::Box b;
    b.lo[0] = x0, b.lo[1] = y0, b.lo[2] = z0;
    b.hi[0] = x1, b.hi[1] = y1, b.hi[2] = z1;
    return b;
}

// The distance from p to the box by brute force. On each axis the gap is the largest of how far p
// lies below the box, zero, and how far it lies above: for 0 to 1 and p at 3 that is max(-3, 0, 2)
// = 2. A point inside gets 0.
double measured(const BoxTree::Box& b, const double p[3])
{
    double sum = 0;
    for (int k = 0; k < 3; k++) {
        const double d = std::max({b.lo[k] - p[k], 0.0, p[k] - b.hi[k]});
        sum += d * d;
    }
    return std::sqrt(sum);
}

}  // namespace

TEST(BoxTree, VisitsEveryItemNearestFirst)
{
    // Flat boxes on a ring (the sides of a many-sided prism), a cloud of
    // small boxes, points among them and far off; with one box of unknown
    // place, which is at distance 0 from everything.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-10, 10), size(0, 0.5);
    struct Case {
        const char* name;
        std::vector<BoxTree::Box> boxes;
    } cases[] = {{"ring", {}}, {"cloud", {}}, {"one", {box(0, 0, 0, 1, 1, 1)}}, {"empty", {}}};
    for (int i = 0; i < 1000; i++) {
        const double a = 2 * M_PI * i / 1000, b = 2 * M_PI * (i + 1) / 1000;
        // Cosine and sine fall along part of the ring, so the two ends of a side are sorted on
        // each axis to keep low below high.
        cases[0].boxes.push_back(box(std::min(std::cos(a), std::cos(b)), std::min(std::sin(a), std::sin(b)), 0,
                                     std::max(std::cos(a), std::cos(b)), std::max(std::sin(a), std::sin(b)), 2));
        const double x = at(random), y = at(random), z = at(random);
        cases[1].boxes.push_back(box(x, y, z, x + size(random), y + size(random), z + size(random)));
    }
    cases[1].boxes[500] = BoxTree::Box();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoxTree tree(c.boxes);
        ASSERT_EQ(tree.Size(), c.boxes.size());
        for (int trial = 0; trial < 20; trial++) {
            // Every other trial puts z at 1, within the ring's height of 0 to 2, so there the
            // distance to the ring comes from x and y alone.
            const double p[3] = {at(random), at(random), trial % 2 ? at(random) : 1.0};
            std::vector<double> expected;
            for (size_t i = 0; i < c.boxes.size(); i++)
                expected.push_back(i == 500 && c.boxes.size() > 500 && c.boxes[i].lo[0] > c.boxes[i].hi[0]
                                       ? 0.0
                                       : measured(c.boxes[i], p));
            std::vector<bool> seen(c.boxes.size(), false);
            std::vector<double> bounds;
            tree.Nearest(p, [&](size_t item, double bound) {
                EXPECT_FALSE(seen[item]) << item;
                seen[item] = true;
                EXPECT_NEAR(bound, expected[item], 1e-12) << item;
                EXPECT_NEAR(tree.Distance(item, p), expected[item], 1e-12) << item;
                bounds.push_back(bound);
                return true;
            });
            // No item came twice, so equal counts mean that none was left out.
            EXPECT_EQ(bounds.size(), c.boxes.size());
            EXPECT_TRUE(std::is_sorted(bounds.begin(), bounds.end()));
        }
    }
}

TEST(BoxTree, StopsWhenTheVisitSaysSo)
{
    std::vector<BoxTree::Box> boxes;
    for (int i = 0; i < 100; i++)
        boxes.push_back(box(i, 0, 0, i + 0.5, 1, 1));
    const BoxTree tree(boxes);
    const double p[3] = {10.2, 0.5, 0.5};
    std::vector<size_t> visited;
    tree.Nearest(p, [&](size_t item, double) {
        visited.push_back(item);
        // True asks for another item: the sizes 1 and 2 go on, 3 stops.
        return visited.size() < 3;
    });
    // Inside box 10, then its neighbours 9 (0.7 away) and 11 (0.8 away).
    EXPECT_EQ(visited, (std::vector<size_t>{10, 9, 11}));
}
