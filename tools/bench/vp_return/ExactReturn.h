// Returns computed exactly by enumeration, to hold the measured ones against.
#pragma once

#include "lumbra/VP/server/EvaluatePokerHand.h"

namespace vp_return {

// Standing pat on the deal: the pay over all 2,598,960 hands, per coin staked.
double StandPatReturn(int coins);

// The expected pay in coins of keeping `mask` (bit i for card i) and drawing the rest
// from the 47 cards not dealt, over every possible draw.
double HoldValue(const vp::VpHand& hand, unsigned mask, int coins);

// The best of the 32 holds; its value in `value`.
unsigned BestHold(const vp::VpHand& hand, int coins, double& value);

} // namespace vp_return
