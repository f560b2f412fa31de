// The role shaders: one thin class per shader class, with its class id
// fixed. The colour shader can follow the entity colour through linked
// arguments, the light shader manages its shadows and shadow edges, and the
// texture-space shader places a texture whatever its prototype calls the
// arguments.
#pragma once

#include "render/shader.h"

// The common members of a role: construction by prototype, creation, the
// class name, the ini section (defaulting to the class name) and the
// document record (a version, the role's fields, the shader record).
template <unsigned int Id>
class qozRoleShader : public qozShader {
public:
    static constexpr unsigned int kClassId = Id;

    explicit qozRoleShader(const char* prototype = nullptr)
    {
        if (prototype != nullptr) qozShader::Create(Id, prototype);
    }
    short Create(const char* prototype) { return qozShader::Create(Id, prototype); }
    const char* GetClassIdName(char* buffer = nullptr, unsigned short length = 0) const
    {
        return qozShader::GetClassIdName(Id, buffer, length);
    }
    short LoadShaderArgsIni(IniFile& ini, const char* section = nullptr)
    {
        return _LoadShaderArgsIni(ini, section != nullptr ? section : GetClassIdName());
    }
    short StoreShaderArgsIni(IniFile& ini, const char* section = nullptr) const
    {
        return _StoreShaderArgsIni(ini, section != nullptr ? section : GetClassIdName());
    }
    short Write(FileStream stream, char kind) const
    {
        FILEIO_write_short(stream, kind, 1);
        return _Write(stream, kind);
    }
    short Read(FileStream stream, char kind)
    {
        FILEIO_read_short(stream, kind);
        return _Read(stream, kind);
    }
};

class qozShaderColor : public qozRoleShader<SHADER_Color> {
public:
    explicit qozShaderColor(const char* prototype = nullptr) : qozRoleShader(prototype) {}

    short UseEntityColor() const { return m_useEntityColour; }
    // Returns the previous value.
    short SetUseEntityColor(short on);
    // Sets the linked arguments (scaled by their factors) or "colour"; only
    // with use entity colour or `force`.
    short SetColor(const RGBFloat& colour, short force);
    short SetColor(const RGB8& colour, short force);
    short GetColor(RGB8& colour) const { return GetArg("colour", colour); }
    // The entity colour link of the prototype from the fix-up file's
    // section "Color.<prototype>".
    void UpdateObjColorArgs();

    short LoadShaderArgsIni(IniFile& ini, const char* section = nullptr);
    short StoreShaderArgsIni(IniFile& ini, const char* section = nullptr) const;
    short Write(FileStream stream, char kind) const;
    short Read(FileStream stream, char kind);

    const char* LinkedName(int which) const { return which == 0 ? m_arg1 : m_arg2; }
    double LinkedFactor(int which) const { return which == 0 ? m_factor1 : m_factor2; }

private:
    short m_useEntityColour = 1;
    char m_arg1[32] = {};
    double m_factor1 = 1.0;
    char m_arg2[32] = {};
    double m_factor2 = 1.0;
};

class qozShaderRefl : public qozRoleShader<SHADER_Reflectance> {
public:
    explicit qozShaderRefl(const char* prototype = nullptr) : qozRoleShader(prototype) {}
    // A section without "ambient factor" leaves it at 1.
    short LoadShaderArgsIni(IniFile& ini, const char* section = nullptr);
};

class qozShaderTrans : public qozRoleShader<SHADER_Transparency> {
public:
    explicit qozShaderTrans(const char* prototype = nullptr) : qozRoleShader(prototype) {}
};

class qozShaderDispl : public qozRoleShader<SHADER_Displacement> {
public:
    explicit qozShaderDispl(const char* prototype = nullptr) : qozRoleShader(prototype) {}
};

class qozShaderFGround : public qozRoleShader<SHADER_Foreground> {
public:
    explicit qozShaderFGround(const char* prototype = nullptr) : qozRoleShader(prototype) {}
};

class qozShaderBGround : public qozRoleShader<SHADER_Background> {
public:
    explicit qozShaderBGround(const char* prototype = nullptr) : qozRoleShader(prototype) {}
};

// Tone shaders have no class name: their ini forms need a section.
class qozShaderTone : public qozRoleShader<SHADER_Tone> {
public:
    explicit qozShaderTone(const char* prototype = nullptr) : qozRoleShader(prototype) {}
};

// Shadow edge presets: hard, then soft at a third, two thirds and all of the
// maximum softness.
enum _EnumShadowEdges { SHADOW_Hard = 0, SHADOW_Third = 1, SHADOW_TwoThirds = 2, SHADOW_Full = 3 };

class qozShaderLight : public qozRoleShader<SHADER_Light> {
public:
    explicit qozShaderLight(const char* prototype = nullptr);
    qozShaderLight(const qozShaderLight& other);
    qozShaderLight& operator=(const qozShaderLight& other);
    ~qozShaderLight();

    short SetIntensity(double intensity) { return SetIntensity(static_cast<float>(intensity)); }
    short SetIntensity(float intensity) { return SetArg("intensity", intensity); }
    short SetColor(const RGBFloat& colour) { return SetArg("colour", colour); }
    short SetColor(const RGB8& colour);
    short EnableShadows(short on);
    short ShadowsOn() const { return m_shadows; }
    short IsNotAmbient() const { return m_notAmbient; }
    short SetShadowEdges(int resolution, double softness, int quality, double tolerance);
    short SetShadowEdges(_EnumShadowEdges preset);
    short LoadShaderArgsIni(IniFile& ini, const char* section = nullptr);
    short Write(FileStream stream, char kind) const;
    short Read(FileStream stream, char kind);

    // The process-wide shadow edge defaults (resolution, maximum softness,
    // quality, tolerance), and putting them back to the built-in ones.
    static void ShadowEdgeDefaults(int& resolution, double& softness, int& quality, double& tolerance);
    static void _ResetShadowEdgeDefaults();

private:
    void readShadows();

    short m_notAmbient = 1;
    short m_shadows = 0;
};

class qozShaderTxSpace : public qozRoleShader<SHADER_TextureSpace> {
public:
    explicit qozShaderTxSpace(const char* prototype = nullptr) : qozRoleShader(prototype) {}

    // The kind of a prototype name (the sum of its characters as signed
    // bytes), of the shader's own when the name is null.
    int _GetTypeId(const char* name = nullptr) const;
    short SetOrigin(const Pt3D& origin);
    short SetCenter(const Pt3D& centre);
    short SetUpVector(const Pt3D& up);
    short SetUpScale(double scale);
    short SetRightScale(double scale);
};
