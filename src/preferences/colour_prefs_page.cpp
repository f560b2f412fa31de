// The colour preferences page: three colour pickers with their swatches and
// names, the gradient and picture switches, the picture list of the
// background-image folder and a live preview of the background.
#include "preferences/colour_prefs_page.h"

#include <string>

#include "base/international_strings.h"
#include "entities/core/colour_table.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/files_drop_down.h"
#include "ui/standard_controls.h"

namespace {

// The page's own texts have no numbers of their own yet; the colour
// button's is shared with the other colour pages.
constexpr unsigned kColorButtonText = 2597;

// The files the picture list offers; only some of them load (see
// CheckExtensionSupported).
constexpr const char* kPictureKinds =
    "bmp;gif;hdr;ico;jpg;jpeg;pbm;pgm;png;ppm;tga;tif;wbmp;xpm;cut;g3;iff;lbm;jng;koa;mng;pcd;pcx;psd;ras;sgi;lwi;";
// The group style is shared: the text controls take kGroupStyle as well as the group boxes, and
// the picture list takes kCheckStyle like the two check boxes.
constexpr unsigned kGroupStyle = 0x20000000u, kCheckStyle = 0x10000000u;

// Only the left and top of the origin count; the size of the rectangle is kept. With an origin at
// left 10, top 20, {62, 15, 84, 37} becomes {72, 35, 94, 57}.
qozRect slid(const qozRect& r, const qozRect& origin)
{
    return {short(r.left + origin.left), short(r.top + origin.top), short(r.right + origin.left),
            short(r.bottom + origin.top)};
}

void fill(const qozRect& r, RGB8 colour)
{
    G2D_setRGBcolor(colour);
    G2D_rect(2, r.left, r.top, r.right, r.bottom, 0);
}

void frame(const qozRect& r)
{
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_rect(5, r.left, r.top, r.right, r.bottom, 0);
}

}  // namespace

void FillGradientRect(const qozRect& rect, RGB8 top, RGB8 bottom)
{
    // The bottom row belongs to the rectangle, hence the + 1: top 10 and bottom 13 give 4 rows,
    // drawn at 10 to 13. A bottom above the top gives n of 0 or less and nothing is drawn.
    const long n = long(rect.bottom) - rect.top + 1;
    for (long i = 0; i < n; ++i) {
        G2D_setRGBcolor(PREFS_GradientRow(i, n, top, bottom));
        G2D_line2d(rect.left, short(rect.top + i), rect.right, short(rect.top + i));
    }
}

// Builds the controls in coordinates relative to the page, with widths derived from the page's
// size. Only the gradient box, the picture box and the picture list are kept as pointers; the
// others are reached later through the dialog by id.
qozColorPrefsPage::qozColorPrefsPage(qozColorPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), colorGroup(group), dialog(parent)
{
    pages.AddItem(this);
    qozRect area;
    pages.GetCtlPageRect(area, 0);
    const short x1 = short(area.right - area.left), y1 = short(area.bottom - area.top);
    auto add = [&](qozControl* c) { place(dialog, pages, c); };
    add(new qozGroupControl(&dialog, SYS_OID_DONTCARE, kGroupStyle, std::string("Background").c_str(), {0, 0, x1, 94}));
    const std::string colorButton = ISTR_Text(kColorButtonText);
    add(new qozPushBtnControl(&dialog, kBackgroundId, 0, colorButton.c_str(), {4, 17, 58, 36}));
    add(new qozTextControl(&dialog, kBackgroundNameId, kGroupStyle, std::string("White").c_str(), {88, 18, short(x1 - 88), 31}));
    // The strings file holds another text under the gradient's usual number.
    gradient = new qozCheckBtnControl(&dialog, kGradientId, kCheckStyle, "Gradient", {short(x1 - 84), 17, x1, 31});
    add(gradient);
    add(new qozPushBtnControl(&dialog, kBackground2Id, 0, colorButton.c_str(), {4, 43, 58, 62}));
    add(new qozTextControl(&dialog, kBackground2NameId, kGroupStyle, std::string("White").c_str(), {88, 44, short(x1 - 74), 57}));
    picture = new qozCheckBtnControl(&dialog, kPictureId, kCheckStyle, std::string("Picture").c_str(), {4, 70, 70, 83});
    add(picture);
    pictures = new qozFilesDropDownControl(&dialog, kPicturesId, kCheckStyle, {75, 67, short(x1 - 4), 87}, nullptr, 0, 0,
                                           qozColorPrefsGroup::kPictureFolder, kPictureKinds);
    add(pictures);
    add(new qozGroupControl(&dialog, SYS_OID_DONTCARE, kGroupStyle, std::string("Foreground").c_str(), {0, 99, x1, 142}));
    add(new qozPushBtnControl(&dialog, kForegroundId, 0, colorButton.c_str(), {4, 116, 58, 135}));
    add(new qozTextControl(&dialog, kForegroundNameId, kGroupStyle, std::string("Black").c_str(), {88, 118, short(x1 - 74), 131}));
    add(new qozGroupControl(&dialog, SYS_OID_DONTCARE, kGroupStyle, std::string("Preview").c_str(), {0, 147, x1, short(y1 - 4)}));
    // The painted rectangles, in dialog coordinates like the controls.
    qozRect origin;
    pages.GetCtlPageRect(origin, 1);
    // Each swatch fills the gap between its button, which ends at 58, and its name, which starts
    // at 88. A button or name that is moved needs its swatch moved too, as the swatches are
    // painted and not controls.
    backSwatch = slid({62, 15, 84, 37}, origin);
    back2Swatch = slid({62, 41, 84, 63}, origin);
    foreSwatch = slid({62, 114, 84, 136}, origin);
    preview = slid({8, 166, short(x1 - 8), short(y1 - 12)}, origin);
    // Has to come last: synch uses the three kept control pointers, and the swatch rectangles are
    // then ready for painting.
    RevertSettings();
}

// Asks for a repaint of all four painted rectangles, whichever value changed. The constructor gets
// here too through RevertSettings, so a dialog without a system object is passed over.
void qozColorPrefsPage::invalidate()
{
    if (dialog.GetSysObj() == 0) return;
    for (const qozRect& r : {backSwatch, back2Swatch, foreSwatch, preview}) SYS_InvalidateRect(dialog.GetSysObj(), r, 1);
}

void qozColorPrefsPage::showNames()
{
    const struct {
        unsigned id;
        RGB8 colour;
    } names[] = {{kBackgroundNameId, working.background},
                 {kBackground2NameId, working.background2},
                 {kForegroundNameId, working.foreground}};
    for (const auto& n : names) {
        // Starts as an empty string, so the control gets valid text even if no name is written.
        char name[80] = "";
        RGBTableClass::RGBToName(n.colour, name, sizeof name, 0);
        dialog.SetControlText(n.id, name);
    }
    invalidate();
}

// Takes the switch from the check box into the working values, not the other way round, so the box
// must already be right when this is called. Any state but 1 counts as off. The second colour
// itself is kept while the gradient is off.
void qozColorPrefsPage::gradientRule()
{
    working.gradientOn = gradient->IsChecked() == 1 ? 1 : 0;
    dialog.EnableControl(kBackground2Id, working.gradientOn);
    dialog.EnableControl(kBackground2NameId, working.gradientOn);
    invalidate();
}

// Brings the controls in line with the working values. The gradient box is set before
// gradientRule, which reads it back; in the other order the old state of the box would overwrite
// working.gradientOn.
void qozColorPrefsPage::synch()
{
    gradient->SetChecked(working.gradientOn != 0 ? 1 : 0);
    gradientRule();
    picture->SetChecked(working.pictureOn != 0 ? 1 : 0);
    dialog.EnableControl(kPicturesId, working.pictureOn);
    // An empty name, or one the list doesn't accept, selects item 0. The working name is not
    // changed here, so a stored name whose file is absent from the list is kept until a picture is
    // chosen.
    if (working.pictureName.empty() || !pictures->SetCurItem(working.pictureName.c_str())) pictures->SetCurItem(0u);
    showNames();
}

// The chosen file becomes the working name; the preview shows the colours
// until pictures can be drawn.
void qozColorPrefsPage::choosePicture()
{
    // One character more than the longest name, for the terminating zero.
    char name[qozColorPrefsGroup::kPictureNameMax + 1] = "";
    if (pictures->GetCurItem(name, short(sizeof name)) && qozColorPrefsGroup::IsPlainFileName(name))
        working.pictureName = name;
    else
        working.pictureName.clear();
    invalidate();
}

// The argument refers to a member of the working values. The picker works on a copy, so any result
// but 1 leaves the colour as it was. The dialog is disabled while the picker is open and enabled
// again on both outcomes.
void qozColorPrefsPage::pick(RGB8& colour)
{
    short index = -1;
    RGB8 chosen = colour;
    dialog.Enable(0);
    if (G2D_PickColor(&index, &chosen, 0, &dialog) == 1) {
        colour = chosen;
        showNames();
    }
    dialog.Enable(1);
}

void qozColorPrefsPage::Activate(short active, short setFocus)
{
    qozPrefsCtlPage::Activate(active, setFocus);
    if (active) invalidate();
}

// Paints from the working values, so unsaved choices show at once. Fills come before the caption
// and the frames, which they would otherwise cover. With the gradient off the second swatch is
// neither filled nor framed.
void qozColorPrefsPage::_OnPaint()
{
    if (dialog.GetSysObj() == 0) return;
    qozDialogPort port(dialog.GetSysObj());
    fill(backSwatch, working.background);
    const bool gradientShown = working.gradientOn != 0;
    if (gradientShown) fill(back2Swatch, working.background2);
    if (gradientShown) FillGradientRect(preview, working.background, working.background2);
    else fill(preview, working.background);
    fill(foreSwatch, working.foreground);
    // The caption in the foreground colour, centred on the preview.
    const std::string caption = std::string("Drawing");
    G2D_setRGBcolor(working.foreground);
    short height = 0;
    const short width = G2D_getstrwidth(caption.c_str(), &height);
    // Half the text width is taken from the middle: for a preview from 8 to 208 and a width of 40,
    // the text starts at 108 - 20 = 88. Vertically, half the height is added to the middle.
    G2D_writes(short((preview.left + preview.right) / 2 - width / 2),
               short((preview.top + preview.bottom) / 2 + height / 2), caption.c_str());
    frame(backSwatch);
    if (gradientShown) frame(back2Swatch);
    frame(foreSwatch);
}

void qozColorPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    // Dialog events end here whether or not they were used; a draw event is painted and marked
    // handled only while this page is the active one.
    if (event.group == EVTGRP_DIALOG) {
        if (event.reason == EVT_DLG_DRAW && IsActive()) {
            _OnPaint();
            event.handled = 1;
        }
        return;
    }
    switch (id) {
    case kBackgroundId:
        if (DLG_IsPush(event)) pick(working.background), event.handled = 1;
        break;
    case kBackground2Id:
        if (DLG_IsPush(event)) pick(working.background2), event.handled = 1;
        break;
    case kForegroundId:
        if (DLG_IsPush(event)) pick(working.foreground), event.handled = 1;
        break;
    case kGradientId:
        if (event.reason == EVT_CHECKBTN_HIT) gradientRule();
        break;
    case kPictureId:
        if (event.reason == EVT_CHECKBTN_HIT) {
            working.pictureOn = picture->IsChecked() == 1 ? 1 : 0;
            dialog.EnableControl(kPicturesId, working.pictureOn);
            // The list may show item 0 while the working name is empty, so switching pictures on
            // takes over the list's current item. Switching them off keeps the name.
            if (working.pictureOn != 0) choosePicture();
            invalidate();
        }
        break;
    case kPicturesId:
        if (event.reason == EVT_LIST_SELCHANGE) choosePicture();
        break;
    default: break;
    }
}

// Hands the working values to the group before the base class's save runs. The second background
// colour and the picture name are passed on even when their switches are off, so they are there
// when switched on again.
void qozColorPrefsPage::SaveSettings()
{
    colorGroup.SetForeground(working.foreground);
    colorGroup.SetBackground(working.background, working.background2);
    colorGroup.SetEnableGradient(working.gradientOn);
    colorGroup.SetEnableBgImage(working.pictureOn);
    colorGroup.SetBgImageName(working.pictureName);
    qozPrefsCtlPage::SaveSettings();
}

// Drops unsaved choices by copying the group's current values again.
void qozColorPrefsPage::RevertSettings()
{
    working = colorGroup.Current();
    synch();
}

// Changes the working values only; the group keeps its settings until SaveSettings.
void qozColorPrefsPage::FactorySettings()
{
    working = qozColorPrefsGroup::Values{};
    synch();
}
