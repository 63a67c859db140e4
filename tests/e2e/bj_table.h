// The Black Jack table as a player from the main client's lobby sees it: the table's
// picture read against the module's sheet (chips, buttons, the faces of the cards), and
// one $5 hand dealt and stood with its result read off the cards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lumbra/bj/layout.h"
#include "lumbra/framework/Dib.h"
#include "tests/e2e/mainclient_fixture.h"

namespace e2e {

struct BjCard {
    int suit = 0, value = 0;
};

// Blackjack points of cards as they lie: aces count 11 while that does not bust.
int BjPoints(const std::vector<BjCard>& cards);

// What one hand left on the table.
struct BjHand {
    std::vector<BjCard> player, dealer;
    BjCard up;         // the dealer's first card
    double change = 0; // the $5 bet's return, insurance included
    std::string trace; // the points and the expected balance, for failure messages
};

class BlackJackTable : public MainClientFixture {
protected:
    BlackJackTable();

    // The table's picture; its origin follows from the window's size (centred).
    bool Shot(win::Surface& shot) { return TableShot(table, shot, origin); }
    bool Click(const lumbra::ButtonRow& r);
    // The share of the sheet's w x h picture at src (its key colour left out) that the
    // table shows at `at`.
    double Shows(const win::Surface& shot, lumbra::bj::layout::Point src, lumbra::bj::layout::Point at, int w,
                 int h) const;
    bool Enabled(const win::Surface& shot, int row, lumbra::bj::layout::Point look, int w, int h) const;
    // The face shown in the w x h part (from the top-left) of a card place, if any: the
    // best match, since narrow strips of faces differ only in a few pixels of the index.
    std::optional<BjCard> Face(const win::Surface& shot, lumbra::bj::layout::Point at, int w, int h) const;
    // Takes pictures while the clocks move on until one satisfies pred.
    bool UntilShot(win::Surface& shot, const std::function<bool(const win::Surface&)>& pred, int tries = 40);
    // BJ_E2E_SHOTS names a folder that keeps pictures for a look at them.
    static void Keep(const win::Surface& shot, const std::string& name);

    // From the lobby's first slot to the table, whose chips have come alive once the
    // module's server has begun the play.
    void SlotToTable();
    // A $5 chip, Deal, Stand when it is offered, and the settled hand read off the table.
    void PlayFiveDollarStand(BjHand& hand);
    // Its two halves: the chip and Deal with the cards read; Stand and the result.
    void BetAndDeal(BjHand& hand);
    // The player's two cards and the dealer's up card once they show.
    void ReadDealt(BjHand& hand);
    void StandAndRead(BjHand& hand);

    static constexpr int kChipRow = lumbra::bj::layout::kRowChip1 + 1;
    lumbra::Dib sheet;
    win::HWND lobby = nullptr;
    win::HWND table = nullptr;
    win::POINT origin{0, 0};
};

} // namespace e2e
