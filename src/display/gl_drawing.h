// The OpenGL drawing layer that everything drawn in 3-D goes through between
// the begin and the end of a frame: colour and transparency, anti-aliased
// polylines, points and point markers, faceted surfaces, depth writing and
// testing, lighting by render mode, the wire offset, the matrix stack and
// the clip-plane switches. Every call does nothing (and answers 0) unless
// the 3-D library is present and a context is current, so no GL call is
// ever made without a context.
#pragma once

#include <cstdint>
#include <memory>

#include "base/draw_records.h"
#include "base/math/pt3d.h"

class EntData;
struct DPt3D;
struct FacetStruct;
struct FileNameSpec;

// Whether a context is current, and where its extension functions are
// found (null: none are used): the owner of the context (the back end, or a
// test) installs both when it makes one; setting them again also drops what
// the layer learnt of the previous context.
void SYS_3DSetContextProbe(bool (*isCurrent)(), void* (*getProc)(const char* name) = nullptr);
// The 3-D library is present (globals' gl3DAvailable) and a context is current.
bool SYS_3DReady();

// Changes a capability only when its state differs.
void qzGL_Enable(unsigned long capability);
void qzGL_Disable(unsigned long capability);

// ---- Colour and transparency ----

// The alpha of the environment-map pass, written by the facet drawing.
extern uint8_t AlphaValueEM;
// Set by the section-capping pass while it draws into the stencil buffer:
// both facet routines then cull faces.
extern uint8_t clipMode;
// The viewing direction of the frame (reference minus eye), set by the
// frame's begin; facets of normal mode 3 turn towards it.
extern Pt3D EyeDir;

short SYS_Set3DColor(const RGB8* colour);
// Smooth lines with blending, only while the render options ask for it.
void SetAntiAlias(short on);
// Transparency percentages (0 opaque .. 100 clear) become alpha bytes.
void SYS_SetTransparencyFactor(float percent);
void SYS_SetSelectTransparencyFactor(float percent);
void SYS_SetSPTransparencyFactor(float percent);
uint8_t SYS_UseTransparencyFactor();
uint8_t SYS_UseSelectTransparencyFactor();
void SYS_UseSPTransparencyFactor();
// The alpha bytes (255 opaque) in use and for selected objects.
float SYS_GetTransparencyFactor();
float SYS_GetSelectTransparencyFactor();

// ---- Depth, lighting and offsets ----

// Depth writes on (opaque drawing) or off (transparent), while a 3-D pass
// is open.
void SYS_ZMask(unsigned char write);
void SYS_ZBuffer(short on);
// Lighting off for modes 1, 7, 8, 9, on for 2 to 6; 0 for other modes.
short SYS_3DSetRenderMethod(short mode);
// Shifts what follows by offset (apply) or back (not apply).
short SYS_3DSetWireframeDepth(short unused, const Pt3D& offset, bool apply);

// ---- Lines and points ----

// A polyline (one point: a dot in the current point size); always 1.
short SYS_Draw3D(const Pt3D* points, long count);
short SYS_Draw3D(const DPt3D* points, long count);
// Stores the width and returns the one stored before (0 without 3-D). The
// width sent to GL is kept within the implementation's range.
short SYS_3D_SetLineWidth(short width);
short SYS_3D_GetCurrentLineWidth();
// Style 1 stippled, any other solid.
short SYS_3D_SetLineStyle(short style);
short SYS_DrawPoint3D(short size, const Pt3D& point);
// count dots of two pixels from *start in steps, during a 3-D pass; *start
// is snapped onto its pixel first and advanced by count steps.
void SYS_DrawDotLine(long count, Pt3D* start, Pt3D step);
// The 8-pixel point markers: 10 plus, 11 cross, 12 circle, 13 square.
short SYS_DrawPointBitMap(short kind, const Pt3D& point);

// ---- Facets ----

// Per-vertex colours are shown in this mode (unlit colour plots).
inline constexpr short kColourPerVertexMode = 38;
// Indexed facets: mode 2 flat, 7 hidden (the background colour), others
// smooth with the normals; vertexCount bounds the vertex indices (a facet
// with an index outside it is skipped), a facet with no normal index uses
// its own plane's normal.
short SYS_DrawFacetPtr(FacetStruct* facets, long facetCount, DPt3D* vertices, long vertexCount, DPt3D* normals,
                       short normalMode, EntData* entity, short mode, RGB8* colours, short cull);
// vertexCount vertices as independent triangles from client arrays.
short SYS_DrawFacetPtr(long vertexCount, float* vertices, float* normals, RGB8* colours, short cull,
                       EntData* entity);

// Triangles kept in a buffer object of the current context, filled once
// from their arrays and drawn from it until the arrays change. The object's
// content never changes: new arrays go into a new object, so a recording
// that still draws the old one keeps it alive. A copy starts empty, a move
// takes the object along; the object is deleted with its last owner while
// its context is current (one of an earlier context went with it).
struct GLBufferObject;
class GLTriangleBuffer {
public:
    GLTriangleBuffer() = default;
    GLTriangleBuffer(const GLTriangleBuffer&) {}
    GLTriangleBuffer& operator=(const GLTriangleBuffer& other)
    {
        if (this != &other) Invalidate();
        return *this;
    }
    GLTriangleBuffer(GLTriangleBuffer&&) noexcept = default;
    GLTriangleBuffer& operator=(GLTriangleBuffer&&) noexcept = default;
    ~GLTriangleBuffer() = default;
    // The arrays changed: the next draw fills a new object.
    void Invalidate() { m_object.reset(); }
    // An object is held (of whatever context).
    bool Filled() const { return m_object != nullptr; }
    // The object itself, for the drawing layer.
    std::shared_ptr<GLBufferObject>& Object() { return m_object; }

private:
    std::shared_ptr<GLBufferObject> m_object;
};
// The triangles' vertices [first, first + count) drawn in one colour.
struct FacetColourRun {
    long first = 0;
    long count = 0;
    RGB8 colour;
};
// vertexCount vertices as independent triangles, as the indexed facets are
// drawn (depth test less or equal, lit, corner normals): from the buffer,
// filled from the arrays first when it is empty, belongs to an earlier
// context or holds another count of vertices or of colours. With runs each
// run is drawn in its colour (runs outside the vertices are skipped), else
// every vertex in the current colour or its own. Without buffer objects the
// arrays are drawn from client memory. Always 1.
short SYS_DrawFacetBuffer(GLTriangleBuffer* buffer, long vertexCount, const float* vertices, const float* normals,
                          const RGB8* colours, short cull, const FacetColourRun* runs = nullptr, long runCount = 0);

// ---- Matrices and clip planes ----

void SYS_PushMatrix();
void SYS_PopMatrix();
// m non-zero: the model-view stack, 0 the projection stack.
void SYS_SetMatrixMode(int m);
short SYS_ClipPlaneIsEnabled(int i);
void SYS_enableClipPlane(int i);
void SYS_disableClipPlane(int i);
short SYS_GetMaxClipPlanes();

// ---- Stencil, culling, colour and depth masks (the capped section slices) ----

// The stencil tests and operations the slices use, by our own names.
enum SysStencilFunc : short { SYS_STENCIL_NEVER, SYS_STENCIL_EQUAL, SYS_STENCIL_ALWAYS };
enum SysStencilOp : short { SYS_STENCIL_KEEP, SYS_STENCIL_INCR, SYS_STENCIL_DECR };
// glClearStencil(value) and a clear of the stencil buffer alone.
void SYS_ClearStencil(int value);
void SYS_StencilTest(bool on);
void SYS_StencilFunc(SysStencilFunc func, int ref, unsigned mask);
void SYS_StencilOp(SysStencilOp fail, SysStencilOp depthFail, SysStencilOp pass);
// All four colour channels written or none.
void SYS_ColorMask(bool write);
// Face culling on or off; the previous state.
bool SYS_FaceCulling(bool on);
// Which faces culling removes: the front ones or the back ones.
void SYS_CullFrontFaces(bool front);
// Depth comparisons by their OpenGL values (without the OpenGL header).
inline constexpr unsigned SYS_DEPTH_LESS = 0x0201;
inline constexpr unsigned SYS_DEPTH_LEQUAL = 0x0203;
// The depth function (SYS_DEPTH_LESS when it cannot be read) and the depth
// write mask (on when it cannot be read), and their setters.
unsigned SYS_GetDepthFunc();
void SYS_SetDepthFunc(unsigned func);
bool SYS_GetDepthMask();
void SYS_SetDepthMask(bool write);
// Blending and lighting on or off; each returns the previous state.
bool SYS_Blending(bool on);
bool SYS_Lighting(bool on);
// Limits drawing and clears to the window rectangle that the model points
// cover in the current frame (as the frame's own matrices project them, a
// pixel of slack around it): the window box of any convex shape they are
// the corners of. Set when it limits them (SYS_EndBoxScissor puts back what
// was set); None, nothing limited, when a point is not in front of the eye;
// Empty, nothing limited either, when the rectangle lies outside the window
// or the scissor already in force, so that nothing drawn within it shows.
enum class BoxScissor { None, Set, Empty };
BoxScissor SYS_BeginBoxScissor(const Pt3D* points, int count);
void SYS_EndBoxScissor();
// The current colour from components 0 to 1, opaque.
void SYS_Set3DColorF(float red, float green, float blue);
// One filled quadrilateral through four corners with one normal (given as
// it is, not made unit), in the current colour and culling.
void SYS_DrawQuad(const Pt3D corners[4], const Pt3D& normal);
short SYS_3DNewCamera(long* unused);
short SYS_3DMFWrite(short, FileNameSpec*, long*, short);

// Puts this layer behind the line primitive's 3-D road (DSP_3DHooks).
void SYS_Install3DDrawing();
