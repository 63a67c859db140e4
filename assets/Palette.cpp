/*
 * Builds palettes of at most 256 colours and maps pictures onto them. A PaletteBuilder collects
 * fixed entries, whose order becomes their index, and Build fills the free places with colours
 * drawn from the pictures by median cut. Quantise then picks the nearest entry for each pixel. Key
 * colours are guarded at both ends: Build and CheckPalette refuse a second entry of the same
 * colour, and CheckIndexUse refuses a key's index outside the rectangles allowed for it.
 */
#include "assets/Palette.h"

#include <algorithm>
#include <array>
#include <map>

#include "assets/Error.h"

namespace assets {

// Returns the index that the colour keeps in the built palette, since Build copies the entries in
// order. A repeated name is accepted here, and IndexOf then finds the first.
int PaletteBuilder::Named(const std::string& name, Rgb c)
{
    entries_.push_back({name, c, false});
    return static_cast<int>(entries_.size()) - 1;
}

int PaletteBuilder::Key(const std::string& name, Rgb c)
{
    entries_.push_back({name, c, true});
    return static_cast<int>(entries_.size()) - 1;
}

// Adds `steps` colours with both ends included and returns the index of the first. Entries are
// named with their position, so IndexOf needs "gold[0]", not "gold". With no steps nothing is
// added, and the result is the index the next entry will get.
int PaletteBuilder::Ramp(const std::string& name, Rgb from, Rgb to, int steps)
{
    const int first = static_cast<int>(entries_.size());
    for (int i = 0; i < steps; ++i) {
        // A single step takes `from` and avoids dividing by zero. In a ramp of 12, a channel going
        // from 90 to 255 has 105 at step 1.
        const double t = steps == 1 ? 0.0 : static_cast<double>(i) / (steps - 1);
        const auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t + 0.5); };
        entries_.push_back({name + "[" + std::to_string(i) + "]",
                            {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)},
                            false});
    }
    return first;
}

int PaletteBuilder::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name)
            return static_cast<int>(i);
    throw AssetError(program_ + ": palette has no colour named \"" + name + "\"");
}

namespace {

// A group of colours that will end up as one palette entry; the counts weigh both where it is
// split and its average.
struct Box {
    std::vector<std::pair<Rgb, uint32_t>> colours; // colour, count
};

int Channel(const Rgb& c, int ch)
{
    return ch == 0 ? c.r : ch == 1 ? c.g : c.b;
}

// Median cut over the pictures' colours (reduced to 6 bits a channel), deterministic.
std::vector<Rgb> MedianCut(std::vector<std::pair<Rgb, uint32_t>> colours, int wanted)
{
    std::vector<Box> boxes;
    if (colours.empty() || wanted <= 0)
        return {};
    boxes.push_back({std::move(colours)});
    while (static_cast<int>(boxes.size()) < wanted) {
        // Picks the box and channel with the widest spread. Only a strictly wider one replaces the
        // choice, so ties go to the earlier box and the earlier channel, and the result is
        // repeatable.
        int best = -1, bestRange = 0, bestCh = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2)
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (auto& [c, n] : boxes[i].colours) {
                    lo = std::min(lo, Channel(c, ch));
                    hi = std::max(hi, Channel(c, ch));
                }
                if (hi - lo > bestRange) {
                    bestRange = hi - lo;
                    best = static_cast<int>(i);
                    bestCh = ch;
                }
            }
        }
        // No box has two different colours left, so fewer than `wanted` colours come back.
        if (best < 0)
            break;
        auto& v = boxes[best].colours;
        std::stable_sort(v.begin(), v.end(), [bestCh](const auto& a, const auto& b) {
            return Channel(a.first, bestCh) < Channel(b.first, bestCh);
        });
        uint64_t total = 0;
        for (auto& e : v)
            total += e.second;
        uint64_t run = 0;
        size_t cut = 1;
        // Cuts where half of the pixels are reached, not half of the colours: counts 5, 1, 2 cut
        // after the first. Stopping one short of the end leaves the upper box at least one colour,
        // as with 1, 1, 6, which cuts after the second.
        for (size_t i = 0; i < v.size() - 1; ++i) {
            run += v[i].second;
            cut = i + 1;
            if (run * 2 >= total)
                break;
        }
        // The upper part is copied out and `v` shortened before push_back, which may move the
        // boxes and leave `v` dangling.
        Box upper{{v.begin() + static_cast<long>(cut), v.end()}};
        v.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> out;
    for (auto& b : boxes) {
        // The average is weighted by pixel count. No box is ever empty, so `n` is not zero.
        uint64_t r = 0, g = 0, bl = 0, n = 0;
        for (auto& [c, cnt] : b.colours) {
            r += uint64_t{c.r} * cnt;
            g += uint64_t{c.g} * cnt;
            bl += uint64_t{c.b} * cnt;
            n += cnt;
        }
        out.push_back(
            {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(bl / n)});
    }
    return out;
}

} // namespace

Palette PaletteBuilder::Build() const
{
    if (entries_.size() > 256)
        throw AssetError(program_ + ": palette asks for " + std::to_string(entries_.size()) +
                         " fixed colours, more than 256 (last: \"" + entries_.back().name + "\")");
    Palette p;
    std::vector<int> keys;
    for (size_t i = 0; i < entries_.size(); ++i) {
        p.colours[i] = entries_[i].colour;
        if (entries_[i].key)
            keys.push_back(static_cast<int>(i));
    }
    p.used = static_cast<int>(entries_.size());
    // A key must be unique among the fixed entries, other keys included; two ordinary entries may
    // share a colour.
    for (int k : keys)
        for (size_t j = 0; j < entries_.size(); ++j)
            if (static_cast<int>(j) != k && entries_[j].colour == entries_[k].colour)
                throw AssetError(program_ + ": key colour \"" + entries_[k].name + "\" is duplicated by \"" +
                                 entries_[j].name + "\"");

    // Colours of the pictures not already close to a fixed entry fill the rest.
    std::map<uint32_t, uint32_t> histogram;
    for (const Image* pic : pictures_)
        for (uint32_t px : pic->argb) {
            if (AlphaOf(px) < 128)
                continue;
            const Rgb c = RgbOf(px);
            // Dropping the low two bits gathers near-equal colours under one count. The map's
            // order also gives median cut the same input on each run.
            const uint32_t k = (uint32_t{c.r} & 0xfc) << 16 | (uint32_t{c.g} & 0xfc) << 8 | (c.b & 0xfc);
            ++histogram[k];
        }
    std::vector<std::pair<Rgb, uint32_t>> colours;
    for (auto& [k, n] : histogram) {
        // Setting bit 1 moves a group to about its middle: 200 to 203 all become 202.
        const Rgb c{static_cast<uint8_t>(k >> 16 | 2), static_cast<uint8_t>((k >> 8 & 0xff) | 2),
                    static_cast<uint8_t>((k & 0xff) | 2)};
        bool near = false;
        for (int i = 0; i < p.used && !near; ++i) {
            const Rgb& f = p.colours[i];
            // The limit of 6 is just enough for the darkest group, (2, 2, 2), to count as covered
            // by a fixed black.
            near = std::abs(f.r - c.r) + std::abs(f.g - c.g) + std::abs(f.b - c.b) <= 6;
        }
        if (!near)
            colours.push_back({c, n});
    }
    for (const Rgb& c : MedianCut(std::move(colours), 256 - p.used)) {
        // A filled colour must never equal a key colour.
        Rgb v = c;
        // Flipping the lowest blue bit turns (255, 0, 255) into (255, 0, 254), a change too small
        // to see. Should that land on another key, CheckPalette below throws.
        for (int k : keys)
            if (v == p.colours[k])
                v.b = static_cast<uint8_t>(v.b ^ 1);
        p.colours[p.used++] = v;
    }
    CheckPalette(program_, p, keys);
    return p;
}

void CheckPalette(const std::string& program, const Palette& p, const std::vector<int>& keyIndices)
{
    // Tested first, because the loops below read the colour table up to `used`.
    if (p.used > 256)
        throw AssetError(program + ": palette has more than 256 colours");
    for (int k : keyIndices)
        for (int j = 0; j < p.used; ++j)
            if (j != k && p.colours[j] == p.colours[k])
                throw AssetError(program + ": key colour at index " + std::to_string(k) +
                                 " is duplicated at index " + std::to_string(j));
}

static int Distance(const Rgb& a, const Rgb& b)
{
    // Weighted for the eye: green counts most.
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Ties go to the lowest index. The answer is 0 when the palette is empty or all its entries are
// reserved, so callers must leave at least one entry free.
int NearestIndex(const Palette& palette, Rgb c, const std::vector<int>& reserved)
{
    int best = -1, bestD = 0;
    for (int i = 0; i < palette.used; ++i) {
        if (std::find(reserved.begin(), reserved.end(), i) != reserved.end())
            continue;
        const int d = Distance(palette.colours[i], c);
        if (best < 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best < 0 ? 0 : best;
}

IndexedImage Quantise(const Image& picture, const Palette& palette, const QuantiseOptions& options)
{
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    IndexedImage out(picture.width, picture.height);
    std::map<uint32_t, int> cache;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t px = picture.At(x, y);
            // A see-through pixel takes the transparent index directly, even if that index is
            // reserved. Without such an index it is matched as the default Rgb like any other
            // pixel.
            if (AlphaOf(px) < 128 && options.transparentIndex >= 0) {
                out.At(x, y) = static_cast<uint8_t>(options.transparentIndex);
                continue;
            }
            Rgb c = AlphaOf(px) < 128 ? Rgb{} : RgbOf(px);
            if (options.dither) {
                // The offset runs from -16 to 14 and is the same for all three channels, so it
                // changes brightness more than hue. At (0, 0) it is -16 and turns 100 into 84; at
                // (1, 0) it is 0.
                const int d = (kBayer[y & 3][x & 3] - 8) * 2;
                const auto add = [d](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + d, 0, 255)); };
                c = {add(c.r), add(c.g), add(c.b)};
            }
            // The cache is keyed by the colour after dithering. Palette and reserved list stay
            // fixed during the call, so a stored answer holds for later pixels.
            const uint32_t key = Argb(c);
            auto it = cache.find(key);
            if (it == cache.end())
                it = cache.emplace(key, NearestIndex(palette, c, options.reserved)).first;
            out.At(x, y) = static_cast<uint8_t>(it->second);
        }
    return out;
}

// Scans row by row and throws at the first pixel with this index that lies in none of the
// rectangles. An empty list forbids the index everywhere.
void CheckIndexUse(const std::string& picture, const IndexedImage& image, int index,
                   const std::vector<Rect>& allowed)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) != index)
                continue;
            const bool ok =
                std::any_of(allowed.begin(), allowed.end(), [&](const Rect& r) { return r.Contains(x, y); });
            if (!ok)
                throw AssetError(picture + ": uses the reserved colour " + std::to_string(index) + " at (" +
                                 std::to_string(x) + ", " + std::to_string(y) + ")");
        }
}

// Leaves exactly one pure black entry and reports its index. The first black found is kept and
// later ones are lightened; if there is none, black is appended. Entries never move, so pictures
// already quantised to the palette keep valid indices.
Palette WithMaskBlack(Palette p, int& blackIndex)
{
    blackIndex = -1;
    for (int i = 0; i < p.used; ++i)
        if (p.colours[i] == Rgb{0, 0, 0}) {
            if (blackIndex < 0)
                blackIndex = i;
            else
                p.colours[i] = {4, 4, 4}; // near black, never transparent
        }
    if (blackIndex < 0) {
        // An existing black needs no room, so a full palette fails only when it has none.
        if (p.used >= 256)
            throw AssetError("palette is full: no room for the pure black of masked pictures");
        blackIndex = p.used;
        p.colours[p.used++] = {0, 0, 0};
    }
    return p;
}

} // namespace assets
