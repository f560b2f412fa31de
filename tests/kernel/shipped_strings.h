// The strings file the program ships, read through the kernel's
// numbered-string call: for the tests of the texts a user sees.
#pragma once

#include <string>

#include "base/international_strings.h"
#include "kernel/kernel.h"

inline InternationalString& shippedStrings()
{
    static InternationalString strings;
    static const bool loaded = strings.LoadFile(KESTRO_SHIPPED_STRINGS);
    (void)loaded;
    return strings;
}

// The shipped text of string `n`, empty when it has none.
inline std::string shippedText(short n)
{
    const char* text = shippedStrings().Str(static_cast<unsigned>(n));
    return text ? text : "";
}

// Lets the kernel read its numbered strings from the shipped file (the
// test's fixture puts the upcalls back when it ends).
inline void useShippedStrings()
{
    shippedStrings();
    KERNEL_Upcalls().string = [](short n) -> const char* {
        const char* text = shippedStrings().Str(static_cast<unsigned>(n));
        return text && *text ? text : nullptr;
    };
}
