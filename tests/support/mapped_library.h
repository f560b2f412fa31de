// Whether this process has a shared library mapped, by a part of its file
// name as /proc/self/maps lists it: for the tests that show a toolkit is
// loaded only by the helper process that needs it.
#pragma once

#include <fstream>
#include <string>

namespace testing_support {

inline bool mapped(const char* library)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

}  // namespace testing_support
