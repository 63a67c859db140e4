// twinfold-sim --games N --seed S [--hard]
// Plays N games of Twinfold with a simple player on a clock of its own (500 ms a tick)
// and checks the board's invariants after every call into the rules.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "games/Twinfold/TwinfoldRules.h"

namespace {

using namespace twinfold;

// Two ticks make one second, so the whole seconds the rules read from the clock move on at every
// other tick.
constexpr int kTickMs = 500;

int Usage()
{
    std::fprintf(stderr, "usage: twinfold-sim --games N --seed S [--hard]\n");
    return 2;
}

// Takes plain decimal digits only, so a sign, a space or an empty text fails. The limit of 18
// digits keeps the sum inside 64 bits without an overflow test. `out` is written only on success,
// so a refused text leaves the default in place.
bool ParseCount(std::string_view text, uint64_t& out)
{
    if (text.empty() || text.size() > 18)
        return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    out = v;
    return true;
}

// Answers the name box, and keeps the bonuses the rules announce.
class SimForm : public TwinfoldForm {
public:
    int64_t lastBonus = 0;
    int64_t bonusesPaid = 0;
    int bonusesThisCall = 0;

    void Refresh() override {}
    void ShowStageBanner(int) override {}
    void BonusBanner() override { lastBonus = 0; }
    // Each step replaces the one before it, so the steps are read as a running total and the last
    // one is the amount paid.
    void BonusStep(int64_t bonus) override { lastBonus = bonus; }
    // Adds up over the game, while the count of calls is set back before each tick so that
    // Sim::Tick can demand exactly one bonus for a stage won.
    void BonusDone() override
    {
        bonusesPaid += lastBonus;
        ++bonusesThisCall;
    }
    void gameover() override {}
    void smazza() override {}
    void rumorevittoria() override {}
    void dwee() override {}
    void SuonoClicco() override {}
    void SuonoSlurp() override {}
    void Beep() override {}
    // Answers at once with a fixed name, so a game that reaches the table never waits for input.
    std::string InputBox(std::string_view, std::string_view) override { return "SIM"; }
    void VisualizzaClassifica(const HighScoreTable&) override {}
};

class Sim {
public:
    // The seed is used only here, to pick the time of day at which the clock starts: seed 1 gives
    // 54961 seconds, or 15:16:01. The remainder by 86400 in the callback carries the clock past
    // midnight back to 0. The callback holds `this`, so a Sim must stay where it was built.
    Sim(std::string folder, uint64_t seed, bool hard)
        : folder_(std::move(folder)), base_(static_cast<int64_t>((seed * 2654435761u) % 86400)),
          rules_(form_, folder_, [this] { return static_cast<int32_t>((base_ + clockMs_ / 1000) % 86400); }),
          hard_(hard)
    {
    }

    bool Run(uint64_t games);
    void Report() const
    {
        std::printf("games=%llu stages=%llu pairs=%llu stuck=%llu timeout=%llu best=%lld violations=0\n",
                    static_cast<unsigned long long>(games_), static_cast<unsigned long long>(stages_),
                    static_cast<unsigned long long>(pairs_), static_cast<unsigned long long>(stuck_),
                    static_cast<unsigned long long>(timeout_), static_cast<long long>(best_));
    }

private:
    bool PlayGame();
    bool PlayerMoves();
    bool Click(int a);
    bool Tick();
    bool Check(const char* after);
    bool Violation(const std::string& what, const char* after);
    void PrintBoard() const;
    bool HasMove() const;

    std::string folder_;
    // The clock and the form are declared before `rules_` because members are built in that order,
    // and the rules are handed both in their constructor.
    int64_t base_;
    int64_t clockMs_ = 0;
    SimForm form_;
    TwinfoldRules rules_;
    bool hard_;

    // This stage and this game.
    std::set<int> removedFaces_;
    // Pairs are counted twice: by stage to account for the cards, since a new stage deals afresh,
    // and by game to account for the score, which carries over.
    int stagePairs_ = 0;
    int64_t gamePairs_ = 0;
    int64_t gameBonuses_ = 0;

    uint64_t games_ = 0, stages_ = 0, pairs_ = 0, stuck_ = 0, timeout_ = 0;
    int64_t best_ = 0;
};

// Stops at the first violation, which has then already been printed. Zero games is a valid run
// that succeeds. The difficulty is chosen once, after FormLoad and before the first game.
bool Sim::Run(uint64_t games)
{
    rules_.FormLoad();
    if (hard_ && !rules_.SetDifficulty(kHard))
        return Violation("Hard refused on the title screen", "SetDifficulty");
    for (uint64_t g = 0; g < games; ++g) {
        if (!PlayGame())
            return false;
    }
    return true;
}

// Clears the simulator's own tallies before NewGame, because the Check right after it compares
// them with the fresh board. The loop then gives the player one action, then the rules one tick,
// until the game ends.
bool Sim::PlayGame()
{
    removedFaces_.clear();
    stagePairs_ = 0;
    gamePairs_ = 0;
    gameBonuses_ = 0;
    form_.bonusesPaid = 0;
    rules_.NewGame();
    if (!rules_.GameRunning() || rules_.State().stage != 1)
        return Violation("no game after New Game", "NewGame");
    if (!Check("NewGame"))
        return false;
    while (rules_.GameRunning()) {
        if (!PlayerMoves() || !Tick())
            return false;
    }
    const TwinfoldState& s = rules_.State();
    ++games_;
    // Adds the number of the stage the game ended in, so the unfinished last stage is counted too.
    stages_ += static_cast<uint64_t>(s.stage);
    pairs_ += static_cast<uint64_t>(gamePairs_);
    best_ = std::max(best_, s.score);
    // Tick lets a game end only as stuck or timed out, so whatever is not the first is the second.
    if (s.lastEnd == GameEnd::Stuck)
        ++stuck_;
    else
        ++timeout_;
    // Reads the table back from the folder and compares it with the one in memory, so a score kept
    // but not saved shows up here.
    if (LeggiRecord(folder_) != rules_.Table())
        return Violation("SCORE.DAT does not hold the table", "end of game");
    return true;
}

// A touching pair when there is one; else "Add cards" when it adds a card or empties the
// deck; else the shuffle once; else nothing until the next tick.
bool Sim::PlayerMoves()
{
    const TwinfoldState& s = rules_.State();
    // Tries each pair of slots once, with the lower slot first, and takes the first match. The
    // first click selects a card and the second completes the pair; both are checked, and at most
    // one pair goes in a call.
    for (int a = 0; a < kSlots; ++a) {
        for (int b = a + 1; b < kSlots; ++b) {
            const auto& x = s.Image1[static_cast<size_t>(a)];
            const auto& y = s.Image1[static_cast<size_t>(b)];
            if (x.visible && y.visible && x.tag == y.tag && Touching(a, b))
                return Click(a) && Click(b);
        }
    }
    if (rules_.CardsOnBoard() < kSlots && s.deckCounter > 0) {
        rules_.AddCards();
        return Check("AddCards");
    }
    // `s` refers to the live state, so the second read of the flag sees what Shuffle did to it.
    if (s.shuffleVisible) {
        rules_.Shuffle();
        if (s.shuffleVisible)
            return Violation("the shuffle button stayed", "Shuffle");
        return Check("Shuffle");
    }
    return true;
}

// Makes one click and judges it by the change in score: a pair's points mean two faces were
// removed, no change is accepted, and any other change is a violation.
bool Sim::Click(int k)
{
    const TwinfoldState& s = rules_.State();
    // The selection, score and faces are copied before the click because the click may change them
    // through the same reference.
    int selected = s.selected;
    int64_t before = s.score;
    int faceSelected = selected != kNoSlot ? s.Image1[static_cast<size_t>(selected)].face : -1;
    int faceClicked = s.Image1[static_cast<size_t>(k)].face;
    rules_.ClickSlot(k);
    if (s.score == before + kPairPoints) {
        for (int f : {faceSelected, faceClicked}) {
            // A face can leave the board once a stage, so a failed insert means the same card was
            // dealt again after its removal.
            if (!removedFaces_.insert(f).second)
                return Violation("face " + std::to_string(f) + " removed twice in a stage", "ClickSlot");
        }
        ++stagePairs_;
        ++gamePairs_;
    } else if (s.score != before) {
        return Violation("a click changed the score by " + std::to_string(s.score - before), "ClickSlot");
    }
    return Check("ClickSlot");
}

// Makes the same test as PlayerMoves without clicking. Tick calls it after the player's turn, so
// it sees the board that the rules are about to judge.
bool Sim::HasMove() const
{
    const auto& b = rules_.State().Image1;
    for (int a = 0; a < kSlots; ++a)
        for (int c = a + 1; c < kSlots; ++c)
            if (b[static_cast<size_t>(a)].visible && b[static_cast<size_t>(c)].visible &&
                b[static_cast<size_t>(a)].tag == b[static_cast<size_t>(c)].tag && Touching(a, c))
                return true;
    return false;
}

// Works out from the state before the tick what the rules must do, runs the tick, then compares.
// The three outcomes exclude each other in order: a win comes before stuck, and stuck before
// running out of time.
bool Sim::Tick()
{
    const TwinfoldState& s = rules_.State();
    bool won = rules_.CardsOnBoard() == 0 && s.deckCounter == 0;
    // Stuck needs every way out to be closed: no touching pair, the shuffle used, and cards
    // already added.
    bool stuck = !won && !HasMove() && !s.shuffleVisible && s.cardsAdded;
    // With 1 left, this tick takes the last of the time.
    bool timeOut = !won && !stuck && s.timeLeft == 1;
    // Copied because `s` shows the new stage and its new time once the tick is done.
    int stage = s.stage;
    int16_t timeLeft = s.timeLeft;
    form_.bonusesThisCall = 0;
    int64_t bonusesBefore = form_.bonusesPaid;
    clockMs_ += kTickMs;
    rules_.Tick();
    int64_t bonus = form_.bonusesPaid - bonusesBefore;
    if (s.stage != stage) {
        if (!won)
            return Violation("a stage was won with cards left", "Tick");
        // The bonus rests on the time before the tick, with the half rounded down: 7 left gives 7
        // / 2 + 1 = 4 steps.
        if (s.stage != stage + 1 || form_.bonusesThisCall != 1 || bonus != kBonusPerStep * (timeLeft / 2 + 1))
            return Violation("the stage bonus was " + std::to_string(bonus), "Tick");
        gameBonuses_ += bonus;
        // The next stage deals all the faces again, so these must be cleared before the Check at
        // the end, or its cards would count as dealt twice.
        removedFaces_.clear();
        stagePairs_ = 0;
    } else if (won) {
        return Violation("an empty board and deck did not win the stage", "Tick");
    } else if (bonus != 0) {
        return Violation("a bonus without a stage won", "Tick");
    }
    // An end is accepted only when it was foreseen and the rules give the same reason for it.
    if (!rules_.GameRunning()) {
        if (stuck && s.lastEnd == GameEnd::Stuck)
            return true;
        if (timeOut && s.lastEnd == GameEnd::TimeOut)
            return true;
        return Violation(stuck     ? "stuck, but the end was not"
                         : timeOut ? "timed out, but the end was not"
                                   : "the game ended without cause",
                         "Tick");
    }
    if (stuck)
        return Violation("stuck, but the game goes on", "Tick");
    if (timeOut)
        return Violation("no time left, but the game goes on", "Tick");
    return Check("Tick");
}

// Tests the whole board against the simulator's own tallies; `after` names the call to blame in
// the report. Nothing is changed, so it can follow any call.
bool Sim::Check(const char* after)
{
    const TwinfoldState& s = rules_.State();
    int cards = rules_.CardsOnBoard();
    if (cards % 2 != 0)
        return Violation("an odd number of cards on the board", after);
    std::set<int> hiddenTags, faces;
    for (int k = 0; k < kSlots; ++k) {
        const auto& slot = s.Image1[static_cast<size_t>(k)];
        std::string at = "slot " + std::to_string(k) + ": ";
        if (!slot.visible) {
            // Empty slots carry tags above 50, all different, so that comparing tags can never
            // match an empty slot with a card or with another empty slot.
            if (slot.tag <= 50 || !hiddenTags.insert(slot.tag).second)
                return Violation(at + "an empty slot's tag " + std::to_string(slot.tag) + " is not unique",
                                 after);
            continue;
        }
        // The ranges are tested first, because the face is used as an index just below.
        if (slot.tag < 0 || slot.tag > kHighestRank || slot.face < 0 || slot.face >= kFaces ||
            slot.face % kRanks != slot.tag)
            return Violation(at + "a card's face and tag disagree", after);
        if (s.imgCarte[static_cast<size_t>(slot.face)] != slot.tag)
            return Violation(at + "a card not dealt in this stage", after);
        if (!faces.insert(slot.face).second || removedFaces_.count(slot.face))
            return Violation(at + "face " + std::to_string(slot.face) + " dealt twice", after);
    }
    int dealt = 0;
    for (int t : s.imgCarte)
        dealt += t != kNotDealt ? 1 : 0;
    // Each face dealt this stage must be either on the board or removed as half of a pair: 10
    // cards shown and 6 pairs gone need 22 faces dealt.
    if (dealt != cards + 2 * stagePairs_)
        return Violation("faces dealt " + std::to_string(dealt) + " are not the cards shown and removed",
                         after);
    // The counter stands one above the cards left, and both 1 and 0 mean none. With 10 cards
    // shown, 6 pairs gone and a counter of 31, the sum is 10 + 12 + 30 = 52.
    int cardsLeft = std::max(s.deckCounter - 1, 0);
    if (cards + 2 * stagePairs_ + cardsLeft != kFaces)
        return Violation("cards on the board, removed and left do not make 52", after);
    if (s.score != kPairPoints * gamePairs_ + gameBonuses_)
        return Violation("the score is not 2000 a pair plus the bonuses", after);
    if (s.scoreShown != s.score)
        return Violation("the score box lags the score", after);
    return true;
}

// Returns false every time, so a caller can report and fail in one statement.
bool Sim::Violation(const std::string& what, const char* after)
{
    std::printf("violation after %s: %s\n", after, what.c_str());
    PrintBoard();
    std::printf("games=%llu violations=1\n", static_cast<unsigned long long>(games_));
    return false;
}

void Sim::PrintBoard() const
{
    const TwinfoldState& s = rules_.State();
    std::printf("stage %d, time %d, deck counter %d, score %lld, pairs %d, shuffle %s, cards added %s\n",
                s.stage, s.timeLeft, s.deckCounter, static_cast<long long>(s.score), stagePairs_,
                s.shuffleVisible ? "available" : "used", s.cardsAdded ? "yes" : "no");
    for (int r = 0; r < layout::kRows; ++r) {
        for (int c = 0; c < layout::kColumns; ++c) {
            const auto& slot = s.Image1[static_cast<size_t>(r * layout::kColumns + c)];
            if (slot.visible)
                std::printf("  %2d/%-2d", slot.face, slot.tag);
            else
                std::printf("  --/%-3d", slot.tag);
        }
        std::printf("\n");
    }
}

} // namespace

// Exits with 0 when all games held, 1 on a violation or when the folder could not be made, and 2
// on bad arguments. An option missing its value falls through to the usage text.
int main(int argc, char** argv)
{
    uint64_t games = 1, seed = 1;
    bool hard = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--hard") {
            hard = true;
        } else if ((a == "--games" || a == "--seed") && i + 1 < argc) {
            if (!ParseCount(argv[++i], a == "--games" ? games : seed))
                return Usage();
        } else {
            return Usage();
        }
    }
    std::random_device rd;
    // A random name keeps runs at the same time from sharing a score file.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("twinfold-sim-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // Also false when the folder already exists, so a run never starts on another's scores.
    if (!std::filesystem::create_directories(folder, ec)) {
        std::fprintf(stderr, "twinfold-sim: cannot create %s\n", folder.string().c_str());
        return 1;
    }
    bool ok = false;
    {
        // The inner block destroys the simulator before its folder is removed.
        Sim sim(folder.string(), seed, hard);
        ok = sim.Run(games);
        if (ok)
            sim.Report();
    }
    std::filesystem::remove_all(folder, ec);
    return ok ? 0 : 1;
}
