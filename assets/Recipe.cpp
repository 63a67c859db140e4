/*
 * Gives recipes their way to the file system and keeps the list of registered recipes. Pictures,
 * sounds, voices and texts are turned into bytes and pass through Context::Write, which applies
 * the path check, the ban on writing twice and the skipping of unchanged files in one place.
 * Registrars fill the shared list behind Recipes(), and FindRecipe searches it by name.
 */
#include "assets/Recipe.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "assets/Bmp.h"
#include "assets/Error.h"
#include "assets/Wav.h"

namespace assets {

namespace fs = std::filesystem;

Context::Context(fs::path outDir, fs::path cacheDir, fs::path sourcesDir)
    : outDir_(std::move(outDir)), cacheDir_(std::move(cacheDir)), sourcesDir_(std::move(sourcesDir))
{
}

static void CheckRelative(const std::string& path)
{
    const fs::path p(path);
    // The test looks at whole path components, so "a/../b" is refused while "a..b" passes.
    if (path.empty() || p.is_absolute() ||
        std::any_of(p.begin(), p.end(), [](const fs::path& c) { return c == ".."; }))
        throw AssetError("output path \"" + path + "\" must stay inside the run-time tree");
}

void Context::Write(const std::string& path, const Bytes& bytes)
{
    CheckRelative(path);
    if (std::find(written_.begin(), written_.end(), path) != written_.end())
        throw AssetError("\"" + path + "\" is written twice");
    // Recorded before the comparison, so Written() also lists files that turn out to be unchanged,
    // whereas Changed() counts only those replaced.
    written_.push_back(path);
    const fs::path target = outDir_ / path;
    {
        // The inner scope closes this stream before the target is renamed over.
        std::ifstream in(target, std::ios::binary);
        if (in) {
            const Bytes old(std::istreambuf_iterator<char>(in), {});
            if (old == bytes)
                return;
        }
    }
    fs::create_directories(target.parent_path());
    // The temporary lies beside its target, so the rename stays within one file system and
    // replaces the old file in a single step.
    const fs::path tmp = target.string() + ".tmp";
    // The stream is closed, its last buffer written, before it is judged: a full disk
    // leaves the old file and no temporary behind.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    std::error_code ec;
    if (out)
        fs::rename(tmp, target, ec);
    if (!out || ec) {
        fs::remove(tmp, ec);
        throw AssetError("cannot write " + target.string());
    }
    ++changed_;
}

void Context::WriteText(const std::string& path, const std::string& text)
{
    Write(path, Bytes(text.begin(), text.end()));
}

IndexedImage Context::Picture(const std::string& path, const Image& image, const Palette& palette,
                              const QuantiseOptions& options)
{
    IndexedImage indexed = Quantise(image, palette, options);
    Write(path, WriteBmp8(indexed, palette));
    // Returned so that the caller can go on to check which indices the picture uses.
    return indexed;
}

void Context::Sound(const std::string& path, const Samples& samples, int bits)
{
    Write(path, WriteWav(samples, bits));
}

Samples Context::Spoken(const std::string& text, const VoiceOptions& options) const
{
    return Speak(text, options, cacheDir_ / "voices");
}

void Context::Voice(const std::string& path, const std::string& text, const VoiceOptions& options, int bits)
{
    Write(path, WriteWav(Spoken(text, options), bits));
}

std::string Context::Source(const std::string& path) const
{
    CheckRelative(path);
    // Binary mode keeps the line endings as they are stored.
    std::ifstream in(sourcesDir_ / path, std::ios::binary);
    if (!in)
        throw AssetError("source " + (sourcesDir_ / path).string() + " is missing");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<Recipe>& Recipes()
{
    // A local static is built on first use, so registrars running during static initialisation
    // find a ready list whatever order the source files start in.
    static std::vector<Recipe> all;
    return all;
}

// Returns null for an unknown name, and the first match if a name was registered twice. The
// pointer refers into the vector, so a later registration can invalidate it.
const Recipe* FindRecipe(const std::string& name)
{
    for (const auto& r : Recipes())
        if (r.name == name)
            return &r;
    return nullptr;
}

RecipeRegistrar::RecipeRegistrar(const char* name, RecipeFn fn)
{
    Recipes().push_back({name, fn});
}

} // namespace assets
