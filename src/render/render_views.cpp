// The render world's pictures of drawing views, in their least form: the
// picture has the size asked for and the view's background colour.
#include "render/render_views.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "annotation/picture.h"
#include "base/prefs.h"
#include "display/view.h"

namespace {

// The largest picture side the pictures take.
constexpr unsigned kLargestSide = 16384;

}  // namespace

short RND2_RenderAuxViewToImage(ViewClass* view, unsigned width, unsigned height, PictClass** picture)
{
    if (picture == nullptr) return 0;
    *picture = nullptr;
    if (view == nullptr || width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return 0;
    RGB8 background{255, 255, 255};
    if (prefs != nullptr && prefs->colorGroup != nullptr) background = prefs->colorGroup->GetBackground();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = background.red;
        rgba[i + 1] = background.green;
        rgba[i + 2] = background.blue;
        rgba[i + 3] = 255;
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
