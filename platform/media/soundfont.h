// The General MIDI soundfont the synthesiser uses: WIN_SOUNDFONT when it names a file,
// else the first of the Debian soundfont packages' files that is installed.
#pragma once

#include <optional>
#include <string>

namespace win::media {

std::optional<std::string> FindSoundFont();

} // namespace win::media
