// The standards table of the dimension benchmarks: the nine built-in
// standards, labelled by their keys, without the standards files.
#pragma once

#include "dimensions/dimension_standards.h"

namespace bench {

inline DimStdDefs* builtInStandards()
{
    auto* table = new DimStdDefs();
    for (unsigned short id = 1; id <= 9; ++id) {
        DimStdDefItem item;
        DIMEN_InitDimenStruct(&item.data, id);
        item.data.SetDimStdLabel(DIMEN_BuiltInStandardName(id));
        table->_Add(item);
    }
    return table;
}

}  // namespace bench
