#pragma once
// The client's call of the one scoring function: the points of a client roll in a client
// row under the options of the next or running match.
#include <cstdint>

#include "sim/client/category.h"
#include "sim/client/client_rules.h"
#include "sim/client/roll.h"

int32_t GetPointsForCategory(const Category& row, const Roll& roll,
                             const Sim::RuleOptions& options = ClientRules::Current());
