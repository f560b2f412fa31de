// The shader catalogue: the prototypes of the role classes with their
// arguments (name, type, default and range), the only source of prototypes
// in the emulated mode; its entries (qozShaderInfo) and the argument values
// of the emulated mode (qozShaderParameter).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/fileio.h"
#include "base/math/pt3d.h"

class qozShader;
class qozShaderInfo;
class qozShaderMgr;

// One argument kept by value: what it holds depends on its type (integers
// for INT32, UINT32, ENUM and BITFIELD, float, double, a 16-bit BOOLEAN, an
// RGB8 COLOR, a Pt3D VECTOR or POINT, a text of up to 511 characters, two
// Pt3D BOUNDS corners, the catalogue entry of a nested SHADER).
class qozShaderParameter {
public:
    qozShaderParameter();
    qozShaderParameter(const char* name, unsigned int type, const void* value, const void* minimum = nullptr,
                       const void* maximum = nullptr);
    qozShaderParameter(const qozShaderParameter& other);
    qozShaderParameter& operator=(const qozShaderParameter& other);
    virtual ~qozShaderParameter();

    // Releases what is held, then keeps copies of the data for the type (a
    // null minimum or maximum keeps none).
    void SetValue(const void* value, unsigned int type, const void* minimum, const void* maximum);
    void SetValue(const void* value, const void* minimum = nullptr, const void* maximum = nullptr);
    void _Clean();

    const char* GetArgName() const { return m_name; }
    unsigned int GetType() const { return m_type; }
    const void* GetValue() const { return m_value.pointer(m_type); }
    const void* GetMinimum() const { return m_minimum.pointer(m_type); }
    const void* GetMaximum() const { return m_maximum.pointer(m_type); }

    // The "qozShaderParameter" record; 0 for a null stream.
    short Write(FileStream stream, char kind) const;
    short Read(FileStream stream, char kind);

    // One value by type.
    struct Data {
        bool present = false;
        int32_t whole = 0;
        float single = 0.0f;
        double real = 0.0;
        short flag = 0;
        RGB8 colour;
        Pt3D points[2];
        std::string text;
        std::unique_ptr<qozShaderInfo> info;

        Data() = default;
        Data(const Data& other);
        Data& operator=(const Data& other);
        ~Data();
        void set(unsigned int type, const void* value);
        const void* pointer(unsigned int type) const;
    };

private:
    char m_name[64] = {};
    unsigned int m_type = 0;
    Data m_minimum;
    Data m_maximum;
    Data m_value;
};

// The catalogue entry of one prototype.
class qozShaderInfo {
public:
    qozShaderInfo();
    // The entry of a prototype: its arguments with their defaults and ranges,
    // read from a fresh shader of it.
    qozShaderInfo(unsigned int classId, const char* prototype);
    // The wrapper's class id, prototype name and emulated parameters.
    explicit qozShaderInfo(const qozShader& shader);
    qozShaderInfo(const qozShaderInfo& other) = default;
    qozShaderInfo& operator=(const qozShaderInfo& other) = default;
    virtual ~qozShaderInfo();

    unsigned int GetClassId() const { return m_classId; }
    const char* GetTypeName() const { return m_prototype; }
    const std::vector<qozShaderParameter>& Parameters() const { return m_params; }
    std::vector<qozShaderParameter>& Parameters() { return m_params; }

    // The "qozShaderInfo" record. Read appends the parameters it reads; 0
    // for a null stream or a damaged record. Nested entries are read as
    // their class and prototype only: ResolveNested fills them in.
    short Write(FileStream stream, char kind) const;
    short Read(FileStream stream, char kind);
    // Gives each nested entry the parameters of the catalogue's entry of
    // its class and prototype (entries the catalogue lacks stay empty).
    void ResolveNested(const qozShaderMgr& catalogue, int depth = 0);

private:
    friend class qozShaderMgr;
    friend class qozShaderParameter;
    std::vector<qozShaderParameter> m_params;
    unsigned int m_classId = 0;
    char m_prototype[64] = {};
};

// The catalogue: an ordered list of entries, one per offered prototype.
class qozShaderMgr {
public:
    qozShaderMgr();
    ~qozShaderMgr();
    qozShaderMgr(const qozShaderMgr&) = delete;
    qozShaderMgr& operator=(const qozShaderMgr&) = delete;

    // Fills the catalogue when it is empty (it is filled once): the emulated
    // mode asks the render service, the library mode catalogues the offered
    // prototypes of the classes 1 to 7.
    void LoadShaders();
    short ShadersLoaded() const { return m_entries.empty() ? 0 : 1; }
    // Appends the entries of a "qozShaderMgr" record; 0 for a null stream or
    // a damaged record (nothing is appended then).
    short Read(FileStream stream, char kind);
    short Write(FileStream stream, char kind) const;

    const std::vector<std::unique_ptr<qozShaderInfo>>& Entries() const { return m_entries; }
    // The first entry of the class and prototype (case ignored), or null.
    const qozShaderInfo* Find(unsigned int classId, const char* prototype) const;
    void Append(std::unique_ptr<qozShaderInfo> entry) { m_entries.push_back(std::move(entry)); }
    // Empties the catalogue (tests, and a new service).
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::unique_ptr<qozShaderInfo>> m_entries;
};

extern qozShaderMgr ShaderMgr;

// Sends the shader's arguments to the message log as debug lines.
void _DebugDumpShaderArgs(qozShader* shader, const char* caption);

// 1 when "RenderFix.ini" hides the argument of the class and prototype.
short _IsExcludedAttribute(unsigned int classId, const char* prototype, const char* argument);
