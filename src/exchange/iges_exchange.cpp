// IGES reading and writing over the kernel's exchange translator.
#include "exchange/iges_exchange.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "annotation/hatch.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "commands/progress.h"
#include "dimensions/dimension.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "document/open.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "exchange/entity_creation.h"
#include "exchange/file_filter.h"
#include "exchange/iges_filter.h"

short igesrw_flag = 1;
short iges_unit = -1;

std::string& IGES_FileUnitName()
{
    static std::string name;
    return name;
}

namespace {

constexpr unsigned kReadingText = 817;
constexpr unsigned kAlertTitle = 819;
constexpr unsigned kProgressText = 820;
constexpr unsigned kWritingText = 821;
constexpr unsigned kConvertingText = 822;
constexpr unsigned kHealingText = 828;
constexpr unsigned kHealTitle = 833;
constexpr unsigned kHealedText = 834;
constexpr unsigned kHealFailedText = 5113;
constexpr unsigned kBodiesHiddenText = 6508, kExportTitle = 6510;
constexpr unsigned char kFreeFaceSubType = 225;

// The healer's options for imported bodies and faces.
const StitchOptions kImportHeal = StitchOptions::ImportHeal();

std::unique_ptr<qozIGSFilterC> defaultFilter(qozIGSFilterC*& filter)
{
    if (filter != nullptr) return nullptr;
    auto made = std::make_unique<qozIGSFilterC>(nullptr, nullptr);
    filter = made.get();
    return made;
}

void handOver(EntData* entity, qozList* list)
{
    if (list != nullptr) list->Add(entity);
    else if (thelist != nullptr) thelist->Insert(entity);
}

// The kinds of the translator's list, in the order they are told apart, and
// what each becomes: a handler, or an alert text for those that are not
// converted (the alerts of healed vertices have their own text).
struct KindRow {
    KernelKind kind;
    short (*convert)(ENTITY*, qozList*, const char*);
    int skipped;          // the slot of XlateConversion::skipped, -1 none
    int healedSkipped;    // the slot in the healed pass, -1 none
};

short convertBody(ENTITY* e, qozList* list, const char* layer) { return igesread_BodyType(e, 0, list, layer); }

const KindRow kKinds[] = {
    {KernelKind::Body, convertBody, -1, -1},
    {KernelKind::Face, igesread_FaceType, -1, -1},
    {KernelKind::Edge, igesread_EdgeType, -1, -1},
    {KernelKind::Point, igesread_APointType, -1, -1},
    {KernelKind::Wire, nullptr, 0, 0},
    {KernelKind::Lump, nullptr, 1, 1},
    {KernelKind::Shell, nullptr, 2, 2},
    {KernelKind::Loop, nullptr, 3, 3},
    {KernelKind::Coedge, nullptr, 4, 4},
    {KernelKind::Vertex, igesread_VertexType, -1, 5},
};
constexpr unsigned kSkippedTexts[6] = {823, 824, 825, 826, 827, 835};

const KindRow* rowOf(KernelKind kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

bool isBodyOrFace(KernelKind kind) { return kind == KernelKind::Body || kind == KernelKind::Face; }

void alert(short type, const std::string& text, unsigned title)
{
    (void)type;
    filecmd::note(text, ISTR_Text(title));
}

}  // namespace

void EXCH_ShowProgress(unsigned text, long total, long current)
{
    const std::string label = ISTR_Text(text);
    PROMPT_ShowStatus(kStatusDialog, label.c_str(), total, total > 9 ? total / 10 : 1, current);
}

std::string& IGES_LayerName()
{
    static std::string name;
    return name;
}

XlateCalls& IGES_Translator()
{
    static XlateCalls calls;
    return calls;
}

// ---------------------------------------------------------------------------
// The kind handlers

void igesread_AddAttributes(EntData* entity, ENTITY* source, const char* layer)
{
    if (entity == nullptr) return;
    GEI_SetEntDataColor(source, entity);
    if (layer != nullptr && *layer != 0) {
        kx_layerEntity(entity, layer, 1);
        kx_layerDisplay(layer, 1);
    }
}

short igesread_BodyType(ENTITY* body, short, qozList* list, const char* layer)
{
    EntData *solid = nullptr, *surface = nullptr, *curve = nullptr;
    if (body == nullptr || !GEI_GetEntFromBody(body, &solid, &surface, &curve)) return 0;
    EntData* made = solid != nullptr ? solid : surface != nullptr ? surface : curve;
    if (made == nullptr) return 0;
    if (auto* s = dynamic_cast<SolidClass*>(solid)) s->DisplayMethod(0);
    if (curve != nullptr && KERNEL_EntityMakers().controlPointForm) KERNEL_EntityMakers().controlPointForm(curve);
    igesread_AddAttributes(made, body, layer);
    made->Regen();
    handOver(made, list);
    return 1;
}

short igesread_FaceType(ENTITY* face, qozList* list, const char* layer)
{
    const KernelEntityMakers& makers = KERNEL_EntityMakers();
    if (face == nullptr || face->Kind() != KernelKind::Face || makers.newSurface == nullptr) return 0;
    FACE* faces[1] = {static_cast<FACE*>(face)};
    BODY* sheet = nullptr;
    if (!api_mk_by_faces(1, faces, sheet).ok() || sheet == nullptr) return 0;
    GEI_SetDoubleSided(sheet, true);
    EntData* surface = makers.newSurface();
    if (surface == nullptr) {
        api_del_entity(sheet);
        return 0;
    }
    GEI_AssignBody(surface, sheet, 0);
    surface->m_flags.SetSubType(kFreeFaceSubType);
    igesread_AddAttributes(surface, face, layer);
    surface->Regen();
    handOver(surface, list);
    return 1;
}

short igesread_EdgeType(ENTITY* edge, qozList* list, const char* layer)
{
    if (edge == nullptr || edge->Kind() != KernelKind::Edge) return 0;
    EntData* curve = nullptr;
    const unsigned char resolution = static_cast<unsigned char>(PREFS_ETypeResolution(ENT_KERNEL_CURVE));
    if (!GEI_ConvertEdge(static_cast<EDGE*>(edge), nullptr, 3, resolution, &curve) || curve == nullptr) return 0;
    if (curve->m_flags.type == ENT_KERNEL_CURVE && KERNEL_EntityMakers().controlPointForm)
        KERNEL_EntityMakers().controlPointForm(curve);
    igesread_AddAttributes(curve, edge, layer);
    handOver(curve, list);
    return 1;
}

namespace {

short pointAt(const Pt3D& at, ENTITY* source, qozList* list, const char* layer)
{
    PointClass* point = nullptr;
    if (kx_Point(at, &point) != 0 || point == nullptr) return 0;
    igesread_AddAttributes(point, source, layer);
    handOver(point, list);
    return 1;
}

}  // namespace

short igesread_APointType(ENTITY* point, qozList* list, const char* layer)
{
    if (point == nullptr || point->Kind() != KernelKind::Point) return 0;
    return pointAt(static_cast<APOINT*>(point)->Position(), point, list, layer);
}

short igesread_VertexType(ENTITY* vertex, qozList* list, const char* layer)
{
    if (vertex == nullptr || vertex->Kind() != KernelKind::Vertex) return 0;
    return pointAt(GEI_VertexPosition(vertex), vertex, list, layer);
}

// ---------------------------------------------------------------------------
// The conversion loop

void EXCH_ConvertKernelList(std::vector<ENTITY*>& entities, XlatePass pass, XlateConversion& run)
{
    const long n = static_cast<long>(entities.size());
    for (long i = 0; i < n; ++i) {
        ENTITY*& entity = entities[static_cast<size_t>(i)];
        if (run.progressText != 0) EXCH_ShowProgress(run.progressText, n, i + 1);
        if (entity == nullptr) continue;
        const KindRow* row = rowOf(entity->Kind());
        if (row == nullptr) continue;
        const bool bodyOrFace = isBodyOrFace(row->kind);
        if (bodyOrFace) run.sawBodyOrFace = true;
        bool convert = false;
        int skipped = -1;
        switch (pass) {
        case XlatePass::First:
            convert = row->convert != nullptr && (!bodyOrFace || !run.autoHeal);
            skipped = row->skipped;
            break;
        case XlatePass::Healed:
            convert = bodyOrFace;
            skipped = row->healedSkipped;
            break;
        case XlatePass::Unhealed: convert = bodyOrFace; break;
        }
        if (skipped >= 0) ++run.skipped[skipped];
        if (!convert) continue;
        if (row->convert(entity, run.list, run.layer) == 0) continue;
        ++run.made;
        // A body now belongs to its entity.
        if (row->kind == KernelKind::Body) entity = nullptr;
    }
}

void EXCH_ReportSkippedKinds(const XlateConversion& run, unsigned titleText)
{
    std::string text;
    for (int k = 0; k < 6; ++k) {
        if (run.skipped[k] == 0) continue;
        char line[256];
        std::snprintf(line, sizeof line, ISTR_Text(kSkippedTexts[k]).c_str(), run.skipped[k]);
        if (!text.empty()) text += " ";
        text += line;
    }
    if (!text.empty()) alert(3, text, titleText);
}

// ---------------------------------------------------------------------------
// The file's unit

short IgesFileUnit::UnitsIndex() const
{
    // The unit flags of the units list; flag 3 names its unit instead.
    switch (flag) {
    case 1: return 0;
    case 4: return 1;
    case 2: return 2;
    case 10: return 3;
    case 6: return 4;
    default: break;
    }
    static const std::pair<const char*, short> named[] = {{"IN", 0}, {"INCH", 0}, {"FT", 1}, {"MM", 2}, {"CM", 3}, {"M", 4}};
    if (flag == 3)
        for (const auto& [text, index] : named)
            if (name == text) return index;
    return -1;
}

bool IGES_ParseGlobalUnit(const std::string& global, IgesFileUnit& unit)
{
    size_t at = 0;
    // A Hollerith string "nH..." at `at`, or false when there is none.
    auto hollerith = [&](std::string& out) {
        size_t digits = at;
        while (digits < global.size() && std::isdigit(static_cast<unsigned char>(global[digits])) != 0) ++digits;
        if (digits == at || digits - at > 6 || digits >= global.size() || (global[digits] != 'H' && global[digits] != 'h'))
            return false;
        const size_t length = static_cast<size_t>(std::stoul(global.substr(at, digits - at)));
        if (length > global.size() - digits - 1) return false;
        out = global.substr(digits + 1, length);
        at = digits + 1 + length;
        return true;
    };
    auto skipBlanks = [&] {
        while (at < global.size() && global[at] == ' ') ++at;
    };
    // The two delimiters come first, each a one-character string or
    // empty for the defaults.
    char delimiters[2] = {',', ';'};
    for (char& delimiter : delimiters) {
        skipBlanks();
        std::string given;
        if (at < global.size() && global[at] != delimiters[0] && hollerith(given)) {
            if (given.size() != 1) return false;
            delimiter = given[0];
            skipBlanks();
        }
        if (at >= global.size() || global[at] != delimiters[0]) return false;
        ++at;
    }
    const char parameter = delimiters[0], record = delimiters[1];
    // Parameters 3 on, up to the unit's name (15).
    for (int number = 3; number <= 15; ++number) {
        skipBlanks();
        std::string value;
        if (!hollerith(value)) {
            while (at < global.size() && global[at] != parameter && global[at] != record) value += global[at++];
            while (!value.empty() && value.back() == ' ') value.pop_back();
        }
        skipBlanks();
        if (number == 14) {
            if (value.empty()) return false;
            char* end = nullptr;
            const double flag = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || flag < 1 || flag > 11) return false;
            unit.flag = static_cast<int>(flag);
        } else if (number == 15) {
            unit.name = value;
        }
        if (at >= global.size() || global[at] == record) return number >= 14;
        ++at;
    }
    return true;
}

bool IGES_ReadFileUnit(const std::string& path, IgesFileUnit& unit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string global;
    // The global section is a few lines at the start of the file; a file
    // whose start holds none is not looked at further.
    int lines = 0;
    for (std::string line; lines < 10000 && std::getline(in, line); ++lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 73) continue;
        const char section = line[72];
        if (section == 'G') global += line.substr(0, 72);
        else if (section != 'S' && !global.empty()) break;
    }
    return !global.empty() && IGES_ParseGlobalUnit(global, unit);
}

// ---------------------------------------------------------------------------
// Reading

short IGES_ReadList(const FileNameSpec& spec, qozList& out)
{
    igesrw_flag = 1;
    iges_unit = -1;
    XlateReadOptions options;
    options.freePoints = 1;
    options.solids = 1;
    options.trimmedCurvePref = 0;
    std::vector<ENTITY*> entities;
    const outcome result = IGES_Translator().read(entities, spec.FullName().c_str(), options);
    if (!result.ok()) {
        // A read the user stopped needs no message.
        if (result.err != KERR_INTERRUPTED) ReportError(result, nullptr, nullptr);
        return 0;
    }
    // The list's caller chose no layer: the entities stay on the current one.
    XlateConversion run;
    run.list = &out;
    EXCH_ConvertKernelList(entities, XlatePass::First, run);
    api_del_entity_list(entities);
    return 1;
}

namespace {

XlateReadOptions readOptions(const qozIGSFilterC& filter)
{
    XlateReadOptions options;
    options.flavour = filter.importFlavour;
    options.freePoints = 1;
    options.solids = 1;
    options.trimmedCurvePref = filter.trimCurveOption == 2 ? 1 : filter.trimCurveOption == 3 ? 2 : 0;
    options.progress = ProgressCallBack;
    return options;
}

// Heals the bodies and faces of the list into one body and converts it;
// false when the healer made nothing usable.
bool healAndConvert(const std::vector<ENTITY*>& entities, XlateConversion& run)
{
    std::vector<BODY*> input;
    for (ENTITY* e : entities) {
        if (e == nullptr || !isBodyOrFace(e->Kind())) continue;
        BODY* body = e->Owner();
        if (body != nullptr && std::find(input.begin(), input.end(), body) == input.end()) input.push_back(body);
    }
    std::vector<BODY*> healed;
    const short result = IGES_Translator().heal(input, healed, kImportHeal);
    PROMPT_ClearStatus(kStatusDialog);
    std::vector<ENTITY*> healedList(healed.begin(), healed.end());
    if (result > 0) {
        run.progressText = kHealedText;
        EXCH_ConvertKernelList(healedList, XlatePass::Healed, run);
    }
    api_del_entity_list(healedList);
    return result > 0;
}

}  // namespace

short IGES_Read(const FileNameSpec& spec, qozIGSFilterC* filter)
{
    char layer[256] = {};
    BuildImportLayerName(spec, layer, sizeof layer);
    IGES_LayerName() = layer;
    std::unique_ptr<qozIGSFilterC> made = defaultFilter(filter);
    const std::string path = spec.FullName();
    igesrw_flag = 1;
    iges_unit = -1;
    IGES_FileUnitName().clear();
    EXCH_ShowProgress(kReadingText, 10, 0);
    std::vector<ENTITY*> entities;
    const outcome result = IGES_Translator().read(entities, path.c_str(), readOptions(*filter));
    PROMPT_ClearStatus(kStatusDialog);
    if (!result.ok()) {
        // A read the user stopped needs no message.
        if (result.err != KERR_INTERRUPTED) ReportError(result, nullptr, nullptr);
        return 0;
    }
    XlateConversion run;
    run.layer = IGES_LayerName().c_str();
    run.autoHeal = filter->autoHeal != 0;
    run.progressText = kConvertingText;
    EXCH_ConvertKernelList(entities, XlatePass::First, run);
    PROMPT_ClearStatus(kStatusDialog);
    EXCH_ReportSkippedKinds(run, kAlertTitle);
    if (run.autoHeal && run.sawBodyOrFace) {
        EXCH_ShowProgress(kHealingText, 10, 0);
        XlateConversion healedRun;
        healedRun.layer = run.layer;
        if (!healAndConvert(entities, healedRun)) {
            alert(4, ISTR_Text(kHealFailedText), kHealTitle);
            PROMPT_ClearStatus(kStatusDialog);
            XlateConversion unhealed;
            unhealed.layer = run.layer;
            unhealed.progressText = kHealedText;
            EXCH_ConvertKernelList(entities, XlatePass::Unhealed, unhealed);
        } else {
            EXCH_ReportSkippedKinds(healedRun, kAlertTitle);
        }
    }
    api_del_entity_list(entities);
    PROMPT_ClearStatus(kStatusDialog);
    if (curview != nullptr) curview->Change(25);
    IgesFileUnit unit;
    if (IGES_ReadFileUnit(path, unit)) {
        iges_unit = unit.UnitsIndex();
        IGES_FileUnitName() = unit.name;
    }
    qozIGESResultsDlgC::Show();
    return 1;
}

void ProgressCallBack(double fraction, int& abort)
{
    const std::string label = ISTR_Text(kProgressText) + STR_ToString(fraction * 100.0) + "%";
    PROMPT_ShowStatus(kStatusDialog, label.c_str(), 1000, 1, static_cast<long>(fraction * 1000.0));
    abort = 0;
}

std::string STR_ToString(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

const char* IGES_UnitText(int index)
{
    static const char* const texts[] = {"INCH", "FT", "MM", "CM", "M"};
    return index >= 0 && index < 5 ? texts[index] : "INCH";
}

// ---------------------------------------------------------------------------
// Writing

IgesGathering::~IgesGathering()
{
    api_del_entity_list(points);
    api_del_entity_list(copies);
    for (EntData* e : temporary) delete e;
}

void IGES_AddCurve(EntData* curve, IgesGathering& gathering)
{
    ENTITY* edge = GEI_GetCurveEntity(curve);
    if (edge == nullptr) return;
    GEI_SetACISColor(curve, edge);
    gathering.out.push_back(edge);
}

void IGES_AddPoint(EntData* point, IgesGathering& gathering)
{
    // Points on curves, hot-button points and the like are not written.
    if (point->m_flags.subType != 0 || point->GetNumDefPts() < 1) return;
    auto* free = new APOINT(point->GetPts(0));
    GEI_SetACISColor(point->Color(), free);
    gathering.out.push_back(free);
    gathering.points.push_back(free);
}

void IGES_AddDisplayList(EntData* polygon, IgesGathering& gathering)
{
    const DPt3D* pts = polygon->DisplayPts();
    const long n = polygon->NumDisplayPts();
    if (pts == nullptr) return;
    // Each segment a line of its own, kept out of the document.
    for (long i = 0; i + 1 < n; ++i) {
        LineClass* line = nullptr;
        const Pt3D a{pts[i].x, pts[i].y, pts[i].z}, b{pts[i + 1].x, pts[i + 1].y, pts[i + 1].z};
        if (kx_Line(a, b, &line) != 0 || line == nullptr) continue;
        gathering.temporary.push_back(line);
        line->Color(polygon->Color());
        IGES_AddCurve(line, gathering);
    }
}

namespace {

// The edges (and silhouettes) of a surface or solid seen from the current
// view, as temporary curves in the entity's layer and pen.
void addOutlines(EntData* entity, IgesGathering& gathering, short silhouettes)
{
    qozList edges, outlines;
    Pt3D eye = curview->data.eyePt, target = curview->data.refPt;
    GEI_QOZToCurves(entity, 0, silhouettes ? 1 : 0, &eye, &target, &edges, silhouettes ? &outlines : nullptr);
    for (qozList* list : {&edges, &outlines})
        for (long i = 0; i < list->Count(); ++i) {
            EntData* curve = LINK_ListEntity(list, i);
            if (curve == nullptr) continue;
            gathering.temporary.push_back(curve);
            ENTU_CopyLayerFonts(entity, curve);
            curve->Color(entity->Color());
            IGES_AddCurve(curve, gathering);
        }
}

// A solid's cached display curves, each as its kernel edge in the solid's
// colour: the edge curves, and the silhouettes when they are asked for.
void addSolidCurves(SolidClass* solid, IgesGathering& gathering, short silhouettes)
{
    // A solid that was never drawn makes its curves first.
    if (solid->data.edgeCurves.Empty()) solid->CalcDisplayPts(1, 0.0);
    SolidCurveList* lists[2] = {&solid->data.edgeCurves, silhouettes ? &solid->data.silhouettes : nullptr};
    for (SolidCurveList* list : lists) {
        if (list == nullptr) continue;
        for (long i = 0; i < list->Count(); ++i) {
            EntData* curve = list->At(i);
            ENTITY* edge = curve != nullptr ? GEI_GetCurveEntity(curve) : nullptr;
            if (edge == nullptr) continue;
            GEI_SetACISColor(solid->Color(), edge);
            gathering.out.push_back(edge);
        }
    }
}

void addBody(EntData* entity, IgesGathering& gathering)
{
    ENTITY* body = GEI_GetEntity(entity);
    if (body == nullptr) return;
    GEI_SetACISColor(entity, body);
    gathering.out.push_back(body);
}

}  // namespace

namespace {

constexpr unsigned char kHistoryContainer = 53, kSketchSolid = 237;

bool live(const EntData* e) { return e != nullptr && e->m_flags.deleted == 0; }

// A solid a later feature of its chain was built on. The copies that
// drawing views keep of it and the history's copy are no features.
bool hasLaterFeature(const EntData* solid)
{
    EntData* child = nullptr;
    for (long n = 1; LINK_GetFeatureChild(solid, n, &child, 1) != 0; ++n)
        if (live(child) && child != solid && child->m_flags.IsType(ENT_SOLID) && child->m_flags.owningViewId == 0 &&
            child->m_flags.subType != kHistoryContainer)
            return true;
    return false;
}

// A curve a solid or a surface was made from.
bool isProfile(const EntData* curve)
{
    for (const SmartStruct* l = curve->Links(); l != nullptr; l = l->next) {
        const EntData* partner = l->partner;
        if (l->direction == LINK_DIR_PARENT || !live(partner)) continue;
        if (partner->m_flags.IsType(ENT_SOLID) || partner->m_flags.IsType(ENT_FREEFORM_SURFACE)) return true;
    }
    return false;
}

// What lies on a layer of a drawing sheet (the sheet's border and title
// block, the dimensions and notes drawn on it) is the sheet's, not the
// model's: the sheet's layers, and every layer under them, carry its mark.
bool onDrawingSheet(const EntData* e)
{
    if (layerlist == nullptr) return false;
    const LayerItem* layer = layerlist->GetLayerItem(e->LayerId());
    return layer != nullptr && layer->Sheet() != 0;
}

}  // namespace

bool EXCH_WritesInModel(EntData* entity, bool withCurves)
{
    if (entity == nullptr) return false;
    const FlagData& f = entity->m_flags;
    if (f.owningViewId != 0 || f.ChkBitFlag(FLAG_DrawingViewCurve, 1) != 0) return false;
    if (onDrawingSheet(entity)) return false;
    // Dimensions and hatches are the drawing's notes on the model, not its
    // shape: their pieces go out only with the curves.
    if (f.IsType(ENT_DIMENSION) || f.IsType(ENT_HATCH)) return withCurves;
    if (f.IsType(ENT_SOLID)) {
        if (f.subType == kHistoryContainer) return false;
        if (f.subType == kSketchSolid) return withCurves;
        return !hasLaterFeature(entity);
    }
    if (static_cast<int>(entity->ClassType()) == 1 || f.IsType(ENT_POINT)) {
        if (f.IsType(ENT_LINE) && f.subType == LINE_SUBKIND_CONSTRUCTION) return withCurves;
        if (isProfile(entity)) return withCurves;
    }
    return true;
}

void EXCH_ForEachWritten(short mode, bool withCurves, const std::function<void(EntData*)>& take)
{
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || !e->CheckFlags()) continue;
        if (mode == 3 && e->m_flags.selected == 0) continue;
        if (EXCH_WritesInModel(e, withCurves)) take(e);
    }
}

bool EXCH_BodiesAllHidden(short mode)
{
    if (mode == 3 || thelist == nullptr) return false;
    bool hidden = false;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || e->m_flags.deleted != 0 || e->m_flags.ownerKind != 0) continue;
        if (!e->m_flags.IsType(ENT_SOLID) && !e->m_flags.IsType(ENT_FREEFORM_SURFACE)) continue;
        if (!EXCH_WritesInModel(e, false)) continue;
        if (e->CheckFlags()) return false;
        hidden = true;
    }
    return hidden;
}

short EXCH_NoteHiddenBodies(short mode, unsigned title)
{
    if (!EXCH_BodiesAllHidden(mode)) return 0;
    filecmd::note(ISTR_Text(kBodiesHiddenText), ISTR_Text(title));
    return 1;
}

std::string EXCH_ExportName(EntData* entity)
{
    if (entity == nullptr) return std::string();
    char name[256] = {};
    const char* given = entity->GetPartName(name, sizeof name);
    return given != nullptr ? std::string(given) : std::string();
}

void EXCH_GatherNamed(EntData* entity, IgesGathering& gathering, void (*add)(EntData*, IgesGathering&))
{
    if (entity == nullptr || add == nullptr) return;
    gathering.names.resize(gathering.out.size());
    add(entity, gathering);
    if (gathering.out.size() > gathering.names.size()) gathering.names.resize(gathering.out.size(), EXCH_ExportName(entity));
}

void IGES_AddEnt(EntData* entity, IgesGathering& gathering, short silhouettes, short flavour)
{
    if (entity == nullptr) return;
    switch (static_cast<int>(entity->ClassType())) {
    case 1: IGES_AddCurve(entity, gathering); return;
    case ENT_SOLID:
        if (auto* solid = dynamic_cast<SolidClass*>(entity); solid != nullptr && flavour == 4)
            addSolidCurves(solid, gathering, silhouettes);
        else addBody(entity, gathering);
        return;
    case ENT_FREEFORM_SURFACE:
        if (flavour == 4 && curview != nullptr) addOutlines(entity, gathering, silhouettes);
        else addBody(entity, gathering);
        return;
    case ENT_POLYGON: IGES_AddDisplayList(entity, gathering); return;
    case ENT_POINT: IGES_AddPoint(entity, gathering); return;
    case ENT_GROUP: {
        qozList members;
        GROUP_Expand(entity, &members, 0, nullptr);
        for (long i = 0; i < members.Count(); ++i)
            IGES_AddEnt(LINK_ListEntity(&members, i), gathering, silhouettes, flavour);
        return;
    }
    case ENT_DIMENSION:
    case ENT_HATCH: {
        // The pieces live until the write is done: their edges are listed.
        qozList pieces;
        if (auto* dim = dynamic_cast<DimenClass*>(entity)) dim->Explode(pieces);
        else if (auto* hatch = dynamic_cast<HatchClass*>(entity)) hatch->Explode(&pieces);
        for (long i = 0; i < pieces.Count(); ++i) {
            EntData* piece = LINK_ListEntity(&pieces, i);
            if (piece == nullptr) continue;
            gathering.temporary.push_back(piece);
            if (static_cast<int>(piece->ClassType()) == 1) IGES_AddCurve(piece, gathering);
        }
        return;
    }
    default: return;
    }
}

namespace {

XlateWriteOptions writeOptions(const qozIGSFilterC& filter, const std::string& fileName)
{
    XlateWriteOptions options;
    options.fileName = fileName;
    const int flavour = filter.exportFlavour;
    options.flavour = flavour;
    options.msbo = (flavour == 3 || flavour == 4 || flavour == 6) ? 1 : filter.writeMSBO != 0 ? 1 : 0;
    options.splines = filter.writeTrimmedAsNurbs != 0 ? 1 : 0;
    if (flavour == 3) options.trimCurvePref = 0;
    else if (flavour == 5) options.trimCurvePref = 1;
    else if (filter.curveSpace != 0) options.trimCurvePref = 1;
    options.unit = IGES_UnitText(filter.units);
    if (prefs != nullptr) {
        options.author = prefs->userName;
        options.company = prefs->userCompany;
    }
    char title[256] = {};
    const char* app = rtiMgr.Top().AppTitle(title, sizeof title);
    if (app != nullptr) options.application = app;
    options.progress = ProgressCallBack;
    return options;
}

}  // namespace

short IGES_Write(const FileNameSpec& spec, short mode, qozIGSFilterC* filter)
{
    std::unique_ptr<qozIGSFilterC> made = defaultFilter(filter);
    const std::string path = spec.FullName();
    const std::string log = FILE_BuildUserTempFile("IGSWrite.LOG");
    IgesGathering gathering;
    // The wireframe flavour writes solids as their edges, and the curves
    // they were made from with them; a selection is written as it was
    // picked.
    EXCH_ForEachWritten(mode, mode == 3 || filter->exportFlavour == 4, [&gathering, filter](EntData* e) {
        IGES_AddEnt(e, gathering, filter->writeSilhouettes, static_cast<short>(filter->exportFlavour));
    });
    EXCH_ShowProgress(kWritingText, 10, 0);
    igesrw_flag = 0;
    iges_unit = filter->units;
    IGES_FileUnitName() = IGES_UnitText(filter->units);
    const outcome result = api_xiges_write(gathering.out, path.c_str(), log.c_str(),
                                           writeOptions(*filter, EXCH_ExportFileName(spec)));
    PROMPT_ClearStatus(kStatusDialog);
    if (!result.ok()) {
        if (result.err != KERR_XLATE_NOTHING && result.err != KERR_XLATE_LOG) ReportError(result, nullptr, nullptr);
        else if (result.err == KERR_XLATE_NOTHING) EXCH_NoteHiddenBodies(mode, kExportTitle);
        return 0;
    }
    // What showed was written, but not the part: say so rather than let
    // the file pass for the model.
    EXCH_NoteHiddenBodies(mode, kExportTitle);
    return 1;
}
