// Colour values and the pen every entity carries: the record forms of RGB8
// (three bytes, the model's colours), RGBFloat (0 to 1, rendering), kxLineFont (pen style,
// line pattern, arrowheads, colour, pattern scale, width), the analysis
// display settings of solids and surfaces, and the pen scale functions of
// drawing views.
#pragma once

#include <cstdint>

#include "base/draw_records.h"
#include "base/fileio.h"

class EntData;
class AuxViewClass;
struct RGBFloat;

// RGB8 (base/draw_records.h): its value forms. Components from 0 to 1;
// above 1 gives 255, below 0 gives 0, else truncated times 255.
void RGB8_Set(RGB8& c, double r, double g, double b);
void RGB8_Set(RGB8& c, const RGBFloat& f);
// The record "RGB8": three chars. 0 without a file.
short RGB8_Write(const RGB8& c, FileStream file, char kind);
// The same fields into a field sink (FILEIO_WriteFields), for the writers
// of records that hold a colour.
template <class Out>
__attribute__((always_inline)) inline void RGB8_PutFields(const RGB8& c, Out& out)
{
    out.Start("RGB8");
    out.Char(static_cast<char>(c.red));
    out.Char(static_cast<char>(c.green));
    out.Char(static_cast<char>(c.blue));
    out.End();
}
short RGB8_Read(RGB8& c, FileStream file, char kind);

struct RGBFloat {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    void Set(const RGB8& c);
    // The three doubles alone, or in a record of that name (the name is not
    // checked on reading). 0 without a file.
    short Write(FileStream file, char kind) const;
    short Read(FileStream file, char kind);
    short Write(FileStream file, char kind, const char* name) const;
    short Read(FileStream file, char kind, const char* name);
};

// Arrowhead bytes: bits 0 to 6 the kind, bit 7 shown.
inline constexpr unsigned char PEN_ArrowShown = 0x80;
inline constexpr unsigned char PEN_ArrowKindMask = 0x7F;

class kxLineFont {
public:
    kxLineFont() = default;

    unsigned char GetPenStyle() const { return m_penStyle; }
    unsigned char GetLineStyle() const { return m_linePattern; }
    float GetScale() const { return m_patternScale; }
    float GetWidth() const { return m_lineWidth; }
    const RGB8& GetRGB() const { return m_colour; }

    // Each stores a changed value and then clears the pen style id: a pen
    // whose pattern, scale, width or colour no longer matches its style
    // stops following it.
    void SetLineStyle(unsigned char id);
    void SetScale(float scale);
    void SetWidth(float width);
    void SetRGB(const RGB8& colour);

    unsigned char GetArrowStart() const { return m_arrowStart & PEN_ArrowKindMask; }
    unsigned char GetArrowEnd() const { return m_arrowEnd & PEN_ArrowKindMask; }
    void SetArrowStart(unsigned char kind);
    void SetArrowEnd(unsigned char kind);
    short QryShowArrowStart() const { return (m_arrowStart & PEN_ArrowShown) ? 1 : 0; }
    short QryShowArrowEnd() const { return (m_arrowEnd & PEN_ArrowShown) ? 1 : 0; }
    void ShowArrowStart(short on);
    void ShowArrowEnd(short on);
    // The whole arrowhead bytes, kind and show bit.
    unsigned char ArrowStartByte() const { return m_arrowStart; }
    unsigned char ArrowEndByte() const { return m_arrowEnd; }
    void SetArrowStartByte(unsigned char value) { m_arrowStart = value; }

    float GetArrowLength() const { return m_arrowLength; }
    float GetArrowWidth() const { return m_arrowWidth; }
    float GetDotSize() const { return m_arrowLength; }
    // Sizes of 1e-6 and less are ignored.
    void SetArrowLength(float value);
    void SetArrowWidth(float value);
    void SetDotSize(float value) { SetArrowLength(value); }
    float GetArrowSide() const;
    float GetArrowAngle() const;
    // Keep the side and change the opening angle (1e-6 to 180 degrees), or
    // keep the angle and change the side.
    void SetArrowAngle(float degrees);
    void SetArrowSide(float side);

    void SetFlagArrowSize(unsigned char bits) { m_mixedArrowSizes |= bits; }
    unsigned char GetFlagArrowSize(unsigned char bits) const { return m_mixedArrowSizes & bits; }
    void ResetFlagArrowSize() { m_mixedArrowSizes = 0; }

    // Makes the pen follow style `id` with the style's values; nothing
    // without the style manager or for an id beyond its styles.
    void SetPenStyle(EntData* entity, unsigned char id);
    // Copies the values of the pen's style into it.
    void ApplyPenStyle(EntData* entity);
    // Stores the id alone (readers and the style manager).
    void SetPenStyleId(unsigned char id) { m_penStyle = id; }

    // The record "kxLineFont". The pen style travels only from level 6 on;
    // the reader's form (5 or 6) comes from the enclosing flags record.
    short Write(FileStream file, char kind, short level) const;
    // The same fields into a field sink (FILEIO_WriteFields), for the
    // writers of records that hold a pen.
    template <class Out>
    __attribute__((always_inline)) void PutFields(Out& out, short level) const
    {
        out.Start("kxLineFont");
        if (level > 5) {
            out.Short(1);
            out.Char(static_cast<char>(m_penStyle));
        }
        out.Char(static_cast<char>(m_linePattern));
        out.Char(static_cast<char>(m_arrowStart));
        out.Char(static_cast<char>(m_arrowEnd));
        RGB8_PutFields(m_colour, out);
        out.Float(m_patternScale);
        out.Float(m_lineWidth);
        out.Float(m_arrowLength);
        out.Float(m_arrowWidth);
        out.End();
    }
    short Read(FileStream file, char kind, short form);
    // The bytes of the binary record in form 6, and its fields from them
    // (as Read gives them from the same bytes).
    static constexpr long kFormSixBytes = 2 + 1 + 3 + 3 + 4 * 4;
    __attribute__((always_inline)) void TakeFormSix(const char* at)
    {
        auto takeFloat = [](const char* p) {
            const auto bits = static_cast<uint32_t>(fileio_BigEndianAt<4>(p));
            float f;
            __builtin_memcpy(&f, &bits, sizeof f);
            return f;
        };
        const auto* u = reinterpret_cast<const unsigned char*>(at);
        m_penStyle = u[2];
        m_linePattern = u[3];
        m_arrowStart = u[4];
        m_arrowEnd = u[5];
        m_colour.red = u[6];
        m_colour.green = u[7];
        m_colour.blue = u[8];
        m_patternScale = takeFloat(at + 9);
        m_lineWidth = takeFloat(at + 13);
        m_arrowLength = takeFloat(at + 17);
        m_arrowWidth = takeFloat(at + 21);
    }

    // Field by field: the padding between the fields holds no value.
    bool operator==(const kxLineFont&) const = default;

private:
    unsigned char m_penStyle = 0;
    unsigned char m_linePattern = 0;
    unsigned char m_arrowStart = 1;
    unsigned char m_arrowEnd = 1;
    float m_arrowLength = 0.25f;
    float m_arrowWidth = 0.1f;
    RGB8 m_colour;
    float m_patternScale = 1.0f;
    // Positive: pixels; 0 and below: a physical width the display converts.
    float m_lineWidth = 1.0f;
    // 1 the arrow lengths of the selection differ, 2 their widths; not stored.
    unsigned char m_mixedArrowSizes = 0;
};

// The analysis display settings kept at the start of the data of solids and
// free-form surfaces. The arrays belong to the analysis display.
class SurfAnalData {
public:
    SurfAnalData() { init(); }
    ~SurfAnalData() { cleanUp(); }
    SurfAnalData(const SurfAnalData&) = delete;
    SurfAnalData& operator=(const SurfAnalData& other);
    void Copy(const SurfAnalData& other);

    void init();
    void cleanUp();
    short WriteSurfAnalData(FileStream file, char kind) const;
    short ReadSurfAnalData(FileStream file, char kind);
    short needToPaintSourceObject() const;

    void* arrays[3] = {nullptr, nullptr, nullptr};
    int32_t arrayValue = 0;
    bool switches[3] = {false, false, false};
    double values[3] = {100.0, 100.0, 100.0};
};

// Pens and drawing views.
void ENTU_CopyLayerFonts(const EntData* from, EntData* to);
short ENTU_UsesLineFonts(EntData* entity);
short ENTU_UsesIgnoreScale(EntData* entity);
double ENTU_CalcBaseScale(AuxViewClass* view);
double ENTU_GetBaseScale(const EntData* entity, AuxViewClass* view);
short ENTU_CalcScaleRatio(double& ratio, double a, double b);
long ENTU_ApplyInverseScale(long viewId, double a, double b);
