// Interactive hidden lines: the polygonal scene of the solids and surfaces
// a window or an export shows, its segments drawn at once or gathered into
// one line entity per model edge. The render colours (the entity's pen, the
// highlight of a selection) live in a table of the computation, never in
// the bodies, so that showing a selection changes nothing the document saves.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "drawing/hidden_lines.h"
#include "entities/core/entity.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/free_surface.h"

// Turns kernel bodies into drawn or gathered hidden-line segments in two stages. GEI_FHLHidden
// collects bodies through AddEntities, which on the way fills the colour table and the highlighted
// ids, then runs the polygonal scene and flattens its stretches into segments. DisplayIHL takes
// those segments and either draws each one or merges them by edge id into line entities in the
// caller's list. GEI_GetFacetSilhouette feeds the same second stage with the outlines of a single
// body. Both stages share g_run and SelHLList, so the reset must come before the bodies are added,
// and DisplayIHL empties the highlights when it ends.
qozList SelHLList;

namespace {

// Strings-file entries of the failures reported.
constexpr unsigned kNoHiddenLines = 6552;
constexpr unsigned kNoSilhouette = 6553;
constexpr short kPartEdge = 5;
constexpr short kPartFace = 6;
constexpr short kGroupMemberLink = 34;
constexpr short kHistoryContainer = 53;

// The state of one computation: the render colours by kernel entity, the
// highlighted edge ids, and the pen look-up of the owner bodies (all reset
// at every computation, so nothing refers to an entity deleted since).
struct Computation {
    // Bodies and edges have entries here, faces do not: an outline segment, whose model is a face,
    // gets its colour through the body's entry in renderColour.
    std::unordered_map<ENTITY*, RGB8> colours;
    // The same ids as in SelHLList, kept as a set so that GetLineFont can test one per segment
    // without walking the list.
    std::unordered_set<long> highlighted;
    std::unordered_map<ENTITY*, EntData*> owners;
    bool ownersBuilt = false;
    // A one-entry cache for runs of segments on the same body. A null lastEntity beside a set
    // lastBody is a remembered miss, not an empty cache.
    ENTITY* lastBody = nullptr;
    EntData* lastEntity = nullptr;
};
Computation g_run;
bool g_initialised = false;

RGB8 highlightColour()
{
    return prefs != nullptr && prefs->selectGroup != nullptr ? prefs->selectGroup->SelectColor : RGB8{255, 0, 0};
}

RGB8 backgroundColour()
{
    return prefs != nullptr && prefs->colorGroup != nullptr ? prefs->colorGroup->GetBackground() : RGB8{255, 255, 255};
}

// A selected entity that carries part ids has only those parts selected; SetEntColor then
// highlights them one by one.
bool selectedWhole(const EntData* e) { return e->m_flags.selected && e->SelectPIdCount() == 0; }

// Enters the body and each of its edges, so that a later entry for a single edge can differ from
// the body's. With highlight set, the edge ids are recorded too, which is how GetLineFont
// recognises them.
void colourBody(ENTITY* body, const RGB8& colour, bool highlight)
{
    g_run.colours[body] = colour;
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    for (EDGE* e : edges) {
        g_run.colours[e] = colour;
        if (highlight)
            SelHlList_Add(static_cast<int>(GEI_GetId(e)));
    }
}

// The render colour of a kernel edge or face: the computation's, else its
// body's, else the kernel's (with inheritance).
RGB8 renderColour(ENTITY* model)
{
    // The model's own entry is tried first: a selected edge has the highlight there while its body
    // still has the pen colour.
    if (auto found = g_run.colours.find(model); found != g_run.colours.end())
        return found->second;
    if (BODY* owner = model->Owner())
        if (auto found = g_run.colours.find(owner); found != g_run.colours.end())
            return found->second;
    RGB8 colour{0, 0, 0};
    GEI_GetAcisColor(model, true, &colour);
    return colour;
}

// Mode 8 keeps visible and hidden segments, modes 7 and 20 the visible ones, and any other mode
// keeps nothing. A hidden segment is thus dropped in mode 7 and kept in mode 8.
bool keeps(short mode, bool visible) { return mode == 8 || ((mode == 7 || mode == 20) && visible); }

bool onVisibleLayer(const EntData* e) { return layerlist == nullptr || layerlist->IsVisible(e->LayerId()); }

// The document's solids and type-15 surfaces, groups expanded.
void documentEntities(qozList& list)
{
    if (thelist == nullptr)
        return;
    auto take = [&](EntData* e) {
        if (e != nullptr && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE))
            list.Add(e);
    };
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr)
            continue;
        const FlagData& f = e->m_flags;
        // These tests apply to the list entry itself, so a group that fails one is not expanded at
        // all.
        if (f.deleted || f.ownerKind != 0 || !f.shown || !e->CheckFlags() || !onVisibleLayer(e))
            continue;
        if (f.type == ENT_GROUP) {
            qozList members;
            GROUP_Expand(e, &members, 1, nullptr);
            for (long i = 0; i < members.Count(); i++)
                take(static_cast<EntData*>(members.Data(i)));
        } else {
            take(e);
        }
    }
}

// Declared ahead because addEntity and addMember call each other to descend into nested groups.
void addEntity(EntData* e, ENTITY_LIST& bodies, std::unordered_set<EntData*>& seen);

// Unpacks the context pair that addEntity built on its stack; the pointers are good only during
// that LINK_ForEachChild call.
short addMember(EntData* member, void* context)
{
    auto* ctx = static_cast<std::pair<ENTITY_LIST*, std::unordered_set<EntData*>*>*>(context);
    addEntity(member, *ctx->first, *ctx->second);
    return 1;
}

void addEntity(EntData* e, ENTITY_LIST& bodies, std::unordered_set<EntData*>& seen)
{
    // Marked as seen before any work is done. A solid listed both directly and inside a group
    // gives one body, and a group reached again through its own members ends the recursion here.
    if (e == nullptr || !seen.insert(e).second)
        return;
    qozList* edgeCurves = nullptr;
    if (SolidClass* s = SOLID_Cast(e)) {
        s->CheckDisplayStatus();
        edgeCurves = &s->data.edgeCurves.List();
    } else if (ASurfClass* s = SURF_Cast(e)) {
        s->CheckDisplayStatus();
        edgeCurves = s->EdgeCurves();
    } else if (e->m_flags.type == ENT_GROUP) {
        std::pair<ENTITY_LIST*, std::unordered_set<EntData*>*> ctx{&bodies, &seen};
        LINK_ForEachChild(e, kGroupMemberLink, addMember, &ctx);
        return;
    } else {
        return;
    }
    ENTITY* body = GEI_GetEntity(e);
    // The kind test is what makes the later casts from ENTITY to BODY valid, here and in
    // GEI_FHLHidden.
    if (body == nullptr || body->Kind() != KernelKind::Body)
        return;
    bodies.push_back(body);
    SetEntColor(e, edgeCurves, body);
    double values[5];
    short count = 0;
    // The result is the entity's resolution flag, not a success code: with 0 the values are filled
    // but no refinement is set on the body.
    if (GetValues(e, values, &count))
        SetAutoRefinement(static_cast<BODY*>(body), values, count);
}

// The ids of edges whose segments came from a circle or ellipse.
bool isEllipseEdge(ENTITY* model)
{
    return model != nullptr && model->Kind() == KernelKind::Edge &&
           GEI_EdgeCurveType(static_cast<EDGE*>(model)) == 2;
}

}  // namespace

// Each id is a heap integer owned by SelHLList until SelHlList_Clear. An id added twice, such as
// the edge between two selected faces, stands twice in the list and once in the set.
void SelHlList_Add(int id)
{
    SelHLList.Add(new int(id));
    g_run.highlighted.insert(id);
}

void SelHlList_Clear()
{
    // The integers are freed before the list is reset, through a cast to their real type because
    // the list holds untyped pointers.
    for (long i = SelHLList.Count() - 1; i >= 0; i--)
        delete static_cast<int*>(SelHLList.Data(i));
    SelHLList.Reset();
    g_run.highlighted.clear();
}

void HiddenInitValues() { g_initialised = true; }

short GetValues(EntData* entity, double* values, short* count)
{
    if (entity == nullptr)
        return 0;
    EntData* source = entity;
    // A history container takes its values from the last solid of its history. When the parent or
    // that solid is not found, the entity itself stays the source.
    if (entity->m_flags.type == ENT_SOLID && entity->m_flags.subType == kHistoryContainer)
        if (EntData* parent = LINK_FirstPartnerOfKind(entity, LINK_DIR_PARENT, LINK_SOLID_HISTORY))
            if (EntData* last = SOLIDU_GetLastHistory(parent, 0, 0, 0))
                source = last;
    short precise = 0;
    SOLIDU_GetValues(source, values, &precise);
    if (count != nullptr)
        *count = precise;
    // Read from the entity passed in, even when the values came from its history.
    return entity->m_flags.resolution;
}

void SetEntColor(EntData* entity, qozList* edgeCurves, ENTITY* body)
{
    if (entity == nullptr || body == nullptr)
        return;
    const RGB8 highlight = highlightColour();
    if (selectedWhole(entity)) {
        colourBody(body, highlight, true);
        return;
    }
    // The pen colour is laid over the whole body first; the selected parts below then overwrite
    // their own edges. In the reverse order the highlight would be lost.
    colourBody(body, entity->m_flags.pen.GetRGB(), false);
    const long parts = entity->SelectPIdCount();
    const SelectedPartId* ids = entity->SelectPIds();
    if (parts <= 0 || ids == nullptr || (ids[0].kind != kPartEdge && ids[0].kind != kPartFace))
        return;
    BODY* b = static_cast<BODY*>(body);
    for (long i = 0; i < parts; i++) {
        const long id = ids[i].id;
        // A face is highlighted through its bounding edges, found by the two face ids each edge
        // curve carries. A curve between faces 12 and 15 matches when either 12 or 15 is selected.
        if (ids[i].kind == kPartFace && edgeCurves != nullptr) {
            for (long c = 0; c < edgeCurves->Count(); c++) {
                CurveClass* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(edgeCurves->Data(c)));
                if (curve == nullptr)
                    continue;
                const EdgeCurveIds& cid = curve->Ids();
                if (cid.firstFaceId != id && cid.secondFaceId != id)
                    continue;
                if (EDGE* edge = ACISIdToEdge(b, curve->EdgeId(), 0)) {
                    g_run.colours[edge] = highlight;
                    SelHlList_Add(static_cast<int>(curve->EdgeId()));
                }
            }
        } else if (ids[i].kind == kPartEdge) {
            if (EDGE* edge = ACISIdToEdge(b, id, 0))
                g_run.colours[edge] = highlight;
            SelHlList_Add(static_cast<int>(id));
        }
    }
}

// Returns 1 when the list holds a body at the end, including any it held before the call.
// Duplicates are recognised within one call only.
short AddEntities(qozList* entities, ENTITY_LIST& bodies)
{
    if (entities == nullptr)
        return 0;
    std::unordered_set<EntData*> seen;
    for (long i = 0; i < entities->Count(); i++)
        addEntity(static_cast<EntData*>(entities->Data(i)), bodies, seen);
    return bodies.empty() ? 0 : 1;
}

// Finds the entity whose body owns the model and returns a pointer to that entity's own pen after
// ENTU_SetColor. The caller must not free it, and should use it before the next call for the same
// entity.
kxLineFont* GetLineFont(ENTITY* model, qozList* entities, short visible, const RGB8* hiddenColour)
{
    if (entities == nullptr || entities->Count() == 0 || model == nullptr)
        return nullptr;
    BODY* owner = model->Owner();
    if (owner == nullptr)
        return nullptr;
    if (owner != g_run.lastBody) {
        // The owners by body, made once a computation: one look-up a miss.
        if (!g_run.ownersBuilt) {
            // Walked from the end so that the earliest entity wins: if entries 0 and 4 share a
            // body, entry 0 is written last and stays.
            for (long i = entities->Count() - 1; i >= 0; i--)
                if (EntData* e = static_cast<EntData*>(entities->Data(i)))
                    if (ENTITY* k = GEI_GetEntity(e))
                        g_run.owners[k] = e;
            g_run.ownersBuilt = true;
        }
        auto found = g_run.owners.find(owner);
        g_run.lastBody = owner;
        g_run.lastEntity = found != g_run.owners.end() ? found->second : nullptr;
    }
    EntData* entity = g_run.lastEntity;
    if (entity == nullptr)
        return nullptr;
    bool highlighted = selectedWhole(entity) || g_run.highlighted.count(GEI_GetId(model)) != 0;
    // Highlighting counts for visible segments only. A hidden segment of a selected edge gets 1
    // instead of 10, together with the faded colour.
    ENTU_SetColor(entity, highlighted && visible ? 10 : 1, visible ? nullptr : hiddenColour);
    return &entity->m_flags.pen;
}

// With a null curves list the segments are drawn at once; otherwise they become line entities
// added to it. Either way the highlighted ids are cleared at the end.
short DisplayIHL(std::vector<IHLSegment>* segments, short mode, qozList* curves, ViewClass*, qozList* entities)
{
    if (segments == nullptr)
        return 0;
    const RGB8 background = backgroundColour();
    // The lines made and the points each gathers, found by edge id: a line's
    // points are written once at the end, so that a line of many segments
    // costs no copy per segment.
    struct Gathered {
        // Borrowed: the line is also added to the caller's list, and nothing here deletes it.
        LineClass* line;
        std::vector<Pt3D> points;
        bool ellipseChecked;
    };
    std::vector<Gathered> lines;
    // Holds indices into lines rather than pointers, because the vector moves its elements as it
    // grows.
    std::unordered_map<long, size_t> lineOfId;
    bool haveCurrent = false;
    const EntHooks& hooks = ENT_Hooks();
    // Runs from the last segment to the first. The index is unsigned, so it is tested before it is
    // decremented: size 3 visits 2, 1, 0, and an empty vector ends at once.
    for (size_t n = segments->size(); n-- > 0;) {
        const IHLSegment& s = (*segments)[n];
        if (!keeps(mode, s.visible))
            continue;
        ENTITY* model = s.model;
        // A segment without a model has id -1 and is never merged; each one gets a line of its
        // own.
        const long id = model != nullptr ? GEI_GetId(model) : -1;
        Pt3D* points = ENT_ScratchPoints(2);
        points[0] = s.start;
        points[1] = s.end;
        if (curves == nullptr) {
            // The drawing colour: the model's, one fifth of the way from the
            // background for a hidden segment.
            RGB8 colour = model != nullptr ? renderColour(model) : RGB8{0, 0, 0};
            if (!s.visible) {
                // With background 255 and colour 0 the result is 255 + 0.2 * (0 - 255) = 204, a
                // light grey close to the background.
                auto fade = [](unsigned char bg, unsigned char c) {
                    return static_cast<unsigned char>(bg + 0.2 * (int(c) - int(bg)));
                };
                colour = RGB8{fade(background.red, colour.red), fade(background.green, colour.green),
                              fade(background.blue, colour.blue)};
            }
            if (hooks.setRGBColor != nullptr)
                hooks.setRGBColor(colour);
            kxLineFont* pen = GetLineFont(model, entities, s.visible ? 1 : 0, &colour);
            DSP_DrawLine(2, points, pen, 2);
            continue;
        }
        // The line of that edge when there is one (after the first line);
        // else a new line.
        auto found = haveCurrent && id != -1 ? lineOfId.find(id) : lineOfId.end();
        if (found == lineOfId.end()) {
            auto* line = new LineClass(points[0], points[1]);
            line->m_flags.scratchMark = 0;
            curves->Add(line);
            if (model != nullptr && id != -1) {
                line->SetEdgeId(id);
                lineOfId.emplace(id, lines.size());
            }
            lines.push_back(Gathered{line, {points[0], points[1]}, false});
        } else {
            Gathered& g = lines[found->second];
            // Points are added in pairs, one pair a segment, without joining neighbours: three
            // segments of an edge give six points.
            g.points.push_back(points[0]);
            g.points.push_back(points[1]);
            g.line->m_flags.subType = 2;
            // The kernel is asked for the curve type once an edge, when its second segment
            // arrives; a line of one segment keeps the mark 0.
            if (!g.ellipseChecked) {
                g.ellipseChecked = true;
                if (isEllipseEdge(model))
                    g.line->m_flags.scratchMark = 1;
            }
        }
        haveCurrent = true;
    }
    // A line of one segment already has its two points from the constructor, so only longer ones
    // are written.
    for (Gathered& g : lines)
        if (g.points.size() > 2)
            g.line->AssignPts(g.points.data(), static_cast<long>(g.points.size()));
    SelHlList_Clear();
    return 1;
}

// Returns 0 when there is no body to show or the scene fails, else 1. A null entity list means the
// whole document.
short GEI_FHLHidden(ViewClass* view, short mode, double, short perspective, qozList* entities, qozList* curves,
                    unsigned char*)
{
    HiddenInitValues();
    // Must come before AddEntities, which fills this state. The tables are keyed by raw pointers,
    // so entries of an earlier run could match a new entity at a reused address.
    g_run = Computation{};
    SelHlList_Clear();
    HiddenLineView hv = PHL_ViewOf(view, perspective);
    qozList documentList;
    if (entities == nullptr)
        documentEntities(documentList);
    ENTITY_LIST bodies;
    AddEntities(entities != nullptr ? entities : &documentList, bodies);
    if (bodies.empty()) {
        SelHlList_Clear();
        return 0;
    }
    std::vector<BODY*> list;
    for (ENTITY* b : bodies)
        list.push_back(static_cast<BODY*>(b));
    HiddenLineResult result;
    if (!GEI_PolyHiddenLines(list, hv, HiddenLineOptions{}, &result)) {
        ReportError(outcome{KERR_NOT_DONE, {}}, nullptr, ISTR_Text(kNoHiddenLines).c_str());
        SelHlList_Clear();
        return 0;
    }
    std::vector<IHLSegment> segments;
    for (const HiddenLineBody& b : result.bodies)
        for (const HiddenLineStretch& s : b.stretches) {
            // Visibility 0 is a visible stretch and 3 a hidden one; stretches with other values
            // are left out.
            if (s.visibility != 0 && s.visibility != 3)
                continue;
            // An outline lies on no model edge, so its face stands in as the model, and the face's
            // id then groups its segments in DisplayIHL.
            ENTITY* model = s.outline ? static_cast<ENTITY*>(s.face) : static_cast<ENTITY*>(s.edge);
            segments.push_back(IHLSegment{s.start, s.end, model, s.visibility == 0});
        }
    DisplayIHL(&segments, mode, curves, view, &documentList);
    // Drops the entity pointers as soon as the segments are handled, before an entity they name
    // can be deleted.
    g_run = Computation{};
    return 1;
}

// Works on one body, seen from the current view's eye and target points, and keeps outline
// stretches only. Returns 0 without a body or a current view, or when the scene fails.
short GEI_GetFacetSilhouette(ENTITY* body, qozList* curves)
{
    if (body == nullptr || body->Kind() != KernelKind::Body || curview == nullptr)
        return 0;
    HiddenInitValues();
    HiddenLineView hv;
    hv.eye = curview->data.eyePt;
    hv.target = curview->data.refPt;
    double values[5] = {3.0, 0, 20.0, 0, 0};
    SetAutoRefinement(static_cast<BODY*>(body), values, 0);
    HiddenLineResult result;
    if (!GEI_PolyHiddenLines({static_cast<BODY*>(body)}, hv, HiddenLineOptions{}, &result)) {
        ReportError(outcome{KERR_NOT_DONE, {}}, nullptr, ISTR_Text(kNoSilhouette).c_str());
        return 0;
    }
    std::vector<IHLSegment> segments;
    for (const HiddenLineBody& b : result.bodies)
        for (const HiddenLineStretch& s : b.stretches)
            if (s.outline && (s.visibility == 0 || s.visibility == 3))
                segments.push_back(IHLSegment{s.start, s.end, s.face, s.visibility == 0});
    // Mode 8 passes hidden outlines along with the visible ones. Without an entity list
    // GetLineFont returns null, so direct drawing has no entity pen here.
    DisplayIHL(&segments, 8, curves, curview, nullptr);
    return 1;
}
