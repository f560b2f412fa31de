// The symbol tools and palette, the Option-key manager, the preview, the
// selection made into a definition, and hot buttons from typed coordinates.
#include "tools/annotation/symbol_tools.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "annotation/hot_button.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "display/drawing_windows.h"
#include "display/gl_drawing.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "tools/annotation/symbol_manager.h"
#include "tools/entities/clipboard.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"

// Symbol work here runs from the palette through placement to the undo list: SYMBOL_uio reads the
// chosen palette item and keeps asking Symbol_CreateUIO for one placement at a time until
// NewOption is set. While points are being picked, SymbolManagerOptions is hooked to the Option
// key and can open the modal manager, which also ends that placement. Placement, preview and
// manager meet in the library's current symbol, read through SYMBOL_GetCurPtr, so each looks it up
// afresh instead of keeping a pointer. Changes to the document are bracketed by InitList and
// CloseList so that each is one undoable command. SYMBOL_MakeFromSelection borrows the symbol edit
// state, the layers and the undo hooks for its work and puts them back before the manager opens.
PopUpClass* pPopupSymbols = nullptr;

namespace {

constexpr short kOnePointPicture = 158, kTwoPointPicture = 159;
constexpr unsigned kOnePointText = 701, kOnePointHelp = 702, kTwoPointText = 703, kTwoPointHelp = 704;
constexpr unsigned kUndoMoveButton = 919, kUndoNewButton = 920;
constexpr unsigned kXYZLabels[3] = {134, 135, 136};
constexpr unsigned kUndoRename = 6446;
constexpr unsigned kUndoAddToSymbols = 6554;
constexpr short kStandardView3 = 3;

std::string text(unsigned id) { return ISTR_Text(id); }

void alert(unsigned message)
{
    SYS_AlertDialog(1, text(message).c_str(), text(SYMBOL_StrTitle).c_str());
}

// Has the shape LINK_ForEachParent calls back with, so the name travels as a void pointer. The
// undo record is taken before the name is replaced, and an entity that is no symbol is passed
// over.
short renameCB(EntData* instance, void* name)
{
    if (SymbolClass* s = SYMBOL_Cast(instance)) {
        s->Undo(UNDO_MISC_DATA, 0);
        s->SetSymbolName(static_cast<const char*>(name));
    }
    return 1;
}

void drawBox(short mode, short l, short t, short r, short b) { G2D_rect(mode, l, t, r, b, 0); }

}  // namespace

// The palette goes 15 pixels below the tools palette: with that one at y 40 and 300 high, y
// becomes 355. Without a tools palette it falls back to 100, 100.
void SYMBOL_MenuCreate()
{
    short x = 100, y = 100;
    PopUpClass* tools = nullptr;
    if (POPUP_GetPopup(kToolsPaletteId, &tools) != 0 && tools != nullptr) {
        x = tools->X();
        y = static_cast<short>(tools->Y() + tools->GetHeight() + 15);
    }
    auto* palette = new (std::nothrow) PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, x, y);
    if (palette == nullptr) return;
    palette->SetGeometry1D(PopUpClass::OneColumn, 30, 24);
    palette->SetMenuID(SYMBOL_PaletteId);
    palette->AddItemPict(kOnePointPicture, text(kOnePointText).c_str(), text(kOnePointHelp).c_str(), "Symbol 1 Pt");
    palette->AddItemPict(kTwoPointPicture, text(kTwoPointText).c_str(), text(kTwoPointHelp).c_str(), "Symbol 2 Pt");
    // A palette that fails to create leaves pPopupSymbols null, which the other functions test
    // before using it.
    if (palette->Create(0) == 0) {
        delete palette;
        pPopupSymbols = nullptr;
        return;
    }
    pPopupSymbols = palette;
    palette->SetName(text(SYMBOL_StrPaletteName).c_str());
    palette->InternalNameStr = "Symbols:";
    if (globals != nullptr) {
        // The slot number counts from one and the array from zero, so slot 7 is stored at index 6.
        globals->inputWinSysId[SYMBOL_InputSlot - 1] = palette->WinId;
        globals->ShowInputWin(SYMBOL_InputSlot, 0);
    }
    // The palette starts hidden: Window item 7 shows it.
    POPUP_Display(palette->WinId, -1, -1, 4);
}

namespace {

// The frame of a window id on the screen, empty for none.
host::Rect frameOf(short id)
{
    if (id < 0 || id >= kMaxWindowIds || windowptr[id] == nullptr) return host::Rect{};
    return windowptr[id]->frameRect();
}

// The comparisons are strict, so frames that merely share an edge do not overlap. The search in
// SYMBOL_PlacePalette depends on this: it moves the palette's top exactly onto a blocker's bottom,
// and that blocker must then no longer count.
bool overlaps(const host::Rect& a, const host::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void SYMBOL_PlacePalette()
{
    if (pPopupSymbols == nullptr) return;
    const host::Rect own = frameOf(pPopupSymbols->WinId);
    // An empty frame means the palette has no window to measure, and there is nothing to place.
    if (own.right <= own.left || own.bottom <= own.top) return;
    std::vector<host::Rect> taken;
    // Only visible windows of other palettes count as obstacles; windows without a palette may be
    // covered.
    for (short i = 0; i < gWinCount; ++i) {
        const qozWindowClass* w = gWindows[i];
        if (w == nullptr || w->Palette == nullptr || w->Palette == pPopupSymbols || w->WindowId < 0) continue;
        const WindowRef ref = w->WindowId < kMaxWindowIds ? windowptr[w->WindowId] : nullptr;
        if (ref != nullptr && ref->visible()) taken.push_back(ref->frameRect());
    }
    // From its own place down its column, past each palette it would cover;
    // off the bottom of the screen, the next column starts right of the
    // palettes met in this one.
    const host::Rect screen = platform::screen().windows().desktop();
    const int width = own.right - own.left, height = own.bottom - own.top;
    int left = own.left, top = own.top, columnRight = own.right;
    // The search gives up, leaving the palette unmoved, when a column would pass the right edge of
    // the screen or the tries run out.
    for (int tries = 0; tries < 4 * kMaxWindowRecords && left + width <= screen.right; ++tries) {
        const host::Rect here{left, top, left + width, top + height};
        const auto blocker = std::find_if(taken.begin(), taken.end(), [&](const host::Rect& r) { return overlaps(here, r); });
        if (blocker == taken.end()) {
            // The window moves by the frame's shift: its content keeps its
            // place in the frame (the palette's remembered place need not be
            // where its window lies, as after the factory layout).
            if (left != own.left || top != own.top) {
                const host::Rect content = windowptr[pPopupSymbols->WinId]->contentRect();
                const short x = short(content.left + left - own.left), y = short(content.top + top - own.top);
                SYS_movewindow(pPopupSymbols->WinId, x, y, 0);
                pPopupSymbols->SetPosition(x, y);
            }
            return;
        }
        columnRight = std::max(columnRight, blocker->right);
        top = blocker->bottom;
        // Example: a frame 60 wide and 400 high starts at left 100, top 300 on a screen ending at
        // 1000. A blocker with right 170 and bottom 650 would put its bottom at 1050, so the
        // search restarts at left 170, top 300, with columnRight 230.
        if (top + height > screen.bottom) {
            left = columnRight;
            top = own.top;
            columnRight = left + width;
        }
    }
}

// The three manager options run once and return. Any other value enters the placement loop, where
// the palette decides the item; without a palette, item stays 0 and means one-point placement.
void SYMBOL_uio(short option)
{
    switch (option) {
    case SYMBOL_OptionNew: SYMBOL_BeginNewEdit(); return;
    case SYMBOL_OptionEdit: SYMBOL_BeginCurrentEdit(); return;
    case SYMBOL_OptionDelete:
        SYMBOL_DeleteCurrent();
        return;
    default: break;
    }
    while (NewOption == 0) {
        short item = 0;
        if (pPopupSymbols != nullptr) pPopupSymbols->GetCurOption(&item, nullptr);
        if (item == SYMBOL_ItemOnePoint) Symbol_CreateUIO(1);
        else if (item == SYMBOL_ItemTwoPoints) Symbol_CreateUIO(2);
        else EVT_NotImplementedYet();
        // A new choice on this palette goes on with its item.
        if (pPopupSymbols != nullptr) pPopupSymbols->CheckNewOption();
    }
}

void Symbol_CreateUIO(short points)
{
    const bool editing = SYMBOL_Editing();
    std::string instruction = text(editing ? SYMBOL_StrEditPrompt : points == 1 ? SYMBOL_StrOnePoint : SYMBOL_StrTwoPoints);
    // During an in-place edit the last definition in the list is made current before the prompt
    // names it.
    if (editing) SYMBOL_SetCurSelect(static_cast<short>(SYMBOL_CountNames() - 1));
    SymbolClass* def = nullptr;
    if (SYMBOL_GetCurPtr(&def)) instruction += std::string(" ( ") + def->SymbolName() + " ) ";
    instruction += text(SYMBOL_StrOptionKey);
    PROMPT_Message(1, 0, instruction.c_str());

    // The hook is set only while points are being fetched and cleared straight after, so the
    // Option key opens the manager at no other moment of the placement.
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(SymbolManagerOptions);
    Pt3D pts[3];
    long count = points;
    short button = 0;
    EVT_GetModelPts(&count, pts, 3, 1, &button, 0, nullptr);
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    // SymbolManagerOptions sets NewOption to 1, so points picked before the manager opened are
    // dropped here and no instance is made from them.
    if (NewOption != 0) return;
    // The choice may have changed while the manager was open.
    def = nullptr;
    SYMBOL_GetCurPtr(&def);
    // Placing the definition that is being edited would make it a member of itself.
    if (editing && def != nullptr && def == SYMBOL_EditState().edited) {
        alert(SYMBOL_StrOwnDefinition);
        return;
    }
    if (def == nullptr) {
        alert(SYMBOL_StrNoCurrent);
        return;
    }
    // Point input that ended early, for example one point of two, leaves the document untouched.
    if (count < points) return;
    SymbolClass* instance = SYMBOL_CreateInstance(def, points, pts, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
    if (instance == nullptr) return;
    if (thelist != nullptr) thelist->Insert(instance);
    instance->Regen();
    instance->Draw(1);
    if (undo != nullptr) undo->InitList(text(SYMBOL_StrUndoPlace).c_str(), 1);
    // Undoing a placement means removing the instance, so it is recorded as a removal after it has
    // been inserted.
    instance->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
}

// Acts only for state 0 with the Option key's state at -1; otherwise it returns 1 and changes
// nothing. During an in-place edit the manager stays closed, but NewOption is still set and the
// placement ends.
short SymbolManagerOptions(short state)
{
    if (state != 0 || globals == nullptr || globals->keyState[GlobalClass::optionKeyState] != -1) return 1;
    // Unhooked while the modal manager runs, so that the Option key cannot start a second one from
    // inside it.
    globals->SetExecuteWhenOptionHit(nullptr);
    PROMPT_Message(4, 0, text(SYMBOL_StrManagerInfo).c_str());
    if (!SYMBOL_Editing()) SYMBOL_RunManager();
    globals->SetExecuteWhenOptionHit(SymbolManagerOptions);
    PROMPT_Message(5, 0, "");
    NewOption = 1;
    return 0;
}

void SYMBOL_DrawPreview(short left, short top, short right, short bottom, short noFrame)
{
    G2D_setRGBcolor(PREFS_Background());
    drawBox(2, static_cast<short>(left - 10), static_cast<short>(top - 10), static_cast<short>(right + 10),
            static_cast<short>(bottom + 10));
    if (noFrame == 0) {
        drawBox(2, left, top, right, bottom);
        G2D_setRGBcolor(PREFS_Foreground());
        drawBox(5, static_cast<short>(left - 10), static_cast<short>(top - 10), static_cast<short>(right + 10),
                static_cast<short>(bottom + 10));
    }
    G2D_setRGBcolor(RGB8{128, 128, 128});
    drawBox(5, left, top, right, bottom);
    SymbolClass* def = nullptr;
    if (SYMBOL_GetCurPtr(&def) && def != nullptr && curview != nullptr) {
        // Extents are computed only when the definition has none yet.
        if (def->Extents() == nullptr) def->CalcExtents(17);
        const EntExtents* e = def->Extents();
        // A box whose minimum lies beyond its maximum holds nothing to fit, so just the empty
        // frame is shown.
        if (e != nullptr && e->modelMin.x <= e->modelMax.x) {
            // The current view is borrowed for the preview. Its data and subtype are saved here
            // and must be restored after the draw, or the drawing window would keep the preview's
            // limits.
            const ViewData saved = curview->data;
            const unsigned char savedKind = curview->m_flags.subType;
            curview->MakeView(kStandardView3, 0);
            Pt3D c[2] = {e->modelMin, e->modelMax};
            curview->ModToView(2, c);
            // Turning the corners into view coordinates can swap which one is smaller on an axis,
            // so the minimum and maximum are taken again per axis.
            Pt3D lo(std::min(c[0].x, c[1].x), std::min(c[0].y, c[1].y), std::min(c[0].z, c[1].z));
            Pt3D hi(std::max(c[0].x, c[1].x), std::max(c[0].y, c[1].y), std::max(c[0].z, c[1].z));
            // A point-sized box (a definition without members) still frames
            // its origin marker.
            const Pt3D pad(hi.x - lo.x > 0 ? 0 : 1, hi.y - lo.y > 0 ? 0 : 1, hi.z - lo.z > 0 ? 0 : 1);
            lo = lo - pad, hi = hi + pad;
            // Pushes each side out by a fifth of the size: a range of 0 to 10 becomes -2 to 12. A
            // flat range at 5 is first padded to 4 to 6 and then becomes 3.6 to 6.4, so the view
            // limits never have zero width.
            const auto widen = [](const Pt3D& from, const Pt3D& to) {
                return Pt3D(from.x + 1.2 * (to.x - from.x), from.y + 1.2 * (to.y - from.y), from.z + 1.2 * (to.z - from.z));
            };
            const Pt3D l2 = widen(hi, lo), h2 = widen(lo, hi);
            Cor1 = l2, Cor2 = h2;
            curview->SetWinLimits(left, top, right, bottom);
            curview->SetViewLimits(l2.x, l2.y, l2.z, h2.x, h2.y, h2.z, 0);
            gDrawParentOrigin = false;
            def->Draw(1);
            gDrawParentOrigin = true;
            curview->data = saved;
            curview->m_flags.subType = savedKind;
        }
    }
    SYS_SetFont(0, 12, 0);
}

// The definition and its instances each hold the name, so both are changed within one undo list.
// The cast only fits the callback's signature; renameCB reads the name as const. A null name is
// ignored, an empty one is passed on.
void SYMBOL_Rename(SymbolClass* definition, const char* name)
{
    if (definition == nullptr || name == nullptr) return;
    if (undo != nullptr) undo->InitList(text(kUndoRename).c_str(), 1);
    renameCB(definition, const_cast<char*>(name));
    LINK_ForEachParent(definition->Links(), LINK_INSTANCE, renameCB, const_cast<char*>(name));
    if (undo != nullptr) undo->CloseList();
}

// Refuses to start while another definition is being edited, because it uses the same edit state.
// The order matters: the edit state and layers are set up, the copies pasted and linked, and only
// then is everything restored.
bool SYMBOL_MakeFromSelection()
{
    SymbolEditState& s = SYMBOL_EditState();
    if (s.edited != nullptr) return false;
    SymbolClass* def = nullptr;
    if (!SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), nullptr)) return false;
    // The definition and the pasted copies are one command: the paste's own
    // command would take the members back and leave an empty definition.
    if (undo != nullptr) undo->InitList(text(kUndoAddToSymbols).c_str(), 1);
    def->Undo(UNDO_REMOVE, 0);
    s.edited = def;
    const uint16_t con = SYMBOL_ConLayer();
    def->ChangeLayer(con, nullptr);
    // The visible layers are remembered here because the list is needed to show them again at the
    // end.
    std::vector<uint16_t> visible;
    SaveLayerMgr(visible);
    const uint16_t work = s.workLayer;
    SYS_PushMatrix();
    ENTLIST_Copy(0);
    // With con as the work layer, the pasted copies are expected on it; the linking loop below
    // recognises members by that layer alone.
    if (layerlist != nullptr && con != LAYER_None) {
        layerlist->SetWork(con);
        layerlist->SetAllVisible(0, LAYER_AnyType, 1, LAYER_None);
        layerlist->SetVisible(SYMBOL_DisLayer(), short(1));
        layerlist->SetVisible(con, short(1));
    }
    const unsigned filter =
        SYMBOL_Hooks().setDisplayTypeFilter != nullptr ? SYMBOL_Hooks().setDisplayTypeFilter(0, 1) : 0;
    {
        // The hooks are shared by other code, so they are null only around the paste and are put
        // back immediately.
        EntHooks& hooks = ENT_Hooks();
        const auto open = hooks.undoInitList;
        const auto close = hooks.undoCloseList;
        hooks.undoInitList = nullptr;
        hooks.undoCloseList = nullptr;
        ENTLIST_Paste(1);
        hooks.undoInitList = open;
        hooks.undoCloseList = close;
    }
    if (undo != nullptr) undo->CloseList();
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            // The definition was itself moved to this layer, so it must be excluded or it would be
            // linked as its own member. Deleted entities are skipped too.
            if (e != nullptr && e != def && e->m_flags.deleted == 0 && e->m_flags.layerId == con)
                LINK_AddPCLink(e, def, LINK_SYMBOL, 0, 3);
        }
    // Computed after the linking, when the members that make up the box are attached.
    def->CalcExtents(17);
    EditOneSymbol(0);
    // The layers as they were, on every path.
    if (layerlist != nullptr) {
        layerlist->SetWork(work);
        layerlist->SetAllVisible(0, LAYER_AnyType, 1, LAYER_None);
        for (uint16_t id : visible) layerlist->SetVisible(id, short(1));
    }
    s.edited = nullptr;
    if (SYMBOL_Hooks().setDisplayTypeFilter != nullptr) SYMBOL_Hooks().setDisplayTypeFilter(filter, 1);
    SYS_PopMatrix();
    SYMBOL_ForgetDefinitions();
    // The new definition is taken as the last name: with five names, index 4 becomes current, and
    // the manager opens on it.
    SYMBOL_SetCurSelect(static_cast<short>(SYMBOL_CountNames() - 1));
    // A pending NewOption is cleared while the manager runs and raised again afterwards, so the
    // choice that was waiting is not lost. If none was pending, whatever the manager leaves
    // stands.
    const short wasNew = NewOption;
    NewOption = 0;
    SYMBOL_RunManager();
    if (wasNew != 0) NewOption = 1;
    return true;
}

// Moves the hot button being modified or, when there is none, creates one at the typed
// coordinates. Live calls are ignored, so nothing changes while typing is still going on.
void HOTBTN_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char, short live)
{
    if (live != 0 || fields == nullptr) return;
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (std::sscanf(fields[i], "%lf", &v[i]) != 1) v[i] = 0;
    EntData* target = QBAR_ModifyEnt(1);
    HotButtonClass* button = nullptr;
    if (target != nullptr && target->m_flags.type == ENT_HOT_BUTTON) {
        button = static_cast<HotButtonClass*>(target);
        // The button is redrawn at its old place and recorded for undo before AssignPts changes
        // its points; afterwards the old position would be gone.
        button->DrawAllWindows(4);
        if (undo != nullptr) undo->InitList(text(kUndoMoveButton).c_str(), 1);
        button->Undo(UNDO_MISC_DATA, 0);
    } else {
        button = new (std::nothrow) HotButtonClass();
        if (button == nullptr) return;
        if (thelist != nullptr) thelist->Insert(button);
        if (undo != nullptr) undo->InitList(text(kUndoNewButton).c_str(), 1);
        button->Undo(UNDO_REMOVE, 0);
    }
    if (undo != nullptr) undo->CloseList();
    const Pt3D at(v[0], v[1], v[2]);
    button->AssignPts(&at, 1);
    button->Regen();
    button->DrawAllWindows(1);
    char labels[3][255];
    for (int i = 0; i < 3; ++i) std::snprintf(labels[i], 255, "%s", text(kXYZLabels[i]).c_str());
    // The fields are loaded again from the parsed values, so they show what was used, including a
    // 0 for unreadable text.
    QBAR_Load(3, labels, v, types);
}
