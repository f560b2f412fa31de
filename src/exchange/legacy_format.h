// The legacy drawing file's field descriptors: one descriptor string and one
// argument list read a record's fields from the file or write them to it,
// by the buffer's mode. The descriptor is checked against the arguments'
// types when the call is compiled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "exchange/legacy_file.h"

// One entry of an object's attribute list.
struct SarnixAttribute {
    std::string name;
    std::string value;
};

// The object header that every graphic record begins with ('L' transfers
// its layer index).
struct gobject {
    uint16_t classId = 0;
    uint8_t spare = 0;
    uint16_t flags = 0;
    uint8_t style = 0;   // bits 0..4 the line-type index, bits 5..7 the pen-width index
    uint8_t colour = 0;
    uint8_t user = 0;
    uint8_t layer = 0;
    std::vector<SarnixAttribute> attributes;
    uint32_t id = 0;
};

// A code that records define themselves: the repeat count and its one
// argument; what it returns is added to the descriptor's result.
using IoFormatHandler = int (*)(io_buf* buf, int count, void* argument);
// Registers a handler for 'G' (a group of member records; its argument
// points to the group's pointer) or 'Y' (symbol references; an array of name
// pointers). The first registration of a character wins. The table lasts
// until the file is closed.
void ioDefFormat(char code, IoFormatHandler handler);
// Empties the table (closing a file does this).
void SARNIX_ClearFormatCodes();

namespace sarnix_format {

// What an argument is, as far as the codes care.
enum class Arg : uint8_t {
    Int,        // an int by value (a repeat count, a flag mask)
    Bytes,      // unsigned char* or char*
    SignedByte, // signed char*
    Short,      // int16_t* or uint16_t*
    Word,       // int32_t* or uint32_t*
    Float,      // float*
    Double,     // double*
    Extended,   // long double*
    Vertices,   // double**
    Header,     // gobject*
    Strings,    // char**
    Pointers,   // void**
    Other,
};

template <class T>
consteval Arg argOf()
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, int>) return Arg::Int;
    else if constexpr (std::is_same_v<U, unsigned char*> || std::is_same_v<U, char*>) return Arg::Bytes;
    else if constexpr (std::is_same_v<U, signed char*>) return Arg::SignedByte;
    else if constexpr (std::is_same_v<U, int16_t*> || std::is_same_v<U, uint16_t*>) return Arg::Short;
    else if constexpr (std::is_same_v<U, int32_t*> || std::is_same_v<U, uint32_t*>) return Arg::Word;
    else if constexpr (std::is_same_v<U, float*>) return Arg::Float;
    else if constexpr (std::is_same_v<U, double*>) return Arg::Double;
    else if constexpr (std::is_same_v<U, long double*>) return Arg::Extended;
    else if constexpr (std::is_same_v<U, double**>) return Arg::Vertices;
    else if constexpr (std::is_same_v<U, gobject*>) return Arg::Header;
    else if constexpr (std::is_same_v<U, char**>) return Arg::Strings;
    else if constexpr (std::is_same_v<U, void**>) return Arg::Pointers;
    else return Arg::Other;
}

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Walks a descriptor against the arguments' kinds; false at the first code
// whose argument is missing or of the wrong type, or when arguments are left.
consteval bool matches(const char* f, const Arg* args, size_t count)
{
    size_t k = 0;
    auto take = [&](bool ok) { return k < count && ok; };
    for (; *f != 0; ++f) {
        const char c = *f;
        if (isDigit(c) || isBlank(c)) continue;
        if (c == '*' || c == 'A') {
            if (!take(args[k] == Arg::Int)) return false;
            ++k;
            continue;
        }
        Arg a = k < count ? args[k] : Arg::Other;
        switch (c) {
        case 'c': if (!take(a == Arg::Bytes)) return false; ++k; break;
        case 'b': if (!take(a == Arg::Bytes || a == Arg::SignedByte)) return false; ++k; break;
        case 's': if (!take(a == Arg::Short)) return false; ++k; break;
        case 'i': case 'l': if (!take(a == Arg::Word)) return false; ++k; break;
        case 'f': if (!take(a == Arg::Float)) return false; ++k; break;
        case 'd': case 'R': if (!take(a == Arg::Double)) return false; ++k; break;
        case 'x': case 'E': case 'D': if (!take(a == Arg::Extended)) return false; ++k; break;
        case 'V': if (!take(a == Arg::Vertices)) return false; ++k; break;
        case 'L': if (!take(a == Arg::Header)) return false; ++k; break;
        case 'S': if (!take(a == Arg::Strings)) return false; ++k; break;
        case 'C':
            if (!take(a == Arg::Short)) return false;
            ++k;
            if (!take(args[k] == Arg::Bytes)) return false;
            ++k;
            break;
        case '.': {
            const char w = f[1];
            if (w == 0) return false;
            ++f;
            if (!take(a == Arg::Int)) return false;
            ++k;
            const Arg t = k < count ? args[k] : Arg::Other;
            const bool ok = (w == 'i' || w == 'l') ? t == Arg::Word
                            : w == 's'             ? t == Arg::Short
                                                   : (t == Arg::Bytes || t == Arg::SignedByte);
            if (!take(ok)) return false;
            ++k;
            break;
        }
        case 'G': if (!take(a == Arg::Pointers)) return false; ++k; break;
        case 'Y': if (!take(a == Arg::Strings)) return false; ++k; break;
        default: break;  // no argument
        }
    }
    return k == count;
}

// A descriptor that fits its arguments; anything else does not compile.
template <class... Args>
struct Descriptor {
    const char* text;
    template <size_t N>
    consteval Descriptor(const char (&s)[N]) : text(s)
    {
        constexpr Arg kinds[sizeof...(Args) + 1] = {argOf<Args>()..., Arg::Other};
        if (!matches(s, kinds, sizeof...(Args))) throw "the descriptor's codes do not fit its arguments";
    }
};

// One argument as the interpreter takes it.
union Value {
    void* p;
    long v;
};

template <class T>
Value valueOf(T a)
{
    Value v;
    if constexpr (std::is_pointer_v<T>)
        v.p = const_cast<void*>(static_cast<const void*>(a));
    else
        v.v = long(a);
    return v;
}

int run(io_buf* buf, const char* format, const Value* args);

}  // namespace sarnix_format

// Performs the descriptor in the buffer's mode. Writing: the bytes the codes
// produced; reading: the sum of what the registered codes returned; -1 when
// the stream's end or error indicator is set afterwards. A 'C' buffer holds
// its capacity plus one byte, so that a full one still ends in a zero.
template <class... Args>
int ioFormat(io_buf* buf, sarnix_format::Descriptor<std::type_identity_t<Args>...> format, Args... args)
{
    const sarnix_format::Value values[sizeof...(Args) + 1] = {sarnix_format::valueOf(args)..., {nullptr}};
    return sarnix_format::run(buf, format.text, values);
}
