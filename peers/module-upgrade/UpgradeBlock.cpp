/*
 * Builds and parses the instruction block at the tail of a program file, and puts a new version
 * into the text of a mod.inf. MakeBlock and ReadBlock apply the same folder and version checks, so
 * neither lets through a name the other would refuse. Parsing runs backwards from the end of the
 * file: the magic, the length, then the text it measures. All work is on strings in memory, and a
 * refusal is a nullopt.
 */
#include "peers/module-upgrade/UpgradeBlock.h"

#include <cstdio>
#include <cstdlib>

namespace module_upgrade {

namespace {

// No slash, backslash or colon gets through and "." and ".." are refused, so the name stays a
// single folder when a path is built from it.
bool FolderOk(std::string_view f)
{
    if (f.empty() || f.size() > 22 || f == "." || f == "..")
        return false;
    for (char c : f)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == '_'))
            return false;
    return true;
}

// "2" and "2.1" pass; "1.2.3" fails on its second dot, "5." on the edge test.
bool VersionOk(std::string_view v)
{
    if (v.empty() || v.size() > 15 || v.front() == '.' || v.back() == '.')
        return false;
    int dots = 0;
    for (char c : v) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots <= 1;
}

} // namespace

std::optional<std::string> MakeBlock(const Instruction& in)
{
    if (!FolderOk(in.folder) || !VersionOk(in.version))
        return std::nullopt;
    // For bj and 2.1 the text is 10 + 12 = 22 bytes, so the length is written as 00000016.
    const std::string text = "folder=" + in.folder + "\nversion=" + in.version + "\n";
    char length[16];
    std::snprintf(length, sizeof length, "%08zx", text.size());
    return text + length + std::string(kBlockMagic);
}

std::optional<Instruction> ReadBlock(std::string_view file)
{
    const std::size_t footer = 8 + kBlockMagic.size();
    if (file.size() < footer || file.substr(file.size() - kBlockMagic.size()) != kBlockMagic)
        return std::nullopt;
    // Copied to a string because strtoul needs a terminating zero, which a view does not promise.
    const std::string lengthText(file.substr(file.size() - footer, 8));
    char* end = nullptr;
    const unsigned long length = std::strtoul(lengthText.c_str(), &end, 16);
    // A character that is no hexadecimal digit stops strtoul before the eighth place. The
    // subtraction cannot wrap, since the file is known to hold at least the footer.
    if (end != lengthText.c_str() + 8 || length > kBlockTextMax || length > file.size() - footer)
        return std::nullopt;
    std::string_view text = file.substr(file.size() - footer - length, length);
    Instruction in;
    constexpr std::string_view kFolder = "folder=", kVersion = "version=";
    if (text.substr(0, kFolder.size()) != kFolder)
        return std::nullopt;
    text.remove_prefix(kFolder.size());
    std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos)
        return std::nullopt;
    in.folder = text.substr(0, nl);
    text.remove_prefix(nl + 1);
    if (text.substr(0, kVersion.size()) != kVersion)
        return std::nullopt;
    text.remove_prefix(kVersion.size());
    nl = text.find('\n');
    // The second line end must be the text's last byte, so a third line is refused.
    if (nl == std::string_view::npos || nl + 1 != text.size())
        return std::nullopt;
    in.version = text.substr(0, nl);
    if (!FolderOk(in.folder) || !VersionOk(in.version))
        return std::nullopt;
    return in;
}

std::optional<std::string> RewriteVersion(std::string_view modInf, std::string_view version)
{
    constexpr std::string_view kKey = "version:";
    std::size_t start = 0;
    while (start < modInf.size()) {
        std::size_t end = modInf.find('\n', start);
        const std::size_t lineEnd = end == std::string_view::npos ? modInf.size() : end;
        std::string_view line = modInf.substr(start, lineEnd - start);
        // The key must stand at the very start of the line: "#version:2.0" does not match.
        if (line.substr(0, kKey.size()) == kKey) {
            const bool cr = !line.empty() && line.back() == '\r';
            std::string out(modInf.substr(0, start));
            out += kKey;
            out += version;
            if (cr)
                out += '\r';
            // Starts at the line end itself, so the "\n" is copied too; on a last line without one
            // this adds nothing.
            out += modInf.substr(lineEnd);
            return out;
        }
        start = lineEnd + 1;
    }
    return std::nullopt;
}

} // namespace module_upgrade
