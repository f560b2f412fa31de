// The DXF writer: a database written at AC1009, AC1012, AC1014, AC1015,
// AC1018 or AC1021, with the sections, handles, owners, subclass markers
// and objects each version needs. Numbers are written in the C locale as
// the shortest text that reads back as the same double. A file is written
// beside its target, flushed and renamed over it, so a failed write leaves
// the target as it was.
#pragma once

#include <string>

#include "dxf/database.h"
#include "dxf/errors.h"

namespace dxf {

// The drawing as the text of a file of `version` into *out.
Result writeBuffer(const Database& db, Version version, std::string* out);
// The drawing into the file at `path`.
Result writeFile(const Database& db, const std::string& path, Version version);
// The save types of the export: DWG cannot be written here and is refused
// with its description.
enum class SaveType { Dwg = 0, Dxf = 1 };
Result writeFile(const Database& db, const std::string& path, SaveType type, Version version);

// The shortest text of a double that reads back as the same value.
void appendNumber(double value, std::string* out);

} // namespace dxf
