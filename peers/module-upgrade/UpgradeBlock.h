// The instruction block the module-upgrade stand-in carries at the end of its own file:
// the text "folder=<name>\nversion=<v>\n", its length as 8 hexadecimal digits, then
// "LBUPBLK1". The program installs nothing but a new version line in GAMES\<name>\mod.inf.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace module_upgrade {

inline constexpr std::string_view kBlockMagic = "LBUPBLK1";
inline constexpr std::size_t kBlockTextMax = 256;

struct Instruction {
    std::string folder;  // a module folder below GAMES: letters, digits, ".", "-", "_"
    std::string version; // digits and at most one "."
};

// The block for an instruction; nullopt when its folder or version is not acceptable.
std::optional<std::string> MakeBlock(const Instruction& instruction);
// The instruction at the end of `file`; nullopt for anything but one well-formed block.
std::optional<Instruction> ReadBlock(std::string_view file);
// mod.inf with the value of its first "version" line replaced, the line's end kept;
// nullopt when it has no such line.
std::optional<std::string> RewriteVersion(std::string_view modInf, std::string_view version);

} // namespace module_upgrade
