// The layout of the printed shortcut list: columns and lines per page and
// the place of each printed command.
#pragma once

#include <vector>

struct KBPrintLayout {
    struct Entry {
        short slot = 0;
        int column = 0;
        int line = 0;
    };
    int columns = 0;
    int lines = 0;
    int columnStep = 0;
    std::vector<std::vector<Entry>> pages;
};

// The pages of the listing of all commands (all set) or of those with a
// key, for a page of the size given in the printer's units.
KBPrintLayout KB_LayoutPrint(short all, int pageWidth, int pageHeight, int lineHeight, int columnWidth);
