// What every module's recipe writes the same way: its window icon and its hand cursor
// (the files the module's resource table names, lumbra/framework/ModuleIconFiles.h), and
// the check that no file of the run-time tree has two writers.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/Bytes.h"
#include "assets/HitMap.h"
#include "assets/Image.h"
#include "assets/Palette.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"

namespace assets {

// 32 x 32: a chip in the module's colour with its short mark, pure magenta around it.
Image RenderModuleIcon(Rgb colour, std::string_view mark);
// 32 x 32: a white pointing hand outlined in black, its fingertip on the top left pixel
// (the hot spot); pure magenta around it.
Image RenderHandCursor();
// res/icon<id>.bmp and res/cursor<id>.bmp in the module's folder (with its trailing '/').
void WriteModuleIconFiles(Context& ctx, const std::string& folder, int iconId, int cursorId, Rgb colour,
                          std::string_view mark);

// A hit map (HitMap.h) written as an 8-bit BMP with the hit-map palette.
void WriteHitMap(Context& ctx, const std::string& path, std::span<const HitButton> buttons);

// mod.inf, the lobby's description of a module, with CR LF line ends: the comment line,
// then its name, loading text, version 1.0, program, id, id string and lobby picture
// (where it has one).
struct ModInf {
    const char* comment;
    const char* name;
    const char* loadstring;
    const char* exefile;
    int id;
    const char* idstring;
    const char* picture = nullptr;
};
void WriteModInf(Context& ctx, const std::string& folder, const ModInf& inf);

// A module's sprite sheet written as res/Data.bmp: quantised to the palette, the table's
// rectangle again with dithering and both keys held back, checked that the sprite key
// stands only in regions whose element names begin with one of `keyed` and the font key
// only in the glyph cells.
void WriteModuleSheet(Context& ctx, const std::string& path, const SpriteSheet& sheet, const Palette& palette,
                      Rgb key, Rgb fontKey, const Rect& table, std::initializer_list<std::string_view> keyed);
// The same for a sheet with no table to dither (the machines' faces), the sprite key only in
// the regions whose element names `keyed` accepts.
void WriteModuleSheet(Context& ctx, const std::string& path, const SpriteSheet& sheet, const Palette& palette,
                      Rgb key, Rgb fontKey, const std::function<bool(const std::string&)>& keyed);

// A lobby picture's rounded corners (radius 10) cut out to the key colour.
Image RoundSlotCorners(Image picture, Rgb key);
// The lobby picture's ground: a wood frame with a gold line round a felt gradient from
// `feltLight` in the middle to `feltDark`, the key outside the rounded corners.
Image FeltSlotGround(int w, int h, Rgb feltLight, Rgb feltDark, Rgb wood, Rgb key);
// The lobby picture's plain ground: a frame round `inside` with a `line` just within its
// edge, the key outside the rounded corners.
Image PlainSlotGround(int w, int h, Rgb frame, Rgb inside, Rgb line, Rgb key);
// A card for the lobby picture: its black outside transparent.
Image SlotCard(Image card);

// The palette of a module's lobby picture: its key, black and white, a ramp of the
// module's own ground colour (named `ground`), the lobby's gold, then the picture's own.
Palette SlotPalette(const std::string& name, Rgb key, const char* ground, Rgb from, Rgb to, int steps,
                    const Image& picture);

// The files one recipe wrote.
struct RecipeFiles {
    std::string recipe;
    std::vector<std::string> paths;
};
// Every path of the run-time tree has one writer: the lookup of the programs finds files
// without regard to case, so "a.wav" and "A.WAV" are the same file. Throws AssetError
// naming both recipes and both spellings at the first path written twice.
void CheckOneWriterPerFile(const std::vector<RecipeFiles>& recipes);

// The stamp of a recipe's run lists its name and then each file it wrote, one a line.
std::string StampText(const RecipeFiles& files);
RecipeFiles ParseStamp(const std::string& text);

} // namespace assets
