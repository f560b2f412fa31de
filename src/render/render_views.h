// The render world's pictures of drawing views: a view's objects rendered
// in a world of their own under neutral materials and a plain light
// background, a picture for the screen or an image for printing.
#pragma once

class ViewClass;
class PictClass;
class qozRenderImage;

// What a drawing view asks of its render: its render kind, its id and
// whether the render is for printing.
struct RND2_AuxViewRender {
    short renderKind = 0;
    short viewId = 0;
    short printing = 0;
};

// The largest print image, in pixels: a larger one is rendered at a size
// scaled down to it, with a message, instead of asking for memory the
// machine may not have.
inline constexpr double RND2_PrintPixelBudget = 48.0 * 1024 * 1024;

// The screen picture's window size before the resolution scaling: the
// longer side at most 1000 pixels, the shorter scaled with it.
void RND2_CapAuxViewWindow(unsigned& width, unsigned& height);

// The print image's size within the budget: unchanged (0) or scaled down
// keeping its proportions (1).
short RND2_CapPrintImage(unsigned& width, unsigned& height);

// Renders the objects of the document list (the drawing view's members,
// set by the caller; `curview` is the view's own view) as the view shows
// them, at `width` x `height` pixels, in a render world of its own: the
// main world is not touched. For the screen, `*picture` becomes a new
// picture (the caller's); for printing, `*image` a new render image (the
// caller's). 1 rendered, 0 when nothing was made (the out-parameters then
// null).
short RND2_RenderAuxViewToImage(ViewClass* view, unsigned width, unsigned height, const RND2_AuxViewRender& how,
                                PictClass** picture, qozRenderImage** image);

// Draws a print image stretched into the view's window rectangle of the
// current port; 1 drawn, 0 without a view or an image.
short RND2_RenderAuxView(const ViewClass* view, const qozRenderImage* image);
