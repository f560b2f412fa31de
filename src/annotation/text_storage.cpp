// The text entity's document record (versions 1 to 3, the long text in
// UTF-16 from version 3 on), its undo snapshot, regeneration, outline
// building and drawing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_hooks.h"
#include "annotation/text_outlines.h"
#include "annotation/text_segments.h"
#include "annotation/text_style.h"
#include "base/encodings.h"
#include "base/fileio.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "display/drawing_outputs.h"
#include "display/view.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_regen.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"
#include "input/select_tools.h"
#include "platform/edit_boxes.h"
#include "platform/g2d.h"
#include "platform/windows.h"

namespace {

// Saves, restores, rebuilds and draws a text, keeping its short text buffer, its separately
// allocated long text and its built outlines in step. Reading and undo replace the whole TextInfo,
// so the old outlines and long text are freed first and each long text has one owner at a time.
// CalcDisplayPts builds the outlines and notes a key of everything they depend on besides
// position, plus the point they were built at. Translate and Refresh compare against that key to
// move or keep outlines instead of rebuilding them. DrawText then uses the outlines or falls back
// to the platform font.
constexpr const char* kSource = "annotation/text";
constexpr long kTag = 0x54585453;  // "TXTS"
constexpr long kTextBytes = 255;
constexpr long kFamilyBytes = 64;
// The long-text byte count is a 16-bit field.
constexpr long kMaxLongBytes = 32766;
// Buffers of texts up to this many bytes live on the stack.
constexpr size_t kSmallText = 512;

// Zeroed room for `n` values: on the stack up to `Small`, else on the heap.
template <typename T, size_t Small>
class SmallBuffer {
public:
    // Only the first n values are zeroed when they fit on the stack; the rest of m_small stays
    // uninitialised and must not be read.
    explicit SmallBuffer(size_t n) : m_size(n)
    {
        if (n > Small) m_heap.assign(n, T{});
        else std::fill_n(m_small, n, T{});
    }
    // This test must match the constructor's, or data() would point at the unused one of the two
    // stores.
    T* data() { return m_size > Small ? m_heap.data() : m_small; }
    size_t size() const { return m_size; }
    T& operator[](long i) { return data()[i]; }

private:
    size_t m_size;
    T m_small[Small];
    std::vector<T> m_heap;
};

bool binaryKind(char kind) { return kind == 2 || kind == 11; }

void writeFixed(FileStream file, char kind, const char* text, long bytes)
{
    if (binaryKind(kind)) {
        // strncpy fills the rest of the field with zeros, so the record has a fixed width. A text
        // that takes up all the bytes is stored without a terminator, which readFixed adds again.
        SmallBuffer<char, kSmallText> field(static_cast<size_t>(bytes));
        std::strncpy(field.data(), text, static_cast<size_t>(bytes));
        FILEIO_write_rawdata(file, kind, field.data(), bytes);
    } else {
        // strnlen stops at the field's width, so the text need not be terminated within it.
        std::string s(text, strnlen(text, static_cast<size_t>(bytes)));
        FILEIO_write_nstring(file, kind, s.c_str());
    }
}

// Reads a fixed field into `buffer` (bytes + 1 long), always terminated.
void readFixed(FileStream file, char kind, char* buffer, long bytes)
{
    buffer[0] = 0;
    if (binaryKind(kind)) FILEIO_read_rawdata(file, kind, buffer, bytes);
    else FILEIO_read_nstring(file, kind, buffer, bytes + 1);
    buffer[bytes] = 0;
}

void writePoint(FileStream file, char kind, const Pt3D& p)
{
    FILEIO_write_double(file, kind, p.x);
    FILEIO_write_double(file, kind, p.y);
    FILEIO_write_double(file, kind, p.z);
}

Pt3D readPoint(FILEIO_Reader& in)
{
    // x and y are read in statements of their own because C++ leaves the order of evaluation of
    // arguments open; three reads within the call could swap the coordinates.
    const double x = in.Double();
    const double y = in.Double();
    return Pt3D(x, y, in.Double());
}

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
// Exact on purpose of its callers: any difference, however small, means the outlines do not stand
// at that point.
bool samePoint(const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

char* copyString(const char* s)
{
    // Null is copied as an empty string, so a null result means only that there was no memory.
    const size_t n = s != nullptr ? std::strlen(s) : 0;
    auto* p = static_cast<char*>(SafeMalloc(static_cast<long>(n + 1), kTag));
    if (p == nullptr) return nullptr;
    if (n > 0) std::memcpy(p, s, n);
    p[n] = 0;
    return p;
}

// Every CR not followed by LF becomes CR LF.
std::string withCrLf(const char* s)
{
    std::string out;
    for (const char* p = s; *p != 0; ++p) {
        out.push_back(*p);
        // "A\rB" becomes "A\r\nB" while "A\r\nB" stays as it is. For a CR at the very end p[1] is
        // the terminator, so an LF is added there too.
        if (*p == '\r' && p[1] != '\n') out.push_back('\n');
    }
    return out;
}

// Every CR LF becomes CR, in place.
void dropLfAfterCr(char* s)
{
    // The output never gets ahead of the input, so no character is overwritten before it is read.
    char* out = s;
    for (const char* p = s; *p != 0; ++p) {
        *out++ = *p;
        if (*p == '\r' && p[1] == '\n') ++p;
    }
    *out = 0;
}

short versionFor(short level)
{
    const short age = curves::FileAge(level);
    return age <= 5 ? 1 : (age <= 9 ? 2 : 3);
}

// Bytes left in the block from here; a large number outside sized blocks
// (the readers check counts against the stream themselves there).
long leftInBlock(FileStream file, const ENT_SizedBlock& block)
{
    if (!block.sized) return kMaxLongBytes;
    return block.End() - FILEIO_Tell(file);
}

void releaseSnapshot(EntData*, long* block, long size)
{
    // Frees only the long text that the snapshot owns, not the block itself. After a restore the
    // pointer is null, because the entity has taken the string over.
    if (block == nullptr || size < static_cast<long>(sizeof(TextInfo))) return;
    auto* info = reinterpret_cast<TextInfo*>(block);
    SafeFree(reinterpret_cast<long*>(info->longText));
    info->longText = nullptr;
}

}  // namespace

short TextClass::WriteOther(FileStream file, char kind, short level)
{
    if (file == nullptr) return ENT_IO_FAILED;
    // Kept so that FILEIO_SetDataSize can complete the record once everything has been written.
    const long position = FILEIO_GetDataPos(file, kind);
    const short version = versionFor(level);
    FILEIO_write_short(file, kind, version);
    writeFixed(file, kind, m_info.text, kTextBytes);
    char family[kFamilyBytes + 1];
    // The font is stored by family name and not by id; ReadOther looks the id up again from the
    // name.
    TEXT_GetFamilyName(m_info.textData.font, family, sizeof family);
    writeFixed(file, kind, family, kFamilyBytes);
    FILEIO_write_short(file, kind, TEXT_GetSize(m_info.textData));
    FILEIO_write_char(file, kind, static_cast<char>(m_info.textData.style));
    FILEIO_write_float(file, kind, m_info.textData.height);
    FILEIO_write_float(file, kind, m_info.textData.angle);
    writePoint(file, kind, m_info.normal);
    writePoint(file, kind, m_info.xAxis);
    writePoint(file, kind, m_info.yAxis);
    if (version == 3) {
        FILEIO_write_char(file, kind, static_cast<char>(m_info.just));
        // Other kinds write their text buffer, unless their long text runs
        // on past it (an imported line longer than the buffer keeps all).
        const char* own = m_info.longText;
        // For a buffer "ABC", a long text "ABCDEF" runs on past it and is kept, while "ABX" or
        // "AB" is replaced by "ABC".
        const size_t length = std::strlen(m_info.text);
        if (GetKind() != TEXT_KindBox &&
            !(own != nullptr && std::strlen(own) > length && std::strncmp(own, m_info.text, length) == 0))
            SetStrPtr(m_info.text);
        const std::string crlf = withCrLf(GetStrPtr() != nullptr ? GetStrPtr() : "");
        SmallBuffer<char16_t, kSmallText / 2> units(crlf.size() + 1);
        long count = SystemToUTF16(crlf.c_str(), 0, units.data(), static_cast<long>(units.size()));
        // At most 16383 units, whose 32766 bytes still fit the signed 16-bit count.
        count = std::min<long>(count, kMaxLongBytes / 2);
        // The last unit is forced to zero so that a clipped text still ends in a terminator.
        if (count > 0) units[count - 1] = 0;
        FILEIO_write_short(file, kind, static_cast<short>(2 * count));
        if (count > 0) {
            // Little-endian units, whatever the machine.
            SmallBuffer<unsigned char, kSmallText> bytes(static_cast<size_t>(2 * count));
            // The low byte goes first: unit 0x20AC is written as AC, then 20.
            for (long i = 0; i < count; ++i) {
                bytes[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
                bytes[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
            }
            FILEIO_write_rawdata(file, kind, bytes.data(), 2 * count);
        }
    } else if (version == 2) {
        FILEIO_write_char(file, kind, static_cast<char>(m_info.just));
        const char* s = GetStrPtr() != nullptr ? GetStrPtr() : "";
        // The count includes the terminator, so an empty text is written as one zero byte.
        const long n = std::min<long>(static_cast<long>(std::strlen(s)) + 1, kMaxLongBytes);
        FILEIO_write_short(file, kind, static_cast<short>(n));
        std::vector<char> bytes(s, s + n);
        // Matters when the text was clipped: the last byte copied is then a character and not the
        // terminator.
        bytes[static_cast<size_t>(n - 1)] = 0;
        FILEIO_write_rawdata(file, kind, bytes.data(), n);
    }
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short TextClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Text", kSource, 1, 3, &version)) return status;
    // Everything is read into a working record first: a damaged record
    // leaves the entity as it was.
    TextInfo r = m_info;
    // The working record starts as a copy and would share the entity's pointers. They are cleared
    // so that the outlines and long text still belong to the entity alone if the record turns out
    // damaged.
    r.contours = nullptr;
    r.contourCount = 0;
    r.longText = nullptr;
    // The long text, converted straight into the block the entity keeps.
    std::unique_ptr<char, void (*)(char*)> longText(nullptr, [](char* p) { SafeFree(reinterpret_cast<long*>(p)); });
    // The block is held by longText until the record is accepted, so every early return frees it.
    auto takeRoom = [&](size_t bytes) {
        longText.reset(static_cast<char*>(SafeMalloc(static_cast<long>(bytes), kTag)));
        return longText.get();
    };
    bool damaged = false;
    readFixed(file, kind, r.text, kTextBytes);
    char family[kFamilyBytes + 1];
    readFixed(file, kind, family, kFamilyBytes);
    float height = 0, angle = 0;
    {
        FILEIO_Reader in(file, kind);
        r.textData.size = in.Short();
        r.textData.style = static_cast<uint8_t>(in.Char());
        height = in.Float();
        angle = in.Float();
        r.normal = readPoint(in);
        r.xAxis = readPoint(in);
        r.yAxis = readPoint(in);
    }
    // Infinite or NaN values would spread into every outline point built from them, so one such
    // value rejects the record.
    if (!std::isfinite(height) || !std::isfinite(angle) || !finite(r.normal) || !finite(r.xAxis) || !finite(r.yAxis))
        damaged = true;
    r.textData.SetHeight(height, 1.0);
    r.textData.SetAngle(angle);
    // Version 1 ends before these fields; its text is the fixed buffer alone.
    if (!damaged && version >= 2) {
        const unsigned char just = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        // A value above 2 is ignored and the justification the entity had stays.
        if (just <= 2) r.just = just;
        // Read as unsigned, so a count with the top bit set comes out above kMaxLongBytes and is
        // refused instead of turning negative.
        const long n = static_cast<unsigned short>(FILEIO_read_short(file, kind));
        // The count is checked before room is made for it or bytes are read. Version 3 stores
        // two-byte units, so an odd count cannot be right.
        if (ENT_StreamEnded(file) || n > kMaxLongBytes || n > leftInBlock(file, block) || (version == 3 && n % 2 != 0)) {
            damaged = true;
        } else if (n > 0) {
            // Most long texts are short: their bytes and units stay on the
            // stack.
            SmallBuffer<unsigned char, kSmallText> bytes(static_cast<size_t>(n) + 1);
            if (FILEIO_read_rawdata(file, kind, bytes.data(), n) != n) {
                damaged = true;
            } else if (version == 3) {
                // The trailing zeros are dropped next, so the writer's terminator does not become
                // part of the text.
                long count = n / 2;
                SmallBuffer<char16_t, kSmallText / 2> units(static_cast<size_t>(count));
                for (long i = 0; i < count; ++i)
                    units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
                while (count > 0 && units[count - 1] == 0) --count;
                // Two bytes for each unit and two more: three units get 8 bytes.
                const size_t room = static_cast<size_t>(2 * count + 2);
                if (char* system = takeRoom(room)) {
                    UTF16ToSystem(units.data(), count, system, static_cast<long>(room));
                    // Terminates the string whatever the conversion wrote.
                    system[room - 1] = 0;
                    // Undoes the CR LF pairs that WriteOther made, since in memory a line ends in
                    // a bare CR.
                    dropLfAfterCr(system);
                }
            } else if (char* text = takeRoom(static_cast<size_t>(n) + 1)) {
                // Version 2 holds bytes and not units, and they are taken over unchanged.
                std::memcpy(text, bytes.data(), static_cast<size_t>(n));
                text[n] = 0;
            }
            // Without room for it the text reads as a record without one.
        }
    }
    if (damaged || ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("Text: damaged record", kSource, __LINE__);
        // With a known size the rest of the record can be passed over and reading can go on behind
        // it; without one the position of the next record is unknown.
        return block.SkipToEnd(file) && block.sized ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    }
    r.textData.font = TEXT_GetFontID(family);
    // In version 3 the short buffer is refilled with the first 255 bytes of the long text; a
    // version 2 record keeps the fixed field it was read with.
    if (longText != nullptr && version == 3) {
        std::strncpy(r.text, longText.get(), kTextBytes);
        r.text[kTextBytes] = 0;
    }
    // From here the record is accepted. Outlines and old long text are freed before the
    // assignment, which overwrites the only pointers to them.
    FreeContours();
    SafeFree(reinterpret_cast<long*>(m_info.longText));
    m_info = r;
    // Ownership passes to the entity; release() keeps the block from being freed at the end of the
    // function.
    m_info.longText = longText.release();
    if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
    return ENT_IO_DONE;
}

short RestoreTextData(EntData* entity, long* block, long size)
{
    if (entity == nullptr || block == nullptr || entity->m_flags.type != ENT_TEXT ||
        size < static_cast<long>(sizeof(TextInfo)))
        return 0;
    auto* text = static_cast<TextClass*>(entity);
    auto* snapshot = reinterpret_cast<TextInfo*>(block);
    // Must come before the copy, which overwrites the pointer to the outlines.
    text->FreeContours();
    TextInfo& info = text->Info();
    SafeFree(reinterpret_cast<long*>(info.longText));
    std::memcpy(static_cast<void*>(&info), snapshot, sizeof(TextInfo));
    info.contours = nullptr;
    info.contourCount = 0;
    // The text takes over the snapshot's copy of the long text: the undo
    // record frees only the block after a restore.
    info.longText = snapshot->longText != nullptr ? snapshot->longText : copyString("");
    // Leaves one owner: a later releaseSnapshot on this block finds null and does not free the
    // entity's string.
    snapshot->longText = nullptr;
    return 1;
}

void TextClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__, [](EntData* e) {
        auto* text = static_cast<TextClass*>(e);
        // Outlines are not part of a snapshot; they can be built again from the restored fields.
        text->FreeContours();
        text->GetStrPtr();
        TextInfo snapshot;
        // The bytewise copy also takes the entity's pointers, so those to outlines and long text
        // are replaced before the snapshot is handed on.
        std::memcpy(static_cast<void*>(&snapshot), &text->Info(), sizeof(TextInfo));
        snapshot.contours = nullptr;
        snapshot.contourCount = 0;
        snapshot.longText = copyString(text->Info().longText);
        const EntHooks& h = ENT_Hooks();
        // Without the hook nobody takes the snapshot, so its copy of the long text is freed here.
        if (h.undoSaveMiscData != nullptr)
            h.undoSaveMiscData(e, reinterpret_cast<long*>(&snapshot), static_cast<long>(sizeof(TextInfo)), RestoreTextData,
                               releaseSnapshot);
        else
            SafeFree(reinterpret_cast<long*>(snapshot.longText));
        // The snapshot's copy of the long text now belongs to the undo record.
        snapshot.longText = nullptr;
    });
}

void TextClass::CalcDisplayPts(short, double)
{
    // Such a text is drawn with the platform font and needs no outlines.
    if (GetHorizontal() && GetKind() == TEXT_KindScreen && !IsStick()) return;
    const long n = static_cast<long>(std::strlen(m_info.text));
    // One entry is needed for each byte of the text. A store that is large enough is reused, so a
    // rebuild of a shorter text allocates nothing.
    if (m_info.contours == nullptr || m_info.contourCount < n) {
        if (!AllocateContours(this)) return;
    }
    if (m_info.contours == nullptr) return;
    if (GetKind() != TEXT_KindCurve) {
        char copy[TEXT_LineRoom];
        std::memcpy(copy, m_info.text, sizeof copy);
        const bool built = BuildContours(this, copy, 0, 0, &m_outlineBox) != 0;
        // The box was gathered while the glyphs were placed, before the lines are set out below
        // each other, so it no longer describes the outlines.
        if (HasBreak()) {
            MultiLineAdjust(this);
            m_outlineBox.known = false;
        }
        // Zero stands for outlines that may not be reused, after a failed build or without a
        // definition point.
        m_builtKey = built && m_info.contours != nullptr && GetNumDefPts() > 0 ? outlineKey() : 0;
        if (m_builtKey != 0) m_builtAt = GetPts(0);
        m_moves = 0;
        m_reshaped = false;
        m_boxCurrent = false;
        return;
    }
    // Outlines along a curve depend on the parent as well, which the key does not cover. With a
    // key of 0, Translate and Refresh rebuild them.
    m_builtKey = 0;
    m_boxCurrent = false;
    m_outlineBox.known = false;
    TEXT_BuildCurveText(this);
}

// Condenses what the outlines are built from into one number. The position is left out and
// compared separately through m_builtAt, so that a pure move can be recognised.
uint64_t TextClass::outlineKey() const
{
    // Eight bytes a step, each word mixed in by a multiply and a rotation;
    // the fields are copied out one by one, so no padding byte takes part.
    uint64_t key = 0x9E3779B97F4A7C15ull;
    auto word = [&key](uint64_t w) {
        key = (key ^ w) * 0xFF51AFD7ED558CCDull;
        key ^= key >> 29;
    };
    // Takes the bits of the number, so 0.0 and -0.0 give different keys; that costs at most a
    // needless rebuild.
    auto real = [&word](double v) {
        uint64_t w = 0;
        std::memcpy(&w, &v, sizeof v);
        word(w);
    };
    const size_t length = std::strlen(m_info.text);
    // A text of 10 bytes gives two words, the second with 2 bytes of text and 6 zeros.
    for (size_t i = 0; i < length; i += 8) {
        uint64_t w = 0;
        std::memcpy(&w, m_info.text + i, std::min<size_t>(8, length - i));
        word(w);
    }
    const TextData& d = m_info.textData;
    real(static_cast<double>(d.size));
    real(d.height);
    real(d.angle);
    for (const Pt3D* axis : {&m_info.normal, &m_info.xAxis, &m_info.yAxis}) {
        real(axis->x);
        real(axis->y);
        real(axis->z);
    }
    // Only stick glyphs come from the loaded table, so a reload makes just those texts out of
    // date.
    if (IsStick()) word(TEXT_StickFontGeneration());
    word(static_cast<uint64_t>(static_cast<uint16_t>(d.font)) | static_cast<uint64_t>(d.style) << 16 |
         static_cast<uint64_t>(m_info.just) << 24 | static_cast<uint64_t>(static_cast<unsigned char>(GetKind())) << 32 |
         static_cast<uint64_t>(static_cast<unsigned char>(GetHorizontal())) << 40 |
         static_cast<uint64_t>(static_cast<uint16_t>(m_info.contourCount)) << 48 | static_cast<uint64_t>(length) << 56);
    // Zero already means "no valid outlines" in m_builtKey, so a key that happens to be zero
    // becomes 1.
    return key == 0 ? 1 : key;
}

void TextClass::Translate(const Pt3D& by)
{
    if (GetNumDefPts() < 1) return;
    const unsigned char kind = GetKind();
    // Each move adds a little rounding to every point. After 16 the next one goes through Regen,
    // which builds afresh and sets the count back to 0.
    constexpr uint8_t kMostMoves = 16;
    // Tested before the point moves. Linked, boxed and curve texts, and those already due for
    // regeneration, take the full way through Regen.
    const bool movable = m_builtKey != 0 && m_info.contours != nullptr && kind != TEXT_KindBox &&
                         kind != TEXT_KindCurve && Links() == nullptr && m_flags.regenDue == 0 &&
                         m_moves < kMostMoves && outlineKey() == m_builtKey;
    SetPts(0, GetPts(0) + by);
    if (!movable) {
        Regen();
        return;
    }
    // Back where they stand (a layout that puts the text where it was): the
    // outlines stay untouched and gather no rounding.
    if (samePoint(GetPts(0), m_builtAt)) return;
    // Measured from where the outlines stand and not taken from `by`: outlines built at x = 10
    // whose point has since been set to 12 must travel 5 when `by` is 3.
    const Pt3D step = GetPts(0) - m_builtAt;
    TEXT_TranslateContours(this, step);
    if (m_outlineBox.known) m_outlineBox.translate(step);
    m_builtAt = GetPts(0);
    ++m_moves;
    CalcExtents(17);
    m_boxCurrent = true;
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
}

bool TextClass::outlinesAsBuilt() const
{
    // Stricter than the test in Translate: outlines that were moved or reshaped do not count, so a
    // refresh replaces them with exact ones.
    const unsigned char kind = GetKind();
    return m_builtKey != 0 && m_info.contours != nullptr && kind != TEXT_KindBox && kind != TEXT_KindCurve &&
           Links() == nullptr && m_moves == 0 && !m_reshaped && GetNumDefPts() > 0 && samePoint(GetPts(0), m_builtAt) &&
           outlineKey() == m_builtKey;
}

short TextClass::Regen() { return regen(false); }

short TextClass::Refresh() { return regen(true); }

short TextClass::regen(bool keepBuilt)
{
    // If the parents cannot be brought up to date, the text keeps its outlines and its
    // regeneration stays due.
    if (!LINK_RegenUpdateParents(this)) return 0;
    const bool kept = keepBuilt && outlinesAsBuilt();
    if (!kept) {
        // Freed first so that CalcDisplayPts starts from an empty store, also when it returns
        // early and builds none.
        FreeContours();
        CalcDisplayPts(0, 0);
    }
    // Kept outlines keep their model box; the view's box is taken afresh.
    CalcExtents(kept && m_boxCurrent ? 4 : 17);
    m_boxCurrent = true;
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    return 1;
}

void TextClass::Draw(short mode)
{
    const short colour = mode == 1 && m_flags.selected ? 10 : mode;
    ENTU_SetColor(this, colour, nullptr);
    // The size of a screen text depends on the view, so its extents are taken again when the view
    // is not of the kind the text was made for.
    if (GetKind() == TEXT_KindScreen && curview != nullptr &&
        (curview->m_flags.subType == 20 || curview->m_flags.subType != m_info.viewKind))
        CalcExtents(17);
    if (GetKind() == TEXT_KindBox) DrawBoxText(colour);
    else DrawText(colour);
    if (m_flags.displayFlags & 2) Hilite(2, colour);
    if (colour == 10 || colour == -10 || m_flags.selected) ENTSEL_DrawEnds(this, colour);
    if (m_numPartIds > 0) ENTU_DrawSelectMarkers(this, colour);
}

short TEXT_PenWidth(const TextClass& text) { return text.IsStick() && (text.GetStyle() & 1) ? 2 : 1; }

void TextClass::DrawText(short mode)
{
    bool outlines = !GetHorizontal() || IsStick();
    if (outlines && !IsStick() && m_info.textData.angle == 0 && m_info.contours != nullptr && curview != nullptr) {
        // Facing the view squarely: the platform font draws it crisper.
        Pt3D sx, sy;
        const Pt3D n = m_info.normal, v = curview->data.viewNorm;
        // The product of the lengths turns the dot product below into a cosine. Where it is zero
        // the cosine is set to 0, and the outlines are kept.
        const double nl = n.length() * v.length();
        Pt3D o, a;
        // The difference between two mapped view points gives the screen's x direction in the
        // model, free of the view's offset.
        curview->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
        curview->ViewToMod(1, 0, 0, &a.x, &a.y, &a.z);
        sx = a - o;
        const double xl = m_info.xAxis.length() * sx.length();
        const double cn = nl > 0 ? std::fabs(n.x * v.x + n.y * v.y + n.z * v.z) / nl : 0;
        // The sign is kept here, unlike for the normal: a text running right to left on the screen
        // has -1 and keeps its outlines, as the platform font could not show it.
        const double cx = xl > 0 ? (m_info.xAxis.x * sx.x + m_info.xAxis.y * sx.y + m_info.xAxis.z * sx.z) / xl : 0;
        (void)sy;
        // A cosine of 0.99999 allows a tilt of about a quarter of a degree.
        if (cn > 0.99999 && cx > 0.99999) outlines = false;
    }
    if ((outlines || GetKind() == TEXT_KindCurve) && m_info.contours != nullptr) {
        // A stick-font text with the bold bit is drawn with a pen of 2.
        const short previous = DSP_2DCalls().penWidth(TEXT_PenWidth(*this));
        // Outline fonts are filled (mode 1); stick glyphs are drawn as open strokes (mode 3).
        text_DrawBezierPts(m_info.contours, m_info.contourCount, IsTrueType() && !IsStick() ? 1 : 3, mode);
        // The pen is shared by all drawing, so the earlier width is put back.
        DSP_2DCalls().penWidth(previous);
        return;
    }
    if (curview == nullptr || m_numDefPts < 1) return;
    const short pixels = TEXT_GetSize(m_info.textData);
    // Text of 2 pixels or less is not drawn with the platform font; the outline branch above has
    // no such limit.
    if (pixels <= 2) return;
    if (globals != nullptr && globals->epsOutput && TEXT_Hooks().psSetFont != nullptr)
        TEXT_Hooks().psSetFont(TEXT_FamilyName(m_info.textData.font).c_str(), pixels, m_info.textData.style);
    SYS_SetFont(m_info.textData.font, pixels, m_info.textData.style);
    short h = 0, v = 0;
    curview->ModToWin(m_defPts[0], &h, &v);
    if (HasBreak()) {
        // Static to keep the large array off the stack; each call overwrites it, so the lines are
        // good only for this drawing.
        static char lines[TEXT_MaxLines][TEXT_LineRoom];
        short n = 0;
        TEXT_BuildMultiLine(m_info.text, lines, &n, TEXT_MaxLines);
        const double p = pixels * (globals != nullptr && globals->printing ? globals->outputScale : 1.0);
        // Lines are 1.1 text heights apart, rounded down: 15 pixels give 16. In printing the
        // output scale is applied first, so 15 at scale 2 gives 33.
        const short step = static_cast<short>(std::trunc(1.1 * p));
        for (short k = 0; k < n; ++k) G2D_writes(h, static_cast<short>(v + k * step), lines[k]);
        return;
    }
    G2D_writes(h, v, m_info.text);
    if (globals != nullptr && globals->epsOutput && TEXT_Hooks().psDrawText != nullptr)
        TEXT_Hooks().psDrawText(this, h, v, m_info.text);
}

void TextClass::DrawBoxText(short mode)
{
    (void)mode;
    // The box is spanned by two definition points, which may be any two opposite corners; the
    // minima and maxima below sort them.
    if (curview == nullptr || m_numDefPts < 2) return;
    short l = 0, t = 0, r = 0, b = 0;
    curview->ModToWin(m_defPts[0], &l, &t);
    curview->ModToWin(m_defPts[1], &r, &b);
    TEXT_GetSize(m_info.textData);
    char* s = GetStrPtr();
    if (s == nullptr) return;
    // Into the window being drawn, whose port is current.
    SYS_DrawBoxText(SYS_GetCurrentWindow(), m_info.textData, m_info.just, std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), s);
}

void TEXT_InstallKind()
{
    // Registers the factory for ENT_TEXT; each call answers a new text that belongs to the caller.
    ENT_RegisterKind(ENT_TEXT, []() -> EntData* { return new TextClass(); });
}
