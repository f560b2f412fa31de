// The bitmap import filter: where the picture's corners go, and imports that
// add one picture as one undoable command or into a drawing of its own, or
// nothing when the image cannot be read.
#include "exchange/bitmap_filter.h"

#include <cmath>

#include "annotation/picture.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "exchange_fixture.h"
#include "ui/list_controls.h"

using namespace exchange_testing;

namespace {

// Writes small picture files, imports them through qozBMPFilterC and checks the corner arithmetic,
// the entity list, the current window and the undo stack. The helpers work on shared globals:
// setScale and model go through curDrawView, and pictures reads thelist, so they describe
// whichever drawing is active when they are called. The corner tests call BMP_PictureCorners
// directly and compare its points with positions mapped through the same view. The import tests
// set the filter's options first and then call Import, whose result is 1 or 0.
class BitmapFilterTest : public ExchangeTest {
protected:
    // A w x h image file of one colour.
    std::string image(const std::string& name, int w, int h)
    {
        std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
        // The green byte counts pixels modulo 256, so neighbours differ: pixel 5 gets 5 and pixel
        // 256 gets 0 again.
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 200;
            rgba[i + 1] = uint8_t(i / 4 % 256);
            rgba[i + 2] = 30;
            rgba[i + 3] = 255;
        }
        PictClass pict;
        EXPECT_TRUE(pict.SetPixels(w, h, rgba.data()));
        EXPECT_EQ(pict.SaveToFile(pathOf(name)), 1) << name;
        return name;
    }
    static void setScale(double scale)
    {
        ASSERT_NE(curDrawView, nullptr);
        // The scale is given in percent and handed on as a factor, 3200 becoming 32; GetScale
        // answers in percent again.
        curDrawView->Scale(5, scale / 100.0);
        ASSERT_NEAR(curDrawView->GetScale(), scale, 1e-6);
    }
    static std::vector<PictClass*> pictures()
    {
        std::vector<PictClass*> out;
        // Entities flagged as deleted can still be in the list, so they are skipped before the
        // type is looked at; the type check is what makes the downcast valid.
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0 && el->Data()->m_flags.type == ENT_PICTURE)
                out.push_back(static_cast<PictClass*>(el->Data()));
        return out;
    }
    static Pt3D model(double wx, double wy)
    {
        Pt3D p;
        curDrawView->WinToMod(wx, wy, &p.x, &p.y, &p.z);
        return p;
    }
    static void expectNear(const Pt3D& a, const Pt3D& b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-9) << what;
        EXPECT_NEAR(a.y, b.y, 1e-9) << what;
        EXPECT_NEAR(a.z, b.z, 1e-9) << what;
    }
};

TEST_F(BitmapFilterTest, ThePictureSpansItsPixelsTimesTheScaleFromTheOriginRightwardAndUp)
{
    const struct {
        double scale;
        long w, h;
        double W, H;
    } cases[] = {
        {100, 300, 200, 300, 200},
        {50, 300, 200, 150, 100},
        // Past 16-bit window coordinates: a 2048-pixel image at 3200 %.
        {3200, 2048, 2048, 65536, 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        setScale(c.scale);
        double X = 0, Y = 0;
        // The origin's window position depends on the scale, so it is read after setScale in each
        // pass.
        curDrawView->ModToWin(0.0, 0.0, 0.0, &X, &Y);
        Pt3D corners[4];
        BMP_PictureCorners(*curDrawView, c.w, c.h, false, false, Pt3D(0, 0, 0), corners);
        // Window y grows downward, so the upper corners lie at Y - H; at 50 % the 300 x 200 image
        // reaches 150 right and 100 up.
        expectNear(corners[0], model(X, Y - c.H), "upper-left");
        expectNear(corners[1], model(X + c.W, Y), "lower-right");
        expectNear(corners[2], model(X, Y), "lower-left");
        expectNear(corners[3], model(X + c.W, Y - c.H), "upper-right");
    }
}

TEST_F(BitmapFilterTest, TheOptionsAnchorTheCentreOrTheCornerAtTheOriginOrThePlane)
{
    setScale(100);
    double X = 0, Y = 0;
    curDrawView->ModToWin(0.0, 0.0, 0.0, &X, &Y);
    const Pt3D origin = model(X, Y);
    const Pt3D plane(1.5, -2.25, 0);
    const struct {
        bool centred, onPlane;
        long w;
        Pt3D anchor;        // where the anchor lands
        double centreToLeft; // window pixels from the lower-left corner to the anchor
    } cases[] = {
        {true, false, 300, origin, 150},
        {false, true, 300, plane, 0},
        {true, true, 300, plane, 150},
        // An odd width truncates: the centre is 150 pixels from the corner.
        {true, false, 301, origin, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.centred) + " " + std::to_string(c.onPlane) + " " + std::to_string(c.w));
        Pt3D k[4];
        BMP_PictureCorners(*curDrawView, c.w, 200, c.centred, c.onPlane, plane, k);
        // Both points go back to window pixels, where the offset can be compared with half the
        // image size whatever the anchor.
        double lx = 0, ly = 0, ax = 0, ay = 0;
        curDrawView->ModToWin(k[2], &lx, &ly);
        curDrawView->ModToWin(c.anchor, &ax, &ay);
        EXPECT_NEAR(ax - lx, c.centreToLeft, 1e-6);
        // The y difference is taken the other way round because window y falls on the way up; half
        // of the 200 rows is 100.
        EXPECT_NEAR(ly - ay, c.centred ? 100 : 0, 1e-6);
        // The picture keeps its size.
        double rx = 0, ry = 0;
        curDrawView->ModToWin(k[1], &rx, &ry);
        EXPECT_NEAR(rx - lx, double(c.w), 1e-6);
    }
}

TEST_F(BitmapFilterTest, AnUndecodableFileAddsNothingOpensNoWindowAndLeavesUndoAlone)
{
    addEntities({1});
    // The command's address is kept, so even a new command of the same name on top would show.
    UndoCmd* top = undo->TopUndoCmd();
    qozWindowClass* before = current();
    filecmd_testing::writeBytes(pathOf("broken.png"), "not an image at all");
    // Flag 1 takes the merge path and flag 0 the new window path; each must fail alike and report
    // once, which makes the two notes counted below.
    for (short flag : {short(1), short(0)}) {
        qozBMPFilterC filter(nullptr, nullptr, "Image");
        filter.optionFlag = flag;
        FileNameSpec in = specFor("broken.png");
        EXPECT_EQ(filter.Import(&in), 0) << "the failure is the result";
        EXPECT_EQ(current(), before);
        EXPECT_EQ(undo->TopUndoCmd(), top);
        EXPECT_EQ(tags(), (std::vector<int>{1}));
    }
    ASSERT_EQ(script.notes.size(), 2u);
    EXPECT_EQ(script.notes[0].first, filecmd::text(6522));
    EXPECT_EQ(script.notes[0].second, "Error");
}

TEST_F(BitmapFilterTest, WithoutTheFlagTheImageOpensInANewWindowWithOnePicture)
{
    qozWindowClass* before = current();
    qozBMPFilterC filter(nullptr, nullptr, "Image");
    filter.imageCenter = filter.workPlaneStartPoint = false;
    FileNameSpec in = specFor(image("plan.png", 30, 20));
    EXPECT_EQ(filter.Import(&in), 1);
    EXPECT_NE(current(), before);
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_EQ(pictures()[0]->width, 30);
    EXPECT_EQ(pictures()[0]->height, 20);
}

TEST_F(BitmapFilterTest, AMergeIsOneCommandNamedAfterTheFileCutTo17Characters)
{
    qozBMPFilterC filter(nullptr, nullptr, "Image");
    filter.optionFlag = 1;
    FileNameSpec in = specFor(image("holiday-photo-2009.png", 8, 8));
    EXPECT_EQ(filter.Import(&in), 1);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    const std::string name = undo->TopUndoCmd()->Name();
    // Six characters of text 770, a space and ten of the file name make 17.
    EXPECT_EQ(name, filecmd::text(770) + " holiday-ph");
    EXPECT_EQ(name.size(), 17u);
    // One undo has to take the whole import back, so the command holds everything the merge added.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(pictures().empty());
}

TEST_F(BitmapFilterTest, TheChosenTypeSetsTheFileTypeButNotTheDecoding)
{
    qozImportExportDlgC dialog(nullptr, 1, 0, 0);
    qozBMPFilterC* filter = nullptr;
    for (long i = 0; i < dialog.Formats().Count() && filter == nullptr; ++i)
        filter = dynamic_cast<qozBMPFilterC*>(static_cast<qozFileFilterC*>(dialog.Formats().Data(i)));
    ASSERT_NE(filter, nullptr) << "the catalogue makes the bitmap filter";
    EXPECT_EQ(filter->GetFileType(), 66) << "before any choice";
    ASSERT_EQ(filter->Activate(1), 1);
    ASSERT_NE(filter->TypeList(), nullptr);
    // Before anything was stored both placement options are on.
    EXPECT_EQ(filter->CentreBox()->IsChecked(), 1);
    EXPECT_EQ(filter->PlaneBox()->IsChecked(), 1);
    ASSERT_NE(filter->TypeList()->SetCurItem("JPG"), 0);
    // The choice reaches the filter through the list's change event, which the test sends itself
    // after setting the item.
    qozEvent changed(EVT_LIST_SELCHANGE, 0);
    filter->DispatchEvent(qozBMPFilterC::kTypeList, changed);
    EXPECT_EQ(filter->GetFileType(), 68);
    filter->optionFlag = 1;
    FileNameSpec in = specFor(image("scan.png", 12, 10));
    EXPECT_EQ(filter->Import(&in), 1);
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_EQ(pictures()[0]->width, 12);
}

TEST_F(BitmapFilterTest, AfterAnImportTheViewFacesTheConstructionPlane)
{
    ASSERT_NE(curDrawView, nullptr);
    curDrawView->MakeView(7, 0);
    // The matrices are copied by value, since Import and Change both rewrite the view's own.
    const Matrix4 turned = curDrawView->data.viewMatrix;
    qozBMPFilterC filter(nullptr, nullptr, "Image");
    filter.optionFlag = 1;
    FileNameSpec in = specFor(image("front.png", 4, 4));
    ASSERT_EQ(filter.Import(&in), 1);
    const Matrix4 after = curDrawView->data.viewMatrix;
    // Change(12) supplies the reference and must follow the copy of the imported view, which it
    // would otherwise overwrite.
    curDrawView->Change(12);
    const Matrix4 facing = curDrawView->data.viewMatrix;
    // Without this the comparison would also pass if MakeView had left the view facing the plane
    // from the start.
    bool differs = false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(after.m[i][j], facing.m[i][j], 1e-12);
            differs = differs || std::fabs(turned.m[i][j] - facing.m[i][j]) > 1e-6;
        }
    EXPECT_TRUE(differs) << "the view was turned away from the plane before";
}

}  // namespace
