// Recipes: one C++ function per program, registered by name, that draws and writes that
// program's files into the run-time tree. A program's recipe includes the program's own
// layout header, so every position it draws at is the one the program blits from.
//
//     #include "assets/Recipe.h"
//     #include "lumbra/bj/layout.h"
//     CASINO_ASSET_RECIPE(blackjack) { ... ctx.Picture("lumbra/GAMES/bj/res/Data.bmp", ...); }
//
// The program's CMakeLists.txt adds the file with casino_add_asset_recipe.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/Bytes.h"
#include "assets/Image.h"
#include "assets/Palette.h"
#include "assets/Synth.h"
#include "assets/Voice.h"

namespace assets {

class Context {
public:
    Context(std::filesystem::path outDir, std::filesystem::path cacheDir, std::filesystem::path sourcesDir);

    // Writes a file of the run-time tree (path relative to it, '/' separated). An existing
    // file with the same bytes is left alone, so its time stamp does not move.
    void Write(const std::string& path, const Bytes& bytes);
    void WriteText(const std::string& path, const std::string& text);
    // Quantises to `palette` and writes an 8-bit BMP.
    IndexedImage Picture(const std::string& path, const Image& image, const Palette& palette,
                         const QuantiseOptions& options = {});
    void Sound(const std::string& path, const Samples& samples, int bits = 16);
    void Voice(const std::string& path, const std::string& text, const VoiceOptions& options = {},
               int bits = 16);
    // The spoken text's samples (cached like Voice's), for sounds mixed from speech.
    Samples Spoken(const std::string& text, const VoiceOptions& options = {}) const;
    // A text from assets/sources/ (refused when it would leave that folder).
    std::string Source(const std::string& path) const;

    const std::filesystem::path& OutDir() const { return outDir_; }
    const std::vector<std::string>& Written() const { return written_; }
    int Changed() const { return changed_; }

private:
    std::filesystem::path outDir_, cacheDir_, sourcesDir_;
    std::vector<std::string> written_;
    int changed_ = 0;
};

using RecipeFn = void (*)(Context&);

struct Recipe {
    std::string name;
    RecipeFn run;
};

std::vector<Recipe>& Recipes();
const Recipe* FindRecipe(const std::string& name);

struct RecipeRegistrar {
    RecipeRegistrar(const char* name, RecipeFn fn);
};

#define CASINO_ASSET_RECIPE(id)                                                                              \
    static void id##_asset_recipe(::assets::Context&);                                                       \
    static const ::assets::RecipeRegistrar id##_asset_registrar(#id, &id##_asset_recipe);                    \
    static void id##_asset_recipe([[maybe_unused]] ::assets::Context& ctx)

} // namespace assets
