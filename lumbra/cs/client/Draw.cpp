// Cards, chips, the win panel and their animations on the Caribbean Poker table.
#include "lumbra/cs/client/Draw.h"

#include <algorithm>
#include <cstdio>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/Tween.h"

namespace cs {

namespace {

namespace L = lumbra::cs::layout;
using L::Point;

// The code paints cards and chip stacks into the back buffer and moves each animation on by one
// step per call. Every animation keeps its phase and step counters in the object, returns 0 while
// it runs, and resets them on the call that returns 1, ready for the next hand. A caller must
// therefore repeat a step with the same arguments until it reports 1. Attach supplies the surfaces
// and the sprite key that the painting helpers share. The card back changes only once a hand has
// been collected.
constexpr int kW = L::kCardW, kH = L::kCardH;

// Turns the framework's source point into a win::POINT, the form in which CardPictures takes its
// face lookup.
win::POINT FacePoint(int card)
{
    const auto p = lumbra::poker::FaceSource(card);
    return {p.x, p.y};
}

} // namespace

// Counts with the same kStacks style that Stack draws with, so the choice between chips and the
// win panel matches the picture.
int CountChips(double amount)
{
    return lumbra::CountChips(kStacks, amount);
}

// The stack buffer exists from construction on, because the screen is given a pointer to it before
// Attach is first called.
CaribbeanDrawing::CaribbeanDrawing(DrawingOutside o) : outside(std::move(o))
{
    stackBuffer.Create(L::kStackBufferW, L::kStackBufferH);
}

// Runs again at each remap of the screen, when the key's palette index may differ. The stack
// buffer is refilled with the new key so its empty parts stay transparent, and spriteKey has to be
// set before that fill.
void CaribbeanDrawing::Attach(lumbra::BackBuffer* b, const lumbra::Dib* s, const lumbra::BitmapFont* f,
                              int key)
{
    buffer = b;
    sheet = s;
    font = f;
    faces = {s, kW, kH, lumbra::kOpaque, FacePoint};
    spriteKey = key;
    stackBuffer.Fill(0, 0, L::kStackBufferW, L::kStackBufferH, spriteKey);
}

void CaribbeanDrawing::Voice(const char* file)
{
    if (outside.playWave)
        outside.playWave(file, 0, lumbra::kWaveVoice);
}

void CaribbeanDrawing::Effect(const char* file)
{
    if (outside.playWave)
        outside.playWave(file, 0, lumbra::kWaveEffect);
}

void CaribbeanDrawing::RandomizeChipJitter()
{
    // A non-negative draw gives -1, 0 or 1: for 5, 5 % 3 is 2, less 1 is 1. The values are kept,
    // so a stack redrawn during the hand keeps its shape.
    for (auto& j : jitter)
        j = static_cast<int8_t>((outside.random ? outside.random() : lumbra::Random()) % 3 - 1);
}

// Slots 0 to 4 are the player's row and 5 to 9 the dealer's, with the dealer's up card in slot 9.
void CaribbeanDrawing::PaintFace(int card, int slot)
{
    lumbra::PaintCard(buffer, faces, card, L::kSlot[slot].x, L::kSlot[slot].y);
}

void CaribbeanDrawing::PaintBack(int slot)
{
    if (buffer && sheet)
        buffer->DrawBackground(L::kSlot[slot].x, L::kSlot[slot].y, sheet, lumbra::poker::kBack[backVariant].x,
                               lumbra::poker::kBack[backVariant].y, kW, kH, lumbra::kOpaque);
}

void CaribbeanDrawing::SpriteCard(int card, int x, int y)
{
    // The key is set on a copy, so faces itself stays opaque for the cards PaintFace lays down.
    lumbra::CardPictures keyed = faces;
    keyed.key = spriteKey | lumbra::kKeyFlag;
    lumbra::SpriteCard(buffer, keyed, card, x, y);
}

void CaribbeanDrawing::EraseSlot(int slot)
{
    if (buffer)
        buffer->EraseRect(L::kSlot[slot].x, L::kSlot[slot].y, kW, kH);
}

void CaribbeanDrawing::Stack(double amount, Point at)
{
    lumbra::DrawChipStack(buffer, sheet, kStacks, jitter, amount, at.x, at.y, spriteKey | lumbra::kKeyFlag);
}

// Takes the top left corner of the stack area, not the anchor point that Stack takes; callers must
// convert between the two.
void CaribbeanDrawing::EraseStack(Point from)
{
    if (buffer)
        buffer->EraseRect(from.x, from.y, L::kStackAreaW, L::kStackAreaH);
}

void CaribbeanDrawing::DrawDeck()
{
    const auto f = lumbra::poker::DealFrame(0, backVariant);
    if (buffer && sheet)
        buffer->DrawBackground(L::kDeck.x, L::kDeck.y, sheet, f.x, f.y, f.w, f.h,
                               spriteKey | lumbra::kKeyFlag);
}

void CaribbeanDrawing::DrawAnteChips(double ante)
{
    // The old stack goes first, since a smaller ante would otherwise leave the chips above it
    // standing.
    EraseStack({L::kAnteStack.x - 1, L::kAnteStack.y - L::kStackAreaAbove});
    Stack(ante, L::kAnteStack);
}

// The bet is always twice the ante: an ante of 25 draws a stack of 50.
void CaribbeanDrawing::DrawBetChips(double ante)
{
    Stack(2 * ante, L::kBetStack);
}

// netWin covers both wins, so the ante's part is split off. With an ante of 10 and a net win of
// 30, 10 goes on the ante's stack and the other 20 is four $5 chips. A rest of too many chips is
// written on the panel instead.
void CaribbeanDrawing::ShowWin(double netWin, double ante)
{
    Stack(static_cast<float>(ante), L::kAnteWinStack);
    const double rest = static_cast<float>(netWin) - static_cast<float>(ante);
    if (CountChips(rest) <= L::kPanelAboveChips) {
        Stack(rest, L::kBetWinStack);
        return;
    }
    if (!buffer || !sheet)
        return;
    buffer->DrawBackground(L::kWinPanelAt.x, L::kWinPanelAt.y, sheet, L::kWinPanelSource.x,
                           L::kWinPanelSource.y, L::kWinPanelSource.w, L::kWinPanelSource.h, lumbra::kOpaque);
    // Without a font the panel stays up with no text.
    if (!font)
        return;
    char text[48];
    std::snprintf(text, sizeof text, "You win $%.0f",
                  std::clamp(rest, -lumbra::kMaxAmount, lumbra::kMaxAmount));
    // The strip comes from the sheet: never wider than what lies right of its point.
    const int w =
        std::min(lumbra::BackBuffer::TextWidth(*font, text) + 7, sheet->Width() - L::kWinStripSource.x);
    buffer->DrawBackground(L::kWinStripAt.x, L::kWinStripAt.y, sheet, L::kWinStripSource.x,
                           L::kWinStripSource.y, w, font->lineHeight + 2, lumbra::kOpaque);
    buffer->DrawText(sheet, *font, text, L::kWinTextAt.x, L::kWinTextAt.y, font->key | lumbra::kKeyFlag);
}

// Deals the player's five, four backs, then the up card, one phase each. Animated, a card takes
// kDealSteps flying calls and one more that lays it down; otherwise each call lays down one card
// and the deal takes ten.
int CaribbeanDrawing::DealStep(const std::array<int32_t, 10>& cards)
{
    const bool animated = Animated();
    const int slot = dealPhase;
    if (dealStep == 0) {
        // Animated, the sound plays as each card leaves; without animation just once, as the cards
        // follow each other on successive calls.
        if (dealPhase == 0 || animated)
            Voice("../wav/csdeal.wav");
        // The tenth card is the last to leave, so the deck disappears as its flight starts.
        if (dealPhase == 9 && animated && buffer) {
            const auto f = lumbra::poker::DealFrame(0, backVariant);
            buffer->EraseRect(L::kDeck.x, L::kDeck.y, f.w, f.h);
        }
    }
    if (animated && dealStep < L::kDealSteps) {
        const int x = lumbra::Tween(L::kDeck.x, -0.9, L::kSlot[slot].x, -0.9, dealStep, L::kDealSteps);
        const int y = lumbra::Tween(L::kDeck.y, 0, L::kSlot[slot].y, 0.9, dealStep, L::kDealSteps);
        const auto f = lumbra::poker::DealFrame(dealStep, backVariant);
        if (buffer && sheet)
            buffer->DrawSprite(x, y, sheet, f.x, f.y, f.w, f.h, spriteKey | lumbra::kKeyFlag);
        ++dealStep;
        return 0;
    }
    // The backs cover slots 5 to 8 because cards 6 to 9 of the array arrive only with SECONDCARDS.
    // The up card is cards[5] but lies in slot 9.
    if (dealPhase >= 5 && dealPhase <= 8)
        PaintBack(slot);
    else
        PaintFace(dealPhase == 9 ? cards[5] : cards[static_cast<std::size_t>(dealPhase)], slot);
    dealStep = 0;
    if (++dealPhase < 10)
        return 0;
    dealPhase = 0;
    return 1;
}

int CaribbeanDrawing::TurnDealerCardsStep(const std::array<int32_t, 10>& cards)
{
    ++turnCalls;
    // Only the first card of the first hand turns without a wait; the others wait until kTurnWait
    // calls have passed.
    const bool atOnce = turned == 0 && firstGame;
    if (!atOnce && turnCalls < L::kTurnWait)
        return 0;
    turnCalls = 0;
    Effect("../wav/csturn.wav");
    // Card 6 goes to slot 5 and so on up to card 9 in slot 8; slot 9 is already face up.
    PaintFace(cards[static_cast<std::size_t>(6 + turned)], 5 + turned);
    if (++turned < 4)
        return 0;
    turned = 0;
    firstGame = false;
    return 1;
}

int CaribbeanDrawing::ShowSortedHandsStep(const Five& player, const Five& dealer)
{
    // Only even calls paint, so ten cards take twenty calls. With sorted at 7, dealer[2] goes to
    // slot 7.
    if (++sortCalls % 2 != 0)
        return 0;
    PaintFace(sorted < 5 ? player[static_cast<std::size_t>(sorted)]
                         : dealer[static_cast<std::size_t>(sorted - 5)],
              sorted);
    if (++sorted < 10)
        return 0;
    sorted = sortCalls = 0;
    return 1;
}

// Phases run 4 to 1, then 0, then 9 to 6, then 5: each row is swept from its last slot to its
// first, and from there one card flies to the discard. five[4] must be the card lying in slot 4
// and sixth the one in slot 9, or the picture would change as the sweep starts.
int CaribbeanDrawing::CollectCardsStep(const Five& five, int32_t sixth)
{
    const int32_t p = five[4];
    const bool animated = Animated();
    auto fly = [&](int32_t card, int slot, double bendY, double bendX, int steps) {
        if (collectStep == 0)
            EraseSlot(slot);
        const int x = lumbra::Tween(L::kSlot[slot].x, 0, L::kDiscard.x, bendX, collectStep, steps);
        const int y = lumbra::Tween(L::kSlot[slot].y, 0, L::kDiscard.y, bendY, collectStep, steps);
        SpriteCard(card, x, y);
        // The increment comes before the animation test, so steps 0 to 7 of a seven-step flight
        // are drawn in eight calls, or one call without animation. The caller resets collectStep.
        return ++collectStep > steps || !animated;
    };
    switch (collectPhase) {
    case 4:
    case 3:
    case 2:
    case 1:
    case 9:
    case 8:
    case 7:
    case 6: {
        const int32_t card = collectPhase <= 4 ? p : sixth;
        EraseSlot(collectPhase);
        SpriteCard(card, L::kSlot[collectPhase].x, L::kSlot[collectPhase].y);
        --collectPhase;
        return 0;
    }
    case 0:
        if (fly(p, 0, 1.9, -1.5, 7)) {
            collectPhase = 9;
            collectStep = 0;
        }
        return 0;
    // This is phase 5, the dealer's first slot and the end of the collection.
    default:
        if (!fly(sixth, 5, 0.9, 0, 4))
            return 0;
        collectPhase = 4;
        collectStep = 0;
        // Flips between 0 and 1 once the table is empty, so a single hand never mixes two backs.
        backVariant = 1 - backVariant;
        return 1;
    }
}

bool CaribbeanDrawing::FlyStack(double amount, Point from, Point to, double bend)
{
    // The standing stack is erased and drawn into the stack buffer once; later steps only move
    // that picture.
    if (payoutStep == 0) {
        EraseStack(from);
        lumbra::DrawChipStackInto(stackBuffer, sheet, kStacks, jitter, amount, 1, 0, spriteKey);
    }
    const int x = lumbra::Tween(from.x, 0, to.x, bend, payoutStep, 7);
    const int y = lumbra::Tween(from.y, 0, to.y, bend, payoutStep, 7);
    if (buffer)
        buffer->DrawSprite(x, y, &stackBuffer, 0, 0, L::kStackBufferW, L::kStackBufferH,
                           spriteKey | lumbra::kKeyFlag);
    return ++payoutStep >= 7 || !Animated();
}

// The order is ante win, ante, bet win, bet. payoutFlag sends the stakes to the player or the
// dealer, and when it is 0 both wins are skipped. After a surrender the bet is 0, so only the ante
// moves.
int CaribbeanDrawing::PayoutStep(double anteWin, double ante, double betWin, double bet, int payoutFlag)
{
    const Point to = payoutFlag ? L::kPlayerSide : L::kDealerSide;
    const double bend = payoutFlag ? 0.9 : 0;
    // Phases with nothing to move are passed in the same call.
    for (;;) {
        bool done = true;
        switch (payoutPhase) {
        case 0:
            if (!payoutFlag || anteWin == 0)
                break;
            done = FlyStack(anteWin, L::kAnteWinFrom, L::kPlayerSide, 0.9);
            break;
        case 1:
            if (ante == 0)
                break;
            done = FlyStack(ante, L::kAnteFrom, to, bend);
            break;
        case 2:
            if (!payoutFlag || betWin == 0)
                break;
            // Winnings shown on the panel have no stack to fly: erasing the panel takes one call,
            // then the bet follows.
            if (CountChips(betWin) > L::kPanelAboveChips) {
                if (buffer)
                    buffer->EraseRect(L::kWinPanelErase.x, L::kWinPanelErase.y, L::kWinPanelErase.w,
                                      L::kWinPanelErase.h);
                ++payoutPhase;
                payoutStep = 0;
                return 0;
            }
            done = FlyStack(betWin, L::kBetWinFrom, L::kPlayerSide, 0.9);
            break;
        default:
            if (bet != 0 && !FlyStack(bet, L::kBetFrom, to, bend))
                return 0;
            payoutPhase = payoutStep = 0;
            return 1;
        }
        // A nonzero step means FlyStack ran in this call. It must be read before the reset: a
        // finished flight ends the call, while an empty phase falls through to the next one.
        const bool moved = payoutStep != 0;
        if (!done)
            return 0;
        ++payoutPhase;
        payoutStep = 0;
        if (moved)
            return 0;
    }
}

} // namespace cs
