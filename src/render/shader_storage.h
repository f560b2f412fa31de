// Shader storage: shaders in document records and in ini sections.
#pragma once

// The ini keys of a shader's class name and prototype name.
inline constexpr const char* SHADER_EntryClass = "Class";
inline constexpr const char* SHADER_EntryType = "Type";
