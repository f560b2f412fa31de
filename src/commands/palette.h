// Tool palettes: small floating windows showing a grid of items (tool
// pictures, lines of text, or cells the owner draws), the registry of all
// palettes, the two-level hierarchy of palettes and their sub-palettes, the
// current item, clicks, tear-aways, showing and hiding, flipping between a
// row and a column, snapping dragged palette windows, and drawing.
// A palette id is the number the tool dispatch switches on; the chosen
// palette id and item are the current tool in `globals`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "display/drawing_windows.h"

// How the items of a palette are drawn and what a click does.
enum EPopUpKind : short {
    POPUP_PICTS = 0,    // pictures in boxed cells
    POPUP_STRS = 1,     // lines of text with values, one column of 130 x 16
    POPUP_CUSTOM = 2,   // empty cells the owner draws; has margins
    POPUP_BUTTONS = 3,  // pictures on bevelled buttons
    POPUP_INVERTED = 4, // pictures in boxed cells, the current one inverted
    POPUP_SKINNED = 6,  // skinned tool buttons
    POPUP_TOGGLES = 7,  // pictures showing the on or off state of their value
};

// The registry's size, the pressed look's picture offset, and the picture
// number that means "no picture".
constexpr short kPaletteSlots = 45;
constexpr short kPressedPictureOffset = 12000;
constexpr short kNoPicture = 1;
// Item type of a text item whose value toggles, and of one asking a number.
constexpr short kToggleItemType = 2;
constexpr short kValueItemType = 3;
// Window kinds of palette windows.
constexpr short kRowPaletteKind = 2;
constexpr short kColumnPaletteKind = 3;
constexpr short kColourPaletteKind = 6;
// The palette ids the palettes' own code treats apart: the 2D tools and the
// view tools.
constexpr short kToolsPaletteId = 100;
constexpr short kViewToolsPaletteId = 115;

class PopUpClass : public WindowPalette {
public:
    // Chooses the colour coefficients of the skin pictures.
    enum EToolType : short { SurfaceTools = 0, SolidTools = 1, LightTools = 2, OtherTools = 3 };
    // One column (0) or one row (nonzero).
    enum EMonoGeometry : short { OneColumn = 0, OneRow = 1 };

    using SelectCallback = void (*)(PopUpClass* palette, short on);
    using DisplayCallback = void (*)(PopUpClass* palette);
    using ExitCallback = void (*)(PopUpClass* palette, short x, short y, short mode);
    using SizeCallback = void (*)(PopUpClass* palette);

    PopUpClass(short winKind, EPopUpKind kind, EToolType tool, short setsNewOption, short x, short y);
    ~PopUpClass() override;
    PopUpClass(const PopUpClass&) = delete;
    PopUpClass& operator=(const PopUpClass&) = delete;

    // Layout.
    void SetGeometry1D(EMonoGeometry geometry, short i_bw, short i_bh);
    void SetGeometry2D(short i_nc, short i_nr, short i_bw, short i_bh);
    void SetRightMargin(short margin);
    void SetBottomMargin(short margin);
    void SetMenuID(short i_MenuId);
    void SetMenuHierarchy(short i_parent_menu_id, short i_parent_item_id, short id);
    void SetName(const char* name);
    void SetTearAwayID(short i_item, short id);

    // Items.
    void AddItemPict(short pictId, const char* itemStr, const char* helpStr, const char* internalStr);
    void AddItemText(const char* dispStr, double value, const char* itemStr, const char* helpStr,
                     const char* internalStr);
    void AddItemDummy();
    void DeleteAllItems();
    const char* GetDispStr(short i_id) const;
    const char* GetHelpStr(short i_id) const;
    const char* GetItemStr(short i_id) const;
    const char* GetItemStrInternal(short i_id) const;
    short GetPType(short i_id) const;
    double* GetValue(short i_id);
    short GetTearAwayID(short i_id) const;
    short GetChildID(short i_id) const;
    short GetNumItems() const { return numopt; }
    short GetNumCols() const;
    short GetNumRows() const;

    // The window.
    short Create(short curSel);
    void DestroyWindow();
    void Resize();
    void ChangeSize() override;
    short GetWidth() const;
    short GetHeight() const;
    void GetItemPos(short i_item, short& x, short& y) const;
    void GetItemHit(short x, short y, short& item) const;

    // The current item.
    void SetCurSel(short i_sel);
    void GetCurOption(short* opt, short* sub) const;
    void SetCurOption(short item, short sub);

    // Clicks and tear-aways.
    short select(short* item, short x, short y);
    void CheckNewOption();
    void HandleTearAway(short winKind, short parentWinId, short tearAwayId, short x, short y);
    void Flip(short winKind) override;
    short TransposeItem1(short item) const;
    short TransposeItem2(short item) const;

    // Drawing.
    void display(short showMode, short x, short y);
    void DrawOneItem(unsigned char selected, short item);
    void SelectDisplay(short what, short on, short item) override;

    // Tooltips.
    void DoHelp(short x, short y) override;

    // What the window layer asks of a palette.
    bool Shown() const override { return Visible; }
    void SetShown(bool shown) override { Visible = shown; }
    short X() const override { return PosX; }
    short Y() const override { return PosY; }
    void SetPosition(short x, short y) override { PosX = x, PosY = y; }
    short WindowKind() const override { return WinKind; }
    short PaletteId() const override { return MenuId; }
    std::string Name() const override { return NameStr; }
    std::string InternalName() const override { return InternalNameStr; }
    void Display(short mode, short x, short y) override { display(mode, x, y); }
    bool ShowsCurrentItem() const override { return Highlighted && CurSel >= 0; }
    short CurrentItem() const override { return CurSel; }

    // Fields, in the order the palettes' owners know them. The display name
    // and the internal name (the key of the saved window position) carry a
    // suffix because the window layer's interface reads them as Name() and
    // InternalName().
    EToolType ToolType;
    short LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    short nc = 0;
    short nr = 0;
    EPopUpKind kind;
    short WinId = 0;
    short WinKind;
    short MenuId = 0;
    short ParentId = -1;
    std::string NameStr;
    std::string InternalNameStr;
    bool SetsNewOption;
    short numopt = 0;
    std::vector<std::string> DispStr;
    std::vector<std::string> HelpStr;
    std::vector<std::string> ItemStr;
    std::vector<std::string> ItemStrInternal;
    std::vector<short> PType;
    std::vector<double> Value;
    std::vector<short> TearAwayId;
    std::vector<short> ChildId;
    short LastClickX = 0, LastClickY = 0;
    short CurSel = -1;
    short PosX, PosY;
    short SubOption = 0;
    bool Highlighted = false;
    bool Visible = false;
    RGB8 BackColor{255, 255, 255};
    bool InTearAway = false;
    SelectCallback SelectCB = nullptr;
    DisplayCallback DisplayCB = nullptr;
    ExitCallback ExitCB = nullptr;
    SizeCallback SizeCB = nullptr;
    short bw = 0, bh = 0;

    // An item's cell when items run down the columns (else along the rows),
    // and the item of a cell numbered in that order.
    void splitItem(short item, bool downColumns, short& col, short& row) const;
    short numberCell(short col, short row, bool downColumns) const;

private:
    bool checkItem(short i_id) const;
};

// The registry: null slots are free; a lookup by palette id finds the lowest
// slot with that id.
extern PopUpClass* _poparray[kPaletteSlots];

// Lookup and values by palette id.
short POPUP_GetPopup(short paletteId, PopUpClass** out);
short POPUP_FindChildItem(short paletteId, short childId);
void POPUP_GetSize(short paletteId, short* width, short* height);
void POPUP_GetValue(short paletteId, short item, double* out);

// The current item and the current tool from code.
void POPUP_SetCurOption(short paletteId, short item);
void POPUP_SetMenuItem(short paletteId, short item);
void POPUP_SetSubOption(short paletteId, short item, short sub);
void DeSelect(PopUpClass* palette);

// Clicks, double clicks, showing and hiding.
short POPUP_Select(short winId, short x, short y);
// (40, 8) switches the analysis display on (shaded modes only) and repaints
// the current view: 1 when the display is on; any other pair does nothing.
short POPUP_Select(short winId, short code);
short POPUP_ExecuteDblClick(long* palette);
void POPUP_DisplayTearAway();
void POPUP_Display(short id, short x, short y, short mode);
void POPUP_SnapToPosition(short winId, long* x, long* y, long width, long height);
short POPUP_TransposeItem1(PopUpClass* palette, short item, short* newItem);
short POPUP_TransposeItem2(PopUpClass* palette, short item, short* newItem);

// The window shared by every tear-away: 255 until first made.
extern short TearWinId;
// Destroys the tear-away window (clean-up); the next tear-away makes it anew.
void POPUP_ForgetTearAwayWindow();

// Drawing.
void DrawTearAway(short left, short right, short bottom, const RGB8& colour);
void POPUP_DrawButton(short left, short top, short right, short bottom, short style);
// flags: a qozBitField word of the button flags (0x0001 flat ... 0x4000 no lines).
void POPUP_DrawButtonEx(const qozRect& rect, uint32_t flags);
void POPUP_DrawButtonEx(short left, short top, short right, short bottom, uint32_t flags);
bool CreateSkinPicture(long pictId, long cacheKind, short skinKind, long state, int width, int height,
                       PopUpClass::EToolType tool);
void SKIN_InitialResetDB();
void SKIN_LoadNormalSkinToolbars();

// Start-up and shutdown of all palettes. POPUP_init runs the palette
// builders of the tool families in a fixed order (the order of registration
// decides which palette a lookup finds when two share an id); each family
// puts its builder, and the clean-up of what it keeps, into its row by name
// at start-up. A builder constructs its palettes, fills them, sets their ids
// and hierarchy and calls Create and SetName (a child after its parent).
using PaletteBuilder = void (*)();
// The families in the order they are built: the surface and solid palettes
// and the default pen ("SURF", "SOLID", "PEN", which the 2D tools palette's
// start-up runs first), then the tools' option palettes "ENTSEL", "LINE",
// "POINT", "CIRCLE", "ARC", "CONIC", "SPLINE", "CORNER", "OFFSET", "AUXVIEW"
// (editions with sheet tools), "ASSEMBLY" (editions with assemblies),
// "TRIM", "XFORM", "TEXT", "DIMEN", "POLY", "SYMBOL", "BLANK", "LIGHTUIO",
// "DCM", and last the view tools palette ("VIEWUIO", placed below the 2D
// tools palette). False for a name not in the list. AUXVIEW and ASSEMBLY are
// built in every edition until the edition descriptor answers its feature
// questions.
bool POPUP_SetBuilder(const char* family, PaletteBuilder build, PaletteBuilder cleanUp = nullptr);
// Every family without its builder, as before the start-up set them (a
// program run in the tests' process leaves none behind).
void POPUP_ForgetBuilders();
void POPUP_init();
void POPUP_CleanUp();

// Puts the palettes' functions into the hook slots of the lower folders that
// name them (start-up).
void PALETTE_InstallHooks();
