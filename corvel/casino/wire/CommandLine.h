// The switches of the Corvel programs' command line ("/NAME:bob /PORT:12345  /IPADR:...
// /PASS:pw /PATH:C:\My Games\VIRU.BMG").
//
// A key counts only at the start of a blank-separated token (a "/" before it allowed)
// and only before "PATH:", whose value is the rest of the line, blanks included: so a
// password or path that holds "STLNE", "CODE:" or "PATH:" switches nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvel {

struct CommandLine {
    std::string userName;
    std::string addressText;
    std::string portText;
    int32_t inheritedSocket = 0;
    bool localMode = false;
    bool cipherOff = false;
    std::string password;
    std::string recordFilePath;
};

// The value of key in line: the first token beginning with it, up to the next blank;
// PATH: to the end. nullopt when the key is absent.
std::optional<std::string> GetSwitch(std::string_view line, std::string_view key);

CommandLine ParseCommandLine(std::string_view line);

// A port text 1 to 65535 (digits only); nullopt otherwise.
std::optional<uint16_t> ParsePort(std::string_view text);
// A dotted IPv4 text of four numbers 0 to 255; nullopt otherwise.
std::optional<uint32_t> ParseDottedIPv4(std::string_view text);

} // namespace corvel
