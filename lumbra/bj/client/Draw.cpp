// Cards, chips, totals and their animations on the Black Jack table.
#include "lumbra/bj/client/Draw.h"

#include <cmath>
#include <cstdio>

#include "lumbra/bj/server/BlackJackRules.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/Tween.h"

namespace bj {

namespace {

using layout::Point;

constexpr int kW = layout::kCardW;
constexpr int kH = layout::kCardH;

// Multiplies rather than shifts because v can be negative, and a left shift of a negative value is
// undefined before C++20.
int64_t ToFixed(int v)
{
    return static_cast<int64_t>(v) * (int64_t{1} << kFixedShift);
}
// The right shift rounds towards minus infinity on the supported targets, so a position with a
// fraction always maps to the pixel on its left or above.
int FromFixed(int64_t v)
{
    return static_cast<int>(v >> kFixedShift);
}

// Display index of a collect position: 0 dealer, 1 single, 2 first split, 3 second split.
int DisplayOfCollect(int position)
{
    // Collect positions are numbered differently from the positions of DealNextCard: 1 is the
    // single hand here but the first split hand there. Passing one for the other picks the wrong
    // hand.
    switch (position) {
    case 0:
        return layout::kDealer;
    case 1:
        return layout::kSingleHand;
    case 2:
        return layout::kFirstSplitHand;
    default:
        return layout::kSecondSplitHand;
    }
}

win::POINT CardPoint(int card)
{
    const Point p = layout::CardSource(card);
    return {p.x, p.y};
}

} // namespace

BlackJackDrawing::BlackJackDrawing(DrawingOutside o) : outside(std::move(o))
{
    // The chip buffer needs no table picture yet; Attach fills it once the key colour is known.
    chipBuffer.Create(layout::kChipBufferW, layout::kChipBufferH);
}

// Supplies what drawing needs; before it runs there is no buffer to paint into. The three objects
// are kept as raw pointers, so they must outlive their use here, and a changed sheet means calling
// this again because cards holds that pointer too.
void BlackJackDrawing::Attach(lumbra::BackBuffer* b, const lumbra::Dib* s, const lumbra::BitmapFont* f,
                              int key)
{
    buffer = b;
    sheet = s;
    cards = {s, kW, kH, lumbra::kOpaque, CardPoint};
    font = f;
    spriteKey = key;
    // Filled with the same key that StepMoves draws with, so the parts of a slot without chips
    // stay transparent.
    chipBuffer.Fill(0, 0, layout::kChipBufferW, layout::kChipBufferH, spriteKey);
}

int BlackJackDrawing::Frames(int animated) const
{
    // With animations switched off a flight still runs through the same steps, just with a single
    // frame. Without a callback animations count as on. The result is also the divisor in
    // StartFlight, so the animated count must be at least 1.
    return !outside.animations || outside.animations() ? animated : 1;
}

void BlackJackDrawing::Restore(int x, int y, int w, int h)
{
    if (buffer)
        buffer->EraseRect(x, y, w, h);
}

void BlackJackDrawing::Effect(const char* file)
{
    if (outside.playWave)
        outside.playWave(file, 0, lumbra::kWaveEffect);
}

void BlackJackDrawing::Voice(const char* file, int wait)
{
    if (outside.playWave)
        outside.playWave(file, wait, lumbra::kWaveVoice);
}

std::string BlackJackDrawing::LabelText(const lumbra::CardDeck& hand, int position) const
{
    // A split hand that holds a natural falls through to its totals, since the name is reserved
    // for the single hand and the dealer.
    if ((position == layout::kSingleHand || position == layout::kDealer) && IsNatural(hand))
        return "Black Jack";
    int32_t low = 0;
    int32_t high = 0;
    HandTotal(hand, low, high);
    char text[32];
    // A high total of 0 means there is no second total. Low 7 with high 17 gives "7/17"; low 15
    // with high 0 gives "15".
    if (high != 0)
        std::snprintf(text, sizeof text, "%d/%d", low, high);
    else
        std::snprintf(text, sizeof text, "%d", low);
    return text;
}

void BlackJackDrawing::DrawTotalLabel(int position, int x, int y, const std::string& text)
{
    // The old label goes first, while its text is still stored: its width is measured from that
    // text, and a shorter new label would not cover it.
    EraseTotalLabel(position);
    labels[position - 1] = {x, y, text};
    if (!buffer || !sheet || !font)
        return;
    // The box starts 4 left of and 1 above the text and is 7 wider and 2 higher. EraseTotalLabel
    // repeats these numbers, so change both together. A text 20 wide at x 100 gets a box from 96
    // that is 27 wide.
    const int w = lumbra::BackBuffer::TextWidth(*font, text.c_str()) + 7;
    buffer->DrawBackground(x - 4, y - 1, sheet, layout::kLabelBox.x, layout::kLabelBox.y, w,
                           font->lineHeight + 2, lumbra::kOpaque);
    buffer->DrawText(sheet, *font, text.c_str(), x, y, font->key | lumbra::kKeyFlag);
}

void BlackJackDrawing::EraseTotalLabel(int position)
{
    LabelShown& l = labels[position - 1];
    // Empty text marks a position without a label, so erasing twice does nothing the second time.
    if (l.text.empty())
        return;
    if (font)
        Restore(l.x - 4, l.y - 1, lumbra::BackBuffer::TextWidth(*font, l.text.c_str()) + 7,
                font->lineHeight + 2);
    l.text.clear();
}

void BlackJackDrawing::EraseTotalLabels()
{
    for (int p = 1; p <= 4; ++p)
        EraseTotalLabel(p);
}

// Forgets the dealt cards and labels but restores no pixels. DealNextCard compares these display
// hands with the real ones, so after this call it deals every card again from the first.
void BlackJackDrawing::ClearDisplayHands()
{
    for (auto& d : display)
        lumbra::ClearDeck(d);
    for (auto& l : labels)
        l.text.clear();
    // A flight left active here would land in the next DealNextCard and label a hand that is now
    // empty.
    flight.active = false;
    collectPosition = -1;
}

// Sets the path and the counter but neither curved, by0 nor position, which keep the values of the
// previous flight. Each caller sets what it needs after this call. frames must not be 0.
void BlackJackDrawing::StartFlight(Flight& f, int card, int x0, int y0, int x1, int y1, int frames)
{
    f.active = true;
    f.card = card;
    f.x0 = x0;
    f.y0 = y0;
    f.x1 = x1;
    f.y1 = y1;
    f.frames = frames;
    f.counter = 0;
    f.fx = ToFixed(x0);
    f.fy = ToFixed(y0);
    // The division drops a remainder, so the sum of the steps can end slightly short. The landing
    // code paints at x1 and y1 instead of the last computed point.
    f.dx = (ToFixed(x1) - ToFixed(x0)) / frames;
    f.dy = (ToFixed(y1) - ToFixed(y0)) / frames;
}

// Draws one frame per call and returns 0 even for the last one; the call after that draws nothing,
// ends the flight and returns 1. A flight of 1 frame therefore takes two calls.
int BlackJackDrawing::StepFlight(Flight& f)
{
    if (f.counter < f.frames) {
        ++f.counter;
        int x = 0;
        int y = 0;
        if (f.curved) {
            // A curved flight is computed afresh from its end points and the counter, so fx, fy,
            // dx and dy play no part in it.
            x = lumbra::Tween(f.x0, 0.25, f.x1, 0.25, f.counter, f.frames);
            y = lumbra::Tween(f.y0, f.by0, f.y1, -0.25, f.counter, f.frames);
        } else {
            f.fx += f.dx;
            f.fy += f.dy;
            x = FromFixed(f.fx);
            y = FromFixed(f.fy);
        }
        lumbra::SpriteCard(buffer, cards, f.card, x, y);
        return 0;
    }
    f.active = false;
    return 1;
}

// Brings the display hands up to the real ones, one card at a time. A call either moves the
// flight, lands it or starts the next card, and returns 1 once neither the hand nor the dealer has
// a card left to show.
int BlackJackDrawing::DealNextCard(const lumbra::CardDeck& dealer, const lumbra::CardDeck& hand, int position)
{
    // A position outside 1 to 3 reports done at once, which keeps the index into display valid and
    // the caller from waiting forever.
    if (position < 1 || position > 3)
        return 1;
    if (flight.active) {
        if (!StepFlight(flight))
            return 0;
        lumbra::PaintCard(buffer, cards, flight.card, flight.x1, flight.y1);
        // The flight's position serves as an index here, so it must be 1 to 4. StartFaceDown sets
        // it to 0; that flight has to be finished by FaceDownStep before dealing goes on.
        const int p = flight.position;
        const lumbra::CardDeck& shown = display[p - 1];
        const Point at = layout::LabelPlace(p, shown.count);
        DrawTotalLabel(p, at.x, at.y, LabelText(shown, p));
        return 0;
    }
    lumbra::CardDeck& mine = display[position - 1];
    lumbra::CardDeck& theirs = display[layout::kDealer - 1];
    const int missing = hand.count - mine.count;
    // Holds back the player's second card until the dealer's first is out. With 2 player cards and
    // 1 dealer card to show, the first pass sees 2 missing and deals the player, the second sees 1
    // missing and deals the dealer, the third deals the player again.
    const bool dealerFirst = missing == 1 && hand.count == 2 && theirs.count == dealer.count - 1;
    if (missing > 0 && !dealerFirst) {
        Effect("../wav/Deal.wav");
        EraseTotalLabel(position);
        // The display hand is a prefix of the real one, so its count is the index of the next
        // card. That holds only while the real hand grows at its end; otherwise ClearDisplayHands
        // must come first.
        const lumbra::Card c = hand.cards[static_cast<std::size_t>(mine.count)];
        lumbra::AddCardToHand(mine, c.suit, c.value);
        // The card has already been added, so the count is the new card's place, counted from 1.
        const Point to = layout::CardPlace(position, mine.count);
        StartFlight(flight, layout::CardIndex(c.suit, c.value), layout::kShoe.x, layout::kShoe.y, to.x, to.y,
                    Frames(layout::kDealFrames));
        flight.curved = true;
        flight.by0 = 1.8;
        flight.position = position;
        return 0;
    }
    const int m = theirs.count;
    if (m < dealer.count) {
        // The dealer's second card comes without a sound and with a flight of one frame, so it
        // appears in its place with no visible trip from the shoe.
        if (m != 1)
            Effect("../wav/Deal.wav");
        // Beside the face-down card after the first card, else beside the last card.
        EraseTotalLabel(layout::kDealer);
        const lumbra::Card c = dealer.cards[static_cast<std::size_t>(m)];
        lumbra::AddCardToHand(theirs, c.suit, c.value);
        const Point to = layout::CardPlace(layout::kDealer, m + 1);
        StartFlight(flight, layout::CardIndex(c.suit, c.value), layout::kShoe.x, layout::kShoe.y, to.x, to.y,
                    m == 1 ? 1 : Frames(layout::kDealFrames));
        flight.curved = true;
        flight.by0 = 0.9;
        flight.position = layout::kDealer;
        return 0;
    }
    return 1;
}

void BlackJackDrawing::StartFaceDown()
{
    Effect("../wav/Deal.wav");
    EraseTotalLabel(layout::kDealer);
    // Card index 0 is drawn as the face-down card. It joins no display hand, hence position 0
    // below.
    StartFlight(flight, 0, layout::kShoe.x, layout::kShoe.y, layout::kHoleCard.x, layout::kHoleCard.y,
                Frames(layout::kDealFrames));
    flight.curved = true;
    flight.by0 = 0.9;
    flight.position = 0;
}

// Also works with no flight running: it then puts the card down and labels it straight away,
// returning 1 on the first call.
int BlackJackDrawing::FaceDownStep(const lumbra::CardDeck& dealer)
{
    if (flight.active && !StepFlight(flight))
        return 0;
    lumbra::PaintCard(buffer, cards, 0, layout::kHoleCard.x, layout::kHoleCard.y);
    // The label shows the dealer's cards already on the table, and uses the given hand only when
    // none has been dealt yet.
    DrawTotalLabel(layout::kDealer, layout::kHoleLabel.x, layout::kHoleLabel.y,
                   LabelText(display[layout::kDealer - 1].count ? display[layout::kDealer - 1] : dealer,
                             layout::kDealer));
    return 1;
}

// Reads the pair from the first two cards of r.hand, so it must run while the record still holds
// both cards in that hand. Afterwards the single display hand is empty and each split hand has one
// card, ready for DealNextCard to add to.
void BlackJackDrawing::ResetSplitAnimation(const BlackJackClientRecord& r)
{
    lumbra::CardDeck& single = display[layout::kSingleHand - 1];
    lumbra::CardDeck& first = display[layout::kFirstSplitHand - 1];
    lumbra::CardDeck& second = display[layout::kSecondSplitHand - 1];
    lumbra::ClearDeck(first);
    lumbra::ClearDeck(second);
    const lumbra::Card a = r.hand.cards[0];
    const lumbra::Card b = r.hand.cards[1];
    lumbra::AddCardToHand(second, b.suit, b.value);
    lumbra::AddCardToHand(first, a.suit, a.value);
    Restore(layout::kSplitSecondFrom.x, layout::kSplitSecondFrom.y, kW, kH);
    Restore(layout::kSplitFirstFrom.x, layout::kSplitFirstFrom.y, kW, kH);
    EraseTotalLabel(layout::kSingleHand);
    lumbra::ClearDeck(single);
    const int frames = Frames(layout::kSplitFrames);
    StartFlight(split2, layout::CardIndex(b.suit, b.value), layout::kSplitSecondFrom.x,
                layout::kSplitSecondFrom.y, layout::kSplitSecondTo.x, layout::kSplitSecondTo.y, frames);
    StartFlight(split1, layout::CardIndex(a.suit, a.value), layout::kSplitFirstFrom.x,
                layout::kSplitFirstFrom.y, layout::kSplitFirstTo.x, layout::kSplitFirstTo.y, frames);
    split1.curved = split2.curved = false;
    split1.position = layout::kFirstSplitHand;
    split2.position = layout::kSecondSplitHand;
}

// Moves both cards in the same tick and returns 1 in the very call in which the later one lands.
int BlackJackDrawing::SplitCardsStep()
{
    for (Flight* f : {&split2, &split1}) {
        if (!f->active)
            continue;
        if (StepFlight(*f))
            continue;
        // StepFlight still returns 0 for its last frame, so the landing is recognised by the
        // counter. This saves the extra call that StepFlight would need to report the end.
        if (f->counter == f->frames) {
            // Landed on its last step: painted and labelled at once.
            f->active = false;
            lumbra::PaintCard(buffer, cards, f->card, f->x1, f->y1);
            const Point at = layout::LabelPlace(f->position, 1);
            DrawTotalLabel(f->position, at.x, at.y, LabelText(display[f->position - 1], f->position));
        }
    }
    return !split1.active && !split2.active ? 1 : 0;
}

void BlackJackDrawing::FillChipJitter()
{
    for (auto& stack : jitter)
        for (auto& j : stack)
            j = static_cast<int8_t>((outside.random ? outside.random() : lumbra::Random()) % 3 - 1);
}

const lumbra::Dib* BlackJackDrawing::ChipPicture(int) const
{
    return sheet;
}

int BlackJackDrawing::DrawChipStack(int stack, double amount, int x, int y)
{
    return lumbra::DrawChipStack(buffer, sheet, kTableStacks, jitter[static_cast<std::size_t>(stack)], amount,
                                 x, y, spriteKey | lumbra::kKeyFlag);
}

void BlackJackDrawing::EraseChipStacks(const ChipSpots& spots)
{
    // What was drawn last is erased too: a spot set to 0 since then still has its chips
    // on the table.
    const ChipSpots* both[] = {&drawnSpots, &spots};
    for (const ChipSpots* s : both) {
        // Each set of amounts picks its own layout. Just after a split the last drawn chips are
        // still at the unsplit places while the new amounts use the split ones, and both have to
        // be cleared.
        const bool split = s->betSpot2 != 0;
        const Point* places = split ? layout::kSpotSplit : layout::kSpotNoSplit;
        const double amounts[6] = {s->betSpot1, s->doubleSpot1, s->insuranceSpot1,
                                   s->betSpot2, s->doubleSpot2, s->insuranceSpot2};
        for (int i = 0; i < 6; ++i) {
            // The place of a bet in play is restored even at amount 0; the other spots only when
            // they hold something.
            const bool betSpot = i == layout::kBetSpot1 || (split && i == layout::kBetSpot2);
            if (!betSpot && amounts[i] == 0)
                continue;
            // A place at 0, 0 stands for a spot that does not exist in this layout.
            if (places[i].x == 0 && places[i].y == 0)
                continue;
            Restore(places[i].x - 1, places[i].y - layout::kStackAreaAbove, layout::kStackAreaW,
                    layout::kStackAreaH);
        }
    }
    drawnSpots = {};
}

void BlackJackDrawing::DrawChipStacks(const ChipSpots& spots)
{
    EraseChipStacks(spots);
    const Point* places = spots.betSpot2 != 0 ? layout::kSpotSplit : layout::kSpotNoSplit;
    const double amounts[6] = {spots.betSpot1, spots.doubleSpot1, spots.insuranceSpot1,
                               spots.betSpot2, spots.doubleSpot2, spots.insuranceSpot2};
    for (int i = 0; i < 6; ++i)
        if (amounts[i] != 0)
            DrawChipStack(i, amounts[i], places[i].x, places[i].y);
    // Remembered for the next erase, which would otherwise miss spots that the record sets to 0 in
    // the meantime.
    drawnSpots = spots;
}

// Each slot has its own strip of the chip buffer, so several moves can share that one picture.
// Slots 0 to 5 are the chip spots in ChipSpots order, and slot n + 6 is what the dealer pays on
// spot n: slot 9 is the payment on the second bet, slot 3.
void BlackJackDrawing::RenderChipStack(int slot, double amount)
{
    lumbra::DrawChipStackInto(chipBuffer, sheet, kSlotStacks,
                              jitter[static_cast<std::size_t>(slot % layout::kJitterStacks)], amount,
                              slot * layout::kChipSlotW + 1, 0, spriteKey);
}

void BlackJackDrawing::ClearMoves()
{
    // A null picture marks a free entry, so pending moves are dropped without being landed.
    for (auto& m : moves)
        m = {};
}

int BlackJackDrawing::ActiveMoves() const
{
    int n = 0;
    for (const auto& m : moves)
        n += m.picture ? 1 : 0;
    return n;
}

// Takes the first free entry, so after ClearMoves the order of the calls is the order of play.
// Returns 0 if the table of moves is full. In mode, bit 1 clears the start place when the move
// begins and bit 2 leaves the picture at its target; mode 0 does neither and runs beside other
// moves.
int BlackJackDrawing::AddMove(const lumbra::Dib* picture, int sx, int sy, int w, int h, int x0, int y0,
                              int x1, int y1, int frames, int mode)
{
    for (auto& m : moves) {
        if (m.picture)
            continue;
        frames = frames < 1 ? 1 : frames;
        m = {picture, sx, sy, w, h, x0, y0, x1, y1, ToFixed(x0), ToFixed(y0), 0, 0, frames, 0, mode};
        m.dx = (ToFixed(x1) - ToFixed(x0)) / frames;
        m.dy = (ToFixed(y1) - ToFixed(y0)) / frames;
        return 1;
    }
    return 0;
}

// Plays the moves with a mode one after another and returns 1 only in a call that finds none left.
// Two moves of 1 frame each take four calls, one to draw and one to land each, and the fifth
// returns 1.
int BlackJackDrawing::StepMoves()
{
    bool any = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Move& m = moves[i];
        if (!m.picture)
            continue;
        any = true;
        if ((m.mode & 1) && m.counter == 0) {
            Restore(m.x0, m.y0, m.w, m.h);
            // Restoring the start place also wipes any neighbouring stack that overlaps it, so the
            // other pending stacks are painted again at their starts. Going backwards leaves the
            // earlier moves on top.
            for (std::size_t j = moves.size(); j-- > 0;) {
                const Move& o = moves[j];
                if (j != i && o.picture && o.mode != 0 && buffer)
                    buffer->DrawBackground(o.x0, o.y0, o.picture, o.sx, o.sy, o.w, o.h,
                                           spriteKey | lumbra::kKeyFlag);
            }
        }
        const int old = m.counter++;
        if (old < m.frames) {
            m.fx += m.dx;
            m.fy += m.dy;
        } else {
            // Without bit 2 the stack simply disappears on arrival, as chips do that reach the
            // dealer's or the player's side.
            if ((m.mode & 2) && buffer)
                buffer->DrawBackground(m.x1, m.y1, m.picture, m.sx, m.sy, m.w, m.h,
                                       spriteKey | lumbra::kKeyFlag);
            m.picture = nullptr;
        }
        if (m.picture && buffer)
            buffer->DrawSprite(FromFixed(m.fx), FromFixed(m.fy), m.picture, m.sx, m.sy, m.w, m.h,
                               spriteKey | lumbra::kKeyFlag);
        // Everything behind a move with a mode waits until that move has freed its entry.
        if (m.mode != 0)
            break;
    }
    return any ? 0 : 1;
}

void BlackJackDrawing::MoveSlot(int slot, double amount, int x0, int y0, int x1, int y1, int mode)
{
    // Spots without chips add no move, so callers can pass amounts unchecked. Written this way,
    // the test also rejects a NaN.
    if (!(amount > 0))
        return;
    RenderChipStack(slot, amount);
    AddMove(&chipBuffer, slot * layout::kChipSlotW, 0, layout::kChipSlotW, layout::kChipSlotH, x0, y0, x1, y1,
            Frames(layout::kChipMoveFrames), mode);
}

void BlackJackDrawing::StartSplitChips(const BlackJackClientRecord& r)
{
    ClearMoves();
    // The first bet slides 37 pixels right to its split place while the second comes from the
    // player's side. Mode 3 clears the start and leaves the chips at the target, and the record
    // must already hold both bets.
    MoveSlot(0, r.betSpot1, 301, 248, 338, 248, 3);
    MoveSlot(3, r.betSpot2, layout::kPlayerSide.x, layout::kPlayerSide.y, 262, 248, 3);
    drawnSpots = SpotsOf(r);
}

// Takes the first split hand's chips to the dealer; the start points are those of the split
// layout.
void BlackJackDrawing::StartBustChips(const BlackJackClientRecord& r)
{
    ClearMoves();
    const Point d = layout::kDealerSide;
    MoveSlot(0, r.betSpot1, 338, 248, d.x, d.y, 1);
    MoveSlot(1, r.doubleSpot1, 378, 248, d.x, d.y, 1);
    // Only this copy loses the first hand's amounts; the record is left unchanged. The second bet
    // stays in it, so the next erase still uses the split layout.
    ChipSpots left = SpotsOf(r);
    left.betSpot1 = left.doubleSpot1 = 0;
    drawnSpots = left;
}

// Queues the dealer's side of the settlement in playing order: lost chips leave with mode 1, and
// winnings arrive with mode 2 and stay beside the bet. A push queues nothing for its hand.
// StartReturnChips starts from these targets, so their coordinates must agree.
void BlackJackDrawing::StartSettlementChips(const BlackJackClientRecord& r)
{
    ClearMoves();
    const Point d = layout::kDealerSide;
    const bool split = r.splitState != 0;
    const bool dealerNatural = IsNatural(r.dealerHand);
    auto won = [](int code) { return code == kResultWon || code == kResultNatural; };
    // 1. The second insurance is lost unless the dealer has a natural.
    if (!dealerNatural)
        MoveSlot(5, r.insuranceSpot2, 149, 110, d.x, d.y, 1);
    // 2. The second hand.
    if (split) {
        if (r.resultCode2 == kResultLost) {
            MoveSlot(4, r.doubleSpot2, 222, 248, d.x, d.y, 1);
            MoveSlot(3, r.betSpot2, 262, 248, d.x, d.y, 1);
        } else if (won(r.resultCode2)) {
            // An undoubled hand's winnings land on the free double spot, at 222, 248. If the
            // double spot is taken, both payments go 30 pixels lower, under their own stacks.
            const bool doubled = r.doubleSpot2 != 0;
            if (doubled)
                MoveSlot(10, r.doubleSpot2, d.x, d.y, 222, 278, 2);
            MoveSlot(9, r.betSpot2, d.x, d.y, doubled ? 262 : 222, doubled ? 278 : 248, 2);
        }
    }
    // 3. The first insurance.
    if (!dealerNatural)
        MoveSlot(2, r.insuranceSpot1, split ? 444 : 269, split ? 110 : 165, d.x, d.y, 1);
    // 4. The first hand.
    const bool doubled1 = r.doubleSpot1 != 0;
    if (r.resultCode1 == kResultLost) {
        if (split) {
            MoveSlot(0, r.betSpot1, 338, 248, d.x, d.y, 1);
            MoveSlot(1, r.doubleSpot1, 378, 248, d.x, d.y, 1);
        } else {
            MoveSlot(1, r.doubleSpot1, 259, 248, d.x, d.y, 1);
            MoveSlot(0, r.betSpot1, 301, 248, d.x, d.y, 1);
        }
    } else if (won(r.resultCode1)) {
        // A natural on an unsplit hand pays 3 to 2, so a bet of 10 brings 15. After a split the
        // same code pays only the bet, 10.
        const double winnings = r.resultCode1 == kResultNatural && !split ? 1.5 * r.betSpot1 : r.betSpot1;
        if (split) {
            MoveSlot(6, winnings, d.x, d.y, doubled1 ? 338 : 378, doubled1 ? 278 : 248, 2);
            if (doubled1)
                MoveSlot(7, r.doubleSpot1, d.x, d.y, 378, 278, 2);
        } else {
            if (doubled1)
                MoveSlot(7, r.doubleSpot1, d.x, d.y, 259, 278, 2);
            MoveSlot(6, winnings, d.x, d.y, doubled1 ? 301 : 259, doubled1 ? 278 : 248, 2);
        }
    }
    // 5. Insurance won against the dealer's natural.
    if (dealerNatural) {
        // Insurance pays 2 to 1: a stake of 25 brings 50. The stake itself stays on its spot until
        // StartReturnChips.
        MoveSlot(11, 2 * r.insuranceSpot2, d.x, d.y, 112, 110, 2);
        MoveSlot(8, 2 * r.insuranceSpot1, d.x, d.y, split ? 407 : 232, split ? 110 : 165, 2);
    }
}

void BlackJackDrawing::StartReturnChips(const BlackJackClientRecord& r)
{
    ClearMoves();
    // Whatever is still on the table after the settlement goes back to the player: the
    // chip spots the dealer did not take and the winnings he paid beside them.
    if (buffer) {
        // Wipes the whole playing area, chips included, and puts back the dealt cards. The stacks
        // still to leave reappear in the first StepMoves, which paints the waiting moves at their
        // starts.
        Restore(0, 90, 640, 240);
        for (int p = 1; p <= 4; ++p) {
            const lumbra::CardDeck& d = display[p - 1];
            for (int k = 1; k <= d.count; ++k) {
                const Point at = layout::CardPlace(p, k);
                lumbra::PaintCard(buffer, cards, layout::CardIndex(d.cards[k - 1].suit, d.cards[k - 1].value),
                                  at.x, at.y);
            }
        }
    }
    const Point home = layout::kPlayerSide;
    const bool split = r.splitState != 0;
    const bool dealerNatural = IsNatural(r.dealerHand);
    // A push gives back the stake but has no winnings, hence two tests: kept for the chips on the
    // spots and won for the dealer's payment beside them.
    auto kept = [](int code) { return code == kResultPush || code == kResultWon || code == kResultNatural; };
    auto won = [](int code) { return code == kResultWon || code == kResultNatural; };
    if (dealerNatural && r.insuranceSpot2 > 0) {
        MoveSlot(11, 2 * r.insuranceSpot2, 112, 110, home.x, home.y, 1);
        MoveSlot(5, r.insuranceSpot2, 149, 110, home.x, home.y, 1);
    }
    if (split && kept(r.resultCode2)) {
        if (r.doubleSpot2 != 0) {
            if (won(r.resultCode2))
                MoveSlot(10, r.doubleSpot2, 222, 278, home.x, home.y, 1);
            MoveSlot(4, r.doubleSpot2, 222, 248, home.x, home.y, 1);
        }
        if (won(r.resultCode2))
            MoveSlot(9, r.betSpot2, r.doubleSpot2 != 0 ? 262 : 222, r.doubleSpot2 != 0 ? 278 : 248, home.x,
                     home.y, 1);
        MoveSlot(3, r.betSpot2, 262, 248, home.x, home.y, 1);
    }
    if (dealerNatural && r.insuranceSpot1 > 0) {
        MoveSlot(8, 2 * r.insuranceSpot1, split ? 407 : 232, split ? 110 : 165, home.x, home.y, 1);
        MoveSlot(2, r.insuranceSpot1, split ? 444 : 269, split ? 110 : 165, home.x, home.y, 1);
    }
    if (kept(r.resultCode1)) {
        const int bx = split ? 338 : 301;
        const int dx = split ? 378 : 259;
        // The same sum as in StartSettlementChips; if they differed, the stack would change size
        // as it starts back.
        const double winnings = r.resultCode1 == kResultNatural && !split ? 1.5 * r.betSpot1 : r.betSpot1;
        if (r.doubleSpot1 != 0) {
            if (won(r.resultCode1))
                MoveSlot(7, r.doubleSpot1, dx, 278, home.x, home.y, 1);
            MoveSlot(1, r.doubleSpot1, dx, 248, home.x, home.y, 1);
        }
        if (won(r.resultCode1))
            MoveSlot(6, winnings, r.doubleSpot1 != 0 ? bx : dx, r.doubleSpot1 != 0 ? 278 : 248, home.x,
                     home.y, 1);
        MoveSlot(0, r.betSpot1, bx, 248, home.x, home.y, 1);
    }
    drawnSpots = {};
}

void BlackJackDrawing::BeginCollect(int position)
{
    collectPosition = position;
    // CollectStep takes a new card only when no flight is active, so a leftover one would be flown
    // first.
    flight.active = false;
}

// Clears a hand from its last card to its first, one card in the air at a time, and returns 1 when
// the hand is empty and nothing is flying.
int BlackJackDrawing::CollectStep(int position)
{
    lumbra::CardDeck& hand = display[DisplayOfCollect(position) - 1];
    if (!flight.active) {
        int32_t suit = 0;
        int32_t value = 0;
        if (hand.count <= 0)
            return 1;
        // Taken before the card is removed. CollectPlace counts cards from 0, unlike CardPlace,
        // which counts from 1.
        const int i = hand.count - 1;
        lumbra::TakeTopCard(hand, suit, value);
        const Point at = layout::CollectPlace(position, i);
        Restore(at.x, at.y, kW, kH);
        // The cleared rectangle can cut into the cards beneath, so the rest of the hand is painted
        // again.
        for (int j = 0; j < hand.count; ++j) {
            const Point p = layout::CollectPlace(position, j);
            lumbra::PaintCard(buffer, cards, layout::CardIndex(hand.cards[j].suit, hand.cards[j].value), p.x,
                              p.y);
        }
        StartFlight(flight, 0, at.x, at.y, layout::kDiscard.x, layout::kDiscard.y,
                    Frames(layout::kCollectFrames));
        flight.curved = false;
        return 0;
    }
    // With animations off the flight is dropped undrawn, and the next call takes the next card.
    if (flight.frames == 1) {
        flight.active = false;
        return 0;
    }
    StepFlight(flight);
    return 0;
}

void BlackJackDrawing::StartFaceDownCollect()
{
    StartFlight(flight, 0, layout::kHoleCard.x, layout::kHoleCard.y, layout::kDiscard.x, layout::kDiscard.y,
                Frames(layout::kDealFrames));
    flight.curved = false;
    Restore(layout::kHoleCard.x, layout::kHoleCard.y, kW, kH);
    const lumbra::CardDeck& dealer = display[layout::kDealer - 1];
    // The dealer's first card is painted again because the restored rectangle of the face-down
    // card can reach into it.
    if (dealer.count > 0) {
        const Point up = layout::CardPlace(layout::kDealer, 1);
        lumbra::PaintCard(buffer, cards, layout::CardIndex(dealer.cards[0].suit, dealer.cards[0].value), up.x,
                          up.y);
    }
    EraseTotalLabel(layout::kDealer);
}

int BlackJackDrawing::FaceDownCollectStep()
{
    if (!flight.active)
        return 1;
    StepFlight(flight);
    return flight.active ? 0 : 1;
}

// Voice files are named by their number. For low 7 and high 17 the player hears 7, a pause and
// then 17, while for the dealer only 17 is spoken. The wait argument matters only for the dealer's
// total; the other calls pass 1.
void BlackJackDrawing::SpeakTotal(const lumbra::CardDeck& hand, int wait, int split, int dealer)
{
    if (IsNatural(hand) && split == 0) {
        Voice("../wav/BJack.wav", 1);
        return;
    }
    int32_t low = 0;
    int32_t high = 0;
    HandTotal(hand, low, high);
    char file[32];
    if (dealer) {
        std::snprintf(file, sizeof file, "%s%d.wav", "../wav/", high != 0 ? high : low);
        Voice(file, wait);
        return;
    }
    std::snprintf(file, sizeof file, "%s%d.wav", "../wav/", low);
    Voice(file, 1);
    if (high != 0) {
        if (outside.pause)
            outside.pause(50);
        std::snprintf(file, sizeof file, "%s%d.wav", "../wav/", high);
        Voice(file, 1);
    }
}

// hand is 0 or 1 to mark one hand and clear the other; any other value, such as -1, clears both.
void BlackJackDrawing::ShowResultMarker(int hand)
{
    for (int i = 0; i < 2; ++i) {
        const Point at = layout::kResultMarker[i];
        if (i == hand && buffer && sheet)
            buffer->DrawBackground(at.x, at.y, sheet, layout::kMarkerSource.x, layout::kMarkerSource.y,
                                   layout::kMarkerSize, layout::kMarkerSize, spriteKey | lumbra::kKeyFlag);
        else
            Restore(at.x, at.y, layout::kMarkerSize, layout::kMarkerSize);
    }
    // AnnounceSplitResults runs through both hands within one call, so each marker has to be
    // presented here to be seen.
    if (outside.present)
        outside.present();
}

void BlackJackDrawing::PlayResultSound(int code)
{
    // Covers both a win and a natural, the two highest codes. kResultNone matches no branch and
    // stays silent.
    if (code >= kResultWon)
        Voice("../wav/PlyWins.wav", 1);
    else if (code == kResultLost)
        Voice("../wav/DeaWins.wav", 1);
    else if (code == kResultPush)
        Voice("../wav/Push.wav", 1);
}

void BlackJackDrawing::PlayInsuranceWin(int insuranceResult)
{
    if (insuranceResult == 3)
        Voice("../wav/inswins.wav", 1);
}

void BlackJackDrawing::AnnounceSplitResults(int code1, int code2)
{
    ShowResultMarker(0);
    PlayResultSound(code1);
    ShowResultMarker(1);
    PlayResultSound(code2);
    ShowResultMarker(-1);
}

void BlackJackDrawing::DrawHandMarker(int handMarker)
{
    // Counts even while no marker is shown, so the movement does not restart when the marker
    // changes hands.
    ++markerTicks;
    if ((handMarker != 1 && handMarker != 2) || !buffer || !sheet)
        return;
    // The picture changes every third call. At tick 36 the phase is 12, which takes bounce entry
    // 1, while the frame follows its own cycle. handMarker counts from 1, unlike the argument of
    // ShowResultMarker.
    const int phase = markerTicks / 3;
    const Point at = layout::kResultMarker[handMarker - 1];
    buffer->DrawSprite(at.x, at.y - layout::kMarkerBounce[phase % 11], sheet,
                       layout::kMarkerSource.x + layout::kMarkerStep * (phase % layout::kMarkerFrames),
                       layout::kMarkerSource.y, layout::kMarkerSize, layout::kMarkerSize,
                       spriteKey | lumbra::kKeyFlag);
}

} // namespace bj
