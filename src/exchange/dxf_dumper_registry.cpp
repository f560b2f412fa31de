// The registry of the DXF import's converters: installed around one import,
// looked up by an entity's kind or its nearest base kind.
#include <array>

#include "exchange/dxf_dumpers.h"

namespace {

// The converter of each kind, null for a kind with none of its own; all
// null while no registry has installed them.
struct Installed {
    std::array<const EntityDumper*, size_t(dxf::Kind::Count)> byKind{};
    bool active = false;
};
Installed& installed()
{
    static Installed table;
    return table;
}

}  // namespace

ExProtocolExtension::~ExProtocolExtension()
{
    if (installed_) uninitialize();
}

bool ExProtocolExtension::initialize()
{
    Installed& table = installed();
    if (table.active) return false;
    for (const DumperRow& row : DXF_DumperRows()) table.byKind[size_t(row.kind)] = row.dumper;
    table.active = true;
    installed_ = true;
    return true;
}

void ExProtocolExtension::uninitialize()
{
    if (!installed_) return;
    installed() = Installed{};
    installed_ = false;
}

bool DXF_SetDumper(dxf::Kind kind, const EntityDumper* dumper)
{
    Installed& table = installed();
    if (!table.active || size_t(kind) >= table.byKind.size()) return false;
    table.byKind[size_t(kind)] = dumper;
    return true;
}

const EntityDumper* DXF_DumperFor(dxf::Kind kind)
{
    const Installed& table = installed();
    if (!table.active || size_t(kind) >= table.byKind.size()) return nullptr;
    const dxf::Kind found = dxf::nearestKind(kind, [&table](dxf::Kind k) { return table.byKind[size_t(k)] != nullptr; });
    return found == dxf::Kind::Count ? nullptr : table.byKind[size_t(found)];
}
