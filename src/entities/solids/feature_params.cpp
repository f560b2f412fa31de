// The feature parameter classes and the kernel's feature field slots over
// the same fields.
#include "entities/solids/feature_params.h"

#include <cmath>
#include <unordered_map>

#include "base/units.h"

namespace {

// Record field kinds (SolidMiscClass::SetMiscData).
constexpr short kFirst = 1, kSecond = 2, kThird = 13, kFourth = 14;
constexpr short kId = 9, kLong1 = 5, kLong3 = 7, kLong4 = 8, kFlag1 = 11, kFlag2 = 16;
// Shells and tapers use field kinds of their own. SOLIDS_FaceRecords reads a shell's thickness
// back from the second value and a taper's from the first, so these kinds and that function have
// to stay in step.
constexpr short kShellThickness = 4, kShellRemoved = 10, kTaperValue = 3, kTaperMethod = 12;

// Hole angles are stored in degrees. These two factors, 180/pi and its inverse, convert on the way
// in and out.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The blend types: property bits 20 to 23, kind bits below.
constexpr unsigned kConstBit = 0x100000, kChamferBit = 0x200000, kMultiBit = 0x400000, kSetbackBit = 0x800000;
// Has all bits set, so each property test on it would succeed. It must go through `resolve` before
// any bit is looked at.
constexpr unsigned kOwnType = 0xFFFFFFFFu;

// One row per code: the sub-type, which word selects it (1 option word 1,
// 2 option word 2) and its value, and where its setback lives (0 none,
// else the value index from 1).
struct BlendTypeRow {
    // A row matches when both the sub-type and the selected option word agree. No two rows share
    // such a pair, so their order does not matter; keep it so when adding one.
    unsigned char subType;
    short word;
    short selector;
    // The whole code identifies a type, not its low bits: 0x100008 and 0x300008 share the low part
    // and differ in the chamfer bit. As an example, 0xF00001 has all four property bits set.
    unsigned code;
    short setbackValue;
};
// A row with a setback index also has the setback bit 0x800000 in its code. GetSetbackStoragePtr
// tests only the index and BLEND_SetbackField both, and they agree because of this.
constexpr BlendTypeRow kBlendTypes[] = {
    {236, 1, 1, 0x100008, 0},  {236, 1, 2, 0x100010, 0},  {236, 1, 3, 0x400200, 0},
    {236, 1, 6, 0x000400, 0},  {236, 1, 10, 0x100020, 0}, {211, 2, 0, 0xF00001, 6},
    {211, 2, 20, 0xF00002, 6}, {211, 2, 21, 0x300008, 0}, {211, 2, 22, 0x600800, 0},
    {211, 2, 51, 0x601000, 0}, {175, 2, 0, 0xF00004, 6},  {175, 2, 40, 0xE00400, 6},
    {176, 2, 0, 0xE00100, 6},  {176, 2, 30, 0xE00200, 6},
};
// The sub-type 235 codes and the two single ones, with their setbacks.
constexpr unsigned kConstantFillet = 0xD00001;

// The index counts from 1 so that 0 can mean no setback: 6 stands for values[5], and the constant
// fillet's 2 for values[1]. A code that is not in the table gives 0.
short setbackValueOf(unsigned type)
{
    if (type == kConstantFillet) return 2;
    for (const BlendTypeRow& row : kBlendTypes)
        if (row.code == type) return row.setbackValue;
    return 0;
}

// Each writer calls this first, so the record found under `id` also carries that id when the other
// fields follow.
void keyed(SolidClass& s, long id) { s.SetMiscClass(kId, id, id, 0); }

}  // namespace

// ---------------------------------------------------------------------------
// Blend type

unsigned BLEND_TypeOf(const SolidClass& s)
{
    const short* o = s.data.options;
    switch (s.SubType()) {
    // The order of the tests decides: option word 1 equal to 4 wins over everything else, then
    // word 2, then word 4, and last the ratio in values[2]. With all words 0, a ratio of 0 gives
    // 0xD00001 and a ratio of 0.5 gives 0x500002.
    case 235:
        if (o[0] == 4) return 0x000100;
        if (o[1] == 1) return 0x400800;
        // Any second option word other than 0 and 1 is an unknown type, answered with 0 before the
        // later tests.
        if (o[1] != 0) return 0;
        if (o[3] == 21) return 0x001000;
        return std::fabs(s.data.values[2]) >= 1e-8 ? 0x500002 : kConstantFillet;
    case 222:
        return 0x100004;
    case 221:
        return 0x100040;
    default:
        break;
    }
    // Sub-type 211 with option word 2 equal to 20 finds 0xF00002. A word value without a row ends
    // in 0, the answer for a solid that is no known blend.
    for (const BlendTypeRow& row : kBlendTypes)
        if (row.subType == s.SubType() && o[row.word - 1] == row.selector) return row.code;
    return 0;
}

unsigned BlendSolidClass::GetBlendType(short* chamfer, short* constant) const
{
    const unsigned type = BLEND_TypeOf(*this);
    // For an unknown type both outputs stay as the caller set them, so check the returned type
    // before reading them.
    if (type != 0) {
        if (chamfer != nullptr) *chamfer = (type & kChamferBit) ? 1 : 0;
        if (constant != nullptr) *constant = (type & kConstBit) ? 1 : 0;
    }
    return type;
}

namespace {
// Lets the queries below work on a given code or on the solid's own type. An unknown own type is
// 0, has no bits set, and so answers 0 to each of them.
unsigned resolve(const SolidClass& s, unsigned type) { return type == kOwnType ? BLEND_TypeOf(s) : type; }
}  // namespace

short BlendSolidClass::IsMultiValued(unsigned type) const { return (resolve(*this, type) & kMultiBit) ? 1 : 0; }
short BlendSolidClass::IsConst(unsigned type) const { return (resolve(*this, type) & kConstBit) ? 1 : 0; }
short BlendSolidClass::IsChamfer(unsigned type) const { return (resolve(*this, type) & kChamferBit) ? 1 : 0; }

short BlendSolidClass::HasSetback(unsigned type) const
{
    const unsigned t = resolve(*this, type);
    return (t & kSetbackBit) && setbackValueOf(t) != 0 ? 1 : 0;
}

// The pointer leads into the solid's own values: writing through it changes the solid, and it must
// not be kept longer than the solid. Null means the type has no setback.
double* BlendSolidClass::GetSetbackStoragePtr(unsigned type)
{
    const short index = setbackValueOf(resolve(*this, type));
    return index != 0 ? &data.values[index - 1] : nullptr;
}

short BlendSolidClass::GetSetback(double& out)
{
    const double* field = GetSetbackStoragePtr(kOwnType);
    // `out` is not touched when the type has no setback.
    if (field == nullptr) return 0;
    out = *field;
    return 1;
}

void BlendSolidClass::SetSetback(double d)
{
    // Stored without its sign, so -2.5 becomes 2.5. For a type without a setback the call does
    // nothing.
    if (double* field = GetSetbackStoragePtr(kOwnType)) *field = std::fabs(d);
}

// ---------------------------------------------------------------------------
// Blend records: written here, read through the kernel's view of them

short BlendSolidClass::SetEdgeProperties(long edge, long face1, long face2, double value, short tangent)
{
    // The member forwards to a free function that takes any SolidClass, so the same record can be
    // written to a solid that is not held as a BlendSolidClass.
    return BLEND_SetEdgeProperties(*this, edge, face1, face2, value, tangent);
}

short BLEND_SetEdgeProperties(SolidClass& solid, long edge, long face1, long face2, double value, short tangent)
{
    keyed(solid, edge);
    // SetMiscClass takes an integer and a double, and each field kind uses one of them; the other
    // is passed as 0. The same pattern holds for the calls in the other writers.
    solid.SetMiscClass(kFirst, edge, 0, value);
    solid.SetMiscClass(kFlag1, edge, tangent, 0);
    solid.SetMiscClass(kLong3, edge, face1, 0);
    solid.SetMiscClass(kLong4, edge, face2, 0);
    return 1;
}

short BlendSolidClass::SetLinearEdgeProperties(long edge, long face1, long face2, double value1, double value2,
                                               short tangent)
{
    return BLEND_SetLinearEdgeProperties(*this, edge, face1, face2, value1, value2, tangent);
}

short BLEND_SetLinearEdgeProperties(SolidClass& solid, long edge, long face1, long face2, double value1, double value2,
                                    short tangent)
{
    keyed(solid, edge);
    solid.SetMiscClass(kFirst, edge, 0, value1);
    // The second value is what sets this record apart from SetEdgeProperties, which leaves that
    // field alone. Writing a plain edge over a linear one therefore does not reset it.
    solid.SetMiscClass(kSecond, edge, 0, value2);
    solid.SetMiscClass(kLong3, edge, face1, 0);
    solid.SetMiscClass(kLong4, edge, face2, 0);
    solid.SetMiscClass(kFlag1, edge, tangent, 0);
    return 1;
}

short BlendSolidClass::SetChamferEdgeProperties(long edge, double start1, double start2, double end1, double end2)
{
    return BLEND_SetChamferEdgeProperties(*this, edge, start1, start2, end1, end2);
}

short BLEND_SetChamferEdgeProperties(SolidClass& solid, long edge, double start1, double start2, double end1,
                                     double end2)
{
    keyed(solid, edge);
    // The four distances go in as the pair at the start of the edge and then the pair at its end.
    // blendRecordOf passes them on in one array, so their order has to match what the reader
    // expects.
    solid.SetMiscClass(kFirst, edge, 0, start1);
    solid.SetMiscClass(kSecond, edge, 0, start2);
    solid.SetMiscClass(kThird, edge, 0, end1);
    solid.SetMiscClass(kFourth, edge, 0, end2);
    return 1;
}

short BlendSolidClass::SetVariableEdgeProperties(long sequence, long edge, double radius, double parameter)
{
    return BLEND_SetVariableEdgeProperties(*this, sequence, edge, radius, parameter);
}

short BLEND_SetVariableEdgeProperties(SolidClass& solid, long sequence, long edge, double radius, double parameter)
{
    // Keyed by the sequence number and not by the edge, because one edge may carry several radius
    // points. Points 1 and 2 on edge 12 are two records, both holding 12 in their long field.
    keyed(solid, sequence);
    solid.SetMiscClass(kFirst, sequence, 0, radius);
    solid.SetMiscClass(kSecond, sequence, 0, parameter);
    solid.SetMiscClass(kLong1, sequence, edge, 0);
    return 1;
}

double* BLEND_SetbackField(SolidClass& solid)
{
    const unsigned type = BLEND_TypeOf(solid);
    // Gives the setback field for any SolidClass, by the solid's own type; null when that type has
    // none.
    const short index = (type & kSetbackBit) ? setbackValueOf(type) : 0;
    return index != 0 ? &solid.data.values[index - 1] : nullptr;
}

short BlendSolidClass::SetFlipEdge(long edge, short flip)
{
    // Makes sure the edge has a record, then writes only the flip flag, so faces and values
    // already set for the edge remain.
    keyed(*this, edge);
    SetMiscClass(kFlag2, edge, flip, 0);
    return 1;
}

short BlendSolidClass::SetFeatureInteraction(short on)
{
    // Any non-zero argument is stored as 1, and the stored value is also the result.
    data.options[2] = on != 0 ? 1 : 0;
    return data.options[2];
}

short BlendSolidClass::GetEdgeProperties(long edge, long* face1, long* face2, double* value, short* tangent)
{
    // The getters read through a KernelBlendData built afresh, which copies every record of the
    // feature. When looping over many edges, build it once with SOLIDS_BlendData and query that.
    KernelBlendData d;
    return SOLIDS_BlendData(this, &d) ? d.GetEdgeProperties(edge, face1, face2, value, tangent) : 0;
}

short BlendSolidClass::GetLinearEdgeProperties(long edge, long* face1, long* face2, double* value1, double* value2,
                                               short* tangent)
{
    KernelBlendData d;
    return SOLIDS_BlendData(this, &d) ? d.GetLinearEdgeProperties(edge, face1, face2, value1, value2, tangent) : 0;
}

short BlendSolidClass::GetChamferEdgeProperties(long edge, double* start1, double* start2, double* end1, double* end2)
{
    KernelBlendData d;
    return SOLIDS_BlendData(this, &d) ? d.GetChamferEdgeProperties(edge, start1, start2, end1, end2) : 0;
}

short BlendSolidClass::GetVariableEdgeProperties(long sequence, long* edge, double* radius, double* parameter)
{
    KernelBlendData d;
    return SOLIDS_BlendData(this, &d) ? d.GetVariableEdgeProperties(sequence, edge, radius, parameter) : 0;
}

short BlendSolidClass::IsFlipEdge(long edge)
{
    // A feature that yields no blend data answers 0, just like an edge whose flag is clear.
    KernelBlendData d;
    return SOLIDS_BlendData(this, &d) ? d.IsFlipEdge(edge) : 0;
}

namespace {

// One record as the kernel sees it.
KernelBlendRecord blendRecordOf(const SolidMiscClass& m)
{
    KernelBlendRecord r;
    r.id = m.id;
    // The raw slots are given out under several names at once: values[0] is the first value,
    // chamfer[0] and the point radius, and longs[0] is the edge of a radius point. Which reading
    // applies depends on the blend type, which the record does not carry.
    r.face1 = m.longs[2];
    r.face2 = m.longs[3];
    r.value1 = m.values[0];
    r.value2 = m.values[1];
    r.chain = m.flags[0];
    r.flip = m.flags[1];
    for (int i = 0; i < 4; ++i) r.chamfer[i] = m.values[i];
    r.pointEdgeId = m.longs[0];
    r.pointRadius = m.values[0];
    r.pointPosition = m.values[1];
    return r;
}

}  // namespace

bool SOLIDS_BlendRecord(const EntData* feature, long id, KernelBlendRecord* out)
{
    const SolidClass* s = SOLID_Cast(feature);
    if (s == nullptr || out == nullptr || s->data.misc == nullptr) return false;
    // Stops at the first record with the id and copies just that one, which spares building the
    // whole data. `*out` is unchanged when nothing matches.
    for (const SolidMiscClass& m : *s->data.misc)
        if (m.id == id) {
            *out = blendRecordOf(m);
            return true;
        }
    return false;
}

bool SOLIDS_BlendData(EntData* feature, KernelBlendData* out)
{
    const SolidClass* s = SOLID_Cast(feature);
    if (s == nullptr || out == nullptr) return false;
    // Filled in a local and moved out at the end, so records left in `*out` from an earlier
    // feature are replaced and not added to.
    KernelBlendData d;
    d.firstId = s->data.firstRefId;
    d.secondId = s->data.secondRefId;
    d.blendKind = s->data.options[0];
    d.blendMethod = s->data.options[1];
    d.featureInteraction = s->data.options[2];
    d.blendVariant = s->data.options[3];
    d.radius = s->data.values[0];
    // The two setbacks are separate fields here: values[1] belongs to the constant fillet and
    // values[5] to the table rows with index 6. The sub-type is not looked at, so all fields are
    // copied whatever the blend is.
    d.setback = s->data.values[1];
    d.ellipseRatio = s->data.values[2];
    d.fourthValue = s->data.values[3];
    d.edgeIdValue = s->data.values[4];
    d.chamferSetback = s->data.values[5];
    d.flipAll = s->data.values[6];
    if (s->data.misc != nullptr) {
        d.records.reserve(s->data.misc->size());
        for (const SolidMiscClass& m : *s->data.misc) d.records.push_back(blendRecordOf(m));
    }
    *out = std::move(d);
    return true;
}

// ---------------------------------------------------------------------------
// Shells and tapers

short ShellSolidClass::SetFaceProperties(long face, double thickness, short removed)
{
    return SHELL_SetFaceProperties(*this, face, thickness, removed);
}

short SHELL_SetFaceProperties(SolidClass& shell, long face, double thickness, short removed)
{
    keyed(shell, face);
    shell.SetMiscClass(kShellThickness, face, 0, thickness);
    shell.SetMiscClass(kShellRemoved, face, removed, 0);
    return 1;
}

void SHELL_SetFaceRecords(SolidClass& shell, const std::vector<ShellFaceRecord>& records)
{
    // Returns before the record array is made, so an empty input leaves a shell without records as
    // it was.
    if (records.empty()) return;
    if (shell.data.misc == nullptr) shell.data.misc = std::make_unique<std::vector<SolidMiscClass>>();
    std::vector<SolidMiscClass>& misc = *shell.data.misc;
    // The first record of each id, as SetMiscClass finds it.
    std::unordered_map<long, size_t> at;
    // Looks up ids in a map, where writing face by face through SetMiscClass would search the
    // records each time. The map holds indexes and not pointers, because push_back may move the
    // records.
    at.reserve(misc.size() + records.size());
    for (size_t i = 0; i < misc.size(); ++i)
        at.emplace(misc[i].id, i);
    for (const ShellFaceRecord& r : records) {
        auto found = at.find(r.face);
        if (found == at.end()) {
            SolidMiscClass fresh;
            fresh.id = static_cast<int32_t>(r.face);
            misc.push_back(fresh);
            // The new record goes into the map at once, so a face listed twice in `records`
            // updates one record, and the later entry wins.
            found = at.emplace(r.face, misc.size() - 1).first;
        }
        // The reference is taken only after a possible push_back, which could have made an earlier
        // one invalid.
        SolidMiscClass& m = misc[found->second];
        m.SetMiscData(kShellThickness, 0, r.thickness);
        m.SetMiscData(kShellRemoved, r.removed, 0);
    }
}

std::vector<ShellFaceRecord> SHELL_FaceRecords(const SolidClass& shell)
{
    std::vector<ShellFaceRecord> out;
    if (shell.data.misc == nullptr) return out;
    out.reserve(shell.data.misc->size());
    // One entry per stored record, in stored order; repeated ids are not merged.
    for (const SolidMiscClass& m : *shell.data.misc) {
        ShellFaceRecord r;
        long flag = 0;
        r.face = m.id;
        m.GetMiscData(kShellThickness, nullptr, &r.thickness);
        m.GetMiscData(kShellRemoved, &flag, nullptr);
        r.removed = static_cast<short>(flag);
        out.push_back(r);
    }
    return out;
}

short ShellSolidClass::GetFaceProperties(long face, double* thickness, short* removed)
{
    return SHELL_GetFaceProperties(*this, face, thickness, removed);
}

short SHELL_GetFaceProperties(SolidClass& shell, long face, double* thickness, short* removed)
{
    const SolidMiscClass* r = shell.GetMiscClass(face);
    // A face without a record gives 0 and leaves both outputs as they were, so the caller can put
    // its defaults there beforehand.
    if (r == nullptr) return 0;
    // The flag is read as a long, the type GetMiscData writes, and narrowed to the caller's short
    // afterwards.
    long flag = 0;
    r->GetMiscData(kShellThickness, nullptr, thickness);
    r->GetMiscData(kShellRemoved, &flag, nullptr);
    if (removed != nullptr) *removed = static_cast<short>(flag);
    return 1;
}

short TaperSolidClass::SetFaceProperties(long face, long method, double value)
{
    return TAPER_SetFaceProperties(*this, face, method, value);
}

short TAPER_SetFaceProperties(SolidClass& solid, long face, long method, double value)
{
    keyed(solid, face);
    solid.SetMiscClass(kTaperValue, face, 0, value);
    // A method of -1 or 0 means that none is given: a method already stored for the face is kept
    // and only the value changes.
    if (method != -1 && method != 0) solid.SetMiscClass(kTaperMethod, face, method, 0);
    return 1;
}

short TaperSolidClass::GetFaceProperties(long face, long* method, double* value)
{
    const SolidMiscClass* r = GetMiscClass(face);
    if (r == nullptr) return 0;
    r->GetMiscData(kTaperValue, nullptr, value);
    r->GetMiscData(kTaperMethod, method, nullptr);
    return 1;
}

bool SOLIDS_FaceRecords(EntData* feature, std::vector<KernelFaceRecord>* records)
{
    const SolidClass* s = SOLID_Cast(feature);
    if (s == nullptr || records == nullptr) return false;
    records->clear();
    // A solid without records is a valid answer with an empty list; false is kept for an entity
    // that is no solid or a missing output.
    if (s->data.misc == nullptr) return true;
    // A shell keeps each face's own thickness in the second value; the
    // local face operations their angle or distance in the first.
    const bool shell = s->SubType() == 230;
    for (const SolidMiscClass& m : *s->data.misc) {
        KernelFaceRecord r;
        r.id = m.id;
        r.method = m.longs[2];
        r.value = shell ? m.values[1] : m.values[0];
        r.removed = m.flags[0];
        records->push_back(r);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Holes

HoleClass::HoleClass(unsigned char kind, short thruType, short optType)
{
    // Arguments that fail their check are dropped without a report, and the field keeps the value
    // it already had.
    SetHoleType(kind);
    if (IsValidThruType(thruType)) data.options[3] = thruType;
    if (IsValidOptType(optType)) data.options[2] = optType;
}

short HoleFields::SetHoleType(short kind)
{
    // The check sees the full short before it is narrowed to a byte; after the cast, 468 would
    // look like 212. As in the other setters, a rejected value gives 0 and changes nothing.
    if (!IsValidType(kind)) return 0;
    s.m_flags.SetSubType(static_cast<unsigned char>(kind));
    return 1;
}

short HoleFields::SetThruType(short t)
{
    if (!IsValidThruType(t)) return 0;
    s.data.options[3] = t;
    return 1;
}

short HoleFields::SetOptType(short t)
{
    if (!IsValidOptType(t)) return 0;
    s.data.options[2] = t;
    return 1;
}

short HoleFields::SetLocType(short t)
{
    if (!IsValidLocType(t)) return 0;
    s.data.options[5] = t;
    return 1;
}

void HoleFields::setDistance(int index, double d, short units)
{
    // `index` counts from 1, so index 2 is values[1]. With `units` non-zero, `d` is taken in the
    // default unit and converted for storage; with 0 it is stored as given. `distance` is the
    // exact reverse and needs the same flag to return the same number.
    s.data.values[index - 1] = units != 0 ? UNIT_ConvertFrom(d, UNIT_GetDefUnits()) : d;
}

double HoleFields::distance(int index, short units) const
{
    const double v = s.data.values[index - 1];
    return units != 0 ? UNIT_ConvertTo(v, UNIT_GetDefUnits()) : v;
}

void HoleFields::setAngle(int index, double a, short units)
{
    // With `units` non-zero the caller works in radians: pi/2 is stored as 90, and `angle` turns
    // it back. With 0 the number is already in degrees.
    s.data.values[index - 1] = units != 0 ? a * kDegreesPerRadian : a;
}

double HoleFields::angle(int index, short units) const
{
    const double v = s.data.values[index - 1];
    return units != 0 ? v * kRadiansPerDegree : v;
}

bool SOLIDS_HoleData(EntData* feature, KernelHoleData* out)
{
    const SolidClass* s = SOLID_Cast(feature);
    if (s == nullptr || out == nullptr) return false;
    const unsigned char sub = s->SubType();
    // Takes 215 as well as the three sub-types that isHole in feature_history.cpp accepts, so the
    // two tests are not interchangeable.
    if (sub < 212 || sub > 215) return false;
    const SolidStruct& f = s->data;
    KernelHoleData d;
    d.subType = sub;
    d.radius = f.values[0];
    d.depth = f.values[1];
    d.draft = f.values[2];
    d.bore = f.values[3];
    d.boreValue = f.values[4];
    // u and v are the parameters on the face in firstRefId. moveHoleLocation and
    // SOLIDS_SetHoleLocation write the same three fields, so a change of slot has to be made in
    // all of them.
    d.u = f.values[5];
    d.v = f.values[6];
    d.initLength = f.values[7];
    d.height = f.values[8];
    d.thruType = f.options[3];
    d.optType = f.options[2];
    d.locType = f.options[5];
    d.directionKind = f.options[0];
    d.direction = f.yAxis;
    d.faceId = f.firstRefId;
    // The two end faces are kept apart in the solid, one in the second reference and one in the
    // first extra long, and are brought together only here.
    d.endFaceIds[0] = f.secondRefId;
    d.endFaceIds[1] = f.longs[0];
    d.version = s->m_creationBuild;
    *out = d;
    return true;
}

void SOLIDS_SetHoleLocation(EntData* feature, long faceId, double u, double v)
{
    SolidClass* s = SOLID_Cast(feature);
    if (s == nullptr) return;
    // Face and parameters are written together, since u and v mean nothing on another face. The
    // sub-type is not checked, and values[5] is the setback of some blends, so pass a hole.
    // Nothing is rebuilt here; that is left to the caller.
    s->data.firstRefId = static_cast<int32_t>(faceId);
    s->data.values[5] = u;
    s->data.values[6] = v;
}
