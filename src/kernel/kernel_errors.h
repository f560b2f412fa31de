// The kernel's failures kept rather than shown: while a collection is open,
// ReportError counts what it would show and keeps the first text, so that
// work meeting many failures (an edge at a time) can say so once.
#pragma once

#include <string>

// How many failures ReportError kept, and the text of the first.
struct KernelErrorCollection {
    long count = 0;
    std::string first;
};
// Opens a collection (null closes it); returns the one open before, which
// the caller puts back when done, so that collections nest.
KernelErrorCollection* KERNEL_CollectErrors(KernelErrorCollection* into);
