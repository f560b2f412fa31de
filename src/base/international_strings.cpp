// The table of numbered texts.
#include "base/international_strings.h"

InternationalString* SS = nullptr;

namespace {
char emptyText[1] = "";
}

InternationalString::InternationalString(std::vector<std::string> texts)
{
    m_entries.reserve(texts.size());
    for (auto& text : texts) m_entries.push_back(strEntry{std::move(text)});
}

char* InternationalString::Str(unsigned int id)
{
    if (id < 1 || id > m_entries.size()) {
        ++m_misses;
        emptyText[0] = 0;
        return emptyText;
    }
    strEntry& entry = m_entries[id - 1];
    ++entry.openUses;
    ++entry.totalUses;
    return entry.text.data();
}

void InternationalString::Release(unsigned int id)
{
    if (id >= 1 && id <= m_entries.size()) --m_entries[id - 1].openUses;
}

std::string ISTR_Text(unsigned int id)
{
    if (!SS) return std::string();
    std::string text = SS->Str(id);
    SS->Release(id);
    return text;
}
