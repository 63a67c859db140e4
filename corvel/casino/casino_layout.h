// The geometry of the casino's screens and the names of its pictures, shared by the
// program and the asset recipe that draws the pictures to these sizes.
#pragma once

#include <string_view>

namespace corvel::layout {

struct Rect {
    int left, top, right, bottom;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
struct Point {
    int x, y;
};
struct Size {
    int width, height;
};

// The alphabet picture: 71 glyphs of 11 x 13 pixels in one row, pure black the key.
inline constexpr std::string_view kAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;:?*$0123456789-.,!";
inline constexpr Size kGlyph{11, 13};
inline constexpr const char* kAlphabetFile = "res\\r_alph.bmp";

// The entrance: the casino's front, the door, the report board and the key button.
inline constexpr const char* kEntranceFile = "res\\ccw2.bmp";
inline constexpr Size kEntrance{640, 480};
inline constexpr Rect kDoorRect{240, 270, 360, 380};
inline constexpr Rect kReportRect{420, 350, 640, 450};
inline constexpr Point kKeyButton{8, 418};
inline constexpr int kKeyButtonBitmap = 213;
inline constexpr Size kKeyButtonFrame{52, 52}; // one of its three frames

// The lobby's interior (the provisional face shows it centred).
inline constexpr const char* kInteriorFile = "res\\casi_int.bmp";
inline constexpr Size kInterior{640, 480};
// Where the gaming server's processor shows its wait window in the lobby.
inline constexpr Point kLobbyWait{76, 14};

// The lobby's pictures (bitmap resources, files res\bitmap<id>.bmp): the close button,
// the four doors (games, cashier, help, exit; frames dark, lit, pressed side by side),
// the plate strips of the game list (kind k in frame k - 1), the mode plate (two stacked
// frames, 1 online) and the mode sign (two frames side by side, 0 online).
inline constexpr int kCloseBitmap = 208;
inline constexpr Point kCloseButton{592, 9};
inline constexpr Size kCloseFrame{40, 24};
inline constexpr int kGamesDoorBitmap = 223, kCashierDoorBitmap = 224, kHelpDoorBitmap = 209,
                     kExitDoorBitmap = 207;
inline constexpr int kDoorY = 427;
inline constexpr int kDoorX[4] = {27, 175, 322, 469};
inline constexpr Size kDoorFrame{140, 50}; // at most 147 x 53
inline constexpr int kPlateBitmap = 220, kLitPlateBitmap = 217, kPressedPlateBitmap = 222;
inline constexpr int kPlateFrames = 20;
inline constexpr Size kPlate{160, 18}; // at most 20 high
inline constexpr int kListLeft = 25;
inline constexpr int kListBottom = 419;
inline constexpr int kModePlateBitmap = 212;
inline constexpr Size kModePlate{220, 26}; // one of its two stacked frames
inline constexpr int kModeSignBitmap = 228;
inline constexpr Point kModeSign{505, 4};
inline constexpr Size kModeSignFrame{84, 22}; // clear of the close button at x 592
// The game list rises out of its door in 2n steps of this many ms.
inline constexpr int kListRiseStepMs = 20;

// The farewell picture.
inline constexpr const char* kFarewellFile = "res\\backgrnd.bmp";
inline constexpr Size kFarewell{480, 320};
inline constexpr Point kFarewellText{130, 120};
inline constexpr int kFarewellLinePitch = 22;

// The practice offer's picture and its card animation.
inline constexpr const char* kOfferBackground = "res\\bj_bg.bmp";
inline constexpr const char* kOfferAce = "res\\bj_ace.bmp";
inline constexpr const char* kOfferJack = "res\\bj_jack.bmp";
inline constexpr const char* kOfferText = "res\\bj_text.bmp";
inline constexpr Size kOffer{470, 110};
inline constexpr Size kOfferCard{36, 50};  // one frame of the ace and jack strips (5 each)
inline constexpr Size kOfferWord{110, 24}; // one frame of the text strip (2)
inline constexpr Point kOfferAceAt{252, 11};
inline constexpr Point kOfferJackAt{292, 11};
inline constexpr Point kOfferTextAt{338, 25};
inline constexpr int kOfferCardFrames = 5;
inline constexpr int kOfferWordFrames = 2;

// The Ecash window: its face (the window's whole client area) with the nine buttons'
// labels beside their places, one generic button of three frames (disabled, at rest,
// pressed), and the request dialog's animation of 30 masked frames side by side.
inline constexpr const char* kEcashFaceFile = "res\\ecash_op.bmp";
inline constexpr Size kEcashFace{354, 432};
inline constexpr const char* kEcashButtonFile = "res\\ecash_bt.bmp";
inline constexpr Size kEcashButtonFrame{36, 36};
struct EcashButtonPlace {
    Point at;
    const char* label; // drawn on the face to the button's right
};
// In the window's order: withdraw, deposit, transfer, purchase, summary, register, user
// information, exit, help.
inline constexpr EcashButtonPlace kEcashButtons[9] = {
    {{186, 140}, "Withdraw"},        {{18, 140}, "Deposit"},         {{18, 186}, "Transfer"},
    {{186, 186}, "Purchase"},        {{97, 232}, "Balance Summary"}, {{18, 278}, "Register Credit Card"},
    {{18, 324}, "User Information"}, {{197, 379}, "Exit"},           {{39, 379}, "Help"}};
inline constexpr int kEcashLabelGap = 8;
inline constexpr const char* kEcashSpriteFile = "res\\visawes2.bmp";
inline constexpr int kEcashSpriteFrames = 30;
inline constexpr Size kEcashSpriteFrame{40, 28};

// The cashier sheet's pages: each page template is kCashierPageDu dialog units (6 x 13
// pixel base units), so its background picture res\b<n>.bmp is kCashierPage pixels.
inline constexpr Size kCashierPageDu{300, 210};
inline constexpr Size kCashierPage{kCashierPageDu.width * 6 / 4, kCashierPageDu.height * 13 / 8};
inline constexpr int kCashierPictures[] = {2, 13, 14, 15, 16, 17, 18, 19, 20};

// Resource ids of the icon and the cursors (files res\icon<id>.bmp, res\cursor<id>.bmp).
inline constexpr int kIcon = 128;
inline constexpr int kDoorCursor = 156;
inline constexpr int kReportCursor = 327;

// Sounds and music.
inline constexpr const char* kButtonSound = "wav\\button3a.wav";
inline constexpr const char* kEntranceMusic = "wav\\entrance.mid";
inline constexpr const char* kInteriorMusic = "wav\\interior.mid";

} // namespace corvel::layout
