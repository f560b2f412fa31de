// The slots of the upward calls.
#include "base/upcalls.h"

BaseUpcalls& BASE_Upcalls()
{
    static BaseUpcalls upcalls;
    return upcalls;
}
