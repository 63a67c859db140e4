#include "peers/lumbra-server/Config.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumbra::peer {

namespace {

// "key:value" lines; a CR before the line end is dropped.
std::string InfValue(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ':')
            return line.substr(key.size() + 1);
    }
    return {};
}

} // namespace

bool AddInstalledModules(Config& config, const std::string& dir, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_directory() && fs::exists(entry.path() / "mod.inf"))
            folders.push_back(entry.path());
    if (ec) {
        error = "cannot read the modules folder " + dir;
        return false;
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        std::ifstream in(folder / "mod.inf", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string id = InfValue(text.str(), "idstring");
        const std::string version = InfValue(text.str(), "version");
        if (id.empty() || version.empty())
            continue;
        const std::string name = InfValue(text.str(), "name");
        config.modules.push_back({id, name.empty() ? id : name, version, version, {}});
    }
    return true;
}

} // namespace lumbra::peer
