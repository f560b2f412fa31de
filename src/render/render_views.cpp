// The render world's pictures of drawing views, in their least form: the
// view's content shaded off screen (the shaded mode 3 of a program without
// the 3-D library: the software renderer's smooth shading) on the view's
// background, at the picture size asked for.
#include "render/render_views.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "annotation/picture.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "display/shaded_display.h"
#include "display/software_renderer.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"

namespace {

// The largest picture side the pictures take.
constexpr unsigned kLargestSide = 16384;
// The shaded mode of the picture, and the software renderer's mode that
// shades it.
constexpr short kShadedMode = 3;
constexpr short kSmoothShading = 5;

// The view's window limits and scales are taken over by the picture for the
// render: its own window onto the same box. The destructor gives back the
// view, the current view, the current port and the repaint mode.
class OffscreenRender {
public:
    OffscreenRender(ViewClass* view, int width, int height)
        : m_view(view), m_saved(view->data), m_curview(curview), m_port(DRAW_CurrentPort()),
          m_mode(RND_RepaintMode()), m_target(host::Port::create(width, height))
    {
        if (!m_target) return;
        ViewData& d = view->data;
        const double oldWidth = static_cast<double>(d.sMaxX) - d.sMinX;
        const double oldHeight = static_cast<double>(d.sMaxY) - d.sMinY;
        d.sMinX = 0;
        d.sMinY = 0;
        d.sMaxX = static_cast<short>(width - 1);
        d.sMaxY = static_cast<short>(height - 1);
        if (oldWidth > 0) d.xScale *= (width - 1) / oldWidth;
        if (oldHeight > 0) d.yScale *= (height - 1) / oldHeight;
        DRAW_SetCurrentPort(m_target.get());
        curview = view;
        RND_SetRepaintMode(kShadedMode);
    }
    ~OffscreenRender()
    {
        RND_SetRepaintMode(m_mode);
        DRAW_SetCurrentPort(m_port);
        curview = m_curview;
        ViewData& d = m_view->data;
        d.sMinX = m_saved.sMinX;
        d.sMinY = m_saved.sMinY;
        d.sMaxX = m_saved.sMaxX;
        d.sMaxY = m_saved.sMaxY;
        d.xScale = m_saved.xScale;
        d.yScale = m_saved.yScale;
    }
    OffscreenRender(const OffscreenRender&) = delete;
    OffscreenRender& operator=(const OffscreenRender&) = delete;
    host::Port* Target() const { return m_target.get(); }

private:
    ViewClass* m_view;
    ViewData m_saved;
    ViewClass* m_curview;
    host::Port* m_port;
    short m_mode;
    std::unique_ptr<host::Port> m_target;
};

}  // namespace

short RND2_RenderAuxViewToImage(ViewClass* view, unsigned width, unsigned height, PictClass** picture)
{
    if (picture == nullptr) return 0;
    *picture = nullptr;
    if (view == nullptr || width < 2 || height < 2 || width > kLargestSide || height > kLargestSide) return 0;
    if (view->data.sMaxX <= view->data.sMinX || view->data.sMaxY <= view->data.sMinY) return 0;
    RGB8 background{255, 255, 255};
    if (prefs != nullptr && prefs->colorGroup != nullptr) background = prefs->colorGroup->GetBackground();
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    {
        OffscreenRender render(view, w, h);
        host::Port* port = render.Target();
        if (port == nullptr) return 0;
        port->setBackColor({G2D_To16(background.red), G2D_To16(background.green), G2D_To16(background.blue)});
        port->eraseRect(port->bounds());
        // Every shown solid and surface has its facets before the scan.
        if (thelist != nullptr)
            for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
                if (el->Data() != nullptr && el->Data()->m_flags.deleted == 0) UpdateFacets(el->Data());
        const int16_t repainting = globals != nullptr ? globals->isRepainting : 0;
        if (globals != nullptr) globals->isRepainting = 0;  // the scan draws into the picture's port
        RND_ScanModel(kSmoothShading);
        if (globals != nullptr) globals->isRepainting = repainting;
        // The picture's rows run from the bottom up, the port's from the top.
        size_t i = 0;
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x, i += 4) {
                const uint32_t p = port->pixel(x, y);
                rgba[i] = static_cast<uint8_t>(p >> 16);
                rgba[i + 1] = static_cast<uint8_t>(p >> 8);
                rgba[i + 2] = static_cast<uint8_t>(p);
                rgba[i + 3] = 255;
            }
    }
    auto made = std::make_unique<PictClass>();
    if (!made->SetPixels(static_cast<long>(width), static_cast<long>(height), rgba.data())) return 0;
    *picture = made.release();
    return 1;
}

short RND2_RenderAuxView(ViewClass* view, short mode)
{
    if (view == nullptr) return 0;
    view->Repaint(mode, 1, 0, nullptr);
    return 1;
}
