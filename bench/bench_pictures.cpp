// Pictures in documents and on screen: 20 pictures of 2048 x 2048 saved and
// read at level 9 (raw pixels) beside fwrite and fread of the same bytes,
// and at level 10 (PNG) beside FreeImage saving and loading the same bitmaps
// as PNG in memory; the first textured draw of one picture beside a bare
// glTexImage2D of its pixels in the same context. Each takes turns with its
// yardstick inside one loop; the counters are both medians (ms) and
// `ratio`, the median of ours over the yardstick.
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "annotation/picture.h"
#include "base/fileio.h"
#include "base/globals.h"
#include "bench_bare_compare.h"
#include "display/gl/egl_offscreen.h"
#include "display/gl_drawing.h"
#include "display/gl_textures.h"

namespace {

constexpr int kSide = 2048, kCount = 20;

// A patterned picture: PNG compresses it much as a drawing or scan.
std::vector<std::unique_ptr<PictClass>>& pictures()
{
    static std::vector<std::unique_ptr<PictClass>> all = [] {
        std::vector<std::unique_ptr<PictClass>> v;
        std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                uint8_t* q = px.data() + (static_cast<size_t>(y) * kSide + x) * 4;
                q[0] = static_cast<uint8_t>((x / 64) * 16), q[1] = static_cast<uint8_t>((y / 64) * 16);
                q[2] = static_cast<uint8_t>(((x / 128) ^ (y / 128)) * 30), q[3] = 255;
            }
        for (int i = 0; i < kCount; ++i) {
            auto p = std::make_unique<PictClass>();
            p->SetPixels(kSide, kSide, px.data());
            v.push_back(std::move(p));
        }
        return v;
    }();
    return all;
}

std::FILE* scratch()
{
    std::FILE* f = std::tmpfile();
    return f;
}

double msSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The 20 pictures written at a level into a new scratch file; its
// milliseconds.
double saveAt(short level)
{
    auto& all = pictures();
    const auto start = std::chrono::steady_clock::now();
    std::FILE* f = scratch();
    for (auto& p : all) p->WriteOther(f, 2, level);
    std::fflush(f);
    std::fclose(f);
    return msSince(start);
}

// The same pixels by one fwrite a picture.
double bareFwrite()
{
    auto& all = pictures();
    const auto start = std::chrono::steady_clock::now();
    std::FILE* f = scratch();
    for (auto& p : all) std::fwrite(p->pixels.get(), 1, static_cast<size_t>(p->dataSize), f);
    std::fflush(f);
    std::fclose(f);
    return msSince(start);
}

// A file of the 20 pictures written at a level, read back again and again.
struct Written {
    explicit Written(short level) : file(scratch())
    {
        for (auto& p : pictures()) level == 0 ? void(std::fwrite(p->pixels.get(), 1, size_t(p->dataSize), file))
                                              : void(p->WriteOther(file, 2, level));
    }
    ~Written() { std::fclose(file); }
    std::FILE* file;
};

double loadFrom(std::FILE* f)
{
    const auto start = std::chrono::steady_clock::now();
    std::rewind(f);
    for (int i = 0; i < kCount; ++i) {
        PictClass back;
        back.ReadOther(f, 2);
        benchmark::DoNotOptimize(back.pixels.get());
    }
    return msSince(start);
}

double bareFread(std::FILE* f)
{
    const auto start = std::chrono::steady_clock::now();
    std::rewind(f);
    for (int i = 0; i < kCount; ++i) {
        std::vector<uint8_t> into(static_cast<size_t>(kSide) * kSide * 4);
        benchmark::DoNotOptimize(std::fread(into.data(), 1, into.size(), f));
    }
    return msSince(start);
}

void BM_SaveLevel9(benchmark::State& state)
{
    bench::takeTurns(state, "save", [] { return saveAt(9); }, "fwrite", bareFwrite, "");
}
BENCHMARK(BM_SaveLevel9)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_LoadLevel9(benchmark::State& state)
{
    Written ours(9), bare(0);
    bench::takeTurns(
        state, "load", [&] { return loadFrom(ours.file); }, "fread", [&] { return bareFread(bare.file); }, "");
}
BENCHMARK(BM_LoadLevel9)->Unit(benchmark::kMillisecond)->Iterations(6);

// The same bitmaps as PNG in memory through FreeImage.
struct FreeImagePngs {
    FreeImagePngs()
    {
        for (auto& p : pictures()) {
            FIBITMAP* b = static_cast<FIBITMAP*>(p->PictToFreeImage());
            bitmaps.push_back(b);
            FIMEMORY* m = FreeImage_OpenMemory();
            FreeImage_SaveToMemory(FIF_PNG, b, m, 0);
            pngs.push_back(m);
        }
    }
    ~FreeImagePngs()
    {
        for (FIBITMAP* b : bitmaps) FreeImage_Unload(b);
        for (FIMEMORY* m : pngs) FreeImage_CloseMemory(m);
    }
    double save() const
    {
        const auto start = std::chrono::steady_clock::now();
        for (FIBITMAP* b : bitmaps) {
            FIMEMORY* m = FreeImage_OpenMemory();
            FreeImage_SaveToMemory(FIF_PNG, b, m, 0);
            FreeImage_CloseMemory(m);
        }
        return msSince(start);
    }
    double load() const
    {
        const auto start = std::chrono::steady_clock::now();
        for (FIMEMORY* m : pngs) {
            FreeImage_SeekMemory(m, 0, SEEK_SET);
            FIBITMAP* b = FreeImage_LoadFromMemory(FIF_PNG, m, 0);
            FreeImage_Unload(b);
        }
        return msSince(start);
    }
    std::vector<FIBITMAP*> bitmaps;
    std::vector<FIMEMORY*> pngs;
};

void BM_SaveLevel10(benchmark::State& state)
{
    FreeImagePngs bare;
    bench::takeTurns(state, "save", [] { return saveAt(10); }, "freeimage", [&] { return bare.save(); }, "");
}
BENCHMARK(BM_SaveLevel10)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadLevel10(benchmark::State& state)
{
    Written ours(10);
    FreeImagePngs bare;
    bench::takeTurns(
        state, "load", [&] { return loadFrom(ours.file); }, "freeimage", [&] { return bare.load(); }, "");
}
BENCHMARK(BM_LoadLevel10)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- The first textured draw ----

struct Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    bool ok = false;
    Context()
    {
        ok = gl_testing::makeSurfacelessContext(display, context) && gl_testing::makeFrameBuffer(256, 256);
        static GlobalClass g;
        g.gl3DAvailable = 1;
        g.in3DDraw = 1;
        globals = &g;
        SYS_3DSetContextProbe(gl_testing::contextCurrent, gl_testing::procAddress);
    }
};

Context& context()
{
    static Context c;
    return c;
}

// Each case makes a new texture every time and keeps it to the end, so that
// both take fresh memory for it as a first draw does (a texture deleted
// after a draw is given back later than one never drawn, and memory given
// back is taken again at once), after a few untimed ones of its own.
template <typename Work>
void warmUp(Work work)
{
    for (int i = 0; i < 3; ++i) work();
}

// The first textured draw of a picture, in turns inside one loop with a
// bare glTexImage2D of its pixels in the same context.
void BM_FirstTexturedDraw(benchmark::State& state)
{
    if (!context().ok) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    PictClass& p = *pictures()[0];
    std::vector<GLuint> made;
    auto draw = [&] {
        const auto start = std::chrono::steady_clock::now();
        p.textureName = 0;
        double s = 0, t = 0;
        p.SetGlTexture(&s, &t);
        SYS_GlDrawTexturedQuad(Pt3D(-1, 1, 0), Pt3D(1, -1, 0), Pt3D(-1, -1, 0), Pt3D(1, 1, 0), Pt3D(0, 0, 1), s, t);
        glFinish();
        made.push_back(p.textureName);
        return msSince(start);
    };
    auto upload = [&] {
        const auto start = std::chrono::steady_clock::now();
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.get());
        glFinish();
        made.push_back(name);
        return msSince(start);
    };
    warmUp(draw);
    warmUp(upload);
    bench::takeTurns(state, "draw", draw, "teximage", upload, "");
    glDeleteTextures(static_cast<GLsizei>(made.size()), made.data());
    p.textureName = 0;
}
BENCHMARK(BM_FirstTexturedDraw)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
BENCHMARK_MAIN();
