// Small drawing records that every folder passes around: a colour of three
// 8-bit components and a text style.
#pragma once

#include <cstdint>

struct RGB8 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const RGB8&) const = default;
};

// A text style: pixel size, font number (32000 is the stick font), style bits
// (bold 1, italic 2, underline 4, condensed 32, extended 64), and the model
// height and angle of text entities.
struct TextData {
    int16_t size = 12;
    int16_t font = 0;
    uint8_t style = 0;
    float height = 5.0f;
    float angle = 0.0f;
};
