// The place-picture tool and the placing of pictures from images.
#include "tools/annotation/picture_tool.h"

#include <new>
#include <vector>

#include "annotation/picture.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "input/event_input.h"
#include "tools/curves/tool_support.h"
#include "ui/file_dialog.h"

namespace {

using curvetools::prompt;
using curvetools::text;

constexpr unsigned kClickText = 642, kReadingText = 643;
constexpr const char* kUndoName = "UNDO Picture";

// Waits for a button press in the current window and ignores everything else. Returns false, with
// the outputs untouched, once another tool is chosen.
bool clickWindowPoint(short* wx, short* wy)
{
    while (NewOption == 0) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        EVT_GetMouse(&x, &y, &key, &button, 1, &window);
        // Tested again because the option can change during the wait; that click must not place a
        // picture.
        if (NewOption != 0) return false;
        if (button == 0 || curview == nullptr || globals == nullptr || window != globals->curWindowId) continue;
        *wx = x;
        *wy = y;
        return true;
    }
    return false;
}

// Gives the picture its corners for a w x h pixel frame at (x, y) and puts
// it into the document as one undoable command.
void place(PictClass* pict, short x, short y, bool insert)
{
    // A view scale of 100 gives one window pixel per picture pixel. At 50, a 400 x 300 picture
    // takes 200 x 150; fractions are cut off.
    const double f = curview != nullptr ? curview->GetScale() / 100.0 : 1.0;
    const int w = static_cast<int>(pict->width * f), h = static_cast<int>(pict->height * f);
    Pt3D c[4];
    if (curview != nullptr) {
        // Two opposite corners come first, then the other two. A click at (10, 20) with a 200 x
        // 150 frame gives (10, 20), (210, 170), (10, 170), (210, 20).
        const short win[4][2] = {{x, y},
                                 {static_cast<short>(x + w), static_cast<short>(y + h)},
                                 {x, static_cast<short>(y + h)},
                                 {static_cast<short>(x + w), y}};
        for (int i = 0; i < 4; ++i) curview->WinToMod(win[i][0], win[i][1], &c[i].x, &c[i].y, &c[i].z);
    }
    pict->AssignPts(c, 4);
    // Without insertion the picture only gets its corners; it is in no list and has no undo
    // record, and the caller holds the sole pointer.
    if (!insert) return;
    if (undo != nullptr) undo->InitList(kUndoName, 1);
    if (thelist != nullptr) thelist->Insert(pict);
    pict->Regen();
    pict->DrawAllWindows(1);
    pict->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
}

}  // namespace

// The click comes first for both kinds, so the open dialog of kind 2 appears only after the
// position is known.
void PICT_uio(short kind, FileNameSpec* spec)
{
    prompt(text(kClickText));
    short x = 0, y = 0;
    if (!clickWindowPoint(&x, &y)) return;
    // Declared at this level because spec may point to it until the function ends.
    FileNameSpec chosen;
    if (kind == 2) {
        if (!SYS_OpenFile(&chosen, 0)) return;
        spec = &chosen;
    }
    if (spec == nullptr || spec->name.empty()) return;
    prompt(text(kReadingText));
    auto* pict = new (std::nothrow) PictClass(spec->FullName().c_str(), true);
    if (pict == nullptr) return;
    // An unreadable image still yields an object. It is not yet in the document, so deleting it is
    // enough.
    if (pict->invalid || pict->pixels == nullptr) {
        delete pict;
        return;
    }
    pict->source = *spec;
    // The picture keeps its own copy of the file's name but must not hold on to the caller's
    // stream.
    pict->source.stream = nullptr;
    pict->DisplayMode(1);
    place(pict, x, y, true);
}

EntData* PICT_PlaceImage(const unsigned char* rgba, int width, int height, short x, short y, bool insert)
{
    // The limits are checked before the buffer size is worked out from width and height.
    if (rgba == nullptr || width <= 0 || height <= 0 || width > PICT_MaxSide || height > PICT_MaxSide) return nullptr;
    auto* pict = new (std::nothrow) PictClass();
    if (pict == nullptr) return nullptr;
    // Rows arrive from the top; the pixel buffer keeps the bottom row first.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    // Copies whole rows of four bytes per pixel in reverse order. With height 3, row 0 of the
    // buffer takes source row 2 and row 2 takes source row 0.
    for (int r = 0; r < height; ++r)
        std::copy(rgba + static_cast<size_t>(height - 1 - r) * width * 4,
                  rgba + static_cast<size_t>(height - r) * width * 4, rows.data() + static_cast<size_t>(r) * width * 4);
    if (!pict->SetPixels(width, height, rows.data())) {
        delete pict;
        return nullptr;
    }
    pict->RGBToPict();
    place(pict, x, y, insert);
    return pict;
}
