// Argument ranges and hints of shaders: ranges and value lists from the
// library's constraints, sub-types and item texts from the fix-up file
// "RenderFix.ini", which also holds the offered prototypes, the excluded
// arguments and the map of renamed arguments.
#pragma once

#include <string>

// The fix-up file: settings file 8 of the settings folder, unless a test
// set another path (an empty path returns to the shipped file).
std::string SHADER_FixFilePath();
void SHADER_SetFixFilePath(const std::string& path);
