// The model on the 3-D road of a repaint: the passes over the entity list
// inside an open 3-D pass (opaque, then the transparent selected and
// unselected entities), the curves drawn again over shaded faces when
// curves are not depth-tested, and what is left for window coordinates
// (TrueType texts, symbols, filled polygons, dimensions of outline fonts)
// drawn over the shaded model afterwards.
#include "base/globals.h"
#include "base/prefs.h"
#include "display/gl_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/construction_plane.h"
#include "entities/core/construction_plane_grid.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"

namespace {

// The point kinds drawn in window coordinates.
constexpr unsigned char kScreenPointA = 50;
constexpr unsigned char kScreenPointB = 51;
// The symbol type of old documents, drawn like symbols.
constexpr int kOldSymbolType = 6;

enum Road : short { kIn3D = 0, kOverlay = 1, kBoth = 2 };

bool onVisibleLayer(const EntData* e) { return layerlist == nullptr || layerlist->IsVisible(e->LayerId()); }

bool useTransparency() { return RenderOptions != nullptr && RenderOptions->useTransparency; }

// Where a flat entity is drawn on the 3-D road. Classes above this folder
// answer for themselves; the rest is decided by the type.
short roadOf(EntData* e)
{
    const FlagData& f = e->m_flags;
    switch (static_cast<int>(f.type)) {
    case ENT_SYMBOL:
    case kOldSymbolType:
        return kOverlay;
    case ENT_POINT:
        return static_cast<short>(f.subType == kScreenPointA || f.subType == kScreenPointB ? kOverlay : kIn3D);
    case ENT_TEXT:
    case ENT_POLYGON:
    case ENT_PICTURE:
    case ENT_DIMENSION:
        return RND_Hooks().overlayRoad != nullptr ? RND_Hooks().overlayRoad(e) : static_cast<short>(kIn3D);
    default:
        return kIn3D;
    }
}

void drawEntity(EntData* e)
{
    const ShadedDisplayHooks& h = RND_Hooks();
    if (e->m_flags.selected && e->m_flags.IsType(ENT_SOLID) && h.drawWithHistory != nullptr && h.drawWithHistory(e))
        return;
    e->Draw(1);
}

bool skipped(const EntData* e)
{
    const FlagData& f = e->m_flags;
    if (f.deleted || f.ownerKind != 0) return true;
    if ((!f.shown || !onVisibleLayer(e)) && !(f.selected && f.IsType(ENT_SOLID))) return true;
    return f.owningViewId != 0;
}

} // namespace

short RepaintList(short selectedOnly, short unselectedOnly, short* sawDrawingView, short* sawSelected, short mode,
                  short transparentPass, EntListClass* list)
{
    if (list == nullptr) list = thelist;
    if (list == nullptr) return 0;
    short left = 0;
    const bool transparency = useTransparency();
    for (EntListElement* el = list->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || skipped(e)) continue;
        FlagData& f = e->m_flags;
        if (f.selected && sawSelected != nullptr) *sawSelected = 1;
        f.displayed = 1;
        if (selectedOnly && !f.selected) continue;
        if (unselectedOnly && f.selected) continue;

        if (f.IsType(ENT_DRAWING_VIEW)) {
            if (sawDrawingView != nullptr) *sawDrawingView = 1;
            continue;
        }
        if (f.IsType(ENT_LINE)) {
            e->Draw(1);
            continue;
        }
        const bool flat = f.IsType(ENT_TEXT) || f.IsType(ENT_POLYGON) || f.IsType(ENT_POINT) || f.IsType(ENT_SYMBOL) ||
                          static_cast<int>(f.type) == kOldSymbolType || f.IsType(ENT_PICTURE) || f.IsType(ENT_DIMENSION);
        if (flat) {
            const short road = roadOf(e);
            if (road != kOverlay) {
                if (f.IsType(ENT_PICTURE)) {
                    // A picture placed in the model is drawn among the
                    // model, lifted a little towards the eye.
                    SYS_PushMatrix();
                    if (RND_Hooks().setWireDepth != nullptr) RND_Hooks().setWireDepth(2, RND_RepaintMode());
                    if (!selectedOnly && !unselectedOnly && !transparentPass) e->Draw(1);
                    SYS_PopMatrix();
                } else {
                    e->Draw(1);
                }
            }
            if (road != kIn3D) left = 1;
            continue;
        }
        if ((mode == 7 || mode == 8) && (f.IsType(ENT_SOLID) || f.IsType(ENT_FREEFORM_SURFACE) || f.IsType(ENT_MESH))) {
            drawEntity(e);
            continue;
        }
        GROUP_Transparent = transparentPass;
        const unsigned char savedTransparent = e->m_transparent;
        bool asSelected = false;
        if (transparency && f.selected && e->ClassType() != static_cast<EntType>(1) &&
            SYS_GetSelectTransparencyFactor() < 255) {
            e->m_transparent = 1;
            GROUP_Transparent = 1;
            SYS_UseSelectTransparencyFactor();
            asSelected = true;
        }
        const bool draw = !transparency || ((e->m_transparent != 0) == (transparentPass != 0));
        if (draw) drawEntity(e);
        if (asSelected) {
            e->m_transparent = savedTransparent;
            SYS_UseTransparencyFactor();
        }
        if (f.IsType(ENT_GROUP)) left = 1;
        GROUP_Transparent = 0;
    }
    return left;
}

short View_Repaint3DGeometry(ViewClass* view, short mode, EntListClass* list)
{
    SYS_3DSetRenderMethod(1);
    cp_display(1);
    if (view != nullptr) {
        if (PREFS_ShowAxis()) view->DrawAxis(1);
        const ViewUpcalls& up = VIEW_Upcalls();
        if (up.drawSizeBorder != nullptr && up.drawSizeBorder()) view->DrawBorder(1);
    }
    short drawingViews = 0, selected = 0;
    short f = RepaintList(0, 0, &drawingViews, &selected, mode, 0, list);
    const bool transparency = useTransparency();
    const ShadedDisplayHooks& h = RND_Hooks();
    if (selected && transparency) {
        if (h.setWireDepth != nullptr) h.setWireDepth(2, RND_RepaintMode());
        SYS_ZMask(0);
        const short g = RepaintList(1, 0, nullptr, nullptr, mode, 1, list);
        SYS_ZMask(1);
        if (h.setWireDepth != nullptr) h.setWireDepth(3, RND_RepaintMode());
        if (f == 0) f = g;
    }
    if (transparency) {
        SYS_ZMask(0);
        const short g = RepaintList(0, 1, nullptr, nullptr, mode, 1, list);
        SYS_ZMask(1);
        if (f == 0) f = g;
    }
    const bool zBufCurves = h.zBufCurves != nullptr ? h.zBufCurves() : true;
    if (!zBufCurves && thelist != nullptr) {
        // Curves stay visible over the shaded faces.
        SYS_ZBuffer(0);
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || e->ClassType() != static_cast<EntType>(1)) continue;
            const FlagData& fl = e->m_flags;
            if (fl.deleted || fl.ownerKind != 0 || !fl.shown || !onVisibleLayer(e) || fl.owningViewId != 0) continue;
            e->m_flags.displayed = 1;
            e->Draw(1);
        }
        SYS_ZBuffer(1);
    }
    if (drawingViews) return f == 0 ? -1 : 2;
    return f;
}

void GenerateList(EntListClass* list, short kind)
{
    if (list == nullptr || thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr) continue;
        const EntType t = e->m_flags.type;
        const bool take = t == ENT_TEXT || (kind == 1 ? (t == ENT_DIMENSION || static_cast<int>(t) == kOldSymbolType) : t == ENT_HATCH);
        if (take) list->Insert(e);
    }
}

void View_RepaintOtherGeometry()
{
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr) continue;
        FlagData& f = e->m_flags;
        f.displayed = 1;
        if (f.owningViewId != 0 || f.deleted || f.ownerKind != 0 || !f.shown || !onVisibleLayer(e)) continue;
        if (f.IsType(ENT_GROUP)) {
            GROUP_Draw2D(1, e);
            continue;
        }
        const bool flat = f.IsType(ENT_TEXT) || f.IsType(ENT_POLYGON) || f.IsType(ENT_POINT) || f.IsType(ENT_SYMBOL) ||
                          static_cast<int>(f.type) == kOldSymbolType || f.IsType(ENT_PICTURE) || f.IsType(ENT_DIMENSION);
        if (flat && roadOf(e) != kIn3D) e->Draw(1);
    }
}

