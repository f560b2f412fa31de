// The polygon tools' insertion, lines mode and typed entries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tools/curves/polygon_tool.h"
#include "curve_tool_fixture.h"

namespace {

// Makes polygons through AddPoly and through the typed QuickBar entries, then checks what the
// document holds. The tool defaults, the previous polygon and the QuickBar's held entity are
// shared state that outlives a call, so the fixture saves the defaults and lets go of the other
// two. A typed entry changes the polygon made last if there still is one, so a test that wants a
// new polygon calls clear() first.
class PolyToolTest : public linetool_testing::LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        POLY_InstallKind();
        m_defaults = POLY_ToolDefaults();
    }
    void TearDown() override
    {
        // The cast picks the overload that takes a short, as another takes an entity pointer. Both
        // references are dropped before the base teardown.
        QBAR_Hilite(static_cast<short>(0));
        POLY_SetPreviousPoly(nullptr);
        POLY_ToolDefaults() = m_defaults;
        LineToolBase::TearDown();
    }
    // Every entity of the list, deleted ones too.
    std::vector<EntData*> everything() const
    {
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) out.push_back(e->Data());
        return out;
    }
    // A fresh document: the QuickBar lets go of what it edited first.
    void clear()
    {
        QBAR_Hilite(static_cast<short>(0));
        POLY_SetPreviousPoly(nullptr);
        thelist->FreeList(1);
    }
    static void type(char (*fields)[255], std::vector<const char*> texts)
    {
        // Writes only as many rows as there are texts, so the array needs at least that many;
        // longer texts are cut to 254 characters.
        for (size_t i = 0; i < texts.size(); i++) std::snprintf(fields[i], 255, "%s", texts[i]);
    }

    PolyToolDefaults m_defaults;
};

}  // namespace

TEST_F(PolyToolTest, LinesModeTakesTheWholeOutlineAndLeavesNoPolygonBehind)
{
    POLY_ToolDefaults().linesMode = 1;
    std::vector<Pt3D> pts;
    for (int i = 0; i < 5000; i++)
        pts.emplace_back(10 * std::cos(2 * M_PI * i / 5000), 10 * std::sin(2 * M_PI * i / 5000), 0);
    PolyClass* p = POLY_CreateArb(pts.data(), static_cast<long>(pts.size()), 0);
    ASSERT_EQ(AddPoly(p), 1);
    // Counting deleted entities too would show a polygon that was inserted and then deleted as a
    // 5001st entry. The 5000 lines include the one that closes the outline.
    const std::vector<EntData*> all = everything();
    EXPECT_EQ(all.size(), 5000u);
    for (EntData* e : all) ASSERT_EQ(e->m_flags.type, ENT_LINE);
    EXPECT_EQ(POLY_PreviousPoly(), p);

    // Without the option: one polygon in the document.
    POLY_ToolDefaults().linesMode = 0;
    PolyClass* q = POLY_CreateArb(pts.data(), 3, 0);
    ASSERT_EQ(AddPoly(q), 1);
    EXPECT_TRUE(thelist->Contains(q));
    EXPECT_EQ(AddPoly(nullptr), 0);
}

TEST_F(PolyToolTest, TypedSideCountsAndFieldsThatDoNotParse)
{
    POLY_ToolDefaults().linesMode = 0;
    POLY_ToolDefaults().type = 7;
    // Both ends of the range are tried: 3 and 100 are taken, 2 and 101 refused. In the "wide" row
    // the typed count equals the default of 6, so only the missing entity shows the refusal.
    struct Case {
        const char* sides;
        const char* diameter;
        bool made;
    } cases[] = {{"2", "4", false}, {"101", "4", false}, {"six", "4", false}, {"6", "wide", false},
                 {"3", "4", true},  {"100", "4", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sides) + " " + c.diameter);
        clear();
        POLY_ToolDefaults().sides = 6;
        char fields[5][255];
        type(fields, {"1", "2", "0", c.diameter, c.sides});
        QBPolySides(fields, nullptr, 5, 0);
        EXPECT_EQ(entities().size(), c.made ? 1u : 0u);
        if (!c.made) EXPECT_EQ(POLY_ToolDefaults().sides, 6);  // the old value stays
        else {
            EXPECT_EQ(static_cast<PolyClass*>(entities()[0])->Info().sides, std::atoi(c.sides));
        }
    }

    // A new diameter for the last polygon keeps its rotation.
    PolyClass* p = static_cast<PolyClass*>(entities()[0]);
    // Turns the polygon left by the last row to 45 degrees, so a rebuild at a standard angle would
    // show.
    p->SetPts(1, p->GetPts(0) + Pt3D(1, 1, 0));
    p->Regen();
    char fields[5][255];
    type(fields, {"1", "2", "0", "8", "5"});
    QBPolySides(fields, nullptr, 5, 0);
    ASSERT_EQ(entities().size(), 1u);
    const Pt3D ray = p->GetPts(1) - p->GetPts(0);
    // Diameter 8 puts the point 4 away from the centre, and equal x and y mean the 45 degrees were
    // kept.
    EXPECT_NEAR(ray.length(), 4, 1e-12);
    EXPECT_NEAR(ray.x, ray.y, 1e-12);
    EXPECT_EQ(p->Info().sides, 5);

    // Star counts: 51 refused, 50 taken.
    clear();
    type(fields, {"0", "0", "0", "4", "2"});
    char star[6][255];
    // Copies the five common rows; the sixth, the star count, is written separately each time.
    std::memcpy(star, fields, sizeof fields);
    std::snprintf(star[5], 255, "51");
    QBPolyStar(star, nullptr, 6, 0);
    EXPECT_TRUE(entities().empty());
    std::snprintf(star[5], 255, "50");
    QBPolyStar(star, nullptr, 6, 0);
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(entities()[0]->m_flags.subType, 13);
}

TEST_F(PolyToolTest, TypedRectangleAndItsChange)
{
    POLY_ToolDefaults().linesMode = 0;
    char fields[5][255];
    type(fields, {"1", "1", "0", "4", "0"});
    QBPoly2Pt(fields, nullptr, 5, 0);
    EXPECT_TRUE(entities().empty());  // a zero width makes nothing
    type(fields, {"1", "1", "0", "4", "2"});
    QBPoly2Pt(fields, nullptr, 5, 0);
    ASSERT_EQ(entities().size(), 1u);
    auto* p = static_cast<PolyClass*>(entities()[0]);
    EXPECT_EQ(p->Kind(), 10);
    // The first three fields are a corner and the last two the length and width: (1, 1) plus 4 and
    // 2 gives (5, 3).
    EXPECT_EQ(p->GetPts(1), Pt3D(5, 3, 0));
    // Without clear() in between, this entry reshapes the same rectangle, so p stays valid. A
    // negative length is taken and keeps its sign, which puts the far corner at x = -3.
    type(fields, {"0", "0", "0", "-3", "1"});
    QBPoly2Pt(fields, nullptr, 5, 0);
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(p->GetPts(1), Pt3D(-3, 1, 0));
    EXPECT_EQ(p->Info().length, -3);
}
