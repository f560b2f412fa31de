// Pictures of the ray tracer's shaders, read once before a render.
#include "render_engine/ray_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render_engine/render_engine_internal.h"
#include "render_engine/render_tiles.h"

namespace engine {

const uint8_t* Picture::pixel(double s, double t) const
{
    if (empty()) return nullptr;
    // Turns a coordinate into a column or row. With a size of 4, 0.5 gives 2, while 1.0 gives 4
    // and is held to 3 by the outer clamp. A NaN would pass the inner clamp and has no int value,
    // so what is not finite counts as 0.
    auto place = [](double c, int size) {
        if (!std::isfinite(c)) c = 0.0;
        return std::clamp(int(std::clamp(c, 0.0, 1.0) * size), 0, size - 1);
    };
    return rgb.data() + (size_t(place(t, height)) * size_t(width) + size_t(place(s, width))) * 3;
}

void warnUnreadPicture(const Shader* shader, const char* name)
{
    const std::string text = "render: the picture \"" + std::string(name) + "\" of the " +
                             shader->prototype->name + " shader cannot be read or used; it is left out";
    reportDiagnostic(kDiagnosticWarning, 1, moduleString(kExecutionModule), text.c_str());
}

Picture pictureOf(const Shader* shader)
{
    Picture out;
    Value v;
    const Image* image = nullptr;
    // Owned here and destroyed before returning; image may point at this same object or at one the
    // shader refers to, which is left alone.
    Image* read = nullptr;
    if (shaderGetArg(shader, "image", v) == kOk && v.type == kPointer && v.pointer != nullptr &&
        imageIsLive(static_cast<const Image*>(v.pointer)))
        image = static_cast<const Image*>(v.pointer);
    if (image != nullptr && !image->held() && !image->source.empty()) {
        // A picture whose pixels were let go is read from its file again,
        // leaving the picture itself as it is.
        const std::string source = image->source;
        read = imageRead(source.c_str());
        image = read;
        // A failed read leaves image null, so the result stays empty; the file name argument is
        // not tried in its place.
        if (read == nullptr) warnUnreadPicture(shader, source.c_str());
    } else if (image == nullptr && shaderGetArg(shader, "file name", v) == kOk && v.type == kString &&
               v.text != nullptr && *v.text != '\0') {
        read = imageRead(v.text);
        image = read;
        if (read == nullptr) warnUnreadPicture(shader, v.text);
    }
    if (image != nullptr) {
        out.rgb = imageRgbRows(image);
        // The size is set only when there are three bytes for each pixel, which keeps the offsets
        // made in pixel inside rgb; otherwise width and height stay 0 and empty holds.
        if (out.rgb.size() == size_t(image->width) * size_t(image->height) * 3) {
            out.width = image->width;
            out.height = image->height;
            out.grey = imageBitsPerPixel(image) == 8;
        } else {
            out.rgb.clear();
        }
    }
    if (read != nullptr) imageDestroy(read);
    return out;
}

} // namespace engine
