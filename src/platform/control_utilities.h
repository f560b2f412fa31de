// State of lists, drop-downs, tabs, sliders, check boxes, radio buttons and
// edit fields, read and written by handle, and showing the non-modal dialogs
// together. Rows, items and tabs live in the host controls; these calls are
// the framework's way to them. All return 0 for a null or dead handle.
#pragma once

#include <string>
#include <vector>

#include "platform/platform_types.h"

// Lists (rows from 0).
short SYS_GetListItemCount(unsigned list, unsigned* count);
short SYS_AddListItem(unsigned list, unsigned row, const char* text); // row -1 appends
short SYS_DelListItem(unsigned list, unsigned row);
short SYS_ResetList(unsigned list);
// Replaces every row of the list at once, none selected.
short SYS_SetListRows(unsigned list, std::vector<std::string> rows);
// The text of one row, the others and the selection left as they are.
short SYS_SetListItemText(unsigned list, unsigned row, const char* text);
short SYS_GetCurListItem(unsigned list, unsigned* row, char* text, short copyFlag);
short SYS_SetCurListItem(unsigned list, unsigned row);
short SYS_SetCurListItem(unsigned list, const char* text);
short SYS_SelectListItem(unsigned list, unsigned row, short on); // row -1: every row
// Every row's selection at once (non-zero: selected; rows past the end of
// `selected` are not), drawn once.
short SYS_SetListSelection(unsigned list, const std::vector<char>& selected);
short SYS_ListItemIsSelected(unsigned list, unsigned row, short* selected);
short SYS_ListItemIsSelected(unsigned list, const char* text, short* selected);
short SYS_GetListItemBounds(unsigned list, qozRect& r, unsigned row);
short SYS_GetItemFromPoint(unsigned list, const qozPoint& point, unsigned* row, short screen, char*, short);
short SYS_SetTopListItem(unsigned list, unsigned rows); // scrolls by that many rows
short SYS_GetTopListItem(unsigned list, unsigned* row);
// Lists keep no data of their own for each row here: these return 0 and
// leave their outputs alone.
short SYS_GetListItem(unsigned list, unsigned row, char* text, short size);
short SYS_FindListItem(unsigned list, const char* text, unsigned* row);
short SYS_GetListItemSize(unsigned list, unsigned row, unsigned* size);
short SYS_GetListItemUserData(unsigned list, unsigned row, void** data);
short SYS_SetListItemUserData(unsigned list, unsigned row, void* data);

// Drop-downs (items from 0).
short SYS_GetDropDownItemCount(unsigned dropDown, unsigned* count);
short SYS_AddDropDownItem(unsigned dropDown, unsigned index, const char* text); // index -1 appends
short SYS_ResetDropDown(unsigned dropDown);
short SYS_DelDropDownItem(unsigned dropDown, unsigned index);
short SYS_SetCurDropDownItem(unsigned dropDown, unsigned index); // -1 clears the choice
short SYS_SetCurDropDownItem(unsigned dropDown, const char* text);
short SYS_GetDropDownItem(unsigned dropDown, unsigned index, char* text, short copyFlag, short* length);
short SYS_GetCurDropDownItem(unsigned dropDown, unsigned* index, char* text, short copyFlag, short* length);
// The chosen item's text (up to 255 characters) and index; 0 when none is chosen.
short SYS_GetCurDropDownItem(unsigned dropDown, char* text, short, short* index);
// The length of an item's text; 0 without such an item.
short SYS_GetDropDownItemSize(unsigned dropDown, unsigned index, short* length);

// Tabs (from 1).
short SYS_AddTabItem(unsigned tabs, unsigned, const char* label);
short SYS_DelTabItem(unsigned tabs, unsigned);
short SYS_GetTabCount(unsigned tabs, unsigned* count);
short SYS_SetCurTabItem(unsigned tabs, unsigned tab);
short SYS_SetCurTabItem(unsigned tabs, const char* text);
short SYS_GetCurTabItem(unsigned tabs, unsigned* tab, char* label, short);

// Sliders.
short SYS_SetSliderValue(unsigned slider, unsigned short value);
short SYS_GetSliderValue(unsigned slider, unsigned short& value);
short SYS_SetSliderRange(unsigned slider, unsigned short minimum, unsigned short maximum);
short SYS_GetSliderRange(unsigned slider, unsigned short& minimum, unsigned short& maximum);
short SYS_SetSliderIncrs(unsigned slider, unsigned short small, unsigned short large);
short SYS_GetSliderIncrs(unsigned slider, unsigned short& small, unsigned short& large);

// Buttons and edit fields.
short SYS_GetCheckBtnState(unsigned check);
short SYS_SetCheckBtnState(unsigned check, unsigned state);
short SYS_GetRadioBtnState(unsigned radio);
short SYS_SetRadioBtnState(unsigned radio, short state);
short SYS_SetEditSelect(unsigned edit, short start, short end);
short SYS_SetRedraw(unsigned control, short on);

// Whether a modal dialog rules (its window visible); the output tells
// whether a click outside closes it.
short SYS_IsModalDialog(short* closesOnOutsideClick);
// Mode 2 or 4 brings every non-modal dialog whose framework dialog is open
// to the front, 0 hides them, any other shows them; a closed dialog is left
// as it is.
short SYS_ShowNonModals(unsigned mode);
// The desktop has no such box: 0, and nothing is shown.
short SYS_DlgMsgBox(unsigned dialog, short kind, const char* title, const char* text);

// Text conversions of the layer. GetMenuStr copies item `item` (from 1) of
// a drop-down's items, or of the menu without a control, as a terminated
// text of up to 255 characters; 1. xxCToPStr copies a non-empty text into a
// length-prefixed one (at most 255 characters) and answers the length (0
// for an empty or null text, leaving the destination alone). oCtoPstr and
// oPtoCstr turn a text into a length-prefixed one and back in place.
// ReplaceUTFStringExtensionsWithModelingInternal changes nothing and answers
// the text's terminator (null for null).
short GetMenuStr(ControlRef control, unsigned menu, short item, char* text);
short xxCToPStr(unsigned char* destination, const char* text);
unsigned char* oCtoPstr(char* text);
char* oPtoCstr(unsigned char* text);
char* ReplaceUTFStringExtensionsWithModelingInternal(char* text);
