// How the Edit Object pages merge one setting over the entities they show:
// the first entity's value is taken; a later one that differs marks the
// setting as mixed (its flag), for the page to show so.
#pragma once

#include <cstddef>

namespace editdlg {

// A setting of the page with its merged value and its mixed flag.
template <class Slot, class Value>
struct MergedField {
    Slot& to;
    Value value;
};

template <class Slot, class Value, std::size_t N>
void mergeFields(const MergedField<Slot, Value> (&fields)[N], bool first)
{
    for (const MergedField<Slot, Value>& f : fields) {
        if (first)
            f.to.value = f.value;
        else if (f.value != f.to.value)
            f.to.flag = 1;
    }
}

}  // namespace editdlg
