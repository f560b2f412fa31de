// The Claris CAD import: records converted into the document's entities.
#include "exchange/claris_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "annotation/text.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "document/file_commands.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "exchange/entity_creation.h"
#include "kernel/kernel.h"

using namespace ClarisCad;

namespace {

// Turns the parsed records of a drawing into document entities and hands them to the active entity
// list in one batch. ClarisCadReader::Read drives the work: the file is read, then parsed, a layer
// is made per layer index, and ConvertList passes the records to ConvertEntity, which picks a
// converter by kind and then sets layer, colour and pen width. Rectangles, rounded rectangles,
// polygons and freehand curves are first broken into temporary groups of lines and arcs, so they
// all end in ConvertToGroup. ClarisRead is a separate path that brings in lines without these
// attributes.
constexpr const char* kReaderModule = "files/ClarisCad/ClarisCadReader";
// "Document not read", "The document is damaged or incomplete and was not
// read. Nothing was changed."
constexpr unsigned kDamagedTitle = 3765;
constexpr unsigned kDamagedText = 3766;
constexpr const char* kConverterModule = "files/ClarisCad/ClarisToQozConverter";
constexpr double kDegreesToRadians = 0.017453292519943295;
// Radii closer than this make a circle.
constexpr double kRoundness = 0.0001;

struct ColourRow {
    int index;
    RGB8 colour;
};
constexpr ColourRow kColours[] = {
    {3, {255, 0, 0}}, {4, {0, 255, 0}},   {5, {0, 0, 255}},
    {6, {255, 255, 0}}, {7, {0, 255, 255}}, {8, {255, 0, 255}},
};

struct JustRow {
    int code;
    short just;
};
// Record code first, document value second: 0 gives 0, 1 gives 1 and -1 gives 2. Code 2 shares the
// value 0 with code 0 but counts as known, so it is not logged.
constexpr JustRow kJustifications[] = {{0, 0}, {1, 1}, {-1, 2}, {2, 0}};

// The decimal layer number is the layer's name in the document. Read creates the layers under it
// and CopyAttributes looks them up by it, so both must use the same form.
std::string layerName(int number) { return std::to_string(number); }

void logError(const char* text, const char* module) { MSGLOG_AddErrorMsg(text, module, -1); }

// The members of a temporary group: copies of the record's sides and arcs.
void addCopy(EntGroup& group, const EntBase& member)
{
    // The group deletes its members, so it is given copies and the sides and arcs inside the
    // record stay with the record. A member of another kind is left out.
    if (member.kind == kEntLine)
        group.members.Own(std::make_unique<EntLine>(static_cast<const EntLine&>(member)));
    else if (member.kind == kEntArc)
        group.members.Own(std::make_unique<EntArc>(static_cast<const EntArc&>(member)));
}


}  // namespace

RGB8 ClarisToQozConverter::Colour(int index)
{
    for (const ColourRow& row : kColours)
        if (row.index == index) return row.colour;
    return RGB8{0, 0, 0};
}

bool ClarisToQozConverter::Justification(int code, short* just)
{
    for (const JustRow& row : kJustifications)
        if (row.code == code) {
            *just = row.just;
            return true;
        }
    *just = 0;
    return false;
}

void ClarisToQozConverter::ArcRadians(const EntArc& record, double* start, double* end)
{
    *start = record.startAngle * kDegreesToRadians;
    *end = record.endAngle * kDegreesToRadians;
}

// Adds to what the list already holds; the answer tells whether this call added an index. Three
// layers give 2, 1, 0. The parser numbers the file's layers downwards too, so Read creates them in
// file order.
int ClarisToQozConverter::ConvertLayerList(const DBaseRec& document, std::vector<int>* indexes)
{
    const size_t before = indexes->size();
    for (int i = document.LayerCount() - 1; i >= 0; --i) indexes->push_back(i);
    return indexes->size() > before ? 1 : 0;
}

// Converting a group pushes its members onto `entities` while ConvertEntity runs, so the group
// itself lands behind them. A record that gives no entity leaves no gap in the list.
void ClarisToQozConverter::ConvertList(const OwningList& records, EntityList& entities)
{
    for (int i = records.Qty() - 1; i >= 0; --i)
        if (EntData* entity = ConvertEntity(records.At(i), entities)) entities.push_back(entity);
}

// The kind alone decides the cast, so it has to match the record's real type. Unknown kinds and
// standard exceptions are logged and answered with null, and the import goes on with the next
// record.
EntData* ClarisToQozConverter::ConvertEntity(const EntBase* record, EntityList& entities)
{
    if (record == nullptr) return nullptr;
    EntData* entity = nullptr;
    try {
        switch (record->kind) {
        case kEntLine: entity = ConvertToLine(static_cast<const EntLine&>(*record), entities); break;
        case kEntRect: entity = ConvertToRect(static_cast<const EntRect&>(*record), entities); break;
        case kEntText: entity = ConvertToText(static_cast<const EntText&>(*record), entities); break;
        case kEntGroup: entity = ConvertToGroup(static_cast<const EntGroup&>(*record), entities); break;
        case kEntOval: entity = ConvertToOval(static_cast<const EntOval&>(*record), entities); break;
        case kEntPoint: entity = ConvertToPoint(static_cast<const EntPoint&>(*record), entities); break;
        case kEntArc: entity = ConvertToArc(static_cast<const EntArc&>(*record), entities); break;
        case kEntPoly: entity = ConvertToPoly(static_cast<const EntPoly&>(*record), entities); break;
        case kEntFree: entity = ConvertToFree(static_cast<const EntFree&>(*record), entities); break;
        case kEntRoundRect: entity = ConvertToRoundGroup(static_cast<const EntRoundRect&>(*record), entities); break;
        default: logError("Unknown entity type found", kConverterModule); return nullptr;
        }
    } catch (const std::exception&) {
        logError("Unknown exception during entity converting", kConverterModule);
        return nullptr;
    }
    if (entity != nullptr) CopyAttributes(*record, entity);
    return entity;
}

void ClarisToQozConverter::CopyAttributes(const EntBase& record, EntData* entity)
{
    // Layers are found by name once per layer number.
    const size_t number = size_t(std::max<int>(0, record.layer));
    if (number < m_layers.size() && m_layers[number] != LAYER_None) {
        entity->SetLayerId(m_layers[number]);
    } else {
        const std::string name = layerName(record.layer);
        kx_layerEntity(entity, name.c_str(), 1);
        const uint16_t id = layerlist != nullptr ? layerlist->FindByNameUser(name.c_str(), 1, LAYER_None) : LAYER_None;
        // The id is cached only when the lookup by name and the entity agree on it. Otherwise the
        // next record of this layer goes by name again.
        if (id != LAYER_None && id == entity->LayerId()) {
            if (m_layers.size() <= number) m_layers.resize(number + 1, LAYER_None);
            m_layers[number] = id;
        }
    }
    // A group gets no colour of its own: the temporary groups are filled by EntBase::Copy, which
    // leaves the colour index out, while their members carry theirs.
    if (record.kind != kEntGroup) kx_colorEntity(entity, Colour(record.colourIndex));
    entity->m_flags.pen.SetWidth(record.penWidth);
}

EntData* ClarisToQozConverter::ConvertToLine(const EntLine& record, EntityList&)
{
    LineClass* line = nullptr;
    if (kx_Line(record.start, record.end, &line) != 0 || line == nullptr) return nullptr;
    if (record.arrowStart) line->m_flags.pen.ShowArrowStart(1);
    if (record.arrowEnd) line->m_flags.pen.ShowArrowEnd(1);
    return line;
}

EntData* ClarisToQozConverter::ConvertToPoint(const EntPoint& record, EntityList&)
{
    PointClass* point = nullptr;
    if (kx_Point(record.position, &point) != 0) return nullptr;
    return point;
}

EntData* ClarisToQozConverter::ConvertToOval(const EntOval& record, EntityList&)
{
    // The negated comparison also refuses a NaN radius, along with zero and negative ones. The
    // reader takes the pen width off an oval's radii, so a small oval under a wide pen can arrive
    // with nothing left.
    if (!(record.radiusH > 0) || !(record.radiusV > 0)) return nullptr;
    if (std::fabs(record.radiusH - record.radiusV) < kRoundness) {
        CircleClass* circle = nullptr;
        if (kx_Circle(record.centre, record.radiusH, &circle) != 0) return nullptr;
        return circle;
    }
    auto ellipse = std::make_unique<EllipseClass>(record.centre, Pt3D(1, 0, 0), Pt3D(0, 0, 1), record.radiusH,
                                                  record.radiusV / record.radiusH, 0.0, 360.0, 0);
    return ellipse.release();
}

EntData* ClarisToQozConverter::ConvertToArc(const EntArc& record, EntityList&)
{
    if (!(record.radiusH > 0) || !(record.radiusV > 0)) return nullptr;
    double centre[3] = {record.centre.x, record.centre.y, record.centre.z};
    double normal[3] = {0, 0, 1};
    double start = 0, end = 0;
    ArcRadians(record, &start, &end);
    EntData* entity = nullptr;
    if (std::fabs(record.radiusH - record.radiusV) < kRoundness) {
        // The corner arcs of rounded rectangles come this way: the reader gives them a centre, a
        // start and an end point but computes no angles.
        if (record.startAngle == 0 && record.endAngle == 0) {
            // No angles: the arc runs clockwise from its start point to its
            // end point about the centre.
            CircleClass* arc = nullptr;
            if (kx_Arc(9, Pt3D(), record.centre, record.start, record.end, Pt3D(0, 0, -1), &arc) != 0) return nullptr;
            return arc;
        }
        if (GEI_AddArc(&entity, centre, normal, record.radiusH, start, end) == 0) return nullptr;
        return entity;
    }
    // The kernel's ratio is the minor over the major radius: a taller arc
    // takes its major axis along y, its angles then counted from there.
    double major[3] = {record.radiusH, 0, 0};
    double ratio = record.radiusV / record.radiusH;
    // With radii 1 across and 2 up and angles from 90 to 180 degrees, the ratio 2 exceeds 1. The
    // major axis becomes (0, 2, 0), the ratio 1/2 and the angles 0 to 90 degrees, counted from +y.
    if (ratio > 1) {
        major[0] = 0;
        major[1] = record.radiusV;
        ratio = 1 / ratio;
        start -= M_PI / 2;
        end -= M_PI / 2;
    }
    if (GEI_AddEllipse(&entity, centre, normal, major, ratio, start, end) == 0) return nullptr;
    return entity;
}

EntData* ClarisToQozConverter::ConvertToText(const EntText& record, EntityList&)
{
    TextClass* text = nullptr;
    if (kx_Text(Pt3D(record.left, record.bottom, 0), &text) != 0 || text == nullptr) return nullptr;
    short just = 0;
    // An unknown code is only logged. Justification has set `just` to 0 by then, so the text is
    // still made.
    if (!Justification(record.Just(), &just)) logError("Unknown justification found", kConverterModule);
    text->SetJust(just);
    kx_heightText(double(record.size) / 72.0, text);
    // The text buffer keeps the first 255 characters.
    char cut[256] = {};
    // strncpy writes no terminator when the text reaches the limit. The zeroed buffer and a limit
    // one short of its size keep the last byte zero.
    std::strncpy(cut, record.text.c_str(), sizeof cut - 1);
    text->SetText(cut);
    kx_angleText(record.angle, text);
    text->m_flags.SetSubType(2);
    text->Regen();
    return text;
}

EntData* ClarisToQozConverter::ConvertToGroup(const EntGroup& record, EntityList& entities)
{
    GroupClass* group = nullptr;
    if (kx_Group(nullptr, &group) != 0 || group == nullptr) {
        logError("Cannot create group", kConverterModule);
        return nullptr;
    }
    // Members join the same list as the top-level entities, while the group goes back to the
    // caller to be added. The list's length is kept so that the test below can tell whether a
    // member was made.
    const size_t first = entities.size();
    for (int i = 0; i < record.members.Qty(); ++i) {
        EntData* member = ConvertEntity(record.members.At(i), entities);
        if (member == nullptr) continue;
        kx_GroupAdd(member, group);
        entities.push_back(member);
    }
    // A group of nothing would be an empty entity in the drawing.
    if (entities.size() == first) {
        delete group;
        return nullptr;
    }
    return group;
}

EntData* ClarisToQozConverter::ConvertToRect(const EntRect& record, EntityList& entities)
{
    // Copy brings the layer, pen width and similar attributes, while the sides bring their own
    // colour. The temporary group and its copies are gone after this call; the entities made from
    // them remain.
    EntGroup group;
    group.Copy(&record);
    for (const EntLine& side : record.sides) addCopy(group, side);
    return ConvertToGroup(group, entities);
}

EntData* ClarisToQozConverter::ConvertToRoundGroup(const EntRoundRect& record, EntityList& entities)
{
    EntGroup group;
    group.Copy(&record);
    for (const EntLine& side : record.sides) addCopy(group, side);
    // A rotated one's corners are not in the file: its sides stand alone.
    if (record.hasArcs)
        for (const EntArc& arc : record.arcs) addCopy(group, arc);
    return ConvertToGroup(group, entities);
}

namespace {

template <class Poly>
void edgesOf(const Poly& record, EntGroup& group)
{
    group.Copy(&record);
    // Each pair of neighbouring points gives one edge. A closed polygon needs no special case,
    // because the reader repeats its first point at the end: a closed triangle holds 4 points and
    // gives 3 edges.
    for (int i = 0; i + 1 < record.points.Qty(); ++i) {
        auto edge = std::make_unique<EntLine>();
        edge->Copy(&record);
        edge->colourIndex = record.colourIndex;
        const Pt3D a = static_cast<const EntPoint*>(record.points.At(i))->position;
        const Pt3D b = static_cast<const EntPoint*>(record.points.At(i + 1))->position;
        edge->start = Pt3D(a.x, a.y, 0);
        edge->end = Pt3D(b.x, b.y, 0);
        group.members.Own(std::move(edge));
    }
}

}  // namespace

EntData* ClarisToQozConverter::ConvertToPoly(const EntPoly& record, EntityList& entities)
{
    if (record.points.Qty() < 2) return nullptr;
    EntGroup group;
    edgesOf(record, group);
    return ConvertToGroup(group, entities);
}

EntData* ClarisToQozConverter::ConvertToFree(const EntFree& record, EntityList& entities)
{
    if (record.points.Qty() < 2) return nullptr;
    EntGroup group;
    edgesOf(record, group);
    return ConvertToGroup(group, entities);
}

short ClarisCadReader::Read(const char* path, qozFileFilterC*)
{
    ClarisCADFile file(path);
    // A file that cannot be read or parsed is refused on screen, as the
    // other drawing readers refuse theirs, and in the log.
    if (file.Read() == 0) {
        logError("Claris CAD file reading failed", kReaderModule);
        filecmd::note(ISTR_Text(kDamagedText), ISTR_Text(kDamagedTitle));
        return 0;
    }
    if (file.Parse() == 0) {
        logError("Claris CAD file parsing failed", kReaderModule);
        filecmd::note(ISTR_Text(kDamagedText), ISTR_Text(kDamagedTitle));
        return 0;
    }
    if (thelist == nullptr) return 0;
    ClarisToQozConverter converter;
    std::vector<int> layers;
    // The layers are made before the first record is converted, since CopyAttributes finds them by
    // name. One that cannot be created is logged and the import goes on.
    converter.ConvertLayerList(file.Document(), &layers);
    for (int index : layers)
        if (kx_layerCreate(layerName(index).c_str(), 1, 0, 255) != 0)
            logError("Cannot create Claris CAD layer", kReaderModule);
    ClarisToQozConverter::EntityList entities;
    converter.ConvertList(file.Records(), entities);
    // Handed over in one batch: the list fills its indexes in their tables'
    // order instead of at a random place for each entity, which for a long
    // drawing misses the caches at every one.
    thelist->Append(entities);
    return 1;
}

// Makes line entities from the top-level records, the last first. Lines inside groups, rectangle
// sides and polygon edges are passed over, and layer, colour and arrowheads are not carried over.
// Answers the number of lines made.
int ClarisCADFile::Write()
{
    if (thelist == nullptr) return 0;
    int made = 0;
    for (int i = m_records.Qty() - 1; i >= 0; --i) {
        const EntBase* record = m_records.At(i);
        if (record->kind != kEntLine) continue;
        const auto* line = static_cast<const EntLine*>(record);
        LineClass* entity = nullptr;
        if (kx_Line(line->start, line->end, &entity) != 0 || entity == nullptr) continue;
        thelist->Insert(entity);
        ++made;
    }
    return made;
}

short ClarisRead(const char* path)
{
    // The number of lines made is not looked at, so a drawing without lines still answers 1.
    // Failures are not reported on screen or logged here.
    ClarisCADFile file(path);
    if (file.Read() == 0 || file.Parse() == 0) return 0;
    file.Write();
    return 1;
}
