// The hot button: its rectangle and actions, record, undo, copies and
// drawing as a raised button with its label.
#include "annotation/hot_button.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/fileio.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "commands/palette.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"
#include "platform/fonts.h"
#include "platform/g2d.h"

namespace {

// Keeps everything a button shows and does in one plain data block, so copying, undo and the file
// record all move that block. Rect turns the centre point into window pixels, and both the click
// test in Action and the painting in drawButton start from it. Undo passes through one shared
// scratch button, whose block RestoreHotBtnData later puts back into the entity. Rect needs a
// current view and a defining point; without them a click does nothing and nothing is painted.
constexpr const char* kSource = "annotation/hot_button";
// ReadOther reads the fields by position and takes only this number, so a change to the fields or
// their order in WriteOther needs a new one.
constexpr short kButtonVersion = 1;
constexpr short kHalfHeight = 10, kPad = 10;

// Cuts a longer text to 31 characters plus the ending zero; null becomes an empty text.
void copyText(char* to, const char* from)
{
    std::snprintf(to, HOTBTN_TextSize, "%s", from != nullptr ? from : "");
}

// A fixed field read from a document always ends within its 32 bytes.
void readFixed(FileStream file, char kind, char* to)
{
    // Zeroed beforehand, so bytes the read does not fill are zero. A field with all 32 bytes in
    // use loses its last one to the terminator.
    char buffer[HOTBTN_TextSize + 1] = {};
    FILEIO_read_string(file, kind, buffer, HOTBTN_TextSize);
    buffer[HOTBTN_TextSize - 1] = 0;
    std::memcpy(to, buffer, HOTBTN_TextSize);
}

void writeFixed(FileStream file, char kind, const char* text)
{
    // All 32 bytes go to the file, and copyText sets them only up to the terminator; the zeroing
    // gives the rest a fixed value.
    char buffer[HOTBTN_TextSize] = {};
    copyText(buffer, text);
    FILEIO_write_string(file, kind, buffer, HOTBTN_TextSize);
}

// Made on first use and kept for the whole run. Each save overwrites the one before, so a pointer
// into it holds its data only until the next SaveHotBtnData.
HotButtonClass& scratch()
{
    static HotButtonClass* s = new HotButtonClass();
    return *s;
}

void saveButtonData(EntData* e)
{
    curves::SaveClassData(e, SaveHotBtnData(static_cast<HotButtonClass*>(e)), static_cast<long>(sizeof(HotButtonData)),
                          RestoreHotBtnData);
}

// The standard views of action 0x10 by the button's view number.
short viewCode(short view)
{
    // View 4 gives 9, for example; a number outside 1 to 4 gives 0, which Action takes as no view
    // change.
    switch (view) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    case 4: return 9;
    default: return 0;
    }
}

}  // namespace

TextData HOTBTN_Font()
{
    // Built anew on each call, so it follows gPromptFont. Rect measures and drawButton writes with
    // this same font, which keeps the button's width true to its label.
    TextData t;
    t.size = 10;
    t.font = gPromptFont;
    t.style = 0;
    return t;
}

HotButtonClass::HotButtonClass() { m_flags.SetType(ENT_HOT_BUTTON); }

HotButtonClass::HotButtonClass(const Pt3D* centre) : HotButtonClass()
{
    if (centre != nullptr) AssignPts(centre, 1);
    Regen();
}

void HotButtonClass::CopyData(const HotButtonClass* from)
{
    if (from != nullptr && from != this) CopyData(from->m_data);
}

// The block may come from an undo record, so both texts are ended again here; Rect and drawButton
// read the label up to its zero.
void HotButtonClass::CopyData(const HotButtonData& from)
{
    m_data = from;
    m_data.label[HOTBTN_TextSize - 1] = 0;
    m_data.layer[HOTBTN_TextSize - 1] = 0;
}

void HotButtonClass::SetLabel(const char* label) { copyText(m_data.label, label); }
void HotButtonClass::SetLayerName(const char* layer) { copyText(m_data.layer, layer); }

HotButtonData* SaveHotBtnData(HotButtonClass* button)
{
    if (button == nullptr) return nullptr;
    scratch().CopyData(button);
    return &scratch().Data();
}

// Type and exact size are checked before the cast and the copy; a refused block returns 0 and
// leaves the entity as it was. The bytes go through a local HotButtonData because the block is
// typed as long.
short RestoreHotBtnData(EntData* entity, long* block, long size)
{
    if (entity == nullptr || block == nullptr || entity->m_flags.type != ENT_HOT_BUTTON ||
        size != static_cast<long>(sizeof(HotButtonData)))
        return 0;
    HotButtonData data;
    std::memcpy(static_cast<void*>(&data), block, sizeof data);
    static_cast<HotButtonClass*>(entity)->CopyData(data);
    return 1;
}

short HotButtonClass::WriteOther(FileStream file, char kind, short)
{
    if (file == nullptr) return ENT_IO_FAILED;
    // Taken before the version is written and handed to FILEIO_SetDataSize after the last field,
    // so the two calls must enclose the whole body.
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kButtonVersion);
    writeFixed(file, kind, m_data.label);
    FILEIO_write_short(file, kind, m_data.width);
    // Where long has 64 bits, a set top bit is written as a negative number; the cast to uint32_t
    // in ReadOther gives the same 32 bits back.
    FILEIO_write_long(file, kind, static_cast<long>(static_cast<int32_t>(m_data.actions)));
    FILEIO_write_short(file, kind, m_data.view);
    writeFixed(file, kind, m_data.layer);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short HotButtonClass::ReadOther(FileStream file, char kind)
{
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        MSGLOG_AddErrorMsg("Hot button: damaged record size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    const short version = FILEIO_read_short(file, kind);
    // Checked before the version is compared, so a file that ends here counts as a failure and not
    // as another version.
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (version != kButtonVersion) return block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    // The fields are gathered here and reach m_data only after the checks below have accepted
    // them.
    HotButtonData read;
    readFixed(file, kind, read.label);
    read.width = FILEIO_read_short(file, kind);
    read.actions = static_cast<uint32_t>(FILEIO_read_long(file, kind));
    read.view = FILEIO_read_short(file, kind);
    readFixed(file, kind, read.layer);
    // Fields that run over the end of a sized block have eaten into what follows it. A block
    // without a size has no end to compare with.
    const bool past = block.sized && FILEIO_Tell(file) > block.End();
    if (ENT_ReadFellShort(file, kind) || past) {
        MSGLOG_AddErrorMsg("Hot button: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    m_data = read;
    return block.SkipToEnd(file) ? ENT_IO_DONE : ENT_IO_FAILED;
}

void HotButtonClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__, saveButtonData);
}

EntData* HotButtonClass::Copy(const Matrix4& m)
{
    auto* copy = new (std::nothrow) HotButtonClass();
    if (copy == nullptr) return nullptr;
    if (m_numDefPts > 0) {
        Pt3D p = GetPts(0) * m;
        copy->AssignPts(&p, 1);
        // Without room for its point the copy would have no place, so it is deleted and the caller
        // gets null.
        if (!copy->AllocatedPts()) {
            delete copy;
            return nullptr;
        }
    }
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->m_flags.selected = 0;
    // The data goes in before Regen, because Regen hands the entity to the snap hook, which should
    // meet the finished copy.
    copy->CopyData(this);
    copy->Regen();
    return copy;
}

short HotButtonClass::Regen()
{
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    return 1;
}

bool HotButtonClass::Rect(HotButtonRect* r, bool forDrawing) const
{
    if (curview == nullptr || m_numDefPts < 1 || r == nullptr) return false;
    short wx = 0, wy = 0;
    curview->ModToWin(GetPts(0), &wx, &wy);
    // A width of 40 gives a half width of 40 / 2 + 10 = 30, so a centre at window (100, 50) gives
    // left 70, right 130, top 40 and bottom 60.
    short w = m_data.width;
    if (w == 0) w = G2D_getstrwidth(HOTBTN_Font(), m_data.label);
    // If "HOT" measures 0, drawing takes 3 * 10 = 30 pixels. An empty label stays at 0 and leaves
    // just the padding, 20 pixels across.
    if (w == 0 && forDrawing) w = static_cast<short>(10 * std::strlen(m_data.label));
    const short h = static_cast<short>(w / 2 + kPad);
    *r = {static_cast<short>(wx - h), static_cast<short>(wy - kHalfHeight), static_cast<short>(wx + h),
          static_cast<short>(wy + kHalfHeight), wy};
    return true;
}

short HotButtonClass::Action(short x, short y)
{
    HotButtonRect r;
    if (!Rect(&r, false)) return 0;
    // The edges do not count: with left 70 and right 130, x hits from 71 to 129.
    if (!(r.left < x && x < r.right && r.top < y && y < r.bottom)) return 0;
    const uint32_t a = m_data.actions;
    // Only the layer actions need the layer list; the view and zoom bits below work without it.
    // Bits 0x09 step to the next layer and isolate nothing.
    if (layerlist != nullptr) {
        if (a & HOTBTN_NextLayer) {
            layerlist->IncrLayer(1);
        } else if (a & HOTBTN_PreviousLayer) {
            layerlist->DecrLayer(1);
        } else if (a & HOTBTN_IsolateLayer) {
            const uint16_t id = layerlist->FindByNameUser(m_data.layer, 1, 0xFFFF);
            // An unknown layer name isolates nothing, yet the click still counts as taken and
            // returns 1.
            if (id != LAYER_None) layerlist->IsolateLayer(id, 3);
        }
    }
    if (a & HOTBTN_ChangeView) {
        if (const short code = viewCode(m_data.view)) VIEW_Change(code);
    }
    if ((a & HOTBTN_ZoomExtents) && curview != nullptr) curview->Change(25);
    return 1;
}

void HotButtonClass::Draw(short mode)
{
    if ((globals != nullptr && globals->printing) || curview == nullptr) return;
    // A button is window pixels: it is drawn in the window's port also while
    // a repaint sends other drawing to the 3-D output.
    const int16_t repainting = globals != nullptr ? globals->isRepainting : 0;
    if (globals != nullptr) globals->isRepainting = 0;
    drawButton(mode);
    // drawButton may return early when there is no rectangle; with the painting in its own method,
    // the flag is put back on that path too.
    if (globals != nullptr) globals->isRepainting = repainting;
}

void HotButtonClass::drawButton(short mode)
{
    ENTU_SetColor(this, mode, nullptr);
    HotButtonRect r;
    if (!Rect(&r, true)) return;
    const TextData font = HOTBTN_Font();
    SYS_SetFont(font.font, font.size, font.style);
    if (mode == 0) {
        // Erased to the background.
        G2D_rect(1, r.left, r.top, r.right, r.bottom, 0);
    } else if (mode == 2 || mode == -2) {
        G2D_box(r.left, r.top, r.right, r.bottom);
    } else {
        POPUP_DrawButton(r.left, r.top, r.right, r.bottom, 0);
        // Set again after the button face is drawn, so that the label takes the entity's colour.
        ENTU_SetColor(this, mode, nullptr);
        // The label stands in the middle of the button, also when the
        // width field makes the button wider than the label; one that does
        // not fit starts 5 pixels in from the left.
        const short textWidth = G2D_getstrwidth(font, m_data.label);
        const short across = static_cast<short>(r.right - r.left);
        // With width 100 and a label of 30 pixels the button is 120 across, so the label starts
        // (120 - 30) / 2 = 45 in. With width 10 it is 30 across, 30 + 10 is not below 30, and the
        // label starts 5 in.
        const short left = textWidth > 0 && textWidth + 10 < across ? static_cast<short>(r.left + (across - textWidth) / 2)
                                                                     : static_cast<short>(r.left + 5);
        G2D_writes(left, static_cast<short>(r.centreY + 5), m_data.label);
    }
}

void HOTBTN_InstallKind()
{
    ENT_RegisterKind(ENT_HOT_BUTTON, []() -> EntData* { return new (std::nothrow) HotButtonClass(); });
}
