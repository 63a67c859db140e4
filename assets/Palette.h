// A program's palette, built from its recipe, and the quantising of pictures to it.
//
// Order of entries: named colours first (key colours among them, each unique), then the
// ramps, then colours filled from the program's pictures up to 256.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assets/Image.h"

namespace assets {

class PaletteBuilder {
public:
    explicit PaletteBuilder(std::string program) : program_(std::move(program)) {}

    // A named colour at the next index; returns the index.
    int Named(const std::string& name, Rgb c);
    // A key colour: no other entry of the palette may have the same colour.
    int Key(const std::string& name, Rgb c);
    // `steps` entries from `from` to `to`, both ends included; returns the first index.
    int Ramp(const std::string& name, Rgb from, Rgb to, int steps);
    // Pictures whose colours fill the free entries.
    void AddPicture(const Image& picture) { pictures_.push_back(&picture); }

    // Throws AssetError naming the entry when a key colour is duplicated or more than
    // 256 fixed entries were asked for.
    Palette Build() const;
    int IndexOf(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        Rgb colour;
        bool key;
    };
    std::string program_;
    std::vector<Entry> entries_;
    std::vector<const Image*> pictures_;
};

// Checks a finished palette: no key colour twice, at most 256 entries. Throws AssetError.
void CheckPalette(const std::string& program, const Palette& p, const std::vector<int>& keyIndices);

struct QuantiseOptions {
    // 4x4 ordered dithering (for gradients).
    bool dither = false;
    // Pixels with alpha below half become this index; -1 means they are quantised as if
    // opaque black.
    int transparentIndex = -1;
    // Indices opaque pixels must never take (key colours, the mask's pure black).
    std::vector<int> reserved;
};

// Nearest colour in RGB space (ties to the lower index) among the used entries.
IndexedImage Quantise(const Image& picture, const Palette& palette, const QuantiseOptions& options = {});

int NearestIndex(const Palette& palette, Rgb c, const std::vector<int>& reserved = {});

// Fails with the picture's name when it uses `index` anywhere outside `allowed`
// (e.g. the key colour outside the transparent areas).
void CheckIndexUse(const std::string& picture, const IndexedImage& image, int index,
                   const std::vector<Rect>& allowed = {});

// Pure black is kept for the transparency of masked pictures: a palette with pure black
// at `blackIndex` and no other entry equal to it.
Palette WithMaskBlack(Palette p, int& blackIndex);

} // namespace assets
