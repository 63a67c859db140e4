/*
 * Reads a module's mod.inf into a ModuleInfo record and checks it. ReadModuleInfo loads the file
 * into memory within a size limit and hands it to ParseModuleInfo, which looks up one key after
 * another with FindInfKey and stops at the first missing or invalid entry. The exe and picture
 * files are opened by the names given, so relative names depend on the current folder. Both
 * functions clear the whole record first, including the folder, so SetFolder has to come after
 * them.
 */
#include "lumbra/mainclient/ModuleInfo.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lumbra/mainclient/Report.h"
#include "platform/kernel/path.h"

namespace lumbra::mainclient {

namespace {

constexpr const char* kErrorCaption = "ERROR";

// Returns 0 so that a caller can report and give up in one statement.
int Fail(const char* text)
{
    LogLine(std::string("mod.inf: ") + text);
    Box(nullptr, text, kErrorCaption);
    return 0;
}

bool FileExists(const char* name)
{
    std::FILE* f = win::fopen(name, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// The exe file is started by name from the module's folder with no arguments: a name that
// would reach out of the folder or add words to the command line is not one.
bool IsPlainFileName(const char* name)
{
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':' || *p == ' ' || *p == '"' || *p == '\t')
            return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Cuts a text that is too long; strncpy adds no NUL when the source fills the space, so the last
// byte is set by hand.
template <std::size_t N> void Copy(char (&dst)[N], const char* src)
{
    std::strncpy(dst, src, N - 1);
    dst[N - 1] = '\0';
}

} // namespace

void ModuleInfo::Clear()
{
    std::memset(name, 0, sizeof name);
    std::memset(loadstring, 0, sizeof loadstring);
    std::memset(exefile, 0, sizeof exefile);
    std::memset(idText, 0, sizeof idText);
    id = 0;
    std::memset(versionText, 0, sizeof versionText);
    version = 0.0;
    std::memset(idstring, 0, sizeof idstring);
    std::memset(folder, 0, sizeof folder);
    std::memset(picture, 0, sizeof picture);
}

int ModuleInfo::SetFolder(const char* folderName)
{
    // A name that is too long is refused with the folder left as it was, not cut to a different
    // path. "poker" gives "GAMES\poker\".
    if (std::strlen(folderName) > kFolderNameMax)
        return 0;
    std::string path = std::string("GAMES\\") + folderName + "\\";
    Copy(folder, path.c_str());
    return 1;
}

// Copies the value after "key:" and returns 1, else returns 0 with the field untouched. For key
// "name", the line "name: Poker" with a CR LF end gives "Poker", which needs a width of at least
// 6. The first match decides: if its value is empty or too wide, no later line is tried.
int FindInfKey(const char* text, std::size_t size, const char* key, char* field, std::size_t width)
{
    const std::size_t keyLen = std::strlen(key);
    std::size_t pos = 0;
    for (;;) {
        while (pos < size && text[pos] == '\n')
            ++pos;
        if (pos >= size)
            return 0;
        const std::size_t lineStart = pos;
        std::size_t p = pos;
        while (p < size && text[p] != ':' && text[p] != '\n' && text[p] != '#')
            ++p;
        if (p >= size)
            return 0;
        if (text[p] == '\n') {
            pos = p + 1;
            continue;
        }
        // A '#' met before a colon drops the rest of the line; one inside a matched value is kept
        // as part of it.
        if (text[p] == '#') {
            while (p < size && text[p] != '\n')
                ++p;
            if (p >= size)
                return 0;
            pos = p + 1;
            continue;
        }
        const std::size_t len = p - lineStart;
        // The whole length must agree, so key "id" does not stop at "idstring:" (2 against 8).
        // Leading blanks count too, so an indented key is not found.
        if (len != keyLen) {
            pos = p + 1; // a later colon on the line starts another candidate
            continue;
        }
        // Moving on by one character shortens the candidate, so the next pass fails on length and
        // skips the colon: for key "name", "game:" is retried as "ame". A key of fewer than two
        // characters is never found.
        if (keyLen < 2 || std::memcmp(text + lineStart, key, keyLen) != 0) {
            pos = lineStart + 1;
            continue;
        }
        std::size_t v = p + 1;
        while (v < size && (text[v] == ' ' || text[v] == '\t'))
            ++v;
        if (v >= size)
            return 0;
        std::size_t end = v;
        while (end < size && text[end] != '\n' && text[end] != '\0')
            ++end;
        if (end > v && text[end - 1] == '\r')
            --end;
        const std::size_t valueLen = end - v;
        // The width includes the closing NUL, so a field of 10 takes at most 9 characters.
        if (valueLen < 1 || valueLen >= width)
            return 0;
        std::memcpy(field, text + v, valueLen);
        field[valueLen] = '\0';
        return 1;
    }
}

// On failure the fields read so far stay filled, so the record is usable only after a 1.
int ParseModuleInfo(ModuleInfo& record, const char* text, std::size_t size)
{
    record.Clear();
    if (!FindInfKey(text, size, "name", record.name, kNameWidth))
        return Fail("Can't find name: in mod.inf");
    if (!FindInfKey(text, size, "loadstring", record.loadstring, kLoadStringWidth))
        return Fail("Can't find loadstring: in mod.inf");
    if (!FindInfKey(text, size, "version", record.versionText, kVersionTextWidth))
        return Fail("Can't find version: in mod.inf");
    // "%lf" also accepts "inf" and "nan", hence the isfinite test.
    if (std::sscanf(record.versionText, "%lf", &record.version) != 1 || !std::isfinite(record.version))
        return Fail("Couldn't read in version from mod.inf");
    if (!FindInfKey(text, size, "exefile", record.exefile, kExeFileWidth))
        return Fail("Can't find exefile: in mod.inf");
    // Tested before FileExists, so a name that leads out of the folder is not even opened.
    if (record.exefile[0] == '\0' || !IsPlainFileName(record.exefile))
        return Fail("Invalid exe file specified in mod.inf");
    if (!FileExists(record.exefile))
        return Fail("Can't find exe file");
    if (!FindInfKey(text, size, "id", record.idText, kIdTextWidth))
        return Fail("Can't find id: in mod.inf");
    if (std::sscanf(record.idText, "%d", &record.id) != 1)
        return Fail("Couldn't read in the id from mod.inf");
    if (!FindInfKey(text, size, "idstring", record.idstring, kIdStringWidth))
        return Fail("Can't find idstring: in mod.inf");
    // The picture is optional; one named but too wide for its field is not silently dropped.
    if (FindInfKey(text, size, "picture", record.picture, kPictureWidth)) {
        if (!FileExists(record.picture))
            return Fail("Can't find the picture file specified in mod.inf");
    } else {
        // FindInfKey returns 0 both for a missing key and for a value too wide. A second search
        // with a buffer that holds any value of this text tells them apart: found now means too
        // long. An empty value fails both searches and counts as no picture.
        std::vector<char> wide(size + 1);
        if (FindInfKey(text, size, "picture", wide.data(), wide.size()))
            return Fail("The picture file name in mod.inf is too long");
    }
    return 1;
}

// The file stays open for the caller to close. It should be opened in binary mode: in text mode
// Windows turns CR LF into LF, and fread would then return fewer bytes than ftell counted.
int ReadModuleInfo(ModuleInfo& record, std::FILE* file)
{
    record.Clear();
    if (std::fseek(file, 0, SEEK_END) != 0)
        return Fail("Couldn't read in whole mod.inf");
    const long size = std::ftell(file);
    // Checked before the buffer is allocated. This case is only logged, without the box that Fail
    // shows.
    if (size < 0 || size > kModInfMax) {
        LogLine("mod.inf: " + std::to_string(size) + " bytes is over the limit; module left out");
        return 0;
    }
    std::rewind(file);
    std::vector<char> text(static_cast<std::size_t>(size));
    // An empty file skips the read and then fails in ParseModuleInfo for want of a name.
    if (size > 0 && std::fread(text.data(), 1, text.size(), file) != text.size())
        return Fail("Couldn't read in whole mod.inf");
    return ParseModuleInfo(record, text.data(), text.size());
}

} // namespace lumbra::mainclient
