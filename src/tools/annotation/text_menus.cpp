// The Text, Font, Style and Size menu commands and their check marks.
#include "tools/annotation/text_menus.h"

#include <cctype>
#include <cstring>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/link_regen.h"
#include "entities/core/pen.h"
#include "input/selection.h"
#include "platform/menus.h"
#include "tools/context/font_palettes.h"
#include "tools/entities/selection_menus.h"

// Carries out the Font, Style, Size and Text menu commands and sets the check marks that show
// their state. TEXT_PopUp takes a command and sends it to the selected texts when anything is
// selected, otherwise to the current text style in globals->textDefaults. Changes to texts run
// through one loop that wraps them in a single undo command and redraws each text around its
// change. Afterwards the marks are set again through text_SetMenu, from the first selected text
// or, without one, from the current style. The menu helpers do nothing while there is no menu bar.
short lastSizeItem = 4;

namespace {

constexpr short kText = MENU_IdText, kFont = MENU_IdFont, kStyle = MENU_IdTextStyle, kSize = MENU_IdTextSize;
constexpr short kDimFont = MENU_IdDimFont;
constexpr unsigned kUndoCase = 714, kUndoFont = 711, kUndoStyle = 712, kUndoSize = 713;
constexpr short kLowerItem = 5, kUpperItem = 6, kTitleItem = 7, kFirstJustItem = 9, kLastJustItem = 11;

qozMenuItem* itemOf(short menu, short item)
{
    // Null without a menu bar; check and enable pass over a null item, so marks may be set before
    // the menus exist.
    if (menuBar == nullptr) return nullptr;
    return menuBar->Menu()->FindItem(MENU_CommandNumber(static_cast<unsigned>(menu), static_cast<unsigned>(item)));
}

void check(short menu, short item, bool on)
{
    if (qozMenuItem* it = itemOf(menu, item)) it->SetChecked(on ? 1 : 0);
}

void enable(short menu, short item, bool on)
{
    if (qozMenuItem* it = itemOf(menu, item)) it->SetEnabled(on ? 1 : 0);
}

void clearMarks(short menu)
{
    if (menuBar == nullptr) return;
    qozMenu* m = menuBar->Menu()->FindMenu(static_cast<unsigned>(menu));
    if (m == nullptr) return;
    // Entries count from 1, and a position may yield no item, hence the test for null.
    for (long p = 1; p <= m->EntryCount(); ++p)
        if (qozMenuItem* it = m->ItemAt(static_cast<int>(p))) it->SetChecked(0);
}

bool shownSelectedText(const EntData* e)
{
    // The type test is what lets the callers cast the entity to TextClass.
    return e != nullptr && e->m_flags.type == ENT_TEXT && e->CheckFlags() && e->m_flags.selected != 0;
}

TextClass* firstSelectedText()
{
    // The count by type saves walking the list of a document that has no texts.
    if (thelist == nullptr || thelist->CountOfType(ENT_TEXT) == 0) return nullptr;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (shownSelectedText(el->Data())) return static_cast<TextClass*>(el->Data());
    return nullptr;
}

// Applies `change` to every shown, selected text inside one undo command;
// how many changed.
template <typename Change>
long eachSelectedText(unsigned undoName, Change change)
{
    if (thelist == nullptr) return 0;
    // The undo list is opened before it is known whether a text matches, so it has to be closed
    // below even when n stays 0.
    if (undo != nullptr) undo->InitList(ISTR_Text(undoName).c_str(), 1);
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        if (!shownSelectedText(el->Data())) continue;
        auto* t = static_cast<TextClass*>(el->Data());
        // The order matters: the text is redrawn with 0 and recorded for undo while it still has
        // its old data, and only then changed, regenerated and drawn with 1.
        t->DrawAllWindows(0);
        t->Undo(UNDO_MISC_DATA, 0);
        t->FreeContours();
        change(t);
        t->Regen();
        t->DrawAllWindows(1);
        ++n;
    }
    if (undo != nullptr) undo->CloseList();
    return n;
}

void convertCase(char* s, short item)
{
    if (item == kTitleItem) {
        TEXT_TitleCaps(s);
        return;
    }
    for (char* c = s; *c != 0; ++c) {
        // The character functions of the C library need a value in the unsigned char range; a
        // plain char may be negative.
        const auto u = static_cast<unsigned char>(*c);
        if (u >= 128) continue;  // Mac Roman letters beyond ASCII stay as typed
        *c = static_cast<char>(item == kLowerItem ? std::tolower(u) : std::toupper(u));
    }
}

// The fonts in use marked, both font menus rebuilt, the dimension menus
// refreshed.
void fontsChanged()
{
    // The fonts in use are worked out before both menus are rebuilt. The callers set the check
    // marks after this call.
    ENTU_UpdateUsedFonts();
    MBAR_UpdateFontMenu(kFont);
    MBAR_UpdateFontMenu(kDimFont);
}

void selectionCommand(short menu, short item)
{
    if (menu == kText) {
        // Items 5 to 7 change the case and 9 to 11 the justification; item 8 between them is no
        // command.
        if (item < kLowerItem || item > kLastJustItem || item == 8) return;
        eachSelectedText(kUndoCase, [item](TextClass* t) {
            if (item >= kFirstJustItem) {
                // Item 9 gives justification 0, item 10 gives 1 and item 11 gives 2.
                t->SetJust(static_cast<short>(item - kFirstJustItem));
                return;
            }
            char s[TEXT_LineRoom];
            std::memcpy(s, t->GetText(), sizeof s);
            // convertCase runs until it meets a zero, so the copy must end in one even when the
            // string fills the whole room.
            s[TEXT_LineRoom - 1] = 0;
            convertCase(s, item);
            t->SetText(s);
        });
    } else if (menu == kFont) {
        const short font = TEXT_MenuIdToFontType(item);
        const long n = eachSelectedText(kUndoFont, [font](TextClass* t) {
            t->SetTextType(font);
            const short kind = t->GetKind();
            // Texts on a curve and in a box keep their kind whatever the font. For the others a
            // stick font means the plane kind and an outline font without an angle the screen
            // kind; an outline text at an angle stays as it is.
            if (kind == TEXT_KindCurve || kind == TEXT_KindBox) return;
            if (t->IsStick()) t->SetKind(TEXT_KindPlane);
            else if (t->GetAngle() == 0) t->SetKind(TEXT_KindScreen);
        });
        // The dependants follow; when they cannot, the whole command goes.
        if (n > 0 && PREFS_AutoRegen() && LINKUIO_RegenAll(0) == 0) UNDO_UndoCmd(1);
        // Comes after the possible undo, so the menus show the fonts that are really in use in the
        // end.
        fontsChanged();
    } else if (menu == kStyle) {
        // The new bits are worked out from each text's own style, so texts of different styles are
        // not all given the first one's.
        eachSelectedText(kUndoStyle, [item](TextClass* t) { t->SetStyle(TEXT_SetStyleBits(item, t->GetStyle())); });
    } else if (menu == kSize) {
        TextClass* first = firstSelectedText();
        // The selection may hold no text at all, for example just a line; the current style's
        // height then stands in.
        double height = first != nullptr ? first->GetHeight(nullptr, 0) : globals->textDefaults.height;
        short pixels = 0;
        // Leaves before an undo command is opened, so a size that was not settled changes nothing.
        if (TEXT_MenuItemToSize(item, &pixels, &height) != 1) return;
        eachSelectedText(kUndoSize, [height](TextClass* t) { t->SetHeight(height, 0); });
    }
    TEXT_SetMenuFromSelects(1);
}

void styleCommand(short menu, short item)
{
    TextData& style = globals->textDefaults;
    if (menu == kStyle) {
        globals->TextFontStyle(static_cast<unsigned char>(TEXT_SetStyleBits(item, style.style)));
    } else if (menu == kSize) {
        double height = style.height;
        short pixels = 0;
        if (TEXT_MenuItemToSize(item, &pixels, &height) != 1) return;
        // Remembered once the size is accepted; text_SetMenu works the height out again from this
        // item when its flag is set.
        lastSizeItem = item;
        globals->TextFontHeight(height, 1.0);
    } else if (menu == kFont) {
        globals->TextFontType(TEXT_MenuIdToFontType(item));
        fontsChanged();
    } else {
        // The Text menu's own items need a text to work on, so without a selection they change
        // nothing.
        return;
    }
    text_SetMenu(globals->textDefaults, 0, 1.0);
}

} // namespace

// Works in place and changes no length. Letters after the first are left alone: "mcDONALD pipe"
// becomes "McDONALD Pipe". A digit or a letter beyond ASCII also uses up the start of its word, so
// "2nd" stays "2nd". Null is accepted.
void TEXT_TitleCaps(char* s)
{
    if (s == nullptr) return;
    bool start = true;
    for (char* c = s; *c != 0; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (u == ' ' || u == '\t' || u == '\r' || u == '\n') {
            start = true;
            continue;
        }
        // The line break code (backslash + "P") also begins a word.
        if (u == '\\' && (c[1] == 'P' || c[1] == 'p')) {
            // Steps over the letter of the code so that it is not taken for the first letter of a
            // word: in "\Pnew" the n becomes N.
            ++c;
            start = true;
            continue;
        }
        if (start && u < 128) *c = static_cast<char>(std::toupper(u));
        start = false;
    }
}

void TEXT_PopUp(short menu, short item)
{
    if (globals == nullptr) return;
    WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    if (menu == kFont && item == MENU_FontDialogItem) {
        DLG_SelectFont(gSelect);
        return;
    }
    // The count covers entities of every type. With a selection that holds no text the command
    // therefore finds nothing to change, and the current style is left alone too.
    if (ENTSEL_GetFlagCount(0) > 0) selectionCommand(menu, item);
    else styleCommand(menu, item);
    if (curview != nullptr) curview->Change(1);
}

// Marks the items that match a style. The style comes by value, so the height replaced below does
// not reach the caller. The scale turns the style's height into the one to look up: 0.25 at scale
// 2 marks the item for 0.5.
void text_SetMenu(TextData style, short flag, double scale)
{
    clearMarks(kFont);
    clearMarks(kStyle);
    clearMarks(kSize);
    const short fontItem = TEXT_FontTypeToMenuId(style.font);
    check(kFont, fontItem, true);
    DLG_SelectFontUpdate(1, static_cast<unsigned>(fontItem));
    if (flag != 0) {
        double height = style.height;
        TEXT_MenuItemToSize(lastSizeItem, nullptr, &height);
        style.height = static_cast<float>(height);
        // The height now comes straight from the size item, so the caller's scale must not be
        // applied to it again.
        scale = 1;
    }
    short pointItem = 0;
    // One height can match a point item and a model item, and then both are marked, except model
    // item 17. Without a point item the model item is marked whatever it is, and the font dialog
    // is told 0.
    const short modelItem = TEXT_GetSizeItem(scale * style.height, &pointItem);
    if (pointItem != 0) {
        check(kSize, pointItem, true);
        DLG_SelectFontUpdate(2, static_cast<unsigned>(pointItem));
        if (modelItem != 17) check(kSize, modelItem, true);
    } else {
        check(kSize, modelItem, true);
        DLG_SelectFontUpdate(2, 0);
    }
    // The style bits are independent of each other: style 5 marks items 2 and 4, while item 1
    // stands for no bits at all.
    check(kStyle, 1, style.style == 0);
    check(kStyle, 2, (style.style & 1) != 0);
    check(kStyle, 3, (style.style & 2) != 0);
    check(kStyle, 4, (style.style & 4) != 0);
    DLG_SelectFontUpdate(3, style.style);
}

namespace {

// The Text menu is enabled while nothing is selected or a text is; `first`
// is the first selected text. The menus are set after every command, so a
// document without texts is not walked for them.
void enableTextMenu(const TextClass* first)
{
    if (menuBar == nullptr) return;
    // With a text at hand the selection count is not asked for, which can save a walk through the
    // document.
    const bool on = first != nullptr || ENTSEL_GetFlagCount(0) == 0;
    if (qozMenu* m = menuBar->Menu()->FindMenu(static_cast<unsigned>(kText))) m->SetEnabled(0, on ? 1 : 0);
}

} // namespace

namespace {

// The marks and the case items from `first`, else from the current style.
void setMarks(TextClass* first)
{
    if (first != nullptr) {
        // A text's height is scaled by its own base scale; the current style below is taken as it
        // is.
        text_SetMenu(first->Info().textData, 0, ENTU_GetBaseScale(first, nullptr));
    } else {
        text_SetMenu(globals->textDefaults, 0, 1.0);
    }
    for (short item : {kLowerItem, kUpperItem, kTitleItem}) enable(kText, item, first != nullptr);
}

} // namespace

void TEXT_SetMenuFromSelects(short menu)
{
    if (globals == nullptr) return;
    TextClass* selected = firstSelectedText();
    // Any value but 1 shows the current style even while a text is selected; the Text menu itself
    // still follows the selection.
    setMarks(menu == 1 ? selected : nullptr);
    enableTextMenu(selected);
}

void TEXT_SetMarksFromSelects()
{
    if (globals == nullptr) return;
    setMarks(firstSelectedText());
}

void TEXT_SelUpdate() { enableTextMenu(firstSelectedText()); }

void TEXT_UnitsChange()
{
    // The labels change to the new units before the marks are set again.
    MBAR_SetHeightLabels(kSize, UNIT_IsMetric(UNIT_GetDefUnits()));
    TEXT_SetMenuFromSelects(1);
}

void TEXT_Quickbar(EntData*) {}
