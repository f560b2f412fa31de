// The store of named parameters, constants and macros.
#include "base/parameters.h"

#include "base/app_folders.h"
#include "base/expression.h"
#include "base/ini_file.h"
#include "base/string_utils.h"
#include "base/units.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

_ParamMgr EXPEVAL_PMgr;

namespace {
double spareValue = 0;
}

_Param::~_Param() { std::free(macro); }

void _Param::Set(char const* newName, double newValue)
{
    std::memset(name, 0, sizeof name);
    if (newName) STR_NZCopy(name, newName, sizeof name);
    value = newValue;
    length = false;
    SetVal(nullptr);
}

void _Param::SetVal(char const* text)
{
    std::free(macro);
    macro = text ? strdup(text) : nullptr;
}

void _Param::Set(char const* newName, char const* text)
{
    Set(newName, 0.0);
    SetVal(text);
}

void _Param::Clear()
{
    Set(nullptr, 0.0);
    constant = false;
}

_ParamMgr::_ParamMgr()
{
    AddConst("pi", 3.141592653589793);
    // The window layer reports the screen size when it starts.
    AddConst("screenWd", 0);
    AddConst("screenHt", 0);
}

_ParamMgr::~_ParamMgr()
{
    for (_Param& slot : m_slots) slot.Clear();
}

_Param* _ParamMgr::find(char const* name)
{
    if (!name || !*name) return nullptr;
    for (_Param& slot : m_slots)
        // Stored names are cut to 32 characters, so a longer name finds its
        // cut form.
        if (slot.name[0] && STR_ICompare(slot.name, name, sizeof slot.name - 1)) return &slot;
    return nullptr;
}

const _Param* _ParamMgr::Find(char const* name) const { return const_cast<_ParamMgr*>(this)->find(name); }

_Param* _ParamMgr::freeSlot()
{
    for (_Param& slot : m_slots)
        if (!slot.name[0]) return &slot;
    return nullptr;
}

short _ParamMgr::AddParam(char const* name, double value, short update)
{
    if (!name || !*name) return 0;
    if (_Param* slot = find(name)) {
        if (!update || slot->constant) return 0;
        slot->value = value;
        slot->length = false;
        slot->SetVal(nullptr);
        return 1;
    }
    _Param* slot = freeSlot();
    if (!slot) return 0;
    slot->Set(name, value);
    return 1;
}

short _ParamMgr::AddParam(char const* name, char const* text, short update)
{
    if (!name || !*name) return 0;
    if (_Param* slot = find(name)) {
        if (!update) return 0;
        slot->SetVal(text);
        return 1;
    }
    _Param* slot = freeSlot();
    if (!slot) return 0;
    slot->Set(name, text);
    return 1;
}

short _ParamMgr::AddConst(char const* name, double value)
{
    if (!name || !*name || find(name)) return 0;
    _Param* slot = freeSlot();
    if (!slot) return 0;
    slot->Set(name, value);
    slot->constant = true;
    return 1;
}

short _ParamMgr::UpdateParam(char const* name, double value, short add)
{
    if (_Param* slot = find(name)) {
        slot->value = value;
        slot->SetVal(nullptr);
        return 1;
    }
    return add ? AddParam(name, value, 1) : 0;
}

short _ParamMgr::DeleteParam(char const* name)
{
    _Param* slot = find(name);
    if (!slot) return 0;
    slot->Clear();
    return 1;
}

double* _ParamMgr::operator[](char const* name)
{
    if (!find(name)) AddParam(name, 0.0, 0);
    _Param* slot = find(name);
    return slot ? &slot->value : &spareValue;
}

short _ParamMgr::GetParamVal(char const* name, double& value) const
{
    const _Param* slot = Find(name);
    if (!slot) return 0;
    if (slot->macro) {
        // A macro's expression gives its value in the document unit already.
        return EXPEVAL_EvaluateNested(slot->macro, value) ? 1 : 0;
    }
    value = slot->length ? UNIT_ConvertTo(slot->value, UNIT_Document) : slot->value;
    return 1;
}

void _ParamMgr::SetLength(char const* name, bool length)
{
    if (_Param* slot = find(name)) slot->length = length;
}

namespace {

// Sections of the user's macros file.
const char SectMacros[] = "Macros";
const char SectConsts[] = "Consts";
const char SectParams[] = "Params";

// The user's macros file ("UserMacros.ini", settings file 23, kept in the
// user's folder).
std::string userMacrosFile() { return FILE_BuildIniFile(2, 23); }

// The value texts of a section, in file order, skipping empty ones.
template <typename Use>
void forEachValue(const IniFile& file, const char* section, Use use)
{
    std::list<std::string> names;
    file.GetSectionLVals(section, names);
    char text[255];
    for (const std::string& name : names)
        if (file.GetStr(section, name.c_str(), "", text, sizeof text) > 0) use(name.c_str(), text);
}

}  // namespace

void _ParamMgr::ReadUserMacros(char const* file, char const* paramsSection, char const* macrosSection,
                               char const* constsSection)
{
    const std::string path = file && *file ? std::string(file) : userMacrosFile();
    if (path.empty()) return;
    const IniFile ini(path, false);
    const char* macros = macrosSection ? macrosSection : SectMacros;
    const char* consts = constsSection ? constsSection : SectConsts;
    const char* params = paramsSection ? paramsSection : SectParams;
    if (*macros) forEachValue(ini, macros, [this](const char* name, const char* text) { AddParam(name, text, 1); });
    // Stored values are lengths in inches, as "$" definitions keep them.
    if (*consts) {
        forEachValue(ini, consts, [this](const char* name, const char* text) {
            double value = 0;
            if (EXPEVAL_EvaluateNested(text, value) && AddConst(name, value)) SetLength(name, true);
        });
    }
    if (*params) {
        forEachValue(ini, params, [this](const char* name, const char* text) {
            double value = 0;
            if (EXPEVAL_EvaluateNested(text, value) && AddParam(name, value, 1)) SetLength(name, true);
        });
    }
}

void _ParamMgr::WriteUserMacros() const { WriteUserMacros(userMacrosFile().c_str()); }

void _ParamMgr::WriteUserMacros(char const* file) const
{
    const std::string path = file ? file : "";
    if (path.empty()) return;
    IniFile ini(path, true);
    ini.PurgeSection(SectMacros);
    ini.PurgeSection(SectConsts);
    ini.PurgeSection(SectParams);
    for (const _Param& slot : m_slots) {
        if (!slot.name[0] || slot.name[0] == '$') continue;  // program-set values stay out
        if (slot.constant)
            ini.PutDFLOAT(SectConsts, slot.name, slot.value);
        else if (slot.macro)
            ini.PutStr(SectMacros, slot.name, slot.macro);
        else
            ini.PutDFLOAT(SectParams, slot.name, slot.value);
    }
}

short EXPEVAL_AddParam(char const* name, double value)
{
    return name && *name ? EXPEVAL_PMgr.AddParam(name, value, 1) : 0;
}

short EXPEVAL_AddConst(char const* name, double value)
{
    return name && *name ? EXPEVAL_PMgr.AddConst(name, value) : 0;
}

short EXPEVAL_ReadMacros(char const* file, char const* paramsSection, char const* macrosSection,
                         char const* constsSection)
{
    if (!file) return 0;
    EXPEVAL_PMgr.ReadUserMacros(file, paramsSection, macrosSection, constsSection);
    return 1;
}

short EXPEVAL_AddMacro(char const* name, char const* text)
{
    return name && *name ? EXPEVAL_PMgr.AddParam(name, text, 1) : 0;
}
