// The filter catalogue: one constant table of every format the exchange
// dialogs may offer (the formats list, then the target applications list),
// each row with the data of its filter and the maker of its class. A row
// whose class is not built has no maker and is never created; a created
// filter is listed in a direction only when it works there in this build.
#pragma once

#include <vector>

class qozCtlPage;
class qozFileFilterC;
class qozIOFilesDlgC;

enum class FilterCondition : short {
    Always,
    NotViewer,    // not in the free viewer edition
    NotAttach,    // not for the PDF attachment choice
    FyrnPak,      // only with the Fyrn add-on pack
};

struct FilterRow;
using FilterMaker = qozFileFilterC* (*)(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page);

struct FilterRow {
    short list;            // 1 formats, 2 target applications
    const char* tagLine;   // null: the text of tagString
    unsigned tagString;
    short fileType;
    const char* postFix;   // null: the running edition's document extension
    short canImport;
    short canExport;
    short isAscii;
    FilterCondition condition;
    FilterMaker maker;     // null: the class is not built, the row is not created
};

const std::vector<FilterRow>& EXCH_FilterCatalogue();
// Whether the row's condition holds now (`attach`: the attachment choice).
bool EXCH_RowConditionHolds(const FilterRow& row, short attach);
// The row's tag line and extension as its filter gets them.
const char* EXCH_RowTagLine(const FilterRow& row);
const char* EXCH_RowPostFix(const FilterRow& row);
