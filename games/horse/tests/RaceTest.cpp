/*
 * Checks how a race is rolled, run, ranked, put to an inquiry and paid. Most tests feed the rules
 * scripted draws, then compare the state in s and the calls kept by a recording screen with worked
 * values. Draws queued in next are used before those of cycle, so chosen draws can be put ahead of
 * the steady rotation that RoundRobin sets up. The used counter shows how many draws a step took,
 * which ties a screen event to the pick that caused it.
 */
#include <algorithm>
#include <map>

#include "games/horse/horse_layout.h"
#include "games/horse/tests/HorseFixture.h"

namespace horse::test {
namespace {

using Sound = RecordingHorseScreen::Sound;

TEST(HorseRandomTest, FirstDrawsFromStateOneArePinned)
{
    HorseRandom r(1);
    EXPECT_EQ(r.Draw(), 5540);
    EXPECT_EQ(r.Draw(), 221838220);
    // The seed fills the low half only.
    HorseRandom big(0xffffffffu);
    // The seed must widen without its sign: a signed conversion would turn 0xffffffff into a
    // 64-bit state of all ones.
    EXPECT_EQ(big.State(), 0xffffffffull);
}

TEST(HorseRandomTest, DrawsStayBelowTwoToThe31)
{
    HorseRandom r(0x7fffffffu);
    for (int i = 0; i < 100000; ++i) {
        int32_t d = r.Draw();
        // An int32_t cannot exceed 2^31 - 1, so the sign is the one thing left to check.
        ASSERT_GE(d, 0);
    }
}

TEST_F(HorseTest, RollTakesTwoDrawsPerHorseInOrder)
{
    // Odds from the first draw of each pair, variant from the second.
    script->next = {0, 0, 18, 1, 19, 2, 2147483647, 3, 37, 5, 100, 2147483646, 7, 8, 1000, 9};
    rules.RollRace();
    // Odds are 2 + draw % 19 and variants 1 + draw % 3. The fifth pair, 37 and 5, gives 2 + 18 =
    // 20 and 1 + 2 = 3. Index 0 belongs to no horse and stays 0.
    const HorseValues odds{0, 2, 20, 2, 2 + 2147483647 % 19, 20, 2 + 100 % 19, 9, 2 + 1000 % 19};
    const HorseValues variants{0, 1, 2, 3, 1, 3, 1 + 2147483646 % 3, 3, 1};
    EXPECT_EQ(s.odds, odds);
    EXPECT_EQ(s.nameVariant, variants);
    EXPECT_EQ(script->used, 16);
}

// Finding 19 distinct odds with ends 2 and 20 proves that the whole range occurs and nothing
// outside it; the variants are checked the same way. The fixed seed makes the 4000 samples the
// same on each run.
TEST(HorseRollTest, OddsAndVariantsCoverTheirRanges)
{
    RecordingHorseScreen screen;
    HorseRules rules(screen, std::make_unique<HorseRandom>(7));
    std::map<int32_t, int> odds, variants;
    for (int i = 0; i < 500; ++i) {
        rules.RollRace();
        for (int32_t h = 1; h <= kHorses; ++h) {
            ++odds[rules.State().odds[h]];
            ++variants[rules.State().nameVariant[h]];
        }
    }
    EXPECT_EQ(odds.size(), 19u);
    EXPECT_EQ(odds.begin()->first, 2);
    EXPECT_EQ(odds.rbegin()->first, 20);
    EXPECT_EQ(variants.size(), 3u);
    EXPECT_EQ(variants.begin()->first, 1);
    EXPECT_EQ(variants.rbegin()->first, 3);
}

// The recorded sounds pile up over the three rolls, so a size still at 1 after the last one means
// the roll with voices off added nothing.
TEST_F(HorseTest, StartingGateSoundOnlyOnceTheIntroIsOverAndVoicesAreOn)
{
    rules.RollRace(); // intro pending
    EXPECT_TRUE(screen.sounds.empty());
    rules.SetIntroDuration(5000);
    rules.RollRace();
    EXPECT_EQ(screen.sounds, (std::vector<Sound>{{HorseSound::StrtGate, PlayMode::Async}}));
    rules.OnCommand(133); // voices off
    rules.RollRace();
    EXPECT_EQ(screen.sounds.size(), 1u);
}

// A horse stays put for as many picks as its odds and moves on each later one. Horse 1 at odds 2
// first moves on its third pick, draw 3; horse 2 at odds 20 needs 21 picks, which end at draw 3 +
// 21 = 24.
TEST_F(HorseTest, HorsesLeaveTheGateOnPickOddsPlusOneAndFinishOnOddsPlus137)
{
    SetUpOdds({2, 20, 5, 5, 9, 9, 13, 17});
    // Horse 1 three times, horse 2 twenty-one times, then every horse in turn.
    for (int i = 0; i < 3; ++i)
        script->next.push_back(0);
    for (int i = 0; i < 21; ++i)
        script->next.push_back(1);
    RoundRobin();
    std::map<int32_t, int64_t> firstMove;
    std::map<int32_t, int32_t> picksAtFinish, moves;
    screen.onErase = [&](int32_t h) {
        // try_emplace keeps the first value, so later moves of the same horse don't overwrite the
        // draw count of its start.
        firstMove.try_emplace(h, script->used);
        ++moves[h];
    };
    screen.onDrawHorse = [&](int32_t h, int32_t, int32_t x) {
        // A horse can still be picked after it finishes and its pick count goes on rising, so the
        // count is saved at the first crossing.
        if (x >= layout::kFinishX && !picksAtFinish.contains(h))
            picksAtFinish[h] = s.pickCount[h];
    };
    rules.RunRace();

    EXPECT_EQ(firstMove[1], 3);
    EXPECT_EQ(firstMove[2], 24);
    // Four entries, one for each place, show that no fifth horse reaches the line before the race
    // stops.
    ASSERT_EQ(picksAtFinish.size(), 4u);
    std::vector<int32_t> seen;
    for (int32_t place = 1; place <= kPlaces; ++place) {
        int32_t h = s.finishers[place];
        seen.push_back(h);
        EXPECT_EQ(picksAtFinish[h], s.odds[h] + 137) << "horse " << h;
        // The moves are counted over the whole race, so exactly 137 also shows that a finisher
        // stands still when picked again.
        EXPECT_EQ(moves[h], 137) << "horse " << h;
    }
    // std::unique drops only neighbouring duplicates, hence the sort before it.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    // 137 moves of 4 from 25 end at 573, the first position past the line.
    for (const auto& m : screen.drawn)
        EXPECT_LE(m.x, 25 + 137 * 4);
    EXPECT_EQ(layout::kStartX + 136 * layout::kRaceStep, 569);
}

// Each horse starts at x 25 and goes 4 further per move, so the first drawing is at 29 while the
// first erasure is still at 25. The frame advances before drawing, which makes 2 the first frame
// seen.
TEST_F(HorseTest, GallopFramesCycleAndEachMoveErasesFirst)
{
    SetUpOdds({2, 2, 2, 2, 2, 2, 2, 2});
    RoundRobin();
    rules.RunRace();
    std::vector<RecordingHorseScreen::Move> horse1;
    for (const auto& m : screen.drawn)
        if (m.horse == 1)
            horse1.push_back(m);
    ASSERT_GE(horse1.size(), 5u);
    const int32_t frames[] = {2, 3, 4, 1, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(horse1[i].frame, frames[i]);
        EXPECT_EQ(horse1[i].x, 29 + 4 * i);
    }
    EXPECT_EQ(screen.erased.size(), screen.drawn.size());
    EXPECT_EQ(screen.erased.front().x, 25);
}

// One intro length and speed setting, with whether the race should then pause. The cases sit on
// both sides of the edge: 13172 still waits, 13173 does not.
struct WaitCase {
    int32_t introMs;
    int32_t speed;
    bool waits;
};

TEST_F(HorseTest, RaceWaitsOnEveryFifthPickUnlessTheIntroWasSlow)
{
    const WaitCase cases[] = {{0, 75, true}, {13172, 10, true}, {13173, 75, false}, {40000, 100, false}};
    for (const WaitCase& c : cases) {
        SetUpOdds({3, 4, 5, 6, 7, 8, 9, 10});
        rules.SetIntroDuration(c.introMs);
        s.speedDelay = c.speed;
        // Leftover draws from the case before would shift the rotation, so both queues are emptied
        // before it is set up again.
        script->cycle.clear();
        script->next.clear();
        RoundRobin();
        script->used = 0;
        // No inquiry: the cycle continues with the inquiry draw 0..7.
        screen.Clear();
        rules.RunRace();
        // The last draw belongs to the inquiry and is not a pick. With these odds horse 4 is the
        // fourth to finish, in round 6 + 137 = 143, so the picks are 142 * 8 + 4 = 1140 and the
        // waits 228.
        int64_t picks = script->used - 1;
        if (c.waits) {
            EXPECT_EQ(static_cast<int64_t>(screen.waits.size()), picks / 5) << c.introMs;
            EXPECT_TRUE(std::all_of(screen.waits.begin(), screen.waits.end(),
                                    [&](int32_t w) { return w == c.speed; }));
        } else {
            EXPECT_TRUE(screen.waits.empty()) << c.introMs;
        }
    }
}

TEST_F(HorseTest, RaceWithoutBetsPostsPayoffsAndChangesNoAccount)
{
    s.account = {0, 1000, 15, 2000000, 10};
    const PlayerValues before = s.account;
    SetUpOdds({3, 4, 5, 6, 7, 8, 9, 10});
    RoundRobin();
    // Both values start away from 0 so that the clearing at the end of the race can be seen.
    s.selectedPlayer = 2;
    s.resetCount = 2;
    rules.RunRace();
    EXPECT_EQ(s.account, before);
    // Horse 1 needs the fewest picks and everyone is drawn in turn.
    EXPECT_EQ(s.finishers, (PlaceOrder{0, 1, 2, 3, 4}));
    ASSERT_EQ(screen.payoffs.size(), 6u);
    EXPECT_EQ(screen.payoffs[0].text, "$8.70"); // 3 * 29
    EXPECT_EQ(screen.payoffs[0].y, 19);
    EXPECT_EQ(screen.payoffs[3].text, "$8.00"); // 4 * 20
    EXPECT_EQ(screen.payoffs[5].text, "$7.00"); // 5 * 14
    // Amounts are in tenths of a dollar: win, place and show of the first horse, place and show of
    // the second, show of the third. The factors on the odds are 29, 20 and 14.
    EXPECT_EQ(s.payoffs, (Payoffs{87, 60, 42, 80, 56, 70}));
    // The race is over: nothing set up, nobody selected, the count cleared.
    EXPECT_FALSE(s.raceSetUp);
    EXPECT_EQ(s.selectedPlayer, 0);
    EXPECT_EQ(s.resetCount, 0);
    EXPECT_EQ(screen.plainRows, 1);
    EXPECT_GE(screen.statusPanels, 1);
    // Sounds of a race with voices on.
    ASSERT_GE(screen.sounds.size(), 2u);
    EXPECT_EQ(screen.sounds[0], (Sound{HorseSound::TheyOff, PlayMode::Sync}));
    EXPECT_EQ(screen.sounds[1], (Sound{HorseSound::Gallops, PlayMode::Loop}));
    // The last running board shows the finishers, then the four lines again.
    ASSERT_GE(screen.boards.size(), 2u);
    const auto& last = screen.boards.back();
    EXPECT_EQ(last.lines, 4);
    EXPECT_FALSE(last.retile);
    EXPECT_EQ(screen.boards[screen.boards.size() - 2].order, s.finishers);
}

// One unfinished bet stops the race for everybody, even though player 1's is complete. No draw is
// used and the race stays set up, so the bet can still be completed.
TEST_F(HorseTest, IncompleteBetGivesTheBoxAndNoRace)
{
    SetUpOdds({3, 4, 5, 6, 7, 8, 9, 10});
    Bet(1, 50, 3, kWin);
    s.wager[2] = 50;
    s.horse[2] = 4; // no kind
    rules.RunRace();
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].text, "Player must complete betting before race begins");
    EXPECT_EQ(screen.boxes[0].caption, "Betting Incomplete");
    EXPECT_EQ(script->used, 0);
    EXPECT_TRUE(screen.drawn.empty());
    EXPECT_TRUE(s.raceSetUp);
}

TEST_F(HorseTest, RaceWithNothingSetUpRollsFirstAndClearsTheOldBets)
{
    rules.SetIntroDuration(0);
    Bet(1, 50, 3, kWin);        // left over from the last race
    script->next.assign(16, 0); // every horse at odds 2, variant 1
    RoundRobin();
    rules.RunRace();
    EXPECT_EQ(s.odds[8], 2);
    // Horse 1 wins this rotation, so a surviving bet on horse 3 would have cost 50. An untouched
    // 1000 shows the bet was dropped before the race.
    EXPECT_EQ(s.account[1], 1000);
    EXPECT_EQ(screen.trackDraws, 1);
    EXPECT_FALSE(s.raceSetUp);
}

TEST_F(HorseTest, RankingListsEqualKeysInHorseOrderAndFinishedHorsesKeepClimbing)
{
    struct Case {
        HorseValues picks;
        HorseValues odds;
        PlaceOrder board;
    };
    const Case cases[] = {
        // All level: horse order.
        {{0, 5, 5, 5, 5, 5, 5, 5, 5}, {0, 2, 2, 2, 2, 2, 2, 2, 2}, {0, 1, 2, 3, 4}},
        // Keys 3, 7, 7, 0, 7, 1, 9, 7: 7, then the sevens in horse order.
        {{0, 5, 9, 9, 2, 9, 3, 11, 9}, {0, 2, 2, 2, 2, 2, 2, 2, 2}, {0, 7, 2, 3, 5}},
        // Horse 3 finished long ago (key 137) but horse 6, still picked after its
        // finish, has the larger key and leads.
        {{0, 10, 10, 139, 10, 10, 160, 10, 10}, {0, 2, 2, 2, 2, 2, 20, 2, 2}, {0, 6, 3, 1, 2}},
        // Keys below zero (still in the gate) rank below every runner.
        {{0, 0, 1, 0, 0, 0, 0, 0, 3}, {0, 20, 2, 20, 20, 20, 20, 20, 2}, {0, 8, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        s.pickCount = c.picks;
        s.odds = c.odds;
        // The key is pickCount minus odds. In the third case horse 6 has 160 - 20 = 140 and passes
        // horse 3 with 139 - 2 = 137.
        rules.RankRunningOrder();
        EXPECT_EQ(s.boardOrder, c.board);
    }
}

// The scripted draws, the expected return value, where 1 lets the order stand and 0 disqualifies
// the leader, and whether an inquiry is held at all.
struct InquiryCase {
    std::vector<int32_t> draws;
    int32_t result;
    bool inquiry;
};

TEST_F(HorseTest, InquiryByTheDraws)
{
    // First draws 47 and 51 open an inquiry while 46 and 52 on either side do not; 147 and 251
    // match them by their remainder modulo 100. The second draw, taken only when an inquiry opens,
    // decides the result.
    const InquiryCase cases[] = {
        {{46}, 1, false},   {{52}, 1, false},    {{147, 0}, 1, true}, {{47, 3}, 1, true},
        {{51, 4}, 0, true}, {{49, 13}, 0, true}, {{251, 5}, 1, true},
    };
    rules.SetIntroDuration(0);
    for (const InquiryCase& c : cases) {
        screen.Clear();
        script->next.assign(c.draws.begin(), c.draws.end());
        script->used = 0;
        s.boardOrder = {0, 5, 6, 7, 8};
        EXPECT_EQ(rules.RunInquiry(), c.result) << c.draws[0];
        EXPECT_EQ(script->used, static_cast<int64_t>(c.draws.size()));
        if (!c.inquiry) {
            EXPECT_TRUE(screen.signs.empty());
            EXPECT_TRUE(screen.waits.empty());
            EXPECT_TRUE(screen.sounds.empty());
            continue;
        }
        EXPECT_EQ(screen.waits, std::vector<int32_t>(80, 60));
        // The sign changes colour once per wait, 80 times, and the official sign follows as number
        // 81.
        ASSERT_EQ(screen.signs.size(), 81u);
        EXPECT_EQ(screen.signs[0], InquiryLook::InquiryTeal);
        EXPECT_EQ(screen.signs[1], InquiryLook::InquiryMagenta);
        EXPECT_EQ(screen.signs.back(), InquiryLook::Official);
        EXPECT_EQ(screen.sounds, (std::vector<Sound>{{HorseSound::Inquiry, PlayMode::Sync},
                                                     {HorseSound::Official, PlayMode::Async}}));
        // A disqualification moves the others up one place. The last entry is not refilled, so 8
        // stands twice and just the first three places count.
        const PlaceOrder expected = c.result == 1 ? PlaceOrder{0, 5, 6, 7, 8} : PlaceOrder{0, 6, 7, 8, 8};
        EXPECT_EQ(s.boardOrder, expected);
    }
}

TEST_F(HorseTest, DisqualificationPrintsThreeLinesAndPaysOnTheNewOrder)
{
    SetUpOdds({3, 4, 5, 6, 7, 8, 9, 10});
    RoundRobin();
    // The inquiry's draws, right after the last pick.
    screen.onPlainRow = [&] { script->next = {51, 4}; };
    Bet(1, 50, 1, kWin);   // the disqualified winner
    Bet(2, 50, 2, kWin);   // second across the line, now the winner
    Bet(3, 50, 3, kPlace); // third across the line, now second
    Bet(4, 50, 4, kShow);  // fourth across the line, now third
    rules.RunRace();
    EXPECT_EQ(s.finishers, (PlaceOrder{0, 1, 2, 3, 4}));
    EXPECT_EQ(s.boardOrder[1], 2);
    EXPECT_EQ(s.boardOrder[2], 3);
    EXPECT_EQ(s.boardOrder[3], 4);
    const auto& last = screen.boards.back();
    EXPECT_EQ(last.lines, 3);
    EXPECT_TRUE(last.retile);
    // The finishers keep the order across the line, while payoffs and bets follow boardOrder, now
    // led by horse 2 at odds 4.
    EXPECT_EQ(s.payoffs, (Payoffs{4 * 29, 4 * 20, 4 * 14, 5 * 20, 5 * 14, 6 * 14}));
    EXPECT_EQ(s.account[1], 1000 - 50);
    // Payoffs are tenths of a dollar per $2 bet, hence the division by 20: 116 * 50 / 20 = 290,
    // less the stake, leaves 1240.
    EXPECT_EQ(s.account[2], 1000 + 116 * 50 / 20 - 50);
    EXPECT_EQ(s.account[3], 1000 + 100 * 50 / 20 - 50);
    EXPECT_EQ(s.account[4], 1000 + 84 * 50 / 20 - 50);
}

} // namespace
} // namespace horse::test
