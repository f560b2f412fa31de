// The change-view dialog.
#include "tools/drawing/change_view_dialog.h"

#include <cstdio>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "entities/core/entity_hooks.h"
#include "input/event_input.h"
#include "tools/drawing/auxview_tools.h"
#include "ui/dialog_buttons.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Fills a drop-down with sixteen fixed rows followed by the document's user views, and turns the
// chosen row into an orientation. The row index is the common currency: currentPosition reads it,
// `result` keeps it, and AUXVIEW_TurnToListPosition maps it back to a standard view or a user
// view. The init event must run first, because it fills the list and converts `result` from a view
// id to a row. OK and New View leave their outcome in `result`, while Apply turns the active view
// and keeps the dialog running.
constexpr const char* kSection = "Change View";
constexpr unsigned kNewViewString = 1862, kOkString = 128, kApplyString = 2159, kCancelString = 129;
// Row indices are passed to GetUserEyePt unchanged, so this number has to equal the length of
// kListTexts; otherwise the rows and the user views drift apart.
constexpr unsigned kFirstUserView = AUXVIEW_FirstUserViewItem;
constexpr short kPhotoWithEdges = 18;

// The list texts of the sixteen fixed positions; 0 marks the separator.
constexpr unsigned kListTexts[16] = {4013, 4012, 566, 4014, 565, 2139, 0, 4015,
                                     4016, 4019, 4020, 4017, 4018, 4022, 4021, 1760};

}  // namespace

qozChangeViewDlgC::qozChangeViewDlgC(const char* title, unsigned userData, unsigned flags)
    : qozDialog(kDialogId, title != nullptr ? title : "", {300, 131, 570, 237}, flags, userData, kSection)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    AddControl(new qozBoxControl(this, unsigned(-1), 2, {7, 6, 175, 99}));
    AddControl(new qozDropDownControl(this, kViewList, 0x30000000u, {13, 12, 167, 235}));
    AddControl(new qozPushBtnControl(this, kNewView, 0, ISTR_Text(kNewViewString).c_str(), {32, 43, 148, 63}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), {185, 11, 260, 34}));
    AddControl(new qozPushBtnControl(this, kApply, 0, ISTR_Text(kApplyString).c_str(), {185, 42, 260, 64}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0x20000000u, ISTR_Text(kCancelString).c_str(),
                                     {185, 73, 260, 94}));
}

qozChangeViewDlgC::~qozChangeViewDlgC() { SavePosition(); }

short qozChangeViewDlgC::currentPosition() const
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kViewList));
    unsigned index = QOZ_LIST_NONE;
    // Rows above 32767 would turn negative in the cast to short and be mistaken for "nothing
    // chosen", so they are reported as -1 here.
    if (list == nullptr || list->GetCurItem(&index) == 0 || index == QOZ_LIST_NONE || index > 32767u) return -1;
    return static_cast<short>(index);
}

void qozChangeViewDlgC::evtDLG_ChangeView(qozEvent& event)
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kViewList));
    if (list == nullptr) {
        Terminate(0);
        return;
    }
    for (unsigned text : kListTexts) list->AddItem(text != 0 ? ISTR_Text(text).c_str() : "~");
    // User views are numbered without gaps: the first number that GetUserEyePt refuses ends the
    // list.
    for (unsigned item = kFirstUserView;; ++item) {
        Pt3D eye, ref, up;
        char name[256] = "";
        if (GetUserEyePt(item, &eye, &ref, &up, name) == 0) break;
        list->AddItem(name);
    }
    const short position = result >= 0 ? ViewIdToItem(static_cast<unsigned>(result)) : -1;
    if (position >= 0 && static_cast<unsigned>(position) != AUXVIEW_ChangeViewSeparator)
        list->SetCurItem(static_cast<unsigned>(position));
    else
        list->SetCurItem(QOZ_LIST_NONE);
    // From here on `result` is a list row and no longer a view id. Reading it back from the
    // control gives -1 if no row was selected.
    result = currentPosition();
    event.handled = 1;
}

void qozChangeViewDlgC::evtDD_View(qozEvent& event)
{
    // The separator names no view: the choice goes back to the one before.
    const short position = currentPosition();
    if (position == static_cast<short>(AUXVIEW_ChangeViewSeparator)) {
        // `result` still holds the last real choice, because the branch below is skipped for the
        // separator. With no earlier choice the selection is cleared.
        if (auto* list = dynamic_cast<qozDropDownControl*>(FindControl(kViewList)))
            list->SetCurItem(result >= 0 ? static_cast<unsigned>(result) : QOZ_LIST_NONE);
    } else {
        result = position;
    }
    event.handled = 1;
}

void qozChangeViewDlgC::evtBTN_Apply(qozEvent& event)
{
    event.handled = 1;
    const short position = currentPosition();
    if (position < 0 || ENT_State().activeAuxView == nullptr) return;
    AUXVIEW_TurnToListPosition(position, true);
}

void qozChangeViewDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) evtDLG_ChangeView(event);
        break;
    case kViewList:
        if (event.reason == EVT_LIST_SELCHANGE) evtDD_View(event);
        break;
    case SYS_OID_OK:
        if (DLG_IsPush(event)) {
            const short position = currentPosition();
            // The separator counts as a cancel even though the dialog ends with 1. An empty
            // selection gives the same value, since currentPosition returns -1 for it.
            result = position == static_cast<short>(AUXVIEW_ChangeViewSeparator) ? kResultCancel : position;
            DLG_EndOnPush(*this, event, 1);
        }
        break;
    case kNewView:
        if (DLG_IsPush(event)) {
            if (FindControl(kViewList) != nullptr) {
                // Ends with 1 just as OK does, so the caller has to look at `result` to tell the
                // two apart.
                result = kResultNewView;
                Terminate(1);
            }
            event.handled = 1;
        }
        break;
    case SYS_OID_CANCEL:
        if (DLG_IsPush(event)) {
            result = kResultCancel;
            DLG_EndOnPush(*this, event, 0);
        }
        break;
    case kApply:
        if (DLG_IsPush(event)) evtBTN_Apply(event);
        break;
    default: break;
    }
}

short AUXVIEW_TurnToListPosition(short position, bool keepState)
{
    AuxViewClass* view = ENT_State().activeAuxView;
    if (view == nullptr || view->view == nullptr || position < 0 ||
        static_cast<unsigned>(position) == AUXVIEW_ChangeViewSeparator)
        return 0;
    char name[256] = "";
    // Rows below the first user view translate to a view id; the others are user view numbers as
    // they stand.
    if (static_cast<unsigned>(position) < kFirstUserView) {
        const short id = ItemToViewId(static_cast<unsigned>(position));
        view->view->MakeView(id, 0);
        VIEW_GetViewName(name, static_cast<unsigned char>(id));
    } else {
        Pt3D eye, ref, up;
        // A missing user view returns before the view has been touched, so its name and
        // orientation stay as they were.
        if (GetUserEyePt(static_cast<unsigned>(position), &eye, &ref, &up, name) == 0) return 0;
        view->view->MakeView(eye, ref, up);
    }
    view->SetName(name);
    const unsigned char state = view->stateFlag;
    // With keepState false, the regeneration and centring run with the flag at zero. The old value
    // is put back afterwards in both cases, so the flag never changes for the caller.
    if (!keepState) view->stateFlag = 0;
    view->Regen();
    if (view->renderMode != kPhotoWithEdges) view->CenterObjects(0);
    view->stateFlag = state;
    AUXVIEW_RefreshWindow();
    EVT_SetCursor(1, 0, -1);
    return 1;
}
