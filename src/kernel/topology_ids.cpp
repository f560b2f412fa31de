// Persistent topology ids: the id counter, reading, writing and comparing
// ids, and the carrying of ids, colours and flags through an OCCT
// operation's history onto its result.
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>

#include "kernel/occt_body.h"

long cur_qoz_id = 1;

long GEI_GetId(ENTITY* entity)
{
    const TopoAttributes* attr = KERNEL_Attributes(entity, false);
    return attr ? attr->id : -1;
}

long GEI_SetId(ENTITY* entity, long id)
{
    if (entity == nullptr)
        return -1;
    // One look-up: the record is made when there is none.
    TopoAttributes* attr = KERNEL_Attributes(entity, true);
    if (attr != nullptr && attr->id != -1) {
        if (id != -1)
            attr->id = id;
        return attr->id;
    }
    if (id == -1)
        id = cur_qoz_id++;
    if (attr != nullptr)
        attr->id = id;
    return id;
}

void GEI_LoseId(ENTITY* entity)
{
    if (TopoAttributes* attr = KERNEL_Attributes(entity, false))
        attr->id = -1;
}

void GEI_ResetACISId() { cur_qoz_id = 1; }

// The base id of a variant; an id without a base is its own.
long GEI_BaseId(long id)
{
    if (id <= 99999)
        return id;
    for (long k = 1; k <= 99; k++)
        if (k * 100000 < id && id < (k + 1) * 100000)
            return id - k * 100000;
    return id;
}

short GEI_SameID(long a, long b, short variants)
{
    if (a == b)
        return 1;
    // "No id" matches nothing else, and ids without a base match only
    // themselves (they are no variant of anything).
    if (!variants || a == -1 || b == -1 || (a <= 99999 && b <= 99999))
        return 0;
    return GEI_BaseId(a) == GEI_BaseId(b) ? 1 : 0;
}

// ---------------------------------------------------------------------------

namespace {

struct MassKey {
    double mass;
    gp_Pnt centre;
};

bool massOf(const TopoDS_Shape& s, MassKey& key)
{
    GProp_GProps props;
    if (s.ShapeType() == TopAbs_FACE)
        BRepGProp::SurfaceProperties(s, props);
    else if (s.ShapeType() == TopAbs_EDGE)
        BRepGProp::LinearProperties(s, props);
    else
        return false;
    key.mass = props.Mass();
    key.centre = props.CentreOfMass();
    return true;
}

bool sameMass(const MassKey& a, const MassKey& b)
{
    double tol = 1e-6 * std::max(1.0, std::max(std::abs(a.mass), std::abs(b.mass)));
    return std::abs(a.mass - b.mass) <= tol && a.centre.Distance(b.centre) <= 1e-6 * (1.0 + a.centre.XYZ().Modulus());
}

// History queries of one kind: Modified images, deletion, and generated shapes.
struct HistoryView {
    std::function<const TopTools_ListOfShape&(const TopoDS_Shape&)> modified;
    std::function<bool(const TopoDS_Shape&)> isDeleted;
};

AttributeMap carry(const BODY* from, const TopoDS_Shape& result, const HistoryView* history, bool matchGeometry = true)
{
    AttributeMap out;
    if (from == nullptr || result.IsNull())
        return out;
    const BODY::Data& d = from->data();
    TopoDS_Shape oldShape = d.Shape();
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape oldMap, newMap;
        TopExp::MapShapes(oldShape, kind, oldMap);
        TopExp::MapShapes(result, kind, newMap);
        const ShapeOrder& baseMap =
            kind == TopAbs_FACE ? d.faces : kind == TopAbs_EDGE ? d.edges : d.vertices;
        auto attrAt = [&](int i) -> const TopoAttributes* {
            if (i > baseMap.Extent())
                return nullptr;
            auto it = d.attributes.find(KERNEL_Key(baseMap(i)));
            return it == d.attributes.end() || it->second.empty() ? nullptr : &it->second;
        };
        // Survivors: old sub-shapes present unchanged in the result keep theirs.
        for (int i = 1; i <= oldMap.Extent(); i++)
            if (const TopoAttributes* attr = attrAt(i); attr && newMap.Contains(oldMap(i)))
                out[KERNEL_Key(oldMap(i))] = *attr;
        if (history != nullptr) {
            // Images of modified ones: every piece of a split takes them; in
            // a merge the survivor or the first in order has them already.
            for (int i = 1; i <= oldMap.Extent(); i++) {
                const TopoAttributes* attr = attrAt(i);
                if (attr == nullptr || (history->isDeleted(oldMap(i)) && history->modified(oldMap(i)).IsEmpty()))
                    continue;
                for (const TopoDS_Shape& image : history->modified(oldMap(i))) {
                    if (image.ShapeType() != kind || !newMap.Contains(image))
                        continue;
                    TopoAttributes& target = out[KERNEL_Key(image)];
                    if (target.id == -1)
                        target.id = attr->id;
                    if (!target.hasColour && attr->hasColour) {
                        target.hasColour = true;
                        target.colour = attr->colour;
                    }
                    target.doubleSided = target.doubleSided || attr->doubleSided;
                }
            }
        }
        if (kind == TopAbs_VERTEX || !matchGeometry)
            continue;
        // Geometric fallback for what the history did not reach: an old one
        // of the same mass and centre, when there is exactly one.
        std::vector<std::pair<MassKey, int>> oldMasses;
        for (int j = 1; j <= newMap.Extent(); j++) {
            auto it = out.find(KERNEL_Key(newMap(j)));
            if (it != out.end() && it->second.id != -1)
                continue;
            if (oldMasses.empty())
                for (int i = 1; i <= oldMap.Extent(); i++) {
                    MassKey key;
                    if (attrAt(i) && massOf(oldMap(i), key))
                        oldMasses.emplace_back(key, i);
                }
            MassKey key;
            if (!massOf(newMap(j), key))
                continue;
            int match = 0, count = 0;
            for (const auto& [oldKey, i] : oldMasses)
                if (sameMass(oldKey, key)) {
                    match = i;
                    count++;
                }
            if (count == 1)
                out[KERNEL_Key(newMap(j))] = *attrAt(match);
        }
    }
    return out;
}

}  // namespace

AttributeMap KERNEL_CarryAttributes(const BODY* from, const TopoDS_Shape& result,
                                    const Handle(BRepTools_History) & history, bool matchGeometry)
{
    if (history.IsNull())
        return carry(from, result, nullptr, matchGeometry);
    HistoryView view{[&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return history->Modified(s); },
                     [&](const TopoDS_Shape& s) { return history->IsRemoved(s); }};
    return carry(from, result, &view, matchGeometry);
}

AttributeMap KERNEL_CarryAttributes(const BODY* from, const TopoDS_Shape& result, BRepBuilderAPI_MakeShape& maker)
{
    // The maker raises an error for shapes it never saw: they have no history.
    static const TopTools_ListOfShape none;
    HistoryView view{[&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
                         try {
                             return maker.Modified(s);
                         } catch (const Standard_Failure&) {
                             return none;
                         }
                     },
                     [&](const TopoDS_Shape& s) {
                         try {
                             return static_cast<bool>(maker.IsDeleted(s));
                         } catch (const Standard_Failure&) {
                             return false;
                         }
                     }};
    return carry(from, result, &view);
}

BODY* KERNEL_ResultBody(const BODY* from, const TopoDS_Shape& result, const Handle(BRepTools_History) & history)
{
    BODY* body = KERNEL_MakeBody(result);
    body->data().attributes = KERNEL_CarryAttributes(from, result, history);
    if (from)
        body->data().bodyAttributes = from->data().bodyAttributes;
    return body;
}
