// A sprite sheet: drawn elements placed at the positions a program's layout header gives.
#pragma once

#include <string>
#include <vector>

#include "assets/Image.h"

namespace assets {

class SpriteSheet {
public:
    SpriteSheet(std::string name, int width, int height, Rgb background);

    // A fixed region: the program blits it from exactly there, so no other fixed region
    // may overlap it. Loose elements (decoration) may overlap anything.
    void Place(const std::string& element, const Rect& at, const Image& picture);
    void PlaceLoose(const std::string& element, const Rect& at, const Image& picture);
    // Reserves a fixed region drawn by someone else (a font's cells, a key pixel).
    void Reserve(const std::string& element, const Rect& at);

    // Throws AssetError listing every element outside the sheet and every overlap of
    // fixed regions, by name.
    void Check() const;

    Image& Picture() { return picture_; }
    const Image& Picture() const { return picture_; }
    const std::string& Name() const { return name_; }

    struct Region {
        std::string element;
        Rect rect;
        bool fixed;
    };
    const std::vector<Region>& Regions() const { return regions_; }

private:
    std::string name_;
    Image picture_;
    std::vector<Region> regions_;
};

} // namespace assets
