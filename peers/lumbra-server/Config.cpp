/*
 * Fills a Config from two sources: the mod.inf files of installed modules, and an INI text laid
 * over whatever the Config already holds. AddInstalledModules appends without looking for an id
 * already present, while ReadConfigFile looks an id up and changes the first entry it finds, so
 * installed modules have to be added first if [module:] sections are to override them.
 * ReadConfigFile stores values as it walks the sections, so after a failure the Config keeps what
 * came before the bad entry.
 */
#include "peers/lumbra-server/Config.h"

#include "platform/kernel/ini.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
        // The colon must follow the key directly, so "name" does not match a line "namespace:x".
        // The first match wins, and blanks after the colon stay in the value.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ':')
            return line.substr(key.size() + 1);
    }
    // An absent key and a key with an empty value look the same to the caller.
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
    // When the folder cannot be opened the loop above runs zero times, so ec is what tells that
    // from a folder without modules.
    if (ec) {
        error = "cannot read the modules folder " + dir;
        return false;
    }
    // Directory iteration has no specified order; sorting gives the module list the same order on
    // every run.
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        std::ifstream in(folder / "mod.inf", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string id = InfValue(text.str(), "idstring");
        const std::string version = InfValue(text.str(), "version");
        // A module without an id or a version is skipped and does not fail the call; a missing
        // name falls back to the id below.
        if (id.empty() || version.empty())
            continue;
        const std::string name = InfValue(text.str(), "name");
        config.modules.push_back({id, name.empty() ? id : name, version, version, {}});
    }
    return true;
}

namespace {

// One finite amount and nothing else.
bool Amount(const std::string& text, double& out)
{
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so "12abc" leaves end at "a" and is
    // refused. An empty text would leave end on the terminator and needs its own test. "inf",
    // "nan" and an overflowing "1e999" are caught by isfinite. out is written even when the result
    // is false.
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(out);
}

} // namespace

bool ReadConfigFile(Config& config, std::string_view text, const std::string& licenceFolder,
                    std::string& error)
{
    const win::IniFile ini = win::IniFile::Parse(text);
    for (const std::string& section : ini.Sections()) {
        if (section.rfind("module:", 0) == 0) {
            // 7 is the length of "module:", so "module:BJ" gives "BJ".
            const std::string id = section.substr(7);
            if (id.empty() || id.size() > 47) {
                error = "[" + section + "]: a module id of 1 to 47 characters";
                return false;
            }
            auto it = std::find_if(config.modules.begin(), config.modules.end(),
                                   [&](const ModuleEntry& m) { return m.id == id; });
            if (it == config.modules.end()) {
                config.modules.push_back({id, id, "1.0", "1.0", {}});
                // push_back may move the vector's storage, so the iterator is taken again before
                // the field pointers below are formed from it.
                it = config.modules.end() - 1;
            }
            const std::pair<const char*, std::string*> fields[] = {{"fullname", &it->fullName},
                                                                   {"currentversion", &it->currentVersion},
                                                                   {"requiredversion", &it->requiredVersion}};
            for (const auto& [key, field] : fields) {
                const auto value = ini.Get(section, key);
                double number = 0;
                // The versions must read as numbers but are stored as written, so "1.10" stays
                // "1.10" and does not become 1.1.
                if (value && std::string(key) != "fullname" && !Amount(*value, number)) {
                    error = "[" + section + "] " + key + ": one number";
                    return false;
                }
                if (value)
                    *field = *value;
            }
            if (const auto urls = ini.Get(section, "urls")) {
                // The configured list replaces the old one, and an empty value leaves the module
                // without urls.
                it->urls.clear();
                std::istringstream words(*urls);
                for (std::string url; words >> url;)
                    it->urls.push_back(url);
            }
        } else if (section == "limits") {
            for (const std::string& key : ini.Keys(section)) {
                // A key without a value is read as "", which Amount refuses.
                double value = 0;
                // A minimum of 0 would let a table take a 0 bet.
                if (!Amount(ini.Get(section, key).value_or(""), value) || value < 1.0) {
                    error = "[limits] " + key + ": one finite amount of at least 1";
                    return false;
                }
                config.limits[key] = value;
            }
        } else if (section == "server") {
            if (const auto file = ini.Get(section, "licence")) {
                // A relative licence name is taken from licenceFolder, an absolute one as it
                // stands.
                const std::filesystem::path path = std::filesystem::path(*file).is_absolute()
                                                       ? std::filesystem::path(*file)
                                                       : std::filesystem::path(licenceFolder) / *file;
                std::ifstream in(path, std::ios::binary);
                if (!in) {
                    error = "[server] licence: cannot read " + path.string();
                    return false;
                }
                std::stringstream body;
                body << in.rdbuf();
                config.licence = body.str();
            }
            if (const auto opening = ini.Get(section, "openingbalance")) {
                double value = 0;
                // Amounts above 1e12 are refused as well as negative ones.
                if (!Amount(*opening, value) || value < 0.0 || value > 1e12) {
                    error = "[server] openingbalance: one finite amount, 0 or more";
                    return false;
                }
                config.openingBalance = value;
            }
        } else if (section == "cashier" || section.rfind("ordertype:", 0) == 0) {
            // The account limits and an order type's limits are both six doubles with six names,
            // so these two pointers let one loop below read either.
            double* limits = config.cashierLimits;
            const char* const* names = kCashierLimitNames;
            if (section != "cashier") {
                const std::string key = section.substr(10);
                auto it = std::find_if(config.orderTypes.begin(), config.orderTypes.end(),
                                       [&](const OrderType& t) { return t.key == key; });
                if (key.empty()) {
                    error = "[" + section + "]: an order type key";
                    return false;
                }
                if (it == config.orderTypes.end()) {
                    // A new order type starts with all limits at zero, and keys left out of its
                    // section stay so.
                    config.orderTypes.push_back({key, {0, 0, 0, 0, 0, 0}});
                    it = config.orderTypes.end() - 1;
                }
                limits = it->limits;
                names = kOrderLimitNames;
            }
            // Index i ties a name to its slot, so the order of the name arrays decides where a
            // value lands. An omitted key keeps the present limit.
            for (int i = 0; i < 6; ++i) {
                const auto value = ini.Get(section, names[i]);
                double number = 0;
                if (value && (!Amount(*value, number) || number < 0.0)) {
                    error = "[" + section + "] " + names[i] + ": one finite amount, 0 or more";
                    return false;
                }
                if (value)
                    limits[i] = number;
            }
        } else {
            // A misspelt section name fails the read and is not passed over.
            error = "unknown section [" + section + "]";
            return false;
        }
    }
    return true;
}

} // namespace lumbra::peer
