// qozDialog: the base of every dialog window. It owns its platform window and
// its controls, runs modally or modelessly, routes the platform's events to
// the control concerned and to the dialog's own handler, answers the events
// every dialog shares (close box, click outside, resize limits, edge
// snapping, the collapse and layout-dump menus), remembers its position in
// "drDialogs.ini" and keeps the process-wide list of live dialogs.
#pragma once

#include <cstdint>
#include <string>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "ui/user_objects.h"

class IniFile;
class qozInputSet;

// Dialog flags (the flags word of a dialog).
enum qozDialogFlags : unsigned {
    QOZ_DLG_MODAL = 0x1,
    QOZ_DLG_BOXFRAME = 0x4,
    QOZ_DLG_SIZABLE = 0x8,
    QOZ_DLG_CLICKOUTSIDE_CLOSES = 0x10,
    QOZ_DLG_MODELESS_MARK = 0x4000000,
    QOZ_DLG_MODAL_MARK = 0x8000000,
};

// Placement codes of qozDialog::Move(placement, reference).
enum qozPlacement : unsigned {
    QOZ_PLACE_OUTSIDE_V = 0x1,
    QOZ_PLACE_OUTSIDE_H = 0x2,
    QOZ_PLACE_NO_RESTORE = 0x4, // RestorePosition: do not read the saved position
    QOZ_PLACE_CENTER = 0x00,
    QOZ_PLACE_TOP_LEFT = 0x10,
    QOZ_PLACE_TOP_CENTER = 0x20,
    QOZ_PLACE_TOP_RIGHT = 0x30,
    QOZ_PLACE_BOTTOM_LEFT = 0x40,
    QOZ_PLACE_BOTTOM_CENTER = 0x50,
    QOZ_PLACE_BOTTOM_RIGHT = 0x60,
    QOZ_PLACE_LEFT_CENTER = 0x70,
    QOZ_PLACE_RIGHT_CENTER = 0x80,
    QOZ_REF_HANDLE = 0x00000000,
    QOZ_REF_SCREEN = 0x10000000,
    QOZ_REF_DRAWWIN = 0x20000000,
    QOZ_REF_PARENT = 0x40000000,
};

class qozDialog : public qozUserObj {
public:
    qozDialog(unsigned id, const char* title, const qozRect& bounds, unsigned flags, uintptr_t userData,
              const char* section);
    qozDialog(qozDialog* parent, unsigned id, const char* title, const qozRect& bounds, unsigned flags,
              uintptr_t userData, const char* section);
    ~qozDialog() override;

    // Runs the dialog: modal, the code given to Terminate; modeless, 1 at
    // once; 0 without a window or when already managed.
    virtual short Manage();
    virtual void Terminate(short code);
    virtual short Unmanage();
    virtual qozControl* FindControl(unsigned id) const;
    virtual qozControl* FindSysObjControl(unsigned handle) const;
    virtual qozControl* FindNextControl(unsigned id) const;
    virtual qozControl* FindNextControl(const qozControl* control) const;
    virtual short IterateControls(qozIter& it, void* data);
    virtual qozInputSet* FindInputSet(unsigned id) const;
    virtual qozInputSet* FindInputSet(const qozControl* control) const;
    virtual const char* QueryIniFolderFile(char* buffer, long size);
    virtual const char* QueryIniSection(char* buffer = nullptr, long size = 0);
    virtual const char* QueryCtrlIniSection(qozControl* control, unsigned& counter, char* buffer = nullptr,
                                            long size = 0);
    // The subclass's handler; the base answers the shared events.
    virtual void DispatchEvent(unsigned id, qozEvent& event);
    // The layout file of the dialog: the dump writes one from the running
    // dialog, the apply reads it (ui/dialog_layout.h).
    virtual short DumpDialogDef();
    virtual short ApplyDialogDef();
    // Sizable dialogs resize through the resizing events so that their limits hold.
    short SetSize(const qozPoint& size) override;

    // The single entry of every event for this dialog; id is the control's
    // id or the dialog's own.
    void SysDispatchEvent(qozDialog* dialog, unsigned id, qozEvent& event);
    void HandleMacSpecialPreCall(qozDialog& dialog, unsigned& id, qozEvent& event);
    void HandleMacSpecialPostCall(qozDialog&, unsigned&, qozEvent&) {}

    // Controls (owned, in the order of addition).
    short AddControl(qozControl* control);
    long ControlCount() const { return controls.Count(); }
    qozControl* ControlAt(long index) const { return static_cast<qozControl*>(controls.Data(index)); }

    short SetControlText(unsigned id, const char* text, char* oldText = nullptr, short oldMax = 0);
    short SetControlText(unsigned id, double value, unsigned char decimals = 0, unsigned char unused = 0);
    short SetControlText(unsigned id, float value, unsigned char decimals = 0, unsigned char unused = 0);
    short SetControlText(unsigned id, unsigned value);
    short SetControlText(unsigned id, int value);
    short SetControlText(unsigned id, unsigned char value);
    short SetControlText(unsigned id, short value);
    short SetControlText(unsigned id, unsigned short value);
    short SetControlAngle(unsigned id, double value, unsigned flags);
    short SetControlAngle(unsigned id, float value, unsigned flags);
    short GetControlText(unsigned id, char* buffer, short max) const;
    short GetControlText(unsigned id, double* out) const;
    short GetControlText(unsigned id, float* out) const;
    short GetControlText(unsigned id, unsigned* out) const;
    short GetControlText(unsigned id, int* out) const;
    short GetControlText(unsigned id, unsigned char* out) const;
    short GetControlText(unsigned id, short* out) const;
    short GetControlAngle(unsigned id, double* value, double* degrees = nullptr, double* minutes = nullptr,
                          double* seconds = nullptr) const;
    short GetControlAngle(unsigned id, float* value, double* degrees = nullptr, double* minutes = nullptr,
                          double* seconds = nullptr) const;
    short SetControlBounds(unsigned id, const qozRect& bounds);
    short GetControlBounds(unsigned id, qozRect& bounds) const;
    short ShowControl(unsigned id, short show = 1);
    short HideControl(unsigned id) { return ShowControl(id, 0); }
    short EnableControl(unsigned id, short enable = 1);
    short DisableControl(unsigned id) { return EnableControl(id, 0); }
    short SwapBounds(unsigned id1, unsigned id2);
    short SetTitle(const char* title);

    // Input sets (not owned).
    short AddInputSet(qozInputSet* set, short activate);
    void ActivateInputSet(qozInputSet* set);
    void ActivateInputSet(unsigned id) { ActivateInputSet(FindInputSet(id)); }
    void ActivateInputSet(const qozControl* control) { ActivateInputSet(FindInputSet(control)); }
    qozInputSet* GetActiveInputSet();
    void ActivateNextInputSet();
    unsigned GetActiveInputSetType();
    long InputSetCount() const { return inputSets.Count(); }

    // Positions, placement, sizing and collapsing.
    void SavePosition();
    // The saved position (unless the placement has QOZ_PLACE_NO_RESTORE),
    // else the placement: the reference bits (QOZ_REF_...) and the code go
    // together in `placement`; `reference` is a handle for QOZ_REF_HANDLE,
    // and 0 there means the screen, so placement 0 centres on the screen.
    short RestorePosition(unsigned placement, unsigned reference);
    short Move(unsigned placement, unsigned reference);
    using qozUserObj::Move;
    short MoveCenter(unsigned where);
    short _SetSizableDlgSize(const qozPoint& size);
    short ForceOnScreen();
    short Collapse();
    short UnCollapse();
    void _RestoreCollapseMode(IniFile& ini, const char* allowed, const char* section, const char* key);

    // Maps flags 0x1 (OK), 0x2 (OK/Cancel), 0x4 (Yes/No) of the message box
    // to control ids.
    short ShowMsgBox(short flags, const char* text, const char* title);

    // State read by subclasses and the framework.
    bool IsModal() const { return (flags & QOZ_DLG_MODAL) != 0; }
    bool IsSizable() const { return (flags & QOZ_DLG_SIZABLE) != 0; }
    short IsManaged() const { return managed; }
    short IsTerminated() const { return terminated; }
    short GetResult() const { return result; }
    uintptr_t GetUserData() const { return userData; }
    short IsCollapsed() const { return collapsed; }
    const qozRect& GetUncollapsedBounds() const { return uncollapsedBounds; }
    char GetLRCollapseMode() const { return lrCollapseMode; }
    char GetTBCollapseMode() const { return tbCollapseMode; }
    void SetCollapseModes(char lr, char tb)
    {
        lrCollapseMode = lr;
        tbCollapseMode = tb;
    }
    short GetAllowCollapse() const { return allowCollapse; }
    void SetAllowCollapse(short on) { allowCollapse = on; }
    void SetSizeLimits(unsigned short minW, unsigned short minH, unsigned short maxW, unsigned short maxH)
    {
        minWidth = minW;
        minHeight = minH;
        maxWidth = maxW;
        maxHeight = maxH;
    }
    void SetMenuCheck(unsigned menu, unsigned item)
    {
        menuId = menu;
        menuItem = item;
    }

protected:
    void _DialogInit(qozDialog* parentDialog, const char* title, const qozRect& bounds, uintptr_t data,
                     const char* section);

    uintptr_t userData = 0;
    short terminated = 1;
    short result = 0;
    short managed = 0;
    qozList controls;   // qozControl*, owned
    qozList inputSets;  // qozInputSet*, not owned
    qozInputSet* activeInputSet = nullptr;
    short inputSetChanged = 0;
    unsigned short minWidth = 0;
    unsigned short minHeight = 0;
    unsigned short maxWidth = 0;
    unsigned short maxHeight = 0;
    short allowCollapse = 1;
    short collapsed = 0;
    char lrCollapseMode = 0;
    char tbCollapseMode = 0;
    qozRect uncollapsedBounds;
    unsigned menuId = 0;
    unsigned menuItem = 0;
    std::string sectionName; // empty for none
    std::string sectionScratch;

private:
    void giveDefaultFocus();
    void runModalLoop();
    void runInputSetLoop();
    // A request to quit ends a modal dialog as its Cancel button would
    // (ending it with 0 when Cancel does not); the request is left for the
    // main loop. True when the dialog was ended so.
    bool cancelForQuit();
    void showToolTipFor(qozControl& control, unsigned id, qozEvent& event);
    void answerDialogEvent(qozEventDlg* event, short reason, bool& handled);
    void answerMouseKeyEvent(unsigned id, qozEvent& event);
};

// The live dialogs (null slots for deleted ones; slots are reused).
qozList& DLGC_ActiveDialogList();
void DLGC_ShowActiveDialogs(short show);
void DLGC_CollapseDialogs(const qozDialog* except);
void DLGC_ForceActiveDialogsOnScreen();
// The dialog attached to a platform window handle, or null.
qozDialog* DLGC_DialogOfHandle(unsigned handle);

// Installs the framework's hooks in the platform layer (dispatch of routed
// events, control lookup, control flags) and the pump's dialog hooks.
void DLGC_InstallPlatformHooks();
// The path of "drDialogs.ini" (worked out once).
const std::string& DLGC_DialogsIniPath();
// Forgets the cached path of "drDialogs.ini" (a new home in tests).
void DLGC_ForgetIniPath();
// Whether "drDialogs.ini" has DialogDumpIsOn true in section "Localization".
bool DLGC_DialogDumpIsOn();

// The flag that ends the running tool (set by palette and menu clicks, and
// by Terminate of a dialog with input sets).
extern short NewOption;

// Upward calls of the framework, filled in by the layers above (the window
// layer, the tooltip window, menus, preferences). Each may stay null.
struct DialogUiHooks {
    // The tooltip window.
    void (*showToolTip)(unsigned source, unsigned tooltipId, short x, short y, const char* text) = nullptr;
    void (*hideToolTip)(short mode) = nullptr;
    // Drawing windows re-check their collapse state (window id, 0 for all).
    void (*checkCollapse)(short windowId) = nullptr;
    // The collapse menu of a dialog's frame with check marks on the items
    // 4 top, 5 right, 6 bottom, 7 left; the chosen item or 0.
    short (*collapseMenu)(qozDialog& dialog, const bool checked[4]) = nullptr;
    // Activates the current drawing window; false when it cannot be found.
    bool (*activateCurrentWindow)() = nullptr;
    // The layout-dump popup menu: the chosen item (3 dump, 4 apply) or 0.
    short (*dumpMenu)(qozDialog& dialog) = nullptr;
    // The message box: flags 0x1 OK, 0x2 OK/Cancel, 0x4 Yes/No; answers 1 for
    // OK or Yes, 0 otherwise.
    short (*messageBox)(const char* text, const char* title, short flags) = nullptr;
    // The General preference "SaveDlgPos" (on without a hook).
    bool (*saveDialogPositions)() = nullptr;
    // A modeless dialog's menu check mark follows its visibility.
    void (*checkMenuItem)(unsigned menu, unsigned item, bool on) = nullptr;

    // The prompt line's message, the one slot every folder writes through
    // (PROMPT_Message(kind, level, text)): kind 1 the tool's instruction,
    // kept; 2 and 4 passing text; 5 the kept instruction again (the text is
    // not used). `level` has no effect.
    void (*promptMessage)(short kind, short level, const char* text) = nullptr;

    // What the pick loop of an input set needs of the snap engine and the
    // drawing. The snap engine brings its masks up to date with the snap
    // preferences, and lets its snaps see entities of one type (0: all).
    void (*updateSnapMasks)() = nullptr;
    void (*setSnapEntityFilter)(short type) = nullptr;
    // Point acquisition in the drawing: waits for exactly `count` points
    // (1 to 3) with the pick cursor, pulling events itself, and returns how
    // many arrived (fewer when a new option ended the wait); the points in
    // model coordinates.
    short (*pickModelPoints)(short count, Pt3D* points) = nullptr;
    // A model point projected onto the current construction plane as the
    // current view shows it, in the plane's own coordinates.
    Pt3D (*modelToPlane)(const Pt3D& model) = nullptr;
};
DialogUiHooks& DLGC_Hooks();

// A prompt line message through the slot; nothing while it is empty.
inline void DLGC_PromptMessage(short kind, short level, const char* text)
{
    if (DLGC_Hooks().promptMessage != nullptr)
        DLGC_Hooks().promptMessage(kind, level, text);
}
