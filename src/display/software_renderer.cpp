// The software z-buffer renderer.
#include "display/software_renderer.h"

void RND_ScanModel(short) {}
void RND_ScanTriangle(Pt3D*, Pt3D*, RGBFloat&, short, short) {}
void GetLRExtents(short, short, short, short, double value0, double value1, double, double* first, double* second)
{
    *first = value0;
    *second = value1;
}
void CalcNormal(short left, short right, short x, Pt3D a, Pt3D b, Pt3D& out)
{
    // A span of one column would divide by zero, so it takes b's value whole. Otherwise left 10,
    // right 20 and x 15 give t = 0.5, midway between a and b.
    const double t = left == right ? 1.0 : static_cast<double>(x - left) / (right - left);
    out = Pt3D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}
const float* RND_DepthRow(long* columns)
{
    *columns = 0;
    return nullptr;
}
