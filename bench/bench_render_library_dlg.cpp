// The render library browser over generated libraries: its first opening
// (the five libraries read, the dialog made and shown) with 1,000 and with
// 10,000 entries in each library, beside reading the same spec files with
// the ini reader alone; and the painting of a full grid of 10 x 10 cells
// from previews already read, beside blitting the same 100 previews with
// bare cairo. Each pair is timed in turns in the same run. Every opening
// reads the files afresh (the ini reader's shared copies are dropped first).
//
// The entries' file names do not follow their order in the library, so
// that each entry goes to its own place among those already read: the
// growth from 1,000 to 10,000 entries shows whether that insertion stays
// out of the quadratic. The bare ini reader grows too (the files and the
// caches), so the growth is set against its growth: the ratio over the
// reader at 10,000 entries over the same ratio at 1,000.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "bench_bare_compare.h"
#include "host/clock.h"
#include "host/port.h"
#include "host/screen.h"
#include "host/windows.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/render_image.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"
#include "ui/list_controls.h"

namespace {

namespace fs = std::filesystem;

const char* const kCategories[] = {"Metals", "Glass", "Plastic", "Woods", "Stone", "Patterns", "Misc", "Tiles"};
constexpr int kSide = 64;

// One library folder: its place under PhotoRender, the extension of its
// files, the section that names an entry and what follows it.
struct Kind {
    const char* folder;
    const char* ext;
    const char* info;
    const char* body;
};
const Kind kKinds[] = {
    {"Materials", "kxm", "Material", ""},
    {"Decals", "kxd", "Info", "\n[Decal]\nWidth=1\nHeight=0.5\n"},
    {"Backgrounds", "kxb", "Info", "\n[Background]\nType=plain\ncolour=255,255,255\n"},
    {"Foregrounds", "kxf", "Info", "\n[Foreground]\nType=fog\ndensity=0.25\n"},
    {"EnvMaps", "kxe", "Info", "\n[EnvironmentMap]\ntype=sphere\n"},
};

// A 64 x 64 preview of 24 bits a pixel, a gradient of the kind's shade.
std::string previewBmp(int shade)
{
    const uint32_t rowBytes = kSide * 3, pixels = rowBytes * kSide, size = 54 + pixels;
    std::string b(size, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, kSide);
    put32(22, kSide);
    b[26] = 1;
    b[28] = 24;
    put32(34, pixels);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const size_t at = 54 + size_t(y) * rowBytes + size_t(x) * 3;
            b[at] = char(shade);
            b[at + 1] = char(x * 4);
            b[at + 2] = char(y * 4);
        }
    return b;
}

// An installation of its own with `count` entries in each of the five
// libraries, each entry with its preview (hard links to one picture per
// library: the previews' contents do not matter to the opening).
struct Install {
    Install(const std::string& root, int count) : root(root)
    {
        for (size_t k = 0; k < std::size(kKinds); ++k) {
            const Kind& kind = kKinds[k];
            const std::string folder = root + "PhotoRender/" + kind.folder + "/";
            fs::create_directories(folder + "kxi");
            const std::string picture = folder + "picture.bmp.src";
            std::ofstream(picture, std::ios::binary) << previewBmp(int(40 * k + 40));
            for (int i = 0; i < count; ++i) {
                // The i-th file holds the p-th entry: the files' order is
                // not the library's.
                const int p = int((long(i) * 7919) % count);
                const std::string category = kCategories[p % 8];
                const std::string name = "Entry " + std::to_string(p);
                const std::string path = folder + "F" + std::to_string(i) + "." + kind.ext;
                std::ofstream(path) << "[" << kind.info << "]\nCategory=" << category << "\nName=" << name
                                    << "\nSysDefined=true\n"
                                    << kind.body;
                fs::create_hard_link(picture, folder + "kxi/" + category + name + ".bmp");
                paths.push_back(path);
            }
            fs::remove(picture);
        }
    }
    void forget() const
    {
        for (const std::string& p : paths) IniFile::ForgetCopy(p);
    }
    void use() const
    {
        SYS_SetAppPath(root);
        FILE_ResetFolderState();
    }
    std::string root;
    std::vector<std::string> paths;
};

// The program around the dialog: a screen in memory, the shipped strings,
// the shaders and the picture reader, and a home of the run's own.
struct Program {
    Program()
    {
        host::setClock(&clock);
        platform::useScreen(&screen);
        host::ScreenOptions options;
        options.sdlWindow = false;
        options.width = 1440;
        options.height = 900;
        screen.open(options);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
        SS = new InternationalString(std::vector<std::string>{});
        SS->LoadFile(KESTRO_SHIPPED_STRINGS);
        engine::setRegistryPath(KESTRO_BENCH_RESOURCES "/PhotoRender/ShaderRegistry.ini");
        SHADER_SetFixFilePath(KESTRO_BENCH_RESOURCES "/RenderFix.ini");
        // Previews are read through the picture module, as the program's
        // start sets it.
        RND2_InstallImageWriters();
        RND2_InstallImageReader();
    }
    const Install& install(int count)
    {
        auto& made = installs[count];
        if (!made) made = std::make_unique<Install>(home.file("install" + std::to_string(count) + "/"), count);
        return *made;
    }
    host::ManualClock clock;
    host::Screen screen;
    testing_support::TempHome home;
    std::map<int, std::unique_ptr<Install>> installs;
};

Program& program()
{
    static Program p;
    return p;
}

// What the libraries read of each file, with the ini reader alone: the
// entry's category and name, whether it is system-defined and whether it
// may have a preview; each file's shared copy dropped after it.
bool bareRead(const Install& install)
{
    size_t flags = 0, named = 0;
    for (const std::string& path : install.paths) {
        {
            const IniFile ini(path, false);
            for (const char* section : {"Material", "Info"}) {
                char category[32] = "", name[64] = "";
                ini.GetStr(section, "Category", "", category, sizeof category);
                ini.GetStr(section, "Name", "", name, sizeof name);
                if (category[0] == '\0') continue;
                named += name[0] != '\0' ? 1 : 0;
                flags += ini.GetBool(section, "SysDefined", false) + ini.GetBool("Preview", "ImgAllowed", true);
            }
        }
        IniFile::ForgetCopy(path);
    }
    benchmark::DoNotOptimize(flags);
    return named == install.paths.size();
}

void BM_FirstOpening(benchmark::State& state)
{
    Program& p = program();
    const int count = int(state.range(0));
    const Install& install = p.install(count);
    install.use();
    const unsigned expected = unsigned(count);
    bench::takeTurns(
        state, "opening",
        [&] {
            install.forget();
            FILE_ResetFolderState();
            const double ms = bench::timeMs([&] { RENLIBDLG_MenuRenLibraryCB(0, 0); });
            qozRenderLibraryDlgC* d = RENLIBDLG_Dialog();
            bool whole = d != nullptr && d->IsManaged() != 0;
            for (short kind : {11, 13, 14, 15, 30})
                whole = whole && d->Library(kind) != nullptr && d->Library(kind)->Count() == expected;
            RENLIBDLG_Init(0);
            return whole ? ms : -1.0;
        },
        "ini",
        [&] {
            install.forget();
            bool read = false;
            const double ms = bench::timeMs([&] { read = bareRead(install); });
            return read ? ms : -1.0;
        },
        "a library was not read whole, or the dialog was not shown");
    state.counters["entries"] = double(5 * count);
}
BENCHMARK(BM_FirstOpening)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOpening)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The grid of 10 x 10 cells over the materials, every preview read.
void BM_GridPaint(benchmark::State& state)
{
    Program& p = program();
    const Install& install = p.install(1000);
    install.use();
    install.forget();
    RENLIBDLG_MenuRenLibraryCB(0, 0);
    qozRenderLibraryDlgC* d = RENLIBDLG_Dialog();
    if (d == nullptr) {
        state.SkipWithError("no dialog");
        return;
    }
    d->SetSize(qozPoint{10 * 70 + 20, 10 * 70 + 41});
    auto* types = static_cast<qozBaseListControl*>(d->FindControl(qozRenderLibraryDlgC::kType));
    types->SetCurItem("Materials");
    qozEventBaseList change(EVT_LIST_SELCHANGE, types);
    d->SysDispatchEvent(d, qozRenderLibraryDlgC::kType, change);
    if (d->Rows() != 10 || d->Cols() != 10 || d->Cells().size() < 100) {
        state.SkipWithError("the grid is not 10 x 10 over the materials");
        RENLIBDLG_Init(0);
        return;
    }
    // The first painting reads the previews.
    d->_DoPaint();
    // The bare side: the same previews as cairo surfaces, blitted into a
    // surface of the dialog's size at the same places.
    qozRenderSpecDB* db = d->CurrentLibrary();
    std::vector<cairo_surface_t*> previews;
    for (size_t i = 0; i < 100; ++i) {
        qozRenderImage* image = db->Spec(d->Cells()[i].index)->GetPreviewImg(nullptr, 0);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
        cairo_surface_flush(s);
        uint8_t* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (unsigned y = 0; y < kSide; ++y)
            for (unsigned x = 0; x < kSide; ++x) {
                RGB8 c{0, 0, 0};
                image->GetRGB(x, y, c);
                reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] =
                    0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
            }
        cairo_surface_mark_dirty(s);
        previews.push_back(s);
    }
    host::Port& port = SYS_GetDialogPort(d->GetSysObj())->port();
    const qozRect grid = d->GridRect();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, grid.right + 20, grid.bottom + 60);
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The preview's pixel (10, 10) of the last cell, as the port holds it.
    const int lastX = grid.left + 9 * 70 + 3 + 10, lastY = grid.top + 9 * 70 + 3 + 10;
    RGB8 last{0, 0, 0};
    db->Spec(d->Cells()[99].index)->GetPreviewImg(nullptr, 0)->GetRGB(10, 10, last);
    const uint32_t expected = uint32_t(last.red) << 16 | uint32_t(last.green) << 8 | last.blue;
    bench::takeTurns(
        state, "paint",
        [&] {
            const uint8_t white[3] = {255, 255, 255};
            port.putPixels(lastX, lastY, white, 1, 1, 3, 3);
            const double ms = bench::timeMs([&] { d->_DoPaint(); });
            return port.pixel(lastX, lastY) == expected ? ms : -1.0;
        },
        "cairo",
        [&] {
            const double ms = bench::timeMs([&] {
                for (unsigned i = 0; i < 100; ++i) {
                    const int col = int(i / 10), row = int(i % 10);
                    const int x = grid.left + col * 70 + 3, y = grid.top + row * 70 + 3;
                    cairo_set_source_surface(cr, previews[i], x, y);
                    cairo_rectangle(cr, x, y, kSide, kSide);
                    cairo_fill(cr);
                }
                cairo_surface_flush(target);
            });
            benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
            return ms;
        },
        "the grid does not show the last cell's preview");
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    for (cairo_surface_t* s : previews) cairo_surface_destroy(s);
    RENLIBDLG_Init(0);
}
BENCHMARK(BM_GridPaint)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
