// Utilities of solids.
#include "entities/solids/solid_utilities.h"

#include "entities/solids/solid.h"

short SOLIDU_GetValues(EntData* entity, double* tolerances, short* precise)
{
    if (tolerances != nullptr) {
        tolerances[0] = 0;     // grid aspect ratio
        tolerances[1] = 0;     // surface tolerance
        tolerances[2] = 16.0;  // normal tolerance, degrees
        tolerances[3] = 0;     // maximum edge length
        tolerances[4] = 0;
    }
    if (precise != nullptr) {
        const SolidClass* solid = SOLID_Cast(entity);
        *precise = solid != nullptr && solid->data.displayMethod >= 100 ? 1 : 0;
    }
    return 1;
}
