// The base display of entities: regeneration of the caches, drawing the
// display points (or the defining points) as lines in the entity's pen,
// erasing by invalidation, markers, extents in model, view and window space,
// picking, clip planes, and the colour and width set for a drawing mode.
#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "base/globals.h"
#include "base/prefs.h"
#include "base/math/vector_geometry.h"
#include "base/safe_memory.h"
#include "entities/core/entity.h"
#include "entities/core/entity_display.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_memory.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"

namespace {

// An empty box is stored inverted, with its minimum at 1e12 and its maximum at -1e12, so the first
// real point taken in replaces both corners. boxEmpty compares exactly, so the value must be
// stored unchanged.
constexpr double kEmpty = 1e12;

// Without a hook the answer is 1, which wireframeOrList accepts, so entities are then drawn and
// erased one by one rather than with the whole window.
short renderMode()
{
    const EntHooks& hooks = ENT_Hooks();
    return hooks.renderMode != nullptr ? hooks.renderMode() : 1;
}

bool wireframeOrList(short mode) { return mode == 1 || mode == 12; }

bool printing() { return globals != nullptr && globals->printing != 0; }

void drawLine(long n, Pt3D* points, kxLineFont* pen)
{
    if (ENT_Hooks().drawLine != nullptr) ENT_Hooks().drawLine(n, points, pen, 2);
}

// The point is taken by value, so the hook is handed the address of a copy and cannot move a
// stored defining point.
void drawMarker(Pt3D point, short mode)
{
    if (ENT_Hooks().drawMarker != nullptr) ENT_Hooks().drawMarker(&point, mode);
}

short pixelWidth(double width)
{
    return ENT_Hooks().widthToPixelWidth != nullptr ? ENT_Hooks().widthToPixelWidth(width) : 1;
}

void invalidate(short left, short top, short right, short bottom)
{
    if (ENT_Hooks().invalidRect != nullptr)
        ENT_Hooks().invalidRect(ENT_CurrentWindow(), left, top, right, bottom);
}

void emptyBox(Pt3D* min, Pt3D* max)
{
    *min = Pt3D(kEmpty, kEmpty, kEmpty);
    *max = Pt3D(-kEmpty, -kEmpty, -kEmpty);
}

// The thread's ENT_ExtentsAside, while one lives.
thread_local constinit ENT_ExtentsAside* tExtentsAside = nullptr;

// Only min.x is tested, and -1e12 counts as well as 1e12, so a box whose corners were exchanged is
// still recognised as empty.
bool boxEmpty(const Pt3D& min) { return min.x == kEmpty || min.x == -kEmpty; }

// Clamping comes before the cast because converting a double outside the range of short is
// undefined. For example 40000.0 gives 32767, and 12.9 gives 12.
short toShort(double v) { return static_cast<short>(std::clamp(v, double(SHRT_MIN), double(SHRT_MAX))); }

short clampShort(long v) { return static_cast<short>(std::clamp(v, long(SHRT_MIN), long(SHRT_MAX))); }

// The clip planes found enabled by the last backup_restore(true).
std::vector<int>& savedClipPlanes()
{
    // One list serves every entity, so saves do not nest: a second save replaces what the first
    // one noted.
    static std::vector<int> planes;
    return planes;
}

}  // namespace

// The order matters: the display points are made first because the extents are measured from them.
// The due flag falls only after both are fresh, and the entity's old display list is dropped last.
short EntData::Regen()
{
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    CalcDisplayPts(0, 0.0);
    // 17 has its lowest bit set, so both the test for the model box and the test for the view box
    // in CalcExtents succeed and every box is rebuilt.
    CalcExtents(17);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    if (ENT_Hooks().deleteList != nullptr) ENT_Hooks().deleteList(this);
    return 1;
}

void EntData::Draw(short mode)
{
    // Mode 4 draws like mode 0, in the background colour. Mode 1 turns into 10 when the entity is
    // selected, and other modes pass unchanged.
    const short effective = mode == 4 ? 0 : (mode == 1 && m_flags.selected ? 10 : mode);
    ENTU_SetColor(this, effective, nullptr);
    // Display points are made on first need. Points and lines are left out because the branches
    // below can draw them straight from their defining points.
    if (m_numDisplayPts == 0 && m_flags.type != ENT_POINT && m_flags.type != ENT_LINE) CalcDisplayPts(2, 0.0);

    kxLineFont* pen = &m_flags.pen;
    EntInterfaceState& state = ENT_State();
    std::vector<Pt3D>& scratch = state.scratchPoints;
    const long capacity = static_cast<long>(scratch.size());
    if (m_numDisplayPts > 0 && m_displayPts != nullptr) {
        // Kinds 2 and 6 hold separate segments, not one running line: points 0-1, then 2-3, with
        // nothing drawn between 1 and 2. An odd last point is ignored.
        if (m_displayPtKind == 2 || m_displayPtKind == 6) {
            for (long i = 0; i + 1 < m_numDisplayPts; i += 2) {
                Pt3D pair[2] = {Pt3D(m_displayPts[i]), Pt3D(m_displayPts[i + 1])};
                drawLine(2, pair, pen);
            }
        } else if (m_numDisplayPts < capacity) {
            // The shared scratch buffer lets the converted points go out in a single call. The
            // strict test against its capacity above keeps this loop inside it.
            for (long i = 0; i < m_numDisplayPts; ++i) scratch[i] = Pt3D(m_displayPts[i]);
            if (m_displayPtKind == 1) drawLine(m_numDisplayPts, scratch.data(), pen);
        } else {
            // Too many points for the scratch buffer: the running line is sent as overlapping
            // pairs instead, so four points give 0-1, 1-2 and 2-3.
            for (long i = 0; i + 1 < m_numDisplayPts; ++i) {
                Pt3D pair[2] = {Pt3D(m_displayPts[i]), Pt3D(m_displayPts[i + 1])};
                drawLine(2, pair, pen);
            }
        }
    } else if (m_flags.type == ENT_LINE && m_flags.subType == 2) {
        for (long i = 0; i + 1 < m_numDefPts; i += 2) drawLine(2, &m_defPts[i], pen);
    } else if (m_flags.type == ENT_LINE && m_flags.subType == 3) {
        // A line of subtype 3 is left wholly to its hook, and the return skips the point markers,
        // end marks and part markers below.
        if (m_numDefPts >= 2 && ENT_Hooks().drawConstructionLine != nullptr)
            ENT_Hooks().drawConstructionLine(m_defPts, 0, static_cast<short>(pen->GetWidth()), effective);
        return;
    } else if (m_numDefPts > 0 && m_defPts != nullptr && globals != nullptr) {
        // The count is held to the scratch capacity as well as to both point counts, so the copy
        // below cannot run past the buffer.
        const long n = std::min<long>(GetNumDefPts(), std::min<long>(m_numDefPts, capacity));
        if (state.drawing3D) {
            drawLine(n, m_defPts, pen);
        } else {
            // Outside 3D drawing the hook works on a copy, so anything it writes into the points
            // does not reach the defining points.
            std::copy(m_defPts, m_defPts + n, scratch.begin());
            drawLine(n, scratch.data(), pen);
        }
    }

    if (m_flags.displayFlags & DISPLAY_ShowPoints) Hilite(2, effective);
    // When PREFS_SelectMode is off, ENTU_SetColor does not use the selection colour for mode 10,
    // so the ends drawn here help to show that the entity is selected.
    if (!PREFS_SelectMode() && (effective == 10 || effective == -10 || m_flags.selected) &&
        ENT_Hooks().drawEnds != nullptr)
        ENT_Hooks().drawEnds(this, effective);
    // The part ids lie in the entity's last cache line, which nothing else
    // of a line's drawing reads: while no object holds any, a redraw of a
    // large drawing does not bring that line in for each entity.
    if (ENT_AnyHoldsPartIds() && m_numPartIds > 0) ENTU_DrawSelectMarkers(this, effective);
}

// Erasing modes only invalidate, and drawing modes go on to Draw. In shaded modes the types listed
// below are never drawn directly unless the caller passes 20.
void EntData::DrawAllWindows(short mode)
{
    m_flags.displayed = 1;
    const short render = renderMode();
    if (!wireframeOrList(render)) {
        // Mode 20 asks for direct drawing: it becomes 1 and passes by the switch, so even a solid
        // or a mesh reaches Draw in a shaded view.
        if (mode == 20) {
            mode = 1;
        } else {
            switch (m_flags.type) {
            case ENT_MESH:
            case ENT_SOLID:
            case ENT_FREEFORM_SURFACE:
            case ENT_SYMBOL:
            case ENT_DRAWING_VIEW:
                // Shaded views redraw these with the window.
                EraseExtents();
                return;
            default:
                if (mode == 5) {
                    EraseExtents();
                    return;
                }
            }
        }
    } else if (mode == 20) {
        mode = 1;
    }
    // Only the selected parts show as selected.
    const unsigned char selected = m_flags.selected;
    // With the flag down, Draw keeps mode 1 instead of turning it into 10, and
    // ENTU_DrawSelectMarkers marks the parts. The flag is put back at the end, so a return added
    // in between would lose the selection.
    if (m_numPartIds > 0) m_flags.selected = 0;
    if (mode == 0 || mode == 5) EraseExtents();
    else Draw(mode);
    m_flags.selected = selected;
}

void EntData::EraseExtents()
{
    // The extents are made on demand. If no block could be had they are still null, and nothing is
    // invalidated.
    if (m_extents == nullptr) CalcExtents(17);
    if (m_extents == nullptr) return;
    if (!wireframeOrList(renderMode())) {
        invalidate(0, 0, -1, -1);
        return;
    }
    const kxLineFont& pen = m_flags.pen;
    // The extents cover the points, not the stroke, so the box grows by the pen width. A width of
    // 3.7 adds 3, a negative width is converted to pixels by the hook, and widths from 0 to 1 add
    // nothing.
    long grow = 0;
    if (pen.GetWidth() > 1.0f) grow = static_cast<long>(pen.GetWidth());
    else if (pen.GetWidth() < 0.0f) grow = pixelWidth(pen.GetWidth());
    // Arrowheads reach past the line, so the growth is at least twice their length and twice their
    // width, in pixels.
    if (pen.QryShowArrowStart() || pen.QryShowArrowEnd()) {
        grow = std::max<long>(grow, pixelWidth(2.0 * pen.GetArrowLength()));
        grow = std::max<long>(grow, pixelWidth(2.0 * pen.GetArrowWidth()));
    }
    long left = m_extents->winMinX - grow;
    long right = m_extents->winMaxX + grow;
    long top = m_extents->winMinY - grow;
    long bottom = m_extents->winMaxY + grow;
    if (top > bottom) std::swap(top, bottom);
    // Shown points need the larger margin for their markers. Text and dimensions add a fifth of
    // their height: a box 100 high with margin 5 ends with 25 on each side.
    long margin = (m_flags.displayFlags & DISPLAY_ShowPoints) ? 10 : 5;
    if (m_flags.type == ENT_TEXT || m_flags.type == ENT_DIMENSION) margin += (bottom - top) / 5;
    left -= margin;
    right += margin;
    top -= margin;
    bottom += margin;
    // With either flag set the entity's own box is given up for the view's whole rectangle.
    // Without the hook the values stay 0, 0, -1, -1, the same as for shaded modes.
    if (m_flags.displayFlags & (DISPLAY_ShowCurvature | DISPLAY_ShowDirection)) {
        short l = 0, t = 0, r = -1, b = -1;
        if (ENT_Hooks().viewWindowRect != nullptr) ENT_Hooks().viewWindowRect(&l, &t, &r, &b);
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // The sums are made in long and clamped only here. A plain cast would turn a right edge of
    // 40000 into a negative number.
    invalidate(clampShort(std::max<long>(left, 0)), clampShort(std::max<long>(top, 0)), clampShort(right),
               clampShort(bottom));
}

// Kinds 1 and 3 mark the single defining point whose index is in scratchMark, 3 with the fixed
// mode 2. Kinds 2 and 4 mark every defining point.
void EntData::Hilite(short kind, short mode)
{
    if ((kind == 1 || kind == 3) && thelist != nullptr) {
        const long i = m_flags.scratchMark;
        if (i >= 0 && i < m_numDefPts && m_defPts != nullptr) drawMarker(m_defPts[i], kind == 1 ? mode : 2);
    } else if (kind == 2 || kind == 4) {
        for (long i = 0; i < m_numDefPts && m_defPts != nullptr; ++i) drawMarker(m_defPts[i], mode);
    }
}

// Works in three stages, each from the one before: model box, view box, window box. Bits 1 and 2
// of how remake the model box, and 4 alone remakes only the view box from the stored model box.
// The window box is remade on every call that gets that far. A stored model box that is empty is
// remade whatever how says.
void EntData::CalcExtents(short how)
{
    const EntHooks& hooks = ENT_Hooks();
    void* savedView = nullptr;
    const bool switched = m_flags.owningViewId != 0 && hooks.beginEntityView != nullptr;
    // The switch to the entity's own view must be undone on every way out, including the early
    // return when no block can be had.
    if (switched) savedView = hooks.beginEntityView(this);
    // The block made here, its view box empty until written below.
    const EntExtents* made = nullptr;
    // Beside the entities in memory, each in two whole cache lines; made
    // once the model box is known, with its boxes at once: clearing the
    // block first and then filling it costs a reading entity most of its
    // extents.
    auto makeBlock = [this, &made](const Pt3D& modelMin, const Pt3D& modelMax) {
        void* block = ENT_AllocateBlock(sizeof(EntExtents));
        if (block == nullptr) return false;
        const Pt3D low(kEmpty, kEmpty, kEmpty), high(-kEmpty, -kEmpty, -kEmpty);
        m_extents = new (block) EntExtents{modelMin, modelMax, low, high};
        made = m_extents;
        return true;
    };
    // Without a block every box is made.
    if (m_extents == nullptr) how = 17;
    // The boxes are worked out in locals and only written to the block,
    // never read back from it: a block just taken is seldom in the cache,
    // and a load from it waits for its line where stores do not.
    Pt3D modelMin, modelMax;
    // The test of how comes first for a reason: without a block how is 17, so m_extents is not
    // read while it is null.
    if ((how & 3) || boxEmpty(m_extents->modelMin)) {
        emptyBox(&modelMin, &modelMax);
        // Asking for the extents may regenerate the entity (a solid whose
        // history is due), which drops its block: the box is kept aside and
        // the block made again when it went.
        GetExtents(2, &modelMin, &modelMax);
        if (m_extents == nullptr) {
            if (!makeBlock(modelMin, modelMax)) {
                if (switched && hooks.endEntityView != nullptr) hooks.endEntityView(savedView);
                return;
            }
            // The new block has an empty view box, so the view stage must run even if the caller
            // asked for less, such as 0.
            how = 17;
        } else {
            m_extents->modelMin = modelMin;
            m_extents->modelMax = modelMax;
        }
        // While an ENT_ExtentsAside lives on this thread, the change is noted there and the shared
        // global is left alone.
        if (ENT_ExtentsAside* aside = tExtentsAside) aside->m_changed = true;
        else if (globals != nullptr) globals->extentsChanged = 1;
    } else {
        modelMin = m_extents->modelMin;
        modelMax = m_extents->modelMax;
    }
    // The reference is taken only now, because GetExtents may have dropped the block and a new one
    // been made.
    EntExtents& box = *m_extents;
    Pt3D viewMin, viewMax;
    if (how & 7) {
        if (boxEmpty(modelMin)) {
            emptyBox(&viewMin, &viewMax);
        } else if (hooks.boxViewExtents != nullptr) {
            // The mapping writes nothing without a current view: the box
            // the block held stays.
            if (made == m_extents) {
                emptyBox(&viewMin, &viewMax);
            } else {
                viewMin = box.viewMin;
                viewMax = box.viewMax;
            }
            hooks.boxViewExtents(modelMin, modelMax, &viewMin, &viewMax);
        } else {
            viewMin = modelMin;
            viewMax = modelMax;
        }
        box.viewMin = viewMin;
        box.viewMax = viewMax;
    } else {
        viewMin = box.viewMin;
        viewMax = box.viewMax;
    }
    // Without a current view the mapping writes nothing: an empty box then,
    // which the pick's quick test passes on to the full test.
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (hooks.viewToWin != nullptr) {
        hooks.viewToWin(viewMin.x, viewMin.y, viewMin.z, &x1, &y1);
        hooks.viewToWin(viewMax.x, viewMax.y, viewMax.z, &x2, &y2);
    } else {
        x1 = toShort(viewMin.x);
        y1 = toShort(viewMin.y);
        x2 = toShort(viewMax.x);
        y2 = toShort(viewMax.y);
    }
    // The mapping may reverse an axis, so the corners are sorted again: y values of 400 and 100
    // give a minimum of 100 and a maximum of 400. Picking relies on this order.
    box.winMinX = std::min(x1, x2);
    box.winMaxX = std::max(x1, x2);
    box.winMinY = std::min(y1, y2);
    box.winMaxY = std::max(y1, y2);
    if (switched && hooks.endEntityView != nullptr) hooks.endEntityView(savedView);
}

// Only the outermost object on a thread registers itself. One made inside it does nothing, and
// changes go on being noted in the outer one.
ENT_ExtentsAside::ENT_ExtentsAside()
{
    if (tExtentsAside != nullptr) return;
    m_outer = true;
    tExtentsAside = this;
}

ENT_ExtentsAside::~ENT_ExtentsAside()
{
    // An inner object must not clear the pointer, or the outer one would stop receiving changes.
    // The pointer is per thread, so the object has to end on the thread where it began.
    if (m_outer) tExtentsAside = nullptr;
}

// Defining points count only when they are shown or when there are no display points. Otherwise
// control points lying off the curve would enlarge the box.
void EntData::GetExtents(short kind, Pt3D* min, Pt3D* max)
{
    if ((m_flags.displayFlags & DISPLAY_ShowPoints) || m_numDisplayPts == 0)
        V3GetDExtents(m_defPts, m_numDefPts, 0, kind, min, max);
    if (m_numDisplayPts > 0) V3GetSExtents(m_displayPts, m_numDisplayPts, 0, kind, min, max);
}

// A quick test against the window box, widened by half the size with the edges included: size 5
// widens it by 2. Without extents the answer is no hit.
short EntData::CursorSelect(short x, short y, short size)
{
    if (m_extents == nullptr) CalcExtents(17);
    if (m_extents == nullptr) return 0;
    const int half = size / 2;
    return (x >= m_extents->winMinX - half && x <= m_extents->winMaxX + half && y >= m_extents->winMinY - half &&
            y <= m_extents->winMaxY + half)
               ? 1
               : 0;
}

// Points are tried before segments, so a hit on a defining point wins. An entity without display
// points is tried by its defining points even when the settings do not ask for them.
short EntData::EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info)
{
    const EntHooks& hooks = ENT_Hooks();
    const bool points = hooks.pickDefPoints != nullptr && hooks.pickDefPoints(settings);
    if ((points || m_numDisplayPts == 0) && hooks.checkDefPtInBox != nullptr) {
        const short hit = hooks.checkDefPtInBox(this, settings, dist, info);
        if (hit != 0) return hit;
    }
    if (hooks.pickSegments != nullptr && hooks.pickSegments(settings) && hooks.checkDPtSegInBox != nullptr)
        return hooks.checkDPtSegInBox(this, settings, dist, info);
    return 0;
}

// Restoring only enables the planes noted by the last save; it does not disable planes switched on
// since. The list is kept, so a restore can be repeated.
void EntData::backup_restore(bool save)
{
    const EntHooks& hooks = ENT_Hooks();
    std::vector<int>& planes = savedClipPlanes();
    if (save) {
        planes.clear();
        const int count = hooks.maxClipPlanes != nullptr ? hooks.maxClipPlanes() : 0;
        for (int i = 0; i < count; ++i)
            if (hooks.clipPlaneIsEnabled != nullptr && hooks.clipPlaneIsEnabled(i)) planes.push_back(i);
    } else if (hooks.enableClipPlane != nullptr) {
        for (int plane : planes) hooks.enableClipPlane(plane);
    }
}

// For an unselected entity, disables the clip planes that the hook reports as meant for selected
// entities only. Nothing here enables them again: backup_restore must save before this call for
// its restore to bring them back.
void EntData::AnalyseCPforSO()
{
    const EntHooks& hooks = ENT_Hooks();
    if (thelist == nullptr || m_flags.selected || hooks.clipPlaneForSelectedOnly == nullptr) return;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* surface = e->Data();
        if (surface == nullptr || surface->m_flags.type != ENT_SURFACE || surface->m_flags.subType != 10 ||
            !surface->CheckFlags())
            continue;
        int plane = 0;
        if (hooks.clipPlaneForSelectedOnly(surface, &plane) && hooks.disableClipPlane != nullptr)
            hooks.disableClipPlane(plane);
    }
}

// Colour and width for a drawing mode.

void ENTU_SetLineWidth(EntData* entity, short mode)
{
    const EntInterfaceState& state = ENT_State();
    const EntHooks& hooks = ENT_Hooks();
    if (entity == nullptr || !PREFS_HaveColours()) return;
    const float width = entity->m_flags.pen.GetWidth();
    long pixels;
    // A positive width is taken as pixels and never falls below 1: 0.4 gives 1 and 2.9 gives 2.
    // Zero and negative widths go through the hook, except that printing and thin lines use 1.
    if (width > 0.0f) {
        pixels = std::max<long>(1, static_cast<long>(width));
    } else if (printing() || (hooks.thinLines != nullptr && hooks.thinLines())) {
        pixels = 1;
    } else {
        pixels = std::max<long>(1, pixelWidth(width));
    }
    // Erasing outside wireframe is 4 pixels wider than a selected drawing, so it covers one. With
    // a select size of 2, a width of 3 becomes 5 in mode 10 and 9 in mode 0.
    if (mode == 10) pixels += PREFS_SelectSize();
    else if ((mode == 0 || mode == 4) && !wireframeOrList(renderMode())) pixels += PREFS_SelectSize() + 4;
    const short d = clampShort(pixels);
    if (state.drawing3D) {
        if (hooks.set3DLineWidth != nullptr) hooks.set3DLineWidth(d);
    } else if (hooks.penDrawMode != nullptr) {
        const short penMode = (mode == 0 || mode == 4) ? 0 : ((mode == 2 || mode == -2) ? mode : 1);
        hooks.penDrawMode(penMode, d, 1);
    }
}

void ENTU_SetColor(EntData* entity, short mode, const RGB8* rgb)
{
    const EntHooks& hooks = ENT_Hooks();
    if (entity == nullptr || layerlist == nullptr || !PREFS_HaveColours()) return;
    // A colour passed in replaces only the pen's colour as the starting point; the layer,
    // selection, background and preview rules below can still override it.
    RGB8 colour = rgb != nullptr ? *rgb : entity->m_flags.pen.GetRGB();
    ENTU_SetLineWidth(entity, mode);
    // The layer's colour wins only if the layer is set to use it and the lookup succeeds;
    // otherwise the colour stays as it was.
    auto layerRule = [&] {
        RGB8 layerColour;
        const uint16_t layer = entity->LayerId();
        if (layerlist->IsUseColor(layer) && layerlist->GetColor(layer, layerColour)) colour = layerColour;
    };
    switch (mode) {
    case 1:
    case -10:
    case 100:
    case 3:
    case 2:
    case -2:
        layerRule();
        break;
    case 0:
    case 4:
        colour = PREFS_Background();
        break;
    case 10:
        if (PREFS_SelectMode()) colour = PREFS_SelectColor();
        else layerRule();
        break;
    default:
        break;
    }
    RGB8 preview;
    // The preview comes after the switch so that it overrides layer and selection colours. Modes 0
    // and 4 are left out because erasing must keep the background colour.
    if (mode != 0 && mode != 4 && hooks.previewColour != nullptr && hooks.previewColour(entity, &preview))
        colour = preview;
    if (cp != nullptr) cp->EntInWorkPlaneColor(entity, colour);
    // White lines would not show on white paper, so when printing they go out through setColor(0)
    // instead.
    if (printing() && colour == RGB8{255, 255, 255}) {
        if (hooks.setColor != nullptr) hooks.setColor(0);
    } else if (hooks.setRGBColor != nullptr) {
        hooks.setRGBColor(colour);
    }
}

double ENTU_AdjustAuxViewWidth(EntData* entity, double width)
{
    return entity != nullptr ? entity->m_flags.pen.GetWidth() : width;
}

void ENTU_DrawSelectMarkers(EntData* entity, short mode)
{
    // The first part's kind decides for the whole list: if it is not 1, no markers are drawn or
    // erased.
    if (entity == nullptr || entity->SelectPIdCount() == 0 || entity->SelectPIds()[0].kind != 1) return;
    const EntHooks& hooks = ENT_Hooks();
    const SelectedPartId* parts = entity->SelectPIds();
    // For a mesh the id is looked up as a vertex by the hook; for other types it is an index into
    // the defining points, checked before use.
    auto pointOf = [&](long id, Pt3D* p) {
        if (entity->m_flags.type == ENT_MESH)
            return hooks.meshVertex != nullptr && hooks.meshVertex(entity, id, p);
        if (id < 0 || id >= entity->GetNumDefPts() || !entity->CheckRange(id)) return false;
        *p = entity->GetPts(id);
        return true;
    };
    if (mode == 1 || mode == 2 || mode == -2 || mode == 10) {
        if (hooks.setRGBColor != nullptr) hooks.setRGBColor(PREFS_SelectColor());
        Pt3D normal(0, 0, 1);
        double width = 0.0;
        if (hooks.viewNormalAndWidth != nullptr) hooks.viewNormalAndWidth(&normal, &width);
        // The markers are shifted along the view normal by 0.75 percent of the view width, so a
        // width of 200 gives 1.5. Scaling by the width keeps the shift in proportion at any zoom.
        // Without the hook the width is 0 and they sit on the points.
        const double offset = 0.0075 * width;
        for (long i = 0; i < entity->SelectPIdCount(); ++i) {
            Pt3D p;
            // A part id outside the points names no point: no marker for it.
            if (!pointOf(parts[i].id, &p)) continue;
            drawMarker(Pt3D(p.x - normal.x * offset, p.y - normal.y * offset, p.z - normal.z * offset), 10);
        }
    } else if (mode == 0) {
        // Erasing invalidates a small square around each marked point: a point at 100, 50 gives
        // 96, 46 to 104, 54.
        for (long i = 0; i < entity->SelectPIdCount(); ++i) {
            Pt3D p;
            if (!pointOf(parts[i].id, &p)) continue;
            short h = 0, v = 0;
            if (hooks.modToWin != nullptr) hooks.modToWin(p, &h, &v);
            invalidate(static_cast<short>(h - 4), static_cast<short>(v - 4), static_cast<short>(h + 4),
                       static_cast<short>(v + 4));
        }
    }
}

void UpdateDirectionOfChildLightSources(EntData* entity)
{
    if (entity == nullptr) return;
    bool any = false;
    EntData* child = nullptr;
    // Links are counted from 1, and the walk ends when the lookup fails. Null children and
    // children that are not lights are skipped without ending it.
    for (long n = 1; LINK_GetCLink(entity->Links(), LINK_LIGHT_DIRECTION, n, &child); ++n) {
        if (child == nullptr || child->m_flags.type != ENT_LIGHT) continue;
        child->ChangeDirection();
        any = true;
    }
    // The entity is redrawn once after all its lights have turned, not once for each, and not at
    // all when it has none.
    if (any) entity->DrawAllWindows(1);
}
