// The EV point-list export: the big-endian records of a polyline, a
// circle's display points, empty records, the selection, drawing-view
// entities, separate segments, and write errors reported.
#include "exchange/ev_export.h"

#include <cstring>

#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "exchange_fixture.h"

using namespace exchange_testing;

namespace {

// Puts entities into the document list, exports them to a file and takes the bytes apart again at
// computed offsets. A record is an eight-byte header, whose last four bytes hold the number of
// points, followed by three four-byte floats for each point. Expected sizes are therefore sums of
// 8 + 12 * n, and the start of a later record follows from the point counts of those before it.
class EVExportTest : public ExchangeTest {
protected:
    std::string write(short mode = 2)
    {
        EXPECT_EQ(EV_Write(specFor("out.esx"), mode), 1);
        return filecmd_testing::readBytes(pathOf("out.esx"));
    }
    static uint32_t big32(const std::string& b, size_t at)
    {
        // Each byte goes through uint8_t first: where char is signed, a byte of 0x80 or more would
        // otherwise fill the higher bits with ones.
        return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
               uint32_t(uint8_t(b[at + 3]));
    }
    static float bigFloat(const std::string& b, size_t at)
    {
        const uint32_t bits = big32(b, at);
        float f;
        // Copying the bits reads them as a float without breaking the aliasing rules, as a pointer
        // cast would.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    static LineClass* polyline(const std::vector<Pt3D>& pts, unsigned char kind = LINE_SUBKIND_LINE)
    {
        auto* line = new LineClass(const_cast<Pt3D*>(pts.data()), long(pts.size()));
        line->m_flags.subType = kind;
        thelist->Insert(line);
        return line;
    }
};

TEST_F(EVExportTest, APolylineOfThreePointsIsTheGoldenRecord)
{
    polyline({{1, 2, 3}, {4, 5, 6}, {-7, 8.5, 0}});
    const std::string b = write();
    ASSERT_EQ(b.size(), 8u + 36u);
    // The length is given because the text contains zero bytes. Without it the string would end at
    // the first one and be empty.
    EXPECT_EQ(b.substr(0, 8), std::string("\x00\x01\x00\x01\x00\x00\x00\x03", 8));
    const float want[9] = {1, 2, 3, 4, 5, 6, -7, 8.5f, 0};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(bigFloat(b, 8 + size_t(i) * 4), want[i]);
}

TEST_F(EVExportTest, CirclesGiveTheirDisplayPointsAndTextAnEmptyRecord)
{
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0);
    thelist->Insert(circle);
    add(ENT_TEXT, "note", false);
    const std::string b = write();
    ASSERT_GT(circle->NumDisplayPts(), 0);
    // The count is read after the export, so it is that of the points the export had to work with.
    const size_t n = size_t(circle->NumDisplayPts());
    ASSERT_EQ(b.size(), 8 + n * 12 + 8);
    EXPECT_EQ(big32(b, 4), n);
    EXPECT_FLOAT_EQ(bigFloat(b, 8), circle->DisplayPts()[0].x);
    EXPECT_EQ(b.substr(8 + n * 12), std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8));
}

TEST_F(EVExportTest, TheSelectionAndDrawingViewEntitiesAreLeftOut)
{
    polyline({{0, 0, 0}, {1, 0, 0}});
    // Mode 3 takes the selection. The line is not selected, so the file is made but stays empty.
    EXPECT_EQ(write(3).size(), 0u);
    LineClass* inView = polyline({{0, 0, 0}, {2, 0, 0}});
    inView->m_flags.owningViewId = 7;
    // The size is that of one record of two points: the first line is still exported and the one
    // owned by a view is not.
    EXPECT_EQ(write(2).size(), 8u + 24u);
}

TEST_F(EVExportTest, SeparateSegmentsAreOneRecordEach)
{
    // Six points are three separate pairs, so there are three records of 32 bytes. Record r begins
    // with point 2r, whose x is also 2r.
    polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, LINE_SUBKIND_SEGMENTS);
    const std::string b = write();
    ASSERT_EQ(b.size(), 3 * (8u + 24u));
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(big32(b, r * 32 + 4), 2u);
        EXPECT_FLOAT_EQ(bigFloat(b, r * 32 + 8), float(2 * r));
    }
}

TEST_F(EVExportTest, ASolidWritesARecordPerEdgePolylineAndAnEmptyOneWithoutEdges)
{
    auto* solid = new SolidClass();
    thelist->Insert(solid);
    EXPECT_EQ(write(), std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8));
    for (double r : {1.0, 2.0}) {
        auto* edge = new CircleClass(Pt3D(0, 0, 0), r);
        // The edge's display points are calculated here, before the solid gets it, so that the
        // counts used below are known to be above zero.
        edge->CalcDisplayPts(2, 0.0);
        ASSERT_GT(edge->NumDisplayPts(), 0);
        solid->data.edgeCurves.Append(edge);
    }
    const std::string b = write();
    const size_t n0 = size_t(solid->data.edgeCurves.At(0)->NumDisplayPts());
    const size_t n1 = size_t(solid->data.edgeCurves.At(1)->NumDisplayPts());
    // The second header starts right after the first edge's points, at 8 + n0 * 12. Its count lies
    // 4 bytes further on and its first x 8 bytes further on.
    ASSERT_EQ(b.size(), 8 + n0 * 12 + 8 + n1 * 12);
    EXPECT_EQ(big32(b, 4), n0);
    EXPECT_EQ(big32(b, 8 + n0 * 12 + 4), n1);
    EXPECT_FLOAT_EQ(bigFloat(b, 8 + n0 * 12 + 8), solid->data.edgeCurves.At(1)->DisplayPts()[0].x);
}

TEST_F(EVExportTest, AFullDiskIsReportedAsAFailure)
{
    polyline({{0, 0, 0}, {1, 0, 0}});
    FileNameSpec full;
    full.path = "/dev/";
    // On Linux this device can be opened but refuses every write for lack of space, so the failure
    // appears while writing. The missing directory below fails earlier, when the file is opened.
    full.name = "full";
    EXPECT_EQ(EV_Write(full, 2), 0);
    FileNameSpec nowhere = specFor("x.esx");
    nowhere.path = pathOf("missing") + "/";
    EXPECT_EQ(EV_Write(nowhere, 2), 0);
}

}  // namespace
