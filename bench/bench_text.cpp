// Texts: regenerating outline-font texts beside a bare FreeType loop over the
// same characters; a frame of texts drawn from their cached outlines beside
// the same points drawn as polylines through the line primitive; importing a
// text file of many rows beside a bare fgets loop inserting the same texts.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_silent_drawing.h"
#include "annotation/text.h"
#include "annotation/text_file.h"
#include "annotation/text_outlines.h"
#include "annotation/text_segments.h"
#include "annotation/text_style.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "support/settings_home.h"

namespace {

// Times three jobs on texts, each beside a bare counterpart: regeneration against FreeType alone,
// a drawn frame against ready polylines, and a file import against a plain read loop. Scene
// supplies fonts, a port, a view and silent drawing through global pointers, which its destructor
// clears again, so one may be alive at a time. The words come from word(), so both sides of a pair
// handle the same characters.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives ten characters for every i from 0 up: 42 becomes Text100042. The words differ as long as i
// stays below 900,000; beyond that the cut to six digits makes them repeat.
std::string word(long i)
{
    std::string s = "Text";
    s += std::to_string(100000 + i).substr(0, 6);
    return s.substr(0, 10);
}

class Scene {
public:
    Scene()
    {
        globals = &m_globals;
        SYS_InitFonts();
        TEXT_LoadStickFont();
        m_port = host::Port::create(1000, 1000);
        DRAW_SetCurrentPort(m_port.get());
        m_view.SetWinLimits(0, 0, 1000, 1000);
        curview = &m_view;
        BENCH_SilentDrawing();
        // Follows SYS_InitFonts, since the font id is looked up by name here, and precedes any
        // text made by texts().
        m_globals.textDefaults = TextData{0, TEXT_GetFontID("DejaVu Sans"), 0, 5.0f, 0.0f};
    }
    ~Scene()
    {
        DSP_Reset2DCalls();
        curview = nullptr;
        // The current port is cleared in the body because m_port is destroyed only after it;
        // otherwise the drawing code would be left with a dangling pointer.
        DRAW_SetCurrentPort(nullptr);
        TEXT_CleanUp();
        globals = nullptr;
    }
    std::vector<std::unique_ptr<TextClass>> texts(long n, bool halfStick)
    {
        std::vector<std::unique_ptr<TextClass>> out;
        out.reserve(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i) {
            // A grid of 100 by 100, 10 apart, that fills the 1000 x 1000 window. Past 10,000 texts
            // it starts over: text 12,345 stands at (450, 230), the same place as text 2,345.
            auto t = std::make_unique<TextClass>(Pt3D(double(i % 100) * 10, double(i / 100 % 100) * 10, 0));
            // With halfStick every odd text uses the stick font, so a frame mixes both kinds.
            if (halfStick && i % 2) t->SetTextType(TEXT_StickFont);
            t->SetKind(TEXT_KindPlane);
            t->SetHorizontal(0);
            t->SetText(word(i).c_str());
            out.push_back(std::move(t));
        }
        return out;
    }

private:
    testing_support::SettingsHome m_home;
    GlobalClass m_globals;
    ViewClass m_view;
    std::unique_ptr<host::Port> m_port;
};

void regenerate(benchmark::State& state)
{
    Scene scene;
    // Made outside the loop: the timing covers Regen on existing texts, not their construction.
    auto texts = scene.texts(state.range(0), false);
    for (auto _ : state)
        for (auto& t : texts) t->Regen();
    state.SetLabel("texts " + std::to_string(state.range(0)));
}
BENCHMARK(regenerate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The bare loop: each character loaded unhinted at 120 units and decomposed.
void bareFreeType(benchmark::State& state)
{
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Face(library, kDejaVu, 0, &face);
    // A width of 0 makes FreeType use the height for both.
    FT_Set_Pixel_Sizes(face, 0, 120);
    FT_Outline_Funcs funcs{};
    // The callbacks just count segments. Each returns 0 because any other value makes
    // FT_Outline_Decompose stop.
    funcs.move_to = [](const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
    funcs.line_to = [](const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
    funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
    std::vector<std::string> words;
    for (long i = 0; i < state.range(0); ++i) words.push_back(word(i));
    long segments = 0;
    for (auto _ : state)
        for (const std::string& w : words)
            for (char c : w) {
                // The cast keeps a character above 127 from turning into a negative code.
                // FT_LOAD_NO_BITMAP rules out embedded bitmaps, as the next call needs an outline.
                FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
            }
    // Using the sum keeps the compiler from dropping the work; it runs on over all iterations.
    benchmark::DoNotOptimize(segments);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(bareFreeType)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// At 30 degrees every text is drawn from its outlines (a text facing the
// view squarely is left to the platform font).
void drawFrame(benchmark::State& state)
{
    Scene scene;
    auto texts = scene.texts(10000, true);
    for (auto& t : texts) {
        // The angle is set before Regen, so the outlines are regenerated with it in place and the
        // loop below does nothing but draw.
        t->SetAngle(30);
        t->Regen();
    }
    for (auto _ : state)
        for (auto& t : texts) t->DrawText(1);
}
BENCHMARK(drawFrame)->Unit(benchmark::kMillisecond);

// The same points (arcs sampled as the drawing samples them) as one
// polyline a contour through the primitive.
void drawSamePolylines(benchmark::State& state)
{
    Scene scene;
    auto texts = scene.texts(10000, true);
    std::vector<std::vector<Pt3D>> polylines;
    for (auto& t : texts) {
        t->SetAngle(30);
        t->Regen();
        for (long c = 0; c < t->Info().contourCount; ++c) {
            short n = 0;
            long counts[TEXT_MaxDrawnContours];
            // Fills counts with the number of points in each drawn contour. The points lie end to
            // end in the buffer that TEXT_OutlinePoints returns, and they are copied at once,
            // before the next contour is converted.
            TEXT_ToOutLine(t.get(), c, &n, counts);
            long total = 0;
            const Pt3D* pts = TEXT_OutlinePoints(&total);
            long at = 0;
            for (int k = 0; k < TEXT_MaxDrawnContours && k < n; ++k) {
                // A single point makes no line and is left out, but the offset still moves past
                // it: counts of 5, 1 and 4 give polylines from points 0 to 4 and 6 to 9.
                if (counts[k] > 1) polylines.emplace_back(pts + at, pts + at + counts[k]);
                at += counts[k];
            }
        }
    }
    std::vector<Pt3D> work;
    for (auto _ : state)
        for (const auto& p : polylines) {
            // DSP_DrawLine takes writable points, so each frame hands it a copy and the stored
            // polylines stay as they were. The vector keeps its capacity, so copying soon needs no
            // allocation.
            work.assign(p.begin(), p.end());
            DSP_DrawLine(static_cast<long>(work.size()), work.data(), nullptr, 2);
        }
}
BENCHMARK(drawSamePolylines)->Unit(benchmark::kMillisecond);

// Row 7 reads Text100007,7,x, three fields to a row. Both import benchmarks write the same path
// and remove it when done, so they must not run at the same time.
std::string importFile(long rows)
{
    const std::string path = "/tmp/kestro-bench-import.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    for (long i = 0; i < rows; ++i) std::fprintf(f, "%s,%ld,x\n", word(i).c_str(), i);
    std::fclose(f);
    return path;
}

void importRows(benchmark::State& state)
{
    Scene scene;
    const std::string path = importFile(100000);
    for (auto _ : state) {
        EntListClass list;
        // The reader is given no list, so the new one is made current for it.
        thelist = &list;
        TEXT_ReadFile(FileNameSpec(path), 1);
        // Freeing the texts is kept out of the time here and in bareImport; what is compared is
        // reading and inserting.
        state.PauseTiming();
        list.FreeList(1);
        thelist = nullptr;
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}
BENCHMARK(importRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void bareImport(benchmark::State& state)
{
    Scene scene;
    const std::string path = importFile(100000);
    for (auto _ : state) {
        EntListClass list;
        FILE* f = std::fopen(path.c_str(), "r");
        char line[512];
        long row = 0;
        while (std::fgets(line, sizeof line, f) != nullptr) {
            ++row;
            double x = 0;
            // The newline is among the separators, so the last field comes out without it. strtok
            // cuts the line in place, which is why each row is split before the next fgets
            // overwrites the buffer.
            for (char* field = std::strtok(line, ",\n"); field != nullptr; field = std::strtok(nullptr, ",\n")) {
                x += 1.5;
                // Fields step 1.5 to the right and rows 0.275 up: the second field of row 2 stands
                // at (3, 0.55). Each iteration makes 300,000 texts.
                auto* t = new TextClass(Pt3D(x, double(row) * 0.275, 0), field);
                t->Info().textData.height = 0.25f;
                list.Insert(t);
            }
        }
        std::fclose(f);
        state.PauseTiming();
        // Deletes the texts inserted above, so the list is already empty when it goes out of scope
        // with the clock running again.
        list.FreeList(1);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}
BENCHMARK(bareImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
