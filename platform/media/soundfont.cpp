/*
 * Locates a soundfont by checking the environment first and then a fixed list of paths, returning
 * nullopt when neither yields a regular file.
 */
#include "platform/media/soundfont.h"

#include <cstdlib>
#include <filesystem>

namespace win::media {

std::optional<std::string> FindSoundFont()
{
    // Passing an error_code makes a missing or unreadable path count as false instead of throwing.
    std::error_code ec;
    if (const char* env = std::getenv("WIN_SOUNDFONT"); env && *env) {
        if (std::filesystem::is_regular_file(env, ec))
            return std::string(env);
        return std::nullopt; // a setting that names nothing is not replaced by a guess
    }
    static const char* const kInstalled[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
    };
    for (const char* p : kInstalled)
        if (std::filesystem::is_regular_file(p, ec))
            return std::string(p);
    return std::nullopt;
}

} // namespace win::media
