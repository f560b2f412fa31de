// The numeric entry bar of the status window as the line tool fills it:
// the start point's X, Y and Z, the length and the angle, the length field
// with the focus, under an empty drawing window.
//   quickbar_demo [--png file] [--seconds n] [--pictures folder] [--scroll]
// --scroll loads ten fields, more than the strip holds, and scrolls once.
// --png writes the composed screen and ends. The bar's icons are read from
// "<folder>/<number>.png" (the build's Pictures folder by default).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "commands/quickbar.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "host/clock.h"
#include "host/picture.h"
#include "host/screen.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"
#include "platform/windows.h"
#include "platform/edit_boxes.h"
#include "platform/event_pump.h"
#include "platform/quartz.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

std::string gPictures = KESTRO_DEMO_PICTURES;

PictureData* picture(short id)
{
    static std::map<short, PicHandle> loaded;
    auto found = loaded.find(id);
    if (found != loaded.end())
        return found->second;
    std::ifstream in(gPictures + "/" + std::to_string(id) + ".png", std::ios::binary);
    PicHandle handle = nullptr;
    if (in) {
        const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (host::decodePng(data.data(), data.size(), 256, 65536, rgba, w, h))
            handle = Q2D_NewPicHandle(host::Picture::fromImage(rgba.data(), w, h, w * 4));
    }
    loaded.emplace(id, handle);
    return handle;
}

void lineValues(char (*texts)[255], unsigned char const*, unsigned char, short) { (void)texts; }

} // namespace

int main(int argc, char** argv)
{
    bool scroll = false;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--pictures") == 0)
            gPictures = argv[i + 1];
        scroll = scroll || std::strcmp(argv[i], "--scroll") == 0;
    }
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("quickbar_demo", screen, strings, 1000, 420, "Kestro numeric entry bar")) return 1;
    demo::installDrawingWindows();
    PLATFORM_DrawHooks().pictureResource = picture;
    // A colour screen, as the render settings of the program report it.
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    WINDOW_Init();
    WINDOW_Create(0, 20, 1000, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    gQBar = new QuickBarClass;
    QBAR_InstallHooks();

    char labels[2 * kQBarFields][255] = {"X", "Y", "Z", "Length", "Angle"};
    const double values[] = {12.5, 40, 0, 2.4999999, 30.5};
    const unsigned char types[] = {5, 6, 7, 11, 4};
    if (scroll) {
        char many[2 * kQBarFields][255] = {"Centre X", "Centre Y", "Centre Z", "Radius", "Start angle",
                                           "End angle", "Segments", "Offset", "Depth", "Name"};
        std::snprintf(many[2 * kQBarFields - 1], 255, "%s", "Flange");
        const double manyValues[kQBarFields] = {1, 2, 3, 4.5, 0, 270, 12, 0.25, 1.5, 0};
        const unsigned char manyTypes[kQBarFields] = {5, 6, 7, 11, 4, 4, 2, 12, 13, 3};
        QBAR_Load(kQBarFields, many, manyValues, manyTypes);
        QBAR_Activate(lineValues, 0);
        gQBar->Scroll(0);
    } else {
        QBAR_Load(5, labels, values, types);
        QBAR_Activate(lineValues, 0);
        QBAR_SetCurrentEdit(3);
        gQBar->TabKey();
    }
    WINDOW_DrawAllWindows(1);
    gQBar->Draw(1);

    const int result = demo::showOrWrite(screen, options, {}, false);
    delete gQBar;
    gQBar = nullptr;
    return result;
}
