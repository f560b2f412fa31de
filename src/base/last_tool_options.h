// The last-used tool options: the method and option choices of the tools
// that outlive a run, kept as numbers in the section "Last Tools Options"
// of the dialogs settings file ("drDialogs.ini"), one key per variable,
// named like the variable. The tools own their variables and bind them
// here when they are installed; a key whose tool is not bound keeps the
// value it was read with, so a run without that tool does not lose it.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kLastToolsSection = "Last Tools Options";

// Sets every variable to its default.
void STORE_InitDefault();
// Sets every variable from its key of the settings file, its default when
// the file, the section or the key is missing or the value is no number;
// whole-number variables take the value truncated toward zero and cut to
// their width.
void STORE_InitLast();
void STORE_InitLast(const std::string& path);
// Writes every variable into the section (single precision, 8 decimals).
void STORE_SaveLast();
void STORE_SaveLast(const std::string& path);

// Binds a tool's variable to its key (false for a key that is not one of
// the store's, or whose width differs); the variable takes the store's
// current value at once.
bool STORE_Bind(const char* key, double* variable);
bool STORE_Bind(const char* key, uint8_t* variable);
bool STORE_Bind(const char* key, int16_t* variable);
bool STORE_Bind(const char* key, uint16_t* variable);
bool STORE_Bind(const char* key, int32_t* variable);
// Lets go of every binding (a test's variables leave scope).
void STORE_UnbindAll();
// The value the store holds for a key (bound or not); 0 for an unknown key.
double STORE_Value(const char* key);
