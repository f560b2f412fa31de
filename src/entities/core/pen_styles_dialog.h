// The pen styles dialog: defines a new user pen style or edits one (name,
// colour from the colour table, weight from the weight menu's entries, line
// pattern, pattern scale) and stores it through the style manager.
#pragma once

#include <string>

#include "base/draw_records.h"
#include "ui/dialog.h"

class qozEditControl;
class qozDropDownControl;
class qozFloatControl;

// What the dialog reads of the pen menus' weight table, which lives with
// the pen commands above this folder.
struct PenStylesDialogHooks {
    // The weight (positive, document units) and label of weight menu item
    // 1 to 8; 0 and null for an item without an entry.
    float (*weightOfItem)(short item) = nullptr;
    const char* (*labelOfItem)(short item, char* buffer, int size) = nullptr;
};
PenStylesDialogHooks& PENSTYLE_Hooks();

// The values the dialog stores: list items are 0-based as the drop-downs
// count them, -1 for no current item.
struct PenStyleValues {
    std::string name;
    long colourItem = 0;
    short weightItem = 0;
    short patternItem = 0;
    double scale = 1.0;
    bool scaleValid = true;
    // A style colour that the colour table lacks: the colour list offers
    // it as one more item (ownColourItem) so that storing keeps it.
    bool hasOwnColour = false;
    long ownColourItem = -1;
    RGB8 ownColour;
};

// The width that weight list item `item` stands for: items 0 to 7 the
// negated weight of the weight table's entry for menu item item + 1 (the
// label the user chose), items 8 to 11 the widths 1 to 4, anything else
// the smallest built-in weight.
float PENSTYLE_WidthOfItem(short item);
// The weight list item that shows a width: the table entry whose weight it
// is, else 8 to 11 for the widths 1 to 4, else 8.
short PENSTYLE_ItemOfWidth(float width);

// The colour list's rows: the named entries of the colour table.
long PENSTYLE_ColourRows();
// Stores the values as a new style (userStyle 0) or as user style
// `userStyle`, whose pens then take it again. False when nothing was
// stored: an empty name, a list without a current item, no style manager.
bool PENSTYLE_Commit(unsigned userStyle, const PenStyleValues& values);
// The values the dialog starts with: those of the edited style, or of the
// style the current pen follows, else the defaults.
PenStyleValues PENSTYLE_InitialValues(unsigned userStyle);

// The dialog: the name field, the colour, weight and pattern lists, the
// scale field; an edited style also gets the apply button. OK and apply
// store the values (an empty name stores nothing and keeps it open).
class qozPenStylesDlgC : public qozDialog {
public:
    qozPenStylesDlgC(unsigned userStyle, unsigned flags);
    ~qozPenStylesDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    // The values the controls hold now.
    PenStyleValues Values() const;
    bool _Commit();

private:
    unsigned char userStyle = 0;
    qozEditControl* nameField = nullptr;
    qozDropDownControl* colourList = nullptr;
    qozDropDownControl* weightList = nullptr;
    qozDropDownControl* patternList = nullptr;
    qozFloatControl* scaleField = nullptr;
    long ownColourItem = -1;
    RGB8 ownColour;
};

// Runs the dialog modally; true when it ended with OK.
bool DLG_PenStyles(short userStyle);
