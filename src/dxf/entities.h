// The entities of the drawing database: the properties every entity has
// (layer, colour, line type and scale, line weight, paper-space flag,
// normal, handle, owner) and the geometry of each kind, with the getters
// the import reads and the setters the export writes. Angles are radians,
// points are in the entity's own coordinates as the format keeps them
// (OCS for the planar kinds, which `ocsToWcs` turns into world points).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/math/pt3d.h"
#include "dxf/kinds.h"

namespace dxf {

template <class Tag>
struct Id {
    std::uint32_t value = 0;
    bool isNull() const { return value == 0; }
    explicit operator bool() const { return value != 0; }
    friend bool operator==(Id a, Id b) { return a.value == b.value; }
    friend bool operator!=(Id a, Id b) { return a.value != b.value; }
};
struct EntityTag {};
struct LayerTag {};
struct LinetypeTag {};
struct TextStyleTag {};
struct AppIdTag {};
struct DimStyleTag {};
struct VPortTag {};
struct BlockTag {};
using EntityId = Id<EntityTag>;
using LayerId = Id<LayerTag>;
using LinetypeId = Id<LinetypeTag>;
using TextStyleId = Id<TextStyleTag>;
using DimStyleId = Id<DimStyleTag>;
using BlockId = Id<BlockTag>;

struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
    friend bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

// The colour index table of the format (index 0 to 255), from the shipped data file.
Rgb colorIndexToRgb(int index);
// The index 1..255 nearest to a colour.
int nearestColorIndex(Rgb rgb);

struct Color {
    enum class Method : unsigned char { ByLayer, ByBlock, Index, True };
    Method method = Method::ByLayer;
    short index = 256;       // 1..255 for Index; the nearest index for True
    std::uint32_t rgb = 0;   // 0xRRGGBB for True

    static Color byLayer() { return Color{}; }
    static Color byBlock() { return Color{Method::ByBlock, 0, 0}; }
    static Color fromIndex(int i);
    static Color fromRgb(unsigned char r, unsigned char g, unsigned char b);
    bool isByLayer() const { return method == Method::ByLayer; }
    bool isByBlock() const { return method == Method::ByBlock; }
    // The colour shown: the true colour, or the index's entry of the table.
    Rgb toRgb() const;
    unsigned char red() const { return toRgb().r; }
    unsigned char green() const { return toRgb().g; }
    unsigned char blue() const { return toRgb().b; }
};

// Line weights: hundredths of a millimetre, or one of these.
constexpr int kLineWeightByLayer = -1;
constexpr int kLineWeightByBlock = -2;
constexpr int kLineWeightDefault = -3;

struct Vertex {
    Pt3D point;
    double startWidth = 0.0, endWidth = 0.0, bulge = 0.0;
    int flags = 0;          // 70 of a VERTEX: 32 a 3D polyline vertex, 64 a mesh vertex, 128 a face record
    int face[4] = {0, 0, 0, 0}; // 71..74 of a face record: 1-based, negative for an invisible edge
};

struct HatchEdge {
    enum class Type { Line = 1, Arc = 2, Ellipse = 3, Spline = 4 } type = Type::Line;
    Pt3D a, b;              // line ends; arc and ellipse centre (a), ellipse major axis end (b)
    double radius = 0.0;    // arc radius; ellipse minor-to-major ratio
    double start = 0.0, end = 0.0; // radians
    bool ccw = true;
    int degree = 3;
    bool rational = false, periodic = false;
    std::vector<double> knots, weights;
    std::vector<Pt3D> controlPoints, fitPoints;
};

struct HatchPath {
    int flags = 0;                 // 92: 1 external, 2 polyline, 16 outermost
    bool isPolyline() const { return (flags & 2) != 0; }
    bool closed = true;            // 73 of a polyline path
    std::vector<Vertex> vertices;  // a polyline path (x, y, bulge)
    std::vector<HatchEdge> edges;  // an edge path
};

struct PatternLine {
    double angle = 0.0;            // radians
    Pt3D base, offset;
    std::vector<double> dashes;
};

struct MlineVertex {
    Pt3D point, direction, miter;
    std::vector<std::vector<double>> elementParams; // per element: 41 values
};

// A member of EntityData that few kinds use: a pointer until it is first
// written, so that the data of a text or a polyline stays small. Reads as
// the value (empty when never written); the writing members make it.
template <class T>
class Rare {
public:
    Rare() = default;
    Rare(const Rare& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    Rare(Rare&&) noexcept = default;
    Rare& operator=(const Rare& other)
    {
        if (this != &other) m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    Rare& operator=(Rare&&) noexcept = default;
    Rare& operator=(T value)
    {
        get() = std::move(value);
        return *this;
    }

    const T& value() const { return m_value ? *m_value : none(); }
    operator const T&() const { return value(); }
    T& get()
    {
        if (!m_value) m_value = std::make_unique<T>();
        return *m_value;
    }

    bool empty() const { return !m_value || m_value->empty(); }
    std::size_t size() const { return m_value ? m_value->size() : 0; }
    std::size_t capacity() const { return m_value ? m_value->capacity() : 0; }
    auto begin() const { return value().begin(); }
    auto end() const { return value().end(); }
    auto begin() { return get().begin(); }
    auto end() { return get().end(); }
    const auto& operator[](std::size_t i) const { return value()[i]; }
    auto& operator[](std::size_t i) { return get()[i]; }
    const auto& front() const { return value().front(); }
    const auto& back() const { return value().back(); }
    auto& back() { return get().back(); }
    template <class... A>
    void push_back(A&&... a) { get().push_back(std::forward<A>(a)...); }
    template <class... A>
    auto& emplace_back(A&&... a) { return get().emplace_back(std::forward<A>(a)...); }
    void reserve(std::size_t n) { get().reserve(n); }
    template <class... A>
    void resize(A&&... a) { get().resize(std::forward<A>(a)...); }
    void clear() { m_value.reset(); }

private:
    static const T& none()
    {
        static const T none;
        return none;
    }
    std::unique_ptr<T> m_value;
};

// The data of the kinds that hold lists or texts; kept apart so that a
// line or an arc stays small. The members only a few kinds use take a
// pointer's room until written.
struct EntityData {
    std::string text;        // TEXT, ATTRIB and MTEXT string; a dimension's text; modeller text (SAT)
    std::string name;        // INSERT, DIMENSION, TABLE block name; HATCH pattern; MLINE style; proxy record name
    std::string style;       // text style or dimension style name
    Rare<std::string> tag;    // ATTDEF, ATTRIB tag
    Rare<std::string> prompt; // ATTDEF prompt
    std::vector<Vertex> vertices;       // polylines, meshes (the MESH's vertices), leaders
    Rare<std::vector<double>> knots, weights;       // SPLINE
    Rare<std::vector<Pt3D>> controlPoints, fitPoints; // SPLINE
    std::vector<Pt3D> points;           // DIMENSION 12, 15, 16; HATCH seed points
    Rare<std::vector<int>> faces;       // MESH: a count then the indices, for each face
    Rare<std::vector<int>> edges;       // MESH: two indices per edge
    Rare<std::vector<EntityId>> children; // INSERT attributes, in order
    Rare<std::vector<HatchPath>> paths;   // HATCH
    Rare<std::vector<PatternLine>> patternLines;
    Rare<std::vector<MlineVertex>> mlineVertices;
    Rare<std::vector<unsigned char>> binary; // modeller data that is not text (kept, unreadable)
};

// An entity: a kind, the common properties and the geometry slots, whose
// meaning each kind's getters give.
class Entity {
public:
    Kind kind = Kind::Proxy;
    LayerId layer;
    LinetypeId linetype;          // null: by layer
    Color color;
    double linetypeScale = 1.0;
    int lineWeight = kLineWeightByLayer;
    bool paperSpace = false;
    bool invisible = false;
    Pt3D normal{0.0, 0.0, 1.0};   // 210
    double thickness = 0.0;       // 39
    std::uint64_t handle = 0;     // as read (the writer gives its own)
    std::uint64_t ownerHandle = 0;

    // Geometry slots.
    Pt3D p[4];
    double d[4] = {0, 0, 0, 0};
    int i[4] = {0, 0, 0, 0};
    std::unique_ptr<EntityData> x;

    Entity() = default;
    explicit Entity(Kind k) : kind(k) {}
    Entity(Entity&&) noexcept = default;
    Entity& operator=(Entity&&) noexcept = default;
    Entity clone() const;

    EntityData& data();
    const EntityData& data() const;

    // Colour, line type and weight.
    double linetypeScaleValue() const { return linetypeScale; }

    // LINE
    Pt3D startPoint() const { return p[0]; }
    Pt3D endPoint() const { return p[1]; }
    void setStartPoint(Pt3D q) { p[0] = q; }
    void setEndPoint(Pt3D q) { p[1] = q; }
    // POINT
    Pt3D position() const { return p[0]; }
    void setPosition(Pt3D q) { p[0] = q; }
    // CIRCLE, ARC (centre in OCS as stored; `center()` gives it in WCS)
    Pt3D center() const;
    void setCenter(Pt3D wcs);
    double radius() const { return d[0]; }
    void setRadius(double r) { d[0] = r; }
    double startAngle() const { return d[1]; }
    double endAngle() const { return d[2]; }
    void setStartAngle(double a) { d[1] = a; }
    void setEndAngle(double a) { d[2] = a; }
    void setNormal(Pt3D n);
    // The arc's ends in WCS, and the OCS X axis its angles are measured from.
    Pt3D arcStartPoint() const;
    Pt3D arcEndPoint() const;
    Pt3D ocsXAxis() const;
    // ELLIPSE (WCS): centre p[0], major axis p[1], ratio d[0], parameters d[1], d[2]
    Pt3D majorAxis() const { return p[1]; }
    double radiusRatio() const { return d[0]; }
    double startParam() const { return d[1]; }
    double endParam() const { return d[2]; }
    void setEllipse(Pt3D centre, Pt3D normal, Pt3D majorAxis, double ratio, double start, double end);
    // SPLINE: degree i[0], flags i[1] (1 closed, 2 periodic, 4 rational, 8 planar)
    int degree() const { return i[0]; }
    bool isRational() const { return (i[1] & 4) != 0; }
    const std::vector<double>& knots() const { return data().knots; }
    const std::vector<double>& weights() const { return data().weights; }
    const std::vector<Pt3D>& controlPoints() const { return data().controlPoints; }
    const std::vector<Pt3D>& fitPoints() const { return data().fitPoints; }
    Pt3D startTangent() const { return p[1]; }
    Pt3D endTangent() const { return p[2]; }
    void setFitData(const std::vector<Pt3D>& fit, int degree, double tolerance, Pt3D startTangent, Pt3D endTangent);
    void setNurbsData(int degree, bool rational, bool closed, bool periodic, const std::vector<Pt3D>& ctrl,
                      const std::vector<double>& knots, const std::vector<double>& weights);
    // LWPOLYLINE: vertices (OCS x, y), elevation d[0], flags i[0] (1 closed), constant width d[1]
    // POLYLINE: flags i[0] (1 closed, 8 3D, 16 mesh, 32 closed in N, 64 polyface), m i[1], n i[2],
    // elevation d[0]
    std::size_t numVerts() const { return x ? x->vertices.size() : 0; }
    const std::vector<Vertex>& vertices() const { return data().vertices; }
    double elevation() const { return d[0]; }
    bool isClosed() const { return (i[0] & 1) != 0; }
    bool hasBulges() const;
    bool hasWidths() const;
    void setClosed(bool closed) { i[0] = closed ? (i[0] | 1) : (i[0] & ~1); }
    void appendVertex(Pt3D point, double bulge = 0.0, double startWidth = 0.0, double endWidth = 0.0);
    // POLYLINE mesh sizes
    int meshM() const { return i[1]; }
    int meshN() const { return i[2]; }
    bool isClosedM() const { return (i[0] & 1) != 0; }
    bool isClosedN() const { return (i[0] & 32) != 0; }
    // TRACE, SOLID, 3DFACE: corners p[0..3]; 3DFACE invisible edges i[0]
    Pt3D pointAt(int index) const { return p[index & 3]; }
    void setPointAt(int index, Pt3D q) { p[index & 3] = q; }
    Pt3D vertexAt(int index) const { return p[index & 3]; }
    void setVertexAt(int index, Pt3D q) { p[index & 3] = q; }
    // TEXT, ATTDEF, ATTRIB: position p[0], alignment point p[1], height d[0], rotation d[1],
    // width factor d[2], oblique d[3], horizontal alignment i[0], vertical i[1], generation i[2],
    // attribute flags i[3]
    double height() const { return d[0]; }
    double rotation() const { return d[1]; }
    double widthFactor() const { return d[2]; }
    Pt3D alignmentPoint() const { return p[1]; }
    const std::string& textString() const { return data().text; }
    void setTextString(std::string utf8) { data().text = std::move(utf8); }
    void setHeight(double h) { d[0] = h; }
    void setRotation(double r) { d[1] = r; }
    const std::string& tag() const { return data().tag; }
    // MTEXT: location p[0], direction p[1], height d[0], width d[1], rotation d[2], attachment i[0]
    Pt3D location() const { return p[0]; }
    void setLocation(Pt3D q) { p[0] = q; }
    double textHeight() const { return d[0]; }
    void setTextHeight(double h) { d[0] = h; }
    double width() const { return d[1]; }
    void setWidth(double w) { d[1] = w; }
    int attachment() const { return i[0]; }
    void setAttachment(int a) { i[0] = a; }
    const std::string& contents() const { return data().text; }
    void setContents(std::string utf8) { data().text = std::move(utf8); }
    double mtextRotation() const;
    // INSERT: block name, position p[0], scales p[1], rotation d[0], columns i[0], rows i[1],
    // column and row spacing d[1], d[2]
    const std::string& blockName() const { return data().name; }
    Pt3D scaleFactors() const { return p[1]; }
    const std::vector<EntityId>& attributes() const { return data().children; }
    // RAY, XLINE: base p[0], unit direction p[1]
    Pt3D basePoint() const { return p[0]; }
    Pt3D unitDir() const { return p[1]; }
    // DIMENSION: block name, style; definition point p[0] (10), text position p[1] (11),
    // p[2] (13), p[3] (14), points 12, 15, 16; rotation d[0] (50), leader length d[1] (40),
    // text height override d[2] (NaN for none), text rotation d[3] (53, in the object
    // coordinates, 0 when not given), dimension type i[0] (70), attachment i[1]
    Pt3D dimLinePoint() const { return p[0]; }
    Pt3D textPosition() const { return p[1]; }
    Pt3D xLine1Point() const { return p[2]; }
    Pt3D xLine2Point() const { return p[3]; }
    Pt3D dimPoint(int code) const; // by group code: 10, 11, 12, 13, 14, 15, 16
    void setDimPoint(int code, Pt3D q);
    const std::string& dimensionText() const { return data().text; }
    void setDimensionText(std::string utf8) { data().text = std::move(utf8); }
    double dimtxt() const { return d[2]; }
    bool hasDimtxt() const { return !std::isnan(d[2]); }
    void setDimtxt(double h) { d[2] = h; }
    double textRotation() const { return d[3]; }
    void setTextRotation(double r) { d[3] = r; }
    bool isUsingXAxis() const { return (i[0] & 64) != 0; }
    void setUsingXAxis(bool x) { i[0] = x ? (i[0] | 64) : (i[0] & ~64); }
    // The kit's names of the dimension points, by kind: rotated and aligned
    // (13, 14 extension lines, 10 dimension line), angular (15 centre, 13, 14
    // extension lines, 10 arc point), radial (10 centre, 15 chord point),
    // diametric (15 chord point, 10 far chord point), ordinate (10 origin,
    // 13 defining point, 14 leader end point); 11 is the text position.
    void setXLine1Point(Pt3D q) { p[2] = q; }
    void setXLine2Point(Pt3D q) { p[3] = q; }
    void setDimLinePoint(Pt3D q) { p[0] = q; }
    void setTextPosition(Pt3D q) { p[1] = q; }
    Pt3D centerPoint() const { return kind == Kind::Angular3PtDimension ? dimPoint(15) : p[0]; }
    void setCenterPoint(Pt3D q) { kind == Kind::Angular3PtDimension ? setDimPoint(15, q) : void(p[0] = q); }
    Pt3D arcPoint() const { return p[0]; }
    void setArcPoint(Pt3D q) { p[0] = q; }
    Pt3D chordPoint() const { return dimPoint(15); }
    void setChordPoint(Pt3D q) { setDimPoint(15, q); }
    Pt3D farChordPoint() const { return p[0]; }
    void setFarChordPoint(Pt3D q) { p[0] = q; }
    Pt3D origin() const { return p[0]; }
    void setOrigin(Pt3D q) { p[0] = q; }
    Pt3D definingPoint() const { return p[2]; }
    void setDefiningPoint(Pt3D q) { p[2] = q; }
    Pt3D leaderEndPoint() const { return p[3]; }
    void setLeaderEndPoint(Pt3D q) { p[3] = q; }
    double leaderLength() const { return d[1]; }
    void setLeaderLength(double l) { d[1] = l; }
    // Leader, mesh, hatch, mline: their lists in data().
    // REGION, 3DSOLID, BODY: the modeller text (deciphered) in data().text, version i[0]
    const std::string& satText() const { return data().text; }
    bool hasBinaryBody() const { return x && !x->binary.empty(); }

    // OCS to WCS by the format's arbitrary-axis rule for this entity's normal.
    Pt3D ocsToWcs(Pt3D ocs) const;
    Pt3D wcsToOcs(Pt3D wcs) const;

private:
    static const EntityData& emptyData();
};

// The arbitrary-axis rule: the OCS X and Y axes of a normal (threshold 1/64).
void ocsAxes(Pt3D normal, Pt3D* xAxis, Pt3D* yAxis);

} // namespace dxf
