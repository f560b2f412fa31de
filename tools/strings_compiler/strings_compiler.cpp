// The strings compiler: turns a master text file of numbered texts into the
// binary strings file that the program reads.
//
// The master holds one text per line; line N is string N. Its first two
// bytes FF FE mark UTF-16 little-endian text (converted to Mac Roman, "?"
// for what has no Mac Roman form); anything else is 8-bit text taken as it
// is. Lines end in CR LF, LF or CR. Every double-quote character is removed,
// then the first "$$DC$$" becomes one double-quote character; an empty line
// becomes the text "N BLANK LINE FOUND" and counts as an error.
//
// The strings file, all integers 32-bit signed big-endian: format number 1,
// the entry count, then per entry its id, its length and its bytes.
//
// Usage: strings_compiler MASTER OUTPUT [LOG]
// Exits with 1 when the master cannot be read or the output written.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Unicode code points of the Mac Roman bytes 0x80 to 0xFF.
constexpr uint16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

char macRomanOf(uint32_t code)
{
    if (code < 0x80) return static_cast<char>(code);
    for (int i = 0; i < 128; ++i)
        if (kMacRomanHigh[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

// UTF-16 little-endian text after the byte-order mark, as Mac Roman bytes.
std::string fromUtf16(const std::string& bytes)
{
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const uint32_t unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            text += '?';  // a pair outside the basic plane has no Mac Roman form
            i += 2;
            continue;
        }
        text += macRomanOf(unit);
    }
    return text;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

void putBigEndian(std::string& out, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

// The text of one master line.
std::string entryText(const std::string& line)
{
    std::string text;
    for (char c : line)
        if (c != '"') text += c;
    const std::string token = "$$DC$$";
    const auto at = text.find(token);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + '"' + text.substr(at + token.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: strings_compiler MASTER OUTPUT [LOG]\n";
        return 2;
    }
    const std::string masterPath = argv[1];
    std::ofstream logFile;
    if (argc == 4) logFile.open(argv[3], std::ios::binary);
    std::ostream& log = argc == 4 && logFile ? static_cast<std::ostream&>(logFile) : std::cerr;

    std::ifstream master(masterPath, std::ios::binary);
    if (!master) {
        std::cerr << "strings_compiler: cannot read " << masterPath << "\n";
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(master), std::istreambuf_iterator<char>()};
    log << "Parsing file " << masterPath << "\n\n";
    const bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                       static_cast<unsigned char>(bytes[1]) == 0xFE;
    const std::vector<std::string> lines = splitLines(utf16 ? fromUtf16(bytes) : bytes);

    std::string out;
    putBigEndian(out, 1);
    putBigEndian(out, static_cast<int32_t>(lines.size()));
    long errors = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t id = static_cast<int32_t>(i + 1);
        std::string text;
        if (lines[i].empty()) {
            text = std::to_string(id);
            text += " BLANK LINE FOUND";
            ++errors;
            log << "Line: " << text << "\n";
        } else {
            text = entryText(lines[i]);
        }
        putBigEndian(out, id);
        putBigEndian(out, static_cast<int32_t>(text.size()));
        out += text;
    }
    if (errors == 0) log << "No errors found.\n";
    else log << "\n" << errors << " error" << (errors >= 2 ? "s" : "") << " found.\n";

    // Written through a temporary name, so a failed build never leaves a
    // half-written strings file behind.
    const std::string outputPath = argv[2];
    const std::string temp = outputPath + ".part";
    {
        std::ofstream output(temp, std::ios::binary | std::ios::trunc);
        output.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!output.flush()) {
            std::cerr << "strings_compiler: cannot write " << outputPath << "\n";
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), outputPath.c_str()) != 0) {
        std::cerr << "strings_compiler: cannot write " << outputPath << "\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
