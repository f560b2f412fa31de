// File kinds: the small numbers that name file formats, their extensions,
// and the names that the save dialog proposes for a kind.
#pragma once

#include <cstddef>
#include <string>

// The extension of a kind, dot included: kind 1 is the running edition's
// native extension; an unknown kind gives ".unknown".
std::string FILE_KindExtension(short kind);
// The native document extension of the running edition: ".ke", ".dr",
// ".mi", or empty for another edition.
std::string FILE_NativeExtension();
// The name proposed for saving a document named `name` (empty: "untitled")
// as a file of `kind`: a native extension (or an older ".KX" / ".kx" one)
// is replaced by the kind's extension, else the kind's extension is added
// unless the name ends with it already.
// `enforced` receives the extension that the chosen name must end with: the
// text from the last '.' of the proposal, empty when it has none.
std::string FILE_ProposeSaveName(const std::string& name, short kind, std::string* enforced);
// The name with `extension` appended unless it already ends with it
// (letter case ignored).
std::string FILE_WithExtension(const std::string& name, const std::string& extension);
// Whether a file name ends with the extension, letter case ignored; an
// empty extension matches every name.
bool FILE_HasExtension(const std::string& name, const std::string& extension);
// Kinds the open dialog offers in its kind filter, in table order, one per
// extension; ends with 0.
const short* FILE_ListedKinds();

// The file-type table: the extension (without point) and the description of
// the first row of a kind, copied into `buffer` (cut to `size` - 1
// characters) when one is given; null for a kind not in the table.
const char* FILE_TypeToExt(short type, char* buffer = nullptr, size_t size = 0);
const char* FILE_TypeToDesc(short type, char* buffer = nullptr, size_t size = 0);
// The kind of the first row whose extension is `extension`, letter case
// ignored; -1 for none and for an empty extension.
short FILE_ExtToType(const std::string& extension);
// Gives the rows that have numbered texts their localised descriptions;
// called once the strings file is loaded.
void FILE_InitFileDescStrings();
