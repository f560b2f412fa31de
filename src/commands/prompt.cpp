// The prompt line's window, its slots with their layout and drawing, and the
// instruction area.
#include "commands/prompt.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/string_utils.h"
#include "commands/option_menu.h"
#include "commands/progress.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/windows.h"

PromptMenuClass* Prompt = nullptr;
RGB8 promptBackGround{0, 0, 0};

namespace {

// The window: under the 20-pixel menu bar, 41 pixels high.
constexpr short kPromptWindowTop = 20;
constexpr short kPromptWindowBottom = 61;
constexpr RGB8 kLightGrey{192, 192, 192};
constexpr RGB8 kWhite{255, 255, 255};
constexpr RGB8 kMidGrey{128, 128, 128};
constexpr RGB8 kBlack{0, 0, 0};
constexpr double kDefaultMin = -100000;
constexpr double kDefaultMax = 100000;
// The first slot's and the instruction's left edge, and the gap after the
// last slot.
constexpr short kBarInset = 5;
constexpr short kAfterSlots = 7;
// Neighbouring picture buttons overlap by this much.
constexpr short kPictureOverlap = 5;
constexpr short kPictureWidth = 35;
constexpr short kPictureBottom = 41;
constexpr short kDropDownWidth = 111;
// The drop-down button's style of the palettes' button painter.
constexpr short kDropDownButtonStyle = 2;
// Room for a drop-down slot's label.
constexpr unsigned kDropDownLabel = 60;

// Copies at most `limit` characters and always ends the copy with a zero:
// labels and help texts come from the strings file, which may hold longer
// entries than the slots keep.
void copyBounded(char* to, const char* from, size_t limit)
{
    size_t n = 0;
    if (from != nullptr)
        while (n < limit && from[n] != '\0')
            ++n;
    if (n > 0)
        std::memcpy(to, from, n);
    to[n] = '\0';
}

short labelLength(const char* text) { return static_cast<short>(std::strlen(text)); }

// The width of a slot of a kind with a label of n characters.
short slotWidth(unsigned char kind, short n)
{
    switch (kind) {
    case kPromptTextField:
    case kPromptTextDisplay: return static_cast<short>(6 * n + 60);
    // The label starts 25 pixels in, after the box: the slot leaves it 7
    // pixels a character and 2 to spare, so that the next slot's groove
    // never cuts it.
    case kPromptCheckBox: return static_cast<short>(7 * n + 27);
    case kPromptNumberField: return static_cast<short>(7 * n + 51);
    case kPromptDropDown: return kDropDownWidth;
    case kPromptPictureButton: return kPictureWidth;
    default: return 0;
    }
}

bool printing() { return globals != nullptr && globals->printing != 0; }

void paint(RGB8 colour, short x1, short y1, short x2, short y2)
{
    G2D_pushRGBcolor(&colour);
    G2D_rect(2, x1, y1, x2, y2, 0);
    G2D_popRGBcolor();
}

void line(RGB8 colour, short x1, short y1, short x2, short y2)
{
    G2D_setRGBcolor(colour);
    G2D_line2d(x1, y1, x2, y2);
}

void write(short x, short y, const char* text)
{
    G2D_setRGBcolor(kBlack);
    G2D_writes(x, y, text);
}

// The prompt window current with clipping to all of it, the prompt font and a
// solid pen; false without the window (nothing may then be drawn, or it would
// land in the drawing window).
bool beginDrawing()
{
    if (PromptWindowId < 0 || WINDOW_SetCurrentWindow(PromptWindowId, 0) == 0)
        return false;
    SYS_2DWinClip(PromptWindowId, -1, -1, -1, -1);
    SYS_SetFont(gPromptFont, 10, 0);
    G2D_pendrawmode(1, 1, 1);
    return true;
}

// A grey and a white line side by side: the etched groove between areas.
void groove(short x, short top, short bottom)
{
    line(kMidGrey, x, top, x, bottom);
    line(kWhite, static_cast<short>(x + 1), top, static_cast<short>(x + 1), bottom);
}

void drawButton(short left, short top, short right, short bottom, short style)
{
    if (WINDOW_Hooks().drawPopupButton != nullptr) {
        WINDOW_Hooks().drawPopupButton(left, top, right, bottom, style);
        return;
    }
    // Without the palettes' painter: a white, framed box, so that the label
    // written in it never lands on what was there before; a drop-down's box
    // carries its arrow at the right.
    paint(kWhite, left, top, right, bottom);
    G2D_setRGBcolor(kBlack);
    G2D_rect(5, left, top, right, bottom, 0);
    if (style == kDropDownButtonStyle) {
        const short mid = static_cast<short>((top + bottom) / 2);
        G2D_DrawTriangle(kBlack, static_cast<short>(right - 14), static_cast<short>(mid - 2),
                         static_cast<short>(right - 6), static_cast<short>(mid - 2), static_cast<short>(right - 10),
                         static_cast<short>(mid + 3));
    }
}

} // namespace

void PROMPT_RestoreDrawWindow()
{
    if (globals != nullptr && globals->curWindowId != -1)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

// ---- The object ----

PromptMenuClass::PromptMenuClass()
{
    clearSlots();
    for (auto& kindOf : kind)
        kindOf = 0;
}

void PromptMenuClass::clearSlots()
{
    for (unsigned char i = 0; i < kPromptSlotCount; ++i) {
        value[i] = 0;
        inUse[i] = 0;
        dimmed[i] = 0;
        group[i] = 0;
        text[i][0] = '\0';
        minValue[i] = kDefaultMin;
        maxValue[i] = kDefaultMax;
    }
    slotCount = 0;
    onChange = nullptr;
    pickedSlot = 0;
    messageX = kBarInset;
    editSlot = kPromptNoEdit;
}

void PromptMenuClass::Open() { clearSlots(); }

void PromptMenuClass::Add(unsigned char slotKind, unsigned char slot, unsigned char raises, double slotValue,
                          unsigned char slotGroup, const char* slotLabel, const char* help)
{
    if (slot >= kPromptSlotCount)
        return;
    copyBounded(helpText[slot].data(), help, kPromptHelpLength);
    raisesOption[slot] = raises;
    inUse[slot] = 1;
    addedSlot = slot;

    short x0 = static_cast<short>(barLeft + kBarInset);
    if (slotCount > 0)
        x0 = slotRect[slotCount - 1].right;
    copyBounded(label[slot], slotLabel, kPromptLabelLength);
    kind[slot] = slotKind;
    value[slot] = slotValue;
    group[slot] = slotGroup;
    if (slotKind == kPromptDropDown)
        menuId[slot] = slotGroup;
    PromptRect& r = slotRect[slot];
    r.top = static_cast<short>(barTop + 2);
    r.bottom = static_cast<short>(barBottom - 1);
    if (slotKind == kPromptPictureButton) {
        if (slot > 0 && kind[slot - 1] == kPromptPictureButton)
            x0 = static_cast<short>(x0 - kPictureOverlap);
        r.bottom = static_cast<short>(barTop + kPictureBottom);
    }
    r.left = x0;
    r.right = static_cast<short>(x0 + slotWidth(slotKind, labelLength(label[slot])));
    ++slotCount;
}

void PromptMenuClass::Close() { editSlot = kPromptNoEdit; }

void PromptMenuClass::Get(unsigned char slot, double* out, char* textOut) const
{
    if (slot >= kPromptSlotCount)
        return;
    if (out != nullptr)
        *out = value[slot];
    if (textOut != nullptr && (kind[slot] == kPromptTextField || kind[slot] == kPromptTextDisplay))
        std::memcpy(textOut, text[slot], std::strlen(text[slot]) + 1);
}

void PromptMenuClass::Set(unsigned char slot, double slotValue, char* slotText)
{
    if (slot >= kPromptSlotCount)
        return;
    if (kind[slot] == kPromptTextField || kind[slot] == kPromptTextDisplay)
        copyBounded(text[slot], slotText, kPromptLabelLength);
    value[slot] = slotValue;
    Draw();
}

void PromptMenuClass::SetLimits(unsigned char slot, double min, double max)
{
    if (slot >= kPromptSlotCount)
        return;
    minValue[slot] = min;
    maxValue[slot] = max;
}

void PromptMenuClass::RemoveLast()
{
    if (slotCount == 0)
        return;
    --slotCount;
    inUse[slotCount] = 0;
    Draw();
}

void PromptMenuClass::Remove()
{
    if (PromptWindowId >= 0 && WINDOW_SetCurrentWindow(PromptWindowId, 0) != 0) {
        paint(promptBackGround, barLeft, static_cast<short>(barTop + 2), barRight, static_cast<short>(barBottom - 2));
        shownText[0] = '\0';
    }
    for (auto& used : inUse)
        used = 0;
    slotCount = 0;
    onChange = nullptr;
    messageX = kBarInset;
    PROMPT_RestoreDrawWindow();
}

// ---- Drawing ----

void PromptMenuClass::Draw()
{
    if (!beginDrawing())
        return;
    paint(promptBackGround, barLeft, static_cast<short>(barTop + 2), barRight, static_cast<short>(barBottom - 2));
    shownText[0] = '\0';
    line(kMidGrey, barLeft, barTop, barRight, barTop);
    line(kMidGrey, barLeft, static_cast<short>(barBottom - 1), barRight, static_cast<short>(barBottom - 1));
    line(kWhite, barLeft, static_cast<short>(barTop + 1), barRight, static_cast<short>(barTop + 1));
    line(kWhite, barLeft, static_cast<short>(barBottom - 2), barRight, static_cast<short>(barBottom - 2));

    bool first = true;
    for (unsigned char slot = 0; slot < kPromptSlotCount; ++slot) {
        if (inUse[slot] == 0)
            continue;
        drawSlot(slot, first);
        first = false;
    }
    if (!first)
        groove(static_cast<short>(messageX - 6), static_cast<short>(barTop + 5), static_cast<short>(barBottom - 6));
    PROMPT_RestoreDrawWindow();
}

void PromptMenuClass::drawSlot(unsigned char slot, bool first)
{
    const PromptRect& r = slotRect[slot];
    const short L = r.left, R = r.right, T = r.top, B = r.bottom;
    const short Y = textBaseline;
    const short n = labelLength(label[slot]);
    switch (kind[slot]) {
    case kPromptTextField:
        write(static_cast<short>(L + 3), Y, label[slot]);
        write(static_cast<short>(L + 7 * n), Y, text[slot]);
        G2D_setRGBcolor(kBlack);
        G2D_rect(5, static_cast<short>(L + 7 * n - 2), static_cast<short>(Y - 12), static_cast<short>(R - 3),
                 static_cast<short>(Y + 2), 0);
        if (slot == editSlot)
            G2D_rect(3, static_cast<short>(L + 7 * n - 1), static_cast<short>(Y - 11), static_cast<short>(R - 4),
                     static_cast<short>(Y + 1), 0);
        break;
    case kPromptCheckBox: {
        write(static_cast<short>(L + 25), static_cast<short>(Y + 2), label[slot]);
        const short x1 = static_cast<short>(L + 10), y1 = static_cast<short>(Y - 10);
        const short x2 = static_cast<short>(L + 22), y2 = static_cast<short>(Y + 4);
        G2D_setRGBcolor(kBlack);
        G2D_box(x1, y1, x2, y2);
        if (value[slot] == 1) {
            G2D_line2d(x1, y1, x2, y2);
            G2D_line2d(x1, y2, x2, y1);
        }
        break;
    }
    case kPromptNumberField: {
        write(static_cast<short>(L + 3), Y, label[slot]);
        char number[64] = "";
        STR_ConvertFloat(value[slot], 8, 4, number);
        write(static_cast<short>(L + 7 * n + 3), Y, number);
        G2D_setRGBcolor(kBlack);
        G2D_rect(5, static_cast<short>(L + 7 * n + 3), static_cast<short>(Y - 12), static_cast<short>(R - 3),
                 static_cast<short>(Y + 2), 0);
        if (slot == editSlot)
            G2D_rect(3, static_cast<short>(L + 7 * n + 4), static_cast<short>(Y - 11), static_cast<short>(R - 4),
                     static_cast<short>(Y + 1), 0);
        break;
    }
    case kPromptDropDown: {
        drawButton(static_cast<short>(L + 6), static_cast<short>(T + 10), static_cast<short>(R - 9),
                   static_cast<short>(T + 30), kDropDownButtonStyle);
        // The palettes' painter may have made another window current.
        beginDrawing();
        const double clamped = std::fmin(std::fmax(value[slot], 0.0), 4294967295.0);
        unsigned int item = static_cast<unsigned int>(clamped);
        char shown[kDropDownLabel] = "";
        POPUPMENU_Popup(-static_cast<int>(menuId[slot]), 0, 0, &item, shown, kDropDownLabel);
        write(static_cast<short>(L + 9), static_cast<short>(T + 26), shown);
        break;
    }
    case kPromptTextDisplay:
        write(static_cast<short>(L + 3), Y, label[slot]);
        write(static_cast<short>(L + 7 * n), Y, text[slot]);
        break;
    case kPromptPictureButton: drawPictureButton(slot); break;
    default: break;
    }
    messageX = static_cast<short>(R + kAfterSlots);
    if (!first && kind[slot] != kPromptPictureButton)
        groove(L, static_cast<short>(T + 3), static_cast<short>(B - 5));
}

void PromptMenuClass::drawPictureButton(unsigned char slot)
{
    const PromptRect& r = slotRect[slot];
    const long picture = std::lround(value[slot]);
    const short x1 = static_cast<short>(r.left + 1), y1 = static_cast<short>(r.top + 2);
    const short x2 = static_cast<short>(r.right - 3), y2 = static_cast<short>(r.bottom - 2);
    // No skins are drawn here (the skin cache has none): the plain picture at
    // its own size in the middle of the button (the button is taller than a
    // tool picture), with a black frame round the chosen button so that the
    // choice shows.
    G2D_drawpicture(1, x1, y1, x2, y2, picture, true);
    // A button that cannot be chosen yet is veiled by every other row.
    if (dimmed[slot] != 0) {
        for (short y = y1; y <= y2; y = static_cast<short>(y + 2))
            line(kLightGrey, x1, y, x2, y);
        return;
    }
    if (slot == pickedSlot) {
        G2D_setRGBcolor(kBlack);
        G2D_rect(5, x1, y1, x2, y2, 0);
    }
}

// ---- The instruction area ----

void PROMPT_Message(short kind, short, const char* text)
{
    if (Prompt == nullptr || printing() || globals == nullptr || globals->curWindowId == -1)
        return;
    if (kind != kPromptInstruction && kind != kPromptSelectText && kind != kPromptInformation &&
        kind != kPromptRestore)
        return;
    PromptMenuClass& p = *Prompt;
    if (!beginDrawing())
        return;
    char shown[kPromptMessageLength + 1];
    copyBounded(shown, text, kPromptMessageLength);
    if (kind == kPromptInstruction)
        std::memcpy(p.message, shown, sizeof shown);
    paint(promptBackGround, p.messageX, static_cast<short>(p.barTop + 2), static_cast<short>(p.barRight - p.barLeft),
          static_cast<short>(p.textBaseline + 4));
    const char* written = kind == kPromptRestore ? p.message : shown;
    write(static_cast<short>(p.messageX + 2), static_cast<short>(p.textBaseline + 2), written);
    if (written != p.shownText)
        std::memmove(p.shownText, written, sizeof p.shownText);
    line(kBlack, 0, p.barBottom, p.barRight, p.barBottom);
    PROMPT_RestoreDrawWindow();
}

std::string PROMPT_Instruction() { return Prompt != nullptr ? std::string(Prompt->message) : std::string(); }

// ---- The window ----

void PROMPT_CreateWindow()
{
    short left = 0, top = 0, right = 0, bottom = 0, count = 0;
    SYS_GetScreenSize(left, top, right, bottom, count, 0, 0);
    short id = -1;
    if (WINDOW_Create(left, kPromptWindowTop, right, kPromptWindowBottom, kPromptKind, nullptr, &id) == 0)
        return;
    PromptWindowId = id;
    WINDOW_SetCurrentWindow(id, 2);
    promptBackGround = SYS_GetPixelDepth() < 2 ? kWhite : kLightGrey;
    G2D_SetBackGroundColor(id, promptBackGround);
}

void PROMPT_Init()
{
    if (Prompt == nullptr)
        Prompt = new PromptMenuClass;
    PROMPT_UpdateWindowSizes();
    Prompt->Draw();
}

void PROMPT_UpdateWindowSizes()
{
    if (Prompt == nullptr || PromptWindowId < 0)
        return;
    short left = 0, top = 0, right = 0, bottom = 0;
    SYS_getwininfo(PromptWindowId, &left, &top, &right, &bottom, 0);
    PromptMenuClass& p = *Prompt;
    p.barLeft = 0;
    p.barRight = static_cast<short>(right - left);
    p.barTop = 0;
    p.barBottom = static_cast<short>(bottom - top);
    p.textBaseline = static_cast<short>((p.barBottom - p.barTop) / 2 + 2);
    WINDOW_SetCurrentWindow(PromptWindowId, 0);
    SYS_2DWinClip(PromptWindowId, 0, 0, p.barRight, p.barBottom);
    G2D_setcolor(0);
    G2D_line2d(0, p.barBottom, p.barRight, p.barBottom);
    PROMPT_DrawLocationInfo();
}

void PROMPT_CleanUp()
{
    delete Prompt;
    Prompt = nullptr;
    PROMPT_ReleaseStatus();
}
