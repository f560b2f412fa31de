// Operations on the document's entity list as a whole: extents of the list,
// of a list of entities and of the selection, the window boxes kept up to
// date lazily after view changes, purging and compacting, invalid
// coordinates, drawing order, drawing the list, and questions over links.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/math/pt3d.h"

class EntData;
class qozList;

// The empty box: minimum 1e12, maximum -1e12 in each coordinate.
inline constexpr double ENTLIST_EmptyMin = 1e12;
inline constexpr double ENTLIST_EmptyMax = -1e12;

void ENTLIST_AssignObjectUpdate(short pending);
// Asks for the window boxes alone to be recomputed before the next tool or
// pick: a zoom or pan of a view without perspective moves no view box. A
// pending recomputation of every box is kept.
void ENTLIST_AssignWindowBoxUpdate();
void ENTLIST_UpdateWindowExtents(short force);
// Whether every box of the entities waits to be made again
// (ENTLIST_AssignObjectUpdate(1)): the view boxes stored are not to be read.
bool ENTLIST_EveryBoxPending();
void ENTLIST_UpdateGlobalExtents(EntData* entity);
// Modes: -1 every entity's model box, 1 displayed entities' model boxes
// (rebuilding the document's extents), 6 as 1 without clip planes, 2 their
// view boxes, 3 selected entities' model boxes, 4 the box of their selected
// parts (or view boxes), 5 the box of mode 2 with every view box as it
// would be made again: in a view that maps boxes onto boxes an entity whose
// view box is its model box seen is taken by its model box and their union
// is mapped once, the others have their boxes made again; in another view
// every box is made again first, as a fit asks. `skipLayers` leaves out the
// marked layers. Mode 5 over a long list is shared among the read threads
// (the boxes whose making switches the view stay on the calling thread), to
// the same boxes as the walk on the calling thread alone.
void ENTLIST_Extents(short mode, double* minX, double* minY, double* minZ, double* maxX, double* maxY, double* maxZ,
                     short skipLayers);
// From one walk, the box of ENTLIST_Extents(5, ..., 1) that a fit takes
// into fitMin/fitMax, and that of ENTLIST_Extents(5, ..., 0) into
// wholeMin/wholeMax, which the scroll bars take after the fit while every
// box is pending (the fit moves no view box).
void ENTLIST_FitExtents(Pt3D& fitMin, Pt3D& fitMax, Pt3D& wholeMin, Pt3D& wholeMax);
// The document's extents as ENTLIST_Extents(1, ...) without skipped layers
// sets them, gathered in a walk over the whole document that its caller
// makes anyway (an open's walk over what it read): each entity is taken in
// turn once its extents are up to date, with whether it is shown
// (CheckFlags, which the caller has asked already).
class ENTLIST_ModelExtentsGather {
public:
    void Take(const EntData* e, bool shown);
    // What another gather took, as if its entities were taken here in turn.
    void Take(const ENTLIST_ModelExtentsGather& part);
    // The document's extents set from what was taken. False, and nothing
    // set, when window extents are pending, which ENTLIST_Extents brings up
    // to date first: the caller then calls it.
    bool Commit() const;

private:
    bool m_any = false;
    Pt3D m_min, m_max;
};
// The walk over the entities behind `mark` (all of them for null) that a
// read makes once they are in the document: what ENTLIST_CompactPart(1,
// mark) deletes is deleted first, then each one's flags checked, its
// display points and extents made when it is shown (texts and points
// always) and its place in the spatial index entered (snapEnterRead), the
// document box gathered into `box`; the shown entities that this walk
// passes over (deleted, or on layer 30000) are added to `passedOver` in
// document order. A read of many entities shares the compaction's look at
// each entity, and the steps of the kinds whose display points and extents
// touch nothing beyond themselves, among the read threads
// (ENTLIST_SetReadThreads); the marks, the spatial index, the other entities
// and what they leave are taken on the calling thread in document order, so
// that the outcome is the one walk's on the calling thread alone.
void ENTLIST_SettleRead(EntData* mark, ENTLIST_ModelExtentsGather& box, std::vector<EntData*>& passedOver);
// The boxes that ENTLIST_Extents gives in mode 2 and, skipping the marked
// layers, in mode 5, gathered for every layer in one walk of the document:
// a caller that shows one set of layers after another (a PDF page per set)
// takes each set's boxes from here, with the layers visible at that moment,
// instead of walking the document for each set. A layer's boxes hold its
// entities outside drawing views that are shown, not deleted and not owned
// (CheckFlags but for the layer's visibility). They stay right while no box
// moves: the gather is for a parallel view, where a fit moves the window
// boxes alone, and a layer holding an entity whose view box is not its model
// box seen (a solid, a drawing view), which a fit may make again otherwise,
// is not steady.
class ENTLIST_LayerBoxes {
public:
    // Brings pending boxes up to date, as ENTLIST_Extents(2) does, then walks.
    void Gather();
    // Whether every layer visible now is steady (the caller knows its view
    // to be parallel).
    bool Steady() const;
    // ENTLIST_Extents(2, ..., 0) with the layers visible now.
    void ViewBox(Pt3D& min, Pt3D& max) const;
    // ENTLIST_Extents(5, ..., 1) with the layers visible now, as the fit of
    // a parallel view asks; only when Steady.
    void FitBox(Pt3D& min, Pt3D& max) const;

private:
    struct Layer {
        uint16_t id = 0;
        bool steady = true;
        Pt3D viewMin, viewMax, modelMin, modelMax;
    };
    std::vector<Layer> m_layers;
};
// `which` 1 model boxes, 2 view boxes of the 3D entities of the list.
void ENTLIST_ListExtents(const qozList* ents, short which, double* minX, double* minY, double* minZ, double* maxX,
                         double* maxY, double* maxZ);
// ENTLIST_ListExtents with only the boxes that matter to it computed first,
// as ENTLIST_UpdateWindowExtents would compute them (the listed entities
// outside drawing views in the sheet's view, the edited drawing view's
// children in its own): for one drawing view's content, where the update
// of the whole document for every view cost more than the content. The
// document's update stays due.
void ENTLIST_ListExtentsUpdated(const qozList* ents, short which, double* minX, double* minY, double* minZ,
                                double* maxX, double* maxY, double* maxZ);
// Modes 2 model boxes, 4 view boxes, 10 selected entities, 20 view boxes
// overlapping the current view. Always 1.
short ENTLIST_GetCenterExtents(short mode, Pt3D* centre, Pt3D* min, Pt3D* max);
void GetPIDMinMax(EntData* entity, Pt3D* min, Pt3D* max);
bool ObjInExtents(EntData* entity, short x, short y);
void ENTLIST_Check(short unused);
void ENTLIST_Delete(EntData* after);
void ENTLIST_CompactPart(short mode, EntData* after);
void BringToFront(EntData* entity);
void BringToBack(EntData* entity);
// Modes 2 box outlines, 4 unselected entities, 5 selected ones. True when
// mode 4 met a selected entity.
bool DrawTheList(short mode);
void ENTLIST_Repaint(short mode);
bool ENTLIST_ObjectIsChild(EntData* entity, short alert);
bool ParentIsSelected(EntData* entity);
uint16_t FindDefaultLayer();
// Selects the render decals and properties linked to the selected solids
// and surfaces that were not selected yet, listing them in `list`; how many.
long SelectRenderLinkedEntitiesOfSelectedEntities(qozList* list);

// While a scope lives, the selected entities of the current document are
// among those it lists (its owner selected exactly those), so that the code
// that needs the selection walks the list instead of the whole document:
// one object written at a time from a large document stays cheap. Entities
// selected while it lives are added to it. Scopes nest; the innermost holds.
class SelectionScope {
public:
    explicit SelectionScope(std::vector<EntData*> selected);
    ~SelectionScope();
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;

    static SelectionScope* Active();
    void Add(EntData* entity) { entities.push_back(entity); }
    const std::vector<EntData*>& Entities() const { return entities; }

private:
    std::vector<EntData*> entities;
    SelectionScope* outer;
};

// Calls `fn` for each selected live entity of the current document, in
// document order (in the scope's order while a scope lives).
void ENTLIST_ForEachSelected(const std::function<void(EntData*)>& fn);
