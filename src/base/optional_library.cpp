// The optional libraries: dlopen on first use, a table of function slots
// filled by dlsym, one logged message when something is missing.
#include "base/optional_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>

#include "base/msglog.h"

namespace base {

namespace {

std::map<std::string, std::string>& redirections()
{
    static std::map<std::string, std::string> table;
    return table;
}

std::vector<OptionalLibrary*>& libraries()
{
    static std::vector<OptionalLibrary*> all;
    return all;
}

std::string fileToOpen(const char* file)
{
    const auto found = redirections().find(file);
    return found == redirections().end() ? std::string(file) : found->second;
}

} // namespace

OptionalLibrary::OptionalLibrary(const char* feature, std::initializer_list<const char*> files,
                                 std::initializer_list<LibraryFunction> functions)
    : m_feature(feature), m_files(files), m_functions(functions)
{
    libraries().push_back(this);
}

OptionalLibrary::~OptionalLibrary()
{
    forget();
    auto& all = libraries();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool OptionalLibrary::load()
{
    if (m_tried)
        return m_loaded;
    m_tried = true;
    for (const char* file : m_files) {
        const std::string name = fileToOpen(file);
        // Local binding: the libraries' symbols never stand in for the
        // program's own, nor for another optional library's.
        void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            m_missing = std::string(m_feature) + ": the library " + name +
                        " could not be loaded (" + (why ? why : "not found") + ").";
            break;
        }
        m_handles.push_back(handle);
    }
    for (size_t i = 0; m_missing.empty() && i < m_functions.size(); ++i) {
        void* address = nullptr;
        for (void* handle : m_handles)
            if ((address = ::dlsym(handle, m_functions[i].name)) != nullptr)
                break;
        if (!address)
            m_missing = std::string(m_feature) + ": the function " + m_functions[i].name +
                        " is missing from " + fileToOpen(m_files.front()) + ".";
        *m_functions[i].slot = address;
    }
    if (!m_missing.empty()) {
        MSGLOG_AddErrorMsg(m_missing.c_str(), __FILE__, __LINE__);
        const std::string missing = m_missing;
        forget();
        m_missing = missing;
        m_tried = true;
        return false;
    }
    m_loaded = true;
    return true;
}

void OptionalLibrary::forget()
{
    for (const LibraryFunction& f : m_functions)
        *f.slot = nullptr;
    // The files stay mapped: libraries such as GLib cannot be unloaded
    // safely, and opening them again only counts one more reference.
    m_handles.clear();
    m_missing.clear();
    m_tried = false;
    m_loaded = false;
}

void redirectLibraryFile(const std::string& file, const std::string& replacement)
{
    if (replacement.empty())
        redirections().erase(file);
    else
        redirections()[file] = replacement;
    for (OptionalLibrary* library : libraries())
        if (std::find_if(library->files().begin(), library->files().end(),
                         [&](const char* f) { return file == f; }) != library->files().end())
            library->forget();
}

} // namespace base
