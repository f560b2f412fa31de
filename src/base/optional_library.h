// Shared libraries the program runs without (movies, PDF pictures, speech,
// the 3D mouse): opened when first used rather than at start, so that the
// dynamic loader does not resolve them for every start, and their absence
// ends in one clear message instead of a program that does not start.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace base {

// One function the library must give, and the slot it is stored in.
struct LibraryFunction {
    const char* name;
    void** slot;
};

class OptionalLibrary {
public:
    // `files` are opened in turn (later ones may need the earlier ones);
    // every function is looked up in them and their dependencies. `feature`
    // opens the message ("Movies are not available").
    OptionalLibrary(const char* feature, std::initializer_list<const char*> files,
                    std::initializer_list<LibraryFunction> functions);
    ~OptionalLibrary();
    OptionalLibrary(const OptionalLibrary&) = delete;
    OptionalLibrary& operator=(const OptionalLibrary&) = delete;

    // Opens the files and fills every slot the first time; true when all of
    // them are there. A failure is logged once and remembered: later calls
    // answer from the first until the library is forgotten.
    bool load();
    // The message of the failed load ("" while it loaded or was not tried).
    const std::string& missingText() const { return m_missing; }
    // Empties the slots: the next use loads afresh.
    void forget();
    const char* feature() const { return m_feature; }
    const std::vector<const char*>& files() const { return m_files; }

private:
    const char* m_feature;
    std::vector<const char*> m_files;
    std::vector<LibraryFunction> m_functions;
    std::vector<void*> m_handles;
    std::string m_missing;
    bool m_tried = false;
    bool m_loaded = false;
};

// Test seam: the loader opens `replacement` wherever a library asks for
// `file` (an empty replacement undoes it), and every library that asks for
// it is forgotten so that its next use loads through the new name.
void redirectLibraryFile(const std::string& file, const std::string& replacement);

} // namespace base
