// The printer of the page-layout tests: a page geometry in dots that a
// test sets, and which of the printer's answers fail, read through the
// drawing size's printer calls.
#pragma once

#include "drawing/drawing_pages.h"

namespace drawing_pages_testing {

// A printer of the test: its geometry in dots, and which query fails.
struct StandInPrinter {
    int dpi = 300;
    int top = -75, bottom = 3225, left = -75, right = 2475; // the paper
    int usableBottom = 3000, usableRight = 2400;             // from (0, 0)
    bool open = true, resolution = true, paper = true, usable = true;
};
inline StandInPrinter& printer()
{
    static StandInPrinter p;
    return p;
}

inline DrawSizePrinterCalls standInCalls()
{
    DrawSizePrinterCalls c;
    c.docBegin = [](const char*) { return short(printer().open ? 1 : 0); };
    c.docEnd = [](unsigned, short) { return true; };
    c.dotsPerInch = [](unsigned, int& x, int& y) {
        if (!printer().resolution) return short(0);
        x = y = printer().dpi;
        return short(1);
    };
    c.physicalPage = [](unsigned, int& t, int& b, int& l, int& r) {
        if (!printer().paper) return short(0);
        t = printer().top, b = printer().bottom, l = printer().left, r = printer().right;
        return short(1);
    };
    c.usablePage = [](unsigned, int& t, int& b, int& l, int& r) {
        if (!printer().usable) return short(0);
        t = 0, b = printer().usableBottom, l = 0, r = printer().usableRight;
        return short(1);
    };
    return c;
}

} // namespace drawing_pages_testing
