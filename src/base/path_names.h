// Parts of path names: "/"-separated UTF-8 byte strings.
#pragma once

#include <string>

namespace Path {

// The delimiter set of path names.
inline constexpr const char* DELIM = "/";

// The text after the last "/"; the whole path when there is none.
std::string Name(const std::string& path);
// The name without its extension (cut before its last "."); the whole name
// when it has none.
std::string Title(const std::string& path);
// The text after the last "." of the name; empty when there is none.
std::string Ext(const std::string& path);
// Whether two paths name the same file: "dir/.." components are folded and
// the components compared exactly, since file names differing only in
// letter case are different files here.
bool Compare(const std::string& a, const std::string& b);

}  // namespace Path
