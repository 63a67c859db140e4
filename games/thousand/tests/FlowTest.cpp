/*
 * Plays whole stretches of the game through ThousandGame's window handlers, with a
 * RecordingSurface in place of the screen. Click sends the cursor, button, erase and draw calls in
 * that order, after clearing the record, so the pictures, cues and notes checked after a click
 * belong to that click alone. Auto chooses the human's click by the computer's own rules, which
 * lets AutoUntil reach a wanted state without a script. Tests that need an exact position write it
 * straight into the shared GameState instead. Each test has its own folder for the save file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "games/thousand/RecordingSurface.h"
#include "games/thousand/ThousandGame.h"
#include "games/thousand/tests/Helpers.h"
#include "games/thousand/thousand_layout.h"

namespace thousand {
namespace {

namespace fs = std::filesystem;
namespace L = layout;
using Kind = RecordingSurface::Kind;

// A point used to click on without hitting a button or a card. It moves the game on where no
// choice is pending and counts as a miss where one is.
constexpr ClientPoint kNeutral{600, 300};

ClientPoint CenterOf(const L::Area& a)
{
    // The layout areas are in window coordinates while a button press arrives in client
    // coordinates, hence the conversion.
    return WindowPoint{(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2}.ToClient();
}

// Takes the position k, counted from 1, in a hand of n cards. Cards start 30 apart and each is
// overlapped by the next, so the point lies 10 inside the left edge, where the card still shows.
// Card 1 of 7 gives x = 208 and card 7 gives 388.
ClientPoint PlayPoint(int k, int n)
{
    return {(k < n ? 198 + 30 * (k - 1) : (n == 1 ? 198 : 228 + 30 * (n - 2))) + 10, 400};
}

// Position 7 gives x = 389 and position 8 gives 414, a step of 25 instead of 30, because the last
// three of the ten cards are laid out from a start of their own.
ClientPoint DiscardPoint(int k)
{
    return {k <= 7 ? 209 + 30 * (k - 1) : 414 + 30 * (k - 8), 400};
}

int PositionOf(const GameState& g, int card)
{
    auto hand = CardsOf(g, kHuman);
    // Positions count from 1, as PlayPoint and DiscardPoint expect. A card the human does not hold
    // gives one more than the hand size.
    return static_cast<int>(std::find(hand.begin(), hand.end(), card) - hand.begin()) + 1;
}

struct Flow : ::testing::Test {
    // The surface and the generator are declared before the game because its initialiser uses
    // both. They are also destroyed after it.
    RecordingSurface surface;
    std::unique_ptr<Random> rnd = std::make_unique<LcgRandom>(20240);
    std::unique_ptr<ThousandGame> game = std::make_unique<ThousandGame>(surface, *rnd);
    fs::path dir;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / (std::string("thousand-flow-") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since some tests depend on there
        // being no save file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        game->SetSavePath((dir / "1000.sav").string());
    }
    void TearDown() override { fs::remove_all(dir); }
    void Use(std::unique_ptr<Random> r)
    {
        rnd = std::move(r);
        // The game was built on the previous generator, so a new one needs a new game, and that
        // game must be given the save path again.
        game = std::make_unique<ThousandGame>(surface, *rnd);
        game->SetSavePath((dir / "1000.sav").string());
    }

    GameState& g() { return game->State(); }

    // As the window does it: the cursor moves to the point, the button goes down, the
    // view is erased and drawn.
    void Click(ClientPoint p)
    {
        // Must come first: the cursor call can already draw a lit button, and that drawing belongs
        // to this click.
        surface.Clear();
        game->OnSetCursor(p.ToWindow());
        game->OnLButtonDown(p);
        game->OnEraseBkgnd();
        game->OnDraw();
    }
    void ClickArea(const L::Area& a) { Click(CenterOf(a)); }
    // A failed assertion in here returns only from this helper, so the calling test goes on.
    void StartGame()
    {
        Click(kNeutral);
        ASSERT_EQ(g().phase, Menu);
        ClickArea(L::kMenu[3].area);
        ASSERT_EQ(g().gameStarted, 1);
    }
    // One click of the human played by the computer's rules.
    void Auto()
    {
        // A branch returns once it has made a real choice. A phase that is only waiting breaks out
        // to the neutral click at the end, so each call makes exactly one click.
        const GameState& s = g();
        switch (s.phase) {
        case Bidding:
            if (s.biddingSubState == kBidOpening && OpenerToBe(s) == kHuman && s.openingButtons)
                return ClickArea(L::kOpening[0].area);
            if (s.biddingSubState == kBidHumanButtons)
                return ClickArea(L::kBid[ComputerRaises(s, kHuman) ? 0 : 1].area);
            break;
        case Talon:
            if (s.declarer == kHuman && s.humanDiscarding)
                return Click(DiscardPoint(PositionOf(s, ChooseDiscards(s, kHuman).front())));
            break;
        case ContractStep:
            if (s.declarer == kHuman && s.contractButtons) {
                ContractDecision d = DecideContract(s, kHuman);
                // Button 0 raises the proposal by one step and button 3 accepts it. With 100
                // proposed and 120 decided, two calls raise and the third accepts.
                return ClickArea(L::kContract[d.surrender                       ? 2
                                              : s.proposedContract < d.contract ? 0
                                                                                : 3]
                                     .area);
            }
            break;
        case HumanPlays:
            if (s.marriageQuestion)
                return ClickArea(L::kYesArea);
            // The card is chosen by the rule the computers use, then turned into the place where
            // it lies in the hand, so the click goes through the real hit test.
            return Click(
                PlayPoint(PositionOf(s, SelectComputerCard(s, s.leader == kHuman ? 0 : 1, kHuman).card),
                          CountOf(s, kHuman)));
        default:
            break;
        }
        Click(kNeutral);
    }
    template <class Pred> bool AutoUntil(Pred pred, int limit = 400)
    {
        // The condition is tested before each click, so nothing is clicked if it already holds.
        // The limit turns a game that is stuck into a failed test instead of an endless loop.
        for (int i = 0; i < limit && !pred(); ++i)
            Auto();
        return pred();
    }
    // A human declarer in the contract step: hand of 7, three discards in its pile.
    void HumanContractStep(int contract)
    {
        // Cards 0 to 6 go to the human, 7 to 9 to the human's pile, 10 to 16 to player 1 and 17 to
        // 23 to player 2. Card numbers and hand positions then agree: position 1 is card 0.
        for (int c = 0; c < kCardCount; ++c)
            g().cardState[static_cast<size_t>(c)] = c < 7 ? 3 : c < 10 ? 9 : c < 17 ? 1 : 2;
        g().phase = ContractStep;
        g().declarer = kHuman;
        g().contract = contract;
        g().proposedContract = contract;
        g().contractButtons = 1;
    }
};

TEST_F(Flow, NewThroughADealToTheScoreSheet)
{
    Click({0, 100});
    EXPECT_EQ(g().phase, Title) << "a click on the edge is not inside the client";
    StartGame();
    EXPECT_EQ(surface.CountPicture(L::pic::Table), 1);
    EXPECT_EQ(surface.Count(Kind::DealNumber), 1);
    // One row is added per scored deal, so this plays the first deal to its end. The click that
    // adds the row also draws the sheet examined below.
    ASSERT_TRUE(AutoUntil([&] { return g().rowCount == 1; }));
    EXPECT_EQ(surface.Count(Kind::ScoreSheet), 1);
    ASSERT_EQ(surface.Sheets().size(), 1u);
    EXPECT_EQ(surface.Sheets()[0].rows.size(), 1u);
    EXPECT_EQ(surface.Sheets()[0].rows[0].y, 239);
    EXPECT_TRUE(g().phase == Deal || g().phase == GameOverTotals);
    EXPECT_EQ(g().trump, -1);
    EXPECT_EQ(g().declarer, 0);
}

TEST_F(Flow, RepaintWithoutAClickNeverAdvances)
{
    StartGame();
    GameState before = g();
    // The system may ask for a repaint at any moment, so drawing must leave the phase, the cards
    // and the bidding step alone.
    for (int i = 0; i < 3; ++i) {
        game->OnEraseBkgnd();
        game->OnDraw();
    }
    EXPECT_EQ(g().phase, before.phase);
    EXPECT_EQ(g().cardState, before.cardState);
    EXPECT_EQ(g().biddingSubState, before.biddingSubState);
}

TEST_F(Flow, MenuInMidTrickThenReturnContinuesTheTrick)
{
    StartGame();
    // Waits until two tricks are done, so that a new deal or a restarted one would show in the
    // cards and the trick count.
    ASSERT_TRUE(AutoUntil([&] { return g().phase == HumanPlays && g().trickCount >= 2; }));
    GameState before = g();
    ClickArea(L::kMenuButtonArea);
    ASSERT_EQ(g().phase, Menu);
    EXPECT_EQ(g().savedPhase, HumanPlays);
    ClickArea(L::kMenu[4].area);
    EXPECT_EQ(g().phase, HumanPlays);
    EXPECT_EQ(g().cardState, before.cardState);
    EXPECT_EQ(g().trickCount, before.trickCount);
    EXPECT_EQ(surface.CountPicture(L::pic::Table), 1) << "Return repaints";
    ASSERT_TRUE(AutoUntil([&] { return g().rowCount == 1; }));
}

TEST_F(Flow, SaveInMidDealThenLoadDealsAnewWithTheTotals)
{
    StartGame();
    // A finished deal is needed first, so that the file has a row of totals to bring back.
    ASSERT_TRUE(AutoUntil([&] { return g().rowCount == 1; }));
    ASSERT_TRUE(AutoUntil([&] { return g().phase == HumanPlays; }));
    ScoreRow totals = g().totals[1];
    ClickArea(L::kMenuButtonArea);
    ClickArea(L::kMenu[2].area);
    EXPECT_EQ(g().phase, HumanPlays);
    ASSERT_TRUE(fs::exists(dir / "1000.sav"));

    ClickArea(L::kMenuButtonArea);
    ClickArea(L::kMenu[1].area);
    EXPECT_EQ(g().rowCount, 1);
    EXPECT_EQ(g().totals[1], totals);
    // The file keeps totals but no cards, so loading deals again. That deal may itself be void, in
    // which case the phase is Deal instead of Bidding.
    EXPECT_TRUE(g().phase == Bidding || g().phase == Deal);
    EXPECT_EQ(g().trickCount, 0);
}

TEST_F(Flow, LoadUnlitWithoutTheFileSaveAndReturnBeforeAGame)
{
    Click(kNeutral);
    ASSERT_EQ(g().phase, Menu);
    // Entries 1, 2 and 4 are Load, Save and Return. With no file and no game they must neither
    // light up nor react.
    for (int entry : {1, 2, 4}) {
        ClickArea(L::kMenu[static_cast<size_t>(entry)].area);
        EXPECT_EQ(g().phase, Menu) << "entry " << entry + 1;
        EXPECT_EQ(surface.CountPicture(L::kMenu[static_cast<size_t>(entry)].lit), 0) << "entry " << entry + 1;
    }
    EXPECT_FALSE(fs::exists(dir / "1000.sav"));

    // A damaged file is refused and the game in memory is kept.
    StartGame();
    // The totals begin with a starting row, so totals and marks each hold one entry more than
    // rowCount, and all three have to change together.
    g().totals.push_back({100, 200, 300});
    g().marks.push_back({});
    g().rowCount = 1;
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. The header announces two rows and none follow.
    std::ofstream(dir / "1000.sav", std::ios::binary) << std::string("\x02\x05\x02\x00\x00\x00\x04", 7);
    ClickArea(L::kMenuButtonArea);
    EXPECT_EQ(surface.CountPicture(L::pic::MenuLoadLit), 0);
    // Moves the cursor off the menu first, so that the next click enters Load from outside and its
    // lighting is recorded.
    game->OnSetCursor(WindowPoint{0, 0});
    ClickArea(L::kMenu[1].area);
    EXPECT_EQ(surface.CountPicture(L::pic::MenuLoadLit), 1);
    EXPECT_EQ(surface.Notes(), std::vector<Note>{Note::LoadRefused});
    EXPECT_EQ(g().phase, Menu);
    EXPECT_EQ(g().rowCount, 1);
    EXPECT_EQ(g().totals[1], (ScoreRow{100, 200, 300}));

    // A file removed between the hover that lit Load and the click is refused too.
    ASSERT_EQ(WriteSaveFile(g(), (dir / "1000.sav").string().c_str()), SaveResult::Ok);
    surface.Clear();
    game->OnSetCursor(WindowPoint{0, 0});
    game->OnSetCursor(WindowPoint{L::kMenu[1].area.x0, L::kMenu[1].area.y0});
    EXPECT_EQ(surface.CountPicture(L::pic::MenuLoadLit), 1);
    fs::remove(dir / "1000.sav");
    ClientPoint at = WindowPoint{L::kMenu[1].area.x0, L::kMenu[1].area.y0}.ToClient();
    // The handlers are called one by one because Click would move the cursor again after the file
    // is gone. This way the entry is still lit from the earlier hover when the button goes down.
    game->OnLButtonDown(at);
    game->OnEraseBkgnd();
    game->OnDraw();
    EXPECT_EQ(surface.Notes(), std::vector<Note>{Note::LoadRefused});
    EXPECT_EQ(g().phase, Menu);
    EXPECT_EQ(g().totals[1], (ScoreRow{100, 200, 300}));
}

TEST_F(Flow, ContractButtonsReadyAndOneMoreClickBeforeTheHumanLeads)
{
    StartGame();
    HumanContractStep(390);
    ClickArea(L::kContract[0].area);
    EXPECT_EQ(g().proposedContract, 400);
    // From 400 one more step would be 410, so the proposal starts again at the contract of 390.
    ClickArea(L::kContract[0].area);
    EXPECT_EQ(g().proposedContract, 390) << "past 400 it falls back to the contract";
    ClickArea(L::kContract[1].area);
    EXPECT_EQ(g().proposedContract, 390) << "never below the contract";

    g().surrenderUsed[kHuman] = 1;
    // The flag was changed behind the game's back, so the screen is drawn again before the button
    // is tried.
    game->RepaintAll();
    ClickArea(L::kContract[2].area);
    EXPECT_EQ(g().phase, ContractStep);
    EXPECT_EQ(g().surrendered[kHuman], 0);
    EXPECT_EQ(surface.CountPicture(L::pic::SurrenderLit), 0);

    ClickArea(L::kContract[3].area);
    EXPECT_EQ(g().phase, CollectTrick);
    EXPECT_EQ(g().contract, 390);
    EXPECT_EQ(surface.Cues(), std::vector<int>{9});

    // The click lands on the first card on purpose: it only takes the game from CollectTrick to
    // HumanPlays, and card 0 must still be in the hand.
    Click(PlayPoint(1, 7));
    EXPECT_EQ(g().phase, HumanPlays);
    EXPECT_TRUE(Holds(g(), kHuman, 0)) << "the click after Ready does not lead yet";

    // A miss plays cue 4 and nothing else.
    GameState before = g();
    Click(kNeutral);
    EXPECT_EQ(surface.Cues(), std::vector<int>{4});
    EXPECT_EQ(g().cardState, before.cardState);
    EXPECT_EQ(g().phase, HumanPlays);

    Click(PlayPoint(1, 7));
    EXPECT_EQ(g().cardState[0], TableOf(kHuman));
    EXPECT_EQ(g().leader, g().trickWinner);
}

TEST_F(Flow, HumanSurrenderScoresTheBonusForTheOthers)
{
    StartGame();
    HumanContractStep(120);
    ClickArea(L::kContract[2].area);
    EXPECT_EQ(g().phase, Scoring);
    EXPECT_EQ(surface.Cues(), std::vector<int>{8});
    // The surrender itself only enters the Scoring phase. The totals change with this next click.
    Click(kNeutral);
    EXPECT_EQ(g().totals[1], (ScoreRow{60, 60, 0}));
    EXPECT_EQ(g().marks[1], (ScoreRow{0, 0, kSurrenderMark}));
    EXPECT_EQ(g().trickWinner, 0);
}

TEST_F(Flow, TheThirdVoidDealCostsTheLastOpener100)
{
    // A deal whose talon holds 2 points, dealt again and again: the generator's draws are
    // the holders of cards 23 down to 0.
    std::array<int32_t, kCardCount> holder{};
    // These are the nines of hearts and diamonds and the jack of hearts, worth 0 + 0 + 2 points,
    // which is below the 5 a talon needs.
    for (int c : {0, 6, 1})
        holder[static_cast<size_t>(c)] = 0;
    for (int c : {2, 3, 4, 5, 7, 8, 9})
        holder[static_cast<size_t>(c)] = 1;
    for (int c = 10; c <= 16; ++c)
        holder[static_cast<size_t>(c)] = 2;
    for (int c = 17; c <= 23; ++c)
        holder[static_cast<size_t>(c)] = 3;
    // Reversed because the first draw is for card 23. Every holder gets exactly as many cards as
    // it may take, so no draw is refused and the script stays in step with the cards.
    std::vector<int32_t> script(holder.rbegin(), holder.rend());
    Use(std::make_unique<ScriptedRandom>(script));

    StartGame();
    EXPECT_EQ(g().phase, Deal);
    EXPECT_EQ(g().redealCount, 1);
    EXPECT_EQ(surface.Cues(), std::vector<int>{8});
    EXPECT_EQ(surface.CountPicture(L::pic::VoidTalon), 1);
    Click(kNeutral);
    EXPECT_EQ(g().redealCount, 2);
    EXPECT_EQ(surface.Cues(), std::vector<int>{8}) << "a void talon always sounds";
    Click(kNeutral);
    EXPECT_EQ(g().phase, Scoring);
    EXPECT_EQ(g().declarer, kHuman);
    EXPECT_EQ(surface.CountPicture(L::pic::VoidEnough), 1);
    // The penalty is booked by this click, which also passes the opening on to player 1 and sets
    // the redeal count back to 0.
    Click(kNeutral);
    EXPECT_EQ(g().totals[1], (ScoreRow{0, 0, -100}));
    EXPECT_EQ(g().lastOpener, 1);
    EXPECT_EQ(g().phase, Deal);
    EXPECT_EQ(g().redealCount, 0);
}

TEST_F(Flow, AboutLinkOpensThePageAndLeavingShowsTheMenu)
{
    Click(kNeutral);
    ClickArea(L::kMenu[0].area);
    ASSERT_EQ(g().phase, AboutScreen);
    ClickArea(L::kAboutLinkArea);
    EXPECT_EQ(surface.Count(Kind::AboutPage), 1);
    EXPECT_EQ(g().phase, AboutScreen);
    Click(kNeutral);
    EXPECT_EQ(g().phase, Menu);
    EXPECT_EQ(surface.CountPicture(L::pic::MenuScreen), 1);
    EXPECT_EQ(surface.Count(Kind::AboutPage), 0);
}

TEST_F(Flow, TheCardUnderTheCursorIsLitOnceAndRestored)
{
    StartGame();
    HumanContractStep(100);
    ClickArea(L::kContract[3].area);
    // After Ready one more click is needed before the human may play, and hovering is tested in
    // that phase.
    Click(kNeutral);
    ASSERT_EQ(g().phase, HumanPlays);
    surface.Clear();
    WindowPoint over = PlayPoint(2, 7).ToWindow();
    EXPECT_EQ(game->OnSetCursor(over), kCursorCard);
    EXPECT_EQ(game->OnSetCursor(over), kCursorCard);
    ASSERT_EQ(surface.Count(Kind::Card), 1);
    // The second argument is 1 for the lit card and 0 when it is restored, at the same place. The
    // repeated cursor call in between must draw nothing.
    EXPECT_EQ(surface.Calls()[0].args, (std::vector<int>{1, 1, 230, 357, 30}));
    EXPECT_EQ(game->OnSetCursor(kNeutral.ToWindow()), kCursorNormal);
    ASSERT_EQ(surface.Count(Kind::Card), 2);
    EXPECT_EQ(surface.Calls()[1].args, (std::vector<int>{1, 0, 230, 357, 30}));
}

} // namespace
} // namespace thousand
