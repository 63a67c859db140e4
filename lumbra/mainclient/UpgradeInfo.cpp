/*
 * Turns the server's module list into records and cuts a download URL into its parts.
 * ParseModuleList walks the channel's cursor forward cell by cell and stores the URLs of each
 * group as they came, unchecked. SplitUrl then takes one URL and fills the host, directory and
 * file of a record, all three or none.
 */
#include "lumbra/mainclient/UpgradeInfo.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace lumbra::mainclient {

namespace {

// A version value: exactly one number read with "%lf".
bool ReadVersion(const char* text, double& out)
{
    return text && std::sscanf(text, "%lf", &out) == 1;
}

bool HasValue(MessageChannel& channel)
{
    const char* v = channel.TagValue();
    return v && *v;
}

// The cursor's cell has tag `name` and a value.
bool IsCell(MessageChannel& channel, const char* name)
{
    return channel.AtTag() && TagTextEqual(channel.TagName(), name) && HasValue(channel);
}

// Plain ASCII ranges, so the locale has no say. A colon is not among them, which means a host with
// a port, such as "host:21", is refused.
bool NameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

bool AllNameChars(std::string_view part, bool slashes)
{
    for (char c : part)
        if (!NameChar(c) && !(slashes && c == '/'))
            return false;
    return true;
}

} // namespace

int ParseModuleList(MessageChannel& channel, UpgradeList& list)
{
    int added = 0;
    channel.Rewind();
    if (!channel.FindTag("module"))
        return 0;
    // Each way through the loop moves the cursor on, and a record joins the list only when its
    // group is complete.
    while (channel.AtTag()) {
        if (!IsCell(channel, "module")) {
            channel.NextTag();
            continue;
        }
        UpgradeInfo record;
        record.id = channel.TagValue();
        // Each step of the group: the next cell must be `name` with a value.
        auto step = [&](const char* name) { return channel.NextTag() && IsCell(channel, name); };
        // The failed step has already moved the cursor, and the call below passes that cell as
        // well. With module A followed directly by module B, the step stops on B and B is then
        // skipped, so neither gives a record.
        if (!step("fullname")) {
            channel.NextTag();
            continue;
        }
        record.fullName = channel.TagValue();
        if (!step("currentversion") || !ReadVersion(channel.TagValue(), record.currentVersion)) {
            channel.NextTag();
            continue;
        }
        if (!step("requiredversion") || !ReadVersion(channel.TagValue(), record.requiredVersion)) {
            channel.NextTag();
            continue;
        }
        channel.NextTag();
        // Takes any number of URLs, even none. The first other cell ends the group and is left for
        // the outer loop, so the next "module" is not lost.
        while (channel.AtTag() && TagTextEqual(channel.TagName(), "url")) {
            if (const char* url = channel.TagValue())
                record.urls.emplace_back(url);
            channel.NextTag();
        }
        list.push_back(std::move(record));
        ++added;
    }
    return added;
}

int SplitUrl(UpgradeInfo& info, const char* url)
{
    info.host.clear();
    info.directory.clear();
    info.file.clear();
    if (!url || !*url)
        return 0;
    std::string_view text(url);
    const std::size_t scheme = text.find("://");
    const std::size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t hostEnd = text.find('/', hostStart);
    // Past this check a slash follows the host, so lastSlash is at least hostEnd and the lengths
    // below cannot wrap.
    if (hostEnd == std::string_view::npos || hostEnd == hostStart)
        return 0;
    const std::size_t lastSlash = text.rfind('/');
    const std::string_view host = text.substr(hostStart, hostEnd - hostStart);
    const std::string_view directory = text.substr(hostEnd, lastSlash - hostEnd);
    const std::string_view file = text.substr(lastSlash + 1);
    if (file.empty() || file == "." || file == "..")
        return 0;
    if (host.size() > kUrlHostMax || directory.size() > kUrlDirectoryMax || file.size() > kUrlFileMax)
        return 0;
    if (!AllNameChars(host, false) || !AllNameChars(directory, true) || !AllNameChars(file, false))
        return 0;
    info.host = host;
    info.directory = directory;
    info.file = file;
    return 1;
}

} // namespace lumbra::mainclient
