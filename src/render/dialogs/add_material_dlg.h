// The small modal dialog that asks under which category and name a
// material goes into the user material library. The two texts become the
// name of the material's file (category + name + ".kxm"), so only texts
// that keep it inside the materials folder enable OK, and a file of the
// same letters in another case or another split between the two texts is
// replaced only after the user agreed.
#pragma once

#include <cstddef>
#include <string>

#include "ui/dialog.h"

class qozEditControl;
class qozDropDownControl;
class qozRenderSpecDB;

// Whether a category or name may become part of a library file's name: not
// empty, no "/" or "\", no "..", no leading dot, no control character.
bool ADDMAT_TextIsSafe(const char* text);
// Whether two file names are the same letters, ignoring letter case.
bool ADDMAT_SameLetters(const std::string& a, const std::string& b);
// The file of a kind's folders whose name has the same letters as fileName,
// the user's copy first (installed set when it is another copy): its path,
// empty for none.
std::string ADDMAT_FileOfSameLetters(short folderKind, const std::string& fileName, bool* installed);

// The texts a library dialog shows before an entry is written over another.
struct ADDMAT_ReplaceTexts {
    std::string system, systemTitle; // the entry is the installation's: refused
    std::string replace, replaceTitle; // the entry is the user's: asked
};
// Whether the entry of `category` and `name` may be written into its kind's
// folder: a system entry of that name, or an installed file of the same
// letters, is refused with the system text; the user's own entry or file
// is replaced only when the user says Yes, and `replaced` then names it.
// The entry's file is category + separator + name + extension.
bool ADDMAT_MayReplace(qozDialog& dialog, qozRenderSpecDB* db, short folderKind, const std::string& category,
                       const std::string& name, const char* extension, const ADDMAT_ReplaceTexts& texts,
                       std::string& replaced, const char* separator = "");

class qozAddMaterialToLibDlgC : public qozDialog {
  public:
    static constexpr unsigned kDialogId = 100, kCategoryList = 101, kCategoryLabel = 102,
                              kCategoryField = 103, kNameLabel = 104, kNameField = 105;
    // The longest category and name (without the terminating zero).
    static constexpr size_t kCategoryLength = 31;
    static constexpr size_t kNameLength = 63;

    // The caller passes (1000, 0, 1): 1 makes the dialog modal.
    qozAddMaterialToLibDlgC(unsigned userData, unsigned unused, unsigned flags);
    ~qozAddMaterialToLibDlgC() override;
    qozAddMaterialToLibDlgC(const qozAddMaterialToLibDlgC&) = delete;
    qozAddMaterialToLibDlgC& operator=(const qozAddMaterialToLibDlgC&) = delete;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The texts typed; the setters cut them to their longest (set them
    // before Manage).
    const char* MatCategory() const { return m_category; }
    const char* MatName() const { return m_name; }
    void MatCategory(const char* category);
    void MatName(const char* name);

    // After OK: the library file the user agreed to replace (the entry of
    // these names, or a file of the same letters), empty for none.
    const std::string& ReplacedFile() const { return m_replaced; }

    // OK may be pressed: the list holds a category and both texts are
    // given and safe.
    short _DataIsValid() const;

  private:
    void evtDLG_AddMatToLib(qozEvent& event);
    void evtDD_MatCategory(qozEvent& event);
    void evtES_MatCategory(qozEvent& event);
    void evtES_MatName(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    // Asks about an existing entry or file of these names: whether OK may
    // end the dialog.
    bool mayReplace();

    qozDropDownControl* m_list = nullptr;
    qozEditControl* m_categoryField = nullptr;
    qozEditControl* m_nameField = nullptr;
    char m_category[kCategoryLength + 1] = {};
    char m_name[kNameLength + 1] = {};
    std::string m_replaced;
};
