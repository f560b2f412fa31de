/*
 * Groups dialog controls into pages and has a manager show one page at a time, while a tab control
 * keeps its tabs in step with the manager's page list. AddPage moves a page's controls by the
 * client origin and hides them; ShowPage then hides the current page, shows the next one and
 * switches their input sets in the dialog to match. Controls of listed pages are already shifted
 * by the origin, so a later change of origin moves them by the difference only. The manager
 * deletes its pages; nothing here deletes a control.
 */
#include "ui/control_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "ui/dialog.h"
#include "ui/input_set.h"

// ---------------------------------------------------------------- pages

qozCtlPage::qozCtlPage(unsigned pageId, const char* tag, uintptr_t data) { _qozCtlPage(nullptr, pageId, tag, data); }

qozCtlPage::qozCtlPage(qozDialog* owner, unsigned pageId, const char* tag, uintptr_t data)
{
    _qozCtlPage(owner, pageId, tag, data);
}

// Can run again on a page in use: the control list and the marks of StartControlSet are left as
// they are. A null tag gives an empty tag line.
void qozCtlPage::_qozCtlPage(qozDialog* owner, unsigned pageId, const char* tag, uintptr_t data)
{
    dialog = owner;
    id = pageId;
    tagLine[0] = 0;
    SetTagLine(tag ? tag : "");
    userData = data;
    active = 0;
}

// Deactivate passes setFocus as 1, but the focus step also needs `on`, so hiding a page never
// moves the focus.
void qozCtlPage::Activate(short on, short setFocus)
{
    for (qozControl* c : controls)
        c->CtrlPgActivate(on);
    if (on && setFocus) {
        auto edit = std::find_if(controls.begin(), controls.end(),
                                 [](const qozControl* c) { return c->GetType() == QOZ_KIND_EDIT; });
        if (edit != controls.end()) {
            (*edit)->SetFocus(true);
            // A negative length is raised to 0, which gives an empty selection at the start
            // instead of a reversed one.
            SYS_SetEditSelect((*edit)->GetSysObj(), 0, std::max<short>(0, (*edit)->GetTextLength()));
        }
    }
    // Set last: while the controls are being switched, IsActive still gives the previous state.
    active = on;
}

short qozCtlPage::Manage()
{
    for (qozControl* c : controls)
        c->CtrlPgManage();
    return 1;
}

void qozCtlPage::Reset()
{
    for (qozControl* c : controls)
        c->CtrlPgReset();
}

namespace {

bool isFrame(const qozControl* c)
{
    return c->GetType() == QOZ_KIND_GROUPBOX || c->GetType() == QOZ_KIND_BOX;
}

// Edges that coincide count as inside. With a frame from 10 to 100, a control from 10 to 100 is
// enclosed and one from 9 to 50 is not.
bool encloses(const qozControl* frame, const qozControl* c)
{
    qozRect outer, inner;
    frame->GetBounds(outer);
    c->GetBounds(inner);
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

short qozCtlPage::AddControl(qozControl* control, short show)
{
    if (!control)
        return 0;
    // Listed before hold runs, because hold works on an index in the list and looks only at the
    // entries before it.
    controls.push_back(control);
    control->Show(show);
    // Without a dialog the control is only listed and shown or hidden; it gets no holder and
    // nobody takes it over.
    if (!dialog)
        return 1;
    hold(controls.size() - 1);
    // A control the dialog holds already is not handed over again: the
    // dialog would delete it twice.
    for (long i = 0; i < dialog->ControlCount(); ++i)
        if (dialog->ControlAt(i) == control)
            return 1;
    return dialog->AddControl(control);
}

void qozCtlPage::hold(size_t index)
{
    qozControl* control = controls[index];
    if (control->GetSysObj() == 0)
        return;
    // The innermost candidate is the one added last.
    for (size_t i = index; i-- > 0;) {
        // Example: three controls of the page's own (ownEnd 3), a set at 3 to 6, then a new set
        // from 7 (setStart 7). For the control at 9 the search tries 8 and 7, passes over 6 to 3,
        // and ends with 2, 1 and 0.
        const bool candidate = !hasSets || i < ownEnd || i >= setStart;
        if (candidate && isFrame(controls[i]) && controls[i]->GetSysObj() != 0 && encloses(controls[i], control)) {
            SYS_SetControlContainer(control->GetSysObj(), controls[i]->GetSysObj());
            return;
        }
    }
    SYS_SetControlContainer(control->GetSysObj(), 0);
}

void qozCtlPage::StartControlSet()
{
    // Only the first call fixes ownEnd; later calls move setStart alone, so the page's own frames
    // stay candidates for each later set.
    if (!hasSets)
        ownEnd = controls.size();
    hasSets = true;
    setStart = controls.size();
}

qozControl* qozCtlPage::FindControl(unsigned controlId) const
{
    if (controlId == 0)
        return nullptr;
    // Searched from the end: when two controls share an id, the one added last is found.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->GetId() == controlId)
            return *it;
    return nullptr;
}

unsigned qozCtlPage::FindControl(const qozControl* control) const
{
    auto it = std::find(controls.begin(), controls.end(), control);
    // The position counts from 1, so the first control gives 1 and 0 is free to mean "not here".
    // ControlAt counts from 0 instead.
    return it == controls.end() || !control ? 0 : unsigned(it - controls.begin()) + 1;
}

qozControl* qozCtlPage::ControlAt(long index) const
{
    return index >= 0 && index < ControlCount() ? controls[size_t(index)] : nullptr;
}

short qozCtlPage::IterateControls(qozIter& it, void* data)
{
    // A false Pre skips the items and a false Item stops them, but Post runs in either case and
    // gives the result. Item must not add controls to this page, since that can invalidate the
    // running iteration.
    if (it.Pre(ControlCount(), data))
        for (qozControl* c : controls)
            if (!it.Item(c, data))
                break;
    return it.Post(data);
}

const char* qozCtlPage::GetTagLine(char* buffer, short size) const
{
    // Without a usable buffer the caller gets the page's own text, which changes with the next
    // SetTagLine and ends with the page.
    if (!buffer || size <= 0)
        return tagLine;
    std::snprintf(buffer, size_t(size), "%s", tagLine);
    return buffer;
}

void qozCtlPage::SetTagLine(const char* text)
{
    // Text longer than 63 characters is cut; null keeps the old text.
    if (text)
        std::snprintf(tagLine, sizeof tagLine, "%s", text);
}

uintptr_t qozCtlPage::SetUserData(uintptr_t value)
{
    uintptr_t previous = userData;
    userData = value;
    return previous;
}

// ---------------------------------------------------------------- page manager

qozCtlPageMgr::qozCtlPageMgr(qozDialog* owner, const qozRect& client, short focus)
    : dialog(owner), clientRect(client), focusOnActivate(focus)
{
}

qozCtlPageMgr::~qozCtlPageMgr()
{
    // Emptied by hand because the vector's own destructor promises no order.
    while (!owned.empty())
        owned.pop_back(); // last first
}

void qozCtlPageMgr::DispatchEvent(unsigned eventId, qozEvent& event)
{
    if (current)
        current->DispatchEvent(eventId, event);
}

void qozCtlPageMgr::enableInputSets(const qozCtlPage& page, short on)
{
    if (!dialog)
        return;
    // The sets are reached through the page's controls. A set switched off is passed over by the
    // dialog's ActivateNextInputSet and by clicks, so a hidden page takes no input.
    for (long i = 0; i < page.ControlCount(); ++i)
        if (qozInputSet* set = dialog->FindInputSet(page.ControlAt(i)))
            set->enabled = on;
}

bool qozCtlPageMgr::AddPage(qozCtlPage* page)
{
    // A page already listed is refused, or its controls would be shifted by the origin a second
    // time. On false the manager has not taken the page.
    if (!page || PageIndex(page) >= 0)
        return false;
    enableInputSets(*page, 0);
    qozPoint origin;
    GetOrigin(origin);
    for (long i = 0; i < page->ControlCount(); ++i)
        page->ControlAt(i)->Slide(origin);
    page->Deactivate();
    pages.push_back(page);
    // A page added again after Reset is already in `owned`; a second unique_ptr to it would delete
    // it twice.
    auto known = std::find_if(owned.begin(), owned.end(), [page](const auto& p) { return p.get() == page; });
    if (known == owned.end())
        owned.emplace_back(page);
    return true;
}

qozCtlPage* qozCtlPageMgr::FindPage(unsigned pageId) const
{
    if (pages.empty())
        return nullptr;
    if (pageId == 0)
        return pages.front();
    // With repeated ids the first page wins, whereas the search by tag line takes the last.
    auto it = std::find_if(pages.begin(), pages.end(), [pageId](const qozCtlPage* p) { return p->GetId() == pageId; });
    return it == pages.end() ? nullptr : *it;
}

qozCtlPage* qozCtlPageMgr::FindPage(const char* tagLine) const
{
    if (!tagLine)
        return nullptr;
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (std::strcmp((*it)->GetTagLine(), tagLine) == 0)
            return *it;
    return nullptr;
}

qozCtlPage* qozCtlPageMgr::PageAt(long index) const
{
    return index >= 0 && index < PageCount() ? pages[size_t(index)] : nullptr;
}

long qozCtlPageMgr::PageIndex(const qozCtlPage* page) const
{
    auto it = std::find(pages.begin(), pages.end(), page);
    return it == pages.end() ? -1 : long(it - pages.begin());
}

qozCtlPage* qozCtlPageMgr::ActivatePage(unsigned pageId) { return ShowPage(FindPage(pageId)); }

qozCtlPage* qozCtlPageMgr::ShowPage(qozCtlPage* page)
{
    if (!page || PageIndex(page) < 0)
        return nullptr;
    // Showing the current page again does nothing, so the focus and the selected text stay where
    // they are.
    if (page == current)
        return page;
    if (current) {
        enableInputSets(*current, 0);
        current->Deactivate();
    }
    current = page;
    page->Activate(1, focusOnActivate);
    enableInputSets(*page, 1);
    return page;
}

short qozCtlPageMgr::IteratePages(qozIter& it, void* data)
{
    if (it.Pre(PageCount(), data))
        for (qozCtlPage* p : pages)
            if (!it.Item(p, data))
                break;
    return it.Post(data);
}

bool qozCtlPageMgr::AddControl(unsigned pageId, qozControl* control)
{
    if (!control)
        return false;
    qozCtlPage* page = FindPage(pageId);
    qozPoint origin;
    GetOrigin(origin);
    // The control moves before the page takes it, because the page compares its bounds with frames
    // that are already shifted. It is then added hidden, even on the current page.
    if (!page || !control->Slide(origin))
        return false;
    return page->AddControl(control, 0) != 0;
}

bool qozCtlPageMgr::AddControl(unsigned pageId, unsigned controlId)
{
    return dialog && AddControl(pageId, dialog->FindControl(controlId));
}

qozControl* qozCtlPageMgr::FindControl(unsigned pageId, unsigned controlId) const
{
    qozCtlPage* page = FindPage(pageId);
    return page ? page->FindControl(controlId) : nullptr;
}

qozCtlPage* qozCtlPageMgr::FindCtlPage(unsigned controlId) const
{
    if (controlId == 0)
        return nullptr;
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if ((*it)->FindControl(controlId))
            return *it;
    return nullptr;
}

qozCtlPage* qozCtlPageMgr::FindCtlPage(const qozControl* control, unsigned* position) const
{
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (unsigned at = (*it)->FindControl(control)) {
            // Counted from 1, and written only when a page is found.
            if (position)
                *position = at;
            return *it;
        }
    return nullptr;
}

const char* qozCtlPageMgr::GetPageText(unsigned pageId, char* buffer, short size) const
{
    qozCtlPage* page = FindPage(pageId);
    return page ? page->GetTagLine(buffer, size) : nullptr;
}

bool qozCtlPageMgr::SetPageText(unsigned pageId, const char* text)
{
    qozCtlPage* page = FindPage(pageId);
    if (!page || !text)
        return false;
    // Changes the page's text alone; no tab label is touched here.
    page->SetTagLine(text);
    return true;
}

bool qozCtlPageMgr::SetClientRect(const qozRect& r)
{
    if (!r.IsValid())
        return false;
    // Must come before the assignment: SetOrigin works out the shift from the old clientRect.
    SetOrigin({r.left, r.top});
    clientRect = r;
    return true;
}

bool qozCtlPageMgr::SetOrigin(const qozPoint& p)
{
    // From an origin of (10, 20) to (15, 50) the controls of all listed pages, hidden ones too,
    // move by (5, 30).
    qozPoint offset{short(p.x - clientRect.left), short(p.y - clientRect.top)};
    if (offset.x == 0 && offset.y == 0)
        return true;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page)
        for (long i = 0; i < (*page)->ControlCount(); ++i)
            (*page)->ControlAt(i)->Slide(offset);
    clientRect.OffsetTo(p);
    return true;
}

void qozCtlPageMgr::SlideRect(qozRect& r, short toDialog) const
{
    // With the origin at (15, 50), a left edge of 3 in the client area becomes 18 in the dialog,
    // and 18 becomes 3 on the way back.
    short dx = toDialog ? clientRect.left : short(-clientRect.left);
    short dy = toDialog ? clientRect.top : short(-clientRect.top);
    r.OffsetBy(dx, dy);
}

void qozCtlPageMgr::Reset()
{
    for (qozCtlPage* page : pages)
        page->Deactivate();
    // Done while the pages are still listed, so their controls return to page coordinates. AddPage
    // shifts them by the origin again when the dialog adds the pages anew.
    SetOrigin({0, 0});
    pages.clear();
    current = nullptr;
}

void PAGES_ForEach(qozCtlPageMgr& mgr, void (qozCtlPage::*operation)())
{
    // The member pointer calls virtually, so a derived page's override runs.
    for (long i = 0; i < mgr.PageCount(); ++i)
        (mgr.PageAt(i)->*operation)();
}

// ---------------------------------------------------------------- tab page manager

qozTabPgMgrControl::qozTabPgMgrControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags,
                                       const qozRect& bounds, short focusOnActivate)
    : qozTabSetControl(dialog, controlId, controlFlags, bounds), pageMgr(dialog, bounds, focusOnActivate)
{
    qozRect client;
    // The manager starts on the control's full bounds and keeps them if the client area cannot be
    // had.
    if (SYS_GetTabClient(GetSysObj(), client))
        pageMgr.SetClientRect(client);
}

bool qozTabPgMgrControl::AddTab(qozCtlPage* page)
{
    if (!pageMgr.AddPage(page))
        return false;
    qozRect client;
    if (!SYS_AddTabItem(GetSysObj(), 0, page->GetTagLine()) || !SYS_GetTabClient(GetSysObj(), client))
        return false;
    // The client area is asked for after the tab is in, and all pages follow its corner, not just
    // the new one.
    return pageMgr.SetOrigin({client.left, client.top});
}

bool qozTabPgMgrControl::AddTab(unsigned pageId, const char* tagLine, uintptr_t userData)
{
    return AddTab(new qozCtlPage(pageId, tagLine, userData));
}

bool qozTabPgMgrControl::AddTab(const char* tagLine, uintptr_t userData)
{
    unsigned count = 0;
    if (!SYS_GetTabCount(GetSysObj(), &count))
        return false;
    // The id is the new tab's position: with three tabs present the page gets id 4.
    return AddTab(count + 1, tagLine, userData);
}

// Tabs follow the pages one for one, so a page's tab is chosen by its
// position, never by a label that another tab may contain as well.
bool qozTabPgMgrControl::showPage(qozCtlPage* page)
{
    long index = pageMgr.PageIndex(page);
    // Tabs count from 1 and pages from 0, so page index 2 is tab 3. If the tab cannot be selected,
    // the shown page stays.
    if (index < 0 || !SYS_SetCurTabItem(GetSysObj(), unsigned(index + 1)))
        return false;
    return pageMgr.ShowPage(page) != nullptr;
}

bool qozTabPgMgrControl::SetCurTab(const char* tagLine) { return showPage(pageMgr.FindPage(tagLine)); }

bool qozTabPgMgrControl::SetCurTab(unsigned pageId) { return showPage(pageMgr.FindPage(pageId)); }

void qozTabPgMgrControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (event.group == EVTGRP_TABSET && event.reason == EVT_TAB_CHANGED) {
        unsigned tab = 0;
        // The tab control has changed its tab already; the page at the same position follows it.
        if (SYS_GetCurTabItem(GetSysObj(), &tab, nullptr, 0) && tab >= 1)
            showPage(pageMgr.PageAt(long(tab) - 1));
        return;
    }
    qozControl::_HandleEvent(dialog, event);
}

void qozTabPgMgrControl::Reset()
{
    pageMgr.Reset();
    SYS_DelTabItem(GetSysObj(), 0);
}

void qozTabPgMgrControl::RestoreSettings() { PAGES_ForEach(pageMgr, &qozCtlPage::RestoreSettings); }

void qozTabPgMgrControl::SaveSettings() { PAGES_ForEach(pageMgr, &qozCtlPage::SaveSettings); }

void qozTabPgMgrControl::RevertSettings(short allPages)
{
    // Otherwise only the current page reverts, and nothing happens when none is shown.
    if (allPages)
        PAGES_ForEach(pageMgr, &qozCtlPage::RevertSettings);
    else if (qozCtlPage* page = pageMgr.GetCurrentPage())
        page->RevertSettings();
}
