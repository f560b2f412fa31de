// Opens windows of every kind on the screen and runs the event loop, to look
// at the host layer and measure its idle load.
//   host_demo [--png file] [--seconds n]
// --png writes the composed screen after start-up and ends; --seconds ends
// the loop after n seconds (else closing the window ends it).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/clock.h"
#include "host/fonts.h"
#include "host/screen.h"

using namespace host;

namespace {

// Paints one document window from back to front: paper, grid, shapes, text, then the scroll bar
// strips over the edges. Each step covers what lies under it, so the order matters. The variant
// only moves the oval, 30 pixels to the right for each step.
void drawDocument(Window& w, int variant)
{
    Port& p = w.port();
    int width = p.width(), height = p.height();
    p.setForeColor({52000, 54000, 60000});
    p.paintRect({0, 0, width - kScrollBarWidth + 1, height - kScrollBarWidth + 1});
    // A little drawing: a grid, a rectangle, circles, an arc and a polygon.
    p.setForeColor({44000, 47000, 54000});
    // Both grid loops keep clear of the 16 pixels at the right and bottom where the scroll bars
    // go. In a port 620 wide, x runs from 0 to 600 and the horizontal lines end at 603.
    for (int x = 0; x < width - 16; x += 40) {
        p.moveTo(x, 0);
        p.lineTo(x, height - 17);
    }
    for (int y = 0; y < height - 16; y += 40) {
        p.moveTo(0, y);
        p.lineTo(width - 17, y);
    }
    p.setForeColor({8000, 20000, 45000});
    p.setPenSize(2, 2);
    p.frameRect({60, 50, 260, 190});
    p.frameOval({120 + variant * 30, 80, 320 + variant * 30, 240});
    p.setForeColor({45000, 9000, 9000});
    p.frameArc({300, 60, 460, 220}, 0, 270);
    // Back to a one pixel pen, since the separator lines further down use the same port and would
    // otherwise come out two pixels thick.
    p.setPenSize(1, 1);
    p.setForeColor({0, 30000, 12000});
    Polygon poly{{{340, 260}, {420, 230}, {470, 300}, {380, 330}}};
    p.fillPoly(poly, kGreyPattern);
    p.setForeColor(kBlack);
    p.setTextFont(kGenevaFontNumber);
    p.setTextSize(12);
    p.moveTo(64, 220);
    // Text is given as Mac Roman bytes; 0xD0 is the en dash there.
    p.drawText("Sketch 1 \xD0 top view");
    // Scroll bars (the controls layer draws real ones).
    p.setForeColor({60000, 60000, 60500});
    // The two strips are 15 pixels thick and each stops 15 pixels short of the corner, which
    // neither of them covers. The separator lines run one pixel outside them, at 16 from the edge.
    p.paintRect({0, height - 15, width - 15, height});
    p.paintRect({width - 15, 0, width, height - 15});
    p.setForeColor({46000, 46000, 47000});
    p.moveTo(0, height - 16);
    p.lineTo(width, height - 16);
    p.moveTo(width - 16, 0);
    p.lineTo(width - 16, height);
    p.setForeColor({40000, 40500, 42000});
    // The thumbs are 8 pixels thick, inset 3 from the strip's inner side and 4 from the window's
    // edge. With a width of 620 the lower one spans 206 to 286.
    p.paintRoundRect({width / 3, height - 12, width / 3 + 80, height - 4}, 8, 8);
    p.paintRoundRect({width - 12, height / 3, width - 4, height / 3 + 60}, 8, 8);
    w.port().setForeColor(kBlack);
}

// Tiles the port with 28 pixel cells until it is covered, so the window's size alone sets the
// number of tools: 112 by 196 gives 4 columns and 7 rows, 252 by 56 gives 9 columns and 2 rows.
void drawPalette(Window& w)
{
    Port& p = w.port();
    p.setForeColor({62000, 62000, 62000});
    p.paintRect(p.bounds());
    int cell = 28;
    for (int row = 0; row * cell < p.height(); ++row)
        for (int col = 0; col * cell < p.width(); ++col) {
            // A margin of 3 on every side leaves a 22 pixel tile, with 6 pixels between
            // neighbours.
            Rect r = Rect::fromSize(col * cell + 3, row * cell + 3, cell - 6, cell - 6);
            p.setForeColor({50000, 51000, 53000});
            p.paintRoundRect(r, 6, 6);
            p.setForeColor({20000, 22000, 30000});
            p.setPenSize(1, 1);
            // Adding the row shifts the sequence by one on each line, so equal symbols lie on
            // diagonals instead of in columns.
            switch ((row + col) % 4) {
            case 0: p.frameRect(r.inset(6, 6)); break;
            case 1: p.frameOval(r.inset(5, 5)); break;
            case 2: p.moveTo(r.left + 5, r.bottom - 6); p.lineTo(r.right - 6, r.top + 5); break;
            default: p.frameArc(r.inset(5, 5), 0, 180); break;
            }
        }
}

// Fills the whole port with the background and sets one line of text, 8 pixels from the left and
// centred in height.
void drawLabel(Window& w, RGB16 background, const char* text, int size)
{
    Port& p = w.port();
    p.setForeColor(background);
    p.paintRect(p.bounds());
    p.setForeColor({10000, 10000, 12000});
    p.setTextFont(kGenevaFontNumber);
    p.setTextSize(size);
    // The metrics are read after the font and size are set, because they belong to the port's
    // current text settings.
    FontInfo info = p.fontInfo();
    // This is the baseline that leaves equal space above and below. With a height of 22, an ascent
    // of 11 and a descent of 3 it is 15, so the text fills 4 to 18.
    p.moveTo(8, (p.height() + info.ascent - info.descent) / 2);
    p.drawText(text);
}

void drawDialog(Window& w)
{
    // Used here for its background fill. It covers the whole port and sets its own font, so it
    // must come before the dialog's text and buttons.
    drawLabel(w, {61000, 61000, 61500}, "", 12);
    Port& p = w.port();
    p.setForeColor(kBlack);
    p.setTextFont(kSystemFontNumber);
    p.setTextSize(12);
    p.moveTo(20, 32);
    // The literal is split after \xD2 because a hex escape takes in every hex digit that follows,
    // and the B of Bracket is one. 0xD2 and 0xD3 are the Mac Roman curly quotes.
    p.drawText("Save changes to \xD2" "Bracket\xD3 before closing?");
    // Centres the label by its measured width, so the font and size must be set before the first
    // call. A label 30 wide in a button 84 wide starts 27 pixels in.
    auto button = [&](Rect r, const char* label, bool isDefault) {
        p.setForeColor(isDefault ? RGB16{14000, 40000, 60000} : RGB16{56000, 56000, 57000});
        p.paintRoundRect(r, 8, 8);
        p.setForeColor(isDefault ? kWhite : RGB16{10000, 10000, 10000});
        p.moveTo(r.left + (r.width() - p.textWidth(label)) / 2, r.top + 16);
        p.drawText(label);
    };
    // Save and Cancel hang on the right edge, the third button on the left. In a port 400 wide
    // they span 300 to 384, 204 to 288 and 16 to 116.
    button({w.port().width() - 100, 70, w.port().width() - 16, 92}, "Save", true);
    button({w.port().width() - 196, 70, w.port().width() - 112, 92}, "Cancel", false);
    button({16, 70, 116, 92}, "Don\xD5t Save", false);
}

void drawMenuBar(Port& bar)
{
    bar.setForeColor({64000, 64000, 64500});
    bar.paintRect(bar.bounds());
    bar.setForeColor({8000, 8000, 9000});
    bar.setTextFont(kSystemFontNumber);
    bar.setTextSize(12);
    int x = 14;
    for (const char* title : {"Kestro", "File", "Edit", "View", "Draw", "Modify", "Window", "Help"}) {
        // The face is set before both drawing and measuring, as bold text is wider and the next
        // title's position depends on this one's width.
        bar.setTextFace(std::strcmp(title, "Kestro") == 0 ? kBold : 0);
        bar.moveTo(x, 14);
        bar.drawText(title);
        x += bar.textWidth(title) + 20;
    }
    bar.setTextFace(0);
}

} // namespace

int main(int argc, char** argv)
{
    const char* png = nullptr;
    double seconds = -1;
    for (int i = 1; i < argc; ++i) {
        // An option counts only if a value follows it; a trailing --png or an unknown word is
        // passed over without a message.
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            png = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
    }
    Screen screen;
    ScreenOptions options;
    if (!screen.open(options)) {
        std::fprintf(stderr, "host_demo: cannot open the screen\n");
        return 1;
    }
    WindowStack& windows = screen.windows();
    drawMenuBar(screen.menuBar());

    Window* doc1 = windows.create({WindowStyle::Document, WindowLayer::Document, Rect::fromSize(40, 70, 620, 420), "Bracket.kx"});
    Window* doc2 = windows.create({WindowStyle::Document, WindowLayer::Document, Rect::fromSize(300, 200, 640, 460), "Housing assembly.kx"});
    Window* framed = windows.create({WindowStyle::Framed, WindowLayer::Document, Rect::fromSize(990, 560, 400, 120), "Layers"});
    Window* tools = windows.create({WindowStyle::Floating, WindowLayer::Floating, Rect::fromSize(1000, 70, 112, 196), "Tools"});
    Window* side = windows.create({WindowStyle::FloatingSideTitle, WindowLayer::Floating, Rect::fromSize(1150, 70, 252, 56), "Snap"});
    Window* zoomPalette = windows.create({WindowStyle::FloatingZoom, WindowLayer::Floating, Rect::fromSize(1150, 170, 252, 140), "Trackball"});
    Window* prompt = windows.create({WindowStyle::PlainBox, WindowLayer::Floating, Rect::fromSize(40, 836, 700, 22), ""});
    Window* status = windows.create({WindowStyle::ShadowBox, WindowLayer::Floating, Rect::fromSize(760, 836, 640, 22), ""});
    Window* dialog = windows.create({WindowStyle::Dialog, WindowLayer::Modal, Rect::fromSize(520, 330, 400, 108), "Close"});
    Window* tip = windows.create({WindowStyle::Tooltip, WindowLayer::Floating, Rect::fromSize(1032, 250, 128, 20), ""});
    // One check for all the windows, before the first pointer is dereferenced below.
    if (!doc1 || !doc2 || !framed || !tools || !side || !zoomPalette || !prompt || !status || !dialog || !tip) {
        std::fprintf(stderr, "host_demo: cannot create the windows\n");
        return 1;
    }
    drawDocument(*doc1, 0);
    drawDocument(*doc2, 1);
    drawLabel(*framed, {65535, 65535, 65535}, "0  Default   1  Construction   2  Dimensions", 11);
    drawPalette(*tools);
    drawPalette(*side);
    drawPalette(*zoomPalette);
    drawLabel(*prompt, {65535, 65535, 65535}, "Select the first point of the line", 11);
    drawLabel(*status, {49344, 49344, 49344}, "X 120.000   Y 45.500   Z 0.000", 11);
    drawDialog(*dialog);
    drawLabel(*tip, {65535, 65535, 57000}, "Rectangle by corners", 10);
    // The later select wins the front place, so doc2 ends up before doc1, and the dialog is
    // selected last of all.
    windows.select(doc1);
    windows.select(doc2);
    for (Window* w : {tools, side, zoomPalette, prompt, status, tip})
        windows.setHilite(w, true);
    windows.select(dialog);
    // Behind a modal dialog the documents show inactive.
    windows.setHilite(doc2, false);

    screen.present();
    // Returns before the event loop, so --seconds has no effect together with --png. The exit code
    // tells whether the picture was written.
    if (png) {
        bool ok = screen.writePng(png);
        return ok ? 0 : 1;
    }
    EventQueue& events = screen.events();
    uint32_t start = ticks();
    while (!events.quitRequested()) {
        // Ticks run at 60 a second, so two seconds are over after 120 ticks. A negative value, the
        // default, means no limit; 0 ends the loop on the first pass.
        if (seconds >= 0 && (ticks() - start) / 60.0 >= seconds)
            break;
        screen.present();
        // The wait lasts at most 30 ticks, half a second, so an idle loop still gets back to check
        // the time limit and the quit request.
        EventRecord event;
        // Block in the wait: an idle screen costs nearly nothing.
        if (!events.next(event, 30))
            continue;
        if (event.what == kUpdateEvent) {
            // The event's message identifies the window, and find turns it into the pointer.
            windows.beginUpdate(windows.find(event.message));
        } else if (event.what == kMouseDown) {
            HitResult hit = windows.findWindow(event.where);
            if (!hit.window)
                continue;
            switch (hit.part) {
            case kInDrag:
                windows.select(hit.window);
                windows.drag(hit.window, event.where, windows.desktop(), events);
                break;
            case kInGrow:
                windows.grow(hit.window, event.where, {100, 80}, {1400, 860}, events);
                break;
            case kInZoomIn:
            case kInZoomOut:
                if (windows.trackBox(hit.window, hit.part, events))
                    windows.zoom(hit.window);
                break;
            // Closing a window here only hides it. The loop goes on until a quit is requested or
            // the time is up, even with no window left in view.
            case kInGoAway:
                if (windows.trackBox(hit.window, hit.part, events))
                    windows.hide(hit.window);
                break;
            default:
                windows.select(hit.window);
                break;
            }
        }
    }
    return 0;
}
