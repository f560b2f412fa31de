// The attribute set entity: its storage, record, undo and copies, the texts
// and numbers it shows, and the comparison that finds identical items.
#include "drawing/attributes.h"
#include "drawing/bom_table.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "base/fileio.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"

namespace {

constexpr const char* kSource = "drafting/bom";
constexpr short kRecordVersion = 1;
// The smallest room a field takes in either file form (three lengths, a
// kind, a value and two terminators), so that a stored count can be checked
// against what is left of its record before anything is allocated.
constexpr long kMinFieldBytes = 6;
// Larger field counts than this are damage, whatever the record's size.
constexpr long kMaxFields = 1L << 16;
constexpr unsigned kUnnamedString = 3609, kSetString = 4696, kRecordString = 5222;

void copyBounded(char* to, size_t size, const char* from)
{
    if (size == 0) return;
    std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

// A label or a text cut to what a slot holds.
void assignBounded(std::string& to, const char* from)
{
    to.assign(from != nullptr ? from : "", from != nullptr ? ::strnlen(from, ATT_TextSlot - 1) : 0);
}

char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A case-blind hash of a text, consistent with STR_ICompare over 255
// characters.
size_t textHash(const char* s, size_t seed)
{
    size_t h = seed;
    for (int i = 0; i < 255 && s[i] != 0; ++i) h = h * 131 + static_cast<unsigned char>(lowerChar(s[i]));
    return h;
}



// The saved fields of an undo record.
struct SavedFields {
    char setName[ATT_NameSize];
    int32_t capacity;
    int32_t fieldCount;
    std::unique_ptr<AttributeClass> copy;
};

SavedFields* savedOf(long* block) { return block != nullptr ? *reinterpret_cast<SavedFields**>(block) : nullptr; }

short restoreFields(EntData* entity, long* block, long size)
{
    AttributeClass* set = ATT_Cast(entity);
    if (set == nullptr || size < static_cast<long>(sizeof(void*))) return 0;
    SavedFields* saved = savedOf(block);
    if (saved == nullptr || saved->copy == nullptr) return 0;
    set->Copy(saved->copy.get());
    delete saved;
    *reinterpret_cast<SavedFields**>(block) = nullptr;
    return 1;
}

void freeFields(EntData*, long* block, long size)
{
    if (block == nullptr || size < static_cast<long>(sizeof(void*))) return;
    delete savedOf(block);
    *reinterpret_cast<SavedFields**>(block) = nullptr;
}

void saveFields(EntData* e)
{
    AttributeClass* set = ATT_Cast(e);
    const EntHooks& h = ENT_Hooks();
    if (set == nullptr || h.undoSaveMiscData == nullptr) return;
    auto* saved = new (std::nothrow) SavedFields{};
    if (saved == nullptr) return;
    saved->copy.reset(new (std::nothrow) AttributeClass());
    if (saved->copy == nullptr) {
        delete saved;
        return;
    }
    saved->copy->Copy(set);
    SavedFields* block[1] = {saved};
    h.undoSaveMiscData(e, reinterpret_cast<long*>(block), static_cast<long>(sizeof block), restoreFields, freeFields);
}

void writeText(FileStream file, char kind, const char* text)
{
    const long n = static_cast<long>(std::strlen(text)) + 1;
    FILEIO_write_short(file, kind, static_cast<short>(n));
    FILEIO_write_string(file, kind, text, n);
}

// Room left of the record (or of the stream when the record carries no size).

// A stored text of `n` bytes (its NUL included), up to its first NUL; false
// when the length does not fit what is left of the record.
bool readText(FileStream file, char kind, const ENT_SizedBlock& block, std::string& out)
{
    const short n = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind) || n < 1) return false;
    const long room = ENT_RoomLeft(file, block);
    if (room >= 0 && n > room) return false;
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    if (FILEIO_read_string(file, kind, buffer.data(), n) < 0 || ENT_ReadFellShort(file, kind)) return false;
    buffer[static_cast<size_t>(n)] = 0;
    out = buffer.c_str();
    return true;
}

struct KeywordRow {
    const char* keyword;
    short kind;
};
// The keywords of definition files, in the order they are tried.
constexpr KeywordRow kKeywords[] = {
    {"density", ATT_KindDensity}, {"volume", ATT_KindVolume},   {"perimeter", ATT_KindPerimeter},
    {"weight", ATT_KindWeight},   {"layer", ATT_KindLayer},     {"string", ATT_KindString},
    {"area", ATT_KindArea},       {"float", ATT_KindFloat},     {"integer", ATT_KindInteger},
    {"sum", ATT_KindSum},         {"qty", ATT_KindQty},         {"index", ATT_KindIndex},
    {"cgx", ATT_KindCGX},         {"cgy", ATT_KindCGY},         {"cgz", ATT_KindCGZ},
    {"name", ATT_KindName},       {"material", ATT_KindMaterial},
};

} // namespace

AttributeClass* ATT_Cast(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_ATTRIBUTE ? static_cast<AttributeClass*>(e) : nullptr;
}

short ATT_KindOfKeyword(const char* keyword)
{
    if (keyword == nullptr) return ATT_KindNone;
    for (const KeywordRow& row : kKeywords)
        if (stricmp(keyword, row.keyword) == 0) return row.kind;
    return ATT_KindNone;
}

bool ATT_SameText(const char* a, const char* b)
{
    // Equal bytes first: the sets of one bill of materials mostly hold
    // the very same texts, and the case-blind walk costs a call per
    // character.
    if (a == nullptr || b == nullptr) return false;
    return std::strncmp(a, b, 255) == 0 || STR_ICompare(a, b, 255) != 0;
}

std::string ATT_NumberText(double v)
{
    // Equal numbers print alike: a negative zero as zero.
    if (v == 0) v = 0.0;
    // Sized first: a huge value prints hundreds of digits in "%f".
    const int n = std::snprintf(nullptr, 0, "%f", v);
    if (n <= 0) return "";
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%f", v);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Quantities, integers and item numbers past 32767 keep their value.
int32_t ATT_WholeNumber(double v)
{
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

AttributeClass::AttributeClass()
{
    m_flags.SetType(ENT_ATTRIBUTE);
    m_flags.subType = ATT_SubSet;
    // Derived: never drawn, picked or walked on its own.
    m_flags.ownerKind = 1;
    Reserve(ATT_InitialSlots);
}

void AttributeClass::Reserve(int32_t slots)
{
    if (slots <= Slots()) return;
    const size_t n = static_cast<size_t>(slots);
    fields.resize(n);
}

void AttributeClass::SetSetName(const char* name) { copyBounded(setName, sizeof setName, name); }

void AttributeClass::SetLabel(long i, const char* label)
{
    if (i >= 0 && i < Slots()) assignBounded(fields[i].label, label);
}

void AttributeClass::SetText(long i, const char* text)
{
    if (i >= 0 && i < Slots()) assignBounded(fields[i].text, text);
}

short AttributeClass::Add(const char* label, short kind)
{
    if (fieldCount + 1 >= capacity) return 0;
    Reserve(fieldCount + 1);
    assignBounded(fields[fieldCount].label, label);
    fields[fieldCount].kind = kind;
    ++fieldCount;
    return 1;
}

void AttributeClass::Copy(const AttributeClass* source)
{
    if (source == nullptr || source == this) return;
    // The fields in use: a declared capacity beyond them is storage that
    // Add makes when a field is added, not before.
    Reserve(source->fieldCount);
    copyBounded(setName, sizeof setName, source->setName);
    capacity = source->capacity;
    fieldCount = std::min(source->fieldCount, source->Slots());
    std::copy(source->fields.begin(), source->fields.begin() + fieldCount, fields.begin());
}

EntData* AttributeClass::Copy(const Matrix4&)
{
    auto* copy = new (std::nothrow) AttributeClass();
    if (copy == nullptr) return nullptr;
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->m_flags.selected = 0;
    copy->Copy(this);
    return copy;
}

short AttributeClass::WriteOther(FileStream file, char kind, short)
{
    if (file == nullptr) return ENT_IO_FAILED;
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kRecordVersion);
    writeText(file, kind, setName);
    FILEIO_write_long(file, kind, capacity);
    FILEIO_write_long(file, kind, fieldCount);
    for (int32_t i = 0; i < fieldCount && i < Slots(); ++i) {
        writeText(file, kind, fields[i].label.c_str());
        FILEIO_write_short(file, kind, fields[i].kind);
        FILEIO_write_double(file, kind, fields[i].value);
        writeText(file, kind, fields[i].text.c_str());
    }
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short AttributeClass::ReadOther(FileStream file, char kind)
{
    if (kind != 1 && kind != 2 && kind != 10 && kind != 11) return ENT_IO_SKIPPED;
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Attribute set", kSource, kRecordVersion,
                                                kRecordVersion, &version))
        return status;
    // Everything is read into a scratch set first: a refused record leaves
    // this set as it was.
    AttributeClass read;
    const auto refuse = [&](const char* why) -> short {
        MSGLOG_AddWarningMsg((std::string("Attribute set refused: ") + why).c_str(), kSource, __LINE__);
        return block.sized && block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    };
    std::string text;
    if (!readText(file, kind, block, text)) return refuse("its name does not fit");
    read.SetSetName(text.c_str());
    const long storedCapacity = FILEIO_read_long(file, kind);
    const long count = FILEIO_read_long(file, kind);
    if (ENT_ReadFellShort(file, kind)) return refuse("the record ends early");
    const long room = ENT_RoomLeft(file, block);
    if (count < 0 || count > kMaxFields || (room >= 0 && count * kMinFieldBytes > room))
        return refuse("its field count does not fit the record");
    if (storedCapacity < 0 || storedCapacity > kMaxFields) return refuse("its capacity is out of range");
    // Storage for the stored fields only: a large declared capacity costs
    // nothing until fields are added.
    read.Reserve(static_cast<int32_t>(count));
    for (long i = 0; i < count; ++i) {
        if (!readText(file, kind, block, text)) return refuse("a label does not fit the record");
        read.SetLabel(i, text.c_str());
        read.fields[i].kind = FILEIO_read_short(file, kind);
        read.fields[i].value = FILEIO_read_double(file, kind);
        if (ENT_ReadFellShort(file, kind)) return refuse("the record ends early");
        if (!readText(file, kind, block, text)) return refuse("a text does not fit the record");
        read.SetText(i, text.c_str());
    }
    read.capacity = static_cast<int32_t>(storedCapacity);
    read.fieldCount = static_cast<int32_t>(count);
    Copy(&read);
    return block.SkipToEnd(file) ? ENT_IO_DONE : ENT_IO_FAILED;
}

void AttributeClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, 81, saveFields);
}

short AttributeClass::Regen()
{
    if (m_flags.subType == ATT_SubBomRecord) {
        BOM_RegenBOM(this);
    }
    LINK_SetRegenDue(0, this);
    m_flags.SetRegenDue(0);
    return 1;
}

short AttributeClass::RemoveLinks(short a, short b)
{
    EntData::RemoveLinks(a, b);
    return 1;
}

char* AttributeClass::GetSubName(char* buffer, short length, short withId)
{
    static char name[ATT_TextSlot + 40];
    if (setName[0] == 0) {
        std::snprintf(name, sizeof name, "%s %d", ISTR_Text(kUnnamedString).c_str(), m_flags.subType);
    } else if (m_flags.subType == ATT_SubSet || m_flags.subType == ATT_SubBomRecord) {
        const unsigned suffix = m_flags.subType == ATT_SubSet ? kSetString : kRecordString;
        std::snprintf(name, sizeof name, "%s %s", setName, ISTR_Text(suffix).c_str());
    } else {
        copyBounded(name, sizeof name, setName);
    }
    if (withId != 0) {
        char withNumber[sizeof name];
        std::snprintf(withNumber, sizeof withNumber, "%.*s_%" PRId32, static_cast<int>(ATT_TextSlot), name,
                      static_cast<int32_t>(m_flags.id));
        copyBounded(name, sizeof name, withNumber);
    }
    if (buffer != nullptr && length > 0) {
        copyBounded(buffer, static_cast<size_t>(length), name);
        return buffer;
    }
    return name;
}

short AttributeClass::CompareSame(const AttributeClass* other) const
{
    if (other == nullptr) return 0;
    if (fieldCount != other->fieldCount || capacity != other->capacity || !ATT_SameText(setName, other->setName)) return 0;
    for (int32_t i = 0; i < fieldCount; ++i) {
        if (fields[i].kind != other->fields[i].kind) return 0;
        if (!ATT_SameText(fields[i].label.c_str(), other->fields[i].label.c_str())) return 0;
        if (!ATT_SameText(fields[i].text.c_str(), other->fields[i].text.c_str())) return 0;
        const short k = fields[i].kind;
        if (k != ATT_KindSum && k != ATT_KindQty && k != ATT_KindIndex && !(fields[i].value == other->fields[i].value))
            return 0;
    }
    return 1;
}

size_t AttributeClass::SameHash() const
{
    // The name and the labels are left out: the sets of one bill of
    // materials share them, so they would not tell items apart, and
    // CompareSame still checks them. Hashing less of what CompareSame
    // compares keeps equal sets hashing alike.
    size_t h = std::hash<int32_t>()(fieldCount) * 31 + std::hash<int32_t>()(capacity);
    for (int32_t i = 0; i < fieldCount; ++i) {
        const short k = fields[i].kind;
        h = h * 37 + static_cast<size_t>(static_cast<unsigned short>(k));
        h = textHash(fields[i].text.c_str(), h);
        if (k == ATT_KindSum || k == ATT_KindQty || k == ATT_KindIndex) continue;
        // Equal numbers hash alike: both zeros as one; a NaN equals nothing,
        // so where it lands does not matter.
        const double v = fields[i].value == 0.0 ? 0.0 : fields[i].value;
        h = h * 41 + std::hash<double>()(v);
    }
    return h;
}

double AttributeClass::GetIndexValue(long index, short convert) const
{
    if (!inRange(index)) return 0.0;
    const double v = fields[index].value;
    if (convert == 0) return v;
    const short unit = UNIT_GetDefUnits();
    switch (fields[index].kind) {
    case ATT_KindPerimeter:
    case ATT_KindCGX:
    case ATT_KindCGY:
    case ATT_KindCGZ: return UNIT_ConvertTo(v, unit);
    case ATT_KindArea: return UNIT_ConvertToArea(v, unit);
    case ATT_KindVolume: return UNIT_ConvertToVolume(v, unit);
    case ATT_KindWeight: return v * UNIT_ConvertToDensity(1.0, unit) * UNIT_ConvertToVolume(1.0, unit);
    case ATT_KindDensity: return UNIT_ConvertToDensity(v, unit);
    case ATT_KindFloat:
    case ATT_KindInteger:
    case ATT_KindSum:
    case ATT_KindQty: return v;
    default: return 0.0;
    }
}

short AttributeClass::GetString(long row, long index, char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0 || !inRange(index)) return 0;
    const size_t n = static_cast<size_t>(size);
    switch (fields[index].kind) {
    case ATT_KindInteger:
    case ATT_KindQty: std::snprintf(buffer, n, "%" PRId32, ATT_WholeNumber(fields[index].value)); return 1;
    case ATT_KindString:
    case ATT_KindLayer:
    case ATT_KindName:
    case ATT_KindMaterial: copyBounded(buffer, n, fields[index].text.c_str()); return 1;
    case ATT_KindIndex: std::snprintf(buffer, n, "%ld", row); return 1;
    case ATT_KindPerimeter:
    case ATT_KindArea:
    case ATT_KindCGX:
    case ATT_KindVolume:
    case ATT_KindFloat:
    case ATT_KindWeight:
    case ATT_KindDensity:
    case ATT_KindSum:
    case ATT_KindCGY:
    case ATT_KindCGZ:
        copyBounded(buffer, n, ATT_NumberText(GetIndexValue(index, 1)).c_str());
        return 1;
    default: return 0;
    }
}

void BOM_InstallKind()
{
    ENT_RegisterKind(ENT_ATTRIBUTE, []() -> EntData* { return new AttributeClass(); });
}
