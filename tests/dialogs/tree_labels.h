// The labels of a tree's rows in pre-order, open or not, with "-" before a
// row per level: what the explorer's tree tests compare.
#pragma once

#include <string>
#include <vector>

#include "ui/tree_model.h"

namespace kestro_test {

inline void collectTreeLabels(qozTree& level, int depth, std::vector<std::string>& labels)
{
    for (long i = 0; i < level.Count(); ++i) {
        qozTreeItem* item = level.Data(i);
        const char* label = item->GetLabel();
        labels.push_back(std::string(size_t(depth), '-') + (label != nullptr ? label : ""));
        if (qozTree* sub = item->GetSubTree())
            collectTreeLabels(*sub, depth + 1, labels);
    }
}

inline std::vector<std::string> treeLabels(qozTree& root)
{
    std::vector<std::string> labels;
    collectTreeLabels(root, 0, labels);
    return labels;
}

} // namespace kestro_test
