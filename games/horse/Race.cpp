// Rolling, setting up and running a race, the running order and the inquiry.
#include <utility>

#include "games/horse/HorseRules.h"
#include "games/horse/horse_layout.h"

namespace horse {

namespace {
constexpr int32_t kOddsSpread = 19; // odds 2..20
constexpr int32_t kLowestOdds = 2;
constexpr int32_t kWaitEveryPicks = 5;
constexpr int32_t kBoardEveryPicks = 25;
constexpr int32_t kGallopFrames = 4;
// One inquiry in twenty races: d in [47, 51] of draw mod 100.
constexpr int32_t kInquiryFrom = 47, kInquiryTo = 51;
// An inquiry disqualifies the winner when draw mod 9 is 4.
constexpr int32_t kDisqualifyModulus = 9, kDisqualifyValue = 4;
constexpr int32_t kInquiryFlashes = 40;
constexpr int32_t kFlashMs = 60;
} // namespace

// With no source given, the seed is the time in seconds, so two games begun in the same second
// draw alike.
HorseRules::HorseRules(HorseScreen& screen, std::unique_ptr<DrawSource> draws)
    : screen_(screen), draws_(std::move(draws))
{
    if (!draws_)
        draws_ = std::make_unique<HorseRandom>(HorseRandom::ClockSeed());
}

void HorseRules::Play(HorseSound sound, PlayMode mode)
{
    if (s_.voicesOn)
        screen_.PlaySound(sound, mode);
}

void HorseRules::ClearBets()
{
    s_.wager.fill(0);
    s_.horse.fill(0);
    s_.kind.fill(0);
}

void HorseRules::RollRace()
{
    // The first roll comes before the window has loaded StrtGate, so it stays silent.
    if (!s_.introPending)
        Play(HorseSound::StrtGate, PlayMode::Async);
    for (int32_t h = 1; h <= kHorses; ++h) {
        // A draw of 40 gives 40 % 19 + 2 = 4, shown as 4:2. Odds and name draws alternate horse by
        // horse, an order a scripted source must follow.
        s_.odds[h] = Draw() % kOddsSpread + kLowestOdds;
        s_.nameVariant[h] = Draw() % kNameVariants + 1;
    }
}

// Bets are cleared and odds rolled before the drawing, because the screen reads both from the
// state. With setFlag false raceSetUp keeps its value, so a race not yet set up is rolled again
// next time.
void HorseRules::SetUpRace(bool setFlag)
{
    ClearBets();
    if (!s_.raceSetUp)
        RollRace();
    screen_.DrawTrackAndOdds();
    if (setFlag)
        s_.raceSetUp = true;
}

bool HorseRules::BetsCompleteOrEmpty() const
{
    for (int32_t p = 1; p <= kPlayers; ++p) {
        // Counts which parts of the bet are given: amount, horse and kind. One or two of them make
        // a bet left half done.
        int32_t set = (s_.wager[p] != 0) + (s_.horse[p] != 0) + (s_.kind[p] != 0);
        if (set != 0 && set != 3)
            return false;
    }
    return true;
}

void HorseRules::RunRace()
{
    if (!BetsCompleteOrEmpty()) {
        screen_.MessageBox("Player must complete betting before race begins", "Betting Incomplete", MB_OK);
        return;
    }
    if (!s_.raceSetUp)
        SetUpRace(false);

    HorseValues x{}, frame{};
    std::array<bool, kHorses + 1> finished{};
    for (int32_t h = 1; h <= kHorses; ++h) {
        x[h] = layout::kStartX;
        frame[h] = 1;
        s_.pickCount[h] = 0;
    }
    s_.finishers.fill(0);
    if (s_.voicesOn) {
        screen_.PlaySound(HorseSound::TheyOff, PlayMode::Sync);
        screen_.PlaySound(HorseSound::Gallops, PlayMode::Loop);
    }

    int32_t finishedCount = 0;
    bool over = false;
    for (int32_t pick = 1; !over; ++pick) {
        int32_t h = Draw() % kHorses + 1;
        // Every pick counts here, even of a horse still in the gate or already finished. After an
        // intro longer than kIntroNoWaitMs the wait is skipped at any speed setting.
        if (pick % kWaitEveryPicks == 0 && s_.introDuration <= kIntroNoWaitMs)
            screen_.Wait(s_.speedDelay);
        ++s_.pickCount[h];
        // A horse leaves the gate on its (odds + 1)-th pick.
        if (s_.pickCount[h] <= s_.odds[h] || finished[h])
            continue;
        screen_.EraseHorse(h, x[h]);
        frame[h] = frame[h] % kGallopFrames + 1;
        x[h] += layout::kRaceStep;
        if (x[h] >= layout::kFinishX) {
            finished[h] = true;
            s_.finishers[++finishedCount] = h;
            if (finishedCount == kPlaces) {
                over = true;
                s_.selectedPlayer = 0;
                // Makes the next SetUpRace roll new odds; this race's odds stay in the state until
                // then.
                s_.raceSetUp = false;
                s_.resetCount = 0;
                screen_.DrawPlayersRowPlain();
            }
        }
        screen_.DrawHorse(h, frame[h], x[h]);
        if (pick % kBoardEveryPicks == 0 || over) {
            RankRunningOrder();
            // The ranking goes by picks, which keep counting after a horse has finished, so the
            // final board takes the order of arrival instead.
            if (over)
                s_.boardOrder = s_.finishers;
            screen_.DrawRunningBoard(s_.boardOrder, kPlaces, true);
        }
    }

    if (RunInquiry() == 1)
        screen_.DrawRunningBoard(s_.boardOrder, kPlaces, false);
    else
        screen_.DrawRunningBoard(s_.boardOrder, kPlaces - 1, true);
    // Comes after the inquiry, which may still change the official order the payoffs are computed
    // from.
    PostPayoffs();

    int32_t stop = SettleBets();
    screen_.DrawStatusPanel();
    // Closing comes last because it may destroy the window the status panel is drawn on.
    if (stop == 1)
        screen_.CloseWindow();
}

void HorseRules::RankRunningOrder()
{
    // (key, horse) pairs in horse order; eight passes of neighbour swaps, only when the
    // first key is strictly smaller, so equal keys keep the lower horse first.
    HorseValues key{}, order{};
    for (int32_t h = 1; h <= kHorses; ++h) {
        // Until a horse finishes, the key is the number of steps it has run: 20 picks at odds 6
        // give 14. A horse still in the gate has 0 or less.
        key[h] = s_.pickCount[h] - s_.odds[h];
        order[h] = h;
    }
    for (int32_t pass = 0; pass < kHorses; ++pass) {
        for (int32_t i = 1; i < kHorses; ++i) {
            if (key[i] < key[i + 1]) {
                std::swap(key[i], key[i + 1]);
                std::swap(order[i], order[i + 1]);
            }
        }
    }
    for (int32_t place = 1; place <= kPlaces; ++place)
        s_.boardOrder[place] = order[place];
}

int32_t HorseRules::RunInquiry()
{
    int32_t d = Draw() % 100;
    if (d < kInquiryFrom || d > kInquiryTo)
        return 1;
    Play(HorseSound::Inquiry, PlayMode::Sync);
    for (int32_t i = 0; i < kInquiryFlashes; ++i) {
        screen_.DrawInquirySign(InquiryLook::InquiryTeal);
        screen_.Wait(kFlashMs);
        screen_.DrawInquirySign(InquiryLook::InquiryMagenta);
        screen_.Wait(kFlashMs);
    }
    int32_t result = 1;
    if (Draw() % kDisqualifyModulus == kDisqualifyValue) {
        // The order 3, 5, 1, 8 becomes 5, 1, 8, 8. Place 4 is only a leftover, which is why
        // RunRace then draws three lines; finishers keeps the order of arrival.
        for (int32_t place = 1; place < kPlaces; ++place)
            s_.boardOrder[place] = s_.boardOrder[place + 1];
        result = 0;
    }
    Play(HorseSound::Official, PlayMode::Async);
    screen_.DrawInquirySign(InquiryLook::Official);
    return result;
}

} // namespace horse
