// The base of the filter dialogs.
#include "exchange/io_files_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "exchange/file_filter.h"
#include "exchange/filter_catalogue.h"
#include "ui/control_pages.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Supplies what the filter dialogs share: filling the lists from the catalogue, activating a
// filter, finding one by its tag line and keeping a line end for each filter. _AddFilters collects
// the option pages, and their control sets are restarted before a filter is made or activated. A
// line end comes from the choice made in this dialog, else from the settings file, else from the
// filter's default. The lists hold plain pointers, which EXCH_DeleteFilters frees.
constexpr unsigned kNoOptionsText = 2699;
constexpr unsigned kLineEndGroupText = 2698;
// The order is part of the settings format: the index is the item number that EXCH_LineEndOfItem
// translates (0 CR, 1 CR LF, 2 LF) and that Save stores. Reordering would change the meaning of
// saved choices.
constexpr unsigned kLineEndTexts[3] = {2702, 2703, 2704};
constexpr unsigned kLFItem = 2;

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
    // A null page is allowed, and a page already collected is not added twice.
    for (qozCtlPage* page : {formatsPage, softwarePage})
        if (page != nullptr && std::find(filterPages.begin(), filterPages.end(), page) == filterPages.end())
            filterPages.push_back(page);
    for (const FilterRow& row : EXCH_FilterCatalogue()) {
        if (row.maker == nullptr || !EXCH_RowConditionHolds(row, attach)) continue;
        // List 1 means the formats list; any other number sends the filter to the applications
        // list and its page.
        const bool isFormat = row.list == 1;
        startFilterControls();
        qozFileFilterC* filter = row.maker(row, this, isFormat ? formatsPage : softwarePage);
        // A filter that no list accepted has no owner, so it is deleted here; deleting null is
        // harmless.
        if (AddFilter(filter, isFormat ? formats : software) == 0) delete filter;
    }
}

void qozIOFilesDlgC::startFilterControls()
{
    for (qozCtlPage* page : filterPages) page->StartControlSet();
}

// Passes on what the filter's Activate returns; the import/export dialog takes 0 as "no options to
// show".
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

qozDropDownControl* qozIOFilesDlgC::AddLineEnds(unsigned groupId, const qozRect& groupBounds, unsigned listId,
                                                const qozRect& listBounds)
{
    AddControl(new qozGroupControl(this, groupId, 0, ISTR_Text(kLineEndGroupText).c_str(), groupBounds));
    qozDropDownControl* lineEnds = new qozDropDownControl(this, listId, 0, listBounds);
    AddControl(lineEnds);
    for (unsigned text : kLineEndTexts) lineEnds->AddItem(ISTR_Text(text).c_str());
    // Must follow the loop, since the item has to exist before it can be current.
    lineEnds->SetCurItem(kLFItem);
    return lineEnds;
}

// Keeps the final slash, so a file name can be appended directly: "/a/b.dxf" gives "/a/" and
// "b.dxf" gives "./".
std::string EXCH_FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Items other than 0 and 2 mean CR LF. Without a buffer the result is a string constant that needs
// no freeing.
const char* EXCH_LineEndOfItem(long item, char* buffer, unsigned size)
{
    const char* eol = item == 0 ? "\r" : item == 2 ? "\n" : "\r\n";
    if (buffer == nullptr || size == 0) return eol;
    std::strncpy(buffer, eol, size - 1);
    // strncpy adds no terminator when it cuts the text: with size 2, CR LF is shortened to CR and
    // ended here.
    buffer[size - 1] = '\0';
    return buffer;
}

unsigned EXCH_DefaultLineEndItem(const qozFileFilterC& filter)
{
    constexpr short kIgesType = 6;
    return filter.GetFileType() == kIgesType ? 1u : 2u;
}

unsigned qozLineEndChoices::Remembered(const qozFileFilterC& filter, const std::string& iniPath)
{
    const unsigned fallback = EXCH_DefaultLineEndItem(filter);
    if (iniPath.empty() || filter.SettingsSection() == nullptr || filter.SettingsSection()[0] == 0) return fallback;
    const IniFile ini(iniPath, false);
    const unsigned item = ini.GetUINT16(filter.SettingsSection(), kKey, static_cast<unsigned short>(fallback));
    // A stored number outside the three items, such as 7, gives the filter's default.
    return item < 3 ? item : fallback;
}

void qozLineEndChoices::Enter(const qozFileFilterC& filter, qozDropDownControl& control, const std::string& iniPath)
{
    // Keyed by the filter's address, so the choices are meaningful only while those filters exist.
    const auto it = chosen.find(&filter);
    control.SetCurItem(it != chosen.end() ? it->second : Remembered(filter, iniPath));
}

void qozLineEndChoices::Leave(const qozFileFilterC& filter, qozDropDownControl& control)
{
    unsigned item = QOZ_LIST_NONE;
    // With no current item the earlier choice for this filter is kept.
    if (control.GetCurItem(&item) != 0 && item < 3) chosen[&filter] = item;
}

void qozLineEndChoices::Save(const qozFileFilterC& filter, qozDropDownControl& control,
                             const std::string& iniPath) const
{
    unsigned item = QOZ_LIST_NONE;
    if (iniPath.empty() || control.GetCurItem(&item) == 0 || item >= 3) return;
    if (filter.SettingsSection() == nullptr || filter.SettingsSection()[0] == 0) return;
    IniFile ini(iniPath, true);
    ini.PutUINT16(filter.SettingsSection(), kKey, static_cast<unsigned short>(item));
}

namespace {

qozFileFilterC* filterAt(const qozList& list, long i) { return static_cast<qozFileFilterC*>(list.Data(i)); }

}  // namespace

// Needs the exact text; of several filters with the same tag line the first is returned.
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

// A control whose left edge is at 160 moves and one at 10 stays. Call it once for each page: moved
// controls still pass the test and would move again.
void EXCH_MoveOptionsColumn(qozCtlPage& page)
{
    constexpr short kOptionsLeft = 148;
    for (long i = 0; i < page.ControlCount(); ++i) {
        qozControl* c = page.ControlAt(i);
        qozRect r;
        if (c != nullptr && c->GetBounds(r, 1) && r.left >= kOptionsLeft)
            c->Slide(qozPoint{EXCH_ListWidening, 0});
    }
}

void EXCH_ListTagLines(qozListControl& control, const qozList& filters, short import)
{
    for (long i = 0; i < filters.Count(); ++i)
        if (const char* tag = filterAt(filters, i)->QueryTagLine(import)) control.AddItem(tag);
}

// An exact match wins even after an earlier partial one: with the items "DXF R12" and "DXF",
// remembering "DXF" gives 1, while "R12" gives 0.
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
    // Drops the pointers, which are dangling once the loop has deleted the filters.
    filters.Reset();
}
