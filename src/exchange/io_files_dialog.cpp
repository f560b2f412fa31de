// The base of the filter dialogs.
#include "exchange/io_files_dialog.h"

#include <cstring>
#include <string>

#include "base/international_strings.h"
#include "exchange/file_filter.h"
#include "exchange/filter_catalogue.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kNoOptionsText = 2699;

}  // namespace

qozIOFilesDlgC::qozIOFilesDlgC(unsigned id, const char* title, const qozRect& bounds, unsigned flags, unsigned mode,
                               const char* section)
    : qozDialog(id, title, bounds, flags, mode, section)
{
}

qozIOFilesDlgC::qozIOFilesDlgC(qozDialog* parent, unsigned id, const char* title, const qozRect& bounds,
                               unsigned flags, unsigned mode, const char* section)
    : qozDialog(parent, id, title, bounds, flags, mode, section)
{
}

short qozIOFilesDlgC::AddFilter(qozFileFilterC* filter, qozList* list)
{
    if (filter == nullptr || list == nullptr) return 0;
    return list->Add(filter) != 0 ? 1 : 0;
}

void qozIOFilesDlgC::_AddFilters(qozList* formats, qozList* software, qozCtlPage* formatsPage,
                                 qozCtlPage* softwarePage, short attach)
{
    for (const FilterRow& row : EXCH_FilterCatalogue()) {
        if (row.maker == nullptr || !EXCH_RowConditionHolds(row, attach)) continue;
        const bool isFormat = row.list == 1;
        qozFileFilterC* filter = row.maker(row, this, isFormat ? formatsPage : softwarePage);
        if (AddFilter(filter, isFormat ? formats : software) == 0) delete filter;
    }
}

void qozIOFilesDlgC::_SetNoOptsTextExtension(qozTextControl* text, qozFileFilterC* filter)
{
    if (text == nullptr || filter == nullptr) return;
    const std::string label = ISTR_Text(kNoOptionsText) + " (*." + filter->PostFix() + ")";
    text->SetText(label.c_str());
}

const char* EXCH_LineEndOfItem(long item, char* buffer, unsigned size)
{
    const char* eol = item == 0 ? "\r" : item == 2 ? "\n" : "\r\n";
    if (buffer == nullptr || size == 0) return eol;
    std::strncpy(buffer, eol, size - 1);
    buffer[size - 1] = '\0';
    return buffer;
}
