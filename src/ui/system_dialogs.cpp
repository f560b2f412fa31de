// The platform's small question and input boxes over the classic dialog layer.
#include "ui/system_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "base/globals.h"
#include "base/math/pt3d.h"
#include "platform/classic_dialogs.h"
#include "platform/controls.h"
#include "platform/launching.h"
#include "ui/input_dialogs.h"
#include "ui/text_size_dialog.h"

namespace {

// Longest text, in characters, that these dialogs pass in or out; buffers are one byte larger for
// the terminator. Functions that hand text back write up to 256 bytes into the caller's buffer.
constexpr size_t kMaxMessage = 255;
// Item ids shared by the layouts built with withButtons and by the loops that wait for them. A
// layout without a Cancel button simply has no item 2.
constexpr short kOk = 1;
constexpr short kCancel = 2;

// One item of a layout: P push button, T static text, E edit text, R radio
// button, C check box, G group frame.
struct Item {
    // Selects the creation call in buildItems; a letter it doesn't know creates nothing.
    char kind;
    short id;
    // Relative to the dialog's top left corner, in the order left, top, right, bottom, unlike
    // Layout::bounds, which is on the screen.
    qozRect rect;
    const char* text;
};
// One dialog as data. The resource number is the key that open() asks for, and the item ids must
// agree with the numbers used in the function that runs the dialog.
struct Layout {
    short resource;
    // Not owned; the titles and item texts in the table are string literals, so they outlive every
    // dialog.
    const char* title;
    qozRect bounds; // on the screen
    std::vector<Item> items;
};

// OK and Cancel at the bottom right of a box w wide and h high.
std::vector<Item> withButtons(short w, short h, std::vector<Item> items, const char* ok = "OK",
                              const char* cancel = "Cancel")
{
    // Measured from the bottom right corner: in a box of 340 by 110, OK gets {250, 76, 326, 98}
    // and Cancel {160, 76, 236, 98}. The buttons go after the items passed in, so they are created
    // last.
    items.push_back({'P', kOk, {short(w - 90), short(h - 34), short(w - 14), short(h - 12)}, ok});
    // A null caption means the box has no Cancel button at all, as in the notes and the stop box.
    if (cancel)
        items.push_back({'P', kCancel, {short(w - 180), short(h - 34), short(w - 104), short(h - 12)}, cancel});
    return items;
}

// Places a box of the given size at the fixed screen corner (220, 160); at(340, 110) gives {220,
// 160, 560, 270}.
qozRect at(short w, short h) { return {220, 160, short(220 + w), short(160 + h)}; }

// Builds the table on the first call and returns the same one afterwards. SYSDLG_RegisterLayouts
// keeps pointers into it, so it has to stay constant and live until the program ends.
const std::vector<Layout>& layouts()
{
    static const std::vector<Layout> table = {
        {144, "Revert", at(340, 110), withButtons(340, 110, {{'T', 3, {16, 16, 324, 60}, "Go back to the saved version of the document? The changes since the last save are lost."}}, "Revert")},
        {152, "Delete Layer", at(340, 110), withButtons(340, 110, {{'T', 3, {16, 16, 324, 60}, "Delete the layer and everything on it?"}}, "Delete")},
        {10000, "Stop", at(360, 120), withButtons(360, 120, {{'T', 3, {16, 16, 344, 70}, ""}}, "OK", nullptr)},
        {177, "Value out of range", at(340, 130),
         withButtons(340, 130, {{'T', 3, {16, 16, 324, 36}, "The value must lie between"},
                                {'T', 5, {16, 44, 150, 62}, ""},
                                {'T', 4, {156, 44, 186, 62}, "and"},
                                {'T', 6, {190, 44, 324, 62}, ""}}, "OK", nullptr)},
        {257, "Background colour", at(380, 130),
         {{'T', 3, {16, 16, 364, 70}, ""},
          {'P', kOk, {286, 96, 366, 118}, "Use"},
          {'P', 5, {196, 96, 276, 118}, "Don't use"},
          {'P', 6, {106, 96, 186, 118}, "Cancel"}}},
        {135, "Memory", at(360, 110), withButtons(360, 110, {{'T', 3, {16, 16, 344, 60}, "Memory is running low. Save your work and close documents you do not need."}}, "OK", nullptr)},
        {549, "Note", at(360, 120), withButtons(360, 120, {{'T', 3, {16, 16, 344, 76}, ""}}, "OK", nullptr)},
        {550, "Alert", at(360, 120), withButtons(360, 120, {{'T', 3, {16, 16, 344, 76}, ""}}, "OK", nullptr)},
        {551, "Question", at(360, 120), withButtons(360, 120, {{'T', 4, {16, 16, 344, 76}, ""}})},
        {552, "Note", at(360, 120), withButtons(360, 120, {{'T', 3, {16, 16, 344, 76}, ""}}, "OK", nullptr)},
        {129, "Label", at(340, 120), withButtons(340, 120, {{'T', 3, {16, 14, 324, 32}, ""}, {'E', 4, {16, 38, 324, 60}, ""}})},
        {254, "View name", at(300, 110), withButtons(300, 110, {{'T', 3, {16, 14, 284, 32}, "Name of the view:"}, {'E', 5, {16, 38, 284, 60}, "  "}})},
        {151, "Tolerance", at(300, 110), withButtons(300, 110, {{'T', 3, {16, 14, 284, 32}, ""}, {'E', 5, {16, 38, 150, 60}, ""}})},
        {200, "Surface", at(320, 120), withButtons(320, 120, {{'T', 3, {16, 14, 304, 50}, "The surface has too many points. Tolerance:"}, {'E', 6, {16, 54, 150, 76}, ""}})},
        {153, "Point", at(300, 170),
         withButtons(300, 170, {{'R', 11, {16, 16, 284, 34}, "End point"},
                                {'R', 12, {16, 40, 284, 58}, "Mid point"},
                                {'R', 13, {16, 64, 284, 82}, "Centre"},
                                {'R', 14, {16, 88, 284, 106}, "Any point"}})},
        {156, "Dynamic display", at(300, 150),
         withButtons(300, 150, {{'R', 3, {16, 16, 284, 34}, "Wire frame"},
                                {'R', 4, {16, 40, 284, 58}, "Boxes"},
                                {'R', 5, {16, 64, 284, 82}, "Full"}})},
        {233, "Print", at(340, 170),
         withButtons(340, 170, {{'R', 6, {16, 16, 150, 34}, "Whole drawing"},
                                {'R', 7, {16, 40, 150, 58}, "Visible area"},
                                {'R', 8, {16, 64, 150, 82}, "Selection"},
                                {'R', 9, {16, 88, 150, 106}, "Sheet"},
                                {'T', 10, {160, 16, 324, 106}, "Prints every object of the drawing."},
                                {'T', 11, {160, 16, 324, 106}, "Prints what the window shows."},
                                {'T', 12, {160, 16, 324, 106}, "Prints the selected objects."},
                                {'T', 13, {160, 16, 324, 106}, "Prints the drawing sheet."}}, "Print")},
        {247, "Hot button", at(480, 330),
         withButtons(480, 330, {{'G', 6, {8, 8, 232, 74}, "Label"},
                                {'E', 5, {16, 30, 224, 52}, ""},
                                {'G', 38, {8, 82, 232, 196}, "Kind"},
                                {'R', 35, {16, 102, 224, 120}, "Point"},
                                {'R', 15, {16, 124, 224, 142}, "View"},
                                {'R', 16, {16, 146, 224, 164}, "Work plane"},
                                {'R', 17, {16, 168, 110, 186}, "File"},
                                {'E', 18, {112, 166, 224, 188}, ""},
                                {'G', 24, {8, 204, 232, 286}, "Point"},
                                {'E', 11, {16, 226, 80, 248}, ""},
                                {'E', 12, {86, 226, 150, 248}, ""},
                                {'E', 13, {156, 226, 224, 248}, ""},
                                {'C', 26, {16, 256, 224, 274}, "Show"},
                                {'G', 37, {240, 8, 472, 74}, "Number"},
                                {'R', 20, {248, 30, 320, 48}, "None"},
                                {'R', 21, {326, 30, 398, 48}, "Number"},
                                {'T', 22, {248, 52, 330, 70}, "Number:"},
                                {'E', 23, {336, 50, 400, 72}, ""},
                                {'G', 39, {240, 82, 472, 286}, "Action"},
                                {'R', 27, {248, 102, 464, 120}, "None"},
                                {'R', 28, {248, 122, 464, 140}, "Zoom"},
                                {'R', 29, {248, 142, 464, 160}, "Pan"},
                                {'R', 36, {248, 162, 464, 180}, "Rotate"},
                                {'R', 30, {248, 182, 464, 200}, "Show layer"},
                                {'R', 31, {248, 202, 464, 220}, "Hide layer"},
                                {'R', 32, {248, 222, 464, 240}, "Open file"},
                                {'R', 33, {248, 242, 464, 260}, "Run macro"},
                                {'R', 34, {248, 262, 464, 280}, "Play journal"}})},
        {175, "Picture", at(300, 120),
         withButtons(300, 120, {{'C', 3, {16, 16, 284, 34}, "Keep proportions"},
                                {'C', 4, {16, 40, 284, 58}, "Include background"}})},
    };
    return table;
}

// Turns the item list into controls in list order. It runs through the callback registered for the
// layout, not from the functions that open the dialogs.
void buildItems(unsigned dialog, const std::vector<Item>& items)
{
    for (const Item& item : items) {
        const unsigned id = unsigned(item.id);
        switch (item.kind) {
        case 'P': {
            // The button is recognised by its caption, not its id, so item 6 of the background
            // colour box gets the Escape key too. A cancelling button with another caption would
            // not.
            const unsigned button = SYS_CreatePushBtn(dialog, id, item.rect, item.text, 0);
            // Escape presses the button that cancels.
            if (item.text != nullptr && std::strcmp(item.text, "Cancel") == 0) SYS_SetCancelBtn(button, true);
            break;
        }
        case 'T': SYS_CreateText(dialog, id, item.rect, item.text, 0); break;
        case 'E': SYS_CreateEdit(dialog, id, item.rect, item.text, 0); break;
        case 'R': SYS_CreateRadioBtn(dialog, id, item.rect, item.text); break;
        case 'C': SYS_CreateCheckBtn(dialog, id, item.rect, item.text); break;
        case 'G': SYS_CreateGroup(dialog, id, item.rect, item.text); break;
        default: break;
        }
    }
}

// Runs the modal loop until one of the ending items is hit; every other hit
// goes to onHit. The item that ended it is returned. A request to quit ends
// it as Cancel would (OK where there is no Cancel) and is left for the main loop.
short runLoop(unsigned dialog, std::initializer_list<short> ends, const std::function<void(short)>& onHit = {})
{
    for (;;) {
        // Cleared on each pass so that an earlier hit can't be taken for a new one.
        short hit = 0;
        // A failed modal call ends the loop with 0, which is no item id; callers that compare with
        // kOk then treat it as not confirmed.
        if (!SYS_ModalDialog(dialog, &hit))
            return 0;
        // Tested before the hit, so a quit request wins over a click that arrives with it. With
        // ends {1, 2} the result is 2; with {1} alone it is 1.
        if (SYS_QuitRequested())
            return std::find(ends.begin(), ends.end(), kCancel) != ends.end() ? kCancel : *ends.begin();
        // Nothing was hit in this pass, so keep waiting.
        if (!hit)
            continue;
        // Ending items never reach onHit; the callback sees just the other items, such as radio
        // buttons.
        if (std::find(ends.begin(), ends.end(), hit) != ends.end())
            return hit;
        if (onHit)
            onHit(hit);
    }
}

// Opens a dialog by its layout number and returns 0 on failure, which callers must check before
// touching items. Registration comes first because the platform has to know the layout by then.
unsigned open(short resource, short defaultItem)
{
    SYSDLG_RegisterLayouts();
    long result = 0;
    return SYS_getnewdialog(resource, defaultItem, &result);
}

// Puts text into an item, cut to 255 characters; null becomes an empty string. The fixed "%s"
// format means percent signs in a message are shown as they are.
void setText(unsigned dialog, short item, const char* text)
{
    char bounded[kMaxMessage + 1];
    std::snprintf(bounded, sizeof bounded, "%s", text ? text : "");
    SYS_SetDialogItem(dialog, item, kItemText, 0, 0, bounded);
}


short value(unsigned dialog, short item)
{
    // Stays 0 if the platform writes nothing, so an item that can't be read counts as unmarked.
    short v = 0;
    SYS_GetDialogItem(dialog, item, kItemValue, &v, nullptr, nullptr);
    return v;
}

void setValue(unsigned dialog, short item, short v) { SYS_SetDialogItem(dialog, item, kItemValue, v, 0, nullptr); }

// Shows or hides an item.
void showItem(unsigned dialog, short item, bool show)
{
    // Items are addressed here through the dialog's child controls, by comparing control ids. An
    // id that is not in the dialog changes nothing.
    ControlClass* record = SYS_ControlRecord(dialog);
    if (!record)
        return;
    for (unsigned child : record->children)
        if (ControlClass* c = SYS_ControlRecord(child); c && c->id == unsigned(item))
            SYS_Show(child, show ? 1 : 0);
}

// The radio item marked in a group, or 0.
short markedRadio(unsigned dialog, std::initializer_list<short> group)
{
    // The first marked item in list order wins. The result 0 is distinct from every item id in the
    // layouts, so a table search with it finds nothing.
    for (short item : group)
        if (value(dialog, item))
            return item;
    return 0;
}

// Marks one radio item of a group and clears the others.
void markRadio(unsigned dialog, std::initializer_list<short> group, short marked)
{
    // Writes every item of the group, so at most one is marked afterwards. A value of marked
    // outside the group clears them all.
    for (short item : group)
        setValue(dialog, item, item == marked ? 1 : 0);
}

// A dialog without inputs: 1 when OK ended it.
short question(short resource, short defaultItem)
{
    // A dialog that can't be opened gives the same 0 as Cancel, so the caller goes ahead only
    // after a real OK.
    unsigned dialog = open(resource, defaultItem);
    if (!dialog)
        return 0;
    short hit = runLoop(dialog, {kOk, kCancel});
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

// A dialog with one number item read back on OK.
short numberDialog(short resource, short defaultItem, const char* prompt, short item, double* v)
{
    // v carries the starting number in and the result out. It is read back only after OK, so
    // Cancel or a failed open leaves the caller's number as it was.
    if (!v)
        return 0;
    unsigned dialog = open(resource, defaultItem);
    if (!dialog)
        return 0;
    // A null prompt keeps the text from the layout; the surface dialog relies on this, while the
    // tolerance dialog has an empty item 3 to fill.
    if (prompt)
        setText(dialog, 3, prompt);
    SYS_SetDialogItem(dialog, item, kItemNumber, 0, *v, nullptr);
    HiliteEditStr(dialog);
    short hit = runLoop(dialog, {kOk, kCancel});
    if (hit == kOk)
        SYS_GetDialogItem(dialog, item, kItemNumber, nullptr, v, nullptr);
    // Disposed only after the number has been read, since the items belong to the dialog.
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

} // namespace

// Makes every layout of the table known to the platform, once; later calls return at once, so
// open() can call it each time.
void SYSDLG_RegisterLayouts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const Layout& layout : layouts()) {
        // The callback keeps this pointer and runs later, when a dialog is made. It stays valid
        // because it points into the static table, not to a copy.
        const std::vector<Item>* items = &layout.items;
        SYS_RegisterDialogLayout(layout.resource, layout.title, layout.bounds,
                                 [items](unsigned dialog) { buildItems(dialog, *items); });
    }
}

short SYS_RevertFileDialog() { return question(144, 3); }
short SYS_DeleteLayer() { return question(152, 5); }

// Returns 1 once the box has been shown and closed, and 0 only if it could not be opened. OK is
// the sole ending item, so a quit request also comes back as OK.
short SYS_StopDialog(const char* message)
{
    unsigned dialog = open(10000, 4);
    if (!dialog)
        return 0;
    setText(dialog, 3, message);
    runLoop(dialog, {kOk});
    SYS_disposedialog(dialog, 0);
    return 1;
}

short SYS_RangeErrorDialog(double first, double second, double)
{
    unsigned dialog = open(177, 7);
    if (!dialog)
        return 0;
    // The two limits go left and right of the word "and", in the order given; they are not sorted.
    SYS_SetDialogItem(dialog, 5, kItemNumber, 0, first, nullptr);
    SYS_SetDialogItem(dialog, 6, kItemNumber, 0, second, nullptr);
    // Cancel is listed although this layout has no such button: it makes a quit request return 0
    // instead of counting as OK.
    short hit = runLoop(dialog, {kOk, kCancel});
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

short SYS_UseBkgColor(const char* message)
{
    unsigned dialog = open(257, 1);
    if (!dialog)
        return 0;
    setText(dialog, 3, message);
    short hit = runLoop(dialog, {kOk, 5, 6});
    SYS_disposedialog(dialog, 0);
    // Translates item ids into the caller's codes: "Use" is 1, "Don't use" (item 5) is 2 and
    // "Cancel" (item 6) is 4. The 0 returned earlier means the box did not open.
    return hit == 5 ? 2 : hit == 6 ? 4 : 1;
}

short SYS_LowMemoryDialog()
{
    unsigned dialog = open(135, 1);
    if (!dialog)
        return 0;
    short hit = 0;
    // A single modal call instead of runLoop: the box closes after it whatever was hit, and the
    // result is 1 in any case.
    SYS_ModalDialog(dialog, &hit);
    SYS_disposedialog(dialog, 0);
    return 1;
}

short SYS_OldAlertDialog(short type, const char* message, const char*)
{
    // While a repaint is running no box is opened and the alert counts as confirmed.
    if (globals && globals->isRepainting)
        return 1;
    // Maps the alert type to its layout and to the item that takes the message. Type 2, the
    // question, is the one with a Cancel button and has its text in item 4 instead of 3. A type
    // not listed returns 0 without a box.
    const struct {
        short type, resource, item;
    } rows[] = {{1, 550, 3}, {2, 551, 4}, {3, 549, 3}, {4, 552, 3}};
    for (const auto& row : rows) {
        if (row.type != type)
            continue;
        unsigned dialog = open(row.resource, 1);
        if (!dialog)
            return 0;
        setText(dialog, row.item, message);
        // For the types with just an OK button, Cancel in this list still matters: a quit request
        // then returns 0.
        short hit = runLoop(dialog, {kOk, kCancel});
        SYS_disposedialog(dialog, 0);
        return hit == kOk ? 1 : 0;
    }
    return 0;
}

// label supplies the starting text and receives the edited one, so its buffer must have room for
// 256 bytes, however short the text passed in.
short SYS_LabelDialog(const char* prompt, char* label, short)
{
    if (!label)
        return 0;
    unsigned dialog = open(129, 5);
    if (!dialog)
        return 0;
    setText(dialog, 3, prompt);
    setText(dialog, 4, label);
    HiliteEditStr(dialog);
    short hit = runLoop(dialog, {kOk, kCancel});
    char text[kMaxMessage + 1] = "";
    SYS_GetDialogItem(dialog, 4, kItemText, nullptr, nullptr, text);
    std::snprintf(label, kMaxMessage + 1, "%s", text);
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

short SYS_DLGGetViewName(char* name)
{
    if (!name)
        return 0;
    unsigned dialog = open(254, 3);
    if (!dialog)
        return 0;
    // The field starts with two blanks, not with the caller's name. The text is copied back
    // untrimmed, so blanks the user leaves in place are part of the name.
    setText(dialog, 5, "  ");
    HiliteEditStr(dialog);
    short hit = runLoop(dialog, {kOk, kCancel});
    // name is written only on OK and needs room for 256 bytes.
    if (hit == kOk) {
        char text[kMaxMessage + 1] = "";
        SYS_GetDialogItem(dialog, 5, kItemText, nullptr, nullptr, text);
        std::snprintf(name, kMaxMessage + 1, "%s", text);
    }
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

short SYS_ToleranceDialog(const char* prompt, double* v) { return numberDialog(151, 6, prompt, 5, v); }
short SYS_SurfaceOverflowDlg(double* v) { return numberDialog(200, 3, nullptr, 6, v); }

// The choice is stored as the item id less one: 10 to 13 stand for items 11 to 14. A starting
// value of 10 marks "End point"; one outside the range marks nothing and is returned unchanged if
// OK follows without a choice.
short SYS_PointDialog(short* v)
{
    if (!v)
        return 0;
    unsigned dialog = open(153, 15);
    if (!dialog)
        return 0;
    // The list's array lives as long as this variable, so the callback may capture it by
    // reference; runLoop returns before it goes out of scope.
    const auto group = {short(11), short(12), short(13), short(14)};
    short selected = *v;
    markRadio(dialog, group, short(selected + 1));
    short hit = runLoop(dialog, {kOk, kCancel}, [&](short item) {
        if (item >= 11 && item <= 14) {
            markRadio(dialog, group, item);
            selected = short(item - 1);
        }
    });
    if (hit == kOk)
        *v = selected;
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

// Modes 1 to 3 correspond to items 3 to 5, so mode 2 marks item 4, "Boxes". With another starting
// mode nothing is marked, and OK without a choice leaves *mode alone.
short SYS_DynamicPrefs(unsigned char* mode)
{
    if (!mode)
        return 0;
    unsigned dialog = open(156, 6);
    if (!dialog)
        return 0;
    const auto group = {short(3), short(4), short(5)};
    markRadio(dialog, group, short(*mode + 2));
    short hit = runLoop(dialog, {kOk, kCancel}, [&](short item) { markRadio(dialog, group, item); });
    // Here the result is read from the radio buttons themselves, not from a variable kept by the
    // callback, so it must happen before the dialog is disposed.
    if (hit == kOk) {
        for (short item : group)
            if (value(dialog, item))
                *mode = static_cast<unsigned char>(item - 2);
    }
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

// The flags are crossed with the item order: flagA belongs to item 4, "Include background", and
// flagB to item 3, "Keep proportions". Both are written only on OK.
short SYS_PictDialog(unsigned char* flagA, unsigned char* flagB)
{
    if (!flagA || !flagB)
        return 0;
    unsigned dialog = open(175, 5);
    if (!dialog)
        return 0;
    setValue(dialog, 3, *flagB ? 1 : 0);
    setValue(dialog, 4, *flagA ? 1 : 0);
    // The check boxes toggle themselves on a click.
    short hit = runLoop(dialog, {kOk, kCancel});
    if (hit == kOk) {
        *flagA = static_cast<unsigned char>(value(dialog, 4));
        *flagB = static_cast<unsigned char>(value(dialog, 3));
    }
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

short SYS_PrintDlg(short* choice, double)
{
    if (!choice)
        return 0;
    unsigned dialog = open(233, 3);
    if (!dialog)
        return 0;
    const auto group = {short(6), short(7), short(8), short(9)};
    // The choice is itself an item id, 6 to 9; anything else starts as 6, "Whole drawing".
    short chosen = *choice >= 6 && *choice <= 9 ? *choice : 6;
    // Keeps the marked button and its description together. The four descriptions share one
    // rectangle, so just one may be visible: button 7 shows item 11 and hides 10, 12 and 13.
    auto show = [&](short marked) {
        markRadio(dialog, group, marked);
        for (short item = 10; item <= 13; ++item)
            showItem(dialog, item, item == marked + 4);
    };
    show(chosen);
    short hit = runLoop(dialog, {kOk, kCancel}, [&](short item) {
        // Hits on other items, such as the descriptions, must not change the choice.
        if (item >= 6 && item <= 9) {
            chosen = item;
            show(item);
        }
    });
    if (hit == kOk)
        *choice = chosen;
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

namespace {

// The kind and action radio groups of the hot button dialog: item by value.
constexpr short kKindItems[][2] = {{0, 35}, {-1, 15}, {-2, 16}, {1, 17}};
// The index is the action number. The item ids are not consecutive, so a table is needed: action 3
// is item 36, while action 4 is item 30.
constexpr short kActionItems[] = {27, 28, 29, 36, 30, 31, 32, 33, 34}; // actions 0 to 8

} // namespace

// Edits all the settings of a hot button in one dialog. The arguments are starting values and
// results, written only on OK; label and file need room for 256 bytes each. A null argument
// returns 0 before a dialog is opened.
short SYS_EditHotButton(Pt3D* point, short* show, char* file, short* kind, short* action, short* number,
                        char* label)
{
    if (!point || !show || !file || !kind || !action || !number || !label)
        return 0;
    unsigned dialog = open(247, 3);
    if (!dialog)
        return 0;
    const auto kindGroup = {short(35), short(15), short(16), short(17)};
    const auto numberGroup = {short(20), short(21)};
    const auto actionGroup = {short(27), short(28), short(29), short(36), short(30), short(31), short(32),
                              short(33), short(34)};
    setText(dialog, 5, label);
    setText(dialog, 18, file);
    // A kind that is not in the table is shown as "Point", and OK then stores 0 for it.
    short kindItem = 35;
    for (const auto& row : kKindItems)
        if (row[0] == *kind)
            kindItem = row[1];
    markRadio(dialog, kindGroup, kindItem);
    // The file name field is visible just for the kind "File" (item 17). Hiding does not empty it,
    // so the name survives switching between kinds.
    showItem(dialog, 18, kindItem == 17);
    SYS_SetDialogItem(dialog, 11, kItemNumber, 0, point->x, nullptr);
    SYS_SetDialogItem(dialog, 12, kItemNumber, 0, point->y, nullptr);
    SYS_SetDialogItem(dialog, 13, kItemNumber, 0, point->z, nullptr);
    setValue(dialog, 26, *show ? 1 : 0);
    // The number 0 stands for "None", which also hides the number field and its caption.
    markRadio(dialog, numberGroup, *number == 0 ? 20 : 21);
    SYS_SetDialogItem(dialog, 23, kItemInteger, *number, 0, nullptr);
    showItem(dialog, 22, *number != 0);
    showItem(dialog, 23, *number != 0);
    // An action outside 1 to 8 shows as none; the caller's value changes only on OK.
    const short shownAction = *action >= 1 && *action <= 8 ? *action : 0;
    markRadio(dialog, actionGroup, kActionItems[shownAction]);
    HiliteEditStr(dialog);
    // Each hit is matched to one of the three radio groups, since the dialog must clear only the
    // group that was clicked. Fields that depend on the choice are shown or hidden in the same
    // step.
    short hit = runLoop(dialog, {kOk, kCancel}, [&](short item) {
        if (std::find(kindGroup.begin(), kindGroup.end(), item) != kindGroup.end()) {
            markRadio(dialog, kindGroup, item);
            showItem(dialog, 18, item == 17);
        } else if (item == 20 || item == 21) {
            markRadio(dialog, numberGroup, item);
            showItem(dialog, 22, item == 21);
            showItem(dialog, 23, item == 21);
        } else if (std::find(actionGroup.begin(), actionGroup.end(), item) != actionGroup.end()) {
            markRadio(dialog, actionGroup, item);
        }
    });
    if (hit == kOk) {
        SYS_GetDialogItem(dialog, 11, kItemNumber, nullptr, &point->x, nullptr);
        SYS_GetDialogItem(dialog, 12, kItemNumber, nullptr, &point->y, nullptr);
        SYS_GetDialogItem(dialog, 13, kItemNumber, nullptr, &point->z, nullptr);
        char text[kMaxMessage + 1] = "";
        SYS_GetDialogItem(dialog, 5, kItemText, nullptr, nullptr, text);
        std::snprintf(label, kMaxMessage + 1, "%s", text);
        SYS_GetDialogItem(dialog, 18, kItemText, nullptr, nullptr, text);
        std::snprintf(file, kMaxMessage + 1, "%s", text);
        *show = value(dialog, 26);
        // "None" wins over whatever is still in the hidden number field. If "Number" is marked and
        // 0 is typed, the dialog shows "None" the next time.
        if (value(dialog, 20))
            *number = 0;
        else
            SYS_GetDialogItem(dialog, 23, kItemInteger, number, nullptr, nullptr);
        // Turns the marked item back into its table index: item 36 gives action 3. With nothing
        // marked the search value is 0, no entry matches and *action keeps its value.
        const short marked = markedRadio(dialog, actionGroup);
        for (short a = 0; a < 9; ++a)
            if (kActionItems[a] == marked)
                *action = a;
        // The reverse of the search before the loop: item 16 gives kind -2, item 17 gives 1.
        const short markedKind = markedRadio(dialog, kindGroup);
        for (const auto& row : kKindItems)
            if (row[1] == markedKind)
                *kind = row[0];
    }
    SYS_disposedialog(dialog, 0);
    return hit == kOk ? 1 : 0;
}

// Chooses the input box by kind: 1 for a whole number, 2 for a double, 3 for three coordinates.
// Just kind 3 needs b and c and returns 0 without them; an unknown kind also returns 0.
short SYS_InputDialog(short kind, const char* prompt, double* a, double* b, double* c)
{
    if (!a)
        return 0;
    switch (kind) {
    case 1: {
        // Clamped before the cast because converting a double outside the range of short is
        // undefined: 40000 is offered as 32767. The cast drops the fraction, so 2.7 is offered as
        // 2; *a itself changes only if the input is accepted.
        short whole = static_cast<short>(std::clamp(*a, -32768.0, 32767.0));
        if (!DLG_InputStr(prompt, whole))
            return 0;
        *a = whole;
        return 1;
    }
    case 2: return DLG_InputStr(prompt, *a);
    case 3: return b && c ? DLG_InputXYZ(prompt, *a, *b, *c) : 0;
    default: return 0;
    }
}

short SYS_TextModelHeightDialog(double* height, char* text) { return DLG_FontSize(height, text, nullptr); }

// One shared set of hooks, made on first use, so it can be filled in during start-up regardless of
// the order in which files are initialised.
SystemDialogHooks& SYSDLG_Hooks()
{
    static SystemDialogHooks hooks;
    return hooks;
}

short SYS_LayerChange(const char* prompt, short* layer)
{
    // An empty hook returns 0, so callers get the same answer as from a dialog that could not be
    // opened.
    return SYSDLG_Hooks().layerChange ? SYSDLG_Hooks().layerChange(prompt, layer) : 0;
}

short SYS_KBManagerDlg() { return SYSDLG_Hooks().shortCutManager ? SYSDLG_Hooks().shortCutManager(1) : 0; }

short SYS_LineFontMgr() { return 0; }
short SYS_LayerManagerDlg() { return 0; }
short SYS_DimensionDlg() { return 0; }
short SYS_DrawingSize() { return 0; }
short SYS_DrawMgrSheetFormat() { return 0; }
short SYS_CMeshDialog() { return 0; }
