// The escapes of the peers' script texts: \r \n \t \\ and \xNN.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace peers {

// The text with its escapes turned into bytes; nothing for a dangling or unknown escape.
std::optional<std::string> Unescape(std::string_view text);

} // namespace peers
