// The DXF reader: text DXF of every version from R12 to 2018 into a
// database. A truncated, corrupt or hostile file gives an error with the
// line it concerns, never a crash and never half a drawing; binary DXF,
// DWG and anything that is not a regular file are refused. Time and memory
// grow linearly with the file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dxf/database.h"
#include "dxf/errors.h"

namespace dxf {

// Reads the file at `path`; on success *out holds the drawing.
Result readFile(const std::string& path, std::unique_ptr<Database>* out);
// The same for the bytes of a file already in memory.
Result readBuffer(std::string_view bytes, std::unique_ptr<Database>* out);

// The path of a file that exists, or empty: the host's look-up of a named file.
std::string findFile(const std::string& name);

// The first bytes of a DWG file ("AC1015", "AC1.50", ...).
bool looksLikeDwg(std::string_view bytes);

// The modeller text of a body as the file holds it, and back: the format
// stores it with a simple substitution (159 − c for every character but the
// space; "A" written as "^ ").
std::string decipherSat(std::string_view line);
std::string encipherSat(std::string_view line);

} // namespace dxf
