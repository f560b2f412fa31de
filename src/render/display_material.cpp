// The display material entity: its document record, undo and copies.
#include "render/display_material.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "base/assertion.h"
#include "base/fileio.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/core/read_checks.h"

namespace {

// Material values travel as one block between the entity, its document record, the undo store and
// a copy. Writing and reading walk the same fields in the same order, so a change on one side
// needs the same change on the other and a new version number. Reading and undo replace the block
// whole, so the entity holds either its old values or a complete new set. The factory at the end
// has to be registered before a document is read for its materials to arrive as this class.
constexpr const char* kSource = "display/texture";
// Only this version is read field by field; a record with any other number is skipped to its end.
constexpr short kVersion = 1;

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

MaterialClass::MaterialClass() { m_flags.SetType(ENT_MATERIAL); }

MaterialClass::~MaterialClass() = default;

std::string MaterialClass::Text() const
{
    // The length is bounded because a full field has no terminator to stop at.
    return std::string(m_data.text, strnlen(m_data.text, MaterialData::kTextLength));
}

void MaterialClass::SetText(const char* text)
{
    // Clearing first keeps the tail of a longer old text out of the file and the undo block. Null
    // leaves the field empty; a text of 45 characters keeps its first 40, with no zero after them.
    std::memset(m_data.text, 0, sizeof m_data.text);
    if (text != nullptr) std::memcpy(m_data.text, text, strnlen(text, MaterialData::kTextLength));
}

// --- The record -----------------------------------------------------------------

short MaterialClass::WriteOther(FileStream file, char kind, short level)
{
    (void)level;
    if (file == nullptr) return ENT_IO_FAILED;
    // The start is noted before the first field and handed back after the last one, so every field
    // has to be written between this call and FILEIO_SetDataSize.
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kVersion);
    RGB8_Write(m_data.firstColour, file, kind);
    RGB8_Write(m_data.secondColour, file, kind);
    FILEIO_write_float(file, kind, m_data.scalar);
    m_data.firstPoint.Write(file, kind);
    m_data.secondPoint.Write(file, kind);
    m_data.thirdPoint.Write(file, kind);
    FILEIO_write_char(file, kind, static_cast<char>(m_data.firstFlag));
    FILEIO_write_char(file, kind, static_cast<char>(m_data.secondFlag));
    // The field is 40 bytes wide in the binary forms. A text form line ends
    // the text, so there it stops at a line break the field may hold.
    char text[MaterialData::kTextLength];
    // The line breaks are cut in a local copy, so saving in a text form leaves the entity's own
    // text as it was.
    std::memcpy(text, m_data.text, sizeof text);
    if (fileio_IsTextKind(kind))
        for (char& c : text)
            if (c == '\n' || c == '\r') c = '\0';
    FILEIO_write_string(file, kind, text, MaterialData::kTextLength);
    FILEIO_write_pointer(file, kind, m_data.referenceWord);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short MaterialClass::ReadOther(FileStream file, char kind)
{
    // Kind 4 is answered before the file is looked at, so it counts as skipped even when the file
    // is null.
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    auto damaged = [&](const char* why) -> short {
        ENT_ReadError((std::string("Display material record: ") + why).c_str(), kSource, __LINE__);
        return ENT_IO_FAILED;
    };
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) return damaged("damaged record size");
    const short version = FILEIO_read_short(file, kind);
    // Tested before the version is compared, so that a number from a cut record is not mistaken
    // for another version.
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    // Another version is passed over by its length, the entity left as it is.
    if (version != kVersion)
        return block.SkipToEnd(file) ? static_cast<short>(ENT_IO_SKIPPED) : damaged("damaged record size");

    // Read aside; taken only once the whole record is sound.
    MaterialData d;
    RGB8_Read(d.firstColour, file, kind);
    RGB8_Read(d.secondColour, file, kind);
    d.scalar = FILEIO_read_float(file, kind);
    d.firstPoint.Read(file, kind);
    d.secondPoint.Read(file, kind);
    d.thirdPoint.Read(file, kind);
    d.firstFlag = static_cast<uint8_t>(FILEIO_read_char(file, kind));
    d.secondFlag = static_cast<uint8_t>(FILEIO_read_char(file, kind));
    // One more byte than the field: the text form's reader terminates.
    char text[MaterialData::kTextLength + 1] = {};
    FILEIO_read_string(file, kind, text, MaterialData::kTextLength);
    std::memcpy(d.text, text, sizeof d.text);
    d.referenceWord = FILEIO_read_pointer(file, kind);
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    if (!std::isfinite(d.scalar) || !finite(d.firstPoint) || !finite(d.secondPoint) || !finite(d.thirdPoint))
        return damaged("a number that is not finite");
    // A sized record may end later than the last field read: the rest is skipped, so the next
    // record starts in the right place. Having read past the end is damage. A record without a
    // size has no end to compare with.
    if (block.sized && FILEIO_Tell(file) != block.End()) {
        if (FILEIO_Tell(file) > block.End() || !block.SkipToEnd(file)) return damaged("longer than its size");
    }
    m_data = d;
    return ENT_IO_DONE;
}

// --- Undo, regeneration, copies -------------------------------------------------

void MaterialClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // Actions 1 to 15 pass this test, but 4 and 7 to 15 then reach the default case and record
    // nothing.
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed(kSource, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    switch (action) {
    case 1:
    case 2:
    case 3:
    case 5: ENTU_RecordUndo(this, action, flag); return;
    case 6: {
        if (const EntHooks& h = ENT_Hooks(); h.undoSaveMiscSwap != nullptr) {
            // Action 6 hands over the values as they stand before the change, with the callback
            // that swaps them back, and then records the entity itself as action 1. Without the
            // hook only that second record is made.
            MaterialData block = SaveMaterialData(*this);
            h.undoSaveMiscSwap(this, reinterpret_cast<long*>(&block), long(sizeof block), RestoreMaterialData,
                               nullptr);
        }
        ENTU_RecordUndo(this, 1, flag);
        return;
    }
    default: return;
    }
}

MaterialData MaterialClass::SaveMaterialData(const MaterialClass& material) { return material.m_data; }

short MaterialClass::RestoreMaterialData(EntData* entity, long* data, long size)
{
    // The size has to match because the copies below move exactly one MaterialData each way.
    if (entity == nullptr || data == nullptr || entity->m_flags.type != ENT_MATERIAL ||
        size != long(sizeof(MaterialData)))
        return 0;
    auto* material = dynamic_cast<MaterialClass*>(entity);
    if (material == nullptr) return 0;
    MaterialData saved;
    // An exchange in three steps: with A in the entity and B in the block, saved takes B, the
    // block takes A and the entity takes B. Calling it again with the same block brings A back.
    std::memcpy(static_cast<void*>(&saved), data, sizeof saved);
    std::memcpy(data, static_cast<const void*>(&material->m_data), sizeof saved);
    material->m_data = saved;
    return 1;
}

short MaterialClass::Regen()
{
    LINK_SetRegenDue(0, this);
    m_flags.SetRegenDue(0);
    return 1;
}

EntData* MaterialClass::Copy(const Matrix4& m)
{
    (void)m;  // the points are material values, not geometry
    auto* copy = new (std::nothrow) MaterialClass();
    if (copy == nullptr) return nullptr;
    copy->m_data = m_data;
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    return copy;
}

void MATERIAL_InstallKind()
{
    ENT_RegisterKind(ENT_MATERIAL, []() -> EntData* { return new (std::nothrow) MaterialClass(); });
}
