// A render style: the library's render style shader (class RenderStyle)
// read from a style file, whose section "Settings" names the prototype
// ("Class" and "Type") and holds its arguments.
#pragma once

#include "render/role_shaders.h"

class IniFile;

class qozRenderStyle : public qozRoleShader<SHADER_RenderStyle> {
public:
    // A style of the file's prototype, with no arguments read yet; no
    // shader when the file names no render style.
    explicit qozRenderStyle(IniFile& ini);
};
