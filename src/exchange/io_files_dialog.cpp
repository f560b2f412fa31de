// The base of the filter dialogs.
#include "exchange/io_files_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/international_strings.h"
#include "exchange/file_filter.h"
#include "exchange/filter_catalogue.h"
#include "ui/control_pages.h"
#include "ui/list_controls.h"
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
    for (qozCtlPage* page : {formatsPage, softwarePage})
        if (page != nullptr && std::find(filterPages.begin(), filterPages.end(), page) == filterPages.end())
            filterPages.push_back(page);
    for (const FilterRow& row : EXCH_FilterCatalogue()) {
        if (row.maker == nullptr || !EXCH_RowConditionHolds(row, attach)) continue;
        const bool isFormat = row.list == 1;
        startFilterControls();
        qozFileFilterC* filter = row.maker(row, this, isFormat ? formatsPage : softwarePage);
        if (AddFilter(filter, isFormat ? formats : software) == 0) delete filter;
    }
}

void qozIOFilesDlgC::startFilterControls()
{
    for (qozCtlPage* page : filterPages) page->StartControlSet();
}

short qozIOFilesDlgC::ActivateFilter(qozFileFilterC* filter, short import)
{
    if (filter == nullptr) return 0;
    startFilterControls();
    return filter->Activate(import);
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

namespace {

qozFileFilterC* filterAt(const qozList& list, long i) { return static_cast<qozFileFilterC*>(list.Data(i)); }

}  // namespace

qozFileFilterC* EXCH_FindFilterIn(const qozList& filters, const char* tag, short import)
{
    if (tag == nullptr) return nullptr;
    for (long i = 0; i < filters.Count(); ++i) {
        qozFileFilterC* f = filterAt(filters, i);
        const char* t = f->QueryTagLine(import);
        if (t != nullptr && std::strcmp(t, tag) == 0) return f;
    }
    return nullptr;
}

void EXCH_ListTagLines(qozListControl& control, const qozList& filters, short import)
{
    for (long i = 0; i < filters.Count(); ++i)
        if (const char* tag = filterAt(filters, i)->QueryTagLine(import)) control.AddItem(tag);
}

unsigned EXCH_RememberedItem(qozListControl& control, const char* remembered)
{
    unsigned count = 0;
    control.GetItemCount(&count);
    if (remembered == nullptr || remembered[0] == 0) return QOZ_LIST_NONE;
    char item[qozFileFilterC::kTagLineMax + 1];
    unsigned partial = QOZ_LIST_NONE;
    for (unsigned i = 0; i < count; ++i) {
        if (control.GetItem(i, item, sizeof item) == 0) continue;
        if (std::strcmp(item, remembered) == 0) return i;
        if (partial == QOZ_LIST_NONE && std::strstr(item, remembered) != nullptr) partial = i;
    }
    return partial;
}

void EXCH_DeactivateFilters(const qozList& filters)
{
    for (long i = 0; i < filters.Count(); ++i) filterAt(filters, i)->Deactivate();
}

void EXCH_DeleteFilters(qozList& filters)
{
    for (long i = filters.Count() - 1; i >= 0; --i) delete filterAt(filters, i);
    filters.Reset();
}
