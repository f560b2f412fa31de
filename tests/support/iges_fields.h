// An IGES text with one parameter changed, for tests that damage files: the
// fixed columns of the parameter section are kept.
#pragma once

#include <string>

namespace testing_support {

// The text with one parameter replaced by `value`: on the first parameter
// line (the ones with "P" in column 73), field `field` (0 the entity type;
// 1 of the first entity, a count of the ones it holds), or with `real` the
// first field that holds a real. Empty when no field fits or the line
// would outgrow its 64 columns.
inline std::string IgesWithParameter(const std::string& text, int field, bool real, const std::string& value)
{
    std::string out = text;
    for (size_t at = 0; at < out.size();) {
        const size_t end = out.find('\n', at);
        if (end == std::string::npos) break;
        if (end - at >= 73 && out[at + 72] == 'P') {
            std::string data = out.substr(at, 64);
            data.erase(data.find_last_not_of(' ') + 1);
            size_t from = 0;
            for (int k = 0; real || k < field; ++k) {
                const size_t to = data.find_first_of(",;", from);
                if (to == std::string::npos) break;
                if (real && data.substr(from, to - from).find('.') != std::string::npos) break;
                from = to + 1;
            }
            const size_t to = data.find_first_of(",;", from);
            if (to != std::string::npos && from > 0) {
                data = data.substr(0, from) + value + data.substr(to);
                if (data.size() <= 64) {
                    data.resize(64, ' ');
                    out.replace(at, 64, data);
                    return out;
                }
            }
        }
        at = end + 1;
    }
    return std::string();
}

}  // namespace testing_support
