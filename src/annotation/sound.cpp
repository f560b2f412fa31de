// The sound note: construction and copies, its record, undo, moving,
// picking by its icon's box, drawing and playing.
#include "annotation/fixed_text.h"
#include "annotation/sound.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "display/view.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_stream.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_support.h"
#include "input/entity_pick_tests.h"
#include "input/select_tools.h"
#include "platform/g2d.h"

namespace {

constexpr const char* kSource = "annotation/sound";
// WriteOther puts this number first and ReadOther gives it as both version limits, so a change to
// the field order needs a new number and a reader that still takes 1.
constexpr short kSoundVersion = 1;
using annotation::readFixed;
using annotation::writeFixed;

// The saved block of an undo record: one pointer to a copy of the data.
SoundClass::SoundData* savedOf(long* block) { return block != nullptr ? *reinterpret_cast<SoundClass::SoundData**>(block) : nullptr; }

// SoundData holds a vector, so its raw bytes cannot stand for it in an undo record. A full copy
// goes on the heap and only its address is recorded; RestoreSoundData or SOUND_FreeSaved later
// deletes it.
void saveSoundData(EntData* e)
{
    auto* note = static_cast<SoundClass*>(e);
    auto* copy = new (std::nothrow) SoundClass::SoundData(note->Data());
    if (copy == nullptr) return;
    const EntHooks& h = ENT_Hooks();
    // With no undo hook nothing would take over the copy, so it is deleted here.
    if (h.undoSaveMiscData == nullptr) {
        delete copy;
        return;
    }
    // The block is an array of one pointer, so the size passed on is that of a pointer, not of the
    // sound data; both callbacks check for at least that much.
    SoundClass::SoundData* block[1] = {copy};
    h.undoSaveMiscData(e, reinterpret_cast<long*>(block), static_cast<long>(sizeof block), RestoreSoundData,
                       SOUND_FreeSaved);
}

} // namespace

// The slots live in one static object made on the first call. The reference lets the platform fill
// them in, and SoundPlay looks at them afresh each time.
SoundHooks& SOUND_Hooks()
{
    static SoundHooks hooks;
    return hooks;
}

SoundClass::SoundClass() { m_flags.SetType(ENT_SOUND); }

SoundClass::SoundClass(const FileNameSpec* file) : SoundClass()
{
    // A null file leaves the name empty, and SoundPlay then does nothing.
    if (file != nullptr) m_sound.file = *file;
    // A note's file is never opened through the note.
    m_sound.file.stream = nullptr;
}

SoundClass::SoundClass(const unsigned char* data, long size) : SoundClass()
{
    // A null pointer or a size of zero or less gives a note without stored data.
    if (data != nullptr && size > 0) m_sound.data.assign(data, data + size);
}

void SoundClass::CopyData(const SoundClass* from)
{
    if (from != nullptr && from != this) CopyData(from->m_sound);
}

void SoundClass::CopyData(const SoundData& from)
{
    // The vector assignment duplicates the bytes, so neither note depends on the other's data; the
    // stream is cleared so that they do not share one.
    m_sound = from;
    m_sound.file.stream = nullptr;
}

short SoundClass::WriteOther(FileStream file, char kind, short)
{
    if (file == nullptr) return ENT_IO_FAILED;
    // Taken before the first write, because FILEIO_SetDataSize needs the record's start once all
    // fields are out.
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kSoundVersion);
    writeFixed(file, kind, m_sound.file.name);
    writeFixed(file, kind, m_sound.file.path);
    FILEIO_write_short(file, kind, m_sound.file.volume);
    FILEIO_write_long(file, kind, m_sound.file.directory);
    FILEIO_write_short(file, kind, m_sound.file.reserved);
    // The stream slot is never written as a live value.
    FILEIO_write_long(file, kind, 0);
    FILEIO_write_char(file, kind, static_cast<char>(m_sound.flag));
    // The length goes ahead of the bytes so the reader can check it before allocating. Three
    // stored bytes give 3, the bytes, then the closing 0; a note without data gives 0 and 0.
    FILEIO_write_long(file, kind, StoredSize());
    if (!m_sound.data.empty()) FILEIO_write_rawdata(file, kind, m_sound.data.data(), StoredSize());
    FILEIO_write_long(file, kind, 0);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short SoundClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Sound note", kSource, kSoundVersion, kSoundVersion,
                                                &version))
        return status;
    // Fields are gathered in a local and must be read in exactly the order WriteOther puts them
    // out.
    SoundData read;
    read.file.name = readFixed(file, kind);
    read.file.path = readFixed(file, kind);
    read.file.volume = FILEIO_read_short(file, kind);
    read.file.directory = FILEIO_read_long(file, kind);
    read.file.reserved = FILEIO_read_short(file, kind);
    // A stream slot from a document names nothing of this run.
    (void)FILEIO_read_long(file, kind);
    read.file.stream = nullptr;
    // The cast undoes the signed char of the record: a flag of 200 may come back as -56 and
    // becomes 200 again.
    read.flag = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    const long size = FILEIO_read_long(file, kind);
    // The size must fit what is left of the record and of the stream.
    const long room = ENT_RoomLeft(file, block);
    // This comes before the resize, so a damaged length cannot ask for a huge buffer: with 300
    // bytes left, a size of 500 is refused. A negative room sets no limit.
    if (ENT_ReadFellShort(file, kind) || size < 0 || (room >= 0 && size > room)) {
        MSGLOG_AddErrorMsg("Sound note: damaged record", kSource, __LINE__);
        // When the block's end is known the damaged record can be stepped over, and reading can go
        // on after it; otherwise the read fails.
        return block.sized && block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    }
    read.data.resize(static_cast<size_t>(size));
    if (size > 0 && FILEIO_read_rawdata(file, kind, read.data.data(), size) != size) {
        MSGLOG_AddErrorMsg("Sound note: record cut short", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    (void)FILEIO_read_long(file, kind);
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    // The note changes only here, after the closing long was read too, so each earlier return
    // leaves its old data in place.
    m_sound = std::move(read);
    return block.SkipToEnd(file) ? ENT_IO_DONE : ENT_IO_FAILED;
}

void SoundClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__, saveSoundData);
}

// Returns 1 when the saved data went into the note and 0 when nothing was done. The slot is
// emptied afterwards, so a later SOUND_FreeSaved on the same block deletes null, which is
// harmless, and a second restore returns 0.
short RestoreSoundData(EntData* entity, long* block, long size)
{
    if (entity == nullptr || entity->m_flags.type != ENT_SOUND || block == nullptr ||
        size < static_cast<long>(sizeof(void*)))
        return 0;
    SoundClass::SoundData* saved = savedOf(block);
    if (saved == nullptr) return 0;
    static_cast<SoundClass*>(entity)->Data() = std::move(*saved);
    delete saved;
    // The block no longer owns the copy.
    *reinterpret_cast<SoundClass::SoundData**>(block) = nullptr;
    return 1;
}

void SOUND_FreeSaved(EntData*, long* block, long size)
{
    if (block == nullptr || size < static_cast<long>(sizeof(void*))) return;
    delete savedOf(block);
    *reinterpret_cast<SoundClass::SoundData**>(block) = nullptr;
}

void SoundClass::Modify(short kind, Matrix4 m, Pt3D*)
{
    // Without picked parts the whole note moves, whatever kind was asked for. A kind 3 call
    // therefore stays 3, and skips the marking of links below, only when parts are picked.
    if (m_numPartIds == 0 || m_numDefPts == 0) kind = 2;
    if (m_numDefPts == 0 || m_defPts == nullptr) return;
    if (kind == 1) curves::MoveSelectedPoints(this, m);
    else MAT_MultPts(m_numDefPts, m_defPts, m);
    CalcDisplayPts(1, 0);
    // The icon keeps its pixel size, so its extents are not refreshed here.
    if (kind != 3) LINK_SetRegenDue(0, this);
}

EntData* SoundClass::Copy(const Matrix4& m)
{
    auto* copy = new (std::nothrow) SoundClass();
    if (copy == nullptr) return nullptr;
    if (m_numDefPts > 0 && m_defPts != nullptr) {
        // A local point is transformed, so the original stays where it is.
        Pt3D p = m_defPts[0];
        MAT_MultPts(1, &p, m);
        copy->AssignPts(&p, 1);
    }
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    // Cleared after SetFlags, so a selection mark carried over with the flags does not stay on the
    // copy.
    copy->m_flags.selected = 0;
    copy->CopyData(this);
    return copy;
}

short SoundClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    if (box == nullptr || m_numDefPts < 1 || m_defPts == nullptr) return 0;
    if (ENTSEL_CheckDefPtInBox(this, settings, box, info)) return 1;
    if (curview == nullptr) return 0;
    short wx = 0, wy = 0;
    curview->ModToWin(m_defPts[0], &wx, &wy);
    Pt3D corners[2];
    corners[0] = m_defPts[0];
    // The icon's size is fixed in pixels, so its far corner is found in the window and brought
    // back through model to view coordinates, where the pick box lies.
    curview->WinToMod(static_cast<short>(wx + SOUND_IconSize), static_cast<short>(wy + SOUND_IconSize), &corners[1].x,
                      &corners[1].y, &corners[1].z);
    curview->ModToView(2, corners);
    Pt3D lo, hi;
    // Sorts the corners on each axis, since a step down the window may lower the view's y.
    V3GetDExtents(corners, 2, 1, 2, &lo, &hi);
    // Touching the box counts as a hit.
    if (box[0] > hi.x || lo.x > box[2] || box[1] > hi.y || lo.y > box[3]) return 0;
    if (info != nullptr) ENTSEL_AddPId(info, this, 0, m_defPts[0], nullptr, PICK_KIND_EXTENTS);
    return 1;
}

void SoundClass::Draw(short mode)
{
    if (curview == nullptr || m_numDefPts < 1 || m_defPts == nullptr) return;
    short wx = 0, wy = 0;
    curview->ModToWin(m_defPts[0], &wx, &wy);
    // A selected note drawn in mode 1 switches to 10 before the colour is set; it still gets its
    // picture, and its ends below.
    if (mode == 1 && m_flags.selected) mode = 10;
    ENTU_SetColor(this, mode, nullptr);
    const short right = static_cast<short>(wx + SOUND_IconSize), bottom = static_cast<short>(wy + SOUND_IconSize);
    if (mode == 2 || mode == -2) G2D_rect(5, wx, wy, right, bottom, 0);
    else if (mode == 0) G2D_rect(1, wx, wy, right, bottom, 0);
    else {
        // Any sub-kind other than recorded or file, an unset one included, shows the movie
        // picture.
        const bool sound = m_flags.subType == SOUND_KindRecorded || m_flags.subType == SOUND_KindFile;
        G2D_drawpicture(1, wx, wy, right, bottom, sound ? SOUND_SoundPicture : SOUND_MoviePicture, false);
    }
    if (m_flags.displayFlags & 2) Hilite(2, mode);
    if (mode == 10 || m_flags.selected) ENTSEL_DrawEnds(this, mode);
}

void SoundClass::SoundPlay()
{
    const SoundHooks& h = SOUND_Hooks();
    if (m_sound.file.name.empty()) return;  // stored data keeps its bytes and is not played
    // Only the movie sub-kind goes to the movie player; every other note with a file name is
    // played as a sound file.
    if (m_flags.subType == SOUND_KindMovie) {
        if (h.playMovie != nullptr) h.playMovie(m_sound.file);
        return;
    }
    if (h.playSoundFile != nullptr) h.playSoundFile(m_sound.file.FullName().c_str());
}

void SOUND_InstallKind()
{
    // The factory gives a blank note, or null when memory runs out.
    ENT_RegisterKind(ENT_SOUND, []() -> EntData* { return new (std::nothrow) SoundClass(); });
}
