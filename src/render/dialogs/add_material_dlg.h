// The small modal dialog that asks under which category and name a
// material goes into the user material library.
#pragma once

#include <cstddef>

class qozAddMaterialToLibDlgC {
public:
    // The longest category and name (without the terminating zero).
    static constexpr size_t kCategoryLength = 31;
    static constexpr size_t kNameLength = 63;

    // The caller passes (1000, 0, 1): 1 makes the dialog modal.
    qozAddMaterialToLibDlgC(unsigned id, unsigned unused, unsigned flags);
    virtual ~qozAddMaterialToLibDlgC() = default;
    qozAddMaterialToLibDlgC(const qozAddMaterialToLibDlgC&) = delete;
    qozAddMaterialToLibDlgC& operator=(const qozAddMaterialToLibDlgC&) = delete;

    // The texts typed; the setters cut them to their longest.
    const char* MatCategory() const { return m_category; }
    const char* MatName() const { return m_name; }
    void MatCategory(const char* category);
    void MatName(const char* name);

    unsigned Id() const { return m_id; }
    unsigned Flags() const { return m_flags; }

    // Runs the dialog: 1 after OK with the two texts, 0 after Cancel. The
    // dialog's window is still to come: until then it shows nothing and
    // answers Cancel, unless a script answers in the user's place.
    short Manage();

    // A script that stands for the user (null: none): it may type the
    // texts and answers 1 for OK, 0 for Cancel.
    using Script = short (*)(qozAddMaterialToLibDlgC& dialog);
    static void SetScript(Script script);

private:
    unsigned m_id;
    unsigned m_flags;
    char m_category[kCategoryLength + 1] = {};
    char m_name[kNameLength + 1] = {};
};
