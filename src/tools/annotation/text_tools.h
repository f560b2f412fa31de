// The text tool (item 7 of the 2D tools palette) and its option palette:
// texts placed horizontally at a picked point, along a curve, at an angle
// or in a box; the sound and movie note options; the box rubber band and
// the angle field of the numeric entry bar.
#pragma once

class EVT_DAClass;
class PopUpClass;
struct Pt3D;

enum : short {
    TEXT_ItemHorizontal = 0,
    TEXT_ItemAlongCurve = 1,
    TEXT_ItemAtAngle = 2,
    TEXT_ItemBox = 3,
    TEXT_ItemRecordedSound = 4,
    TEXT_ItemMovie = 5,
    TEXT_ItemPicture = 6,
};

extern PopUpClass* text_popup;
// The angle of the at-angle tool, degrees (0 at start).
extern double gAngle;

// Loads the stick font, builds the text palette, restores the current text
// style from the settings and refreshes the text menus for the units.
void TEXT_menu();
// The tool loop: runs the palette's current option until another tool is
// chosen.
void TEXT_uio();
// Runs the tool of one palette option (TEXT_Item...) until it returns.
void TEXT_RunOption(short item);
void createtext();
void TextBoxUIO();
short UpdateTextBox(EVT_DAClass* acquisition, Pt3D point, short force);
void text_QBChangeAngle(char (*fields)[255], unsigned char const* types, unsigned char lastEdited, short readOnly);
