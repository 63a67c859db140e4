// The payoff table, the settlement of the bets and the re-roll of a race.
#include <string>

#include "games/horse/HorseRules.h"
#include "games/horse/horse_layout.h"

namespace horse {

namespace {

// Each payoff: the official place whose odds it uses, the factor, and where it is
// written (RightAlignX base and row).
struct PayoffRule {
    int32_t place;
    int32_t factor;
    int32_t baseX;
    int32_t y;
};
constexpr PayoffRule kPayoffRules[kPayoffCount] = {
    {1, 29, layout::kPayoffWinX, layout::kPayoffWinnerY},
    {1, 20, layout::kPayoffPlaceX, layout::kPayoffWinnerY},
    {1, 14, layout::kPayoffShowX, layout::kPayoffWinnerY},
    {2, 20, layout::kPayoffPlaceX, layout::kPayoffSecondY},
    {2, 14, layout::kPayoffShowX, layout::kPayoffSecondY},
    {3, 14, layout::kPayoffShowX, layout::kPayoffThirdY},
};

// Which payoff a bet collects; the first row that matches the bet's place and kind.
struct SettleRule {
    int32_t place;
    BetKind kind;
    PayoffIndex payoff;
};
constexpr SettleRule kSettleRules[] = {
    {1, kWin, kWinnerWin},     {1, kPlace, kWinnerPlace}, {1, kShow, kWinnerShow},
    {2, kPlace, kSecondPlace}, {2, kShow, kSecondShow},   {3, kShow, kThirdShow},
};

constexpr int32_t kOfficialPlaces = 3;

} // namespace

int32_t RightAlignX(int32_t base, int32_t amount)
{
    struct Step {
        int32_t from;
        int32_t shift;
    };
    // One digit is 8 pixels wide on the board.
    static constexpr Step kSteps[] = {{1'000'000, 48}, {100'000, 40}, {10'000, 32},
                                      {1'000, 24},     {100, 16},     {10, 8}};
    for (const Step& s : kSteps)
        if (amount >= s.from)
            return base - s.shift;
    return base;
}

std::string PayoffText(int32_t dimes)
{
    return "$" + std::to_string(dimes / 10) + "." + std::to_string(dimes % 10) + "0";
}

void HorseRules::PostPayoffs()
{
    for (int32_t i = 0; i < kPayoffCount; ++i) {
        const PayoffRule& r = kPayoffRules[i];
        int32_t v = s_.odds[s_.boardOrder[r.place]] * r.factor;
        s_.payoffs[i] = v;
        screen_.DrawPayoff(PayoffText(v), RightAlignX(r.baseX, v), r.y);
    }
}

int32_t HorseRules::SettleBets()
{
    for (int32_t p = 1; p <= kPlayers; ++p) {
        if (s_.horse[p] == 0 || s_.kind[p] == 0)
            continue;
        int32_t place = 0;
        for (int32_t i = 1; i <= kOfficialPlaces; ++i)
            if (s_.boardOrder[i] == s_.horse[p])
                place = i;
        const SettleRule* rule = nullptr;
        for (const SettleRule& r : kSettleRules) {
            if (r.place == place && r.kind == s_.kind[p]) {
                rule = &r;
                break;
            }
        }
        int64_t paid = rule ? int64_t{s_.payoffs[rule->payoff]} * s_.wager[p] / 20 : 0;
        // A wager is at most the account (below the bank limit) and a payoff at most
        // 20 * 29, so the new account stays well inside 32 bits.
        s_.account[p] = static_cast<int32_t>(int64_t{s_.account[p]} + paid - s_.wager[p]);
    }

    bool anyBreak = false, allBroke = true;
    for (int32_t p = 1; p <= kPlayers; ++p) {
        anyBreak = anyBreak || s_.account[p] > kBankLimit;
        allBroke = allBroke && s_.account[p] < kLeastToWager;
    }
    if (!anyBreak && !allBroke)
        return 0;

    ClearBets();
    screen_.DrawStatusPanel();
    if (anyBreak)
        Play(HorseSound::Million, PlayMode::Sync);
    for (int32_t p = 1; p <= kPlayers; ++p) {
        if (s_.account[p] > kBankLimit)
            screen_.MessageBox("Player " + std::to_string(p) + " has broken the bank!", "A New Millionaire!",
                               MB_OK);
    }
    s_.account.fill(kStartAccount);
    s_.account[0] = 0;
    return screen_.MessageBox("Do you want to play again?", "Play again", MB_YESNO) == IDNO ? 1 : 0;
}

void HorseRules::ResetRace()
{
    if (s_.selectedPlayer != 0 || s_.resetCount > 2)
        return;
    ++s_.resetCount;
    s_.raceSetUp = false;
    SetUpRace(true);
}

} // namespace horse
