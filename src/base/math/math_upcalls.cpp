// The slots through which the vector geometry reads the current view and
// construction plane.
#include "base/math/math_upcalls.h"

// Forwards calls to function pointers kept in one table shared by the whole program, so this code
// needs no link to the code that fills it. The wrappers read the table anew on each call, so a
// slot installed or replaced later takes effect at once. An empty slot gives a fixed fallback
// instead of a call.
MathUpcalls& MATH_Upcalls()
{
    // Built on first use, so slots can be filled even from another file's static initialiser.
    static MathUpcalls upcalls;
    return upcalls;
}

bool MATH_ModToView(long n, Pt3D* pts)
{
    const MathUpcalls& u = MATH_Upcalls();
    return u.modToView && pts && u.modToView(n, pts);
}

unsigned char MATH_ViewSubKind()
{
    const MathUpcalls& u = MATH_Upcalls();
    return u.viewSubKind ? u.viewSubKind() : 0;
}

Pt3D MATH_ConstructionXAxis()
{
    const MathUpcalls& u = MATH_Upcalls();
    return u.constructionXAxis ? u.constructionXAxis() : Pt3D(1, 0, 0);
}

Pt3D MATH_ConstructionNormal()
{
    const MathUpcalls& u = MATH_Upcalls();
    return u.constructionNormal ? u.constructionNormal() : Pt3D(0, 0, 1);
}

void GEOM_DrawLine(long n, Pt3D* pts, short mode)
{
    const MathUpcalls& u = MATH_Upcalls();
    if (u.drawLine && pts && n > 0)
        u.drawLine(n, pts, mode);
}

void GEOM_SetColor(short colour)
{
    const MathUpcalls& u = MATH_Upcalls();
    if (u.setColor)
        u.setColor(colour);
}

bool GEOM_ViewMatrix(Matrix4* out)
{
    const MathUpcalls& u = MATH_Upcalls();
    return u.viewMatrix && out && u.viewMatrix(out);
}

double GEOM_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* tri, Pt3D* normals, Pt3D* rel, Pt3D* normal, char* ray)
{
    const MathUpcalls& u = MATH_Upcalls();
    return u.triIntersect ? u.triIntersect(origin, dir, tri, normals, rel, normal, ray) : -1.0;
}

bool GEOM_RayCastPixel(short* x, short* y)
{
    const MathUpcalls& u = MATH_Upcalls();
    return u.rayCastPixel && x && y && u.rayCastPixel(x, y);
}
