// A render style: the library's render style shader (class RenderStyle)
// with the flag that says whether the program ships it and the path of the
// style file (".kxs") it was read from or goes to. A style file keeps the
// style in section "Settings" ("Class", "Type", one entry per argument and
// "SysDefined") and the values the Defaults button restores in "Default".
#pragma once

#include <string>

#include "render/role_shaders.h"

class IniFile;

class qozRenderStyle : public qozRoleShader<SHADER_RenderStyle> {
public:
    static const char* const _SectSettings;    // "Settings"
    static const char* const _SectDefSettings; // "Default"
    static const char* const _SectSysDefined;  // "SysDefined"

    // A style of the prototype that the file's "Settings" names, with no
    // arguments read yet; no shader when the file names no render style.
    // The spec file name is the file's path.
    explicit qozRenderStyle(IniFile& ini);
    // A style of a prototype with the library's default values and no file.
    explicit qozRenderStyle(const char* type);
    qozRenderStyle(const qozRenderStyle& other) = default;
    qozRenderStyle& operator=(const qozRenderStyle&) = delete;

    // Reads the arguments of "Settings" (settings non-zero) or "Default",
    // then the system-defined flag of that section (true when the entry is
    // missing, read even when the arguments were not). 1 when the section
    // exists and the arguments were read.
    short LoadShaderArgsIni(IniFile& ini, short settings);
    // Writes the section anew: its old entries go, then class, type, the
    // arguments and "SysDefined". Colours are written as fractions that
    // read back to the same values. A file of the installation, the
    // all-users or the shared folder is never written (0, nothing stored).
    // 1 when the arguments were written.
    short StoreShaderArgsIni(IniFile& ini, short settings) const;

    short IsSysDefined() const { return m_sysDefined; }
    void SetSysDefined(short on) { m_sysDefined = on != 0 ? 1 : 0; }
    std::string GetSpecFileName() const { return m_specFileName; }
    void SetSpecFileName(const std::string& path) { m_specFileName = path; }

private:
    short m_sysDefined = 0;
    std::string m_specFileName;
};

// Whether a file lies in a folder the program only reads: the
// installation, the all-users folder or the shared folder.
bool REN_IsReadOnlyLocation(const std::string& path);
