// Strings of the drawing layer are UTF-8. Files before AC1021 hold 8-bit
// text in the code page of $DWGCODEPAGE (converted through the C library's
// iconv), later ones UTF-8; both may carry \U+XXXX and \M+nXXXX escapes and
// caret codes for control characters.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace dxf {

// Turns the strings of one file into UTF-8; one converter per file.
class StringDecoder {
public:
    // `codePage` as $DWGCODEPAGE names it ("ANSI_1252", "ANSI_1251", "DOS850", ...);
    // `utf8` for files from AC1021 on.
    StringDecoder(std::string_view codePage, bool utf8);
    ~StringDecoder();
    StringDecoder(const StringDecoder&) = delete;
    StringDecoder& operator=(const StringDecoder&) = delete;

    std::string decode(std::string_view raw);

private:
    void appendBytes(std::string_view bytes, std::string* out);
    std::string codePage_;
    bool utf8_ = false;
    bool cp1252_ = false;
    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
};

// The iconv name of a $DWGCODEPAGE value ("CP1252" for "ANSI_1252"); empty when unknown.
std::string iconvNameOfCodePage(std::string_view codePage);

// A UTF-8 string as a value of a file: ANSI_1252 with \U+XXXX for what it
// lacks when `utf8` is false, UTF-8 when true; control characters become
// caret codes and "^" becomes "^ ", so that no value holds a raw control
// character or breaks a line.
std::string encodeDxfString(std::string_view utf8Text, bool utf8);

// Appends the UTF-8 of a code point ("?" for one that is not a character).
void appendUtf8(char32_t cp, std::string* out);

} // namespace dxf
