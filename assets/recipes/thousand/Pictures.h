// The picture set of 1000 as the recipe draws it: each bitmap resource with its size,
// the places the program draws it at and the rectangles that clear it there (client
// pixels), its lit or normal partner, and what it shows. The recipe and its test both
// walk this list.
#pragma once

#include <string>
#include <vector>

#include "assets/Image.h"
#include "games/thousand/thousand_layout.h"

namespace thousand::recipe {

struct Placement {
    layout::Box at;    // where the picture lands
    layout::Box clear; // the rectangle that clears it again
};

struct PlannedPicture {
    enum Kind {
        Screen,
        AboutLink,
        MenuEntry,
        MenuButton,
        Note,
        Bubble,
        Question,
        Button,
        Panel,
        Prompt,
        Trump,
        SuitSign,
        Sheet,
        Card,
        Back,
        Digit,
    };
    int id = 0;
    Kind kind = Screen;
    int picture = -1; // the picture number, -1 for cards and digits
    int w = 0, h = 0;
    std::vector<Placement> places;
    int partner = 0; // the lit (or normal) copy of the same size
    std::string text;
    std::vector<std::string> lines;
    int reserveRight = 0; // pixels at a note's right kept free of text (a sign goes there)
    bool lit = false, grey = false;
    int suit = 0, card = 0;
    assets::Rgb ink{};
};

const std::vector<PlannedPicture>& Plan();

} // namespace thousand::recipe
