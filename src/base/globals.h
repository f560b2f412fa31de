// The process-wide interface state shared by every subsystem (`globals`).
// Members whose types belong to folders above this one (the pens, the
// clipboard list, the scratch points, the active drawing view) live in the
// entity model's ENT_State() under the same names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/draw_records.h"
#include "base/math/pt3d.h"

class DrawSizeProps;

// Hook signatures of the running tool's slots.
using KeyHook = short (*)(short key);
using InstreamHook = short (*)(short menu, short item, short phase);
using RepaintHook = short (*)(short what);
using PopDblClickHook = short (*)(long palette);
using WinDblClickHook = short (*)(long windowId);

class GlobalClass {
public:
    GlobalClass();
    ~GlobalClass();
    GlobalClass(const GlobalClass&) = delete;
    GlobalClass& operator=(const GlobalClass&) = delete;

    // "BRNVErr.log" in the temporary folder, truncated when the state is
    // made; null when it cannot be opened.
    FILE* errorLogFile = nullptr;

    // 1 while a repaint or an OpenGL pass is under way: 2D drawing, alerts
    // and event fetching do nothing then.
    int16_t isRepainting = 0;
    // A faceting setting of shaded display kept beside the render options:
    // the render options command puts it back when the dialog is cancelled
    // and a repaint puts back whatever a drawing pass changed.
    int16_t shadedDisplayOption = 1;
    // Set by the event pump when it fetched a null event at the mouse
    // position of the previous event (the user is idle); cleared on entry.
    uint8_t idleEventSeen = 0;
    // Diagnostic: the event pump draws each key code into the window.
    uint8_t keyEchoEnabled = 0;
    // Lines get their pen's arrowheads only while set.
    uint8_t drawArrowheads = 1;
    // Window id of each input window (palettes, tool windows), slots 1 to 24.
    int16_t inputWinSysId[24] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Whether each input window is shown, by slot.
    uint8_t inputWinShown[24] = {};
    int16_t curWindowId = -1;
    // The current tool palette and item (negated while no drawing window is
    // open: no tool runs without a document).
    int16_t curMenuId = 100;
    int16_t curMenuItem = 3;
    // The sub-option a keyboard shortcut chose with its tool (0xFF: none).
    uint8_t curMenuSubItem = 0;
    // -1 none, 1 close the current drawing window, 2 quit.
    int16_t closeRequest = -1;
    // -100 after a failed safe allocation, 333 after a user abort of a kernel
    // operation.
    int16_t errorCode = 0;
    int16_t kernelAbortCode = 0;
    // Drawing views: 0 idle, 1 a view has just regenerated, 2 the link
    // regeneration command was enabled or a curve replacement is running.
    uint8_t regenLinksState = 0;
    // Input: the cursor shape set last (EVT_SetCursor, EVT_SetInputCursor),
    // whether mouse strokes drawn with Command held run commands (cleared by
    // tools that must not react to them), and a mark that point input sets
    // to 2 after each accepted point (-1 until then).
    int16_t cursorId = 0;
    uint8_t strokesEnabled = 1;
    // Spoken commands are listened for (the command switch flips it).
    uint8_t speechEnabled = 0;
    // Paste placement: every entity copy sets pasteCount to 1 and forgets the
    // position; the event reader records each primary press in the current
    // drawing window (window pixels) as the position. Paste places the
    // clipboard's centre there only while pasteX is not -1 and pasteCount
    // is not 0.
    int16_t pasteCount = 0;
    int16_t pasteX = -1;
    int16_t pasteY = -1;
    int16_t pointAccepted = -1;
    // Kernel work: the abort poll looks for Escape only while
    // kernelInterruptEnabled is set; progress and the busy cursor show only
    // while statusDisplayEnabled is set; solids and surfaces check their
    // kernel display status only while kernelStatusCheck is set (a kernel
    // error report clears it; the abort poll clears it while its alert is up).
    uint8_t kernelInterruptEnabled = 1;
    uint8_t statusDisplayEnabled = 1;
    uint8_t kernelStatusCheck = 1;
    // The curvature comb: the length factor of its teeth and the number of
    // curve points it evaluates (the curvature options set them).
    double curvatureScale = 1.0;
    double curvatureDensity = 40.0;
    // Key-state words by key kind; see the named slots below.
    int32_t keyState[18] = {};

    // 2D drawing state of the platform layer.
    // Hard-copy mode: set while a page is printed or a picture recorded; the
    // output scale is then the device's dots per inch / 72.
    uint8_t printing = 0;
    float outputScale = 1.0f;
    // Curves and points off the work plane are faded while set (the
    // construction-plane tool toggles it; sketch mode sets and clears it).
    int16_t workPlaneColoring = 0;
    // Sketch mode: new smart dimensions are handed to the constraint module
    // while constrainDimensions is set (on entry, cleared on exit).
    uint8_t constrainDimensions = 0;
    // The pen draw mode last set (its low byte).
    uint8_t lastDrawMode = 0;
    // Set while a view is drawn into an EPS file or sent to the plotter: the
    // line primitive then hands its polylines to those writers.
    uint8_t epsOutput = 0;
    uint8_t plotterOutput = 0;
    // The current text style of new text and the system font's style.
    TextData textDefaults{12, 0, 0, 5.0f, 0.0f};
    TextData systemTextStyle{12, 0, 0, 0.0f, 0.0f};
    // The in-drawing text entry's style.
    TextData editTextData{10, 0, 0, 0.0f, 0.0f};
    // The current fill colour (the default pen's colour at start).
    RGB8 fillColor;
    // Scratch arrays of 16-bit values for polygon and text outline drawing,
    // scratchCapacity elements each to start; they grow as a user needs.
    int16_t scratchCapacity = 4000;
    std::vector<int16_t> scratchShortsA = std::vector<int16_t>(4000);
    std::vector<int16_t> scratchShortsB = std::vector<int16_t>(4000);

    enum KeySlot { spaceHit = 1, optionKeyState = 2, shiftKeyState = 3, cmdKeyState = 4, abortRequested = 5,
                   lastKeyChar = 6, returnHit = 7, controlKeyState = 10 };
    // The abort slot holds 1 for an Escape (or command-period) seen, and
    // this once such an Escape has ended the running tool's input: the
    // tool's palette then leaves the end to the main loop.
    static constexpr int32_t kAbortEndsTool = 2;

    // Display state of the views: repaints draw only while repaintEnabled
    // is set (reading a document clears it); the 3-D library is present; a
    // 3-D pass is open; EPS output is being written; the drawing views were
    // drawn over the last repaint.
    uint8_t repaintEnabled = 1;
    int16_t gl3DAvailable = 0;
    uint8_t in3DDraw = 0;
    uint8_t postScriptActive = 0;
    uint8_t auxViewsDrawn = 0;
    // Clicks may activate drawing views for editing in place: a repaint
    // clears it while it draws and sets it again when it is done.
    uint8_t auxViewActivationEnabled = 1;
    // Shaded faces facing away are not drawn; the repaint clears it while
    // clip planes cut the model open.
    uint8_t cullBackFaces = 0;

    // The current drawing window (-1 none) and its document's drawing size
    // (null while no document is open); the drawing windows keep both.
    DrawSizeProps* drawSizeProps = nullptr;
    // The current document has unsaved changes; the palettes are hidden;
    // drawing goes to another device (making a window current does nothing
    // then); the program is quitting (a refused close clears it).
    uint8_t docChanged = 0;
    uint8_t palettesHidden = 0;
    // The selection mask dialog is shown (its masks act only then).
    uint8_t selectMaskShown = 0;
    uint8_t drawingToOtherDevice = 0;
    uint8_t Quitting = 0;
    // The view palette's perspective switch (its item 9 is marked by it).
    uint8_t perspectiveMode = 0;
    // The perspective factor of the perspective-distance dialog (a share of
    // the view's size) and the eye distance the perspective tool made of it.
    static constexpr double kStartPerspectiveRatio = 0.8;
    double perspectiveRatio = kStartPerspectiveRatio;
    double perspectiveDistance = 0.0;
    // The design explorer's feature tree follows model changes only while
    // set. Sketch constraints are displayed while sketchDisplay is set: a new
    // sketch sets it, and showing or hiding constraints copies it into every
    // constraint.
    uint8_t featureTreeUpdates = 1;
    uint8_t sketchDisplay = 1;
    // The model extents: extentsDirty asks for the window extents to be
    // recomputed before the next tool or pick (1 every box, 2 the window
    // boxes alone, after a zoom or pan); extentsChanged says that
    // entities, views or layers changed the extents since the extents
    // computation last kept modelExtentsMin and modelExtentsMax. It starts
    // set: no extents have been computed yet, and the first view set-up
    // must not take the empty box for the model's.
    uint8_t extentsDirty = 0;
    uint8_t extentsChanged = 1;
    Pt3D modelExtentsMin;
    Pt3D modelExtentsMax;
    // The drawing-size choice to take the printer's resolution.
    int16_t usePrinterDpi = 0;

    // Input windows by slot 1 to 24. ShowInputWin records whether the slot's
    // window is shown and checks its Window menu item, when it has one;
    // 0 for a slot outside 1-24 (nothing changes then).
    short ShowInputWin(unsigned short slot, short show);
    short HideInputWin(unsigned short slot) { return ShowInputWin(slot, 0); }
    // 0 outside 1-24 or for a slot whose window id is 0.
    short InputWinIsVisible(unsigned short slot) const;
    // The first slot holding that window id, else 0 (always for a negative id).
    unsigned short FindInputWinId(short windowId) const;
    // The window id of an input-window slot, -1 outside 1-24.
    int16_t FindSysWinId(unsigned short slot) const { return slot >= 1 && slot <= 24 ? inputWinSysId[slot - 1] : -1; }

    // The fill colour; setting a new one refreshes the fill colour palette.
    // 1 when it changed, 0 when it was current already.
    RGB8 FillColor() const { return fillColor; }
    short FillColor(const RGB8& colour);

    // The settings of new text (textDefaults), kept as preference keys. The
    // height is a model height at scale 1: TextFontHeight(scale) gives it at a
    // drawing scale, and the setters take a height at the given scale.
    short TextFontType() const { return textDefaults.font; }
    unsigned char TextFontStyle() const { return textDefaults.style; }
    float TextFontHeight(float scale) const { return textDefaults.height * scale; }
    short TextFontType(short font);
    short TextFontStyle(unsigned char style);
    short TextFontHeight(double height, double scale);
    short TextFontHeight(float height, float scale);
    // Reads the three keys back: the stored family's font, else the system's
    // TrueType default; the stored style (low 8 bits); the stored height, else
    // 5 % of the current view's width (1.0 without a view), at scale 1.
    void RestoreTextFontSettings();

#define QOZ_HOOK_SLOT(Name, Type, Params, Args)                 \
    void Set##Name(Type hook) { m_##Name = hook; }              \
    Type Get##Name() const { return m_##Name; }                 \
    short Call##Name Params const { return m_##Name ? m_##Name Args : 0; }
    QOZ_HOOK_SLOT(ExecuteWhenShiftHit, KeyHook, (short key), (key))
    QOZ_HOOK_SLOT(ExecuteWhenOptionHit, KeyHook, (short key), (key))
    QOZ_HOOK_SLOT(ExecuteWhenCmdHit, KeyHook, (short key), (key))
    QOZ_HOOK_SLOT(ExecuteInstreamCmd, InstreamHook, (short menu, short item, short phase), (menu, item, phase))
    QOZ_HOOK_SLOT(ExecuteRepaintCmd, RepaintHook, (short what), (what))
    QOZ_HOOK_SLOT(ExecutePopDblClick, PopDblClickHook, (long palette), (palette))
    QOZ_HOOK_SLOT(ExecuteWinDblClick, WinDblClickHook, (long windowId), (windowId))
#undef QOZ_HOOK_SLOT

private:
    KeyHook m_ExecuteWhenShiftHit = nullptr;
    KeyHook m_ExecuteWhenOptionHit = nullptr;
    KeyHook m_ExecuteWhenCmdHit = nullptr;
    InstreamHook m_ExecuteInstreamCmd = nullptr;
    RepaintHook m_ExecuteRepaintCmd = nullptr;
    PopDblClickHook m_ExecutePopDblClick = nullptr;
    WinDblClickHook m_ExecuteWinDblClick = nullptr;
};

// Null very early at start-up, before `main` creates the state.
extern GlobalClass* globals;
