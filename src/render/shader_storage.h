// Shader storage: shaders in document records and in ini sections.
#pragma once

// The ini keys of a shader's class name and prototype name.
inline constexpr const char* SHADER_EntryClass = "Class";
inline constexpr const char* SHADER_EntryType = "Type";

// What reading a shader record gives.
inline constexpr short SHADER_RecordDamaged = 0;
inline constexpr short SHADER_RecordEmpty = 100;
inline constexpr short SHADER_RecordFull = 101;

// The note shown when a stored prototype is not known here: the message
// box, unless a test installs its own.
struct ShaderStorageHooks {
    void (*note)(const char* text, const char* title) = nullptr;
};
ShaderStorageHooks& SHADER_StorageHooks();
