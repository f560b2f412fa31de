// Feeds arbitrary bytes to the dimension's value text: a kind byte, then a
// text that is typed into a dimension (SetText), read back (GetText), split
// (DIMEN_ParseString) and evaluated as a driving value
// (DIMEN_GetDimensionValue); every buffer must hold.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "dimensions/dimension.h"
#include "dimensions/dimension_text.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    static const testing_support::SettingsHome home;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    DimenClass dim;
    dim.m_flags.SetSubType(static_cast<unsigned char>(76 + data[0] % 32));
    dim.Settings().dimFlags = static_cast<uint16_t>(data[0] & 0x20 ? DIMFLAG_Driving : 0);
    dim.SetText(text.c_str());
    char full[DIMEN_TextRoom];
    dim.GetText(full);
    if (std::strlen(full) > DIMEN_FullTextChars) __builtin_trap();
    char value[DIMEN_TextRoom], prefix[DIMEN_TextRoom], suffix[DIMEN_TextRoom];
    DIMEN_ParseString(text.c_str(), value, prefix, suffix);
    DIMEN_ParseString(full, value, prefix, suffix);
    // Every item filled to its limit from the input, then read back whole.
    for (short item = 0; item < DIMEN_TextSlots; ++item) dim.SetTextStr(item, text.c_str());
    dim.Settings().autoText = 0;
    dim.GetText(full);
    dim.Settings().dimFlags |= DIMFLAG_Driving;
    TextClass* item = nullptr;
    DIMEN_GetDimensionValue(&dim, &item, 1);
    char number[DIMEN_TextRoom];
    double v = 0;
    std::memcpy(&v, data, size < sizeof v ? size : sizeof v);
    DIMEN_ValueToString(static_cast<short>(data[0] % 12 - 1), data[0] & 1, v, static_cast<short>(1 + (data[0] & 1)),
                        static_cast<short>(data[0] % 9), number, data[0] & 2, data[0] & 4);
    return 0;
}
