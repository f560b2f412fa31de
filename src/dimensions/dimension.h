// The dimension entity (type 33) that every kind of dimension shares: its
// settings record DimenStruct, the current defaults gDimenData, the owned
// text items, the accessors, and the kind table through which regeneration,
// display points, drawing, modification, value and explosion reach the kinds.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <span>

#include "base/math/pt3d.h"
#include "entities/core/entity.h"

class TextClass;
class qozList;
// The feature control frame of a GD&T dimension (gdt_frame.h) and the clue
// by which a dimension finds the measured edge of a solid again after the
// solid was rebuilt (entities/solids/feature_clues.h).
struct GDTDimData;
class FeatureClues;

inline constexpr int DIMEN_TextSlots = 55;
// Text item indices.
enum : short {
    DIMEN_ItemValue = 0,
    DIMEN_ItemUpper = 1,
    DIMEN_ItemLower = 2,
    DIMEN_ItemNumerator = 3,
    DIMEN_ItemDenominator = 4,
    DIMEN_ItemSuffix = 5,
    DIMEN_ItemPrefix = 6,
    DIMEN_ItemDual = 7,
};
// dimFlags bits. Bit 1 reads as "flipped" for the length and detail kinds
// and as "exchange the measured points" for the linear kinds.
enum : uint16_t {
    DIMFLAG_Flipped = 0x1,
    DIMFLAG_InPlane = 0x2,
    DIMFLAG_Stacked = 0x4,
    DIMFLAG_ScaleWithText = 0x8,
    DIMFLAG_OrdinateOrigin = 0x10,
    DIMFLAG_Driving = 0x20,
    DIMFLAG_Inline = 0x40,
};
// The scale-with-text bit of the entity's bit flags, kept equal to
// DIMFLAG_ScaleWithText.
inline constexpr uint32_t FLAG_DimScaleWithText = 0x8000;
// A text item holds at most this many characters.
inline constexpr int DIMEN_ItemChars = 250;
inline constexpr int DIMEN_StdLabelRoom = 34;
// A standard label keeps at most this many characters.
inline constexpr int DIMEN_StdLabelMax = 32;

// The value fields of the settings record, which copy whole.
struct DimenValues {
    uint16_t dimStandard = 0;
    char stdLabel[DIMEN_StdLabelRoom] = {};
    double witnessOver = 0;
    double witnessGap = 0;
    double textOffset = 0;
    double nextOffset = 0;
    double firstOffset = 0;
    int16_t toleranceType = 0;
    int16_t dimNumDecimals = 0;
    int16_t tolNumDecimals = 0;
    uint8_t textPlacement = 0;
    int16_t dimLeadingZeros = 0;
    int16_t dimTrailingZeros = 0;
    int16_t tolLeadingZeros = 0;
    int16_t tolTrailingZeros = 0;
    int16_t displayUnits = 0;
    int16_t arrowType = 0;
    double arrowLeader = 0;
    // Across the dimension line: the pen's arrow width ("DimArrowHeight").
    double arrowHeight = 0;
    // Along the dimension line: the pen's arrow length ("DimArrowLength").
    double arrowWidth = 0;
    double tolTextPercent = 0;
    double tolUpper = 0;
    double tolLower = 0;
    int16_t dimLineInside = 0;
    int16_t witnessStart = 0;
    uint16_t witnessEnd = 0;
    Pt3D xAxis;
    Pt3D yAxis;
    Pt3D normal;
    int16_t font = 0;
    uint8_t style = 0;
    double textHeight = 0;
    double scale = 0;
    uint8_t autoText = 0;
    uint16_t dimFlags = 0;
    int16_t sectionStyle = 0;
    int16_t leaderPresent = 0;
};

// The settings record. The text items and the GD&T data are owned by the
// one dimension that holds the record, so a copy never carries them: a
// copied record starts with every slot empty, and an assignment copies the
// values and leaves the target's own items and data as they were.
struct DimenStruct : DimenValues {
    DimenStruct() = default;
    DimenStruct(const DimenStruct& other) : DimenValues(other) {}
    DimenStruct& operator=(const DimenStruct& other)
    {
        DimenValues::operator=(other);
        return *this;
    }

    TextClass* textItems[DIMEN_TextSlots] = {};
    GDTDimData* gdtData = nullptr;
    // Every slot from this one on is empty, so the walks over the texts
    // stop here rather than at the last of the 55 slots: most dimensions
    // fill only the first few. Whatever puts a text into a slot raises it
    // (NoteTextSlot) or counts afresh (RecountTextSlots); emptying a slot
    // may leave it high, which costs a walk a few empty slots at most.
    short textSlotsInUse = 0;

    void NoteTextSlot(int slot)
    {
        if (slot >= textSlotsInUse && slot < DIMEN_TextSlots) textSlotsInUse = static_cast<short>(slot + 1);
    }
    // The slots up to the last one in use.
    std::span<TextClass*> UsedTextSlots() { return {textItems, static_cast<size_t>(textSlotsInUse)}; }
    std::span<TextClass* const> UsedTextSlots() const { return {textItems, static_cast<size_t>(textSlotsInUse)}; }
    void RecountTextSlots()
    {
        textSlotsInUse = 0;
        for (int i = 0; i < DIMEN_TextSlots; ++i)
            if (textItems[i] != nullptr) textSlotsInUse = static_cast<short>(i + 1);
    }

    uint16_t GetDimStandard() const { return dimStandard; }
    // Sets the id and the fraction bits that standards 8 and 9 carry; the
    // old id.
    uint16_t SetDimStandard(uint16_t id);
    // The label copied into `buffer` (at most length - 1 characters); the
    // record's own label without a buffer.
    char* GetDimStdLabel(char* buffer, unsigned length);
    // Keeps at most 32 characters of the text; the label.
    char* SetDimStdLabel(const char* text);
    bool IsStackedFraction() const { return dimStandard == 8 || (dimFlags & DIMFLAG_Stacked) != 0; }
    bool IsInlineFraction() const { return dimStandard == 9 || (dimFlags & DIMFLAG_Inline) != 0; }
};

// The current defaults new dimensions are built from.
extern DimenStruct gDimenData;
// The angular defaults beside them: angle format, tolerance type and
// tolerance decimals.
extern short gAngularNumDec;
extern short gAngularTextTolType;
extern short gDimAngularTol;

// Dimension kinds (the FlagData sub-type).
enum : unsigned char {
    DIMKIND_Linear = 76,
    DIMKIND_Horizontal = 77,
    DIMKIND_Vertical = 78,
    DIMKIND_Parallel = 79,
    DIMKIND_CenterMark = 82,
    DIMKIND_Angular = 83,
    DIMKIND_BalloonCircle = 84,
    DIMKIND_BalloonBox = 85,
    DIMKIND_BalloonTriangleUp = 86,
    DIMKIND_BalloonTriangleDown = 87,
    DIMKIND_BalloonOctagon = 88,
    DIMKIND_BalloonSlot = 89,
    DIMKIND_BalloonSplitCircle = 90,
    DIMKIND_BalloonSplitBox = 91,
    DIMKIND_SectionHorizontal = 99,
    DIMKIND_SectionVertical = 100,
    DIMKIND_SectionTwoPoint = 101,
    DIMKIND_Detail = 102,
    DIMKIND_BalloonNote = 103,
    DIMKIND_GDT = 104,
    DIMKIND_Length = 105,
    DIMKIND_AlignedSection = 106,
};
inline bool DIMEN_IsLinearKind(unsigned char k) { return k >= 76 && k <= 79; }
inline bool DIMEN_IsBalloonKind(unsigned char k) { return (k >= 84 && k <= 91) || k == 103; }
// The kind's name and its word ("Horizontal Dimension Annotation", "...
// Tag" for a balloon) in the string tables' case; the sub name is this in
// upper case.
std::string DIMEN_KindName(unsigned char kind);
inline bool DIMEN_IsRadialKind(unsigned char k) { return k >= 92 && k <= 95; }
inline bool DIMEN_IsSectionKind(unsigned char k) { return (k >= 99 && k <= 101) || k == 106; }

class DimenClass : public EntData {
public:
    DimenClass();
    // Settings copied from `settings` (ISO values for null), every text slot
    // empty; the kinds' settings constructors call it.
    explicit DimenClass(const DimenStruct* settings);
    // A dimension that a document record is about to fill: its settings
    // stay zero rather than taking the ISO values the record replaces.
    struct ReadingTag {};
    explicit DimenClass(ReadingTag);
    ~DimenClass() override;

    // A dimension's block keeps room for its three defining points behind
    // the object, so that they come with it rather than from a heap block
    // of their own that every regeneration would reach through the entity.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }

    unsigned char Kind() const { return m_flags.subType; }

    // The central operations, by kind (the kind table in dimension.cpp).
    short Regen() override;
    void CalcDisplayPts(short arg, double parameter) override;
    // Also recomputes the display points, which some kinds draw at the
    // entity's resolution.
    void SetResolution(unsigned char level) override;
    void Draw(short mode) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    // Widens the box (not reset first) by the display points, the definition
    // points, the text block and the kind's own geometry.
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    // A new dimension of the same kind and settings with copies of the
    // texts, transformed; links, parents and clues stay behind.
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    // The kind's name for lists, formatted into the caller's buffer within
    // its length; with `withId` "_" and the entity's id follow.
    char* GetSubName(char* buffer, short length, short withId) override;
    // Hit by a definition point, a definition or display segment, a display
    // point, an extension line or leader, or the pick box's centre inside
    // the text block; the first test that hits wins.
    short EntSelect(const SelectStruct& request, double* box, SelectInfoStruct* record) override;
    // Each extension line and pickable leader segment that crosses the box
    // adds a picked point while the record has room; 1 when any did.
    short LeaderExtensionSelected(const SelectStruct& request, double* box, SelectInfoStruct* record);
    // A new drawing scale: sizes follow the ratio of the old to the new;
    // 0 when nothing changes.
    short ApplyInverseScale(double newScale, double oldScale) override;
    // The stick-font texts of a dimension in a drawing view mirrored for
    // reading through the view (plotter_text.cpp); always 1.
    short RotatePlotterText();
    virtual double GetDimValue();
    // Appends plain entities (texts, then the kind's curves) that reproduce
    // the dimension; the caller owns them.
    void Explode(qozList& out);
    // Multiplies the sizes (arrows, witness over and gap, text offset, next
    // offset, text height) by the factor; with `firstOffset` the first
    // offset too (moving the dimension line), with `textHeights` the height
    // of every text item.
    void ScaleValues(double factor, short firstOffset, short textHeights);
    // Composes the value and tolerance texts from the measured value when
    // it is automatic (dimension_compose.cpp).
    void CalcText();
    bool StackedFraction() const { return m_settings.IsStackedFraction(); }
    void StackedFraction(short on);
    // Moves the anchor of the text in the slot, or of every text for -1, by
    // the offset and regenerates what moved.
    void TranslateTextPtr(short slot, const Pt3D& offset);
    // The angle of every text and its kind (screen or model plane text).
    void SetTextAngle(double degrees);
    // Stores the pointer; the text the slot held is not deleted.
    void SetTextPtr(short slot, TextClass* text);
    void FreeTextPtr(short slot);
    // Every text takes the dimension's kind, font, style and height; the
    // deviations the tolerance ratio.
    void UpdateFonts();
    double GetDimWidth() const { return 0; }
    double GetTextWidth() const { return 0; }
    double GetTextHeight(double*, double*) const { return 0; }

    // The standard of the settings, recognised in the standards table; and
    // a standard applied to them.
    unsigned short GetStandard() const;
    void SetStandard(unsigned short id);

    // The document record (dimension_record.cpp): 101 done, 100 not written
    // or passed over, 102 failed.
    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    // The settings overwritten by the bytes of a settings record; nothing is
    // freed or copied deeply.
    void CopyData(const DimenStruct& settings);

    // Deletes the texts and the frame record, and the clues when asked.
    void FreeOwned(bool withClues);

    // The parents and their clues (dimension_links.cpp).
    void GetDimParents(EntData** first, EntData** second);
    void AttachClues();
    void UpdateClues();

    // The box around the texts as five points; 0 when no text takes part.
    short GetCornerPoints(unsigned flags, Pt3D* corners);
    bool IsStickFont() const;

    // Settings access.
    DimenStruct& Settings() { return m_settings; }
    const DimenStruct& Settings() const { return m_settings; }
    void TolUpper(double v) { m_settings.tolUpper = v; }
    double TolUpper() const { return m_settings.tolUpper; }
    void TolLower(double v) { m_settings.tolLower = v; }
    double TolLower() const { return m_settings.tolLower; }
    void DimNumDecimals(short v) { m_settings.dimNumDecimals = v; }
    short DimNumDecimals() const { return m_settings.dimNumDecimals; }
    void TolNumDecimals(short v) { m_settings.tolNumDecimals = v; }
    short TolNumDecimals() const { return m_settings.tolNumDecimals; }
    void ArrowType(unsigned char v) { m_settings.arrowType = v; }
    short ArrowType() const { return m_settings.arrowType; }
    void DimLeadingZeros(short v) { m_settings.dimLeadingZeros = v; }
    short DimLeadingZeros() const { return m_settings.dimLeadingZeros; }
    void DimTrailingZeros(short v) { m_settings.dimTrailingZeros = v; }
    short DimTrailingZeros() const { return m_settings.dimTrailingZeros; }
    void TolLeadingZeros(short v) { m_settings.tolLeadingZeros = v; }
    short TolLeadingZeros() const { return m_settings.tolLeadingZeros; }
    void TolTrailingZeros(short v) { m_settings.tolTrailingZeros = v; }
    short TolTrailingZeros() const { return m_settings.tolTrailingZeros; }
    void ToleranceType(short v) { m_settings.toleranceType = v; }
    short ToleranceType() const { return m_settings.toleranceType; }
    void TextPlacement(unsigned char v) { m_settings.textPlacement = v; }
    unsigned char TextPlacement() const { return m_settings.textPlacement; }
    void WitnessStart(short v) { m_settings.witnessStart = v; }
    short WitnessStart() const { return m_settings.witnessStart; }
    void WitnessEnd(short v) { m_settings.witnessEnd = static_cast<uint16_t>(v); }
    short WitnessEnd() const { return static_cast<short>(m_settings.witnessEnd); }
    void DimLineInside(short v) { m_settings.dimLineInside = v; }
    short DimLineInside() const { return m_settings.dimLineInside; }
    void TolTextPercent(double v) { m_settings.tolTextPercent = v; }
    double TolTextPercent() const { return m_settings.tolTextPercent; }
    void Scale(double v) { m_settings.scale = v; }
    double Scale() const { return m_settings.scale; }
    void SetDisplayUnits(short units) { m_settings.displayUnits = units; }
    // -1 means the document's units; `resolve` asks for them then.
    short GetDisplayUnits(short resolve) const;

    // Sizes stored divided by the base scale of the owning drawing view;
    // raw 1 reads and writes the stored value.
    void ArrowWidth(double v, short raw) { m_settings.arrowWidth = toStored(v, raw); }
    double ArrowWidth(short raw) const { return fromStored(m_settings.arrowWidth, raw); }
    void ArrowHeight(double v, short raw) { m_settings.arrowHeight = toStored(v, raw); }
    double ArrowHeight(short raw) const { return fromStored(m_settings.arrowHeight, raw); }
    void ArrowLeader(double v, short raw) { m_settings.arrowLeader = toStored(v, raw); }
    double ArrowLeader(short raw) const { return fromStored(m_settings.arrowLeader, raw); }
    void TextOffset(double v, short raw) { m_settings.textOffset = toStored(v, raw); }
    double TextOffset(short raw) const { return fromStored(m_settings.textOffset, raw); }
    void NextOffset(double v, short raw) { m_settings.nextOffset = toStored(v, raw); }
    double NextOffset(short raw) const { return fromStored(m_settings.nextOffset, raw); }
    void WitnessGap(double v, short raw) { m_settings.witnessGap = toStored(v, raw); }
    double WitnessGap(short raw) const { return fromStored(m_settings.witnessGap, raw); }
    void WitnessOver(double v, short raw) { m_settings.witnessOver = toStored(v, raw); }
    double WitnessOver(short raw) const { return fromStored(m_settings.witnessOver, raw); }
    // Also slides the dimension line of a linear dimension to the offset.
    void FirstOffset(double v, short raw);
    double FirstOffset(short raw) const { return fromStored(m_settings.firstOffset, raw); }
    // Every text item takes the height; with scale-with-text the arrows,
    // gaps and offsets follow in proportion.
    void TextHeight(double height, short raw);
    double TextHeight(short raw) const { return fromStored(m_settings.textHeight, raw); }
    short GetFont() const { return m_settings.font; }
    short GetStyle() const { return m_settings.style; }
    void SetFont(short font);
    void SetStyle(short style);
    // x, y and their cross product (not normalised) as the plane.
    void SetAxis(Pt3D x, Pt3D y);
    short GetScaleWithText() const { return m_flags.ChkBitFlag(FLAG_DimScaleWithText, 0); }
    void SetScaleWithText(short on);

    // Text items.
    TextClass* GetTextPtr(short index) const;
    // Null text: deletes the item. Otherwise creates or updates it with the
    // dimension's font, height, colour and plane; the item.
    TextClass* SetTextStr(short index, const char* text);
    // The typed full text split into prefix, value and suffix (or the kind's
    // own texts); the item set last.
    TextClass* SetText(const char* text);
    // The full text, at most 253 characters and the terminator.
    void GetText(char* out) const;
    // The box of the display points just written by the kind, which spares
    // the extents that follow in the same regeneration a second pass over
    // them.
    void NoteDisplayBox(const Pt3D& lo, const Pt3D& hi)
    {
        m_displayLo = lo;
        m_displayHi = hi;
        m_displayBoxKnown = true;
    }

    // The last value text written in a plain length unit, with everything
    // its formatting read: the value (compared bit for bit), the unit, the
    // decimals, the zero flags and the decimal comma.
    struct ValueTextMemo {
        bool known = false;
        bool comma = false;
        short units = 0, decimals = 0, leadingZeros = 0, trailingZeros = 0;
        double value = 0;
        char text[24] = "";
    };
    ValueTextMemo& ValueText() { return m_valueText; }

    // What a kind's display points were last computed from, as the kind
    // digests it, and the mark of the dimension's points right after: while
    // both stand, the points and their box are what a new computation would
    // write, and the kind keeps them.
    struct DisplayPointsMemo {
        bool known = false;
        uint64_t inputs = 0;
        uint64_t mark = 0;
        Pt3D lo, hi;
    };
    DisplayPointsMemo& DisplayMemo() { return m_displayMemo; }

    // The fields of the entity.
    Pt3D witnessPts[4];
    Pt3D leaderPts[6];
    int32_t parentId1 = 0;
    int32_t parentId2 = 0;
    int32_t pointId1 = 0;
    int32_t pointId2 = 0;
    double param1 = 0;
    double param2 = 0;
    FeatureClues* clues1 = nullptr;
    FeatureClues* clues2 = nullptr;
    int16_t regenPending = 0;

protected:
    DimenStruct m_settings;

private:
    void init();
    Pt3D m_displayLo, m_displayHi;
    bool m_displayBoxKnown = false;
    ValueTextMemo m_valueText;
    DisplayPointsMemo m_displayMemo;
    // The bar of a stacked fraction across the block's middle, as wide as
    // the denominator.
    void drawFractionBar();
    // The text items in the dimension's layer and colour, then the bar.
    void drawTexts(short mode);
    // Texts facing the screen on a linear dimension: centred on the middle
    // of the leaders in the current view.
    void anchorScreenTexts();
    double baseScale() const;
    double toStored(double v, short raw) const { return raw ? v : v / baseScale(); }
    double fromStored(double v, short raw) const { return raw ? v : v * baseScale(); }
};

// One row of the kind table: the operations of the kinds `first` to `last`.
// An empty operation leaves the central step to the dimension itself.
struct DimenKindOps {
    unsigned char first;
    unsigned char last;
    short (*regen)(DimenClass& dim);
    void (*calcDisplayPts)(DimenClass& dim, short arg, double parameter);
    void (*draw)(DimenClass& dim, short mode);
    void (*modify)(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
    double (*value)(DimenClass& dim);
    void (*explode)(DimenClass& dim, qozList& out);
};
// The row of a kind, or null.
const DimenKindOps* DIMEN_KindOps(unsigned char kind);

// The dimension of an entity, or null. The type is asked first; the cast
// makes sure, since a test double or a kind kept as raw bytes may carry the
// type without being one.
inline DimenClass* DIMEN_Cast(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_DIMENSION ? dynamic_cast<DimenClass*>(e) : nullptr;
}
inline const DimenClass* DIMEN_Cast(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_DIMENSION ? dynamic_cast<const DimenClass*>(e) : nullptr;
}

// The settings of `from` copied onto `to`, without text items and GD&T
// data, with the flag word; the texts follow the new font and height.
void DIMEN_CopySettings(const DimenClass& from, DimenClass& to);

// The default texts and sizes that every dimension tool starts from and
// that the tools' QuickBars edit; shared by all documents. Texts are
// NUL-terminated and always fit their room (DIMEN_CopyDefault cuts).
inline constexpr size_t DIMEN_DefaultTextRoom = 255;
inline constexpr size_t DIMEN_OrdinateTextRoom = 48;
inline constexpr size_t DIMEN_BalloonTextRoom = 30;
extern char gDimenStr[DIMEN_DefaultTextRoom];
extern char gRadDimStr[DIMEN_DefaultTextRoom];
extern char gDiaDimStr[DIMEN_DefaultTextRoom];
extern char gAngDimStr[DIMEN_DefaultTextRoom];
extern char gOrdinateStr[DIMEN_OrdinateTextRoom];
extern char gBalloonStrA[DIMEN_BalloonTextRoom];
extern char gBalloonStrB[DIMEN_BalloonTextRoom];
extern char gDatumTargetStrA[DIMEN_BalloonTextRoom];
extern char gDatumTargetStrB[DIMEN_BalloonTextRoom];
// Model units.
extern double gBalloonWidth;
extern double gCenterMarkOverlap;

// Copies `from` into a default text of `room` bytes; a longer text is cut
// at the room, never written past it.
void DIMEN_CopyDefault(char* to, size_t room, const char* from);
template <size_t N>
void DIMEN_CopyDefault(char (&to)[N], const char* from)
{
    DIMEN_CopyDefault(to, N, from);
}

// At start-up: the default texts and sizes, the defaults from the built-in
// ISO standard, then the table's ANSI entry when the table exists, overlaid
// by the "DefaultDim" section of the preferences file; the angular
// defaults, the dimension layer, the pen's arrow sizes, the metric sizes
// and the arrows-outside flag cleared.
void DIMEN_InitDefaults();
