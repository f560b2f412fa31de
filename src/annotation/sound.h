// SoundClass: the sound note, entity type 29. An icon of 20 by 20 pixels
// whose upper left corner is its one defining point; it stands for a sound
// file (sub-kind 3), a movie file (2) or sound data stored with the note
// itself in old documents (1). Each note owns its stored data: a copy
// copies it and the destructor releases it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/file_name_spec.h"
#include "entities/core/entity.h"

enum : unsigned char {
    SOUND_KindRecorded = 1,
    SOUND_KindMovie = 2,
    SOUND_KindFile = 3,
};

// The icon's side in pixels, and the pictures of sound and movie notes.
inline constexpr short SOUND_IconSize = 20;
inline constexpr long SOUND_SoundPicture = 152, SOUND_MoviePicture = 150;

class SoundClass : public EntData {
public:
    struct SoundData {
        FileNameSpec file;
        unsigned char flag = 0;
        std::vector<unsigned char> data;
    };

    SoundClass();
    // A note of the file (copied into the note).
    explicit SoundClass(const FileNameSpec* file);
    // A note holding a copy of `size` bytes of stored data.
    SoundClass(const unsigned char* data, long size);
    ~SoundClass() override = default;

    bool Is3D() const override { return false; }
    short WriteOther(FileStream file, char kind, short level) override;
    // 100 for stream kind 4 and for a version other than 1 (passed over
    // whole), 102 for a damaged record (the note then unchanged), else 101.
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void Modify(short kind, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    void Draw(short mode) override;

    // Plays the note's file: a movie through the movie player, a sound file
    // through the platform's sound output. Stored data is not played.
    void SoundPlay();

    void CopyData(const SoundClass* from);
    void CopyData(const SoundData& from);
    SoundData& Data() { return m_sound; }
    const SoundData& Data() const { return m_sound; }
    long StoredSize() const { return static_cast<long>(m_sound.data.size()); }

private:
    SoundData m_sound;
};

// What the sound notes ask of the platform above them: the movie player and
// the sound output. Empty slots play nothing.
struct SoundHooks {
    bool (*playMovie)(const FileNameSpec& file) = nullptr;
    bool (*playSoundFile)(const char* path) = nullptr;
};
SoundHooks& SOUND_Hooks();

// The undo record's restore and release: the block holds one pointer to a
// saved SoundData, which the restore takes over.
short RestoreSoundData(EntData* entity, long* block, long size);
void SOUND_FreeSaved(EntData* entity, long* block, long size);
// Registers the note kind with the document reader.
void SOUND_InstallKind();
