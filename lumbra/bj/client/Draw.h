// The Black Jack table's drawing and animation into the back buffer: cards flying from
// the shoe, the total labels, chip stacks and their moves, the split, the collection at
// the end of a hand, the markers, and the voice that reads the totals. Each animation is
// stepped once per 20 ms tick by the client; with animations off every flight takes one
// frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/layout.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/CardBlit.h"
#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/ChipStack.h"
#include "lumbra/framework/Dib.h"

namespace lumbra {
class BackBuffer;
}

namespace bj {

namespace layout = lumbra::bj::layout;

// Positions in fixed point with 21 fraction bits.
inline constexpr int kFixedShift = 21;

// The table's chip stacks: greedy from $500, a chip while the rest is at least its value,
// half chips while at least 0.5 remains; 60 chips on the table, 16 in a chip-buffer slot.
inline constexpr lumbra::ChipFace kChipFaces[5] = {
    {500, 500, layout::kChipSource[4].x, layout::kChipSource[4].y},
    {100, 100, layout::kChipSource[3].x, layout::kChipSource[3].y},
    {25, 25, layout::kChipSource[2].x, layout::kChipSource[2].y},
    {5, 5, layout::kChipSource[1].x, layout::kChipSource[1].y},
    {1, 1, layout::kChipSource[0].x, layout::kChipSource[0].y},
};
inline constexpr lumbra::ChipStackStyle kTableStacks{
    kChipFaces,
    {0.5, 0.5, layout::kHalfChipSource.x, layout::kHalfChipSource.y},
    lumbra::FractionChip::Repeat,
    layout::kChipW,
    layout::kChipH,
    layout::kChipStackStep,
    60,
    layout::kChipSlotH,
    layout::kChipSlotBase};
inline constexpr lumbra::ChipStackStyle kSlotStacks = [] {
    lumbra::ChipStackStyle s = kTableStacks;
    s.maxChips = 16;
    return s;
}();

struct DrawingOutside {
    // A sound: kind lumbra::kWaveVoice or kWaveEffect, wait 1 to wait for its end.
    std::function<void(const char* file, int wait, int kind)> playWave;
    // The short silence between the two totals of a soft hand.
    std::function<void(int ms)> pause;
    // The frame presented at once (the result markers).
    std::function<void()> present;
    std::function<int()> random;
    // Rududa.cfg's animation switch.
    std::function<bool()> animations;
};

class BlackJackDrawing : public TableAnimation {
public:
    explicit BlackJackDrawing(DrawingOutside outside);

    // The buffer, the sheet, the font and the sprite key (a palette index); the chip
    // buffer is made here. Tests may leave the buffer null: nothing is drawn, every step
    // still runs.
    void Attach(lumbra::BackBuffer* buffer, const lumbra::Dib* sheet, const lumbra::BitmapFont* font,
                int spriteKey);

    // The hand marker over the split hand in play, drawn on this frame only.
    void DrawHandMarker(int handMarker);
    // 0 over the first hand, 1 over the second, -1 none; presented at once.
    void ShowResultMarker(int hand);
    void PlayResultSound(int code);
    void PlayInsuranceWin(int insuranceResult);

    // Moves: 0 when all entries are in use.
    int AddMove(const lumbra::Dib* picture, int sx, int sy, int w, int h, int x0, int y0, int x1, int y1,
                int frames, int mode);
    void ClearMoves();
    int ActiveMoves() const;
    // The chip stack of `amount` painted into the table with its lowest chip at (x, y);
    // the number of chips.
    int DrawChipStack(int stack, double amount, int x, int y);

    const lumbra::CardDeck& DisplayHand(int position) const { return display[position - 1]; }
    const std::string& Label(int position) const { return labels[position - 1].text; }

    // TableAnimation
    void FillChipJitter() override;
    void ClearDisplayHands() override;
    void DrawChipStacks(const ChipSpots& spots) override;
    void EraseChipStacks(const ChipSpots& spots) override;
    void ResetDealAnimation() override { flight.active = false; }
    int DealNextCard(const lumbra::CardDeck& dealer, const lumbra::CardDeck& hand, int position) override;
    void StartFaceDown() override;
    int FaceDownStep(const lumbra::CardDeck& dealer) override;
    void ResetSplitAnimation(const BlackJackClientRecord& r) override;
    int SplitCardsStep() override;
    int StepMoves() override;
    void StartSplitChips(const BlackJackClientRecord& r) override;
    void StartBustChips(const BlackJackClientRecord& r) override;
    void StartSettlementChips(const BlackJackClientRecord& r) override;
    void StartReturnChips(const BlackJackClientRecord& r) override;
    void EraseTotalLabels() override;
    void BeginCollect(int position) override;
    int CollectStep(int position) override;
    void StartFaceDownCollect() override;
    int FaceDownCollectStep() override;
    void SpeakTotal(const lumbra::CardDeck& hand, int wait, int split, int dealer) override;
    void AnnounceSplitResults(int code1, int code2) override;

private:
    struct Flight {
        bool active = false;
        int card = 0; // picture index, 0 the back
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int frames = 1, counter = 0;
        bool curved = false;
        double by0 = 1.8; // the y bend at the start
        int position = 0; // the display position it lands on, 0 none
        int64_t fx = 0, fy = 0, dx = 0, dy = 0;
    };
    struct Move {
        const lumbra::Dib* picture = nullptr;
        int sx = 0, sy = 0, w = 0, h = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int64_t fx = 0, fy = 0, dx = 0, dy = 0;
        int frames = 1, counter = 0, mode = 0;
    };
    struct LabelShown {
        int x = 0, y = 0;
        std::string text;
    };

    int Frames(int animated) const;
    void Restore(int x, int y, int w, int h);
    void DrawTotalLabel(int position, int x, int y, const std::string& text);
    void EraseTotalLabel(int position);
    std::string LabelText(const lumbra::CardDeck& hand, int position) const;
    void StartFlight(Flight& f, int card, int x0, int y0, int x1, int y1, int frames);
    // One tick of a straight or curved flight: 1 once it has landed.
    int StepFlight(Flight& f);
    void Effect(const char* file);
    void Voice(const char* file, int wait);
    void RenderChipStack(int slot, double amount);
    void MoveSlot(int slot, double amount, int x0, int y0, int x1, int y1, int mode);
    const lumbra::Dib* ChipPicture(int chip) const;

    DrawingOutside outside;
    lumbra::BackBuffer* buffer = nullptr;
    const lumbra::Dib* sheet = nullptr;
    lumbra::CardPictures cards;
    const lumbra::BitmapFont* font = nullptr;
    int spriteKey = 0;
    lumbra::Dib chipBuffer;
    std::array<lumbra::CardDeck, 4> display{};
    std::array<LabelShown, 4> labels{};
    std::array<std::array<int8_t, layout::kJitterPerStack>, layout::kJitterStacks> jitter{};
    std::array<Move, layout::kMaxMoves> moves{};
    ChipSpots drawnSpots;
    Flight flight;
    Flight split1, split2;
    int collectPosition = -1;
    int markerTicks = 0;
};

} // namespace bj
