// The text tool loop, its palette and its four placement tools, the box
// rubber band and the angle field.
#include "tools/annotation/text_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "platform/edit_boxes.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "tools/annotation/picture_tool.h"
#include "tools/annotation/sound_tool.h"
#include "tools/annotation/text_entry.h"
#include "tools/annotation/text_menus.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"

// Runs the text tool: TEXT_uio reads the palette's item and starts its placement tool, which
// repeats until NewOption is set by another choice. A tool takes its points, lets the user type in
// place at the matching window position, then builds a text in the current style, inserts it in
// the list, draws it and records it for undo. The horizontal and box tools lend the current style
// a view-dependent height while typing and put the old one back. gAngle is shared by the at-angle
// tool and the angle field of the entry bar, whose callback also turns the text last placed.
PopUpClass* text_popup = nullptr;
double gAngle = 0;

namespace {

using curvetools::prompt;
using curvetools::text;

constexpr unsigned kPaletteName = 715;
// TEXT_uio uses the position in this table as the index into kToolOfItem, so both must keep the
// same order. Picture, at position 4, becomes TEXT_ItemPicture, which is 6.
constexpr curvetools::PaletteItem kItems[] = {
    {300, 716, 717, "Horizontal"},
    {301, 718, 719, "Along Curve"},
    {302, 720, 721, "At Angle"},
    {323, 5213, 5214, "Box"},
    {-151, 6468, 6469, "Picture"},
};
// The tool of each palette item: the picture item after the box runs the
// place-picture tool.
constexpr short kToolOfItem[] = {TEXT_ItemHorizontal, TEXT_ItemAlongCurve, TEXT_ItemAtAngle, TEXT_ItemBox,
                                 TEXT_ItemPicture};
constexpr unsigned kPlaceText = 705, kTypeText = 706, kUndoText = 707, kPickCurve = 708, kUndoAngle = 709;
constexpr unsigned kAngleLabel = 623, kPlaceAtAngle = 3113, kTypeAtAngle = 3114, kTypeAlongCurve = 3115;
constexpr unsigned kCurveStretch = 4454;
constexpr const char* kBoxPrompt = "Text Box: Press and drag opposite corners of text bounding box";
// The text cursor's slot.
constexpr unsigned char kTextCursor = 10;
// The creation record of texts typed at their final size.
constexpr UndoFlagType kTypedTextFlag = 18;
constexpr short kLinkTextCurve = 9;

// A reference to the shared style, not a copy: a tool that changes the height for typing has to
// put it back.
TextData& style() { return globals->textDefaults; }

// The current text style's height for the current drawing view: divided by
// its scale, so that the typed text shows at the size it will have.
double viewHeight() { return style().height / ENTU_CalcBaseScale(ENT_State().activeAuxView); }

void record(TextClass* t, UndoFlagType flag)
{
    if (undo == nullptr) return;
    // Each new text gets an undo command of its own, whose undoing removes the text.
    undo->InitList(text(kUndoText).c_str(), 1);
    t->Undo(UNDO_REMOVE, flag);
    undo->CloseList();
}

// A new text in the current style, its outline-drawing bit set for an
// outline font.
TextClass* newText()
{
    auto* t = new (std::nothrow) TextClass();
    // Without memory nothing has been inserted yet, and the callers go on to the next round.
    if (t == nullptr) return nullptr;
    if (t->IsTrueType()) t->SetHorizontal(0);
    return t;
}

void insert(TextClass* t)
{
    if (thelist != nullptr) thelist->Insert(t);
}

// The typed string erased again (the text is drawn in its own right).
void eraseTyped(short x, short y, const char* s)
{
    if (s[0] == 0) return;
    // Writes the same string at the same place in the background colour, so font, size and style
    // must still be those it was typed in.
    SYS_SetFont(style().font, style().size, style().style);
    G2D_setRGBcolor(PREFS_Background());
    G2D_writes(x, y, s);
}

// Runs the entry at (x, y) with the text cursor shown.
short typeAt(short x, short y, char* buffer)
{
    EVT_SetCursor(1, kTextCursor, -1);
    // Mode 4 draws in the current text style, which the caller has to set up first; the last
    // argument lets Return and Enter end the line.
    const short key = G2D_getstring(x, y, 4, buffer, 1);
    EVT_SetCursor(2, 0, -1);
    return key;
}

// Each round has three stages: pick a curve, give two points, type the string. A stage that fails
// drops through to the deselection at the end, and the round starts afresh.
void alongCurve()
{
    SelectStruct mask = LastSelect;
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    while (NewOption == 0) {
        prompt(text(kPickCurve));
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || NewOption != 0) continue;
        qozList picked;
        ENTSel_MakeQList(nullptr, 1, &picked);
        // The first picked entity is the one used; a pick that is no curve is passed over.
        EntData* curve = picked.Count() > 0 ? static_cast<EntData*>(picked.Data(0)) : nullptr;
        if (curve != nullptr && curvetools::isCurve(curve) && curview != nullptr) {
            prompt(text(kCurveStretch));
            EVT_DAClass da(2, 2);
            da.GetModelPoints(1);
            if (NewOption == 0 && da.numPts >= 2) {
                prompt(text(kTypeAlongCurve));
                Pt3D start;
                // The string is typed on a straight line from the curve's start, at parameter 0;
                // the finished text is then placed along the curve.
                curve->CalcOnePoint(0, 0.0, &start, nullptr);
                short wx = 0, wy = 0;
                curview->ModToWin(start, &wx, &wy);
                TEXT_GetSize(style());
                char typed[TEXT_EntryBytes] = {};
                const short key = typeAt(wx, wy, typed);
                eraseTyped(wx, wy, typed);
                // Escape answers 27, not 0, so what was typed before it is still placed; 0 means
                // that nothing was read.
                if (key != 0 && typed[0] != 0 && NewOption == 0) {
                    if (TextClass* t = newText()) {
                        t->SetKind(TEXT_KindCurve);
                        insert(t);
                        LINK_AddPCLink(curve, t, kLinkTextCurve, 0, 1);
                        // The curve's start comes first, then the two points given by the user.
                        const Pt3D pts[3] = {start, da.GetPts(0), da.GetPts(1)};
                        t->AssignPts(pts, 3);
                        t->SetText(typed);
                        t->CalcDisplayPts(0, 0);
                        t->Draw(1);
                        record(t, 0);
                        QBAR_Hilite(t);
                    }
                }
            }
        }
        // Runs after a failed stage as well, so the next pick does not begin with the old curve
        // selected.
        if (gSelect != nullptr) gSelect->DeSelect(1);
    }
}

void loadAngle()
{
    static constexpr unsigned labels[1] = {kAngleLabel};
    static constexpr unsigned char kinds[1] = {QBAR_Angle};
    // Shows gAngle in the entry bar. The field does not follow the variable by itself, so this is
    // called again after gAngle changes.
    curvetools::loadFields(1, labels, &gAngle, kinds);
}

void atAngle()
{
    loadAngle();
    // While a place is being picked, the angle field reports to text_QBChangeAngle, which stores
    // the value in gAngle for the next text.
    QBAR_Activate(text_QBChangeAngle, 1);
    while (NewOption == 0) {
        prompt(text(kPlaceAtAngle));
        long count = 1;
        Pt3D pts[2];
        short button = 0;
        EVT_GetModelPts(&count, pts, 2, 1, &button, 0, nullptr);
        if (NewOption != 0) break;
        if (count < 1 || curview == nullptr) continue;
        prompt(text(kTypeAtAngle));
        short wx = 0, wy = 0;
        curview->ModToWin(pts[0], &wx, &wy);
        TEXT_GetSize(style());
        char typed[TEXT_EntryBytes] = {};
        // The entry bar lets go of the keys while the text is typed: Return
        // ends the text, not the angle field.
        QBAR_Activate(nullptr, 1);
        // The ending key is not looked at here; whether a text is made depends on the string
        // alone.
        typeAt(wx, wy, typed);
        eraseTyped(wx, wy, typed);
        loadAngle();
        QBAR_Activate(text_QBChangeAngle, 1);
        // A string typed before another tool was chosen is still placed; the loop then ends after
        // the text is recorded.
        if (NewOption != 0 && typed[0] == 0) break;
        if (typed[0] == 0) continue;
        TextClass* t = newText();
        if (t == nullptr) continue;
        TEXT_CheckDirection(t);
        t->SetKind(TEXT_KindPlane);
        t->SetAngle(TextData::NormalAngle(static_cast<float>(gAngle)));
        insert(t);
        t->AssignPts(&pts[0], 1);
        t->SetHorizontal(0);
        t->SetText(typed);
        t->Regen();
        t->Draw(1);
        // The angle was brought to its normal form on the way in, so it is read back and the field
        // shows what the text really has.
        gAngle = t->GetAngle();
        loadAngle();
        QBAR_Hilite(t);
        record(t, 0);
        if (NewOption != 0) break;
    }
    // Both breaks and the loop condition lead here, so the callback does not stay active in the
    // next tool.
    QBAR_Activate(nullptr, 1);
}

// The box rubber band's last corner and whether one is drawn.
short gBoxX = 0, gBoxY = 0;

void frame(short x0, short y0, short x1, short y1, short mode)
{
    // Takes the corners in any order and draws one pixel outside them: (50, 80) and (20, 30) give
    // a rectangle from (19, 29) to (51, 81).
    G2D_rect(mode, static_cast<short>(std::min(x0, x1) - 1), static_cast<short>(std::min(y0, y1) - 1),
             static_cast<short>(std::max(x0, x1) + 1), static_cast<short>(std::max(y0, y1) + 1), 0);
}

} // namespace

void createtext()
{
    if (globals == nullptr) return;
    globals->SetExecuteWhenShiftHit(nullptr);
    // The key, the window position and havePoint outlive a round: they let a line ended with
    // Return be followed by the next one below it.
    short key = 0;
    short wx = 0, wy = 0;
    Pt3D at;
    bool havePoint = false;
    while (NewOption == 0) {
        prompt(text(kPlaceText));
        const double height = viewHeight();
        // An empty line ended with Return also comes through here, so it leaves a blank line. At a
        // pixel height of 12, a line at y 100 is followed by one at 112 and, if that stays empty,
        // by one at 124.
        if ((key == 13 || key == kReturnKey) && havePoint && curview != nullptr) {
            // The next line under the last one, at the same x, without a pick.
            wy = static_cast<short>(wy + TEXT_GetPixelHeight(height));
            curview->WinToMod(wx, wy, &at.x, &at.y, &at.z);
        } else {
            long count = 1;
            Pt3D pts[2];
            short button = 0;
            // Stays false until a pick succeeds, so a failed one leaves no old place to continue
            // from.
            havePoint = false;
            EVT_GetModelPts(&count, pts, 2, 1, &button, 0, nullptr);
            if (NewOption != 0) break;
            if (count < 1 || curview == nullptr) continue;
            at = pts[0];
            curview->ModToWin(at, &wx, &wy);
            havePoint = true;
        }
        // The entry draws in the shared style, so its height is replaced by the one for this view
        // while the user types.
        const float saved = style().height;
        style().height = static_cast<float>(height);
        prompt(text(kTypeText));
        TEXT_GetSize(style());
        G2D_setRGBcolor(ENT_State().linePen.GetRGB());
        char typed[TEXT_EntryBytes] = {};
        key = typeAt(wx, wy, typed);
        // Put back before the first way out of the round, so neither a break nor a continue can
        // leave the view's height in the current style.
        style().height = saved;
        TEXT_GetSize(style());
        // Key 1 is a click in another window, which may have chosen a new tool. The line typed so
        // far is still made into a text, and the loop ends after that.
        if (NewOption != 0 && key != 1) break;
        if (key == 0 || typed[0] == 0 || !havePoint) continue;
        TextClass* t = newText();
        if (t == nullptr) continue;
        // The current style has its old height again, so the text must be given the height it was
        // typed at.
        t->SetHeight(height, 1);
        // The same rule as in the Font menu command for a text without an angle.
        t->SetKind(t->IsStick() ? TEXT_KindPlane : TEXT_KindScreen);
        insert(t);
        t->AssignPts(&at, 1);
        t->SetText(typed);
        t->Regen();
        t->Draw(1);
        record(t, kTypedTextFlag);
        QBAR_Hilite(t);
        if (key == 1) break;
    }
}

short UpdateTextBox(EVT_DAClass* acquisition, Pt3D point, short force)
{
    // Without a first corner there is nothing to stretch from, unless the caller forces the
    // drawing. The result is 1 when a frame was drawn and 0 otherwise.
    if (acquisition == nullptr || curview == nullptr || (acquisition->numPts < 1 && force == 0)) return 0;
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curview->ModToWin(acquisition->GetPts(0), &x0, &y0);
    curview->ModToWin(point, &x1, &y1);
    // A box without width or height is not drawn; the previous frame stays on screen, and gBoxX
    // and gBoxY still describe it.
    if (x0 == x1 || y0 == y1) return 0;
    G2D_setRGBcolor(PREFS_Foreground());
    // userData 1 means that no frame is on screen yet, 2 that one is, with its far corner in gBoxX
    // and gBoxY.
    if (acquisition->userData == 1) {
        frame(x0, y0, x1, y1, 9);
        acquisition->userData = 2;
    } else {
        // In mode 9 a frame drawn a second time vanishes, so the old one is removed first and then
        // the new one drawn.
        frame(x0, y0, gBoxX, gBoxY, 9);
        frame(x0, y0, x1, y1, 9);
    }
    // Stored after the old frame has been removed, since that needs the previous corner.
    gBoxX = x1;
    gBoxY = y1;
    return 1;
}

void TextBoxUIO()
{
    if (globals == nullptr) return;
    globals->SetExecuteWhenShiftHit(nullptr);
    while (NewOption == 0) {
        prompt(kBoxPrompt);
        EVT_DAClass da(2, 2);
        // Tells UpdateTextBox that this round has no frame to remove yet.
        da.userData = 1;
        da.dragCB = [](EVT_DAClass* a, Pt3D p, short reason) -> short {
            return reason == kDragMove || reason == kDragHover ? UpdateTextBox(a, p, 0) : 0;
        };
        da.GetModelPoints(1);
        if (NewOption != 0) break;
        if (da.numPts < 2 || curview == nullptr) continue;
        const Pt3D p0 = da.GetPts(0), p1 = da.GetPts(1);
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(p0, &x0, &y0);
        curview->ModToWin(p1, &x1, &y1);
        // The band is removed at the corner last drawn, which need not be the final point. The
        // steady frame in mode 5 then stands at the picked corners while the text is typed.
        if (da.userData == 2) frame(x0, y0, gBoxX, gBoxY, 9);
        G2D_setRGBcolor(PREFS_Foreground());
        frame(x0, y0, x1, y1, 5);
        const double height = viewHeight();
        const float saved = style().height;
        style().height = static_cast<float>(height);
        prompt(text(kTypeText));
        TEXT_GetSize(style());
        // Box texts wrap in an outline font.
        if (style().font == TEXT_StickFont) style().font = SYS_GetTrueTypeFont();
        G2D_setRGBcolor(ENT_State().linePen.GetRGB());
        EVT_SetCursor(1, kTextCursor, -1);
        char typed[TEXT_BoxBytes] = {};
        // The editor gets the corners sorted, as the box may have been dragged in any direction.
        const short edited = SYS_EditText(globals->curWindowId, style(), 0, std::min(x0, x1), std::min(y0, y1),
                                          std::max(x0, x1), std::max(y0, y1), typed, TEXT_BoxBytes, 0, 1);
        EVT_SetCursor(2, 0, -1);
        // The height alone is put back. The outline font stays in the current style, so newText
        // makes the text in the font it was typed in.
        style().height = saved;
        TEXT_GetSize(style());
        G2D_setRGBcolor(PREFS_Background());
        // Drawing the steady frame again in the background colour takes it off the screen.
        frame(x0, y0, x1, y1, 5);
        // Unlike in the at-angle tool, choosing another tool during the typing gives up the text.
        if (edited == 0 || NewOption != 0 || typed[0] == 0) continue;
        TextClass* t = newText();
        if (t == nullptr) continue;
        t->SetHeight(height, 1);
        t->SetKind(TEXT_KindBox);
        insert(t);
        const Pt3D pts[2] = {p0, p1};
        t->AssignPts(pts, 2);
        t->SetStrPtr(typed);
        t->SetText(typed);
        t->Regen();
        t->Draw(1);
        record(t, kTypedTextFlag);
        QBAR_Hilite(t);
    }
}

// Called by the entry bar with the typed fields. A field that does not begin with a number changes
// nothing. Otherwise the angle is kept for the next text and, unless readOnly is set, also given
// to the text the entry bar is modifying.
void text_QBChangeAngle(char (*fields)[255], unsigned char const*, unsigned char, short readOnly)
{
    double angle = 0;
    if (fields == nullptr || std::sscanf(fields[0], "%lf", &angle) != 1) return;
    gAngle = angle;
    if (readOnly != 0) return;
    EntData* e = QBAR_ModifyEnt(1);
    if (e == nullptr || e->m_flags.type != ENT_TEXT) return;
    auto* t = static_cast<TextClass*>(e);
    // Done while the text still has its old angle; the undo record, too, must be taken before
    // SetAngle.
    t->Draw(4);
    if (undo != nullptr) undo->InitList(text(kUndoAngle).c_str(), 1);
    t->Undo(UNDO_MISC_DATA, 0);
    t->SetAngle(TextData::NormalAngle(static_cast<float>(gAngle)));
    t->Regen();
    t->Draw(1);
    if (undo != nullptr) undo->CloseList();
    // Read back in its normal form, so that the field and the next text agree with this one.
    gAngle = t->GetAngle();
    loadAngle();
}

void TEXT_menu()
{
    TEXT_EnsureStickFont();
    text_popup = curvetools::buildPalette(TOOLS_Text, kPaletteName, kItems, std::size(kItems));
    if (globals != nullptr) globals->RestoreTextFontSettings();
    // Comes after the saved style is restored, because the check marks may be taken from that
    // style.
    TEXT_UnitsChange();
}

void TEXT_RunOption(short item)
{
    switch (item) {
    case TEXT_ItemHorizontal: createtext(); break;
    case TEXT_ItemAlongCurve: alongCurve(); break;
    case TEXT_ItemAtAngle: atAngle(); break;
    case TEXT_ItemBox: TextBoxUIO(); break;
    case TEXT_ItemRecordedSound: SOUND_uio(SOUND_ToolRecorded, nullptr); break;
    case TEXT_ItemMovie: SOUND_uio(SOUND_ToolMovie, nullptr); break;
    case TEXT_ItemPicture: PICT_uio(2, nullptr); break;
    default: EVT_NotImplementedYet(); break;
    }
}

void TEXT_uio()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) {
        // Without a palette the item stays 0, which is the horizontal tool.
        short item = 0;
        if (text_popup != nullptr) text_popup->GetCurOption(&item, nullptr);
        // Positions 0 to 4 go through the table; any other value is passed on as a tool number, so
        // 5 runs the movie tool. Numbers that TEXT_RunOption does not know end in its default
        // case.
        TEXT_RunOption(item >= 0 && item < static_cast<short>(std::size(kToolOfItem)) ? kToolOfItem[item] : item);
        // A new choice inside the text palette goes on with its item.
        if (text_popup != nullptr) text_popup->CheckNewOption();
    }
}
