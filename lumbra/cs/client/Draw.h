// The Caribbean Poker table's drawing and animation into the back buffer: the deck, the
// cards dealt, turned, regrouped and collected, the chip stacks of the ante, the bet and
// the winnings, the win panel, and the stacks paid to the player or taken by the dealer.
// Each step is called once per 20 ms tick by the client until it reports 1; with
// animations off the flights end on their first call and the turning keeps its pace.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "lumbra/cs/client/CaribbeanClient.h"
#include "lumbra/cs/layout.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/CardBlit.h"
#include "lumbra/framework/ChipStack.h"
#include "lumbra/framework/Dib.h"

namespace lumbra {
class BackBuffer;
}

namespace cs {

namespace layout = lumbra::cs::layout;

// Greedy from $500, a chip while the rest is at least its value less a hair, half chips
// for the rest; a stack shows at most 16 chips.
inline constexpr lumbra::ChipFace kChipFaces[5] = {
    {500, 499.9999, layout::kChipSource[4].x, layout::kChipSource[4].y},
    {100, 99.9999, layout::kChipSource[3].x, layout::kChipSource[3].y},
    {25, 24.9999, layout::kChipSource[2].x, layout::kChipSource[2].y},
    {5, 4.9999, layout::kChipSource[1].x, layout::kChipSource[1].y},
    {1, 0.99999, layout::kChipSource[0].x, layout::kChipSource[0].y},
};
inline constexpr lumbra::ChipStackStyle kStacks{
    kChipFaces,
    {0.5, 0.49999, layout::kHalfChipSource.x, layout::kHalfChipSource.y},
    lumbra::FractionChip::Repeat,
    layout::kChipW,
    layout::kChipH,
    layout::kChipStackStep,
    layout::kMaxStackChips,
    layout::kStackAreaH,
    layout::kStackBufferBase};

// The number of chips of an amount's stack (0 below 0.0001).
int CountChips(double amount);

struct DrawingOutside {
    std::function<void(const char* file, int wait, int kind)> playWave;
    // Rududa.cfg's animation switch.
    std::function<bool()> animations;
    std::function<int()> random;
};

class CaribbeanDrawing : public TableAnimation {
public:
    explicit CaribbeanDrawing(DrawingOutside outside);

    // The buffer, the sheet, the font and the sprite key (a palette index). Tests may leave
    // the buffer null: nothing is drawn, every step still runs.
    void Attach(lumbra::BackBuffer* buffer, const lumbra::Dib* sheet, const lumbra::BitmapFont* font,
                int spriteKey);
    // The 34 x 88 buffer a moving stack is drawn into (mapped with the sheet).
    lumbra::Dib& StackBuffer() { return stackBuffer; }
    int BackVariant() const { return backVariant; }
    const std::array<int8_t, layout::kJitterSize>& Jitter() const { return jitter; }

    // TableAnimation
    void RandomizeChipJitter() override;
    void DrawDeck() override;
    void DrawAnteChips(double ante) override;
    void DrawBetChips(double ante) override;
    void ShowWin(double netWin, double ante) override;
    int DealStep(const std::array<int32_t, 10>& cards) override;
    int TurnDealerCardsStep(const std::array<int32_t, 10>& cards) override;
    int ShowSortedHandsStep(const Five& player, const Five& dealer) override;
    int CollectCardsStep(const Five& five, int32_t sixth) override;
    int PayoutStep(double anteWin, double ante, double betWin, double bet, int payoutFlag) override;

private:
    bool Animated() const { return !outside.animations || outside.animations(); }
    void Voice(const char* file);
    void Effect(const char* file);
    void PaintFace(int card, int slot);
    void PaintBack(int slot);
    void SpriteCard(int card, int x, int y);
    void EraseSlot(int slot);
    void Stack(double amount, layout::Point at);
    void EraseStack(layout::Point from);
    // One step of a stack's flight; true when the phase is over.
    bool FlyStack(double amount, layout::Point from, layout::Point to, double bend);

    DrawingOutside outside;
    lumbra::BackBuffer* buffer = nullptr;
    const lumbra::Dib* sheet = nullptr;
    const lumbra::BitmapFont* font = nullptr;
    lumbra::CardPictures faces;
    int spriteKey = 0;
    lumbra::Dib stackBuffer;
    std::array<int8_t, layout::kJitterSize> jitter{};
    int backVariant = 0;
    bool firstGame = true;
    int dealPhase = 0, dealStep = 0;
    int turnCalls = 0, turned = 0;
    int sortCalls = 0, sorted = 0;
    int collectPhase = 4, collectStep = 0;
    int payoutPhase = 0, payoutStep = 0;
};

} // namespace cs
