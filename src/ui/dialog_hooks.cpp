// The framework's side of the platform's dialog routing: each event the
// platform makes for a dialog window becomes the matching event record and
// enters the dialog through SysDispatchEvent.
#include "platform/dialog_routing.h"
#include "platform/platform_hooks.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/owner_draw.h"
#include "ui/standard_controls.h"

namespace {

qozDialog* dialogOf(void* frameworkDialog)
{
    // Only dialogs that are still alive are reached: a destroyed dialog's
    // window is gone and the platform holds no pointer to it.
    return static_cast<qozDialog*>(frameworkDialog);
}

template <class Event>
void deliver(qozDialog& dialog, Event& event, const DialogEvent& from, qozControl* control)
{
    event.position = from.where;
    event.modifiers = from.flags;
    event.key = static_cast<char>(from.character);
    event.source = from.object;
    event.control = control;
    dialog.SysDispatchEvent(&dialog, control ? control->GetId() : dialog.GetId(), event);
}

// An event record that carries nothing beyond the common fields.
template <class Event>
void deliverAs(qozDialog& dialog, const DialogEvent& from, qozControl* control)
{
    Event event(static_cast<short>(from.reason));
    deliver(dialog, event, from, control);
}

// A dialog event; its first rectangle (the grow proposal) is handed back
// through the answer when there is one.
void deliverDialogEvent(qozDialog& dialog, const DialogEvent& e, DialogEvent* answer)
{
    qozEventDlg event(static_cast<short>(e.reason));
    event.rect1 = e.rect;
    event.edges = static_cast<unsigned>(e.value);
    event.width = static_cast<short>(e.width);
    event.height = static_cast<short>(e.height);
    deliver(dialog, event, e, nullptr);
    if (answer)
        answer->rect = event.rect1;
}

void dispatchAnswer(void* frameworkDialog, DialogEvent& e)
{
    if (qozDialog* dialog = dialogOf(frameworkDialog))
        deliverDialogEvent(*dialog, e, &e);
}

void dispatch(void* frameworkDialog, const DialogEvent& e)
{
    qozDialog* dialog = dialogOf(frameworkDialog);
    if (!dialog)
        return;
    qozControl* control = e.control ? dialog->FindSysObjControl(e.control) : nullptr;
    auto reason = static_cast<short>(e.reason);
    switch (e.group) {
    case EVTGRP_DIALOG:
        deliverDialogEvent(*dialog, e, nullptr);
        return;
    case EVTGRP_PUSHBTN: {
        qozEventPushBtn event(reason);
        event.rect = e.rect;
        event.state = static_cast<unsigned>(e.value);
        deliver(*dialog, event, e, control);
        return;
    }
    case EVTGRP_CHECKBTN: deliverAs<qozEventCheckBtn>(*dialog, e, control); return;
    case EVTGRP_RADIOBTN: deliverAs<qozEventRadioBtn>(*dialog, e, control); return;
    case EVTGRP_EDIT: deliverAs<qozEventEdit>(*dialog, e, control); return;
    case EVTGRP_TABSET: deliverAs<qozEventTabSet>(*dialog, e, control); return;
    case EVTGRP_SLIDER: {
        qozEventSlider event(reason);
        event.rawPosition = static_cast<unsigned short>(e.value);
        // The mapped value is the slider's own mapping of its raw position.
        auto* slider = dynamic_cast<qozSliderControl*>(control);
        event.value = slider ? slider->MapUInt16ToDFloat(event.rawPosition) : e.mapped;
        deliver(*dialog, event, e, control);
        return;
    }
    case EVTGRP_OWNERDRAW: {
        // The paint request of an area the program draws: its client
        // rectangle, cleared before drawing.
        qozEventOwnerDraw event(reason, control);
        event.rect = e.rect;
        event.erase = 1;
        deliver(*dialog, event, e, control);
        return;
    }
    case EVTGRP_LIST: {
        // A double click carries no item data.
        qozEventBaseList event(reason, reason == EVT_LIST_DBLCLICK ? nullptr : control);
        event.item = e.value;
        deliver(*dialog, event, e, control);
        return;
    }
    default: {
        qozEvent event(reason, static_cast<short>(e.group));
        deliver(*dialog, event, e, control);
        return;
    }
    }
}

void* findControl(void* frameworkDialog, unsigned id)
{
    qozDialog* dialog = dialogOf(frameworkDialog);
    return dialog ? dialog->FindControl(id) : nullptr;
}

void* findControlOfRecord(void* frameworkDialog, unsigned handle)
{
    qozDialog* dialog = dialogOf(frameworkDialog);
    return dialog ? dialog->FindSysObjControl(handle) : nullptr;
}

uint32_t controlFlags(void* frameworkDialog, unsigned handle)
{
    qozDialog* dialog = dialogOf(frameworkDialog);
    qozControl* control = dialog ? dialog->FindSysObjControl(handle) : nullptr;
    return control ? control->GetFlags() : 0;
}

bool hasActiveInputSet(void* frameworkDialog)
{
    qozDialog* dialog = dialogOf(frameworkDialog);
    return dialog && dialog->GetActiveInputSet() != nullptr;
}

bool isOpen(void* frameworkDialog)
{
    qozDialog* dialog = dialogOf(frameworkDialog);
    return dialog && dialog->IsManaged();
}

} // namespace

void DLGC_InstallPlatformHooks()
{
    DialogFrameworkHooks& hooks = DLG_FrameworkHooks();
    hooks.dispatch = dispatch;
    hooks.findControl = findControl;
    hooks.controlFlags = controlFlags;
    hooks.dispatchAnswer = dispatchAnswer;
    hooks.hasActiveInputSet = hasActiveInputSet;
    hooks.findControlOfRecord = findControlOfRecord;
    hooks.isOpen = isOpen;
    DLG_InstallPumpHooks();
    PlatformHooks& platform = PLATFORM_Hooks();
    if (!platform.setNewOption)
        platform.setNewOption = [] { NewOption = 1; };
    if (!platform.collapseDialogs)
        platform.collapseDialogs = [] { DLGC_CollapseDialogs(nullptr); };
    MSGBOX_InstallHooks();
}
