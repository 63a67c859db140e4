// The readable description of a saved game that savegame turns into a db_savef file.
//
// One record per line, "#" lines and empty lines skipped:
//   user N                  the user id of the records that follow (1 at the start)
//   game TAG                their game (the module's server tag)
//   NAME INDEX KIND VALUE   one record:
//     int N                 a 32-bit little-endian integer
//     btn B S V             a button event: button, step, value (12 bytes)
//     packet TEXT           a packet log entry: length with NUL, the text and its NUL
//     text TEXT             the text and its NUL (COMM 0 and 1)
//     raw TEXT              the text without a NUL (for broken saved games)
//     hex HEX               bytes in hexadecimal (blanks allowed between pairs)
//     empty                 no data
// A TEXT is the rest of the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace savegame {

struct Record {
    int32_t userId = 1;
    std::string game;
    std::string name;
    int32_t index = 0;
    std::vector<uint8_t> data;
};

// nullopt and the line's number and reason in `error` for a malformed line, a record
// before any game, a name or game over 32 characters.
std::optional<std::vector<Record>> ParseDescription(const std::string& text, std::string* error);

} // namespace savegame
