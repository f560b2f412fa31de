// The "Edit Object" dialog: its page table, the refresh that makes a tab of
// each page that took the selection, Apply as one undo command with one
// regeneration, and the free functions through which the rest of the
// program opens, refreshes and places it.
#include "dialogs/edit_object/edit_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "dialogs/edit_object/attributes_page.h"
#include "dialogs/edit_object/curve_pages.h"
#include "dialogs/edit_object/instance_pages.h"
#include "dialogs/edit_object/named_pages.h"
#include "dialogs/edit_object/polygon_page.h"
#include "dialogs/edit_object/spline_pages.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "dialogs/feature_tree.h"
#include "dialogs/feature_undo.h"
#include "document/undo.h"
#include "dimensions/dimension.h"
#include "drawing/auxview_regen.h"
#include "entities/core/entity.h"
#include "entities/core/entity_utils.h"
#include "entities/core/link_regen.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "display/drawing_windows.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "tools/entities/selection_menus.h"
#include "ui/control_pages.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

qozEntEditDlgC* pTheEntEditDlg = nullptr;

namespace {

constexpr unsigned kTitleText = 2356;
constexpr unsigned kApplyText = 2159;
constexpr unsigned kCancelText = 2221;
constexpr unsigned kOneObjectText = 2333;
constexpr unsigned kObjectsText = 2334;
constexpr unsigned kUndoName = 2335;
constexpr unsigned kRegenFailedText = 2332;
constexpr unsigned kGeometryTab = 3989;
constexpr unsigned kAttributesTab = 3990;
constexpr unsigned kDisplayTab = 3499;
constexpr unsigned kMaterialTab = 2763;
constexpr unsigned kMaterialFaceTab = 5832;

constexpr const char* kSection = "Edit Object";

// The kind's name the status line gives an object, in the words of the
// string tables as the other kinds show theirs: a dimension's kind and word
// in the tables' own case (its sub name is upper case, as its records
// keep it), a decal's type name (its sub name joins the mask mode to the
// word, the form its name with an id takes); any other kind's sub name.
void statusKindName(EntData& e, char* out, size_t length)
{
    if (auto* d = dynamic_cast<DimenClass*>(&e)) {
        std::snprintf(out, length, "%s", DIMEN_KindName(d->Kind()).c_str());
        return;
    }
    if (e.m_flags.type == ENT_RENDER_DECAL) {
        ENTU_TypeToStr(short(e.m_flags.type), e.m_flags.subType, out, short(length), 0);
        return;
    }
    e.GetSubName(out, short(length), 0);
}
constexpr unsigned kWindowItem = 18;
constexpr unsigned kInputWindow = 18;
constexpr short kExtend = 50;      // extra height over the design size
constexpr short kExtendWidth = 100; // extra width (the pages use it for their longer texts)
constexpr int kNameLength = 64;

// The pages in their fixed order, which is also the order of the tabs. The
// second page of each pair that shares an id (or, for the duplicate pages,
// a section) takes its class name as its section, so that a layout file
// entry meant for one page's controls never reaches the other's.
constexpr EditPageRow kPages[qozEntEditDlgC::kPageCount] = {
    {"qozPointEditPage", 11, "POINT", kGeometryTab, false},
    {"qozLineEditPage", 12, "LINE", kGeometryTab, false},
    {"qozCircleEditPage", 13, "CIRCLE", kGeometryTab, false},
    {"qozArcEditPage", 14, "ARC", kGeometryTab, false},
    {"qozEllipseEditPage", 15, "ELLIPSE", kGeometryTab, false},
    {"qozSplineEditPage", 16, "SPLINE", kGeometryTab, false},
    {"qozBezSplineEditPage", 79, "BEZSPLINE", kGeometryTab, false},
    {"qozVectorSplEditPage", 56, "VECTORSPL", kGeometryTab, false},
    {"qozConicEditPage", 48, "CONIC", kGeometryTab, false},
    {"qozPolygonEditPage", 17, "POLYGON", kGeometryTab, false},
    {"qozHelixEditPage", 59, "HELIX", kGeometryTab, false},
    {"qozMeshArbEditPage", 18, "MeshARB", kGeometryTab, false},
    {"qozMeshCCrvEditPage", 19, "MeshCCRV", kGeometryTab, false},
    {"qozSurfPlnEditPage", 20, "SurfacePLN", kGeometryTab, false},
    {"qozSurfRevEditPage", 21, "SurfaceREV", kGeometryTab, false},
    {"qozSurfSweepEditPage", 22, "SurfaceSWP", kGeometryTab, false},
    {"qozSurfPipeEditPage", 23, "SurfacePIPE", kGeometryTab, false},
    {"qozSurfDraftEditPage", 53, "SurfaceDRAFT", kGeometryTab, false},
    {"qozSurfPolyCEditPage", 54, "SurfacePOLYC", kGeometryTab, false},
    {"qozSurfTangentEditPage", 62, "SurfaceTANGENT", kGeometryTab, false},
    {"qozSurfBlendEditPage", 66, "SurfaceBLEND", kGeometryTab, false},
    {"qozSurfOffsetEditPage", 78, "SurfaceOFFSET", kGeometryTab, false},
    {"qozSurfFaceEditPage", 83, nullptr, kGeometryTab, false},
    {"qozSurfSkinEditPage", 84, nullptr, kGeometryTab, false},
    {"qozSurfDeformEditPage", 87, nullptr, kGeometryTab, false},
    {"qozSurfMatchEditPage", 88, nullptr, kGeometryTab, false},
    {"qozSurfTanCoverEditPage", 89, nullptr, kGeometryTab, false},
    {"qozSurfCapPage", 90, nullptr, kGeometryTab, false},
    {"qozSolSphereEditPage", 25, "SolidSPHERE", kGeometryTab, false},
    {"qozSolBlockEditPage", 27, "SolidBLOCK", kGeometryTab, false},
    {"qozSolSlabEditPage", 26, "SolidSLAB", kGeometryTab, false},
    {"qozSolCylinderEditPage", 28, "SolidCYLINDER", kGeometryTab, false},
    {"qozSolConeEditPage", 29, "SolidCONE", kGeometryTab, false},
    {"qozSolTorusEditPage", 30, "SolidTORUS", kGeometryTab, false},
    {"qozSolPyramidEditPage", 31, "SolidPYRAMID", kGeometryTab, false},
    {"qozSolPrismEditPage", 32, "SolidPRISM", kGeometryTab, false},
    {"qozSolShellEditPage", 33, "SolidSHELL", kGeometryTab, false},
    {"qozSolBlendMultiEdgeEditPage", 34, "SolidFILLET", kGeometryTab, false},
    {"qozSolBlend2ValueEditPage", 57, "SolidLINEARFILLET", kGeometryTab, false},
    {"qozSolBlend1ValueEditPage", 58, "SolidRONLYFILLET", kGeometryTab, false},
    {"qozSolLinearArrayEditPage", 97, "SolidSphericalDuplicate", kGeometryTab, false},
    {"qozSolDuplicateEditPage", 97, "qozSolDuplicateEditPage", kGeometryTab, false},
    {"qozSolHoleEditPage", 36, "SolidHOLE", kGeometryTab, false},
    {"qozSolBossEditPage", 37, "SolidBOSS", kGeometryTab, false},
    {"qozSolDraftEditPage", 38, "SolidDRAFT", kGeometryTab, false},
    {"qozSolPartingEditPage", 39, "SolidPARTING", kGeometryTab, false},
    {"qozSolCutoutEditPage", 40, "SolidCUTOUT", kGeometryTab, false},
    {"qozSolAddonEditPage", 41, "SolidADDON", kGeometryTab, false},
    {"qozSolFaceMoveEditPage", 67, "SolidFACEMOVE", kGeometryTab, false},
    {"qozSolThickenEditPage", 68, "SolidTHICKEN", kGeometryTab, false},
    {"qozSolDeformEditPage", 70, "SolidDEFORM", kGeometryTab, false},
    {"qozSolLoftEditPage", 80, "SolidLOFT", kGeometryTab, false},
    {"qozSolEllipsoidEditPage", 81, "SolidELLIPSOID", kGeometryTab, false},
    {"qozSolOffsetFacePage", 82, "SolidOFFSETFACE", kGeometryTab, false},
    {"qozSolLatheEditPage", 42, "SolidLATHE", kGeometryTab, false},
    {"qozSolExtrudeEditPage", 43, "SolidEXTRUDE", kGeometryTab, false},
    {"qozSolSweepEditPage", 44, "SolidSWEEP", kGeometryTab, false},
    {"qozSolPipeEditPage", 45, "SolidPIPE", kGeometryTab, false},
    {"qozSolBendEditPage", 83, "qozSolBendEditPage", kGeometryTab, false},
    {"qozSolStitchEditPage", 84, "qozSolStitchEditPage", kGeometryTab, false},
    {"qozSolSketchEditPage", 91, nullptr, kGeometryTab, false},
    {"qozSolRibEditPage", 92, nullptr, kGeometryTab, false},
    {"qozSolTwistEditPage", 98, nullptr, kGeometryTab, false},
    {"qozSolStretchEditPage", 99, nullptr, kGeometryTab, false},
    {"qozSolSkinEditPage", 100, nullptr, kGeometryTab, false},
    {"qozSolTrimEditPage", 103, nullptr, kGeometryTab, false},
    {"qozTextEditPage", 46, "TEXT", kGeometryTab, false},
    {"qozDimEditPage", 47, "DIMENSION", kGeometryTab, false},
    {"qozDimBalloonEditPage", 72, "DimensionBALLOON", kGeometryTab, false},
    {"qozDimCenterEditPage", 73, "DimensionCENTER", kGeometryTab, false},
    {"qozDimSectionEditPage", 76, "DimensionSECTION", kGeometryTab, false},
    {"qozDimGDTEditPage", 86, nullptr, kGeometryTab, false},
    {"qozLightEditPage", 55, "LIGHT", kGeometryTab, false},
    {"qozImageEditPage", 64, "IMAGE", kGeometryTab, false},
    {"qozSymbolEditPage", 65, "SYMBOL", kGeometryTab, false},
    {"qozAssemblyEditPage", 74, "ASSEMBLY", kGeometryTab, false},
    {"qozHatchEditPage", 75, "HATCH", kGeometryTab, false},
    {"qozInstScaleEditPage", 50, "InstanceSCALE", kGeometryTab, false},
    {"qozInstTransEditPage", 49, "InstanceTRANS", kGeometryTab, false},
    {"qozInstMirrorEditPage", 51, "InstanceMIRROR", kGeometryTab, false},
    {"qozInstRotateEditPage", 52, "InstanceROTATE", kGeometryTab, false},
    {"qozCurSurfProjEditPage", 102, nullptr, kGeometryTab, false},
    {"qozAuxViewEditPage", 77, "AUXVIEW", kGeometryTab, false},
    {"qozDcmOffsetEditPage", 93, nullptr, kGeometryTab, false},
    {"qozDecalEditPage", 71, "DECAL", kGeometryTab, false},
    {"qozDisplayEditPage", 24, "DISPLAY", kDisplayTab, true},
    {"qozEntDataEditPage", 10, "ENTDATA", kAttributesTab, true},
    {"qozMaterialEditPage", 69, "MATERIAL", kMaterialTab, true},
    {"qozMaterialFaceEditPage", 101, nullptr, kMaterialFaceTab, true},
};

bool shown() { return pTheEntEditDlg != nullptr && pTheEntEditDlg->IsManaged(); }

std::string text(unsigned n) { return ISTR_Text(n); }

// The longest text the dialog keeps of a name: 63 characters and the end.
void copyName(char (&to)[kNameLength], const char* from)
{
    std::snprintf(to, sizeof to, "%s", from != nullptr ? from : "");
}

} // namespace

const EditPageRow* EDITDLG_PageTable() { return kPages; }

// ---------------------------------------------------------------- dialog

qozEntEditDlgC::qozEntEditDlgC(unsigned userData, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, text(kTitleText).c_str(), {0, 0, short(231 + kExtendWidth), short(348 + kExtend)},
                flags, userData, kSection)
{
    placeWhereSavedOrBesideDrawing();
    SetMenuCheck(138, kWindowItem);
    tab = new qozTabPgMgrControl(this, kTabId, 0, {4, 24, short(227 + kExtendWidth), short(314 + kExtend)}, 0);
    AddControl(tab);
    qozRect client;
    if (SYS_GetTabClient(tab->GetSysObj(), client))
        pageOrigin = {client.left, client.top};
    else
        pageOrigin = {4, 24};
    for (const EditPageRow& row : kPages) {
        const std::string tabName = text(row.tabString);
        const uintptr_t data = row.nonGeometric ? qozEntEditCtlPage::kNonGeometric : 0;
        if (row.id == qozEntDataEditPage::kPageId) {
            auto page = std::make_unique<qozEntDataEditPage>(this, data);
            commonPage = page.get();
            pages.push_back(std::move(page));
        } else if (auto named = EDITDLG_MakeNamedPage(this, row.className, tabName.c_str(), data)) {
            pages.push_back(std::move(named));
        } else if (auto curve = EDITDLG_MakeCurvePage(row.className, this, data)) {
            pages.push_back(std::move(curve));
        } else if (auto spline = EDITDLG_MakeSplinePage(row.className, this, data)) {
            pages.push_back(std::move(spline));
        } else if (auto polygon = EDITDLG_MakePolygonPage(row.className, this, data)) {
            pages.push_back(std::move(polygon));
        } else if (auto instance = EDITDLG_MakeInstancePage(row.className, this, data)) {
            pages.push_back(std::move(instance));
        } else {
            pages.push_back(std::make_unique<qozEntEditCtlPage>(this, row.id, tabName.c_str(), data));
        }
    }
    adopted.assign(pages.size(), false);
    AddControl(new qozTextControl(this, kStatusId, 0, "Entity count info goes here",
                                  {4, 4, short(227 + kExtendWidth), 17}));
    const short mid = kExtendWidth / 2;
    AddControl(new qozPushBtnControl(this, kApplyId, 1, text(kApplyText).c_str(),
                                     {short(29 + mid), short(320 + kExtend), short(104 + mid), short(343 + kExtend)}));
    AddControl(new qozPushBtnControl(this, kCancelId, 0, text(kCancelText).c_str(),
                                     {short(127 + mid), short(320 + kExtend), short(201 + mid), short(343 + kExtend)}));
    indexKinds();
    curTabName[0] = 0;
}

qozEntEditDlgC::~qozEntEditDlgC()
{
    SavePosition();
    if (tab != nullptr)
        tab->Reset();
    // The tab manager deletes the pages it has held with the tab control;
    // the dialog deletes the others.
    for (size_t i = 0; i < pages.size(); ++i)
        if (adopted[i])
            (void)pages[i].release();
    pages.clear();
    commonPage = nullptr;
    if (pTheEntEditDlg == this)
        pTheEntEditDlg = nullptr;
}

short qozEntEditDlgC::AddEditPage(qozEntEditCtlPage const* page)
{
    if (page == nullptr)
        return 0;
    pages.emplace_back(const_cast<qozEntEditCtlPage*>(page));
    adopted.push_back(false);
    indexKinds();
    return 1;
}

void qozEntEditDlgC::placeWhereSavedOrBesideDrawing()
{
    // A placement that places nothing: RestorePosition then answers
    // whether it applied a saved place.
    constexpr unsigned kSavedPlaceOnly = QOZ_REF_SCREEN | 0xF0;
    if (RestorePosition(kSavedPlaceOnly, 0) != 0)
        return;
    // Else at the screen's right edge, under the prompt and status lines:
    // the objects the dialog edits lie in the middle of the drawing, where
    // a dialog centred on the screen would cover them.
    if (Move(QOZ_REF_SCREEN | QOZ_PLACE_TOP_RIGHT, 0) == 0)
        return;
    // Only a line the dialog would cover counts: a status line along the
    // screen's bottom leaves it where it is.
    qozRect frame, place;
    if (!GetBounds(frame, 0) || !GetBounds(place, 1))
        return;
    short below = 0;
    for (short id : {PromptWindowId, StatusWindowId}) {
        qozRect line;
        if (id >= 0 && (SYS_GetWindowRect(id, line), line.IsValid()) && line.top < frame.bottom &&
            line.bottom > frame.top)
            below = std::max(below, short(line.bottom + 4));
    }
    if (frame.top < below)
        qozUserObj::Move(qozPoint{place.left, short(place.top + below - frame.top)}, 1);
}

void qozEntEditDlgC::indexKinds()
{
    for (auto& list : pagesOfType)
        list.clear();
    for (auto& list : featurePagesOfType)
        list.clear();
    featurePages.clear();
    offersFeatures.assign(pages.size(), false);
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool features = dynamic_cast<qozSolidEditPage*>(pages[i].get()) != nullptr;
        if (features) {
            featurePages.push_back(i);
            offersFeatures[i] = true;
        }
        auto& byType = features ? featurePagesOfType : pagesOfType;
        for (size_t type = 0; type < byType.size(); ++type)
            if (pages[i]->AcceptsType(unsigned(type)))
                byType[type].push_back(i);
    }
}

const EditPageRow* qozEntEditDlgC::rowOf(const qozEntEditCtlPage* page) const
{
    for (size_t i = 0; i < pages.size() && i < size_t(kPageCount); ++i)
        if (pages[i].get() == page)
            return &kPages[i];
    return nullptr;
}

EntData* qozEntEditDlgC::GetFeatureParent(SelectClass* selection, long n) const
{
    if (selection == nullptr || n < 0 || n >= selection->Count())
        return nullptr;
    const SelectInfoStruct& record = selection->Record(n);
    EntData* entity = record.ent;
    if (entity == nullptr)
        return nullptr;
    if (refreshing && selection == refreshed && n == offered)
        return offeredParent;
    if (entity->m_flags.type == ENT_SOLID && record.kind == PICK_KIND_FACE && record.partCount > 0 &&
        record.partIds != nullptr) {
        SolidClass* feature = nullptr;
        if (refreshing && selection == refreshed) {
            if (SolidClass* found = faceIndex.find(static_cast<SolidClass*>(entity), record.partIds[0]))
                entity = found;
        } else if (SOLIDU_GetFeatureParent(static_cast<SolidClass*>(entity), record.partIds[0], &feature, 1, 1)) {
            entity = feature;
        }
        if (entity == nullptr)
            return nullptr;
    }
    if (entity->m_flags.owningViewId != 0)
        return AUXVIEW_FindParentFeature(entity);
    return entity;
}

void qozEntEditDlgC::Update(SelectClass* selection)
{
    if (!IsManaged() || holdRefresh)
        return;
    if (selection == nullptr) {
        for (auto& page : pages)
            if (page->QryShowIt())
                page->LayerUpdate();
        return;
    }
    char subName[kNameLength] = "";
    char typeName[kNameLength] = "";
    for (auto& page : pages)
        page->Reset();
    faceIndex.clear();
    refreshing = true;
    refreshed = selection;
    offered = -1;

    // The selection's count of each kind tells each page whether it meets
    // an object it does not take, without offering it every record (records
    // without an object count as kind 0 and are no object's).
    EditKinds present;
    for (unsigned type = 1; type < 256; ++type)
        if (selection->RecordsOfType(static_cast<unsigned char>(type)) > 0)
            present.set(type < present.size() ? type : 0);
    const long records = selection->Count();
    auto usable = [&](long i) -> EntData* {
        EntData* e = selection->Record(i).ent;
        return e != nullptr && e->m_flags.selected != 0 && e->m_flags.deleted == 0 ? e : nullptr;
    };
    // A selection that names each object once offers no page an object
    // twice: the pages keep what they take without a look-up. The pages
    // offered features learn what they meet from the features themselves,
    // after the records are offered: a curve of a drawing view is its
    // solid's feature to them, and several picked faces may bring one
    // feature, so they always look it up.
    const bool once = selection->ObjectCount() == records;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (!offersFeatures[p] && (present & ~pages[p]->Kinds()).any())
            pages[p]->Invalidate();
        pages[p]->OfferEachObjectOnce(once && !offersFeatures[p]);
    }
    EditKinds featureKinds;

    long count = 0;
    unsigned lastKind = 0;
    // Over a large selection every object, and its place in each page's
    // set of held objects, is a cache miss, and the work of offering one to
    // its pages is too long for the processor to reach the next on its own:
    // an object's flags and pen are asked for sixteen records ahead, its places in
    // its pages' sets (read only when an object may come twice) eight ahead,
    // once the header is there to give its type.
    constexpr long kAhead = 8;
    for (long i = 0; i < records && !pages.empty(); ++i) {
        if (i + 2 * kAhead < records)
            if (const EntData* later = selection->Record(i + 2 * kAhead).ent; later != nullptr) {
                // The flags and the pen may lie on two cache lines.
                __builtin_prefetch(&later->m_flags);
                __builtin_prefetch(&later->m_flags.pen);
            }
        if (!once && i + kAhead < records)
            if (const EntData* next = selection->Record(i + kAhead).ent; next != nullptr)
                if (const unsigned type = next->m_flags.type; type < pagesOfType.size())
                    for (size_t p : pagesOfType[type])
                        pages[p]->PrefetchHeld(next);
        EntData* e = usable(i);
        if (e == nullptr)
            continue;
        offered = -1;
        EntData* parent = GetFeatureParent(selection, i);
        offered = i, offeredParent = parent;
        bool accepted = false;
        const unsigned type = e->m_flags.type;
        if (type < pagesOfType.size())
            for (size_t p : pagesOfType[type])
                if (pages[p]->IsValid() && pages[p]->AddEntity(selection, i))
                    accepted = true;
        if (parent != nullptr) {
            const unsigned featureType = parent->m_flags.type;
            featureKinds.set(featureType < featureKinds.size() ? featureType : 0);
            if (featureType < featurePagesOfType.size())
                for (size_t p : featurePagesOfType[featureType])
                    if (pages[p]->IsValid() && pages[p]->AddEntity(selection, i))
                        accepted = true;
        }
        if (!accepted || parent == nullptr)
            continue;
        // Names are read only while one is still shared; the type name
        // depends on the type and sub-type alone.
        const unsigned kindKey = (unsigned(parent->m_flags.type) << 8) | parent->m_flags.subType;
        if (++count == 1) {
            statusKindName(*parent, subName, kNameLength);
            ENTU_TypeToStr(short(parent->m_flags.type), parent->m_flags.subType, typeName, kNameLength, 0);
            lastKind = kindKey;
            continue;
        }
        if (subName[0] != 0) {
            char sub[kNameLength] = "";
            statusKindName(*parent, sub, kNameLength);
            if (std::strncmp(subName, sub, kNameLength) != 0)
                subName[0] = 0;
        }
        if (typeName[0] != 0 && kindKey != lastKind) {
            char kind[kNameLength] = "";
            ENTU_TypeToStr(short(parent->m_flags.type), parent->m_flags.subType, kind, kNameLength, 0);
            if (std::strncmp(typeName, kind, kNameLength) != 0)
                typeName[0] = 0;
            lastKind = kindKey;
        }
    }

    for (size_t p : featurePages)
        if ((featureKinds & ~pages[p]->Kinds()).any())
            pages[p]->Invalidate();
    for (auto& page : pages)
        page->OfferEachObjectOnce(false);
    refreshing = false;
    offered = -1;
    faceIndex.clear();
    std::vector<size_t> shownNow;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->QryShowIt())
            shownNow.push_back(i);
    // The same tabs as before, with the chosen one still current: the tab
    // control keeps them, and the chosen page only shows what it now holds.
    // Rebuilding them would hide and show every control of that page, and
    // each of those redraws the whole dialog.
    qozCtlPage* current = tab->PageMgr().GetCurrentPage();
    const bool sameTabs = shownNow == tabbed && current != nullptr && tab->PageMgr().PageCount() == long(shownNow.size()) &&
                          std::strcmp(current->GetTagLine(), curTabName) == 0;
    if (!sameTabs) {
        tab->Reset();
        for (size_t i : shownNow) {
            // The pages' controls stand where the pages put them: nothing slides.
            tab->PageMgr().SetOrigin({0, 0});
            if (tab->AddTab(pages[i].get()))
                adopted[i] = true;
        }
        tab->PageMgr().SetOrigin({0, 0});
        if (!tab->SetCurTab(curTabName)) {
            if (tab->PageMgr().PageCount() > 0 && tab->SetCurTab(tab->PageMgr().PageAt(0)->GetTagLine()))
                copyName(curTabName, tab->PageMgr().PageAt(0)->GetTagLine());
        }
        tabbed = shownNow;
    }
    for (size_t i : shownNow)
        pages[i]->Manage();
    if (sameTabs)
        if (auto* page = dynamic_cast<qozEntEditCtlPage*>(current))
            page->RefreshShown();

    const std::string word = text(count == 1 ? kOneObjectText : kObjectsText);
    char status[256];
    if (subName[0] != 0)
        std::snprintf(status, sizeof status, "%ld %s %s", count, subName, word.c_str());
    else if (typeName[0] != 0)
        std::snprintf(status, sizeof status, "%ld %s %s", count, typeName, word.c_str());
    else
        std::snprintf(status, sizeof status, "%ld %s", count, word.c_str());
    char shownStatus[256] = "";
    const bool newStatus =
        GetControlText(kStatusId, shownStatus, sizeof shownStatus) < 0 || std::strcmp(shownStatus, status) != 0;
    if (newStatus)
        SetControlText(kStatusId, status);
    EnableControl(kApplyId, count > 0 ? 1 : 0);
    _DoTabSelChange();
    // The whole dialog drawn again when its tabs or its status changed;
    // with the same tabs each control the refresh changed has drawn itself.
    if ((!sameTabs || newStatus) && globals != nullptr && globals->curWindowId != -1)
        SYS_InvalidateRect(GetSysObj(), 1);
}

void qozEntEditDlgC::_DoTabSelChange()
{
    qozCtlPageMgr& mgr = tab->PageMgr();
    for (long i = mgr.PageCount(); i-- > 0;) {
        auto* page = dynamic_cast<qozEntEditCtlPage*>(mgr.PageAt(i));
        if (page != nullptr && std::strcmp(page->GetTagLine(), curTabName) == 0) {
            EnableControl(kApplyId, page->ApplyIsAllowed() ? 1 : 0);
            return;
        }
    }
}

void qozEntEditDlgC::ForceApply()
{
    if (inApply)
        return;
    inApply = true;
    holdRefresh = true;
    // Disabling the focused Apply button, or a refresh that hides a page's
    // field for a moment, would move the keys elsewhere: they come back to
    // the control that held them, so the user types on where he was.
    const unsigned focused = SYS_GetFocus(GetSysObj());
    DisableControl(kApplyId);
    short regenerated = 1;
    {
        dialogs::FeatureCommand command(kUndoName);
        // Every shown page writes what the user changed; refreshes that a
        // page's own selection bracket asks for wait, so that the pages after
        // it still write what was typed into them.
        for (size_t i = 0; i < pages.size(); ++i) {
            qozEntEditCtlPage* page = pages[i].get();
            if (page->QryShowIt() && page->ApplyIsAllowed())
                page->ApplyChanges();
        }
        regenerated = LINKUIO_RegenAll(1);
        if (regenerated == 0)
            SYS_AlertDialog(1, text(kRegenFailedText).c_str(), text(kTitleText).c_str());
        const uint8_t treeUpdates = globals != nullptr ? globals->featureTreeUpdates : 1;
        if (globals != nullptr)
            globals->featureTreeUpdates = 0;
        // A failed regeneration takes back this Apply's command, and only
        // it: a command that recorded nothing has been dropped, and the one
        // below it is the user's own.
        if (regenerated == 0)
            command.rollBack();
        else
            command.close();
        if (globals != nullptr)
            globals->featureTreeUpdates = treeUpdates;
        if (regenerated == 0 && undo != nullptr)
            undo->SetUndoMenu(0);
    }
    holdRefresh = false;
    FEAT_SetFromSelections(0);
    DLG_EntEditUpdate(0);
    // The QuickBar that shows a selected object's values shows them as
    // Apply left them; a running tool other than the selection tool keeps
    // its own bar.
    const bool selecting =
        globals != nullptr && globals->curMenuId == kToolsPaletteId && globals->curMenuItem == TOOLS_Select;
    if (EntData* shownInBar = QBAR_ModifyEnt(1); selecting && shownInBar != nullptr && shownInBar->m_flags.selected != 0)
        ActivateQBFor(shownInBar);
    EVT_SetCursor(1, 0, globals != nullptr ? globals->curWindowId : -1);
    inApply = false;
    EnableControl(kApplyId, 1);
    if (focused != 0 && SYS_GetFocus(GetSysObj()) != focused && SYS_IsVisible(focused) &&
        SYS_ControlRecord(focused) != nullptr && SYS_ControlRecord(focused)->enabled != 0)
        SYS_SetFocus(focused, true);
}

const char* qozEntEditDlgC::QueryCtrlIniSection(qozControl* control, unsigned& counter, char* buffer, long size)
{
    static char internalSection[128];
    if (buffer == nullptr || size <= 0) {
        buffer = internalSection;
        size = sizeof internalSection;
    }
    std::memset(buffer, 0, size_t(size));
    for (size_t i = 0; i < pages.size(); ++i) {
        const unsigned n = pages[i]->FindControl(control);
        if (n == 0)
            continue;
        const EditPageRow* row = rowOf(pages[i].get());
        if (row != nullptr && row->section != nullptr)
            std::snprintf(buffer, size_t(size), "%s c%u", row->section, n);
        else
            std::snprintf(buffer, size_t(size), "%s%u c%u", pages[i]->GetTagLine(), pages[i]->GetId(), n);
        return buffer;
    }
    return qozDialog::QueryCtrlIniSection(control, counter, buffer, size);
}

void qozEntEditDlgC::SetInputEnabled(bool on)
{
    inputEnabled = on;
    Enable(on ? 1 : 0);
}

void qozEntEditDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (!inputEnabled && id != SYS_OID_DIALOG)
        return;
    switch (id) {
    case kApplyId: evtSYS_OID_APPLY(event); return;
    case kCancelId: evtSYS_OID_CANCEL(event); return;
    case SYS_OID_DIALOG: evtDLG_EntEdit(event); return;
    case kTabId: evtTAB_EditPages(event); return;
    default:
        if (tab != nullptr)
            tab->DispatchEvent(id, event);
        return;
    }
}

void qozEntEditDlgC::evtSYS_OID_APPLY(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    ForceApply();
    event.SetHandled();
}

short qozEntEditDlgC::Unmanage()
{
    for (auto& page : pages)
        page->DialogHidden();
    return qozDialog::Unmanage();
}

void qozEntEditDlgC::hideAndUntick()
{
    Unmanage();
    if (globals != nullptr)
        globals->HideInputWin(kInputWindow);
    DLG_CheckWindowItem(kWindowItem, false);
}

void qozEntEditDlgC::evtSYS_OID_CANCEL(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    event.SetHandled();
    hideAndUntick();
}

void qozEntEditDlgC::evtDLG_EntEdit(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG)
        return;
    if (event.reason == EVT_DLG_INIT) {
        DLG_EntEditUpdate(0);
        if (auto* init = dynamic_cast<qozEventDlg*>(&event))
            init->focusSet = 1;
        return;
    }
    if (event.reason == EVT_DLG_CLOSEBOX) {
        tab->Reset();
        tabbed.clear();
        event.SetHandled();
        hideAndUntick();
    }
}

void qozEntEditDlgC::evtTAB_EditPages(qozEvent& event)
{
    if (event.reason != EVT_TAB_CHANGED)
        return;
    char label[kNameLength] = "";
    unsigned index = 0;
    if (SYS_GetCurTabItem(tab->GetSysObj(), &index, label, kNameLength - 1))
        copyName(curTabName, label);
    // The manager shows the chosen page; the dialog then decides Apply.
    tab->_HandleEvent(this, event);
    _DoTabSelChange();
}

// ---------------------------------------------------------------- procedural interface

short DLG_EditEntity(short mode)
{
    static int disableNesting = 0;
    (void)FILE_BuildIniFile(2, 1);
    auto create = [] {
        if (pTheEntEditDlg != nullptr)
            return;
        FILE_CacheFolders(true);
        pTheEntEditDlg = new qozEntEditDlgC(0, qozEntEditDlgC::kCreationFlags);
        FILE_CacheFolders(false);
    };
    auto open = [&] {
        create();
        pTheEntEditDlg->Manage();
    };
    switch (mode) {
    case 1: open(); break;
    case -1:
        if (pTheEntEditDlg != nullptr)
            pTheEntEditDlg->Unmanage();
        break;
    case -2:
        if (shown())
            pTheEntEditDlg->Unmanage();
        else
            open();
        break;
    case 0:
        delete pTheEntEditDlg;
        pTheEntEditDlg = nullptr;
        disableNesting = 0;
        break;
    case -5:
        if (pTheEntEditDlg != nullptr) {
            ++disableNesting;
            pTheEntEditDlg->SetInputEnabled(false);
        }
        break;
    case -4:
        if (pTheEntEditDlg != nullptr) {
            if (disableNesting == 0) {
                SYS_Beep(1);
                pTheEntEditDlg->SetInputEnabled(true);
            } else if (--disableNesting == 0) {
                pTheEntEditDlg->SetInputEnabled(true);
            }
        }
        break;
    case 99:
        if (DLG_DisplayAtStartup(kSection)) {
            NewOption = 1;
            open();
        }
        break;
    case 100: DLG_RecordDisplayAtStartup(kSection, shown()); break;
    default: break;
    }
    const bool isShown = shown();
    DLG_CheckWindowItem(kWindowItem, isShown);
    return isShown ? 1 : -1;
}

void DLG_EntEditUpdate(short layersOnly)
{
    if (!shown())
        return;
    if (gSelect != nullptr && gSelect->Count() == 0)
        ENTSel_UpdateArrayFromFlags();
    if (globals == nullptr || globals->curWindowId == -1)
        return;
    const short window = globals->curWindowId;
    pTheEntEditDlg->Update(layersOnly ? nullptr : gSelect);
    WINDOW_SetCurrentWindow(window, 0);
}

void DLG_EditEntityOnScreen(short show)
{
    DLG_ModelessOnScreen(pTheEntEditDlg, show);
}

void DLG_ResetPosition()
{
    if (pTheEntEditDlg != nullptr)
        pTheEntEditDlg->placeWhereSavedOrBesideDrawing();
}
