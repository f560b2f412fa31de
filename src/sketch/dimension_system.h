// The dimension system: the constraint solver behind the kit's interface.
// It holds the geometry and dimension nodes of one sketch, reads them
// through the registered callbacks, solves them in the sketch plane with the
// SolveSpace solver library and writes the results back through the
// callbacks. Only its source sees the library.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sketch/constraint_kit.h"

class dimension_system {
public:
    explicit dimension_system(EntData* sketch = nullptr);
    ~dimension_system();
    dimension_system(const dimension_system&) = delete;
    dimension_system& operator=(const dimension_system&) = delete;

    // The callback table as registered (all empty before).
    void enquire_frustum_functions(DCM_FrustumTable* table) const;
    // Takes the table; 0, and nothing taken, when an entry is missing.
    int register_frustum_functions(const DCM_FrustumTable* table);
    bool registered() const;

    EntData* sketch() const;
    // Geometry (fixed: its position is given, never solved) and dimensions
    // between one or two geometry nodes. The nodes are borrowed.
    void add_geometry(DCMGEIClass* node, bool fixed);
    void add_dimension(DCMGEIClass* dim, DCMGEIClass* first, DCMGEIClass* second);
    void clear();
    long geometry_count() const;
    long dimension_count() const;

    // Solves. On success every moved geometry is written back and the
    // outcome is solved; otherwise nothing moves and the outcome names the
    // conflicting dimensions (their nodes' entities) or what was refused.
    DCM_SolveOutcome evaluate();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
