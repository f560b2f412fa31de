// The table of calls the views make upwards.
#include "display/view_upcalls.h"

ViewUpcalls& VIEW_Upcalls()
{
    static ViewUpcalls upcalls;
    return upcalls;
}
