// The ground of the object editing dialog's tests: the Verify fixture's
// document, undo list, selection and strings, the Window menu's check mark
// of the dialog, and probe pages that stand in for the pages of objects:
// each takes the kinds it is told, shows one number of its objects (the x of
// their first point) and writes it back on Apply.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/verify_fixture.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "platform/control_utilities.h"
#include "platform/windows.h"
#include "support/dialog_events.h"
#include "ui/control_pages.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace edit_object_testing {

inline bool& windowItemTicked()
{
    static bool ticked = false;
    return ticked;
}

// A page over objects of the given kinds with one numeric field.
class ProbePage : public qozEntEditCtlPage {
public:
    ProbePage(qozEntEditDlgC* d, const char* tabName, EditKinds kinds, unsigned fieldId)
        : qozEntEditCtlPage(d, 900 + fieldId, tabName, 0, kinds)
    {
        field = add(new qozFloatControl(d, fieldId, 0, 0.0, d->PageRect(68, 4, 194, 26)));
    }
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override
    {
        if (e == nullptr || !IsValid())
            return 0;
        if (!AcceptsType(e->m_flags.type)) {
            Invalidate();
            return 0;
        }
        keep(e);
        field->MergeVal(point < 0 ? double(e->m_flags.resolution) : e->GetPts(point).x);
        return 1;
    }
    void ApplyChanges() override
    {
        ++applies;
        if (beforeWrite)
            beforeWrite();
        double x = 0;
        if (!field->ValChanged(x))
            return;
        for (EntData* e : Entities()) {
            if (point < 0) {
                undo->SaveFlags(e);
                e->m_flags.resolution = static_cast<unsigned char>(x);
                continue;
            }
            undo->SavePts(e);
            Pt3D p = e->GetPts(point);
            p.x = x;
            e->SetPts(point, p);
            if (failing != nullptr)
                failing->m_flags.SetRegenDue(1);
        }
    }

    qozFloatControl* field = nullptr;
    long point = 0; // the point whose x the page shows; -1: the resolution
    int applies = 0;
    std::function<void()> beforeWrite;
    EntData* failing = nullptr; // marked due on every write
};

// An object whose regeneration fails.
class FailingEntity : public EntData {
public:
    FailingEntity() { m_flags.type = ENT_GENERIC; }
    short Regen() override
    {
        ++regens;
        return 0;
    }
    int regens = 0;
};

inline EditKinds kindsOf(std::initializer_list<EntType> types)
{
    EditKinds k;
    for (EntType t : types)
        k.set(t);
    return k;
}

class EditObjectTest : public verify_testing::VerifyTest {
protected:
    void SetUp() override
    {
        VerifyTest::SetUp();
        savedCheck = DLGC_Hooks().checkMenuItem;
        DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool on) {
            if (menu == 138 && item == 18)
                windowItemTicked() = on;
        };
        windowItemTicked() = false;
    }
    void TearDown() override
    {
        DLG_EditEntity(0);
        DLGC_Hooks().checkMenuItem = savedCheck;
        VerifyTest::TearDown();
    }

    qozEntEditDlgC& open()
    {
        EXPECT_EQ(DLG_EditEntity(1), 1);
        return *pTheEntEditDlg;
    }
    ProbePage* probe(const char* tabName, EditKinds kinds, unsigned fieldId)
    {
        auto* page = new ProbePage(pTheEntEditDlg, tabName, kinds, fieldId);
        pTheEntEditDlg->AddEditPage(page);
        return page;
    }
    // The selection made anew of these objects, and the dialog refreshed.
    void select(std::initializer_list<EntData*> objects)
    {
        selection.DeSelect(0);
        for (EntData* e : objects)
            pick(e);
        DLG_EntEditUpdate(0);
    }
    std::string status() const { return field(*pTheEntEditDlg, qozEntEditDlgC::kStatusId); }
    std::vector<std::string> tabs() const
    {
        std::vector<std::string> out;
        qozCtlPageMgr& mgr = pTheEntEditDlg->getTabPageMgr()->PageMgr();
        for (long i = 0; i < mgr.PageCount(); ++i)
            out.push_back(mgr.PageAt(i)->GetTagLine());
        return out;
    }
    std::string currentTab() const
    {
        qozCtlPage* page = pTheEntEditDlg->getTabPageMgr()->PageMgr().GetCurrentPage();
        return page != nullptr ? page->GetTagLine() : "(none)";
    }
    // The user clicks the tab at this position (from 0).
    void chooseTab(long index)
    {
        qozTabPgMgrControl* tab = pTheEntEditDlg->getTabPageMgr();
        ASSERT_EQ(SYS_SetCurTabItem(tab->GetSysObj(), unsigned(index + 1)), 1);
        qozEventTabSet changed(EVT_TAB_CHANGED, tab);
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozEntEditDlgC::kTabId, changed);
    }
    qozDropDownControl& list(unsigned id) const
    {
        return *dynamic_cast<qozDropDownControl*>(pTheEntEditDlg->FindControl(id));
    }
    qozCheckBtnControl& box(unsigned id) const
    {
        return *dynamic_cast<qozCheckBtnControl*>(pTheEntEditDlg->FindControl(id));
    }
    unsigned current(unsigned id) const
    {
        unsigned index = QOZ_LIST_NONE;
        if (!list(id).GetCurItem(&index))
            return QOZ_LIST_NONE;
        return index;
    }
    std::string itemText(unsigned id, unsigned index) const
    {
        qozDropDownControl& l = list(id);
        unsigned saved = current(id);
        l.SetCurItem(index);
        char t[256] = "";
        unsigned i = 0;
        l.GetCurItem(&i, t, sizeof t);
        l.SetCurItem(saved);
        return t;
    }
    unsigned itemCount(unsigned id) const
    {
        unsigned n = 0;
        list(id).GetItemCount(&n);
        return n;
    }
    // The user picks an item of a list.
    void choose(unsigned id, unsigned index)
    {
        list(id).SetCurItem(index);
        qozEventDropDown picked(EVT_LIST_SELCHANGE, &list(id));
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, picked);
    }
    // The user clicks a box, leaving it in `state` (0, 1, or 2 for mixed).
    void click(unsigned id, unsigned state)
    {
        SYS_SetCheckBtnState(box(id).GetSysObj(), state);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, &box(id));
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, hit);
    }
    void typeInto(unsigned id, const char* text) { dialog_events::type(*pTheEntEditDlg, id, text); }
    // A drawing window of 500 by 400 pixels over the document made current
    // (its undo list `windowUndo` when given), in `window`: its view `view`
    // of the list `views` looks down from `eye` and holds the box lo..hi of
    // the view's plane, `depth` either side of it.
    void openDrawingWindow(qozWindowClass*& window, EntListClass& views, ViewClass& view, const Pt3D& eye,
                           const Pt3D& lo, const Pt3D& hi, double depth, UndoList* windowUndo = nullptr)
    {
        short id = -1;
        ASSERT_EQ(WINDOW_Create(100, 120, 600, 520, kDrawingWindowKind, nullptr, &id), 1);
        ASSERT_EQ(WINDOW_IdToClass(id, &window), 1);
        window->EntList = &doc;
        window->ViewList = &views;
        window->CurView = &view;
        window->LayerList = nullptr;
        if (windowUndo != nullptr) window->Undo = windowUndo;
        globals->curWindowId = id;
        window->UpdateGlobalPtrs(0);
        view.MakeView(eye, Pt3D(eye.x, eye.y, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, 500, 400);
        Pt3D box[2] = {lo, hi};
        view.ModToView(2, box);
        view.UpdateExtents(Pt3D(box[0].x, box[0].y, -depth), Pt3D(box[1].x, box[1].y, depth));
    }
    // The window closed, no view current.
    static void closeDrawingWindow(qozWindowClass* window)
    {
        if (window != nullptr) WINDOW_Destroy(window->WindowId);
        curview = nullptr;
        curDrawView = nullptr;
    }
    void apply() { push(*pTheEntEditDlg, qozEntEditDlgC::kApplyId); }
    bool applyEnabled() const { return controlEnabled(*pTheEntEditDlg, qozEntEditDlgC::kApplyId); }

    void (*savedCheck)(unsigned, unsigned, bool) = nullptr;
};

// The dialog opened over the fixture's document in an inch document, or
// (with the parameter) a millimetre one: lengths are typed and read in
// inches, scaled to the document's units.
class EditObjectUnitsTest : public EditObjectTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr double kMm = 25.4;

    void SetUp() override
    {
        EditObjectTest::SetUp();
        if (GetParam()) prefs->unitGroup->UnitType = 4;
        open();
    }
    double scale() const { return GetParam() ? kMm : 1; }
    // A length in inches as typed in the document's units.
    std::string len(double inches) const
    {
        char t[64];
        std::snprintf(t, sizeof t, "%.12g", inches * scale());
        return t;
    }
    void typeLen(unsigned id, double inches) { typeInto(id, len(inches).c_str()); }
    double shownLen(unsigned id) const { return number(*pTheEntEditDlg, id) / scale(); }
    // The dialog's page of the class, or null.
    template <class Page> Page* page() const
    {
        for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i)
            if (auto* p = dynamic_cast<Page*>(pTheEntEditDlg->PageAt(i))) return p;
        return nullptr;
    }
    template <class Page> bool shows() const { return page<Page>() != nullptr && page<Page>()->QryShowIt(); }
    bool visible(unsigned id) const { return pTheEntEditDlg->FindControl(id)->IsVisible() != 0; }
};

} // namespace edit_object_testing
