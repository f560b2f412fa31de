// Command-script parts: the line reader, the commands over the script's own
// list of solids, and the insertion of the finished part.
#include "exchange/command_scripts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/qoz_list.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/cylinder_solid.h"
#include "entities/solids/sphere_solid.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "exchange/entity_creation.h"
#include "kernel/kernel.h"
#include "tools/solids/extrude_tools.h"
#include "tools/solids/profile_tool_support.h"

namespace {

constexpr unsigned kInsertPartText = 3654;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
// Stands for a missing id, so a script that writes -1000 as an id has that command passed over as
// well.
constexpr int kNoId = -1000;
constexpr unsigned char kLathe = 1;
// A script is a text of commands; anything larger is not read.
constexpr std::uintmax_t kLargestScript = 256u << 20;

// The script's lists, one script at a time.
struct ScriptState {
    // Set by InitTest and cleared by CleanUpTest. While it is set EXCH_InsertScriptPart refuses to
    // start, because InitTest would delete the solids of the script under way.
    bool open = false;
    // The solids made so far, owned by this list until CleanUpTest hands over the single finished
    // one or deletes them.
    std::vector<EntData*> objects;
    qozList profile;  // pointers, as the kernel and the profile builder take them
};
// One state shared by the command methods and the free functions below; that is why only one
// script can run at a time.
ScriptState& state()
{
    static ScriptState s;
    return s;
}

void deleteEntity(EntData* e)
{
    if (e == nullptr) return;
    // The links go while the entity still exists; null is accepted, so the failure paths can pass
    // whatever they have.
    LINK_RemoveLinks(e, 0, 1);
    delete e;
}

bool sameText(std::string_view a, const char* b)
{
    const size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    // Only `a` is lowered, so `b` must be given in lower case: "BOX" matches "box", but nothing
    // would match "Box".
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// The number a field starts with, as the C locale reads it: blanks, a sign,
// digits with a point and an exponent; 0 when the field holds none.
double fieldNumber(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    bool negative = false;
    // The sign is taken here because from_chars does not accept a leading plus. " +2.5mm" gives
    // 2.5, "-.5" gives -0.5, and "+-3" gives 0, as a second sign cannot start the number.
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    // Only digits or a point may start the number: "inf" and "nan" are not
    // numbers of a script.
    if (i >= field.size() || !(std::isdigit(static_cast<unsigned char>(field[i])) || field[i] == '.')) return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(field.data() + i, field.data() + field.size(), value);
    (void)end;
    // A number too large for a double, such as 1e999, ends here as 0, so the value returned is
    // always finite.
    if (error != std::errc()) return 0;
    return negative ? -value : value;
}

// The object id of field 1: kNoId when missing or not a usable integer.
int objectId(const ScriptFields& fields)
{
    double value = 0;
    if (!CMSC3dFile::GetListVal(fields, 0, value)) return kNoId;
    const double truncated = std::trunc(value);
    // The range is tested before the cast, which is undefined for a value an int cannot hold.
    // "12.7" gives id 12. A field that is present but holds no number gives id 0, not kNoId.
    if (!std::isfinite(truncated) || truncated < std::numeric_limits<int>::min() ||
        truncated > std::numeric_limits<int>::max())
        return kNoId;
    return static_cast<int>(truncated);
}

std::string idName(int id)
{
    char name[16];
    std::snprintf(name, sizeof name, "%d", id);
    return name;
}

// Whether a made solid may join the script: regenerated into a body that
// passes the kernel's check and encloses a volume.
bool soundSolid(EntData* solid)
{
    // Regen comes first, because the tests below look at the body it leaves. A body that passes
    // the check but encloses no volume is refused too.
    if (solid == nullptr || solid->Regen() == 0) return false;
    ENTITY* body = GEI_GetEntity(solid);
    double volume = 0;
    return body != nullptr && GEI_CheckEntity(body) != 0 && GEI_ClosedVolume(solid, &volume) == 1 && volume > 0;
}

// A sound solid joins the script's list at its end, named by its id.
void keep(EntData* solid, int id)
{
    // The name is the only record of the id: findId looks a solid up by this text, so a solid
    // added without it could not be reached by later commands.
    kx_nameEntity(solid, idName(id).c_str());
    state().objects.push_back(solid);
}

// A new object of the script, when it is sound; otherwise it is deleted.
short adopt(EntData* solid, int id)
{
    if (solid == nullptr) return 1;
    if (soundSolid(solid)) keep(solid, id);
    else deleteEntity(solid);
    // The result is 1 whether the solid was kept or deleted; a refused command shows only in its
    // id not being found later.
    return 1;
}

void removeObject(EntData* e)
{
    auto& objects = state().objects;
    // Taken off the list before it is deleted, so the list does not hold a pointer to a dead
    // solid. The others keep their order.
    objects.erase(std::remove(objects.begin(), objects.end(), e), objects.end());
    deleteEntity(e);
}

bool positive(double v) { return std::isfinite(v) && v > 0; }

// The profile surface, the solid made from it (and the axis line), then the
// profile emptied whatever happened.
short profileSolid(int id, SolidClass* solid, EntData* axis)
{
    ASurfClass* surface = nullptr;
    // Takes over both the solid and the axis. A null solid, sent when the arguments were bad,
    // skips the surface and still deletes the axis and empties the profile, so stale curves do not
    // leak into the next extrude or revolve.
    if (solid == nullptr || makeProfile(&state().profile, &surface) == 0) {
        deleteEntity(solid);
        deleteEntity(axis);
        cleanupProfileList();
        return 1;
    }
    LINK_AddPCLink(surface, solid, solid->SubType() == kLathe ? LINK_SOLID_LATHE_AXIS : LINK_SOLID_EXTRUDE_VEC, 0, 1);
    if (axis != nullptr) LINK_AddPCLink(axis, solid, LINK_SOLID_LATHE_AXIS, 0, 1);
    // This Regen runs while the links to the surface and the axis stand. They are removed next,
    // before the surface and axis are deleted, and soundSolid tests the solid without them.
    const bool made = solid->Regen() != 0 && GEI_GetEntity(solid) != nullptr;
    // The solid keeps its body and no history: the profile goes.
    LINK_RemoveLinks(solid, 0, 1);
    if (made && soundSolid(solid)) keep(solid, id);
    else deleteEntity(solid);
    deleteEntity(surface);
    deleteEntity(axis);
    cleanupProfileList();
    return 1;
}

enum class BooleanKind { Subtract, Union, Intersect };

short boolean(int id1, int id2, BooleanKind kind)
{
    EntData* a = findId(idName(id1).c_str());
    EntData* b = findId(idName(id2).c_str());
    // An unknown id, or the same id twice as in "union,3,3", leaves the script's solids as they
    // are.
    if (a == nullptr || b == nullptr || a == b) return 1;
    auto* result = new SolidClass();
    qozList tools;
    LINK_ListAdd(tools, b);
    short done = 0;
    switch (kind) {
    case BooleanKind::Subtract: done = GEI_SubtractSolid(a, &tools, result); break;
    case BooleanKind::Union: done = GEI_UnionSolid(a, &tools, result); break;
    case BooleanKind::Intersect: done = GEI_IntersectSolid(a, b, result, 0); break;
    }
    // The operands are deleted below, so the result must not stay linked to them.
    LINK_RemoveLinks(result, 0, 1);
    // A result that is not a sound solid (an empty intersection, a body that
    // fails the check) leaves both operands as they were.
    if (done != 1 || !soundSolid(result)) {
        deleteEntity(result);
        return 1;
    }
    // The operands are gone with the command: no dead solids are kept.
    removeObject(a);
    removeObject(b);
    // Added after the operand named id1 has gone, so the id never names two solids. After
    // "subtract,1,2" the result answers to 1 and id 2 is free.
    keep(result, id1);
    return 1;
}

void addProfileCurve(EntData* curve)
{
    if (curve != nullptr) LINK_ListAdd(state().profile, curve);
}

Pt3D pointOf(const double* xyz) { return Pt3D(xyz[0], xyz[1], xyz[2]); }

}  // namespace

// ---------------------------------------------------------------------------
// Reading

bool CMSC3dFile::GetListVal(const ScriptFields& fields, int n, double& value)
{
    // `n` counts from 0 at the first field after the keyword. False means the field is not there;
    // a field that holds no number still succeeds, with 0.
    if (n < 0 || static_cast<size_t>(n) >= fields.size()) return false;
    value = fieldNumber(fields[static_cast<size_t>(n)]);
    return true;
}

bool CMSC3dFile::GetListVal(const ScriptFields& fields, int n, double* xyz)
{
    // All three fields must be there before the first is written, so a short line leaves `xyz`
    // untouched.
    if (xyz == nullptr || n < 0 || static_cast<size_t>(n) + 2 >= fields.size()) return false;
    for (int k = 0; k < 3; ++k) GetListVal(fields, n + k, xyz[k]);
    return true;
}

short CMSC3dFile::Read(const char* path)
{
    if (path == nullptr || *path == 0) return 0;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kLargestScript) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cut to what was really read, so a short read does not leave zero bytes to be run as
    // commands.
    text.resize(static_cast<size_t>(in.gcount()));
    return ReadText(text);
}

short CMSC3dFile::ReadText(std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        RunLine(text.substr(start, end - start));
        start = end;
        // CR, LF and CR LF each end one line. Blank lines reach RunLine and match no keyword
        // there.
        if (start < text.size() && text[start] == '\r') ++start;
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return 1;
}

void CMSC3dFile::RunLine(std::string_view line)
{
    const size_t comma = line.find(',');
    const std::string_view keyword = line.substr(0, comma);
    ScriptFields fields;
    // `at` stands on the comma before the next field. A line without a comma is all keyword and
    // has no fields.
    for (size_t at = comma; at != std::string_view::npos && at < line.size();) {
        const size_t next = line.find(',', at + 1);
        const std::string_view field = line.substr(at + 1, next == std::string_view::npos ? line.npos : next - at - 1);
        // An empty field ends the list: "box,1,,5" has just the field "1", so the box lacks its
        // sizes and is not made.
        if (field.empty()) break;
        fields.push_back(field);
        at = next;
    }
    const int id = objectId(fields);
    double v[9] = {};
    // Reads the numbers after the id: field 1 goes to v[0], field 2 to v[1], and so on.
    // "box,7,10,20,30" becomes Box(7, 10, 20, 30).
    auto have = [&](int count) {
        for (int k = 0; k < count; ++k)
            if (!GetListVal(fields, k + 1, v[k])) return false;
        return true;
    };
    double p1[3] = {}, p2[3] = {};
    if (sameText(keyword, "box")) {
        if (id != kNoId && have(3)) Box(id, v[0], v[1], v[2]);
    } else if (sameText(keyword, "cylinder")) {
        if (id != kNoId && have(2)) Cylinder(id, v[0], v[1]);
    } else if (sameText(keyword, "sphere")) {
        if (id != kNoId && have(1)) Sphere(id, v[0]);
    } else if (sameText(keyword, "cone")) {
        if (id != kNoId && have(3)) Cone(id, v[0], v[1], v[2]);
    } else if (sameText(keyword, "#line")) {
        // The commands that start with # add a curve to the profile and carry no id, so their
        // numbers begin at field 0.
        if (GetListVal(fields, 0, p1) && GetListVal(fields, 3, p2)) Line(p1, p2);
    } else if (sameText(keyword, "#circle")) {
        if (GetListVal(fields, 0, p1) && GetListVal(fields, 3, v[0])) Circle(p1, v[0]);
    } else if (sameText(keyword, "#arc")) {
        if (GetListVal(fields, 0, p1) && GetListVal(fields, 3, v[0]) && GetListVal(fields, 4, v[1]) &&
            GetListVal(fields, 5, v[2]))
            Arc(p1, v[0], v[1], v[2]);
    } else if (sameText(keyword, "move")) {
        if (id != kNoId && GetListVal(fields, 1, p1) && GetListVal(fields, 4, p2)) Move(id, p1, p2);
    } else if (sameText(keyword, "rotatex") || sameText(keyword, "rotatey") || sameText(keyword, "rotatez")) {
        // The last letter gives the axis: "RotateY" is lowered to 'y', and 'y' - 'x' is 1. It must
        // be lowered because the keyword matches in either case.
        const int axis = std::tolower(static_cast<unsigned char>(keyword.back())) - 'x';
        if (id != kNoId && GetListVal(fields, 1, p1) && GetListVal(fields, 4, v[0])) RotateByAxis(id, p1, v[0], axis);
    } else if (sameText(keyword, "subtract") || sameText(keyword, "union") || sameText(keyword, "intersect")) {
        // The Booleans take both ids as they stand, without the check of a missing one.
        double first = 0;
        if (!GetListVal(fields, 0, first) || !have(1)) return;
        // Clamped so that the cast is defined: 3e9 becomes 2147483647. The second id was read by
        // have(1) and is in v[0].
        const int one = static_cast<int>(std::clamp(std::trunc(first), -2147483648.0, 2147483647.0));
        const int other = static_cast<int>(std::clamp(std::trunc(v[0]), -2147483648.0, 2147483647.0));
        if (sameText(keyword, "subtract")) Subtract(one, other);
        else if (sameText(keyword, "union")) Union(one, other);
        else Intersect(one, other);
    } else if (sameText(keyword, "extrude")) {
        if (id != kNoId && have(2)) Extrude(id, v[0], v[1]);
    } else if (sameText(keyword, "revolve")) {
        if (id != kNoId && GetListVal(fields, 1, p1) && GetListVal(fields, 4, p2) && GetListVal(fields, 7, v[0]))
            Revolve(id, p1, p2, v[0]);
    }
}

// ---------------------------------------------------------------------------
// The commands

short CMSC3dFile::Box(int id, double a, double b, double c)
{
    // Sizes that are zero, negative or infinite make nothing, and the id stays unused.
    if (!positive(a) || !positive(b) || !positive(c)) return 1;
    return adopt(new BlockClass(Pt3D(0, 0, 0), a, b, c), id);
}

short CMSC3dFile::Cylinder(int id, double r, double h)
{
    if (!positive(r) || !positive(h)) return 1;
    return adopt(new CylinderClass(Pt3D(0, 0, 0), r, r, h), id);
}

short CMSC3dFile::Sphere(int id, double r)
{
    if (!positive(r)) return 1;
    return adopt(new SphereClass(Pt3D(0, 0, 0), r), id);
}

short CMSC3dFile::Cone(int id, double h, double r1, double r2)
{
    // The second radius may be 0, for a cone that ends in a point; the first may not.
    if (!positive(h) || !positive(r1) || !std::isfinite(r2) || r2 < 0) return 1;
    return adopt(new CylinderClass(Pt3D(0, 0, 0), r1, r2, h), id);
}

short CMSC3dFile::Move(int id, const double* from, const double* to)
{
    EntData* e = findId(idName(id).c_str());
    if (e == nullptr) return 1;
    const Pt3D a = pointOf(from), b = pointOf(to);
    // Only the difference of the two points matters: from (1, 1, 0) to (5, 1, 0) shifts the solid
    // by (4, 0, 0), wherever it stands.
    e->Modify(2, MAT_Translation(Pt3D(b.x - a.x, b.y - a.y, b.z - a.z)), nullptr);
    return 1;
}

short CMSC3dFile::RotateByAxis(int id, const double* point, double angle, int axis)
{
    EntData* e = findId(idName(id).c_str());
    if (e == nullptr || axis < 0 || axis > 2 || !std::isfinite(angle)) return 1;
    const Pt3D directions[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Matrix4 m;
    // The script's angle is in radians and is turned into degrees for the call: 1.5707963 becomes
    // 90. A rotation that cannot be made leaves the solid as it was.
    if (MAT_RotateArbAxis(pointOf(point), directions[axis], angle * kDegreesPerRadian, &m) == 0) return 1;
    e->Modify(2, m, nullptr);
    return 1;
}

short CMSC3dFile::Line(const double* p1, const double* p2)
{
    LineClass* line = nullptr;
    // The kx_ calls return 0 for success, the reverse of makeProfile and MAT_RotateArbAxis. A
    // curve that fails is left out and the script goes on.
    if (kx_Line(pointOf(p1), pointOf(p2), &line) == 0) addProfileCurve(line);
    return 1;
}

short CMSC3dFile::Circle(const double* centre, double r)
{
    CircleClass* circle = nullptr;
    if (r > 1e-14 && r < 1e16 && kx_Circle(pointOf(centre), r, &circle) == 0) addProfileCurve(circle);
    return 1;
}

short CMSC3dFile::Arc(const double* centre, double r, double a1, double a2)
{
    CircleClass* arc = nullptr;
    if (kx_Arc(pointOf(centre), r, a1, a2, &arc) == 0) addProfileCurve(arc);
    return 1;
}

short CMSC3dFile::Extrude(int id, double d, double a)
{
    SolidClass* solid = nullptr;
    // The sign of the depth is allowed and gives the direction along z; only a zero depth is
    // refused. On refusal the solid stays null and profileSolid still empties the profile.
    if (positive(std::abs(d)) && std::isfinite(a)) {
        CreateSolidExtrudeVec(&solid, 0, Pt3D(0, 0, d));
        if (solid != nullptr) solid->data.values[1] = a * kDegreesPerRadian;
    }
    return profileSolid(id, solid, nullptr);
}

short CMSC3dFile::Revolve(int id, const double* p1, const double* p2, double a)
{
    SolidClass* solid = nullptr;
    LineClass* axis = nullptr;
    if (std::isfinite(a) && kx_Line(pointOf(p1), pointOf(p2), &axis) == 0 && axis != nullptr) {
        axis->SetOwnerKind(1);
        solid = profiletools::newSolid(kLathe);
        // The sweep is stored in degrees: 6.283185 radians becomes about 360. Both the solid and
        // the axis line pass to profileSolid, which deletes whatever is not kept.
        solid->data.values[0] = a * kDegreesPerRadian;
        solid->data.values[1] = 0;
    }
    return profileSolid(id, solid, axis);
}

short CMSC3dFile::Subtract(int id1, int id2) { return boolean(id1, id2, BooleanKind::Subtract); }

short CMSC3dFile::Union(int id1, int id2) { return boolean(id1, id2, BooleanKind::Union); }

short CMSC3dFile::Intersect(int id1, int id2) { return boolean(id1, id2, BooleanKind::Intersect); }

// ---------------------------------------------------------------------------
// The script's lists

void InitTest()
{
    ScriptState& s = state();
    cleanupProfileList();
    // Whatever an earlier script left is deleted first, so its ids cannot be found by the new one.
    for (EntData* e : s.objects) deleteEntity(e);
    s.objects.clear();
    s.open = true;
}

EntData* findId(const char* name)
{
    if (name == nullptr) return nullptr;
    for (EntData* e : state().objects) {
        // One byte less than the buffer is offered and the buffer starts as zeros, so the text is
        // ended even for a long name. With duplicate ids the solid made first is the one found.
        char own[256] = {};
        if (e->GetName(own, sizeof own - 1) != nullptr && std::string_view(own) == name) return e;
    }
    return nullptr;
}

short makeProfile(qozList* curves, ASurfClass** out)
{
    if (out == nullptr) return 0;
    *out = nullptr;
    if (curves == nullptr || curves->Count() == 0) return 0;
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.SetSubType(ASURF_PROFILE);
    surface->SetOwnerKind(1);
    // On failure the unique_ptr deletes the surface and `*out` stays null. On success the caller
    // owns the surface, while the curves stay with the profile list.
    if (PROF_MakePlanarSurface(curves, surface.get(), nullptr, 0) == 0) return 0;
    *out = surface.release();
    return 1;
}

void cleanupProfileList()
{
    qozList& profile = state().profile;
    // The list holds bare pointers, so the curves are deleted one by one before Reset forgets
    // them.
    for (long i = 0; i < profile.Count(); ++i) deleteEntity(LINK_ListEntity(&profile, i));
    profile.Reset();
}

long CleanUpTest(const char* partName, EntData** out)
{
    ScriptState& s = state();
    cleanupProfileList();
    long id = -1;
    // A part comes out only when exactly one solid is left. Two solids that were never united are
    // both deleted, and the result is -1.
    if (s.objects.size() == 1 && out != nullptr) {
        EntData* part = s.objects.front();
        kx_nameEntity(part, partName != nullptr ? partName : "");
        *out = part;
        id = part->m_flags.id;
    } else {
        for (EntData* e : s.objects) deleteEntity(e);
    }
    // The list is emptied in both cases: the part now belongs to the caller, and an entry left
    // here would be deleted by the next InitTest.
    s.objects.clear();
    s.open = false;
    return id;
}

void ScalePart(EntData* part)
{
    if (part == nullptr) return;
    Matrix4 m;
    // The script's lengths are millimetres and the document's are inches: a side of 50.8 becomes
    // 2.
    m.m[0][0] = m.m[1][1] = m.m[2][2] = kInchesPerMillimetre;
    m.Type(MAT_TYPE_SCALING);
    m.Scale(kInchesPerMillimetre);
    m.Origin(Pt3D(0, 0, 0));
    part->Modify(2, m, nullptr);
}

long SCRIPT_ObjectCount() { return static_cast<long>(state().objects.size()); }

short EXCH_InsertScriptPart(const FileNameSpec& spec)
{
    if (thelist == nullptr || state().open) return 0;
    std::string name = spec.name;
    // The ending is dropped in either case, so "Bracket.C3D" names the part "Bracket".
    if (name.size() >= 4 && sameText(std::string_view(name).substr(name.size() - 4), ".c3d")) name.resize(name.size() - 4);
    InitTest();
    CMSC3dFile script;
    const short read = script.Read(spec.FullName().c_str());
    EntData* part = nullptr;
    // Called even when the read failed, since it also closes the script; returning before it would
    // leave `open` set and block later insertions.
    if (CleanUpTest(name.c_str(), &part) < 0 || part == nullptr) return 0;
    if (read == 0) {
        deleteEntity(part);
        return 0;
    }
    ScalePart(part);
    part->Regen();
    // The part is inserted whether or not an undo list could be started; `opened` makes sure that
    // only a list started here is filled and closed.
    const bool opened = undo != nullptr && undo->InitList(ISTR_Text(kInsertPartText).c_str(), 1) == 1;
    thelist->Insert(part);
    if (opened) {
        undo->RemoveEnt(part, 0);
        undo->CloseList();
    }
    WINDOW_SetFileChanged(1);
    if (curview != nullptr) curview->Change(25);
    return 1;
}
