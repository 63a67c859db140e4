// horse-sim: runs many races through the horse race's commands on the recording
// screen, with random bets for four players, and checks every race against an
// independent reading of its draws.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "games/horse/HorseCommands.h"
#include "games/horse/HorseRules.h"
#include "games/horse/fake/RecordingHorseScreen.h"
#include "games/horse/horse_layout.h"
#include "tools/horse-sim/ReferenceRace.h"

namespace horse::sim {
namespace {

struct Options {
    int64_t races = 1000;
    uint32_t seed = 1;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: horse-sim [--races N] [--seed S]\n"
                 "  N: races to run (1 or more), S: seed of the game and of the bets (0..4294967295)\n");
}

// Accepts the text only if all of it is a number that fits T. from_chars skips no blanks and takes
// no plus sign, so "12x", " 12" and "+12" are refused, as is a minus sign for the unsigned seed.
template <class T> bool ParseNumber(std::string_view text, T& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        // Each option takes a value, so a last word without one is refused before its name is
        // looked at.
        if (i + 1 >= argc)
            return std::nullopt;
        std::string_view value = argv[++i];
        if (name == "--races") {
            if (!ParseNumber(value, o.races) || o.races < 1)
                return std::nullopt;
        } else if (name == "--seed") {
            if (!ParseNumber(value, o.seed))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// The game's generator, with every draw kept for the race's record.
class RecordingDraws : public DrawSource {
public:
    explicit RecordingDraws(uint32_t seed) : random_(seed) {}
    int32_t Draw() override
    {
        int32_t d = random_.Draw();
        log.push_back(d);
        return d;
    }
    // Grows with each draw until RunOne clears it, which it does just before the race starts.
    // Draws made for a set-up or a re-roll while bets are placed therefore stay out of the race's
    // record.
    std::vector<int32_t> log;

private:
    HorseRandom random_;
};

// The C library's reading of the entry, held to the account, for the wager check.
int32_t ExpectedOtherWager(const std::string& entry, int32_t account)
{
    std::string text(entry.substr(0, kWagerEntryChars));
    errno = 0;
    long long dollars = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll stops at its own limits on huge entries, and ten times that would overflow, so the
    // dimes saturate first. The clamp then brings the result into 0..account: -5 dollars becomes
    // -50 dimes and then 0, and text without a number also gives 0.
    long long dimes = dollars > INT64_MAX / 10   ? INT64_MAX
                      : dollars < INT64_MIN / 10 ? INT64_MIN
                                                 : dollars * 10;
    return static_cast<int32_t>(std::clamp<long long>(dimes, 0, account));
}

// The amount is in dimes, so the last digit of the cents is a fixed 0: 145 becomes "$14.50".
std::string PayoffTextOf(int32_t v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%d.%d0", v / 10, v % 10);
    return buf;
}

// Plays race after race against one HorseRules object, so accounts and set-up carry over from race
// to race. RunOne places bets, copies the state, starts the race and passes the recorded draws to
// Check. The first failed check ends the run.
class Simulation {
public:
    explicit Simulation(const Options& o)
        : options_(o), bettor_(o.seed),
          rules_(screen_, Keep(std::make_unique<RecordingDraws>(o.seed), draws_))
    {
    }

    // Returns 0 when the races all pass and 1 at the first violation; main uses this as the exit
    // code.
    int Run()
    {
        // As the window starts: the first paint, then an intro that took no time, so
        // every race waits (the waits are only recorded).
        rules_.OnPaint();
        rules_.SetIntroDuration(0);
        for (race_ = 1; race_ <= options_.races; ++race_) {
            if (!RunOne())
                return Report(1);
        }
        return Report(0);
    }

private:
    // Hands the draws to the rules and keeps a look at their record.
    static std::unique_ptr<DrawSource> Keep(std::unique_ptr<RecordingDraws> draws, RecordingDraws*& view)
    {
        view = draws.get();
        return draws;
    }

    int Report(int violations)
    {
        auto ratio = [](int64_t paid, int64_t wagered) {
            return wagered ? static_cast<double>(paid) / static_cast<double>(wagered) : 0.0;
        };
        // After a violation race_ is the race that failed, so one less is the number that passed.
        std::printf("races=%" PRId64 " inquiries=%" PRId64 " disqualified=%" PRId64 " restarts=%" PRId64
                    " return-win=%.3f return-place=%.3f return-show=%.3f violations=%d\n",
                    violations ? race_ - 1 : options_.races, inquiries_, disqualified_, restarts_,
                    ratio(paid_[kWin], wagered_[kWin]), ratio(paid_[kPlace], wagered_[kPlace]),
                    ratio(paid_[kShow], wagered_[kShow]), violations);
        return violations;
    }

    // Gives a number in 0..n-1; n must not be 0.
    uint32_t Pick(uint32_t n) { return static_cast<uint32_t>(bettor_() % n); }

    // Returns false in every case, so that a check can print the state and give up in a single
    // return statement.
    bool Fail(const std::string& why)
    {
        const HorseState& s = rules_.State();
        std::fprintf(stderr, "violation in race %" PRId64 ": %s\n", race_, why.c_str());
        std::fprintf(stderr, "  odds:");
        for (int32_t h = 1; h <= kHorses; ++h)
            std::fprintf(stderr, " %d", s.odds[h]);
        std::fprintf(stderr, "\n  bets (account wager horse kind):");
        for (int32_t p = 1; p <= kPlayers; ++p)
            std::fprintf(stderr, " [%d %d %d %d]", before_[p], bets_.wager[p], bets_.horse[p], bets_.kind[p]);
        std::fprintf(stderr, "\n  finishers: %d %d %d %d  board: %d %d %d %d\n  draws (%zu):", s.finishers[1],
                     s.finishers[2], s.finishers[3], s.finishers[4], s.boardOrder[1], s.boardOrder[2],
                     s.boardOrder[3], s.boardOrder[4], raceDraws_.size());
        for (int32_t d : raceDraws_)
            std::fprintf(stderr, " %d", d);
        std::fprintf(stderr, "\n");
        return false;
    }

    // A random entry for the wager dialog: plain amounts, junk, signs, overlong texts.
    std::string RandomEntry(int32_t account)
    {
        switch (Pick(8)) {
        case 0:
            return "-5";
        case 1:
            return "abc";
        case 2:
            return "99999999999999";
        case 3:
            return "  +" + std::to_string(Pick(200)) + "xyz";
        case 4:
            // Entries are in dollars and the account in dimes, so this range reaches about twice
            // the account and tests the lowering. With 1000 dimes it gives 0..201 dollars, where
            // 100 is the whole account.
            return std::to_string(Pick(static_cast<uint32_t>(account) / 5 + 2));
        default:
            return std::to_string(1 + Pick(static_cast<uint32_t>(account) / 10 + 1));
        }
    }

    // Takes one player through a turn: select, wager, horse, kind. True means the rules behaved,
    // not that a bet was made: a player who is refused or enters a wager of 0 also returns true.
    bool PlaceBet(int32_t p)
    {
        HorseState& s = rules_.State();
        screen_.Clear();
        rules_.OnCommand(CM_PLAYER1 + p - 1);
        if (s.account[p] < kLeastToWager) {
            if (s.selectedPlayer != 0 || screen_.boxes.empty() ||
                screen_.boxes[0].text != "Player has nothing to wager")
                return Fail("a player without 10 dimes was not refused");
            return true;
        }
        if (s.selectedPlayer != p || !s.raceSetUp)
            return Fail("choosing a player did not select it or set up the race");

        bool fixed = true;
        if (Pick(3) == 0) {
            std::string entry = RandomEntry(s.account[p]);
            bool cancel = Pick(10) == 0;
            // The answer must be queued before the command that opens the dialog.
            screen_.dialogAnswers = {{cancel ? 2 : IDOK, entry}};
            int32_t before = s.wager[p];
            rules_.OnCommand(CM_WAGEROTHER);
            // After a cancel, fixed stays true, so the player goes on to choose a fixed wager and
            // the turn still ends in a bet.
            if (cancel) {
                if (s.wager[p] != before || screen_.boxes.empty() || screen_.boxes.back().caption != "Error")
                    return Fail("a cancelled wager dialog changed the wager");
            } else {
                fixed = false;
                int32_t expected = ExpectedOtherWager(entry, s.account[p]);
                if (s.wager[p] != expected)
                    return Fail("\"Other\" " + entry + " gave " + std::to_string(s.wager[p]) + ", not " +
                                std::to_string(expected));
                // A wager of 0 clears the player's selection, so the horse and kind commands below
                // must not be sent.
                if (expected == 0) {
                    if (s.selectedPlayer != 0 || s.horse[p] != 0 || s.kind[p] != 0)
                        return Fail("a wager of 0 did not end the turn");
                    return true;
                }
            }
        }
        if (fixed) {
            // Relies on eight wager commands with consecutive ids from CM_WAGER5; the horse and
            // kind commands below are picked in the same way.
            int32_t command = CM_WAGER5 + static_cast<int32_t>(Pick(8));
            rules_.OnCommand(command);
            // A player whose account is below the chosen amount bets the whole account.
            if (s.wager[p] != std::min(WagerAmount(command), s.account[p]))
                return Fail("a fixed wager was not the amount lowered to the account");
        }
        if (s.wager[p] <= 0 || s.wager[p] > s.account[p])
            return Fail("wager outside (0, account]");
        rules_.OnCommand(CM_HORSE1 + static_cast<int32_t>(Pick(kHorses)));
        rules_.OnCommand(CM_WIN + static_cast<int32_t>(Pick(3)));
        return true;
    }

    bool RunOne()
    {
        HorseState& s = rules_.State();
        // Now and then another speed, the voices switched, or a re-roll or two.
        if (Pick(20) == 0)
            rules_.OnCommand(CM_SLOW + static_cast<int32_t>(Pick(3)));
        if (Pick(20) == 0)
            rules_.OnCommand(Pick(2) ? CM_VOICESON : CM_VOICESOFF);
        // In one race of eight this asks for 0 to 4 re-rolls, otherwise for none.
        for (uint32_t n = Pick(8) == 0 ? Pick(5) : 0; n > 0; --n)
            rules_.OnCommand(CM_RESETRACE);
        for (int32_t p = 1; p <= kPlayers; ++p) {
            if (Pick(4) != 0 && !PlaceBet(p))
                return false;
        }

        // These copies must be taken before the start command, which settles the bets and changes
        // the accounts. Without a set-up by then, the race rolls its own odds, and ReadRace has to
        // be told to expect those draws first.
        bool rolled = !s.raceSetUp;
        HorseValues odds = s.odds;
        before_ = s.account;
        bets_ = s;
        // A race that rolls itself is expected to carry no bets, so the copy is emptied and Check
        // expects the accounts to stay as they were before any restart.
        if (rolled) {
            bets_.wager.fill(0);
            bets_.horse.fill(0);
            bets_.kind.fill(0);
        }
        // Both records must start empty, or drawings, waits and draws from the betting would be
        // counted as the race's.
        screen_.Clear();
        draws_->log.clear();
        rules_.OnCommand(CM_THEYREOFF);
        raceDraws_ = draws_->log;
        return Check(rolled, odds);
    }

    // Compares the game's state and the recorded screen with the reading of the same draws. The
    // reading comes first because the later checks rest on it; the settlement comes last and adds
    // to the totals for the report.
    bool Check(bool rolled, const HorseValues& oddsBefore)
    {
        const HorseState& s = rules_.State();
        std::string why;
        std::optional<ReferenceRace> ref = ReadRace(raceDraws_, rolled, oddsBefore, why);
        if (!ref)
            return Fail(why);
        // Draws left over mean that the game and the reading disagree on how long the race was,
        // even if the results happen to match.
        if (ref->drawsUsed != raceDraws_.size())
            return Fail("the race used " + std::to_string(raceDraws_.size()) + " draws, the reading " +
                        std::to_string(ref->drawsUsed));
        // Without a roll the reading has no name variants to compare, only the odds it was given.
        if (s.odds != ref->odds || (rolled && s.nameVariant != ref->nameVariant))
            return Fail("odds or name variants differ from the roll");

        // Places count from 1, so slot 0 is skipped. The size is tested first, so the lowest and
        // highest horse are read only from a full set.
        std::set<int32_t> distinct(s.finishers.begin() + 1, s.finishers.end());
        if (distinct.size() != kPlaces || *distinct.begin() < 1 || *distinct.rbegin() > kHorses)
            return Fail("the finishers are not four distinct horses");
        if (s.finishers != ref->finishers)
            return Fail("the finishers differ from the pick counts");
        // Every finisher made 137 moves, the last one to x 573; nobody else made 137.
        HorseValues moves{}, lastX{};
        for (const auto& m : screen_.drawn) {
            ++moves[m.horse];
            lastX[m.horse] = m.x;
        }
        for (int32_t h = 1; h <= kHorses; ++h) {
            bool finisher = distinct.contains(h);
            // The first test lets through a horse that did not finish yet moved more than 137
            // times; the second catches it.
            if (finisher != (moves[h] == 137) || moves[h] > 137)
                return Fail("horse " + std::to_string(h) + " made " + std::to_string(moves[h]) + " moves");
            if (finisher && lastX[h] != layout::kStartX + 137 * layout::kRaceStep)
                return Fail("a finisher ended away from the line");
        }

        // Only three places are official. The fourth slot of the reading is a filler after a
        // disqualification, when the board has three lines instead of four.
        for (int32_t place = 1; place <= 3; ++place)
            if (s.boardOrder[place] != ref->official[place])
                return Fail(ref->disqualified ? "the board was not shifted after the disqualification"
                                              : "the board differs from the finishers");
        if (screen_.boards.empty() || screen_.boards.back().lines != (ref->disqualified ? 3 : 4))
            return Fail("the last board has the wrong number of lines");
        inquiries_ += ref->inquiry;
        disqualified_ += ref->disqualified;

        struct Spot {
            int32_t base, y;
        };
        using namespace layout;
        // Same order as the payoffs in ReadRace: win, place and show for the winner, place and
        // show for the second, show for the third.
        const Spot spots[kPayoffCount] = {{kPayoffWinX, kPayoffWinnerY},  {kPayoffPlaceX, kPayoffWinnerY},
                                          {kPayoffShowX, kPayoffWinnerY}, {kPayoffPlaceX, kPayoffSecondY},
                                          {kPayoffShowX, kPayoffSecondY}, {kPayoffShowX, kPayoffThirdY}};
        if (s.payoffs != ref->payoffs || screen_.payoffs.size() != kPayoffCount)
            return Fail("the payoffs differ from the official order");
        for (int32_t i = 0; i < kPayoffCount; ++i) {
            const auto& posted = screen_.payoffs[i];
            if (posted.text != PayoffTextOf(ref->payoffs[i]) || posted.y != spots[i].y ||
                posted.x != RightAlignX(spots[i].base, ref->payoffs[i]))
                return Fail("payoff " + std::to_string(i) + " posted as " + posted.text);
        }

        // Waits: one per fifth pick at the speed delay, and the inquiry's 80 flashes.
        size_t speedWaits = 0, flashWaits = 0;
        for (int32_t w : screen_.waits) {
            // The cap on speed waits matters if the speed delay is itself 60: the first picks / 5
            // waits then count as speed and the rest as flashes. With 1003 picks, 200 speed waits
            // are expected.
            if (w == s.speedDelay && speedWaits < static_cast<size_t>(ref->picks / 5))
                ++speedWaits;
            else if (w == 60)
                ++flashWaits;
            else
                return Fail("an unexpected wait of " + std::to_string(w) + " ms");
        }
        if (speedWaits != static_cast<size_t>(ref->picks / 5) || flashWaits != (ref->inquiry ? 80u : 0u))
            return Fail("the waits do not match the picks");
        if (!s.voicesOn && !screen_.sounds.empty())
            return Fail("a sound while voices are off");

        // Settlement, then the restart exactly when the bank breaks or everyone is broke.
        PlayerValues expected = before_;
        int32_t breakers = 0;
        bool allBroke = true;
        for (int32_t p = 1; p <= kPlayers; ++p) {
            if (bets_.horse[p] != 0 && bets_.kind[p] != 0) {
                // Place 0 stands for a horse outside the official three, for which Returned gives
                // 0. The official order decides, so a bet on a disqualified winner loses.
                int32_t place = 0;
                for (int32_t i = 1; i <= 3; ++i)
                    if (ref->official[i] == bets_.horse[p])
                        place = i;
                int64_t back = Returned(ref->payoffs, place, bets_.kind[p], bets_.wager[p]);
                // The return includes the stake, so the wager comes off once: 1000 dimes with 50
                // wagered and 362 returned becomes 1312.
                expected[p] = static_cast<int32_t>(expected[p] + back - bets_.wager[p]);
                wagered_[bets_.kind[p]] += bets_.wager[p];
                paid_[bets_.kind[p]] += back;
            }
            // An account exactly at the limit does not break the bank. Each player above it gets a
            // box of their own, but the question about playing again comes once.
            breakers += expected[p] > kBankLimit;
            allBroke = allBroke && expected[p] < kLeastToWager;
        }
        bool restart = breakers > 0 || allBroke;
        int32_t bankBoxes = 0, questions = 0;
        for (const auto& b : screen_.boxes) {
            bankBoxes += b.caption == "A New Millionaire!";
            questions += b.text == "Do you want to play again?";
        }
        if (bankBoxes != breakers || questions != (restart ? 1 : 0))
            return Fail("the restart boxes do not match the accounts");
        if (restart) {
            ++restarts_;
            // A restart gives each player the starting account again; slot 0 belongs to no player
            // and stays 0.
            expected.fill(kStartAccount);
            expected[0] = 0;
        }
        if (s.account != expected)
            return Fail("an account differs from the settlement formula");
        // The state must be ready for new bets: nothing set up, nobody selected and the count of
        // re-rolls back at 0.
        if (s.raceSetUp || s.selectedPlayer != 0 || s.resetCount != 0 || screen_.closes != 0)
            return Fail("the race did not end as it should");
        return true;
    }

    Options options_;
    std::mt19937_64 bettor_;
    RecordingHorseScreen screen_;
    // Must stand before rules_: members are initialised in the order of declaration, and Keep sets
    // this pointer while rules_ is being built. Placed after it, the nullptr here would wipe the
    // pointer. screen_ comes earlier for the same reason, as rules_ is given it.
    RecordingDraws* draws_ = nullptr; // owned by rules_
    HorseRules rules_;
    int64_t race_ = 0;
    int64_t inquiries_ = 0, disqualified_ = 0, restarts_ = 0;
    // Indexed by kind of bet, 1 to 3, with slot 0 unused. The sums run over the whole simulation,
    // restarts included.
    std::array<int64_t, 4> wagered_{}, paid_{};
    PlayerValues before_{};
    HorseState bets_;
    std::vector<int32_t> raceDraws_;
};

} // namespace
} // namespace horse::sim

// Exits with 0 for a run without violations, 1 for a violation and 2 for bad arguments.
int main(int argc, char** argv)
{
    std::optional<horse::sim::Options> options = horse::sim::ParseOptions(argc, argv);
    if (!options) {
        horse::sim::Usage();
        return 2;
    }
    horse::sim::Simulation sim(*options);
    return sim.Run();
}
