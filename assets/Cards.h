// The one card-face renderer: ranks, suits, pips, simple court figures and a back, at any
// card size. Rank 1 is the ace, 11 to 13 jack, queen, king; suits 0 clubs, 1 diamonds,
// 2 hearts, 3 spades.
#pragma once

#include <string>

#include "assets/Canvas.h"
#include "assets/Image.h"
#include "assets/Palette.h"

namespace assets {

enum class Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

struct CardStyle {
    Rgb paper{250, 248, 240};
    Rgb red{200, 16, 32};
    Rgb black{20, 20, 28};
    Rgb edge{90, 90, 90};
    Rgb back{150, 20, 30};
    Rgb backPattern{230, 200, 120};
    // Colour outside the rounded corners (the sheet's background or key colour).
    Rgb outside{0, 128, 0};
};

Image RenderCardFace(int width, int height, int rank, Suit suit, const CardStyle& style = {});
Image RenderCardBack(int width, int height, const CardStyle& style = {});
// A joker (Pai Gow's 53rd card).
Image RenderJoker(int width, int height, const CardStyle& style = {});

// A card table's palette begun: its sprite and font keys, black, white, and the paper, red
// and black of the cards (CardStyle's).
PaletteBuilder CardTablePalette(const std::string& program, Rgb spriteKey, Rgb fontKey);

// A suit symbol of height `size` centred on (cx, cy), optionally upside down.
void DrawSuit(Canvas& c, Suit suit, double cx, double cy, double size, Rgb colour, bool flipped = false);

// How a program lays its 52 faces out in a sheet.
enum class CardOrder {
    AceToKingPerRow, // row = suit (clubs, diamonds, hearts, spades), column A, 2 .. K
    TwoToAceBySuit,  // card n = suit * 13 + (rank 2 .. A)
};

struct CardId {
    int rank;
    Suit suit;
};

// Card `index` (0..51) of an order.
CardId CardAt(CardOrder order, int index);
// Index of a card in an order: the inverse of CardAt.
int IndexOf(CardOrder order, CardId card);

} // namespace assets
