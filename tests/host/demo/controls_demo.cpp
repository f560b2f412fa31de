// Shows a dialog with every kind of control and runs it, to look at the
// controls and try them by hand.
//   controls_demo [--png file]
// --png writes the composed screen after start-up and ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/clock.h"
#include "host/controls.h"
#include "host/screen.h"

using namespace host;

namespace {

// Lays the controls out in the dialog's own coordinates, whose content is 640 by 440. References
// returned by add are kept and used after later adds, so the set must not move its controls as it
// grows.
void buildDialog(ControlSet& set)
{
    Control& tabs = set.add(ControlKind::TabControl, 1, Rect::fromSize(20, 16, 600, 360));
    tabs.items = {"General", "Units", "Display", "Advanced"};
    // Puts a control directly on page 0 and hands the same reference back, so it can wrap add.
    // Children of a group box don't go through it: they name the box as parent and are shown or
    // hidden with it.
    auto onTab = [&](Control& c) -> Control& { c.parent = &tabs; c.tabPage = 0; return c; };

    onTab(set.add(ControlKind::StaticText, 10, Rect::fromSize(40, 60, 110, 24), "Part name:"));
    Control& name = onTab(set.add(ControlKind::EditText, 11, Rect::fromSize(150, 58, 220, 28)));
    set.setText(name, "Bracket, left side");
    name.selStart = 9;
    onTab(set.add(ControlKind::StaticText, 12, Rect::fromSize(40, 100, 110, 24), "Notes:"));
    Control& notes = onTab(set.add(ControlKind::EditText, 13, Rect::fromSize(150, 98, 220, 64)));
    notes.multiLine = true;
    // The return character is the line break inside a field.
    set.setText(notes, "Machined from 6061.\rDeburr all edges.");

    Control& group = onTab(set.add(ControlKind::GroupBox, 20, Rect::fromSize(390, 54, 210, 108), "Material"));
    const char* materials[] = {"Aluminium", "Steel", "Plastic"};
    for (int i = 0; i < 3; ++i) {
        Control& r = set.add(ControlKind::RadioButton, 21 + i, Rect::fromSize(406, 76 + i * 26, 180, 22), materials[i]);
        // The shared parent makes the three buttons one group: choosing one clears its siblings
        // and leaves radio buttons elsewhere alone.
        r.parent = &group;
        r.value = i == 0;
    }

    Control& list = onTab(set.add(ControlKind::List, 30, Rect::fromSize(40, 178, 200, 124)));
    set.setRows(list, {"Extrude 1", "Fillet 2", "Hole 3", "Chamfer 4", "Shell 5", "Pattern 6", "Mirror 7", "Rib 8"});
    // Rows count from 0, so this selects "Hole 3".
    set.selectRow(list, 2, false);

    Control& box = onTab(set.add(ControlKind::GroupBox, 40, Rect::fromSize(256, 178, 344, 124)));
    Control& c1 = set.add(ControlKind::CheckBox, 41, Rect::fromSize(272, 190, 150, 22), "Show edges");
    Control& c2 = set.add(ControlKind::CheckBox, 42, Rect::fromSize(272, 216, 150, 22), "Snap to grid");
    c1.parent = c2.parent = &box;
    c1.value = 1;
    Control& view = set.add(ControlKind::DropDown, 43, Rect::fromSize(432, 190, 152, 28));
    view.items = {"Isometric", "Top", "Front", "Right"};
    view.parent = &box;
    Control& slider = set.add(ControlKind::Slider, 44, Rect::fromSize(272, 250, 230, 24));
    slider.value = 65;
    slider.parent = &box;
    Control& opacity = set.add(ControlKind::StaticText, 45, Rect::fromSize(512, 250, 80, 24), "Opacity 65%");
    opacity.parent = &box;
    Control& swatch = set.add(ControlKind::OwnerDrawn, 46, Rect::fromSize(432, 222, 152, 20));
    swatch.parent = &box;
    // Offsets start from the rectangle passed in, so the swatches follow the control. The last one
    // ends at 3 * 38 + 32 = 146, inside the width of 152.
    swatch.drawOwner = [](Port& p, Rect r) {
        const RGB16 colours[] = {{0xE0E0, 0x4444, 0x4444}, {0xF5F5, 0x9E9E, 0x0B0B}, {0x2222, 0xA5A5, 0x5A5A}, {0x2525, 0x6363, 0xEBEB}};
        for (int i = 0; i < 4; ++i) {
            p.setForeColor(colours[i]);
            p.paintRoundRect(Rect::fromSize(r.left + i * 38, r.top, 32, r.height()), 6, 6);
        }
    };
    Control& pic = onTab(set.add(ControlKind::Picture, 50, Rect::fromSize(40, 316, 48, 48)));
    pic.parent = &tabs;
    Control& scroll = onTab(set.add(ControlKind::ScrollBar, 51, Rect::fromSize(100, 330, 220, 14)));
    scroll.value = 30;
    scroll.pageSize = 40;

    // The two buttons have no parent, so they stay shown whichever tab is chosen. Escape pushes
    // this one, even while a field has the focus.
    Control& cancel = set.add(ControlKind::PushButton, 60, Rect::fromSize(420, 392, 96, 32), "Cancel");
    cancel.isCancel = true;
    Control& ok = set.add(ControlKind::PushButton, 61, Rect::fromSize(524, 392, 96, 32), "OK");
    // Return pushes this button from the single-line name field, but in the multi-line notes it
    // types a line break.
    ok.isDefault = true;
    set.setFocus(&name);
    // Set after setFocus, so this selection stands whatever focusing does to it. Positions 9 to 18
    // cover "left side", up to the end of the text.
    name.selStart = 9;
    name.selEnd = 18;
}

void drawPicture(Port& p, Rect r)
{
    p.setForeColor({0xE4E4, 0xEAEA, 0xF6F6});
    p.paintRoundRect(r, 10, 10);
    p.setForeColor({0x2525, 0x6363, 0xEBEB});
    p.setPenSize(2, 2);
    p.frameOval(r.inset(10, 10));
    p.moveTo(r.left + 8, r.bottom - 8);
    p.lineTo(r.right - 8, r.top + 8);
    // Puts the pen back, so the two-pixel size doesn't carry over into later drawing on this port.
    p.penNormal();
}

// Repaints everything from the background up, so a closed list or an old caret leaves nothing
// behind. The picture comes after set.draw, since its content is painted here, found by its id.
void redraw(Window& w, const ControlSet& set)
{
    Port& port = w.port();
    port.penNormal();
    port.setForeColor(ControlSet::backgroundColour());
    port.paintRect(port.bounds());
    set.draw(port);
    if (Control* pic = set.find(50))
        drawPicture(port, pic->bounds);
}

} // namespace

int main(int argc, char** argv)
{
    const char* png = nullptr;
    // A --png with no file after it is ignored and the dialog runs as usual; given twice, the last
    // file counts.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            png = argv[++i];
    Screen screen;
    ScreenOptions options;
    options.width = 900;
    options.height = 560;
    if (!screen.open(options)) {
        std::fprintf(stderr, "controls_demo: cannot open the screen\n");
        return 1;
    }
    Port& bar = screen.menuBar();
    bar.setForeColor({0xFAFA, 0xFAFA, 0xFBFB});
    bar.paintRect(bar.bounds());
    Window* dialog = screen.windows().create({WindowStyle::Dialog, WindowLayer::Modal, Rect::fromSize(130, 70, 640, 440), "Part Properties"});
    if (!dialog) {
        std::fprintf(stderr, "controls_demo: cannot create the dialog\n");
        return 1;
    }
    ControlSet set;
    // Both functions hold the screen by reference, so it has to outlive the set; being declared
    // earlier, it is destroyed later.
    set.setClipboard([&] { return screen.clipboardText(); }, [&](const std::string& s) { screen.setClipboardText(s); });
    buildDialog(set);
    screen.windows().select(dialog);
    redraw(*dialog, set);
    // Must come before writePng, which saves the composed screen.
    screen.present();
    if (png)
        return screen.writePng(png) ? 0 : 1;

    EventQueue& events = screen.events();
    while (!events.quitRequested()) {
        EventRecord e;
        events.next(e, 2);
        // Controls are hit in window coordinates, while the window calls below take the global
        // point.
        Point local = dialog->globalToLocal(e.where);
        // Only presses outside the content are kept from the controls. A release out there still
        // reaches the set, which needs it to end a thumb drag, and so do null events, which move
        // the thumb and give hover notices.
        if (e.what == kMouseDown && !dialog->contentRect().contains(e.where)) {
            HitResult hit = screen.windows().findWindow(e.where);
            if (hit.part == kInDrag)
                screen.windows().drag(dialog, e.where, screen.windows().desktop(), events);
        } else {
            set.handleEvent(e, local);
        }
        // Drawn on every pass, not just after input, because the caret blinks with the clock.
        redraw(*dialog, set);
        screen.present();
    }
    return 0;
}
