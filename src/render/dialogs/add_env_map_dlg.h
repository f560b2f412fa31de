// The small modal dialog that names a new entry of the environment-map
// library, and the flow that files the settings dialog's map under that name:
// the entry file "<category> - <name>.kxe" in the user's environment-map
// folder, written whole beside its place and then renamed over it, and the
// entry listed in the library. The name becomes part of a file name, so only
// a name that keeps the file inside the folder enables OK.
#pragma once

#include <cstddef>
#include <string>

#include "ui/dialog.h"

class qozEditControl;
class qozLwEnvMap;

class qozAddEnvMapToLibDlgC : public qozDialog {
  public:
    static constexpr unsigned kDialogId = 100, kNameLabel = 101, kNameField = 102;
    // The longest name (without the terminating zero) and category.
    static constexpr size_t kNameLength = 63;
    static constexpr size_t kCategoryLength = 31;

    // The caller passes (category, 0, 1): 1 makes the dialog modal.
    qozAddEnvMapToLibDlgC(const char* category, unsigned userData, unsigned flags);
    ~qozAddEnvMapToLibDlgC() override;
    qozAddEnvMapToLibDlgC(const qozAddEnvMapToLibDlgC&) = delete;
    qozAddEnvMapToLibDlgC& operator=(const qozAddEnvMapToLibDlgC&) = delete;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    const char* Name() const { return m_name; }
    const char* Category() const { return m_category; }
    // After OK: 1 when the library listed no entry of this category and
    // name (in any letter case), 0 when the user agreed to replace one.
    short IsNew() const { return m_isNew; }
    // After OK: the file the user agreed to replace (the listed entry's, or
    // a file of the same letters), empty for none.
    const std::string& ReplacedFile() const { return m_replaced; }

    // OK may be pressed: the name is given and safe as part of a file name.
    short _DataIsValid() const;

  private:
    void evtDLG_AddEnvMapToLib(qozEvent& event);
    void evtES_EnvMapName(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);

    qozEditControl* m_nameField = nullptr;
    char m_name[kNameLength + 1] = {};
    char m_category[kCategoryLength + 1] = {};
    short m_isNew = 0;
    std::string m_replaced;
};

// The file name of a library entry: category, " - ", name and ".kxe".
std::string ENVMAPLIB_FileName(const std::string& category, const std::string& name);
// Writes the entry file at `path`: its "Info" (category and name, a user
// entry that allows a preview), the default preview scene of the category
// on a sphere, a graduated preview background and the map's section, the
// sections sorted by name. The file takes its name only when written whole:
// false when it could not be written, and an earlier file stays as it was.
bool ENVMAPLIB_WriteEntry(const std::string& path, const std::string& category, const std::string& name,
                          const qozLwEnvMap& map);
// The settings dialog's library button: the name asked (the category is the
// map type's), the entry file written and the entry listed (an entry the
// user agreed to replace goes). `parent` shows what could not be done.
// 1 when the entry was added.
short ENVMAPLIB_AddToLibrary(qozDialog& parent, const qozLwEnvMap& map);
