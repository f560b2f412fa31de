// Drawing a picture: a textured quadrilateral or a screen overlay through
// OpenGL, the two-dimensional way while printing or for old two-point
// pictures, its texture, and the last rendered image straight to the window.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "annotation/picture.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/gl_textures.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/entity_display.h"
#include "input/select_tools.h"
#include "platform/g2d.h"

namespace {

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

short renderMode()
{
    return VIEW_Hooks().staticRenderMode != nullptr ? VIEW_Hooks().staticRenderMode() : 1;
}

// The texture's pixels: the picture at the lower left of a w2 x h2 buffer,
// key-colour pixels transparent.
std::unique_ptr<uint8_t[]> paddedPixels(const PictClass& p, int w2, int h2)
{
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[static_cast<size_t>(w2) * h2 * 4]);
    if (buffer == nullptr) return nullptr;
    std::memset(buffer.get(), 0, static_cast<size_t>(w2) * h2 * 4);
    for (int r = 0; r < p.height; ++r) {
        const uint8_t* from = p.pixels.get() + static_cast<size_t>(r) * p.width * 4;
        uint8_t* to = buffer.get() + static_cast<size_t>(r) * w2 * 4;
        std::memcpy(to, from, static_cast<size_t>(p.width) * 4);
        for (int c = 0; c < p.width; ++c) {
            uint8_t* q = to + c * 4;
            if (q[0] == PICT_KeyRed && q[1] == PICT_KeyGreen && q[2] == PICT_KeyBlue) q[3] = 0;
        }
    }
    return buffer;
}

// Whether a pixel of the picture has the key colour (and so must become
// transparent in its texture); four pixels at a time where it can.
bool hasKeyPixel(const PictClass& p)
{
    const uint8_t* at = p.pixels.get();
    const long count = static_cast<long>(p.width) * p.height;
    long i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i key = _mm_set1_epi32(PICT_KeyRed | (PICT_KeyGreen << 8) | (PICT_KeyBlue << 16));
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i * 4)), mask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, key)) != 0) return true;
    }
#endif
    for (; i < count; ++i) {
        const uint8_t* q = at + i * 4;
        if (q[0] == PICT_KeyRed && q[1] == PICT_KeyGreen && q[2] == PICT_KeyBlue) return true;
    }
    return false;
}

}  // namespace

int NearestPower2(int n)
{
    if (n <= 0) return -1;
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

void PictClass::releaseTexture()
{
    if (textureName != 0) SYS_GlDeleteTexture(textureName);
    textureName = 0;
}

void PictClass::DeleteGlTexture()
{
    if (textureName != 0) SYS_GlDeleteTexture(textureName);
}

short PictClass::SetGlTexture(double* s, double* t)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || dataSize < static_cast<long>(width) * height * 4) {
        invalid = 1;
        return 0;
    }
    if (!SYS_3DReady()) return 0;
    const bool both = s != nullptr && t != nullptr, none = s == nullptr && t == nullptr;
    const int w2 = NearestPower2(width), h2 = NearestPower2(height);
    auto coordinates = [&]() {
        if (!both) return;
        *s = static_cast<double>(width) / w2;
        *t = static_cast<double>(height) / h2;
    };
    auto environmentAlpha = [&]() {
        for (long k = 3; k < dataSize; k += 4) pixels[k] = AlphaValueEM;
    };
    if (textureName == 0) textureName = SYS_GlNewTexture();
    if (SYS_GlBindTexture(textureName)) {
        // A texture made before is used as it is.
        coordinates();
        if (none) {
            environmentAlpha();
            if (!SYS_GlUploadTexture(width, height, pixels.get(), false)) invalid = 1;
        }
        return 1;
    }
    if (!SYS_GlPrepareTexture(textureName)) return 0;
    if (both) {
        coordinates();
        // Sides of powers of two need no padding, and without a key-coloured
        // pixel the picture's own pixels are its texture.
        if (w2 == width && h2 == height && !hasKeyPixel(*this)) {
            if (!SYS_GlUploadTexture(width, height, pixels.get(), true)) invalid = 1;
            return 1;
        }
        std::unique_ptr<uint8_t[]> padded = paddedPixels(*this, w2, h2);
        const bool done = padded != nullptr ? SYS_GlUploadTexture(w2, h2, padded.get(), true)
                                            : SYS_GlUploadTexture(width, height, pixels.get(), false);
        if (!done) invalid = 1;
        return 1;
    }
    environmentAlpha();
    if (!SYS_GlUploadTexture(width, height, pixels.get(), false)) invalid = 1;
    return 1;
}

void DrawImage(PictClass* pict, short x0, short y0, short x1, short y1)
{
    if (pict == nullptr) return;
    // Legacy picture data cannot be decoded here: its display image (made
    // from its colour planes or its pixels) stands for it, else the stock icon.
    if (CGImageRef image = pict->DisplayImage(); image != nullptr) {
        if (globals != nullptr && globals->printing) G2D_DrawCGImage(x0, y0, x1, y1, image);
        else G2D_DrawCGImage(static_cast<short>(x0 + 1), static_cast<short>(y0 + 1), x1, y1, image);
    } else if (pict->pictHandle != nullptr) {
        G2D_drawpicture(1, x0, y0, static_cast<short>(x0 + PICT_IconSide), static_cast<short>(y0 + PICT_IconSide),
                        PICT_IconPicture, false);
    }
}

void PictClass::drawGL(short mode)
{
    Pt3D* p = m_defPts;
    Pt3D normal = (p[1] - p[2]) ^ (p[0] - p[2]);
    normal.normalize();
    double s = 1, t = 1;
    SetGlTexture(&s, &t);
    if (modelSpace == 1) {
        SYS_GlDrawTexturedQuad(p[0], p[1], p[2], p[3], normal, s, t);
    } else if (curview != nullptr) {
        // The picture covers the view's whole box; a frame clipped to the
        // part of the box inside the window shows that part of it, at the
        // picture's full size and place.
        SYS_GlDrawTexturedOverlay(overlayX, overlayY, s, t, minxPR, maxxPR, minyPR, maxyPR);
    }
    (void)mode;
}

void PictClass::drawFlat(short mode)
{
    if (curview == nullptr) return;
    Pt3D* p = m_defPts;
    Pt3D diagonal = p[1] - p[0];
    const double len = diagonal.length();
    if (len > 0) diagonal = diagonal * (1.0 / len);
    // Only a picture facing the screen is drawn.
    if (std::fabs(dot(diagonal, curview->data.viewNorm)) > 1e-5) return;
    if (mode == 1 && m_flags.selected) mode = 10;
    ENTU_SetColor(this, mode, nullptr);
    const bool selectMode = PREFS_SelectMode();
    const bool frame = (mode == 10 && selectMode) || std::abs(mode) == 2;
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curview->ModToWin(p[0], &x0, &y0);
    curview->ModToWin(p[1], &x1, &y1);
    int w = 0, h = 0;
    if (displayMode == 2) {
        w = h = PICT_IconSide;
        x1 = static_cast<short>(x0 + PICT_IconSide);
        y1 = static_cast<short>(y0 + PICT_IconSide);
    } else if (scaled == 1) {
        w = x1 - x0;
        h = y1 - y0;
    } else {
        const float scale = globals != nullptr && globals->printing ? globals->outputScale : 1.0f;
        w = static_cast<int>(width * scale);
        h = static_cast<int>(height * scale);
    }
    if (frame && std::abs(mode) == 2) {
        G2D_box(x0, y0, x1, y1);
    } else {
        const short xe = static_cast<short>(x0 + w), ye = static_cast<short>(y0 + h);
        if (mode == 0) G2D_rect(1, x0, y0, xe, ye, 0);
        else if (displayMode == 1) DrawImage(this, x0, y0, xe, ye);
        else {
            G2D_drawpicture(1, x0, y0, static_cast<short>(x0 + PICT_IconSide), static_cast<short>(y0 + PICT_IconSide),
                            PICT_IconPicture, false);
            w = h = PICT_IconSide;
        }
        if (frame)
            G2D_box(static_cast<short>(x0 + 1), static_cast<short>(y0 + 1), static_cast<short>(x0 + w - 1),
                    static_cast<short>(y0 + h - 1));
    }
    if (m_flags.displayFlags & 2) {
        const int32_t saved = m_numDefPts;
        if (scaled == 0) m_numDefPts = 1;
        Hilite(2, mode);
        m_numDefPts = saved;
    }
    if (!selectMode && (std::abs(mode) == 10 || m_flags.selected)) ENTSEL_DrawEnds(this, mode);
}

void PictClass::Draw(short mode)
{
    if (m_defPts == nullptr || (m_numDefPts != 4 && m_numDefPts != 2)) return;
    const bool printing = globals != nullptr && globals->printing;
    if (m_numDefPts == 4 && !printing && SYS_3DReady()) drawGL(mode);
    else drawFlat(mode);
    if (m_numDefPts != 4) return;
    if (mode == 1 && m_flags.selected) mode = 10;
    ENTU_SetColor(this, mode, nullptr);
    const short rm = renderMode();
    if ((rm == 2 || rm == 3 || rm == 5) && !m_flags.selected) return;
    if (mode == 10) {
        const Pt3D loop[4] = {m_defPts[0], m_defPts[3], m_defPts[1], m_defPts[2]};
        SYS_GlLineLoop(loop, 4);
    }
}

short PictClass::DrawAsBackground()
{
    if (invalid != 0) return -1;
    double s = 1, t = 1;
    if (!SetGlTexture(&s, &t)) return invalid != 0 ? -1 : 0;
    SYS_GlDrawTexturedOverlay(0, 0, s, t, 0, 1, 0, 1);
    return 1;
}

void PictClass::DrawToScreen()
{
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    if (!SYS_3DReady() && curview != nullptr) SYS_3DRepaint(1, curview, 1);
    if (!SYS_3DReady()) return;
    SYS_GlDrawPixelRect(width, height, pixels.get(), 16);
    if (curview != nullptr) SYS_3DRepaint(2, curview, 1);
}
