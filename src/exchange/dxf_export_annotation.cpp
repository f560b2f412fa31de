// The database filler's converters of texts, dimensions and the entities
// made of others: drawing views, hatches and groups, whose pieces pass back
// through AddEntity (and are scaled there, once).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/text.h"
#include "base/encodings.h"
#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "drawing/auxview.h"
#include "dxf/geometry.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "exchange/dxf_export.h"
#include "exchange/entity_creation.h"
#include "exchange/entity_queries.h"

namespace {

// The program's signs (Mac Roman bytes) that the format writes as codes.
constexpr unsigned char kDegreeSign = 0xA1;
constexpr unsigned char kPlusMinusSign = 0xB1;
constexpr unsigned char kDiameterSign = 0xAF;
// Bit 27 of a drawing view piece's flag word: what ties it to its view.
constexpr uint32_t kViewPieceBit = 1u << 27;
// The text items a dimension holds.
constexpr short kDimensionTextItems = 55;

// The kinds written as the format's own dimensions, with the points each
// needs: horizontal, vertical and aligned, angular, radius, diameter and
// ordinate. Every other kind, or one short of points, is written as what it draws.
constexpr struct {
    unsigned char kind;
    long points;
} kDrawingDimensions[] = {{77, 3}, {78, 3}, {79, 3}, {83, 5}, {92, 3}, {93, 3},
                          {94, 3}, {95, 3}, {96, 3}, {97, 3}};

// The turn of the dimension's value text in the object coordinates of the
// normal, in radians from 0 to a full turn: the direction its baseline
// runs in the dimension's plane, as the format keeps a dimension text's
// rotation.
double valueTextRotation(const DimenClass* dimension, Pt3D normal)
{
    const TextClass* value = dimension->GetTextPtr(DIMEN_ItemValue);
    if (value == nullptr)
        return 0.0;
    const DimenStruct& s = dimension->Settings();
    const double a = value->GetAngle() * M_PI / 180.0;
    const Pt3D along = dxf::vadd(dxf::vmul(dxf::vunit(s.xAxis), std::cos(a)), dxf::vmul(dxf::vunit(s.yAxis), std::sin(a)));
    Pt3D x, y;
    dxf::ocsAxes(dxf::vunit(normal), &x, &y);
    double r = std::atan2(dxf::vdot(along, y), dxf::vdot(along, x));
    if (r < 0.0)
        r += 2.0 * M_PI;
    // A turn that rounds to none is none: the format leaves it out.
    return std::fabs(r) < 1e-12 || std::fabs(r - 2.0 * M_PI) < 1e-12 ? 0.0 : r;
}

// The pieces of a qozList of entity pointers, which the caller now owns.
std::vector<EntData*> piecesOf(const qozList& list)
{
    std::vector<EntData*> pieces;
    for (long i = 0; i < list.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&list, i))
            pieces.push_back(e);
    return pieces;
}

// The whole text: the long text where it holds one (a box text, a text
// past the line buffer), else the line itself. A long text left empty by a
// copy of the text holds nothing of it.
std::string fullText(const TextClass* text)
{
    const char* s = text->GetStrPtr();
    return std::string(s != nullptr && s[0] != 0 ? s : text->GetText());
}

// Where a receiver's multiline text hangs from: the top left corner of the
// text's lines (attachment 1), measured unturned and then turned with the
// text, so that the lines stand where they stood here.
Pt3D topLeftCorner(const TextClass* text, const Pt3D& at, double degrees)
{
    // A measuring text of the same record, made here: copying the text
    // itself would give it an empty long text.
    TextClass unturned;
    std::vector<Pt3D> points;
    for (long i = 0; i < text->GetNumDefPts(); ++i)
        points.push_back(text->GetPts(i));
    unturned.AssignPts(points.data(), long(points.size()));
    unturned.SetFlags(ENTU_CopyFlags(&text->m_flags));
    unturned.CopyData(text);
    kx_angleText(0.0, &unturned);
    unturned.Regen();
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    unturned.GetExtents(0, &lo, &hi);
    if (!(lo.x <= hi.x && lo.y <= hi.y) || !std::isfinite(lo.x) || !std::isfinite(hi.y))
        return at;
    const double dx = lo.x - at.x, dy = hi.y - at.y;
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    return Pt3D(at.x + c * dx - s * dy, at.y + s * dx + c * dy, at.z);
}

// Whether the program's text (converted) holds a line break: its own
// break code, backslash and "P", or a line feed.
bool severalLines(const std::string& text)
{
    return text.find('\n') != std::string::npos || text.find("\\P") != std::string::npos;
}

// A multiline text's contents: the program's line breaks stay paragraph
// codes, while a backslash or a brace that was typed is escaped, so that
// the receiver shows it rather than reading a format code, and the
// underline code of a single text is the multiline text's own, "\L".
// Versions without multiline texts get the lines as texts of their own,
// read as typed.
std::string multilineContents(const std::string& text, bool formatCodes)
{
    if (!formatCodes)
        return text;
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t k = 0;
    if (text.compare(0, 3, "%%u") == 0) {
        out += "\\L";
        k = 3;
    }
    for (; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '\\' && k + 1 < text.size() && text[k + 1] == 'P') {
            out += "\\P";
            ++k;
        } else if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(c);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::string DbFiller::_ParseText(unsigned char style, const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    if (style == 4)
        out += "%%u";
    std::string run; // program bytes not yet turned into UTF-8
    auto flush = [&] {
        if (!run.empty()) {
            out += SystemToUTF8(run);
            run.clear();
        }
    };
    for (std::size_t k = 0; k < text.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        const char* code = c == kDegreeSign ? "%%D" : c == kPlusMinusSign ? "%%P" : c == kDiameterSign ? "%%C" : nullptr;
        if (code != nullptr) {
            flush();
            out += code;
        } else if (c == '%' && k + 1 < text.size() && text[k + 1] == '%') {
            // "%%%" reads back as one "%": what was typed is what is shown.
            flush();
            out += "%%%";
        } else if (c == '\r') {
            flush();
            out.push_back('\n');
        } else {
            run.push_back(static_cast<char>(c));
        }
    }
    flush();
    return out;
}

std::string DbFiller::dimensionText(const std::string& text, bool diameter)
{
    if (text == "#")
        return std::string();
    std::string out = text;
    const std::size_t at = out.find('#');
    if (at != std::string::npos)
        out.replace(at, 1, "<>");
    // The receiver draws its own diameter sign in front of a diameter
    // dimension's value.
    if (diameter && !out.empty() && static_cast<unsigned char>(out[0]) == kDiameterSign) {
        std::size_t k = 1;
        while (k < out.size() && out[k] == ' ')
            ++k;
        out.erase(0, k);
    }
    return _ParseText(0, out);
}

void DbFiller::addText(dxf::BlockId block, EntData* entity)
{
    auto* text = static_cast<TextClass*>(entity);
    Pt3D at;
    if (kx_Text(&at, text) != 0)
        return;
    unsigned char style = 0;
    kx_styleText(&style, text);
    float height = 1.0f;
    if (kx_heightText(&height, text) != 0 || !(height > 0))
        height = 1.0f;
    float angle = 0.0f;
    if (kx_angleText(&angle, text) != 0)
        angle = 0.0f;
    const std::string converted = _ParseText(style, fullText(text));
    const bool box = text->GetKind() == 4;
    if (box || severalLines(converted)) {
        // A text value holds one line: several lines are a multiline text,
        // whose paragraphs the writer separates.
        dxf::Entity m = db_->newEntity(dxf::Kind::MText);
        m.setLocation(scaled(box ? at : topLeftCorner(text, at, angle)));
        m.setContents(multilineContents(converted, version >= dxf::Version::AC1012));
        m.setTextHeight(height * scaleFactor);
        m.setAttachment(1);
        if (box && entity->GetNumDefPts() >= 2)
            m.setWidth(std::fabs(entity->GetPts(0).x - entity->GetPts(1).x) * scaleFactor);
        if (!box && angle != 0.0f)
            m.d[2] = angle * M_PI / 180.0;
        insert(block, entity, std::move(m));
        return;
    }
    dxf::Entity t = db_->newEntity(dxf::Kind::Text);
    t.setPosition(scaled(at));
    t.setTextString(converted);
    t.setHeight(height * scaleFactor);
    t.setRotation(angle * M_PI / 180.0);
    insert(block, entity, std::move(t));
}

void DbFiller::addPieces(dxf::BlockId block, std::vector<EntData*>& pieces)
{
    for (EntData*& piece : pieces) {
        AddEntity(block, piece);
        delete piece;
        piece = nullptr;
    }
    pieces.clear();
}

void DbFiller::addDimension(dxf::BlockId block, EntData* entity)
{
    auto* dimension = static_cast<DimenClass*>(entity);
    const unsigned char kind = dimension->Kind();
    const long n = entity->GetNumDefPts();
    const bool kit = std::any_of(std::begin(kDrawingDimensions), std::end(kDrawingDimensions),
                                 [&](const auto& d) { return d.kind == kind && n >= d.points; });
    if (kit) {
        addKitDimension(block, dimension);
        return;
    }
    // Every other kind is written as the plain curves and texts it draws.
    addExploded(block, dimension);
}

void DbFiller::addExploded(dxf::BlockId block, DimenClass* dimension)
{
    qozList list;
    dimension->Explode(list);
    std::vector<EntData*> pieces = piecesOf(list);
    addPieces(block, pieces);
}

void DbFiller::addKitDimension(dxf::BlockId block, DimenClass* dimension)
{
    const unsigned char kind = dimension->Kind();
    auto pt = [&](long i) { return scaled(dimension->GetPts(i)); };
    dxf::Entity d;
    // The text at the middle of the dimension line.
    auto onDimensionLine = [&](Pt3D a, Pt3D b, Pt3D through, Pt3D u) {
        const Pt3D mid = dxf::vmul(dxf::vadd(a, b), 0.5);
        return dxf::vadd(through, dxf::vmul(u, dxf::vdot(dxf::vsub(mid, through), u)));
    };
    switch (kind) {
    case 77:
    case 78: {
        d = db_->newEntity(dxf::Kind::RotatedDimension);
        const double rotation = kind == 78 ? M_PI / 2 : 0.0;
        d.setXLine1Point(pt(0));
        d.setXLine2Point(pt(1));
        d.setDimLinePoint(pt(2));
        d.d[0] = rotation;
        d.setTextPosition(onDimensionLine(pt(0), pt(1), pt(2), Pt3D(std::cos(rotation), std::sin(rotation), 0)));
        break;
    }
    case 79: {
        d = db_->newEntity(dxf::Kind::AlignedDimension);
        d.setXLine1Point(pt(0));
        d.setXLine2Point(pt(1));
        d.setDimLinePoint(pt(2));
        d.setTextPosition(onDimensionLine(pt(0), pt(1), pt(2), dxf::vunit(dxf::vsub(pt(1), pt(0)))));
        break;
    }
    case 83:
        d = db_->newEntity(dxf::Kind::Angular3PtDimension);
        d.setCenterPoint(pt(0));
        d.setArcPoint(pt(4));
        d.setXLine1Point(pt(3));
        d.setXLine2Point(pt(1));
        d.setTextPosition(pt(4));
        break;
    case 92:
    case 93:
        d = db_->newEntity(dxf::Kind::RadialDimension);
        d.setCenterPoint(pt(0));
        d.setChordPoint(pt(1));
        d.setTextPosition(pt(2));
        d.setTextRotation(valueTextRotation(dimension, d.normal));
        break;
    case 94:
    case 95: {
        d = db_->newEntity(dxf::Kind::DiametricDimension);
        const Pt3D p0 = pt(0), p1 = pt(1);
        d.setFarChordPoint(dxf::vsub(dxf::vmul(p0, 2.0), p1));
        d.setChordPoint(p1);
        d.setTextPosition(pt(2));
        d.setTextRotation(valueTextRotation(dimension, d.normal));
        break;
    }
    default: // 96, 97
        d = db_->newEntity(dxf::Kind::OrdinateDimension);
        d.setUsingXAxis(kind == 96);
        d.setOrigin(pt(0));
        d.setDefiningPoint(pt(1));
        d.setLeaderEndPoint(pt(2));
        d.setTextPosition(pt(2));
        break;
    }
    char text[1024] = {};
    dimension->GetText(text);
    d.setDimensionText(dimensionText(text, kind == 94 || kind == 95));
    d.setDimtxt(dimension->TextHeight(1) * scaleFactor);
    const dxf::EntityId id = insert(block, dimension, std::move(d));
    // The dimension's block holds what it draws: receivers show the block,
    // and without it they draw nothing.
    const dxf::Entity* made = db_->entity(id);
    if (made == nullptr)
        return;
    const dxf::BlockId own = db_->blocks.find(made->blockName());
    if (own)
        addExploded(own, dimension);
}

void DbFiller::addAuxview(dxf::BlockId block, EntData* entity)
{
    auto* view = static_cast<AuxViewClass*>(entity);
    qozList list;
    view->ExplodeView(&list, 1);
    std::vector<EntData*> pieces = piecesOf(list);
    const double scale = view->Scale();
    for (EntData* piece : pieces) {
        // The pieces stand on the sheet by themselves: no view owns them.
        piece->m_flags.owningViewId = 0;
        piece->m_flags.ClrBitFlag(kViewPieceBit);
        piece->ApplyInverseScale(1.0, scale);
        if (piece->m_flags.type == ENT_DIMENSION) {
            auto* dim = static_cast<DimenClass*>(piece);
            for (short i = 0; i < kDimensionTextItems; ++i)
                if (TextClass* t = dim->GetTextPtr(i))
                    t->m_flags.owningViewId = 0;
        }
    }
    addPieces(block, pieces);
}

void DbFiller::addHatch(dxf::BlockId block, EntData* entity)
{
    auto* hatch = static_cast<HatchClass*>(entity);
    qozList list;
    hatch->Explode(&list);
    std::vector<EntData*> pieces = piecesOf(list);
    const RGB8 colour = hatch->Color();
    for (EntData* piece : pieces) {
        // The lines stand where the hatch stood, in its colour.
        ENTU_CopyLayerFonts(hatch, piece);
        piece->Color(colour);
    }
    addPieces(block, pieces);
}

void DbFiller::addGroup(dxf::BlockId block, EntData* entity)
{
    // A group met again while it is being converted contains itself: its
    // members are written once.
    if (!openGroups_.insert(entity).second) {
        ++selfContainingGroups_;
        return;
    }
    qozList list;
    GROUP_Expand(entity, &list, 0, nullptr);
    std::vector<EntData*> members;
    for (long i = 0; i < list.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&list, i))
            members.push_back(e);
    // The members are converted as they are: their owner kind stays 2, and
    // nothing of the document changes whatever happens meanwhile.
    for (EntData* member : members)
        if (member->m_flags.deleted == 0)
            AddEntity(block, member);
    openGroups_.erase(entity);
}
