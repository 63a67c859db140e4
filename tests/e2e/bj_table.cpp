/*
 * Plays one $5 Black Jack hand on the table's window and works out from the picture alone what it
 * should pay. SlotToTable goes from the lobby to a table that takes bets and sets the window
 * handles the later clicks and shots need. PlayFiveDollarStand then bets, deals and stands,
 * filling one BjHand on the way. Each step waits through UntilShot, which repeats a screenshot and
 * a test on it, and the tests compare parts of the picture with the sprite sheet loaded in the
 * constructor.
 */
#include "tests/e2e/bj_table.h"

#include <cstdio>
#include <cstdlib>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/mainclient/layout.h"
#include "platform/gdi/screenshot.h"
#include "tests/e2e/screen_checks.h"

namespace L = lumbra::mainclient::layout;
namespace B = lumbra::bj::layout;

namespace e2e {

// Aces count 1 first, and at most one is raised to 11 when that keeps the total within 21. Ace and
// king give 11, then 21; ace, six and ten stay at 17, as 27 would be over.
int BjPoints(const std::vector<BjCard>& cards)
{
    int total = 0, aces = 0;
    for (const BjCard& c : cards) {
        total += c.value > 10 ? 10 : c.value;
        aces += c.value == 1 ? 1 : 0;
    }
    return aces && total + 10 <= 21 ? total + 10 : total;
}

BlackJackTable::BlackJackTable()
{
    sheet.Load(Dist("lumbra/GAMES/bj/res/Data.bmp").c_str());
}

bool BlackJackTable::Click(const lumbra::ButtonRow& r)
{
    const int x = origin.x + r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2;
    const int y = origin.y + r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
    return ClickAt(table, x, y);
}

double BlackJackTable::Shows(const win::Surface& shot, B::Point src, B::Point at, int w, int h) const
{
    return e2e::SheetShare(shot, origin, sheet, src.x, src.y, w, h, at.x, at.y,
                           *sheet.PixelAddress(B::kSpriteKeyPixel.x, B::kSpriteKeyPixel.y));
}

bool BlackJackTable::Enabled(const win::Surface& shot, int row, B::Point look, int w, int h) const
{
    const lumbra::ButtonRow& r = B::kButtons[static_cast<std::size_t>(row)];
    return Shows(shot, look, {r[lumbra::kBtnX], r[lumbra::kBtnY]}, w, h) > 0.95;
}

// Tries all 52 faces on the w x h part at the given place and keeps the best share above 0.97. The
// result is empty when no face passes, as with a card still face down, so callers use it to tell
// whether a card can be read yet.
std::optional<BjCard> BlackJackTable::Face(const win::Surface& shot, B::Point at, int w, int h) const
{
    std::optional<BjCard> best;
    double score = 0.97;
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            const double s = Shows(shot, B::CardSource(B::CardIndex(suit, value)), at, w, h);
            if (s > score) {
                score = s;
                best = BjCard{suit, value};
            }
        }
    return best;
}

// On success shot holds the very picture that passed pred, so callers may go on reading it. Each
// failed try moves the clocks on by 250 ms: 20 tries wait 5 seconds of that time.
bool BlackJackTable::UntilShot(win::Surface& shot, const std::function<bool(const win::Surface&)>& pred,
                               int tries)
{
    for (int i = 0; i < tries; ++i) {
        if (Shot(shot) && pred(shot))
            return true;
        Advance(250);
    }
    Keep(shot, "failed.png");
    return false;
}

void BlackJackTable::Keep(const win::Surface& shot, const std::string& name)
{
    if (const char* keep = std::getenv("BJ_E2E_SHOTS"))
        win::SaveSurfacePng(shot, std::string(keep) + "/" + name);
}

void BlackJackTable::SlotToTable()
{
    lobby = MainWindow();
    const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
    ASSERT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
    // The wait itself stores the window's handle in table, which the activation and the shots
    // below use.
    ASSERT_TRUE(Until([&] { return (table = Auto().Resolve("Black Jack")) != nullptr; }, 5000))
        << ReadText("boxes.log");
    ASSERT_TRUE(Until([&] { return !Visible(lobby); }, 3000));
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(table); }));
    win::Surface shot;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, kChipRow, B::kChipSource[1], B::kChipW, B::kChipH);
    })) << ReadText("boxes.log");
}

void BlackJackTable::PlayFiveDollarStand(BjHand& hand)
{
    ASSERT_NO_FATAL_FAILURE(BetAndDeal(hand));
    ASSERT_NO_FATAL_FAILURE(StandAndRead(hand));
}

void BlackJackTable::BetAndDeal(BjHand& hand)
{
    win::Surface shot;
    // The status line asks for the bet in the table's own font.
    const lumbra::BitmapFont font = lumbra::FontFromCells(B::kFont, B::kLineHeight);
    const std::string ask = "Place your bets please";
    // Each pixel of the text must match; a miss is recorded but the hand is still played.
    EXPECT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return e2e::TextShare(s, origin, sheet, font, ask, 6, 467,
                              lumbra::BackBuffer::TextWidth(font, ask.c_str()), B::kLineHeight) == 1.0;
    }));
    ASSERT_TRUE(Click(B::kButtons[kChipRow]));
    // kActionEnabled is indexed from the Split row, so the row number is made relative to it.
    const int deal = B::kRowDeal - B::kRowSplit;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, B::kRowDeal, B::kActionEnabled[deal], B::kButtonW, B::kButtonH);
    }));
    ASSERT_TRUE(Click(B::kButtons[B::kRowDeal]));
    ASSERT_NO_FATAL_FAILURE(ReadDealt(hand));
}

void BlackJackTable::ReadDealt(BjHand& hand)
{
    win::Surface shot;
    // The dealt cards: the first player card shows a 12-pixel strip left of the second,
    // the dealer's up card 15 pixels left of the face-down card.
    std::optional<BjCard> p1, p2, up;
    // All three cards must be read in the same picture. A timeout returns from here, so the
    // optionals hold values when they are copied below.
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        p1 = Face(s, B::CardPlace(B::kSingleHand, 1), 12, B::kCardH);
        p2 = Face(s, B::CardPlace(B::kSingleHand, 2), B::kCardW, B::kCardH - 30);
        up = Face(s, B::CardPlace(B::kDealer, 1), 15, B::kCardH);
        return p1 && p2 && up;
    }));
    hand.player = {*p1, *p2};
    hand.up = *up;
}

void BlackJackTable::StandAndRead(BjHand& hand)
{
    win::Surface shot;
    // Stand once it is offered (a natural stands by itself); the result is in when New
    // game is offered and the face-down card has turned. A natural can be paid at once,
    // with the dealer's second card left face down (then the dealer has no natural).
    const bool natural = BjPoints(hand.player) == 21;
    const int stand = B::kRowStand - B::kRowSplit;
    const auto settled = [&](const win::Surface& s) {
        return Enabled(s, B::kRowNewGame, B::kNewGameEnabled, B::kButtonW, B::kButtonH) &&
               (natural || Face(s, B::kHoleCard, 15, B::kCardH).has_value());
    };
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return settled(s) || Enabled(s, B::kRowStand, B::kActionEnabled[stand], B::kButtonW, B::kButtonH);
    }));
    // Tests the picture that ended the wait: when the hand is already over, Stand is not pressed.
    if (!settled(shot)) {
        ASSERT_TRUE(Click(B::kButtons[B::kRowStand]));
    }
    ASSERT_TRUE(UntilShot(shot, settled)) << ReadText("GAMES/bj/boxes.log");
    Advance(1000); // the last flights and the totals
    // The picture in shot dates from before the clocks moved on, so the cards are read from a new
    // one.
    ASSERT_TRUE(Shot(shot));
    Keep(shot, "result.png");
    // Reads the dealer's cards from the left by their 15-pixel strips and stops at the first place
    // without a readable face.
    for (int k = 1; k <= 11; ++k) {
        const auto strip = Face(shot, B::CardPlace(B::kDealer, k), 15, B::kCardH);
        if (!strip)
            break;
        hand.dealer.push_back(*strip);
    }
    // Must come before dealer[0] is read, since the loop may have found no card.
    ASSERT_GE(hand.dealer.size(), natural ? 1u : 2u);
    EXPECT_EQ(hand.dealer[0].suit * 13 + hand.dealer[0].value, hand.up.suit * 13 + hand.up.value);

    // The $5 bet's return from the cards on the table.
    const int mine = BjPoints(hand.player), theirs = BjPoints(hand.dealer);
    // A 21 of three or more cards is no natural: a player's natural against it wins 7.5, though
    // the totals are equal.
    const bool dealerNatural = theirs == 21 && hand.dealer.size() == 2;
    double change = 0;
    // Naturals are settled before totals, and a dealer over 21 before the lower total loses: 18
    // against 25 gives 5, not -5. Equal totals leave 0.
    if (natural && !dealerNatural)
        change = 7.5;
    else if (dealerNatural && !natural)
        change = -5;
    else if (theirs > 21 || mine > theirs)
        change = 5;
    else if (mine < theirs)
        change = -5;
    // An ace up offers insurance (half the bet), which the unattended box takes.
    if (ReadText("GAMES/bj/boxes.log").find("Do you want to insurance?\tYes") != std::string::npos)
        change += dealerNatural ? 5 : -2.5;
    // With insurance taken, a dealer's natural against 20 comes to -5 + 5 = 0, and a plain win to
    // 5 - 2.5 = 2.5.
    hand.change = change;
    hand.trace = "player " + std::to_string(mine) + ", dealer " + std::to_string(theirs);
}

} // namespace e2e
