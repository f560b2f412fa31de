// The render world's pictures of drawing views: a view's content drawn into
// a picture of a given pixel size. Until the renderer itself is here, the
// picture is the view's content shaded off screen in shaded mode 3 (smooth
// shading, without materials, lights of the display) on its background.
#pragma once

class ViewClass;
class PictClass;

// A new picture (the caller's) of `width` x `height` pixels of what the
// view shows of the document list: 1 made, 0 for an empty size or a size
// the pictures refuse (*picture then null).
short RND2_RenderAuxViewToImage(ViewClass* view, unsigned width, unsigned height, PictClass** picture);
// Draws the view's content shaded into its window; 1 drawn.
short RND2_RenderAuxView(ViewClass* view, short mode);
