/*
 * Draws the lit 3D handles for dragging and rotating, and picks starting points for circles. The
 * drag handle is made of GLU quadrics under a pushed matrix. The rotate handle computes points and
 * tangents along a circle and passes them to DrawCylinderLine and DrawCone, which send single
 * quads and triangles through drawUnculled. Both handles open with beginMarker and have to end
 * with glPopAttrib. Multiplying a Pt3D by a number rescales it to that length, and the radii and
 * offsets here depend on that.
 */
#include "display/handle_markers.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "base/math/matrix4.h"
#include "display/gl_drawing.h"

namespace {

// Covers what beginMarker changes: shading and lighting, blending, and the depth mask. Another
// state changed there needs its bit added here.
constexpr GLbitfield kMarkerAttribs = GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// v rescaled to length d; a null vector, or d not positive, keeps v as it is.
Pt3D withLength(const Pt3D& v, double d) { return d > 0.0 ? v * d : v; }

// A vector across t (null for a null t): t crossed with the axis it leans
// on least.
Pt3D across(const Pt3D& t)
{
    const double ax = t.x < 0 ? -t.x : t.x, ay = t.y < 0 ? -t.y : t.y, az = t.z < 0 ? -t.z : t.z;
    // The axis with the smallest component is never parallel to t, so the cross product cannot
    // vanish for a nonzero t. For (0, 0, 1) the x axis is taken and the result is (0, 1, 0).
    const Pt3D axisLeast = ax <= ay && ax <= az ? Pt3D(1, 0, 0) : (ay <= az ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
    return (t ^ axisLeast).normal();
}

// Pushes the attributes and leaves the pop to the caller, who must reach glPopAttrib on every
// path.
void beginMarker()
{
    glPushAttrib(kMarkerAttribs);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
}

// The rotation taking the marker's z axis onto direction, x onto up, as a
// column-major matrix without translation.
void multiplyAxes(const Pt3D& up, const Pt3D& direction)
{
    const Pt3D z = direction.normal();
    const Pt3D x = up.normal();
    // Only y is made perpendicular to the other two. The caller has to pass an up across
    // direction, otherwise the matrix skews the marker.
    const Pt3D y = (z ^ x).normal();
    const GLdouble m[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
    glMultMatrixd(m);
}

} // namespace

namespace {

// One primitive of n corners with culling off for it.
void drawUnculled(GLenum primitive, const Pt3D* const* corners, int n, const Pt3D* normal)
{
    if (!SYS_3DReady()) return;
    // Culling is looked up and put back for each primitive, so callers need not care which way
    // round their corners run.
    const GLboolean culled = glIsEnabled(GL_CULL_FACE);
    if (culled) glDisable(GL_CULL_FACE);
    glBegin(primitive);
    // One normal serves the whole primitive. With null, the normal already current in the context
    // applies.
    if (normal != nullptr) glNormal3d(normal->x, normal->y, normal->z);
    for (int i = 0; i < n; ++i) glVertex3d(corners[i]->x, corners[i]->y, corners[i]->z);
    glEnd();
    if (culled) glEnable(GL_CULL_FACE);
}

} // namespace

void SYS_drawUnculledQuad(Pt3D& a, Pt3D& b, Pt3D& c, Pt3D& d, Pt3D* normal)
{
    const Pt3D* corners[4] = {&a, &b, &c, &d};
    drawUnculled(GL_QUADS, corners, 4, normal);
}

void SYS_drawUnculledTriangle(Pt3D& a, Pt3D& b, Pt3D& c, Pt3D* normal)
{
    const Pt3D* corners[3] = {&a, &b, &c};
    drawUnculled(GL_TRIANGLES, corners, 3, normal);
}

// The shaft runs from base along direction for its full length, and the cone sits on its end. With
// radius 2 and a direction of length 10 the cone is 4 wide at its base radius and 6 high, so its
// tip lies 16 from base.
void Draw3DDragMarker(Pt3D& base, Pt3D& up, Pt3D& direction, double radius)
{
    if (!SYS_3DReady()) return;
    beginMarker();
    GLUquadric* cone = gluNewQuadric();
    GLUquadric* disc = gluNewQuadric();
    GLUquadric* shaft = gluNewQuadric();
    // GLU answers null when it runs out of memory. The marker is then left out, but the quadrics
    // that were made are still deleted and the attributes popped.
    if (cone != nullptr && disc != nullptr && shaft != nullptr) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslated(direction.x, direction.y, direction.z);
        glTranslated(base.x, base.y, base.z);
        multiplyAxes(up, direction);
        gluCylinder(cone, 2 * radius, 0, 3 * radius, 20, 20);
        // Turns the disc's normals away from the cone, so that its underside is lit from outside.
        gluQuadricOrientation(disc, GLU_INSIDE);
        gluDisk(disc, 0, 2 * radius, 20, 20);
        glPopMatrix();

        glPushMatrix();
        glTranslated(base.x, base.y, base.z);
        multiplyAxes(up, direction);
        gluCylinder(shaft, radius, radius, direction.length(), 20, 20);
        glPopMatrix();
    }
    if (cone != nullptr) gluDeleteQuadric(cone);
    if (disc != nullptr) gluDeleteQuadric(disc);
    if (shaft != nullptr) gluDeleteQuadric(shaft);
    glPopAttrib();
}

void Draw3DRotateMarker(Pt3D& centre, Pt3D& axis, Pt3D& radial, double radius)
{
    if (radius == 0.0 || !SYS_3DReady()) return;
    beginMarker();
    constexpr int kPoints = 40;
    const Pt3D n = axis.normal();
    // 40 steps of 9 degrees make the full circle, so the last point falls back on the first, up to
    // rounding.
    const Matrix4 R = Matrix4().rotate(centre, n, 9.0);
    Pt3D points[kPoints + 1];
    points[0] = centre + withLength(radial, radius);
    for (int i = 1; i <= kPoints; ++i) points[i] = points[i - 1] * R;
    Pt3D tangents[kPoints];
    // The neighbour before point 0 is point 39, because point 40 repeats point 0.
    tangents[0] = (points[1] - points[kPoints - 1]).normal();
    for (int i = 1; i < kPoints; ++i) tangents[i] = (points[i + 1] - points[i - 1]).normal();
    DrawCylinderLine(points, kPoints, radius / 6, tangents);
    // For 40 points DrawCylinderLine stops after 30 segments, a 270 degree arc, so the arrow head
    // belongs at point 30. Changing kPoints or CylinderLineSegments means changing this index too.
    Pt3D tip = points[30] + withLength(tangents[30], radius);
    Pt3D rim = points[30] - centre;
    DrawCone(points[30], tip, rim, radius / 2);
    glPopAttrib();
}

void DrawCone(Pt3D& baseCentre, Pt3D& apex, Pt3D& rimDirection, double baseRadius)
{
    if (!SYS_3DReady()) return;
    Pt3D current = baseCentre + withLength(rimDirection, baseRadius);
    // 20 steps of 18 degrees close the rim. Each step adds one triangle of the base and one of the
    // side.
    const Matrix4 R = Matrix4().rotate(baseCentre, apex - baseCentre, 18.0);
    Pt3D down = (baseCentre - apex).normal();
    for (int i = 0; i < 20; ++i) {
        Pt3D next = current * R;
        SYS_drawUnculledTriangle(current, next, baseCentre, &down);
        Pt3D side = ((apex - current) ^ (next - current)).normal();
        SYS_drawUnculledTriangle(next, current, apex, &side);
        current = next;
    }
}

int CylinderLineSegments(int count)
{
    if (count < 2) return 0;
    // 40 points give 30 segments and 8 give 6. For 2 and 3 points count / 4 is 0, and the limit
    // below applies.
    const int segments = count - count / 4;
    // Three quarters of a short line would reach one point past its end.
    return segments < count - 1 ? segments : count - 1;
}

void DrawCylinderLine(Pt3D* points, int count, double radius, Pt3D* directions)
{
    const int segments = CylinderLineSegments(count);
    if (radius == 0.0 || points == nullptr || segments == 0 || !SYS_3DReady()) return;
    const Pt3D chord = (points[count - 1] - points[0]).normal();
    // Without directions every point gets the chord from first to last, which suits a straight
    // line.
    auto tangent = [&](int i) { return directions != nullptr ? directions[i] : chord; };
    for (int i = 0; i < segments; ++i) {
        Pt3D& P = points[i];
        Pt3D& Q = points[i + 1];
        const Pt3D t0 = tangent(i);
        const Pt3D t1 = tangent(i + 1);
        // The cross product is perpendicular to both tangents, so the same offset lies in the
        // cross-section at either end and the two rims start in line.
        Pt3D offset = (t0 ^ t1) * radius;
        // Parallel tangents (a straight run) have no cross product: any
        // direction across the tangent serves, or the tube would collapse
        // onto its axis and show nothing.
        if (offset.length() == 0.0) offset = across(t0) * radius;
        Pt3D a = P + offset;
        Pt3D b = Q + offset;
        const Matrix4 R0 = Matrix4().rotate(P, t0, 18.0);
        const Matrix4 R1 = Matrix4().rotate(Q, t1, 18.0);
        for (int k = 0; k < 20; ++k) {
            Pt3D a2 = a * R0;
            Pt3D b2 = b * R1;
            // The midpoint by components: operator* on Pt3D rescales.
            Pt3D side = (Pt3D((a.x + a2.x) / 2, (a.y + a2.y) / 2, (a.z + a2.z) / 2) - P).normal();
            SYS_drawUnculledQuad(a, b, b2, a2, &side);
            // The first segment also closes the start of the tube with a fan of triangles around
            // its axis point. The last one does the same at the far end.
            if (i == 0) {
                Pt3D back = t0.normal().neg();
                SYS_drawUnculledTriangle(a, a2, points[0], &back);
            } else if (i == segments - 1) {
                Pt3D front = t1;
                SYS_drawUnculledTriangle(b, b2, Q, &front);
            }
            a = a2;
            b = b2;
        }
    }
}

// Nothing random: equal input gives equal output. Two coordinates become 2c + 1 and the third is
// solved from the plane equation, using a component of the normal that is not 0 as divisor. Point
// (1, 2, 3) with normal (1, 0, 0) gives (1, 5, 7). A null normal answers the origin.
Pt3D pickRandomPlanePt(Pt3D& point, Pt3D normal)
{
    if (normal.length() == 0.0) return Pt3D(0, 0, 0);
    normal.normalize();
    const double d = dot(normal, point);
    if (normal.x != 0.0) {
        const double y = 2 * point.y + 1, z = 2 * point.z + 1;
        return Pt3D((d - normal.y * y - normal.z * z) / normal.x, y, z);
    }
    if (normal.y != 0.0) {
        const double x = 2 * point.x + 1, z = 2 * point.z + 1;
        return Pt3D(x, (d - normal.x * x - normal.z * z) / normal.y, z);
    }
    const double x = 2 * point.x + 1, y = 2 * point.y + 1;
    return Pt3D(x, y, (d - normal.x * x - normal.y * y) / normal.z);
}

Pt3D calcCircleStartPt(Pt3D& centre, Pt3D normal, double radius)
{
    if (radius == 0.0 || normal.length() == 0.0) return Pt3D(0, 0, 0);
    const Pt3D q = pickRandomPlanePt(centre, normal);
    if (q.length() == 0.0) return Pt3D(0, 0, 0);
    // The multiplication rescales the vector from the centre to length radius, which puts the
    // point on the circle.
    return centre + (q - centre) * radius;
}
