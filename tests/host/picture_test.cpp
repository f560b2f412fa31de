/*
 * Records drawing through a port made by createPictureRecorder, takes it out with finishPicture,
 * and checks the resulting Picture when it is drawn into another port, rendered to RGBA bytes or
 * written as PDF. Where exact pixels matter, a port drawn on directly gives the reference. The PDF
 * files carry the process number in their names, so that test runs side by side do not share one,
 * and are removed once read.
 */
#include "host/picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/port.h"

namespace host {
namespace {

// Runs on a plain port and on a recorder alike, so the picture and its reference come from the
// very same calls, pen changes included.
void drawScene(Port& p)
{
    p.setForeColor({0, 20000, 50000});
    p.paintRect({4, 4, 40, 30});
    p.setPenSize(2, 2);
    p.frameOval({10, 10, 60, 44});
    p.setPenSize(1, 1);
    p.moveTo(0, 47);
    p.lineTo(63, 20);
    p.fillRect({44, 2, 60, 18}, kGreyPattern);
    p.paintPoly({{{20, 40}, {30, 30}, {40, 46}}});
}

TEST(Picture, ReplayGivesTheSamePixelsAsDrawingDirectly)
{
    auto direct = Port::create(64, 48);
    drawScene(*direct);
    auto recorder = Port::createPictureRecorder({0, 0, 64, 48});
    ASSERT_TRUE(recorder);
    drawScene(*recorder);
    std::unique_ptr<Picture> picture = recorder->finishPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), (Rect{0, 0, 64, 48}));
    auto replayed = Port::create(64, 48);
    replayed->drawPicture(*picture, {0, 0, 64, 48});
    EXPECT_EQ(replayed->rgbaPixels(), direct->rgbaPixels());
    EXPECT_EQ(picture->renderRGBA(64, 48), direct->rgbaPixels());
}

TEST(Picture, ScaledRenderingFillsTheWholeBitmap)
{
    auto recorder = Port::createPictureRecorder({10, 20, 20, 30});
    recorder->paintRect({10, 20, 20, 30});
    auto picture = recorder->finishPicture();
    // The frame is 10 units square with its corner at 10, 20. At 40 by 40 each unit becomes 4
    // pixels, and the frame's corner lands on pixel 0, 0.
    std::vector<uint8_t> pixels = picture->renderRGBA(40, 40);
    ASSERT_EQ(pixels.size(), 40u * 40 * 4);
    EXPECT_EQ(pixels[0], 0);
    // The red byte of the last pixel: (39 * 40 + 39) * 4 = 6396 of 6400 bytes.
    EXPECT_EQ(pixels[(39 * 40 + 39) * 4], 0);
    EXPECT_TRUE(picture->renderRGBA(0, 10).empty());
    EXPECT_TRUE(picture->renderRGBA(100000, 10).empty());
}

TEST(Picture, InversionInAPictureInvertsWhatThePictureDrew)
{
    // A picture is its own canvas: inverting inside it acts on its drawing.
    auto recorder = Port::createPictureRecorder({0, 0, 8, 8});
    recorder->paintRect({0, 0, 8, 8});
    recorder->invertRect({0, 0, 4, 8});
    auto picture = recorder->finishPicture();
    auto port = Port::create(8, 8);
    port->drawPicture(*picture, {0, 0, 8, 8});
    // All is painted black and the left half, x 0 to 3, is then inverted: x 1 is white and x 6
    // stays black.
    EXPECT_EQ(port->pixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(port->pixel(6, 1), 0u);
}

TEST(Picture, WritesAOnePagePdf)
{
    auto recorder = Port::createPictureRecorder({0, 0, 100, 50});
    recorder->frameRect({10, 10, 90, 40});
    recorder->moveTo(20, 30);
    recorder->drawText("PDF");
    auto picture = recorder->finishPicture();
    std::string path = testing::TempDir() + "picture_test_" + std::to_string(getpid()) + ".pdf";
    ASSERT_TRUE(picture->writePdf(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.substr(0, 5), "%PDF-");
    // A PDF's page tree gives its number of pages as /Count; the search finds it because the
    // writer leaves that object uncompressed.
    EXPECT_NE(content.find("/Count 1"), std::string::npos);
    std::remove(path.c_str());
    EXPECT_FALSE(picture->writePdf("/nonexistent-folder/x.pdf"));
    EXPECT_FALSE(picture->writePdf(nullptr));
}

TEST(Picture, PdfWriterPutsEachPictureOnAPageOfItsOwn)
{
    auto recorder = Port::createPictureRecorder({0, 0, 200, 100});
    recorder->paintOval({0, 0, 200, 100});
    auto picture = recorder->finishPicture();
    std::string path = testing::TempDir() + "pdf_writer_test_" + std::to_string(getpid()) + ".pdf";
    PdfWriter writer;
    ASSERT_TRUE(writer.open(path.c_str()));
    EXPECT_TRUE(writer.addPage(*picture, 842, 595));
    EXPECT_TRUE(writer.addPage(*picture, 595, 842));
    EXPECT_FALSE(writer.addPage(*picture, 0, 842)) << "no page of no size";
    EXPECT_EQ(writer.pageCount(), 2);
    EXPECT_TRUE(writer.close());
    // Closing comes before the file is read back, since it need not be complete until then; a
    // second close reports failure.
    EXPECT_FALSE(writer.close()) << "closed already";
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("/Count 2"), std::string::npos);
    std::remove(path.c_str());
    EXPECT_FALSE(writer.addPage(*picture, 100, 100));
    EXPECT_FALSE(writer.open("/nonexistent-folder/x.pdf"));
}

TEST(Picture, ImagesBecomePicturesOfTheirSize)
{
    // Two pixels of four bytes make a row of 8. The fourth byte is ignored on the way in, 0 here,
    // and comes back as 255.
    std::vector<uint8_t> rgbx = {10, 20, 30, 0, 200, 100, 50, 0};
    auto picture = Picture::fromImage(rgbx.data(), 2, 1, 8);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), (Rect{0, 0, 2, 1}));
    std::vector<uint8_t> back = picture->renderRGBA(2, 1);
    EXPECT_EQ(back, (std::vector<uint8_t>{10, 20, 30, 255, 200, 100, 50, 255}));
    EXPECT_EQ(Picture::fromImage(rgbx.data(), 0, 1, 8), nullptr);
    EXPECT_EQ(Picture::fromImage(nullptr, 2, 1, 8), nullptr);
}

TEST(Picture, RecordersRefuseEmptyFrames)
{
    EXPECT_EQ(Port::createPictureRecorder({0, 0, 0, 10}), nullptr);
    // A port that was not made as a recorder has no picture to hand over, so finishing it gives
    // null.
    auto plain = Port::create(4, 4);
    EXPECT_EQ(plain->finishPicture(), nullptr);
}

} // namespace
} // namespace host
