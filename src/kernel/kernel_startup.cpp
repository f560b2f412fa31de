// Start-up and shutdown of the kernel, the failure alert and the abort poll
// of long kernel operations.
#include <Standard_Version.hxx>

#include <string>
#include <unordered_set>

#include "base/globals.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "ui/dialog.h"

short gACISOn = 0;
short gShowErrorDlg = 1;
short errorDlgIsBusy = 0;
static short showIt = 75;

void KERNEL_MarkInterrupted();

KernelUpcalls& KERNEL_Upcalls()
{
    static KernelUpcalls upcalls;
    return upcalls;
}

const char* KERNEL_NumberedString(short number, const char* fallback)
{
    const char* text = KERNEL_Upcalls().string ? KERNEL_Upcalls().string(number) : nullptr;
    return text ? text : fallback;
}

short GEI_Init()
{
    // OCCT needs no start-up of its own: the bridge only marks itself running.
    if (gACISOn)
        return gACISOn;
    gACISOn = 1;
    showIt = 75;
    // An entity that goes takes its body or edge with it.
    ENT_Hooks().freeKernelEntity = GEI_ForgetEntity;
    // A surface's normal comes from its face.
    ENT_Hooks().surfaceNormal = [](EntData* surface, Pt3D* normal) {
        Pt3D point, n;
        if (GEI_SurfaceEvalPtNormal(surface, 0.5, 0.5, &point, &n, 1) == 0 || n.length() == 0)
            return false;
        *normal = n;
        return true;
    };
    KERNEL_OpenFreeEdgePool(true);
    GEI_InitFacetter(1);
    IGES_Initialize();
    return gACISOn;
}

short GEI_CleanUp()
{
    if (XIGES_Running())
        IGES_Terminate();
    GEI_InitFacetter(0);
    // Curves freed from here on (a document that goes after the kernel)
    // free their edges' bodies at once.
    KERNEL_OpenFreeEdgePool(false);
    gACISOn = 0;
    return 1;
}

// OCCT keeps no history states; undo never relies on kernel history.
void GEI_DeleteDeltaStates() {}

void GEI_SetShowErrorDialog(short on) { gShowErrorDlg = on; }

short GEI_GetEngineID() { return 1; }

const char* GEI_KernelVersion() { return "Open CASCADE Technology " OCC_VERSION_COMPLETE; }

namespace {

int repeatHolds = 0;

std::unordered_set<std::string>& shownWhileHeld()
{
    static std::unordered_set<std::string> shown;
    return shown;
}

KernelErrorCollection* g_collection = nullptr;

}  // namespace

void GEI_HoldRepeatedErrors(short hold)
{
    if (hold != 0) {
        ++repeatHolds;
        return;
    }
    if (repeatHolds > 0 && --repeatHolds == 0)
        shownWhileHeld().clear();
}

KernelErrorCollection* KERNEL_CollectErrors(KernelErrorCollection* into)
{
    KernelErrorCollection* before = g_collection;
    g_collection = into;
    return before;
}

void ReportError(const outcome& result, EntData* entity, const char* text)
{
    if (gShowErrorDlg == 0 || errorDlgIsBusy)
        return;
    std::string message;
    if (text != nullptr)
        message = text;
    else if (!result.message.empty())
        message = std::string(find_err_mess(result.err)) + ": " + result.message;
    else
        message = find_err_mess(result.err);
    if (g_collection != nullptr) {
        if (g_collection->count++ == 0)
            g_collection->first = message;
        return;
    }
    unsigned char ownerKind = 0;
    if (entity != nullptr) {
        char name[256] = {};
        entity->GetName(name, sizeof name);
        message += ":";
        message += name;
        ownerKind = entity->m_flags.ownerKind;
        entity->SetOwnerKind(1);
    }
    if (message.size() > 254)
        message.resize(254);
    if (repeatHolds > 0 && !shownWhileHeld().insert(message).second) {
        if (entity != nullptr)
            entity->SetOwnerKind(ownerKind);
        return;
    }
    errorDlgIsBusy = 1;
    uint8_t regen = globals ? globals->kernelStatusCheck : 1;
    if (globals)
        globals->kernelStatusCheck = 0;
    if (KERNEL_Upcalls().alert)
        KERNEL_Upcalls().alert(3, message.c_str(), KERNEL_NumberedString(1, "Kernel error"));
    // The value it had before: work that switched regeneration off keeps it off.
    if (globals)
        globals->kernelStatusCheck = regen;
    errorDlgIsBusy = 0;
    if (entity != nullptr)
        entity->SetOwnerKind(ownerKind);
}

void ACISCheckInterrupt(const char*)
{
    // The error code of the work in progress (say a failed allocation) is
    // kept: only an abort sets it.
    if (--showIt > 0)
        return;
    showIt = 75;
    const KernelUpcalls& up = KERNEL_Upcalls();
    if (globals != nullptr && globals->kernelInterruptEnabled && up.keyHit && up.keyHit() == 27) {
        // The question must not see a new tool choice pending: the flag is
        // put back when the user goes on, and raised when the user stops, so
        // that the running tool ends with the operation.
        const short option = NewOption;
        NewOption = 0;
        uint8_t regen = globals->kernelStatusCheck;
        globals->kernelStatusCheck = 0;
        bool abort = up.currentToolItem && up.currentToolItem() == 8;
        if (!abort && up.alert)
            abort = up.alert(2, KERNEL_NumberedString(14, "Stop the current operation?"),
                             KERNEL_NumberedString(15, "Interrupt")) == 1;
        globals->kernelStatusCheck = regen;
        if (abort) {
            globals->errorCode = 333;
            globals->kernelAbortCode = 333;
            NewOption = 1;
            KERNEL_MarkInterrupted();
            return;
        }
        NewOption = option;
    }
    if (up.showBusy && (globals == nullptr || globals->statusDisplayEnabled))
        up.showBusy();
}

short ToolkitCheckInterrupt()
{
    if (KERNEL_Upcalls().showBusy && (globals == nullptr || globals->statusDisplayEnabled))
        KERNEL_Upcalls().showBusy();
    return 0;
}
