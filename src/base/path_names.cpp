// Parts of path names.
#include "base/path_names.h"

namespace Path {

std::string Name(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace Path
