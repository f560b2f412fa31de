// The dimension benchmarks' settings and their regeneration timed beside
// the regeneration of bare texts of the same kind.
#pragma once

#include <algorithm>
#include <vector>

#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "bench_bare_compare.h"
#include "bench_settings.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"

namespace bench {

// settingsOnce for the dimension benchmarks: on the first call also unit
// type 1, the stick font loaded and the dimension defaults of standard 1
// drawn in it.
inline bool dimensionSettingsOnce()
{
    if (!settingsOnce()) return false;
    prefs->unitGroup->UnitType = 1;
    TEXT_LoadStickFont();
    DIMEN_InitDimenStruct(&gDimenData, 1);
    gDimenData.font = TEXT_StickFont;
    return true;
}

// Each turn: every dimension regenerated (its milliseconds in `regens`),
// then `afterRegen`, with the bare texts regenerated (in `texts`) before the
// dimensions in even turns and after them in odd ones.
template <class Dims, class Texts, class AfterRegen>
void timeRegens(benchmark::State& state, const Dims& dims, const Texts& bareTexts, std::vector<double>& regens,
                std::vector<double>& texts, AfterRegen afterRegen)
{
    int turn = 0;
    for (auto _ : state) {
        auto bare = [&] {
            const Clock::time_point t0 = Clock::now();
            for (auto& t : bareTexts) t->Regen();
            texts.push_back(msSince(t0));
        };
        if (turn % 2 == 0) bare();
        const Clock::time_point t0 = Clock::now();
        for (auto& d : dims) d->Regen();
        regens.push_back(msSince(t0));
        afterRegen();
        if (turn++ % 2 != 0) bare();
    }
}

// The counters of timeRegens: the texts' median (at least 1e-6) as
// text_ms, which it answers, the dimensions' as regen_ms and their ratio.
inline double countRegens(benchmark::State& state, const std::vector<double>& regens,
                          const std::vector<double>& texts)
{
    const double text = std::max(median(texts), 1e-6);
    state.counters["text_ms"] = text;
    state.counters["regen_ms"] = median(regens);
    state.counters["regen_per_text"] = median(regens) / text;
    return text;
}

}  // namespace bench
