// Control pages and page managers: a page is a set of dialog controls shown
// together (one tab or one row of a category list); a page manager keeps the
// pages of one tab or list control, places their controls in the control's
// client area and shows one page at a time. Page controls belong to the
// dialog; pages only list them. The manager owns its pages.
#pragma once

#include <memory>
#include <vector>

#include "ui/standard_controls.h"

class qozCtlPage {
public:
    qozCtlPage(unsigned id, const char* tagLine, uintptr_t userData = 0);
    qozCtlPage(qozDialog* dialog, unsigned id, const char* tagLine, uintptr_t userData = 0);
    virtual ~qozCtlPage() = default;
    qozCtlPage(const qozCtlPage&) = delete;
    qozCtlPage& operator=(const qozCtlPage&) = delete;

    // Sets the fields again (active cleared), keeping the controls.
    void _qozCtlPage(qozDialog* dialog, unsigned id, const char* tagLine, uintptr_t userData);

    // Each control gets CtrlPgActivate; activating with setFocus gives the
    // first edit field the focus with its whole text selected.
    virtual void Activate(short active, short setFocus);
    virtual void Deactivate() { Activate(0, 1); }
    virtual short Manage();
    virtual void Reset();
    virtual void DispatchEvent(unsigned, qozEvent&) {}
    virtual void RestoreSettings() {}
    virtual void SaveSettings() {}
    virtual void RevertSettings() {}
    virtual void FactorySettings() {}

    // Appends the control, shows or hides it, and hands it to the dialog
    // when the page has one. The control is held by the last group box or
    // box of this page that encloses it (one of the page's own frames, or
    // one added since the last StartControlSet), else by the tab control:
    // never by a frame of another page or of another set of controls, whose
    // hiding would hide it too.
    short AddControl(qozControl* control, short show);
    // The controls added from now on form a set of their own (the options
    // of one of several filters sharing the page): the frames of sets added
    // before no longer hold them. The frames added before the first set
    // stay the page's own.
    void StartControlSet();
    qozControl* FindControl(unsigned id) const;
    // The control's position from 1, or 0 when the page does not hold it.
    unsigned FindControl(const qozControl* control) const;
    short IterateControls(qozIter& it, void* data);
    long ControlCount() const { return long(controls.size()); }
    qozControl* ControlAt(long index) const;

    unsigned GetId() const { return id; }
    const char* GetTagLine(char* buffer = nullptr, short size = 0) const;
    void SetTagLine(const char* text);
    uintptr_t GetUserData() const { return userData; }
    uintptr_t SetUserData(uintptr_t value);
    short IsActive() const { return active; }
    qozDialog* GetDialog() const { return dialog; }

private:
    // Gives the control at `index` its holder (see AddControl).
    void hold(size_t index);

    unsigned id = 0;
    char tagLine[64] = {};
    std::vector<qozControl*> controls; // not owned
    // The controls before this index are the page's own; those from
    // `setStart` on form the current set. Without sets, all are the page's.
    size_t ownEnd = 0;
    size_t setStart = 0;
    bool hasSets = false;
    uintptr_t userData = 0;
    short active = 0;
    qozDialog* dialog = nullptr;
};

class qozCtlPageMgr {
public:
    qozCtlPageMgr(qozDialog* dialog, const qozRect& clientRect, short focusOnActivate);
    virtual ~qozCtlPageMgr();
    qozCtlPageMgr(const qozCtlPageMgr&) = delete;
    qozCtlPageMgr& operator=(const qozCtlPageMgr&) = delete;

    virtual void DispatchEvent(unsigned id, qozEvent& event);

    // Shifts the page's controls by the origin, hides them and takes the page.
    bool AddPage(qozCtlPage* page);
    // Id 0 gives the first page.
    qozCtlPage* FindPage(unsigned id) const;
    // The last-added page with exactly that tag line.
    qozCtlPage* FindPage(const char* tagLine) const;
    qozCtlPage* ActivatePage(unsigned id);
    // The same for a listed page itself (ids need not be unique).
    qozCtlPage* ShowPage(qozCtlPage* page);
    short IteratePages(qozIter& it, void* data);
    long PageCount() const { return long(pages.size()); }
    qozCtlPage* PageAt(long index) const;
    // The page's position from 0 in the order of adding, or -1.
    long PageIndex(const qozCtlPage* page) const;
    qozCtlPage* GetCurrentPage() const { return current; }

    bool AddControl(unsigned pageId, qozControl* control);
    bool AddControl(unsigned pageId, unsigned controlId);
    qozControl* FindControl(unsigned pageId, unsigned controlId) const;
    qozCtlPage* FindCtlPage(unsigned controlId) const;
    qozCtlPage* FindCtlPage(const qozControl* control, unsigned* position = nullptr) const;

    const char* GetPageText(unsigned pageId, char* buffer, short size) const;
    bool SetPageText(unsigned pageId, const char* text);

    void GetClientRect(qozRect& r) const { r = clientRect; }
    bool SetClientRect(const qozRect& r);
    void GetOrigin(qozPoint& p) const { p = {clientRect.left, clientRect.top}; }
    bool SetOrigin(const qozPoint& p);
    void SlideRect(qozRect& r, short toDialog) const;

    // Deactivates every page, moves the origin to (0, 0) and lists no page.
    // The pages stay alive (the manager still deletes them) so that a dialog
    // can add them again.
    void Reset();

private:
    void enableInputSets(const qozCtlPage& page, short on);

    qozDialog* dialog;
    qozRect clientRect;
    std::vector<qozCtlPage*> pages;
    qozCtlPage* current = nullptr;
    short focusOnActivate;
    std::vector<std::unique_ptr<qozCtlPage>> owned; // every page ever added
};

// A tab set whose tabs are the pages of its page manager.
class qozTabPgMgrControl : public qozTabSetControl {
public:
    qozTabPgMgrControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& bounds, short focusOnActivate);

    bool AddTab(qozCtlPage* page);
    bool AddTab(unsigned id, const char* tagLine, uintptr_t userData = 0);
    bool AddTab(const char* tagLine, uintptr_t userData = 0);
    bool SetCurTab(const char* tagLine);
    bool SetCurTab(unsigned pageId);
    void Reset();
    void DispatchEvent(unsigned id, qozEvent& event) { pageMgr.DispatchEvent(id, event); }
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;

    void RestoreSettings();
    void SaveSettings();
    void RevertSettings(short allPages);

    qozCtlPageMgr& PageMgr() { return pageMgr; }

private:
    bool showPage(qozCtlPage* page);

    qozCtlPageMgr pageMgr;
};

// Calls one operation of every page of a manager.
void PAGES_ForEach(qozCtlPageMgr& mgr, void (qozCtlPage::*operation)());
