// The slots through which the geometry routines reach the display and the
// solids.
#include "base/math/geometry_upcalls.h"

// Keeps one table of callbacks and wraps each slot in a call that tests it before use. The table
// is a function-local static, built on the first call, so code that installs slots during static
// initialisation finds it ready.
GeometryUpcalls& GEOM_Upcalls()
{
    static GeometryUpcalls upcalls;
    return upcalls;
}

void GEOM_DrawLine(long n, Pt3D* pts, short mode)
{
    const GeometryUpcalls& u = GEOM_Upcalls();
    if (u.drawLine && pts && n > 0)
        u.drawLine(n, pts, mode);
}

void GEOM_SetColor(short colour)
{
    const GeometryUpcalls& u = GEOM_Upcalls();
    if (u.setColor)
        u.setColor(colour);
}

bool GEOM_ViewMatrix(Matrix4* out)
{
    const GeometryUpcalls& u = GEOM_Upcalls();
    // The tests run left to right, so the slot is not called with a null out.
    return u.viewMatrix && out && u.viewMatrix(out);
}

double GEOM_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* tri, Pt3D* normals, Pt3D* rel, Pt3D* normal, char* ray)
{
    const GeometryUpcalls& u = GEOM_Upcalls();
    return u.triIntersect ? u.triIntersect(origin, dir, tri, normals, rel, normal, ray) : -1.0;
}

bool GEOM_RayCastPixel(short* x, short* y)
{
    const GeometryUpcalls& u = GEOM_Upcalls();
    return u.rayCastPixel && x && y && u.rayCastPixel(x, y);
}
