// Shaders (made from registry prototypes, copied deep, counted references),
// their arguments, shader lists and materials.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "render_engine/render_engine_internal.h"

namespace engine {
namespace {

// Builds shaders from prototypes as trees: an argument may own a nested shader, whose parent field
// points back up, and reference counts decide when each shader is freed. New shaders, lists and
// materials are entered in live sets, and public calls look a handle up there before following it,
// so null or a destroyed handle is refused by address alone. Lists and materials do not copy
// shaders; they take a reference on entry and release it when destroyed or replaced. The sets and
// counts have no locks, so calls that touch them must not overlap.
std::unordered_set<const Shader*>& liveShaders()
{
    static std::unordered_set<const Shader*> live;
    return live;
}

std::unordered_set<const Material*>& liveMaterials()
{
    static std::unordered_set<const Material*> live;
    return live;
}

std::unordered_set<const ShaderList*>& liveLists()
{
    static std::unordered_set<const ShaderList*> live;
    return live;
}

void freeShader(Shader* shader);

// The index of an argument in its prototype, or -1.
int argIndex(const Shader* shader, const char* name)
{
    if (shader == nullptr || name == nullptr || shader->prototype == nullptr) return -1;
    // The names run parallel to the prototype's args and to the shader's own args, so one index
    // serves all three.
    const auto& names = shader->prototype->argNames;
    // The first characters differ for most names: compare them before the rest.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i][0] == name[0] && std::strcmp(names[i], name) == 0) return static_cast<int>(i);
    return -1;
}

// The result points into the shader's args, which are sized once when the shader is built, so it
// stays good as long as the shader does.
ArgValue* findArg(Shader* shader, const char* name)
{
    const int i = argIndex(shader, name);
    return i < 0 ? nullptr : &shader->args[static_cast<size_t>(i)];
}

// The argument keeps its own copy of the text, and value.text points into that copy. Whenever a
// whole Value is copied from elsewhere, this must run afterwards, or the pointer would still lead
// to the other owner's string. Null text is stored as an empty string.
void setText(ArgValue& arg, const char* text)
{
    arg.text = text != nullptr ? text : "";
    arg.value.type = kString;
    arg.value.text = arg.text.c_str();
}

// Hands the nested shader to its parent's argument (the caller's reference
// passes to the parent) and lets go of the one held before.
void holdNested(Shader* parent, ArgValue& arg, Shader* nested)
{
    // Whatever shader is found here gets released, so the argument must hold either null or a
    // shader it really has a reference to.
    Shader* old = arg.value.shader;
    arg.value.type = kShader;
    arg.value.shader = nested;
    if (nested != nullptr) nested->parent = parent;
    if (old != nullptr && old != nested) {
        // The old shader may live on through other references, so its parent link is cleared
        // before the release; it would otherwise point to a shader that can be freed first.
        old->parent = nullptr;
        releaseShader(old);
    }
}

// Nested defaults go at most this deep, so that a registry whose prototypes
// name each other cannot recurse for ever.
constexpr int kMaxNesting = 8;

Shader* make(const Prototype* proto, int depth = 0)
{
    Shader* shader = new Shader;
    shader->prototype = proto;
    shader->args.resize(proto->args.size());
    liveShaders().insert(shader);
    for (size_t i = 0; i < proto->args.size(); ++i) {
        const ArgDef& def = *proto->args[i];
        ArgValue& arg = shader->args[i];
        arg.value = def.initial;
        // The copied initial value does not own its text, so the shader gets a string of its own.
        if (def.type == kString) setText(arg, def.initialText.c_str());
        if (def.type == kShader && !def.nestedPrototype.empty()) {
            const Prototype* nested = findPrototype(def.nestedClass, def.nestedPrototype);
            // The outermost shader is made at depth 0 and nesting goes on while depth is below 8,
            // so the deepest nested shader is at depth 8. Beyond that, or when the prototype is
            // not found, the argument stays empty.
            holdNested(shader, arg, nested != nullptr && depth < kMaxNesting ? make(nested, depth + 1) : nullptr);
        }
    }
    return shader;
}

// Nested shaders are copied recursively and not shared, because a shader has room for one parent
// only. The copy itself starts without the source's parent.
Shader* copyOf(const Shader* source)
{
    Shader* copy = new Shader;
    copy->prototype = source->prototype;
    copy->args.resize(source->args.size());
    liveShaders().insert(copy);
    for (size_t i = 0; i < source->args.size(); ++i) {
        const ArgValue& from = source->args[i];
        ArgValue& to = copy->args[i];
        to.value = from.value;
        if (from.value.type == kString) setText(to, from.text.c_str());
        if (from.value.type == kShader) {
            // The plain copy above left the source's nested shader here. Without this reset,
            // holdNested would take it for the old value, cut its parent link and release a
            // reference that belongs to the source.
            to.value.shader = nullptr;
            holdNested(copy, to, from.value.shader != nullptr ? copyOf(from.value.shader) : nullptr);
        }
        // Owned pointers are duplicated so that each shader frees its own; a pointer that is not
        // owned is shared as it stands.
        if (from.ownsPointer) {
            to.value.pointer = copyHeldPointer(from.value.pointer);
            to.ownsPointer = to.value.pointer != nullptr;
        }
    }
    return copy;
}

void freeShader(Shader* shader)
{
    for (ArgValue& arg : shader->args)
        if (arg.value.type == kShader && arg.value.shader != nullptr) {
            Shader* nested = arg.value.shader;
            // The argument is emptied and the link to the parent cut before the release, since a
            // nested shader with further references outlives this one.
            arg.value.shader = nullptr;
            nested->parent = nullptr;
            releaseShader(nested);
        } else if (arg.ownsPointer) {
            freeHeldPointer(arg.value.pointer);
            arg.ownsPointer = false;
        }
    // This gets the pointer while the object still exists, so it must come before the erase and
    // the delete.
    forgetShader(shader);
    liveShaders().erase(shader);
    delete shader;
}

// Whether `candidate` is `shader` or holds it, however deep.
bool holds(const Shader* candidate, const Shader* shader)
{
    // The walk goes up from the shader through its parents. With B nested in A, holds(A, B) visits
    // B, then A, and returns true, so A cannot be placed inside B.
    for (const Shader* s = shader; s != nullptr; s = s->parent)
        if (s == candidate) return true;
    return false;
}

}  // namespace

// Null is ignored, but any other pointer is followed without a look in the live set, so pass only
// a shader on which a reference is held.
void releaseShader(Shader* shader)
{
    if (shader != nullptr && --shader->refs <= 0) freeShader(shader);
}

bool shaderIsLive(const Shader* shader) { return shader != nullptr && liveShaders().count(shader) != 0; }

int liveShaderCount() { return static_cast<int>(liveShaders().size()); }

Shader* shaderCreate(uint32_t cls, const char* prototype)
{
    const Prototype* proto = prototypeFindFromName(cls, prototype);
    return proto != nullptr ? make(proto) : nullptr;
}

Shader* shaderCopy(const Shader* shader) { return shaderIsLive(shader) ? copyOf(shader) : nullptr; }

// Gives back one reference, so the shader stays live while a list, a material or a parent still
// holds it. A nested shader with a count of 2 can be destroyed once here; at 1 the call fails.
Status shaderDestroy(Shader* shader)
{
    if (!shaderIsLive(shader)) return kBadArgument;
    // The parent's argument holds one reference, which only the parent lets go.
    if (shader->parent != nullptr && shader->refs <= 1) return kFailed;
    releaseShader(shader);
    return kOk;
}

Status shaderReference(Shader* shader)
{
    if (!shaderIsLive(shader)) return kBadArgument;
    ++shader->refs;
    return kOk;
}

Status shaderGetArg(const Shader* shader, const char* name, Value& value)
{
    if (!shaderIsLive(shader)) return kBadArgument;
    const ArgValue* arg = findArg(const_cast<Shader*>(shader), name);
    if (arg == nullptr) return kUnknownId;
    // This is a shallow copy: text, nested shaders and pointers still belong to the shader, and no
    // reference is added. They last until the argument is set again or the shader is freed.
    value = arg->value;
    return kOk;
}

// All checks come before the first change, so a refused value leaves the argument as it was.
Status shaderSetArg(Shader* shader, const char* name, const Value& value)
{
    if (!shaderIsLive(shader)) return kBadArgument;
    const int index = argIndex(shader, name);
    if (index < 0) return kUnknownId;
    ArgValue* arg = &shader->args[static_cast<size_t>(index)];
    const ArgDef* def = shader->prototype->args[static_cast<size_t>(index)].get();
    if (value.type != def->type) return kBadType;
    switch (value.type) {
    case kString: setText(*arg, value.text); return kOk;
    case kShader: {
        Shader* nested = value.shader;
        // This must come before the parent test, which would refuse a shader that this argument
        // already holds.
        if (nested != nullptr && nested == arg->value.shader) return kOk;  // held already
        if (nested != nullptr) {
            // A shader can sit in one parent at a time, and it must not be the target itself or
            // one of the target's ancestors, since a loop of references would never be freed.
            if (!shaderIsLive(nested) || nested->parent != nullptr || holds(nested, shader)) return kBadArgument;
            // A nestedClass of 0 accepts shaders of every class.
            if (def->nestedClass != 0 && nested->prototype->cls != def->nestedClass) return kBadType;
        }
        // The caller's reference passes to the argument here, and null empties it.
        holdNested(shader, *arg, nested);
        return kOk;
    }
    case kPointer: {
        // A date, emission set or primitive handed to the shader is the
        // shader's from now on.
        void* old = arg->ownsPointer ? arg->value.pointer : nullptr;
        // Going on with the pointer already owned would free it a few lines below, while the
        // caller still uses it.
        if (value.pointer != nullptr && value.pointer == old) return kOk;
        void* held = holdPointer(value.pointer);
        if (old != nullptr) freeHeldPointer(old);
        arg->value = value;
        // The held pointer can differ from the one passed in, as holding may make a copy, so it
        // replaces the stored one. When nothing is held, the raw pointer is kept and never freed
        // by the shader.
        arg->ownsPointer = held != nullptr;
        if (held != nullptr) arg->value.pointer = held;
        return kOk;
    }
    default: arg->value = value; return kOk;
    }
}

Status shaderParameterEnquire(const Shader* shader, const char* name, uint32_t code, Value& value)
{
    if (!shaderIsLive(shader)) return kBadArgument;
    const int index = argIndex(shader, name);
    if (index < 0) return kUnknownId;
    const ArgDef* def = shader->prototype->args[static_cast<size_t>(index)].get();
    // This code needs only the argument's type, so it is answered before the constraint is
    // required; the other codes fail for arguments without a constraint of kind 1.
    if (code == 0x9B0000) {
        value = Value::ofEnum(def->type);
        return kOk;
    }
    const Constraint* c = def->constraint.get();
    if (c == nullptr || c->kind != 1) return kFailed;
    switch (code) {
    case 0x9B0001: value = Value::ofEnum(c->count > 1 ? 2 : 1); return kOk;
    case 0x9B0002: value = Value::ofEnum(c->valueType); return kOk;
    case 0x9B0003: value = Value::ofUInt32(c->count); return kOk;
    case 0x9B0004:
        // The pointer leads into the prototype's own constraint data, shared by all its shaders,
        // so the caller must neither write to it nor free it.
        value = Value::ofPointer(const_cast<int32_t*>(c->applies.data()));
        value.type = kPBoolean;
        return kOk;
    case 0x9B0005: value = Value::ofPointer(const_cast<void*>(c->values())); return kOk;
    default: return kUnknownId;
    }
}

// The outputs are written only on success, and the name pointers belong to the prototype, not to
// the caller.
Status shaderEnquire(const Shader* shader, uint32_t& cls, const char*& prototype, uint32_t& argCount,
                     const char* const*& argNames)
{
    if (!shaderIsLive(shader)) return kBadArgument;
    cls = shader->prototype->cls;
    prototype = shader->prototype->name.c_str();
    argCount = static_cast<uint32_t>(shader->prototype->argNames.size());
    argNames = shader->prototype->argNames.data();
    return kOk;
}

ShaderList* shaderListCreate()
{
    ShaderList* list = new ShaderList;
    liveLists().insert(list);
    return list;
}

Status shaderListAppend(ShaderList* list, Shader* shader)
{
    if (liveLists().count(list) == 0 || !shaderIsLive(shader)) return kBadArgument;
    // Each entry takes its own reference, so a shader appended twice is counted twice and released
    // twice by shaderListDestroy.
    ++shader->refs;
    list->shaders.push_back(shader);
    return kOk;
}

uint32_t shaderListCount(const ShaderList* list)
{
    return liveLists().count(list) != 0 ? static_cast<uint32_t>(list->shaders.size()) : 0;
}

// The shader is lent without a new reference; a caller that keeps it beyond the list's life must
// call shaderReference.
Shader* shaderListGet(const ShaderList* list, uint32_t index)
{
    if (liveLists().count(list) == 0 || index >= list->shaders.size()) return nullptr;
    return list->shaders[index];
}

Status shaderListDestroy(ShaderList* list)
{
    if (liveLists().count(list) == 0) return kBadArgument;
    for (Shader* s : list->shaders) releaseShader(s);
    forgetShaderList(list);
    liveLists().erase(list);
    delete list;
    return kOk;
}

// Null is never put in the set, so it needs no test of its own.
bool shaderListIsLive(const ShaderList* list) { return liveLists().count(list) != 0; }

bool materialIsLive(const Material* material) { return liveMaterials().count(material) != 0; }

void releaseMaterialShaders(MaterialShaders* shaders)
{
    // The shared block has its own count, apart from those of its shaders; only the last holder
    // releases the shaders and deletes it.
    if (shaders == nullptr || --shaders->refs > 0) return;
    for (Shader* s : shaders->shaders) releaseShader(s);
    delete shaders;
}

Material* materialCreate()
{
    Material* material = new Material;
    liveMaterials().insert(material);
    return material;
}

Status materialDestroy(Material* material)
{
    if (liveMaterials().count(material) == 0) return kBadArgument;
    for (Shader* s : material->slots) releaseShader(s);
    releaseMaterialShaders(material->shared);
    liveMaterials().erase(material);
    delete material;
    return kOk;
}

Status materialSetShader(Material* material, Shader* shader)
{
    if (liveMaterials().count(material) == 0 || !shaderIsLive(shader)) return kBadArgument;
    const uint32_t cls = shader->prototype->cls;
    // The new reference is taken before anything is released. Setting the shader a slot already
    // holds takes a count of 1 to 2 and back to 1, where the other order would free it.
    ++shader->refs;
    releaseMaterialShaders(material->shared);
    // Cleared so that materialDestroy does not release the shared block a second time.
    material->shared = nullptr;
    // A material has at most one shader for each class: a match is replaced in place, and a new
    // class gets a new slot.
    for (Shader*& slot : material->slots)
        if (slot->prototype->cls == cls) {
            Shader* old = slot;
            slot = shader;
            releaseShader(old);
            return kOk;
        }
    material->slots.push_back(shader);
    return kOk;
}

// The shader is lent without a new reference, and may go away when its class is set again or the
// material is destroyed.
Shader* materialGetShader(const Material* material, uint32_t cls)
{
    if (liveMaterials().count(material) == 0) return nullptr;
    for (Shader* s : material->slots)
        if (s->prototype->cls == cls) return s;
    return nullptr;
}

}  // namespace engine
