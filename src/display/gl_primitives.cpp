// The primitives of the OpenGL layer: polylines, points, point markers and
// faceted surfaces.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "base/prefs.h"
#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/math/vector_geometry.h"
#include "display/drawing_outputs.h"
#include "display/gl_drawing.h"
#include "display/gl_internal.h"
#include "display/gl_recording.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "platform/draw_hooks.h"

using namespace gl_layer;

namespace {

// Data in a buffer object is addressed by offsets handed over where the
// calls take pointers: the offset becomes a pointer by its value, never by
// arithmetic on a null pointer.
template <class T>
const T* atOffset(const char* base, size_t offset)
{
    return reinterpret_cast<const T*>(reinterpret_cast<uintptr_t>(base) + offset);
}

constexpr float kZeroNormal = 1e-6f;
constexpr GLfloat kDefaultPointSize = 3;
// A facet with a zero normal shows in this colour.
constexpr RGB8 kBadNormalColour{255, 10, 10};

// The previous indexed facet call drew a bad normal in red.
bool gColourChanged = false;

// The compiled-array lock of EXT_compiled_vertex_array, when the context
// has it; the polylines draw the same without it.
PFNGLLOCKARRAYSEXTPROC gLock = nullptr;
PFNGLUNLOCKARRAYSEXTPROC gUnlock = nullptr;

bool haveLockArrays()
{
    if (lockArrays < 0) {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const bool listed = ext != nullptr && std::strstr(ext, "GL_EXT_compiled_vertex_array") != nullptr;
        gLock = listed && procAddress ? reinterpret_cast<PFNGLLOCKARRAYSEXTPROC>(procAddress("glLockArraysEXT")) : nullptr;
        gUnlock = listed && procAddress ? reinterpret_cast<PFNGLUNLOCKARRAYSEXTPROC>(procAddress("glUnlockArraysEXT"))
                                        : nullptr;
        lockArrays = gLock != nullptr && gUnlock != nullptr ? 1 : 0;
    }
    return lockArrays == 1;
}

void lock(long count)
{
    if (haveLockArrays()) gLock(0, static_cast<GLsizei>(count));
}
void unlock()
{
    if (haveLockArrays()) gUnlock();
}

// A point size the implementation accepts (0 or less is an error).
void pointSize(GLfloat size)
{
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    if (size < 1) size = 1;
    if (range[1] >= 1 && size > range[1]) size = range[1];
    glPointSize(size);
}

// The line batch: segment ends with their colours, and whether they are
// drawn smoothed.
struct LineVertex {
    GLfloat xyz[3];
    GLubyte rgba[4];
};
// Runs of one colour: where each starts in the vertices.
struct ColourRun {
    size_t first;
    GLubyte rgba[4];
};
struct LineBatch {
    std::vector<LineVertex> vertices;
    std::vector<ColourRun> runs;
    bool smooth = false;
};
// With runs this long on average, a colour per run is cheaper for the
// rasteriser than a colour per vertex.
constexpr size_t kRunLength = 64;
LineBatch gLines;
// A batch is drawn once it holds this many segment ends (2 MB), and the
// driver is then told to start on what it has (see drawPolyline). Smaller
// batches overlap more on few cores but pay the rasteriser's start on every
// flush: with 32k ends the whole machine, its threads on every core, drew
// the frame below slower than with one batch.
constexpr size_t kBatchVertices = 1u << 17;

// The buffer object the batch goes through (0: client arrays), its size,
// and its functions; a new context probe starts afresh.
struct LineBuffer {
    GLuint id = 0;
    size_t capacity = 0;
    bool tried = false;
    PFNGLGENBUFFERSPROC gen = nullptr;
    PFNGLBINDBUFFERPROC bind = nullptr;
    PFNGLBUFFERDATAPROC data = nullptr;
    PFNGLBUFFERSUBDATAPROC subData = nullptr;
};
LineBuffer gLineBuffer;

// Makes the buffer hold at least bytes; false when buffers cannot be had.
bool lineBufferFor(size_t bytes)
{
    LineBuffer& b = gLineBuffer;
    if (!b.tried) {
        b.tried = true;
        if (procAddress != nullptr) {
            b.gen = reinterpret_cast<PFNGLGENBUFFERSPROC>(procAddress("glGenBuffers"));
            b.bind = reinterpret_cast<PFNGLBINDBUFFERPROC>(procAddress("glBindBuffer"));
            b.data = reinterpret_cast<PFNGLBUFFERDATAPROC>(procAddress("glBufferData"));
            b.subData = reinterpret_cast<PFNGLBUFFERSUBDATAPROC>(procAddress("glBufferSubData"));
        }
        if (b.gen != nullptr && b.bind != nullptr && b.data != nullptr && b.subData != nullptr) b.gen(1, &b.id);
    }
    if (b.id == 0) return false;
    b.bind(GL_ARRAY_BUFFER, b.id);
    // The storage is kept and only grows, so a redraw allocates nothing.
    if (b.capacity < bytes) {
        b.capacity = std::max(bytes, 2 * b.capacity);
        b.data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
    }
    return true;
}

bool antiAliasWanted()
{
    const DisplayOptionHooks& o = DSP_OptionHooks();
    return o.antiAlias != nullptr && o.antiAlias();
}

template <typename P> short drawPolyline(const P* points, long count, GLenum)
{
    if (!contextReady() || points == nullptr || count <= 0) return 1;
    if (count < 2) {
        if (!SYS_3DReady()) return 1;
        SetAntiAlias(1);
        glDepthFunc(GL_LEQUAL);
        qzGL_Disable(GL_LIGHTING);
        glBegin(GL_POINTS);
        if constexpr (sizeof(points->x) == sizeof(double)) glVertex3d(points->x, points->y, points->z);
        else glVertex3f(points->x, points->y, points->z);
        glEnd();
        SetAntiAlias(0);
        return 1;
    }
    const bool smooth = antiAliasWanted();
    const bool full =
        !gLines.vertices.empty() && gLines.vertices.size() + 2 * static_cast<size_t>(count) > kBatchVertices;
    if (smooth != gLines.smooth || full) flushLines();
    // A full batch is handed to the rasteriser at once: a software one
    // (llvmpipe) then rasterises it on its threads while the walk over the
    // document goes on and fills the next, instead of binning the whole
    // frame first and rasterising it only when it is read. Its scenes stay
    // small, so it keeps their memory from frame to frame. (A redraw of
    // 100,000 lines and 10,000 facets on two cores: 20 ms before, 14.5 ms so.)
    if (full) glFlush();
    gLines.smooth = smooth;
    // A smoothed line is drawn opaque and blended by its coverage.
    const GLubyte alpha = smooth ? GLubyte(255) : AlphaValue;
    const GLubyte rgba[4] = {lastColor.red, lastColor.green, lastColor.blue, alpha};
    std::vector<LineVertex>& out = gLines.vertices;
    std::vector<ColourRun>& runs = gLines.runs;
    if (runs.empty() || std::memcmp(runs.back().rgba, rgba, 4) != 0)
        runs.push_back(ColourRun{out.size(), {rgba[0], rgba[1], rgba[2], rgba[3]}});
    // Each segment of the polyline becomes its two ends.
    const size_t start = out.size();
    out.resize(start + 2 * static_cast<size_t>(count - 1));
    LineVertex* v = out.data() + start;
    for (long i = 0; i + 1 < count; ++i) {
        for (const P* p : {&points[i], &points[i + 1]}) {
            v->xyz[0] = GLfloat(p->x), v->xyz[1] = GLfloat(p->y), v->xyz[2] = GLfloat(p->z);
            std::memcpy(v->rgba, rgba, 4);
            ++v;
        }
    }
    return 1;
}

bool zero(const DPt3D& n)
{
    return std::fabs(n.x) < kZeroNormal && std::fabs(n.y) < kZeroNormal && std::fabs(n.z) < kZeroNormal;
}

// The unit normal of the facet's first three corners; (0, 0, 1) for a
// degenerate one.
DPt3D triangleNormal(const DPt3D& a, const DPt3D& b, const DPt3D& c)
{
    DPt3D n = V3TriNormal(a, b, c);
    if (zero(n)) n.z = 1;
    return n;
}

// Normal mode 3: every face turns towards the viewer.
void faceViewer(DPt3D& n, short normalMode)
{
    if (normalMode == 3 && n.x * EyeDir.x + n.y * EyeDir.y + n.z * EyeDir.z > 0) n.x = -n.x, n.y = -n.y, n.z = -n.z;
}

void cullFaces(short cull)
{
    if (cull != 0 || clipMode != 0) {
        qzGL_Enable(GL_CULL_FACE);
        if (clipMode == 0) glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    } else {
        qzGL_Disable(GL_CULL_FACE);
    }
}


// A kept pass is drawn again in whole draws, with no flush between them: a
// software rasteriser (llvmpipe) bins a frame's primitives into tiles, and
// a flush in the middle of a depth-tested frame makes its threads load and
// store every tile it touched once more. Lines drawn afresh go in batches
// of kBatchVertices ends, each handed to the rasteriser as it fills (see
// drawPolyline), so that it works while the document is walked. The
// driver still flushes a scene that outgrows its memory.

// Draws count segment ends: the batch's (vertices in client memory, copied
// into the line buffer when there is one), a recording's in a buffer object
// (source its id, vertices the offset in it) or a recording's in client
// memory (source 0, copy false).
void drawLineVertices(const LineVertex* vertices, size_t count, const std::vector<ColourRun>& runs, bool smooth,
                      GLuint source, bool copy)
{
    if (smooth) {
        if (!glIsEnabled(GL_LINE_SMOOTH)) glEnable(GL_LINE_SMOOTH);
        if (!glIsEnabled(GL_BLEND)) glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    }
    glDepthFunc(GL_LEQUAL);
    if (glIsEnabled(GL_LIGHTING)) glDisable(GL_LIGHTING);
    const size_t bytes = count * sizeof(LineVertex);
    const char* base = reinterpret_cast<const char*>(vertices);
    bool buffered = false;
    if (source != 0) {
        gLineBuffer.bind(GL_ARRAY_BUFFER, source);
        buffered = true;
    } else if (copy && lineBufferFor(bytes)) {
        gLineBuffer.subData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), base);
        buffered = true;
        base = nullptr;
    }
    // Both ends of every segment have the same colour, so flat shading
    // draws the same and spares the rasteriser the colour's gradients.
    GLint shading = GL_SMOOTH;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    if (shading != GL_FLAT) glShadeModel(GL_FLAT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(LineVertex), atOffset<char>(base, offsetof(LineVertex, xyz)));
    if (runs.size() * kRunLength <= count) {
        for (size_t r = 0; r < runs.size(); ++r) {
            const size_t end = r + 1 < runs.size() ? runs[r + 1].first : count;
            glColor4ubv(runs[r].rgba);
            glDrawArrays(GL_LINES, static_cast<GLint>(runs[r].first), static_cast<GLsizei>(end - runs[r].first));
        }
    } else {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(LineVertex), atOffset<char>(base, offsetof(LineVertex, rgba)));
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
        glDisableClientState(GL_COLOR_ARRAY);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (shading != GL_FLAT) glShadeModel(static_cast<GLenum>(shading));
    if (buffered) gLineBuffer.bind(GL_ARRAY_BUFFER, 0);
    if (smooth) {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_BLEND);
    }
    // The colour array leaves the current colour undefined.
    sendColour(lastColor, AlphaValue);
}

// Triangles from arrays: client memory, or a buffer object holding the
// vertices, then the normals, then the colours (offsets in bytes). With
// runs, the vertices of each run in its colour (runs outside the vertices
// skipped), else all of them.
void drawTriangleArrays(long vertexCount, const float* vertices, const float* normals, const RGB8* colours, short cull,
                        GLuint buffer = 0, GLenum depth = GL_LESS, const FacetColourRun* runs = nullptr,
                        long runCount = 0)
{
    qzGL_Enable(GL_DEPTH_TEST);
    glDepthFunc(depth);
    qzGL_Enable(GL_COLOR_MATERIAL);
    qzGL_Enable(GL_LIGHTING);
    cullFaces(cull);
    if (buffer != 0) gLineBuffer.bind(GL_ARRAY_BUFFER, buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, normals);
    if (colours != nullptr) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours);
    }
    // The lock only helps arrays in client memory.
    if (buffer == 0) lock(vertexCount);
    if (runs == nullptr) {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
    } else {
        for (long r = 0; r < runCount; ++r) {
            const FacetColourRun& run = runs[r];
            if (run.first < 0 || run.count <= 0 || run.first > vertexCount - run.count) continue;
            if (colours == nullptr) {
                sendColour(run.colour, AlphaValue);
                lastColor = run.colour;
            }
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count - run.count % 3));
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (buffer == 0) unlock();
    if (buffer != 0) gLineBuffer.bind(GL_ARRAY_BUFFER, 0);
}

// Triangle arrays drawn one after another with the lighting and the arrays
// set once: each draw changes only what differs from the one before.
class TriangleArrays {
public:
    TriangleArrays()
    {
        qzGL_Enable(GL_DEPTH_TEST);
        qzGL_Enable(GL_COLOR_MATERIAL);
        qzGL_Enable(GL_LIGHTING);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    ~TriangleArrays()
    {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        if (m_buffer != 0) gLineBuffer.bind(GL_ARRAY_BUFFER, 0);
    }
    TriangleArrays(const TriangleArrays&) = delete;
    TriangleArrays& operator=(const TriangleArrays&) = delete;
    // The vertices [first, first + count) of the arrays (in the buffer
    // object, when not 0, at those offsets).
    void draw(GLenum depth, short cull, GLuint buffer, const float* vertices, const float* normals,
              const RGB8* colours, GLint first, GLsizei count)
    {
        if (count <= 0) return;
        if (depth != m_depth) glDepthFunc(depth), m_depth = depth;
        if (cull != m_cull) cullFaces(cull), m_cull = cull;
        // An array pointer names the buffer bound when it is given.
        const bool rebound = buffer != m_buffer || m_fresh;
        if (rebound) {
            gLineBuffer.bind(GL_ARRAY_BUFFER, buffer);
            m_buffer = buffer;
        }
        if (rebound || vertices != m_vertices || normals != m_normals) {
            glVertexPointer(3, GL_FLOAT, 0, vertices);
            glNormalPointer(GL_FLOAT, 0, normals);
            m_vertices = vertices, m_normals = normals;
        }
        if (colours != nullptr) {
            if (m_colours == nullptr) glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours);
        } else if (m_colours != nullptr) {
            glDisableClientState(GL_COLOR_ARRAY);
        }
        m_colours = colours;
        m_fresh = false;
        glDrawArrays(GL_TRIANGLES, first, count);
    }

private:
    GLenum m_depth = 0;
    short m_cull = -1;
    GLuint m_buffer = 0;
    const float *m_vertices = nullptr, *m_normals = nullptr;
    const RGB8* m_colours = nullptr;
    bool m_fresh = true;
};

// Where a buffer object's normals and colours start (bytes).
size_t normalsOffset(long vertexCount) { return static_cast<size_t>(vertexCount) * 3 * sizeof(float); }
size_t coloursOffset(long vertexCount) { return 2 * normalsOffset(vertexCount); }

} // namespace

namespace {

void deleteBuffer(GLuint id, unsigned epoch)
{
    if (id == 0 || epoch != contextEpoch || !contextReady() || procAddress == nullptr) return;
    auto remove = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(procAddress("glDeleteBuffers"));
    if (remove != nullptr) remove(1, &id);
}

// The triangles of many entities share a few large buffer objects, so that
// the triangles of solids drawn one after another, which lie one after
// another in such a buffer, are drawn in one call. A shared buffer holds
// room for `capacity` vertices: their positions, then their normals; each
// entity's triangles take a range of it for as long as their object lives,
// and a range given back is free for the next triangles that fit. An
// entity whose triangles change takes a new range, the others stay where
// they are. A full buffer is followed by one twice as large (up to
// kSharedMostVertices); triangles with their own colours, and more
// triangles than that, have a buffer of their own.
constexpr long kSharedFewestVertices = 1L << 16;
constexpr long kSharedMostVertices = 1L << 21;

class SharedTriangles {
public:
    SharedTriangles(GLuint id, long capacity) : m_id(id), m_epoch(contextEpoch), m_capacity(capacity)
    {
        m_free[0] = capacity;
    }
    ~SharedTriangles() { deleteBuffer(m_id, m_epoch); }
    SharedTriangles(const SharedTriangles&) = delete;
    SharedTriangles& operator=(const SharedTriangles&) = delete;

    GLuint id() const { return m_id; }
    unsigned epoch() const { return m_epoch; }
    long capacity() const { return m_capacity; }
    size_t normalsAt() const { return static_cast<size_t>(m_capacity) * 3 * sizeof(float); }
    bool empty() const { return m_used == 0; }
    // The first free range that holds count vertices, taken: its first
    // vertex, or -1 when none does.
    long take(long count)
    {
        for (auto it = m_free.begin(); it != m_free.end(); ++it) {
            if (it->second < count) continue;
            const long first = it->first, left = it->second - count;
            m_free.erase(it);
            if (left > 0) m_free[first + count] = left;
            m_used += count;
            return first;
        }
        return -1;
    }
    // The range is free again, joined with the free ranges beside it.
    void give(long first, long count)
    {
        m_used -= count;
        auto next = m_free.lower_bound(first);
        if (next != m_free.end() && next->first == first + count) {
            count += next->second;
            next = m_free.erase(next);
        }
        if (next != m_free.begin()) {
            auto before = std::prev(next);
            if (before->first + before->second == first) {
                before->second += count;
                return;
            }
        }
        m_free[first] = count;
    }

private:
    GLuint m_id;
    unsigned m_epoch;
    long m_capacity;
    long m_used = 0;
    std::map<long, long> m_free;
};

// The shared buffers of the current context's objects, the newest last
// (kept to the end of the program, past the entities that give back ranges).
std::vector<std::shared_ptr<SharedTriangles>>& sharedBuffers()
{
    static auto* buffers = new std::vector<std::shared_ptr<SharedTriangles>>;
    return *buffers;
}

} // namespace

// The triangles of one entity: vertices, then normals, then colours, in a
// buffer object of their own, or vertices and normals in a range of a
// shared buffer.
struct GLBufferObject {
    GLuint id = 0;
    std::shared_ptr<SharedTriangles> shared;
    long first = 0;
    unsigned epoch = 0;
    long vertices = 0;
    bool colours = false;
    GLBufferObject() = default;
    GLBufferObject(const GLBufferObject&) = delete;
    GLBufferObject& operator=(const GLBufferObject&) = delete;
    ~GLBufferObject()
    {
        if (shared == nullptr) {
            deleteBuffer(id, epoch);
            return;
        }
        shared->give(first, vertices);
        // An empty shared buffer other than the newest goes.
        std::vector<std::shared_ptr<SharedTriangles>>& all = sharedBuffers();
        if (shared->empty() && !all.empty() && all.back() != shared)
            all.erase(std::remove(all.begin(), all.end(), shared), all.end());
    }
    GLuint buffer() const { return shared != nullptr ? shared->id() : id; }
    // The arrays (offsets in the buffer object) from the first vertex of
    // the buffer (whole) or of the entity's triangles.
    const float* vertexArray(bool whole) const
    {
        const long from = shared != nullptr && !whole ? first : 0;
        return atOffset<float>(nullptr, static_cast<size_t>(from) * 3 * sizeof(float));
    }
    const float* normalArray(bool whole) const
    {
        if (shared == nullptr) return atOffset<float>(nullptr, normalsOffset(vertices));
        return atOffset<float>(nullptr, shared->normalsAt() + static_cast<size_t>(whole ? 0 : first) * 3 * sizeof(float));
    }
    const RGB8* colourArray() const
    {
        return colours && shared == nullptr ? atOffset<RGB8>(nullptr, coloursOffset(vertices)) : nullptr;
    }
    // Draws its vertices in the runs (null: all in the current colour).
    void draw(short cull, const FacetColourRun* runs, long runCount) const
    {
        drawTriangleArrays(vertices, vertexArray(false), normalArray(false), colourArray(), cull, buffer(), GL_LEQUAL,
                           runs, runCount);
    }
};

namespace {

// A range of a shared buffer for count vertices: of the first buffer with
// room, else of a new one; null when the triangles go in a buffer of their
// own.
std::shared_ptr<SharedTriangles> sharedRange(long count, long* first)
{
    LineBuffer& b = gLineBuffer;
    std::vector<std::shared_ptr<SharedTriangles>>& all = sharedBuffers();
    // Those of an earlier context went with it.
    if (!all.empty() && all.back()->epoch() != contextEpoch) all.clear();
    for (const std::shared_ptr<SharedTriangles>& shared : all) {
        *first = shared->take(count);
        if (*first >= 0) return shared;
    }
    if (count > kSharedMostVertices) return nullptr;
    const long next = all.empty() ? kSharedFewestVertices : std::min(2 * all.back()->capacity(), kSharedMostVertices);
    const long capacity = std::max(next, count);
    GLuint id = 0;
    b.gen(1, &id);
    if (id == 0) return nullptr;
    b.bind(GL_ARRAY_BUFFER, id);
    b.data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(2 * normalsOffset(capacity)), nullptr, GL_STATIC_DRAW);
    all.push_back(std::make_shared<SharedTriangles>(id, capacity));
    *first = all.back()->take(count);
    return all.back();
}

// A new buffer object holding the arrays; null when the context has none.
std::shared_ptr<GLBufferObject> fillBuffer(long vertexCount, const float* vertices, const float* normals,
                                           const RGB8* colours)
{
    if (!lineBufferFor(0)) return nullptr;
    LineBuffer& b = gLineBuffer;
    auto object = std::make_shared<GLBufferObject>();
    object->epoch = contextEpoch;
    object->vertices = vertexCount;
    object->colours = colours != nullptr;
    const size_t v = normalsOffset(vertexCount);
    if (colours == nullptr) object->shared = sharedRange(vertexCount, &object->first);
    if (object->shared != nullptr) {
        b.bind(GL_ARRAY_BUFFER, object->shared->id());
        b.subData(GL_ARRAY_BUFFER, static_cast<GLintptr>(normalsOffset(object->first)), static_cast<GLsizeiptr>(v),
                  vertices);
        b.subData(GL_ARRAY_BUFFER, static_cast<GLintptr>(object->shared->normalsAt() + normalsOffset(object->first)),
                  static_cast<GLsizeiptr>(v), normals);
        b.bind(GL_ARRAY_BUFFER, 0);
        return object;
    }
    const size_t c = colours != nullptr ? static_cast<size_t>(vertexCount) * sizeof(RGB8) : 0;
    b.gen(1, &object->id);
    if (object->id == 0) return nullptr;
    b.bind(GL_ARRAY_BUFFER, object->id);
    b.data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(2 * v + c), nullptr, GL_STATIC_DRAW);
    b.subData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(v), vertices);
    b.subData(GL_ARRAY_BUFFER, static_cast<GLintptr>(v), static_cast<GLsizeiptr>(v), normals);
    if (c != 0) b.subData(GL_ARRAY_BUFFER, static_cast<GLintptr>(2 * v), static_cast<GLsizeiptr>(c), colours);
    b.bind(GL_ARRAY_BUFFER, 0);
    return object;
}

} // namespace

// ---- Recordings ----

namespace {

// The drawing state a recording starts from and leaves behind.
struct DrawState {
    RGB8 colour;
    uint8_t alpha = 0;
    uint8_t clip = 0;
    uint32_t capabilities = 0;
    GLint depthFunc = 0;
    float width = 1;
    int stipple = 0;
    // Where and how the model lands: the viewport and both matrices.
    GLint viewport[4] = {0, 0, 0, 0};
    GLdouble projection[16] = {}, modelView[16] = {};
    bool operator==(const DrawState&) const = default;
};

constexpr GLenum kTrackedCapabilities[] = {GL_LIGHTING,     GL_DEPTH_TEST,   GL_CULL_FACE,    GL_COLOR_MATERIAL,
                                           GL_LINE_SMOOTH,  GL_BLEND,        GL_LINE_STIPPLE, GL_ALPHA_TEST,
                                           GL_CLIP_PLANE0,  GL_CLIP_PLANE1,  GL_CLIP_PLANE2,  GL_CLIP_PLANE3,
                                           GL_CLIP_PLANE4,  GL_CLIP_PLANE5,  GL_TEXTURE_2D,   GL_POLYGON_OFFSET_FILL};

DrawState currentState()
{
    DrawState s;
    s.colour = lastColor;
    s.alpha = AlphaValue;
    s.clip = clipMode;
    for (size_t i = 0; i < std::size(kTrackedCapabilities); ++i)
        if (glIsEnabled(kTrackedCapabilities[i])) s.capabilities |= 1u << i;
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    lineState(&s.width, &s.stipple);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, s.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, s.modelView);
    return s;
}

void applyState(const DrawState& s)
{
    for (size_t i = 0; i < std::size(kTrackedCapabilities); ++i) {
        const bool on = (s.capabilities >> i) & 1u;
        if (on != (glIsEnabled(kTrackedCapabilities[i]) == GL_TRUE)) {
            if (on) glEnable(kTrackedCapabilities[i]);
            else glDisable(kTrackedCapabilities[i]);
        }
    }
    glDepthFunc(static_cast<GLenum>(s.depthFunc));
    setLineState(s.width, s.stipple);
    lastColor = s.colour;
    AlphaValue = s.alpha;
    sendColour(lastColor, AlphaValue);
}

} // namespace

struct GLRecording {
    struct Step {
        bool lines = true;
        // Lines: the segment ends [first, first + count) of lineVertices,
        // with their runs (relative to first), smoothing, width and stipple.
        size_t first = 0, count = 0;
        std::vector<ColourRun> runs;
        bool smooth = false;
        float width = 1;
        int stipple = 0;
        // Triangles: vertices, normals and colours (3 bytes a vertex, empty
        // for none), the colour and alpha they were drawn in, the culling.
        std::vector<float> vertices, normals;
        std::vector<RGB8> colours;
        RGB8 colour;
        uint8_t alpha = 255;
        short cull = 0;
        GLuint buffer = 0;
        // Or the vertices [first, first + count) of a triangle buffer,
        // which the step keeps alive.
        std::shared_ptr<GLBufferObject> object;
    };
    // Consecutive line steps of one width, stipple and smoothing drawn as
    // one: their segment ends [first, first + count) and colour runs.
    struct LineDraw {
        size_t first = 0, count = 0;
        std::vector<ColourRun> runs;
        bool smooth = false;
        float width = 1;
        int stipple = 0;
    };
    unsigned epoch = 0;
    bool open = true;
    bool broken = false;
    DrawState start, end;
    std::vector<LineVertex> lineVertices;
    GLuint lineBuffer = 0;
    std::vector<Step> steps;
    // Replayed in two passes, when the recording allows it (see
    // planPasses): every triangle step in order, then the line draws.
    bool twoPasses = false;
    std::vector<LineDraw> lineDraws;
    PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
};

namespace {

GLRecording* gRecording = nullptr;
int gRecordable = 0;

bool recording() { return gRecording != nullptr && !gRecording->broken; }

} // namespace

unsigned gl_layer::contextEpoch = 0;

gl_layer::RecordableCall::RecordableCall() { ++gRecordable; }
gl_layer::RecordableCall::~RecordableCall() { --gRecordable; }

void gl_layer::breakRecording()
{
    if (gRecording != nullptr && gRecordable == 0) gRecording->broken = true;
}

namespace {

void recordLines(const LineBatch& batch)
{
    if (!recording()) return;
    GLRecording::Step step;
    step.first = gRecording->lineVertices.size();
    step.count = batch.vertices.size();
    step.runs = batch.runs;
    step.smooth = batch.smooth;
    lineState(&step.width, &step.stipple);
    gRecording->lineVertices.insert(gRecording->lineVertices.end(), batch.vertices.begin(), batch.vertices.end());
    gRecording->steps.push_back(std::move(step));
}

void recordTriangles(long vertexCount, const float* vertices, const float* normals, const RGB8* colours, short cull)
{
    if (!recording()) return;
    GLRecording::Step step;
    step.lines = false;
    step.vertices.assign(vertices, vertices + 3 * vertexCount);
    step.normals.assign(normals, normals + 3 * vertexCount);
    if (colours != nullptr) step.colours.assign(colours, colours + vertexCount);
    step.colour = lastColor;
    step.alpha = AlphaValue;
    step.cull = cull;
    gRecording->steps.push_back(std::move(step));
}

// The run of a triangle buffer's vertices, in its colour (none: the
// current one).
void recordBufferRun(const std::shared_ptr<GLBufferObject>& object, long first, long count, const RGB8* colour,
                     short cull)
{
    if (!recording()) return;
    GLRecording::Step step;
    step.lines = false;
    step.object = object;
    step.first = static_cast<size_t>(first);
    step.count = static_cast<size_t>(count);
    step.colour = colour != nullptr ? *colour : lastColor;
    step.alpha = AlphaValue;
    step.cull = cull;
    gRecording->steps.push_back(std::move(step));
}

// A recording of opaque triangles and depth-tested lines draws the same
// picture when all its triangles come first and all its lines after them,
// each kind in its own order: a line then shows wherever it is at least as
// near as every triangle, as it did when the triangles drawn after it were
// behind it, and only a later triangle lying exactly at a line's depth,
// which drew over the line before, now leaves it showing (the edges of two
// touching faces). The triangles then go without the lighting and array
// changes between each solid's faces and edges, and the lines of all the
// solids in a few long draws. With blending on from the start the order of
// what is drawn shows, and the recording is replayed step by step.
void planPasses(GLRecording& r)
{
    r.twoPasses = false;
    r.lineDraws.clear();
    const size_t blend = static_cast<size_t>(std::find(std::begin(kTrackedCapabilities),
                                                       std::end(kTrackedCapabilities), GLenum(GL_BLEND)) -
                                             std::begin(kTrackedCapabilities));
    if ((r.start.capabilities >> blend) & 1u) return;
    for (const GLRecording::Step& s : r.steps) {
        if (!s.lines || s.count == 0) continue;
        GLRecording::LineDraw* last = r.lineDraws.empty() ? nullptr : &r.lineDraws.back();
        const bool joins = last != nullptr && last->first + last->count == s.first && last->smooth == s.smooth &&
                           last->width == s.width && last->stipple == s.stipple;
        if (!joins) {
            r.lineDraws.push_back(GLRecording::LineDraw{s.first, 0, {}, s.smooth, s.width, s.stipple});
            last = &r.lineDraws.back();
        }
        for (const ColourRun& run : s.runs) {
            ColourRun shifted = run;
            shifted.first += s.first - last->first;
            if (!last->runs.empty() && std::memcmp(last->runs.back().rgba, shifted.rgba, 4) == 0) continue;
            last->runs.push_back(shifted);
        }
        last->count += s.count;
    }
    r.twoPasses = true;
}

// Moves a recording's arrays into buffer objects, when the context has them.
void upload(GLRecording& r)
{
    lineBufferFor(0);
    LineBuffer& b = gLineBuffer;
    if (b.id == 0 || procAddress == nullptr) return;
    r.deleteBuffers = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(procAddress("glDeleteBuffers"));
    if (r.deleteBuffers == nullptr) return;
    if (!r.lineVertices.empty()) {
        b.gen(1, &r.lineBuffer);
        b.bind(GL_ARRAY_BUFFER, r.lineBuffer);
        b.data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.lineVertices.size() * sizeof(LineVertex)),
               r.lineVertices.data(), GL_STATIC_DRAW);
        r.lineVertices.clear();
        r.lineVertices.shrink_to_fit();
    }
    for (GLRecording::Step& s : r.steps) {
        if (s.lines || s.object != nullptr) continue;
        const size_t v = s.vertices.size() * sizeof(float), c = s.colours.size() * sizeof(RGB8);
        b.gen(1, &s.buffer);
        b.bind(GL_ARRAY_BUFFER, s.buffer);
        b.data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(2 * v + c), nullptr, GL_STATIC_DRAW);
        b.subData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(v), s.vertices.data());
        b.subData(GL_ARRAY_BUFFER, static_cast<GLintptr>(v), static_cast<GLsizeiptr>(v), s.normals.data());
        if (c != 0) b.subData(GL_ARRAY_BUFFER, static_cast<GLintptr>(2 * v), static_cast<GLsizeiptr>(c), s.colours.data());
    }
    b.bind(GL_ARRAY_BUFFER, 0);
}

} // namespace

void GLRecordingDeleter::operator()(GLRecording* r) const
{
    if (r == nullptr) return;
    if (gRecording == r) gRecording = nullptr;
    // Buffers of another context's epoch went with that context.
    if (r->deleteBuffers != nullptr && r->epoch == contextEpoch && contextReady()) {
        if (r->lineBuffer != 0) r->deleteBuffers(1, &r->lineBuffer);
        for (GLRecording::Step& s : r->steps)
            if (s.buffer != 0) r->deleteBuffers(1, &s.buffer);
    }
    delete r;
}

GLRecordingPtr SYS_3DBeginRecording()
{
    if (gRecording != nullptr || !SYS_3DReady()) return nullptr;
    GLRecordingPtr r(new GLRecording);
    r->epoch = contextEpoch;
    r->start = currentState();
    gRecording = r.get();
    return r;
}

bool SYS_3DEndRecording(GLRecording* r)
{
    if (r == nullptr || gRecording != r) return false;
    {
        // What the batch holds belongs to the recording.
        RecordableCall recordable;
        SYS_3DReady();
    }
    gRecording = nullptr;
    r->open = false;
    if (r->broken || !contextReady()) {
        r->broken = true;
        return false;
    }
    r->end = currentState();
    upload(*r);
    planPasses(*r);
    return true;
}

bool SYS_3DCanReplay(const GLRecording* r, bool anyMatrices)
{
    if (r == nullptr || r->open || r->broken || r->epoch != contextEpoch || gRecording != nullptr) return false;
    if (!SYS_3DReady()) return false;
    DrawState now = currentState();
    if (anyMatrices) {
        std::copy(std::begin(r->start.projection), std::end(r->start.projection), std::begin(now.projection));
        std::copy(std::begin(r->start.modelView), std::end(r->start.modelView), std::begin(now.modelView));
    }
    return now == r->start;
}

namespace {

void replayLines(const GLRecording& r, size_t first, size_t count, const std::vector<ColourRun>& runs, bool smooth,
                 float width, int stipple)
{
    setLineState(width, stipple);
    if (r.lineBuffer != 0) {
        // The ends start at their offset in the buffer object.
        const LineVertex* at = reinterpret_cast<const LineVertex*>(first * sizeof(LineVertex));
        drawLineVertices(at, count, runs, smooth, r.lineBuffer, false);
    } else {
        drawLineVertices(r.lineVertices.data() + first, count, runs, smooth, 0, false);
    }
}

// The triangle steps of a recording one after another, the lighting and
// arrays set once; steps whose triangles follow one another in a shared
// buffer, in one colour and culling, are one draw.
void replayTriangles(const GLRecording& r)
{
    TriangleArrays arrays;
    const GLRecording::Step* pending = nullptr;
    GLint first = 0;
    GLsizei count = 0;
    auto drawPending = [&] {
        if (pending == nullptr) return;
        const GLBufferObject& o = *pending->object;
        sendColour(pending->colour, pending->alpha);
        arrays.draw(GL_LEQUAL, pending->cull, o.buffer(), o.vertexArray(true), o.normalArray(true), nullptr, first,
                    count);
        pending = nullptr;
    };
    for (const GLRecording::Step& s : r.steps) {
        if (s.lines) continue;
        const GLsizei n = static_cast<GLsizei>(s.count - s.count % 3);
        if (s.object != nullptr && s.object->shared != nullptr) {
            const GLint at = static_cast<GLint>(s.object->first + static_cast<long>(s.first));
            const bool follows = pending != nullptr && pending->object->shared == s.object->shared &&
                                 first + count == at && pending->colour == s.colour && pending->alpha == s.alpha &&
                                 pending->cull == s.cull;
            if (follows) {
                count += n;
                continue;
            }
            drawPending();
            pending = &s, first = at, count = n;
            continue;
        }
        drawPending();
        sendColour(s.colour, s.alpha);
        if (s.object != nullptr) {
            const GLBufferObject& o = *s.object;
            arrays.draw(GL_LEQUAL, s.cull, o.buffer(), o.vertexArray(false), o.normalArray(false), o.colourArray(),
                        static_cast<GLint>(s.first), n);
        } else {
            const size_t v = s.vertices.size() * sizeof(float);
            const char* base = s.buffer != 0 ? nullptr : reinterpret_cast<const char*>(s.vertices.data());
            const float* normals = s.buffer != 0 ? atOffset<float>(base, v) : s.normals.data();
            const RGB8* colours = s.colours.empty() ? nullptr
                                  : s.buffer != 0   ? atOffset<RGB8>(base, 2 * v)
                                                    : s.colours.data();
            arrays.draw(GL_LESS, s.cull, s.buffer, reinterpret_cast<const float*>(base), normals, colours, 0,
                        static_cast<GLsizei>(s.vertices.size() / 3));
        }
    }
    drawPending();
}

} // namespace

bool SYS_3DReplay(const GLRecording* r, bool anyMatrices)
{
    if (!SYS_3DCanReplay(r, anyMatrices)) return false;
    if (r->twoPasses) {
        replayTriangles(*r);
        for (const GLRecording::LineDraw& d : r->lineDraws)
            replayLines(*r, d.first, d.count, d.runs, d.smooth, d.width, d.stipple);
        applyState(r->end);
        return true;
    }
    for (const GLRecording::Step& s : r->steps) {
        if (s.lines) {
            replayLines(*r, s.first, s.count, s.runs, s.smooth, s.width, s.stipple);
        } else {
            sendColour(s.colour, s.alpha);
            if (s.object != nullptr) {
                const FacetColourRun run{static_cast<long>(s.first), static_cast<long>(s.count), s.colour};
                s.object->draw(s.cull, &run, 1);
            } else if (s.buffer != 0) {
                const size_t v = s.vertices.size() * sizeof(float);
                const char* base = nullptr;
                drawTriangleArrays(static_cast<long>(s.vertices.size() / 3), reinterpret_cast<const float*>(base),
                                   atOffset<float>(base, v),
                                   s.colours.empty() ? nullptr : atOffset<RGB8>(base, 2 * v), s.cull,
                                   s.buffer);
            } else {
                drawTriangleArrays(static_cast<long>(s.vertices.size() / 3), s.vertices.data(), s.normals.data(),
                                   s.colours.empty() ? nullptr : s.colours.data(), s.cull);
            }
        }
    }
    applyState(r->end);
    return true;
}

short SYS_Draw3D(const Pt3D* points, long count) { return drawPolyline(points, count, GL_DOUBLE); }
short SYS_Draw3D(const DPt3D* points, long count) { return drawPolyline(points, count, GL_FLOAT); }

short SYS_DrawPoint3D(short size, const Pt3D& point)
{
    if (!SYS_3DReady()) return 0;
    qzGL_Disable(GL_LIGHTING);
    pointSize(size);
    glBegin(GL_POINTS);
    glVertex3d(point.x, point.y, point.z);
    glEnd();
    glPointSize(kDefaultPointSize);
    return 1;
}

void SYS_DrawDotLine(long count, Pt3D* start, Pt3D step)
{
    if (!SYS_3DReady() || globals->in3DDraw == 0 || curview == nullptr || start == nullptr || count <= 0) return;
    const ViewData& d = curview->data;
    short x = 0, y = 0;
    curview->ModToWin(*start, &x, &y);
    if (x < d.sMinX || x > d.sMaxX) return;
    curview->WinToMod(x, y, &start->x, &start->y, &start->z);
    pointSize(2);
    glBegin(GL_POINTS);
    for (long i = 0; i < count; ++i) {
        glVertex3d(start->x, start->y, start->z);
        start->x += step.x, start->y += step.y, start->z += step.z;
    }
    glEnd();
    glPointSize(kDefaultPointSize);
}

short SYS_DrawPointBitMap(short kind, const Pt3D& point)
{
    struct Marker {
        GLsizei rows;
        GLfloat xorig, yorig;
        GLubyte bits[7];
    };
    static constexpr Marker kMarkers[] = {
        {5, 3, 2, {0x10, 0x10, 0x7C, 0x10, 0x10}},             // 10 plus
        {5, 3, 2, {0x44, 0x28, 0x10, 0x28, 0x44}},             // 11 cross
        {6, 3, 3, {0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C}},       // 12 circle
        {7, 3, 3, {0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0xFE}}, // 13 square
    };
    if (!SYS_3DReady()) return 1;
    qzGL_Disable(GL_LIGHTING);
    if (kind < 10 || kind > 13) return 1;
    const Marker& m = kMarkers[kind - 10];
    glRasterPos3d(point.x, point.y, point.z);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // one byte a row
    glBitmap(8, m.rows, m.xorig, m.yorig, 0, 0, m.bits);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return 1;
}

short SYS_DrawFacetPtr(FacetStruct* facets, long facetCount, DPt3D* vertices, long vertexCount, DPt3D* normals,
                       short normalMode, EntData*, short mode, RGB8* colours, short cull)
{
    if (!SYS_3DReady()) return 0;
    qzGL_Enable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    qzGL_Enable(GL_LIGHTING);
    cullFaces(cull);
    qzGL_Enable(GL_COLOR_MATERIAL);
    if (normalMode < 0) normalMode = 0;
    const bool perVertex = colours != nullptr && mode == kColourPerVertexMode;
    // Colours per vertex and the hidden mode's background colour show as
    // they are, unlit.
    if (perVertex || mode == 7) qzGL_Disable(GL_LIGHTING);
    if (gColourChanged) {
        sendColour(lastColor, AlphaValue);
        gColourChanged = false;
    }
    if (facetCount <= 0 || facets == nullptr || vertices == nullptr || normals == nullptr) return 0;
    if (mode == 7) {
        sendColour(PREFS_Background(), AlphaValue);
    }
    const bool smooth = mode != 2 && mode != 7;
    for (long f = 0; f < facetCount; ++f) {
        const FacetStruct& facet = facets[f];
        const int corners = facet.vIndex[3] == -1 ? 3 : 4;
        bool inside = true;
        for (int j = 0; j < corners; ++j) inside = inside && facet.vIndex[j] >= 0 && facet.vIndex[j] < vertexCount;
        if (!inside) continue;
        const DPt3D plane =
            triangleNormal(vertices[facet.vIndex[0]], vertices[facet.vIndex[1]], vertices[facet.vIndex[2]]);
        glBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
        if (mode == 2) {
            DPt3D n = plane;
            faceViewer(n, normalMode);
            glNormal3f(n.x, n.y, n.z);
        }
        for (int j = 0; j < corners; ++j) {
            const int32_t v = facet.vIndex[j];
            if (smooth) {
                if (perVertex) {
                    sendColour(colours[v], AlphaValue);
                    lastColor = colours[v];
                }
                const int32_t ni = facet.nIndex[j];
                DPt3D n = ni >= 0 ? normals[ni] : plane;
                if (zero(n)) {
                    // Repaired in the caller's array; the vertex shows red.
                    n.x = 0, n.y = 0, n.z = 1;
                    if (ni >= 0) normals[ni] = n;
                    sendColour(kBadNormalColour, 128);
                    gColourChanged = true;
                }
                faceViewer(n, normalMode);
                glNormal3f(n.x, n.y, n.z);
            }
            glVertex3f(vertices[v].x, vertices[v].y, vertices[v].z);
        }
        glEnd();
    }
    return 1;
}

short SYS_DrawFacetPtr(long vertexCount, float* vertices, float* normals, RGB8* colours, short cull, EntData*)
{
    RecordableCall recordable;
    if (!SYS_3DReady() || vertexCount <= 0 || vertices == nullptr || normals == nullptr) return 1;
    drawTriangleArrays(vertexCount, vertices, normals, colours, cull);
    recordTriangles(vertexCount, vertices, normals, colours, cull);
    return 1;
}

short SYS_DrawFacetBuffer(GLTriangleBuffer* buffer, long vertexCount, const float* vertices, const float* normals,
                          const RGB8* colours, short cull, const FacetColourRun* runs, long runCount)
{
    RecordableCall recordable;
    if (!SYS_3DReady() || vertexCount <= 0 || vertices == nullptr || normals == nullptr) return 1;
    std::shared_ptr<GLBufferObject>* held = buffer != nullptr ? &buffer->Object() : nullptr;
    if (held != nullptr) {
        const GLBufferObject* o = held->get();
        if (o == nullptr || o->epoch != contextEpoch || o->vertices != vertexCount || o->colours != (colours != nullptr))
            *held = fillBuffer(vertexCount, vertices, normals, colours);
    }
    const FacetColourRun all{0, vertexCount, lastColor};
    const bool wholeInCurrent = runs == nullptr;
    if (wholeInCurrent) runs = &all, runCount = 1;
    if (held != nullptr && *held != nullptr) {
        (*held)->draw(cull, wholeInCurrent ? nullptr : runs, runCount);
        for (long r = 0; r < runCount; ++r)
            if (runs[r].first >= 0 && runs[r].count > 0 && runs[r].first <= vertexCount - runs[r].count)
                recordBufferRun(*held, runs[r].first, runs[r].count, wholeInCurrent ? nullptr : &runs[r].colour, cull);
        return 1;
    }
    drawTriangleArrays(vertexCount, vertices, normals, colours, cull, 0, GL_LEQUAL, wholeInCurrent ? nullptr : runs,
                       runCount);
    // Each run is kept in the colour it was drawn in.
    for (long r = 0; r < runCount; ++r) {
        const FacetColourRun& run = runs[r];
        if (run.first < 0 || run.count <= 0 || run.first > vertexCount - run.count) continue;
        if (!wholeInCurrent) lastColor = run.colour;
        recordTriangles(run.count, vertices + 3 * run.first, normals + 3 * run.first,
                        colours != nullptr ? colours + run.first : nullptr, cull);
    }
    return 1;
}

void gl_layer::flushLines()
{
    if (gLines.vertices.empty()) return;
    LineBatch batch;
    std::swap(batch, gLines);
    drawLineVertices(batch.vertices.data(), batch.vertices.size(), batch.runs, batch.smooth, 0, true);
    recordLines(batch);
    // Keep the storage for the next batch.
    batch.vertices.clear();
    batch.runs.clear();
    std::swap(batch, gLines);
}

void gl_layer::dropLines()
{
    gLines.vertices.clear();
    gLines.runs.clear();
    // The buffer belonged to the context the probe stood for.
    gLineBuffer = LineBuffer();
}

void SYS_Install3DDrawing()
{
    ENT_Hooks().set3DLineWidth = [](short pixels) { SYS_3D_SetLineWidth(pixels); };
    PLATFORM_DrawHooks().set3DColor = SYS_Set3DColor;
    Draw3DHooks& h = DSP_3DHooks();
    h.draw3D = [](const Pt3D* points, long n) { SYS_Draw3D(points, n); };
    h.drawPoint3D = [](short size, const Pt3D& p) { SYS_DrawPoint3D(size, p); };
    h.setLineStyle = [](short on) { SYS_3D_SetLineStyle(on); };
}
