// The slots through which the vector geometry reads the current view and
// construction plane.
#include "base/math/math_upcalls.h"

MathUpcalls& MATH_Upcalls()
{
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
