// The scene filled from the document: which entities take part, groups
// walked to their leaves, text turned into outlines, each entity's material,
// flags and primitive, and the faces of solids with their own materials,
// colours and decals.
//
// A render does not change the document's materials: every colour and
// decal layering goes on a copy that the world owns until ResetWorld.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "annotation/picture.h"
#include "annotation/text.h"
#include "annotation/text_segments.h"
#include "base/international_strings.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/qoz_list.h"
#include "display/render_options.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "render/decal.h"
#include "render/material_spec.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"
#include "ui/progress_dialog.h"

namespace {

// Turns document entities into renderer primitives. _GenList picks the entities, AddObject
// converts text into curves, and AddSingleObjectOrGroup settles the material, flags and primitive
// of each member, handing solids to addSolidFaces to be built face by face. _MaterialFaces ties
// the primitives of solids to the source material behind them, so that UpdateMaterial can change a
// built scene without filling it again. A primitive kept in an entity's slot is reused by later
// renders, while material copies, text curves and images belong to the world until ResetWorld
// drops them.
constexpr unsigned kLayerText = 3740;
constexpr unsigned kAddingText = 3780;
constexpr unsigned kAddedText = 3781;
constexpr unsigned char kStandardDrawingView = 6;
// Replaces a pure black entity colour: (0, 0, 0) becomes (16, 16, 16), while (0, 0, 1) is used as
// it is.
const RGB8 kDarkGrey{16, 16, 16};

bool wiresOn(const WireframeGeometryRenderProperties& w) { return w.isOn != 0 && w.wireframeIsOn != 0; }

// Where an entity keeps its primitive; null when it has none to render.
void** slotOf(EntData* e, const WireframeGeometryRenderProperties& w)
{
    // The address of the slot is returned, so that the caller can reuse a kept primitive or store
    // a new one. For a solid only the non-null answer counts, as its primitives are listed in
    // renderPrimitives. Curves need wires switched on, pictures only w.isOn.
    switch (e->m_flags.type) {
    case ENT_MESH:
        if (auto* mesh = dynamic_cast<MeshClass*>(e)) return &mesh->Data().renderPrim;
        return nullptr;
    case ENT_SOLID:
        if (auto* solid = dynamic_cast<SolidClass*>(e)) return &solid->data.renderPrimitive;
        return nullptr;
    case ENT_FREEFORM_SURFACE:
        if (auto* surface = dynamic_cast<ASurfClass*>(e)) return &surface->Surf().renderPrim;
        return nullptr;
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_ELLIPSE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE:
        if (!wiresOn(w)) return nullptr;
        if (auto* curve = dynamic_cast<CurveClass*>(e)) return curve->RenderPrimitiveSlot();
        return nullptr;
    case ENT_PICTURE:
        if (w.isOn == 0) return nullptr;
        if (auto* picture = dynamic_cast<PictClass*>(e)) return &picture->renderPrim;
        return nullptr;
    default: return nullptr;
    }
}

// True for an entity that hangs below a parent by a light path link. AddSingleObjectOrGroup gives
// such geometry no default material.
bool isLightGeometry(const EntData* e) { return LINK_FirstPartnerOfKind(e, LINK_DIR_PARENT, LINK_LIGHT_PATH) != nullptr; }

// Collects the children in link order, counting from 1 until a number has no link. Null partners
// are left out, but deleted children are not, so a caller that minds them has to test.
std::vector<EntData*> linkedChildren(const EntData* e, short kind)
{
    std::vector<EntData*> found;
    if (e == nullptr) return found;
    for (long n = 1;; ++n) {
        EntData* child = nullptr;
        if (LINK_GetCLink(e->Links(), kind, n, &child) == 0) break;
        if (child != nullptr) found.push_back(child);
    }
    return found;
}

bool hasOwnMaterial(const EntData* decal) { return !linkedChildren(decal, LINK_RENDER_PROPS).empty(); }

// The decals of an owner that pass its checks, those without a material
// of their own first; only those on `face` when it is not -1.
std::vector<qozRenderDecal*> decalsOf(const EntData* owner, long face)
{
    // Two lists keep the link order within each sort. If A and C have materials of their own and B
    // and D have none, the links A, B, C, D come out as B, D, A, C.
    std::vector<qozRenderDecal*> plain, own;
    for (EntData* e : linkedChildren(owner, LINK_RENDER_DECAL)) {
        auto* decal = dynamic_cast<qozRenderDecal*>(e);
        if (decal == nullptr || !decal->CheckFlags()) continue;
        if (face != -1 && long(decal->Data().faceId) != face) continue;
        (hasOwnMaterial(decal) ? own : plain).push_back(decal);
    }
    plain.insert(plain.end(), own.begin(), own.end());
    return plain;
}

std::string label(unsigned textId, EntData* e)
{
    char name[256] = {};
    e->GetName(name, sizeof name);
    const std::string head = SS != nullptr ? ISTR_Text(textId) : std::string();
    // The name takes at most 255 characters, and snprintf cuts the whole at 599, so a long message
    // text cannot overrun the buffer.
    char buffer[600];
    std::snprintf(buffer, sizeof buffer, "%s \"%s\"", head.c_str(), name);
    return buffer;
}

bool flipNormals() { return RenderOptions != nullptr && RenderOptions->flipNormals; }

}  // namespace

short qozRenderWorld::ClassifyEntData(const EntData* entity)
{
    if (entity == nullptr) return 0;
    // SatisfiesGeometry pairs 1 with wires and 2 with surfaces, while 0 takes no part in a render.
    // The cases are bare type numbers, so a new entity type counts as 0 until it is listed here.
    switch (int(entity->m_flags.type)) {
    case 1: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 16: case 17:
    case 26: case 31: case 32: case 33: case 37:
        return 1;
    case 2: case 3: case 4: case 15: case 20: case 22:
        return 2;
    default: return 0;
    }
}

short qozRenderWorld::SatisfiesGeometry(const EntData* entity, RenderProperties rp)
{
    const short cls = ClassifyEntData(entity);
    // With surfaces asked for and wires not, class 2 passes and class 1 fails. Class 0 fails
    // whatever is asked for.
    return (rp.wires != 0 && cls == 1) || (rp.surfaces != 0 && cls == 2) ? 1 : 0;
}

short qozRenderWorld::SatisfiesRenderProperties(const EntData* entity, RenderProperties rp)
{
    if (entity == nullptr) return 0;
    // With the filter on, the wanted text has to occur somewhere in the layer's name; an entity
    // whose layer has no name is left out.
    if (rp.layerFilter != 0) {
        const char* name = layerlist != nullptr ? layerlist->GetName(entity->LayerId()) : nullptr;
        const std::string wanted = SS != nullptr ? ISTR_Text(kLayerText) : std::string();
        if (name == nullptr || std::strstr(name, wanted.c_str()) == nullptr) return 0;
    }
    // Entities owned by a view are left out, even when _GenList reaches them through a drawing
    // view's links.
    if (entity->m_flags.owningViewId != 0) return 0;
    if (SatisfiesGeometry(entity, rp) == 0) return 0;
    return entity->CheckFlags() ? 1 : 0;
}

void qozRenderWorld::_GenList(RenderProperties rp, std::vector<EntData*>& list, EntData* view)
{
    if (view != nullptr && view->m_flags.type == ENT_DRAWING_VIEW && view->m_flags.subType == kStandardDrawingView) {
        // A drawing view of this subtype brings its children over three kinds of link, and they
        // are appended to what the list already holds. Any other view falls through to the whole
        // document, for which the list is emptied first.
        for (short kind : {LINK_AUXVIEW_CHILD, LINK_AUXVIEW_VIEWDEPEND, LINK_AUXVIEW_COPY})
            for (EntData* child : linkedChildren(view, kind))
                if (SatisfiesRenderProperties(child, rp) != 0) list.push_back(child);
        return;
    }
    list.clear();
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (EntData* e = el->Data(); SatisfiesRenderProperties(e, rp) != 0) list.push_back(e);
}

short qozRenderWorld::AddObject(EntData* entity, qozProgressDlgC* progress, qozRenderMaterial* material)
{
    if (entity == nullptr) return 0;
    if (entity->m_flags.type != ENT_TEXT) return AddSingleObjectOrGroup(entity, progress, material);
    auto* text = dynamic_cast<TextClass*>(entity);
    if (text == nullptr) return 0;
    // Counts as done although nothing is added, so that the caller does not take it for a failure.
    if (text->IsStick()) return 1;
    qozList curves, groups;
    if (TEXT_ToCurveList(text, &curves, &groups) == 0) return 0;
    auto copy = _DefaultMaterial != nullptr ? std::make_unique<qozRenderMaterial>(*_DefaultMaterial)
                                            : std::make_unique<qozRenderMaterial>("");
    // Switched off because AddSingleObjectOrGroup recolours a copy that follows its entity, and
    // the text's colour would give way to that of the outline.
    copy->SetUseEntityColor(0);
    copy->SetColor(text->Color(), 1);
    // Taken before ownership passes to the world, which keeps the material until it is reset, so
    // the pointer outlasts the loop below.
    qozRenderMaterial* outline = copy.get();
    AddTemporaryMaterial(copy.release());
    short result = 1;
    for (long i = 0; i < groups.Count(); ++i) {
        auto* group = static_cast<EntData*>(groups.Data(i));
        if (group == nullptr) continue;
        // A group that fails makes the whole result 0, but the remaining groups are still added.
        if (AddSingleObjectOrGroup(group, progress, outline) == 0) result = 0;
        // The group is needed for this call only. Its links come off before the delete, so that no
        // partner is left pointing at it.
        LINK_RemoveLinks(group, 0, 0);
        delete group;
    }
    // Unlike the groups, the curves have to live on, because the slot that holds a curve's
    // primitive is reached through the curve.
    for (long i = 0; i < curves.Count(); ++i)
        if (auto* curve = static_cast<EntData*>(curves.Data(i))) AddTemporaryCurve(curve);
    return result;
}

short qozRenderWorld::AddSingleObjectOrGroup(EntData* entity, qozProgressDlgC* progress,
                                             qozRenderMaterial* material)
{
    if (entity == nullptr) return 0;
    struct Item {
        EntData* entity;
        EntData* group;
    };
    std::vector<Item> items;
    EntData* top = nullptr;
    if (entity->m_flags.type == ENT_GROUP) {
        qozList members, owners;
        // The two lists run in parallel: entry i of owners belongs to member i. With nested groups
        // that owner need not be the outermost one.
        if (GROUP_Expand(entity, &members, 1, &owners) == 0) return 0;
        top = entity;
        for (long i = 0; i < members.Count(); ++i)
            items.push_back({static_cast<EntData*>(members.Data(i)), static_cast<EntData*>(owners.Data(i))});
    } else {
        items.push_back({entity, nullptr});
    }
    const WireframeGeometryRenderProperties& w = sceneWireframe();
    short result = 0;
    for (const Item& item : items) {
        EntData* e = item.entity;
        if (e == nullptr || e->m_flags.type == ENT_GROUP) continue;
        void** slot = slotOf(e, w);
        // A drawing view's rectangle stays the world's.
        void* viewSlot = nullptr;
        // This local slot takes the view past the null test and into the branch that builds a
        // primitive. It is recognised by its address further down, so that no primitive is stored
        // in it.
        if (slot == nullptr && e->m_flags.type == ENT_DRAWING_VIEW) slot = &viewSlot;
        if (slot == nullptr) continue;
        const bool solid = e->m_flags.type == ENT_SOLID;
        // The render properties and decals of a solid are looked up on its history container where
        // there is one, while the geometry still comes from the solid.
        EntData* owner = e;
        if (solid)
            if (SolidClass* h = SOLIDU_GetHistoryContainer(e, 0)) owner = h;

        // The material and the render properties.
        qozRenderMaterial* source = nullptr;
        qozRenderProps* props = nullptr;
        // With materials switched off each entity gets a fresh material from the scene's default
        // spec, whatever it carries itself. Light geometry stays without one.
        if (_UseMaterials == 0) {
            if (!isLightGeometry(e)) {
                const qozMaterialSpec& spec = sceneDefaultSpec();
                if (spec.IsValidSpec()) {
                    auto fresh = std::make_unique<qozRenderMaterial>(spec);
                    source = fresh.get();
                    AddTemporaryMaterial(fresh.release());
                }
            }
        } else if (material != nullptr) {
            // A material given by the caller goes before the entity's own. props stays null here,
            // so the flags below take their defaults.
            source = material;
        } else {
            // The member's own group is asked first, then the outermost group, then the entity, so
            // a group's material wins over that of its members.
            for (EntData* candidate : {item.group, top, owner}) {
                if (candidate == nullptr) continue;
                qozRenderMaterial* found = nullptr;
                if (RENU_GetEntMainRenderProps(candidate, &props, &found, nullptr) != 0 && props != nullptr) {
                    source = found;
                    break;
                }
                // A lookup that failed must not leave props set, since null is how the test after
                // the loop knows that nothing was found.
                props = nullptr;
            }
            if (props == nullptr && !isLightGeometry(e)) {
                const qozMaterialSpec& spec = sceneDefaultSpec();
                // Set on the outermost group when there is one, so that later members can find it
                // there in the loop above.
                if (spec.IsValidSpec() && RENU_SetEntMaterial(top != nullptr ? top : owner, spec, &props) != 0 &&
                    props != nullptr)
                    source = props->GetMaterial();
            }
        }

        // Flags.
        const short cls = ClassifyEntData(e);
        // Without properties an entity casts and receives shadows and is no backdrop.
        short cast = props != nullptr ? props->castsShadows : 1;
        short receive = props != nullptr ? props->receivesShadows : 1;
        short sides = props != nullptr ? props->doubleSided : 0;
        const short backdrop = props != nullptr ? props->backdrop : 0;
        // For class 1 the shadow settings of the wireframe replace those of the entity's
        // properties.
        if (cls == 1 && wiresOn(w)) {
            cast = w.shadowCast;
            receive = w.shadowReceive;
        }
        // Anything but a solid is double-sided unless it has properties that say no and normals
        // are not flipped. The faces of solids do not use this value; addSolidFaces gives them 0.
        if (!solid) sides = flipNormals() || props == nullptr || props->doubleSided != 0 ? 1 : 0;

        // The colour goes on the world's copy of the material.
        qozRenderMaterial* used = nullptr;
        if (source != nullptr) {
            // Made for each entity, even when several share one material, because colour and
            // decals are set per entity and would otherwise show on the others too.
            auto copy = std::make_unique<qozRenderMaterial>(*source);
            if (copy->UseEntityColor() != 0) {
                const RGB8 c = e->Color();
                copy->SetColor(c.red == 0 && c.green == 0 && c.blue == 0 ? kDarkGrey : c, 0);
            }
            // Comes after the entity colour so that it wins for class 1. With wires on and a
            // common line colour in use that colour is taken, otherwise the pen's.
            if (cls == 1)
                copy->SetColor(wiresOn(w) && w.useCommonLineColour != 0 ? w.commonLineColour : e->m_flags.pen.GetRGB(),
                               0);
            used = copy.get();
            AddTemporaryMaterial(copy.release());
        }

        if (progress != nullptr) {
            if (used != nullptr) progress->SetLabel1(label(kAddingText, e).c_str());
            progress->SetLabel1(label(kAddedText, e).c_str());
        }
        if (used != nullptr && !solid) {
            // A null decal clears what the copy brought along from its source, so that the decals
            // found now are not layered on top of old ones.
            used->AddDecal(nullptr);
            for (qozRenderDecal* decal : decalsOf(owner, -1)) used->AddDecal(decal);
        }

        // The primitive.
        if (solid) {
            // The source goes along with the coloured copy, because UpdateMaterial later finds the
            // faces by the source.
            result = addSolidFaces(static_cast<SolidClass*>(e), source, used, cast, receive, backdrop);
            continue;
        }
        // A primitive kept from an earlier render is listed again and not rebuilt. Its flags are
        // set anew, because the properties may have changed since.
        if (*slot != nullptr) {
            result = _AddPrimitive(*slot, used, cls != 1 ? 1 : 0);
            if (result == 0) {
                *slot = nullptr;  // refused and destroyed
                continue;
            }
            if (cls == 1) ren2_SetWireWidth(*slot, e, w);
            auto* p = static_cast<engine::Primitive*>(*slot);
            engine::primitiveSetShadowCast(p, cast);
            engine::primitiveSetShadowReceive(p, receive);
            engine::primitiveSetSidedness(p, sides);
            engine::primitiveSetBackDrop(p, backdrop);
            continue;
        }
        const size_t before = _Primitives.size();
        switch (e->m_flags.type) {
        case ENT_MESH:
        case ENT_FREEFORM_SURFACE: {
            FacetStruct* facets = nullptr;
            DPt3D *vertices = nullptr, *normals = nullptr;
            long nv = 0, nf = 0, nn = 0;
            // Stays 0 when no facets can be had, or when a count is zero or too large for the
            // unsigned parameters.
            result = 0;
            if (SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &vertices, &normals, 2) != 0 && nv > 0 && nf > 0 &&
                nn > 0 && nv <= long(UINT32_MAX) && nf <= long(UINT32_MAX) && nn <= long(UINT32_MAX))
                result = AddTriFacetMesh(facets, unsigned(nf), vertices, unsigned(nv), normals, unsigned(nn), used, cast,
                                         receive, sides, backdrop);
            break;
        }
        case ENT_PICTURE:
        case ENT_DRAWING_VIEW: result = AddPrimRect(e, used, cast, receive, sides, backdrop); break;
        default: result = AddPrimWire(e, used, cast, receive, sides, backdrop); break;
        }
        // One primitive is the entity's to keep; the triangles of separately
        // indexed normals stay the world's.
        const size_t made = _Primitives.size() - before;
        if (made == 1 && slot != &viewSlot) *slot = _Primitives.back();
        else _OwnPrimitives.insert(_OwnPrimitives.end(), _Primitives.begin() + long(before), _Primitives.end());
    }
    return result;
}

short qozRenderWorld::addSolidFaces(SolidClass* solid, qozRenderMaterial* source, qozRenderMaterial* used,
                                    short cast, short receive, short backdrop)
{
    SolidClass* h = SOLIDU_GetHistoryContainer(solid, 0);
    EntData* owner = h != nullptr ? static_cast<EntData*>(h) : solid;
    SolidStruct& d = solid->data;
    if (d.facets == nullptr || d.facets->NumFaces() == 0) {
        // A solid never displayed is faceted for the render by the mesher
        // at the solid's tolerance alone, without the display's refinement
        // of its normals.
        d.facetDue = 2;
        solid->CalcFacets();
        d.facetDue = 0;
    }
    // The faces of an earlier render go; this scene may list them already.
    if (!d.renderPrimitives.empty()) {
        // The value 3 sets both list bits. Remove finds the primitives through renderPrimitives,
        // and _MaterialFaces holds raw pointers to them, so both have to be dealt with before the
        // primitives are destroyed.
        Remove(solid, 3);
        std::erase_if(_MaterialFaces, [&](const MaterialFace& f) { return f.solid == solid; });
        REN2_DestroyPrim(&d.renderPrimitives);
    }
    // Faceting may have given nothing. Earlier primitives are gone by now, and 0 reports that none
    // took their place.
    if (d.facets == nullptr) return 0;

    // When two materials name the same face, the one linked later wins. A material that names no
    // face adds nothing to this map.
    std::map<long, qozRenderMaterial*> faceMaterials;
    for (EntData* child : linkedChildren(owner, LINK_RENDER_PROPS)) {
        auto* props = dynamic_cast<qozRenderProps*>(child);
        if (props == nullptr || props->m_flags.deleted != 0) continue;
        if (qozRenderMaterial* m = props->GetMaterial())
            for (int32_t face : m->FaceList()) faceMaterials[long(face)] = m;
    }
    // The decals of each face, in the order the face takes them.
    std::map<long, std::vector<qozRenderDecal*>> faceDecals;
    // Sorted by face once, before the loop. The order of decalsOf is kept, so on each face the
    // decals with a material of their own come last.
    for (qozRenderDecal* decal : decalsOf(owner, -1)) faceDecals[long(decal->Data().faceId)].push_back(decal);
    const RGB8 solidColour = solid->Color();
    const bool usedFollows = used != nullptr && used->UseEntityColor() != 0;
    // The solid's copy is shared by faces without decals, so it must carry none itself.
    if (used != nullptr) used->AddDecal(nullptr);
    const FaceListClass& faces = *d.facets;
    // The rows grow once for the solid's faces (by doubling, so that a
    // scene of many solids is not copied a solid at a time).
    const size_t count = size_t(faces.NumFaces());
    // With size 90, capacity 100 and 20 faces to come, 110 exceeds 100 and the row is reserved for
    // 200, the larger of 110 and twice the capacity.
    const auto grow = [count](auto& row) {
        if (row.capacity() < row.size() + count) row.reserve(std::max(row.size() + count, 2 * row.capacity()));
    };
    grow(_Primitives);
    grow(_Primitives3D);
    grow(_MaterialFaces);
    d.renderPrimitives.reserve(count);
    short added = 0;
    for (long i = 0; i < faces.NumFaces(); ++i) {
        PerFaceInfo* face = faces.FaceAt(i);
        if (face == nullptr) continue;
        const long id = face->faceId;
        RGB8 faceColour{};
        // The result tells whether the face has a colour of its own; faceColour is used only when
        // it does.
        const bool coloured = solid->GetFaceColor(id, &faceColour) != 0;
        const auto decals = faceDecals.find(id);
        const bool decorated = decals != faceDecals.end();
        qozRenderMaterial* faceSource = nullptr;
        qozRenderMaterial* material = nullptr;
        std::unique_ptr<qozRenderMaterial> copy;
        if (const auto it = faceMaterials.find(id); it != faceMaterials.end()) {
            // The material itself is remembered and not the copy, because this is the pointer
            // UpdateMaterial compares.
            faceSource = it->second;
            copy = std::make_unique<qozRenderMaterial>(*it->second);
            // The face's own colour goes before the solid's. A material that does not follow the
            // entity keeps the colour it has.
            if (copy->UseEntityColor() != 0) copy->SetColor(coloured ? faceColour : solidColour, 0);
        } else if (used != nullptr) {
            faceSource = source;
            // A face of the solid's own material, colour and no decal shares
            // the solid's copy.
            if (!decorated && !(coloured && usedFollows)) {
                // This includes a coloured face whose material does not follow the entity colour,
                // as a copy of its own would look the same.
                material = used;
            } else {
                // The solid's copy already has the solid's colour where the material follows it,
                // so only a colour of the face itself is left to put on.
                copy = std::make_unique<qozRenderMaterial>(*used);
                if (coloured && copy->UseEntityColor() != 0) copy->SetColor(faceColour, 0);
            }
        }
        if (copy != nullptr) {
            // The raw pointer is taken before the release below; from then on the world keeps the
            // copy alive for the primitives that use it.
            material = copy.get();
            material->AddDecal(nullptr);
            if (decorated)
                for (qozRenderDecal* decal : decals->second) material->AddDecal(decal);
            AddTemporaryMaterial(copy.release());
        }
        const long nf = face->NumFacets(), nv = face->NumVertex(), nn = face->NumNormal();
        if (nf <= 0 || nv <= 0 || nn <= 0) continue;
        const size_t before = _Primitives.size();
        // A call that failed can still have added some primitives. The face is passed over only
        // when the list did not grow, so that the others are recorded below and destroyed with the
        // solid's.
        if (AddTriFacetMesh(face->Facets(), unsigned(nf), face->Vertices(), unsigned(nv), face->Normals(), unsigned(nn),
                            material, cast, receive, 0, backdrop) == 0 &&
            _Primitives.size() == before)
            continue;
        for (size_t k = before; k < _Primitives.size(); ++k) {
            // There is one record per primitive, so a face split into 12 has 12 records with the
            // same id. Without a source there is nothing to find the face by and no record is
            // made, but the solid still lists the primitive.
            if (faceSource != nullptr) _MaterialFaces.push_back({faceSource, _Primitives[k], int32_t(id), solid});
            d.renderPrimitives.push_back(_Primitives[k]);
        }
        added = 1;
    }
    return added;
}

short qozRenderWorld::UpdateMaterial(EntData* entity, qozRenderMaterial* material)
{
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (solid == nullptr || material == nullptr) return 0;
    // A material shared by several solids (a group's) reaches the faces of
    // each, every face in its own solid's colours and under its own
    // solid's decals.
    std::map<const SolidClass*, std::vector<qozRenderDecal*>> decalsBySolid;
    const auto decalsOfSolid = [&decalsBySolid](const SolidClass* owner) -> const std::vector<qozRenderDecal*>& {
        // Decals are looked up once per solid, not once per face. A returned reference stays good
        // while more solids are entered, since std::map does not move its elements.
        auto it = decalsBySolid.find(owner);
        if (it == decalsBySolid.end()) {
            // Looked up, not made (create 0).
            auto* s = const_cast<SolidClass*>(owner);
            const SolidClass* h = SOLIDU_GetHistoryContainer(s, 0);
            it = decalsBySolid.emplace(owner, decalsOf(h != nullptr ? h : owner, -1)).first;
        }
        return it->second;
    };
    for (const MaterialFace& f : _MaterialFaces) {
        // Compared by address: the caller has to pass the very object the scene was filled from,
        // not an equal copy of it.
        if (f.material != material) continue;
        // The entity passed in only stands in for a record that names no solid.
        const SolidClass* own = f.solid != nullptr ? f.solid : solid;
        // Built from the source as it is now, then coloured and layered by the same rules as in
        // addSolidFaces.
        auto copy = std::make_unique<qozRenderMaterial>(*material);
        RGB8 faceColour{};
        if (copy->UseEntityColor() != 0)
            copy->SetColor(own->GetFaceColor(f.face, &faceColour) != 0 ? faceColour : own->Color(), 0);
        copy->AddDecal(nullptr);
        for (qozRenderDecal* decal : decalsOfSolid(own))
            if (decal->Data().faceId == f.face) copy->AddDecal(decal);
        engine::primitiveSetMaterial(f.primitive, copy->RendererMaterial());
        // The primitive now uses this copy's renderer material, so the world has to keep it. The
        // copy used before stays as well, until the temporary materials are removed.
        AddTemporaryMaterial(copy.release());
    }
    // The result is 1 even when no face in the scene uses the material.
    return 1;
}

size_t qozRenderWorld::FacesOfMaterial(const qozRenderMaterial* material) const
{
    // Counts primitives rather than faces: a face that was split into 12 counts 12 times.
    return size_t(std::count_if(_MaterialFaces.begin(), _MaterialFaces.end(),
                                [&](const MaterialFace& f) { return f.material == material; }));
}

// Takes a solid's primitives off the world's lists without destroying them: bit 1 stands for
// _Primitives, bit 2 for _Primitives3D. The solid's own list is left as it is, so that the caller
// can still destroy them from it.
short qozRenderWorld::Remove(EntData* entity, unsigned lists)
{
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (solid == nullptr || solid->data.renderPrimitives.empty()) return 0;
    auto drop = [&](std::vector<engine::Primitive*>& from) {
        for (void* p : solid->data.renderPrimitives) std::erase(from, static_cast<engine::Primitive*>(p));
    };
    if ((lists & 1) != 0) drop(_Primitives);
    if ((lists & 2) != 0) drop(_Primitives3D);
    return 1;
}

void qozRenderWorld::AddTemporaryMaterial(qozRenderMaterial* material)
{
    // Takes ownership; null is ignored and adds no entry.
    if (material != nullptr) _TempMaterials.emplace_back(material);
}

void qozRenderWorld::AddTemporaryCurve(EntData* curve)
{
    if (curve != nullptr) _TempCurves.emplace_back(curve);
}

qozRenderImage* qozRenderWorld::AddTemporaryImage(std::unique_ptr<qozRenderImage> image)
{
    if (image == nullptr) return nullptr;
    // The list holds pointers, so the image keeps its address while more are added. The pointer
    // returned is good until RemoveTemporaryMaterials.
    _TempImages.push_back(std::move(image));
    return _TempImages.back().get();
}

void qozRenderWorld::RemoveTemporaryMaterials()
{
    // The materials first: their shaders point at the images.
    _TempMaterials.clear();
    _TempImages.clear();
}

void qozRenderWorld::RemoveTemporaryCurves()
{
    // A curve's primitive goes with it, whether or not the entity hook is
    // installed.
    for (auto& curve : _TempCurves)
        if (auto* c = dynamic_cast<CurveClass*>(curve.get()); c != nullptr && *c->RenderPrimitiveSlot() != nullptr) {
            // The primitive is reached through the curve, so it has to go before the clear below
            // deletes the curve.
            REN2_DestroyPrim(*c->RenderPrimitiveSlot());
        }
    _TempCurves.clear();
}

short qozRenderWorld::ResetWorld()
{
    // The primitives come first, because they use the materials and curves released further down.
    // A step that fails makes the result 0, but the later steps still run.
    short result = ResetWorldPrimitives();
    if (ResetWorldLights() == 0) result = 0;
    RemoveTemporaryMaterials();
    RemoveTemporaryCurves();
    // The records point at primitives of the scene just dropped; if they stayed, UpdateMaterial
    // would reach for them.
    _MaterialFaces.clear();
    return result;
}

void ren2_ResetMaterialDecals()
{
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        auto* props = dynamic_cast<qozRenderProps*>(el->Data());
        // The model settings pass the cast as a derived class, and their subtype of 1 keeps them
        // out here.
        if (props == nullptr || props->m_flags.subType != 0 || props->m_flags.deleted != 0) continue;
        // This works on the document's own materials. The world's copies have their decals cleared
        // and set while the scene is filled.
        if (qozRenderMaterial* m = props->GetMaterial()) m->AddDecal(nullptr);
    }
}
