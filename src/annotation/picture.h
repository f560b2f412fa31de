// The picture entity as far as drawing views hold one: a bitmap of its own
// (pixel size, kind and bytes), the flat display offset, and its record.
// Pictures placed on the sheet come later; until then documents keep them
// as generic entities, and only a drawing view makes and reads one.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/core/entity.h"

class PictClass : public EntData {
public:
    PictClass();
    // A copy of the image and its offset; the entity flags stay its own.
    PictClass& operator=(const PictClass& from);
    PictClass(const PictClass&) = delete;
    ~PictClass() override = default;

    short WriteOther(FileStream file, char kind, short level) override;
    // 100 for a version it does not know (passed over whole), 102 for a
    // damaged record (the picture then unchanged), else 101.
    short ReadOther(FileStream file, char kind) override;
    short Regen() override { return 1; }
    void Draw(short) override {}
    EntData* Copy(const Matrix4&) override;
    using EntData::Copy;

    // Set when its data could not be set up at construction.
    bool failed = false;
    // Cleared before a drawing view shows it.
    short displayFlag = 1;
    // Where a flat draw puts the lower-left corner, in fractions of the area.
    double offsetX = 0;
    double offsetY = 0;
    // 1 a classic picture, 8 a bitmap image.
    short pictureKind = 8;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    std::vector<unsigned char> pixels;
};
