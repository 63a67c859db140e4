/*
 * Draws and writes the small files that modules have in common, and checks the output paths of the
 * recipes against each other. Pictures are drawn on a Canvas or edited pixel by pixel, then saved
 * through the Context as BMPs. A sprite sheet takes a longer path: it is quantised, its table is
 * quantised again with dithering, and both key colours are checked before anything is written. The
 * last functions work on lists of paths instead of pictures: a stamp stores one recipe's list as
 * text, and the writer check compares such lists across recipes.
 */
#include "assets/ModuleFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "assets/Bmp.h"
#include "assets/Canvas.h"
#include "assets/Error.h"
#include "assets/Text.h"
#include "lumbra/framework/ModuleIconFiles.h"

namespace assets {

namespace {

constexpr Rgb kSeeThrough{255, 0, 255};
constexpr int kSize = 32;
constexpr Rgb kSlotGold{236, 204, 96};

std::string Folded(const std::string& path)
{
    std::string out = path;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can give for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

Image RenderModuleIcon(Rgb colour, std::string_view mark)
{
    Canvas c(kSize, kSize, false);
    c.Clear(kSeeThrough);
    // The centre 15.5 is the middle of pixels 0 to 31. Radius 15 under radius 14 leaves a dark rim
    // one pixel wide.
    c.FillCircle(15.5, 15.5, 15, {16, 16, 16});
    c.FillCircle(15.5, 15.5, 14, colour);
    // The chip's edge marks.
    for (int i = 0; i < 8; ++i) {
        // Eight marks, 45 degrees apart, run from radius 10 to 13.5. They must follow the coloured
        // disc, which would cover them.
        const double a = i * 3.14159265358979 / 4;
        c.Line(15.5 + 10 * std::cos(a), 15.5 + 10 * std::sin(a), 15.5 + 13.5 * std::cos(a),
               15.5 + 13.5 * std::sin(a), {250, 250, 250}, 3);
    }
    c.FillCircle(15.5, 15.5, 9, {250, 250, 240});
    c.TextCentred(mark, 16, 16, Face::SansBold, mark.size() > 1 ? 9 : 12, {20, 20, 20});
    return c.ToImage();
}

Image RenderHandCursor()
{
    Canvas c(kSize, kSize, false);
    c.Clear(kSeeThrough);
    const Rgb ink{0, 0, 0}, skin{255, 255, 255};
    // Outline first, one pixel larger all round, then the white hand.
    auto hand = [&](double grow, Rgb fill) {
        c.FillRoundRect(0 - grow, 0 - grow, 6 + 2 * grow, 16 + 2 * grow, 3, fill);   // the index finger
        c.FillRoundRect(5 - grow, 7 - grow, 5 + 2 * grow, 10 + 2 * grow, 2, fill);   // the middle finger
        c.FillRoundRect(9 - grow, 8 - grow, 5 + 2 * grow, 9 + 2 * grow, 2, fill);    // the ring finger
        c.FillRoundRect(13 - grow, 9 - grow, 5 + 2 * grow, 8 + 2 * grow, 2, fill);   // the little finger
        c.FillRoundRect(0 - grow, 12 - grow, 18 + 2 * grow, 12 + 2 * grow, 4, fill); // the palm
        c.FillRoundRect(3 - grow, 22 - grow, 13 + 2 * grow, 6 + 2 * grow, 1, fill);  // the cuff
    };
    hand(1, ink);
    hand(0, skin);
    // The white shapes merge where they overlap, so these short lines part the fingers again.
    c.Line(5.5, 13, 5.5, 16, ink, 1);
    c.Line(9.5, 13, 9.5, 16, ink, 1);
    c.Line(13.5, 13, 13.5, 16, ink, 1);
    Image img = c.ToImage();
    // The hot spot is drawn: the fingertip's top left pixel.
    img.At(0, 0) = 0xFF000000u;
    return img;
}

void WriteModuleIconFiles(Context& ctx, const std::string& folder, int iconId, int cursorId, Rgb colour,
                          std::string_view mark)
{
    // The resource folder's name is appended directly, so `folder` must bring its own trailing
    // slash.
    const std::string res = folder + lumbra::kModuleResourceFolder + "/";
    ctx.Write(res + lumbra::ModuleIconFile(iconId), WriteBmp24(RenderModuleIcon(colour, mark)));
    ctx.Write(res + lumbra::ModuleCursorFile(cursorId), WriteBmp24(RenderHandCursor()));
}

namespace {

// The sheet quantised, the table (where there is one) again with dithering, its keys checked.
void WriteSheet(Context& ctx, const std::string& path, const SpriteSheet& sheet, const Palette& palette,
                Rgb keyColour, Rgb fontKeyColour, const Rect* table,
                const std::function<bool(const std::string&)>& keyed)
{
    // The keys are found by nearest colour, not by name, so both must be in the palette exactly;
    // otherwise a neighbouring colour would be checked in their place.
    const int key = NearestIndex(palette, keyColour);
    const int fontKey = NearestIndex(palette, fontKeyColour);
    // The felt and the wood are dithered; the sprites keep exact colours so that the keys
    // stay where they are meant to be.
    IndexedImage indexed = Quantise(sheet.Picture(), palette);
    if (table) {
        // Dithering shifts colours and could push a felt pixel onto a key, so both keys are
        // reserved here. The result then overwrites the plain version of the same rectangle.
        const IndexedImage felt =
            Quantise(sheet.Picture().Crop(*table), palette,
                     {.dither = true, .transparentIndex = -1, .reserved = {key, fontKey}});
        for (int y = 0; y < felt.height; ++y)
            for (int x = 0; x < felt.width; ++x)
                indexed.At(table->x + x, table->y + y) = felt.At(x, y);
    }
    std::vector<Rect> keyedRects, fontCells;
    for (const auto& r : sheet.Regions()) {
        if (keyed(r.element))
            keyedRects.push_back(r.rect);
        // Comparing at position 0 makes this a prefix test, so any element name that begins with
        // "glyph" counts as a font cell.
        if (r.element.rfind("glyph", 0) == 0)
            fontCells.push_back(r.rect);
    }
    // Both checks throw on the first stray pixel, so a sheet that fails is not written.
    CheckIndexUse(sheet.Name(), indexed, key, keyedRects);
    CheckIndexUse(sheet.Name(), indexed, fontKey, fontCells);
    ctx.Write(path, WriteBmp8(indexed, palette));
}

} // namespace

void WriteModuleSheet(Context& ctx, const std::string& path, const SpriteSheet& sheet, const Palette& palette,
                      Rgb keyColour, Rgb fontKeyColour, const Rect& table,
                      std::initializer_list<std::string_view> keyed)
{
    WriteSheet(ctx, path, sheet, palette, keyColour, fontKeyColour, &table, [&](const std::string& element) {
        // An element passes if any prefix fits. With an empty list none does, and a single pixel
        // of the sprite key anywhere makes the check throw.
        for (std::string_view prefix : keyed)
            if (element.rfind(prefix, 0) == 0)
                return true;
        return false;
    });
}

void WriteModuleSheet(Context& ctx, const std::string& path, const SpriteSheet& sheet, const Palette& palette,
                      Rgb keyColour, Rgb fontKeyColour, const std::function<bool(const std::string&)>& keyed)
{
    WriteSheet(ctx, path, sheet, palette, keyColour, fontKeyColour, nullptr, keyed);
}

void WriteHitMap(Context& ctx, const std::string& path, std::span<const HitButton> buttons)
{
    ctx.Write(path, WriteBmp8(RenderHitMap(buttons), HitMapPalette()));
}

void WriteModInf(Context& ctx, const std::string& folder, const ModInf& inf)
{
    // The values go in unescaped, so a line break inside one would start a new line of the file.
    // Apart from `picture`, no pointer may be null.
    std::string text = std::string("# ") + inf.comment + "\nname:" + inf.name +
                       "\nloadstring:" + inf.loadstring + "\nversion:1.0\nexefile:" + inf.exefile +
                       "\nid:" + std::to_string(inf.id) + "\nidstring:" + inf.idstring + "\n";
    if (inf.picture)
        text += std::string("picture:") + inf.picture + "\n";
    ctx.WriteText(folder + "mod.inf", ToCrLf(text));
}

Image RoundSlotCorners(Image picture, Rgb key)
{
    const int w = picture.width, h = picture.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance to the rectangle lying 10 pixels inside the edges; it is 0 along an
            // axis where the pixel is already within. At the top left corner (3, 3) gives 49 + 49
            // = 98 and stays, while (2, 3) gives 64 + 49 = 113 and becomes the key.
            const int dx = std::max({0, 10 - x, x - (w - 11)}), dy = std::max({0, 10 - y, y - (h - 11)});
            if (dx * dx + dy * dy > 100)
                picture.At(x, y) = Argb(key);
        }
    return picture;
}

Image FeltSlotGround(int w, int h, Rgb feltLight, Rgb feltDark, Rgb wood, Rgb key)
{
    Canvas c(w, h);
    c.Clear(key);
    c.FillRoundRect(0, 0, w, h, 10, wood);
    // The felt is clipped to four pixels inside the wood, and the gold line is stroked last so
    // that it lies over the felt's edge. Both insets need a picture more than 9 pixels wide and
    // high.
    c.ClippedTo(4, 4, w - 8, h - 8, [&] { c.RadialGradient(w * 0.4, h * 0.45, 170, feltLight, feltDark); });
    c.StrokeRoundRect(4.5, 4.5, w - 9, h - 9, 7, kSlotGold, 1.5);
    return c.ToImage();
}

Image PlainSlotGround(int w, int h, Rgb frame, Rgb inside, Rgb line, Rgb key)
{
    Canvas c(w, h);
    c.Clear(key);
    c.FillRoundRect(0, 0, w, h, 10, frame);
    c.FillRoundRect(4, 4, w - 8, h - 8, 7, inside);
    c.StrokeRoundRect(4.5, 4.5, w - 9, h - 9, 7, line, 1.5);
    return c.ToImage();
}

Image SlotCard(Image card)
{
    // The test looks at colour alone, not position: pure black inside the card turns transparent
    // too, while (1, 1, 1) stays.
    for (auto& px : card.argb)
        if (RgbOf(px) == Rgb{0, 0, 0})
            px = 0;
    return card;
}

Palette SlotPalette(const std::string& name, Rgb key, const char* ground, Rgb from, Rgb to, int steps,
                    const Image& picture)
{
    // The order fixes the indices: key 0, black 1, white 2, the ground from 3, then twelve golds.
    // With 16 ground steps that makes 31 fixed colours and leaves up to 225 for the picture. Build
    // throws if a ramp step equals the key.
    PaletteBuilder p(name);
    p.Key("key", key);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Ramp(ground, from, to, steps);
    p.Ramp("gold", {90, 64, 16}, {255, 232, 150}, 12);
    p.AddPicture(picture);
    return p.Build();
}

void CheckOneWriterPerFile(const std::vector<RecipeFiles>& recipes)
{
    std::map<std::string, std::pair<const std::string*, const std::string*>> seen; // folded -> recipe, path
    for (const RecipeFiles& r : recipes)
        for (const std::string& p : r.paths) {
            // `seen` keeps the first writer of each folded path, as pointers into `recipes`, which
            // outlives it. "Res/a.wav" and "res/A.WAV" meet at one entry.
            auto [it, fresh] = seen.try_emplace(Folded(p), &r.recipe, &p);
            // One recipe may list the same spelling twice; a second spelling throws even within
            // that recipe.
            if (fresh || (*it->second.first == r.recipe && *it->second.second == p))
                continue;
            throw AssetError("\"" + *it->second.second + "\" of recipe " + *it->second.first + " and \"" + p +
                             "\" of recipe " + r.recipe +
                             " are one file of the run-time tree (names match without regard to case); "
                             "a file that several programs load belongs to the shared recipe");
        }
}

std::string StampText(const RecipeFiles& files)
{
    std::string out = files.recipe + "\n";
    for (const std::string& p : files.paths)
        out += p + "\n";
    return out;
}

// Reads back what StampText wrote: the first line is the recipe, later ones are paths, and blank
// lines are skipped. Empty text gives an empty recipe with no paths. Paths must not contain line
// breaks.
RecipeFiles ParseStamp(const std::string& text)
{
    RecipeFiles out;
    std::istringstream in(text);
    std::string line;
    std::getline(in, out.recipe);
    while (std::getline(in, line))
        if (!line.empty())
            out.paths.push_back(line);
    return out;
}

} // namespace assets
