// Sampled lights and soft shadow edges. A light is read once per render into
// a record of plain numbers (a projector's slide as RGB rows, a goniometric
// light's emission table, an area light's triangles), so the workers never
// touch a shader.
#include "render_engine/ray_lights.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/msglog.h"
#include "render_engine/ray_scene.h"
#include "render_engine/ray_args.h"
#include "render_engine/ray_vectors.h"
#include "render_engine/render_engine_internal.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// The apparent radius each unit of softness gives a light.
constexpr double kSoftnessAngle = 1.5 * kDegree;
// Points along a line light's path.
constexpr int kLineSamples = 32;
// The share of the way from a sampled light's point to the point it lights
// that its shadow rays leave out.
constexpr double kOffEmitter = 1e-4;

void put(double out[3], Vec v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Two unit vectors across `axis` (a unit vector).
void across(Vec axis, Vec& a, Vec& b)
{
    const Vec helper = std::fabs(axis.x) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    a = unit(cross(axis, helper));
    b = cross(axis, a);
}

void* pointer(const Shader* shader, const char* name)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || v.type != kPointer) return nullptr;
    return v.pointer;
}
std::string text(const Shader* shader, const char* name)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || v.type != kString || v.text == nullptr) return {};
    return v.text;
}

// A number from the point, the same on every run, for turning a sampling
// pattern so that neighbouring points do not share its bands.
double turnOf(const double p[3])
{
    uint64_t h = 1469598103934665603ull;
    for (int k = 0; k < 3; ++k) {
        const float f = float(p[k]);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    h ^= h >> 29;
    return double(h % 1000003u) / 1000003.0 * 2.0 * kPi;
}

// The van der Corput radical inverse of i in base 2.
double radicalInverse(uint32_t i)
{
    i = (i << 16) | (i >> 16);
    i = ((i & 0x55555555u) << 1) | ((i & 0xAAAAAAAAu) >> 1);
    i = ((i & 0x33333333u) << 2) | ((i & 0xCCCCCCCCu) >> 2);
    i = ((i & 0x0F0F0F0Fu) << 4) | ((i & 0xF0F0F0F0u) >> 4);
    i = ((i & 0x00FF00FFu) << 8) | ((i & 0xFF00FF00u) >> 8);
    return double(i) * (1.0 / 4294967296.0);
}

enum class Kind { Projector, Sun, Goniometric, Area, Line };

struct Record {
    Kind kind = Kind::Sun;
    Vec colour; // colour times intensity
    uint32_t fallOff = 1;
    bool shadows = false;
    ShadowSoftness soft;
    Vec location, forward, right, up; // projector and goniometric frames; the sun's direction in forward
    // Projector: the tangent of half its angle across the slide's width and
    // the slide (none: a square of white light).
    double tanHalf = 0.0;
    int slideWidth = 0, slideHeight = 0;
    std::vector<uint8_t> slide;
    // Goniometric: the emission over horizontal and vertical angles, in
    // degrees, divided by its largest value.
    std::vector<float> horizontal, vertical, emission;
    // Area and line lights: the points they send their light from, each with
    // its share and, for faces, the face's unit normal.
    std::vector<Vec> points, normals;
};

// The emission of a goniometric record at the angles, interpolated within
// its table and held at its edges.
double emissionAt(const Record& r, double horizontal, double vertical)
{
    const auto locate = [](const std::vector<float>& angles, double a, size_t& i, double& f) {
        if (a <= angles.front()) {
            i = 0;
            f = 0.0;
            return;
        }
        if (a >= angles.back()) {
            i = angles.size() - 2;
            f = 1.0;
            return;
        }
        i = size_t(std::upper_bound(angles.begin(), angles.end(), float(a)) - angles.begin()) - 1;
        i = std::min(i, angles.size() - 2);
        f = (a - angles[i]) / (angles[i + 1] - angles[i]);
    };
    size_t h, v;
    double fh, fv;
    locate(r.horizontal, horizontal, h, fh);
    locate(r.vertical, vertical, v, fv);
    const size_t rows = r.vertical.size();
    const auto at = [&](size_t hi, size_t vi) { return double(r.emission[hi * rows + vi]); };
    const double low = at(h, v) * (1.0 - fv) + at(h, v + 1) * fv;
    const double high = at(h + 1, v) * (1.0 - fv) + at(h + 1, v + 1) * fv;
    return low * (1.0 - fh) + high * fh;
}

// The triangles of a polygon or mesh primitive as corner triples.
std::vector<Vec> triangles(const Primitive* primitive)
{
    std::vector<Vec> out;
    PrimitiveGeometry g;
    if (!primitiveGeometry(primitive, g) || g.positions == nullptr) return out;
    const auto corner = [&](uint32_t i) {
        return Vec{g.positions[3 * i], g.positions[3 * i + 1], g.positions[3 * i + 2]};
    };
    const auto fan = [&](const uint32_t* index, uint32_t count) {
        for (uint32_t k = 1; k + 1 < count; ++k) {
            const uint32_t a = index != nullptr ? index[0] : 0, b = index != nullptr ? index[k] : k,
                           c = index != nullptr ? index[k + 1] : k + 1;
            if (a >= g.vertexCount || b >= g.vertexCount || c >= g.vertexCount) continue;
            out.push_back(corner(a));
            out.push_back(corner(b));
            out.push_back(corner(c));
        }
    };
    if (g.kind == kPolygonPrimitive) {
        fan(nullptr, g.vertexCount);
    } else if (g.kind == kMeshPrimitive && g.polygonSizes != nullptr && g.indices != nullptr) {
        const uint32_t* index = g.indices;
        for (uint32_t p = 0; p < g.polygonCount; ++p) {
            fan(index, g.polygonSizes[p]);
            index += g.polygonSizes[p];
        }
    }
    return out;
}

// Spreads `count` points over the triangles by area: a low-discrepancy
// pair a point, its first number choosing the triangle and the place
// within it.
bool spreadOverFace(const std::vector<Vec>& corners, int count, Record& r)
{
    std::vector<double> cumulative;
    std::vector<Vec> faceNormals;
    double total = 0.0;
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        const Vec n = cross(corners[t + 1] - corners[t], corners[t + 2] - corners[t]);
        total += 0.5 * length(n);
        cumulative.push_back(total);
        faceNormals.push_back(unit(n));
    }
    if (!(total > 0.0) || !std::isfinite(total)) return false;
    for (int i = 0; i < count; ++i) {
        const double pick = (i + 0.5) / count * total;
        size_t t = size_t(std::lower_bound(cumulative.begin(), cumulative.end(), pick) - cumulative.begin());
        t = std::min(t, cumulative.size() - 1);
        const double before = t > 0 ? cumulative[t - 1] : 0.0;
        const double span = cumulative[t] - before;
        // The share within the chosen triangle, and a second number.
        double s = span > 0.0 ? (pick - before) / span : 0.5;
        double q = radicalInverse(uint32_t(i) + 1u);
        if (s + q > 1.0) {
            s = 1.0 - s;
            q = 1.0 - q;
        }
        const Vec a = corners[3 * t], b = corners[3 * t + 1], c = corners[3 * t + 2];
        r.points.push_back(a + (b - a) * s + (c - a) * q);
        r.normals.push_back(faceNormals[t]);
    }
    return true;
}

// Points spread by length along a polyline's path.
bool spreadAlongPath(const Primitive* primitive, Record& r)
{
    PrimitiveGeometry g;
    if (!primitiveGeometry(primitive, g) || g.kind != kPolyLinePrimitive || g.positions == nullptr ||
        g.vertexCount < 2)
        return false;
    std::vector<Vec> p;
    for (uint32_t i = 0; i < g.vertexCount; ++i)
        p.push_back({g.positions[3 * i], g.positions[3 * i + 1], g.positions[3 * i + 2]});
    std::vector<double> cumulative{0.0};
    for (size_t i = 1; i < p.size(); ++i)
        cumulative.push_back(cumulative.back() + length(p[i] - p[i - 1]));
    const double total = cumulative.back();
    if (!(total > 0.0) || !std::isfinite(total)) return false;
    for (int i = 0; i < kLineSamples; ++i) {
        const double at = (i + 0.5) / kLineSamples * total;
        size_t k = size_t(std::lower_bound(cumulative.begin(), cumulative.end(), at) - cumulative.begin());
        k = std::clamp<size_t>(k, 1, p.size() - 1);
        const double span = cumulative[k] - cumulative[k - 1];
        const double f = span > 0.0 ? (at - cumulative[k - 1]) / span : 0.0;
        r.points.push_back(p[k - 1] + (p[k] - p[k - 1]) * f);
    }
    return true;
}

// A light's frame from its location, target and up vector (any vector
// across the aim where up runs along it); false when the target is the
// location.
bool aim(const Shader* light, Record& r)
{
    Vec to, up{0, 1, 0};
    argVec(light, "location", r.location);
    if (!argVec(light, "to", to)) return false;
    argVec(light, "up", up);
    r.forward = unit(to - r.location);
    if (length(r.forward) == 0.0) return false;
    r.right = unit(cross(r.forward, up));
    if (length(r.right) == 0.0) {
        Vec other;
        across(r.forward, r.right, other);
    }
    r.up = cross(r.right, r.forward);
    return true;
}

// The sun's direction from its date and place where it holds a date, else
// from its altitude and azimuth (clockwise from north about up); false
// below the horizon.
bool sunDirection(const Shader* light, Vec& towards)
{
    double altitude = argNumber(light, "altitude", 45.0), azimuth = argNumber(light, "azimuth", 180.0);
    void* date = pointer(light, "time");
    if (date != nullptr && timeDateIsLive(date)) {
        float alt = 0.0f, az = 0.0f;
        if (sunPosition(argNumber(light, "latitude", 0.0), argNumber(light, "longitude", 0.0),
                        static_cast<const TimeDate*>(date), alt, az) == kOk) {
            altitude = alt;
            azimuth = az;
        }
    }
    if (!(altitude > 0.0)) return false;
    Vec up{0, 0, 1}, north{0, 1, 0};
    argVec(light, "up", up);
    argVec(light, "north", north);
    up = unit(up);
    north = unit(north - up * dot(north, up));
    if (length(up) == 0.0 || length(north) == 0.0) return false;
    const Vec east = cross(north, up);
    const double a = altitude * kDegree, z = azimuth * kDegree;
    towards = unit(up * std::sin(a) + (north * std::cos(z) + east * std::sin(z)) * std::cos(a));
    return true;
}

// The emission table of a goniometric shader's "data", divided by its
// largest value; none (the same light every way) without a set. False for
// a set of nothing anywhere, which sends no light.
bool readEmission(const Shader* light, Record& r)
{
    EmissionSetInfo info;
    void* data = pointer(light, "data");
    if (data == nullptr || !emissionSetIsLive(data) ||
        emissionSetEnquire(static_cast<const EmissionSet*>(data), info) != kOk)
        return true;
    const float most = info.values.empty() ? 0.0f : *std::max_element(info.values.begin(), info.values.end());
    if (!(most > 0.0f)) return false;
    r.horizontal = info.horizontal;
    r.vertical = info.vertical;
    r.emission.clear();
    for (float e : info.values)
        r.emission.push_back(e / most);
    return true;
}

// The share of a record's emission along the unit direction `w` in its
// frame: the vertical angle from its aim, the horizontal one about it from
// its up vector towards its right.
double emissionToward(const Record& r, Vec w)
{
    if (r.emission.empty()) return 1.0;
    const double vertical = std::acos(std::clamp(dot(w, r.forward), -1.0, 1.0)) / kDegree;
    double horizontal = std::atan2(dot(w, r.right), dot(w, r.up)) / kDegree;
    if (horizontal < 0.0) horizontal += 360.0;
    return emissionAt(r, horizontal, vertical);
}

bool readRecord(const Shader* light, bool shadows, Record& r)
{
    const std::string& name = light->prototype->name;
    Vec colour{1, 1, 1};
    Value v;
    if (shaderGetArg(light, "colour", v) == kOk && v.type == kColor)
        colour = {v.colour[0], v.colour[1], v.colour[2]};
    r.colour = colour * argNumber(light, "intensity", 1.0);
    r.fallOff = uint32_t(argNumber(light, "fall off", 1));
    r.shadows = shadows && argFlag(light, "shadows");
    if (r.shadows) r.soft = shadowSoftness(light);
    if (name == "projector") {
        r.kind = Kind::Projector;
        if (!aim(light, r)) return false;
        r.tanHalf = std::tan(std::clamp(argNumber(light, "angle", 30.0), 0.0, 179.0) * 0.5 * kDegree);
        if (!(r.tanHalf > 0.0)) return false;
        const std::string file = text(light, "file name");
        if (!file.empty()) {
            Image* image = imageRead(file.c_str());
            if (image != nullptr) {
                r.slide = imageRgbRows(image);
                r.slideWidth = image->width;
                r.slideHeight = image->height;
                imageDestroy(image);
            }
            // A slide that cannot be read shows nothing.
            if (r.slide.empty()) {
                MSGLOG_AddWarningMsg(
                    ("render: the projector's slide \"" + file + "\" cannot be read").c_str(), __FILE__,
                    __LINE__);
                return false;
            }
        }
        return true;
    }
    if (name == "sun") {
        r.kind = Kind::Sun;
        return sunDirection(light, r.forward);
    }
    if (name == "goniometric") {
        r.kind = Kind::Goniometric;
        return aim(light, r) && readEmission(light, r);
    }
    // Line and area lights take their emission and fall-off from their
    // goniometric shader and an area light its face from its area shader,
    // where they have them; their own intensity and colour stay.
    Value nested;
    const Shader* goniometric = shaderGetArg(light, "goniometric shader", nested) == kOk &&
                                        nested.type == kShader && nested.shader != nullptr &&
                                        shaderIsLive(nested.shader)
                                    ? nested.shader
                                    : nullptr;
    if (goniometric != nullptr) {
        r.fallOff = uint32_t(argNumber(goniometric, "fall off", r.fallOff));
        Record frame;
        if (aim(goniometric, frame)) {
            r.forward = frame.forward;
            r.right = frame.right;
            r.up = frame.up;
        } else {
            r.forward = {0, 0, -1};
            across(r.forward, r.right, r.up);
        }
        if (!readEmission(goniometric, r)) return false;
    }
    if (name == "area" || name == "area goniometric") {
        r.kind = Kind::Area;
        void* primitive = pointer(light, "primitive");
        const Shader* area = shaderGetArg(light, "area shader", nested) == kOk && nested.type == kShader &&
                                     nested.shader != nullptr && shaderIsLive(nested.shader)
                                 ? nested.shader
                                 : nullptr;
        if (primitive == nullptr && area != nullptr) primitive = pointer(area, "primitive");
        if (primitive == nullptr || !primitiveIsLive(static_cast<Primitive*>(primitive))) return false;
        const int count = std::clamp(int(argNumber(light, "shadow quality", 15)), 4, 64);
        return spreadOverFace(triangles(static_cast<Primitive*>(primitive)), count, r);
    }
    if (name == "line goniometric") {
        r.kind = Kind::Line;
        void* primitive = pointer(light, "primitive");
        if (primitive == nullptr || !primitiveIsLive(static_cast<Primitive*>(primitive))) return false;
        return spreadAlongPath(static_cast<Primitive*>(primitive), r);
    }
    return false;
}

} // namespace

struct SampledLights::Impl {
    std::vector<Record> records;
};

SampledLights::SampledLights(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SampledLights::~SampledLights() = default;

std::unique_ptr<SampledLights> SampledLights::gather(bool shadows)
{
    auto impl = std::make_unique<Impl>();
    ShaderList* list = lightListGet();
    const uint32_t count = list != nullptr ? shaderListCount(list) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Shader* s = shaderListGet(list, i);
        if (s == nullptr || !shaderIsLive(s) || s->prototype->cls != kLightClass) continue;
        Record r;
        if (readRecord(s, shadows, r)) impl->records.push_back(std::move(r));
    }
    return std::unique_ptr<SampledLights>(new SampledLights(std::move(impl)));
}

bool SampledLights::empty() const
{
    return m_impl->records.empty();
}

void SampledLights::samplesAt(const double at[3], std::vector<LightSample>& out) const
{
    out.clear();
    const Vec p = vec(at);
    for (const Record& r : m_impl->records) {
        LightSample sample;
        sample.fallOff = r.fallOff;
        sample.shadows = r.shadows;
        sample.soft = r.soft;
        Vec colour = r.colour;
        switch (r.kind) {
        case Kind::Sun:
            sample.distant = true;
            put(sample.position, r.forward);
            break;
        case Kind::Projector: {
            const Vec d = p - r.location;
            const double z = dot(d, r.forward);
            if (!(z > 0.0)) continue;
            const double aspect = r.slide.empty() ? 1.0 : double(r.slideWidth) / r.slideHeight;
            const double s = 0.5 * (dot(d, r.right) / z / r.tanHalf + 1.0);
            const double t = 0.5 * (1.0 - dot(d, r.up) / z / (r.tanHalf / aspect));
            if (s < 0.0 || s >= 1.0 || t < 0.0 || t >= 1.0) continue;
            if (!r.slide.empty()) {
                const int col = std::min(r.slideWidth - 1, int(s * r.slideWidth));
                const int row = std::min(r.slideHeight - 1, int(t * r.slideHeight));
                const uint8_t* px = r.slide.data() + (size_t(row) * size_t(r.slideWidth) + size_t(col)) * 3;
                colour = {colour.x * px[0] / 255.0, colour.y * px[1] / 255.0, colour.z * px[2] / 255.0};
            }
            put(sample.position, r.location);
            break;
        }
        case Kind::Goniometric: {
            if (!r.emission.empty()) {
                const Vec w = unit(p - r.location);
                if (length(w) == 0.0) continue;
                const double e = emissionToward(r, w);
                if (!(e > 0.0)) continue;
                colour = colour * e;
            }
            put(sample.position, r.location);
            break;
        }
        case Kind::Area:
        case Kind::Line: {
            // Each point sends its share by the emission towards the point
            // lit; a face's points send less the more their face turns away
            // from it (both sides shine).
            const double share = 1.0 / double(r.points.size());
            for (size_t i = 0; i < r.points.size(); ++i) {
                LightSample part = sample;
                double weight = share;
                const Vec w = unit(p - r.points[i]);
                if (r.kind == Kind::Area) weight *= std::fabs(dot(w, r.normals[i]));
                if (weight > 0.0) weight *= emissionToward(r, w);
                if (!(weight > 0.0)) continue;
                // A little way off the face or path towards the point, so
                // that a copy of the face shown in the scene does not
                // shadow its own light.
                put(part.position, r.points[i] + (p - r.points[i]) * kOffEmitter);
                put(part.colour, colour * weight);
                out.push_back(part);
            }
            continue;
        }
        }
        put(sample.colour, colour);
        out.push_back(sample);
    }
}

ShadowSoftness shadowSoftness(const Shader* light)
{
    ShadowSoftness soft;
    if (light == nullptr || !shaderIsLive(light)) return soft;
    if (uint32_t(argNumber(light, "shadow type", 2)) != 1) return soft;
    double softness = argNumber(light, "shadow softness", 0.0);
    double quality = argNumber(light, "shadow quality", 15.0);
    ShadowInfo info;
    if (lightHasShadow(light) && lightShadowEnquire(light, info) == kOk) {
        softness = info.softness;
        quality = info.quality;
    }
    if (!(softness > 0.0) || !std::isfinite(softness)) return soft;
    soft.radius = std::min(softness, 10.0) * kSoftnessAngle;
    soft.samples = std::clamp(int(quality), 4, 64);
    return soft;
}

void shadowRays(const Ray& ray, const ShadowSoftness& soft, std::vector<Ray>& out)
{
    out.assign(1, ray);
    if (!(soft.radius > 0.0) || soft.samples <= 1) return;
    const Vec axis = vec(ray.direction);
    const double scale = length(axis);
    if (scale == 0.0) return;
    Vec a, b;
    across(axis * (1.0 / scale), a, b);
    const double spread = std::tan(soft.radius) * scale;
    const double turn = turnOf(ray.origin);
    // A spiral over the light's disk: equal areas a ray, turned by the point.
    constexpr double kGolden = 2.39996322972865332;
    out.assign(size_t(soft.samples), ray);
    for (int i = 0; i < soft.samples; ++i) {
        const double radius = std::sqrt((i + 0.5) / soft.samples) * spread;
        const double angle = i * kGolden + turn;
        // Across the axis the direction's share along it stays the same,
        // so the ray still ends at the light's distance.
        put(out[size_t(i)].direction, axis + (a * std::cos(angle) + b * std::sin(angle)) * radius);
    }
}

} // namespace engine
