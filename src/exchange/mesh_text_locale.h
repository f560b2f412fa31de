// The C locale for the numbers of the mesh exchange files while they are
// written or read, whatever locale the user's session runs in.
#pragma once

#include <clocale>
#include <locale.h>

class CLocaleScope {
public:
    CLocaleScope()
    {
        static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        previous = c != locale_t(0) ? uselocale(c) : locale_t(0);
    }
    ~CLocaleScope()
    {
        if (previous != locale_t(0)) uselocale(previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous;
};
