// Whether a name can be a section or entry of a settings file and be read
// back unchanged: callers that store names the user typed check them first
// (IniFile's Put functions refuse the others and store nothing).
#pragma once

// Not blank, and no bracket, ';', '=' or line end.
bool INI_WritableName(const char* name);
