// Exploding the composite kinds into simple entities: a hatch into its
// boundaries and its pattern lines clipped to them (even-odd), a multiline
// into its element lines, a table into its block's entities.
#pragma once

#include <string>
#include <vector>

#include "dxf/database.h"

namespace dxf {

// Above this many pattern pieces a hatch gives its boundaries only, with a warning.
constexpr std::size_t kMaxHatchPieces = 100000;

// The simple entities of `e` appended to *out (each on the entity's layer,
// with its colour and line type). A kind that does not explode gives
// WrongKind; *warning, when given, tells what was left out.
Result explodeGeometry(const Database& db, const Entity& e, std::vector<Entity>* out, std::string* warning = nullptr);

} // namespace dxf
