#pragma once

namespace game {

// Gold that the player earns or pays outside the flying-coin count: the sum never wraps, and the
// new amount is stored ("GameGold") with the change.
struct GoldPurse {
    // a + b, held to the range of an int; a negative result is 0.
    static constexpr int ClampedSum(long long a, long long b) {
        constexpr long long kMax = 2147483647LL;
        const long long sum = a + b;
        return static_cast<int>(sum < 0 ? 0 : (sum > kMax ? kMax : sum));
    }
    // Adds amount (at least 0) and stores the gold.
    static void Earn(int amount);
    // Takes cost and stores the gold when there is at least that much; false (nothing changed)
    // otherwise or for a negative cost.
    static bool Pay(int cost);
};

}  // namespace game
