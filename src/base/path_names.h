// Parts of path names: "/"-separated UTF-8 byte strings.
#pragma once

#include <string>

namespace Path {

// The text after the last "/"; the whole path when there is none.
std::string Name(const std::string& path);

}  // namespace Path
