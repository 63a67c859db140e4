// Common casino elements the programs' recipes draw from: chips, push buttons in three
// looks, felt tables with printed layouts, panels, frames, arrows and frame strips.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/Canvas.h"
#include "assets/Image.h"
#include "assets/Sheet.h"
#include "lumbra/framework/ButtonTable.h"

namespace assets {

struct ChipColours {
    int value;
    Rgb body;
    Rgb spots;
    Rgb text;
};
// $1 white, $5 red, $25 green, $100 black, $500 purple, $1000 orange.
const ChipColours& ChipColoursFor(int value);
// A round chip seen from above, `size` pixels across, on `outside` (the key colour).
Image RenderChip(int value, int size, Rgb outside);
// A chip seen from the side, for stacks: `width` x `height`.
Image RenderChipEdge(int value, int width, int height, Rgb outside);

enum class ButtonLook { Disabled = 0, Normal = 1, Pressed = 2 };

struct ButtonStyle {
    Rgb face{196, 160, 60};
    Rgb text{40, 24, 8};
    Rgb disabledFace{128, 120, 104};
    Rgb disabledText{84, 80, 72};
    Face font = Face::SansBold;
    double fontSize = 0; // 0: fitted to the height
    double radius = 5;
};

Image RenderPushButton(std::string_view label, int width, int height, ButtonLook look,
                       const ButtonStyle& style = {});

// A push button of a program's button table: its row, its label and its face colour.
struct PushRow {
    int row;
    const char* label;
    Rgb face;
};

// A button row's enabled and pressed looks at the row's sheet points, in the row's size,
// drawn by `draw` and named "<name> enabled" and "<name> pressed".
void PlaceButtonLooks(SpriteSheet& sheet, const std::string& name, const lumbra::ButtonRow& row,
                      const std::function<Image(ButtonLook)>& draw);
// The same for a push button labelled `label`.
void PlacePushButtonLooks(SpriteSheet& sheet, const std::string& label, const lumbra::ButtonRow& row,
                          const ButtonStyle& style);

struct FeltStyle {
    Rgb felt{18, 110, 52};
    Rgb feltDark{8, 70, 30};
    Rgb print{232, 212, 130};
    Rgb rail{92, 48, 20};
    Rgb railLight{150, 90, 40};
    int railWidth = 28;
};

// A table seen from above: felt with a soft light in the middle, a padded wooden rail at
// the top edge and the printed lines the game has (an arc of boxes and a legend).
Image RenderFeltTable(int width, int height, const std::vector<std::string>& legend, int betBoxes,
                      const FeltStyle& style = {});

Image RenderPanel(int width, int height, Rgb face, Rgb border, int bevel = 2);
Image RenderFrame(int width, int height, Rgb colour, int thickness, Rgb inside);
enum class ArrowDirection { Left, Right, Up, Down };
Image RenderArrow(int size, ArrowDirection direction, Rgb colour, Rgb outside);

// Frames drawn by `draw(canvas, frame)` side by side (or stacked) in one strip.
Image RenderFrameStrip(int frameWidth, int frameHeight, int frames, bool vertical,
                       const std::function<void(Canvas&, int)>& draw);

} // namespace assets
