// Pictures in documents and on screen: 20 pictures of 2048 x 2048 saved and
// read at level 9 (raw pixels) beside fwrite and fread of the same bytes,
// and at level 10 (PNG) beside FreeImage saving and loading the same bitmaps
// as PNG in memory; the first textured draw of one picture beside a bare
// glTexImage2D of its pixels in the same context.
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "annotation/picture.h"
#include "base/fileio.h"
#include "base/globals.h"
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

// Reads back the 20 pictures written at a level.
void loadAt(benchmark::State& state, short level)
{
    auto& all = pictures();
    std::FILE* f = scratch();
    for (auto& p : all) p->WriteOther(f, 2, level);
    for (auto _ : state) {
        std::rewind(f);
        for (int i = 0; i < kCount; ++i) {
            PictClass back;
            back.ReadOther(f, 2);
            benchmark::DoNotOptimize(back.pixels.get());
        }
    }
    std::fclose(f);
}

void saveAt(benchmark::State& state, short level)
{
    auto& all = pictures();
    for (auto _ : state) {
        std::FILE* f = scratch();
        for (auto& p : all) p->WriteOther(f, 2, level);
        std::fflush(f);
        std::fclose(f);
    }
}

void BM_SaveLevel9(benchmark::State& state) { saveAt(state, 9); }
BENCHMARK(BM_SaveLevel9)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareFwrite(benchmark::State& state)
{
    auto& all = pictures();
    for (auto _ : state) {
        std::FILE* f = scratch();
        for (auto& p : all) std::fwrite(p->pixels.get(), 1, static_cast<size_t>(p->dataSize), f);
        std::fflush(f);
        std::fclose(f);
    }
}
BENCHMARK(BM_BareFwrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadLevel9(benchmark::State& state) { loadAt(state, 9); }
BENCHMARK(BM_LoadLevel9)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareFread(benchmark::State& state)
{
    auto& all = pictures();
    std::FILE* f = scratch();
    for (auto& p : all) std::fwrite(p->pixels.get(), 1, static_cast<size_t>(p->dataSize), f);
    std::vector<uint8_t> buffer(static_cast<size_t>(kSide) * kSide * 4);
    for (auto _ : state) {
        std::rewind(f);
        for (int i = 0; i < kCount; ++i) {
            std::vector<uint8_t> into(buffer.size());
            benchmark::DoNotOptimize(std::fread(into.data(), 1, into.size(), f));
        }
    }
    std::fclose(f);
}
BENCHMARK(BM_BareFread)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveLevel10(benchmark::State& state) { saveAt(state, 10); }
BENCHMARK(BM_SaveLevel10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareFreeImagePngSave(benchmark::State& state)
{
    auto& all = pictures();
    std::vector<FIBITMAP*> bitmaps;
    for (auto& p : all) bitmaps.push_back(static_cast<FIBITMAP*>(p->PictToFreeImage()));
    for (auto _ : state)
        for (FIBITMAP* b : bitmaps) {
            FIMEMORY* m = FreeImage_OpenMemory();
            FreeImage_SaveToMemory(FIF_PNG, b, m, 0);
            FreeImage_CloseMemory(m);
        }
    for (FIBITMAP* b : bitmaps) FreeImage_Unload(b);
}
BENCHMARK(BM_BareFreeImagePngSave)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadLevel10(benchmark::State& state) { loadAt(state, 10); }
BENCHMARK(BM_LoadLevel10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareFreeImagePngLoad(benchmark::State& state)
{
    auto& all = pictures();
    std::vector<FIMEMORY*> pngs;
    for (auto& p : all) {
        FIBITMAP* b = static_cast<FIBITMAP*>(p->PictToFreeImage());
        FIMEMORY* m = FreeImage_OpenMemory();
        FreeImage_SaveToMemory(FIF_PNG, b, m, 0);
        FreeImage_Unload(b);
        pngs.push_back(m);
    }
    for (auto _ : state)
        for (FIMEMORY* m : pngs) {
            FreeImage_SeekMemory(m, 0, SEEK_SET);
            FIBITMAP* b = FreeImage_LoadFromMemory(FIF_PNG, m, 0);
            FreeImage_Unload(b);
        }
    for (FIMEMORY* m : pngs) FreeImage_CloseMemory(m);
}
BENCHMARK(BM_BareFreeImagePngLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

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

void BM_FirstTexturedDraw(benchmark::State& state)
{
    if (!context().ok) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    PictClass& p = *pictures()[0];
    std::vector<GLuint> made;
    auto draw = [&] {
        p.textureName = 0;
        double s = 0, t = 0;
        p.SetGlTexture(&s, &t);
        SYS_GlDrawTexturedQuad(Pt3D(-1, 1, 0), Pt3D(1, -1, 0), Pt3D(-1, -1, 0), Pt3D(1, 1, 0), Pt3D(0, 0, 1), s, t);
        glFinish();
        made.push_back(p.textureName);
    };
    warmUp(draw);
    for (auto _ : state) draw();
    glDeleteTextures(static_cast<GLsizei>(made.size()), made.data());
    p.textureName = 0;
}

void BM_BareTexImage(benchmark::State& state)
{
    if (!context().ok) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    PictClass& p = *pictures()[0];
    std::vector<GLuint> made;
    auto upload = [&] {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.get());
        glFinish();
        made.push_back(name);
    };
    warmUp(upload);
    for (auto _ : state) upload();
    glDeleteTextures(static_cast<GLsizei>(made.size()), made.data());
}

BENCHMARK(BM_FirstTexturedDraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareTexImage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
