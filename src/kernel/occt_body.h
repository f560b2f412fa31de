// Inside the kernel bridge: what a BODY holds over OCCT, the API bracket that
// turns OCCT failures and user aborts into outcomes, and the carrying of
// attributes through an OCCT operation's history. Included by src/kernel and
// its tests only.
#pragma once

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeShape.hxx>
#include <BRepTools_History.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "kernel/kernel.h"

// The program's attributes of one face or edge (or of a body without either).
struct TopoAttributes {
    long id = -1;
    bool hasColour = false;
    rgb_color colour;
    bool doubleSided = false;
    bool empty() const { return id == -1 && !hasColour && !doubleSided; }
};

// Keyed on a sub-shape as it lies in the body's base shape: its underlying
// shape and its location there, so that two instances of one shape in a body
// (a box and its moved copy) keep attributes of their own. The body's own
// transform is kept apart from the base, so moving a whole body leaves the
// keys as they are.
struct ShapeKeyHash {
    size_t operator()(const TopoDS_Shape& s) const
    {
        return std::hash<const void*>()(s.TShape().get()) ^
               static_cast<size_t>(s.Location().HashCode(IntegerLast())) * 0x9E3779B97F4A7C15ull;
    }
};
struct ShapeKeyEqual {
    bool operator()(const TopoDS_Shape& a, const TopoDS_Shape& b) const { return a.IsSame(b); }
};
using AttributeMap = std::unordered_map<TopoDS_Shape, TopoAttributes, ShapeKeyHash, ShapeKeyEqual>;

// The faces, edges or vertices of a body in their fixed order, numbered from
// 1, each sub-shape once (IsSame: the same shape and location, either
// orientation). A body holds three, most of them with one to a few shapes (a
// free edge: one edge, two vertices), so the first two shapes lie inside the
// order itself and the rest in a vector, searched in turn; a larger order
// makes a hash index at its first search (so not for searches from two
// threads at once): a table of positions in the order, without copies of the
// shapes or an allocation for each.
class ShapeOrder {
public:
    int Extent() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // The index of the shape, or 0 when it is not here.
    int FindIndex(const TopoDS_Shape& s) const;
    bool Contains(const TopoDS_Shape& s) const { return FindIndex(s) != 0; }
    const TopoDS_Shape& FindKey(int i) const { return at(i - 1); }
    const TopoDS_Shape& operator()(int i) const { return at(i - 1); }
    // Appends the shape unless it is here already; its index either way.
    int Add(const TopoDS_Shape& s);
    // The shape at `i` gives way to `s`; false, with nothing changed, when
    // `s` is here at another index.
    bool Substitute(int i, const TopoDS_Shape& s);
    // Takes the shapes of a map as they stand, in its order, and empties it.
    void Take(TopTools_IndexedMapOfShape& from);
    // Takes the shapes of a vector, every one distinct, in its order, and
    // empties it: nothing is looked up or hashed.
    void Take(std::vector<TopoDS_Shape>& from);
    // Empties the order (the vector keeps its storage).
    void Clear();
    // Room for `n` shapes in all, allocated once.
    void Reserve(int n)
    {
        if (n > kInline)
            m_more.reserve(static_cast<size_t>(n - kInline));
    }

private:
    static constexpr int kInline = 2;
    static constexpr int kLinearLimit = 16;
    // A place of the index: the shape's index in the order (0: free) and its
    // hash, which picks its place and spares most comparisons of shapes.
    struct Slot {
        uint32_t hash;
        int index;
    };
    static uint32_t Hash(const TopoDS_Shape& s);
    void MakeIndex() const;
    // The place of `s` in the index, or the free place where it would go.
    uint32_t Place(const TopoDS_Shape& s, uint32_t hash) const;
    void Grow() const;
    void Unplace(uint32_t place);
    const TopoDS_Shape& at(int k) const { return k < kInline ? m_first[k] : m_more[static_cast<size_t>(k - kInline)]; }
    TopoDS_Shape& at(int k) { return k < kInline ? m_first[k] : m_more[static_cast<size_t>(k - kInline)]; }
    int m_count = 0;
    // The index's number of places, a power of two; 0 without an index.
    mutable uint32_t m_places = 0;
    TopoDS_Shape m_first[kInline];
    std::vector<TopoDS_Shape> m_more;
    mutable std::unique_ptr<Slot[]> m_index;
};

// A body's own transform. Most bodies are never moved (the curves of a
// drawing run to many thousands of them), so the identity takes no storage:
// the transform and the location made for it are kept apart once a body is
// moved, and stay there while it lives. Reads as a gp_Trsf; assigning one
// sets it (a copy takes the value only, never the location).
class BodyTransform {
public:
    BodyTransform() = default;
    BodyTransform(const BodyTransform& other) { *this = other.Get(); }
    BodyTransform& operator=(const BodyTransform& other) { return *this = other.Get(); }
    BodyTransform& operator=(const gp_Trsf& t)
    {
        if (m_moved != nullptr)
            m_moved->trsf = t;
        else if (t.Form() != gp_Identity)
            m_moved = std::make_unique<Moved>(t);
        return *this;
    }
    const gp_Trsf& Get() const { return m_moved != nullptr ? m_moved->trsf : Identity(); }
    operator const gp_Trsf&() const { return Get(); }
    gp_TrsfForm Form() const { return Get().Form(); }
    Standard_Real Value(Standard_Integer row, Standard_Integer column) const { return Get().Value(row, column); }
    Standard_Real ScaleFactor() const { return Get().ScaleFactor(); }
    gp_Trsf Multiplied(const gp_Trsf& t) const { return Get().Multiplied(t); }
    gp_Trsf operator*(const gp_Trsf& t) const { return Get().Multiplied(t); }
    // The location of the transform, one for as long as the transform stays
    // (see BODY::Data::Place); the identity's for an unmoved body.
    const TopLoc_Location& Place() const;

private:
    static const gp_Trsf& Identity();
    struct Moved {
        explicit Moved(const gp_Trsf& t) : trsf(t) {}
        gp_Trsf trsf;
        // The location last made and the transform it was made for.
        TopLoc_Location place;
        gp_Trsf placed;
    };
    std::unique_ptr<Moved> m_moved;
};

struct BODY::Data {
    // The fields a regenerated free edge reads and writes come first, close
    // together: a drawing holds many thousands of such bodies.

    // The body's geometry and its own transform (at the end); the shape seen
    // by OCCT algorithms is Shape().
    TopoDS_Shape base;
    std::vector<std::unique_ptr<EDGE>> edgeHandles;
    AttributeMap attributes;
    TopoAttributes bodyAttributes;  // for a body without faces and edges

    // The fixed order of faces, edges and vertices (that of TopExp::MapShapes
    // on the base).
    ShapeOrder edges, vertices, faces;
    std::vector<std::unique_ptr<FACE>> faceHandles;
    std::vector<std::unique_ptr<VERTEX>> vertexHandles;
    BodyTransform trsf;

    TopoDS_Shape Shape() const;
    // The location of the transform, one for as long as the transform stays:
    // a location made afresh is another location, and the whole shape and
    // its sub-shapes placed by two of them would no longer be the same
    // shapes to OCCT (a fillet would find none of the edges it is given).
    const TopLoc_Location& Place() const { return trsf.Place(); }
};

// The key of a sub-shape of a body's base shape in the attribute maps: the
// sub-shape as it lies there (its location counts, its orientation does not).
inline TopoDS_Shape KERNEL_Key(const TopoDS_Shape& s) { return s.Oriented(TopAbs_FORWARD); }

// A new body over a shape (taken as it stands, location and all); its
// topology order is set here.
BODY* KERNEL_MakeBody(const TopoDS_Shape& shape);
// The same for a shape whose maker has listed its faces, edges and vertices
// already, each exactly as and in the order TopExp::MapShapes would give them
// (orientation included); the lists are taken, and left empty.
BODY* KERNEL_MakeBody(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape& faces, TopTools_IndexedMapOfShape& edges,
                      TopTools_IndexedMapOfShape& vertices);
// The same from lists in vectors, every shape in each once.
BODY* KERNEL_MakeBody(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& faces, std::vector<TopoDS_Shape>& edges,
                      std::vector<TopoDS_Shape>& vertices);
// The body's shape in model space (its own transform applied).
TopoDS_Shape KERNEL_Shape(const BODY* body);
// The OCCT sub-shape of a face, edge or vertex handle, in model space.
TopoDS_Shape KERNEL_SubShape(ENTITY* entity);
// The attributes of a face, edge or body (null for other kinds); `create`
// makes an empty record when there is none.
TopoAttributes* KERNEL_Attributes(ENTITY* entity, bool create);
// Replaces the body's shape by the result of an operation on it; its
// face, edge and vertex handles are made anew.
void KERNEL_ReplaceShape(BODY* body, const TopoDS_Shape& shape, AttributeMap attributes);
// A geometric rewrite (a scaling, a mirror) drops the stored curves of the
// edges on planar faces, which OCCT then projects again on every query: a
// fillet on such a body runs three to four times longer. This stores them
// again, in place.
void KERNEL_StorePlaneCurves(const TopoDS_Shape& shape);

// Runs `call(context)` inside the API bracket: OCCT exceptions and aborts
// become the outcome; nothing is thrown out of it.
outcome KERNEL_BracketCall(void (*call)(void*), void* context);
// The same for any callable: it is called where it stands, without the copy
// (and for larger captures the allocation) that a std::function would make.
template <class Fn>
outcome KERNEL_Bracket(Fn&& fn)
{
    using Callable = std::remove_reference_t<Fn>;
    return KERNEL_BracketCall([](void* context) { (*static_cast<Callable*>(context))(); },
                              const_cast<void*>(static_cast<const void*>(std::addressof(fn))));
}
// A progress range whose indicator carries the abort poll: pass it to OCCT
// algorithms that take one. Valid for the bracket that asked for it.
Message_ProgressRange KERNEL_Progress();

// The attributes of the old body's faces and edges carried to the shape of an
// operation's result, by the operation's history: a modified sub-shape passes
// its attributes to every image (a split keeps them on each piece); where
// several meet in one image, the one that survives unchanged keeps its own,
// else the first in the old body's order wins. A result sub-shape the history
// does not reach takes those of an old one of the same geometry (the same
// mass and centre), when there is exactly one; not with `matchGeometry`
// false, for an algorithm whose history is complete (a boolean: what it
// does not reach came from its tools). `history` may be null.
AttributeMap KERNEL_CarryAttributes(const BODY* from, const TopoDS_Shape& result,
                                    const Handle(BRepTools_History) & history, bool matchGeometry = true);
// The same with the history of a shape-building algorithm.
AttributeMap KERNEL_CarryAttributes(const BODY* from, const TopoDS_Shape& result, BRepBuilderAPI_MakeShape& maker);
// The attributes of `from` given to the images of its base sub-shapes under a
// rewrite of its geometry that keeps the topology (a copy, a transform):
// `image` answers the rewritten sub-shape, or a null shape.
AttributeMap KERNEL_MapAttributes(const BODY* from, const std::function<TopoDS_Shape(const TopoDS_Shape&)>& image);
// A new body of an operation's result carrying `from`'s attributes.
BODY* KERNEL_ResultBody(const BODY* from, const TopoDS_Shape& result, const Handle(BRepTools_History) & history);

// ---------------------------------------------------------------------------
// Edges and transforms

// The body transform as the program sees it.
SPAtransf KERNEL_ToTransf(const gp_Trsf& t);

// An edge handle's curve in model space, with the parameter range it
// covers: fraction 0 is the edge's start vertex, so an edge that runs
// against its curve is evaluated from its last parameter back to its first.
struct KERNEL_EdgeCurve {
    bool valid = false;
    bool reversed = false;
    double first = 0, last = 0;
    BRepAdaptor_Curve adaptor;
    // The curve parameter at the fraction u.
    double Param(double u) const { return reversed ? last - u * (last - first) : first + u * (last - first); }
    // The point and tangent at the fraction u (the tangent along the edge).
    void Eval(double u, Pt3D* point, Pt3D* tangent) const;
    double Length() const;
    long CurveType() const;
};
// Fills `out` for an edge handle; false for a null edge or one without geometry.
bool KERNEL_GetEdgeCurve(ENTITY* edge, KERNEL_EdgeCurve& out);

// A free edge: the one edge of a body that holds nothing else. Deleting or
// copying the edge deletes or copies that body.
bool KERNEL_IsFreeEdge(ENTITY* entity);
// A new free edge over an OCCT edge (taken as it stands).
EDGE* KERNEL_MakeFreeEdge(const TopoDS_Shape& edge);
// Opens or closes the pool that keeps the bodies of deleted free edges for
// the next ones (open from the start); either way it is emptied. While it is
// closed a deleted free edge's body is freed at once.
void KERNEL_OpenFreeEdgePool(bool open);
// A body that holds one free edge and nothing else (what a curve keeps).
bool KERNEL_IsFreeEdgeBody(ENTITY* entity);
// An OCCT edge (in model space) takes the place of the edge of a free-edge
// body, which keeps its handles and its edge's attributes (id, colour) and
// drops its other attributes and its transform, as a new body of the edge
// would. False, with nothing changed, for anything else.
bool KERNEL_ReplaceFreeEdge(BODY* into, const TopoDS_Shape& edge);
// Starts fetching what replacing the edge of a free-edge body reads, for a
// caller with other work to do first, in steps that each read what the one
// before fetched (so let some work come between them): `stage` 0 the body
// itself, 1 its data, 2 what the data names (the edge, its vertices, the
// first record). Null and anything but a body are passed over; nothing
// changes.
void KERNEL_PrefetchBody(const ENTITY* entity, int stage);
// Whether face indexes are kept (KERNEL_KeepFaceIndex).
bool KERNEL_KeepingFaceIndexes();
// The faces at an edge are found through a table of the body's edges and
// faces, made at its first question and kept for the bodies asked last while
// their shapes stay; this drops them all.
void KERNEL_ForgetKeptEdgeFaces();
// Drops the boxes of the body whose base shape is `base`, kept for the bodies
// queried last: for a caller that rewrites the geometry of that shape in
// place (the boxes are otherwise kept while the shape is the same).
void KERNEL_ForgetBodyBoxes(const TopoDS_TShape* base);
// The OCCT edge of an edge handle in its body's own space (without the
// body's transform), or a null shape.
TopoDS_Shape KERNEL_BodySpaceEdge(EDGE* edge);

// The kernel slot of a program entity that keeps one (a field of the
// entity), for code that reads and replaces it in one step; null for
// entities without a slot.
ENTITY** KERNEL_CurveSlot(EntData* entity);
// Marks a curve's edge due (or no longer due): GEI_GetEntity makes it with
// KERNEL_MakeCurveEdge when it is first asked for. Setting or forgetting the
// entity's kernel entity clears the mark.
void KERNEL_SetEdgeDue(EntData* entity, bool due);
// Makes or remakes the curve's edge from its fields now, the mark cleared;
// GEI_CurveRegen's answer.
short KERNEL_MakeCurveEdge(EntData* entity);

// The colour of selected entities (Select preferences), when there are any.
void KERNEL_SetSelectionColour();

// The numbered string of the strings file, or the fallback when there is none.
const char* KERNEL_NumberedString(short number, const char* fallback);

// ---------------------------------------------------------------------------
// The bridge's resolutions and local-operation options
//
// The resolutions the operations build with: `absolute` (points closer
// than it are one point; a boolean's fuzzy value grows from it) and `fit`
// (the accuracy of fitted curves and surfaces). The local-operation options
// are those of the kernel's "lop_repair_self_int" (0: off) and
// "lop_check_invert" (1: on). An operation changes them only through the
// guards below, which put the values back when they go out of scope,
// whatever happens in between.
struct KERNEL_Resolutions {
    static constexpr double kAbsolute = 1e-6;
    static constexpr double kFit = 1e-3;
    double absolute = kAbsolute;
    double fit = kFit;
};
KERNEL_Resolutions& KERNEL_CurrentResolutions();

struct KERNEL_LocalOpOptions {
    int repairSelfIntersections = 0;
    int checkInvert = 1;
};
KERNEL_LocalOpOptions& KERNEL_CurrentLocalOpOptions();

// The kernel's integer options by name ("lop_repair_self_int",
// "lop_check_invert"); an unknown name fails with KERR_NOT_DONE.
outcome api_set_int_option(const char* name, int value);
// 0 for an unknown name.
int KERNEL_IntOption(const char* name);

// Coarser resolutions for one call: `absolute` replaces the absolute
// resolution and `fit`, when above 0, the fit resolution.
class KERNEL_ResolutionGuard {
public:
    KERNEL_ResolutionGuard(double absolute, double fit = 0);
    ~KERNEL_ResolutionGuard();
    KERNEL_ResolutionGuard(const KERNEL_ResolutionGuard&) = delete;
    KERNEL_ResolutionGuard& operator=(const KERNEL_ResolutionGuard&) = delete;

private:
    KERNEL_Resolutions m_saved;
};

// A local face operation's retry: self-intersections repaired, inversion
// not checked; back to 0 and 1 at the end of the scope.
class KERNEL_LocalOpRetryGuard {
public:
    KERNEL_LocalOpRetryGuard();
    ~KERNEL_LocalOpRetryGuard();
    KERNEL_LocalOpRetryGuard(const KERNEL_LocalOpRetryGuard&) = delete;
    KERNEL_LocalOpRetryGuard& operator=(const KERNEL_LocalOpRetryGuard&) = delete;
};

// ---------------------------------------------------------------------------
// The healer's state between calls: the tolerances of the last heal, which
// its steps read, the simplify switch of the last full heal, the tick count
// (1/60 s) at its start and whether its check already passed.
struct KERNEL_HealerState {
    double stitchTolerance = 0.1;
    double healTolerance = 0.1;
    double simplifyTolerance = 0.001;
    short simplify = 0;
    uint32_t startTicks = 0;
    // The last heal's stitched shape passed the check before its closing
    // steps (which only make closed shells solids and settle tolerances),
    // so the healed body need not be checked again.
    bool checkedValid = false;
};
KERNEL_HealerState& KERNEL_Healer();
// The user confirmed an abort (error code 333).
bool KERNEL_UserAborted();
// The healing pipeline over the bodies (which stay the caller's): 1 when
// every guarded step passed; `*result` gets the merged body as soon as the
// merge made it, also when a later step fails (the caller owns it).
short do_hh_heal(const std::vector<BODY*>& bodies, const StitchOptions& options, BODY** result);
// Replaces the faces of a shape whose surfaces lie within `tolerance` of a
// plane, cylinder, cone, sphere or torus by faces on that surface; the
// number of faces replaced, 0 when none (the shape is then as it was).
int KERNEL_SimplifyShape(TopoDS_Shape& shape, double tolerance, AttributeMap* attributes);

// ---------------------------------------------------------------------------
// The frame every modelling operation runs in
//
//   KERNEL_Operation op(entity);
//   BODY* a = op.CopyInput(parent);          // owned by the operation
//   if (!a) return 0;
//   op.Step([&] { ... OCCT calls on a ... }); // skipped once a step failed
//   if (op.Aborted()) return 0;               // the user stopped it: no alert
//   return op.Finish(a);                      // hands a over, or reports
//
// Inputs are copies: the result entity keeps its body and ids until a
// finished body is handed over with GEI_AssignBody (which carries the ids
// over). Every body the operation still owns when it ends is deleted.
class KERNEL_Operation {
public:
    // `result` receives the body; `failureText` replaces the kernel's
    // message in the alert; `reportEntity` false reports without an entity.
    explicit KERNEL_Operation(EntData* result, const char* failureText = nullptr, bool reportEntity = true);
    ~KERNEL_Operation();
    KERNEL_Operation(const KERNEL_Operation&) = delete;
    KERNEL_Operation& operator=(const KERNEL_Operation&) = delete;

    // A copy of an input entity's body, owned by the operation; null when it
    // has none or the copy failed (reported once, without an entity).
    BODY* CopyInput(const EntData* entity);
    // Takes a body the operation made; returns it.
    BODY* Own(BODY* body);
    // Deletes an owned body now (a tool consumed by a boolean).
    void Drop(BODY* body);
    // One step inside the API bracket, unless an earlier step failed; false
    // once the chain has failed. The outcome of a single api_ call chains the same way.
    bool Step(const std::function<void()>& fn);
    bool Step(const outcome& result);
    // The user confirmed an abort (error code 333) during the operation.
    bool Aborted() const;
    bool Failed() const { return !m_result.ok(); }
    const outcome& Result() const { return m_result; }
    // Names the face or edge at fault for the failure being raised.
    void SetErrorEntity(ENTITY* entity) { m_errorEntity = entity; }
    // A step that, when it fails (not by a user abort), is tried once more
    // with coarser resolutions (`absolute`, and `fit` when above 0) that are
    // put back right after it. The last failing outcome stands.
    bool TolerantStep(const std::function<void()>& fn, double absolute, double fit = 0);
    // A local face operation's step that, when it fails (not by a user
    // abort), is tried once more with "lop_repair_self_int" 1 and
    // "lop_check_invert" 0, both put back right after it.
    bool LocalOpStep(const std::function<void()>& fn);
    // Forgets the failure of the chain (for a caller that has a fallback of
    // its own); not after a user abort.
    void ClearFailure();
    // Turns an inside-out body (volume below 1e-14) outside in.
    bool FixInsideOut(BODY* body);
    // Success: hands `body` to the result entity and gives 1. Failure (or a
    // null body): draws the entity at fault when `showErrorEntity` is set,
    // reports unless the user aborted, and gives 0.
    short Finish(BODY* body, bool showErrorEntity = false);

private:
    // Runs the step; true when it failed (not by an abort) and a retry is
    // due, the failure then forgotten.
    bool FirstTryFailed(const std::function<void()>& fn);
    EntData* m_entity;
    const char* m_failureText;
    bool m_reportEntity;
    outcome m_result;
    ENTITY* m_errorEntity = nullptr;
    std::vector<std::unique_ptr<BODY>> m_owned;
};

// The body of a program entity (null when it holds none or another kind).
BODY* KERNEL_EntityBody(const EntData* entity);
// The model-space point of a vertex handle; (0, 0, 0) for anything else.
Pt3D KERNEL_VertexPoint(ENTITY* vertex);
