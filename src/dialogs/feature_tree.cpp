// The objects page: how the selected objects were built, as a tree of rows
// rebuilt from the link chains on every selection change the page is shown
// for, and the row behaviour (select, rename, open the editing dialog, the
// context menu, outputs added on the first expansion).
#include "dialogs/feature_tree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "dialogs/feature_commands.h"
#include "display/drawing_windows.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/free_surface.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_spec.h"
#include "sketch/constraint.h"
#include "tools/context/context_menus.h"
#include "tools/entities/selection_menus.h"
#include "dialogs/edit_object/edit_dialog.h"

// Turns the current selection into rows and a clicked row back into a selection. Going in,
// DEFeatTree_Update decides whether a rebuild may run, Update collects the selected objects, and
// ShowInputs follows their parent links, adding each row through AddNodeToSubTree. Going out,
// _OnSelectChange runs PostSelectItem, which replaces the selection and marks the feature's edges
// on the finished part. Both directions share this page pointer, the index from objects to rows,
// the set of highlighted solids and globals->featureTreeUpdates, which must be 0 while a click
// changes the selection so that no rebuild starts.
qozDEObjectsCtlPgC* _pDEObjectsPg = nullptr;

namespace {

constexpr unsigned kObjectsTabText = 606;
constexpr long kFallbackImage = 6129;
constexpr long kGroupRowImage = 296;
// A sub-type number has a meaning only together with its entity type: a point of sub-type 53 is no
// history container. Tests against these constants therefore need a check that the object is a
// solid.
constexpr unsigned char kHistoryContainer = 53;
constexpr unsigned char kSketchCopy = 248;
constexpr unsigned char kGroupType = 22;

bool viewerEdition() { return rtiMgr == qozRTIShare(); }

bool isSolid(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID; }
unsigned char subTypeOf(const EntData* e) { return e != nullptr ? e->m_flags.subType : 0; }
// Null, deleted and hidden objects all fail, so a hidden object gets no row of its own in Update
// even while it is flagged selected.
bool live(const EntData* e) { return e != nullptr && e->m_flags.deleted == 0 && e->m_flags.shown != 0; }

// One row of the image table: an entity type (1 for every curve's class
// type is not used: curves are told apart by their own type), a sub-type
// range and the image; sub-type -1 matches any sub-type of the type.
struct ImageRow {
    unsigned char type;
    // Both ends are inclusive, so {ENT_POLYGON, 9, 12, 9000} covers sub-types 9 to 12. The fields
    // are short because a sub-type fills an unsigned char, which leaves no room for -1. Only `lo`
    // is tested for the wildcard.
    short lo, hi;
    long image;
};

// Types whose rows below give the image by sub-type; the first row that
// matches wins, so a type's catch-all comes last.
constexpr ImageRow kImages[] = {
    // line, circle, conic, spline, ellipse, kernel curve, B-spline
    {ENT_LINE, 7, 7, 127}, {ENT_LINE, -1, -1, 400},
    {ENT_CIRCLE, 3, 3, 7002}, {ENT_CIRCLE, 4, 4, 7005}, {ENT_CIRCLE, 8, 8, 7005}, {ENT_CIRCLE, 5, 5, 7004},
    {ENT_CIRCLE, 9, 9, 7004}, {ENT_CIRCLE, 7, 7, 7001}, {ENT_CIRCLE, 10, 10, 7006}, {ENT_CIRCLE, -1, -1, 7000},
    {ENT_CONIC, 1, 1, 603}, {ENT_CONIC, 2, 2, 604}, {ENT_CONIC, -1, -1, 605},
    {ENT_SPLINE, -1, -1, 6129},
    {ENT_ELLIPSE, 1, 1, 8001}, {ENT_ELLIPSE, 2, 2, 8002}, {ENT_ELLIPSE, 4, 4, 8003}, {ENT_ELLIPSE, 6, 6, 8000},
    {ENT_ELLIPSE, -1, -1, 600},
    {ENT_KERNEL_CURVE, 1, 2, 706}, {ENT_KERNEL_CURVE, 20, 20, 706}, {ENT_KERNEL_CURVE, 10, 10, 707},
    {ENT_KERNEL_CURVE, -1, -1, 705},
    {ENT_BSPLINE, 3, 3, 706}, {ENT_BSPLINE, 4, 4, 221}, {ENT_BSPLINE, -1, -1, 705},
    {ENT_SURFACE, -1, -1, 900},
    // meshes (sub-type 1 depends on its points: below)
    {ENT_MESH, 2, 3, 234}, {ENT_MESH, 6, 6, 234}, {ENT_MESH, 4, 4, 804}, {ENT_MESH, 5, 5, 803},
    {ENT_TEXT, 1, 1, 300}, {ENT_TEXT, 2, 2, 302}, {ENT_TEXT, 3, 3, 301}, {ENT_TEXT, 4, 4, 323},
    {ENT_POLYGON, 5, 5, 9003}, {ENT_POLYGON, 6, 6, 9004}, {ENT_POLYGON, 7, 7, 9001}, {ENT_POLYGON, 8, 8, 9002},
    {ENT_POLYGON, 9, 12, 9000}, {ENT_POLYGON, 13, 13, 910},
    {ENT_POINT, 0, 0, 147}, {ENT_POINT, 20, 20, 147}, {ENT_POINT, 21, 21, 148}, {ENT_POINT, 53, 53, 330},
    {ENT_SYMBOL, -1, -1, 263}, {ENT_GROUP, -1, -1, 298},
    {ENT_LIGHT, 0, 0, 1232}, {ENT_LIGHT, 1, 1, 1230}, {ENT_LIGHT, 2, 2, 1231}, {ENT_LIGHT, 5, 5, 1233},
    {ENT_LIGHT, 6, 6, 1236},
    {ENT_PICTURE, -1, -1, 9006}, {ENT_DRAWING_VIEW, -1, -1, 254}, {ENT_RENDER_DECAL, -1, -1, 6142},
    {ENT_HATCH, -1, -1, 259}, {ENT_ATTRIBUTE, -1, -1, 328},
    // solids (sub-type 220, a transformed copy, depends on its transform: below)
    {ENT_SOLID, 1, 1, 1058}, {ENT_SOLID, 3, 3, 1060}, {ENT_SOLID, 4, 4, 1059}, {ENT_SOLID, 241, 241, 1059},
    {ENT_SOLID, 16, 16, 6128}, {ENT_SOLID, 250, 250, 6128}, {ENT_SOLID, 46, 46, 1701}, {ENT_SOLID, 50, 50, 285},
    {ENT_SOLID, 51, 51, 331}, {ENT_SOLID, 52, 52, 329}, {ENT_SOLID, 53, 53, 297}, {ENT_SOLID, 54, 54, 322},
    {ENT_SOLID, 100, 100, 5000}, {ENT_SOLID, 101, 101, 5001}, {ENT_SOLID, 102, 102, 5002},
    {ENT_SOLID, 110, 110, 1051},
    {ENT_SOLID, 120, 120, 5020}, {ENT_SOLID, 121, 121, 5021}, {ENT_SOLID, 122, 122, 5022},
    {ENT_SOLID, 130, 130, 5033}, {ENT_SOLID, 131, 131, 5034}, {ENT_SOLID, 132, 132, 5035},
    {ENT_SOLID, 135, 135, 5030}, {ENT_SOLID, 136, 136, 5031}, {ENT_SOLID, 137, 137, 5032},
    {ENT_SOLID, 140, 140, 11020}, {ENT_SOLID, 141, 141, 11021}, {ENT_SOLID, 142, 142, 11022},
    {ENT_SOLID, 150, 150, 5026}, {ENT_SOLID, 151, 151, 5027}, {ENT_SOLID, 152, 152, 5028},
    {ENT_SOLID, 160, 160, 5023}, {ENT_SOLID, 161, 161, 5024}, {ENT_SOLID, 162, 162, 5025},
    {ENT_SOLID, 163, 163, 5010}, {ENT_SOLID, 164, 164, 5011}, {ENT_SOLID, 165, 165, 5012},
    {ENT_SOLID, 175, 176, 1084}, {ENT_SOLID, 211, 211, 1084},
    {ENT_SOLID, 200, 200, 1080}, {ENT_SOLID, 201, 201, 1079}, {ENT_SOLID, 202, 202, 1082},
    {ENT_SOLID, 204, 204, 1089}, {ENT_SOLID, 206, 206, 284},
    {ENT_SOLID, 210, 210, 1083}, {ENT_SOLID, 221, 222, 1083}, {ENT_SOLID, 235, 236, 1083},
    {ENT_SOLID, 212, 212, 1071}, {ENT_SOLID, 213, 213, 1070}, {ENT_SOLID, 214, 214, 264},
    {ENT_SOLID, 215, 215, 1086}, {ENT_SOLID, 217, 217, 1093}, {ENT_SOLID, 218, 218, 1087},
    {ENT_SOLID, 219, 219, 1088}, {ENT_SOLID, 223, 223, 1094}, {ENT_SOLID, 224, 224, 1061},
    {ENT_SOLID, 225, 225, 5501}, {ENT_SOLID, 226, 226, 3000}, {ENT_SOLID, 227, 227, 283},
    {ENT_SOLID, 228, 228, 292}, {ENT_SOLID, 230, 230, 1091}, {ENT_SOLID, 246, 246, 1091},
    {ENT_SOLID, 231, 231, 5500}, {ENT_SOLID, 232, 232, 1092}, {ENT_SOLID, 233, 233, 5504},
    {ENT_SOLID, 234, 234, 5502}, {ENT_SOLID, 237, 237, 309}, {ENT_SOLID, 239, 239, 5503},
    {ENT_SOLID, 242, 242, 164}, {ENT_SOLID, 243, 243, 5505}, {ENT_SOLID, 244, 244, 750},
    {ENT_SOLID, 245, 245, 316}, {ENT_SOLID, 247, 247, 992}, {ENT_SOLID, 248, 248, 993},
    {ENT_SOLID, 251, 251, 991}, {ENT_SOLID, 252, 252, 990}, {ENT_SOLID, 253, 253, 1453},
    {ENT_SOLID, 254, 254, 1553},
    // trimmed surfaces
    {ENT_FREEFORM_SURFACE, 11, 11, 320}, {ENT_FREEFORM_SURFACE, 12, 12, 902}, {ENT_FREEFORM_SURFACE, 24, 24, 902},
    {ENT_FREEFORM_SURFACE, 13, 13, 903}, {ENT_FREEFORM_SURFACE, 14, 14, 905}, {ENT_FREEFORM_SURFACE, 64, 64, 905},
    {ENT_FREEFORM_SURFACE, 20, 20, 906}, {ENT_FREEFORM_SURFACE, 32, 32, 906}, {ENT_FREEFORM_SURFACE, 21, 21, 153},
    {ENT_FREEFORM_SURFACE, 31, 31, 153}, {ENT_FREEFORM_SURFACE, 22, 22, 6144}, {ENT_FREEFORM_SURFACE, 57, 57, 6144},
    {ENT_FREEFORM_SURFACE, 23, 23, 186}, {ENT_FREEFORM_SURFACE, 25, 25, 187}, {ENT_FREEFORM_SURFACE, 27, 27, 138},
    {ENT_FREEFORM_SURFACE, 28, 28, 188}, {ENT_FREEFORM_SURFACE, 29, 29, 898}, {ENT_FREEFORM_SURFACE, 66, 66, 898},
    {ENT_FREEFORM_SURFACE, 30, 30, 161}, {ENT_FREEFORM_SURFACE, 33, 33, 5036}, {ENT_FREEFORM_SURFACE, 34, 34, 5037},
    {ENT_FREEFORM_SURFACE, 35, 35, 5038}, {ENT_FREEFORM_SURFACE, 36, 36, 136}, {ENT_FREEFORM_SURFACE, 50, 50, 1701},
    {ENT_FREEFORM_SURFACE, 60, 60, 1701}, {ENT_FREEFORM_SURFACE, 51, 51, 1702}, {ENT_FREEFORM_SURFACE, 52, 52, 1700},
    {ENT_FREEFORM_SURFACE, 53, 53, 1703}, {ENT_FREEFORM_SURFACE, 55, 55, 1706}, {ENT_FREEFORM_SURFACE, 63, 63, 5400},
    {ENT_FREEFORM_SURFACE, 223, 223, 899}, {ENT_FREEFORM_SURFACE, 225, 225, 131},
    {ENT_FREEFORM_SURFACE, 251, 251, 904},
    // dimensions
    {ENT_DIMENSION, 77, 77, 1200}, {ENT_DIMENSION, 78, 78, 1201}, {ENT_DIMENSION, 79, 79, 1202},
    {ENT_DIMENSION, 80, 80, 1204}, {ENT_DIMENSION, 82, 82, 1205}, {ENT_DIMENSION, 83, 83, 1206},
    {ENT_DIMENSION, 84, 84, 550}, {ENT_DIMENSION, 85, 85, 551}, {ENT_DIMENSION, 86, 86, 552},
    {ENT_DIMENSION, 87, 87, 553}, {ENT_DIMENSION, 88, 88, 554}, {ENT_DIMENSION, 89, 89, 555},
    {ENT_DIMENSION, 90, 90, 556}, {ENT_DIMENSION, 91, 91, 557}, {ENT_DIMENSION, 92, 92, 1209},
    {ENT_DIMENSION, 93, 93, 1208}, {ENT_DIMENSION, 94, 94, 1210}, {ENT_DIMENSION, 95, 95, 1211},
    {ENT_DIMENSION, 96, 96, 1127}, {ENT_DIMENSION, 98, 98, 1127}, {ENT_DIMENSION, 97, 97, 1132},
    {ENT_DIMENSION, 99, 101, 135}, {ENT_DIMENSION, 102, 102, 171}, {ENT_DIMENSION, 106, 106, 171},
    {ENT_DIMENSION, 103, 103, 220}, {ENT_DIMENSION, 104, 104, 225}, {ENT_DIMENSION, 105, 105, 295},
};

// Constraints by their kind number.
constexpr struct {
    // The range is inclusive at both ends: kind 25 falls in {24, 26} and gives 224. A kind outside
    // every range gets the fallback image in GetImageId.
    short lo, hi;
    long image;
} kConstraintImages[] = {
    {11, 11, 314}, {18, 18, 270}, {19, 19, 276}, {20, 20, 273}, {21, 21, 271}, {22, 22, 272}, {34, 34, 272},
    {23, 23, 1800}, {24, 26, 224}, {27, 27, 275}, {28, 28, 269}, {29, 29, 305}, {30, 30, 277},
    {31, 31, 315}, {33, 33, 315}, {32, 32, 313},
};

// A transformed copy by the kind of its transform.
constexpr struct {
    short type;
    long image;
} kCopyImages[] = {{1, 1451}, {2, 1501}, {4, 222}, {8, 1503}};

// Only the first copy link to a parent counts. When that record has no partner, or its data is
// absent or shorter than two bytes, the general copy image 6134 is used, as it is for a transform
// type without an entry. Type 4, for example, gives 222.
long transformedCopyImage(EntData* obj)
{
    EntData* parent = nullptr;
    SmartStruct* rec = nullptr;
    for (SmartStruct* r = obj->Links(); r != nullptr; r = r->next)
        if (r->kind == LINK_COPY && r->direction == LINK_DIR_PARENT) {
            rec = r;
            parent = r->partner;
            break;
        }
    // The transform's type is the first 16-bit word of the record's data.
    if (parent == nullptr || rec->data == nullptr || rec->dataLength < 2)
        return 6134;
    // Copying the bytes avoids reading a 16-bit value through a pointer that may not be aligned
    // for it.
    int16_t type = 0;
    std::memcpy(&type, rec->data, sizeof type);
    for (const auto& c : kCopyImages)
        if (c.type == type)
            return c.image;
    return 6134;
}

long renderPropsImage(EntData* obj)
{
    // Materials of their own (not built from a library entry) and the
    // edited ones.
    const auto* props = dynamic_cast<const qozRenderProps*>(obj);
    const qozRenderMaterial* material = props != nullptr ? props->GetMaterial() : nullptr;
    // A missing path and an empty path both count as a material of its own. An object without a
    // material does not, so it takes one of the library images below.
    const bool own = material != nullptr && (material->GetPath() == nullptr || *material->GetPath() == '\0');
    const bool edited = props != nullptr && props->changedMaterial != 0;
    if (own)
        return edited ? 6147 : 6138;
    // The two flags give four images: own 6138, own and edited 6147, library 6149, library and
    // edited 6150. An object that is not a qozRenderProps has neither flag and ends at 6149.
    return edited ? 6150 : 6149;
}

// The ids of a solid's edges (kind 2) or faces (kind 1), without "no id".
std::vector<long> solidIds(SolidClass* s, short kind)
{
    std::vector<long> ids = kind == 2 ? SOLIDU_EdgeIds(s) : SOLIDU_FaceIdsOf(s);
    // Without this, a -1 would go on to FEAT_NewIds and be compared there as if it named a real
    // edge or face.
    ids.erase(std::remove(ids.begin(), ids.end(), -1L), ids.end());
    return ids;
}

EntData* firstParent(EntData* e)
{
    // The link may be of any kind, so the result need not be a solid; SolidSetSelectEdges casts it
    // and treats anything else as no parent.
    EntData* p = nullptr;
    return LINK_GetPLink(e->Links(), LINK_ALL, 1, &p) ? p : nullptr;
}

EntData* historyParentOf(EntData* container)
{
    return LINK_FirstPartnerOfKind(container, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
}

std::vector<EntData*> partners(const EntData* e, unsigned char direction, short kind)
{
    // The result is a snapshot in chain order, without records that have no partner. Callers can
    // add rows and recurse while walking it, even if the object's link chain changes meanwhile.
    std::vector<EntData*> out;
    for (SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->partner != nullptr && LINK_Match(r, direction, kind))
            out.push_back(r->partner);
    return out;
}

// Solids the tree marked by a highlight: DE_UpdateDExOpts clears them. The
// marks go with the page and with the document (an emptied tree).
std::unordered_set<EntData*>& highlighted()
{
    // The set holds plain pointers and owns nothing. DE_UpdateDExOpts reads through each of them,
    // so an entry must leave the set before its solid is destroyed.
    static std::unordered_set<EntData*> marks;
    return marks;
}

// True while _OnSelectChange handles one row. Selecting the other rows of the same object then
// returns at once instead of running selectHook again for each of them.
bool gSelectingRows = false;

} // namespace

// ---------------------------------------------------------------- images and marks

long GetImageId(EntData* obj)
{
    if (obj == nullptr)
        return kFallbackImage;
    const EntType type = obj->m_flags.type;
    const short sub = subTypeOf(obj);
    switch (type) {
    case ENT_MESH:
        // A mesh of sub-type 1 with exactly four definition points gets 801, with any other number
        // 800. Other mesh sub-types go on to the table.
        if (sub == 1)
            return obj->GetNumDefPts() == 4 ? 801 : 800;
        break;
    case ENT_SOLID:
        if (sub == 220)
            return transformedCopyImage(obj);
        break;
    case ENT_MATERIAL:
    case ENT_RENDER_PROPS: return renderPropsImage(obj);
    case ENT_CONSTRAINT:
        // Constraints are told apart by `kind`, not by sub-type, so this case always returns here
        // and never reaches kImages.
        if (auto* c = dynamic_cast<DCMClass*>(obj))
            for (const auto& r : kConstraintImages)
                if (c->kind >= r.lo && c->kind <= r.hi)
                    return r.image;
        return kFallbackImage;
    default: break;
    }
    // The table is searched in order and the first match ends it. A line of sub-type 7 stops at
    // 127, while sub-type 3 passes that row and takes the catch-all 400. A type without a
    // catch-all, such as a dimension of sub-type 81, ends at the fallback.
    for (const ImageRow& r : kImages)
        if (r.type == type && (r.lo < 0 || (sub >= r.lo && sub <= r.hi)))
            return r.image;
    return kFallbackImage;
}

short DE_DrawOption(EntData* obj)
{
    if (obj == nullptr)
        return 0;
    // A pending regeneration gives 2, but the feature state overrides it: a solid with regenDue
    // set and featureState 1 or 2 shows 3, and featureState 3 shows 4. A surface is looked at only
    // when the object is not a solid, and its kernelState 3 gives 4 as well.
    short option = obj->m_flags.regenDue != 0 ? 2 : 0;
    if (auto* s = dynamic_cast<SolidClass*>(obj)) {
        if (s->data.featureState == 1 || s->data.featureState == 2)
            option = 3;
        else if (s->data.featureState == 3)
            option = 4;
    } else if (auto* surface = dynamic_cast<ASurfClass*>(obj); surface != nullptr && surface->Surf().kernelState == 3) {
        option = 4;
    }
    return option;
}

void SetDrawState(EntData* obj, qozDEObjsTreeItem* row)
{
    if (row != nullptr)
        row->SetDrawOption(DE_DrawOption(obj));
}

std::string DE_LinkSuffix(const EntData* obj)
{
    // The three counts are parents, children of all kinds, and children linked by history only. An
    // object with two parents and three children, one of them by history, reads " [2/3/1]". The
    // text is made once when the row is added, so a changed link shows after the next rebuild.
    char text[64];
    std::snprintf(text, sizeof text, " [%ld/%ld/%ld]", LINK_CountLinks(obj, LINK_DIR_PARENT, LINK_ALL),
                  LINK_CountLinks(obj, LINK_DIR_CHILD, LINK_ALL), LINK_CountLinks(obj, LINK_DIR_CHILD, LINK_HISTORY_ONLY));
    return text;
}

// ---------------------------------------------------------------- rows

qozDEObjsTreeItem::qozDEObjsTreeItem(const char* label, EntData* object, long image)
    : qozDETreeItem(label, object, image, 0)
{
}

qozDEObjsTreeItem::~qozDEObjsTreeItem()
{
    // Group rows have no object and were never indexed. A row that goes after emptyTree cleared
    // the index simply finds nothing to erase.
    if (_pDEObjectsPg != nullptr && Object() != nullptr)
        _pDEObjectsPg->Unindex(this);
}

const char* qozDEObjsTreeItem::_GetLabel() const
{
    EntData* obj = Object();
    if (obj == nullptr)
        return nullptr;
    char name[256] = "";
    obj->GetName(name, sizeof name);
    // The text is kept in the row because the caller gets a bare pointer. That pointer holds only
    // until the next _GetLabel call on the same row, which overwrites the buffer.
    nameBuffer = name;
    return nameBuffer.c_str();
}

void qozDEObjsTreeItem::_SetLabel(const char* text)
{
    EntData* obj = Object();
    if (obj == nullptr || text == nullptr)
        return;
    // The hook runs before SetName, while the object still carries its old name, so both the old
    // and the new name are available to it. Swapping the two calls would lose the old one.
    if (CTX_Hooks().updateDimenName != nullptr)
        CTX_Hooks().updateDimenName(obj, text, 2);
    obj->SetName(text);
}

short qozDEObjsTreeItem::_DoEditApply(const char* text)
{
    if (text == nullptr || Object() == nullptr)
        return 0;
    const char* current = _GetLabel();
    // An unchanged name returns 0 before anything is set, so neither the tree nor the editing
    // dialog is refreshed for it.
    if (current != nullptr && std::strcmp(current, text) == 0)
        return 0;
    SetLabel(text);
    if (qozTreeControl* control = ParentTreeControl())
        control->InvalidateRect(1);
    DLG_EntEditUpdate(0);
    return 1;
}

short qozDEObjsTreeItem::_OnDblClick(qozTreeNotifyFlags& flags, qozPoint&, qozRect&)
{
    EntData* obj = Object();
    // Only a double-click in the label zone opens the editing dialog; elsewhere on the row the
    // result is 0, meaning the click was not used.
    if (obj == nullptr || (flags & TREE_ZONE_LABEL) == 0)
        return 0;
    DEFEAT_EditObject(obj);
    return 1;
}

short qozDEObjsTreeItem::_OnPopup(qozTreeNotifyFlags& flags, short x, short y)
{
    flags |= TREE_NOTIFY_REPAINT_TAGGED;
    return popupHook != nullptr ? popupHook(this, x, y) : 0;
}

void qozDEObjsTreeItem::_OnExpand()
{
    if (outputsShown || Object() == nullptr || _pDEObjectsPg == nullptr)
        return;
    // Set before the rows are added, because adding the first child opens this row's subtree. An
    // expansion that comes from that would otherwise add the same outputs a second time. The flag
    // belongs to the row, so a rebuilt row starts afresh.
    outputsShown = true;
    _pDEObjectsPg->ShowOutputs(Object(), this);
}

void qozDEObjsTreeItem::_OnSelectChange()
{
    // Losing the selection needs no work here: PostSelectItem clears the previous selection itself
    // when another row is chosen.
    if (!IsSelected() || gSelectingRows)
        return;
    gSelectingRows = true;
    if (selectHook != nullptr)
        selectHook(this, 0);
    // The other rows of the same object are selected with it.
    if (_pDEObjectsPg != nullptr && Object() != nullptr)
        for (qozDEObjsTreeItem* other : _pDEObjectsPg->RowsOf(Object()))
            if (other != this && !other->IsSelected())
                other->SetSelected(1);
    gSelectingRows = false;
}

// ---------------------------------------------------------------- page

qozDEObjectsCtlPgC::qozDEObjectsCtlPgC(qozDialog* dialog, const qozRect& rect)
    : qozDesignExplCtlPg(dialog, qozDesignExplorerDlgC::kObjectsPageId, ISTR_Text(kObjectsTabText).c_str())
{
    // The first page made keeps the pointer, and a later one does not take it over. The destructor
    // likewise clears it only when it points at the page being destroyed.
    if (_pDEObjectsPg == nullptr)
        _pDEObjectsPg = this;
    Resize(rect);
}

qozDEObjectsCtlPgC::~qozDEObjectsCtlPgC()
{
    index.clear();
    highlighted().clear();
    // The index is a member and is gone before the base class is destroyed. Rows deleted after
    // that see a null page pointer in their destructor and leave the index alone.
    if (_pDEObjectsPg == this)
        _pDEObjectsPg = nullptr;
}

void qozDEObjectsCtlPgC::Resize(const qozRect& rect)
{
    // The first call, made by the constructor, creates the tree; later calls only move it and
    // refresh its scroll bars.
    if (tree == nullptr) {
        tree = new qozTreeControl(GetDialog(), kTreeId, kTreeStyle, rect);
        AddControl(tree, IsActive());
        return;
    }
    tree->SetBounds(rect);
    tree->UpdateScrollBars(1);
}

void qozDEObjectsCtlPgC::Activate(short on, short setFocus)
{
    qozDesignExplCtlPg::Activate(on, setFocus);
    // A request that arrives while another page is shown only sets refreshPending, so the rebuild
    // it asked for happens here. With nothing pending, the existing rows are kept.
    if (on && refreshPending)
        DEFeatTree_Update(0);
}

short qozDEObjectsCtlPgC::Manage()
{
    short result = qozDesignExplCtlPg::Manage();
    if (result)
        DEFeatTree_Update(0);
    return result;
}

void qozDEObjectsCtlPgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kTreeId)
        evtTREE_Objects(id, event);
}

void qozDEObjectsCtlPgC::evtTREE_Objects(unsigned, qozEvent& event)
{
    // Keys with modifiers and clicks with a button's modifier bit are the
    // tree's own; the page takes nothing more from them.
    if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_KEYDOWN && int(event.modifiers) >= 0)
        event.SetHandled();
    else if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_MOUSEBTN && (event.modifiers & 0x3) != 0)
        event.SetHandled();
}

void qozDEObjectsCtlPgC::Unindex(qozDEObjsTreeItem* row)
{
    // One object can have several rows, so the key alone does not identify the entry. Only the
    // entry for this row is erased, and the loop must stop there because erasing invalidates its
    // iterator.
    auto range = index.equal_range(row->Object());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == row) {
            index.erase(it);
            break;
        }
}

std::vector<qozDEObjsTreeItem*> qozDEObjectsCtlPgC::IndexedRows() const
{
    std::vector<qozDEObjsTreeItem*> rows;
    rows.reserve(index.size());
    for (const auto& [obj, row] : index)
        rows.push_back(row);
    return rows;
}

std::vector<qozDEObjsTreeItem*> qozDEObjectsCtlPgC::RowsOf(const EntData* obj) const
{
    std::vector<qozDEObjsTreeItem*> rows;
    auto range = index.equal_range(obj);
    for (auto it = range.first; it != range.second; ++it)
        rows.push_back(it->second);
    return rows;
}

std::vector<qozDEObjsTreeItem*> qozDEObjectsCtlPgC::TopRows() const
{
    // Only the first level is collected, and items that are not object rows are passed over.
    // Without a tree the list is empty.
    std::vector<qozDEObjsTreeItem*> rows;
    if (tree == nullptr)
        return rows;
    qozTree& top = tree->TreeCtrlData();
    for (long i = 0; i < top.Count(); ++i)
        if (auto* row = dynamic_cast<qozDEObjsTreeItem*>(top.Data(i)))
            rows.push_back(row);
    return rows;
}

bool qozDEObjectsCtlPgC::onBranch(const qozDEObjsTreeItem* row, const EntData* obj)
{
    // The row itself counts, then each logical parent up to the top. An object that appears only
    // on another branch does not match, so a parent shared by two features can be shown under
    // both. A null row gives false.
    for (; row != nullptr; row = row->LogicalParent())
        if (row->Object() == obj)
            return true;
    return false;
}

void qozDEObjectsCtlPgC::emptyTree()
{
    // The rows leave the index as they go; clearing first saves the search.
    index.clear();
    if (tree != nullptr)
        tree->Reset();
}

void qozDEObjectsCtlPgC::saveOpenStates()
{
    // States are kept by entity id because the rows are about to be destroyed. Entries of objects
    // that leave the selection stay, so a closed part is closed again when it returns. Rows
    // without children are skipped and leave an earlier entry untouched. Group rows are not in the
    // index, so their state is not remembered.
    for (const auto& [obj, row] : index)
        if (row->HasChildren())
            openById[row->Object()->m_flags.id] = row->IsOpen();
}

void qozDEObjectsCtlPgC::restoreOpenStates()
{
    for (const auto& [obj, row] : index) {
        if (!row->HasChildren())
            continue;
        auto it = openById.find(row->Object()->m_flags.id);
        // Rows are built open, so in practice this closes the ones the user had closed. Objects
        // without an entry keep the state they were built with.
        if (it != openById.end() && row->IsOpen() != it->second)
            row->OpenSubTree(it->second ? 1 : 0);
    }
}

void qozDEObjectsCtlPgC::Update(short mode)
{
    if (tree == nullptr)
        return;
    // Mode 1 keeps the rows and only refreshes their draw states, which is enough when nothing was
    // added, removed or relinked. Labels and link counts stay as they are.
    if (mode == 1) {
        for (const auto& [obj, row] : index)
            SetDrawState(obj == nullptr ? nullptr : row->Object(), row);
        tree->InvalidateRect(1);
        return;
    }
    // Mode 2 forgets everything held about the objects, the remembered open states and the
    // highlight marks included, and builds nothing.
    if (mode == 2) {
        emptyTree();
        openById.clear();
        highlighted().clear();
        tree->UpdateScrollBars(1);
        tree->InvalidateRect(1);
        return;
    }
    // Building can make a part's history container, which may tell the
    // tree of a change again: that request waits for the next rebuild.
    static bool building = false;
    if (building) {
        refreshPending = true;
        return;
    }
    building = true;
    // This must come before emptyTree, since the states are read from the indexed rows that it
    // removes.
    saveOpenStates();
    emptyTree();
    std::vector<EntData*> objects;
    // The selection count serves as an early stop for the walk through the object list. A count of
    // 0 skips the walk and leaves the tree empty, which is why DEFeatTree_Update refreshes a zero
    // count first.
    const long wanted = gSelect != nullptr ? gSelect->Count() : 0;
    if (wanted > 0 && thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || e->m_flags.selected == 0 || !live(e))
                continue;
            objects.push_back(e);
            // With 3 objects selected the walk ends at the third one found. With more than
            // kMaxObjects selected it ends at that limit, and the rest get no rows.
            if (long(objects.size()) >= std::min(wanted, kMaxObjects))
                break;
        }
    const bool assoc = rtiMgr.HasAssoc() != 0;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        EntData* e = *it;
        // Checked again because building the rows of an earlier object runs model code that can
        // create history containers, so the state seen while collecting may have changed.
        if (!live(e))
            continue;
        // Without associativity each object gets a single row and its links are not followed. With
        // it, a solid is replaced by the last feature of its history, so selecting an early
        // feature still shows the whole part.
        if (!assoc)
            AddNodeToSubTree(e, nullptr, nullptr);
        else if (isSolid(e))
            BuildSolidHistoryTree(SOLIDU_GetLastHistory(e, 0, 1, 0));
        else
            ShowInputs(e, nullptr, nullptr, true);
    }
    restoreOpenStates();
    building = false;
    refreshPending = false;
    tree->UpdateScrollBars(1);
    tree->InvalidateRect(1);
}

qozDEObjsTreeItem* qozDEObjectsCtlPgC::AddNodeToSubTree(EntData* obj, qozDEObjsTreeItem* parent, const char* prefix)
{
    if (tree == nullptr)
        return nullptr;
    char name[256] = "";
    if (obj != nullptr)
        obj->GetName(name, sizeof name);
    auto* row = new qozDEObjsTreeItem(name, obj, GetImageId(obj));
    // Must be read before the row is added, since afterwards the parent has children in every
    // case.
    const bool firstChild = parent != nullptr && !parent->HasChildren();
    qozTreeItem* added = parent != nullptr ? parent->AddToSubTree(row) : tree->Add(row);
    if (added == nullptr)
        return nullptr;
    // Rows are built open; the user's closed rows close again afterwards.
    if (firstChild)
        parent->OpenSubTree(1);
    // onBranch climbs these logical parents to find repeated objects. A row without the link would
    // hide its ancestors from that test.
    row->SetLogicalParent(parent);
    if (prefix != nullptr)
        row->SetLabelPrefix(prefix);
    SetDrawState(obj, row);
    // A null object makes a plain group row: it has no selection or menu hook and no index entry,
    // and its caller sets the label.
    if (obj != nullptr) {
        row->selectHook = PostSelectItem;
        row->popupHook = _HandleDEObjectsPopup;
        index.emplace(obj, row);
        row->SetLabelSuffix(DE_LinkSuffix(obj).c_str());
    }
    row->OpenSubTree(1);
    // This can recurse: ShowOutputsRender adds its rows through AddNodeToSubTree, so a partner
    // that is itself renderable brings its own render rows.
    if (obj != nullptr && RENSPEC_IsRenderableEnt(obj->m_flags.type))
        ShowOutputsRender(obj, row);
    return row;
}

long qozDEObjectsCtlPgC::ShowOutputsRender(EntData* obj, qozDEObjsTreeItem* row)
{
    std::vector<EntData*> props = partners(obj, LINK_DIR_CHILD, LINK_RENDER_PROPS);
    std::vector<EntData*> others = partners(obj, LINK_DIR_CHILD, LINK_RENDER_DECAL);
    if (obj->m_flags.type == ENT_LIGHT)
        for (EntData* e : partners(obj, LINK_DIR_CHILD, LINK_SOLID_PIPE))
            others.push_back(e);
    const long total = long(props.size() + others.size());
    if (total == 0)
        return 0;
    qozDEObjsTreeItem* place = row;
    // A single set of render properties goes straight under the row. Two or more, or any other
    // partner, get a group row first. One set with two decals, for example, gives the prefix ">>>>
    // [+3] Render ".
    if (props.size() > 1 || !others.empty()) {
        place = AddNodeToSubTree(nullptr, row, nullptr);
        if (place == nullptr)
            return 0;
        place->SetLabel("Links");
        place->SetClosedImgId(kGroupRowImage);
        char prefix[48];
        std::snprintf(prefix, sizeof prefix, ">>>> [+%ld] Render ", total);
        place->SetLabelPrefix(prefix);
    }
    for (EntData* e : props)
        AddNodeToSubTree(e, place, " ");
    for (EntData* e : others)
        AddNodeToSubTree(e, place, " ");
    return total;
}

long qozDEObjectsCtlPgC::ShowOutputs(EntData* obj, qozDEObjsTreeItem* row)
{
    std::vector<EntData*> outputs;
    for (short kind : {short(LINK_CONSTRAINTS), short(LINK_HATCH), short(LINK_DIMENSION)})
        for (EntData* e : partners(obj, LINK_DIR_CHILD, kind))
            outputs.push_back(e);
    // Checked before the group row is made, so an object without such children gets no empty
    // group.
    if (outputs.empty())
        return 0;
    qozDEObjsTreeItem* group = AddNodeToSubTree(nullptr, row, nullptr);
    if (group == nullptr)
        return 0;
    group->SetLabel("Links");
    group->SetClosedImgId(kGroupRowImage);
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, ">>>> [+%ld] Output ", long(outputs.size()));
    group->SetLabelPrefix(prefix);
    group->SetLogicalParent(row);
    // Passing false for showAll leaves out parents already on the branch. A dimension between this
    // object and another therefore lists only the other one, instead of repeating the object it
    // hangs under.
    for (EntData* e : outputs)
        ShowInputs(e, group, obj, false);
    return long(outputs.size());
}

qozDEObjsTreeItem* qozDEObjectsCtlPgC::BuildSolidHistoryTree(EntData* feature)
{
    if (feature == nullptr)
        return nullptr;
    EntData* last = SOLIDU_GetLastHistory(feature, 0, 1, 0);
    // The 1 lets the container be made when the part has none yet, unlike the lookups with 0 in
    // ShowInputs. This is how a build can change the model, and why Update guards against being
    // entered again.
    EntData* container = SOLIDU_GetHistoryContainer(SOLIDU_GetFirstHistoryParent(feature), 1);
    if (last == nullptr || container == nullptr)
        return nullptr;
    // With no parent row and the container as caller, ShowInputs makes the container the top row.
    // For features F1, F2 and F3 made in that order, its direct children are F3, F2 and F1, each
    // with its other inputs below it.
    qozDEObjsTreeItem* row = ShowInputs(last, nullptr, container, true);
    if (row != nullptr)
        row->OpenSubTree(1);
    return row;
}

qozDEObjsTreeItem* qozDEObjectsCtlPgC::ShowInputs(EntData* obj, qozDEObjsTreeItem* parent, EntData* caller,
                                                  bool showAll)
{
    if (obj == nullptr)
        return parent;
    qozDEObjsTreeItem* base = parent;
    qozDEObjsTreeItem* row = nullptr;
    if (parent == nullptr) {
        // At the top level a caller different from the object becomes the top row, and the
        // object's row goes under it further down. Otherwise the object is the top row itself, and
        // `row` and `base` are the same.
        if (caller != nullptr && caller != obj) {
            base = AddNodeToSubTree(caller, nullptr, nullptr);
            if (base == nullptr)
                return nullptr;
        } else {
            row = base = AddNodeToSubTree(obj, nullptr, nullptr);
            if (row == nullptr)
                return nullptr;
        }
    }
    if (row == nullptr) {
        if (caller != nullptr && caller->m_flags.type == kGroupType && isSolid(obj)) {
            // A solid reached from a group is shown as its whole part: the container's row takes
            // its place, and the call on the container lists the features. A solid without a
            // container of its own falls through to a plain row.
            if (SolidClass* container = SOLIDU_GetHistoryContainer(obj, 0); container != nullptr && container != obj) {
                ShowInputs(container, base, obj, showAll);
                return base;
            }
        }
        row = AddNodeToSubTree(obj, base, nullptr);
    }
    if (row == nullptr)
        return base;
    // An object already shown above this row ends the branch.
    if (row != base && onBranch(base, obj))
        return row;
    if (row == base && parent != nullptr && onBranch(parent->LogicalParent(), obj))
        return row;
    // A solid of this sub-type is a leaf here; its own parents are not followed.
    if (isSolid(obj) && subTypeOf(obj) == kSketchCopy)
        return row;

    if (isSolid(obj) && subTypeOf(obj) == kHistoryContainer) {
        // A container's own links are not walked. Its features are found by going to the solid
        // that owns it and starting from the last feature of that history, with the container's
        // row as their parent.
        EntData* owner = historyParentOf(obj);
        if (!isSolid(owner)) {
            MSGLOG_AddErrorMsg("pCur->IsType() == QOZ_SOLID", "dialogs/feature_tree", __LINE__);
            return row;
        }
        ShowInputs(SOLIDU_GetLastHistory(owner, 0, 1, 0), row, obj, showAll);
        return row;
    }
    // Feature-history parents go beside the row, so that a part's features
    // form one list under its container, newest first.
    for (EntData* p : partners(obj, LINK_DIR_PARENT, LINK_HISTORY_ONLY))
        ShowInputs(p, base, obj, showAll);

    std::vector<EntData*> others = partners(obj, LINK_DIR_PARENT, LINK_ALL_BUT_HISTORY);
    // Walked backwards, so the parent linked last comes first below the row.
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        EntData* p = *it;
        // With showAll set, a parent already on the branch is still added, but the repeat test
        // ends it as a leaf, so the dependency is visible without endless recursion.
        if (!showAll && onBranch(base, p))
            continue;
        const unsigned char sub = subTypeOf(p);
        if (isSolid(p) && sub != kSketchCopy && sub != 205) {
            // A parent that belongs to another part is shown through that part's container. When
            // the container is already on the branch, the parent lies in the part being listed and
            // gets a plain row instead. The 0 asks only for an existing container.
            SolidClass* container = SOLIDU_GetHistoryContainer(p, 0);
            if (container != nullptr && container != p && !onBranch(base, container) && !onBranch(row, container)) {
                const long before = row->SubTreeQty();
                ShowInputs(container, row, obj, showAll);
                // Only when the count has grown is the last child the part just added; otherwise
                // it would be an older, unrelated row.
                if (row->SubTreeQty() > before) {
                    auto* part = dynamic_cast<qozDEObjsTreeItem*>(row->GetSubTree()->Data(row->SubTreeQty() - 1));
                    if (part != nullptr && part->GetSubTree() != nullptr) {
                        qozTree* features = part->GetSubTree();
                        for (long i = 0; i < features->Count(); ++i)
                            if (features->Data(i)->GetItemData() == p) {
                                // Of all the features listed for the other part, this is the one
                                // the current object really depends on, so its row gets the
                                // connecting style.
                                features->Data(i)->SetStyle(TREE_STYLE_CONNECT_PARENT);
                                part->SetStyle(TREE_STYLE_NO_RIGHT_WHEN_OPEN);
                            }
                    }
                }
                // The parent already appears among its part's features, so it gets no row of its
                // own here.
                continue;
            }
        }
        ShowInputs(p, row, obj, showAll);
    }
    return row;
}

// ---------------------------------------------------------------- requests

void DE_UpdateDExOpts(short repaint)
{
    bool any = false;
    for (EntData* e : highlighted())
        if (thelist != nullptr && e->m_flags.selected == 0) {
            // Zero ids empties the highlight. A solid whose selected flag is still set keeps its
            // ids, so deselecting has to come before this call. The set is emptied either way.
            e->SetSelectPIds(0, nullptr, 1);
            any = true;
        }
    highlighted().clear();
    if (any && repaint && ENT_Hooks().redrawDrawingView != nullptr)
        ENT_Hooks().redrawDrawingView();
}

short DEFeatTree_Update(short mode)
{
    if (gSelect != nullptr) {
        // Done before any early return: the face ids describe the row selected last and are out of
        // date after a change, even when no page exists.
        gSelect->faceIdsValid = 0;
    }
    if (_pDEObjectsPg == nullptr)
        return 0;
    // Marked ahead of the tests below, so a request they turn down is not lost and Activate can
    // carry it out later.
    _pDEObjectsPg->MarkRefreshPending();
    if (viewerEdition() || globals == nullptr || globals->featureTreeUpdates == 0)
        return 1;
    // Emptying comes before the test for the visible page, because a hidden tree must drop its
    // rows and marks too.
    if (mode == 2) {
        _pDEObjectsPg->Update(2);
        return 1;
    }
    if (DLG_DesExplorer(-3, 0) != 1 || _pTheDesExplDlg == nullptr ||
        _pTheDesExplDlg->CurPageId() != qozDesignExplorerDlgC::kObjectsPageId)
        return 1;
    // Update trusts the selection's count, so a count of 0 is first rebuilt from the objects'
    // selected flags. Otherwise flagged objects would give an empty tree.
    if (gSelect != nullptr && gSelect->Count() == 0)
        ENTSel_UpdateArrayFromFlags();
    // Without a current window nothing is built and the request stays pending. After a build the
    // current window is set again, in case the work moved it.
    if (globals->curWindowId != -1) {
        _pDEObjectsPg->Update(mode);
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    }
    return 1;
}

short FEAT_SetFromSelections(short mode)
{
    const short result = DEFeatTree_Update(mode);
    // On the emptying path, Update(2) drops the marks without reading the solids. Calling this
    // there would read through pointers to objects that may be going away.
    if (mode != 2)
        DE_UpdateDExOpts(1);
    return result;
}

// ---------------------------------------------------------------- selecting a row

std::vector<long> FEAT_NewIds(const std::vector<long>& ids, const std::vector<long>& parentIds)
{
    // Ids are compared by base id, so a variant of an edge the parent already had does not count
    // as new. The result keeps the order of `ids`, and an empty parent list makes every id new.
    std::unordered_set<long> bases;
    bases.reserve(parentIds.size() * 2);
    for (long p : parentIds)
        bases.insert(GEI_BaseId(p));
    std::vector<long> fresh;
    for (long id : ids)
        if (bases.count(GEI_BaseId(id)) == 0)
            fresh.push_back(id);
    return fresh;
}

namespace {

// Shows the part ids as the selected edges of `last`. The part is marked
// selected to draw them, but stays out of the selection, which holds the
// row's feature alone: what edits the selection (the Edit Object dialog,
// the commands) sees the feature, not the feature and the finished part.
// Deselecting clears the mark with every other selected flag.
long markEdges(SolidClass* last, const std::vector<long>& edges)
{
    if (edges.empty())
        return 0;
    // The flag is set on the part alone and no selection record is added, so gSelect still holds
    // just the row's feature. The part goes into the highlighted set so that DE_UpdateDExOpts can
    // clear its ids later.
    last->m_flags.SetSelected(1);
    last->SetSelectPIds(long(edges.size()), edges.data(), PICK_KIND_EDGE);
    highlighted().insert(last);
    last->DrawAllWindows(1);
    return long(edges.size());
}

// For these sub-types SolidSetSelectEdges reads data.firstRefId as a face id, so a sub-type
// belongs here only if it stores one there.
bool isFaceOperation(unsigned char sub)
{
    return sub == 225 || sub == 231 || sub == 234 || sub == 239 || sub == 244;
}

} // namespace

long SolidSetSelectEdges(SolidClass* feature)
{
    if (feature == nullptr)
        return 0;
    if (feature->SubType() == kHistoryContainer) {
        EntData* owner = historyParentOf(feature);
        if (owner == nullptr)
            return 0;
        // PostSelectItem has just selected the container. Its flag is cleared and the finished
        // part is selected in its place, so the result is 0: no single edges are marked.
        feature->m_flags.SetSelected(0);
        if (auto* last = dynamic_cast<SolidClass*>(SOLIDU_GetLastHistory(owner, 0, 1, 0)); last != nullptr && gSelect) {
            gSelect->SelectOne(last, 1, 1, 0);
            last->DrawAllWindows(1);
        }
        return 0;
    }
    auto* last = dynamic_cast<SolidClass*>(SOLIDU_GetLastHistory(feature, 0, 1, 0));
    if (last == nullptr)
        return 0;
    if (isFaceOperation(feature->SubType())) {
        // Edges bounding the face the operation was applied to.
        std::vector<long> edges;
        qozList faceEdges(long(sizeof(long)), 10);
        // The face is looked up in the finished part rather than in the feature, because that is
        // the solid the edges are drawn on.
        GEI_EdgesFromFaceId(last, feature->data.firstRefId, &faceEdges);
        for (long i = 0; i < faceEdges.Count(); ++i)
            edges.push_back(*static_cast<long*>(faceEdges.Data(i)));
        return markEdges(last, edges);
    }
    // If the first parent is not a solid, the parent lists stay empty and all of the feature's
    // edges and faces count as new, as for the first feature of a part.
    auto* parentSolid = dynamic_cast<SolidClass*>(firstParent(feature));
    const std::vector<long> parentEdges = parentSolid != nullptr ? solidIds(parentSolid, 2) : std::vector<long>{};
    std::vector<long> edges = FEAT_NewIds(solidIds(feature, 2), parentEdges);
    if (feature->SubType() != kSketchCopy && feature->SubType() != 247 && gSelect != nullptr) {
        const std::vector<long> parentFaces = parentSolid != nullptr ? solidIds(parentSolid, 1) : std::vector<long>{};
        // These are the faces the feature added. They hold only while faceIdsValid is 1, which the
        // next row click or tree update resets. For the two excluded sub-types the flag stays 0.
        gSelect->faceIds = FEAT_NewIds(solidIds(feature, 1), parentFaces);
        gSelect->faceIdsValid = 1;
    }
    // Later features can change the ids, so the new edges are found in the finished part by base
    // id. An edge that a later feature removed has no match and is not marked. When the feature is
    // the last one, its own ids are used directly.
    if (last != feature) {
        // The edges of the finished part that are variants of the new ones.
        std::unordered_set<long> made;
        made.reserve(edges.size() * 2);
        for (long e : edges)
            made.insert(GEI_BaseId(e));
        edges.clear();
        for (long e : solidIds(last, 2))
            if (made.count(GEI_BaseId(e)) != 0)
                edges.push_back(e);
    }
    return markEdges(last, edges);
}

void PostSelectItem(qozDEObjsTreeItem* row, short)
{
    if (gSelect == nullptr || globals == nullptr)
        return;
    gSelect->faceIdsValid = 0;
    const uint8_t updates = globals->featureTreeUpdates;
    // The selection calls below can lead back to DEFeatTree_Update. With 0 here it returns early;
    // otherwise a rebuild would destroy the row whose click is still being handled.
    globals->featureTreeUpdates = 0;
    bool repaint = false;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr)
            continue;
        e->SetSelectPIds(0, nullptr, 1);
        // A selected feature had its edges marked on the finished part, so that part's ids and
        // selected flag are cleared as well. A part that is itself the selected object is left to
        // DeSelect.
        if (EntData* last = SOLIDU_GetLastHistory(e, 0, 1, 0); isSolid(e) && last != nullptr && last != e) {
            last->SetSelectPIds(0, nullptr, 1);
            last->m_flags.SetSelected(0);
            if (last->CheckFlags())
                last->DrawAllWindows(1);
            repaint = true;
        }
    }
    // Comes after the loop, which needs the selection's records, and before DE_UpdateDExOpts,
    // which skips solids still flagged selected.
    gSelect->DeSelect(0);
    if (repaint && ENT_Hooks().redrawDrawingView != nullptr)
        ENT_Hooks().redrawDrawingView();
    DE_UpdateDExOpts(0);
    EntData* obj = row != nullptr ? row->Object() : nullptr;
    if (obj != nullptr) {
        gSelect->SelectOne(obj, 0, 1, 1);
        if (gSelect->Count() > 0)
            gSelect->Record(0).kind = PICK_KIND_EXTENTS;
        // Solids are drawn by SolidSetSelectEdges through the finished part. Other objects, and
        // solids of the excluded sub-type, are redrawn directly.
        if (auto* s = dynamic_cast<SolidClass*>(obj); s != nullptr && s->SubType() != kSketchCopy)
            SolidSetSelectEdges(s);
        else if (obj->CheckFlags())
            obj->DrawAllWindows(1);
    }
    // The QuickBar edits the row's object, as it does an object clicked in
    // the drawing; a running tool other than the selection tool keeps its
    // own bar, and so does a hole-centre pick.
    const bool selecting = globals->curMenuId == kToolsPaletteId && globals->curMenuItem == TOOLS_Select;
    if (obj != nullptr && selecting && !DEFEAT_HoleCentrePickWaiting())
        ActivateQBFor(obj);
    DLG_EntEditUpdate(0);
    // Restored only now that the selection is settled. A saved 0 becomes 1, so tree updates are
    // switched on after every click that gets this far.
    globals->featureTreeUpdates = updates != 0 ? updates : 1;
    if (DEFEAT_HoleCentrePickWaiting())
        NewOption = 102;
}
