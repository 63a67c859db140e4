// The main client's pictures, drawn at the sizes its layout gives: the lobby, its button
// looks, the intro, the server screens' panels and a module's lobby picture.
#pragma once

#include <string>

#include "assets/Canvas.h"
#include "assets/Image.h"

namespace mainclient_art {

using assets::Canvas;
using assets::Face;
using assets::Image;
using assets::Rgb;
using assets::Stop;

// Colour-keyed looks are drawn on this; font cells on the font key. The panel colour is
// plain black, so a panel blitted with it transparent over a black screen looks the same.
inline constexpr Rgb kButtonKey{255, 0, 255};
inline constexpr Rgb kFontKey{16, 0, 48};
inline constexpr Rgb kPanelColour{0, 0, 0};

inline constexpr Rgb kGold{232, 190, 84}, kGoldLight{255, 236, 160}, kGoldDark{120, 80, 20};
inline constexpr Rgb kWine{92, 14, 30}, kWineDark{40, 4, 12};
inline constexpr Rgb kFelt{20, 110, 56}, kFeltDark{6, 52, 26};
inline constexpr Rgb kInk{250, 238, 200};

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Shade(Rgb c, double f);
// The gold bevelled outline of a rounded rectangle.
void GoldFrame(assets::Canvas& c, double x, double y, double w, double h, double radius, double width);

// The lobby's background with the normal looks of its buttons and empty slot frames.
Image RenderLobby();

enum class LobbyButton { Help, Options, Exit, Cashier, UserInfo, News };
// One of the lobby's buttons on a transparent ground, w x h, normal or pressed.
Image RenderLobbyButton(LobbyButton which, int w, int h, bool pressed);
// The pressed look of a game slot: the slot's side pillars lit; its middle is covered by
// the module's picture. `left` and `right` are the pillars' widths.
Image RenderSlotHighlight(int w, int h, int left, int right);
// The scroll row's tab (enabled or pressed look) and the arrows' animation frames.
Image RenderScrollTab(int w, int h, bool pressed);
Image RenderScrollArrow(int size, bool up, int frame);

// The intro picture with its two buttons in their normal looks; the pressed looks are the
// same places of the picture with the button pushed in.
Image RenderIntro(bool pressedOnline = false, bool pressedOffline = false);

// Server screens.
Image RenderConnectPanel(int w, int h);
Image RenderUserPanel(int w, int h);
Image RenderQuestionBox(int w, int h);
Image RenderFigure(int w, int h, int frame);

} // namespace mainclient_art
