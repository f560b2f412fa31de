/*
 * Runs two small floating strips, one for text and one for dimensions, from a single dialog class
 * and two constant descriptions of their strings, ini section and menus. A click or list change
 * goes from DispatchEvent to a menu command, so the document is changed by the menu code and not
 * here. In the other direction, update passes menu items to a strip that is shown. Each list
 * remembers the row last shown or picked, and picking that row again runs no command. A strip is
 * created by the first open and deleted when open gets a null selection.
 */
#include "tools/context/font_palettes.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "commands/menu.h"
#include "entities/core/entity.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "platform/fonts.h"
#include "tools/entities/eye_dropper.h"
#include "tools/entities/selection_menus.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kDialogId = 100;
constexpr unsigned kFontLabelId = 101, kFontListId = 102, kSizeLabelId = 103, kSizeListId = 104;
constexpr unsigned kBoldId = 105, kItalicId = 106;
constexpr unsigned kModelessFlags = 0x8000000;
constexpr unsigned kStripFlags = 0x10000000;
// Labels and point sizes pair up by index, and the index plus 1 is the menu item: 12pt is index 3,
// so item 4. A new size needs a place in both arrays, in the size menus and in the loop bound of
// showFirstSelectedText.
constexpr const char* kSizeLabels[] = {"6pt", "9pt", "10pt", "12pt", "14pt", "18pt", "24pt", "36pt", "48pt"};
constexpr double kPointSizes[] = {6, 9, 10, 12, 14, 18, 24, 36, 48};

// What tells the two palettes apart: their title, ini section and the menu
// commands they run.
struct PaletteKind {
    unsigned title;
    const char* section;
    unsigned fontMenu, sizeMenu, styleMenu;
    bool text;
};
constexpr PaletteKind kTextPalette{3545, "SelectFontDlg", 144, 156, 146, true};
constexpr PaletteKind kDimensionPalette{3544, "SelectDimFontDlg", 178, 179, 180, false};

void runMenuCommand(unsigned menu, unsigned item)
{
    if (menuBar != nullptr) menuBar->Action(MENU_CommandNumber(menu, item));
}

class FontPalette : public qozDialog {
public:
    // The base dialog takes its values from the parameter, because m_kind is not built until the
    // base is. If a control gets no system object, the dialog is terminated and the constructor
    // returns with both lists still empty.
    explicit FontPalette(const PaletteKind& kind)
        : qozDialog(kDialogId, ISTR_Text(kind.title).c_str(), {0, 0, 392, 23}, kModelessFlags, 0, kind.section),
          m_kind(kind)
    {
        RestorePosition(0x10000000, 0);
        AddControl(new qozTextControl(this, kFontLabelId, 4, ISTR_Text(3546).c_str(), {1, 4, 29, 18}));
        m_fonts = new qozDropDownControl(this, kFontListId, 0x10000004, {32, 1, 156, 341});
        AddControl(m_fonts);
        AddControl(new qozTextControl(this, kSizeLabelId, 4, ISTR_Text(3547).c_str(), {158, 4, 193, 18}));
        m_sizes = new qozDropDownControl(this, kSizeListId, kStripFlags, {196, 1, 260, 151});
        AddControl(m_sizes);
        m_bold = new qozCheckBtnControl(this, kBoldId, kStripFlags, ISTR_Text(3548).c_str(), {266, 3, 324, 20});
        AddControl(m_bold);
        m_italic = new qozCheckBtnControl(this, kItalicId, kStripFlags, ISTR_Text(3549).c_str(), {328, 3, 388, 20});
        AddControl(m_italic);
        if (!m_fonts->GetSysObj() || !m_sizes->GetSysObj() || !m_bold->GetSysObj() || !m_italic->GetSysObj()) {
            Terminate(0);
            return;
        }
        // The table marks outline fonts with "<O" ahead of the family, which
        // the list shows as the family alone.
        for (long i = 1; i < gFontTable.Count(); ++i) {
            // Entry 0 of the font table is skipped, so table entry i sits in row i - 1 and is menu
            // item i: entry 3 is row 2, and picking row 2 runs item 3.
            const char* name = gFontTable[i].name;
            m_fonts->AddItem(std::strncmp(name, "<O", 2) == 0 ? name + 2 : name);
        }
        for (const char* label : kSizeLabels) m_sizes->AddItem(label);
        m_fonts->SetCurItem(m_fontItem);
        m_sizes->SetCurItem(m_sizeItem);
    }
    ~FontPalette() override { SavePosition(); }

    void DispatchEvent(unsigned id, qozEvent& event) override
    {
        switch (id) {
        case kFontListId: chooseFrom(event, m_fonts, &m_fontItem, m_kind.fontMenu); break;
        case kSizeListId: chooseFrom(event, m_sizes, &m_sizeItem, m_kind.sizeMenu); break;
        case kBoldId: styleClick(event, m_bold, "Bold", 2); break;
        case kItalicId: styleClick(event, m_italic, "Italics", 3); break;
        default: qozDialog::DispatchEvent(id, event); break;
        }
    }

    void ShowFont(unsigned item) { showItem(m_fonts, &m_fontItem, item); }
    void ShowSize(unsigned item) { showItem(m_sizes, &m_sizeItem, item); }
    void ShowStyle(unsigned bits)
    {
        m_bold->SetChecked((bits & 1) != 0 ? 1 : 0);
        m_italic->SetChecked((bits & 2) != 0 ? 1 : 0);
    }
    FontPaletteState State() const
    {
        FontPaletteState s;
        s.exists = true;
        s.shown = IsManaged() != 0;
        unsigned index = QOZ_LIST_NONE;
        s.fontItem = m_fonts->GetCurItem(&index) && index != QOZ_LIST_NONE ? static_cast<int>(index) : -1;
        index = QOZ_LIST_NONE;
        s.sizeItem = m_sizes->GetCurItem(&index) && index != QOZ_LIST_NONE ? static_cast<int>(index) : -1;
        s.bold = m_bold->IsChecked() != 0;
        s.italic = m_italic->IsChecked() != 0;
        return s;
    }

private:
    // value is a menu item: drop-down item value - 1; 0 shows none.
    static void showItem(qozDropDownControl* list, unsigned* last, unsigned value)
    {
        // Item 4 gives row 3; item 0 clears the list's display, and QOZ_LIST_NONE is not recorded
        // in *last.
        const unsigned index = value == 0 ? QOZ_LIST_NONE : value - 1;
        if (value != 0) *last = index;
        list->SetCurItem(index);
    }
    void chooseFrom(qozEvent& event, qozDropDownControl* list, unsigned* last, unsigned menu)
    {
        if (event.reason != EVT_LIST_SELCHANGE) return;
        unsigned index = QOZ_LIST_NONE;
        // The row already recorded is ignored, so showing an item that the menu code sends back
        // cannot start the same command again. The new row is stored before the command runs,
        // because that command may reach ShowFont or ShowSize in turn.
        if (!list->GetCurItem(&index) || index == QOZ_LIST_NONE || index == *last) return;
        *last = index;
        runMenuCommand(menu, index + 1);
    }
    void styleClick(qozEvent& event, qozCheckBtnControl* box, const char* key, unsigned item)
    {
        if (event.reason != EVT_CHECKBTN_HIT) return;
        // The box is saved before the command runs; without a path for the dialogs' ini file only
        // the saving is skipped, and the command still runs.
        if (const std::string& path = DLGC_DialogsIniPath(); !path.empty()) {
            IniFile ini(path, true);
            ini.PutBool(m_kind.section, key, box->IsChecked() != 0);
        }
        runMenuCommand(m_kind.styleMenu, item);
        event.SetHandled();
    }

    PaletteKind m_kind;
    qozDropDownControl* m_fonts = nullptr;
    qozDropDownControl* m_sizes = nullptr;
    qozCheckBtnControl* m_bold = nullptr;
    qozCheckBtnControl* m_italic = nullptr;
    // Rows counted from 0. Both start at 1, the second row (9pt in the size list), and hold a real
    // row from then on, since neither showItem nor chooseFrom stores QOZ_LIST_NONE.
    unsigned m_fontItem = 1;
    unsigned m_sizeItem = 1;
};

// The single instance of each palette.
FontPalette* pTextFontPalette = nullptr;
FontPalette* pDimFontPalette = nullptr;

// The palette from the first selected text: its font, its point size
// (none when it has no size item) and its bold and italic bits.
void showFirstSelectedText(FontPalette* palette)
{
    // Reads gSelect up to the first record whose type is exactly text and stops there. A font
    // missing from the table leaves the font list as it is, while a size missing from kPointSizes
    // clears the size list: 12 gives item 4, 11 gives 0.
    const TextDimensionHooks& h = TEXTDIM_Hooks();
    if (palette == nullptr || gSelect == nullptr) return;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr || e->m_flags.type != ENT_TEXT) continue;
        if (h.textFont != nullptr) {
            const short type = h.textFont(e);
            for (long k = 1; k < gFontTable.Count(); ++k)
                if (gFontTable[k].number == type) palette->ShowFont(static_cast<unsigned>(k));
        }
        if (h.textHeight != nullptr) {
            unsigned size = 0;
            for (unsigned k = 0; k < 9; ++k)
                if (std::fabs(h.textHeight(e) - kPointSizes[k]) < 1e-6) size = k + 1;
            palette->ShowSize(size);
        }
        if (h.textStyle != nullptr) palette->ShowStyle(h.textStyle(e));
        return;
    }
}

// The pointer is passed by reference, so creating and deleting here update the single instance.
// sel merely decides between opening and deleting; the text is read from gSelect. The menus are
// set first and the selected text last, so the text's values are the ones left showing.
void open(FontPalette*& palette, const PaletteKind& kind, SelectClass* sel)
{
    if (sel == nullptr) {
        delete palette;
        palette = nullptr;
        return;
    }
    if (palette == nullptr) palette = new FontPalette(kind);
    palette->Manage();
    if (kind.text) {
        if (SELMENU_Hooks().textMenus != nullptr) SELMENU_Hooks().textMenus(1);
        showFirstSelectedText(palette);
    } else if (SELMENU_Hooks().dimensionMenus != nullptr) {
        SELMENU_Hooks().dimensionMenus();
    }
}

void update(FontPalette*& palette, const PaletteKind& kind, unsigned what, unsigned value)
{
    // Values for a strip that is missing or hidden are dropped rather than kept for later.
    const bool shown = palette != nullptr && palette->IsManaged() != 0;
    switch (what) {
    case 1:
        if (shown) palette->ShowFont(value);
        break;
    case 2:
        if (shown) palette->ShowSize(value);
        break;
    case 3:
        if (shown) palette->ShowStyle(value);
        break;
    case 4:
        // Start-up uses the same path as the command, so with gSelect still null it would take the
        // deleting branch and leave no palette.
        if (DLG_DisplayAtStartup(kind.section)) open(palette, kind, gSelect);
        break;
    case 5: DLG_RecordDisplayAtStartup(kind.section, shown); break;
    default: break;
    }
}

FontPaletteState stateOf(const FontPalette* palette) { return palette != nullptr ? palette->State() : FontPaletteState{}; }

} // namespace

void DLG_SelectFont(SelectClass* sel) { open(pTextFontPalette, kTextPalette, sel); }
void DLG_SelectDimFont(SelectClass* sel) { open(pDimFontPalette, kDimensionPalette, sel); }
void DLG_SelectFontUpdate(unsigned what, unsigned value) { update(pTextFontPalette, kTextPalette, what, value); }
void DLG_SelectDimFontUpdate(unsigned what, unsigned value) { update(pDimFontPalette, kDimensionPalette, what, value); }
void DLG_SelectFontOnScreen(short force) { DLG_ModelessOnScreen(pTextFontPalette, force); }
void DLG_SelectDimFontOnScreen(short force) { DLG_ModelessOnScreen(pDimFontPalette, force); }
FontPaletteState DLG_SelectFontState() { return stateOf(pTextFontPalette); }
FontPaletteState DLG_SelectDimFontState() { return stateOf(pDimFontPalette); }

qozDialog* DLG_SelectFontDialog() { return pTextFontPalette; }
