// The palette object and its registry: layout, items, the window, the
// hierarchy, lookup and hit testing, the current item set from code, and the
// start-up and clean-up of all palettes.
#include "commands/palette.h"

#include <cstring>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/log.h"
#include "commands/tooltip.h"
#include "display/window_hooks.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

PopUpClass* _poparray[kPaletteSlots] = {};

namespace {

// Size of the items of a text palette, which is always one column.
constexpr short kTextItemWidth = 130;
constexpr short kTextItemHeight = 16;
// The frame around the cells of picture palettes (2 pixels each side).
constexpr short kFrame = 4;

// The tool chosen before the last POPUP_SetMenuItem (one level).
short oldMenuId = 0;
short oldMenuItem = 0;

struct BuilderRow {
    const char* family;
    PaletteBuilder build;
    PaletteBuilder cleanUp;
};
BuilderRow gBuilders[] = {
    {"SURF", nullptr, nullptr},     {"SOLID", nullptr, nullptr},    {"PEN", nullptr, nullptr},
    {"ENTSEL", nullptr, nullptr},   {"LINE", nullptr, nullptr},     {"POINT", nullptr, nullptr},
    {"CIRCLE", nullptr, nullptr},   {"ARC", nullptr, nullptr},      {"CONIC", nullptr, nullptr},
    {"SPLINE", nullptr, nullptr},   {"CORNER", nullptr, nullptr},   {"OFFSET", nullptr, nullptr},
    {"AUXVIEW", nullptr, nullptr},  {"ASSEMBLY", nullptr, nullptr}, {"TRIM", nullptr, nullptr},
    {"XFORM", nullptr, nullptr},    {"TEXT", nullptr, nullptr},     {"DIMEN", nullptr, nullptr},
    {"POLY", nullptr, nullptr},     {"SYMBOL", nullptr, nullptr},   {"BLANK", nullptr, nullptr},
    {"LIGHTUIO", nullptr, nullptr}, {"DCM", nullptr, nullptr},      {"VIEWUIO", nullptr, nullptr},
};

void currentDrawingPort()
{
    if (globals != nullptr)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

} // namespace

// ---------------------------------------------------------------- construction

PopUpClass::PopUpClass(short winKind, EPopUpKind popKind, EToolType tool, short setsNewOption, short x, short y)
    : ToolType(tool), kind(popKind), WinKind(winKind), SetsNewOption(setsNewOption != 0), PosX(x), PosY(y)
{
}

PopUpClass::~PopUpClass()
{
    // A palette deleted while registered leaves no dangling slot, and its
    // window no owner pointing at freed memory.
    DestroyWindow();
    for (PopUpClass*& slot : _poparray)
        if (slot == this)
            slot = nullptr;
}

bool PopUpClass::checkItem(short i_id) const { return QOZ_CHECK(i_id >= 0 && i_id < GetNumItems()); }

void PopUpClass::SetGeometry1D(EMonoGeometry geometry, short i_bw, short i_bh)
{
    QOZ_ASSERT(i_bw > 0);
    QOZ_ASSERT(i_bh > 0);
    DeleteAllItems();
    if (geometry != OneColumn) {
        nc = -1;
        nr = 1;
    } else {
        nc = 1;
        nr = -1;
    }
    bw = i_bw;
    bh = i_bh;
}

void PopUpClass::SetGeometry2D(short i_nc, short i_nr, short i_bw, short i_bh)
{
    QOZ_ASSERT(i_nc > 0);
    QOZ_ASSERT(i_nr > 0);
    QOZ_ASSERT(i_bw > 0);
    QOZ_ASSERT(i_bh > 0);
    DeleteAllItems();
    nc = i_nc;
    nr = i_nr;
    bw = i_bw;
    bh = i_bh;
}

void PopUpClass::SetRightMargin(short margin)
{
    if (QOZ_CHECK(POPUP_CUSTOM == kind))
        RightMargin = margin;
}

void PopUpClass::SetBottomMargin(short margin)
{
    if (QOZ_CHECK(POPUP_CUSTOM == kind))
        BottomMargin = margin;
}

void PopUpClass::SetMenuID(short i_MenuId)
{
    if (!QOZ_CHECK(-1 != i_MenuId) || !QOZ_CHECK(-1 == ParentId))
        return;
    MenuId = i_MenuId;
}

void PopUpClass::SetMenuHierarchy(short i_parent_menu_id, short i_parent_item_id, short id)
{
    if (!QOZ_CHECK(-1 != i_parent_menu_id) || !QOZ_CHECK(i_parent_item_id >= 0) || !QOZ_CHECK(-1 == ParentId))
        return;
    PopUpClass* parent = nullptr;
    POPUP_GetPopup(i_parent_menu_id, &parent);
    if (!QOZ_CHECK(0 != parent) || !QOZ_CHECK(i_parent_item_id < parent->GetNumItems()) ||
        !QOZ_CHECK(-1 == parent->ChildId[i_parent_item_id]))
        return;
    ParentId = i_parent_menu_id;
    MenuId = id;
    parent->ChildId[i_parent_item_id] = id;
}

void PopUpClass::SetName(const char* name)
{
    NameStr = name != nullptr ? name : "";
    if (InternalNameStr.empty())
        InternalNameStr = NameStr;
}

void PopUpClass::SetTearAwayID(short i_item, short id)
{
    if (QOZ_CHECK(i_item < GetNumItems()) && i_item >= 0)
        TearAwayId[i_item] = id;
}

// ---------------------------------------------------------------- items

void PopUpClass::AddItemPict(short pictId, const char* itemStr, const char* helpStr, const char* internalStr)
{
    if (!QOZ_CHECK(kind != POPUP_STRS))
        return;
    DispStr.emplace_back();
    HelpStr.emplace_back(helpStr != nullptr ? helpStr : "");
    ItemStr.emplace_back(itemStr != nullptr ? itemStr : "");
    ItemStrInternal.emplace_back(internalStr != nullptr ? internalStr : "");
    PType.push_back(pictId);
    Value.push_back(0.0);
    TearAwayId.push_back(-1);
    ChildId.push_back(-1);
    ++numopt;
}

void PopUpClass::AddItemText(const char* dispStr, double value, const char* itemStr, const char* helpStr,
                             const char* internalStr)
{
    if (!QOZ_CHECK(kind == POPUP_STRS))
        return;
    DispStr.emplace_back(dispStr != nullptr ? dispStr : "");
    HelpStr.emplace_back(helpStr != nullptr ? helpStr : "");
    ItemStr.emplace_back(itemStr != nullptr ? itemStr : "");
    ItemStrInternal.emplace_back(internalStr != nullptr ? internalStr : "");
    PType.push_back(kNoPicture);
    Value.push_back(value);
    TearAwayId.push_back(-1);
    ChildId.push_back(-1);
    ++numopt;
}

void PopUpClass::AddItemDummy()
{
    if (!QOZ_CHECK(kind == POPUP_CUSTOM))
        return;
    DispStr.emplace_back();
    HelpStr.emplace_back();
    ItemStr.emplace_back();
    PType.push_back(kNoPicture);
    Value.push_back(0.0);
    TearAwayId.push_back(-1);
    ChildId.push_back(-1);
    ++numopt;
}

void PopUpClass::DeleteAllItems()
{
    DispStr.clear();
    HelpStr.clear();
    ItemStr.clear();
    ItemStrInternal.clear();
    PType.clear();
    Value.clear();
    TearAwayId.clear();
    ChildId.clear();
    CurSel = -1;
    numopt = 0;
}

const char* PopUpClass::GetDispStr(short i_id) const { return checkItem(i_id) ? DispStr[i_id].c_str() : ""; }
const char* PopUpClass::GetHelpStr(short i_id) const { return checkItem(i_id) ? HelpStr[i_id].c_str() : ""; }
const char* PopUpClass::GetItemStr(short i_id) const { return checkItem(i_id) ? ItemStr[i_id].c_str() : ""; }

const char* PopUpClass::GetItemStrInternal(short i_id) const
{
    if (!checkItem(i_id) || static_cast<size_t>(i_id) >= ItemStrInternal.size())
        return "";
    return ItemStrInternal[i_id].c_str();
}

short PopUpClass::GetPType(short i_id) const { return checkItem(i_id) ? PType[i_id] : kNoPicture; }
double* PopUpClass::GetValue(short i_id) { return checkItem(i_id) ? &Value[i_id] : nullptr; }
short PopUpClass::GetTearAwayID(short i_id) const { return checkItem(i_id) ? TearAwayId[i_id] : -1; }
short PopUpClass::GetChildID(short i_id) const { return checkItem(i_id) ? ChildId[i_id] : -1; }

// ---------------------------------------------------------------- geometry

short PopUpClass::GetNumCols() const
{
    if (nc != -1)
        return nc;
    return nr > 0 ? static_cast<short>((numopt + nr - 1) / nr) : 0;
}

short PopUpClass::GetNumRows() const
{
    if (nr != -1)
        return nr;
    return nc > 0 ? static_cast<short>((numopt + nc - 1) / nc) : 0;
}

short PopUpClass::GetWidth() const
{
    const short cells = static_cast<short>(GetNumCols() * bw);
    if (kind == POPUP_CUSTOM)
        return static_cast<short>(cells + LeftMargin + RightMargin);
    return kind == POPUP_STRS ? cells : static_cast<short>(cells + kFrame);
}

short PopUpClass::GetHeight() const
{
    const short cells = static_cast<short>(GetNumRows() * bh);
    if (kind == POPUP_CUSTOM)
        return static_cast<short>(cells + TopMargin + BottomMargin);
    return kind == POPUP_STRS ? cells : static_cast<short>(cells + kFrame);
}

void PopUpClass::splitItem(short item, bool downColumns, short& col, short& row) const
{
    const short cols = GetNumCols(), rows = GetNumRows();
    if (downColumns) {
        col = static_cast<short>(item / rows);
        row = static_cast<short>(item % rows);
    } else {
        row = static_cast<short>(item / cols);
        col = static_cast<short>(item % cols);
    }
}

short PopUpClass::numberCell(short col, short row, bool downColumns) const
{
    return downColumns ? static_cast<short>(col * GetNumRows() + row) : static_cast<short>(row * GetNumCols() + col);
}

void PopUpClass::GetItemPos(short i_item, short& x, short& y) const
{
    const short cols = GetNumCols(), rows = GetNumRows();
    if (!QOZ_CHECK(i_item < GetNumItems()) || !QOZ_CHECK(GetNumCols() > 0) || !QOZ_CHECK(GetNumRows() > 0) ||
        i_item < 0) {
        x = y = 0;
        return;
    }
    short col = 0, row = 0;
    splitItem(i_item, cols < rows, col, row);
    x = static_cast<short>(col * bw);
    y = static_cast<short>(row * bh);
    if (kind == POPUP_CUSTOM) {
        x = static_cast<short>(x + LeftMargin);
        y = static_cast<short>(y + TopMargin);
    }
}

void PopUpClass::GetItemHit(short x, short y, short& item) const
{
    if (kind == POPUP_CUSTOM) {
        x = static_cast<short>(x - LeftMargin);
        y = static_cast<short>(y - TopMargin);
    } else if (WinKind == kColumnPaletteKind) {
        y = static_cast<short>(y - 1);
    } else if (WinKind == kRowPaletteKind) {
        x = static_cast<short>(x - 1);
    }
    if (x > GetWidth() || y > GetHeight()) {
        item = CurSel;
        return;
    }
    const short cols = GetNumCols(), rows = GetNumRows();
    if (bw <= 0 || bh <= 0 || cols <= 0 || rows <= 0) {
        item = -1;
        return;
    }
    const short col = static_cast<short>(x / bw), row = static_cast<short>(y / bh);
    // A point in the frame or a margin right of or below the grid is no
    // item: counting on from it would name an item of the next row or
    // column.
    if (col >= cols || row >= rows) {
        item = -1;
        return;
    }
    const short hit = numberCell(col, row, cols < rows);
    item = hit >= numopt ? -1 : hit;
}

// ---------------------------------------------------------------- the window

short PopUpClass::Create(short curSel)
{
    if (kind == POPUP_STRS) {
        nc = 1;
        bw = kTextItemWidth;
        bh = kTextItemHeight;
        nr = numopt;
    }
    if (nr != -1 && nc != -1 && !QOZ_CHECK(nr * nc == numopt))
        return 0;
    // A full registry is found before any window is made: a window whose
    // palette no lookup can find would still reach it through its owner.
    short slot = -1;
    for (short i = 0; i < kPaletteSlots && slot < 0; ++i)
        if (_poparray[i] == nullptr)
            slot = i;
    if (slot < 0) {
        // The window layer's internal-error alert, as for its own full table.
        if (WINDOW_Hooks().alert != nullptr)
            WINDOW_Hooks().alert("Popup Array FULL!", "Internal Error");
        else
            SYS_AlertDialog(1, "Popup Array FULL!", "Internal Error");
        return 0;
    }
    short id = -1;
    if (WINDOW_Create(PosX, PosY, static_cast<short>(PosX + GetWidth()), static_cast<short>(PosY + GetHeight()),
                      WinKind, this, &id) == 0)
        return 0;
    WinId = id;
    CurSel = curSel;
    _poparray[slot] = this;
    return 1;
}

void PopUpClass::DestroyWindow()
{
    qozWindowClass* record = nullptr;
    WINDOW_IdToClass(WinId, &record);
    if (record != nullptr && record->Palette == this)
        WINDOW_Destroy(WinId);
    WinId = 0;
    for (PopUpClass*& slot : _poparray)
        if (slot == this) {
            slot = nullptr;
            break;
        }
}

void PopUpClass::Resize()
{
    DestroyWindow();
    Create(0);
    qozWindowClass* record = nullptr;
    WINDOW_IdToClass(WinId, &record);
    if (!QOZ_CHECK(0 != record))
        return;
    record->Grow();
    display(2, -1, -1);
}

void PopUpClass::ChangeSize()
{
    if (SizeCB != nullptr)
        SizeCB(this);
}

// ---------------------------------------------------------------- the current item

void PopUpClass::SetCurSel(short i_sel)
{
    if (QOZ_CHECK((i_sel >= 0) || (i_sel == -1)))
        CurSel = i_sel;
}

void PopUpClass::GetCurOption(short* opt, short* sub) const
{
    if (!QOZ_CHECK(opt))
        return;
    *opt = CurSel;
    if (sub != nullptr)
        *sub = SubOption;
}

void PopUpClass::SetCurOption(short item, short sub)
{
    DeSelect(nullptr);
    if (CurSel != -1)
        SelectDisplay(3, 0, CurSel);
    SubOption = sub;
    SetCurSel(item);
    if (CurSel != -1)
        SelectDisplay(3, 1, CurSel);
}

void POPUP_SetCurOption(short paletteId, short item)
{
    PopUpClass* palette = nullptr;
    if (POPUP_GetPopup(paletteId, &palette) == 0) {
        currentDrawingPort();
        return;
    }
    DeSelect(nullptr);
    palette->SelectDisplay(3, 0, palette->CurSel);
    palette->SetCurOption(item, 0);
    palette->SelectDisplay(3, 1, palette->CurSel);
}

void POPUP_SetMenuItem(short paletteId, short item)
{
    if (globals == nullptr)
        return;
    if (paletteId == 0 && item == 0) {
        globals->curMenuId = oldMenuId;
        globals->curMenuItem = oldMenuItem;
    } else {
        oldMenuId = globals->curMenuId;
        oldMenuItem = globals->curMenuItem;
        globals->curMenuId = paletteId;
        globals->curMenuItem = item;
    }
    NewOption = 1;
    PopUpClass* palette = nullptr;
    if (POPUP_GetPopup(globals->curMenuId, &palette) == 0) {
        currentDrawingPort();
        return;
    }
    DeSelect(nullptr);
    palette->SelectDisplay(3, 0, palette->CurSel);
    palette->SetCurOption(palette->CurSel, 0);
    palette->SelectDisplay(3, 1, palette->CurSel);
}

void POPUP_SetSubOption(short paletteId, short item, short sub)
{
    for (PopUpClass* palette : _poparray) {
        if (palette == nullptr || palette->MenuId != paletteId || item < 0 || item >= palette->numopt)
            continue;
        PopUpClass* child = nullptr;
        if (POPUP_GetPopup(palette->TearAwayId[item], &child) == 0)
            continue;
        child->SelectDisplay(3, 0, child->CurSel);
        child->SetCurSel(sub);
        child->SelectDisplay(3, 1, child->CurSel);
        return;
    }
}

void DeSelect(PopUpClass* palette)
{
    const bool all = palette == nullptr || palette->SetsNewOption;
    for (PopUpClass* p : _poparray) {
        if (p == nullptr || p->CurSel < 0 || (!all && p != palette))
            continue;
        if (p->Visible && p->Highlighted) {
            p->SelectDisplay(3, 0, p->CurSel);
            if (p->SelectCB != nullptr)
                p->SelectCB(p, 0);
        }
        p->Highlighted = false;
    }
}

// ---------------------------------------------------------------- lookup

short POPUP_GetPopup(short paletteId, PopUpClass** out)
{
    if (out == nullptr)
        return 0;
    for (PopUpClass* palette : _poparray)
        if (palette != nullptr && palette->MenuId == paletteId) {
            *out = palette;
            return 1;
        }
    *out = nullptr;
    return 0;
}

short POPUP_FindChildItem(short paletteId, short childId)
{
    for (PopUpClass* palette : _poparray) {
        if (palette == nullptr || palette->MenuId != paletteId)
            continue;
        for (short i = 0; i < palette->numopt; ++i) {
            const short t = palette->TearAwayId[i];
            if (t == childId || (t < 0 ? -t : t) == childId)
                return i;
        }
    }
    return -1;
}

void POPUP_GetSize(short paletteId, short* width, short* height)
{
    PopUpClass* palette = nullptr;
    if (POPUP_GetPopup(paletteId, &palette) == 0)
        return;
    if (width != nullptr)
        *width = palette->GetWidth();
    if (height != nullptr)
        *height = palette->GetHeight();
}

void POPUP_GetValue(short paletteId, short item, double* out)
{
    PopUpClass* palette = nullptr;
    if (POPUP_GetPopup(paletteId, &palette) == 0 || out == nullptr)
        return;
    if (const double* value = palette->GetValue(item))
        *out = *value;
}

// ---------------------------------------------------------------- start-up and clean-up

bool POPUP_SetBuilder(const char* family, PaletteBuilder build, PaletteBuilder cleanUp)
{
    if (family == nullptr)
        return false;
    for (BuilderRow& row : gBuilders)
        if (std::strcmp(row.family, family) == 0) {
            row.build = build;
            row.cleanUp = cleanUp;
            return true;
        }
    return false;
}

void POPUP_ForgetBuilders()
{
    for (BuilderRow& row : gBuilders)
        row.build = row.cleanUp = nullptr;
}

void POPUP_init()
{
    POPUP_CreateToolTipTimer();
    for (const BuilderRow& row : gBuilders)
        if (row.build != nullptr)
            row.build();
}

void POPUP_CleanUp()
{
    POPUP_DeleteToolTipTimer();
    for (PopUpClass*& slot : _poparray) {
        PopUpClass* palette = slot;
        slot = nullptr;
        delete palette;
    }
    for (const BuilderRow& row : gBuilders)
        if (row.cleanUp != nullptr)
            row.cleanUp();
    POPUP_ForgetTearAwayWindow();
    oldMenuId = oldMenuItem = 0;
}
