// Parts of path names.
#include "base/path_names.h"

namespace Path {

// Cuts path names into their parts and compares two paths. Title and Ext work on the result of
// Name, so a dot in a directory is not taken for an extension: "a.b/c" has the title "c" and an
// empty extension.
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

// Folds trailing ".." components with the components they cancel.
// Returns false when a ".." has nothing left to cancel.
bool foldParent(std::string& path)
{
    auto dropLast = [&path] {
        const auto slash = path.rfind('/');
        if (slash == std::string::npos)
            path.clear();
        else
            path.erase(slash);
    };
    // Counts the ".." components still waiting for a directory to cancel. "a/b/.." shrinks to
    // "a/b" with one pending, then "b" cancels it and "a" is left. A first component is not
    // consumed, so "a/.." returns false.
    int pending = 0;
    while (!path.empty()) {
        const std::string last = Name(path);
        if (last == "..") {
            ++pending;
        } else if (pending > 0 && path.find('/') != std::string::npos) {
            --pending;
        } else {
            break;
        }
        dropLast();
    }
    return pending == 0;
}

}  // namespace

bool Compare(const std::string& a, const std::string& b)
{
    std::string x = a, y = b;
    while (!x.empty() && !y.empty() && x.find('/') != std::string::npos && y.find('/') != std::string::npos) {
        if (!foldParent(x) || !foldParent(y)) break;
        if (x.find('/') == std::string::npos || y.find('/') == std::string::npos) break;
        // Both last components are ordinary names here, so a difference settles the answer.
        if (Name(x) != Name(y)) return false;
        x.erase(x.rfind('/'));
        y.erase(y.rfind('/'));
    }
    return x == y;
}

}  // namespace Path
