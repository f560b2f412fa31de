// Reads arbitrary bytes as the stick font file "plotter.txt", then lays a
// text of every character code out in it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_files::InputFile input(data, size, "plotter.txt");
    if (input.path().empty()) return 0;
    TEXT_LoadStickFont(input.path());
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    TextClass text(Pt3D(0, 0, 0));
    text.SetTextType(32000);
    text.SetKind(TEXT_KindPlane);
    text.SetText(all.c_str());
    text.Regen();
    text.GetTextWidth();
    TEXT_CleanUp();
    return 0;
}
