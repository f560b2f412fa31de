// qozShader: the program's handle on one photorenderer shader (a material's
// colour, reflectance, transparency, displacement or texture space, a light,
// a background, a foreground, a tone shader or a render style), with its
// arguments read and written by name through typed operations.
//
// Two modes, asked of the edition at every call: the library mode holds a
// library shader; the emulated mode (rendering handed to the external render
// service) holds a class id, a prototype name and a list of parameter values
// taken from the shader catalogue, and every operation works on that list.
#pragma once

#include <cstdint>
#include <vector>

#include "base/draw_records.h"
#include "base/math/pt3d.h"
#include "entities/core/pen.h"
#include "render/shader_catalogue.h"

class IniFile;

// System class ids of the shader roles.
enum qozShaderClassId : unsigned int {
    SHADER_Color = 1,
    SHADER_Reflectance = 2,
    SHADER_Transparency = 3,
    SHADER_Displacement = 4,
    SHADER_TextureSpace = 5,
    SHADER_Foreground = 6,
    SHADER_Background = 7,
    SHADER_Light = 8,
    SHADER_Tone = 12,
    SHADER_RenderStyle = 0x8C0001,
};

class qozShader {
public:
    qozShader();
    qozShader(unsigned int classId, const char* prototype);
    // Adopts a library shader (owned).
    explicit qozShader(void* handle);
    // The section's "Class" and "Type" entries; the argument values are read
    // by the storage operations.
    qozShader(IniFile& ini, const char* section);
    qozShader(const qozShader& other);
    ~qozShader();
    // Copies cursors, instance name and the shader: the library mode takes
    // a library copy (the one held is destroyed only when owned), the
    // emulated mode the class id, prototype name and parameters.
    qozShader& operator=(const qozShader& other);
    qozShader& operator=(const qozShaderInfo& info);

    short Create(unsigned int classId, const char* prototype);

    void* GetShPtr() const { return m_handle; }
    // With `destroyOld`, the shader held is destroyed first when it is owned
    // (a borrowed one is left to its owner); the ownership flag stays.
    void SetShPtr(void* handle, short destroyOld);
    void SetDestroyShOnDestruct(short on) { m_owns = on; }
    short QryDestroyShOnDestruct() const { return m_owns; }

    void SetInstName(const char* name);
    char* GetInstName(char* buffer = nullptr, unsigned short length = 0) const;

    unsigned int GetClassId(char* prototype = nullptr, unsigned int length = 0) const;
    short IsClassId(unsigned int classId) const { return GetClassId() == classId ? 1 : 0; }
    char* GetTypeName(char* buffer = nullptr, unsigned int length = 64) const;
    char* GetClassIdName(char* buffer, unsigned short length) const;
    static char* GetClassIdName(unsigned int classId, char* buffer, unsigned short length);
    static unsigned int GetClassNameId(const char* name);
    // The library class of a system class id (0 for an invalid id).
    static unsigned int LibraryClass(unsigned int classId);

    short GetArgType(const char* name, unsigned int& type, char* typeName = nullptr, unsigned int length = 0) const;
    short ArgIsType(const char* name, unsigned int type) const;
    static char* GetArgTypeStr(unsigned int type, char* buffer, unsigned int length);

    short GetArg(const char* name, int& value) const;
    short GetArg(const char* name, unsigned int& value) const;
    short GetArg(const char* name, short& value) const;
    short GetArg(const char* name, unsigned short& value) const;
    short GetEnum(const char* name, unsigned int& value) const;
    short GetBitField(const char* name, unsigned int& value) const;
    short GetBool(const char* name, short& value) const;
    short GetArg(const char* name, double& value) const;
    short GetArg(const char* name, float& value) const;
    short GetArg(const char* name, RGB8& value) const;
    short GetArg(const char* name, RGBFloat& value) const;
    short GetVector(const char* name, Pt3D& value) const;
    short GetPt3D(const char* name, Pt3D& value) const;
    short GetArg(const char* name, Pt3D& low, Pt3D& high) const;
    short GetArg(const char* name, char* buffer, unsigned int length) const;
    // Library mode: the pointer (null on any failure). Emulated: the nested
    // catalogue entry.
    short GetArg(const char* name, void*& value) const;
    // Library mode: the target borrows the nested shader (its ownership flag
    // is cleared, so that destroying it leaves the parent's shader alone).
    // Emulated: the target takes the nested entry's class, prototype and list.
    short GetArg(const char* name, qozShader& target) const;

    short SetArg(const char* name, unsigned int value);
    short SetArg(const char* name, int value);
    short SetArg(const char* name, unsigned short value);
    short SetArg(const char* name, short value);
    short SetArg(const char* name, float value);
    short SetArg(const char* name, double value);
    short SetBool(const char* name, short value);
    short SetEnum(const char* name, unsigned int value);
    short SetBitField(const char* name, unsigned int value);
    short SetPt3D(const char* name, const Pt3D& value);
    short SetVector(const char* name, const Pt3D& value);
    short SetArg(const char* name, const RGB8& value);
    short SetArg(const char* name, const RGBFloat& value);
    short SetArg(const char* name, const char* value);
    short SetArg(const char* name, const Pt3D& a, const Pt3D& b);
    short SetArg(const char* name, void* value);
    // Library mode: the library takes the given wrapper's shader; callers
    // clear the given wrapper's ownership flag after a success.
    short SetArg(const char* name, const qozShader& value);

    // The emulated parameter list.
    const std::vector<qozShaderParameter>& Parameters() const { return m_params; }
    std::vector<qozShaderParameter>& Parameters() { return m_params; }

    // Enumeration of prototypes and arguments.
    static short FirstType(unsigned int classId, char* buffer, unsigned int length, unsigned int* cursor);
    static short NextType(unsigned int classId, char* buffer, unsigned int length, unsigned int* cursor);
    short FirstType(char* buffer, unsigned int length, unsigned int* cursor = nullptr);
    short NextType(char* buffer, unsigned int length, unsigned int* cursor = nullptr);
    short FirstArg(char* buffer, unsigned int length, unsigned int* cursor = nullptr);
    short NextArg(char* buffer, unsigned int length, unsigned int* cursor = nullptr);

    // Ranges and value lists (library mode; the flag chooses the enquiry
    // code 3 or 4). Open flags are 1 where a bound does not apply.
    short HasRange(const char* name, short flag) const;
    // The listed values: without room, their count; else the number copied.
    unsigned int GetArgRange(const char* name, short flag, unsigned int* values, unsigned int capacity) const;
    // The class (SHADER_Color to SHADER_Light) a shader argument takes as
    // its prototype declares it, whether it holds a shader or is empty; 0
    // when it takes any class or is no shader argument (library mode).
    unsigned int GetArgShaderClass(const char* name) const;
    short GetArgRange(const char* name, double& low, short& lowOpen, double& high, short& highOpen,
                      short flag) const;
    short GetArgRange(const char* name, float& low, short& lowOpen, float& high, short& highOpen, short flag) const;
    short GetArgRange(const char* name, unsigned int& low, short& lowOpen, unsigned int& high, short& highOpen,
                      short flag) const;
    short GetArgRange(const char* name, int& low, short& lowOpen, int& high, short& highOpen, short flag) const;
    short GetArgRange(const char* name, short& low, short& lowOpen, short& high, short& highOpen, short flag) const;
    short GetArgRange(const char* name, unsigned short& low, short& lowOpen, unsigned short& high, short& highOpen,
                      short flag) const;
    short GetArgRange(const char* name, Pt3D& low, short* lowOpen, Pt3D& high, short* highOpen, short flag) const;
    short GetArgRange(const char* name, RGBFloat& low, short* lowOpen, RGBFloat& high, short* highOpen,
                      short flag) const;
    short GetArgRange(const char* name, RGB8& low, short* lowOpen, RGB8& high, short* highOpen, short flag) const;
    unsigned int _GetVectorRange(const char* name, double* low, short* lowOpen, double* high, short* highOpen,
                                 unsigned int capacity) const;

    // Hints of the fix-up file.
    short GetArgSubType(const char* name, unsigned int& subType, unsigned int defaultSubType, char* buffer,
                        unsigned int length) const;
    static unsigned int SubTypeStrToId(const char* name);
    static char* SubTypeIdToStr(unsigned int id, char* buffer, unsigned int length);
    char* GetArgEnumItemStr(const char* name, unsigned int item, short fallback, char* buffer,
                            unsigned int length) const;

    void _DebugDumpArgsToMsgLog(const char* caption);

    // The shader record: 100 when it ended after the class id (no shader),
    // 101 for a full record; reading gives 0 for a damaged record (an
    // argument entry of an unknown type, a length or count the stream
    // cannot hold), whose rest the caller skips by the record's size.
    short _Write(FileStream stream, char kind) const;
    short _Read(FileStream stream, char kind);
    short _WriteArgs(FileStream stream, char kind) const;
    short _ReadArgs(FileStream stream, char kind);
    static void _WriteNStr(const char* text, FileStream stream, char kind);
    static void _ReadNStr(char* buffer, short size, FileStream stream, char kind);
    // The ini section: class, prototype and one entry per argument, nested
    // shaders in sections of their own. Storing works from the library
    // shader or, in the emulated mode, from the parameter list.
    short _StoreShaderArgsIni(IniFile& ini, const char* section) const;
    short _LoadShaderArgsIni(IniFile& ini, const char* section);
    static char* _GetShaderArgSection(IniFile& ini, const char* argument, const char* section, char* buffer,
                                      unsigned int size);
    // "file name" arguments: the bare file name, and its full path in the
    // textures folder.
    static void _UnFixStringArg(const char* argument, char* value);
    static void _FixStringArg(const char* argument, char* value, unsigned int size);

    unsigned int m_typeCursor = 0xFFFFFFFF;
    unsigned int m_argCursor = 0xFFFFFFFF;

private:
    void destroyHeld(const char* context);
    qozShaderParameter* findParam(const char* name);
    const qozShaderParameter* findParam(const char* name) const;
    short setConverted(const char* name, long long whole, double real, bool isReal, bool isUnsigned);
    short setFixed(const char* name, unsigned int type, const void* value);

    char m_instName[32] = {};
    void* m_handle = nullptr;
    short m_owns = 1;
    unsigned int m_classId = 0;
    char m_prototype[64] = {};
    std::vector<qozShaderParameter> m_params;
};

// The library class of a library shader and its prototype name; 0 for a
// null handle.
unsigned int _GetLWClassId(void* handle, char* prototype, unsigned int length);
// The same as a system class id.
unsigned int _GetClassId(void* handle, char* prototype, unsigned int length);

// The module path of the shader layer's messages, and the messages logged
// under it.
inline constexpr const char* SHADER_LogContext = "photorender/qozshader";
void SHADER_LogError(const char* text);
void SHADER_LogWarning(const char* text);
void SHADER_LogDebug(const char* text);
