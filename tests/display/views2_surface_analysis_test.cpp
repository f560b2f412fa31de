// The window's surface-analysis settings and their document record, the
// environment map's picture and record, the zebra stripe model and the
// alphas of stacked analysis layers.
#include "display/surface_analysis.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_system.h"
#include "base/globals.h"
#include "entities/core/test_stream.h"
#include "view_test_support.h"

using entity_testing::kAllKinds;
using entity_testing::Stream;

namespace {

// Checks surface-analysis settings, environment maps, zebra stripes and layer alphas through a
// fixture that gives the test a folder of its own. SetUp creates an environment-map folder under a
// temporary root and points the application path at that root, so bitmaps made by writeBitmap are
// found there. The record tests write settings into a Stream, rewind it and read them into a
// second object. The zebra and alpha tests need no files and compare calculated results with
// worked values.
class Views2SurfaceAnalysisTest : public view_testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("views2_sa_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; a stray bitmap would upset the exact file
        // list that ThePictureFollowsTheSettings expects.
        std::filesystem::remove_all(root);
        folder = root / "PhotoRender/Textures/EnvMap";
        std::filesystem::create_directories(folder);
        SYS_SetAppPath(root.string() + "/");
    }
    void TearDown() override
    {
        // The application path is reset before the folder it points to is deleted.
        SYS_SetAppPath();
        std::filesystem::remove_all(root);
        ViewTest::TearDown();
    }

    // A 2 x 2 24-bit bitmap of one colour.
    static void writeBitmap(const std::filesystem::path& path, uint8_t r, uint8_t g, uint8_t b)
    {
        // Bitmap rows are padded to a multiple of 4 bytes: 2 pixels of 3 bytes make 6, so a row
        // takes 8 and the file 54 + 2 * 8 = 70 bytes.
        const int w = 2, h = 2, row = 8, size = 54 + row * h;
        std::vector<uint8_t> d(size_t(size), 0);
        // Stores the low byte first, as the format demands, whatever the byte order of the
        // machine.
        auto put32 = [&](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) d[size_t(at + i)] = uint8_t(v >> (8 * i));
        };
        d[0] = 'B', d[1] = 'M';
        // File size at 2, start of the pixels at 10, info header size at 14, width at 18 and
        // height at 22; below them, one plane and 24 bits a pixel.
        put32(2, uint32_t(size));
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(w));
        put32(22, uint32_t(h));
        d[26] = 1, d[28] = 24;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t at = size_t(54 + y * row + x * 3);
                // The file holds blue, green, red. Rows run bottom-up for a positive height, which
                // makes no difference with one colour.
                d[at] = b, d[at + 1] = g, d[at + 2] = r;
            }
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the caller goes on to read it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(d.data()), size);
    }

    std::filesystem::path root, folder;
};

} // namespace

TEST_F(Views2SurfaceAnalysisTest, SettingsKeepOnlyKnownKindsAndCurvatureKinds)
{
    SurfAnalClass s;
    for (int kind = 0; kind < SurfAnalClass::kRangeKinds; ++kind) {
        double lo = 0, hi = 0;
        s.getMinMax(kind, lo, hi);
        // A new range is inverted, low above high, so it holds no value until one is set.
        EXPECT_EQ(lo, 1e12);
        EXPECT_EQ(hi, -1e12);
    }
    EXPECT_EQ(s.curCurvature, 0);
    EXPECT_EQ(s.selectedOnly, 1);
    s.setMinMax(5, 1, 2);
    s.setMinMax(-1, 1, 2);
    // Kind 5 is one past the last range. The 7 and 8 must survive the call, which shows that
    // getMinMax leaves its outputs alone for an unknown kind.
    double lo = 7, hi = 8;
    s.getMinMax(5, lo, hi);
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 8);
    // The same object runs through the list, so the 7 arrives while 3 is set: an unknown kind
    // resets the setting to 0 instead of keeping the former one.
    const struct {
        int given, kept;
    } kinds[] = {{3, 3}, {7, 0}, {-1, 0}, {0, 0}, {2, 2}};
    for (const auto& k : kinds) {
        s.setCurvatureCurAnalys(k.given);
        EXPECT_EQ(s.curCurvature, k.kept) << k.given;
    }
}

TEST_F(Views2SurfaceAnalysisTest, AllFiveRangesComeBackFromTheDocument)
{
    for (char kind : kAllKinds) {
        SurfAnalClass written;
        // The ten limits all differ, so ranges or ends swapped between writer and reader would
        // show.
        written.setMinMax(kAnalGaussian, -1, 1);
        written.setMinMax(kAnalMean, -0.5, 0.25);
        written.setMinMax(kAnalFirstPrincipal, 0, 3);
        written.setMinMax(kAnalSecondPrincipal, -2, 5);
        written.setMinMax(kAnalDraftAngle, -10, 80);
        // 3 and 0 differ from the defaults 0 and 1, so fields that were never read back would be
        // noticed.
        written.setCurvatureCurAnalys(3);
        written.selectedOnly = 0;
        Stream s;
        written.WriteSurfAnals(s.get(), kind);
        // A reader that took too few or too many bytes would not find this number next.
        FILEIO_write_short(s.get(), kind, 4242);  // what follows the record
        s.rewind();
        SurfAnalClass read;
        EXPECT_EQ(read.ReadSurfAnals(s.get(), kind), 1) << int(kind);
        for (int k = 0; k < SurfAnalClass::kRangeKinds; ++k) {
            EXPECT_EQ(read.ranges[k][0], written.ranges[k][0]) << int(kind) << " kind " << k;
            EXPECT_EQ(read.ranges[k][1], written.ranges[k][1]) << int(kind) << " kind " << k;
        }
        EXPECT_EQ(read.curCurvature, 3);
        EXPECT_EQ(read.selectedOnly, 0);
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4242) << "the reader stays in step";
    }
}

TEST_F(Views2SurfaceAnalysisTest, AnOlderRecordLeavesTheSecondPrincipalRangeAsItWas)
{
    for (char kind : kAllKinds) {
        Stream s;
        // The record is built by hand: the leading short 1, four ranges instead of five, the
        // curvature kind, the selection switch and the environment map. The fourth pair must reach
        // the draft angle, not the second principal curvature, hence the high end of 4 expected
        // there.
        FILEIO_write_short(s.get(), kind, 1);
        const double pairs[4][2] = {{-1, 1}, {-2, 2}, {-3, 3}, {-4, 4}};  // Gaussian, mean, first, draft
        for (const auto& p : pairs) FILEIO_write_double(s.get(), kind, p[0]), FILEIO_write_double(s.get(), kind, p[1]);
        FILEIO_write_int(s.get(), kind, 1);
        FILEIO_write_bool(s.get(), kind, true);
        EnvMap().WriteEM(s.get(), kind);
        s.rewind();
        SurfAnalClass read;
        // 6 and 9 are neither defaults nor in the record, so finding them afterwards proves that
        // the reader left this range alone.
        read.setMinMax(kAnalSecondPrincipal, 6, 9);
        EXPECT_EQ(read.ReadSurfAnals(s.get(), kind), 1);
        EXPECT_EQ(read.ranges[kAnalDraftAngle][1], 4);
        EXPECT_EQ(read.ranges[kAnalFirstPrincipal][0], -3);
        EXPECT_EQ(read.ranges[kAnalSecondPrincipal][0], 6);
        EXPECT_EQ(read.ranges[kAnalSecondPrincipal][1], 9);
    }
    SurfAnalClass none;
    // Without a file, or with kind 0, the reader returns 0 instead of 1.
    EXPECT_EQ(none.ReadSurfAnals(nullptr, 1), 0);
    Stream s;
    EXPECT_EQ(none.ReadSurfAnals(s.get(), 0), 0);
}

TEST_F(Views2SurfaceAnalysisTest, AnImageNameOutsideTheFolderIsRefusedAndTheDefaultStripesUsed)
{
    // A file the name would reach if it were joined to the folder.
    writeBitmap(folder.parent_path() / "x.bmp", 255, 0, 0);
    // The names climb out directly, by an absolute path, after first going down a level, and with
    // a backslash.
    for (const char* name : {"../x.bmp", "/etc/passwd", "a/../../x.bmp", "..\\x.bmp"}) {
        for (char kind : {char(1), char(2)}) {
            SurfAnalClass written;
            // Type 0 takes its picture from fileName, so the name read back matters here.
            written.envMap.shaderType = 0;
            written.envMap.fileName = name;
            written.envMap.thickness = 1;
            written.envMap.stripeOrientation = 0;
            Stream s;
            written.WriteSurfAnals(s.get(), kind);
            s.rewind();
            // Without this, the message of an earlier pass could satisfy the check below.
            m_logged.clear();
            SurfAnalClass read;
            EXPECT_EQ(read.ReadSurfAnals(s.get(), kind), 1);
            EXPECT_TRUE(loggedContains("Environment map name refused")) << name;
            EXPECT_EQ(read.envMap.shaderType, 2) << name;
            EXPECT_NE(read.envMap.fileName, name);
            // An assertion, because the next line reads the first pixel and needs one to be there.
            ASSERT_FALSE(read.envMap.picture.empty()) << "the default stripes";
            // Red sits in the lowest byte of a pixel, and the bitmap outside the folder is pure
            // red, so its pixels would give 255 here.
            EXPECT_NE(read.envMap.picture.pixels[0] & 0xff, 255u) << "not the file outside the folder";
        }
    }
}

TEST_F(Views2SurfaceAnalysisTest, ThePictureFollowsTheSettings)
{
    writeBitmap(folder / "Sky.bmp", 10, 20, 30);
    writeBitmap(folder / "ZebraThickV.bmp", 1, 2, 3);
    // Compared as a whole, so order counts and nothing else may be listed.
    EXPECT_EQ(RND_EnvMapFiles(), (std::vector<std::string>{"Sky.bmp", "ZebraThickV.bmp"}));

    EnvMap image;
    image.shaderType = 0;
    image.fileName = "Sky.bmp";
    image.FileSettingsToProgramSettings();
    ASSERT_EQ(image.picture.pixels.size(), 4u);
    // The file's blue, green, red order is turned round: red 10 goes in the lowest byte, green 20
    // in the next and blue 30 in the third.
    EXPECT_EQ(image.picture.pixels[0], 10u | (20u << 8) | (30u << 16));

    EnvMap colour;
    colour.shaderType = 1;
    colour.red = 200, colour.green = 100, colour.blue = 50;
    colour.FileSettingsToProgramSettings();
    // One colour needs no more than a single pixel.
    ASSERT_EQ(colour.picture.pixels.size(), 1u);
    EXPECT_EQ(colour.picture.pixels[0], 200u | (100u << 8) | (50u << 16));

    EnvMap stripes;
    stripes.shaderType = 2;
    // Thickness 3 with orientation 0 selects ZebraThickV.bmp, written above with the colour 1, 2,
    // 3.
    stripes.thickness = 3;
    stripes.stripeOrientation = 0;
    stripes.FileSettingsToProgramSettings();
    ASSERT_EQ(stripes.picture.pixels.size(), 4u) << "the shipped bitmap";
    EXPECT_EQ(stripes.picture.pixels[0], 1u | (2u << 8) | (3u << 16));

    // A stripe bitmap that is missing: stripes made in its place.
    stripes.thickness = 4;
    stripes.FileSettingsToProgramSettings();
    EXPECT_FALSE(stripes.picture.empty());

    EnvMap missing;
    missing.shaderType = 0;
    missing.fileName = "Gone.bmp";
    m_logged.clear();
    missing.FileSettingsToProgramSettings();
    EXPECT_TRUE(loggedContains("Environment map not found"));
    // A missing image changes the type itself to stripes, not just the picture.
    EXPECT_EQ(missing.shaderType, 2);
    EXPECT_FALSE(missing.picture.empty());

    // Thickness runs from 0 to 4, and orientation is 0 for V or 1 for H; a value outside either
    // range gives an empty name.
    const struct {
        int thickness, orientation;
        const char* name;
    } names[] = {{0, 0, "ZebraThinestV.bmp"}, {4, 0, "ZebraThickestV.bmp"}, {2, 1, "ZebraMediumH.bmp"},
                 {5, 1, ""}, {1, 2, ""}, {-1, 0, ""}};
    for (const auto& n : names) EXPECT_EQ(RND_ZebraFileName(n.thickness, n.orientation), n.name);
}

TEST_F(Views2SurfaceAnalysisTest, ZebraStripesOnACylinderAreDarkForTheRatioOfEachPeriod)
{
    // Points on a cylinder of radius 10 about the stripe axis, their normals
    // pointing out: each ray meets the stripe cylinder at its own angle.
    for (short axis : {short(0), short(1), short(2)}) {
        CZebraPlotData zebra;
        zebra.SetAxis(axis);
        // 25 stripes divide the turn into periods of 360 / 25 = 14.4 degrees, and the ratio 0.4
        // makes the first 5.76 of them dark.
        zebra.SetNumStripes(25);
        zebra.SetRatio(0.4);
        zebra.SetRadius(50);
        zebra.center = Pt3D(1, 2, 3);
        // Called once the axis, stripes, radius and centre are set and before the first colour is
        // asked for.
        zebra.StartZebraRGB(nullptr);
        // Angle and its colour: dark from 0 to 5.76 degrees of every 14.4.
        const struct {
            double degrees;
            bool dark;
        } cases[] = {{0.5, true},   {5.7, true},   {5.82, false}, {14.3, false}, {14.5, true},
                     {20.1, true},  {20.2, false}, {172.9, true}, {178.6, false}, {359.5, false}};
        // The second dark band runs from 14.4 to 20.16, so 20.1 is dark and 20.2 light. The
        // thirteenth starts at 12 * 14.4 = 172.8 and ends at 178.56, so 172.9 is dark and 178.6
        // light.
        for (const auto& c : cases) {
            const double a = c.degrees / 57.29577951308232;
            const double u = std::cos(a), v = std::sin(a);
            Pt3D n;
            // The angle grows right-handed about the axis: y towards z, x towards -z, and x
            // towards y.
            switch (axis) {
            case 0: n = Pt3D(0, u, v); break;
            case 1: n = Pt3D(u, 0, -v); break;
            default: n = Pt3D(u, v, 0); break;
            }
            // The shift of 7 along the axis must not alter the colour, as the stripes depend on
            // the angle alone.
            const Pt3D p(zebra.center.x + 10 * n.x + (axis == 0 ? 7 : 0), zebra.center.y + 10 * n.y + (axis == 1 ? 7 : 0),
                         zebra.center.z + 10 * n.z + (axis == 2 ? 7 : 0));
            const RGB8* colour = zebra.CalcZebraRGB(p, n, 0);
            EXPECT_EQ(*colour, c.dark ? zebra.color1 : zebra.color2) << "axis " << axis << " at " << c.degrees;
        }
        // A ray along the axis misses: light.
        Pt3D along;
        zebra.GetAxis(&along);
        EXPECT_EQ(*zebra.CalcZebraRGB(zebra.center, along, 0), zebra.color2);
        // From the axis outwards: one hit ahead, one behind.
        Pt3D first, second;
        // The direction must be square to the axis: z serves for axes 0 and 1, x for axis 2.
        const Pt3D out = axis == 2 ? Pt3D(1, 0, 0) : Pt3D(0, 0, 1);
        EXPECT_EQ(zebra.InfCylIntersect(zebra.center, out, first, second), -2);
        EXPECT_NEAR((first - zebra.center).length(), 50, 1e-9);
        // A positive dot product puts the first hit ahead; y is left out because neither direction
        // has a y part.
        EXPECT_GT((first.x - zebra.center.x) * out.x + (first.z - zebra.center.z) * out.z, 0) << "the hit ahead";
    }
}

TEST_F(Views2SurfaceAnalysisTest, ZebraSettersRefuseValuesOutOfRange)
{
    CZebraPlotData z;
    z.SetNumStripes(1);
    z.SetRadius(0.0001);
    z.SetRatio(1.0);
    // Comparisons with NaN are false, so a check that merely looks for values too low or too high
    // would let it through.
    z.SetRatio(std::nan(""));
    z.SetAxis(3);
    z.SetAxis(-1);
    // The refused values leave the defaults standing.
    EXPECT_EQ(z.numStripes, 25);
    EXPECT_EQ(z.radius, 50.0);
    EXPECT_EQ(z.ratio, 0.4);
    EXPECT_EQ(z.axis, 0);
    // The least number of stripes accepted, as 1 was refused above.
    z.SetNumStripes(2);
    z.SetAxis(2);
    EXPECT_EQ(z.numStripes, 2);
    EXPECT_EQ(z.axis, 2);
}

TEST_F(Views2SurfaceAnalysisTest, StackedLayersKeepTheirShares)
{
    // Where the opacities add up to more than 1, an alpha is the layer's opacity over the sum so
    // far: 0.6 / 0.6 = 1, then 0.6 / 1.2 = 0.5. Three full layers get 1, 1/2 and 1/3; drawn in
    // turn, the first keeps 1 * 1/2 * 2/3 = 1/3, the same share as the others. A lone 0.4 stays
    // 0.4.
    const struct {
        std::vector<double> opacities, alphas;
    } cases[] = {
        {{1, 1, 1}, {1, 0.5, 1.0 / 3}},
        {{0.4}, {0.4}},
        {{0.5, 0, 0}, {0.5, 0, 0}},
        {{0.6, 0.6, 0}, {1, 0.5, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Filled with 9 so that an alpha left unwritten would show.
        std::vector<double> alphas(c.opacities.size(), 9);
        RND_CalcValues(c.opacities.data(), alphas.data(), int(c.opacities.size()));
        for (size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], c.alphas[i], 1e-12) << i;
    }
    m_logged.clear();
    // A count of 0 is reported in the log.
    RND_CalcValues(nullptr, nullptr, 0);
    EXPECT_TRUE(loggedContains("error size!"));
}
