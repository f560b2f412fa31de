// The calculation entity: its texts, record, undo and dot.
#include "annotation/calculation.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/fileio.h"
#include "base/msglog.h"
#include "display/markers.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"

namespace {

// Keeps two optional heap strings with an entity and carries them through records, undo and
// display. Writing stores each text behind its length, and reading checks both texts before the
// entity takes them over. Undo saves duplicates of the strings, and restoring hands those
// duplicates back to the entity through Adopt. The strings come from malloc or calloc and are
// released with free, so each pointer needs exactly one owner at a time.
constexpr const char* kSource = "annotation/calculation";
constexpr short kCalcVersion = 1;
// Texts longer than this are taken for damage.
constexpr long kMaxTextLength = 1L << 24;

char* copyText(const char* s)
{
    if (s == nullptr) return nullptr;
    const size_t n = std::strlen(s) + 1;
    auto* out = static_cast<char*>(std::malloc(n));
    if (out != nullptr) std::memcpy(out, s, n);
    return out;
}

void writeText(FileStream file, char kind, const char* s)
{
    // The stored length counts the terminating zero, which keeps a missing text apart from an
    // empty one: null writes 0, "" writes 1 and "abc" writes 4.
    const long length = s != nullptr ? static_cast<long>(std::strlen(s)) + 1 : 0;
    FILEIO_write_long(file, kind, length);
    if (length != 0) FILEIO_write_string(file, kind, s, length);
}

// 1 read (text or none), 0 a damaged length.
short readText(FileStream file, char kind, const ENT_SizedBlock& block, char** out)
{
    *out = nullptr;
    const long length = FILEIO_read_long(file, kind);
    if (ENT_ReadFellShort(file, kind) || length < 0 || length > kMaxTextLength) return 0;
    if (length == 0) return 1;
    const long left = FILEIO_BytesLeft(file);
    // The length is checked against what remains before memory is set aside for it. A negative
    // count of bytes left skips the first check, and the block's end counts only for sized
    // records.
    if ((left >= 0 && length > left) || (block.sized && length > block.End() - FILEIO_Tell(file))) return 0;
    // One zeroed byte beyond the stored length keeps the text terminated even when the record's
    // own last byte is not zero.
    auto* text = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
    if (text == nullptr) return 0;
    FILEIO_read_string(file, kind, text, length);
    text[length] = 0;
    if (ENT_ReadFellShort(file, kind)) {
        std::free(text);
        return 0;
    }
    *out = text;
    return 1;
}

struct SavedTexts {
    char* first;
    char* second;
};

void saveTexts(EntData* e)
{
    auto* calc = static_cast<CalculationClass*>(e);
    // The undo block gets its own copies, since the entity frees its strings when a text is
    // replaced.
    SavedTexts block{copyText(calc->First()), copyText(calc->Second())};
    const EntHooks& h = ENT_Hooks();
    if (h.undoSaveMiscData == nullptr) {
        // With no hook to take the block, the copies are released here or they would leak.
        calcFreePtrs(reinterpret_cast<long*>(&block));
        return;
    }
    h.undoSaveMiscData(e, reinterpret_cast<long*>(&block), static_cast<long>(sizeof block), RestoreCalculationData,
                       [](EntData*, long* data, long size) {
                           // A block shorter than two pointers is left alone, because freeing it
                           // would read past its end.
                           if (size >= static_cast<long>(sizeof(SavedTexts))) calcFreePtrs(data);
                       });
}

} // namespace

CalculationClass::CalculationClass() { m_flags.SetType(ENT_CALCULATION); }

CalculationClass::CalculationClass(const char* first, const char* second, const char* name) : CalculationClass()
{
    m_first = copyText(first);
    m_second = copyText(second);
    if (name != nullptr) SetName(name);
    const Pt3D origin(0, 0, 0);
    AssignPts(&origin, 1);
}

CalculationClass::~CalculationClass()
{
    std::free(m_first);
    std::free(m_second);
}

void CalculationClass::SetFirst(const char* s)
{
    std::free(m_first);
    m_first = copyText(s);
}

void CalculationClass::SetSecond(const char* s)
{
    std::free(m_second);
    m_second = copyText(s);
}

// Both pointers must come from malloc or calloc, since the entity later passes them to free.
void CalculationClass::Adopt(char* first, char* second)
{
    std::free(m_first);
    std::free(m_second);
    m_first = first;
    m_second = second;
}

short CalculationClass::WriteOther(FileStream file, char kind, short)
{
    if (file == nullptr) return ENT_IO_FAILED;
    // The position is taken before the first field so that the size can be set once both texts are
    // written.
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kCalcVersion);
    writeText(file, kind, m_first);
    writeText(file, kind, m_second);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short CalculationClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Calculation", kSource, 1, SHRT_MAX, &version))
        return status;
    // Both texts are read into locals, so a damaged record leaves the entity's present texts
    // untouched.
    char* first = nullptr;
    char* second = nullptr;
    if (!readText(file, kind, block, &first) || !readText(file, kind, block, &second)) {
        // Only the first text can be held here, as a failed readText leaves its output null.
        std::free(first);
        MSGLOG_AddErrorMsg("Calculation: damaged record", kSource, __LINE__);
        return block.sized && block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    }
    Adopt(first, second);
    return block.SkipToEnd(file) ? ENT_IO_DONE : ENT_IO_FAILED;
}

void CalculationClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__, saveTexts);
}

short RestoreCalculationData(EntData* entity, long* block, long size)
{
    if (entity == nullptr || entity->m_flags.type != ENT_CALCULATION || block == nullptr ||
        size < static_cast<long>(sizeof(SavedTexts)))
        return 0;
    auto* saved = reinterpret_cast<SavedTexts*>(block);
    static_cast<CalculationClass*>(entity)->Adopt(saved->first, saved->second);
    // The entity owns them now.
    saved->first = nullptr;
    saved->second = nullptr;
    return 1;
}

void calcFreePtrs(long* block)
{
    if (block == nullptr) return;
    auto* saved = reinterpret_cast<SavedTexts*>(block);
    std::free(saved->first);
    std::free(saved->second);
    saved->first = nullptr;
    saved->second = nullptr;
}

void CalculationClass::Draw(short mode)
{
    if (m_numDefPts < 1 || m_defPts == nullptr) return;
    ENTU_SetColor(this, mode, nullptr);
    DSP_DrawPnt(m_defPts[0]);
}

void CALC_InstallKind()
{
    ENT_RegisterKind(ENT_CALCULATION, []() -> EntData* { return new (std::nothrow) CalculationClass(); });
}
