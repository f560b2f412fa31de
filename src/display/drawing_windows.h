// The program's windows: the record of every window the program opens for
// itself (drawing windows, palettes, the trackball, the journal caption, the
// prompt bar and the status bar) in the window table `gWindows`, and what is
// done with them. A drawing window's record owns one document; making it
// current copies the document's pointers into the process-wide globals
// (thelist, viewlist, curview, curDrawView, layerlist, varList, cp, undo), so
// switching windows switches the whole document context.
//
// Rectangles in records are kept as left, right, top, bottom; the platform
// calls take left, top, right, bottom.
#pragma once

#include <cstdint>
#include <string>

#include "base/file_name_spec.h"
#include "display/drawing_size.h"
#include "display/window_options.h"
#include "platform/windows.h"

class EntListClass;
class ViewClass;
class LayerClass;
class qozList;
class VarListClass;
class CPClass;
class UndoList;
class PictClass;
class SurfAnalClass;
class qozDialog;

constexpr short kMaxWindowRecords = 100;
// Title-bar thickness of palettes (pixels).
constexpr short kPaletteTitleBar = 12;

// What the windows need of a palette (the palette classes live above the
// display and implement this). A palette window's record points to one.
class WindowPalette {
public:
    virtual ~WindowPalette() = default;

    virtual bool Shown() const = 0;
    virtual void SetShown(bool shown) = 0;
    // Screen position of the palette window's content.
    virtual short X() const = 0;
    virtual short Y() const = 0;
    virtual void SetPosition(short x, short y) = 0;
    // The window kind of its layout: 2 title bar at the side, 3 on top.
    virtual short WindowKind() const = 0;
    virtual short PaletteId() const = 0;
    // The name shown, and the name its position is saved under.
    virtual std::string Name() const = 0;
    virtual std::string InternalName() const = 0;
    // Rebuilds the palette in layout 2 or 3.
    virtual void Flip(short kind) = 0;
    // A resizable palette recomputes its size.
    virtual void ChangeSize() = 0;
    virtual void Display(short mode, short x, short y) = 0;
    virtual void DoHelp(short x, short y) = 0;
    virtual void SelectDisplay(short mode, short on, short item) = 0;
    // Whether it marks its current item, and which (0 none).
    virtual bool ShowsCurrentItem() const = 0;
    virtual short CurrentItem() const = 0;
};

// A pop-up menu as the window code fills it (the menu classes live above the
// display and implement this).
class WindowPopupMenu {
public:
    virtual ~WindowPopupMenu() = default;
    virtual void AddItem(const std::string& label, unsigned number, long userValue, bool checked) = 0;
    virtual void AddSeparator() = 0;
};

// The record of one program window. The platform keeps the rectangle, the id
// and the kind in the base; the names below are views of those fields.
class qozWindowClass : public SysWindowRecord, public WindowPdfOptions {
public:
    qozWindowClass();
    ~qozWindowClass() override;
    qozWindowClass(const qozWindowClass&) = delete;
    qozWindowClass& operator=(const qozWindowClass&) = delete;

    short& Tag = tag;
    short& Left = left;
    short& Right = right;
    short& Top = top;
    short& Bottom = bottom;
    short& WindowId = id;
    short& Kind = kind;

    FileNameSpec FileSpec;
    short HasHScroll = 0;
    short HasVScroll = 0;
    uint8_t Changed = 0;
    EntListClass* EntList = nullptr;
    EntListClass* ViewList = nullptr;
    ViewClass* CurView = nullptr;
    LayerClass* LayerList = nullptr;
    VarListClass* VarList = nullptr;
    CPClass* CP = nullptr;
    UndoList* Undo = nullptr;
    WindowPalette* Palette = nullptr;
    uint8_t ZoomState = 1;
    short UserLeft = 10, UserRight = 100, UserTop = 10, UserBottom = 100;
    DrawSizeProps DrawSize;
    short CollapseLeft = 0, CollapseRight = 0, CollapseTop = 0, CollapseBottom = 0;
    short Collapsed = 0;
    std::string RenderFileName;
    SurfAnalClass* SurfAnals = nullptr;
    int AveRepaintDelay = 0;
    PictClass* RenderedImage = nullptr;
    // Set once a render's picture is on the window's screen: an update of
    // the window keeps it instead of redrawing the view, until the view is
    // repainted or the window changes its size.
    short ShowsRender = 0;
    short ShownWidth = 0, ShownHeight = 0;
    // The document's next entity id while another document is active.
    int32_t CurId = 1;

    // Document switching.
    void UpdateGlobalPtrs(short activate) override;
    void UpdateWindowPtrs();
    void Activate();
    void DeActivate();

    // Geometry (recording the platform rectangle, collapsing, zooming).
    void SetLimits(short left, short top, short right, short bottom);
    void Drag() override;
    void Grow() override;
    void Resize(short left, short top, short width, short height);
    void Zoom() override;
    void Collapse();
    void UnCollapse();

    // Redraw by kind, double clicks and tool tips.
    void Update() override;
    void DoubleClick(short isDouble, short x, short y) override;
    void Help(short x, short y) override;

    // The close handler by kind.
    void CloseWindow() override;

    short SetLastRenderedImage(PictClass* image, PictClass* previous);
    // The window's screen now shows a render's picture, at its present size.
    void KeepRenderShown();
    // Whether an update keeps the render's picture on the screen.
    bool KeepsRenderShown() const;
    short GetLastRenderedImage(PictClass* out);
    SurfAnalClass* GetSurfAnals();
    void UpdateAveRepaintDelay(int ticks);
    int GetAveRepaintDelay() const { return AveRepaintDelay; }
    void OffScreenDraw(short) {}
    void ChangeSize() {}
};

// The window table: records 0 to gWinCount - 1 in order of creation.
extern qozWindowClass* gWindows[kMaxWindowRecords];
extern short gWinCount;
extern short StatusWindowId;
extern short PromptWindowId;

// Table and lookup.
void WINDOW_Init();
void WINDOW_CleanUp();
// 1 when the window exists (its id through outId), else 0.
short WINDOW_Create(short left, short top, short right, short bottom, short kind, WindowPalette* palette,
                    short* outId);
void WINDOW_Destroy(short id);
short WINDOW_IdToClass(short id, qozWindowClass** out);
short WINDOW_CurDrawWinClass(qozWindowClass** out);
short WINDOW_FindFirstDrawWindow(short* left, short* top, short* right, short* bottom, short* index);
void WINDOW_GetDrawLimits(short id, short* left, short* top, short* width, short* height);
short WINDOW_SetCurrentWindow(short id, short mode);
short WINDOW_SetDoubleBuffer(short id, short mode);

// Document switching: mode 1 makes the window's document current, mode 2
// copies the globals back into its record.
void WINDOW_Update(short id, short mode);

// Changed flag and title.
void WINDOW_SetFileChanged(short changed);
void WINDOW_DrawName(short id);

// The Window menu's list of open drawings.
void window_UpdateMenuItems();
void WINDOW_UpdateMenuItems(short item);
// menu_action (the list items' callback) is declared in display/view.h.

// Opening and closing.
void WINDOW_AddDrawing(short fullArea);
short WINDOW_Close(short id);
void WINDOW_CloseWindow(int id);
short WINDOW_Quit();

// Arrangement and palettes.
void AdjustForMenus(short& left, short& top, short& right, short& bottom);
void WINDOW_Tile();
void WINDOW_ForceOnScreen(short& x, short& y, short& width, short& height, short mode);
void WINDOW_PositionPopup(short index, short x, short y, short show, short force);
void WINDOW_PositionPopup(char* name, short x, short y, short show);
short WINDOW_IsOpenPopup(short index, short* x, short* y, char* name, short all, short* shown);
short WINDOW_IsOpenPopupInternal(short index, short* x, short* y, char* name, short all, short* shown);
void WINDOW_PutPalettesFront(qozWindowClass* window);
void WINDOW_CheckCollapse(short id);
void WINDOW_SaveAllVisibleWindows(qozList& list);
void WINDOW_RestoreAllVisibleWindows(qozList list);

// The flip pop-up menu of a palette.
struct DoFlipMenuData {
    explicit DoFlipMenuData(qozDialog* dialog) : dialog(dialog) {}
    explicit DoFlipMenuData(short windowId) : windowId(windowId) {}

    short flipAllowed = 0;
    short horizontal = 0;
    short vertical = 0;
    short collapseTop = 0;
    short collapseRight = 0;
    short collapseBottom = 0;
    short collapseLeft = 0;
    qozDialog* dialog = nullptr;
    short windowId = 0;
};
short WINDOW_DoFlip(DoFlipMenuData& data, short x, short y);
short WINDOW_DoFlip(short id, short x, short y);

// Redraw, suspend and resume, and the status bar.
void WINDOW_DrawAllWindows(short withDrawings);
void WINDOW_Suspend();
void WINDOW_Resume();
void WINDOW_CreateStatusWindow();
void WINDOW_ShowStatusWindow(short mode);
void WINDOW_DrawPopups();
void WINDOW_ShowFreeMemory();
void WINDOW_GetPopLocation(short box, short* left, short* top, short* right, short* bottom);
short WINDOW_SelectPopups(short id, short x, short y);
void BuildSubLayers(WindowPopupMenu& menu, unsigned depth, unsigned& count, unsigned short parent, unsigned filter);
void WINDOW_ClearAndDrawBorder();

// The window that last received a tool-tip request (-1 none).
extern short lastHelpWindow;
// Installs the border clear, the status boxes and the memory box where the
// views, the layers, the work plane and the kernel ask for them
// (WINDOW_InstallHooks calls it).
void WINDOW_InstallRedrawHooks();

// Installs the windows where the views, the window options and the drawing
// size ask for them (start-up).
void WINDOW_InstallHooks();
