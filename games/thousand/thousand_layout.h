// Every position the Thousand table uses, once: shared by the rules, the window and the
// asset recipe. DrawPicture positions and Box rectangles are client pixels; Area
// (cursor areas) and the card and digit positions are window pixels (client + 2).
#pragma once

#include <array>

namespace thousand::layout {

struct Pos {
    int x, y;
};
// A rectangle of width w and height h at (x, y).
struct Box {
    int x, y, w, h;
};
// Inclusive bounds, as the hover table gives them.
struct Area {
    int x0, x1, y0, y1;
    constexpr bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The view's client rectangle: a 650 x 519 frame less its thin border and the view's
// 2-pixel edge. A click counts only strictly inside it.
inline constexpr int kClientWidth = 644;
inline constexpr int kClientHeight = 513;
inline constexpr int kScreenWidth = 640, kScreenHeight = 480;
inline constexpr int kCardWidth = 73, kCardHeight = 98, kCardStripWidth = 30;

// Picture numbers (the resource ids behind them live with the window).
namespace pic {
inline constexpr int MenuAbout = 0, MenuLoad = 8, MenuSave = 41, MenuNew = 14, MenuReturn = 42;
inline constexpr int MenuAboutLit = 43, MenuLoadLit = 44, MenuSaveLit = 39, MenuNewLit = 45,
                     MenuReturnLit = 40;
inline constexpr int Table = 1, MenuScreen = 16, Title = 17, About = 38, AboutLinkLit = 85, MenuButton = 50;
inline constexpr int ScoreSheet = 7;
inline constexpr std::array<int, 3> TrickTaken{2, 18, 6};
inline constexpr std::array<int, 3> ContractNote{3, 4, 5};
inline constexpr std::array<int, 3> Bubble{10, 11, 12};
inline constexpr int PassNote = 55;
inline constexpr std::array<int, 2> BlindLabel{30, 15};
inline constexpr std::array<int, 2> MarriageNote{26, 27};
inline constexpr std::array<int, 2> SurrenderNote{28, 29};
inline constexpr int VoidTalon = 19, VoidEnough = 20, VoidLowHand = 21, VoidNines = 22;
inline constexpr int MarriageQuestion = 23, YesLit = 24, NoLit = 25;
inline constexpr int Won = 31, Lost = 32;
inline constexpr int Panel = 13;
inline constexpr int Open = 51, OpenLit = 52, Blind = 53, BlindLit = 54;
inline constexpr int BidRaise = 71, BidRaiseLit = 72, BidPass = 48, BidPassLit = 49;
inline constexpr int ContractPlus = 46, ContractPlusLit = 47, ContractMinus = 60, ContractMinusLit = 61;
inline constexpr int Surrender = 62, SurrenderLit = 63, SurrenderGrey = 66;
inline constexpr int Ready = 64, ReadyLit = 65;
inline constexpr int PromptContinue = 34, PromptChoose = 35, PromptThrow = 36, PromptGo = 37;
inline constexpr int TrumpBase = 56;        // + suit
inline constexpr int MarriageSignBase = 67; // + suit
} // namespace pic

// Full screens and fixed pictures.
inline constexpr Pos kOrigin{0, 0};
inline constexpr Pos kWonAt{180, 84}, kLostAt{168, 99};
inline constexpr Pos kTrumpAt{180, 453};
inline constexpr Box kTrumpBox{180, 453, 30, 24};

// Main menu entries in the order of the menu choice 1..5.
struct MenuEntry {
    int normal, lit;
    Pos at;
    Area area;
};
inline constexpr std::array<MenuEntry, 5> kMenu{{
    {pic::MenuAbout, pic::MenuAboutLit, {173, 160}, {174, 207, 161, 250}},
    {pic::MenuLoad, pic::MenuLoadLit, {252, 116}, {253, 272, 117, 221}},
    {pic::MenuSave, pic::MenuSaveLit, {313, 102}, {314, 332, 103, 216}},
    {pic::MenuNew, pic::MenuNewLit, {365, 143}, {366, 398, 144, 243}},
    {pic::MenuReturn, pic::MenuReturnLit, {433, 344}, {434, 453, 345, 359}},
}};

// A lit button of the table: its cursor area, and its normal and lit pictures, both
// drawn at full size at the same point unless litAt differs.
struct Button {
    Area area;
    int normal, lit;
    Pos at, litAt;
};

inline constexpr Area kMenuButtonArea{1, 79, 441, 469};
inline constexpr Pos kMenuButtonAt{0, 444};
inline constexpr Box kMenuButtonBox{0, 444, 90, 36};

inline constexpr Area kAboutLinkArea{250, 379, 370, 388};
inline constexpr Pos kAboutLinkAt{249, 369};
inline constexpr Box kAboutLinkBox{249, 369, 130, 18};

// Opening (Light game, Dark game), bid (+10, Pass), contract (+10, -10, Wheel, Ready).
inline constexpr Box kPanelBox{164, 120, 310, 215};
inline constexpr std::array<Button, 2> kOpening{{
    {{245, 403, 199, 244}, pic::Open, pic::OpenLit, {244, 198}, {244, 198}},
    {{214, 380, 265, 306}, pic::Blind, pic::BlindLit, {213, 254}, {213, 254}},
}};
inline constexpr std::array<Button, 2> kBid{{
    {{272, 345, 211, 244}, pic::BidRaise, pic::BidRaiseLit, {271, 210}, {271, 210}},
    {{270, 360, 261, 299}, pic::BidPass, pic::BidPassLit, {269, 254}, {269, 254}},
}};
inline constexpr std::array<Button, 4> kContract{{
    {{271, 344, 172, 199}, pic::ContractPlus, pic::ContractPlusLit, {270, 171}, {270, 171}},
    {{267, 344, 212, 231}, pic::ContractMinus, pic::ContractMinusLit, {266, 206}, {266, 206}},
    {{246, 385, 243, 269}, pic::Surrender, pic::SurrenderLit, {245, 237}, {245, 237}},
    {{252, 375, 281, 328}, pic::Ready, pic::ReadyLit, {251, 275}, {251, 275}},
}};
// The human's proposed contract beside the -10 button (window pixels for DrawNumber).
inline constexpr Pos kProposedContractAt{362, 214};
inline constexpr Box kProposedContractBox{358, 210, 48, 24};

// The marriage question: picture 23, whose yes and no parts are redrawn from it.
inline constexpr Pos kQuestionAt{30, 260};
inline constexpr Box kQuestionBox{30, 260, 150, 170};
inline constexpr Area kYesArea{77, 122, 366, 396}, kNoArea{105, 144, 411, 425};
inline constexpr Pos kYesAt{76, 365}, kNoAt{104, 402};
inline constexpr Box kYesBox{76, 365, 48, 34}, kNoBox{104, 402, 42, 26};

// Status prompt strip and its pictures.
inline constexpr Box kPromptBox{354, 453, 258, 30};
inline constexpr Pos kPromptContinueAt{399, 456}, kPromptChooseAt{450, 459}, kPromptThrowAt{397, 457},
    kPromptGoAt{460, 456};

// Trick-taken notes and the rectangles that remove them, per seat 1..3. The contract
// and surrender notes of a seat sit in the same places and are removed the same way.
inline constexpr std::array<Pos, 3> kTrickNoteAt{{{90, 140}, {500, 140}, {90, 270}}};
inline constexpr std::array<Box, 3> kTrickNoteBox{
    {{88, 135, 135, 93}, {495, 135, 135, 93}, {88, 268, 135, 93}}};
inline constexpr std::array<Pos, 3> kContractNoteAt = kTrickNoteAt;
// The contract inside its note (window pixels).
inline constexpr std::array<Pos, 3> kContractNumberAt{{{132, 192}, {542, 192}, {132, 322}}};
inline constexpr std::array<Pos, 2> kSurrenderNoteAt{{{90, 140}, {500, 140}}};

// Marriage announcements of players 1 and 2, their suit signs, and the area cleared
// when the trick is complete.
inline constexpr std::array<Pos, 2> kMarriageNoteAt{{{80, 153}, {420, 153}}};
inline constexpr std::array<Pos, 2> kMarriageSignAt{{{219, 162}, {559, 162}}};
inline constexpr std::array<Box, 2> kMarriageNoteBox{{{80, 153, 170, 60}, {420, 153, 170, 60}}};

// Speech bubbles per seat, the bid inside (window pixels), the pass note, and the
// blind labels of players 1 and 2. Each bubble box also covers its pass note.
inline constexpr std::array<Pos, 3> kBubbleAt{{{232, 28}, {326, 28}, {90, 372}}};
inline constexpr std::array<Box, 3> kBubbleBox{{{232, 28, 86, 52}, {326, 28, 86, 52}, {90, 372, 100, 52}}};
inline constexpr std::array<Pos, 3> kBubbleNumberAt{{{258, 44}, {352, 44}, {122, 388}}};
inline constexpr std::array<Pos, 3> kPassNoteAt{{{240, 38}, {334, 38}, {100, 382}}};
inline constexpr std::array<Pos, 2> kBlindLabelAt{{{20, 125}, {500, 125}}};
inline constexpr std::array<Box, 2> kBlindLabelBox{{{20, 125, 120, 30}, {500, 125, 120, 30}}};

// Void-deal notes 19..22, all in one place.
inline constexpr Pos kVoidNoteAt{200, 125};
inline constexpr Box kVoidNoteBox{200, 125, 240, 40};

// The deal number between the menu button and the trump symbol (window pixels).
inline constexpr Pos kDealNumberAt{112, 458};
inline constexpr Box kDealNumberBox{108, 454, 60, 24};

// Areas cleared after a surrender: everything above the human's hand, and the hand.
inline constexpr Box kUpperTableBox{0, 0, 640, 352};
inline constexpr Box kHumanHandBox{196, 353, 350, 104};

// Hands (window pixels): first card, step; table cards.
inline constexpr std::array<Pos, 4> kHandStart{{{261, 170}, {5, 21}, {416, 21}, {200, 357}}};
inline constexpr std::array<int, 4> kHandStep{25, 25, 25, 30};
inline constexpr std::array<Pos, 3> kTableCardAt{{{280, 200}, {340, 200}, {310, 250}}};
inline constexpr Box kTableCardsBox{278, 198, 137, 152};
// The strip freed at the right end of a shrinking hand.
inline constexpr int kHumanFreedW = 80, kHumanFreedH = 100, kHumanFreedY = 355, kHumanFreedX0 = 408;
inline constexpr int kComputerFreedW = 43, kComputerFreedH = 103, kComputerFreedY = 19;

// The width of hand card k (1-based) with t tricks counted: the first 5 - t cards show a
// 30-pixel strip, the others the whole card.
constexpr int HandCardWidth(int k, int t)
{
    return k <= 5 - t ? kCardStripWidth : kCardWidth;
}
// Where the human's card k lies (window pixels).
constexpr Pos HumanCardAt(int k)
{
    return {200 + 30 * (k - 1), 357};
}

// The human's hand while it plays (client pixels): x 198..539, y 361..458; positions
// 1..n-1 are 30-pixel columns ending at 227, 257, ...; the last one's right edge by n.
inline constexpr int kPlayX0 = 198, kPlayX1 = 539, kPlayY0 = 361, kPlayY1 = 458;
inline constexpr std::array<int, 8> kPlayLastRight{0, 269, 287, 327, 357, 387, 417, 450};
// The human's discards (client pixels): x from 199, seven 30-pixel columns to 408,
// then the wider last ones; y 361..458.
inline constexpr int kDiscardX0 = 199, kDiscardY0 = 361, kDiscardY1 = 458;
struct DiscardBand {
    int x0, x1, position;
};
inline constexpr std::array<DiscardBand, 3> kDiscard10{{{409, 438, 8}, {439, 468, 9}, {469, 538, 10}}};
inline constexpr std::array<DiscardBand, 2> kDiscard9{{{409, 438, 8}, {439, 508, 9}}};
inline constexpr std::array<DiscardBand, 1> kDiscard8{{{409, 478, 8}}};

// Score sheet: picture 7, rows from y 239 every 22 pixels; per column (human, player 1,
// player 2) the x of a total by value band, and the dash (and surrender sign) x.
inline constexpr Pos kScoreSheetAt{216, 126};
inline constexpr int kScoreFirstRowY = 239, kScoreRowStep = 22, kScoreMaxRows = 4;
struct ScoreColumn {
    int belowMinus99, minus99ToMinus1, zero, oneTo99, hundredUp, dash;
};
inline constexpr std::array<ScoreColumn, 3> kScoreColumns{{
    {219, 224, 235, 230, 224, 235},
    {289, 294, 305, 300, 294, 305},
    {379, 384, 395, 390, 384, 390},
}};

// --- Resources ------------------------------------------------------------------------
// The bitmap resource behind each picture number (0: no picture of that number).
inline constexpr int kPictureCount = 86;
inline constexpr std::array<int, kPictureCount> kPictureResource = [] {
    std::array<int, kPictureCount> r{};
    auto set = [&r](int picture, int id) { r[static_cast<size_t>(picture)] = id; };
    set(pic::MenuAbout, 279), set(pic::MenuLoad, 273), set(pic::MenuSave, 389), set(pic::MenuNew, 281);
    set(pic::MenuReturn, 391);
    set(pic::MenuAboutLit, 384), set(pic::MenuLoadLit, 386), set(pic::MenuSaveLit, 379);
    set(pic::MenuNewLit, 388), set(pic::MenuReturnLit, 380);
    set(pic::Table, 159), set(pic::MenuScreen, 276), set(pic::Title, 131), set(pic::About, 378);
    set(pic::AboutLinkLit, 528), set(pic::MenuButton, 451), set(pic::ScoreSheet, 192);
    set(2, 350), set(18, 351), set(6, 183);
    set(3, 302), set(4, 303), set(5, 304);
    set(10, 234), set(11, 236), set(12, 237);
    set(pic::PassNote, 285), set(30, 357), set(15, 356);
    set(26, 348), set(27, 349), set(28, 353), set(29, 354);
    set(pic::VoidTalon, 335), set(pic::VoidEnough, 337), set(pic::VoidLowHand, 339), set(pic::VoidNines, 341);
    set(pic::MarriageQuestion, 344), set(pic::YesLit, 187), set(pic::NoLit, 189);
    set(pic::Won, 202), set(pic::Lost, 201), set(pic::Panel, 293);
    set(pic::Open, 305), set(pic::OpenLit, 307), set(pic::Blind, 306), set(pic::BlindLit, 308);
    set(pic::BidRaise, 488), set(pic::BidRaiseLit, 485), set(pic::BidPass, 182), set(pic::BidPassLit, 181);
    set(pic::ContractPlus, 174), set(pic::ContractPlusLit, 175);
    set(pic::ContractMinus, 249), set(pic::ContractMinusLit, 250);
    set(pic::Surrender, 253), set(pic::SurrenderLit, 254), set(pic::SurrenderGrey, 477);
    set(pic::Ready, 255), set(pic::ReadyLit, 256);
    set(pic::PromptContinue, 372), set(pic::PromptChoose, 374), set(pic::PromptThrow, 375);
    set(pic::PromptGo, 377);
    constexpr std::array<int, 4> trump{296, 295, 297, 298}, sign{481, 480, 482, 483};
    for (int s = 0; s < 4; ++s) {
        set(pic::TrumpBase + s, trump[static_cast<size_t>(s)]);
        set(pic::MarriageSignBase + s, sign[static_cast<size_t>(s)]);
    }
    return r;
}();
// The resource of a picture number, 0 for a number without one.
constexpr int PictureResource(int picture)
{
    return picture >= 0 && picture < kPictureCount ? kPictureResource[static_cast<size_t>(picture)] : 0;
}

// Card bitmaps by card index (6 x suit + rank: nine, jack, queen, king, ten, ace).
inline constexpr std::array<int, 24> kCardFaceResource{133, 143, 147, 151, 139, 155, 132, 142,
                                                       146, 150, 138, 154, 136, 144, 148, 152,
                                                       140, 156, 137, 145, 149, 153, 141, 157};
inline constexpr std::array<int, 24> kCardLitResource{319, 331, 310, 323, 315, 327, 318, 330,
                                                      311, 322, 314, 326, 320, 332, 333, 324,
                                                      316, 328, 321, 312, 313, 325, 317, 329};
inline constexpr int kCardBackResource = 158;

// The two digit lists: 13 x 20 cells, pure white transparent, glyphs 11 pixels apart.
inline constexpr int kDigitWidth = 13, kDigitHeight = 20, kDigitAdvance = 11;
inline constexpr int kGlyphMinus = 10, kGlyphSurrender = 11, kGlyphThousandZero = 12, kGlyphThousandOne = 13;
inline constexpr std::array<int, 14> kScoreDigitResource{160, 161, 162, 163, 164, 165, 166,
                                                         167, 168, 169, 258, 355, 199, 200};
inline constexpr std::array<int, 10> kDealDigitResource{362, 363, 364, 365, 366, 367, 368, 369, 370, 371};

// Cursors (the ordinary one and the one over a card that may be chosen) and the WAVE
// resources of the sound cues 1..9.
inline constexpr int kCursorNormalResource = 104, kCursorCardResource = 106;
inline constexpr std::array<int, 9> kCueResource{489, 494, 490, 492, 497, 493, 496, 500, 502};
// The sound files played from the current folder.
inline constexpr const char* kTitleSoundFile = "1000.000";
inline constexpr const char* kWinSoundFile = "1000.002";
inline constexpr const char* kLossSoundFile = "1000.003";

} // namespace thousand::layout
