// The peer's script: one rule a line, "<role> <prefix> <action> [text]", that changes
// how a role answers a text beginning with prefix ("*" matches every text; the
// dispatcher's greeting is matched as an empty text).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::peer {

enum class Role { Dispatcher, Casino, Gaming, Ecash, Table };
inline constexpr int kRoleCount = 5;
std::optional<Role> RoleFromName(std::string_view name);
const char* RoleName(Role r);

struct Rule {
    enum Action { Answer, Delay, Close, Message, Wait, Offer };
    Role role = Role::Casino;
    std::string prefix;
    Action action = Answer;
    int number = 0;   // delay ms, or the count of WAIT answers
    std::string text; // escapes \r \n \t \xNN already turned into bytes
    int used = 0;     // wait: how many WAITs were given
};

struct ScriptError {
    int line = 0;
    std::string what;
};

// Blank lines and lines starting with '#' are skipped.
std::vector<Rule> ParseScript(std::string_view text, ScriptError& error, bool& ok);

bool RuleMatches(const Rule& r, Role role, std::string_view clearText);

} // namespace corvel::peer
