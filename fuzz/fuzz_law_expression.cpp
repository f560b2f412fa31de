// Feeds arbitrary texts to the law language, as spline text files hand them
// on: parsed as a curve law and as a surface law, each law that parses is
// evaluated at a few parameters and sampled as a curve.
#include "base/math/law_expression.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string message;
    if (auto curve = LawExpression::Parse(text.c_str(), LAW_CurveParameters, &message)) {
        for (double t : {-1.0, 0.0, 0.5, 1e300, std::nan("")}) {
            LawValue v;
            if (curve->Evaluate(&t, 1, v, &message))
                for (int i = 0; i < v.size; i++)
                    if (!std::isfinite(v.v[i]))
                        __builtin_trap();  // a value that is not finite must fail
        }
        std::vector<double> params;
        std::vector<LawValue> points;
        LAW_SampleCurve(*curve, 0, 1, 9, params, points, &message);
    }
    if (auto surface = LawExpression::Parse(text.c_str(), LAW_SurfaceParameters, &message)) {
        const double uv[2] = {0.25, 0.75};
        LawValue v;
        surface->Evaluate(uv, 2, v, &message);
        surface->Evaluate(uv, 1, v, &message);  // too few inputs: refused, not read
    }
    return 0;
}
