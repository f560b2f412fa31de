// The photorenderer: its typed values, system calls (start, controls,
// callbacks, library files), the shader registry, shaders and materials.
// Callers hold opaque handles; every call answers a status, 0 for success,
// and every creator answers null when it fails. The library knows no entity,
// document or window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// Type codes of typed values and shader arguments.
enum TypeCode : uint32_t {
    kNoType = 0,
    kInt32 = 1,
    kUInt32 = 2,
    kSFloat = 3,
    kDFloat = 4,
    kEnum = 5,
    kBoolean = 6,
    kColor = 7,
    kVector = 8,
    kPoint = 9,
    kString = 10,
    kPointer = 11,
    kPUInt32 = 13,  // points at an unsigned 32-bit value
    kPBoolean = 17,
    kInt16 = 33,
    kUInt16 = 34,
    kBitField = 39,
    kBounds = 44,
    kShader = 52,
    kLastTypeCode = 52,
};

struct Shader;
struct Material;
struct Prototype;
struct ArgDef;
struct Constraint;
struct File;
struct ShaderList;

// A 32-bit type code and the value. A STRING value points at text that the
// sender keeps while the call runs; a STRING read back points at text the
// library keeps until the argument or control changes.
struct Value {
    uint32_t type = kNoType;
    union {
        int32_t i32;
        uint32_t u32;
        int16_t i16;
        uint16_t u16;
        float sf;
        double df;
        float colour[3];
        double vec[3];
        float bounds[6];  // x min, x max, y min, y max, z min, z max
        const char* text;
        void* pointer;
        Shader* shader;
    };
    Value() : vec{0.0, 0.0, 0.0} {}
    static Value ofInt32(int32_t v) { Value r; r.type = kInt32; r.i32 = v; return r; }
    static Value ofUInt32(uint32_t v) { Value r; r.type = kUInt32; r.u32 = v; return r; }
    static Value ofEnum(uint32_t v) { Value r; r.type = kEnum; r.u32 = v; return r; }
    static Value ofBoolean(int32_t v) { Value r; r.type = kBoolean; r.i32 = v; return r; }
    static Value ofSFloat(float v) { Value r; r.type = kSFloat; r.sf = v; return r; }
    static Value ofDFloat(double v) { Value r; r.type = kDFloat; r.df = v; return r; }
    static Value ofColour(float red, float green, float blue)
    {
        Value r;
        r.type = kColor;
        r.colour[0] = red;
        r.colour[1] = green;
        r.colour[2] = blue;
        return r;
    }
    static Value ofText(const char* v) { Value r; r.type = kString; r.text = v; return r; }
    static Value ofPointer(void* v) { Value r; r.type = kPointer; r.pointer = v; return r; }
    static Value ofShader(Shader* v) { Value r; r.type = kShader; r.shader = v; return r; }
};

using Status = int32_t;
constexpr Status kOk = 0;
constexpr Status kFailed = 1;
constexpr Status kNotInitialised = 2;  // bit 2: the library cannot run
constexpr Status kUnknownId = 8;
constexpr Status kBadArgument = 16;
constexpr Status kBadType = 32;
constexpr Status kInterrupted = 64;  // an execute stopped by the interrupt callback

// Shader classes of the registry.
enum ShaderClass : uint32_t {
    kColourClass = 0x50001,
    kReflectanceClass = 0x50002,
    kTransparencyClass = 0x50003,
    kDisplacementClass = 0x50004,
    kTextureSpaceClass = 0x50005,
    kForegroundClass = 0x50006,
    kBackgroundClass = 0x50007,
    kLightClass = 0x50008,
    kToneClass = 0x5000C,
    kPostProcessClass = 0x440001,
    kInterfaceClass = 0x8C0001,
};
// The class of a registry class name ("Color", "Light", "RenderStyle", ...)
// and back; 0 and null for none.
uint32_t classOfName(const std::string& name);
const char* nameOfClass(uint32_t cls);

// --- System ---------------------------------------------------------------

Status initialise();
// Modules of ours are built in: installing one does nothing.
Status installModule(const char* name);
// Counts its calls; the library runs from the first start to terminate.
Status start();
Status terminate();
int startCount();
// Whether the library is initialised and not terminated since; how many
// times it was initialised in the process.
bool systemRunning();
int initialiseCount();

// Controls by id. Every known id is stored and read back as the typed value
// last set (its default before); an unknown id fails.
Status controlSet(uint32_t id, const Value& value);
Status controlGet(uint32_t id, Value& value);

// Callback ids and their forms.
constexpr uint32_t kDiagnosticsCallback = 0x10000;
constexpr uint32_t kProgressCallback = 0x1000C;
constexpr uint32_t kInterruptCallback = 0x1A001A;
constexpr uint32_t kDiagnosticError = 0x40000000;
constexpr uint32_t kDiagnosticWarning = 0x20000000;
constexpr uint32_t kDiagnosticDebug = 0x10000000;
using DiagnosticsFn = void (*)(uint32_t flags, int32_t code, const char* module, const char* text);
using ProgressFn = void (*)(uint32_t report, const Value& value);
using InterruptFn = uint32_t (*)();
using Callback = void (*)();
// Installs a callback (null takes it off) and hands back the one it
// replaces, so that a caller can restore it.
Status callbackSet(uint32_t id, Callback fn, Callback* previous = nullptr);
Status callbackGet(uint32_t id, Callback& fn);
// Calls the installed callbacks (nothing when none is installed; the
// interrupt then answers 0, go on).
void reportDiagnostic(uint32_t flags, int32_t code, const char* module, const char* text);
void reportProgress(uint32_t report, const Value& value);
uint32_t pollInterrupt();
// The names of the library's modules (the high 16 bits of its ids and of
// the report word of a progress report) and of a module's processes, for
// messages; a number it does not know reads "module N" or "process N". The
// text stays valid until the next call on the same thread.
const char* moduleString(uint32_t module);
const char* progressProcessString(uint32_t module, uint32_t process);

// Library files: mode 1 read, 2 write, 34 movie (written); null when the
// mode is unknown or the file does not open.
constexpr int kFileRead = 1;
constexpr int kFileWrite = 2;
constexpr int kFileMovie = 34;
File* fileOpen(const char* path, int mode);
Status fileClose(File* file);
Status fileFlush(File* file);
std::FILE* fileStream(File* file);

// --- Shader registry ------------------------------------------------------

// The registry file (default: "ShaderRegistry.ini" of the render folder).
// Setting a path forgets what was read; the file is read when the first
// shader or prototype is asked for.
void setRegistryPath(const std::string& path);
// Reads the registry now when it is not read yet; false when the file is
// missing or damaged (the reason is logged and handed back).
bool loadRegistry(std::string* reason = nullptr);
bool registryLoaded();

const Prototype* prototypeFindFromName(uint32_t cls, const char* name);
const ArgDef* argFindFromName(const Prototype* prototype, const char* name);
// Definition enquiries: 1 the type (ENUM holding the type code), 3 and 4 the
// constraint (POINTER; fails when the argument has none).
Status parameterEnquire(const ArgDef* def, uint32_t code, Value& value);
// Constraint enquiries: 0 name (STRING), 1 kind (ENUM: 1 range, 2 and 4
// enumerations, 3 texts, 5 unsigned values), 6 count (UINT32), 7 values
// (POINTER), 8 value type (ENUM), 9 bound flags (POINTER to two 32-bit
// booleans per range, non-zero where the bound applies).
Status constraintEnquire(const Constraint* constraint, uint32_t code, Value& value);
// The visible prototype names of a class, in registry order; the array
// stays valid until the next hide, unhide or registry change.
Status shaderGetPrototypes(uint32_t cls, uint32_t& count, const char* const*& names);
Status prototypeHide(uint32_t cls, const char* name);
Status prototypeUnhide(uint32_t cls, const char* name);

// --- Shaders --------------------------------------------------------------

Shader* shaderCreate(uint32_t cls, const char* prototype);
// A deep copy: nested shaders are copied too.
Shader* shaderCopy(const Shader* shader);
// Drops one reference; the last one frees the shader and its nested
// shaders. A shader held in another shader's argument belongs to it and is
// refused here, as is a handle the library did not make.
Status shaderDestroy(Shader* shader);
Status shaderReference(Shader* shader);
bool shaderIsLive(const Shader* shader);
int liveShaderCount();

Status shaderGetArg(const Shader* shader, const char* name, Value& value);
// The value's type must be the argument's. A SHADER value hands the given
// shader to this one (it must be a top-level shader of the argument's
// class); the one held before is freed.
Status shaderSetArg(Shader* shader, const char* name, const Value& value);
// 0x9B0000 the argument's type (ENUM); 0x9B0001 range kind (ENUM: 1 scalar,
// 2 vector), 0x9B0002 the range's value type (ENUM), 0x9B0003 components
// (UINT32), 0x9B0004 bound flags (pBOOLEAN), 0x9B0005 values (POINTER).
Status shaderParameterEnquire(const Shader* shader, const char* name, uint32_t code, Value& value);
// The class, prototype name and argument names in order (valid while the
// shader lives).
Status shaderEnquire(const Shader* shader, uint32_t& cls, const char*& prototype, uint32_t& argCount,
                     const char* const*& argNames);

ShaderList* shaderListCreate();
// The list takes a reference of the shader.
Status shaderListAppend(ShaderList* list, Shader* shader);
uint32_t shaderListCount(const ShaderList* list);
Shader* shaderListGet(const ShaderList* list, uint32_t index);
Status shaderListDestroy(ShaderList* list);

// Frees the shadow data that rendering made for a light; a light without
// any has nothing to free.
Status lightDestroyShadow(Shader* light);

// --- Materials ------------------------------------------------------------

Material* materialCreate();
Status materialDestroy(Material* material);
// The material takes a reference of the shader, in the slot of its class,
// and lets go of the one it held there.
Status materialSetShader(Material* material, Shader* shader);
Shader* materialGetShader(const Material* material, uint32_t cls);

}  // namespace engine

// --- Images ---------------------------------------------------------------

namespace engine {

struct Image;

// Reads a picture file into rows of red, green, blue bytes from the top;
// false when it cannot. The library reads no file format but its own ("lwi")
// itself: the program hands it a reader for the others.
using ImageReader = bool (*)(const char* path, int& width, int& height, std::vector<uint8_t>& rgb);
void setImageReader(ImageReader reader);

// Scalar noise in [0, 1] for the solid patterns (marble, wood), which the
// program hands the library at start-up; without it they show no noise.
// The render's worker threads call it at once.
using PatternNoise = double (*)(double x, double y, double z);
void setPatternNoise(PatternNoise noise);

// A picture holds its pixels as rows from the top, each row padded to a
// multiple of four bytes: 24-bit pixels are red, green, blue; 32-bit ones
// red, green, blue and a fourth byte; an 8-bit pixel is one value.
constexpr int kMaxImageSide = 32768;

// A picture of the size with black 24-bit pixels; null for a side of 0 or
// less, or one beyond kMaxImageSide.
Image* imageCreate(int width, int height);
// A picture of no size and no pixels, to be given both.
Image* imageCreateBlank();
// Sets the size and the bits per pixel (8, 24 or 32); the pixels held
// before are released. A side of 0 is allowed (the picture holds none).
Status imageSetFormat(Image* image, int width, int height, int bitsPerPixel);
// Black pixels for the size; fails for a side of 0 and when the memory is
// not there (the picture then holds none).
Status imageAllocateData(Image* image);
// A picture read from a file: our own format by its contents, any other
// through the installed reader. A name that does not open as given is
// looked for in the folders of the image search paths (controls 0x50017
// and 0x50018, ";"-separated), in turn. Null when nothing reads.
Image* imageRead(const char* path);
// A picture of our own format from bytes in memory; null (and the reason)
// for anything that is not one whole, sound file of it.
Image* imageReadLwi(const uint8_t* bytes, size_t size, std::string* reason = nullptr);
// A copy of the size, format, pixels, source name and texts.
Image* imageDuplicate(const Image* image);
// Makes `to` such a copy of `from`, in the pixel memory it holds when that
// is of the same size and format; on failure `to` holds no pixels.
Status imageAssign(Image* to, const Image* from);
int imageWidth(const Image* image);
int imageHeight(const Image* image);
// 8, 24 or 32 while the pixels are held, 0 after they were released.
int imageBitsPerPixel(const Image* image);
int imageBytesPerRow(const Image* image);
// The first pixel of the top row; null while none are held.
uint8_t* imageData(Image* image);
const uint8_t* imageData(const Image* image);
// Gives back the pixels of a picture read from a file after they were
// released, by reading the file again; kOk when they are held.
Status imageDataDecode(Image* image);
// The path the picture was read from ("" for a made one).
const char* imageSourceName(const Image* image);
// The description (0x500009) or copyright (0x50000A) its file carried ("").
const char* imageText(const Image* image, uint32_t id);
// Releases the pixels; the size stays known.
Status imageDeallocateData(Image* image);
Status imageDestroy(Image* image);
int liveImageCount();

// --- Output drivers ---------------------------------------------------------

// A driver takes finished pictures: "lidrvimg" into a picture in memory
// (driver control 0x1A000E, else the control of that id), "lidrvcar" into a window or a dialog port
// (0x1A0012) at the image origin (controls 0x1A000F and 0x1A0010),
// "lidrvlwi" our own format, "lidrvbmp", "lidrvtga", "lidrvtif",
// "lidrvjpg" (quality 0x4F0001, 1 to 100) and "lidrvps" (EPS) into the
// library file given as 0x1A000D, and "lidrvnul", which takes everything
// and keeps nothing. The description and copyright controls (0x500009,
// 0x50000A) go into the files whose format has a place for them.
struct Driver;
constexpr uint32_t kDriverFile = 0x1A000D;
constexpr uint32_t kDriverImage = 0x1A000E;
constexpr uint32_t kDriverWindow = 0x1A0012;
constexpr uint32_t kDriverJpegQuality = 0x4F0001;
constexpr uint32_t kDescriptionControl = 0x500009;
constexpr uint32_t kCopyrightControl = 0x50000A;

// Null for a name of no driver.
Driver* driverFind(const char* name);
const char* driverName(const Driver* driver);
// The driver pictures go to (none before the first set).
Status driverSet(Driver* driver);
Driver* driverGet();
// The driver of an image file type: 12 "lidrvps", 19 "lidrvbmp", 20
// "lidrvtga", 21 "lidrvtif", 22 "lidrvjpg", 23 "lidrvlwi", 28 and 29
// "lidrvjpg", any other "lidrvbmp".
const char* driverNameOfFileType(uint32_t type);
// Controls of one driver: the ones named above, 0x1A000C and 0x1A002D; a
// control the driver does not take fails.
Status driverSetControl(Driver* driver, uint32_t id, const Value& value);
Status driverGetControl(const Driver* driver, uint32_t id, Value& value);
// Forgets the picture shown last and the target's rows written so far.
Status driverReset(Driver* driver);
// Hands the whole picture to the driver's target: copies it into the
// target picture (which takes its size and format), draws it into the
// window, or writes the file. Fails without a target or a writer.
Status driverCopyImage(Driver* driver, const Image* image);
// Rows of a picture as they are finished: the rows y to y + height - 1 of
// the columns x to x + width - 1 of `image` go to the same place of the
// target (the picture in memory, or the window at the image origin).
// Drivers of files take the whole picture only.
Status driverWriteRows(Driver* driver, const Image* image, int x, int y, int width, int height);
// Draws the window driver's last picture again (null: the current driver);
// fails when there is none to draw.
Status driverRefresh(Driver* driver);
// The width of the lines that the vector style draws (null: the current
// driver).
Status driverLineThickness(Driver* driver, double width);
double driverGetLineThickness(const Driver* driver);

// The pixels of a picture as a writer sees them.
struct ImageRows {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    int bytesPerRow = 0;
    const uint8_t* data = nullptr;  // the top row
};
struct ImageFileTexts {
    int jpegQuality = 75;
    const char* description = "";
    const char* copyright = "";
};
// Writes a picture as an image file of a type (12, 19, 20, 21, 22, 69) into the
// open stream; false when it cannot. The library draws no window and writes
// no other file format itself: the program hands it a writer per type and
// one for windows (the window handle the driver was given, the window's
// pixel at which the picture's top-left goes, and the rows).
using ImageFileWriter = bool (*)(std::FILE* stream, const ImageRows& image, const ImageFileTexts& texts);
void setImageFileWriter(uint32_t type, ImageFileWriter writer);
// Whether the program handed the library a writer of files of the type.
bool hasImageFileWriter(uint32_t type);
using WindowWriter = bool (*)(void* window, int x, int y, const ImageRows& image);
void setWindowWriter(WindowWriter writer);

// --- Environments ---------------------------------------------------------

// An environment surrounds the scene with pictures: six faces of a cube, or
// one picture in a map type. Environments copy what they need of the
// pictures, which the caller may release after the call.
struct Environment;

enum EnvironmentMapType : uint32_t {
    kEnvironmentCube = 1,
    kEnvironmentCross = 2,
    kEnvironmentLatLong = 3,
    kEnvironmentAngular = 4,
    kEnvironmentSphere = 5,
};

// Faces in the order right, left, top, bottom, front, back; a null face
// stays empty.
Environment* environmentCreateCube(Image* const faces[6]);
Environment* environmentCreateFixedCube(Image* const faces[6], const float centre[3], float size);
Environment* environmentCreateCross(const Image* image);
Environment* environmentCreateFixedCross(const Image* image, const float centre[3], float size);
Environment* environmentCreateSphere(const Image* image);
// One picture (count 1) of a single-picture map type; null otherwise.
Environment* environmentCreate(Image* const* images, uint32_t count, uint32_t mapType);
// The map type a picture's proportions tell: 2 by 1 latitude-longitude,
// 3 by 4 or 4 by 3 a cross, square angular. Fails for any other shape.
Status environmentDetectMapType(const Image* image, uint32_t& mapType);
Status environmentDestroy(Environment* environment);
int liveEnvironmentCount();

struct EnvironmentInfo {
    uint32_t mapType = 0;
    bool fixed = false;
    int faceCount = 0;          // 6 for a cube, else 1
    int width[6] = {};          // 0 for an empty face
    int height[6] = {};
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float size = 0.0f;
};
Status environmentEnquire(const Environment* environment, EnvironmentInfo& info);

}  // namespace engine

// --- Dates and the sun ----------------------------------------------------

namespace engine {

// A civil date and time in a time zone (hours east of Greenwich), on the
// proleptic Gregorian calendar without daylight saving. A date given to a
// shader's POINTER argument belongs to that shader from then on: it is
// copied with it and freed with it (and refused by timeDateDestroy).
struct TimeDate;
TimeDate* timeDateCreate();
Status timeDateSetDate(TimeDate* date, int32_t year, int32_t month, int32_t day);
Status timeDateSetTime(TimeDate* date, int32_t hour, int32_t minute, int32_t second, int32_t zone);
Status timeDateGet(const TimeDate* date, int32_t fields[7]);  // year, month, day, hour, minute, second, zone
Status timeDateDestroy(TimeDate* date);
bool timeDateIsLive(const void* date);
// Whether a shader holds the date.
bool timeDateIsHeld(const void* date);
int liveTimeDateCount();

// Calendar arithmetic: seconds from 1 January 1970 00:00:00 of the same zone
// and back. Out-of-range months, days, hours, minutes and seconds carry into
// the next larger field.
int64_t civilToSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second);
void secondsToCivil(int64_t seconds, int32_t fields[6]);

// The sun seen from the place at the date: altitude above the horizon and
// azimuth clockwise from north, in degrees (a standard solar-position
// algorithm: declination and equation of time from the fractional year).
Status sunPosition(double latitude, double longitude, const TimeDate* date, float& altitude, float& azimuth);

// A sky: argument 1 cloudiness (0 clear to 1 overcast), 2 aerosol optical
// depth, 3 the Angstrom exponent alpha, 4 pressure in hPa; SFLOAT values.
struct SkyType;
SkyType* skyTypeCreate();
Status skyTypeSetArg(SkyType* sky, uint32_t id, const Value& value);
Status skyTypeDestroy(SkyType* sky);
int liveSkyTypeCount();

// The sunlight reaching the ground at the altitude: its intensity in the
// units (6 watts a square metre; 1 to 5 the same scaled to lux, foot-candles,
// candela a square metre, kilolux and a relative 0 to 100) and its colour, 0
// to 1. Below the horizon both are 0. A sky (may be null) dims and warms it.
Status sunIntensity(float altitude, const TimeDate* date, const SkyType* sky, uint32_t units, float& intensity,
                    float colour[3]);

}  // namespace engine

// --- Surroundings ---------------------------------------------------------

namespace engine {

// The process-wide tone list (null for none). Setting one hands it to the
// library, which keeps it until the next set; the caller destroys a list it
// takes back.
Status toneListSet(ShaderList* list);
ShaderList* toneListGet();

}  // namespace engine

// --- Primitives -----------------------------------------------------------

namespace engine {

// A primitive of the scene: a polygon, a mesh of polygons, a polyline or a
// quadric. Vertex data is handed over as arrays of a data kind each; the
// library copies what it keeps. A primitive holds a reference of the
// shaders of the material and of the texture space given to it, so it
// outlives both.
struct Primitive;
struct PrimitiveReference;

// Vertex array kinds: single-precision positions and normals (three floats
// a vertex), texture coordinates (two).
constexpr uint32_t kPositionData = 0x401;
constexpr uint32_t kNormalData = 0x406;
constexpr uint32_t kTexCoordData = 0x40A;
// The line width property of polylines (a kPUInt32 value).
constexpr uint32_t kLineWidthProperty = 299;

enum PrimitiveKind : uint32_t {
    kPolygonPrimitive = 1,
    kMeshPrimitive,
    kPolyLinePrimitive,
    kCylinderPrimitive,
    kConePrimitive,
    kDiskPrimitive,
    kSpherePrimitive,
    kTorusPrimitive,
};

// A polygon of `vertexCount` (3 or more) vertices; positions are required,
// normals and texture coordinates optional. Null for bad arguments.
Primitive* primitiveCreatePolygon(uint32_t vertexCount, uint32_t arrayCount, const uint32_t* kinds,
                                  const void* const* arrays);
// A mesh of `polygonCount` polygons of 3 or 4 vertices each (vertexCounts),
// indexing the arrays through `indices` (the polygons' vertices in turn);
// `flags` is kept for callers and must be 0. The vertex count of the arrays
// is one more than the largest index. Null for bad arguments.
Primitive* primitiveCreateMesh(uint32_t polygonCount, uint32_t flags, const uint32_t* vertexCounts,
                               const uint32_t* indices, uint32_t arrayCount, const uint32_t* kinds,
                               const void* const* arrays);
// A mesh of `triangleCount` triangles indexing `vertexCount` vertices
// through `indices` (three a triangle), as primitiveCreateMesh makes it of
// triangles, without the caller spelling out the polygons' sizes; normals
// may be null. Null for bad arguments (an index past the vertices).
Primitive* primitiveCreateTriangleMesh(uint32_t triangleCount, const uint32_t* indices, uint32_t vertexCount,
                                       const float* positions, const float* normals);
// A polyline of two or more positions.
Primitive* primitiveCreatePolyLine(uint32_t pointCount, uint32_t arrayCount, const uint32_t* kinds,
                                   const void* const* arrays);
Primitive* primitiveCreateCylinder(const double p1[3], const double p2[3], double radius);
Primitive* primitiveCreateCone(const double p1[3], const double p2[3], double r1, double r2);
// A disk, or a ring between the two radii, at the centre facing the normal.
Primitive* primitiveCreateDisk(const double centre[3], const double normal[3], double inner, double outer);
Primitive* primitiveCreateSphere(const double centre[3], double radius);
// A torus about the axis from a to b: the major radius, then the minor.
Primitive* primitiveCreateTorus(const double a[3], const double b[3], double major, double minor);
Primitive* primitiveCopy(const Primitive* primitive);
Status primitiveDestroy(Primitive* primitive);
bool primitiveIsLive(const Primitive* primitive);
int livePrimitiveCount();

// Null takes the material off. The primitive keeps the material's shaders,
// not the material.
Status primitiveSetMaterial(Primitive* primitive, const Material* material);
Status primitiveSetTextureSpace(Primitive* primitive, Shader* space);
// The four flags of primitiveSetShadowCast, primitiveSetShadowReceive,
// primitiveSetSidedness and primitiveSetBackDrop at once.
Status primitiveSetFlags(Primitive* primitive, int32_t cast, int32_t receive, int32_t sides, int32_t backDrop);
Status primitiveSetShadowCast(Primitive* primitive, int32_t on);
Status primitiveSetShadowReceive(Primitive* primitive, int32_t on);
// 1 two-sided, 0 one-sided.
Status primitiveSetSidedness(Primitive* primitive, int32_t sides);
Status primitiveSetBackDrop(Primitive* primitive, int32_t on);
Status primitivePropertySet(Primitive* primitive, uint32_t id, const Value& value);
Status primitivePropertyGet(const Primitive* primitive, uint32_t id, Value& value);

// What a primitive holds. Vertex arrays are the library's floats; the
// quadrics' points and sizes are in `params`: cylinder p1, p2, radius;
// cone p1, p2, r1, r2; disk centre, normal, inner, outer; sphere centre,
// radius; torus a, b, major, minor.
struct PrimitiveInfo {
    uint32_t kind = 0;
    uint32_t vertexCount = 0;
    std::vector<float> positions, normals, texCoords;
    std::vector<uint32_t> polygonSizes, indices;  // meshes
    std::vector<double> params;
    int32_t shadowCast = 1, shadowReceive = 1, sidedness = 0, backDrop = 0;
    uint32_t lineWidth = 0;
    bool hasLineWidth = false;
};
Status primitiveEnquire(const Primitive* primitive, PrimitiveInfo& info);
// The flags alone, without copying the geometry (the render's sort).
Status primitiveGetFlags(const Primitive* primitive, int32_t& cast, int32_t& receive, int32_t& sides,
                         int32_t& backDrop);
// The shader of a class of the primitive's material, or its texture space
// (kTextureSpaceClass, set apart from a material); null for none.
Shader* primitiveGetShader(const Primitive* primitive, uint32_t cls);

// A reference list holds a reference of each primitive it names, in order;
// destroying a primitive that a list names keeps it until the list goes.
PrimitiveReference* primitiveReferenceCreate(Primitive* const* primitives, uint32_t count);
Status primitiveReferenceDestroy(PrimitiveReference* reference, uint32_t flags);
uint32_t primitiveReferenceCount(const PrimitiveReference* reference);
Primitive* primitiveReferenceGet(const PrimitiveReference* reference, uint32_t index);
// The list the next render draws (null for none).
Status primitiveListSet(PrimitiveReference* reference);
PrimitiveReference* primitiveListGet();

}  // namespace engine

// --- Lights ---------------------------------------------------------------

namespace engine {

// The process-wide light list the next render lights with (null for none).
// The list stays the caller's: the library only names it, and forgets it
// when it is destroyed. Every shader of the list must be a light.
Status lightListSet(ShaderList* list);
ShaderList* lightListGet();

// Shadow data of a light made for a render from its shadow arguments as
// they read at that time; a light has at most one, made again by a second
// create, and freed with the light or by lightDestroyShadow.
struct ShadowInfo {
    int32_t resolution = 0;
    double softness = 0.0;
    int32_t quality = 0;
    double tolerance = 0.0;
};
Status lightCreateShadow(Shader* light);
bool lightHasShadow(const Shader* light);
Status lightShadowEnquire(const Shader* light, ShadowInfo& info);
int liveShadowCount();

// An emission set: the light's relative emission over the directions, one
// value for each pair of a horizontal angle (0 to 360 degrees) and a
// vertical angle (0 to 180), values stored for each horizontal angle in
// turn. Angles rise; there are at least two of each and every value is at
// least 0. Null for anything else. A set given to a shader's POINTER
// argument belongs to that shader from then on (copied and freed with it,
// refused by emissionSetDestroy).
struct EmissionSet;
EmissionSet* emissionSetCreate(uint32_t horizontalCount, const float* horizontal, uint32_t verticalCount,
                               const float* vertical, const float* values, uint32_t valueCount);
Status emissionSetDestroy(EmissionSet* set);
bool emissionSetIsLive(const void* set);
bool emissionSetIsHeld(const void* set);
int liveEmissionSetCount();
struct EmissionSetInfo {
    std::vector<float> horizontal, vertical, values;
};
Status emissionSetEnquire(const EmissionSet* set, EmissionSetInfo& info);

// Whether a shader's POINTER argument holds the primitive (a light's
// emitting geometry, freed with the light).
bool primitiveIsHeld(const Primitive* primitive);

}  // namespace engine

// --- View and surroundings --------------------------------------------------

namespace engine {

// The process-wide background, foreground and environment of the next
// render (null for none). The library keeps a reference of a background or
// foreground shader until the next set, so the caller may destroy its own;
// an environment stays the caller's and is forgotten when destroyed.
Status backgroundSet(Shader* background);
Shader* backgroundGet();
Status foregroundSet(Shader* foreground);
Shader* foregroundGet();
Status environmentSet(Environment* environment);
Environment* environmentGet();

// The library's view, 0 (the only one). A pinhole camera of kind 1
// (orthographic: the field of view is the extent seen, in model units) or
// 2 (perspective: the field of view in degrees, below 180), either across
// the picture's smaller side, looks from the eye to the target, turned so that the up vector points up; the eye and
// the target must differ and the up vector must not lie along the line of
// sight. Clipping is automatic until planes are set (near below far).
// A sub-image restricts the render to pixel columns left to right and rows
// top to bottom, inclusive, inside the resolution.
constexpr uint32_t kOrthographicCamera = 1;
constexpr uint32_t kPerspectiveCamera = 2;
Status viewSetPinhole(uint32_t view, const double eye[3], const double to[3], const double up[3], uint32_t kind,
                      double fieldOfView);
Status viewSetResolution(uint32_t view, uint32_t width, uint32_t height, double pixelAspect);
Status viewAutoClipping(uint32_t view);
Status viewSetClipping(uint32_t view, double nearDistance, double farDistance);
// {left, right, top, bottom}; null takes the sub-image off.
Status viewSetSubImage(uint32_t view, const uint32_t bounds[4]);
// The view as it was when the library started: no camera, resolution 64 by
// 64, automatic clipping, no sub-image.
Status viewReset(uint32_t view);

struct ViewInfo {
    bool hasCamera = false;
    uint32_t cameraKind = 0;
    double eye[3] = {0, 0, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 0};
    double fieldOfView = 0.0;
    uint32_t width = 64, height = 64;
    double pixelAspect = 1.0;
    bool autoClipping = true;
    double nearDistance = 0.0, farDistance = 0.0;
    bool hasSubImage = false;
    uint32_t subImage[4] = {0, 0, 0, 0};  // left, right, top, bottom
};
Status viewEnquire(uint32_t view, ViewInfo& info);

}  // namespace engine

// --- Execution ----------------------------------------------------------------

namespace engine {

// A render style is a shader of the interface class: "photorealistic",
// "IIR" (refining the current refinement object's picture), "simple
// shaded", the sketch styles ("sketch", "lines and shadow") and "vector",
// which draws edges over the picture already rendered. Executing one
// renders view 0 at its resolution (or its sub-image) with the primitive
// list, the light list and the surroundings set, into the screen buffer
// that is set, else to the current driver, a row at a time. While it runs it
// reports the progress (callback 0x1000C: the execution module's render
// process, a DFLOAT percentage) and asks the interrupt callback whether to
// stop; 64 from it stops the render, whose finished rows stay delivered,
// and is answered.
Status renderStyleExecute(Shader* style);

// Execute codes: the preview render (no shadows, no render style) and the
// pass of the post-process list over the screen buffer that is set.
constexpr uint32_t kExecutePreview = 0x880001;
constexpr uint32_t kExecutePostProcess = 0x440002;
Status execute(uint32_t code);

// The post-process list of the next post-process pass (shaders of class
// 0x440001; null for none). The list stays the caller's.
Status postprocessListSet(ShaderList* list);
ShaderList* postprocessListGet();

// A list of the first list's primitives followed by the second's; both lists
// given are destroyed. Either may be null (the other comes back); null when
// both are.
PrimitiveReference* primitiveReferenceAppend(PrimitiveReference* first, PrimitiveReference* second);

// A screen buffer holds a whole picture of the render: controls 0x450001
// width and 0x450002 height (UINT32), then its pixels allocated (the flags
// name the planes; colour is always there). Set, renders draw into it;
// displaying it hands its picture to the current driver.
struct ScreenBuffer;
constexpr uint32_t kScreenBufferWidth = 0x450001;
constexpr uint32_t kScreenBufferHeight = 0x450002;
ScreenBuffer* screenBufferCreate();
Status screenBufferSetControl(ScreenBuffer* buffer, uint32_t id, const Value& value);
Status screenBufferAllocateData(ScreenBuffer* buffer, uint32_t flags);
Status screenBufferReleaseData(ScreenBuffer* buffer, uint32_t flags);
// Null unsets the buffer.
Status screenBufferSet(ScreenBuffer* buffer);
ScreenBuffer* screenBufferGet();
Status screenBufferDisplay(ScreenBuffer* buffer);
// The buffer's picture; null before its pixels are allocated.
const Image* screenBufferImage(const ScreenBuffer* buffer);
Status screenBufferDestroy(ScreenBuffer* buffer);
int liveScreenBufferCount();

// A refinement object keeps what the "IIR" style has refined so far; each
// execution of that style while the object is current refines it one pass
// further.
struct RefinementObject;
RefinementObject* refinementObjectCreate();
// Null makes none current.
Status refinementObjectSet(RefinementObject* object);
RefinementObject* refinementObjectGet();
Status refinementObjectDestroy(RefinementObject* object);
uint32_t refinementObjectPasses(const RefinementObject* object);
int liveRefinementObjectCount();

// What the last execution was asked to do.
struct ExecutionInfo {
    uint32_t code = 0;            // the execute code, 0 for a render style
    std::string style;            // the style's prototype ("" for none)
    bool shadows = false;         // whether lights cast shadows in it
    uint32_t width = 0, height = 0;
    bool subImage = false;
    uint32_t bounds[4] = {0, 0, 0, 0};  // left, right, top, bottom
    uint32_t primitives = 0;      // in the primitive list
    uint32_t lights = 0;          // in the light list
    uint32_t postProcessShaders = 0;
    float lineColour[3] = {0.0f, 0.0f, 0.0f};  // the vector style's arguments
    uint32_t visibleEdges = 0, ignoreEdges = 0;
    Status result = kOk;
};
Status executionEnquire(ExecutionInfo& info);
int executionCount();

}  // namespace engine
