// The sheets of a legacy drawing into drawing views: every sheet view a
// standard drawing view on the layer of its model, framed, scaled and named
// as the file has it, holding copies of the model's entities of its tag.
#pragma once

#include <cstdint>

struct SarnixReadContext;
struct srSheet;

// Converts the views read of one sheet; the entities of the first model
// tagged with the sheet's view count lose their tag first.
void SARNIX_ConvertSheet(SarnixReadContext& ctx, const srSheet& sheet);
// Hands the copies the drawing views hold to the reader's list, after
// every drawing view.
void SARNIX_ListViewCopies(SarnixReadContext& ctx);
