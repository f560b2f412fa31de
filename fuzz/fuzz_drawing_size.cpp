// Reads arbitrary bytes as a document's drawing-size record and its "PdfOpts"
// block, in the text or the binary form, then uses what was read: the scaled
// sheet size, text rescaling factors, and writing both back. Input: a form
// byte (its high bit: read into a window's options, else without a window),
// then the stream's content.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "base/globals.h"
#include "display/drawing_size.h"
#include "display/window_options.h"

namespace {

using fuzz_support::sink;

WindowPdfOptions* gWindow = nullptr;

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    globals = new GlobalClass;
    WINDOW_OptionHooks().currentPdfOptions = [] { return gWindow; };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    setUp();
    const char kind = fuzz_support::streamKind(data[0]);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
    if (file == nullptr) return 0;
    ASC_ResetDepth();
    WindowPdfOptions window;
    gWindow = (data[0] & 0x80) != 0 ? &window : nullptr;
    globals->curWindowId = gWindow != nullptr ? 0 : -1;

    DrawSizeProps d;
    if (d.ReadFile(file, kind) == 101) {
        double h = 0, w = 0;
        const double used = d.ScaledDrawSize(h, w, 0);
        if (!std::isfinite(h) || !std::isfinite(w) || !(used > 0)) __builtin_trap();
        d.SetTextScaling(true);
        d.SetTextScaling(false);
        d.WriteFile(sink(), kind, 6);
    }
    if (WINDOW_ReadPdfOpts(file, kind) == 1) WINDOW_WritePdfOpts(sink(), kind);
    gWindow = nullptr;
    std::fclose(file);
    ASC_ResetDepth();
    return 0;
}
