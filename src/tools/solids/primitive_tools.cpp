// The primitive tools' remembered sizes and methods.
#include "tools/solids/primitive_tools.h"

#include "base/last_tool_options.h"

// Keeps the one program-wide set of remembered methods and sizes. PRIMTOOLS_Values hands out a
// reference to it, so what one tool writes the next run reads; the methods are plain globals whose
// initial values hold until something writes them.
uint8_t LastSphereSelect = 0, LastBlockSelect = 2, LastCylinderSelect = 1, LastConeSelect = 2, LastTorusSelect = 1,
        LastPrismSelect = 2, LastPyramidSelect = 2, LastEllipsoidSelect = 0;

namespace {

PrimitiveToolValues gValues;

} // namespace

PrimitiveToolValues& PRIMTOOLS_Values() { return gValues; }

// Assigns over the same object, so references handed out earlier stay valid; the method bytes are
// not touched.
void PRIMTOOLS_ResetValues() { gValues = PrimitiveToolValues{}; }

void PRIMTOOLS_BindMethods()
{
    STORE_Bind("LastSphereSelect", &LastSphereSelect);
    STORE_Bind("LastBlockSelect", &LastBlockSelect);
    STORE_Bind("LastCylinderSelect", &LastCylinderSelect);
    STORE_Bind("LastConeSelect", &LastConeSelect);
    STORE_Bind("LastTorusSelect", &LastTorusSelect);
    STORE_Bind("LastPrismSelect", &LastPrismSelect);
    STORE_Bind("LastPyramidSelect", &LastPyramidSelect);
    STORE_Bind("LastEllipsoidSelect", &LastEllipsoidSelect);
}
