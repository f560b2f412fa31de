// Mass properties of solids: the kernel's volume integrals, scaled by the
// part's density and converted into the asked unit.
#include "dialogs/mass_properties.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "document/undo.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"

namespace {

// Turns the kernel's volume integrals of a solid, taken at unit density, into volume, weight,
// centre of gravity and inertia. The array values holds the volume at 0, the centroid at 1 to 3,
// the six tensor entries from 4, the principal moments from 10 and the axes from 13. Material id
// and density are copied from the history container by Reset, edited here, and reach the solid
// only through ApplyMaterialChange. An object with two or more members answers from them instead,
// so they must outlive it.
constexpr unsigned kCombinedName = 4133;
constexpr double kSame = 1e-6;

double toVolume(double v, short u) { return u != 0 ? UNIT_ConvertToVolume(v, u) : v; }
double toDensity(double d, short u) { return u != 0 ? UNIT_ConvertToDensity(d, u) : d; }
double toLength(double x, short u) { return u != 0 ? UNIT_ConvertTo(x, u) : x; }
double toMoment(double m, short u) { return u != 0 ? UNIT_ConvertToMomentOfInertia(m, u) : m; }

// The parallel-axis terms of a mass `m` whose centre lies at `d` from the
// point the tensor is taken about (products with the tensor's minus sign).
void shift(double m, const Pt3D& d, double out[6])
{
    // With m = 2 and d = (3, 0, 0), s is 9: the xx term is 0, yy and zz are 18 each, and the three
    // products are 0.
    const double s = d.x * d.x + d.y * d.y + d.z * d.z;
    out[0] = m * (s - d.x * d.x);
    out[1] = m * (s - d.y * d.y);
    out[2] = m * (s - d.z * d.z);
    out[3] = -m * d.y * d.z;
    out[4] = -m * d.z * d.x;
    out[5] = -m * d.x * d.y;
}

}  // namespace

CMassPropObj::CMassPropObj(SolidClass* s) { Reset(s); }

CMassPropObj::~CMassPropObj() = default;

void CMassPropObj::Reset(SolidClass* s)
{
    std::fill(std::begin(values), std::end(values), 0.0);
    solid = s;
    if (solid != nullptr) {
        // The material is read from the history container, while the integrals below are taken of
        // the solid itself; the two can be different entities.
        SolidClass* holder = GetHistContainer();
        materialId = holder->GetMaterialId();
        density = holder->GetDensity();
        CalcMassProps();
    } else {
        materialId = 0xFFFF;
        density = 0;
        valid = 0;
    }
}

short CMassPropObj::CalcMassProps()
{
    std::fill(std::begin(values), std::end(values), 0.0);
    // A combined object has no integrals of its own. Its values stay zero, so its axes read as
    // zero vectors.
    if (IsCombined()) return 0;
    valid = 0;
    if (solid == nullptr || solid->m_flags.type != ENT_SOLID || GEI_GetEntity(solid) == nullptr) return 0;
    // The tensor about the centroid, which every value below is taken about
    // or moved from.
    if (GEI_CentroidalMassProperties(solid, values) == 0) {
        // Cleared again so that nothing a failed call may have written is taken for a result.
        std::fill(std::begin(values), std::end(values), 0.0);
        return 0;
    }
    valid = 1;
    return 1;
}

void CMassPropObj::MergeMPObj(const CMassPropObj* other)
{
    if (other == nullptr || other == this) return;
    if (std::find(members.begin(), members.end(), other) == members.end()) members.push_back(other);
}

SolidClass* CMassPropObj::GetHistContainer() const
{
    if (solid == nullptr) return nullptr;
    SolidClass* holder = SOLIDU_GetHistoryContainer(solid, 1);
    return holder != nullptr ? holder : solid;
}

// Without a buffer the result points to static storage that the next such call overwrites, so it
// has to be used or copied first. With one, the pointer returned by GetName wins over dst, so
// callers passing nullptr must use the return value.
const char* CMassPropObj::Name(char* dst, short len) const
{
    if (IsCombined() || solid == nullptr) {
        static std::string combined;
        combined = ISTR_Text(kCombinedName);
        if (dst == nullptr || len <= 0) return combined.c_str();
        std::snprintf(dst, size_t(len), "%s", combined.c_str());
        return dst;
    }
    static char own[256];
    if (dst == nullptr || len <= 0) {
        dst = own;
        len = sizeof own;
    }
    dst[0] = '\0';
    const char* name = GetHistContainer()->GetName(dst, len);
    return name != nullptr ? name : dst;
}

unsigned short CMassPropObj::MatId(short* mixed) const
{
    if (mixed != nullptr) *mixed = 0;
    if (!IsCombined()) return materialId;
    short memberMixed = 0;
    const unsigned short first = members.front()->MatId(&memberMixed);
    bool differs = memberMixed != 0;
    // Stops at the first difference. 0xFFFF with mixed at 0 means that the members agree on that
    // id; with mixed at 1 it means that they disagree.
    for (size_t i = 1; i < members.size() && !differs; ++i)
        differs = members[i]->MatId(&memberMixed) != first || memberMixed != 0;
    if (!differs) return first;
    if (mixed != nullptr) *mixed = 1;
    return 0xFFFF;
}

void CMassPropObj::SetMatId(unsigned short id)
{
    materialId = id;
    // Members are stored as const pointers but are edited through the combined object, hence the
    // cast.
    for (const CMassPropObj* m : members) const_cast<CMassPropObj*>(m)->SetMatId(id);
}

double CMassPropObj::Density(short units, short* mixed) const
{
    if (mixed != nullptr) *mixed = 0;
    if (!IsCombined()) return toDensity(density, units);
    short memberMixed = 0;
    const double first = members.front()->Density(0, &memberMixed);
    bool differs = memberMixed != 0;
    // Members are compared in stored units, so kSame means the same difference whatever unit is
    // shown; only the agreed value is converted.
    for (size_t i = 1; i < members.size() && !differs; ++i)
        differs = MATHU_ScalarChanged(members[i]->Density(0, &memberMixed), first, kSame) != 0 || memberMixed != 0;
    if (!differs) return toDensity(first, units);
    if (mixed != nullptr) *mixed = 1;
    return 0;
}

void CMassPropObj::SetDensity(double d)
{
    density = d;
    for (const CMassPropObj* m : members) const_cast<CMassPropObj*>(m)->SetDensity(d);
}

double CMassPropObj::Volume(short units) const
{
    if (!IsCombined()) return toVolume(values[0], units);
    double sum = 0;
    for (const CMassPropObj* m : members) sum += m->Volume(units);
    return sum;
}

double CMassPropObj::Weight(short units) const
{
    // Both factors are asked for in the same unit id, so their volume units cancel.
    if (!IsCombined()) return Density(units) * Volume(units);
    double sum = 0;
    for (const CMassPropObj* m : members) sum += m->Weight(units);
    return sum;
}

double CMassPropObj::cofg(short units, int axis) const
{
    if (!IsCombined()) return toLength(values[1 + axis], units);
    double weights = 0, moments = 0;
    for (const CMassPropObj* m : members) {
        const double w = m->Weight(units);
        weights += w;
        moments += w * m->cofg(units, axis);
    }
    // Weighted mean: weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. A total weight of almost
    // nothing, as with densities of 0, gives 0 instead of a division by zero.
    return weights > kSame ? moments / weights : 0.0;
}

Pt3D CMassPropObj::CofG(short units) const { return Pt3D(cofg(units, 0), cofg(units, 1), cofg(units, 2)); }

void CMassPropObj::tensorAbout(const Pt3D& about, double out[6]) const
{
    const Pt3D g(values[1], values[2], values[3]);
    double toPoint[6];
    // For the object's own centroid the offset is zero and the kernel's tensor comes back
    // unchanged.
    shift(values[0], g - about, toPoint);
    for (int i = 0; i < 6; ++i) out[i] = values[4 + i] + toPoint[i];
}

double CMassPropObj::moment(short units, int which) const
{
    // Every tensor about the object's own centre of gravity; members are
    // moved to the common one before they are summed.
    const Pt3D centre = CofG(0);
    if (!IsCombined()) {
        double t[6];
        tensorAbout(centre, t);
        return toMoment(t[which], units) * density;
    }
    double sum = 0;
    for (const CMassPropObj* m : members) {
        double t[6];
        m->tensorAbout(centre, t);
        // The stored density is used, not Density(units), because toMoment already makes the whole
        // unit change.
        sum += toMoment(t[which], units) * m->density;
    }
    return sum;
}

double CMassPropObj::principal(short units, int which) const
{
    if (IsCombined()) return 0;
    return toMoment(values[10 + which], units) * density;
}

short CMassPropObj::QryMaterialChanged() const
{
    // A combined object built without a solid reports no change; its members are asked one by one.
    if (solid == nullptr) return 0;
    const SolidClass* holder = GetHistContainer();
    if (holder->GetMaterialId() != materialId) return 1;
    return MATHU_ScalarChanged(holder->GetDensity(), density, kSame) != 0 ? 1 : 0;
}

void CMassPropObj::SaveUndoData()
{
    if (solid == nullptr) return;
    GetHistContainer()->Undo(UNDO_MISC_DATA, 0);
}

void CMassPropObj::ApplyMaterialChange(short withUndo)
{
    if (solid == nullptr) return;
    // The undo record has to be taken before the setters below overwrite the old material.
    if (withUndo) SaveUndoData();
    SolidClass* holder = GetHistContainer();
    holder->SetDensity(density);
    holder->SetMaterialId(materialId);
}

void CMassPropObj::HilightIt(short on)
{
    if (IsCombined()) {
        for (const CMassPropObj* m : members) const_cast<CMassPropObj*>(m)->HilightIt(on);
        return;
    }
    // Asking twice for the same state must do nothing: a second highlight would save the tripled
    // width as the original, and a pen of 1 would go to 3, then 9, and come back as 3.
    if (solid == nullptr || (on != 0) == (highlighted != 0)) return;
    solid->DrawAllWindows(4);
    kxLineFont& pen = solid->m_flags.pen;
    // A width change detaches the pen from its style: the style is put
    // back, so that the highlight leaves the solid's pen as it was.
    const unsigned char style = pen.GetPenStyle();
    if (on) {
        savedWidth = pen.GetWidth();
        pen.SetWidth(savedWidth * 3);
        solid->m_flags.SetSelected(0);
    } else {
        pen.SetWidth(savedWidth);
        solid->m_flags.SetSelected(1);
    }
    pen.SetPenStyleId(style);
    solid->DrawAllWindows(1);
    highlighted = on ? 1 : 0;
}
