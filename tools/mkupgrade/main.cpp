// mkupgrade: builds signed upgrade files for tests and demos.
//   mkupgrade keygen DIR
//   mkupgrade sign --key SECRET IN OUT
//   mkupgrade module --key SECRET --folder F --version V [--program P] OUT
// Secret keys are for test folders only: the publisher's real key never lives here.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "lumbra/mainclient/UpgradeSignature.h"
#include "peers/module-upgrade/UpgradeBlock.h"

namespace {

namespace fs = std::filesystem;
using namespace lumbra::mainclient;

constexpr const char* kUsage =
    "usage: mkupgrade COMMAND ...\n"
    "Builds signed upgrade files for the main client's tests and demos.\n"
    "\n"
    "  keygen DIR\n"
    "      Makes a key pair: DIR/publisher.key holds the public key (64 hex digits, the\n"
    "      main client's PublisherKey setting in section Upgrade of LBCASINO.INI) and\n"
    "      DIR/secret.key the secret key (readable by you only). Prints the public key.\n"
    "  sign --key SECRET IN OUT\n"
    "      Writes OUT: the bytes of IN, then the 64-byte signature and \"LBSIGED1\".\n"
    "  module --key SECRET --folder F --version V [--program P] OUT\n"
    "      Writes OUT: the module-upgrade program (P, else lumbra-upgrade beside this tool)\n"
    "      with the instruction to set GAMES\\F\\mod.inf to version V, signed.\n"
    "\n"
    "SECRET is a secret.key file made by keygen. Keep secret keys in test folders only.\n";

// A null problem means that help was asked for: the text goes to stdout and the exit code is 0.
// Otherwise the problem and the text go to stderr and the code is 2.
int Usage(const char* problem)
{
    if (problem)
        std::fprintf(stderr, "mkupgrade: %s\n\n", problem);
    std::fputs(kUsage, problem ? stderr : stdout);
    return problem ? 2 : 0;
}

bool ReadFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Copies raw bytes up to the end of the file, so zeros and line ends inside a program survive.
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Replaces whatever the file held. The inner block closes the stream, and so flushes it, before
// the permissions are set; failing to set them counts as a failed write.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, fs::perms perms)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::permissions(path, perms, ec);
    return !ec;
}

std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

// "--name value" options and the plain words, in order.
struct Args {
    // Keyed by name without the dashes; an option given twice keeps its last value.
    std::map<std::string, std::string> options;
    std::vector<std::string> words;
    std::string error;
};

// Starts at `from` to pass over the program and the command. Options and plain words may be mixed.
// The word after a known option is its value whatever it looks like, so "--key --folder" makes
// "--folder" the key's path. Parsing stops at the first error with the rest unread, so callers
// test error before anything else.
Args Parse(int argc, char** argv, int from, std::initializer_list<const char*> known)
{
    Args a;
    for (int i = from; i < argc; ++i) {
        const std::string w = argv[i];
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (w.rfind("--", 0) != 0) {
            a.words.push_back(w);
            continue;
        }
        bool ok = false;
        for (const char* k : known)
            ok = ok || w == std::string("--") + k;
        if (!ok || i + 1 >= argc) {
            a.error = ok ? w + " needs a value" : "unknown option " + w;
            return a;
        }
        a.options[w.substr(2)] = argv[++i];
    }
    return a;
}

// Leaves key untouched on failure. Line ends are cut off first because Keygen ends the file with
// one.
bool LoadSecret(const std::string& path, SecretKey& key)
{
    std::string hex;
    if (!ReadFile(path, hex))
        return false;
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r'))
        hex.pop_back();
    const auto parsed = ParseSecretKey(hex);
    if (parsed)
        key = *parsed;
    return parsed.has_value();
}

int Keygen(int argc, char** argv)
{
    if (argc != 3)
        return Usage("keygen takes one folder");
    const fs::path dir = argv[2];
    std::error_code ec;
    // An error here is not reported on its own: if the folder does not exist afterwards, writing
    // the keys fails and gives the message.
    fs::create_directories(dir, ec);
    PublicKey pub;
    SecretKey sec;
    MakeKeyPair(pub, sec);
    const std::string pubHex = ToHex(pub) + "\n";
    const std::string secHex = ToHex(sec) + "\n";
    // The secret key is written first, and if that fails the public one is not written. Only the
    // owner may read the secret key, while everyone may read the public one. A pair already in the
    // folder is replaced.
    if (!WriteFile(dir / "secret.key", Bytes(secHex), fs::perms::owner_read | fs::perms::owner_write) ||
        !WriteFile(dir / "publisher.key", Bytes(pubHex),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                       fs::perms::others_read)) {
        std::fprintf(stderr, "mkupgrade: cannot write the keys into %s\n", dir.c_str());
        return 1;
    }
    std::fputs(pubHex.c_str(), stdout);
    return 0;
}

// The last step of both sign and module. The key is loaded before the output is opened, so a bad
// key leaves an existing output file as it was.
int SignTo(const std::string& keyPath, const std::string& payload, const std::string& outPath)
{
    SecretKey key;
    if (!LoadSecret(keyPath, key)) {
        std::fprintf(stderr, "mkupgrade: %s is not a secret key made by keygen\n", keyPath.c_str());
        return 1;
    }
    // The owner may also execute the result, since an upgrade made by Module is a program.
    if (!WriteFile(outPath, SignUpgrade(Bytes(payload), key), fs::perms::owner_all)) {
        std::fprintf(stderr, "mkupgrade: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int Sign(int argc, char** argv)
{
    const Args a = Parse(argc, argv, 2, {"key"});
    if (!a.error.empty())
        return Usage(a.error.c_str());
    if (!a.options.count("key") || a.words.size() != 2)
        return Usage("sign needs --key SECRET, IN and OUT");
    std::string payload;
    if (!ReadFile(a.words[0], payload)) {
        std::fprintf(stderr, "mkupgrade: cannot read %s\n", a.words[0].c_str());
        return 1;
    }
    // The input is wholly in memory by now, so IN and OUT may be the same file.
    return SignTo(a.options.at("key"), payload, a.words[1]);
}

int Module(int argc, char** argv)
{
    const Args a = Parse(argc, argv, 2, {"key", "folder", "version", "program"});
    if (!a.error.empty())
        return Usage(a.error.c_str());
    if (!a.options.count("key") || !a.options.count("folder") || !a.options.count("version") ||
        a.words.size() != 1)
        return Usage("module needs --key SECRET, --folder F, --version V and OUT");
    // Checks the folder and version before any file is read, so a bad argument is reported as a
    // usage error.
    const auto block = module_upgrade::MakeBlock({a.options.at("folder"), a.options.at("version")});
    if (!block)
        return Usage("the folder must be a plain folder name and the version a number like 2.1");
    // By default the program is sought in the folder of argv[0]: tools/mkupgrade leads to
    // tools/lumbra-upgrade.
    const fs::path program = a.options.count("program") ? fs::path(a.options.at("program"))
                                                        : fs::path(argv[0]).parent_path() / "lumbra-upgrade";
    std::string payload;
    if (!ReadFile(program, payload)) {
        std::fprintf(stderr, "mkupgrade: cannot read the module-upgrade program %s\n", program.c_str());
        return 1;
    }
    // The block goes after the program and before signing, so the signature covers both.
    return SignTo(a.options.at("key"), payload + *block, a.words[0]);
}

} // namespace

int main(int argc, char** argv)
{
    // argc is tested first because argv[1] may be read only when there is a command.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0)
        return Usage(argc < 2 ? "no command given" : nullptr);
    const std::string command = argv[1];
    if (command == "keygen")
        return Keygen(argc, argv);
    if (command == "sign")
        return Sign(argc, argv);
    if (command == "module")
        return Module(argc, argv);
    return Usage(("unknown command " + command).c_str());
}
