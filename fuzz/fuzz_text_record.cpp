// Reads arbitrary bytes as a text entity's record in the text or the binary
// form; a record that is read is written back at every level, and the text
// builds its outlines in the stick font and in an outline font. Input: a
// form byte, then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/fileio.h"
#include "fuzz_fonts.h"
#include "fuzz_support.h"
#include "platform/fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    fuzz_fonts::startTexts();
    const char kind = fuzz_support::streamKind(data[0]);
    const fuzz_support::RecordStream file(data + 1, size - 1);
    if (!file) return 0;
    TextClass text;
    if (text.ReadOther(file.get(), kind) == ENT_IO_DONE) {
        for (short level : {5, 9, 10}) text.WriteOther(fuzz_support::sink(), kind, level);
        text.SetKind(TEXT_KindPlane);
        text.SetTextType(TEXT_StickFont);
        text.Regen();
        text.SetTextType(SYS_GetTrueTypeFont());
        text.SetHorizontal(0);
        text.Regen();
        text.GetTextWidth();
    }
    return 0;
}
