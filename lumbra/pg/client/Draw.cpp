// Cards, chips and their animations on the Pai Gow table.
#include "lumbra/pg/client/Draw.h"

#include <algorithm>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/Tween.h"

namespace pg {

namespace {

namespace L = lumbra::pg::layout;
using L::Point;

constexpr int kW = L::kCardW, kH = L::kCardH;
// The deal's phases: the player's seven, the dealer's seven, the pair's slide, the fan's.
enum DealPhase { kDealPlayer, kDealDealer, kSlidePair, kSlideFan };
// The collection's phases: the player's fan closes, his cards leave, the dealer's fans
// close, the dealer's piles leave.
enum CollectPhase { kClosePlayer, kPlayerLeaves, kCloseDealer, kDealerLeaves };
// Curve factors handed to Tween for both axes of each collection move. The straight moves
// elsewhere pass 0 in their place.
constexpr double kCollectBend1 = 0.1, kCollectBend2 = -0.1;

// Converts the layout's own point type to the platform's, so Attach can store this function in
// faces as the lookup for a card's picture.
win::POINT FacePoint(int card)
{
    const auto p = L::FaceSource(card);
    return {p.x, p.y};
}

// Width in pixels of overlapping cards: each card but the last shows one slice and the last its
// full width. Five cards take 4 * kFanSlice + kW, one card takes kW, and none takes 0.
int FanWidth(int cards)
{
    return cards > 0 ? L::kFanSlice * (cards - 1) + kW : 0;
}

} // namespace

// The buffers get their fixed sizes here but no picture yet. Startup hands references to them to
// the screen, and BuildStrips fills them once a sheet and a sprite key are attached.
PaiGowDrawing::PaiGowDrawing(DrawingOutside o) : outside(std::move(o))
{
    stackBuffer.Create(L::kStackBufferW, L::kStackBufferH);
    for (auto& d : fives)
        d.Create(L::kFiveStripW, kH);
    for (auto& d : twos)
        d.Create(L::kTwoStripW, kH);
}

// Keeps plain pointers without owning them, so the buffer and the sheet must outlive their use
// here. faces holds the same sheet pointer and is rebuilt along with it. The remap hook calls this
// before BuildStrips, which needs both the new sheet and the new key.
void PaiGowDrawing::Attach(lumbra::BackBuffer* b, const lumbra::Dib* s, int key)
{
    buffer = b;
    sheet = s;
    faces = {s, kW, kH, lumbra::kOpaque, FacePoint};
    spriteKey = key;
}

void PaiGowDrawing::BuildStrips()
{
    // The key colour marks the pixels that are left out when the buffer is later drawn with
    // kKeyFlag, so a stale key here would show up as a solid rectangle around the chips.
    stackBuffer.Fill(0, 0, L::kStackBufferW, L::kStackBufferH, spriteKey);
    for (std::size_t d = 0; d < 2; ++d) {
        fives[d].Fill(0, 0, L::kFiveStripW, kH, spriteKey);
        twos[d].Fill(0, 0, L::kTwoStripW, kH, spriteKey);
        // With no sheet the strips stay filled with the key.
        if (!sheet)
            continue;
        // The backs are laid from left to right one slice apart, so each overlaps the one before
        // it and the last lies whole on top, the same shape FanWidth measures.
        const auto back = lumbra::poker::kBack[d];
        for (int i = 0; i < 5; ++i)
            sheet->Blit(&fives[d], L::kFanSlice * i, 0, back.x, back.y, kW, kH, spriteKey | lumbra::kKeyFlag);
        for (int i = 0; i < 2; ++i)
            sheet->Blit(&twos[d], L::kFanSlice * i, 0, back.x, back.y, kW, kH, spriteKey | lumbra::kKeyFlag);
    }
}

void PaiGowDrawing::Effect(const char* file)
{
    if (outside.playWave)
        outside.playWave(file, 0, lumbra::kWaveEffect);
}

// For a non-negative random number each entry becomes -1, 0 or 1: 5 % 3 - 1 gives 1 and 6 % 3 - 1
// gives -1. The table is kept between draws, so a stack painted twice keeps its shape until the
// next call.
void PaiGowDrawing::RandomizeChipJitter()
{
    for (auto& row : jitter)
        for (auto& j : row)
            j = static_cast<int8_t>((outside.random ? outside.random() : lumbra::Random()) % 3 - 1);
}

void PaiGowDrawing::PaintFace(int32_t card, Point at)
{
    lumbra::PaintCard(buffer, faces, card, at.x, at.y);
}

void PaiGowDrawing::PaintBack(Point at)
{
    const auto back = lumbra::poker::kBack[Design(backDesign)];
    if (buffer && sheet)
        buffer->DrawBackground(at.x, at.y, sheet, back.x, back.y, kW, kH, lumbra::kOpaque);
}

void PaiGowDrawing::SpriteFace(int32_t card, int x, int y)
{
    lumbra::SpriteCard(buffer, faces, card, x, y);
}

void PaiGowDrawing::Erase(Point at, int w, int h)
{
    if (buffer)
        buffer->EraseRect(at.x, at.y, w, h);
}

// The row selects which line of the jitter table shifts the chips. The bet and the win have a row
// each, and the buffered copies use the same rows, so a stack does not change shape when it starts
// to fly.
void PaiGowDrawing::Stack(double amount, int row, Point base)
{
    lumbra::DrawChipStack(buffer, sheet, kStacks, jitter[static_cast<std::size_t>(row)], amount, base.x,
                          base.y, spriteKey | lumbra::kKeyFlag);
}

// Draws the stack last rendered by DrawChipStackInto. There is one stack buffer for the deal, the
// win and the bet, so a flight must end before the next stack is rendered into it.
void PaiGowDrawing::BufferedStack(int x, int y)
{
    if (buffer)
        buffer->DrawSprite(x, y, &stackBuffer, 0, 0, L::kStackAreaW, L::kStackAreaH,
                           spriteKey | lumbra::kKeyFlag);
}

// A sprite lasts for one frame and suits a strip in motion; the background form stays until it is
// erased or painted over and suits a strip that has arrived.
void PaiGowDrawing::Strip(const lumbra::Dib& strip, int x, int y, bool sprite)
{
    if (!buffer)
        return;
    if (sprite)
        buffer->DrawSprite(x, y, &strip, 0, 0, strip.Width(), strip.Height(), spriteKey | lumbra::kKeyFlag);
    else
        buffer->DrawBackground(x, y, &strip, 0, 0, strip.Width(), strip.Height(),
                               spriteKey | lumbra::kKeyFlag);
}

// Flips the back design as a side effect, so it is to be called once per round: the design starts
// at 1, the first call makes it 0 and the next makes it 1 again. The deck itself is frame 0 of the
// deal animation in that design.
void PaiGowDrawing::DrawDeck()
{
    backDesign = 1 - backDesign;
    const auto f = lumbra::poker::DealFrame(0, backDesign);
    if (buffer && sheet)
        buffer->DrawBackground(L::kDeck.x, L::kDeck.y, sheet, f.x, f.y, f.w, f.h,
                               spriteKey | lumbra::kKeyFlag);
}

// The whole stack area is cleared first, because a smaller amount would otherwise leave chips of
// the taller stack standing above it.
void PaiGowDrawing::DrawBetChips(double amount)
{
    Erase(L::kBetStackArea, L::kStackAreaW, L::kStackAreaH);
    Stack(amount, L::kBetJitterRow, L::kBetStack);
}

void PaiGowDrawing::ShowWin(double amount)
{
    Stack(amount, L::kWinJitterRow, L::kWinStack);
}

// Animated, a card takes kDealFrames calls as a sprite and one more that paints it into the
// background. With animations off, or switched off in mid-flight, the next call lands it. The
// counter frame is shared with Move, FlyStack, the strip slides and the collection, so one
// animation must finish and leave it at 0 before another starts.
bool PaiGowDrawing::Flight(Point to, bool faceUp, int32_t card)
{
    if (Animated() && frame < L::kDealFrames) {
        const int x = lumbra::Tween(L::kFlightStart.x, -0.9, to.x, -0.9, frame, L::kDealFrames);
        const int y = lumbra::Tween(L::kFlightStart.y, 0, to.y, 0.9, frame, L::kDealFrames);
        const auto f = lumbra::poker::DealFrame(frame, backDesign);
        if (buffer && sheet)
            buffer->DrawSprite(x, y, sheet, f.x, f.y, f.w, f.h, spriteKey | lumbra::kKeyFlag);
        ++frame;
        return false;
    }
    if (faceUp)
        PaintFace(card, to);
    else
        PaintBack(to);
    frame = 0;
    return true;
}

int PaiGowDrawing::DealStep(const Seven& cards, double bet)
{
    const bool animated = Animated();
    // True on one call per deal only: afterwards either frame or dealCard has moved on. The bet is
    // copied and rendered here, so the later calls use the amount the deal began with.
    if (dealPhase == kDealPlayer && dealCard == 0 && frame == 0) {
        Effect("../wav/csdeal.wav");
        dealBet = bet;
        lumbra::DrawChipStackInto(stackBuffer, sheet, kStacks, jitter[L::kBetJitterRow], dealBet, 1, 0,
                                  spriteKey);
    }
    switch (dealPhase) {
    case kDealPlayer:
        // The && keeps dealCard unchanged until Flight reports a landing. After the seventh card
        // it returns to 0 and the dealer's phase starts on the next call.
        if (Flight(L::kPlayerSlot[dealCard], true, cards[static_cast<std::size_t>(dealCard)]) &&
            ++dealCard == L::kHandCards) {
            dealCard = 0;
            dealPhase = kDealDealer;
        }
        break;
    case kDealDealer:
        // The last card is about to leave, so the deck picture goes before that flight's first
        // frame.
        if (dealCard == L::kHandCards - 1 && frame == 0) {
            const auto f = lumbra::poker::DealFrame(0, backDesign);
            Erase(L::kDeck, f.w, f.h);
        }
        if (Flight(L::kDealerSlot[dealCard], false, 0) && ++dealCard == L::kHandCards) {
            dealCard = 0;
            dealPhase = kSlidePair;
        }
        break;
    case kSlidePair: {
        const lumbra::Dib& pair = twos[Design(backDesign)];
        if (frame == 0) {
            Effect("../wav/cardmove.wav");
            // The seven backs go; the five stay as they lie while the pair slides out.
            Erase(L::kDealerSlot[0], L::kDealerSlot[6].x + kW - L::kDealerSlot[0].x, kH);
            for (int i = 0; i < 5; ++i)
                PaintBack(L::kDealerSlot[i]);
        }
        // The sprite frames run while frame is below kSlideFrames. With animations off this is
        // skipped, so the clearing above and the final painting below happen in the same call.
        if (animated && frame < L::kSlideFrames) {
            Strip(pair, lumbra::Tween(L::kPairFromX, 0, L::kDealerLow[0].x, 0, frame, L::kSlideFrames),
                  L::kDealerLow[0].y, true);
            ++frame;
            break;
        }
        Strip(pair, L::kDealerLow[0].x, L::kDealerLow[0].y, false);
        frame = 0;
        dealPhase = kSlideFan;
        break;
    }
    default: {
        const lumbra::Dib& fan = fives[Design(backDesign)];
        if (frame == 0) {
            Effect("../wav/cardmove.wav");
            // The cleared band spans the five slots from the first card's left edge to the fifth
            // card's right edge. The pair is painted again right after it, so whatever part of it
            // the band covers comes back.
            Erase(L::kDealerSlot[0], L::kDealerSlot[4].x + kW - L::kDealerSlot[0].x, kH);
            Strip(twos[Design(backDesign)], L::kDealerLow[0].x, L::kDealerLow[0].y, false);
        }
        if (animated && frame < L::kSlideFrames) {
            Strip(fan, lumbra::Tween(L::kDealerSlot[0].x, 0, L::kDealerHigh[0].x, 0, frame, L::kSlideFrames),
                  L::kDealerHigh[0].y, true);
            ++frame;
            break;
        }
        Strip(fan, L::kDealerHigh[0].x, L::kDealerHigh[0].y, false);
        // Until now the bet was only a sprite renewed on each call. This last call returns before
        // BufferedStack, so the chips have to go into the background here or they would vanish.
        Stack(dealBet, L::kBetJitterRow, L::kBetStack);
        frame = 0;
        dealPhase = kDealPlayer;
        return 1;
    }
    }
    BufferedStack(L::kBetStackArea.x, L::kBetStackArea.y);
    return 0;
}

// On the first call the card leaves its place with a sound, then it is a sprite for frames calls,
// then a background picture at the target. With frames at 10 that is 11 calls; with animations off
// one call does it all.
bool PaiGowDrawing::Move(int32_t card, Point from, Point to, int frames)
{
    if (frame == 0) {
        Effect("../wav/csdeal.wav");
        Erase(from, kW, kH);
    }
    if (Animated() && frame < frames) {
        SpriteFace(card, lumbra::Tween(from.x, 0, to.x, 0, frame, frames),
                   lumbra::Tween(from.y, 0, to.y, 0, frame, frames));
        ++frame;
        return false;
    }
    PaintFace(card, to);
    frame = 0;
    return true;
}

// The slot counts from 0 and is clamped to the seven places, so an out-of-range value picks the
// first or last place and does not read outside the array.
int PaiGowDrawing::MoveToLowFirstStep(int32_t card, int slot, int frames)
{
    return Move(card, L::kPlayerSlot[std::clamp(slot, 0, 6)], L::kLowSpot[0], frames) ? 1 : 0;
}

int PaiGowDrawing::MoveToLowSecondStep(int32_t card, int slot, int frames)
{
    return Move(card, L::kPlayerSlot[std::clamp(slot, 0, 6)], L::kLowSpot[1], frames) ? 1 : 0;
}

int PaiGowDrawing::MoveBackFromFirstStep(int32_t card, int slot, int frames)
{
    return Move(card, L::kLowSpot[0], L::kPlayerSlot[std::clamp(slot, 0, 6)], frames) ? 1 : 0;
}

int PaiGowDrawing::MoveBackFromSecondStep(int32_t card, int slot, int frames)
{
    return Move(card, L::kLowSpot[1], L::kPlayerSlot[std::clamp(slot, 0, 6)], frames) ? 1 : 0;
}

int PaiGowDrawing::ShowPlayerHandsStep(const DisplayHand& player)
{
    // A value of -1 in shown means that no showing is under way. The first call clears the seven
    // slots; only the five high cards are painted by this method, not the two low ones.
    if (shown < 0) {
        for (const Point& slot : L::kPlayerSlot)
            Erase(slot, kW, kH);
        shown = 0;
        showTicks = 0;
    }
    // The short circuit leaves the tick count alone when animations are off, and then one card
    // appears per call, five calls in all. Animated, the first card waits kShowEvery ticks like
    // the others.
    if (Animated() && ++showTicks < L::kShowEvery)
        return 0;
    showTicks = 0;
    Effect("../wav/csturn.wav");
    PaintFace(player.high[static_cast<std::size_t>(shown)], L::kPlayerHigh[shown]);
    if (++shown < 5)
        return 0;
    shown = -1;
    return 1;
}

// Uses the same shown counter as the player's hand, so that one must have finished first. Nothing
// is erased because the faces go over the backs at the same places. Values 0 to 4 are the high
// cards and 5 and 6 the low ones: shown 6 paints low[1].
int PaiGowDrawing::ShowDealerHandsStep(const DisplayHand& dealer)
{
    if (shown < 0) {
        shown = 0;
        showTicks = 0;
    }
    if (Animated() && ++showTicks < L::kShowEvery)
        return 0;
    showTicks = 0;
    Effect("../wav/csturn.wav");
    if (shown < 5)
        PaintFace(dealer.high[static_cast<std::size_t>(shown)], L::kDealerHigh[shown]);
    else
        PaintFace(dealer.low[static_cast<std::size_t>(shown - 5)], L::kDealerLow[shown - 5]);
    if (++shown < 7)
        return 0;
    shown = -1;
    return 1;
}

// The final call draws nothing, so the stack is gone from the table after it. The caller must have
// cleared the resting stack and rendered it into the buffer at frame 0.
bool PaiGowDrawing::FlyStack(Point from, Point to, int frames)
{
    if (Animated() && frame < frames) {
        BufferedStack(lumbra::Tween(from.x, 0, to.x, 0, frame, frames),
                      lumbra::Tween(from.y, 0, to.y, 0, frame, frames));
        ++frame;
        return false;
    }
    frame = 0;
    return true;
}

// On a player's win the winnings fly first and the bet follows; on other results the bet alone
// flies, to the dealer if he won and else to the player.
int PaiGowDrawing::PayoutStep(int32_t result, double bet, double win)
{
    if (payoutPhase == 0) {
        if (result == kResultPlayer) {
            if (frame == 0) {
                Erase({L::kWinRestore.x, L::kWinRestore.y}, L::kWinRestore.w, L::kWinRestore.h);
                lumbra::DrawChipStackInto(stackBuffer, sheet, kStacks, jitter[L::kWinJitterRow], win, 1, 0,
                                          spriteKey);
            }
            if (!FlyStack(L::kWinFrom, L::kPlayerSide, L::kToPlayerFrames))
                return 0;
            // Ends this tick so that the bet's flight starts on the next one. With animations off
            // the code falls through, and both stacks are settled in a single call.
            if (Animated()) {
                payoutPhase = 1;
                return 0;
            }
        }
        payoutPhase = 1;
    }
    const bool toDealer = result == kResultDealer;
    if (frame == 0) {
        Erase({L::kBetRestore.x, L::kBetRestore.y}, L::kBetRestore.w, L::kBetRestore.h);
        lumbra::DrawChipStackInto(stackBuffer, sheet, kStacks, jitter[L::kBetJitterRow], bet, 1, 0,
                                  spriteKey);
    }
    if (!FlyStack(L::kBetFrom, toDealer ? L::kDealerSide : L::kPlayerSide,
                  toDealer ? L::kToDealerFrames : L::kToPlayerFrames))
        return 0;
    payoutPhase = 0;
    return 1;
}

int PaiGowDrawing::CollectCardsStep(const DisplayHand& player, const DisplayHand& dealer)
{
    const bool animated = Animated();
    // With animations off each move still takes one call, so the collection needs 4 + 1 + 5 + 1 =
    // 11 calls. The dealer's two phases have a frame count of their own.
    const int frames =
        animated ? (collectPhase < kCloseDealer ? L::kCollectFrames : L::kDealerCollectFrames) : 1;
    const auto tween = [&](Point from, Point to) {
        return Point{lumbra::Tween(from.x, kCollectBend1, to.x, kCollectBend2, frame, frames),
                     lumbra::Tween(from.y, kCollectBend1, to.y, kCollectBend2, frame, frames)};
    };
    switch (collectPhase) {
    case kClosePlayer: {
        // Card 4, 3, 2, 1 in turn slide onto card 0; what stays is repainted under it.
        const int card = 4 - collectCard;
        // For the first card moved, number 4, a five-card width is cleared and cards 0 to 3 are
        // repainted; for the last, number 1, a two-card width is cleared and only card 0 is
        // repainted.
        if (frame == 0) {
            Erase(L::kPlayerHigh[0], FanWidth(card + 1), kH);
            for (int i = 0; i < card; ++i)
                PaintFace(player.high[static_cast<std::size_t>(i)], L::kPlayerHigh[i]);
        }
        const Point at = tween(L::kPlayerHigh[card], L::kPlayerHigh[0]);
        SpriteFace(player.high[static_cast<std::size_t>(card)], at.x, at.y);
        if (++frame < frames)
            return 0;
        frame = 0;
        if (++collectCard == 4) {
            collectCard = 0;
            collectPhase = kPlayerLeaves;
        }
        return 0;
    }
    case kPlayerLeaves: {
        // The closed fan is represented by its first card, which travels to the discard place
        // together with the two low cards as three sprites.
        if (frame == 0) {
            Erase(L::kPlayerHigh[0], kW, kH);
            Erase(L::kLowSpot[0], L::kLowSpot[1].x + kW - L::kLowSpot[0].x, kH);
        }
        const Point pile = tween(L::kPlayerHigh[0], L::kDiscard);
        SpriteFace(player.high[0], pile.x, pile.y);
        for (std::size_t i = 0; i < 2; ++i) {
            const Point low = tween(L::kLowSpot[i], L::kDiscard);
            SpriteFace(player.low[i], low.x, low.y);
        }
        if (++frame < frames)
            return 0;
        frame = 0;
        collectPhase = kCloseDealer;
        return 0;
    }
    case kCloseDealer: {
        // The high fan's cards 4 to 1, then the low pair's second card.
        const bool pair = collectCard == 4;
        const int card = pair ? 1 : 4 - collectCard;
        // Turns 0 to 3 move high cards 4 to 1 onto high card 0, and turn 4 moves the second low
        // card onto the first. Both cases share the code below, which differs only in places and
        // faces.
        const L::Point* places = pair ? L::kDealerLow : L::kDealerHigh;
        const int32_t face = pair ? dealer.low[1] : dealer.high[static_cast<std::size_t>(card)];
        if (frame == 0) {
            Erase(places[0], FanWidth(card + 1), kH);
            for (int i = 0; i < card; ++i)
                PaintFace(pair ? dealer.low[0] : dealer.high[static_cast<std::size_t>(i)], places[i]);
        }
        const Point at = tween(places[card], places[0]);
        SpriteFace(face, at.x, at.y);
        if (++frame < frames)
            return 0;
        frame = 0;
        if (++collectCard == 5) {
            collectCard = 0;
            collectPhase = kDealerLeaves;
        }
        return 0;
    }
    default: {
        if (frame == 0) {
            Erase(L::kDealerHigh[0], kW, kH);
            Erase(L::kDealerLow[0], kW, kH);
        }
        const Point high = tween(L::kDealerHigh[0], L::kDiscard);
        const Point low = tween(L::kDealerLow[0], L::kDiscard);
        SpriteFace(dealer.high[0], high.x, high.y);
        SpriteFace(dealer.low[0], low.x, low.y);
        if (++frame < frames)
            return 0;
        frame = 0;
        // Back to the first phase, so the next round's collection starts afresh; collectCard and
        // frame are already 0.
        collectPhase = kClosePlayer;
        return 1;
    }
    }
}

} // namespace pg
