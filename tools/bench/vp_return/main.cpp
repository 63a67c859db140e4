// vp_return: plays N hands of Video Poker through the built-in server over a joined
// channel pair, as the module's client would, and measures the return.
//
//   vp_return [N] [--coins C] [--coin-value V] [--balance B] [--seed S] [--hold-all]
//             [--check K] [--expect-exact]
//
// Each hand is BEGINPLAY, FIRSTDEAL, FINALDEAL and ENDPLAY; staked = coins x coin value,
// returned = MONEYWON. MONEYLEFT must equal the last balance - staked + returned and the
// server's local balance, within 0.005, or the tool stops with exit code 1.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lumbra/VP/server/VideoPokerPaytable.h"
#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/Random.h"
#include "tools/bench/return_meter/ReturnMeter.h"
#include "tools/bench/vp_return/ExactReturn.h"
#include "tools/bench/vp_return/HoldStrategy.h"

namespace {

using lumbra::MessageChannel;
using vp::VpHand;

// Half a cent leaves room for rounding in text and floating-point sums, yet stays far below the
// smallest coin value the usage text lists, 0.25.
constexpr double kMoneyTolerance = 0.005;

struct Options {
    long long hands = 1000000;
    int coins = 5;
    double coinValue = 1.0;
    double balance = 1e8;
    uint32_t seed = 20011;
    bool holdAll = false;
    long long check = 0;
    bool expectExact = false;
};

void Usage(FILE* to)
{
    std::fprintf(to,
                 "usage: vp_return [N] [--coins 1-5] [--coin-value 0.25|1|5] [--balance B] [--seed S]\n"
                 "                 [--hold-all] [--check K] [--expect-exact]\n"
                 "Plays N hands (default 1000000) of five coins of 1 through the built-in server.\n"
                 "  --hold-all      stand pat on every deal\n"
                 "  --check K       on the first K deals, compare the strategy's hold with the best of\n"
                 "                  the 32 holds by exact enumeration; prints the mean shortfall\n"
                 "  --expect-exact  with --hold-all: compare with the exact stand-pat return over all\n"
                 "                  hands and exit 1 when they are more than 4 stderr apart\n"
                 "Hold strategy (the first rule that matches):\n%s",
                 vp_return::kStrategyText);
}

// The whole text must be one finite number: "1e6" passes, while "5x", an empty text and "inf"
// fail.
bool ParseNumber(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        double v = 0;
        // Steps i onto the option's value, so the main loop does not read it again as an argument.
        // The bound is tested first, so an option at the end of the line fails without reading
        // past argv.
        auto next = [&](double& value) { return i + 1 < argc && ParseNumber(argv[++i], value); };
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            std::exit(0);
        } else if (a == "--hold-all") {
            o.holdAll = true;
        } else if (a == "--expect-exact") {
            o.expectExact = true;
        } else if (a == "--coins") {
            if (!next(v) || v != std::floor(v) || v < vp::kMinCoins || v > vp::kMaxCoins)
                return false;
            o.coins = static_cast<int>(v);
        } else if (a == "--coin-value") {
            if (!next(v) || !vp::IsCoinValue(v))
                return false;
            o.coinValue = v;
        } else if (a == "--balance") {
            if (!next(v) || v < 0)
                return false;
            o.balance = v;
        } else if (a == "--seed") {
            // The upper limit is the largest uint32_t. It has to be tested before the cast, since
            // converting a larger double is undefined.
            if (!next(v) || v != std::floor(v) || v < 0 || v > 4294967295.0)
                return false;
            o.seed = static_cast<uint32_t>(v);
        } else if (a == "--check") {
            if (!next(v) || v != std::floor(v) || v < 0)
                return false;
            o.check = static_cast<long long>(v);
        } else if (ParseNumber(a.c_str(), v) && v == std::floor(v) && v >= 1) {
            // A bare whole number is the hand count, and the last one given wins.
            o.hands = static_cast<long long>(v);
        } else {
            return false;
        }
    }
    return true;
}

// The client half of the exchange: a channel joined to the server's, the server stepped
// until each answer is back.
class Table {
public:
    // The record is kept by reference, so it must outlive the Table; main declares it first for
    // that reason.
    explicit Table(vp::VideoPokerServerRecord& r) : record(r) { lumbra::JoinChannels(client, server); }

    // Composes the request with `fill`, sends it and steps the server until the answer
    // is held. False when no answer came.
    template <typename Fill> bool Request(const char* command, Fill fill)
    {
        if (!lumbra::BeginRequest(client, command))
            return false;
        fill(client);
        if (!client.Send())
            return false;
        // The client must hold no packet when this loop begins, or the old one would pass for the
        // answer without a server step. That is why main releases each answer before its next
        // request. The limit of 16 steps turns a silent server into a false result instead of an
        // endless loop.
        for (int i = 0; i < 16 && !client.IsHolding(); ++i)
            last = vp::ServerStep(record, server, 1, services);
        return client.IsHolding();
    }
    bool Request(const char* command)
    {
        return Request(command, [](MessageChannel&) {});
    }

    // Reads CARD1 to CARD5 in order into `hand`.
    static void ReadCards(lumbra::AnswerCheck& a, MessageChannel& ch, VpHand& hand)
    {
        for (int i = 0; i < 5; ++i) {
            std::string tag = "CARD" + std::to_string(i + 1);
            a.Tag(tag.c_str(), "missing card tag");
            // After a failed check no more cards are read. The ranges required below also keep
            // suit * 13 + value - 1 within 0 to 51, which the enumeration in HoldValue depends on.
            bool read = a && lumbra::GetCardTags(ch, hand[i].suit, hand[i].value);
            a.Require(read && hand[i].suit >= 0 && hand[i].suit <= 3 && hand[i].value >= 1 &&
                          hand[i].value <= 13,
                      "unreadable card");
        }
    }

    MessageChannel client;
    MessageChannel server;
    lumbra::LocalServerServices services;
    vp::VideoPokerServerRecord& record;
    // Result of the latest ServerStep; main looks for -1 here after the leave sequence.
    int last = 0;
};

// Returns 1 so that main can print and leave in one statement. Bad options exit with 2 instead.
int Fail(const std::string& what)
{
    std::fprintf(stderr, "vp_return: %s\n", what.c_str());
    return 1;
}

// Six decimals, used for the request tags as well as the messages: 0.25 becomes "0.250000".
std::string Amount(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        Usage(stderr);
        return 2;
    }
    // Balance and seed are set before ServerInit and the first request, so that the server starts
    // from them.
    lumbra::SetMoney(o.balance);
    lumbra::SetRandomState(o.seed);

    lumbra::LocalServerServices setup;
    auto record = vp::ServerInit(vp::kServerTag, setup);
    Table t(*record);
    MessageChannel& ch = t.client;

    if (!t.Request("CLIENTINIT"))
        return Fail("no answer to CLIENTINIT");
    // Starts from the amount the server reports, not from the option; each hand is then checked
    // against the one before.
    double balance = 0;
    {
        lumbra::AnswerCheck a(ch);
        a.Command("CLIENTINITANSWER", "CLIENTINIT: wrong answer").Ok("CLIENTINIT: not ok");
        a.Double("MONEYAMOUNT", balance, "CLIENTINIT: no MONEYAMOUNT", "CLIENTINIT: bad MONEYAMOUNT");
        if (!a)
            return Fail(a.Message());
        ch.ReleasePacket();
    }

    bench::ReturnMeter meter;
    double shortfall = 0;
    long long checked = 0;
    // The stake is the same for every hand: 5 coins of 0.25 make 1.25.
    const double staked = o.coins * o.coinValue;
    const std::string bet = Amount(o.coins);
    const std::string coinValue = Amount(o.coinValue);
    auto started = std::chrono::steady_clock::now();

    for (long long hand = 0; hand < o.hands; ++hand) {
        if (!t.Request("BEGINPLAY"))
            return Fail("no answer to BEGINPLAY");
        {
            lumbra::AnswerCheck a(ch);
            a.Command("BEGINPLAYANSWER", "BEGINPLAY: wrong answer").Ok("BEGINPLAY: not ok");
            if (!a)
                return Fail(a.Message());
            ch.ReleasePacket();
        }

        // The bet goes out as a number of coins with the coin value beside it, not as the product
        // held in staked.
        bool sent = t.Request("FIRSTDEAL", [&](MessageChannel& c) {
            c.AddTag("BET");
            c.SetValue(bet.c_str());
            c.AddTag("COINVALUE");
            c.SetValue(coinValue.c_str());
        });
        if (!sent)
            return Fail("no answer to FIRSTDEAL");
        VpHand dealt{};
        int32_t rank = 0;
        {
            lumbra::AnswerCheck a(ch);
            a.Command("FIRSTDEALANSWER", "FIRSTDEAL: wrong answer").Ok("FIRSTDEAL: not ok");
            // WONNR is only checked for being there and readable. The hold does not depend on it,
            // since ChooseHold ranks the cards itself.
            a.Long("WONNR", rank, "FIRSTDEAL: no WONNR", "FIRSTDEAL: bad WONNR");
            Table::ReadCards(a, ch, dealt);
            if (!a)
                return Fail(a.Message() + " (" + lumbra::FatalProtocolText(ch, "") + ")");
            ch.ReleasePacket();
        }

        unsigned hold = o.holdAll ? 0x1fu : vp_return::ChooseHold(dealt);
        // One BestHold call visits 2,598,960 draws over its 32 masks, 1,533,939 of them for
        // drawing five, so a large K dominates the running time.
        if (checked < o.check) {
            double best = 0;
            vp_return::BestHold(dealt, o.coins, best);
            // Zero when the chosen hold is as good as the best one, and never negative, because
            // BestHold takes its maximum over the same HoldValue results.
            shortfall += best - vp_return::HoldValue(dealt, hold, o.coins);
            ++checked;
        }

        sent = t.Request("FINALDEAL", [&](MessageChannel& c) {
            // A tag goes out for each of the five cards, yes or no. Bit 0 of the mask is HOLD1,
            // the same order in which ReadCards filled the hand.
            for (int i = 0; i < 5; ++i)
                c.AddYesNo(("HOLD" + std::to_string(i + 1)).c_str(), (hold >> i) & 1u);
        });
        if (!sent)
            return Fail("no answer to FINALDEAL");
        VpHand final{};
        double won = 0;
        double left = 0;
        {
            lumbra::AnswerCheck a(ch);
            a.Command("FINALDEALANSWER", "FINALDEAL: wrong answer").Ok("FINALDEAL: not ok");
            Table::ReadCards(a, ch, final);
            a.Long("WONNR", rank, "FINALDEAL: no WONNR", "FINALDEAL: bad WONNR");
            a.Double("MONEYWON", won, "FINALDEAL: no MONEYWON", "FINALDEAL: bad MONEYWON");
            a.Double("MONEYLEFT", left, "FINALDEAL: no MONEYLEFT", "FINALDEAL: bad MONEYLEFT");
            // Kept cards must come back in the same slots; the others may hold anything readable.
            for (int i = 0; i < 5; ++i)
                if ((hold >> i) & 1u)
                    a.Require(final[i].suit == dealt[i].suit && final[i].value == dealt[i].value,
                              "FINALDEAL: a held card changed");
            if (!a)
                return Fail(a.Message() + " (" + lumbra::FatalProtocolText(ch, "") + ")");
            ch.ReleasePacket();
        }
        // MONEYWON counts the whole pay, with the stake taken off separately: from 100, a stake of
        // 5 and a pay of 10 must leave 105, and a pay of 5 leaves 100.
        double expected = balance - staked + won;
        double local = 0;
        lumbra::GetMoney(1, local);
        // Two separate checks: the first holds the answer against the arithmetic of this hand, the
        // second against the balance the server really stored.
        if (std::fabs(left - expected) > kMoneyTolerance || std::fabs(left - local) > kMoneyTolerance)
            return Fail("hand " + std::to_string(hand) + ": MONEYLEFT " + Amount(left) + ", expected " +
                        Amount(expected) + ", local balance " + Amount(local));
        // Carrying on from the server's own figure keeps small rounding differences from adding up
        // over a long run until they exceed the tolerance.
        balance = left;
        meter.Add(staked, won);

        // Closes the round before the next BEGINPLAY. The meter already has this hand, so a
        // failure here ends the run without printing a return.
        if (!t.Request("ENDPLAY"))
            return Fail("no answer to ENDPLAY");
        lumbra::AnswerCheck a(ch);
        a.Command("ENDPLAYANSWER", "ENDPLAY: wrong answer").Ok("ENDPLAY: not ok");
        if (!a)
            return Fail(a.Message());
        ch.ReleasePacket();
    }

    // The leave sequence: ENDPLAY right after BEGINPLAYANSWER, then CLIENTEXIT.
    for (const char* command : {"BEGINPLAY", "ENDPLAY", "CLIENTEXIT"}) {
        // No cards are dealt in this last round, so neither the balance nor the meter changes.
        if (!t.Request(command))
            return Fail(std::string("no answer to ") + command);
        lumbra::AnswerCheck a(ch);
        a.Command(lumbra::AnswerName(command).c_str(), "leave: wrong answer").Ok("leave: not ok");
        if (!a)
            return Fail(a.Message());
        ch.ReleasePacket();
    }
    // The answer to CLIENTEXIT is already in. These extra steps let the server finish, and the
    // result of the second one must be -1.
    for (int i = 0; i < 2; ++i)
        t.last = vp::ServerStep(*record, t.server, 1, t.services);
    if (t.last != -1)
        return Fail("the server did not end the exchange");

    // The time covers the hands, the --check enumeration and the leave sequence, but not the
    // CLIENTINIT exchange or the exact return computed below. With --check the printed rate is
    // therefore lower than the server's own pace.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int result = 0;
    // The divisor is the number of deals compared, which is smaller than K when fewer hands were
    // played. A mean shortfall of 0.05 coins at 5 coins a hand prints as 0.01 of the stake.
    if (o.check > 0)
        std::printf("check: deals=%lld shortfall=%.6f coins per hand (%.6f of the stake)\n", checked,
                    checked ? shortfall / checked : 0.0, checked ? shortfall / checked / o.coins : 0.0);
    if (o.expectExact) {
        // The exact figure describes hands kept whole, so it says nothing about a run that drew
        // cards.
        if (!o.holdAll)
            return Fail("--expect-exact needs --hold-all");
        double exact = vp_return::StandPatReturn(o.coins);
        // Distance in standard errors: a return of 0.3436 against an exact 0.3400 with stderr
        // 0.0012 is 3 apart and passes. With no spread, as after a single hand, the distance
        // counts as 0.
        double apart = meter.StdErr() > 0 ? std::fabs(meter.Return() - exact) / meter.StdErr() : 0.0;
        std::printf("exact=%.6f apart=%.2f stderr\n", exact, apart);
        // Only the exit code is set here, so the rate and the return line are still printed when
        // the comparison fails.
        if (apart > 4.0)
            result = 1;
    }
    std::printf("rate=%.0f rounds/s\n", seconds > 0 ? o.hands / seconds : 0.0);
    std::printf("%s\n", meter.LastLine().c_str());
    return result;
}
