// The program's menus as an object tree over the platform's menu layer
// (platform/menus.h): menu bars, menus and submenus, command items, picture
// items, separators and context menus. Every item carries its command number
// (menu id x 256 + item, both 1..255) and a callback; a bar turns a chosen
// position or a command number back into the item and runs it.
//
// "Popup" in qozPopupMenu means a context menu shown at a point; the tool
// palettes (PopUpClass, POPUP_...) are another thing.
#pragma once

#include <string>

#include "base/qoz_list.h"
#include "display/drawing_windows.h"

class qozDialog;
class qozMenu;

using qozMenuCallback = short (*)(unsigned value1, unsigned value2);

// Entry kinds of a menu's entry list.
enum : unsigned char {
    MENU_KindEmpty = 0,
    MENU_KindItem = 1,
    MENU_KindBitmap = 2,
    MENU_KindSeparator = 3,
    MENU_KindSubmenu = 4,
};

// The command number of (menu id, item): menu x 256 + item. Both must lie in
// 1..255, or the number could not be split back into the pair; a pair out of
// range is a programming error and gives 0 (no command).
unsigned MENU_CommandNumber(unsigned menu, unsigned item);

class qozMenuItem {
public:
    qozMenuItem(const char* label, unsigned cmd, char key, char modifier, qozMenuCallback callback, unsigned value1,
                unsigned value2);
    // An item standing for a submenu: its label, no key, no callback.
    qozMenuItem(qozMenu* submenu, unsigned cmd);
    virtual ~qozMenuItem();
    qozMenuItem(const qozMenuItem&) = delete;
    qozMenuItem& operator=(const qozMenuItem&) = delete;

    // Enabling, the check mark and the text reach the platform item at the
    // item's position once the item is in a menu.
    virtual void SetEnabled(short on);
    // Marks the item's command as one still to come: the item stays greyed,
    // whatever later enables the items around it.
    void SetPending();
    virtual void SetLabel(const char* text);
    virtual void SetChecked(short on);
    // Shortcuts are fixed at construction.
    virtual void SetShortcut(char, char) {}

    short IsEnabled() const { return enabled; }
    short IsChecked() const { return checked; }
    char Shortcut(char* modifierOut = nullptr) const;
    // The callback's answer for the two user values; 0 without a callback.
    short Callback() const;
    void SetOwnerDraw();

    const char* Label() const { return label; }
    unsigned Cmd() const { return cmd; }
    qozMenu* Menu() const { return owner; }
    qozMenu* Submenu() const { return submenu; }
    unsigned Value1() const { return value1; }
    unsigned Value2() const { return value2; }
    void SetOwner(qozMenu* menu) { owner = menu; }

protected:
    unsigned cmd;
    unsigned value1;
    unsigned value2;
    qozMenuCallback callback;
    char* label;
    qozMenu* submenu;
    qozMenu* owner = nullptr;
    char modifier;
    char key;
    short checked = 0;
    short enabled = 1;
    bool pending = false;
};

// An item shown as a picture (icon resource = bitmap id - 256).
class qozBitmapItem : public qozMenuItem {
public:
    qozBitmapItem(unsigned bitmapId, unsigned cmd, qozMenuCallback callback, unsigned value1, unsigned value2);
    ~qozBitmapItem() override;
    unsigned BmpHandle() const { return bitmapHandle; }

private:
    unsigned bitmapId;
    unsigned bitmapHandle;
};

// A separator line: command 0, disabled for good.
class qozSeparatorItem : public qozMenuItem {
public:
    qozSeparatorItem();
    void SetEnabled(short) override {}
};

class qozMenu {
public:
    // A menu of id cmd / 256: inBar 1 at the end of the current bar, 0 a
    // hierarchical menu (a submenu or a context menu).
    qozMenu(const char* label, unsigned cmd, short inBar);
    // The root of a bar (barId 1 full, 2 small).
    explicit qozMenu(unsigned barId);
    virtual ~qozMenu();
    qozMenu(const qozMenu&) = delete;
    qozMenu& operator=(const qozMenu&) = delete;

    // The menu takes the object in every case; the answer is the platform's
    // (1 appended, 0 refused).
    short AddItem(qozMenuItem* item);
    short AddItem(qozBitmapItem* item);
    short AddItem(qozMenu* submenu);
    short AddSeparatorItem();
    // Inserting and removing by object are not offered: they answer 0.
    short AddItem(qozMenuItem*, int) { return 0; }
    short RemoveItem(qozMenuItem*) { return 0; }
    short RemoveItem(qozMenu*) { return 0; }
    // Removes the entry at a 1-based position; 0 when there is none or the
    // platform cannot remove its item.
    short RemoveItem(int position);

    // The platform item at a position (0: the whole menu), item objects
    // untouched.
    short SetEnabled(int position, short on);
    short SetChecked(int position, short on);
    // The platform's item count.
    short CountItems() const;
    // Entries of this menu (not searched below).
    long EntryCount() const { return entries.Count(); }
    qozMenuItem* ItemAt(int position) const;
    qozMenu* SubmenuAt(int position) const;
    int IndexOf(const qozMenuItem* item) const;
    int IndexOf(const qozMenu* menu) const;

    // Depth-first searches in entry order; the first match or null.
    qozMenuItem* FindItem(unsigned cmd) const;
    qozMenuItem* FindItem(const char* label) const;
    qozMenuItem* FindChecked() const;
    qozMenu* FindMenu(unsigned id) const;

    // Renames this submenu's item in its super-menu and keeps a copy.
    virtual void SetLabel(const char* text);
    // Takes the platform's current menu list as the handle (renew: the old
    // list is released first).
    void SetHandle(short renew);
    void SetOwnerDraw(int position);

    unsigned Handle() const { return handle; }
    const char* Label() const { return label; }
    unsigned Cmd() const { return cmd; }
    qozMenu* Supermenu() const { return supermenu; }
    void SetSupermenu(qozMenu* menu) { supermenu = menu; }

private:
    struct Entry {
        unsigned char kind;
        void* object;
    };
    Entry* entryAt(int position) const;
    void append(unsigned char kind, void* object);
    short addEntry(unsigned char kind, void* object);
    template <typename Match>
    qozMenuItem* findFirst(const Match& match) const;
    short appendToPlatform(const Entry& entry);
    static void deleteObject(const Entry& entry);

    unsigned handle = 0;
    unsigned cmd = 0;
    qozList entries;
    char* label = nullptr;
    qozMenu* supermenu = nullptr;
};

class qozMenuBar {
public:
    explicit qozMenuBar(unsigned id);
    virtual ~qozMenuBar();
    qozMenuBar(const qozMenuBar&) = delete;
    qozMenuBar& operator=(const qozMenuBar&) = delete;

    qozMenu* Menu() const { return root; }
    short Active() const { return active; }
    unsigned Id() const { return id; }
    // Once all menus of the bar are built: keeps the menu list for later.
    void Finalize();
    // On installs the bar's menu list; off takes the current list back.
    void SetMenuBar(short on);
    void Draw();

    // The item of a command number, run: its callback's answer; 0 when there
    // is no such item; -1 when the item is disabled (its callback does not
    // run, and callers must not run the command another way).
    short Action(unsigned cmd);
    // The item at a position of menu id `menu`, run; 0 when missing.
    short Action(unsigned short menu, unsigned short position);

    void CheckItem(unsigned menu, unsigned item, short on);
    void EnableItem(unsigned menu, unsigned item, short on);
    void SetString(unsigned menu, unsigned item, const char* text);
    void GetString(unsigned menu, unsigned item, char* out, unsigned size) const;
    void UnCheckAll(unsigned menu);
    void DeleteToEnd(unsigned menu, unsigned from);
    short DeleteLastItem(unsigned menu);

private:
    unsigned id;
    short active = 0;
    qozMenu* root;
};

// A context menu built on the fly and shown at a point. Its items are
// numbered id x 256 + item; it is kept out of the menu bar.
class qozPopupMenu : public WindowPopupMenu {
public:
    explicit qozPopupMenu(unsigned id);
    ~qozPopupMenu() override;
    qozPopupMenu(const qozPopupMenu&) = delete;
    qozPopupMenu& operator=(const qozPopupMenu&) = delete;

    // An item numbered id x 256 + item with a copy of the label.
    qozMenuItem* AddItem(unsigned item, const char* label);
    short AddItem(qozMenu* submenu);
    void AddSeparator(unsigned);

    // The window code's form: the item number, a user value (the item's first
    // value) and the check mark.
    void AddItem(const std::string& label, unsigned number, long userValue, bool checked) override;
    void AddSeparator() override { AddSeparator(0); }

    void EnableItem(int position, short on);
    void CheckItem(int position, short on);
    void GetString(int position, char* out, unsigned size) const;
    short CountItems() const;
    qozMenu* Menu() const { return menu; }
    unsigned Id() const { return id; }

    // Shows the menu at a screen point with item startItem under it (-1 the
    // last) and answers the chosen item's number (0 none); the id of the
    // menu the choice belongs to goes to menuOut. -1 when the window has no
    // platform window.
    int Manage(qozDialog* dialog, int left, int top, int startItem, unsigned* menuOut);
    int Manage(short windowId, int left, int top, int startItem, unsigned* menuOut);

private:
    int _Manage(unsigned platformWindow, int left, int top, int startItem, unsigned* menuOut);

    qozMenu* menu;
    unsigned id;
};

// The full bar (id 1) and the small bar shown while no drawing is open
// (id 2); null until the bars are built.
extern qozMenuBar* menuBar;
extern qozMenuBar* menuBarSmall;

// A menu choice (menu id, position) for the active bar; 0 when no bar is
// active or nothing answers.
short MENU_DoMenuAction(short menu, short position);

// Installs the menus' and the edition's answers in the hook slots of the
// folders below (associativity from rtiMgr, menu choices, the colour
// palettes' refresh). The bars' item states are MENUBAR_InstallHooks'.
void MENU_InstallHooks();
