// What the regeneration, section, explode and refinement sources of the
// drawing views share: the current view swapped for a scope, the entities
// of a list, a view's first link partner of a kind, and unit vectors.
#pragma once

#include <vector>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "display/view.h"
#include "entities/core/links.h"

namespace auxview {

// Swaps the current view for the computation and puts it back whatever
// path leaves the scope (null keeps the current one meanwhile).
class CurviewScope {
public:
    explicit CurviewScope(ViewClass* v) : m_saved(curview)
    {
        if (v != nullptr) curview = v;
    }
    ~CurviewScope() { curview = m_saved; }
    CurviewScope(const CurviewScope&) = delete;
    CurviewScope& operator=(const CurviewScope&) = delete;

private:
    ViewClass* m_saved;
};

// Whether a linked entity is one a view's lists of parents and children
// hold: live, and not a drawing view itself.
inline bool listedByView(const EntData* e)
{
    return e != nullptr && e->m_flags.deleted == 0 && e->m_flags.type != ENT_DRAWING_VIEW;
}

inline std::vector<EntData*> entitiesOf(const qozList* list)
{
    std::vector<EntData*> out;
    for (long i = 0; list != nullptr && i < list->Count(); ++i)
        if (EntData* e = LINK_ListEntity(list, i)) out.push_back(e);
    return out;
}

// The first parent of a kind, deleted or not (walks by position).
inline EntData* firstParent(const EntData* e, short kind)
{
    EntData* p = nullptr;
    if (e == nullptr || !LINK_GetPLink(e->Links(), kind, 1, &p)) return nullptr;
    return p;
}

inline double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The unit vector; a null vector stays as it is.
inline Pt3D normalized(const Pt3D& p)
{
    const double len = p.length();
    return len > 0 ? Pt3D(p.x / len, p.y / len, p.z / len) : p;
}

inline Pt3D negated(const Pt3D& p) { return Pt3D(-p.x, -p.y, -p.z); }

// Deletes the entities of a list and empties it.
inline void deleteAll(qozList* list)
{
    for (EntData* e : entitiesOf(list)) delete e;
    list->Reset();
}

}  // namespace auxview
