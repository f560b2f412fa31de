// Pictures put into ports rows at a time set the pixels that setting them
// one by one would: clip, origin, surface edges, the invert mask and the
// transparent layer alike.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "host/port.h"

namespace {

using host::Port;
using host::Rect;

// Rows of a w x h picture whose pixel (x, y) is (x * 20, y * 30, 7) with
// `step` bytes a pixel and `pad` bytes after each row.
std::vector<uint8_t> picture(int w, int h, int step, int pad)
{
    std::vector<uint8_t> rows(size_t(h) * (w * step + pad), 0xEE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rows[size_t(y) * (w * step + pad) + size_t(x) * step];
            p[0] = uint8_t(x * 20);
            p[1] = uint8_t(y * 30);
            p[2] = 7;
        }
    return rows;
}

struct PortState {
    const char* what;
    Port::Kind kind;
    Rect clip;
    int originX, originY;
    bool mask;

    void setUp(Port& p) const
    {
        p.setOrigin(originX, originY);
        p.setClip(clip);
        if (mask) {
            p.enableInvertMask();
            p.invertRect({-50, -50, 50, 50});
        }
    }
};

const PortState kPortStates[] = {
    {"plain", Port::Kind::Opaque, {-100, -100, 100, 100}, 0, 0, false},
    {"clipped", Port::Kind::Opaque, {3, 2, 7, 6}, 0, 0, false},
    {"moved origin", Port::Kind::Opaque, {-100, -100, 100, 100}, 5, -3, false},
    {"invert mask", Port::Kind::Opaque, {-100, -100, 100, 100}, 0, 0, true},
    {"transparent", Port::Kind::Transparent, {-100, -100, 100, 100}, 0, 0, false},
};

TEST(PortPutPixels, MatchesSettingEachPixel)
{
    for (const PortState& s : kPortStates)
        for (int step : {3, 4}) {
            std::unique_ptr<Port> rows = Port::create(12, 10, s.kind), single = Port::create(12, 10, s.kind);
            for (Port* p : {rows.get(), single.get()}) s.setUp(*p);
            // Partly off the surface, so that the edges cut it too.
            const int w = 9, h = 6, x0 = -2, y0 = 1, pad = 5;
            const std::vector<uint8_t> data = picture(w, h, step, pad);
            rows->putPixels(x0, y0, data.data(), w, h, w * step + pad, step);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* p = &data[size_t(y) * (w * step + pad) + size_t(x) * step];
                    single->setPixel(x0 + x, y0 + y, {uint16_t(p[0] * 257), uint16_t(p[1] * 257), uint16_t(p[2] * 257)});
                }
            EXPECT_EQ(rows->rgbaPixels(), single->rgbaPixels()) << s.what << ", " << step << " bytes";
            if (s.mask) {
                EXPECT_EQ(rows->invertMask(), single->invertMask()) << s.what;
            }
            EXPECT_GT(rows->generation(), 0u);
        }
}

TEST(PortPutWords, SetWhatTheSamePixelsPutAsBytesSet)
{
    for (const PortState& s : kPortStates) {
        std::unique_ptr<Port> bytes = Port::create(12, 10, s.kind), words = Port::create(12, 10, s.kind);
        for (Port* p : {bytes.get(), words.get()}) s.setUp(*p);
        const int w = 9, h = 6, x0 = -2, y0 = 1, stride = 11;
        const std::vector<uint8_t> data = picture(w, h, 3, 0);
        // The same pixels as native words, two spare words a row, with no
        // alpha: a transparent port still takes them opaque.
        std::vector<uint32_t> native(size_t(h) * stride, 0x12345678u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &data[size_t(y) * w * 3 + size_t(x) * 3];
                native[size_t(y) * stride + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                if (s.kind == Port::Kind::Opaque) native[size_t(y) * stride + x] |= 0xFF000000u;
            }
        bytes->putPixels(x0, y0, data.data(), w, h, w * 3, 3);
        words->putWords(x0, y0, native.data(), w, h, stride);
        EXPECT_EQ(words->rgbaPixels(), bytes->rgbaPixels()) << s.what;
        if (s.mask) {
            EXPECT_EQ(words->invertMask(), bytes->invertMask()) << s.what;
        }
    }
    // Rows read from a port are put back as they were.
    std::unique_ptr<Port> from = Port::create(8, 8), to = Port::create(8, 8);
    const std::vector<uint8_t> data = picture(8, 8, 3, 0);
    from->putPixels(0, 0, data.data(), 8, 8, 24, 3);
    std::vector<uint32_t> kept;
    ASSERT_TRUE(from->readRows({2, 1, 7, 6}, [&](const uint8_t* topLeft, int rowBytes, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                kept.push_back(reinterpret_cast<const uint32_t*>(topLeft + size_t(y) * rowBytes)[x]);
    }));
    to->putWords(2, 1, kept.data(), 5, 5, 5);
    for (int y = 1; y < 6; ++y)
        for (int x = 2; x < 7; ++x) EXPECT_EQ(to->pixel(x, y), from->pixel(x, y)) << x << "," << y;
    EXPECT_EQ(to->pixel(1, 1), 0xFFFFFFu) << "outside the rows put";
    const std::vector<uint8_t> before = to->rgbaPixels();
    to->putWords(0, 0, nullptr, 2, 2, 2);
    to->putWords(0, 0, kept.data(), 3, 2, 2);
    to->putWords(0, 0, kept.data(), 0, 2, 2);
    EXPECT_EQ(to->rgbaPixels(), before);
}

TEST(PortPutPixels, RefusesWhatIsNoPicture)
{
    std::unique_ptr<Port> port = Port::create(4, 4);
    const std::vector<uint8_t> before = port->rgbaPixels();
    const std::vector<uint8_t> data = picture(2, 2, 3, 0);
    port->putPixels(0, 0, nullptr, 2, 2, 6, 3);
    port->putPixels(0, 0, data.data(), 0, 2, 6, 3);
    port->putPixels(0, 0, data.data(), 2, 2, 4, 2);
    port->putPixels(10, 10, data.data(), 2, 2, 6, 3);
    EXPECT_EQ(port->rgbaPixels(), before);
}

} // namespace
