// The colour drop-downs of the render settings dialogs.
#include "render/dialogs/colour_lists.h"

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "entities/core/colour_table.h"
#include "ui/list_controls.h"

namespace {

// Keeps lists of distinct colours and shows them in a drop-down by name. Both _AppendColor forms
// go through _FindColor so that no colour is added twice, and _LoadColorList relies on item
// positions matching list positions.
constexpr unsigned kOtherColourText = 2355;

bool sameColour(const RGB8& a, const RGB8& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

const _COLORDATAtag* entryAt(const qozList& list, long i) { return static_cast<const _COLORDATAtag*>(list.Data(i)); }

} // namespace

bool _FindColor(qozList& list, const RGB8& colour, unsigned& index)
{
    // `index` is left untouched when nothing matches, so callers go by the return value.
    for (long i = list.Count() - 1; i >= 0; --i) {
        const _COLORDATAtag* e = entryAt(list, i);
        if (e != nullptr && sameColour(e->colour, colour)) {
            index = unsigned(i);
            return true;
        }
    }
    return false;
}

void _AppendColor(qozList& list, const RGB8& colour)
{
    unsigned at = 0;
    if (_FindColor(list, colour, at)) return;
    _COLORDATAtag entry{colour, -1};
    // Without a colour table the entry keeps index -1 and is still listed.
    if (rgbTable != nullptr) entry.tableIndex = int32_t(rgbTable->RGBToIndex(colour, -1, 0));
    list.Add(&entry);
}

void _AppendColor(qozList& list, long tableIndex)
{
    if (rgbTable == nullptr) return;
    short ok = 0;
    const RGB8 colour = rgbTable->IndexToRGB(tableIndex, &ok);
    // An index the table doesn't know adds nothing.
    if (ok == 0) return;
    unsigned at = 0;
    if (_FindColor(list, colour, at)) return;
    _COLORDATAtag entry{colour, int32_t(tableIndex)};
    list.Add(&entry);
}

void _LoadColorList(qozList& list, qozDropDownControl* dropDown, RGB8 colour, unsigned* index)
{
    if (dropDown == nullptr) return;
    dropDown->Reset();
    for (long i = 0; i < list.Count(); ++i) {
        char name[RGB_NameSize] = "";
        RGBTableClass::RGBToName(entryAt(list, i)->colour, name, sizeof name, 0);
        dropDown->AddItem(name);
    }
    // Added after the colours, so its position equals the list's count: with 9 colours they are
    // items 0 to 8 and this one is item 9.
    dropDown->AddItem(ISTR_Text(kOtherColourText).c_str());
    unsigned at = 0;
    const bool found = _FindColor(list, colour, at);
    dropDown->SetCurItem(found ? at : QOZ_LIST_NONE);
    if (index != nullptr) *index = found ? at : unsigned(-1);
}
