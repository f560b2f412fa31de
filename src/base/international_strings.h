// The table of numbered user-visible texts of the interface language.
// Callers take a text with SS->Str(id) and give it back with SS->Release(id);
// while SS is null (before start-up loaded the table) they use an empty text.
// Only the lookup is here so far; loading the strings file comes with the
// language support.
#pragma once

#include <string>
#include <vector>

class InternationalString {
public:
    // A table whose entry k (from 0) carries the id k + 1, as in the strings file.
    explicit InternationalString(std::vector<std::string> texts = {});

    // The text of the id; an empty text (never null) for an unknown id.
    char* Str(unsigned int id);
    void Release(unsigned int id);

private:
    struct strEntry {
        std::string text;
        long openUses = 0;
        long totalUses = 0;
    };
    std::vector<strEntry> m_entries;
    unsigned long m_misses = 0;
};

extern InternationalString* SS;

// The text of the id when the table exists, else "": for callers that copy
// the text at once.
std::string ISTR_Text(unsigned int id);
