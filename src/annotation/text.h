// TextClass: the text entity, type 5. One line or several (joined by the
// break code backslash + "P"), facing the screen (kind 1), in its plane
// (2), along a parent curve (3, link kind 9) or wrapped in a box (4). It
// keeps its style record, its plane (normal, x axis with the width factor,
// y axis), its cached character outlines and, for box texts, the long text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "annotation/text_outlines.h"
#include "base/draw_records.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"
#include "platform/fonts.h"

enum : unsigned char {
    TEXT_KindScreen = 1,
    TEXT_KindPlane = 2,
    TEXT_KindCurve = 3,
    TEXT_KindBox = 4,
};

// The lines a 255-character text can have: one more than its break codes.
inline constexpr int TEXT_MaxLines = 128;
inline constexpr int TEXT_LineRoom = 256;

// The text record: everything that the undo snapshot copies as one block.
struct TextInfo {
    char text[TEXT_LineRoom] = {};
    TextData textData;
    Pt3D normal{0, 0, 1};
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    CharContours* contours = nullptr;  // owned; one entry per character
    int16_t contourCount = 0;
    int16_t viewKind = 0;
    uint8_t just = 0;                  // 0 left, 1 centre, 2 right
    char* longText = nullptr;          // owned
};

class qozList;

class TextClass : public EntData {
public:
    TextClass();
    explicit TextClass(Pt3D p);
    TextClass(Pt3D p, const char* s);
    ~TextClass() override;

    bool Is3D() const override { return false; }
    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short mode, double parameter) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    // As Regen, but outlines that stand exactly as a build from the text as
    // it is now would lay them are kept: for owners that regenerate their
    // texts after every placement, most often unchanged.
    short Refresh();
    void Draw(short mode) override;
    short ApplyInverseScale(double oldScale, double newScale) override;

    void Init();
    TextInfo& Info() { return m_info; }
    const TextInfo& Info() const { return m_info; }

    // The text buffer: at most 255 characters kept. Frees the outlines.
    void SetText(const char* s);
    const char* GetText() const { return m_info.text; }
    // The long text: a copy of s (empty for null).
    void SetStrPtr(const char* s);
    char* GetStrPtr();
    char* GetStrPtr(char* buffer, short n);
    const char* GetStrPtr() const { return m_info.longText; }

    void SetJust(short j)
    {
        if (j >= 0 && j <= 2) m_info.just = static_cast<uint8_t>(j);
    }
    short GetJust() const { return m_info.just; }
    short GetHorizontal() const { return m_flags.ChkBitFlag(FLAG_TextHorizontal, 0) ? 0 : 1; }
    void SetHorizontal(short h);
    short GetKind() const { return m_flags.subType; }
    void SetKind(unsigned char kind) { m_flags.SetSubType(kind); }
    void SetTextType(short font);
    short GetTextType() const { return m_info.textData.font; }
    void SetStyle(short style);
    short GetStyle() const { return m_info.textData.style; }
    // flag 1: stored model units; 0: the units seen on the sheet.
    void SetHeight(double h, short flag);
    double GetHeight(double* out, short flag) const;
    void SetHeightPts(double p, short flag);
    double GetHeightPts(double* out, short flag) const;
    void SetAngle(double a);
    double GetAngle(double* out = nullptr) const
    {
        if (out != nullptr) *out = m_info.textData.angle;
        return m_info.textData.angle;
    }
    void ModifyAngle(double a);
    short IsTrueType() const;
    bool IsStick() const { return m_info.textData.font == 32000; }
    bool HasBreak() const;

    double GetTextWidth() const;
    // Five corners (the fifth repeats the first) of the text's box at
    // `origin`; mode 2 draws the box, 3 also the descent band.
    void GetCornerPoints(short mode, Pt3D origin, Pt3D* corners);
    double GetHtInfo(double* ascent, double* descent, short flag) const;

    // Copies the text record of `src` (no outlines, its own long text).
    void CopyData(const TextClass* src);
    // A box text's content as a screen text, for the caller's list.
    void Explode(qozList& list);
    // The lines of the text's character outlines, appended to the list (the
    // conversion tool's outlines, through its slot); 0 without it.
    short Explode(qozList* list);

    // Drops the outlines; their memory stays with the text for its next
    // build (see m_block).
    void FreeContours();
    // Says that the outlines were changed in place after they were built
    // (mirrored, say): the next regeneration builds them afresh.
    void OutlinesReshaped()
    {
        m_reshaped = true;
        m_boxCurrent = false;
        m_outlineBox.known = false;
    }
    // Moves the text by `by`. Outlines built from the text as it stands
    // move with it from wherever they were built, as a rebuild at the new
    // place would give them (within their float rounding), and its extents
    // follow; a text changed since its outlines were built, a box or curve
    // text, a linked one and outlines already moved many times (whose
    // rounding would add up) are rebuilt instead.
    void Translate(const Pt3D& by);
    // Draws by the platform font, or the outlines.
    void DrawText(short mode);
    void DrawBoxText(short mode);

private:
    double baseScale() const;
    // A digest of everything the outlines are built from but the insertion
    // point: the characters, the style record, the plane, the
    // justification, the kind and the facing flag.
    uint64_t outlineKey() const;
    // Whether the outlines stand exactly as a build from the text as it is
    // now would lay them: built from the same digest at the insertion
    // point, neither moved nor reshaped since.
    bool outlinesAsBuilt() const;
    short regen(bool keepBuilt);
    // The box of the outlines' points: the one the build gathered while it
    // stands, else gathered now.
    TEXT_OutlineBox outlineBox() const;
    friend short AllocateContours(TextClass* text);
    friend void TEXT_FreeContours(TextClass* text);
    TextInfo m_info;
    // The digest and the insertion point of the outlines last built; a key
    // of 0 when none are.
    uint64_t m_builtKey = 0;
    Pt3D m_builtAt;
    // Moves of the outlines since they were built.
    uint8_t m_moves = 0;
    bool m_reshaped = false;
    // The model box of the extents was taken from the outlines as they
    // stand.
    bool m_boxCurrent = false;
    // The box of the outline points, gathered by the build and moved with
    // the outlines; unknown once they change otherwise.
    TEXT_OutlineBox m_outlineBox;
    // One block holds the character table and, for the stick font, every
    // character's contours. Dropping the outlines keeps it, so that a text
    // rebuilt again and again (a dimension's value at each regeneration)
    // reuses its memory instead of returning it to the allocator piece by
    // piece; it is released with the text.
    void* m_block = nullptr;
    size_t m_blockBytes = 0;
};

// Splits a text at its break codes into `table` (rows of TEXT_LineRoom
// characters, `size` rows); lines past the table join the last row's end
// no further: nothing is written past it. Answers the line count written
// through `count` (at most `size`).
void TEXT_BuildMultiLine(const char* text, char (*table)[TEXT_LineRoom], short* count, short size);
// The pen width a text's outlines are drawn with: 2 for a bold stick-font
// text, else 1.
short TEXT_PenWidth(const TextClass& text);
// Multiplies the height of every shown, selected text (also inside
// selected groups) by the factor.
void TEXT_ScaleHeight(double factor);
// The restore function of the undo snapshot.
short RestoreTextData(EntData* entity, long* block, long size);
// Registers the text kind with the document reader.
void TEXT_InstallKind();
