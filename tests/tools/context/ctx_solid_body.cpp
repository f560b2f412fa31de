// The test solid's body: an OCCT box handed to the kernel bridge.
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Pnt.hxx>

#include "base/math/pt3d.h"
#include "kernel/occt_body.h"

namespace ctx_testing {

BODY* ctxBoxBody(const Pt3D& lo, const Pt3D& hi)
{
    return KERNEL_MakeBody(BRepPrimAPI_MakeBox(gp_Pnt(lo.x, lo.y, lo.z), gp_Pnt(hi.x, hi.y, hi.z)).Shape());
}

} // namespace ctx_testing
