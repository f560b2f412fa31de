// Parts of path names.
#include "base/path_names.h"

namespace Path {

std::string Name(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Title(const std::string& path)
{
    const std::string name = Name(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Ext(const std::string& path)
{
    const std::string name = Name(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

namespace {

// Removes a last component "..", together with the component before it.
// Returns false when there is none before it to remove.
bool foldParent(std::string& path)
{
    while (Name(path) == "..") {
        const auto slash = path.rfind('/');  // before ".."
        if (slash == std::string::npos) return false;
        const auto before = slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
        if (before == std::string::npos) return false;
        path.erase(before);
    }
    return true;
}

}  // namespace

bool Compare(const std::string& a, const std::string& b)
{
    std::string x = a, y = b;
    while (!x.empty() && !y.empty() && x.find('/') != std::string::npos && y.find('/') != std::string::npos) {
        if (!foldParent(x) || !foldParent(y)) break;
        if (x.find('/') == std::string::npos || y.find('/') == std::string::npos) break;
        if (Name(x) != Name(y)) return false;
        x.erase(x.rfind('/'));
        y.erase(y.rfind('/'));
    }
    return x == y;
}

}  // namespace Path
