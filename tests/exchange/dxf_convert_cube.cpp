// The unit cube of the translator's tests as SAT text, kept in a unit of
// its own: its header brings the kernel library's names, which clash with
// the log's.
#include <string>

#include "kernel/sat_fixtures.h"

namespace dxfconvert_testing {

std::string cubeSat() { return sat_fixtures::cube(); }

}  // namespace dxfconvert_testing
