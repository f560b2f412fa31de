// The design explorer's frame: the single dialog, its tab control and
// pages, the modes that open, hide, toggle and destroy it, and the current
// tab kept in "drDialogs.ini" between runs.
#include "dialogs/design_explorer.h"

#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "dialogs/feature_tree.h"
#include "dialogs/layer_manager.h"
#include "input/snap_dialogs.h"
#include "platform/controls.h"

qozDesignExplorerDlgC* _pTheDesExplDlg = nullptr;
const char* const _pDesExplDlgTitleInternal = "Design Explorer";

namespace {

constexpr unsigned kTitleText = 1104;
constexpr unsigned kObjectsTabText = 606;
constexpr unsigned kLayerTabText = 3216;
constexpr unsigned kWindowMenu = 138;
constexpr unsigned kWindowMenuItem = 16;
constexpr const char* kCurTabKey = "CurTab";
constexpr int kCurTabLength = 64; // 63 characters and the end
constexpr unsigned kPlaceUnsaved = 0x10000000;

// The internal names of the tabs stored under "CurTab", by page id.
constexpr struct {
    unsigned page;
    const char* name;
    unsigned label;
} kTabNames[] = {
    {qozDesignExplorerDlgC::kObjectsPageId, "Feature Tree", kObjectsTabText},
    {qozDesignExplorerDlgC::kLayerPageId, "Layer Manager", kLayerTabText},
};

bool shown()
{
    return _pTheDesExplDlg != nullptr && _pTheDesExplDlg->IsManaged();
}

} // namespace

// ---------------------------------------------------------------- row base

qozTreeControl* qozDETreeItem::ParentTreeControl() const
{
    auto* root = dynamic_cast<qozTreeCtrlData*>(GetRootTree());
    return root != nullptr ? root->DataOwner() : nullptr;
}

qozDialog* qozDETreeItem::ParentDlg() const
{
    qozTreeControl* control = ParentTreeControl();
    return control != nullptr ? control->GetDialog() : nullptr;
}

// ---------------------------------------------------------------- dialog

qozDesignExplorerDlgC::qozDesignExplorerDlgC(unsigned x, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleText).c_str(), {0, 0, DlgClientWd, DlgClientHt}, flags, x,
                _pDesExplDlgTitleInternal),
      clientWd(DlgClientWd), clientHt(DlgClientHt)
{
    const qozRect pageRect{5, 5, DlgClientWd, DlgClientHt};
    tab = new qozTabPgMgrControl(this, kTabId, 0, {0, 0, DlgClientWd, DlgClientHt}, 0);
    AddControl(tab);
    if (rtiMgr.HasDesignExpl())
        objectsPage = new qozDEObjectsCtlPgC(this, pageRect);
    layerPage = new qozDELayerMgrCtlPgC(this, pageRect, 0);
    // The pages' controls stand where their pages put them: nothing slides.
    for (qozDesignExplCtlPg* page : {static_cast<qozDesignExplCtlPg*>(objectsPage),
                                     static_cast<qozDesignExplCtlPg*>(layerPage)}) {
        if (page == nullptr)
            continue;
        tab->PageMgr().SetOrigin({0, 0});
        tab->AddTab(page);
    }
    tab->PageMgr().SetOrigin({0, 0});
    tab->SetCurTab(0u);
    SetSizeLimits(DlgClientWd / 2, DlgClientHt / 2, 0, 0);
    SetMenuCheck(kWindowMenu, kWindowMenuItem);
    layout(DlgClientWd, DlgClientHt);
    RestorePosition(kPlaceUnsaved, 0);
}

qozDesignExplorerDlgC::~qozDesignExplorerDlgC()
{
    const char* name = "";
    for (const auto& t : kTabNames)
        if (t.page == CurPageId())
            name = t.name;
    const std::string& path = DLGC_DialogsIniPath();
    if (!path.empty()) {
        IniFile ini(path, true);
        ini.PutStr(_pDesExplDlgTitleInternal, kCurTabKey, name);
    }
    SavePosition();
    if (_pTheDesExplDlg == this)
        _pTheDesExplDlg = nullptr;
    if (_pDELayerMgrPg == layerPage)
        _pDELayerMgrPg = nullptr;
    if (_pDEObjectsPg == objectsPage)
        _pDEObjectsPg = nullptr;
}

unsigned qozDesignExplorerDlgC::CurPageId() const
{
    qozCtlPage* page = tab != nullptr ? tab->PageMgr().GetCurrentPage() : nullptr;
    return page != nullptr ? page->GetId() : 0;
}

qozCtlPage* qozDesignExplorerDlgC::GetCtlPage(unsigned id) const
{
    if (tab == nullptr)
        return nullptr;
    qozCtlPage* page = tab->PageMgr().FindPage(id);
    return page != nullptr && page->GetId() == id ? page : nullptr;
}

bool qozDesignExplorerDlgC::SetCurPage(unsigned id)
{
    return tab != nullptr && GetCtlPage(id) != nullptr && tab->SetCurTab(id);
}

void qozDesignExplorerDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kTabId)
        return;
    if (id == GetId()) {
        evtDLG_DesignExplorer(id, event);
        return;
    }
    if (tab != nullptr)
        tab->DispatchEvent(id, event);
}

void qozDesignExplorerDlgC::evtDLG_DesignExplorer(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG)
        return;
    if (event.reason == EVT_DLG_INIT) {
        initialise();
        return;
    }
    if (event.reason == EVT_DLG_RESIZED && tab != nullptr) {
        auto* sized = dynamic_cast<qozEventDlg*>(&event);
        if (sized == nullptr)
            return;
        layout(sized->width, sized->height);
        event.SetHandled();
    }
}

void qozDesignExplorerDlgC::initialise()
{
    char value[kCurTabLength] = "";
    bool missing = true;
    const std::string& path = DLGC_DialogsIniPath();
    if (!path.empty()) {
        IniFile ini(path, false);
        ini.GetStr(_pDesExplDlgTitleInternal, kCurTabKey, "", value, kCurTabLength, &missing);
    }
    // A label first, then the internal names; anything else keeps the tab.
    if (!missing && tab != nullptr && !tab->SetCurTab(value))
        for (const auto& t : kTabNames)
            if (std::strcmp(value, t.name) == 0)
                tab->SetCurTab(ISTR_Text(t.label).c_str());
    if (objectsPage != nullptr)
        objectsPage->Manage();
    if (layerPage != nullptr)
        layerPage->Manage();
}

void qozDesignExplorerDlgC::layout(short width, short height)
{
    const qozRect bounds{5, 5, short(width - 10), short(height - 10)};
    tab->SetBounds(bounds);
    clientWd = bounds.right;
    clientHt = bounds.bottom;
    qozRect client;
    if (!SYS_GetTabClient(tab->GetSysObj(), client))
        return;
    if (objectsPage != nullptr)
        objectsPage->Resize(client);
    if (layerPage != nullptr)
        layerPage->Resize(client);
}

// ---------------------------------------------------------------- procedural interface

short DLG_DesExplorer(short mode, unsigned page)
{
    auto create = [] {
        if (_pTheDesExplDlg == nullptr)
            _pTheDesExplDlg = new qozDesignExplorerDlgC(0, qozDesignExplorerDlgC::kCreationFlags);
    };
    auto open = [&] {
        create();
        _pTheDesExplDlg->Manage();
        if (page != 0 && shown())
            _pTheDesExplDlg->SetCurPage(page);
    };
    switch (mode) {
    case 1: open(); break;
    case -6: create(); break;
    case -1:
        if (_pTheDesExplDlg != nullptr)
            _pTheDesExplDlg->Unmanage();
        break;
    case -2:
        if (shown())
            _pTheDesExplDlg->Unmanage();
        else
            open();
        break;
    case -4:
    case -5:
        if (_pTheDesExplDlg != nullptr)
            _pTheDesExplDlg->Enable(mode == -4 ? 1 : 0);
        break;
    case 0:
        delete _pTheDesExplDlg;
        _pTheDesExplDlg = nullptr;
        break;
    case 99:
        if (DLG_DisplayAtStartup(_pDesExplDlgTitleInternal)) {
            NewOption = 1;
            open();
        }
        break;
    case 100: DLG_RecordDisplayAtStartup(_pDesExplDlgTitleInternal, shown()); break;
    default: break; // -3 and unknown modes only ask
    }
    return shown() ? 1 : -1;
}

void DLG_DesExplorerOnScreen(short force)
{
    DLG_ModelessOnScreen(_pTheDesExplDlg, force);
}

short DEDLG_Update()
{
    if (_pTheDesExplDlg == nullptr)
        return 0;
    DELayerMgr_Update(0);
    DEFeatTree_Update(0);
    return 1;
}

qozCtlPage* DEDLG_GetCtlPage(unsigned pageId, short open)
{
    DLG_DesExplorer(open ? 1 : -6, pageId);
    return _pTheDesExplDlg != nullptr ? _pTheDesExplDlg->GetCtlPage(pageId) : nullptr;
}

qozCtlPage* DEDLG_GetCtlPageLayerMgr(short open)
{
    return DEDLG_GetCtlPage(qozDesignExplorerDlgC::kLayerPageId, open);
}
