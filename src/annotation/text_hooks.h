// What the text module needs of the tools and drawing formats above it.
// Each slot is installed by its owner at start-up; an empty slot does
// nothing.
#pragma once

class EntData;
class qozList;
class TextClass;

struct TextHooks {
    // Editing tools: the conversion of a text into curves ("Change Type");
    // empty, Explode appends nothing.
    short (*textConvert)(EntData* text, qozList* out, short mode) = nullptr;
    // Drawing formats: the PostScript font and text of an EPS file.
    void (*psSetFont)(const char* family, short pixelHeight, short style) = nullptr;
    void (*psDrawText)(TextClass* text, short h, short v, const char* s) = nullptr;
};

TextHooks& TEXT_Hooks();
