// Menu objects over the platform's menu layer.
//
// A menu keeps its entries and the platform menu's items in step: entry k is
// platform item k for every item the platform shows (at most 255), so that a
// chosen position always names the entry that shows there. Entries past the
// platform's limit are kept but not shown until a removal makes room.
#include "commands/menu.h"

#include <cstring>

#include "base/assertion.h"
#include "base/edition.h"
#include "base/upcalls.h"
#include "commands/palette.h"
#include "display/window_hooks.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_hooks.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"
#include "platform/windows.h"
#include "ui/dialog.h"

qozMenuBar* menuBar = nullptr;
qozMenuBar* menuBarSmall = nullptr;

namespace {

// The most items a platform menu shows.
constexpr int kShownItems = static_cast<int>(kMaxMenuItems) + 1;

char* copyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

void replaceText(char*& stored, const char* text)
{
    delete[] stored;
    stored = copyText(text != nullptr ? text : "");
}

// An item's label into a buffer of `size` bytes, cut and terminated; the
// empty text without an item. Nothing for a null or empty buffer.
void copyLabel(const qozMenuItem* item, char* out, unsigned size)
{
    if (out == nullptr || size == 0)
        return;
    out[0] = 0;
    if (item != nullptr && item->Label() != nullptr) {
        std::strncpy(out, item->Label(), size);
        out[size - 1] = 0;
    }
}

} // namespace

unsigned MENU_CommandNumber(unsigned menu, unsigned item)
{
    if (!QOZ_CHECK(menu >= 1 && menu <= 255 && item >= 1 && item <= 255))
        return 0;
    return menu * 256 + item;
}

// ---- items ----

qozMenuItem::qozMenuItem(const char* text, unsigned cmd_, char key_, char modifier_, qozMenuCallback callback_,
                         unsigned value1_, unsigned value2_)
    : cmd(cmd_), value1(value1_), value2(value2_), callback(callback_), label(copyText(text)), submenu(nullptr),
      modifier(modifier_), key(key_)
{
}

qozMenuItem::qozMenuItem(qozMenu* submenu_, unsigned cmd_)
    : cmd(cmd_), value1(0), value2(0), callback(nullptr),
      label(copyText(submenu_ != nullptr ? submenu_->Label() : nullptr)), submenu(submenu_), modifier(0), key(0)
{
}

qozMenuItem::~qozMenuItem() { delete[] label; }

void qozMenuItem::SetPending()
{
    pending = true;
    SetEnabled(0);
}

void qozMenuItem::SetEnabled(short on)
{
    if (pending)
        on = 0;
    if (owner != nullptr) {
        const int position = owner->IndexOf(this);
        if (position > 0)
            SYS_EnableMenuItem(owner->Handle(), static_cast<unsigned>(position), on);
    }
    enabled = on;
}

void qozMenuItem::SetChecked(short on)
{
    if (owner != nullptr) {
        const int position = owner->IndexOf(this);
        if (position > 0)
            SYS_CheckMenuItem(owner->Handle(), static_cast<unsigned>(position), on);
    }
    checked = on;
}

void qozMenuItem::SetLabel(const char* text)
{
    if (owner == nullptr)
        return;
    const int position = owner->IndexOf(this);
    if (position > 0)
        SYS_SetMenuItemString(owner->Handle(), static_cast<unsigned>(position), text != nullptr ? text : "");
    replaceText(label, text);
}

char qozMenuItem::Shortcut(char* modifierOut) const
{
    if (modifierOut != nullptr)
        *modifierOut = modifier;
    return key;
}

short qozMenuItem::Callback() const { return callback != nullptr ? callback(value1, value2) : 0; }

void qozMenuItem::SetOwnerDraw()
{
    if (owner != nullptr) {
        const int position = owner->IndexOf(this);
        if (position > 0)
            SYS_SetOwnerDraw(owner->Handle(), static_cast<unsigned>(position));
    }
}

qozBitmapItem::qozBitmapItem(unsigned bitmapId_, unsigned cmd_, qozMenuCallback callback_, unsigned value1_,
                             unsigned value2_)
    : qozMenuItem("bitmap", cmd_, 0, 0, callback_, value1_, value2_), bitmapId(bitmapId_),
      bitmapHandle(SYS_LoadBitmap(bitmapId_))
{
}

qozBitmapItem::~qozBitmapItem()
{
    if (bitmapHandle != 0)
        SYS_FreeBitmap(bitmapHandle);
}

qozSeparatorItem::qozSeparatorItem() : qozMenuItem("-", 0, 0, 0, nullptr, 0, 0) { enabled = 0; }

// ---- menus ----

qozMenu::qozMenu(const char* text, unsigned cmd_, short inBar)
    : handle(SYS_CreatePopupMenu(text, cmd_, inBar)), cmd(cmd_), entries(sizeof(Entry), 10),
      label(copyText(text != nullptr ? text : ""))
{
}

qozMenu::qozMenu(unsigned barId) : handle(SYS_CreateMenuBar()), cmd(barId), entries(sizeof(Entry), 10) {}

qozMenu::~qozMenu()
{
    for (long i = 0; i < entries.Count(); ++i)
        deleteObject(*static_cast<Entry*>(entries.Data(i)));
    if (label != nullptr) {
        delete[] label;
        SYS_DestroyPopupMenu(handle, cmd);
    } else {
        SYS_DestroyMenuBar(handle);
    }
}

void qozMenu::deleteObject(const Entry& entry)
{
    switch (entry.kind) {
    case MENU_KindItem:
    case MENU_KindBitmap:
    case MENU_KindSeparator: delete static_cast<qozMenuItem*>(entry.object); break;
    case MENU_KindSubmenu: delete static_cast<qozMenu*>(entry.object); break;
    default: break;
    }
}

qozMenu::Entry* qozMenu::entryAt(int position) const
{
    if (position < 1 || position > entries.Count())
        return nullptr;
    return static_cast<Entry*>(entries.Data(position - 1));
}

void qozMenu::append(unsigned char kind, void* object)
{
    const Entry entry{kind, object};
    entries.Add(&entry);
}

// The platform item of an entry, appended. A null text is appended as an
// empty one: a refused append would shift every later position off its
// entry.
short qozMenu::appendToPlatform(const Entry& entry)
{
    switch (entry.kind) {
    case MENU_KindItem: {
        const qozMenuItem* item = static_cast<const qozMenuItem*>(entry.object);
        char modifier = 0;
        const char key = item->Shortcut(&modifier);
        return SYS_AddMenuItem(handle, item->Cmd(), item->Label() != nullptr ? item->Label() : "", key, modifier);
    }
    case MENU_KindBitmap: {
        const qozBitmapItem* item = static_cast<const qozBitmapItem*>(entry.object);
        return SYS_AddBitmapMenuItem(handle, item->Cmd(), item->BmpHandle());
    }
    case MENU_KindSeparator: return SYS_AddMenuSeparator(handle);
    case MENU_KindSubmenu: {
        const qozMenu* sub = static_cast<const qozMenu*>(entry.object);
        return SYS_AddSubMenu(handle, sub->Handle(), sub->Cmd(), sub->Label() != nullptr ? sub->Label() : "");
    }
    default: return 0;
    }
}

short qozMenu::addEntry(unsigned char kind, void* object)
{
    append(kind, object);
    return appendToPlatform(*entryAt(static_cast<int>(entries.Count())));
}

short qozMenu::AddItem(qozMenuItem* item)
{
    if (item == nullptr)
        return 0;
    item->SetOwner(this);
    return addEntry(MENU_KindItem, item);
}

short qozMenu::AddItem(qozBitmapItem* item)
{
    if (item == nullptr)
        return 0;
    item->SetOwner(this);
    return addEntry(MENU_KindBitmap, item);
}

short qozMenu::AddItem(qozMenu* submenu)
{
    if (submenu == nullptr)
        return 0;
    submenu->SetSupermenu(this);
    return addEntry(MENU_KindSubmenu, submenu);
}

short qozMenu::AddSeparatorItem()
{
    qozSeparatorItem* separator = new qozSeparatorItem;
    separator->SetOwner(this);
    return addEntry(MENU_KindSeparator, separator);
}

short qozMenu::RemoveItem(int position)
{
    Entry* entry = entryAt(position);
    if (entry == nullptr || entry->kind < MENU_KindItem || entry->kind > MENU_KindSubmenu)
        return 0;
    // A bar's root lists its menus without platform items of its own.
    const bool root = label == nullptr;
    if (!root && position <= CountItems() && SYS_DeleteMenuItem(handle, static_cast<unsigned>(position)) == 0)
        return 0; // the platform cannot remove it: keep both in step
    const Entry removed = *entry;
    entries.Delete(position - 1);
    deleteObject(removed);
    // An entry that was past the platform's limit shows now.
    while (!root && CountItems() < entries.Count() && CountItems() < kShownItems)
        if (appendToPlatform(*entryAt(CountItems() + 1)) == 0)
            break;
    return 1;
}

short qozMenu::SetEnabled(int position, short on)
{
    return position >= 0 ? SYS_EnableMenuItem(handle, static_cast<unsigned>(position), on) : 0;
}

short qozMenu::SetChecked(int position, short on)
{
    return position >= 0 ? SYS_CheckMenuItem(handle, static_cast<unsigned>(position), on) : 0;
}

short qozMenu::CountItems() const { return SYS_CountMenuItems(handle); }

qozMenuItem* qozMenu::ItemAt(int position) const
{
    const Entry* entry = entryAt(position);
    if (entry == nullptr || entry->kind < MENU_KindItem || entry->kind > MENU_KindSeparator)
        return nullptr;
    return static_cast<qozMenuItem*>(entry->object);
}

qozMenu* qozMenu::SubmenuAt(int position) const
{
    const Entry* entry = entryAt(position);
    return entry != nullptr && entry->kind == MENU_KindSubmenu ? static_cast<qozMenu*>(entry->object) : nullptr;
}

int qozMenu::IndexOf(const qozMenuItem* item) const
{
    for (long i = 0; i < entries.Count(); ++i) {
        const Entry* e = static_cast<const Entry*>(entries.Data(i));
        if (e->kind >= MENU_KindItem && e->kind <= MENU_KindSeparator && e->object == item)
            return static_cast<int>(i + 1);
    }
    return -1;
}

int qozMenu::IndexOf(const qozMenu* menu) const
{
    for (long i = 0; i < entries.Count(); ++i) {
        const Entry* e = static_cast<const Entry*>(entries.Data(i));
        if (e->kind == MENU_KindSubmenu && e->object == menu)
            return static_cast<int>(i + 1);
    }
    return -1;
}

template <typename Match>
qozMenuItem* qozMenu::findFirst(const Match& match) const
{
    for (long i = 0; i < entries.Count(); ++i) {
        const Entry* e = static_cast<const Entry*>(entries.Data(i));
        if (e->kind >= MENU_KindItem && e->kind <= MENU_KindSeparator) {
            qozMenuItem* item = static_cast<qozMenuItem*>(e->object);
            if (match(*item))
                return item;
        } else if (e->kind == MENU_KindSubmenu) {
            if (qozMenuItem* found = static_cast<qozMenu*>(e->object)->findFirst(match))
                return found;
        }
    }
    return nullptr;
}

qozMenuItem* qozMenu::FindItem(unsigned number) const
{
    return findFirst([number](const qozMenuItem& item) { return item.Cmd() == number; });
}

qozMenuItem* qozMenu::FindItem(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    return findFirst(
        [text](const qozMenuItem& item) { return item.Label() != nullptr && std::strcmp(item.Label(), text) == 0; });
}

qozMenuItem* qozMenu::FindChecked() const
{
    return findFirst([](const qozMenuItem& item) { return item.IsChecked() != 0; });
}

qozMenu* qozMenu::FindMenu(unsigned id) const
{
    for (long i = 0; i < entries.Count(); ++i) {
        const Entry* e = static_cast<const Entry*>(entries.Data(i));
        if (e->kind != MENU_KindSubmenu)
            continue;
        qozMenu* sub = static_cast<qozMenu*>(e->object);
        if (sub->Cmd() == id * 256)
            return sub;
        if (qozMenu* found = sub->FindMenu(id))
            return found;
    }
    return nullptr;
}

void qozMenu::SetLabel(const char* text)
{
    if (supermenu == nullptr)
        return;
    if (supermenu->Label() == nullptr) {
        // A menu of a bar: its title is renamed (the root has no items).
        if (host::Menu* own = platform::menuOfHandle(handle)) {
            own->setTitle(text != nullptr ? text : "");
            SYS_DrawMenuBar();
        }
    } else {
        const int position = supermenu->IndexOf(this);
        if (position > 0)
            SYS_SetMenuItemString(supermenu->Handle(), static_cast<unsigned>(position), text != nullptr ? text : "");
    }
    replaceText(label, text);
}

void qozMenu::SetHandle(short renew) { handle = SYS_GetMenuBar(renew ? handle : 0); }

void qozMenu::SetOwnerDraw(int position)
{
    if (position > 0)
        SYS_SetOwnerDraw(handle, static_cast<unsigned>(position));
}

// ---- menu bars ----

qozMenuBar::qozMenuBar(unsigned id_) : id(id_), root(new qozMenu(id_)) {}

qozMenuBar::~qozMenuBar()
{
    delete root;
    root = nullptr;
    id = 0;
}

void qozMenuBar::Finalize() { root->SetHandle(0); }

void qozMenuBar::SetMenuBar(short on)
{
    active = on;
    if (on)
        SYS_SetMenuBar(root->Handle());
    else
        root->SetHandle(1);
}

void qozMenuBar::Draw() { SYS_DrawMenuBar(); }

short qozMenuBar::Action(unsigned number)
{
    const qozMenuItem* item = root->FindItem(number);
    if (item == nullptr)
        return 0;
    if (!item->IsEnabled())
        return -1;
    return item->Callback();
}

short qozMenuBar::Action(unsigned short menu, unsigned short position)
{
    const qozMenu* m = root->FindMenu(menu);
    const qozMenuItem* item = m != nullptr ? m->ItemAt(position) : nullptr;
    if (item == nullptr)
        return 0;
    if (!item->IsEnabled())
        return -1;
    return item->Callback();
}

void qozMenuBar::CheckItem(unsigned menu, unsigned item, short on)
{
    if (qozMenuItem* it = root->FindItem(menu * 256 + item)) {
        it->SetChecked(on);
    } else if (qozMenu* m = root->FindMenu(menu)) {
        m->SetChecked(static_cast<int>(item), on);
    }
}

void qozMenuBar::EnableItem(unsigned menu, unsigned item, short on)
{
    if (qozMenuItem* it = root->FindItem(menu * 256 + item)) {
        it->SetEnabled(on);
    } else if (!(rtiMgr == rtiShare)) {
        if (qozMenu* m = root->FindMenu(menu))
            m->SetEnabled(static_cast<int>(item), on);
    }
}

void qozMenuBar::SetString(unsigned menu, unsigned item, const char* text)
{
    if (qozMenuItem* it = root->FindItem(menu * 256 + item))
        it->SetLabel(text);
    else if (qozMenu* m = root->FindMenu(menu))
        m->SetLabel(text);
}

void qozMenuBar::GetString(unsigned menu, unsigned item, char* out, unsigned size) const
{
    copyLabel(root->FindItem(menu * 256 + item), out, size);
}

void qozMenuBar::UnCheckAll(unsigned menu)
{
    qozMenu* m = root->FindMenu(menu);
    if (m == nullptr)
        return;
    const int count = m->CountItems();
    for (int position = 1; position <= count; ++position)
        if (qozMenuItem* it = m->ItemAt(position))
            it->SetChecked(0);
}

void qozMenuBar::DeleteToEnd(unsigned menu, unsigned from)
{
    qozMenu* m = root->FindMenu(menu);
    if (m == nullptr)
        return;
    const int first = from < 1 ? 1 : static_cast<int>(from);
    for (int position = static_cast<int>(m->EntryCount()); position >= first; --position)
        m->RemoveItem(position);
    // What the platform could not remove at its last position moved down
    // and goes now.
    while (m->EntryCount() >= first && m->RemoveItem(first)) {
    }
}

short qozMenuBar::DeleteLastItem(unsigned menu)
{
    qozMenu* m = root->FindMenu(menu);
    if (m == nullptr)
        return 0;
    return m->RemoveItem(static_cast<int>(m->EntryCount()));
}

// ---- context menus ----

qozPopupMenu::qozPopupMenu(unsigned id_) : menu(new qozMenu("popup", id_ * 256, 0)), id(id_) {}

qozPopupMenu::~qozPopupMenu() { delete menu; }

qozMenuItem* qozPopupMenu::AddItem(unsigned item, const char* label)
{
    qozMenuItem* it = new qozMenuItem(label, id * 256 + item, 0, 0, nullptr, 0, 0);
    menu->AddItem(it);
    return it;
}

short qozPopupMenu::AddItem(qozMenu* submenu) { return menu->AddItem(submenu); }

void qozPopupMenu::AddSeparator(unsigned) { menu->AddSeparatorItem(); }

void qozPopupMenu::AddItem(const std::string& label, unsigned number, long userValue, bool checked)
{
    qozMenuItem* it =
        new qozMenuItem(label.c_str(), id * 256 + number, 0, 0, nullptr, static_cast<unsigned>(userValue), number);
    menu->AddItem(it);
    if (checked)
        it->SetChecked(1);
}

void qozPopupMenu::EnableItem(int position, short on)
{
    if (qozMenuItem* it = menu->ItemAt(position))
        it->SetEnabled(on);
}

void qozPopupMenu::CheckItem(int position, short on)
{
    if (qozMenuItem* it = menu->ItemAt(position))
        it->SetChecked(on);
}

void qozPopupMenu::GetString(int position, char* out, unsigned size) const
{
    // A separator's line is no label.
    const qozMenuItem* it = menu->ItemAt(position);
    copyLabel(dynamic_cast<const qozSeparatorItem*>(it) == nullptr ? it : nullptr, out, size);
}

short qozPopupMenu::CountItems() const { return menu->CountItems(); }

int qozPopupMenu::Manage(qozDialog* dialog, int left, int top, int startItem, unsigned* menuOut)
{
    return _Manage(dialog != nullptr ? dialog->GetSysObj() : 0, left, top, startItem, menuOut);
}

int qozPopupMenu::Manage(short windowId, int left, int top, int startItem, unsigned* menuOut)
{
    long window = 0;
    if (SYS_GetOSWinId(windowId, window) == 0 || window == 0)
        return -1;
    return _Manage(static_cast<unsigned>(window), left, top, startItem, menuOut);
}

int qozPopupMenu::_Manage(unsigned platformWindow, int left, int top, int startItem, unsigned* menuOut)
{
    if (WINDOW_Hooks().hideToolTip != nullptr)
        WINDOW_Hooks().hideToolTip(1);
    unsigned chosenMenu = 0;
    short position =
        SYS_TrackPopupMenu(platformWindow, menu->Handle(), left, top, static_cast<unsigned>(startItem), &chosenMenu);
    if (position < 0)
        position = 0;
    if (menuOut != nullptr)
        *menuOut = chosenMenu;
    const qozMenu* from = chosenMenu == id ? menu : menu->FindMenu(chosenMenu);
    const qozMenuItem* item = from != nullptr ? from->ItemAt(position) : nullptr;
    if (item == nullptr)
        return position;
    return static_cast<int>(item->Cmd() & 0xFF);
}

// ---- the bars' place in the program ----

short MENU_DoMenuAction(short menu, short position)
{
    const unsigned short m = static_cast<unsigned short>(menu);
    const unsigned short p = static_cast<unsigned short>(position);
    if (menuBar != nullptr && menuBar->Active())
        return menuBar->Action(m, p);
    if (menuBarSmall != nullptr && menuBarSmall->Active())
        return menuBarSmall->Action(m, p);
    return 0;
}

void MENU_InstallHooks()
{
    ENT_Hooks().hasAssoc = [] { return rtiMgr.HasAssoc() != 0; };
    PLATFORM_Hooks().menuAction = [](short menu, short position) { MENU_DoMenuAction(menu, position); };

    // The fill (250) and line (251) colour palettes follow the current colours.
    BASE_Upcalls().refreshColorPalette = [](short paletteId, const RGB8& colour) {
        PopUpClass* palette = nullptr;
        if (POPUP_GetPopup(paletteId, &palette) == 0 || palette == nullptr || !palette->Shown())
            return;
        const long index = rgbTable != nullptr ? rgbTable->RGBToIndex(colour, -1, 0) : -1;
        if (index >= 0 && index != palette->CurrentItem())
            palette->SetCurSel(static_cast<short>(index));
        palette->display(2, -1, -1);
    };
}
