// The records behind the library's handles, shared by its source files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render_engine/render_engine.h"

namespace engine {

// A range per component (kind 1) or a list of values (kinds 2 to 5).
struct Constraint {
    std::string name;
    uint32_t kind = 0;
    uint32_t valueType = kNoType;
    uint32_t count = 0;           // ranges (1, or the components of a vector range) or listed values
    std::vector<float> floats;    // SFLOAT ranges: lower, upper per component
    std::vector<double> doubles;  // DFLOAT ranges
    std::vector<int32_t> ints;    // integer ranges and listed values
    std::vector<int32_t> applies; // two booleans per range: the lower, the upper bound applies
    std::vector<std::string> texts;
    std::vector<const char*> textPointers;
    const void* values() const;
};

struct ArgDef {
    std::string name;
    uint32_t type = kNoType;
    Value initial;                // the default (text and nested shader below)
    std::string initialText;
    uint32_t nestedClass = 0;     // SHADER: the class it takes (0 any)
    std::string nestedPrototype;  // SHADER: made with the shader when not empty
    std::unique_ptr<Constraint> constraint;
};

struct Prototype {
    uint32_t cls = 0;
    std::string name;
    bool hidden = false;
    std::vector<std::unique_ptr<ArgDef>> args;
    std::vector<const char*> argNames;
};

// One argument's value; STRING text and nested shaders are held here.
struct ArgValue {
    Value value;
    std::string text;
    bool ownsPointer = false;  // POINTER: a date, emission set or primitive the shader holds
};

struct Shader {
    const Prototype* prototype = nullptr;
    std::vector<ArgValue> args;  // in the prototype's order
    Shader* parent = nullptr;    // the shader whose argument holds this one
    int refs = 1;
};

// The shaders of a material as primitives hold them: one record shared by
// every primitive given the material while its shaders stay the same, so
// that a million triangles of one face hold one reference each, not a
// reference of every shader.
struct MaterialShaders {
    std::vector<Shader*> shaders;
    int refs = 1;
};
void releaseMaterialShaders(MaterialShaders* shaders);

struct Material {
    std::vector<Shader*> slots;  // by class, in the order first set
    // The record primitives share, made when first asked for; a change of
    // the slots lets go of it (the primitives keep theirs).
    mutable MaterialShaders* shared = nullptr;
};

struct ShaderList {
    std::vector<Shader*> shaders;
};

struct File {
    std::FILE* stream = nullptr;
    int mode = 0;
};

// A picture: its size and format, and the pixels while they are held (rows
// from the top, each padded to bytesPerRow).
struct Image {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;  // 8, 24 or 32
    int bytesPerRow = 0;
    std::unique_ptr<uint8_t[]> data;
    std::string source;       // the file it was read from ("" for a made one)
    std::string description;  // the texts its file carried
    std::string copyright;
    bool held() const { return data != nullptr; }
};
bool imageIsLive(const Image* image);
// The pixels as rows of red, green, blue bytes without padding (an 8-bit
// value is the red); empty while none are held.
std::vector<uint8_t> imageRgbRows(const Image* image);

// Registry access for the shader code.
const Prototype* findPrototype(uint32_t cls, const std::string& name);
// Releases a reference taken by a holder (list, material, parent).
void releaseShader(Shader* shader);
bool materialIsLive(const Material* material);

// Dates held by shaders: taking one (a date another shader holds is
// copied), copying one with its shader, freeing one with it.
void* holdTimeDate(void* date);
void* copyHeldTimeDate(const void* date);
void freeHeldTimeDate(void* date);

// What a shader's POINTER argument can hold: a date, an emission set or a
// primitive, each the shader's own from then on. Holding one that another
// shader holds takes a copy; null for a pointer of none of these kinds,
// which the argument keeps without holding.
void* holdPointer(void* pointer);
void* copyHeldPointer(const void* pointer);
void freeHeldPointer(void* pointer);
void* holdEmissionSet(void* set);
void* copyHeldEmissionSet(const void* set);
bool freeHeldEmissionSet(void* set);
void* holdPrimitive(void* primitive);
void* copyHeldPrimitive(const void* primitive);
bool freeHeldPrimitive(void* primitive);

// Called as a shader, a shader list or an environment goes, so that the
// process-wide state and the shadow data keep nothing of it.
void forgetShader(const Shader* shader);
void forgetShaderList(const ShaderList* list);
void forgetEnvironment(const Environment* environment);
bool shaderListIsLive(const ShaderList* list);
// The colour an environment shows along a direction from a point of the
// scene, 0 to 1 (model z up, "front" facing +y; a fixed environment is seen
// from the point, inside its cube about the centre). False when it has no
// picture there.
bool environmentSample(const Environment* environment, const double origin[3], const double direction[3],
                       double rgb[3]);
// The scene state of a run of the library (light list, surroundings, view)
// back to none as the library terminates.
void resetSceneState();

// A primitive's geometry as it is held, without copying it (the ray scene
// reads a million triangles this way). The pointers stay valid while the
// primitive lives and is not changed; arrays not given are null.
struct PrimitiveGeometry {
    uint32_t kind = 0;
    uint32_t vertexCount = 0;
    const float* positions = nullptr;  // three floats a vertex
    const float* normals = nullptr;
    const float* texCoords = nullptr;  // two floats a vertex
    uint32_t polygonCount = 0;         // meshes: their polygons' sizes and indices
    const uint32_t* polygonSizes = nullptr;
    const uint32_t* indices = nullptr;
    const double* params = nullptr;    // quadrics, as primitiveEnquire lists them
    uint32_t paramCount = 0;
    int32_t shadowCast = 1;
};
// False for a handle that is not a live primitive.
bool primitiveGeometry(const Primitive* primitive, PrimitiveGeometry& geometry);

}  // namespace engine
