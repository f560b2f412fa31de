// The model on the 3-D road of a repaint: the passes over the entity list
// inside an open 3-D pass (opaque, then the transparent selected and
// unselected entities), the curves drawn again over shaded faces when
// curves are not depth-tested, and what is left for window coordinates
// (TrueType texts, symbols, filled polygons, dimensions of outline fonts)
// drawn over the shaded model afterwards.
#include <algorithm>
#include <cstring>
#include <future>
#include <map>
#include <type_traits>
#include <vector>

#include "base/globals.h"
#include "base/prefs.h"
#include "display/drawing_outputs.h"
#include "display/entity_facets.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/gl_recording.h"
#include "display/line_drawing.h"
#include "display/view_hooks.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/construction_plane.h"
#include "entities/core/construction_plane_grid.h"
#include "entities/core/display_changes.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "platform/draw_hooks.h"
#include "platform/windows.h"

namespace {

// The point kinds drawn in window coordinates.
constexpr unsigned char kScreenPointA = 50;
constexpr unsigned char kScreenPointB = 51;
// The symbol type of old documents, drawn like symbols.
constexpr int kOldSymbolType = 6;

enum Road : short { kIn3D = 0, kOverlay = 1, kBoth = 2 };

bool onVisibleLayer(const EntData* e) { return layerlist == nullptr || layerlist->IsVisible(e->LayerId()); }

bool useTransparency() { return RenderOptions != nullptr && RenderOptions->useTransparency; }

// A picture placed in the model by its four corners is drawn among the
// model; one of two points (a position and a size on screen) in window
// coordinates over it.
long pictureCorners(EntData* e) { return e->GetNumDefPts(); }

// Where a flat entity is drawn on the 3-D road. Classes above this folder
// answer for themselves; the rest is decided by the type.
short roadOf(EntData* e)
{
    const FlagData& f = e->m_flags;
    switch (static_cast<int>(f.type)) {
    case ENT_PICTURE:
        // Every picture leaves something for the overlay.
        return pictureCorners(e) == 4 ? kBoth : kOverlay;
    case ENT_SYMBOL:
    case kOldSymbolType:
    // Hot buttons are window-pixel buttons with a label.
    case ENT_HOT_BUTTON:
        return kOverlay;
    case ENT_POINT:
        return static_cast<short>(f.subType == kScreenPointA || f.subType == kScreenPointB ? kOverlay : kIn3D);
    case ENT_TEXT:
    case ENT_POLYGON:
    case ENT_DIMENSION:
        return RND_Hooks().overlayRoad != nullptr ? RND_Hooks().overlayRoad(e) : static_cast<short>(kIn3D);
    default:
        return kIn3D;
    }
}

void drawEntityItself(EntData* e)
{
    const ShadedDisplayHooks& h = RND_Hooks();
    if (e->m_flags.selected && e->m_flags.IsType(ENT_SOLID) && h.drawWithHistory != nullptr && h.drawWithHistory(e))
        return;
    e->Draw(1);
}

// While clip planes cut the model (back faces are then drawn), an entity
// that is not selected is drawn without the planes that cut selected
// objects only; the planes' states are put back after it.
void drawEntity(EntData* e)
{
    const bool clipped = globals != nullptr && globals->cullBackFaces == 0 && !e->m_flags.selected;
    if (!clipped) {
        drawEntityItself(e);
        return;
    }
    e->backup_restore(true);
    e->AnalyseCPforSO();
    drawEntityItself(e);
    e->backup_restore(false);
}

bool skipped(const EntData* e)
{
    const FlagData& f = e->m_flags;
    if (f.deleted || f.ownerKind != 0) return true;
    if ((!f.shown || !onVisibleLayer(e)) && !(f.selected && f.IsType(ENT_SOLID))) return true;
    return f.owningViewId != 0;
}


// ---- The opaque pass kept from frame to frame ----
//
// The opaque pass over the document is the bulk of a frame. Its drawing is
// recorded on the graphics side (gl_recording.h) per window and drawn again
// while nothing it depends on has changed: the frame's drawing state (the
// viewport and both matrices, checked by the recording itself), the view,
// the render mode and options, the hook tables and option answers the
// entities draw with, the layers the entities lie on, the change count of
// what the records do not show (ENT_NoteDisplayChange), and every entity
// of the list: its place in the list, its flags and pen, its transparency,
// its defining and display points, its extra data and its selected parts.
// A frame that draws anything a recording cannot keep is simply drawn.

// A sum of the words each multiplied by an odd constant of its position:
// a change of any one word always changes the sum, the products are
// independent of each other (so the words are taken at full speed), and
// the value is mixed at the end.
class Hasher {
public:
    void bytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            word(w);
        }
        if (n > 0) {
            uint64_t w = 0;
            std::memcpy(&w, p, n);
            word(w ^ (uint64_t(n) << 59));
        }
    }
    void word(uint64_t w)
    {
        m_sum += w * m_k;
        m_k += 0x3c6ef372fe94f82aull; // stays odd
    }
    template <typename T> void add(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void pen(const kxLineFont& p)
    {
        add(p.GetPenStyle()), add(p.GetLineStyle()), add(p.GetScale()), add(p.GetWidth());
        const RGB8& c = p.GetRGB();
        add(c.red), add(c.green), add(c.blue);
        add(p.ArrowStartByte()), add(p.ArrowEndByte()), add(p.GetArrowLength()), add(p.GetArrowWidth());
        add(p.GetFlagArrowSize(0xFF));
    }
    void point(const Pt3D& p) { add(p.x), add(p.y), add(p.z); }
    uint64_t value() const
    {
        uint64_t h = m_sum ^ (m_k >> 1);
        h ^= h >> 33, h *= 0xff51afd7ed558ccdull, h ^= h >> 33, h *= 0xc4ceb9fe1a85ec53ull, h ^= h >> 33;
        return h;
    }

private:
    uint64_t m_sum = 0;
    uint64_t m_k = 0x9e3779b97f4a7c15ull;
};

// Entities whose drawing takes in other objects of the list (group
// members, symbol definitions): a frame with one is drawn afresh.
bool drawsOthers(const EntData* e)
{
    const int t = static_cast<int>(e->m_flags.type);
    return t == ENT_GROUP || t == ENT_SYMBOL || t == kOldSymbolType;
}

// The whole flag record (pen included) is taken as it lies in memory: any
// change to a field changes it. The drawn mark is set before, as the pass
// sets it.
static_assert(std::is_trivially_copyable_v<FlagData>);

// Whether the entity's selected parts are drawn over the pass rather than
// within it: the pass then draws it without them, and its print leaves
// them out, so that a change of them keeps the pass.
bool partsOver(const EntData* e)
{
    const EntHooks& h = ENT_Hooks();
    return e->SelectPIdCount() > 0 && h.partsDrawnOver != nullptr && h.drawPartsOver != nullptr &&
           h.partsDrawnOver(e);
}

uint64_t entityPrint(EntData* e, bool drawnOver)
{
    Hasher h;
    h.word(reinterpret_cast<uintptr_t>(e));
    h.bytes(&e->m_flags, sizeof(FlagData));
    long n = e->GetNumDefPts();
    if (n > 0 && !e->CheckRange(n - 1))
        while (n > 0 && !e->CheckRange(n - 1)) --n;
    const long d = e->NumDisplayPts(), m = e->MiscDataSize(), ids = drawnOver ? 0 : e->SelectPIdCount();
    h.word(uint64_t(e->m_transparent) | uint64_t(uint16_t(e->DisplayPtKind())) << 8 | uint64_t(uint32_t(n)) << 32);
    h.word(uint64_t(uint32_t(d)) | uint64_t(uint32_t(m)) << 32);
    h.word(uint64_t(ids));
    if (const Pt3D* p = n > 0 ? e->AccessPts(0) : nullptr) h.bytes(p, sizeof(Pt3D) * size_t(n));
    if (d > 0 && e->DisplayPts() != nullptr) h.bytes(e->DisplayPts(), sizeof(DPt3D) * size_t(d));
    if (m > 0 && e->MiscData() != nullptr) h.bytes(e->MiscData(), size_t(m));
    if (ids > 0 && e->SelectPIds() != nullptr) h.bytes(e->SelectPIds(), sizeof(SelectedPartId) * size_t(ids));
    return h.value();
}

template <typename T> void addTable(Hasher& h, const T& table) { h.add(table); }

// Everything outside the entities that their drawing in the pass reads;
// without `withPlace`, all of it but where the view stands and looks from
// (its matrix and the points, box and depth range that follow it), which
// reaches a pass of place-free entities only through the matrices.
uint64_t frameKey(ViewClass* view, short mode, bool withPlace = true)
{
    Hasher h;
    h.add(reinterpret_cast<uintptr_t>(SYS_GetCurrentWindowRef()));
    h.add(reinterpret_cast<uintptr_t>(thelist)), h.add(reinterpret_cast<uintptr_t>(layerlist));
    h.add(reinterpret_cast<uintptr_t>(view)), h.add(reinterpret_cast<uintptr_t>(curview));
    h.add(mode), h.add(RND_RepaintMode()), h.add(ENT_DisplayChangeCount());
    if (view != nullptr) {
        const ViewData& v = view->data;
        if (withPlace) {
            h.add(v.viewMatrix), h.add(v.viewInverse), h.point(v.eyePt), h.point(v.refPt), h.point(v.upPt);
            h.point(v.viewNorm), h.point(v.viewMin), h.point(v.viewMax), h.add(v.depth), h.add(v.zMin);
            h.add(v.zMax);
        } else {
            // The size of the view's box stays with its scale.
            h.point(v.viewMax - v.viewMin);
        }
        h.add(v.sMinX), h.add(v.sMaxX), h.add(v.sMinY), h.add(v.sMaxY), h.add(v.xScale), h.add(v.yScale);
        h.add(v.fieldOfView), h.add(v.perspDist), h.add(v.inDrawingView), h.add(v.hiddenLineFlag);
    }
    h.add(globals->cullBackFaces), h.add(globals->postScriptActive);
    h.add(minxPR), h.add(minyPR), h.add(maxxPR), h.add(maxyPR);
    if (withPlace) h.add(EyeDir.x), h.add(EyeDir.y), h.add(EyeDir.z);
    // The tables the drawing calls through, and what the options answer.
    addTable(h, ENT_Hooks()), addTable(h, DSP_3DHooks()), addTable(h, DSP_OptionHooks()), addTable(h, RND_Hooks());
    addTable(h, RND_FacetHooks()), addTable(h, PLATFORM_DrawHooks()), addTable(h, VIEW_Hooks());
    addTable(h, SYS_3DFrameHooks());
    const DisplayOptionHooks& o = DSP_OptionHooks();
    h.add(o.depthClip != nullptr && o.depthClip()), h.add(o.dynamicDrawing != nullptr && o.dynamicDrawing());
    h.add(o.drawingScale != nullptr ? o.drawingScale() : 1.0), h.add(o.antiAlias != nullptr && o.antiAlias());
    const EntInterfaceState& s = ENT_State();
    h.pen(s.linePen), h.add(s.showPoints), h.add(s.activeDrawingViewId), h.add(s.drawing3D);
    h.add(s.editingSymbol), h.add(PREFS_HaveColours()), h.add(PREFS_SelectMode()), h.add(PREFS_SelectColor()), h.add(PREFS_SelectSize());
    h.add(PREFS_Background()), h.add(PREFS_Foreground()), h.add(reinterpret_cast<uintptr_t>(s.editedDrawingView));
    if (RenderOptions != nullptr) {
        const RenderClass& r = *RenderOptions;
        h.add(r.drawMode), h.add(r.flipNormals), h.add(r.antiAlias), h.add(r.zBufCurves), h.add(r.depthClipVectors);
        h.add(r.eyeClip), h.add(r.facetEdges), h.add(r.useTransparency), h.add(r.transparencyIntensity);
        h.add(r.useClipPlanes);
    }
    return h.value();
}

// A run of the pass's entities, [first, last) of the kept array, drawn into
// a recording of its own, and what its drawing reported. A run of
// place-free entities (see placeFree) is replayed wherever the view
// stands; any other only where it was drawn, and elsewhere it is drawn
// again. A run without a recording (it drew what a recording cannot keep)
// is drawn every time.
struct PassPiece {
    size_t first = 0, last = 0;
    bool placeFree = false;
    GLRecordingPtr recording;
    short left = 0, sawDrawingView = 0, sawSelected = 0;
};

struct KeptPass {
    std::vector<PassPiece> pieces;
    uint64_t key = 0, layers = 0;
    // The key without the view's place, and whether the place-free pieces
    // hold most of the entities the pass drew: the pass is then drawn
    // wherever the view stands (a pan, a turn), its place-free pieces
    // replayed under the new matrices and the others drawn again.
    uint64_t shapeKey = 0;
    bool placeFree = false;
    // The list as it was: its stamp, its entities and their prints.
    const EntListClass* list = nullptr;
    uint64_t stamp = 0;
    std::vector<EntData*> entities;
    std::vector<uint64_t> prints;
    // The key of the window's last frame, kept or not (drawn: there was
    // one), and how many frames in a row up to it had a key other than the
    // frame's before.
    uint64_t lastKey = 0;
    bool drawn = false;
    int moves = 0;
};

void addLayers(Hasher& h, std::vector<uint16_t>& layers)
{
    if (layerlist == nullptr) return;
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    for (uint16_t id : layers) {
        RGB8 colour;
        kxLineFont pen;
        const bool hasColour = layerlist->GetColor(id, colour);
        const bool hasPen = layerlist->GetFont(id, pen);
        h.add(id), h.add(layerlist->IsVisible(id)), h.add(layerlist->IsUseColor(id)), h.add(hasColour);
        h.add(colour), h.add(hasPen);
        h.pen(pen);
    }
}

// Whether what the entity draws in the pass is the same wherever the view
// stands: a plain line (not a construction line, which is cut to the view)
// in a solid pen without arrowheads, with no markers, handles or parts
// drawn on it, gives the layer its model points and nothing else.
bool placeFree(const EntData* e)
{
    const FlagData& f = e->m_flags;
    if (!f.IsType(ENT_LINE) || f.subType == 3 || f.selected || (f.displayFlags & DISPLAY_ShowPoints) != 0) return false;
    if (f.pen.GetLineStyle() != 0 || f.pen.QryShowArrowStart() || f.pen.QryShowArrowEnd()) return false;
    return e->SelectPIdCount() == 0;
}

// One entity of the walk: marked drawn as the pass marks it, and its print;
// a drawn entity whose parts are drawn over the pass is added to `over`.
uint64_t visit(EntData* e, std::vector<uint16_t>& layers, std::vector<EntData*>* over)
{
    if (e == nullptr) return 0;
    const bool drawn = !skipped(e);
    if (drawn) e->m_flags.displayed = 1;
    if (layers.empty() || layers.back() != e->m_flags.layerId) layers.push_back(e->m_flags.layerId);
    const bool drawnOver = partsOver(e);
    if (drawnOver && drawn && over != nullptr) over->push_back(e);
    return entityPrint(e, drawnOver);
}

// Whether the list, its entities and their layers are as kept; the drawn
// entities are marked on the way, as the pass marks them. While the list's
// stamp stays it holds the kept entities, which are then read from the
// kept array rather than through the list's elements. The entities whose
// parts are drawn over the pass are gathered in `over`.
bool unchanged(const KeptPass& kept, std::vector<EntData*>* over)
{
    if (kept.list != thelist || kept.stamp != thelist->Stamp() || kept.entities.size() != kept.prints.size())
        return false;
    std::vector<uint16_t> layers;
    const size_t n = kept.entities.size();
    // The entities lie apart in memory: each is asked for well ahead, and
    // its points once the entity itself has come.
    constexpr size_t kAhead = 16, kPointsAhead = 6;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n && kept.entities[i + kAhead] != nullptr) {
            const char* e = reinterpret_cast<const char*>(kept.entities[i + kAhead]);
            for (size_t line = 0; line < sizeof(EntData); line += 64) __builtin_prefetch(e + line);
        }
        if (i + kPointsAhead < n && kept.entities[i + kPointsAhead] != nullptr)
            __builtin_prefetch(kept.entities[i + kPointsAhead]->AccessPts(0));
        if (visit(kept.entities[i], layers, over) != kept.prints[i]) return false;
    }
    Hasher h;
    addLayers(h, layers);
    return h.value() == kept.layers;
}

// Takes the list as it is now into kept, gathering in `over` (when given)
// the entities whose parts are drawn over the pass; false when an entity
// draws others.
bool takeList(KeptPass& kept, std::vector<EntData*>* over = nullptr)
{
    kept.list = thelist;
    kept.stamp = thelist->Stamp();
    kept.entities.clear();
    kept.prints.clear();
    std::vector<uint16_t> layers;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e != nullptr && drawsOthers(e)) return false;
        kept.entities.push_back(e);
        kept.prints.push_back(visit(e, layers, over));
    }
    Hasher h;
    addLayers(h, layers);
    kept.layers = h.value();
    return true;
}

// A run of place-free entities shorter than this, between others, goes
// with them: a recording of its own would cost more than it saves.
constexpr size_t kShortestPlaceFreeRun = 256;

// The pieces of a pass over `entities`: runs of place-free entities and
// runs of others, in the list's order. Entities the pass leaves out go
// with the run they lie in. `mostlyFree` says whether the place-free pieces
// hold at least half of the entities drawn (all of none).
std::vector<PassPiece> planPieces(const std::vector<EntData*>& entities, bool& mostlyFree)
{
    struct Run {
        size_t first, last, drawn;
        bool placeFree;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < entities.size(); ++i) {
        EntData* e = entities[i];
        const bool drawn = e != nullptr && !skipped(e);
        const bool free = drawn && placeFree(e);
        if (runs.empty() || (drawn && runs.back().drawn > 0 && runs.back().placeFree != free))
            runs.push_back(Run{i, i, 0, free});
        Run& r = runs.back();
        if (drawn && r.drawn == 0) r.placeFree = free;
        if (drawn) ++r.drawn;
        r.last = i + 1;
    }
    if (runs.empty()) runs.push_back(Run{0, 0, 0, true});
    size_t drawn = 0, drawnFree = 0;
    std::vector<PassPiece> pieces;
    for (Run& r : runs) {
        if (runs.size() > 1 && r.placeFree && r.drawn < kShortestPlaceFreeRun) r.placeFree = false;
        drawn += r.drawn;
        if (r.placeFree) drawnFree += r.drawn;
        if (!pieces.empty() && pieces.back().placeFree == r.placeFree) {
            pieces.back().last = r.last;
            continue;
        }
        PassPiece piece;
        piece.first = r.first, piece.last = r.last, piece.placeFree = r.placeFree;
        pieces.push_back(std::move(piece));
    }
    mostlyFree = 2 * drawnFree >= drawn;
    return pieces;
}

std::map<const void*, KeptPass> gKept;

// While it lives, entities leave out of their drawing the parts that are
// drawn over the pass.
class PartsAside {
public:
    explicit PartsAside(bool on) : m_was(ENT_State().partsAside) { ENT_State().partsAside = on; }
    ~PartsAside() { ENT_State().partsAside = m_was; }
    PartsAside(const PartsAside&) = delete;
    PartsAside& operator=(const PartsAside&) = delete;

private:
    bool m_was;
};

// The entities of the list drawn by the pass whose parts are drawn over it.
std::vector<EntData*> gatherOver()
{
    std::vector<EntData*> over;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (EntData* e = el->Data(); e != nullptr && !skipped(e) && partsOver(e)) over.push_back(e);
    return over;
}

// The parts of `over` drawn over the pass, each entity under the clip
// planes it was drawn with.
void drawPartsOver(const std::vector<EntData*>& over)
{
    for (EntData* e : over) {
        const bool clipped = globals != nullptr && globals->cullBackFaces == 0 && !e->m_flags.selected;
        if (clipped) {
            e->backup_restore(true);
            e->AnalyseCPforSO();
        }
        ENT_Hooks().drawPartsOver(e, 1);
        if (clipped) e->backup_restore(false);
    }
}

// One entity of a pass over the list, drawn as the pass draws it; 1 when
// it leaves something to draw in window coordinates.
short repaintEntity(EntData* e, short selectedOnly, short unselectedOnly, short* sawDrawingView,
                    short* sawSelected, short mode, short transparentPass, bool transparency)
{
    if (e == nullptr || skipped(e)) return 0;
    FlagData& f = e->m_flags;
    if (f.selected && sawSelected != nullptr) *sawSelected = 1;
    // Written only when it changes: a pass over a large document then
    // leaves the entities' memory clean, and nothing has to be written
    // back of it.
    if (f.displayed == 0) f.displayed = 1;
    if (selectedOnly && !f.selected) return 0;
    if (unselectedOnly && f.selected) return 0;

    if (f.IsType(ENT_DRAWING_VIEW)) {
        if (sawDrawingView != nullptr) *sawDrawingView = 1;
        return 0;
    }
    if (f.IsType(ENT_LINE)) {
        e->Draw(1);
        return 0;
    }
    const bool flat = f.IsType(ENT_TEXT) || f.IsType(ENT_POLYGON) || f.IsType(ENT_POINT) ||
                      f.IsType(ENT_SYMBOL) || static_cast<int>(f.type) == kOldSymbolType ||
                      f.IsType(ENT_PICTURE) || f.IsType(ENT_DIMENSION) || f.IsType(ENT_HOT_BUTTON);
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
        return road != kIn3D ? 1 : 0;
    }
    if ((mode == 7 || mode == 8) &&
        (f.IsType(ENT_SOLID) || f.IsType(ENT_FREEFORM_SURFACE) || f.IsType(ENT_MESH))) {
        drawEntity(e);
        return 0;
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
    GROUP_Transparent = 0;
    return f.IsType(ENT_GROUP) ? 1 : 0;
}

bool windowAlive(const void* window)
{
    for (short i = 0; i < kMaxWindowIds; ++i)
        if (windowptr[i] == window) return true;
    return false;
}

// The opaque pass of the whole document, drawn from what was kept when
// nothing changed, else drawn and kept.
// What the pass draws on before the entities: the work plane, the axes,
// the border.
void decorations(ViewClass* view)
{
    SYS_3DSetRenderMethod(1);
    cp_display(1);
    if (view != nullptr) {
        if (PREFS_ShowAxis()) view->DrawAxis(1);
        const ViewUpcalls& up = VIEW_Upcalls();
        if (up.drawSizeBorder != nullptr && up.drawSizeBorder()) view->DrawBorder(1);
    }
}

// Draws the piece's entities as the pass draws them, with what they report.
void drawPiece(PassPiece& piece, const std::vector<EntData*>& entities, short mode)
{
    piece.left = piece.sawDrawingView = piece.sawSelected = 0;
    const bool transparency = useTransparency();
    for (size_t i = piece.first; i < piece.last; ++i)
        piece.left |= repaintEntity(entities[i], 0, 0, &piece.sawDrawingView, &piece.sawSelected, mode, 0,
                                    transparency);
}

bool samePlan(const std::vector<PassPiece>& a, const std::vector<PassPiece>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PassPiece& x, const PassPiece& y) {
        return x.first == y.first && x.last == y.last && x.placeFree == y.placeFree;
    });
}

short keptOpaquePass(ViewClass* view, short* sawDrawingView, short* sawSelected, short mode)
{
    for (auto it = gKept.begin(); it != gKept.end();)
        it = windowAlive(it->first) ? std::next(it) : gKept.erase(it);
    KeptPass& kept = gKept[SYS_GetCurrentWindowRef()];
    const uint64_t key = frameKey(view, mode);
    const uint64_t shapeKey = frameKey(view, mode, false);
    // Where the view stands as it did, every piece is replayed; elsewhere,
    // in a pass mostly of place-free entities, those pieces are replayed and
    // the rest drawn again. A view that stays where the last frame had it,
    // in a pass with pieces drawn again, is drawn and kept afresh, so that
    // the frames after it replay it whole.
    const bool samePlace = kept.key == key;
    bool allFree = true;
    for (const PassPiece& p : kept.pieces)
        allFree = allFree && p.placeFree && p.recording != nullptr;
    const bool elsewhere =
        !samePlace && kept.placeFree && kept.shapeKey == shapeKey && (allFree || kept.lastKey != key);
    const auto replayable = [samePlace](const PassPiece& p) {
        return p.recording != nullptr && (samePlace || p.placeFree);
    };
    bool canStart = !kept.pieces.empty() && (samePlace || elsewhere);
    if (canStart && replayable(kept.pieces.front()))
        canStart = SYS_3DCanReplay(kept.pieces.front().recording.get(), !samePlace);
    if (canStart) {
        // A frame that clears can be begun again: the kept pieces are drawn
        // at once while the entities are compared, and should one have
        // changed, the frame starts afresh. The comparison only reads the
        // entities (and sets their drawn marks), which a replay does not
        // touch: it runs beside the replays on a thread of its own, and a
        // piece drawn again waits for it (its entities are then known to be
        // those kept, and nothing else reads them). A drawing view's frame
        // draws over what is there, so it compares first. Nothing is
        // flushed here: the pass goes to the rasteriser with the rest of the
        // frame when the frame is read (see gl_primitives.cpp; a flush here
        // split a software rasteriser's frame in two and made it hand its
        // frame memory back to the system and take it again, frame after
        // frame).
        const bool clears = view != nullptr && view->data.inDrawingView == 0;
        std::future<bool> compared;
        std::vector<EntData*> over;
        if (clears) compared = std::async(std::launch::async, [&kept, &over] { return unchanged(kept, &over); });
        bool same = clears || unchanged(kept, &over);
        bool known = !clears, drew = false;
        short result = 0, drawingViews = 0, selected = 0;
        std::vector<PassPiece*> drawnAgain;
        if (same) {
            PartsAside parts(true);
            for (PassPiece& p : kept.pieces) {
                if (replayable(p) && SYS_3DReplay(p.recording.get(), !samePlace)) {
                    drew = true;
                } else {
                    if (!known) {
                        same = compared.get();
                        known = true;
                        if (!same) break;
                    }
                    drawPiece(p, kept.entities, mode);
                    drawnAgain.push_back(&p);
                    drew = true;
                }
                result |= p.left, drawingViews |= p.sawDrawingView, selected |= p.sawSelected;
            }
        }
        if (!known) same = compared.get();
        if (same) {
            // What the drawing left on its entities is kept.
            for (const PassPiece* p : drawnAgain)
                for (size_t i = p->first; i < p->last; ++i)
                    if (EntData* e = kept.entities[i]; e != nullptr)
                        kept.prints[i] = entityPrint(e, partsOver(e));
            drawPartsOver(over);
            kept.moves = 0;
            kept.lastKey = key;
            if (sawDrawingView != nullptr && drawingViews) *sawDrawingView = 1;
            if (sawSelected != nullptr && selected) *sawSelected = 1;
            return result;
        }
        if (drew) {
            if (Init3DDraw(view, mode) == 0) return 0;
            decorations(view);
        }
    }
    // Frames whose view changes frame after frame are those of a drag or an
    // animation: the second such frame and those after it are drawn without
    // being kept, since keeping costs two walks over the list and a copy of
    // everything drawn that no later frame replays. A single change is kept
    // at once, and so is the first frame of a view that stays.
    const bool moved = kept.drawn && kept.lastKey != key;
    const int moves = moved ? std::min(kept.moves + 1, 2) : 0;
    const bool keep = moves < 2;
    kept = KeptPass{};
    kept.lastKey = key;
    kept.drawn = true;
    kept.moves = moves;
    GLRecordingPtr recording = keep && takeList(kept) ? SYS_3DBeginRecording() : nullptr;
    short drawingViews = 0, selected = 0;
    short result = 0;
    std::vector<EntData*> over;
    if (recording == nullptr) {
        PartsAside parts(false);
        result = RepaintList(0, 0, &drawingViews, &selected, mode, 0, nullptr);
    } else {
        // A recorded pass leaves out the parts drawn over it, so that it is
        // kept while only they change; they are drawn after it. Each piece
        // is recorded on its own.
        bool mostlyFree = false;
        std::vector<PassPiece> pieces = planPieces(kept.entities, mostlyFree);
        const uint64_t stamp = kept.stamp;
        bool recorded = false;
        {
            PartsAside parts(true);
            for (PassPiece& p : pieces) {
                p.recording = recording != nullptr ? std::move(recording) : SYS_3DBeginRecording();
                drawPiece(p, kept.entities, mode);
                if (p.recording != nullptr && !SYS_3DEndRecording(p.recording.get())) p.recording.reset();
                recorded = recorded || p.recording != nullptr;
                result |= p.left, drawingViews |= p.sawDrawingView, selected |= p.sawSelected;
            }
        }
        // What the drawing left (display points made on the way, ...) is
        // kept, when the list and the pieces are as they were drawn.
        const size_t count = kept.entities.size();
        bool again = false;
        if (recorded && takeList(kept, &over) && kept.stamp == stamp && kept.entities.size() == count &&
            frameKey(view, mode) == key && samePlan(planPieces(kept.entities, again), pieces)) {
            kept.pieces = std::move(pieces);
            kept.key = key;
            kept.shapeKey = shapeKey;
            kept.placeFree = mostlyFree;
        } else {
            // The drawing may have changed what the key covers (display
            // data made on the way): the next frame is compared with the
            // key after it.
            kept = KeptPass{};
            kept.lastKey = frameKey(view, mode);
            kept.drawn = true;
            kept.moves = moves;
            over = gatherOver();
        }
    }
    if (sawDrawingView != nullptr && drawingViews) *sawDrawingView = 1;
    if (sawSelected != nullptr && selected) *sawSelected = 1;
    drawPartsOver(over);
    return result;
}

} // namespace

void VIEW_DropKeptPasses() { gKept.clear(); }

short RepaintList(short selectedOnly, short unselectedOnly, short* sawDrawingView, short* sawSelected, short mode,
                  short transparentPass, EntListClass* list)
{
    if (list == nullptr) list = thelist;
    if (list == nullptr) return 0;
    short left = 0;
    const bool transparency = useTransparency();
    for (EntListElement* el = list->GetFirst(); el != nullptr; el = el->Next())
        left |= repaintEntity(el->Data(), selectedOnly, unselectedOnly, sawDrawingView, sawSelected, mode,
                              transparentPass, transparency);
    return left;
}

short View_Repaint3DGeometry(ViewClass* view, short mode, EntListClass* list)
{
    decorations(view);
    short drawingViews = 0, selected = 0;
    const bool transparency = useTransparency();
    // Without transparency the whole document's opaque pass is all there is
    // of its entities (but the curves drawn again below): it is kept.
    short f = list == nullptr && thelist != nullptr && !transparency && mode != 7 && mode != 8
                  ? keptOpaquePass(view, &drawingViews, &selected, mode)
                  : RepaintList(0, 0, &drawingViews, &selected, mode, 0, list);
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
                          static_cast<int>(f.type) == kOldSymbolType || f.IsType(ENT_PICTURE) || f.IsType(ENT_DIMENSION) ||
                          f.IsType(ENT_HOT_BUTTON);
        if (!flat) continue;
        if (f.IsType(ENT_PICTURE) ? pictureCorners(e) == 2 : roadOf(e) != kIn3D) e->Draw(1);
    }
}

