// A counter of the reported changes of entities' standings (their layer,
// deletion or owner, ENT_StandingChanged): a count taken over the lists'
// standings holds while it stays (entity_list.cpp).
#pragma once

#include <cstdint>

uint64_t ENT_StandingEpoch();
