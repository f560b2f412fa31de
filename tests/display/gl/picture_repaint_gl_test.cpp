// Pictures on the 3-D road: a picture placed by its four corners is drawn
// among the model and one of two points over it in window coordinates; a
// picture repaint draws its picture between the two partial passes.
#include <algorithm>
#include <string>
#include <vector>

#include "window_frame_fixture.h"

namespace frame_testing {
namespace {

std::vector<std::string> gOrder;

// An entity of a kind above this folder that says where it was drawn.
class RoadEntity : public EntData {
public:
    RoadEntity(EntType type, const char* name, long points) : m_name(name)
    {
        m_flags.SetType(type);
        std::vector<Pt3D> pts(static_cast<size_t>(points), Pt3D(10, 10, 0));
        if (points > 0) AssignPts(pts.data(), points);
    }
    void Draw(short) override { gOrder.push_back(m_name + (ENT_State().drawing3D ? " 3d" : " 2d")); }

private:
    std::string m_name;
};

class PictureRepaintTest : public WindowFrameTest {
protected:
    void SetUp() override
    {
        WindowFrameTest::SetUp();
        gOrder.clear();
    }
};

TEST_F(PictureRepaintTest, AFourCornerPictureIsDrawnInTheModelAndATwoPointOneOverIt)
{
    doc.Insert(new RoadEntity(ENT_PICTURE, "placed", 4));
    doc.Insert(new RoadEntity(ENT_PICTURE, "on screen", 2));
    doc.Insert(new RoadEntity(ENT_PICTURE, "odd", 3));
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_EQ(gOrder, (std::vector<std::string>{"placed 3d", "on screen 2d"}));
}

TEST_F(PictureRepaintTest, APictureRepaintDrawsThePictureBetweenTheTwoPartialPasses)
{
    doc.Insert(new RoadEntity(ENT_TEXT, "text", 1));
    doc.Insert(new RoadEntity(ENT_HATCH, "hatch", 1));
    doc.Insert(new RoadEntity(ENT_DIMENSION, "dimension", 1));
    doc.Insert(new RoadEntity(ENT_LINE, "line", 0));
    RND_Hooks().drawRepaintPicture = [](PictClass* p) {
        gOrder.push_back(*reinterpret_cast<std::string*>(p) + (ENT_State().drawing3D ? " 3d" : " 2d"));
    };
    std::string picture = "picture";
    view->Repaint(3, 1, 0, reinterpret_cast<PictClass*>(&picture));
    // Pass one: texts, dimensions and old symbols; the picture; pass two:
    // texts and hatches. The model itself is not drawn; the overlay
    // follows in window coordinates.
    ASSERT_GE(gOrder.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(gOrder.begin(), gOrder.begin() + 5),
              (std::vector<std::string>{"text 3d", "dimension 3d", "picture 3d", "text 3d", "hatch 3d"}));
    for (const std::string& s : gOrder) EXPECT_NE(s, "line 3d");
    // Without a picture the whole document is drawn.
    gOrder.clear();
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_NE(std::find(gOrder.begin(), gOrder.end(), "line 3d"), gOrder.end());
    RND_Hooks() = ShadedDisplayHooks{};
}

} // namespace
} // namespace frame_testing
