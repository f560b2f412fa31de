// The library's light list, the shadow data it makes for lights, emission
// sets, and what a shader's POINTER argument may hold.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "render_engine/render_engine_internal.h"

namespace engine {

// A table of values over two lists of angles, with one value for each pair: 2 horizontal and 3
// vertical angles need 6 values.
struct EmissionSet {
    std::vector<float> horizontal, vertical, values;
    // Set when a shader's argument owns the set. emissionSetDestroy then refuses it, and
    // freeHeldEmissionSet frees it.
    bool held = false;
};

namespace {

// A borrowed pointer: the list is not owned here, and forgetShaderList has to clear it before the
// list is freed.
ShaderList*& currentLights()
{
    static ShaderList* list = nullptr;
    return list;
}

// Keyed by the light's address, so an entry must go when its shader does (forgetShader); otherwise
// a later light at that address would seem to have a shadow.
std::unordered_map<const Shader*, ShadowInfo>& shadows()
{
    static std::unordered_map<const Shader*, ShadowInfo> data;
    return data;
}

std::unordered_set<const EmissionSet*>& liveSets()
{
    static std::unordered_set<const EmissionSet*> live;
    return live;
}

// Liveness is tested first because the prototype is read through the pointer.
bool isLight(const Shader* shader) { return shaderIsLive(shader) && shader->prototype->cls == kLightClass; }

// Angles that rise strictly inside [0, limit].
bool validAngles(uint32_t count, const float* angles, float limit)
{
    if (count < 2 || angles == nullptr) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The limit itself is allowed, so a horizontal list may end at 360. Infinities and NaN are
        // refused before the order is compared.
        if (!std::isfinite(angles[i]) || angles[i] < 0.0f || angles[i] > limit) return false;
        // Equal neighbours are refused too: 0, 90, 90 fails at the third angle.
        if (i > 0 && !(angles[i] > angles[i - 1])) return false;
    }
    return true;
}

// Reads a numeric argument into the caller's variable, converted to its type. When the argument
// cannot be read or is not one of these four number types, the variable keeps its value, so the
// caller's defaults stand.
template <typename T>
void readArg(const Shader* shader, const char* name, T& out)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk) return;
    switch (v.type) {
    case kInt32: out = static_cast<T>(v.i32); break;
    case kUInt32: out = static_cast<T>(v.u32); break;
    case kSFloat: out = static_cast<T>(v.sf); break;
    case kDFloat: out = static_cast<T>(v.df); break;
    default: break;
    }
}

}  // namespace

// --- Light list -------------------------------------------------------------

Status lightListSet(ShaderList* list)
{
    if (list != nullptr) {
        // The whole list is checked before the current one is replaced, so a refused list changes
        // nothing. Null clears the current list, and an empty list is accepted.
        if (!shaderListIsLive(list)) return kBadArgument;
        for (uint32_t i = 0; i < shaderListCount(list); ++i)
            if (!isLight(shaderListGet(list, i))) return kBadType;
    }
    currentLights() = list;
    return kOk;
}

ShaderList* lightListGet() { return currentLights(); }

void forgetShaderList(const ShaderList* list)
{
    if (currentLights() == list) currentLights() = nullptr;
}

// --- Shadow data ------------------------------------------------------------

Status lightCreateShadow(Shader* light)
{
    if (!isLight(light)) return kBadArgument;
    // The values are copied from the arguments now. A later change to the light's arguments
    // reaches the shadow data when this is called again, which replaces the old entry.
    ShadowInfo info;
    readArg(light, "shadow resolution", info.resolution);
    readArg(light, "shadow softness", info.softness);
    readArg(light, "shadow quality", info.quality);
    readArg(light, "shadow tolerance", info.tolerance);
    shadows()[light] = info;
    return kOk;
}

Status lightDestroyShadow(Shader* light)
{
    if (!isLight(light)) return kBadArgument;
    // Erasing an entry that is not there does no harm, so a light without a shadow gives kOk as
    // well.
    shadows().erase(light);
    return kOk;
}

bool lightHasShadow(const Shader* light) { return isLight(light) && shadows().count(light) != 0; }

Status lightShadowEnquire(const Shader* light, ShadowInfo& info)
{
    if (!isLight(light)) return kBadArgument;
    const auto it = shadows().find(light);
    // kFailed means a proper light without shadow data, as opposed to kBadArgument for something
    // that is no light. In both cases info is left alone.
    if (it == shadows().end()) return kFailed;
    info = it->second;
    return kOk;
}

int liveShadowCount() { return static_cast<int>(shadows().size()); }

void forgetShader(const Shader* shader)
{
    // The shader is used as an address only and is not tested for being live or a light, so this
    // also works while it is being taken down. The background and foreground are cleared so that
    // they do not point to a shader that is gone.
    shadows().erase(shader);
    if (backgroundGet() == shader) backgroundSet(nullptr);
    if (foregroundGet() == shader) foregroundSet(nullptr);
}

// --- Emission sets ----------------------------------------------------------

EmissionSet* emissionSetCreate(uint32_t horizontalCount, const float* horizontal, uint32_t verticalCount,
                               const float* vertical, const float* values, uint32_t valueCount)
{
    if (!validAngles(horizontalCount, horizontal, 360.0f) || !validAngles(verticalCount, vertical, 180.0f))
        return nullptr;
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and match an empty
    // table.
    if (values == nullptr || uint64_t(valueCount) != uint64_t(horizontalCount) * verticalCount) return nullptr;
    for (uint32_t i = 0; i < valueCount; ++i)
        if (!std::isfinite(values[i]) || values[i] < 0.0f) return nullptr;
    auto* set = new EmissionSet;
    // The three arrays are copied, so the caller may free its own after the call.
    set->horizontal.assign(horizontal, horizontal + horizontalCount);
    set->vertical.assign(vertical, vertical + verticalCount);
    set->values.assign(values, values + valueCount);
    liveSets().insert(set);
    return set;
}

// Takes any pointer, since a POINTER argument may hold other things than emission sets. The
// address is compared, not followed.
bool emissionSetIsLive(const void* set) { return set != nullptr && liveSets().count(static_cast<const EmissionSet*>(set)) != 0; }

bool emissionSetIsHeld(const void* set) { return emissionSetIsLive(set) && static_cast<const EmissionSet*>(set)->held; }

Status emissionSetDestroy(EmissionSet* set)
{
    if (!emissionSetIsLive(set) || set->held) return kBadArgument;
    liveSets().erase(set);
    delete set;
    return kOk;
}

int liveEmissionSetCount() { return static_cast<int>(liveSets().size()); }

Status emissionSetEnquire(const EmissionSet* set, EmissionSetInfo& info)
{
    if (!emissionSetIsLive(set)) return kBadArgument;
    info.horizontal = set->horizontal;
    info.vertical = set->vertical;
    info.values = set->values;
    return kOk;
}

// Gives a shader's argument a set of its own. The first argument takes the caller's set itself; a
// further one gets a copy, so that freeing one argument does not pull the set from under another.
void* holdEmissionSet(void* pointer)
{
    if (!emissionSetIsLive(pointer)) return nullptr;
    auto* set = static_cast<EmissionSet*>(pointer);
    if (set->held) {
        set = new EmissionSet(*set);
        liveSets().insert(set);
    }
    set->held = true;
    return set;
}

// Copies even a set that no argument holds yet, for a second owner that must not share the first
// one's set.
void* copyHeldEmissionSet(const void* pointer)
{
    if (!emissionSetIsLive(pointer)) return nullptr;
    auto* set = new EmissionSet(*static_cast<const EmissionSet*>(pointer));
    set->held = true;
    liveSets().insert(set);
    return set;
}

// False means the pointer is no emission set and nothing was freed; freeHeldPointer relies on this
// to try the next kind.
bool freeHeldEmissionSet(void* pointer)
{
    if (!emissionSetIsLive(pointer)) return false;
    auto* set = static_cast<EmissionSet*>(pointer);
    liveSets().erase(set);
    delete set;
    return true;
}

// --- What POINTER arguments hold -----------------------------------------------

void* holdPointer(void* pointer)
{
    if (pointer == nullptr) return nullptr;
    // The pointer carries no type, so the kind is found by asking each registry in turn.
    // Primitives come last, and holdPrimitive answers null for what is no usable primitive.
    if (timeDateIsLive(pointer)) return holdTimeDate(pointer);
    if (emissionSetIsLive(pointer)) return holdEmissionSet(pointer);
    return holdPrimitive(pointer);
}

void* copyHeldPointer(const void* pointer)
{
    if (timeDateIsLive(pointer)) return copyHeldTimeDate(pointer);
    if (emissionSetIsLive(pointer)) return copyHeldEmissionSet(pointer);
    return copyHeldPrimitive(pointer);
}

void freeHeldPointer(void* pointer)
{
    // Must tell the kinds apart just as holdPointer does, since each kind is freed by its own
    // function.
    if (timeDateIsLive(pointer)) {
        freeHeldTimeDate(pointer);
        return;
    }
    if (freeHeldEmissionSet(pointer)) return;
    freeHeldPrimitive(pointer);
}

}  // namespace engine
