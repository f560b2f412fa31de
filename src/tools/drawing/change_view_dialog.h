// The change-view dialog: turns a drawing view to one of the sixteen
// standard views or to one of the document's user views. OK and New View
// end it for the caller; Apply turns the view being edited at once and
// leaves the dialog open.
#pragma once

#include "ui/dialog.h"

class qozChangeViewDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100, kViewList = 101, kNewView = 102, kApply = 103;
    // Results on leaving besides a list position.
    static constexpr short kResultCancel = -1, kResultNewView = -2;

    // Before Manage, `result` holds the view id of the view's current
    // orientation; the list opens on its position.
    qozChangeViewDlgC(const char* title, unsigned userData, unsigned flags);
    // Saves the position.
    ~qozChangeViewDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Before Manage: the current view id; while it runs: the position last
    // chosen; on leaving: the chosen position (OK), kResultNewView or
    // kResultCancel.
    short result = -1;

private:
    void evtDLG_ChangeView(qozEvent& event);
    void evtDD_View(qozEvent& event);
    void evtBTN_Apply(qozEvent& event);
    // The list's current position, or -1.
    short currentPosition() const;
};

// Turns the view being edited to the orientation at a list position (a
// standard view or a user view), names it after it, regenerates it and
// centres its content unless it is photo-rendered with edges; 0 for a
// position that names no view (the separator, a missing user view).
short AUXVIEW_TurnToListPosition(short position, bool keepState);
