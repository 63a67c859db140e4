/*
 * Turns words into samples by running espeak-ng through the shell and keeping its WAV in a cache
 * directory. Speak hashes the text and options into a file name, runs the program only when that
 * file is absent, then reads, resamples and trims the cached WAV on each call.
 */
#include "assets/Voice.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "assets/Error.h"
#include "assets/Wav.h"

namespace assets {
namespace {

// Quotes a path for the shell line below; the texts themselves travel in a file, so no
// word of a recipe ever reaches the command line.
std::string Quote(const std::string& s)
{
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again.
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Names files that outlast the run, so changing the constants or the key's layout makes every word
// be spoken again.
uint64_t Fnv1a(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

Bytes ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

void CheckEspeak()
{
    if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0)
        throw AssetError("espeak-ng is missing: install the Debian package espeak-ng (scripts/install-deps)");
}

Samples Speak(const std::string& text, const VoiceOptions& o, const std::filesystem::path& cacheDir)
{
    // An option added to the command below must also go in here, or old recordings would be used
    // for new settings.
    const std::string key = o.voice + "|" + std::to_string(o.speed) + "|" + std::to_string(o.pitch) + "|" +
                            std::to_string(o.amplitude) + "|" + text;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.wav", static_cast<unsigned long long>(Fnv1a(key)));
    std::filesystem::create_directories(cacheDir);
    const std::filesystem::path cached = cacheDir / name;
    if (!std::filesystem::exists(cached)) {
        CheckEspeak();
        const std::filesystem::path textFile = cacheDir / (std::string(name) + ".txt");
        const std::filesystem::path tmp = cacheDir / (std::string(name) + ".tmp");
        {
            // The inner block closes the stream, so the whole text is on disk before espeak-ng
            // reads it.
            std::ofstream t(textFile, std::ios::binary);
            t << text;
        }
        const std::string cmd = "espeak-ng -v " + Quote(o.voice) + " -s " + std::to_string(o.speed) + " -p " +
                                std::to_string(o.pitch) + " -a " + std::to_string(o.amplitude) + " -f " +
                                Quote(textFile.string()) + " -w " + Quote(tmp.string()) + " 2>/dev/null";
        if (std::system(cmd.c_str()) != 0)
            throw AssetError("espeak-ng failed to speak \"" + text + "\"");
        std::filesystem::remove(textFile);
        // Renaming only after success keeps a half-written WAV from ever passing for a cached one.
        std::filesystem::rename(tmp, cached);
    }
    std::string error;
    const Bytes file = ReadAll(cached);
    auto pcm = ReadWav(file, error);
    if (!pcm)
        throw AssetError("voice \"" + text + "\": " + error);
    return TrimAndNormalise(Resample(pcm->samples, pcm->rate, kSampleRate));
}

} // namespace assets
