// Salted, slow password hashes (yescrypt, "$y$...") for the peers' account tables. The clear
// password never reaches the database; a login is checked against the hash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace peers {

// A fresh salt from the system's random source and the hash of password under it;
// nullopt when the password holds a zero byte or hashing fails.
std::optional<std::string> HashPassword(std::string_view password);

// Whether password hashes to stored; the two hash texts are compared in constant time.
bool VerifyPassword(std::string_view password, std::string_view stored);

// Whether text has the form HashPassword makes (older databases held clear passwords).
bool IsPasswordHash(std::string_view text);

} // namespace peers
