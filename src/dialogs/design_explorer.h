// The design explorer: one modeless, sizable dialog with a tab control and
// two pages, the objects page (the feature history of the selection) and the
// layer manager page; the procedural interface that opens, hides, toggles
// and destroys it; and the page and tree-row bases both pages build on.
#pragma once

#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/tree_control.h"

class qozDELayerMgrCtlPgC;
class qozDEObjectsCtlPgC;

// A page of the explorer: a control page that lays its controls out again
// whenever the dialog's size changes.
class qozDesignExplCtlPg : public qozCtlPage {
public:
    qozDesignExplCtlPg(qozDialog* dialog, unsigned id, const char* tagLine) : qozCtlPage(dialog, id, tagLine) {}
    ~qozDesignExplCtlPg() override = default;
    // The tab's client rectangle in dialog coordinates.
    virtual void Resize(const qozRect&) {}
};

// A row of one of the explorer's trees.
class qozDETreeItem : public qozTreeItem {
public:
    qozDETreeItem(const char* label = nullptr, const void* data = nullptr, long closedImg = 0, long openedImg = 0)
        : qozTreeItem(label, data, openedImg, closedImg)
    {
    }
    ~qozDETreeItem() override = default;
    // The tree control whose root holds the row; null outside a tree.
    qozTreeControl* ParentTreeControl() const;
    // That control's dialog, or null.
    qozDialog* ParentDlg() const;
};

class qozDesignExplorerDlgC : public qozDialog {
public:
    static constexpr unsigned kTabId = 1;
    static constexpr unsigned kObjectsPageId = 1;
    static constexpr unsigned kLayerPageId = 2;
    static constexpr unsigned kCreationFlags = 0x0C000008;

    qozDesignExplorerDlgC(unsigned x, unsigned flags);
    ~qozDesignExplorerDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    qozCtlPage* GetCtlPage(unsigned id) const;
    qozCtlPage* GetCtlPageObjects() const { return GetCtlPage(kObjectsPageId); }
    qozCtlPage* GetCtlPageLayerMgr() const { return GetCtlPage(kLayerPageId); }
    bool SetCurPage(unsigned id);
    // The current page's id, 0 without one.
    unsigned CurPageId() const;
    qozTabPgMgrControl* TabControl() const { return tab; }
    short ClientWidth() const { return clientWd; }
    short ClientHeight() const { return clientHt; }

private:
    void evtDLG_DesignExplorer(unsigned id, qozEvent& event);
    void initialise();
    // The tab control to (5, 5, w - 10, h - 10), the pages into its client area.
    void layout(short width, short height);

    short clientWd;
    short clientHt;
    qozTabPgMgrControl* tab = nullptr;
    qozDEObjectsCtlPgC* objectsPage = nullptr;
    qozDELayerMgrCtlPgC* layerPage = nullptr;
};

// The one dialog, or null.
extern qozDesignExplorerDlgC* _pTheDesExplDlg;
extern const char* const _pDesExplDlgTitleInternal;
inline constexpr short DlgClientWd = 750;
inline constexpr short DlgClientHt = 250;

// Opens (1), creates hidden (-6), hides (-1), toggles (-2), queries (-3),
// enables (-4), disables (-5), deletes (0), reopens when it was shown at the
// last save (99) or records whether it is shown (100). 1 when the dialog
// exists and is shown afterwards, else -1.
short DLG_DesExplorer(short mode, unsigned page);
void DLG_DesExplorerOnScreen(short force);
// Refreshes the layer page and then the objects page; 0 without a dialog.
short DEDLG_Update();
qozCtlPage* DEDLG_GetCtlPage(unsigned pageId, short open);
qozCtlPage* DEDLG_GetCtlPageLayerMgr(short open);
