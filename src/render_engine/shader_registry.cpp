// The shader registry: the prototypes of every shader class with their
// arguments (type, default, constraint), read from a data file of ours the
// first time a shader or prototype is asked for.
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <sstream>
#include <strings.h>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "render_engine/render_engine_internal.h"

namespace engine {
namespace {

struct ClassRow {
    uint32_t cls;
    const char* name;
};

// Decides which classes a registry section can name. classOfName and nameOfClass both read it, so
// a new class needs its row here.
constexpr ClassRow kClasses[] = {
    {kColourClass, "Color"},           {kReflectanceClass, "Reflectance"},
    {kTransparencyClass, "Transparency"}, {kDisplacementClass, "Displacement"},
    {kTextureSpaceClass, "TextureSpace"}, {kForegroundClass, "Foreground"},
    {kBackgroundClass, "Background"},  {kLightClass, "Light"},
    {kToneClass, "Tone"},              {kPostProcessClass, "PostProcess"},
    {kInterfaceClass, "RenderStyle"},
};

struct TypeRow {
    uint32_t type;
    const char* name;
};

// The argument types a registry entry may have.
constexpr TypeRow kTypes[] = {
    {kInt32, "INT32"},   {kUInt32, "UINT32"},   {kSFloat, "SFLOAT"}, {kDFloat, "DFLOAT"},
    {kEnum, "ENUM"},     {kBoolean, "BOOLEAN"}, {kColor, "COLOR"},   {kVector, "VECTOR"},
    {kPoint, "POINT"},   {kString, "STRING"},   {kPointer, "POINTER"}, {kInt16, "INT16"},
    {kUInt16, "UINT16"}, {kBitField, "BITFIELD"}, {kBounds, "BOUNDS"}, {kShader, "SHADER"},
};

// The prototypes are held by pointer, so an address given out stays good as the vectors grow or
// move. An empty path stands for the default file.
struct Registry {
    bool loaded = false;
    std::string path;
    std::vector<std::unique_ptr<Prototype>> prototypes;
    // Prototypes of a registry read before: shaders made from them may live on.
    std::vector<std::unique_ptr<Prototype>> retired;
    // By class, the names of the prototypes not hidden. The pointers lead into the prototypes' own
    // names, so an entry has to go when a prototype of its class is hidden, shown or replaced.
    std::map<uint32_t, std::vector<const char*>> visible;  // built on demand
};

Registry& registry()
{
    static Registry r;
    return r;
}

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone becomes empty.
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Pieces are trimmed and empty ones between separators kept: "a,,b" gives three. Empty text gives
// no pieces at all.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator)) parts.push_back(trim(piece));
    // getline does not yield the empty piece after a closing separator, so it is added: "INT32 |"
    // gives "INT32" and "".
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// Numbers in the C locale; false unless the whole text is numbers.
bool numbers(const std::string& text, std::vector<double>& out)
{
    // Empty text succeeds with no numbers, and the caller decides what that means: parseDefault
    // takes zeros, a value list is refused.
    out.clear();
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        // Refuses a word with anything left after its number, such as "12x".
        if (end == word.c_str() || *end != '\0') return false;
        out.push_back(v);
    }
    return true;
}

// The types whose range bounds parseConstraint keeps as integers.
bool isWhole(uint32_t type)
{
    return type == kInt32 || type == kUInt32 || type == kEnum || type == kBoolean || type == kBitField ||
           type == kInt16 || type == kUInt16;
}

// Fills the argument's default from the second field of its entry. On false, `reason` tells why,
// and the caller drops the half-filled definition.
bool parseDefault(ArgDef& def, const std::string& text, std::string& reason)
{
    Value& v = def.initial;
    v.type = def.type;
    std::vector<double> n;
    if (def.type == kString) {
        // The text is kept in the definition itself; the value's own text pointer is not set here.
        def.initialText = text;
        return true;
    }
    if (def.type == kPointer) {
        // A pointer has no default but null, so whatever the field says is ignored.
        v.pointer = nullptr;
        return true;
    }
    if (def.type == kShader) {
        // "Class" or "Class.prototype": the class it takes and the shader made with it.
        const size_t dot = text.find('.');
        const std::string cls = dot == std::string::npos ? text : text.substr(0, dot);
        // "Color.plain" gives the colour class and the prototype "plain"; "Color" gives the class
        // alone; an empty field gives 0, any class. The prototype's name is not looked up here.
        def.nestedClass = cls.empty() ? 0 : classOfName(cls);
        if (!cls.empty() && def.nestedClass == 0) {
            reason = "unknown class " + cls;
            return false;
        }
        if (dot != std::string::npos) def.nestedPrototype = text.substr(dot + 1);
        v.shader = nullptr;
        return true;
    }
    if (!numbers(text, n)) {
        reason = "bad default " + text;
        return false;
    }
    // The numbers a type takes: a colour, vector or point three, bounds six, the others one.
    size_t want = 1;
    if (def.type == kColor || def.type == kVector || def.type == kPoint) want = 3;
    if (def.type == kBounds) want = 6;
    // An argument without a default starts at zero in each component. A wrong number of them is
    // refused, so a COLOR given as "0.5" fails instead of being spread over the three.
    if (n.empty()) n.assign(want, 0.0);
    if (n.size() != want) {
        reason = "default needs " + std::to_string(want) + " numbers";
        return false;
    }
    switch (def.type) {
    case kInt32:
    // The casts to whole types cut the fraction off: "2.7" for an INT32 becomes 2.
    case kBoolean: v.i32 = static_cast<int32_t>(n[0]); break;
    case kUInt32:
    case kEnum:
    case kBitField: v.u32 = static_cast<uint32_t>(n[0]); break;
    case kInt16: v.i16 = static_cast<int16_t>(n[0]); break;
    case kUInt16: v.u16 = static_cast<uint16_t>(n[0]); break;
    case kSFloat: v.sf = static_cast<float>(n[0]); break;
    case kDFloat: v.df = n[0]; break;
    case kColor:
        for (int i = 0; i < 3; ++i) v.colour[i] = static_cast<float>(n[i]);
        break;
    case kVector:
    case kPoint:
        for (int i = 0; i < 3; ++i) v.vec[i] = n[i];
        break;
    case kBounds:
        for (int i = 0; i < 6; ++i) v.bounds[i] = static_cast<float>(n[i]);
        break;
    default: break;
    }
    return true;
}

// "range L U [L U ...]" with "~" before a bound that does not apply;
// "list v ..." (enumeration values), "values v ..." (unsigned values),
// "texts a, b, ..." (allowed texts).
bool parseConstraint(ArgDef& def, const std::string& text, std::string& reason)
{
    // Without a constraint the pointer stays null, which parameterEnquire answers with kFailed.
    if (text.empty()) return true;
    auto c = std::make_unique<Constraint>();
    c->name = def.name;
    const size_t space = text.find(' ');
    const std::string kind = text.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : trim(text.substr(space + 1));
    if (kind == "range") {
        std::istringstream in(rest);
        in.imbue(std::locale::classic());
        std::string word;
        std::vector<double> bounds;
        while (in >> word) {
            // "range ~0 1" stores the bounds 0 and 1 with applies 0 and 1. An open bound still
            // needs its number, so that bounds and flags keep the same positions.
            const bool open = word[0] == '~';
            const std::string number = open ? word.substr(1) : word;
            char* end = nullptr;
            const double v = std::strtod(number.c_str(), &end);
            // The test for empty text catches a lone "~".
            if (number.empty() || *end != '\0') {
                reason = "bad bound " + word;
                return false;
            }
            bounds.push_back(v);
            c->applies.push_back(open ? 0 : 1);
        }
        // Bounds come as lower and upper, so six of them make a count of 3, one range for each
        // component.
        if (bounds.empty() || bounds.size() % 2 != 0) {
            reason = "a range needs pairs of bounds";
            return false;
        }
        c->kind = 1;
        c->count = static_cast<uint32_t>(bounds.size() / 2);
        const bool single = def.type == kSFloat || def.type == kColor;
        // Just one of ints, floats and doubles is filled, which Constraint::values relies on to
        // find the right array. Whole bounds are stored as int32_t whatever valueType names.
        if (isWhole(def.type)) {
            c->valueType = def.type == kEnum || def.type == kBitField ? kUInt32 : def.type;
            for (double b : bounds) c->ints.push_back(static_cast<int32_t>(b));
        } else if (single) {
            c->valueType = kSFloat;
            for (double b : bounds) c->floats.push_back(static_cast<float>(b));
        } else {
            c->valueType = kDFloat;
            c->doubles = bounds;
        }
    } else if (kind == "list" || kind == "values") {
        std::vector<double> n;
        // A list with no values is refused, unlike an empty default.
        if (!numbers(rest, n) || n.empty()) {
            reason = "bad value list " + rest;
            return false;
        }
        c->kind = kind == "list" ? 2 : 5;
        c->valueType = kind == "list" ? kEnum : kUInt32;
        c->count = static_cast<uint32_t>(n.size());
        for (double v : n) c->ints.push_back(static_cast<int32_t>(v));
    } else if (kind == "texts") {
        c->kind = 3;
        c->valueType = kString;
        c->texts = split(rest, ',');
        // The pointers are taken once the list is complete, since strings that moved as the vector
        // grew would leave them dangling. The constraint lives on the heap, so handing it to the
        // definition below does not disturb them.
        for (const std::string& t : c->texts) c->textPointers.push_back(t.c_str());
        c->count = static_cast<uint32_t>(c->texts.size());
    } else {
        reason = "unknown constraint " + kind;
        return false;
    }
    // Reached only when the whole text was understood; a refused constraint is freed on return.
    def.constraint = std::move(c);
    return true;
}

// Reads one entry such as "SFLOAT | 0.5 | range 0 1" and adds it to the prototype. The second and
// third fields may be missing. As "|" parts the fields, no default or allowed text can contain it.
bool parseArg(Prototype& proto, const std::string& name, const std::string& text, std::string& reason)
{
    const std::vector<std::string> fields = split(text, '|');
    if (fields.empty() || fields.size() > 3) {
        reason = "argument " + name + ": type | default | constraint";
        return false;
    }
    auto def = std::make_unique<ArgDef>();
    def->name = name;
    // Type names must match in case, unlike class and prototype names. No match leaves kNoType,
    // which is refused below.
    for (const TypeRow& row : kTypes)
        if (fields[0] == row.name) def->type = row.type;
    if (def->type == kNoType) {
        reason = "argument " + name + ": unknown type " + fields[0];
        return false;
    }
    std::string why;
    // A missing field is read as an empty one. The constraint is not parsed after a bad default,
    // so `why` holds the first problem.
    if (!parseDefault(*def, fields.size() > 1 ? fields[1] : std::string(), why) ||
        !parseConstraint(*def, fields.size() > 2 ? fields[2] : std::string(), why)) {
        reason = "argument " + name + ": " + why;
        return false;
    }
    // Arguments keep the order in which they are parsed, and a shader's values follow that order.
    proto.args.push_back(std::move(def));
    return true;
}

std::string defaultPath() { return FILE_BuildAppFile(10, "ShaderRegistry.ini"); }

// Reads the whole file into a list of its own and hands it over only at the end, so that an error
// anywhere leaves the registry's prototypes as they were.
bool readRegistry(Registry& r, std::string& reason)
{
    const std::string path = r.path.empty() ? defaultPath() : r.path;
    IniFile ini(path, false);
    int line = 0;
    std::string parseReason;
    bool refused = false;
    std::list<std::string> sections;
    ini.GetSections(sections);
    if (!ini.ReadCleanly(&line, &parseReason, &refused) || sections.empty()) {
        reason = path + (sections.empty() ? ": no prototypes" : ": line " + std::to_string(line) + " " + parseReason);
        return false;
    }
    std::vector<std::unique_ptr<Prototype>> read;
    for (const std::string& section : sections) {
        const size_t dot = section.find('.');
        auto proto = std::make_unique<Prototype>();
        // The first dot parts class and name, so a prototype's name may hold further dots. No dot
        // gives class 0, which the next test refuses before it uses the position; "Color." fails
        // there too, for want of a name.
        proto->cls = dot == std::string::npos ? 0 : classOfName(section.substr(0, dot));
        if (proto->cls == 0 || dot + 1 >= section.size()) {
            reason = path + ": section " + section + " is not Class.prototype";
            return false;
        }
        proto->name = section.substr(dot + 1);
        if (findPrototype(proto->cls, proto->name) != nullptr) {
            reason = path + ": " + section + " twice";
            return false;
        }
        std::list<std::string> keys;
        ini.GetSectionLVals(section.c_str(), keys);
        for (const std::string& key : keys) {
            char value[512];
            ini.GetStr(section.c_str(), key.c_str(), "", value, sizeof value);
            std::string why;
            if (!parseArg(*proto, key, value, why)) {
                reason = path + ": " + section + ": " + why;
                return false;
            }
        }
        // These point into the definitions' own names. The definitions are held by pointer, so the
        // names stay in place when the prototype moves into the list.
        for (const auto& def : proto->args) proto->argNames.push_back(def->name.c_str());
        read.push_back(std::move(proto));
    }
    r.prototypes = std::move(read);
    return true;
}

}  // namespace

// Ignores case. The answer 0 means an unknown name, so callers must test for it before using the
// class.
uint32_t classOfName(const std::string& name)
{
    for (const ClassRow& row : kClasses)
        if (strcasecmp(row.name, name.c_str()) == 0) return row.cls;
    return 0;
}

// Null for a class not in the table, which shaderGetPrototypes uses to refuse an unknown class.
const char* nameOfClass(uint32_t cls)
{
    for (const ClassRow& row : kClasses)
        if (row.cls == cls) return row.name;
    return nullptr;
}

// Gives the first array that holds anything, or null when none does. The caller tells the
// elements' type from valueType; texts come as an array of const char*.
const void* Constraint::values() const
{
    if (!floats.empty()) return floats.data();
    if (!doubles.empty()) return doubles.data();
    if (!ints.empty()) return ints.data();
    if (!textPointers.empty()) return textPointers.data();
    return nullptr;
}

// Only marks the registry as unread: the new file is read at the next call that needs it, and an
// error in it shows up there.
void setRegistryPath(const std::string& path)
{
    Registry& r = registry();
    r.path = path;
    r.loaded = false;
    // Moved aside, not freed, because shaders hold plain pointers to their prototypes. They can no
    // longer be found by name.
    for (auto& p : r.prototypes) r.retired.push_back(std::move(p));
    r.prototypes.clear();
    // Ends the name arrays that shaderGetPrototypes gave out before.
    r.visible.clear();
}

// Reads the file once. After a failure `loaded` stays false, so the next call tries again and logs
// the error again.
bool loadRegistry(std::string* reason)
{
    Registry& r = registry();
    if (r.loaded) return true;
    std::string why;
    if (!readRegistry(r, why)) {
        MSGLOG_AddErrorMsg(("shader registry: " + why).c_str(), __FILE__, __LINE__);
        if (reason != nullptr) *reason = why;
        return false;
    }
    r.loaded = true;
    return true;
}

bool registryLoaded() { return registry().loaded; }

// Looks through the prototypes now in the registry and does not load them; prototypeFindFromName
// does that first. The case of the name does not matter, and hidden prototypes are found as well.
const Prototype* findPrototype(uint32_t cls, const std::string& name)
{
    for (const auto& p : registry().prototypes)
        if (p->cls == cls && strcasecmp(p->name.c_str(), name.c_str()) == 0) return p.get();
    return nullptr;
}

const Prototype* prototypeFindFromName(uint32_t cls, const char* name)
{
    if (name == nullptr || !loadRegistry()) return nullptr;
    return findPrototype(cls, name);
}

// Compares the exact case, unlike the search for prototypes.
const ArgDef* argFindFromName(const Prototype* prototype, const char* name)
{
    if (prototype == nullptr || name == nullptr) return nullptr;
    for (const auto& def : prototype->args)
        if (def->name == name) return def.get();
    return nullptr;
}

// kUnknownId means a code this call does not know, kFailed one that does not apply to this
// argument. The value is written only on kOk.
Status parameterEnquire(const ArgDef* def, uint32_t code, Value& value)
{
    if (def == nullptr) return kBadArgument;
    switch (code) {
    case 1: value = Value::ofEnum(def->type); return kOk;
    case 2:
        // The class a shader argument takes (0: any), held or empty.
        if (def->type != kShader) return kFailed;
        value = Value::ofUInt32(def->nestedClass);
        return kOk;
    case 3:
    case 4:
        if (def->constraint == nullptr) return kFailed;
        // The constraint still belongs to the definition, so the caller must not free it.
        value = Value::ofPointer(def->constraint.get());
        return kOk;
    default: return kUnknownId;
    }
}

// The texts and arrays answered are the constraint's own, not copies. The const_casts are there
// only because a Value carries a plain pointer; callers should read through it and not write.
Status constraintEnquire(const Constraint* c, uint32_t code, Value& value)
{
    if (c == nullptr) return kBadArgument;
    switch (code) {
    case 0: value = Value::ofText(c->name.c_str()); return kOk;
    case 1: value = Value::ofEnum(c->kind); return kOk;
    case 6: value = Value::ofUInt32(c->count); return kOk;
    case 7: value = Value::ofPointer(const_cast<void*>(c->values())); return kOk;
    case 8: value = Value::ofEnum(c->valueType); return kOk;
    case 9:
        // Only a range has these flags, two for each of its `count` ranges.
        if (c->kind != 1) return kFailed;
        value = Value::ofPointer(const_cast<int32_t*>(c->applies.data()));
        return kOk;
    default: return kUnknownId;
    }
}

// The array given out belongs to the registry. It lasts until a prototype of the class is hidden
// or shown or the registry's path is set; asking for another class does not disturb it, since a
// map keeps its entries in place. With a count of 0, `names` must not be read.
Status shaderGetPrototypes(uint32_t cls, uint32_t& count, const char* const*& names)
{
    if (!loadRegistry()) return kFailed;
    if (nameOfClass(cls) == nullptr) return kUnknownId;
    Registry& r = registry();
    auto found = r.visible.find(cls);
    if (found == r.visible.end()) {
        std::vector<const char*> list;
        for (const auto& p : r.prototypes)
            if (p->cls == cls && !p->hidden) list.push_back(p->name.c_str());
        found = r.visible.emplace(cls, std::move(list)).first;
    }
    count = static_cast<uint32_t>(found->second.size());
    names = found->second.data();
    return kOk;
}

// Hiding only takes a prototype off the lists of shaderGetPrototypes. The flag lives in the
// prototype, so a registry read anew starts with all of them shown.
static Status setHidden(uint32_t cls, const char* name, bool hidden)
{
    if (name == nullptr || !loadRegistry()) return kFailed;
    Prototype* p = const_cast<Prototype*>(findPrototype(cls, name));
    if (p == nullptr) return kUnknownId;
    p->hidden = hidden;
    // Drops the class's cached list, which is built again when next asked for. Without this the
    // old names would go on being listed.
    registry().visible.erase(cls);
    return kOk;
}

Status prototypeHide(uint32_t cls, const char* name) { return setHidden(cls, name, true); }
Status prototypeUnhide(uint32_t cls, const char* name) { return setHidden(cls, name, false); }

}  // namespace engine
