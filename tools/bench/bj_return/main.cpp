// bj_return [N] [--seed S] [--bet B] [--mimic]: plays N hands of Black Jack (1,000,000
// when N is omitted) through the built-in server over a joined channel pair and prints the
// measured return.
//
// The player bets a fixed amount (10 unless --bet) from a balance that never runs out
// and decides by the basic strategy of BasicStrategy.h, or with --mimic as the dealer
// does; insurance is always declined. Per hand, staked = the bet, plus the bet again for
// a split and for each double; returned = staked + the balance change the answers show
// (a push returns the stake). The answers' balance is checked against the server's local
// balance after every hand; a difference above 0.005 ends the run with exit code 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "lumbra/bj/server/BlackJackRules.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/testing/ToolExchange.h"
#include "tools/bench/bj_return/BasicStrategy.h"
#include "tools/bench/return_meter/ReturnMeter.h"
#include "tools/bench/return_meter/ToolArgs.h"

namespace {

using bjreturn::Decision;
using lumbra::CardDeck;
using lumbra::testing::TagPairs;

constexpr long kDefaultRounds = 1000000;
constexpr uint32_t kDefaultSeed = 17021;

struct Options {
    long rounds = kDefaultRounds;
    uint32_t seed = kDefaultSeed;
    double bet = 10.0;
    bool mimic = false;
};

void Usage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: bj_return [N] [--seed S] [--bet B] [--mimic]\n"
                 "Plays N hands (default %ld) of Black Jack through the built-in server.\n"
                 "Strategy: a fixed bet (default 10, within 5 to 500) and basic strategy for\n"
                 "these rules; --mimic hits below 17 and stands on 17 or more, soft 17\n"
                 "included, never doubling, splitting or insuring. Insurance is never taken.\n"
                 "--seed sets the generator state (default %u), so a run repeats exactly.\n"
                 "Last line: return=R stderr=E rounds=N\n",
                 kDefaultRounds, kDefaultSeed);
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    // The bet range is tested as a negated "inside", so a NaN bet fails as well. An empty result
    // makes main print the usage and exit with 2.
    if (!bench::ParseToolArgs(argc, argv, o.rounds, o.seed, {{"--bet", &o.bet}}, {{"--mimic", &o.mimic}},
                              Usage) ||
        !(o.bet >= 5 && o.bet <= 500))
        return std::nullopt;
    return o;
}

[[noreturn]] void Die(const char* what, const std::optional<TagPairs>& answer)
{
    lumbra::testing::ToolFail("bj_return", what, answer);
}

TagPairs Ask(lumbra::testing::ExchangeRunner& runner, const TagPairs& request)
{
    return lumbra::testing::AskOk(runner, request, "bj_return");
}

double AmountOf(const TagPairs& answer, const char* tag)
{
    return lumbra::testing::AmountOf(answer, tag, "bj_return");
}

// The values of the cards announced by `tag`, in their order (each tag, then its VALUE).
std::vector<int32_t> CardValues(const TagPairs& answer, const char* tag)
{
    std::vector<int32_t> values;
    // Set by the wanted tag and cleared by the next VALUE, so a VALUE that belongs to another tag
    // is passed over. With PLAYERCARD, VALUE 5, DEALERCARD, VALUE 9, asking for PLAYERCARD gives
    // just 5.
    bool announced = false;
    for (const auto& [t, v] : answer) {
        if (t == tag) {
            announced = true;
        } else if (announced && t == "VALUE") {
            values.push_back(static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10)));
            announced = false;
        }
    }
    return values;
}

void Add(CardDeck& hand, int32_t value)
{
    lumbra::AddCardToHand(hand, 0, value);
}

// INSURANCEFLAG appears twice in the insurance request, once after each INSURANCE tag, so the
// order of the pairs matters and a map keyed by tag could not hold them.
const TagPairs kBeginPlay = {{"command", "BEGINPLAY"}}, kEndPlay = {{"command", "ENDPLAY"}},
               kHit = {{"command", "PLAYERHIT"}}, kStand = {{"command", "PLAYERSTAND"}},
               kDouble = {{"command", "DOUBLE"}}, kSplit = {{"command", "SPLIT"}},
               kDealerCards = {{"command", "WANTDEALERCARDS"}},
               kNoInsurance = {{"command", "INSURANCE"},
                               {"INSURANCE1", ""},
                               {"INSURANCEFLAG", "no"},
                               {"INSURANCE2", ""},
                               {"INSURANCEFLAG", "no"}};

// One hand from the deal to ENDPLAY; the amount staked.
double PlayHand(lumbra::testing::ExchangeRunner& runner, const Options& o, const TagPairs& firstDeal,
                double& after)
{
    TagPairs dealt = Ask(runner, firstDeal);
    std::vector<int32_t> cards = CardValues(dealt, "PLAYERCARD");
    std::vector<int32_t> up = CardValues(dealt, "DEALERCARD");
    // The counts are checked here because cards[0], cards[1] and up[0] are indexed below without
    // another test.
    if (cards.size() != 2 || up.size() != 1)
        Die("FIRSTDEAL cards", dealt);
    // The second hand stays empty until a split fills it.
    CardDeck hands[2];
    Add(hands[0], cards[0]);
    Add(hands[0], cards[1]);
    double staked = o.bet;
    bool split = false, splitAces = false;

    // A hit: true when the hand busted.
    auto hit = [&](CardDeck& hand) {
        TagPairs a = Ask(runner, kHit);
        std::vector<int32_t> card = CardValues(a, "PLAYERCARD");
        if (card.size() != 1)
            Die("PLAYERHIT card", a);
        Add(hand, card[0]);
        return lumbra::testing::ExchangeRunner::Find(a, "BUST") != nullptr;
    };
    // The bound is evaluated again on each pass, so a split made while playing hand 0 adds hand 1
    // to the same loop.
    for (int h = 0; h < (split ? 2 : 1); ++h) {
        CardDeck& hand = hands[h];
        for (;;) {
            // Split aces keep the one card dealt to each, and a low total of 21 cannot improve;
            // both stand without asking the strategy.
            if (splitAces || bj::LowTotal(hand) == 21) {
                Ask(runner, kStand);
                break;
            }
            // Doubling is passed as allowed each time because BasicStrategy itself limits it to
            // two cards. Passing !split keeps a hand to one split.
            Decision d = o.mimic ? bjreturn::Mimic(hand) : bjreturn::BasicStrategy(hand, up[0], true, !split);
            if (d == Decision::Split) {
                TagPairs a = Ask(runner, kSplit);
                std::vector<int32_t> first = CardValues(a, "NEWHAND1CARD");
                std::vector<int32_t> second = CardValues(a, "NEWHAND2CARD");
                if (first.size() != 1 || second.size() != 1)
                    Die("SPLIT cards", a);
                // The value is saved before the deck is cleared. Tens are never split, so both
                // cards of the pair have this value and one copy serves both hands.
                int32_t pair = hand.cards[0].value;
                lumbra::ClearDeck(hand);
                Add(hand, pair);
                Add(hand, first[0]);
                Add(hands[1], pair);
                Add(hands[1], second[0]);
                split = true;
                // Takes effect at the top of the loop after the continue, and again for the second
                // hand, so neither gets a further card.
                splitAces = pair == 1;
                staked += o.bet;
                // The first hand is decided afresh with its new card: eights split with a 3 and a
                // king leave 8+3 here, an 11 that may now be doubled, and 8+king for the next
                // pass.
                continue;
            }
            if (d == Decision::Double) {
                // DOUBLE brings no card by itself; the hit that follows draws it, and a stand
                // closes the hand unless that card busted it. With a bet of 10, a split with both
                // hands doubled stakes 40.
                Ask(runner, kDouble);
                staked += o.bet;
                if (!hit(hand))
                    Ask(runner, kStand);
                break;
            }
            if (d == Decision::Stand) {
                Ask(runner, kStand);
                break;
            }
            // A bust ends the hand without a PLAYERSTAND; the loop then moves on to the split
            // hand, if there is one.
            if (hit(hand))
                break;
        }
    }
    // Insurance is declined once all hands are played and before the dealer's cards are asked for,
    // even when each hand has busted.
    Ask(runner, kNoInsurance);
    TagPairs settled = Ask(runner, kDealerCards);
    // The balance is taken from the answer that carries the dealer's cards, and the caller
    // compares it with the server's own.
    after = AmountOf(settled, "MONEYLEFT");
    Ask(runner, kEndPlay);
    return staked;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<Options> opt = Parse(argc, argv);
    if (!opt) {
        Usage(stderr);
        return 2;
    }
    // The generator state and the balance are set before the server is created and before the
    // first exchange, so the same seed and arguments start from the same state.
    lumbra::SetRandomState(opt->seed);
    lumbra::SetMoney(1e9);
    lumbra::LocalServerServices services;
    auto record = bj::ServerInit(bj::kServerTag, services);
    // The callback holds references to record and services. Both are declared before the runner
    // and so are destroyed after it; keep that order.
    lumbra::testing::ExchangeRunner runner(
        [&](lumbra::MessageChannel& ch) { return bj::ServerStep(*record, ch, 1, services); });

    char bet[64];
    // The bet travels as text with six decimals, 10 as "10.000000".
    std::snprintf(bet, sizeof bet, "%f", opt->bet);
    const TagPairs firstDeal = {{"command", "FIRSTDEAL"}, {"BET", bet}};

    Ask(runner, {{"command", "CLIENTINIT"}});
    bench::ReturnMeter meter;
    auto start = std::chrono::steady_clock::now();
    for (long round = 0; round < opt->rounds; ++round) {
        // Read before FIRSTDEAL places the bet, so the difference to after covers the whole hand.
        double before = AmountOf(Ask(runner, kBeginPlay), "MONEYAMOUNT");
        double after = 0;
        double staked = PlayHand(runner, *opt, firstDeal, after);
        // With a bet of 10 and 1000 before, a win that leaves 1010 returns 20, a push returns 10
        // and a loss that leaves 990 returns 0.
        meter.Add(staked, staked + (after - before));
        double local = 0;
        lumbra::GetMoney(1, local);
        if (!bench::ReturnMeter::BalanceAgrees(after, local)) {
            std::fprintf(stderr, "bj_return: hand %ld: answers show %f, local balance %f\n", round, after,
                         local);
            return 1;
        }
    }
    // The clock is read before the closing exchanges, so the rate covers the hands and their
    // balance checks alone.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One empty round, begun and ended without a deal, comes before CLIENTEXIT; it is not added to
    // the meter.
    Ask(runner, kBeginPlay);
    Ask(runner, kEndPlay);
    Ask(runner, {{"command", "CLIENTEXIT"}});
    // The last server step has to report -1 after CLIENTEXIT; another result ends the run as a
    // failure.
    if (runner.LastResult() != -1)
        Die("CLIENTEXIT result", std::nullopt);

    bench::PrintRate(opt->rounds, seconds);
    std::printf("%s\n", meter.LastLine().c_str());
    return 0;
}
