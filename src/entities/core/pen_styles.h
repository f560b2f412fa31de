// Pen styles: named combinations of colour, weight, line pattern and pattern
// scale that pens follow by id. The manager `StyleManager` holds nine
// built-in styles, always first, then the user's styles, kept in
// "PenStyles.ini" between runs. A style's id is its position plus 1; 0 is
// no style. Ids are bytes, so there are at most 254 styles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/fileio.h"
#include "entities/core/pen.h"

class EntData;

class classStyle {
public:
    explicit classStyle(const char* name = nullptr);

    friend bool operator==(const classStyle& a, const classStyle& b);
    friend bool operator!=(const classStyle& a, const classStyle& b) { return !(a == b); }

    // 1 built in, 0 the user's.
    int16_t isStatic = 0;
    char name[64] = {};
    RGB8 colour;
    // The width pens take; built-in styles hold negative physical widths.
    float weight = -0.01f;
    unsigned char pattern = 0;
    float scale = 1.0f;
    unsigned char arrowStart = 0;
    unsigned char arrowEnd = 0;
    float arrowLength = 0.0f;
    float arrowWidth = 0.0f;
};

inline constexpr unsigned char STYLE_MaxId = 254;

class StyleMgr {
public:
    // The built-in styles, then the user's styles from the styles file.
    StyleMgr();
    // Writes the user styles back to the styles file.
    ~StyleMgr();
    StyleMgr(const StyleMgr&) = delete;
    StyleMgr& operator=(const StyleMgr&) = delete;

    long Qty() const { return static_cast<long>(m_styles.size()); }
    long Qty_Static() const;
    long Qty_User() const;
    // Null for 0 or an id beyond the styles.
    const classStyle* GetStyle(unsigned char id) const;
    unsigned char GetStyleId(const char* name) const;
    unsigned char GetStyleId(const RGB8& colour, float weight, unsigned char pattern, float scale) const;
    // Appends a user style; 0 when the ids are used up.
    short AddStyle(const char* name, const RGB8& colour, float weight, unsigned char pattern, float scale);
    // User style n counts from 1.
    short ModifyStyle(unsigned char n, const char* name, const RGB8& colour, float weight, unsigned char pattern,
                      float scale);
    // Removes user style n; the pens of the document and the current pen that
    // followed a later style follow it under its new id.
    short DeleteStyle(unsigned char n);
    // Recomputes the built-in weights for the document's unit.
    void ChangeUnits();
    void ReadAllStyles();
    void WriteAllStyles();
    // The document record: version 2 (no styles). Version 1 records, with
    // styles, are still read and the pens of the entities after `after` remapped.
    short Write(FileStream file, char kind, short level) const;
    short Read(FileStream file, char kind, EntData* after);

private:
    void addBuiltIns();
    void append(std::unique_ptr<classStyle> style);

    std::vector<std::unique_ptr<classStyle>> m_styles;
};

extern StyleMgr* StyleManager;
void InitStyleManager();
void CleanUpStyleManager();
