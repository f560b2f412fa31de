// The helpers all DXF converters share: pens, colours and line types from
// the drawing entity, layer pens, exploding into groups, bodies read back
// from modeller text, and the text codes.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "annotation/text.h"
#include "base/encodings.h"
#include "base/file_system.h"
#include "base/file_name_spec.h"
#include "base/msglog.h"
#include "display/view.h"
#include "dxf/code_pages.h"
#include "dxf/explode.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/line_patterns.h"
#include "exchange/dxf_dumpers.h"
#include "exchange/entity_creation.h"
#include "exchange/entity_queries.h"
#include "kernel/kernel.h"

namespace {

constexpr double kDefaultWidth = -0.01;
constexpr double kMillimetresPerInch = 25.4;
constexpr unsigned char kDegreeSign = 0xA1;
constexpr unsigned char kPlusMinusSign = 0xB1;
constexpr unsigned char kDiameterSign = 0xAF;
constexpr int kUnderlineBit = 4;

void logError(const char* text) { MSGLOG_AddErrorMsg(text, kDxfConvertModule, 0); }

RGB8 rgbOf(const dxf::Color& c)
{
    const dxf::Rgb rgb = c.toRgb();
    return RGB8{rgb.r, rgb.g, rgb.b};
}

// The pattern of a drawing line type's name: exact, as the table reader
// makes the drawing's own line types under their names; 0, the solid line,
// for "Continuous" and for a name the table lacks.
unsigned char patternOf(const std::string& name, bool* known)
{
    // The table keeps the first 19 characters of a name.
    const std::string stored = name.substr(0, LFM_TextSize - 1);
    const short id = LFM_FindFontIdExact(stored.c_str());
    *known = id >= 0 || strcasecmp(name.c_str(), "Continuous") == 0;
    return id >= 0 ? static_cast<unsigned char>(id) : 0;
}

// The entity whose "by block" properties an entity of the current block
// takes: the block's first reference; null in model space or for a block
// nothing references.
const dxf::Entity* blockOwner(DxfImportContext& context)
{
    return context.currentBlock ? context.firstReference(context.currentBlock) : nullptr;
}

}  // namespace

// ---- The context

DxfImportContext::DxfImportContext(const dxf::Database& database, EntListClass* newEntities)
    : db(database), list(newEntities)
{
    if (curview != nullptr)
        viewSize = std::max(curview->data.viewMax.x - curview->data.viewMin.x, curview->data.viewMax.y - curview->data.viewMin.y);
}

void DxfImportContext::add(EntData* entity)
{
    if (entity == nullptr) return;
    if (staged != nullptr) staged->push_back(entity);
    else if (list != nullptr) list->Insert(entity);
}

const kxLineFont& DxfImportContext::layerPen(dxf::LayerId layer)
{
    const dxf::Layer* record = db.layers.get(layer);
    const std::size_t slot = record != nullptr ? layer.value : 0;
    // The table may grow while the drawing is converted.
    if (slot >= pens_.size()) {
        pens_.resize(db.layers.size() + 1);
        pensMade_.resize(db.layers.size() + 1, 0);
    }
    if (!pensMade_[slot]) {
        if (record != nullptr) GetOdLayerLineFont(db, *record, pens_[slot]);
        pensMade_[slot] = 1;
    }
    return pens_[slot];
}

void DxfImportContext::findReferences()
{
    if (referencesMade_) return;
    referencesMade_ = true;
    auto scan = [this](const dxf::BlockRecord& owner) {
        for (dxf::EntityId id : owner.entities) {
            const dxf::Entity* e = db.entity(id);
            if (e == nullptr || !dxf::kindIsA(e->kind, dxf::Kind::BlockReference)) continue;
            const dxf::BlockId target = db.blocks.find(e->blockName());
            if (!target) continue;
            references_.emplace(target.value, e);
            if (e->kind != dxf::Kind::Table) inserted_.insert(target.value);
        }
    };
    if (const dxf::BlockRecord* model = db.blocks.get(db.modelSpaceId())) scan(*model);
    for (const dxf::BlockRecord& b : db.blocks)
        if (!b.isModelSpace()) scan(b);
}

const dxf::Entity* DxfImportContext::firstReference(dxf::BlockId block)
{
    findReferences();
    auto found = references_.find(block.value);
    return found == references_.end() ? nullptr : found->second;
}

bool DxfImportContext::isInserted(dxf::BlockId block)
{
    findReferences();
    return inserted_.count(block.value) != 0;
}

// ---- Pens

double ConvertLineWeight(int weight)
{
    if (weight == dxf::kLineWeightByLayer || weight == dxf::kLineWeightByBlock) {
        logError("Incorrect line weight value");
        return 0.0;
    }
    if (weight == dxf::kLineWeightDefault) return kDefaultWidth;
    if (weight < 0) {
        logError("Incorrect line weight value");
        return 0.0;
    }
    return -(weight / 100.0 / kMillimetresPerInch);
}

double _GetQozLineWeight(DxfImportContext& context, const dxf::Entity& source)
{
    switch (source.lineWeight) {
    case dxf::kLineWeightByLayer:
        return context.layerPen(source.layer).GetWidth();
    case dxf::kLineWeightByBlock: {
        const dxf::Entity* owner = blockOwner(context);
        if (owner == nullptr || owner->lineWeight == dxf::kLineWeightByBlock) return kDefaultWidth;
        if (owner->lineWeight == dxf::kLineWeightByLayer) return context.layerPen(owner->layer).GetWidth();
        return ConvertLineWeight(owner->lineWeight);
    }
    default:
        return ConvertLineWeight(source.lineWeight);
    }
}

bool GetOdLayerLineFont(const dxf::Database& db, const dxf::Layer& layer, kxLineFont& pen)
{
    // A layer's weight is never "by layer"; the default stands for those too.
    const int weight = layer.lineWeight < 0 ? dxf::kLineWeightDefault : layer.lineWeight;
    pen.SetWidth(float(ConvertLineWeight(weight)));
    const dxf::Linetype* type = db.linetypes.get(layer.linetype);
    bool known = true;
    const unsigned char pattern = type != nullptr ? patternOf(type->name, &known) : 0;
    if (!known) logError("Cannot find font");
    pen.SetLineStyle(pattern);
    pen.SetRGB(rgbOf(layer.color()));
    return true;
}

void dumpEntityData(DxfImportContext& context, const dxf::Entity& source, EntData* entity)
{
    if (entity == nullptr) return;
    // Colour: the layer's, the block reference's, or the entity's own.
    RGB8 colour{0, 0, 0};
    if (source.color.isByLayer()) {
        colour = context.layerPen(source.layer).GetRGB();
    } else if (source.color.isByBlock()) {
        if (const dxf::Entity* owner = blockOwner(context)) {
            if (owner->color.isByLayer()) colour = context.layerPen(owner->layer).GetRGB();
            else if (!owner->color.isByBlock()) colour = rgbOf(owner->color);
        }
    } else {
        colour = rgbOf(source.color);
    }
    kx_colorEntity(entity, colour);
    entity->m_flags.pen.SetWidth(float(_GetQozLineWeight(context, source)));
    // Line type by its name: no line type is "ByLayer". "ByBlock" takes the
    // line type of the block's reference, as the colour does; outside a
    // block, or by block again, the pen keeps its solid line.
    const dxf::Linetype* type = context.db.linetypes.get(source.linetype);
    const char* name = type != nullptr ? type->name.c_str() : "ByLayer";
    dxf::LayerId layer = source.layer;
    if (strcasecmp(name, "ByBlock") == 0) {
        const dxf::Entity* owner = blockOwner(context);
        type = owner != nullptr ? context.db.linetypes.get(owner->linetype) : nullptr;
        name = owner == nullptr ? "ByBlock" : (type != nullptr ? type->name.c_str() : "ByLayer");
        if (owner != nullptr) layer = owner->layer;
    }
    if (strcasecmp(name, "ByLayer") == 0) {
        entity->m_flags.pen.SetLineStyle(context.layerPen(layer).GetLineStyle());
    } else if (strcasecmp(name, "ByBlock") == 0) {
        // Nothing to inherit: the pen's own line stays.
    } else if (strcasecmp(name, "ByDefault") == 0) {
        logError("Entity line type ByDefault is not processed");
    } else {
        bool known = true;
        entity->m_flags.pen.SetLineStyle(patternOf(type->name, &known));
        if (!known) logError("Cannot find such line type");
    }
    kx_ltscaleEntity(entity, float(source.linetypeScale));
}

void dumpCurveData(DxfImportContext& context, const dxf::Entity& source, EntData* entity)
{
    dumpEntityData(context, source, entity);
}

// ---- Composite entities

GroupClass* _ExplodeToGroup(DxfImportContext& context, const dxf::Entity& source)
{
    std::vector<dxf::Entity> pieces;
    std::string warning;
    const dxf::Result exploded = dxf::explodeGeometry(context.db, source, &pieces, &warning);
    if (!exploded.ok()) {
        logError("Cannot explode object");
        return nullptr;
    }
    if (!warning.empty()) context.importLog.push_back(warning);
    if (pieces.empty()) return nullptr;
    GroupClass* group = nullptr;
    if (kx_Group(nullptr, &group) != 0) logError("Cannot create a group object");
    long members = 0;
    for (const dxf::Entity& piece : pieces) {
        const EntityDumper* dumper = DXF_DumperFor(piece.kind);
        if (dumper == nullptr) continue;
        DumpResult made = dumper->dump(context, piece);
        if (made.entity == nullptr) continue;
        if (group != nullptr && kx_GroupAdd(made.entity, group) != 0) logError("Error in adding an element in group");
        if (context.list != nullptr) context.add(made.entity);
        else if (group == nullptr) delete made.entity;
        ++members;
    }
    if (group != nullptr && members == 0) {
        delete group;
        return nullptr;
    }
    return group;
}

// ---- Bodies

bool _ReadSatEntity(const char* path, EntData*& out)
{
    if (path == nullptr || std::strlen(path) > 255) return false;
    FileNameSpec file{std::string(path)};
    EntData* solid = nullptr;
    EntData* surface = nullptr;
    EntData* curve = nullptr;
    GEI_ReadEntFromSAT(&file, &solid, &surface, &curve);
    EntData* made = solid != nullptr ? solid : surface != nullptr ? surface : curve;
    // Only one of them is handed on; any other is not the body's.
    if (surface != nullptr && surface != made) delete surface;
    if (curve != nullptr && curve != made) delete curve;
    if (made == nullptr) {
        logError("Unknown entity");
        return false;
    }
    out = made;
    return true;
}

// ---- Text codes

namespace {

// The program's character of byte `code` of the code page ("?" for none).
char codePageCharacter(int code, const std::string& codePage)
{
    if (code <= 0 || code > 255) return '?';
    if (code < 0x80) return static_cast<char>(code);
    dxf::StringDecoder decoder(codePage.empty() ? "ANSI_1252" : codePage, false);
    const std::string utf8 = decoder.decode(std::string(1, static_cast<char>(code)));
    const std::string mac = UTF8ToSystem(utf8);
    return mac.size() == 1 ? mac[0] : '?';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The percent codes, left to right.
void percentCodes(std::string& text, const std::string& codePage, int* style)
{
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size();) {
        if (text[k] != '%' || k + 2 >= text.size() || text[k + 1] != '%') {
            out.push_back(text[k++]);
            continue;
        }
        const char c = text[k + 2];
        switch (c) {
        case '%': out.push_back('%'); k += 3; continue;
        case 'd': case 'D': out.push_back(static_cast<char>(kDegreeSign)); k += 3; continue;
        case 'p': case 'P': out.push_back(static_cast<char>(kPlusMinusSign)); k += 3; continue;
        case 'c': case 'C': out.push_back(static_cast<char>(kDiameterSign)); k += 3; continue;
        case 'u': case 'U': *style |= kUnderlineBit; k += 3; continue;
        case 'o': case 'O': k += 3; continue;  // overline: no such style here
        default: break;
        }
        if (k + 4 < text.size() && isDigit(c) && isDigit(text[k + 3]) && isDigit(text[k + 4])) {
            const int code = (c - '0') * 100 + (text[k + 3] - '0') * 10 + (text[k + 4] - '0');
            out.push_back(codePageCharacter(code, codePage));
            k += 5;
            continue;
        }
        out.push_back(text[k++]);
    }
    text.swap(out);
}

// The multiline text's format codes and its braces, left to right.
void formatCodes(std::string& text, int* style)
{
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size();) {
        const char c = text[k];
        if (c == '{' || c == '}') {
            ++k;
            continue;
        }
        if (c != '\\' || k + 1 >= text.size()) {
            out.push_back(c);
            ++k;
            continue;
        }
        const char code = text[k + 1];
        switch (code) {
        case 'L': *style |= kUnderlineBit; k += 2; continue;
        case 'l': k += 2; continue;
        case 'O': case 'o': case 'K': case 'k': k += 2; continue;
        case '{': case '}': case '\\': out.push_back(code); k += 2; continue;
        case '~': out.push_back(' '); k += 2; continue;
        case 'P': out.append("\\P"); k += 2; continue;  // the text's own line break
        case 'C': case 'c': case 'H': case 'F': case 'f': case 'T': case 'Q': case 'W': case 'A': case 'p': {
            // The argument runs to its ";" (to the end when there is none).
            const size_t semicolon = text.find(';', k + 2);
            k = semicolon == std::string::npos ? text.size() : semicolon + 1;
            continue;
        }
        case 'S': {
            // A stacked fraction: its two parts with a slash between.
            const size_t semicolon = text.find(';', k + 2);
            const size_t stop = semicolon == std::string::npos ? text.size() : semicolon;
            for (size_t j = k + 2; j < stop; ++j)
                out.push_back(text[j] == '^' || text[j] == '#' ? '/' : text[j]);
            k = semicolon == std::string::npos ? text.size() : semicolon + 1;
            continue;
        }
        default:
            out.push_back(c);
            ++k;
            continue;
        }
    }
    text.swap(out);
}

}  // namespace

int _dxfread_ParseText(std::string& text, const std::string& codePage)
{
    int style = 0;
    percentCodes(text, codePage, &style);
    formatCodes(text, &style);
    return style;
}

std::string DXF_ProgramText(const std::string& utf8, const std::string& codePage, int* style)
{
    // The codes are ASCII, so they read the same once the string is in the
    // program's character set, and the bytes they make stay as made.
    std::string text = UTF8ToSystem(utf8);
    const int bits = _dxfread_ParseText(text, codePage);
    if (style != nullptr) *style = bits;
    return text;
}

void DXF_SetWholeText(TextClass* text, const std::string& s)
{
    text->SetText(s.c_str());
    // Past the line buffer the whole string is kept as the long text.
    if (s.size() >= size_t(TEXT_LineRoom)) text->SetStrPtr(s.c_str());
}

void dumpTextData(DxfImportContext& context, const dxf::Entity& source, TextClass* text)
{
    if (text == nullptr) return;
    int style = 0;
    const std::string s = DXF_ProgramText(source.textString(), context.db.codePage(), &style);
    kx_styleText(static_cast<unsigned char>(style), text);
    DXF_SetWholeText(text, s);
    kx_heightText(source.height(), text);
    kx_angleText(source.rotation() * 180.0 / M_PI, text);
    text->m_flags.subType = 2;
    dumpEntityData(context, source, text);
    text->Regen();
}
