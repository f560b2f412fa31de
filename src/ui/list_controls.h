// List-like controls: the common item interface (add, choose, read, delete,
// reset by index or text), one user value per item kept beside the native
// items (flag 4), variables bound to the chosen index and user value; the
// drop-down list, the list box with single or multiple selection, and the
// list box whose rows stand for control pages. Index 0xFFFFFFFF means append
// when adding and no item when choosing.
#pragma once

#include <string>
#include <vector>

#include "ui/control_pages.h"

constexpr unsigned QOZ_LIST_NONE = 0xFFFFFFFFu;
constexpr unsigned QOZ_LIST_USERDATA = 0x4; // the control keeps a user value per item

class qozBaseListControl : public qozControl {
public:
    qozBaseListControl(qozDialog* dialog, short kind, unsigned id, unsigned flags);

    // The list slots; the base does nothing and answers 0.
    virtual short _AddItem(unsigned, const char*) { return 0; }
    virtual short _AddItem(const char*) { return 0; }
    virtual short _SetCurItem(unsigned) { return 0; }
    virtual short _SetCurItem(const char*) { return 0; }
    virtual short _GetCurItem(unsigned*, char*, short) { return 0; }
    virtual short _GetCurItem(char*, short) { return 0; }
    virtual short _DeleteItem(unsigned) { return 0; }
    virtual short _Reset() { return 0; }
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;

    short AddItem(unsigned index, const char* text, unsigned userValue = 0);
    short AddItem(const char* text, unsigned userValue = 0) { return AddItem(QOZ_LIST_NONE, text, userValue); }
    short SetCurItem(unsigned index) { return _SetCurItem(index); }
    short SetCurItem(const char* text) { return _SetCurItem(text); }
    short GetCurItem(unsigned* index, char* text = nullptr, short len = 0) { return _GetCurItem(index, text, len); }
    short GetCurItem(char* text, short len) { return _GetCurItem(text, len); }
    short DeleteItem(unsigned index);
    short Reset();

    short GetItemUserData(unsigned index, unsigned& out) const;
    short SetItemUserData(unsigned index, unsigned value);
    // The first position after `after` holding the value (0xFFFFFFFF: from the start).
    short GetItemByUserData(unsigned value, unsigned& index, unsigned after = QOZ_LIST_NONE) const;
    short GetCurItemUserData(unsigned& value, unsigned& index) const;
    short SetCurItemByUserData(unsigned value, unsigned& index);
    unsigned* SetCurNdxPtr(unsigned* var);
    unsigned* SetCurUserDataPtr(unsigned* var);
    long UserValueCount() const { return long(userValues.size()); }

protected:
    bool keepsUserValues() const { return (GetFlags() & QOZ_LIST_USERDATA) != 0; }

    std::vector<unsigned> userValues;
    unsigned* indexVar = nullptr;
    unsigned* userVar = nullptr;
};

// The drop-down list over the platform's pop-up menu control.
class qozDropDownControl : public qozBaseListControl {
public:
    qozDropDownControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect,
                       const char* fontName = nullptr, short fontSize = 0, short fontStyle = 0);

    short _AddItem(unsigned index, const char* text) override;
    short _AddItem(const char* text) override { return _AddItem(QOZ_LIST_NONE, text); }
    short _SetCurItem(unsigned index) override;
    short _SetCurItem(const char* text) override;
    short _GetCurItem(unsigned* index, char* text, short len) override;
    short _GetCurItem(char* text, short len) override;
    short _DeleteItem(unsigned index) override;
    short _Reset() override;

    short GetItemCount(unsigned* count) const;
};

// The list box; flag 1 allows several selected rows. Its event handler is
// empty: no bound variables and no answer to paint requests.
class qozListControl : public qozBaseListControl {
public:
    qozListControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect, unsigned extra = 0);
    void _HandleEvent(qozDialog*, qozEvent&) override {}

    short _AddItem(unsigned index, const char* text) override;
    short _AddItem(const char* text) override { return _AddItem(QOZ_LIST_NONE, text); }
    // The choose and read slots work on single-selection lists only.
    short _SetCurItem(unsigned index) override;
    short _SetCurItem(const char* text) override;
    short _GetCurItem(unsigned* index, char* text, short len) override;
    short _GetCurItem(char* text, short len) override;
    short _DeleteItem(unsigned index) override;
    short _Reset() override;

    // These work on multiple-selection lists only.
    short SelectItem(unsigned index, short on);
    short SelectItem(const char* text, short on);
    // Every row's selection at once (non-zero: selected).
    short SetSelection(const std::vector<char>& selected);
    short ItemIsSelected(unsigned index, short* out) const;
    short ItemIsSelected(const char* text, short* out) const;

    short GetItemCount(unsigned* count) const;
    // Replaces all rows at once (no row chosen).
    short SetItems(std::vector<std::string> rows);
    short SetItemText(unsigned index, const char* text);
    short SetTopItem(unsigned rows);
    short GetTopItem(unsigned* row) const;
    short GetItemBounds(qozRect& r, unsigned index) const;
    short GetItemFromPoint(const qozPoint& p, unsigned* index, short global, char* text = nullptr, short len = 0) const;
    short GetItemFromPoint(const qozPoint& p, char* text, short len, short global, unsigned* index) const
    {
        return GetItemFromPoint(p, index, global, text, len);
    }
    short GetItem(unsigned index, char* text, short len) const;
    short GetItem(const char* text, unsigned* index) const;
    short GetItemSize(unsigned index, short* size) const;
    short GetItemHeight(unsigned&, unsigned) const { return 0; }
    short SetItemHeight(unsigned, unsigned) { return 0; }

    short IsMultiSelect() const { return multiSelect; }

private:
    short multiSelect;
};

// A list box whose rows stand for the pages of its page manager; choosing a
// row shows its page. Tag lines must be unique within one control.
class qozListPgMgrControl : public qozListControl {
public:
    qozListPgMgrControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& listRect,
                        const qozRect& pageRect, short pageArg);

    short AddItem(qozCtlPage* page);
    short AddItem(unsigned id, const char* tagLine, uintptr_t userData);
    short AddItem(const char* tagLine, uintptr_t userData = 0);
    short SetCurItem(unsigned id);
    short SetCurItem(const char* tagLine);
    void GetCtlPageRect(qozRect& r, short absolute) const;

    // Events of the list itself switch pages; all others go to the pages.
    virtual void DispatchEvent(unsigned id, qozEvent& event);
    virtual void RestoreSettings() { PAGES_ForEach(pageMgr, &qozCtlPage::RestoreSettings); }
    virtual void SaveSettings() { PAGES_ForEach(pageMgr, &qozCtlPage::SaveSettings); }
    virtual void RevertSettings(short all);
    virtual void FactorySettings() { PAGES_ForEach(pageMgr, &qozCtlPage::FactorySettings); }

    qozCtlPageMgr& PageMgr() { return pageMgr; }

private:
    short selectAndShow(qozCtlPage* page);

    qozCtlPageMgr pageMgr;
};
