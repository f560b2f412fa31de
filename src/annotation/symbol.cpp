// The symbol entity: its transform, record, undo, extents, picking, moving,
// copies and drawing through the instance's transform.
#include "annotation/symbol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "base/fileio.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "display/display_primitives.h"
#include "display/markers.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_support.h"
#include "input/entity_pick_tests.h"
#include "input/select_tools.h"
#include "platform/g2d.h"

Pt3D Cor1, Cor2;
bool gDrawParentOrigin = true;

namespace {

constexpr const char* kSource = "annotation/symbol";
constexpr short kSymbolVersion = 1;
constexpr double kEmpty = 1e12;

bool inRange(double v) { return -kEmpty < v && v < kEmpty; }

void emptyBox(Pt3D* lo, Pt3D* hi)
{
    *lo = Pt3D(kEmpty, kEmpty, kEmpty);
    *hi = Pt3D(-kEmpty, -kEmpty, -kEmpty);
}

void merge(Pt3D* lo, Pt3D* hi, const Pt3D& p)
{
    lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y), lo->z = std::min(lo->z, p.z);
    hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y), hi->z = std::max(hi->z, p.z);
}

// The eight corners of lo..hi through m, and in view coordinates for kind 4,
// merged into the box.
void mergeBox(const Pt3D& lo, const Pt3D& hi, const Matrix4& m, short kind, Pt3D* min, Pt3D* max)
{
    Pt3D c[8];
    for (int i = 0; i < 8; ++i) c[i] = Pt3D(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z) * m;
    if (kind == 4 && curview != nullptr) curview->ModToView(8, c);
    for (const Pt3D& p : c) merge(min, max, p);
}

// Symbols nest (a definition's member may be an instance of another), and
// a document may hold a definition that shows itself, directly or through
// others. The walks of the members keep the definitions they are inside:
// one met again is a cycle, and the walk stops there, whatever made it,
// instead of exhausting the stack; so does a walk deeper than any drawing
// nests.
constexpr size_t kMaxNesting = 64;
std::vector<const SymbolClass*> gWalking;
bool gNestingReported = false;

// Holds one definition's level of the walk; `ok` is false for a definition
// the walk is inside already, or past the deepest level, once reported.
struct NestingLevel {
    explicit NestingLevel(const SymbolClass* definition)
        : ok(gWalking.size() < kMaxNesting && std::find(gWalking.begin(), gWalking.end(), definition) == gWalking.end())
    {
        gWalking.push_back(definition);
        if (!ok && !gNestingReported) {
            gNestingReported = true;
            MSGLOG_AddErrorMsg("A symbol shows itself through its members: the cycle is not drawn", kSource, 0);
        }
    }
    ~NestingLevel() { gWalking.pop_back(); }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    const bool ok;
};

struct MemberBox {
    short kind;
    Pt3D lo, hi;
    bool any = false;
};

// The model box of one member, merged in when it is a real box.
short memberBoxCB(EntData* member, void* user)
{
    auto* box = static_cast<MemberBox*>(user);
    if (member == nullptr || member->m_flags.deleted != 0) return 1;
    Pt3D lo, hi;
    emptyBox(&lo, &hi);
    member->GetExtents(box->kind, &lo, &hi);
    if (!inRange(lo.x) || !inRange(hi.x) || !inRange(lo.y) || !inRange(hi.y)) return 1;
    merge(&box->lo, &box->hi, lo);
    merge(&box->lo, &box->hi, hi);
    box->any = true;
    return 1;
}

// The untransformed box of a definition's members in model coordinates:
// the definition's own kept box when it has one (its members are parked, so
// they change only through an in-place edit, which ends by taking it
// again), else a walk of the members.
bool definitionBox(SymbolClass* def, Pt3D* lo, Pt3D* hi)
{
    const EntExtents* e = def->Extents();
    if (e != nullptr && e->modelMin.x <= e->modelMax.x && inRange(e->modelMin.x) && inRange(e->modelMax.x)) {
        *lo = e->modelMin, *hi = e->modelMax;
        return true;
    }
    MemberBox box{2, {}, {}};
    emptyBox(&box.lo, &box.hi);
    const NestingLevel level(def);
    if (level.ok) LINK_ForEachChild(def, LINK_SYMBOL, memberBoxCB, &box);
    *lo = box.lo, *hi = box.hi;
    return box.any;
}

struct MemberDraw {
    uint16_t layer;
    short mode;
};

short drawMemberCB(EntData* member, void* user)
{
    if (member == nullptr || member->m_flags.deleted != 0) return 1;
    const auto* d = static_cast<const MemberDraw*>(user);
    member->m_flags.selected = 0;
    // The member takes the instance's layer for its colour; the field is
    // written directly since the member's standing is the same afterwards.
    const uint16_t own = member->m_flags.layerId;
    member->m_flags.layerId = d->layer;
    member->Draw(d->mode);
    member->m_flags.layerId = own;
    return 1;
}

short collectMemberCB(EntData* member, void* user)
{
    static_cast<std::vector<EntData*>*>(user)->push_back(member);
    return 1;
}

// The members of each definition drawn, in their chain's order, gathered
// once while no link chain changes: a redraw draws every instance through
// its definition's chain, which holds a record for each instance as well,
// and walking it again for each instance made the redraw grow with the
// square of the instances. Any edit of any chain lets them all go.
std::vector<EntData*> membersOf(const SymbolClass* definition)
{
    struct Kept {
        uint64_t epoch = 0;
        std::unordered_map<const SymbolClass*, std::vector<EntData*>> members;
    };
    static Kept kept;
    const uint64_t epoch = ENT_LinksEpoch();
    if (kept.epoch != epoch) {
        kept.members.clear();
        kept.epoch = epoch;
    }
    auto found = kept.members.find(definition);
    if (found == kept.members.end()) {
        std::vector<EntData*> members;
        LINK_ForEachChild(definition, LINK_SYMBOL, collectMemberCB, &members);
        found = kept.members.emplace(definition, std::move(members)).first;
    }
    // A copy: drawing a member that is itself an instance gathers its own
    // definition's members meanwhile.
    return found->second;
}

void saveSymbolData(EntData* e)
{
    auto* s = static_cast<SymbolClass*>(e);
    curves::SaveClassData(e, SaveSymbolData(s), static_cast<long>(sizeof(SymbolInfo)), RestoreSymbolData);
}

// The scratch symbol whose data is the block handed to the undo list.
SymbolClass& scratch()
{
    static SymbolClass* s = new SymbolClass();
    return *s;
}

}  // namespace

SymbolClass* SYMBOL_Cast(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_SYMBOL ? static_cast<SymbolClass*>(e) : nullptr;
}

SymbolClass* SYMBOL_DefinitionOf(const EntData* instance)
{
    if (instance == nullptr || instance->m_flags.type != ENT_SYMBOL ||
        instance->m_flags.subType != SYMBOL_KindInstance)
        return nullptr;
    EntData* def = nullptr;
    if (!LINK_GetPLink(instance->Links(), LINK_INSTANCE, 1, &def)) return nullptr;
    return SYMBOL_Cast(def);
}

short SYMBOL_GetParentFromInstance(SymbolClass* instance, SymbolClass** definition)
{
    SymbolClass* def = SYMBOL_DefinitionOf(instance);
    if (def == nullptr) return 0;
    if (definition != nullptr) *definition = def;
    return 1;
}

SymbolClass::SymbolClass()
{
    m_flags.SetType(ENT_SYMBOL);
    if (cp != nullptr) {
        m_info.xAxis = cp->CurXAxis();
        m_info.yAxis = cp->CurYAxis();
    }
}

void SymbolClass::SetSymbolName(const char* name)
{
    std::snprintf(m_info.name, sizeof m_info.name, "%s", name != nullptr ? name : "");
}

void SymbolClass::CopyData(const SymbolClass* from)
{
    if (from != nullptr && from != this) CopyData(from->m_info);
}

void SymbolClass::CopyData(const SymbolInfo& from)
{
    m_info = from;
    m_info.name[SYMBOL_NameSize - 1] = 0;
}

SymbolInfo* SaveSymbolData(SymbolClass* symbol)
{
    if (symbol == nullptr) return nullptr;
    scratch().CopyData(symbol);
    return &scratch().Info();
}

short RestoreSymbolData(EntData* entity, long* block, long size)
{
    if (entity == nullptr || block == nullptr || entity->m_flags.type != ENT_SYMBOL ||
        size != static_cast<long>(sizeof(SymbolInfo)))
        return 0;
    SymbolInfo info;
    std::memcpy(static_cast<void*>(&info), block, sizeof info);
    static_cast<SymbolClass*>(entity)->CopyData(info);
    return 1;
}

short SymbolClass::WriteOther(FileStream file, char kind, short)
{
    if (file == nullptr) return ENT_IO_FAILED;
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kSymbolVersion);
    m_info.scale.Write(file, kind);
    m_info.rotation.Write(file, kind);
    m_info.xAxis.Write(file, kind);
    m_info.yAxis.Write(file, kind);
    m_info.transform.Write(file, kind);
    m_info.inverse.Write(file, kind);
    char name[SYMBOL_NameSize] = {};
    std::snprintf(name, sizeof name, "%s", m_info.name);
    FILEIO_write_string(file, kind, name, SYMBOL_NameSize);
    FILEIO_write_char(file, kind, static_cast<char>(m_info.mirror));
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short SymbolClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status =
            curves::OpenRecord(file, kind, block, "Symbol", kSource, kSymbolVersion, kSymbolVersion, &version))
        return status;
    SymbolInfo read;
    read.scale.Read(file, kind);
    read.rotation.Read(file, kind);
    read.xAxis.Read(file, kind);
    read.yAxis.Read(file, kind);
    read.transform.Read(file, kind);
    read.inverse.Read(file, kind);
    char name[SYMBOL_NameSize + 1] = {};
    FILEIO_read_string(file, kind, name, SYMBOL_NameSize);
    // A name read from a document always ends within its field.
    name[SYMBOL_NameSize - 1] = 0;
    std::memcpy(read.name, name, SYMBOL_NameSize);
    read.mirror = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    const bool past = block.sized && FILEIO_Tell(file) > block.End();
    if (ENT_ReadFellShort(file, kind) || past) {
        MSGLOG_AddErrorMsg("Symbol: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    m_info = read;
    if (IsDefinition()) {
        // A definition is never transformed and is parked again.
        m_info.transform = Matrix4();
        m_info.inverse = Matrix4();
        SetOwnerKind(SYMBOL_ParkedOwner);
    }
    return block.SkipToEnd(file) ? ENT_IO_DONE : ENT_IO_FAILED;
}

void SymbolClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__, saveSymbolData);
}

short SymbolClass::Regen()
{
    if (!IsInstance()) {
        m_flags.regenDue = 0;
        return 1;
    }
    SymbolClass* def = SYMBOL_DefinitionOf(this);
    if (def == nullptr) {
        m_info.transform = Matrix4();
        m_info.inverse = Matrix4();
    } else {
        const Pt3D b = def->GetNumDefPts() > 0 ? def->GetPts(0) : Pt3D(0, 0, 0);
        const Pt3D p0 = m_numDefPts > 0 ? GetPts(0) : Pt3D(0, 0, 0);
        Matrix4 a;
        a.translate(-b.x, -b.y, -b.z);
        a.scale(m_info.scale.x, m_info.scale.y, m_info.scale.z);
        Matrix4 r;
        if (m_numDefPts == 1) {
            const Pt3D normal = m_info.xAxis ^ m_info.yAxis;
            MAT_RotateArbAxis(Pt3D(0, 0, 0), normal, m_info.rotation.z, &r);
            if (m_info.mirror != 0) {
                const Pt3D axis = m_info.mirror == 1                         ? Pt3D(0, 1, 0)
                                  : m_info.mirror == 2 || m_info.mirror == 3 ? Pt3D(1, 0, 0)
                                                                             : normal;
                Matrix4 mr;
                MAT_RotateArbAxis(Pt3D(0, 0, 0), axis, 180.0, &mr);
                r = mr * r;
            }
        } else if (m_numDefPts == 2) {
            // Pt3D's operator* gives a vector the length asked for: the unit direction.
            const Pt3D dir = GetPts(1) - p0;
            if (dir.length() > 0) r = Matrix4(m_info.xAxis, dir * 1.0);
        }
        Matrix4 t = a * r;
        t.translate(p0.x, p0.y, p0.z);
        m_info.transform = t;
        Matrix4 inv;
        if (MAT_InverseMatrix(t, &inv)) m_info.inverse = inv;
    }
    m_takingExtents = true;
    CalcExtents(17);
    m_takingExtents = false;
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    return 1;
}

void SymbolClass::GetExtents(short kind, Pt3D* min, Pt3D* max)
{
    if (min == nullptr || max == nullptr) return;
    SymbolClass* def = IsInstance() ? SYMBOL_DefinitionOf(this) : (IsDefinition() ? this : nullptr);
    if (def == nullptr) {
        // A definition-less instance leaves the box it is given.
        if (IsInstance()) return;
    } else if (def == this) {
        MemberBox box{kind, {}, {}};
        emptyBox(&box.lo, &box.hi);
        const NestingLevel level(this);
        if (level.ok) LINK_ForEachChild(this, LINK_SYMBOL, memberBoxCB, &box);
        if (box.any) merge(min, max, box.lo), merge(min, max, box.hi);
    } else if (kind == 2 && !m_takingExtents && m_flags.regenDue == 0 && m_extents != nullptr &&
               m_extents->modelMin.x <= m_extents->modelMax.x) {
        // The box the last regeneration took: the definition's members
        // change only through an edit, which regenerates every instance.
        merge(min, max, m_extents->modelMin);
        merge(min, max, m_extents->modelMax);
    } else {
        Pt3D lo, hi;
        if (definitionBox(def, &lo, &hi)) mergeBox(lo, hi, m_info.transform, kind, min, max);
    }
    if (min->x >= kEmpty && m_numDefPts > 0) {
        Pt3D p = GetPts(0);
        if (kind == 4 && curview != nullptr) curview->ModToView(1, &p);
        *min = *max = p;
    }
}

void SymbolClass::Modify(short kind, Matrix4 m, Pt3D*)
{
    if (m_numPartIds > 0 && m_numDefPts > 0) {
        if (kind == 1) {
            const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
            for (long i = 0; i < m_numPartIds; ++i) {
                const long id = m_partIds[i].id;
                if ((id == 0 || id == 1) && id < m_numDefPts) m_defPts[id] = m_defPts[id] + step;
            }
            if (m_numPartIds == 1 && m_partIds[0].id == 0 && m_numDefPts == 2) m_defPts[1] = m_defPts[1] + step;
        } else if (kind == 2) {
            MAT_MultPts(m_numDefPts, m_defPts, m);
        } else if (kind == 3) {
            return;
        }
    } else if (m_numDefPts > 0) {
        MAT_MultPts(m_numDefPts, m_defPts, m);
    }
    Regen();
}

EntData* SymbolClass::Copy(const Matrix4& m)
{
    // Nothing of a symbol goes into the clipboard, and a definition is not
    // copied: an instance copy needs its definition in the same document.
    if (thelist != nullptr && thelist == ENT_State().clipboard.get()) return nullptr;
    if (!IsInstance()) return nullptr;
    SymbolClass* def = SYMBOL_DefinitionOf(this);
    if (def == nullptr) return nullptr;
    auto* copy = curves::NewWithPointsOf<SymbolClass>(*this);
    if (copy == nullptr) return nullptr;
    MAT_MultPts(copy->m_numDefPts, copy->m_defPts, m);
    copy->CopyData(this);
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->m_info.transform = m_info.transform * m;
    Matrix4 inv;
    if (MAT_InverseMatrix(copy->m_info.transform, &inv)) copy->m_info.inverse = inv;
    LINK_AddPCLink(def, copy, LINK_INSTANCE, 0, 1);
    return copy;
}

short SymbolClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    if (box == nullptr) return 0;
    if (IsDefinition()) {
        const int32_t count = m_numDefPts;
        m_numDefPts = std::min<int32_t>(count, 1);
        const short hit = ENTSEL_CheckDefPtInBox(this, settings, box, info);
        m_numDefPts = count;
        return hit;
    }
    // The insertion point first, in view coordinates: the general point
    // test is taken only when it lies in the box.
    if (m_numDefPts > 0 && curview != nullptr) {
        bool inside = false;
        for (long i = 0; i < m_numDefPts && !inside; ++i) {
            Pt3D v = m_defPts[i];
            curview->ModToView(1, &v);
            inside = box[0] < v.x && v.x < box[2] && box[1] < v.y && v.y < box[3];
        }
        if (inside && ENTSEL_CheckDefPtInBox(this, settings, box, info)) return 1;
    } else if (ENTSEL_CheckDefPtInBox(this, settings, box, info)) {
        return 1;
    }
    const EntExtents* e = m_extents;
    if (e == nullptr || e->viewMin.x > e->viewMax.x) return 0;
    const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    if (cx < e->viewMin.x || cx > e->viewMax.x || cy < e->viewMin.y || cy > e->viewMax.y) return 0;
    if (info != nullptr) {
        Pt3D corner = e->viewMin;
        if (curview != nullptr) curview->ViewToMod(corner.x, corner.y, corner.z, &corner.x, &corner.y, &corner.z);
        ENTSEL_AddPId(info, this, 0, corner, nullptr, PICK_KIND_EXTENTS);
    }
    return 1;
}

void SymbolClass::drawMembers(const SymbolClass* definition, short mode)
{
    if (curview == nullptr) return;
    const NestingLevel level(definition);
    if (!level.ok) return;
    const Matrix4 saved = curview->data.viewMatrix;
    curview->data.viewMatrix = m_info.transform * saved;
    unsigned char savedRender = 0;
    if (RenderOptions != nullptr) {
        savedRender = RenderOptions->nowMode;
        RenderOptions->nowMode = 1;
    }
    MemberDraw d{m_flags.layerId, mode};
    for (EntData* member : membersOf(definition)) drawMemberCB(member, &d);
    if (RenderOptions != nullptr) RenderOptions->nowMode = savedRender;
    curview->data.viewMatrix = saved;
}

void SymbolClass::Draw(short mode)
{
    if (m_flags.subType == 0) return;
    if (mode == 1 && m_flags.selected) mode = 10;
    ENTU_SetColor(this, mode, nullptr);
    if (mode == 2 || mode == -2) {
        if (m_extents == nullptr) CalcExtents(17);
        const EntExtents* e = m_extents;
        if (e != nullptr && e->modelMin.x <= e->modelMax.x) {
            const Pt3D size = e->modelMax - e->modelMin;
            if (size.x > 0.0001 && size.y > 0.0001 && size.z > 0.0001) DSP_DrawBoxExtents(e->modelMin, e->modelMax);
            else G2D_box(e->winMinX, e->winMinY, e->winMaxX, e->winMaxY);
        }
    } else if (IsInstance()) {
        if (SymbolClass* def = SYMBOL_DefinitionOf(this)) drawMembers(def, mode);
    } else if (IsDefinition()) {
        const Pt3D base = m_numDefPts > 0 ? GetPts(0) : Pt3D(0, 0, 0);
        if (gDrawParentOrigin) {
            DSP_DrawOrigin(1, base);
        } else {
            // The preview keeps the marker inside its box (view coordinates).
            Pt3D v = base;
            if (curview != nullptr) curview->ModToView(1, &v);
            const double mx = (Cor2.x - Cor1.x) / 100, my = (Cor2.y - Cor1.y) / 100;
            if (v.x < Cor1.x) v.x = Cor1.x + mx;
            if (v.x > Cor2.x) v.x = Cor2.x - mx;
            if (v.y < Cor1.y) v.y = Cor1.y + my;
            if (v.y > Cor2.y) v.y = Cor2.y - my;
            Pt3D marker = v;
            if (curview != nullptr) curview->ViewToMod(v.x, v.y, v.z, &marker.x, &marker.y, &marker.z);
            DSP_DrawOrigin(1, marker);
            drawMembers(this, mode);
        }
    }
    if (m_flags.displayFlags & 2) Hilite(2, mode);
    if (!PREFS_SelectMode() && (mode == 10 || m_flags.selected)) ENTSEL_DrawEnds(this, mode);
}

char* SymbolClass::GetSubName(char* buffer, short length, short withId)
{
    SymbolClass* def = SYMBOL_DefinitionOf(this);
    if (def == nullptr) return EntData::GetSubName(buffer, length, withId);
    static char text[128];
    if (withId != 0) std::snprintf(text, sizeof text, "%.95s_%ld", def->SymbolName(), static_cast<long>(m_flags.id));
    else std::snprintf(text, sizeof text, "%.95s", def->SymbolName());
    if (buffer != nullptr && length > 0) {
        std::snprintf(buffer, static_cast<size_t>(length), "%s", text);
        return buffer;
    }
    return text;
}

void SYMBOL_InstallKind()
{
    ENT_RegisterKind(ENT_SYMBOL, []() -> EntData* { return new (std::nothrow) SymbolClass(); });
}
