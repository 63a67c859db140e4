// The Pai Gow table's drawing and animation into the back buffer: the deck, the seven
// cards a side dealt and slid into the dealer's fan and pair, the player's cards moved to
// and from the 2nd hand, both players' hands shown, the bet and win stacks paid out and
// the cards collected. Each step is called once per 20 ms tick by the client until it
// reports 1; with animations off every move ends on its first call and the shown cards
// keep no pace.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "lumbra/framework/CardBlit.h"
#include "lumbra/framework/ChipStack.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/pg/client/PaiGowClient.h"
#include "lumbra/pg/layout.h"

namespace lumbra {
class BackBuffer;
}

namespace pg {

namespace layout = lumbra::pg::layout;

// Greedy from $500, a chip while the rest is at least its value; one fraction chip for
// any rest above 0; a stack shows at most 16 chips.
inline constexpr lumbra::ChipFace kChipFaces[5] = {
    {500, 500, layout::kChipSource[4].x, layout::kChipSource[4].y},
    {100, 100, layout::kChipSource[3].x, layout::kChipSource[3].y},
    {25, 25, layout::kChipSource[2].x, layout::kChipSource[2].y},
    {5, 5, layout::kChipSource[1].x, layout::kChipSource[1].y},
    {1, 1, layout::kChipSource[0].x, layout::kChipSource[0].y},
};
inline constexpr lumbra::ChipStackStyle kStacks{
    kChipFaces,
    {0, 0, layout::kFractionChipSource.x, layout::kFractionChipSource.y},
    lumbra::FractionChip::OnceAboveZero,
    layout::kChipW,
    layout::kChipH,
    layout::kChipStackStep,
    layout::kMaxStackChips,
    layout::kStackAreaH,
    layout::kStackAreaAbove};

struct DrawingOutside {
    std::function<void(const char* file, int wait, int kind)> playWave;
    // Rududa.cfg's animation switch.
    std::function<bool()> animations;
    std::function<int()> random;
};

using JitterTable = std::array<std::array<int8_t, layout::kJitterSize>, layout::kJitterRows>;

class PaiGowDrawing : public TableAnimation {
public:
    explicit PaiGowDrawing(DrawingOutside outside);

    // The buffer, the sheet and the sprite key (a palette index). Tests may leave the
    // buffer null: nothing is drawn, every step still runs.
    void Attach(lumbra::BackBuffer* buffer, const lumbra::Dib* sheet, int spriteKey);
    // The extra buffers (SetupGameBuffers): the 408 x 88 stack buffer and per back design
    // the five- and two-card strips; mapped with the sheet.
    lumbra::Dib& StackBuffer() { return stackBuffer; }
    lumbra::Dib& FiveStrip(int design) { return fives[Design(design)]; }
    lumbra::Dib& TwoStrip(int design) { return twos[Design(design)]; }
    // At the remap: the stack buffer cleared to the key, the strips built from the backs.
    void BuildStrips();
    int BackDesign() const { return backDesign; }
    const JitterTable& Jitter() const { return jitter; }

    // TableAnimation
    void RandomizeChipJitter() override;
    void DrawDeck() override;
    void DrawBetChips(double amount) override;
    void ShowWin(double amount) override;
    int DealStep(const Seven& cards, double bet) override;
    int MoveToLowFirstStep(int32_t card, int slot, int frames) override;
    int MoveToLowSecondStep(int32_t card, int slot, int frames) override;
    int MoveBackFromFirstStep(int32_t card, int slot, int frames) override;
    int MoveBackFromSecondStep(int32_t card, int slot, int frames) override;
    int ShowPlayerHandsStep(const DisplayHand& player) override;
    int ShowDealerHandsStep(const DisplayHand& dealer) override;
    int PayoutStep(int32_t result, double bet, double win) override;
    int CollectCardsStep(const DisplayHand& player, const DisplayHand& dealer) override;

private:
    static std::size_t Design(int d) { return d == 1 ? 1 : 0; }
    bool Animated() const { return !outside.animations || outside.animations(); }
    void Effect(const char* file);
    void PaintFace(int32_t card, layout::Point at);
    void PaintBack(layout::Point at);
    void SpriteFace(int32_t card, int x, int y);
    void Erase(layout::Point at, int w, int h);
    void Stack(double amount, int row, layout::Point base);
    // The stack held in the buffer, as this frame's sprite with its area's corner at (x, y).
    void BufferedStack(int x, int y);
    // One frame of a card flying from the deck; true once it has landed.
    bool Flight(layout::Point to, bool faceUp, int32_t card);
    // One frame of a face moved in a straight line; true once it stands at `to`.
    bool Move(int32_t card, layout::Point from, layout::Point to, int frames);
    // One frame of the buffered stack's flight; true once it has left.
    bool FlyStack(layout::Point from, layout::Point to, int frames);
    void Strip(const lumbra::Dib& strip, int x, int y, bool sprite);

    DrawingOutside outside;
    lumbra::BackBuffer* buffer = nullptr;
    const lumbra::Dib* sheet = nullptr;
    lumbra::CardPictures faces;
    int spriteKey = 0;
    lumbra::Dib stackBuffer;
    std::array<lumbra::Dib, 2> fives, twos;
    JitterTable jitter{};
    // DrawDeck switches it before the first round's deal.
    int backDesign = 1;
    double dealBet = 0;
    int dealPhase = 0, dealCard = 0, frame = 0;
    int shown = -1, showTicks = 0;
    int payoutPhase = 0;
    int collectPhase = 0, collectCard = 0;
};

} // namespace pg
