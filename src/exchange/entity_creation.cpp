// The entity-creation functions of the format readers.
#include "exchange/entity_creation.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "annotation/text.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "commands/progress.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/construction_line_dialog.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "render/light.h"
#include "entities/surfaces/mesh.h"
#include "kernel/kernel.h"

namespace {

// Builds program entities from plain coordinates and values, and gathers them in exchange lists
// until they enter the open document. A caller opens a list, makes an entity, adjusts it through
// the setters, adds it to the list, then hands the whole list over and destroys it. A constructed
// entity belongs to the caller until kx_addEntity succeeds, then to the list, and after
// kx_addToCurWindow to the document or its view list. Block instances look their definition up by
// name in the same list, so definitions must be added first. Results are 0 for success and
// non-zero for refusal, except for the count and the block search.
constexpr unsigned kHandOverText = 822;
constexpr double kRadiansToDegrees = 57.29577951308232;
// Both bounds are exclusive. A NaN radius fails the two comparisons as well, so radiusOk refuses
// it without a test of its own.
constexpr double kMinRadius = 1e-14;
constexpr double kMaxRadius = 1e16;

// The live exchange lists by handle. Handles count up from a start that no
// small integer or address-like value a caller might make up hits by chance.
struct ExchangeLists {
    std::unordered_map<long, std::vector<EntData*>> lists;
    long next = 0x4B580001;
};
// The lists live in one function-local static, built at the first call and shared by all the list
// functions. There is no lock around it.
ExchangeLists& registry()
{
    static ExchangeLists r;
    return r;
}
// The pointer stays good while other lists are created, since an unordered_map does not move its
// elements when it grows. It dies when kx_destroyEntityList erases the entry. Zero is never a
// handle, and kx_addToCurWindow gives it a meaning of its own.
std::vector<EntData*>* listOf(long handle)
{
    if (handle == 0) return nullptr;
    auto& lists = registry().lists;
    auto it = lists.find(handle);
    return it == lists.end() ? nullptr : &it->second;
}

bool radiusOk(double r) { return r > kMinRadius && r < kMaxRadius; }

// Common ending of the constructors: a failed nothrow allocation sets the caller's pointer to null
// and gives -1. Arguments refused earlier return before this point and leave that pointer
// untouched, so callers must go by the result and not by the pointer.
template <typename T>
int made(T* entity, T** out)
{
    *out = entity;
    return entity != nullptr ? 0 : -1;
}

// snprintf cuts to room - 1 characters and always ends the text with a zero: a buffer of 80 holds
// at most 79 characters. A null source gives an empty text.
void copyCut(char* to, size_t room, const char* from)
{
    std::snprintf(to, room, "%s", from != nullptr ? from : "");
}

}  // namespace

// ---- Exchange lists

int kx_createEntityList(long* handle)
{
    if (handle == nullptr) return 1;
    ExchangeLists& r = registry();
    // Handles are only counted up, so a destroyed list's handle is not given out again and a stale
    // one is simply not found.
    const long h = r.next++;
    r.lists.emplace(h, std::vector<EntData*>{});
    *handle = h;
    return 0;
}

// Takes ownership only when it returns 0; after 1 (unknown handle or null entity) or -1 (an entity
// without a type) the caller still has to delete the entity. Duplicates are not looked for, so an
// entity must be added once only: destroying the list deletes each entry.
int kx_addEntity(long handle, EntData* entity)
{
    std::vector<EntData*>* list = listOf(handle);
    if (list == nullptr || entity == nullptr) return 1;
    if (entity->m_flags.type == ENT_NONE) return -1;
    list->push_back(entity);
    return 0;
}

// Deletes the entities still in the list. After a successful hand-over the list is empty, so the
// call then frees just the list itself and leaves the document's entities alone.
int kx_destroyEntityList(long handle)
{
    std::vector<EntData*>* list = listOf(handle);
    if (list == nullptr) return 1;
    for (EntData* e : *list) delete e;
    registry().lists.erase(handle);
    return 0;
}

// An unknown handle gives -1, which keeps it apart from a list that exists and is empty, 0.
long kx_entityCount(long handle)
{
    std::vector<EntData*>* list = listOf(handle);
    return list == nullptr ? -1 : long(list->size());
}

// Moves the list's entities into the open document, and its views into the view list. The handle
// stays valid with an empty list behind it, so it can be filled again and must still be destroyed.
int kx_addToCurWindow(long* handle, short showProgress, short markOwned)
{
    if (handle == nullptr) return 1;
    // A zero handle moves nothing and only asks whether a document is open: 0 if so, else -1.
    if (*handle == 0) return thelist != nullptr ? 0 : -1;
    std::vector<EntData*>* list = listOf(*handle);
    if (list == nullptr) return 1;
    // Checked before anything is moved: on -1 the list is still whole and still owns its entities.
    if (thelist == nullptr) return -1;
    const long total = long(list->size());
    const std::string label = showProgress != 0 ? ISTR_Text(kHandOverText) : std::string();
    if (showProgress != 0) PROMPT_ShowStatus(kStatusDialog, label.c_str(), total, 10, 0);
    bool viewAdded = false;
    std::vector<EntData*> entities;
    entities.reserve(list->size());
    long done = 0;
    for (EntData* e : *list) {
        if (e == nullptr) continue;
        if (e->m_flags.type == ENT_VIEW) {
            auto* view = static_cast<ViewClass*>(e);
            short left = 0, top = 0, right = 0, bottom = 0;
            const auto limits = VIEW_Hooks().drawLimits;
            const short window = globals != nullptr ? globals->curWindowId : -1;
            if (limits != nullptr && limits(window, &left, &top, &right, &bottom))
                view->SetWinLimits(left, top, right, bottom);
            if (globals != nullptr && prefs != nullptr) view->Home(PREFS_ModelStartScale());
            // A view is not appended to the document with the other entities. Without a view list
            // nothing would own it, so it is deleted here.
            if (viewlist != nullptr) {
                viewlist->Insert(view);
                viewAdded = true;
            } else {
                delete view;
            }
        } else {
            const uint32_t word = e->m_workWord;
            // The entity counts as owned only when both 16-bit halves of its work word are
            // non-zero: 0x00010002 marks it, 0x00000002 does not. The word is then cleared
            // whatever `markOwned` says, so that no leftover value enters the document.
            if (markOwned != 0 && (word & 0xFFFFu) != 0 && (word >> 16) != 0) e->SetOwnerKind(1);
            e->m_workWord = 0;
            entities.push_back(e);
        }
        ++done;
        if (showProgress != 0) PROMPT_ShowStatus(kStatusDialog, label.c_str(), total, 10, done);
    }
    // One append keeps the hand-over linear in the list's length.
    thelist->Append(entities);
    // The entities have new owners now; left in the list they would be deleted a second time by
    // kx_destroyEntityList.
    list->clear();
    // Done once after the loop, however many views came in.
    if (viewAdded) VIEW_UpdateUserMenu();
    if (showProgress != 0) PROMPT_ClearStatus(kStatusDialog);
    return 0;
}

// Walks the list from its start and gives the first definition whose name agrees in the first 80
// characters. It sees this list only: a definition not yet added, or already handed over to the
// document, is not found.
SymbolClass* kx_FindBlock(const char* name, long handle)
{
    std::vector<EntData*>* list = listOf(handle);
    if (name == nullptr || list == nullptr) return nullptr;
    for (EntData* e : *list) {
        if (e == nullptr || e->m_flags.type != ENT_SYMBOL || e->m_flags.subType != SYMBOL_KindDefinition) continue;
        auto* s = static_cast<SymbolClass*>(e);
        if (std::strncmp(s->SymbolName(), name, 80) == 0) return s;
    }
    return nullptr;
}

// ---- Constructors

int kx_Line(const Pt3D& a, const Pt3D& b, LineClass** out)
{
    if (out == nullptr) return -1;
    return made(new (std::nothrow) LineClass(a, b), out);
}

int kx_PolyLine(const Pt3D* pts, long n, LineClass** out)
{
    if (out == nullptr || pts == nullptr || n < 2) return -1;
    return made(new (std::nothrow) LineClass(const_cast<Pt3D*>(pts), n), out);
}

// The point is made through a function the kernel module registers; while none is registered the
// call fails with -1. Unlike most constructors here, it leaves `*out` unchanged when creation
// fails.
int kx_Point(const Pt3D& p, PointClass** out)
{
    if (out == nullptr) return -1;
    const auto maker = KERNEL_EntityMakers().newPoint;
    if (maker == nullptr) return -1;
    EntData* point = maker(p);
    if (point == nullptr) return -1;
    point->Regen();
    *out = static_cast<PointClass*>(point);
    return 0;
}

int kx_BSpline(unsigned char kind, const Pt3D* pts, long n, BSplClass** out)
{
    if (out == nullptr || pts == nullptr || n <= 0) return -1;
    auto* spline = new (std::nothrow) BSplClass(pts, n, kind);
    if (spline == nullptr) return made<BSplClass>(nullptr, out);
    // A spline whose Regen reports 0 could not be built from these points; it is deleted here, so
    // the caller never receives one that is unusable.
    if (spline->Regen() == 0) {
        delete spline;
        *out = nullptr;
        return -1;
    }
    *out = spline;
    return 0;
}

// Needs at least four points and always asks for kind 3; with fewer it returns -1 without touching
// `*out`.
int kx_VectorSpline(const Pt3D* pts, long n, BSplClass** out)
{
    if (out == nullptr || pts == nullptr || n <= 3) return -1;
    return kx_BSpline(3, pts, n, out);
}

int kx_Text(const Pt3D& at, TextClass** out)
{
    if (out == nullptr) return -1;
    return made(new (std::nothrow) TextClass(at), out);
}

int kx_Circle(const Pt3D& c, double r, CircleClass** out)
{
    if (out == nullptr || !radiusOk(r)) return -1;
    return made(new (std::nothrow) CircleClass(c, r, Pt3D(0, 0, 1)), out);
}

// The angles come in radians and the circle class takes degrees: a quarter turn, 1.5708, is passed
// on as about 90. The arc lies in the plane with normal z, its angles measured from the x axis.
int kx_Arc(const Pt3D& c, double r, double a0, double a1, CircleClass** out)
{
    if (out == nullptr || !radiusOk(r)) return -1;
    return made(new (std::nothrow) CircleClass(c, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, a0 * kRadiansToDegrees,
                                               a1 * kRadiansToDegrees),
                out);
}

int kx_Arc(unsigned char kind, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& p4, const Pt3D& p5,
           CircleClass** out)
{
    // The distance between the second and third points is tested as the radius whatever the kind,
    // so an arc with these two points together is refused.
    if (out == nullptr || !radiusOk((p3 - p2).length())) return -1;
    // The constructor reads (centre, start, end) for centre kinds and
    // (start, mid, end) for three-point kinds from its mid, centre, start
    // and end arguments.
    return made(new (std::nothrow) CircleClass(kind, p1, p2, p3, p4, p5), out);
}

int kx_Ellipse(short arc, const Pt3D& p1, const Pt3D& p2, double start, double end, const Pt3D& xAxis,
               Pt3D yAxis, EllipseClass** out)
{
    if (out == nullptr) return -1;
    auto* ellipse = new (std::nothrow) EllipseClass();
    if (ellipse == nullptr) return made<EllipseClass>(nullptr, out);
    ellipse->m_flags.subType = arc == 0 ? 1 : 6;
    ellipse->XAxis(xAxis);
    ellipse->YAxis(yAxis);
    ellipse->StartAngle(start);
    // The angles are in degrees here, not in radians as for kx_Arc. Start and end both 0 mean the
    // whole turn, so the end becomes 360; a start of 90 with an end of 0 is kept as given.
    ellipse->EndAngle(start == 0 && end == 0 ? 360.0 : end);
    const Pt3D points[2] = {p1, p2};
    ellipse->AssignPts(points, 2);
    // Regenerated last, once the sub-type, axes, angles and points it works from are all set.
    ellipse->Regen();
    *out = ellipse;
    return 0;
}

int kx_Mesh(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& p4, MeshClass** out)
{
    if (out == nullptr) return -1;
    const Pt3D normal = V3QuadNormal(p1, p2, p3, p4);
    // Corners on one line or in one spot give no usable normal and are refused. Written with the
    // negation so that a NaN length is refused too.
    if (!(normal.length() > 1e-4)) return -1;
    const Pt3D corners[4] = {p1, p2, p3, p4};
    // A triangle is passed by repeating the first corner as the fourth: within 1e-4 of each other,
    // only three corners are used.
    const long count = (p4 - p1).length() <= 1e-4 ? 3 : 4;
    return made(new (std::nothrow) MeshClass(corners, count, &normal), out);
}

int kx_Light(const Pt3D& at, const Pt3D& target, unsigned char kind, double r, double g, double b,
             double intensity, LightClass** out)
{
    if (out == nullptr) return -1;
    // The light receives a direction, not the target point, so the distance to the target is not
    // clamped or normalised here.
    auto* light = new (std::nothrow) LightClass(kind, at, target - at, intensity);
    if (light == nullptr) return made<LightClass>(nullptr, out);
    // Fractions of full strength, cut to 0..1, as 8-bit components.
    auto eight = [](double v) {
        // Zero, negative and NaN strengths all become 0. Between the ends the fraction is cut, not
        // rounded: 0.5 gives 127.5 and so 127.
        if (!(v > 0.0)) return uint8_t(0);
        return uint8_t(v >= 1.0 ? 255 : int(v * 255.0));
    };
    light->Color(RGB8{eight(r), eight(g), eight(b)});
    *out = light;
    return 0;
}

int kx_View(const char* name, const Pt3D& eye, const Pt3D& target, const Pt3D& up, ViewClass** out)
{
    if (out == nullptr) return -1;
    auto* view = new (std::nothrow) ViewClass();
    if (view == nullptr) return made<ViewClass>(nullptr, out);
    view->m_flags.subType = 20;
    if (name != nullptr) {
        char cut[255];
        copyCut(cut, sizeof cut, name);
        view->SetName(cut);
    }
    view->MakeView(eye, target, up);
    *out = view;
    return 0;
}

int kx_Group(const char* name, GroupClass** out)
{
    if (out == nullptr) return -1;
    auto* group = new (std::nothrow) GroupClass();
    if (group == nullptr) return made<GroupClass>(nullptr, out);
    group->m_flags.subType = 1;
    if (name != nullptr) {
        char cut[80];
        copyCut(cut, sizeof cut, name);
        group->SetName(cut);
    }
    *out = group;
    return 0;
}

// Places an instance of the named block, linked to its definition when the list holds one. A
// missing definition is no error: the instance is still made and returned with 0.
int kx_SymbolInstance(const char* name, const Pt3D& at, const Pt3D& scale, double angle, SymbolClass** out,
                      long handle)
{
    if (out == nullptr) return -1;
    SymbolClass* definition = kx_FindBlock(name, handle);
    double degrees = angle * kRadiansToDegrees;
    // One turn is added to a negative angle: -1.5708 radians is -90 degrees and becomes 270.
    // Angles below minus one turn stay negative.
    if (degrees < 0) degrees += 360.0;
    Pt3D s = scale;
    if (s.x == 0) s.x = 1;
    if (s.y == 0) s.y = 1;
    // A zero factor means not given. Since z falls back on y after y has had its own default, (2,
    // 0, 0) becomes (2, 1, 1) and (2, 3, 0) becomes (2, 3, 3).
    if (s.z == 0) s.z = s.y;
    unsigned char mirror = 0;
    if (s.x < 0) mirror = 1, s.x = -s.x;
    if (s.y < 0) mirror = 2, s.y = -s.y;
    if (s.z < 0) mirror = 3, s.z = -s.z;
    auto* instance = new (std::nothrow) SymbolClass();
    if (instance == nullptr) return made<SymbolClass>(nullptr, out);
    instance->m_flags.subType = SYMBOL_KindInstance;
    if (definition != nullptr) LINK_AddPCLink(definition, instance, LINK_INSTANCE, 0, 1);
    instance->AssignPts(&at, 1);
    SymbolInfo& info = instance->Info();
    info.scale = s;
    info.rotation = Pt3D(0, 0, degrees);
    info.mirror = mirror;
    // With no definition to link to, the name is all that still ties the instance to its block, so
    // it is stored on the instance itself.
    if (name != nullptr && definition == nullptr) instance->SetSymbolName(name);
    instance->Regen();
    *out = instance;
    return 0;
}

// ---- Setters and readers

int kx_Line(const Pt3D& a, const Pt3D& b, LineClass* line)
{
    if (line == nullptr) return -1;
    const Pt3D points[2] = {a, b};
    line->AssignPts(points, 2);
    line->Regen();
    return 0;
}

// Reads the first two points, also from a polyline that has more. Either pointer may be null when
// that end is not wanted; without a line both ends are set to the origin and -1 is returned.
int kx_Line(Pt3D* a, Pt3D* b, LineClass* line)
{
    if (line == nullptr) {
        if (a != nullptr) *a = Pt3D(0, 0, 0);
        if (b != nullptr) *b = Pt3D(0, 0, 0);
        return -1;
    }
    if (a != nullptr) *a = line->GetPts(0);
    if (b != nullptr) *b = line->GetPts(1);
    return 0;
}

// Replaces all the line's points, so the count may differ from before; fewer than two are refused
// and leave the line as it was.
int kx_PolyLine(const Pt3D* pts, long n, LineClass* line)
{
    if (line == nullptr || pts == nullptr || n < 2) return -1;
    line->AssignPts(pts, n);
    line->Regen();
    return 0;
}

int kx_Text(const Pt3D& at, TextClass* text)
{
    if (text == nullptr) return -1;
    text->AssignPts(&at, 1);
    text->Regen();
    return 0;
}

// Text beyond 254 characters is dropped without notice, and the result is still 0. The text is not
// regenerated here.
int kx_strText(const char* s, TextClass* text)
{
    if (s == nullptr || text == nullptr) return -1;
    char cut[255];
    copyCut(cut, sizeof cut, s);
    text->SetText(cut);
    return 0;
}

int kx_styleText(unsigned char style, TextClass* text)
{
    if (text == nullptr) return -1;
    text->SetStyle(style);
    return 0;
}

int kx_heightText(float h, TextClass* text)
{
    if (text == nullptr) return -1;
    text->SetHeight(h, 1);
    return 0;
}

int kx_heightText(double h, TextClass* text) { return kx_heightText(float(h), text); }

int kx_heightText(float* out, const TextClass* text)
{
    if (out == nullptr || text == nullptr) return -1;
    *out = float(text->GetHeight(nullptr, 1));
    return 0;
}

int kx_angleText(float a, TextClass* text)
{
    if (text == nullptr) return -1;
    text->SetAngle(a);
    // The sub-type follows the angle, so level and turned text differ in it: 0.00001 counts as
    // level and gives 1, while 0.5 and -0.5 give 2. Setting the angle by another way would leave
    // the two out of step.
    text->m_flags.subType = std::fabs(a) < 3.6e-5f ? 1 : 2;
    return 0;
}

int kx_angleText(double a, TextClass* text) { return kx_angleText(float(a), text); }

int kx_colorEntity(EntData* e, const RGB8& c)
{
    if (e == nullptr) return -1;
    e->Color(c);
    return 0;
}

int kx_ltypeEntity(EntData* e, const char* name)
{
    if (e == nullptr || name == nullptr) return -1;
    short id = LFM_FindFontIdExact(name);
    // The second lookup is tried only when the exact one finds nothing. If both fail, the pen is
    // still set to style 0 and -1 is returned, so a failure here does change the entity.
    if (id < 0) id = LFM_FindFontId(name);
    e->m_flags.pen.SetLineStyle(id < 0 ? 0 : static_cast<unsigned char>(id));
    return id < 0 ? -1 : 0;
}

int kx_ltwidthEntity(EntData* e, float w)
{
    if (e == nullptr) return -1;
    e->m_flags.pen.SetWidth(w);
    return 0;
}

int kx_ltwidthEntity(EntData* e, double w) { return kx_ltwidthEntity(e, float(w)); }

int kx_nameEntity(EntData* e, const char* name)
{
    if (e == nullptr || name == nullptr) return -1;
    e->SetName(name);
    return 0;
}

int kx_Lock(EntData* e, short on)
{
    if (e == nullptr) return -1;
    // Only the low byte of `on` is kept, and the reading overload returns that stored value as it
    // is, where kx_ShowPoints always answers 0 or 1.
    e->m_flags.locked = static_cast<unsigned char>(on & 0xFF);
    return 0;
}

int kx_Lock(EntData* e, short* out)
{
    if (e == nullptr || out == nullptr) return -1;
    *out = e->m_flags.locked;
    return 0;
}

int kx_ShowPoints(EntData* e, short on)
{
    if (e == nullptr) return -1;
    // Sets or clears this one bit and leaves the other display flags of the entity as they are.
    if (on != 0) e->m_flags.displayFlags |= DISPLAY_ShowPoints;
    else e->m_flags.displayFlags &= static_cast<unsigned char>(~DISPLAY_ShowPoints);
    return 0;
}

int kx_ShowPoints(EntData* e, short* out)
{
    if (e == nullptr || out == nullptr) return -1;
    *out = (e->m_flags.displayFlags & DISPLAY_ShowPoints) != 0 ? 1 : 0;
    return 0;
}

// Layer ids are unsigned 16-bit numbers passed through a short, so large ones look negative: 40000
// arrives as -25536, and the entity overload casts it back to 40000. Callers should test the
// result, not the sign of the id. When no layer is found, `*id` still receives LAYER_None.
int kx_layerId(const char* name, short* id)
{
    if (name == nullptr || id == nullptr) return -1;
    const uint16_t found = layerlist != nullptr ? layerlist->FindByNameUser(name, 1, LAYER_None) : LAYER_None;
    *id = static_cast<short>(found);
    return found == LAYER_None ? -1 : 0;
}

namespace {

bool isSymbolDefinition(const EntData* e)
{
    return e->m_flags.type == ENT_SYMBOL && e->m_flags.subType == SYMBOL_KindDefinition;
}

}  // namespace

int kx_layerId(EntData* e, short id)
{
    if (e == nullptr) return -1;
    if (layerlist == nullptr) return 0;
    // A symbol definition goes on the symbols' own layer whatever id is asked for. For other
    // entities the id is not checked against the layer list.
    e->SetLayerId(isSymbolDefinition(e) ? SYMBOL_ConLayer() : static_cast<uint16_t>(id));
    return 0;
}

// Returns 0 even when the entity's layer was not changed: without a layer list or a name, or with
// a name that is not found and not created, the entity keeps the layer it had.
int kx_layerEntity(EntData* e, const char* name, short create)
{
    if (e == nullptr) return -1;
    if (isSymbolDefinition(e)) {
        e->SetLayerId(SYMBOL_ConLayer());
        return 0;
    }
    if (layerlist == nullptr || name == nullptr) return 0;
    uint16_t layer = layerlist->FindByNameUser(name, 1, LAYER_None);
    if (layer == LAYER_None && create != 0) layer = layerlist->AddLayerUser(name, 0, 1, 0);
    if (layer != LAYER_None) e->SetLayerId(layer);
    return 0;
}

int kx_GroupAdd(EntData* member, GroupClass* group)
{
    if (member == nullptr || group == nullptr) return -1;
    LINK_AddPCLink(member, group, LINK_GROUP, 0, 1);
    // The group's sub-type is copied at this moment, so it must be set before members are added; a
    // later change does not reach them.
    member->m_flags.groupSubType = group->m_flags.subType;
    // Marks the member as owned, as kx_addToCurWindow does for entities with a filled work word.
    // The member is not put in an exchange list here; that stays the caller's task.
    member->SetOwnerKind(1);
    return 0;
}

// Does not create a layer: an unknown name gives -1.
int kx_layerDisplay(const char* name, short visible)
{
    if (name == nullptr || layerlist == nullptr) return -1;
    const uint16_t layer = layerlist->FindByNameUser(name, 1, LAYER_None);
    if (layer == LAYER_None) return -1;
    layerlist->SetVisible(layer, visible);
    return 0;
}

int kx_layerCreate(const char* name, short visible, short locked, unsigned char colour)
{
    if (name == nullptr || layerlist == nullptr) return -1;
    // An existing layer counts as success but keeps its own visibility, lock and colour; the
    // values passed in apply only to a layer made here.
    if (layerlist->FindByNameUser(name, 1, LAYER_None) != LAYER_None) return 0;
    const uint16_t layer = layerlist->AddLayerUser(name, 0, 1, 0);
    if (layer == LAYER_None) return -1;
    layerlist->SetVisible(layer, visible);
    layerlist->SetLocked(layer, locked);
    layerlist->SetColor(layer, colour);
    return 0;
}
