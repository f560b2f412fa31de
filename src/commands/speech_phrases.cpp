// Spoken phrases matched to the commands of the shortcut store: a phrase
// table "speech.txt" may map phrases to other texts; the words of the text
// are counted in each command's display name and the best command runs.
#include "commands/keyboard.h"

#include "base/app_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr short kPhraseLines = 100;
constexpr size_t kPhraseLen = 80;
constexpr size_t kMaxWords = 20;

char (*speechPhrases)[kPhraseLen] = nullptr;
char (*speechLookUp)[kPhraseLen] = nullptr;
short speechQty = 0;

void copyField(char* out, const std::string& field)
{
    std::strncpy(out, field.c_str(), kPhraseLen - 1);
    out[kPhraseLen - 1] = 0;
}

std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ':')
            fields.emplace_back();
        else if (c != '\n' && c != '\r')
            fields.back() += c;
    }
    return fields;
}

} // namespace

short KB_ReadSpeechPhrases(char (**phrases)[80], short* count)
{
    if (count != nullptr)
        *count = 0;
    // The table lives in the user's private temporary folder; a link there
    // is not followed.
    const std::string path = FILE_BuildTempFile("speech.txt");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 1;
    FILE* f = ::fdopen(fd, "r");
    if (f == nullptr) {
        ::close(fd);
        return 1;
    }
    delete[] speechPhrases;
    delete[] speechLookUp;
    speechPhrases = new char[kPhraseLines][kPhraseLen]();
    speechLookUp = new char[kPhraseLines][kPhraseLen]();
    speechQty = 0;
    if (phrases != nullptr)
        *phrases = speechPhrases;
    char line[256];
    // Lines beyond the hundredth are not read.
    while (speechQty < kPhraseLines && std::fgets(line, sizeof line, f) != nullptr) {
        const std::string text = line;
        if (text.find("//") != std::string::npos)
            continue;
        const std::vector<std::string> fields = splitFields(text);
        copyField(speechPhrases[speechQty], fields[0]);
        if (fields.size() > 1)
            copyField(speechLookUp[speechQty], fields[1]);
        ++speechQty;
    }
    std::fclose(f);
    if (count != nullptr)
        *count = speechQty;
    return 1;
}

short KB_PhraseToCommand(const char* phrase)
{
    if (kb == nullptr || phrase == nullptr)
        return 0;
    std::string match(phrase, strnlen(phrase, kPhraseLen - 1));
    for (short i = 0; i < speechQty; ++i)
        if (match.find(speechPhrases[i]) != std::string::npos && std::strlen(speechLookUp[i]) > 1) {
            match = speechLookUp[i];
            break;
        }
    std::vector<std::string> words;
    std::string word;
    for (char c : match + " ") {
        if (c == ' ' || c == ':' || c == '\n') {
            if (!word.empty() && words.size() < kMaxWords)
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (words.empty())
        return 0;
    // Only used slots are matched: a freed slot's old name never runs.
    short best = -1;
    size_t bestCount = 0;
    for (short i = 0; i < kb->count; ++i) {
        const char* name = kb->table[static_cast<size_t>(i)].name;
        size_t n = 0;
        for (const std::string& w : words)
            n += std::strstr(name, w.c_str()) != nullptr ? 1 : 0;
        if (n > bestCount)
            best = i, bestCount = n;
    }
    if (best < 0)
        return 0;
    KB_SetOption(best);
    return 1;
}
