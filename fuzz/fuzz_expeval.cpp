// Feeds arbitrary texts to the expression evaluator and to the angle parser
// that rides on it. Definitions are allowed, so the parameter store fills and
// macros may refer to each other across inputs.
#include "base/expression.h"
#include "base/parameters.h"
#include "base/string_utils.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* end = nullptr;
    double value = 0;
    EXPEVAL_Expression(text.c_str(), &end, &value, true);
    if (end) {
        // The end position must lie inside the evaluator's buffer: read it.
        volatile std::size_t rest = std::char_traits<char>::length(end);
        (void)rest;
    }
    double degrees = 0, d = 0, m = 0, s = 0;
    STR_ParseAngle(text.c_str(), degrees, &d, &m, &s);
    char buffer[40];
    STR_Format(value, buffer, static_cast<short>(size % 38 + 2), 1, static_cast<short>(size % 20));
    return 0;
}
