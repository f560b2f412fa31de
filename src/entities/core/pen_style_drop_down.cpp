/*
 * Fills a list with the pen styles and keeps the caller's long, when one is given, at the style id
 * of the current item. A refill notes the wanted id before the items are dropped, rebuilds them,
 * selects by id and then stores what is really selected. The dialog's init event triggers the
 * fill; a selection change triggers only the store.
 */
#include "entities/core/pen_style_drop_down.h"

#include "base/international_strings.h"
#include "entities/core/pen_styles.h"

namespace {

constexpr unsigned kNoStyleString = 4776;
constexpr unsigned kFirstStyleString = 5800;

} // namespace

qozPenStyleDropDownControl::qozPenStyleDropDownControl(qozDialog* dialog, unsigned id, unsigned flags,
                                                       const qozRect& bounds, long* data,
                                                       const char* fontName, short fontSize, short fontStyle)
    : qozDropDownControl(dialog, id, flags | QOZ_LIST_USERDATA, bounds, fontName, fontSize, fontStyle),
      userData(data)
{
}

void qozPenStyleDropDownControl::Update()
{
    unsigned wanted = 0, index = QOZ_LIST_NONE;
    bool haveWanted = GetCurItemUserData(wanted, index) != 0;
    // The caller's value counts only while the list reports no current item. A negative value
    // names no style, so the first item is chosen.
    if (!haveWanted && userData != nullptr && *userData >= 0) {
        wanted = unsigned(*userData);
        haveWanted = true;
    }
    Reset();
    AddItem(ISTR_Text(kNoStyleString).c_str(), 0);
    AddItem(ISTR_Text(kFirstStyleString).c_str(), 1);
    const long count = StyleManager ? StyleManager->Qty() : 0;
    for (long id = 2; id <= count && id <= STYLE_MaxId; ++id)
        if (const classStyle* style = StyleManager->GetStyle((unsigned char)id))
            AddItem(style->name, unsigned(id));
    if (!haveWanted || !SetCurItemByUserData(wanted, index)) SetCurItem(0u);
    keepUserData();
}

void qozPenStyleDropDownControl::keepUserData()
{
    unsigned value = 0, index = QOZ_LIST_NONE;
    if (userData != nullptr && GetCurItemUserData(value, index)) *userData = long(value);
}

void qozPenStyleDropDownControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) Update();
    qozDropDownControl::_HandleEvent(dialog, event);
    if (event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) keepUserData();
}
