// The photorenderer's image of a picture or of a rendered view.
#pragma once

namespace engine {
struct Image;
}
class EntData;

// The library image of a picture entity. Pictures do not hand their pixels
// to the renderer yet: the image is none, and a textured rectangle shows
// its material's own colour.
class qozRenderImage {
public:
    explicit qozRenderImage(const EntData*) {}
    engine::Image* GetImage() const { return nullptr; }
};
