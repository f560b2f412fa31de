// The small question and input boxes of the platform layer, built from
// numbered dialog layouts of the classic dialog-item layer: each fills a few
// items, runs the modal loop until OK (item 1) or Cancel (item 2) and reads
// the items back. A few forward to the framework's dialogs. Every function
// answers 0 when its layout cannot be loaded.
#pragma once

struct Pt3D;

// Registers this folder's layouts with the classic dialog layer, once; the
// first box opened does it too.
void SYSDLG_RegisterLayouts();

short SYS_RevertFileDialog();
short SYS_DeleteLayer();
// Runs until OK; returns 1.
short SYS_StopDialog(const char* message);
short SYS_RangeErrorDialog(double first, double second, double third);
// 1, 2 or 4 for the three choices (items 1, 5 and 6).
short SYS_UseBkgColor(const char* message);
short SYS_LowMemoryDialog();
// The older alert boxes: types 1 to 4; 1 at once during 3-D drawing.
short SYS_OldAlertDialog(short type, const char* message, const char* title);

// The label buffer holds at least 256 bytes; the edited text is copied back
// whichever button ended the dialog.
short SYS_LabelDialog(const char* prompt, char* label, short maxLength);
// The name buffer holds at least 256 bytes; written on OK only.
short SYS_DLGGetViewName(char* name);
short SYS_ToleranceDialog(const char* prompt, double* value);
short SYS_SurfaceOverflowDlg(double* value);
// The selection 10 to 13 (radio items 11 to 14).
short SYS_PointDialog(short* value);
// The mode 1 to 3 (radio items 3 to 5); Cancel keeps the mode and answers 0.
short SYS_DynamicPrefs(unsigned char* mode);
short SYS_PictDialog(unsigned char* flagA, unsigned char* flagB);
// The print choice 6 to 9 (radio items 6 to 9), written on OK.
short SYS_PrintDlg(short* choice, double scale);
// A hot button's point, show flag, file text, kind (0, -1, -2, 1), action
// (0 to 8), number and label (texts of at least 256 bytes); all read back on
// OK, none changed on Cancel.
short SYS_EditHotButton(Pt3D* point, short* show, char* file, short* kind, short* action, short* number,
                        char* label);

// Kind 1 a whole number in a, 2 a number in a, 3 a point (a, b, c).
short SYS_InputDialog(short kind, const char* prompt, double* a, double* b, double* c);
short SYS_TextModelHeightDialog(double* height, char* text);

// The entry points that the layers above fill (the layer change and the
// keyboard shortcut manager); 0 while empty.
struct SystemDialogHooks {
    short (*layerChange)(const char* prompt, short* layer) = nullptr;
    short (*shortCutManager)(short mode) = nullptr;
};
SystemDialogHooks& SYSDLG_Hooks();
short SYS_LayerChange(const char* prompt, short* layer);
short SYS_KBManagerDlg();

// Kept for their callers; they do nothing and answer 0.
short SYS_LineFontMgr();
short SYS_LayerManagerDlg();
short SYS_DimensionDlg();
short SYS_DrawingSize();
short SYS_DrawMgrSheetFormat();
short SYS_CMeshDialog();
