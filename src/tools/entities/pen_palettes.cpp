// The pen colour, fill colour and fill pattern palettes.
#include "tools/entities/pen_palettes.h"

#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/property_commands.h"
#include "platform/g2d.h"
#include "tools/entities/pen_commands.h"
#include "entities/curves/fill_polygons.h"
#include "ui/message_box.h"
#include "ui/system_dialogs.h"

// Set to 1 while pen_ColorCustomSelect handles a click and back to 0 at its end. A dialog or
// redraw that leads back into the handler in between gets 0 and changes nothing.
short PenColorIsBusy = 0;

// The function-local static is built on the first call, so callers need no start-up order.
PenPaletteHooks& PENPAL_Hooks()
{
    static PenPaletteHooks hooks;
    return hooks;
}

namespace {

constexpr unsigned kRenamePrompt = 947;
constexpr unsigned kStandardRedefine = 943, kRedefineTitle = 944, kStandardRename = 945, kRenameTitle = 946,
                   kNoCurrentColour = 5341, kNameTaken = 4997, kColourTaken = 4998;

void refuse(unsigned message, unsigned title, const std::string& tail = std::string())
{
    // Both texts are held in locals, so the pointers passed to the alert stay valid until it
    // returns.
    const std::string text = ISTR_Text(message) + tail;
    const std::string heading = ISTR_Text(title);
    constexpr short kNote = 1;
    if (PENPAL_Hooks().alert != nullptr) PENPAL_Hooks().alert(kNote, text.c_str(), heading.c_str());
    else SYS_AlertDialog(kNote, text.c_str(), heading.c_str());
}

// ": name(r,g,b)" of an entry, for the refusals that name it.
std::string entryText(long entry)
{
    // The caller must pass an entry that is in the table, as nothing is checked here. The %hd
    // formats match the casts to short, and snprintf cuts an overlong name to the buffer. An entry
    // "Sky" with 0, 128, 255 gives ": Sky(0,128,255)".
    const RGB_ENTRYtag& e = rgbTable->Entry(entry);
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, ": %s(%hd,%hd,%hd)", e.name, short(e.colour.red), short(e.colour.green),
                  short(e.colour.blue));
    return buffer;
}

// Accepts null, so callers use this one test both as their null check and to keep the fill pattern
// palette out.
bool isColourPalette(const PopUpClass* p)
{
    return p != nullptr && (p->MenuId == PENPAL_PenColourId || p->MenuId == PENPAL_FillColourId);
}

// The colour the palette stands for when no cell is current: the
// controlling colour of its kind.
RGB8 controllingColour(const PopUpClass* p)
{
    // `p` is dereferenced without a test, so callers check isColourPalette first.
    if (p->MenuId == PENPAL_FillColourId) {
        RGB8 fill;
        GetControllingFillData(&fill, nullptr, nullptr, nullptr);
        return fill;
    }
    EntData* first = FindFirstSelectedEnt();
    return first != nullptr ? first->m_flags.pen.GetRGB() : ENT_State().linePen.GetRGB();
}

// Applies a colour to the selection (through the property command) or,
// without one, to the current pen or fill, which is then kept.
void applyColour(const PopUpClass* p, const RGB8& colour)
{
    if (p->MenuId == PENPAL_PenColourId) {
        kxLineFont& pen = ENT_State().linePen;
        // The current pen carries the new colour while the property command runs, because the
        // command is passed no value. A positive result means entities took the colour, so the old
        // pen is put back and the default stays as it was. Otherwise the new colour stays in the
        // pen and is written to the preferences file.
        const kxLineFont kept = pen;
        pen.SetRGB(colour);
        if (ENTLIST_ChangeField(ENT_FIELD_COLOUR, nullptr) > 0) pen = kept;
        else PEN_WriteDefaultPen("PenColor");
    } else if (p->MenuId == PENPAL_FillColourId && globals != nullptr) {
        // Same exchange as for the pen: set the fill colour, run the command, and restore the old
        // one if entities were changed.
        const RGB8 kept = globals->FillColor();
        globals->FillColor(colour);
        if (ENTLIST_ChangeField(ENT_FIELD_FILL_COLOUR, nullptr) > 0) globals->FillColor(kept);
        else PEN_WriteDefaultFill("FillColor");
    }
    // Runs after the pen or fill has been restored or kept, so the menus are brought into line
    // with the final state.
    PEN_SelectionChange(0);
}

void addCells(PopUpClass* p)
{
    // The count comes from the current grid, so SetGeometry2D must have run before: a 16 by 16
    // grid gets 256 items.
    for (short i = 0; i < p->nc * p->nr; ++i) p->AddItemDummy();
}

} // namespace

void pen_UpdateCurColorStatus(PopUpClass* p, short cell, RGB8& colour)
{
    // `colour` goes in and out. A cell with a table entry overwrites it with the entry's colour,
    // while for cell -1 the caller's colour is drawn and named in hex.
    const long entry = PENPAL_EntryOfCell(p, cell);
    short ok = 0;
    if (entry >= 0) colour = rgbTable->IndexToRGB(entry, &ok);
    const std::string name = PENPAL_ColourName(entry, colour);
    const short w = p->GetWidth(), h = p->GetHeight();
    G2D_setRGBcolor(RGB8{0, 0, 0});
    // The band is measured up from the bottom edge. With a height of 180 the line is at 156 and
    // both boxes run from 158 to 178. pen_ColorCustomSelect tests clicks against the same offsets,
    // so change them together.
    G2D_line2d(0, static_cast<short>(h - 24), w, static_cast<short>(h - 24));
    G2D_setRGBcolor(colour);
    G2D_rect(2, 2, static_cast<short>(h - 22), 20, static_cast<short>(h - 2), 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_box(2, static_cast<short>(h - 22), 20, static_cast<short>(h - 2));
    G2D_setRGBcolor(RGB8{255, 255, 255});
    G2D_rect(2, 22, static_cast<short>(h - 22), static_cast<short>(w - 2), static_cast<short>(h - 2), 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_box(22, static_cast<short>(h - 22), static_cast<short>(w - 2), static_cast<short>(h - 2));
    // Clips the text to the name box, so that a long colour name can't run over its frame.
    G2D_WinClip(22, static_cast<short>(h - 22), static_cast<short>(w - 2), static_cast<short>(h - 2));
    G2D_writes(24, static_cast<short>(h - 6), name.c_str());
    G2D_WinClip(-1, -1, -1, -1);
}

void pen_ColorCustomDisplay(PopUpClass* p)
{
    if (p == nullptr || rgbTable == nullptr) return;
    G2D_setRGBcolor(RGB8{255, 255, 255});
    G2D_rect(2, 0, 0, p->GetWidth(), p->GetHeight(), 0);
    for (short cell = 0; cell < p->nc * p->nr; ++cell) {
        const long entry = PENPAL_EntryOfCell(p, cell);
        // A cell without a table entry stays white from the background fill.
        if (entry < 0) continue;
        short x = 0, y = 0, ok = 0;
        p->GetItemPos(cell, x, y);
        G2D_setRGBcolor(rgbTable->IndexToRGB(entry, &ok));
        G2D_rect(2, static_cast<short>(x + 1), static_cast<short>(y + 1), static_cast<short>(x + p->bw),
                 static_cast<short>(y + p->bh), 0);
    }
    RGB8 colour{0, 0, 0};
    if (isColourPalette(p)) colour = controllingColour(p);
    const long index = isColourPalette(p) ? rgbTable->RGBToIndex(colour, -1, 0) : -1;
    // A colour that is not in the table, or whose index lies beyond the grid, leaves no current
    // cell. In a 4 by 4 grid index 20 is not below 16, so CurSel becomes -1, no frame is drawn and
    // the band shows the colour as hex.
    p->CurSel = index >= 0 && index < p->nc * p->nr ? static_cast<short>(index) : -1;
    if (p->CurSel >= 0) {
        short x = 0, y = 0;
        p->GetItemPos(p->CurSel, x, y);
        G2D_pendrawmode(1, 1, 1);
        G2D_setRGBcolor(RGB8{0, 0, 0});
        G2D_box(x, y, static_cast<short>(x + p->bw), static_cast<short>(y + p->bh));
    }
    pen_UpdateCurColorStatus(p, p->CurSel, colour);
}

void pen_PatternCustomDisplay(PopUpClass* p)
{
    if (p == nullptr) return;
    G2D_pendrawmode(1, 1, 1);
    G2D_rect(1, 0, 0, p->GetWidth(), p->GetHeight(), 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    const short cells = static_cast<short>(p->nc * p->nr);
    // The cell number is the pattern number. The 5 by 8 grid has 40 cells, so patterns 1 to 38 are
    // drawn, and cells 0 and 39 stay blank.
    for (short k = 1; k <= cells - 2; ++k) {
        short x = 0, y = 0;
        p->GetItemPos(k, x, y);
        G2D_rect(4, static_cast<short>(x + 1), static_cast<short>(y + 1), static_cast<short>(x + p->bw - 1),
                 static_cast<short>(y + p->bh - 1), k);
    }
    unsigned char pattern = 0;
    GetControllingFillData(nullptr, &pattern, nullptr, nullptr);
    // Pattern 0 still gets its blank cell framed. A pattern number of 40 or more in a 40-cell grid
    // gives -1 and no frame.
    p->CurSel = pattern < cells ? pattern : -1;
    if (p->CurSel >= 0) {
        short x = 0, y = 0;
        p->GetItemPos(p->CurSel, x, y);
        G2D_setRGBcolor(RGB8{255, 0, 0});
        G2D_box(x, y, static_cast<short>(x + p->bw - 1), static_cast<short>(y + p->bh - 1));
    }
}

PopUpClass* pen_CreateColorPopup(short menuId, const char* name)
{
    auto* p = new PopUpClass(kColourPaletteKind, POPUP_CUSTOM, PopUpClass::OtherTools, 0, 200, 100);
    p->SetGeometry2D(16, 16, 9, 9);
    p->SetRightMargin(1);
    // Leaves room under the grid for the status band, which begins 24 above the bottom edge.
    p->SetBottomMargin(25);
    p->SetMenuID(menuId);
    // The palette class calls its exit callback when the palette is hidden:
    // closing the palette must not recolour the selection, so a choice is
    // applied by the click (the select callback) alone.
    p->SelectCB = [](PopUpClass* palette, short on) { pen_ColorCustomSelect(palette, on); };
    p->SizeCB = pen_ColorCustomSize;
    p->DisplayCB = pen_ColorCustomDisplay;
    // Must follow SetGeometry2D, which fixes how many cells there are.
    addCells(p);
    p->SetName(name);
    // A result of 0 means that the palette was not created: it is deleted here and the caller gets
    // null.
    if (p->Create(3) == 0) {
        delete p;
        return nullptr;
    }
    return p;
}

void PENPAL_Create()
{
    // Each palette is made only when its id is not found yet, so a second call adds no duplicates.
    PopUpClass* existing = nullptr;
    if (POPUP_GetPopup(PENPAL_PenColourId, &existing) == 0) pen_CreateColorPopup(PENPAL_PenColourId, "Pen Color");
    if (POPUP_GetPopup(PENPAL_FillColourId, &existing) == 0)
        pen_CreateColorPopup(PENPAL_FillColourId, "Fill Color");
    if (POPUP_GetPopup(PENPAL_FillPatternId, &existing) == 0) {
        auto* p = new PopUpClass(3, POPUP_CUSTOM, PopUpClass::OtherTools, 0, 200, 200);
        p->SetGeometry2D(5, 8, 20, 17);
        p->SetMenuID(PENPAL_FillPatternId);
        p->SelectCB = [](PopUpClass* palette, short on) { pen_PatternCustomSelect(palette, on); };
        p->DisplayCB = pen_PatternCustomDisplay;
        addCells(p);
        p->SetName("Patterns");
        if (p->Create(0) == 0) delete p;
    }
}

long PENPAL_EntryOfCell(const PopUpClass* p, short cell)
{
    // Returns -1 for a null palette, a missing table and a cell outside the grid. Callers can
    // therefore pass CurSel as it is, even when it is -1.
    if (p == nullptr || rgbTable == nullptr || cell < 0 || cell >= p->nc * p->nr) return -1;
    const short entry = p->TransposeItem1(cell);
    return entry >= 0 && entry < RGB_TableSize ? entry : -1;
}

std::string PENPAL_ColourName(long entry, const RGB8& colour)
{
    // `colour` is used only when there is no entry: 255, 128, 0 then reads "#FF8000".
    if (entry >= 0 && rgbTable != nullptr) return rgbTable->Entry(entry).name;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%2.2X%2.2X%2.2X", colour.red, colour.green, colour.blue);
    return buffer;
}

void PENPAL_RedrawShown(short setCells, const RGB8& penColour, const RGB8& fillColour)
{
    for (short id : {PENPAL_PenColourId, PENPAL_FillColourId, PENPAL_FillPatternId}) {
        PopUpClass* p = nullptr;
        if (POPUP_GetPopup(id, &p) == 0 || p == nullptr) continue;
        // CurSel is set on hidden palettes too, as only the redraw below depends on Visible.
        if (setCells != 0 && id != PENPAL_FillPatternId && rgbTable != nullptr) {
            const long index = rgbTable->RGBToIndex(id == PENPAL_PenColourId ? penColour : fillColour, -1, 0);
            if (index >= 0 && index < p->nc * p->nr) p->CurSel = static_cast<short>(index);
            else if (id == PENPAL_PenColourId) p->CurSel = -1;
        }
        if (p->Visible) p->display(2, -1, -1);
    }
}

void pen_ColorCustomExit(PopUpClass* p)
{
    if (!isColourPalette(p)) return;
    // With no current cell, or a cell without an entry, nothing is applied.
    const long entry = PENPAL_EntryOfCell(p, p->CurSel);
    if (entry < 0) return;
    short ok = 0;
    applyColour(p, rgbTable->IndexToRGB(entry, &ok));
}

short PENPAL_RenameColour(PopUpClass* p, const char* name)
{
    if (!isColourPalette(p) || name == nullptr || rgbTable == nullptr) return 0;
    const long entry = PENPAL_EntryOfCell(p, p->CurSel);
    if (entry < 0) {
        refuse(kNoCurrentColour, kRenameTitle);
        return 0;
    }
    if (entry <= PENPAL_LastStandardColour) {
        refuse(kStandardRename, kRenameTitle);
        return 0;
    }
    const long holder = rgbTable->NameToIndex(name, -1);
    // Giving a colour the name it already has changes nothing, raises no alert and leaves the file
    // unwritten.
    if (holder == entry) return 0;
    if (holder >= 0) {
        refuse(kNameTaken, kRenameTitle, entryText(holder));
        return 0;
    }
    short ok = 0;
    const RGB8 colour = rgbTable->IndexToRGB(entry, &ok);
    // SetRGB takes colour and name together, so the present colour is read first and passed back
    // unchanged.
    rgbTable->SetRGB(entry, colour, name);
    rgbTable->WriteTableToFile();
    return 1;
}

short PENPAL_RedefineColour(PopUpClass* p, const RGB8& picked)
{
    if (!isColourPalette(p) || rgbTable == nullptr) return 0;
    const long entry = PENPAL_EntryOfCell(p, p->CurSel);
    // Entries 0 to 16 are refused here, so 17 is the first that can be redefined.
    if (entry >= 0 && entry <= PENPAL_LastStandardColour) {
        refuse(kStandardRedefine, kRedefineTitle);
        return 0;
    }
    if (entry < 0) {
        // No entry to hold the colour: it is a choice, not a definition.
        if (!p->InTearAway) applyColour(p, picked);
        return 0;
    }
    const long holder = rgbTable->RGBToIndex(picked, -1, 0);
    if (holder == entry) return 0;
    if (holder >= 0) {
        refuse(kColourTaken, kRedefineTitle, entryText(holder));
        return 0;
    }
    // The name is copied to a local buffer first, so SetRGB is not handed text that belongs to the
    // entry it rewrites.
    char name[RGB_NameSize];
    std::snprintf(name, sizeof name, "%s", rgbTable->Entry(entry).name);
    rgbTable->SetRGB(entry, picked, name);
    rgbTable->WriteTableToFile();
    if (!p->InTearAway) pen_ColorCustomExit(p);
    return 1;
}

void ModifyColor(PopUpClass* p)
{
    if (!isColourPalette(p) || rgbTable == nullptr) return;
    const long entry = PENPAL_EntryOfCell(p, p->CurSel);
    // Tested before the picker opens, so the user is not asked for a colour that
    // PENPAL_RedefineColour would then refuse.
    if (entry >= 0 && entry <= PENPAL_LastStandardColour) {
        refuse(kStandardRedefine, kRedefineTitle);
        return;
    }
    short ok = 0;
    // The picker starts from the entry's colour or, without a current cell, from the controlling
    // colour.
    RGB8 colour = entry >= 0 ? rgbTable->IndexToRGB(entry, &ok) : controllingColour(p);
    short index = -1;
    if (G2D_PickColor(&index, &colour, 0, nullptr) != 0) PENPAL_RedefineColour(p, colour);
}

void pen_ColorCustomSize(PopUpClass* p)
{
    if (p == nullptr) return;
    const int cells = p->nc * p->nr;
    short n = 16, size = 9;
    // The present cell count selects the next grid: 16 leads to 8 by 8, 64 to 12 by 12, 144 to 16
    // by 16, and the last branch takes 256 back to 4 by 4.
    if (cells == 16) n = 8, size = 14;
    else if (cells == 64) n = 12, size = 12;
    else if (cells == 144) n = 16, size = 9;
    else n = 4, size = 19;
    // The old items go before the geometry changes, and addCells then fills the new grid.
    p->DeleteAllItems();
    p->SetGeometry2D(n, n, size, size);
    addCells(p);
    p->Resize();
    if (p->Visible) p->display(2, -1, -1);
}

short pen_ColorCustomSelect(PopUpClass* p, short on)
{
    if (!isColourPalette(p) || PenColorIsBusy != 0) return 0;
    PenColorIsBusy = 1;
    // The request is read and cleared at once, so it counts for one click only.
    const bool modifyRequest = p->SubOption != 0;
    p->SubOption = 0;
    if (on != 0) {
        const short h = p->GetHeight(), w = p->GetWidth();
        const short x = p->LastClickX, y = p->LastClickY;
        // With a height of 180 the band takes clicks from 159 to 177, and x then tells the swatch
        // from the name.
        const bool inBand = y > h - 22 && y < h - 2;
        if (modifyRequest || (inBand && x >= 3 && x <= 19)) {
            ModifyColor(p);
        } else if (inBand && x > 22 && x < w - 2) {
            const long entry = PENPAL_EntryOfCell(p, p->CurSel);
            if (entry < 0 || entry <= PENPAL_LastStandardColour) {
                // The empty name is never stored: for these cells PENPAL_RenameColour stops at its
                // own refusal, which is what shows the alert.
                PENPAL_RenameColour(p, "");
            } else {
                char name[256];
                std::snprintf(name, sizeof name, "%s", rgbTable->Entry(entry).name);
                if (SYS_LabelDialog(ISTR_Text(kRenamePrompt).c_str(), name, 255) != 0) PENPAL_RenameColour(p, name);
            }
        } else if (!p->InTearAway) {
            pen_ColorCustomExit(p);
        }
        // Redrawn after every handled click, since the controlling colour or the table may have
        // changed.
        if (p->Visible) p->display(2, -1, -1);
    }
    PenColorIsBusy = 0;
    return 1;
}

void pen_PatternCustomSelect(PopUpClass* p, short on)
{
    // While InTearAway is set, the click applies nothing.
    if (p == nullptr || on == 0 || p->InTearAway) return;
    pen_PatternCustomExit(p);
    if (p->Visible) p->display(2, -1, -1);
}

void pen_PatternCustomExit(PopUpClass* p)
{
    if (p == nullptr || p->CurSel < 0) return;
    // Works like applyColour: the chosen pattern is made current for the property command, then
    // put back if entities took it, else kept and written as the default.
    const unsigned char kept = PEN_CurPattern();
    POLY_SetFillPattern(static_cast<unsigned char>(p->CurSel));
    if (ENTLIST_ChangeField(ENT_FIELD_FILL_PATTERN, nullptr) > 0) POLY_SetFillPattern(kept);
    else PEN_WriteDefaultFill("FillPattern");
    PEN_SelectionChange(0);
}
