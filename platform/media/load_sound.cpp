/*
 * Reads a whole sound file into memory in blocks of 64 KiB and gives back either the bytes or a
 * text saying why not.
 */
#include "platform/media/load_sound.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/kernel/path.h"

namespace win::media {

std::variant<std::vector<uint8_t>, LoadError> ReadSoundFile(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(win::fopen(path.c_str(), "rb"), std::fclose);
    if (!f)
        return LoadError{"cannot open \"" + path + "\": " + std::strerror(errno)};
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
        // Tested before the insert, so the vector never passes the limit; exactly kMaxSoundFile
        // bytes are still accepted.
        if (bytes.size() + n > kMaxSoundFile)
            return LoadError{"\"" + path + "\" is larger than a sound may be"};
        bytes.insert(bytes.end(), buf, buf + n);
    }
    // fread gives 0 both at the end and on an error; only ferror tells a short read from a
    // complete one.
    if (std::ferror(f.get()))
        return LoadError{"cannot read \"" + path + "\""};
    return bytes;
}

} // namespace win::media
