// Conversions between the system character set (Mac Roman) and Unicode, for
// the host boundary: screen text, the clipboard, file names shown on screen.
// Characters that Mac Roman cannot represent become "?". Paths stay UTF-8
// bytes and are never converted for opening.
#pragma once

#include <cstdint>
#include <string>

// The Unicode character of a Mac Roman byte.
char16_t MacRomanToUnicode(unsigned char byte);
// The Mac Roman byte of a Unicode character, or 0 when there is none (the
// character 0 itself maps to 0).
unsigned char UnicodeToMacRoman(char32_t character);
// The Unicode character of a Windows-1252 byte (0 for the five bytes the
// code page leaves undefined), and the byte of a Unicode character, or 0
// when there is none.
char16_t WindowsLatin1ToUnicode(unsigned char byte);
unsigned char UnicodeToWindowsLatin1(char32_t character);

// `count` UTF-16 units to at most `size` bytes, terminated (on the last byte
// when the text fills the buffer). Returns the bytes converted.
long UTF16ToSystem(char16_t const* units, long count, char* buffer, long size);
// The terminated text to at most `size` - 1 units and a terminator (nothing
// for a size of 1). Returns the text's length in units plus one.
long SystemToUTF16(char const* text, long unused, char16_t* units, long size);
// Terminated UTF-8 to at most `size` - 1 bytes, terminated; 0 when the text
// is not UTF-8, else the bytes written.
long UTF8ToSystem(char const* text, long unused, char* buffer, long size);
// The terminated text as UTF-8 in at most `size` bytes with the terminator;
// 0 when it does not fit, else its length.
long SystemToUTF8(char const* text, long unused, char* buffer, long size);

// The same for standard strings.
std::string SystemToUTF8(std::string const& text);
std::string UTF8ToSystem(std::string const& text);
bool IsValidUTF8(char const* text, std::size_t length);

// One text held in Unicode, handed to Unicode interfaces and back in its
// other forms. Results point into the holder and stay valid until the next
// request of the same form or Release.
class CFStrClass {
public:
    CFStrClass() = default;
    ~CFStrClass() = default;
    CFStrClass(const CFStrClass&) = delete;
    CFStrClass& operator=(const CFStrClass&) = delete;

    void Release();
    // UTF-8 (0x08000100).
    static uint32_t GetCFStringEncoding() { return 0x08000100u; }

    // 0 done, -50 for null input. A text that is not UTF-8 is read as Mac Roman.
    int CreateWithCString(char const* text);
    int CreateWithCharacters(unsigned short const* units, long count);
    int CreateWithPascalString(unsigned char const* text);

    bool IsEmpty() const { return !m_held; }
    // UTF-16 units, terminated; null when empty.
    operator unsigned short const*();
    // UTF-8, terminated; null when empty.
    operator char const*();
    // A length byte and UTF-8 bytes; null when empty or longer than 255 bytes.
    operator unsigned char const*();

private:
    bool m_held = false;
    std::u16string m_string;
    std::u16string m_units;
    std::string m_text;
    unsigned char m_pascal[256] = {};
};
