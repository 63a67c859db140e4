// thousand-selfplay: plays whole games of Thousand headless, seat 3 driven through the
// engine's mouse handlers as the window drives them, and checks every step.
//   thousand-selfplay --games N --seed S [--human computer|random] [--menu-every K]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "Checker.h"
#include "games/thousand/RecordingSurface.h"
#include "games/thousand/Rules.h"
#include "games/thousand/ThousandGame.h"
#include "games/thousand/thousand_layout.h"

namespace {

namespace L = thousand::layout;
using thousand::ClientPoint;
using thousand::GameState;

// A games or seed still at -1 was not given, and ParseOptions refuses it; menuEvery 0 leaves the
// menu alone.
struct Options {
    long games = -1;
    long seed = -1;
    bool randomHuman = false;
    long menuEvery = 0;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: thousand-selfplay --games N --seed S [--human computer|random] [--menu-every K]\n");
    return 2;
}

// Takes digits only, so no sign and no blanks, and at most 12 of them, which a 64-bit long holds.
// out is written only on success.
bool ParseNumber(std::string_view text, long& out)
{
    if (text.empty() || text.size() > 12)
        return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Options come in pairs of name and value, so a name at the end without its value is refused. An
// explicit --menu-every 0 is refused too, although 0 is the default.
bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (i + 1 >= argc)
            return false;
        std::string_view v = argv[++i];
        if (a == "--games") {
            if (!ParseNumber(v, o.games))
                return false;
        } else if (a == "--seed") {
            if (!ParseNumber(v, o.seed))
                return false;
        } else if (a == "--menu-every") {
            if (!ParseNumber(v, o.menuEvery) || o.menuEvery == 0)
                return false;
        } else if (a == "--human") {
            if (v == "random")
                o.randomHuman = true;
            else if (v != "computer")
                return false;
        } else {
            return false;
        }
    }
    return o.games >= 0 && o.seed >= 0;
}

// Takes 2 off both coordinates to match the 2 that Miss adds before asking an area whether it
// contains a client point.
ClientPoint Center(const L::Area& a)
{
    return ClientPoint{(a.x0 + a.x1) / 2 - 2, (a.y0 + a.y1) / 2 - 2};
}

// A point that hits no button and no card.
constexpr ClientPoint kNeutral{600, 300};

// The middle of the visible strip of card k of n, counted from 1, with 30 pixels from card to
// card. The last card has its own formula on the same grid: k = n = 7 gives 388, 30 past card 6 at
// 358.
ClientPoint PlayPoint(int k, int n)
{
    int x = k < n ? 198 + 30 * (k - 1) + 10 : (n == 1 ? 198 : 228 + 30 * (n - 2)) + 10;
    return {x, 400};
}

// Same 30-pixel grid for the declarer's up to ten cards, one pixel to the right of PlayPoint's:
// card 7 is at 389, card 8 at 419.
ClientPoint DiscardPoint(int k)
{
    if (k <= 7)
        return {199 + 30 * (k - 1) + 10, 400};
    return {409 + 30 * (k - 8) + 10, 400};
}

// Counts from 1 in the order of CardsOf, as PlayPoint and DiscardPoint expect; 0 means the card is
// not in the hand.
int PositionOf(const GameState& g, int card)
{
    auto hand = thousand::CardsOf(g, thousand::kHuman);
    for (size_t i = 0; i < hand.size(); ++i)
        if (hand[i] == card)
            return static_cast<int>(i) + 1;
    return 0;
}

// Seat 3's choices.
class Driver {
public:
    Driver(bool random, uint32_t seed) : random_(random), rnd_(seed) {}

    // Without a choice to make it returns the neutral point, so the step still gets its click.
    // Otherwise computer mode takes the first target, and random mode draws from all of them plus
    // one stray point.
    ClientPoint Choose(const GameState& g)
    {
        std::vector<ClientPoint> t = Targets(g);
        if (t.empty())
            return kNeutral;
        if (!random_)
            return t.front();
        t.push_back(Miss());
        return t[static_cast<size_t>(rnd_.Next()) % t.size()];
    }

private:
    // Draws until the point is off the menu button. A stray click there would open the menu while
    // main has no menu action under way, and main would then click New and drop the game.
    ClientPoint Miss()
    {
        for (;;) {
            ClientPoint p{1 + rnd_.Next() % (L::kClientWidth - 1), 1 + rnd_.Next() % (L::kClientHeight - 1)};
            if (!L::kMenuButtonArea.Contains(p.x + 2, p.y + 2))
                return p;
        }
    }

    // The computer's choice first; in random mode every target counts the same.
    std::vector<ClientPoint> Targets(const GameState& g)
    {
        using namespace thousand;
        std::vector<ClientPoint> t;
        switch (g.phase) {
        case Bidding:
            if (g.biddingSubState == kBidOpening && OpenerToBe(g) == kHuman && g.openingButtons) {
                // Drawn in both modes: one value in four puts the second opening button first.
                bool blind = rnd_.Next() % 4 == 1;
                t.push_back(Center(L::kOpening[blind ? 1 : 0].area));
                t.push_back(Center(L::kOpening[blind ? 0 : 1].area));
            } else if (g.biddingSubState == kBidHumanButtons) {
                bool raise = ComputerRaises(g, kHuman);
                t.push_back(Center(L::kBid[raise ? 0 : 1].area));
                t.push_back(Center(L::kBid[raise ? 1 : 0].area));
            }
            break;
        case Talon:
            if (g.declarer == kHuman && g.humanDiscarding) {
                auto discards = ChooseDiscards(g, kHuman);
                t.push_back(DiscardPoint(PositionOf(g, discards.front())));
                // The computer's discard is listed again here, so random mode is twice as likely
                // to draw it as another card.
                for (int k = 1; k <= CountOf(g, kHuman); ++k)
                    t.push_back(DiscardPoint(k));
            }
            break;
        case ContractStep:
            if (g.declarer == kHuman && g.contractButtons) {
                ContractDecision d = DecideContract(g, kHuman);
                // Decided afresh at every step: button 0 while the proposed contract is below the
                // wanted one, button 3 once it is reached, button 2 to surrender.
                int pick = d.surrender ? 2 : g.proposedContract < d.contract ? 0 : 3;
                t.push_back(Center(L::kContract[static_cast<size_t>(pick)].area));
                for (const auto& b : L::kContract)
                    t.push_back(Center(b.area));
            }
            break;
        case HumanPlays:
            if (g.marriageQuestion) {
                t.push_back(Center(L::kYesArea));
                t.push_back(Center(L::kNoArea));
            } else {
                int n = CountOf(g, kHuman);
                // The second argument tells whether seat 3 leads (0) or follows (1).
                CardChoice c = SelectComputerCard(g, g.leader == kHuman ? 0 : 1, kHuman);
                t.push_back(PlayPoint(PositionOf(g, c.card), n));
                for (int k = 1; k <= n; ++k)
                    t.push_back(PlayPoint(k, n));
            }
            break;
        default:
            break;
        }
        return t;
    }

    bool random_;
    thousand::LcgRandom rnd_;
};

// One line for the violation report. The digits after cards= are the holders of cards 0 to 23 in
// order, one digit each while the holders are within 0 to 9.
std::string Describe(const GameState& g)
{
    std::ostringstream o;
    o << "phase=" << g.phase << " bidding=" << g.biddingSubState << " declarer=" << g.declarer
      << " contract=" << g.contract << " trick=" << g.trickCount << " leader=" << g.leader
      << " trump=" << g.trump << " led=" << g.ledSuit << "/" << g.ledRank << " R=" << g.rowCount
      << " totals=";
    const auto& row = g.totals.at(static_cast<size_t>(g.rowCount));
    o << row[0] << "," << row[1] << "," << row[2] << " cards=";
    for (int h : g.cardState)
        o << h;
    return o.str();
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!ParseOptions(argc, argv, opt))
        return Usage();

    // 1000.sav is written in the current folder: give the run a folder of its own.
    namespace fs = std::filesystem;
    fs::path dir =
        fs::temp_directory_path() / ("thousand-selfplay-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    fs::current_path(dir);

    thousand::RecordingSurface surface;
    // The engine and the driver each have a generator, both started from --seed, so the driver's
    // draws do not use up the engine's. The XOR gives the driver a different starting value.
    thousand::LcgRandom engineRandom(static_cast<uint32_t>(opt.seed));
    thousand::ThousandGame game(surface, engineRandom);
    Driver driver(opt.randomHuman, static_cast<uint32_t>(opt.seed) ^ 0x5a5a5a5au);
    selfplay::Checker checker;

    // Names the menu click that is due next. One round goes OpenForReturn, Return, None; the other
    // OpenForSave, Save, OpenForLoad, Load, None.
    enum class Menu { None, OpenForReturn, Return, OpenForSave, Save, OpenForLoad, Load };
    Menu menu = Menu::None;
    bool nextIsReturn = true;
    bool menuDue = false;
    GameState kept;
    long step = 0;
    long stepsThisDeal = 0;
    int exitCode = 0;

    // The checker counts a game when it accepts the row that ends it, so the loop relies on
    // AfterStep seeing the scoring steps.
    while (checker.GetStats().games < opt.games) {
        GameState& g = game.State();
        ++step;
        ClientPoint target = kNeutral;
        bool tablePhase = g.phase >= thousand::Deal && g.phase <= 13 && g.gameStarted;
        // Stays set until a phase allows the menu, so a turn that falls at a bad moment is put off
        // rather than lost.
        if (opt.menuEvery > 0 && step % opt.menuEvery == 0)
            menuDue = true;
        // Return may come in any phase of the table, mid-trick included; Save then Load
        // waits for the next deal to be dealt, since a Load abandons the deal in play.
        if (menu == Menu::None && menuDue && tablePhase && (nextIsReturn || g.phase == thousand::Deal)) {
            menu = nextIsReturn ? Menu::OpenForReturn : Menu::OpenForSave;
            nextIsReturn = !nextIsReturn;
            menuDue = false;
        }
        if (g.phase == thousand::Menu) {
            // Entries count from 1 and kMenu from 0. With no menu action under way the menu is
            // showing before a new game, hence New.
            int entry = 4; // New
            if (menu == Menu::Return)
                entry = 5;
            else if (menu == Menu::Save)
                entry = 3;
            else if (menu == Menu::Load)
                entry = 2;
            target = Center(L::kMenu[static_cast<size_t>(entry - 1)].area);
        } else if (menu == Menu::OpenForReturn || menu == Menu::OpenForSave || menu == Menu::OpenForLoad) {
            target = Center(L::kMenuButtonArea);
            // Taken just before the click on the menu button, as the state that Return, Save and
            // Load are compared with.
            kept = g;
        } else {
            target = driver.Choose(g);
        }

        // Has to be a copy: g refers to the live state, which the handlers below change.
        GameState before = g;
        // Every pass makes the same four calls, even with nothing to choose, because the game gets
        // no other input here.
        game.OnSetCursor(target.ToWindow());
        game.OnLButtonDown(target);
        game.OnEraseBkgnd();
        game.OnDraw();
        const GameState& after = game.State();

        std::string violation;
        // Only steps outside a menu action go to the checker; the others would show it the menu's
        // phase changes instead of play.
        switch (menu) {
        case Menu::OpenForReturn:
        case Menu::OpenForSave:
        case Menu::OpenForLoad:
            if (after.phase != thousand::Menu)
                violation = "the menu button did not open the menu";
            menu = menu == Menu::OpenForReturn ? Menu::Return
                   : menu == Menu::OpenForSave ? Menu::Save
                                               : Menu::Load;
            break;
        case Menu::Return:
            if (after.phase != kept.phase || after.cardState != kept.cardState ||
                after.trickCount != kept.trickCount || after.totals != kept.totals)
                violation = "Return did not go on with the same deal";
            menu = Menu::None;
            break;
        case Menu::Save: {
            // A note on the surface is taken as a refused save. This works because Clear runs
            // after every step, so the notes are from this one.
            bool refused = !surface.Notes().empty();
            if (after.phase != kept.phase || after.cardState != kept.cardState)
                violation = "Save did not return to the game";
            // After a refusal the Load is skipped, since there would be no new save to compare
            // with.
            menu = refused ? Menu::None : Menu::OpenForLoad;
            break;
        }
        case Menu::Load:
            // The cards are not compared, only totals, row count and used surrenders, because the
            // deal in play is given up.
            if (after.totals != kept.totals || after.rowCount != kept.rowCount ||
                !(after.surrenderUsed == kept.surrenderUsed))
                violation = "Load did not bring back the saved totals";
            // Tricks left in the count would otherwise be added to the next deal's and break the
            // demand for exactly 7.
            checker.DealAbandoned();
            menu = Menu::None;
            break;
        case Menu::None:
            violation = checker.AfterStep(before, after);
            break;
        }
        // A new row or a redeal counts as progress. Without this limit a game stuck in one phase
        // would keep the loop running forever.
        stepsThisDeal = after.rowCount != before.rowCount || after.redealCount != before.redealCount
                            ? 0
                            : stepsThisDeal + 1;
        if (violation.empty() && stepsThisDeal > 100000)
            violation = "no progress in 100,000 steps";
        surface.Clear();
        if (!violation.empty()) {
            // Game and deal are printed from 1, while the counters hold finished ones. With the
            // same options, the step number tells where to stop.
            std::printf("violation: game %ld deal %d step %ld: %s\n  before: %s\n  after:  %s\n",
                        checker.GetStats().games + 1, after.rowCount + 1, step, violation.c_str(),
                        Describe(before).c_str(), Describe(after).c_str());
            exitCode = 1;
            break;
        }
    }

    const selfplay::Stats& s = checker.GetStats();
    if (exitCode == 0)
        std::printf(
            "games=%ld deals=%ld void=%ld third-void=%ld blind=%ld surrenders=%ld made=%ld failed=%ld "
            "wins=P1:%ld,P2:%ld,P3:%ld longest=%ld violations=0\n",
            s.games, s.deals, s.voids, s.thirdVoids, s.blinds, s.surrenders, s.made, s.failed, s.wins[0],
            s.wins[1], s.wins[2], s.longest);
    // Leaves the folder first, since some systems refuse to delete the current directory.
    fs::current_path(fs::temp_directory_path());
    std::error_code ec;
    // With ec a failed clean-up does not throw, and the exit code still tells only the result of
    // the run.
    fs::remove_all(dir, ec);
    return exitCode;
}
