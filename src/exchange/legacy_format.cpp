// The interpreter of the legacy drawing file's field descriptors.
#include "exchange/legacy_format.h"

#include <bitset>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/msglog.h"

namespace {

// Pairs one descriptor character with the handler that run calls for it; codes that run's switch
// handles itself don't reach this table, except 'G' and 'Y', which always go through it.
struct FormatCode {
    char code;
    IoFormatHandler handler;
};
// Shared by all runs and filled by ioDefFormat. Order matters, as the search takes the first
// match.
std::vector<FormatCode> gFormatCodes;
// Codes without a handler already logged for the file now open.
std::bitset<256> gLogged;

IoFormatHandler handlerOf(char code)
{
    // A linear scan in order of definition, so when a code was defined twice the earlier handler
    // wins. Null means that the caller logs the code and goes on.
    for (const FormatCode& f : gFormatCodes)
        if (f.code == code) return f.handler;
    return nullptr;
}

void logUnhandled(char code)
{
    // Plain char may be signed; without the cast a code above 127 could become a huge index, on
    // which bitset::test throws.
    const unsigned char c = static_cast<unsigned char>(code);
    if (gLogged.test(c)) return;
    gLogged.set(c);
    const std::string text = std::string("Legacy drawing field code '") + code + "' has no reader; it was passed over.";
    MSGLOG_AddWarningMsg(text.c_str(), __FILE__, __LINE__);
}

int putInt(io_buf* buf, long v) { return putlong(v, buf); }

int putReal(io_buf* buf, double v) { return putfloat(&v, buf); }

double getReal(io_buf* buf)
{
    double d = 0;
    getfloat(buf, &d);
    return d;
}

}  // namespace

void ioDefFormat(char code, IoFormatHandler handler)
{
    gFormatCodes.push_back(FormatCode{code, handler});
}

// Forgets the handlers and also which codes were logged, so a later file reports its unhandled
// codes again. Handlers have to be defined anew before the next run that needs them.
void SARNIX_ClearFormatCodes()
{
    gFormatCodes.clear();
    gFormatCodes.shrink_to_fit();
    gLogged.reset();
}

// Walks the descriptor once, moving values between args and the buffer in the direction given by
// buf->mode. Arguments are taken strictly in order: "*d" uses two, the count by value and then the
// pointer to the doubles. The result sums what the writing cases and the handlers report.
int sarnix_format::run(io_buf* buf, const char* format, const Value* args)
{
    const bool writing = buf->mode == 'w';
    int result = 0;
    int n = 1;
    bool counting = false;  // digits seen since the last code
    for (const char* f = format; *f != 0; ++f) {
        const char c = *f;
        if (isDigit(c)) {
            // The first digit replaces the default count of 1 and later ones extend it: "12d"
            // gives 1, then 12. Blanks don't end a number, so "1 2d" also means 12.
            n = counting ? n * 10 + (c - '0') : c - '0';
            counting = true;
            continue;
        }
        if (isBlank(c)) continue;
        if (c == '*' || c == 'A') {
            n = int((args++)->v);
            counting = false;
            continue;
        }
        counting = false;
        // A negative count, which can come from an argument, moves no items, yet the code still
        // takes its pointer so that later arguments stay in step.
        if (n < 0) n = 0;
        switch (c) {
        case 'c': {
            auto* p = static_cast<unsigned char*>((args++)->p);
            if (writing) {
                ioWrite(buf, p, unsigned(n));
                result += n;
            } else {
                for (int i = 0; i < n; ++i) {
                    const int b = buf->in.get();
                    // Past the end of the input get returns a negative value; the remaining bytes
                    // are then filled with zeros.
                    p[i] = static_cast<unsigned char>(b < 0 ? 0 : b);
                }
            }
            break;
        }
        case 'b': {
            auto* p = static_cast<unsigned char*>((args++)->p);
            // Bytes travel as signed compact integers: 0xFF is written as -1 and becomes 0xFF
            // again when read.
            for (int i = 0; i < n; ++i)
                if (writing) result += putInt(buf, static_cast<signed char>(p[i]));
                else p[i] = static_cast<unsigned char>(getlong(buf));
            break;
        }
        case 's': {
            auto* p = static_cast<int16_t*>((args++)->p);
            for (int i = 0; i < n; ++i)
                if (writing) result += putInt(buf, p[i]);
                else p[i] = static_cast<int16_t>(getlong(buf));
            break;
        }
        case 'i':
        case 'l': {
            // Both codes address 32-bit integers in memory, so 'l' must not be given an array of
            // long where long has 64 bits.
            auto* p = static_cast<int32_t*>((args++)->p);
            for (int i = 0; i < n; ++i)
                if (writing) result += putInt(buf, p[i]);
                else p[i] = int32_t(getlong(buf));
            break;
        }
        case 'f': {
            auto* p = static_cast<float*>((args++)->p);
            for (int i = 0; i < n; ++i)
                if (writing) result += putReal(buf, double(p[i]));
                else p[i] = float(getReal(buf));
            break;
        }
        case 'd':
        case 'R': {
            auto* p = static_cast<double*>((args++)->p);
            for (int i = 0; i < n; ++i)
                if (writing) result += putfloat(&p[i], buf);
                else getfloat(buf, &p[i]);
            break;
        }
        case 'x':
        case 'E':
        case 'D': {
            // An extended real fills a 16-byte slot. The old layout of 'D'
            // is read as the value itself: only reading knows that code.
            auto* p = static_cast<long double*>((args++)->p);
            for (int i = 0; i < n; ++i)
                if (writing) {
                    // Nothing is written for 'D', though its argument has been consumed.
                    if (c != 'D') result += putReal(buf, double(p[i]));
                } else {
                    p[i] = static_cast<long double>(getReal(buf));
                }
            break;
        }
        case 'V': {
            // The argument is an array of n pointers, each to three doubles; "2V" moves six reals.
            auto** p = static_cast<double**>((args++)->p);
            for (int i = 0; i < n; ++i) {
                double* v = p[i];
                for (int j = 0; j < 3; ++j)
                    if (writing) {
                        result += putReal(buf, v != nullptr ? v[j] : 0.0);
                    } else {
                        // The real is read even for a null pointer, since skipping it would shift
                        // every later field.
                        const double d = getReal(buf);
                        if (v != nullptr) v[j] = d;
                    }
            }
            break;
        }
        case 'L': {
            auto* h = static_cast<gobject*>((args++)->p);
            if (writing) result += putInt(buf, long(h->layer));
            else h->layer = static_cast<uint8_t>(getlong(buf));
            break;
        }
        case '.': {
            // The character after the dot gives the width of the target; the mask and then the
            // target pointer follow in args. A count before this code has no effect.
            const char width = *++f;
            const long mask = (args++)->v;
            void* target = (args++)->p;
            long value;
            if (width == 'i' || width == 'l') value = *static_cast<int32_t*>(target);
            else if (width == 's') value = static_cast<uint16_t>(*static_cast<int16_t*>(target));
            else value = *static_cast<unsigned char*>(target);
            if (writing) {
                result += putInt(buf, (value & mask) != 0 ? 1 : 0);
            } else {
                // Only the mask's bits change: with mask 4, 0x13 becomes 0x17 for a nonzero field
                // and stays 0x13 for zero.
                value = getlong(buf) != 0 ? (value | mask) : (value & ~mask);
                if (width == 'i' || width == 'l') *static_cast<int32_t*>(target) = int32_t(value);
                else if (width == 's') *static_cast<int16_t*>(target) = static_cast<int16_t>(value);
                else *static_cast<unsigned char*>(target) = static_cast<unsigned char>(value);
            }
            break;
        }
        case 'C': {
            auto* count = static_cast<int16_t*>((args++)->p);
            auto* text = static_cast<char*>((args++)->p);
            if (writing) {
                const unsigned length = *count > 0 ? unsigned(*count) : 0;
                // The count covers the escaped form: five characters of which one needs an escape
                // give 6.
                result += putInt(buf, static_cast<int16_t>(length + SARNIX_EscapedCount(text, length)));
                SARNIX_WriteEscaped(buf, text, length);
                result += int(length);
            } else {
                // On reading, *count comes in as the capacity and goes out as the characters kept;
                // text needs one byte more than the capacity for the zero.
                const unsigned capacity = *count > 0 ? unsigned(*count) : 0;
                *count = static_cast<int16_t>(SARNIX_ReadCounted(buf, text, capacity));
            }
            break;
        }
        case 'S': {
            auto** target = static_cast<char**>((args++)->p);
            if (writing) {
                const char* s = *target;
                if (s == nullptr) {
                    result += putInt(buf, 0);
                } else {
                    const unsigned length = unsigned(std::strlen(s));
                    // The added 1 counts the terminating zero and keeps an empty string, written
                    // as 1, apart from a null one, written as 0.
                    result += putInt(buf, long(length + SARNIX_EscapedCount(s, length) + 1));
                    SARNIX_WriteEscaped(buf, s, length);
                    result += int(length);
                }
            } else {
                // The old string is released first, so *target must be null or a block from
                // std::malloc, never an uninitialized pointer.
                std::free(*target);
                *target = SARNIX_ReadHeapString(buf);
            }
            break;
        }
        case 'G':
        case 'Y': {
            // Taken before the handler is looked up, so an unhandled code still uses up its
            // argument.
            void* argument = (args++)->p;
            if (IoFormatHandler h = handlerOf(c)) result += h(buf, n, argument);
            else logUnhandled(c);
            break;
        }
        default:
            // Codes defined from outside take no argument from args; their handler gets the count
            // and a null pointer.
            if (IoFormatHandler h = handlerOf(c)) result += h(buf, n, nullptr);
            else logUnhandled(c);
            break;
        }
        // A count holds for one code only.
        n = 1;
    }
    // Failure is checked once, after the whole descriptor has run, so on -1 the targets may
    // already have been changed.
    return ioFailed(buf) ? -1 : result;
}
