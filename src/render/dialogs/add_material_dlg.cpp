// The add-to-library dialog's texts and its run.
#include "render/dialogs/add_material_dlg.h"

#include <cstring>

namespace {

qozAddMaterialToLibDlgC::Script gScript = nullptr;

void copyCut(char* to, size_t longest, const char* from)
{
    const size_t n = from != nullptr ? strnlen(from, longest) : 0;
    if (n > 0) std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

qozAddMaterialToLibDlgC::qozAddMaterialToLibDlgC(unsigned id, unsigned, unsigned flags) : m_id(id), m_flags(flags) {}

void qozAddMaterialToLibDlgC::MatCategory(const char* category) { copyCut(m_category, kCategoryLength, category); }

void qozAddMaterialToLibDlgC::MatName(const char* name) { copyCut(m_name, kNameLength, name); }

short qozAddMaterialToLibDlgC::Manage() { return gScript != nullptr && gScript(*this) == 1 ? 1 : 0; }

void qozAddMaterialToLibDlgC::SetScript(Script script) { gScript = script; }
