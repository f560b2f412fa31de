// Shows the program's menus on the screen: the menu bar, the File menu open
// with its Export submenu, check marks, disabled items and shortcuts, and a
// tool tip over a palette. Writes the composed screen as a PNG and ends.
// With a second file name it also writes the screen with the standard alert;
// with a third, a dialog holding every kind of control with the File menu
// pulled down over it.
//   menus_demo menus.png [alert.png [dialog.png]]
#include <cstdio>

#include "host/alert.h"
#include "host/clock.h"
#include "host/fonts.h"
#include "host/menus.h"
#include "host/screen.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/menus.h"
#include "platform/screen_access.h"
#include "platform/tooltips.h"

using namespace host;

namespace {

void drawDocument(Window& w)
{
    Port& p = w.port();
    p.setForeColor({61000, 62000, 64000});
    p.paintRect(p.bounds());
    p.setForeColor({52000, 54000, 58000});
    // The grid steps by 40 pixels from the window's own top left corner, so it stays the same
    // wherever the window stands on the screen.
    for (int x = 0; x < p.width(); x += 40) {
        p.moveTo(x, 0);
        p.lineTo(x, p.height());
    }
    for (int y = 0; y < p.height(); y += 40) {
        p.moveTo(0, y);
        p.lineTo(p.width(), y);
    }
    p.setForeColor({8000, 20000, 45000});
    p.setPenSize(2, 2);
    p.frameRect({420, 140, 700, 360});
    p.frameOval({480, 180, 640, 320});
    p.setPenSize(1, 1);
}

void drawPalette(Window& w)
{
    Port& p = w.port();
    p.setForeColor({62000, 62000, 62500});
    p.paintRect(p.bounds());
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 2; ++col) {
            // Cells of 24 pixels stand 30 apart from a margin of 4. The last one, row 5 and column
            // 1, spans 34 to 58 across and 154 to 178 down, which just fits the 60 by 184 content
            // given to the palette in main.
            Rect r = Rect::fromSize(col * 30 + 4, row * 30 + 4, 24, 24);
            // The cell in row 3, column 0 gets a bluer fill. With the palette at (24, 330) it
            // covers 28 to 52 by 424 to 448 on the screen, and the tool tip point (44, 428) in
            // main lies in it, so the two have to move together.
            p.setForeColor(row == 3 && col == 0 ? RGB16{47000, 55000, 64000} : RGB16{55000, 56000, 58000});
            p.paintRoundRect(r, 6, 6);
            p.setForeColor({20000, 22000, 30000});
            if ((row + col) % 2)
                p.frameOval(r.inset(6, 6));
            else {
                p.moveTo(r.left + 6, r.bottom - 7);
                p.lineTo(r.right - 7, r.top + 6);
            }
        }
}

void item(unsigned menu, const char* text, char key = 0) { SYS_AddMenuItem(menu, 0, text, key, 0); }

// A dialog with one control of every kind, shown and drawn.
unsigned makeControlsDialog()
{
    SYS_InitInterface();
    unsigned d = SYS_CreateDialog(0, "Part Properties", {240, 70, 790, 470}, kDialogPlainFrame);
    SYS_CreateGroup(d, 1, {12, 10, 268, 150}, "Placement");
    SYS_CreateText(d, 2, {24, 34, 100, 54}, "Name:", 0x4);
    SYS_CreateEdit(d, 3, {104, 28, 256, 58}, "Bracket", 0);
    SYS_SetRadioBtnState(SYS_CreateRadioBtn(d, 4, {24, 66, 140, 86}, "On layer"), 1);
    SYS_CreateRadioBtn(d, 5, {140, 66, 256, 86}, "Free");
    SYS_SetCheckBtnState(SYS_CreateCheckBtn(d, 6, {24, 94, 256, 114}, "Keep proportions"), 1);
    unsigned scale = SYS_CreateSlider(d, 7, {24, 120, 256, 144}, 0);
    SYS_SetSliderValue(scale, 40);
    unsigned material = SYS_CreateDropDown(d, 8, {280, 16, 530, 34}, 0, nullptr, 0);
    for (const char* m : {"Steel", "Aluminium", "Brass"})
        SYS_AddDropDownItem(material, unsigned(-1), m);
    SYS_SetCurDropDownItem(material, 1u);
    unsigned list = SYS_CreateList(d, 9, {280, 44, 530, 150}, 0);
    for (const char* row : {"Top face", "Bottom face", "Left flange", "Right flange", "Hole 1", "Hole 2"})
        SYS_AddListItem(list, unsigned(-1), row);
    SYS_SetCurListItem(list, 2u);
    SYS_CreateBox(d, 10, {12, 160, 268, 230});
    SYS_CreateOwnerDraw(d, 11, {24, 170, 256, 220});
    SYS_CreateBitmap(d, 12, {280, 160, 340, 220}, 0);
    // The text and slider created as 14 and 15 lie within this rectangle, over the page of the tab
    // control. Moving it means moving them too.
    unsigned tabs = SYS_CreateTabSet(d, 13, {12, 240, 530, 350});
    SYS_CreateText(d, 14, {30, 290, 400, 310}, "Tolerances apply to every face of the part.", 0);
    for (const char* t : {"Size", "Tolerances", "Notes"})
        SYS_AddTabItem(tabs, unsigned(-1), t);
    SYS_SetCurTabItem(tabs, 2u);
    SYS_CreateSlider(d, 15, {30, 318, 400, 334}, 0x1);
    SYS_CreatePushBtn(d, 16, {350, 360, 430, 384}, "Cancel", 0);
    SYS_CreatePushBtn(d, 17, {440, 360, 530, 384}, "OK", 0x1);
    SYS_Show(d, 1);
    // Drawn directly, because the program runs no event loop that would deliver an update before
    // the picture is taken. The caller has to destroy the returned dialog.
    SYS_DrawDialog(*SYS_ControlRecord(d));
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    const char* png = argc > 1 ? argv[1] : "menus_demo.png";
    Screen screen;
    ScreenOptions options;
    options.width = 1100;
    options.height = 640;
    options.sdlWindow = false;
    if (!screen.open(options))
        return 1;
    // The platform layer works on this screen from here until useScreen(nullptr) at the end, which
    // comes while the local Screen still exists.
    platform::useScreen(&screen);
    SYS_InitUniverse(0);
    SYS_InitMenus();

    SYS_CreateMenuBar();
    unsigned file = SYS_CreatePopupMenu("File", 2 * 256, 1);
    unsigned edit = SYS_CreatePopupMenu("Edit", 3 * 256, 1);
    unsigned view = SYS_CreatePopupMenu("View", 4 * 256, 1);
    SYS_CreatePopupMenu("Draw", 5 * 256, 1);
    SYS_CreatePopupMenu("Modify", 6 * 256, 1);
    SYS_CreatePopupMenu("Window", 7 * 256, 1);
    unsigned exportAs = SYS_CreatePopupMenu("Export", 20 * 256, 0);
    // The order of these calls fixes the item numbers used below, counted from 1 with separators
    // included: New is 1, the first separator 4, Save 5, Export 7, Print 10, Auto Save 12 and Quit
    // 15. An item put in between shifts the later numbers, in the enable and check calls and in
    // itemRect.
    item(file, "New", 'n');
    item(file, "Open...", 'o');
    item(file, "Open Recent");
    SYS_AddMenuSeparator(file);
    item(file, "Save", 's');
    item(file, "Save As...");
    SYS_AddSubMenu(file, exportAs, 0, "Export");
    SYS_AddMenuSeparator(file);
    item(file, "Page Setup...");
    item(file, "Print...", 'p');
    SYS_AddMenuSeparator(file);
    item(file, "Auto Save");
    item(file, "Keep Backups");
    SYS_AddMenuSeparator(file);
    item(file, "Quit", 'q');
    SYS_EnableMenuItem(file, 3, 0);
    SYS_EnableMenuItem(file, 10, 0);
    SYS_CheckMenuItem(file, 12, 1);
    SYS_CheckMenuItem(file, 13, 1);
    item(exportAs, "Image (PNG)...", 'e');
    item(exportAs, "Drawing (PDF)...");
    item(exportAs, "Exchange File...");
    SYS_AddMenuSeparator(exportAs);
    item(exportAs, "Selection Only");
    SYS_CheckMenuItem(exportAs, 5, 1);
    SYS_EnableMenuItem(exportAs, 3, 0);
    item(edit, "Undo", 'z');
    item(view, "Grid", 'g');
    SYS_AddHelpMenu();

    WindowSpec doc;
    doc.title = "Bracket \xD0 top view";
    doc.content = Rect::fromSize(130, 60, 940, 540);
    drawDocument(*screen.windows().create(doc));
    WindowSpec palette;
    palette.style = WindowStyle::FloatingSideTitle;
    palette.layer = WindowLayer::Floating;
    palette.title = "Tools";
    palette.content = Rect::fromSize(24, 330, 60, 184);
    Window* tools = screen.windows().create(palette);
    drawPalette(*tools);
    // The last window from front to back is the document, since the palette is in the floating
    // layer. Selecting it makes the drawing the active window.
    screen.windows().select(screen.windows().frontToBack().back());

    // A writable array, because SYS_ToolTip takes a char* and a string literal does not convert to
    // one.
    char tipText[] = "Line: click the start and end points";
    SYS_ToolTip(kTipMakeWorld, 0, 0, nullptr);
    SYS_ToolTip(kTipLine, 44, 428, tipText);

    // The File menu held open with the pointer on Export and then on its first item.
    MenuBar& bar = platform::liveMenuBar();
    SYS_DrawMenuBar();
    bool written = false;
    {
        // The menus are held open by the tracker, so the picture is taken inside these braces.
        // They end the tracker before the alert is put up.
        MenuTracker tracker(bar, screen.windows());
        Rect title = bar.titleRects()[0];
        tracker.move({title.left + 5, 10});
        // The first argument is the menu level: 0 is the File menu, 1 its submenu. The submenu's
        // rectangle is asked for after the pointer has moved to the Export row, because that move
        // opens it.
        Rect exportRow = tracker.itemRect(0, 7);
        tracker.move({exportRow.left + 40, exportRow.top + 5});
        Rect png1 = tracker.itemRect(1, 1);
        tracker.move({png1.left + 40, png1.top + 5});
        screen.present();
        written = screen.writePng(png);
        std::printf("%s %s\n", written ? "wrote" : "could not write", png);
    }
    if (argc > 2) {
        SYS_ToolTip(kTipHide, 0, 0, nullptr);
        // The title is split after \xD2 because a hex escape takes in as many hex digits as
        // follow, and the B and a of Bracket are hex digits.
        Alert alert(screen, {"Save changes to \xD2" "Bracket\xD3?",
                             "Your changes are lost if you close the drawing without saving it. "
                             "Saving keeps a backup of the previous version.",
                             "Save", "Cancel", "Don\xD5t Save"});
        screen.present();
        // The write stands before the && so that this picture is still made when an earlier one
        // failed, while the exit code keeps the failure.
        written = screen.writePng(argv[2]) && written;
        std::printf("wrote %s\n", argv[2]);
    }
    if (argc > 3) {
        unsigned dialog = makeControlsDialog();
        MenuTracker tracker(bar, screen.windows());
        Rect title = bar.titleRects()[0];
        tracker.move({title.left + 5, 10});
        Rect save = tracker.itemRect(0, 5);
        tracker.move({save.left + 40, save.top + 5});
        screen.present();
        written = screen.writePng(argv[3]) && written;
        std::printf("wrote %s\n", argv[3]);
        SYS_DestroyDialog(dialog);
    }
    SYS_ToolTip(kTipDisposeWorld, 0, 0, nullptr);
    platform::useScreen(nullptr);
    return written ? 0 : 1;
}
