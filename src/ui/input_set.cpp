// The plain input set and the point and vector sets on six controls.
#include "ui/input_set.h"

#include "platform/event_pump.h"
#include "ui/user_objects.h"

namespace {

// Label and field for each of x, y and z.
constexpr unsigned kXYZControls = 6;

} // namespace

bool qozInputSet::GetInputData()
{
    short x = 0, y = 0, button = 0, window = -1;
    char key = 0;
    SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    return false;
}

bool qozInputSetXYZ::UsesControl(const qozControl* control) const
{
    if (!control)
        return false;
    const unsigned id = control->GetId();
    return id >= firstId && id < firstId + kXYZControls;
}
