// The Text menu (135) with its font (144), size (156) and style (146)
// submenus, and the font submenus' fill from the font table (also used by
// the Dimension menu's font submenu, 178). The commands go through
// menu_action to the command switch, which hands them to the text service;
// until that service is built they stay in the menus, disabled.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"
#include "commands/menus_more.h"
#include "display/view.h"
#include "entities/core/document_context.h"
#include "platform/fonts.h"
#include "platform/menus.h"

namespace {

const MenuRow kTextRows[] = {
    menuSubmenu(MENU_IdFont, 1945).with(MENU_Refilled),
    menuSubmenu(MENU_IdTextSize, 1928),
    menuSubmenu(MENU_IdTextStyle, 1922),
    menuSeparator(),
    menuItem(5, 1790), // "Lowercase"
    menuItem(6, 1791), // "Uppercase"
    menuItem(7, 1792), // "Title Caps"
    menuSeparator(),
    menuItem(9, 2136).group(MENU_GroupFormat, 0), // justification 0, 1, 2
    menuItem(10, 288).group(MENU_GroupFormat, 1),
    menuItem(11, 2137).group(MENU_GroupFormat, 2),
};

constexpr auto kTextSizeRows = MENU_Live(MENU_SizeRows(1929));

const MenuRow kTextStyleRows[] = {
    menuItem(1, 1923).group(MENU_GroupStyle, 0), // "Style Plain"
    menuItem(2, 1924).group(MENU_GroupStyle, 1), // "Style Bold": style bit 0
    menuItem(3, 1925).group(MENU_GroupStyle, 2), // "Style Italic": bit 1
    menuItem(4, 1926).group(MENU_GroupStyle, 3), // "Style Underline": bit 2
};

const MenuTable kText = menuTable(MENU_IdText, 1789, 1, kTextRows);
// The font submenus have no fixed rows: the text service fills them.
const MenuTable kFont = MenuTable{MENU_IdFont, 1945, 0, nullptr, 0};
const MenuTable kDimFont = MenuTable{MENU_IdDimFont, 1945, 0, nullptr, 0};
const MenuTable kTextSize = menuTableOf(MENU_IdTextSize, 1928, 0, kTextSizeRows);
const MenuTable kTextStyle = menuTable(MENU_IdTextStyle, 1922, 0, kTextStyleRows);

// Labels of the five height items for inch and metric units.
const char* const kInchHeights[5] = {"0.125 inches", "0.140", "0.156", "0.180", "0.250"};
const char* const kMetricHeights[5] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
constexpr unsigned kFirstHeightItem = 11;

// The largest item number a font can take (255 opens the font dialog).
constexpr short kLastFontItem = 254;

// The font table names outline fonts "<O" + family; a second "<O" ahead of
// that asks the menu for the outline style, which this platform shows as
// the plain family name.
void addFont(qozMenu* menu, unsigned menuId, const FontMenuEntry& font)
{
    const unsigned item = static_cast<unsigned>(font.index);
    const std::string label = font.outline ? "<O" + font.name : font.name;
    menu->AddItem(new qozMenuItem(label.c_str(), MENU_CommandNumber(menuId, item), 0, 0, menu_action, menuId, item));
}

} // namespace

const MenuTable* MENUS_TextTable(unsigned menuId)
{
    switch (menuId) {
    case MENU_IdText: return &kText;
    case MENU_IdTextSize: return &kTextSize;
    case MENU_IdTextStyle: return &kTextStyle;
    case MENU_IdFont: return &kFont;
    case MENU_IdDimFont: return &kDimFont;
    default: return nullptr;
    }
}

qozMenu* mbar_Text() { return MENUBAR_BuildMenu(kText); }

// An empty font submenu: the text service fills it (MBAR_UpdateFontMenu).
qozMenu* mbar_Font(unsigned menuId) { return MENUBAR_BuildMenu(menuId, 1945, 0); }

int MBAR_FillFontMenu(qozMenu* menu, unsigned menuId, const std::vector<FontMenuEntry>& fonts, int budget,
                      bool onlyOutline)
{
    if (menu == nullptr)
        return 0;
    while (menu->EntryCount() > 0)
        if (menu->RemoveItem(static_cast<int>(menu->EntryCount())) == 0)
            break;
    budget = std::clamp(budget, 1, MENU_MaxFontItems);
    const std::string dialog = ISTR_Text(3160);
    addFont(menu, menuId, FontMenuEntry{static_cast<short>(MENU_FontDialogItem), dialog, false, false});
    menu->AddSeparatorItem();
    auto fits = [](const FontMenuEntry& f) { return f.index >= 1 && f.index <= kLastFontItem; };
    int listed = 0;
    bool anyUsed = false;
    for (const FontMenuEntry& font : fonts) {
        if (listed >= budget)
            break;
        if (!font.used || !fits(font))
            continue;
        addFont(menu, menuId, font);
        ++listed;
        anyUsed = true;
    }
    bool separated = !anyUsed;
    for (const FontMenuEntry& font : fonts) {
        if (listed >= budget)
            break;
        if (font.used || !fits(font) || (onlyOutline && !font.outline))
            continue;
        if (!separated) {
            menu->AddSeparatorItem();
            separated = true;
        }
        addFont(menu, menuId, font);
        ++listed;
    }
    return listed;
}

std::vector<FontMenuEntry> MBAR_FontTableEntries()
{
    std::vector<FontMenuEntry> fonts;
    // Entry 0 is the system font, which texts never use.
    for (long i = 1; i < gFontTable.Count() && i <= kLastFontItem; ++i) {
        const FontTableData& entry = gFontTable[i];
        FontMenuEntry font;
        font.index = static_cast<short>(i);
        font.name = entry.name;
        font.used = entry.menu != 0;
        font.outline = entry.outline != 0;
        fonts.push_back(std::move(font));
    }
    return fonts;
}

void MBAR_UpdateFontMenu(short menuId)
{
    if (menuBar == nullptr || menuId <= 0)
        return;
    qozMenu* menu = menuBar->Menu()->FindMenu(static_cast<unsigned>(menuId));
    if (menu == nullptr)
        return;
    int budget = MENU_MaxFontItems;
    bool onlyOutline = false;
    const std::string prefs = FILE_BuildIniFile(2, 0);
    if (!prefs.empty()) {
        IniFile ini(prefs, false);
        budget = ini.GetINT32("Fonts", "NumFontItemsInMenu", MENU_MaxFontItems);
        onlyOutline = ini.GetBool("Fonts", "OnlyShowTTFonts", false);
    }
    // Every command ends here: a submenu that already lists these fonts as
    // asked is left as it is (refilling it costs more than most commands).
    std::vector<FontMenuEntry> fonts = MBAR_FontTableEntries();
    struct Filled {
        const qozMenu* menu = nullptr;
        long entries = -1;
        int budget = 0;
        bool onlyOutline = false;
        std::vector<FontMenuEntry> fonts;
        int listed = 0;
    };
    static std::map<short, Filled> filled;
    Filled& last = filled[menuId];
    const auto sameFonts = [&] {
        if (last.fonts.size() != fonts.size()) return false;
        for (size_t i = 0; i < fonts.size(); ++i) {
            const FontMenuEntry &a = last.fonts[i], &b = fonts[i];
            if (a.index != b.index || a.used != b.used || a.outline != b.outline || a.name != b.name) return false;
        }
        return true;
    };
    const bool unchanged = last.menu == menu && last.entries == menu->EntryCount() && last.budget == budget &&
                           last.onlyOutline == onlyOutline && sameFonts();
    int listed = last.listed;
    if (!unchanged) {
        // The bar is drawn once for the whole refill.
        SYS_HoldMenuBarDrawing(true);
        listed = MBAR_FillFontMenu(menu, static_cast<unsigned>(menuId), fonts, budget, onlyOutline);
        SYS_HoldMenuBarDrawing(false);
        last = Filled{menu, menu->EntryCount(), budget, onlyOutline, std::move(fonts), listed};
    }
    // With a document open the submenu's entry is enabled when it lists a
    // font, and the marks follow.
    if (thelist == nullptr)
        return;
    const unsigned owner = menuId == MENU_IdDimFont ? MENU_IdDimension : MENU_IdText;
    if (qozMenu* parent = menuBar->Menu()->FindMenu(owner)) {
        for (long p = 1; p <= parent->EntryCount(); ++p)
            if (qozMenu* sub = parent->SubmenuAt(static_cast<int>(p)); sub != nullptr && sub == menu)
                parent->SetEnabled(static_cast<int>(p), listed > 0 ? 1 : 0);
    }
    if (MBAR_Upcalls().fontMenuRefilled != nullptr)
        MBAR_Upcalls().fontMenuRefilled(menuId);
}

void MBAR_SetHeightLabels(unsigned menuId, bool metric)
{
    if (menuBar == nullptr)
        return;
    const char* const* labels = metric ? kMetricHeights : kInchHeights;
    for (unsigned i = 0; i < 5; ++i) {
        // By the item itself: the bar's SetString renames the submenu when
        // the item is missing.
        qozMenuItem* item = menuBar->Menu()->FindItem(MENU_CommandNumber(menuId, kFirstHeightItem + i));
        if (item != nullptr && (item->Label() == nullptr || std::strcmp(item->Label(), labels[i]) != 0))
            item->SetLabel(labels[i]);
    }
}

void MBAR_TextUnitsChanged()
{
    MBAR_SetHeightLabels(MENU_IdTextSize, UNIT_IsMetric(UNIT_GetDefUnits()));
    if (MBAR_Upcalls().textUnitsChange != nullptr)
        MBAR_Upcalls().textUnitsChange();
}

void MBAR_CheckGroup(unsigned menuId, unsigned char group, int value, bool mixed)
{
    const MenuTable* table = MENUBAR_Table(menuId);
    qozMenu* menu = menuBar != nullptr ? menuBar->Menu()->FindMenu(menuId) : nullptr;
    if (table == nullptr || menu == nullptr || group == 0)
        return;
    const MenuRow* chosen = nullptr;
    const MenuRow* other = nullptr;
    for (const MenuRow& row : *table) {
        if (row.checkGroup != group)
            continue;
        if (row.stands == MENU_StandsOther)
            other = &row;
        else if (row.stands == value && chosen == nullptr)
            chosen = &row;
    }
    if (chosen == nullptr)
        chosen = other;
    if (mixed)
        chosen = nullptr;
    for (const MenuRow& row : *table) {
        if (row.checkGroup != group)
            continue;
        if (qozMenuItem* item = menu->FindItem(MENUBAR_RowCommand(*table, row)))
            item->SetChecked(&row == chosen ? 1 : 0);
    }
}

void MBAR_WaitLike(qozMenu* menu, int fromPosition, const MenuRow& like)
{
    if (menu == nullptr || (like.flags & MENU_Pending) == 0)
        return;
    for (long p = fromPosition; p <= menu->EntryCount(); ++p)
        if (qozMenuItem* it = menu->ItemAt(static_cast<int>(p)))
            it->SetEnabled(0);
}
