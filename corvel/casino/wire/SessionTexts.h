// The texts the casino client exchanges with the dispatcher, the casino server and the
// gaming server, and the readers of their answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

inline constexpr std::string_view kVersionNumber = " 2.20"; // string 309
inline constexpr std::string_view kDefaultSource = "UNKNOWN";

// " 2.20" + " 32-bit " + the profile's SOURCE value.
std::string VersionText(std::string_view source = kDefaultSource);

std::string AlphaText(std::string_view userId, std::string_view version);       // 2
std::string PasswordText(std::string_view password);                            // 3
std::string RegistrationText(std::string_view record);                          // 4: the 258 bytes
std::string GetTermsText(int64_t termsFileSize);                                // 5
std::string CheckMailText();                                                    // 6
std::string EndGameText();                                                      // 7
std::string GamingHelloText(std::string_view userId, std::string_view version); // 8
// 9: from the program file's local modification date and size; "GO k 0 0" without it.
std::string GoText(int kind, const std::string& programFile);
std::string GoText(int kind, int year, int month, int day, int64_t size);
std::string GammaText(std::string_view report); // 10

// What a step makes of its answer.
enum class AnswerKind {
    Ok,       // "OK" held: the fields are read
    Abort,    // "ABORT" held: `message` is the text from the seventh character
    Refused,  // something else: `message` is the whole answer
    NoAnswer, // empty answer (or a lost connection, which the caller knows)
};

struct EndpointAnswer {
    AnswerKind kind = AnswerKind::NoAnswer;
    std::string address;
    int port = 0;
    std::string rest; // password answer: the session material, at most 1024 characters
    std::string message;
};

// The dispatcher's "OK,address,port".
EndpointAnswer DispatcherAnswer(std::string_view answer);
// The password answer "OK,address,port,rest".
EndpointAnswer PasswordAnswer(std::string_view answer);

struct RegistrationResult {
    AnswerKind kind = AnswerKind::NoAnswer;
    std::string userId; // at most 12 characters, padding removed
    std::string message;
};
RegistrationResult RegistrationAnswer(std::string_view answer);

struct GameListResult {
    bool ok = false;
    int gamePort = 0;
    std::vector<int> kinds;
};
GameListResult GameList(std::string_view answer);

struct GoResult {
    bool allowed = false;
    std::string offer; // the whole answer when not allowed
};
GoResult GoAnswer(std::string_view answer);

struct SessionPathsResult {
    std::string recordFilePath;
    std::string dataFolder;
};
// The profile path in capitals; the data folder is the path up to "VIRU.BMG" (its folder
// when the name is another); practice mode uses the twin file with the extension LMG.
SessionPathsResult SessionPaths(std::string_view profilePath, bool practice);

} // namespace corvel
