// Every lobby position and sheet point, once: the program and its asset recipe share it.
#pragma once

#include <array>

namespace lumbra::mainclient::layout {

struct ButtonRow {
    int kind; // 0 opaque, 1 hot spot, 2 colour-keyed
    int x, y;
    int disabledX, disabledY, enabledX, enabledY, pressedX, pressedY; // -1: no look
    int w, h;
    int enabledAtStart;
};

inline constexpr int kRowStatusBar = 1, kRowHelp = 2, kRowOptions = 3, kRowFirstSlot = 4, kRowLastSlot = 8;
inline constexpr int kRowCashier = 9, kRowUserInfo = 10, kRowNews = 11, kRowExit = 12, kRowWeb = 13;
inline constexpr int kRowScrollUp = 14, kRowScrollDown = 15;
inline constexpr int kLobbyRows = 16;
inline constexpr int kVisibleSlots = 5;

inline constexpr std::array<ButtonRow, kLobbyRows> kLobbyButtons{{
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {2, 513, 398, -1, -1, -1, -1, 728, 53, 35, 43, 1},
    {2, 552, 397, -1, -1, -1, -1, 728, 3, 35, 43, 1},
    {2, 340, 35, -1, -1, -1, -1, 0, 1129, 268, 60, 1},
    {2, 316, 120, -1, -1, -1, -1, 271, 1191, 268, 60, 1},
    {2, 288, 206, -1, -1, -1, -1, 0, 1190, 268, 60, 1},
    {2, 221, 290, -1, -1, -1, -1, 271, 1252, 268, 60, 1},
    {2, 153, 373, -1, -1, -1, -1, 0, 1251, 268, 60, 1},
    {2, 43, 161, -1, -1, -1, -1, 729, 168, 64, 80, 1},
    {2, 43, 262, -1, -1, -1, -1, 729, 252, 64, 80, 1},
    {2, 44, 363, -1, -1, -1, -1, 729, 336, 64, 80, 1},
    {2, 589, 398, -1, -1, -1, -1, 728, 103, 38, 46, 1},
    {0, 448, 404, -1, -1, 640, 168, 640, 378, 53, 42, 0},
    {2, 445, 14, -1, -1, 544, 1239, 620, 1239, 73, 15, 0},
    {2, 259, 439, -1, -1, 544, 1239, 620, 1239, 73, 15, 0},
}};

// Where each game slot shows its module's 256 x 80 picture.
struct Point {
    int x, y;
};
inline constexpr std::array<Point, kVisibleSlots> kSlotPictures{
    {{347, 25}, {323, 109}, {295, 194}, {229, 279}, {160, 362}}};
inline constexpr int kSlotPictureW = 256, kSlotPictureH = 80;

inline constexpr Point kIntroPicture{120, 90};
inline constexpr Point kIntroSource{0, 528};
inline constexpr int kIntroW = 400, kIntroH = 300;

} // namespace lumbra::mainclient::layout
