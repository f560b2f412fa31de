// Entity utility functions.
#include "entities/core/entity_utils.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "platform/fonts.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"

namespace {

// Strings-table entries of the type names: a type, a sub-type (-1 any) and
// the entry, first match wins; types not listed give 3609.
struct TypeName {
    // Compared with the type passed in; rows of one type stand together in the table.
    short type;
    // With -1 the row takes whatever sub-type is asked for, so it serves as the fallback of its
    // type.
    short subType;
    unsigned int entry;
};
// The rows with a sub-type must stay above the -1 row of the same type, because the search stops
// at the first hit: (2, 73) gives 4962 and (2, 5) falls through to 3611. Moved to the front, the
// -1 row would hide the others.
constexpr TypeName kTypeNames[] = {
    {1, -1, 3616},   {2, 10, 3864},   {2, 73, 4962},   {2, -1, 3611},   {3, -1, 3622},   {4, -1, 3621},
    {5, -1, 3624},   {6, -1, 3625},   {33, -1, 3625},  {7, -1, 3623},   {8, 0, 3642},    {8, 20, 3641},
    {8, 21, 3640},   {8, 53, 5474},   {8, -1, 3643},   {9, 3, 5699},    {9, 7, 2570},    {9, 8, 6110},
    {9, -1, 3617},   {10, 4, 3638},   {10, 5, 3638},   {10, 6, 3638},   {10, 8, 3638},   {10, 9, 3638},
    {10, 10, 3638},  {10, -1, 3639},  {11, -1, 3618},  {12, -1, 3619},  {13, -1, 3620},  {15, -1, 3612},
    {16, 10, 3637},  {16, 20, 2171},  {16, -1, 3636},  {17, 2, 399},    {17, 4, 399},    {17, 3, 2171},
    {17, -1, 3630},  {18, -1, 3631},  {21, -1, 3613},  {22, -1, 3626},  {23, -1, 3627},  {24, -1, 3628},
    {25, -1, 3629},  {26, -1, 3615},  {29, -1, 3614},  {31, -1, 3610},  {34, -1, 3633},  {35, -1, 3634},
    {36, -1, 3632},  {37, -1, 3635},  {40, -1, 4696},
};
constexpr unsigned int kUnknownTypeName = 3609;

}  // namespace

// Walks the table from the top. For (9, 7) the row (9, 3) fails on the sub-type and the next one
// gives 2570; type 14 has no row and ends at kUnknownTypeName.
unsigned int ENTU_TypeNameEntry(short type, short subType)
{
    for (const TypeName& row : kTypeNames)
        if (row.type == type && (row.subType == -1 || row.subType == subType)) return row.entry;
    return kUnknownTypeName;
}

// Callers should use the returned pointer and not their own buffer, since the two differ when the
// static buffer steps in.
char* ENTU_TypeToStr(short type, short subType, char* buf, short len, long id)
{
    static char shared[32];
    // Buffer and length are replaced together: a usable pointer with a length below 1 is set aside
    // as well, so the code below can rely on at least one character of space.
    if (buf == nullptr || len < 1) {
        buf = shared;
        len = static_cast<short>(sizeof shared);
    }
    const std::string name = ISTR_Text(ENTU_TypeNameEntry(type, subType));
    std::strncpy(buf, name.c_str(), static_cast<size_t>(len));
    // strncpy leaves no terminator when the name has `len` or more characters, so the last place
    // is set by hand before strlen reads the buffer.
    buf[len - 1] = 0;
    // The characters left for the id, after the name with its terminator and a reserve of two.
    // With `len` 32 and a name of 5 characters this is 32 - 6 - 2 = 24; zero or less means that no
    // id is added.
    const long room = len - static_cast<long>(std::strlen(buf) + 1) - 2;
    if (id > 0 && room > 0) {
        // Holds the underscore, the 19 digits of the largest 64-bit id and the terminator.
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "_%ld", id);
        // strncat adds at most `room` characters and then a terminator, which the reserve in
        // `room` covers.
        std::strncat(buf, suffix, static_cast<size_t>(room));
        buf[len - 1] = 0;
    }
    return buf;
}

// The name may come from the hook, from GetName or from a literal, so the result need not point
// into `buf` and must not be written through.
char* ENTU_GetUIName(EntData& entity, char* buf, unsigned int len)
{
    // Solids ask the history hook first; when no hook is installed or it returns null, they are
    // named like other entities.
    if (entity.m_flags.type == ENT_SOLID && ENT_Hooks().historyName != nullptr) {
        if (const char* name = ENT_Hooks().historyName(entity, buf, len)) return const_cast<char*>(name);
    }
    // GetName takes a short length. Without the cap a length of 40000 would arrive as -25536.
    char* name = entity.GetName(buf, static_cast<short>(len > 32767 ? 32767 : len));
    return name != nullptr ? name : const_cast<char*>("?????");
}

// A null list stands for the document's own list, and with neither the count is 0. Cases -1 and -2
// do not look at the deleted mark, so deleted entities count there, while the other cases leave
// them out.
long ENTU_Counts(short what, EntListClass* list)
{
    if (list == nullptr) list = thelist;
    if (list == nullptr) return 0;
    long count = 0;
    list->ForEachData([&](const EntData* entity) {
        const FlagData& f = entity->m_flags;
        bool counted;
        switch (what) {
        case -1: counted = true; break;
        case -2: counted = f.selected != 0; break;
        case -3: counted = f.deleted == 0 && f.ownerKind == 0; break;
        case -4: counted = f.deleted == 0 && f.ownerKind != 0; break;
        default:
            // The layer is compared as an unsigned 16-bit number, so layer 40000 is asked for as
            // -25536. The values -1 to -4 are taken by the cases above. Owner kinds 0 and 2 pass;
            // an entity with another owner kind is not counted on its layer.
            counted = f.deleted == 0 && (f.ownerKind == 0 || f.ownerKind == 2) &&
                      f.layerId == static_cast<uint16_t>(what);
        }
        if (counted) ++count;
    });
    return count;
}

// The decals are moved, not duplicated: each one found is cut from its old links and hung under
// `to`. The result is 1 when at least one was moved, and 0 for a null argument or when both are
// the same entity.
short ENTU_CopyDecals(EntData* from, EntData* to)
{
    if (from == nullptr || to == nullptr || from == to) return 0;
    // With the hook the walk starts at the first history parent, without it at `from` itself. A
    // null from the hook skips the walk and gives 0.
    EntData* history = ENT_Hooks().firstHistoryParent != nullptr ? ENT_Hooks().firstHistoryParent(from) : from;
    std::vector<EntData*> decals;
    while (history != nullptr) {
        EntData* child = nullptr;
        // The links are numbered from 1 and read until the call reports no more. The decals are
        // gathered here and relinked after the walk, so that the links being counted through do
        // not change under the loop.
        for (long n = 1; LINK_GetCLink(history->Links(), LINK_RENDER_DECAL, n, &child); ++n)
            if (child != nullptr && child->m_flags.type == ENT_RENDER_DECAL && child->CheckFlags())
                decals.push_back(child);
        EntData* next = nullptr;
        // The chain ends at an entity without a feature child; one that names itself as its child
        // would otherwise keep the loop running.
        if (!LINK_GetFeatureChild(history, 1, &next, 1) || next == history) break;
        history = next;
    }
    for (EntData* decal : decals) {
        // The old links go before the new one is made; in the other order this call would take
        // away the link to `to` too.
        LINK_RemoveLinks(decal, 0, 0);
        LINK_AddPCLink(to, decal, LINK_RENDER_DECAL, 0, 1);
    }
    return decals.empty() ? 0 : 1;
}

// `font` is written only when the result is 1, so a caller can preset it. Without the textFontOf
// hook no entity reports a font.
short ENTU_UsesTextFonts(unsigned char type, unsigned char, const EntData* entity, short* font)
{
    if (type != ENT_DIMENSION && type != ENT_RENDER_DECAL && type != ENT_TEXT) return 0;
    short found = 0;
    if (entity == nullptr || ENT_Hooks().textFontOf == nullptr || !ENT_Hooks().textFontOf(entity, &found)) return 0;
    if (font != nullptr) *font = found;
    return 1;
}

// Takes type and sub-type from the entity's own flags, after the null check that reading them
// needs.
short ENTU_UsesTextFonts(const EntData* entity, short* font)
{
    if (entity == nullptr) return 0;
    return ENTU_UsesTextFonts(static_cast<unsigned char>(entity->m_flags.type), entity->m_flags.subType, entity,
                              font);
}

// Works in two passes: the first sets every mark anew from the two standard fonts, the second adds
// the fonts that entities use. The result counts entities whose font is in the table, not distinct
// fonts: two texts in one font add 2.
long ENTU_UpdateUsedFonts()
{
    // The font table lies below this folder: its used marks are set here.
    const EntHooks& hooks = ENT_Hooks();
    const long count = gFontTable.Count();
    // Without the hook -1 is used in place of a font number.
    const short standard = hooks.dimensionStandardFont != nullptr ? hooks.dimensionStandardFont() : -1;
    const short textFont = ENT_State().defaultTextFont;
    // Entry 0 of the table is left alone, here and in the search below.
    for (long i = 1; i < count; ++i) {
        const short id = gFontTable[i].number;
        gFontTable[i].menu = (id == textFont || id == standard) ? 1 : 0;
    }
    // The marks of the standard fonts are already set at this point, so the early returns leave a
    // valid table.
    if (thelist == nullptr) return 0;
    // Only these kinds use text fonts: a document without them is not walked.
    if (thelist->CountOfType(ENT_DIMENSION) + thelist->CountOfType(ENT_RENDER_DECAL) + thelist->CountOfType(ENT_TEXT) == 0)
        return 0;
    long found = 0;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        short font = 0;
        if (entity == nullptr || !entity->CheckFlags() || !ENTU_UsesTextFonts(entity, &font)) continue;
        for (long i = 1; i < count; ++i) {
            if (gFontTable[i].number != font) continue;
            gFontTable[i].menu = 1;
            ++found;
            break;
        }
    }
    return found;
}

// With value 6 and mask 3 the common bits are 2: the result is 1 when any bit will do and 0 when
// `all` is set. An empty mask gives 1 with `all` and 0 without.
short ENTU_QryShortBitMask(short value, short mask, short all)
{
    if (all) return (value & mask) == mask ? 1 : 0;
    return (value & mask) != 0 ? 1 : 0;
}

// Position 0 is the lowest bit and 15 the sign bit; a position outside gives 0.
short ENTU_QryShortBitPos(short value, short pos)
{
    if (pos < 0 || pos > 15) return 0;
    return (value >> pos) & 1;
}

// A position outside 0 to 15 leaves the value as it was. The work is done on the unsigned form so
// that the sign bit can be set like the others: 0 with bit 15 on becomes -32768, and 5 with bit 0
// off becomes 4.
void ENTU_SetShortBitPos(short& value, short pos, short on)
{
    if (pos < 0 || pos > 15) return;
    const unsigned short bit = static_cast<unsigned short>(1u << pos);
    value = static_cast<short>(on ? (static_cast<unsigned short>(value) | bit)
                                  : (static_cast<unsigned short>(value) & ~bit));
}

void ENTU_ClrShortBitPos(short& value, short pos) { ENTU_SetShortBitPos(value, pos, 0); }

// The sign of the cross product's z part. Parallel vectors give 0, the same as clockwise ones, so
// a caller that must tell them apart tests for zero itself.
short CheckOrientation(Pt3D a, Pt3D b) { return a.x * b.y - a.y * b.x > 0 ? 1 : 0; }

// The point is inside when it lies on the same side of all three edges, so the triangle may run
// either way round. For (0,0), (4,0), (0,4) and the point (1,1) the cross products are 4, 8 and 4,
// all positive, and the result is 1; the point (5,5) gives 20 and then -24, hence 0.
short Check(Pt3D p0, Pt3D p1, Pt3D p2, Pt3D q)
{
    const Pt3D corners[3] = {p0, p1, p2};
    short reference = 0;
    for (int i = 0; i < 3; ++i) {
        const Pt3D& a = corners[i];
        const Pt3D& b = corners[(i + 1) % 3];
        const Pt3D edge(b.x - a.x, b.y - a.y, 0);
        const Pt3D toQ(q.x - a.x, q.y - a.y, 0);
        // Zero must be caught before CheckOrientation, which reports it like a clockwise turn: in
        // a clockwise triangle a point on an edge would pass as inside.
        if (edge.x * toQ.y - edge.y * toQ.x == 0.0) return 0;
        const short side = CheckOrientation(edge, toQ);
        if (i == 0) reference = side;
        else if (side != reference) return 0;
    }
    return 1;
}

// Geometry utilities on entities.

namespace {

// What ClassType returns for curves; compared with the class type and not with the type in the
// flags.
constexpr EntType kCurveClass = static_cast<EntType>(1);
// Solids of this sub-type are asked for their own plane; other solids fall back to (0, 0, 1).
constexpr unsigned char kSketchSubType = 237;
// Where each curve is sampled for the plane of a list.
constexpr double kSampleParameters[] = {0.0, 0.25, 0.5, 0.75, 1.0};
// Samples closer than this in every coordinate to the one before are one.
constexpr double kSampleTolerance = 1e-6;

// Compares axis by axis, so a gap of 1e-6 in one coordinate is enough to keep both points.
bool differs(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) >= kSampleTolerance || std::fabs(a.y - b.y) >= kSampleTolerance ||
           std::fabs(a.z - b.z) >= kSampleTolerance;
}

}  // namespace

// `centre` is left untouched when the result is 0. A flat box is accepted, since only a minimum
// above its maximum is refused: (0,0,0) to (4,2,0) gives (2,1,0).
short GEOMU_CalcCenter(EntData* e, Pt3D* centre)
{
    if (e == nullptr || centre == nullptr || e->Extents() == nullptr) return 0;
    const Pt3D& lo = e->Extents()->modelMin;
    const Pt3D& hi = e->Extents()->modelMax;
    // An empty box (minimum above maximum) has no middle.
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return 0;
    *centre = Pt3D((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, (lo.z + hi.z) / 2.0);
    return 1;
}

// Two passes over the list: a polygon or text with a plane wins even when curves stand before it,
// and only without one are the curves sampled. `normal` is written on success alone.
short GEOMU_NormFromList(qozList* curves, Pt3D* normal)
{
    if (curves == nullptr || normal == nullptr) return 0;
    const long count = curves->Count();
    for (long i = 0; i < count; ++i) {
        EntData* e = LINK_ListEntity(curves, i);
        if (e == nullptr) continue;
        const EntType kind = e->ClassType();
        if (kind != ENT_POLYGON && kind != ENT_TEXT) continue;
        Pt3D own;
        if (!e->GetPlane(&own, nullptr)) continue;
        *normal = own;
        return 1;
    }
    // Every sample is kept, however many curves: the winding below is that
    // of the whole outline.
    std::vector<Pt3D> points;
    // Room for five samples per curve, the most the loop below can add.
    points.reserve(static_cast<size_t>(count) * std::size(kSampleParameters));
    for (long i = 0; i < count; ++i) {
        EntData* e = LINK_ListEntity(curves, i);
        if (e == nullptr || e->ClassType() != kCurveClass) continue;
        for (double t : kSampleParameters) {
            Pt3D p;
            if (!e->CalcOnePoint(1, t, &p, nullptr)) continue;
            // Compared with the last point kept, which drops the doubled point where one curve
            // ends and the next begins. A closing point equal to the first one stays in.
            if (points.empty() || differs(p, points.back())) points.push_back(p);
        }
    }
    Pt3D found;
    if (!GEOMU_NormFromPts(points.data(), static_cast<long>(points.size()), &found)) return 0;
    const double area = GEOMU_CalcAreaCG(points.data(), &found, static_cast<long>(points.size()), nullptr);
    *normal = found;
    // Without an area there is no winding to go by, so the direction found stands as it is.
    if (area == 0.0) return 1;
    if (std::fabs(found.z) > 0.999999) {
        // The normal found follows the turn at the first corner, which may be
        // reflex: the winding seen from +Z decides (an area signed about +Z,
        // negative counter-clockwise).
        Pt3D up(0.0, 0.0, 1.0);
        const double fromTop = GEOMU_CalcAreaCG(points.data(), &up, static_cast<long>(points.size()), nullptr);
        // Only z is replaced. A unit square run counter-clockwise seen from above has the signed
        // area -1 and gets z = 1; run the other way it gets -1.
        normal->z = fromTop < 0.0 ? 1.0 : -1.0;
    }
    return 1;
}

// Three outcomes: curves return what GetPlane returns, groups fail when their curves give no
// normal, and other kinds without a plane still succeed with (0, 0, 1).
short GEOMU_NormFromEntity(EntData* e, Pt3D* normal)
{
    if (e == nullptr || normal == nullptr) return 0;
    if (e->ClassType() == kCurveClass) {
        const short result = e->GetPlane(normal, nullptr);
        // The vector is normalised whatever GetPlane returned, so callers must check the result
        // before they use it.
        normal->normalize();
        return result;
    }
    const EntType type = e->m_flags.type;
    bool found = false;
    Pt3D n;
    if (type == ENT_GROUP) {
        auto* group = dynamic_cast<GroupClass*>(e);
        if (group == nullptr) return 0;
        qozList chains;
        // Yields a list of lists, one per chain; the loops below flatten it because
        // GEOMU_NormFromList expects the entities themselves.
        group->GetCurves(chains);
        qozList curves;
        for (long i = 0; i < chains.Count(); ++i) {
            const auto* chain = static_cast<const qozList*>(chains.Data(i));
            for (long j = 0; chain != nullptr && j < chain->Count(); ++j)
                LINK_ListAdd(curves, LINK_ListEntity(chain, j));
        }
        // Must come after the flattening, which reads the inner lists; `curves` refers to the
        // entities and not to the chains.
        GROUP_FreeChains(chains);
        // A group whose curves give no plane has no normal.
        if (!GEOMU_NormFromList(&curves, &n)) return 0;
        found = true;
    } else if (type == ENT_FREEFORM_SURFACE) {
        // The surface's normal in its middle; the stored one without it.
        found = (ENT_Hooks().surfaceNormal != nullptr && ENT_Hooks().surfaceNormal(e, &n)) ||
                e->GetPlane(&n, nullptr) != 0;
    } else if (type == ENT_POLYGON || type == ENT_TEXT || (type == ENT_SOLID && e->m_flags.subType == kSketchSubType)) {
        found = e->GetPlane(&n, nullptr) != 0;
    }
    // Reached by kinds with no branch above and by planar ones whose plane could not be had.
    if (!found) n = Pt3D(0.0, 0.0, 1.0);
    n.normalize();
    *normal = n;
    return 1;
}
