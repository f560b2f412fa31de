// How palettes draw: the whole window, one item in its normal or selected
// look, the sub-palette mark, the skin pictures of tool buttons, and the two
// bevelled-button painters that the prompt line, the status window and the
// dialog controls use as well.
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "display/render_options.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/tooltips.h"
#include "ui/skin_cache.h"

namespace {

constexpr RGB8 kBlack{0, 0, 0};
constexpr RGB8 kWhite{255, 255, 255};
constexpr RGB8 kMidGrey{128, 128, 128};
constexpr RGB8 kLightGrey{192, 192, 192};
constexpr RGB8 kTextBackground{217, 217, 243};
constexpr RGB8 kSkinnedBackground{117, 117, 143};
constexpr RGB8 kMarkGrey{64, 64, 64};
constexpr RGB8 kFace{216, 216, 242};

// Skin kinds of palette items and of the text palette's background.
constexpr SKIN_TYPE kRowNormal = 0, kColumnNormal = 1, kRowPressed = 3, kColumnPressed = 4;
constexpr SKIN_TYPE kTextBackgroundSkin = 7;
// Texts after a toggle item's text, for on and off.
constexpr unsigned kOnString = 1613;
constexpr unsigned kOffString = 1614;
// Button styles: the pressed ones, and those with a mark.
constexpr short kPressedStyle = 10, kPressedSubStyle = 11, kPressedPlainStyle = 15;
constexpr short kSubStyle = 1, kDropDownStyle = 2, kLeftArrowStyle = 3, kRightArrowStyle = 4;

// Button flags of POPUP_DrawButtonEx.
constexpr uint32_t kFlat = 0x0001, kThin = 0x0002, kPressed = 0x0008, kLightFace = 0x0020, kDarkFace = 0x0040,
                   kBlackFrame = 0x0100, kRightMark = 0x0200, kLeftMark = 0x0400, kDownMark = 0x0800,
                   kSmallMarks = 0x2000, kNoLines = 0x4000;

// Hands drawing back to the window that was current before a palette drew in its own. The
// palettes' whole-window and selection painters end with it, otherwise later drawing meant for the
// current view would land in the palette window.
void currentDrawingPort()
{
    if (globals != nullptr)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

// Sets the drawing colour as a side effect, so callers that go on with text or outlines set their
// own colour again afterwards.
void paint(RGB8 colour, short left, short top, short right, short bottom)
{
    G2D_setRGBcolor(colour);
    G2D_rect(2, left, top, right, bottom, 0);
}

void line(RGB8 colour, short x1, short y1, short x2, short y2)
{
    G2D_setRGBcolor(colour);
    G2D_line2d(x1, y1, x2, y2);
}

// Without render options a depth of 32 is assumed, so the colour looks are used. A depth below 2
// makes the picture and button palettes mark the selected item with a plain rectangle instead of a
// pressed button.
short screenDepth() { return RenderOptions != nullptr ? RenderOptions->pixelDepth : 32; }

// Buttons are drawn also while other drawing is suppressed.
class RepaintFlagCleared {
public:
    // Saves the flag and clears it for the lifetime of the object; the destructor puts it back on
    // each way out of the painter, early returns included. Does nothing while globals does not
    // exist yet.
    RepaintFlagCleared() : m_saved(globals != nullptr ? globals->isRepainting : 0)
    {
        if (globals != nullptr)
            globals->isRepainting = 0;
    }
    ~RepaintFlagCleared()
    {
        if (globals != nullptr)
            globals->isRepainting = m_saved;
    }
    // Not copyable, because a second copy would restore the saved flag a second time, possibly
    // after someone else had changed it.
    RepaintFlagCleared(const RepaintFlagCleared&) = delete;
    RepaintFlagCleared& operator=(const RepaintFlagCleared&) = delete;

private:
    int16_t m_saved;
};

// Gives an empty string while the string table is not there, so an item then shows just its own
// text.
std::string stringOf(unsigned id)
{
    if (SS == nullptr)
        return {};
    // The text is copied before Release, so the result does not depend on the table's entry
    // staying loaded.
    std::string text = SS->Str(id);
    SS->Release(id);
    return text;
}

// The text a text palette shows for an item: its own, then the toggle state
// or the value.
std::string itemText(const PopUpClass& p, short item)
{
    // The caller must pass an item in the range 0 to numopt - 1, as the vectors are indexed
    // without a check.
    std::string text = p.DispStr[item];
    const short type = p.PType[item];
    const double value = p.Value[item];
    if (type == kToggleItemType) {
        // The comparison is exact: a toggle holding a value other than 1.0 or 0.0 gets no state
        // text.
        if (value == 1.0)
            text += stringOf(kOnString);
        else if (value == 0.0)
            text += stringOf(kOffString);
    } else if (type == kValueItemType || type == -kValueItemType) {
        char number[32];
        // Pads to at least seven characters so that values of similar size line up: 2.5 becomes
        // two spaces and 2.500. Larger numbers take more room, and snprintf cuts the text off at
        // the buffer's end.
        std::snprintf(number, sizeof number, "%7.3f", value);
        text += number;
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------- the whole window

void PopUpClass::display(short showMode, short x, short y)
{
    const short w = GetWidth(), h = GetHeight();
    if (x != -1) {
        SYS_movewindow(WinId, x, y, 0);
        PosX = x;
        PosY = y;
    }
    WINDOW_SetCurrentWindow(WinId, showMode < 0 ? 0 : showMode);
    G2D_WinClip(0, 0, w, h);
    // The text, skinned and toggle kinds paint their own background in the switch below, so
    // BackColor has no effect on them.
    if (kind != POPUP_STRS && kind != POPUP_SKINNED && kind != POPUP_TOGGLES) {
        paint(BackColor, 0, 0, w, static_cast<short>(h * numopt));
        G2D_pendrawmode(1, 1, 1);
        G2D_setRGBcolor(kBlack);
    }
    switch (kind) {
    case POPUP_STRS: {
        G2D_setRGBcolor(kTextBackground);
        // In a text palette the tear-away id of item 0 serves as the picture number of the
        // background, with -1 for a plain colour. The test of numopt keeps an empty palette from
        // reading item 0.
        const short background = numopt > 0 ? TearAwayId[0] : -1;
        if (background == -1)
            G2D_rect(2, 0, 0, w, h, 0);
        else
            G2D_drawpicture(1, 0, 0, w, h, background, false);
        for (short i = 0; i < numopt; ++i)
            DrawOneItem(0, i);
        break;
    }
    case POPUP_SKINNED:
    case POPUP_TOGGLES: {
        const RGB8 background = SKIN_IsSkinEnabled(kSkinToolbarColourQuery) ? SKIN_ToolBarColour() : kSkinnedBackground;
        paint(background, 0, 0, w, static_cast<short>(h * numopt));
        G2D_setRGBcolor(kBlack);
        for (short i = 0; i < numopt; ++i)
            DrawOneItem(0, i);
        break;
    }
    case POPUP_PICTS:
    case POPUP_BUTTONS:
    case POPUP_INVERTED: {
        short next = 0;
        // The two loops merely limit the count to the smaller of cells and items: a grid of 3
        // columns and 2 rows with 5 items draws items 0 to 4. Where an item lands is decided by
        // GetItemPos, not by col and row.
        for (short col = 0; col < GetNumCols(); ++col)
            for (short row = 0; row < GetNumRows() && next < numopt; ++row)
                DrawOneItem(0, next++);
        break;
    }
    case POPUP_CUSTOM:
        break;
    }
    // The owner's callback comes last so that it draws over the finished items, and before the
    // drawing port is handed back. For POPUP_CUSTOM it supplies all the content of the cells.
    if (DisplayCB != nullptr)
        DisplayCB(this);
    currentDrawingPort();
}

// ---------------------------------------------------------------- one item

void PopUpClass::DrawOneItem(unsigned char selected, short item)
{
    if (item < 0 || item >= numopt)
        return;
    // Must come before the first look into the skin cache, since the first call empties that
    // cache.
    SKIN_InitialResetDB();
    WINDOW_SetCurrentWindow(WinId, 0);
    SYS_SetFont(gPromptFont, 10, 0);
    G2D_pendrawmode(1, 1, 1);
    G2D_setRGBcolor(kBlack);
    short x = 0, y = 0;
    GetItemPos(item, x, y);

    // A parent item shows the current tool of its sub-palette.
    short p = PType[item];
    // The item's own picture stays in p when the child is not registered or has no valid current
    // item. With a child whose CurSel is 2, p becomes the child's PType[2], so the parent's cell
    // changes with the tool last chosen there. The toggle kind below does not use p and keeps its
    // own picture.
    if (TearAwayId[item] != -1) {
        PopUpClass* child = nullptr;
        if (POPUP_GetPopup(ChildId[item], &child) != 0 && child->CurSel >= 0 && child->CurSel < child->numopt)
            p = child->PType[child->CurSel];
    }

    switch (kind) {
    case POPUP_SKINNED: {
        // A nonzero value keeps the button down even when the item is not selected.
        const bool pressed = selected != 0 || Value[item] != 0.0;
        x = static_cast<short>(x + 2);
        y = static_cast<short>(y + 2);
        // The skin follows the layout: 8 columns by 1 row takes the row skins, while a square
        // grid, 1 by 1 included, counts as a column.
        const SKIN_TYPE skin = GetNumCols() > GetNumRows() ? (pressed ? kRowPressed : kRowNormal)
                                                           : (pressed ? kColumnPressed : kColumnNormal);
        const bool skinned = SKIN_IsSkinEnabled(skin);
        // Skin pictures are made the first time they are needed, one for each picture and skin
        // kind, and reused after that.
        if (skinned && !G2D_IsPictureSkinCreated(p, skin)) {
            CreateSkinPicture(p, skin, skin, pressed ? 2 : 1, bw + 1, bh + 1, ToolType);
            // Chooses the palette's window again, so that the drawing below lands here whatever
            // window making the picture left current.
            WINDOW_SetCurrentWindow(WinId, 0);
        }
        const short right = static_cast<short>(x + bw), bottom = static_cast<short>(y + bh);
        // When skins are off or the skinned picture cannot be drawn, the plain picture is used.
        // Its pressed look is a separate picture 12000 higher, so 310 is replaced by 12310.
        if (!skinned || !G2D_drawpictureSkin(x, y, right, bottom, p, skin))
            G2D_drawpicture(1, x, y, right, bottom, pressed ? p + kPressedPictureOffset : p, false);
        if (TearAwayId[item] >= 0)
            DrawTearAway(static_cast<short>(x - 1), static_cast<short>(x - 1 + bw), static_cast<short>(y - 1 + bh),
                         kMarkGrey);
        break;
    }
    case POPUP_TOGGLES: {
        const short picture = Value[item] != 0.0 ? static_cast<short>(PType[item] + kPressedPictureOffset) : PType[item];
        G2D_drawpicture(1, x, y, static_cast<short>(x + bw), static_cast<short>(y + bh), picture, false);
        if (TearAwayId[item] >= 0)
            DrawTearAway(x, static_cast<short>(x + bw), static_cast<short>(y + bh), kMarkGrey);
        break;
    }
    case POPUP_PICTS:
    case POPUP_INVERTED: {
        const short right = static_cast<short>(x + bw), bottom = static_cast<short>(y + bh);
        G2D_rect(1, x, y, right, bottom, 0);
        // Picture number 1 stands for no picture: the cell is cleared and still gets its frame.
        if (p != kNoPicture)
            G2D_drawpicture(1, x, y, right, bottom, p, false);
        G2D_setRGBcolor(kBlack);
        G2D_box(x, y, static_cast<short>(right - 1), static_cast<short>(bottom - 1));
        if (TearAwayId[item] >= 0)
            DrawTearAway(x, right, bottom, kBlack);
        if (selected != 0) {
            if (kind == POPUP_INVERTED) {
                G2D_pendrawmode(1, 3, 1);
                G2D_setRGBcolor(kBlack);
                G2D_box(x, y, static_cast<short>(right - 1), static_cast<short>(bottom - 1));
                // Puts the pen mode back to the normal one, so that the drawing that follows is
                // not affected by the highlight's mode.
                G2D_pendrawmode(1, 1, 1);
            } else if (screenDepth() >= 2) {
                POPUP_DrawButton(x, y, right, bottom, kPressedStyle);
            } else {
                G2D_rect(3, x, y, right, bottom, 0);
            }
        }
        break;
    }
    case POPUP_BUTTONS: {
        const short right = static_cast<short>(x + bw), bottom = static_cast<short>(y + bh);
        // With a sub-palette the button style carries the small triangle itself, so this kind does
        // not call DrawTearAway.
        const bool sub = TearAwayId[item] != -1;
        G2D_rect(1, x, y, right, bottom, 0);
        G2D_drawpicture(1, x, y, right, bottom, p, false);
        if (selected == 0)
            SYS_DrawButton(x, y, right, bottom, sub ? kSubStyle : 0);
        else if (screenDepth() < 2)
            G2D_rect(3, x, y, right, bottom, 0);
        else
            SYS_DrawButton(x, y, right, bottom, sub ? kPressedSubStyle : kPressedStyle);
        break;
    }
    case POPUP_STRS: {
        const short rows = GetNumRows();
        const short right = static_cast<short>(x + bw);
        const short background = TearAwayId[0];
        // The skinned background is one picture behind all the lines, so drawing a single item
        // repaints the whole background and then the text of all items. This also wipes an earlier
        // highlight on another line; just the item passed in can be marked again below.
        if (SKIN_IsSkinEnabled(kTextBackgroundSkin)) {
            if (!G2D_IsPictureSkinCreated(background, kTextBackgroundSkin)) {
                CreateSkinPicture(background, kTextBackgroundSkin, kTextBackgroundSkin, 3, -1, -1, ToolType);
                WINDOW_SetCurrentWindow(WinId, 0);
            }
            // One row more than the items take, to fill the margin under the last line: 5 rows of
            // height 16 give 96.
            const short bottom = static_cast<short>(bh * (rows + 1));
            if (!G2D_drawpictureSkin(x, 0, right, bottom, background, kTextBackgroundSkin))
                paint(kTextBackground, x, 0, right, bottom);
            G2D_setRGBcolor(kBlack);
            for (short r = 0; r < numopt; ++r) {
                short rx = 0, ry = 0;
                GetItemPos(r, rx, ry);
                G2D_writes(7, static_cast<short>(ry + bh - 2), itemText(*this, r).c_str());
            }
        } else {
            // Without a skin just this line is repainted. The last row extends its background down
            // to the window's lower margin, while the others reach 4 pixels past their cell, which
            // covers the highlight's lower edge at y + bh + 3.
            const short bottom = item == rows - 1 ? static_cast<short>(bh * (rows + 1)) : static_cast<short>(y + bh + 4);
            paint(kTextBackground, x, y, right, bottom);
            G2D_setRGBcolor(kBlack);
            G2D_writes(7, static_cast<short>(y + bh - 2), itemText(*this, item).c_str());
        }
        if (selected != 0)
            G2D_rect(3, static_cast<short>(x + 2), static_cast<short>(y + 2), static_cast<short>(right - 2),
                     static_cast<short>(y + bh + 3), 0);
        break;
    }
    case POPUP_CUSTOM:
        break;
    }
}

// For what 1 or 2 the whole palette is repainted in place; for 3 one item is drawn, selected when
// on is nonzero. Other values draw nothing but can still set Highlighted.
void PopUpClass::SelectDisplay(short what, short on, short item)
{
    WINDOW_SetCurrentWindow(WinId, 0);
    if (what == 1 || what == 2) {
        display(-1, -1, -1);
    } else if (what == 3) {
        // An item out of range, such as a CurSel of -1 passed for a child below, leaves
        // Highlighted unchanged but still hands the drawing port back.
        if (item < 0 || item >= numopt) {
            currentDrawingPort();
            return;
        }
        DrawOneItem(static_cast<unsigned char>(on != 0), item);
        // Highlighting a parent item also highlights the current item of its visible sub-palette,
        // and so on down the hierarchy. The test against this stops a palette that names itself
        // from calling itself forever.
        if (on == 1 && TearAwayId[item] >= 0) {
            PopUpClass* child = nullptr;
            if (POPUP_GetPopup(TearAwayId[item], &child) != 0 && child != this && child->Visible)
                child->SelectDisplay(3, 1, child->CurSel);
        }
    }
    // Is set here but not cleared: drawing an item with on = 0 leaves the palette marked as
    // highlighted.
    if (on != 0)
        Highlighted = true;
    currentDrawingPort();
}

// ---------------------------------------------------------------- marks and buttons

void DrawTearAway(short left, short right, short bottom, const RGB8& colour)
{
    G2D_pendrawmode(1, 1, 1);
    // The mark grows with the cell, at 13 percent of its width cut to whole pixels. For a cell
    // from 0 to 32 with bottom 32, f is 4, the tip is at (30, 26) and the other corners at (26,
    // 22) and (26, 30). Below a width of 8, f is 0 and the triangle shrinks to a point.
    const short f = static_cast<short>((right - left) * 0.13);
    const short tipX = static_cast<short>(right - f / 2);
    const short tipY = static_cast<short>(bottom - 1.3 * f);
    G2D_DrawTriangle(colour, tipX, tipY, static_cast<short>(tipX - f), static_cast<short>(tipY - f),
                     static_cast<short>(tipX - f), static_cast<short>(tipY + f));
}

void POPUP_DrawButton(short left, short top, short right, short bottom, short style)
{
    RepaintFlagCleared drawAlways;
    // Corners may come in either order here; POPUP_DrawButtonEx draws nothing for a reversed
    // rectangle instead.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    G2D_pendrawmode(1, 1, 1);
    const bool pressed = style == kPressedStyle || style == kPressedSubStyle || style == kPressedPlainStyle;
    paint(pressed ? kMidGrey : kLightGrey, left, top, static_cast<short>(right - 1), bottom);
    G2D_setRGBcolor(kBlack);
    G2D_rect(5, left, top, right, bottom, 0);
    // On a pressed button this is the same grey as the face and as the lower and right edges, so
    // the bevel disappears and the button looks sunken.
    const RGB8 light = pressed ? kMidGrey : kWhite;
    line(light, static_cast<short>(left + 1), static_cast<short>(top + 1), static_cast<short>(left + 1),
         static_cast<short>(bottom - 2));
    line(light, static_cast<short>(left + 1), static_cast<short>(top + 1), static_cast<short>(right - 2),
         static_cast<short>(top + 1));
    line(kMidGrey, static_cast<short>(left + 2), static_cast<short>(bottom - 2), static_cast<short>(right - 2),
         static_cast<short>(bottom - 2));
    line(kMidGrey, static_cast<short>(right - 2), static_cast<short>(top + 2), static_cast<short>(right - 2),
         static_cast<short>(bottom - 2));
    const auto s = [](int v) { return static_cast<short>(v); };
    switch (style) {
    case kSubStyle:
    case kPressedSubStyle:
        // Small triangle pointing right in the lower right corner: with right and bottom at 32 its
        // corners are (25, 25), (29, 27) and (25, 29).
        G2D_DrawTriangle(style == kPressedSubStyle ? kBlack : RGB8{90, 90, 90}, s(right - 7), s(bottom - 7),
                         s(right - 3), s(bottom - 5), s(right - 7), s(bottom - 3));
        break;
    case kDropDownStyle:
        G2D_DrawTriangle({90, 90, 90}, s(right - 9), s(bottom - 7), s(right - 4), s(bottom - 7), s(right - 6),
                         s(bottom - 3));
        break;
    case kLeftArrowStyle:
        G2D_DrawTriangle({60, 60, 60}, s(left + 4), s((top + bottom) / 2), s(right - 4), s(top + 4), s(right - 4),
                         s(bottom - 4));
        break;
    case kRightArrowStyle:
        G2D_DrawTriangle({60, 60, 60}, s(left + 4), s(top + 4), s(right - 4), s((top + bottom) / 2), s(left + 4),
                         s(bottom - 4));
        break;
    default:
        break;
    }
}

// Works from the outside in: frame, bevel rings, face, then the mark, with each of the first two
// moving the edges inwards for the next. A reversed rectangle draws nothing.
void POPUP_DrawButtonEx(const qozRect& rect, uint32_t flags)
{
    if (rect.right < rect.left || rect.bottom < rect.top)
        return;
    RepaintFlagCleared drawAlways;
    G2D_pendrawmode(1, 1, 1);
    short left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const auto shrink = [&] {
        ++left;
        ++top;
        --right;
        --bottom;
    };
    const bool lines = (flags & kNoLines) == 0;
    if (flags & kBlackFrame) {
        if (lines) {
            G2D_setRGBcolor(kBlack);
            G2D_box(left, top, right, bottom);
        }
        // Moves inwards even when kNoLines left the frame out, so face and mark keep the same
        // place with and without lines.
        shrink();
    }
    // The first grey goes to the left and top edges, the second to the right and bottom ones. The
    // second is drawn later and therefore owns the two corners they share. Calling with a light
    // first value looks raised, with a dark one pressed.
    const auto ring = [&](uint8_t first, uint8_t second) {
        if (lines) {
            G2D_setRGBcolor({first, first, first});
            G2D_line2d(left, top, left, bottom);
            G2D_line2d(left, top, right, top);
            G2D_setRGBcolor({second, second, second});
            G2D_line2d(right, bottom, right, top);
            G2D_line2d(right, bottom, left, bottom);
        }
        shrink();
    };
    const bool pressed = (flags & kPressed) != 0;
    // kFlat wins over kThin and kPressed: no ring is drawn and the edges do not move, so the face
    // reaches out to the frame.
    if (flags & kFlat) {
    } else if (flags & kThin) {
        pressed ? ring(100, 200) : ring(200, 100);
    } else if (pressed) {
        ring(64, 200);
        ring(100, 164);
    } else {
        // The normal raised button has two rings. With a black frame, a rectangle from 0 to 40 by
        // 0 to 20 is left with a face from 3 to 37 by 3 to 17.
        ring(200, 64);
        ring(164, 100);
    }
    // The dark face wins when both face flags are set.
    const RGB8 face = (flags & kDarkFace) ? kMidGrey : (flags & kLightFace) ? kLightGrey : kFace;
    paint(face, left, top, static_cast<short>(right + 1), static_cast<short>(bottom + 1));
    const auto s = [](int v) { return static_cast<short>(v); };
    // At most one mark is drawn, with down before left before right when several flags are set.
    if (flags & kDownMark) {
        if (flags & kSmallMarks)
            G2D_DrawTriangle({90, 90, 90}, s(right - 9), s(bottom - 7), s(right - 4), s(bottom - 7), s(right - 6),
                             s(bottom - 3));
    } else if (flags & kLeftMark) {
        if ((flags & kSmallMarks) == 0)
            G2D_DrawTriangle({60, 60, 60}, s(left + 4), s((top + bottom) / 2), s(right - 4), s(top + 4), s(right - 4),
                             s(bottom - 4));
    } else if (flags & kRightMark) {
        if (flags & kSmallMarks)
            G2D_DrawTriangle(pressed ? kBlack : RGB8{90, 90, 90}, s(right - 7), s(bottom - 7), s(right - 3),
                             s(bottom - 5), s(right - 7), s(bottom - 3));
        else
            G2D_DrawTriangle({60, 60, 60}, s(left + 4), s(top + 4), s(right - 4), s((top + bottom) / 2), s(left + 4),
                             s(bottom - 4));
    }
}

void POPUP_DrawButtonEx(short left, short top, short right, short bottom, uint32_t flags)
{
    qozRect rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    POPUP_DrawButtonEx(rect, flags);
}

// ---------------------------------------------------------------- skins

bool CreateSkinPicture(long pictId, long cacheKind, short skinKind, long state, int width, int height,
                       PopUpClass::EToolType tool)
{
    // The colour coefficients are chosen by writing them into triple 0 of these parameters, which
    // are then passed on to the picture's creation.
    SkinParameters parameters = SKIN_GetSkinTypeParameters(skinKind);
    int triple = 0;
    switch (tool) {
    case PopUpClass::SurfaceTools: triple = 1; break;
    case PopUpClass::SolidTools: triple = 2; break;
    case PopUpClass::LightTools: triple = 3; break;
    default: triple = 0; break;
    }
    const double* chosen = parameters.foreground[triple];
    // Skin kinds above 2, the pressed ones among them, use triple 0 for all tools. So does a tool
    // whose triple has a negative coefficient, which marks it as not given.
    if (skinKind > 2 || chosen[0] < 0 || chosen[1] < 0 || chosen[2] < 0)
        chosen = parameters.foreground[0];
    // Copied out first, as chosen may point to triple 0 itself, which the loop then writes.
    const double use[3] = {chosen[0], chosen[1], chosen[2]};
    for (int i = 0; i < 3; ++i)
        parameters.foreground[0][i] = use[i];
    const bool flag = (skinKind == 3 || skinKind == 4 || skinKind == 5) && SKIN_ToolBarOption();
    return G2D_createSkinPict(pictId, cacheKind, parameters, state, flag, width, height);
}

// Runs its work once per process, on the first item drawn, whichever palette that item belongs to.
void SKIN_InitialResetDB()
{
    static bool init = false;
    if (init)
        return;
    // Set before the work starts, so a call arriving while the pictures are being made returns at
    // once instead of emptying the cache again.
    init = true;
    G2D_RemoveAllPictureSkins();
    SKIN_LoadNormalSkinToolbars();
}

void SKIN_LoadNormalSkinToolbars()
{
    // With the row skin off nothing is prepared. SKIN_InitialResetDB does not come back to it, and
    // pictures are then made one by one when drawn.
    if (!SKIN_IsSkinEnabled(kRowNormal))
        return;
    for (PopUpClass* p : _poparray) {
        // Just the palettes in row windows are prepared, and in their normal look; the pressed and
        // column pictures wait until DrawOneItem needs them.
        if (p == nullptr || p->WinKind != kRowPaletteKind)
            continue;
        // The size of bw + 1 by bh + 1 has to match the one DrawOneItem asks for, because a
        // picture found in the cache is used as it is. Items without a positive picture number are
        // skipped.
        for (short i = 0; i < p->numopt; ++i)
            if (p->PType[i] > 0 && !G2D_IsPictureSkinCreated(p->PType[i], kRowNormal))
                CreateSkinPicture(p->PType[i], kRowNormal, kRowNormal, 1, p->bw + 1, p->bh + 1, p->ToolType);
    }
}
