/*
 * Builds the request texts as plain strings and cuts the replies into result structs. Nothing is
 * kept between calls, so a result depends on the arguments alone, except in the GoText that looks
 * up a program file on disk. The readers search the whole reply for "OK" or "ABORT", then take the
 * fields by position. NextField moves a shared position along the text, so fields have to be read
 * in the order in which they were sent.
 */
#include "corvel/casino/wire/SessionTexts.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "corvel/casino/wire/TextSlices.h"
#include "platform/kernel/files.h"

namespace corvel {

std::string VersionText(std::string_view source)
{
    return std::string(kVersionNumber) + " 32-bit " + std::string(source);
}

// No separator is added here; the blank that begins VersionText's result parts the two, so "ann"
// gives "ALPHA ann 2.20 32-bit UNKNOWN".
std::string AlphaText(std::string_view userId, std::string_view version)
{
    return "ALPHA " + std::string(userId) + std::string(version);
}

std::string PasswordText(std::string_view password)
{
    return std::string(password);
}

std::string RegistrationText(std::string_view record)
{
    return std::string(record);
}

std::string GetTermsText(int64_t size)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "GETTERMS %ld", static_cast<long>(size));
    return buf;
}

std::string CheckMailText()
{
    return "CHECKMAIL";
}

std::string EndGameText()
{
    return "End Game.\r\n";
}

std::string GamingHelloText(std::string_view userId, std::string_view version)
{
    return std::string(userId) + std::string(version);
}

std::string GoText(int kind, int year, int month, int day, int64_t size)
{
    char buf[64];
    // Month and day are zero-padded to keep the date at eight digits: kind 2, 7 March 1999 and
    // 5120 bytes give "GO 2 19990307 5120".
    std::snprintf(buf, sizeof buf, "GO %d %4d%02d%02d %ld", kind, year, month, day, static_cast<long>(size));
    return buf;
}

std::string GoText(int kind, const std::string& programFile)
{
    struct win::_stat st;
    if (win::_stat(programFile.c_str(), &st) != 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "GO %d 0 0", kind);
        return buf;
    }
    std::time_t t = st.st_mtime;
    // Stays zeroed if localtime fails, and the date is then sent as 19000100.
    std::tm local{};
    if (const std::tm* p = std::localtime(&t))
        local = *p;
    return GoText(kind, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, st.st_size);
}

std::string GammaText(std::string_view report)
{
    return "GAMMA " + std::string(report);
}

namespace {

// Abort or refusal of an answer without "OK".
AnswerKind Failure(std::string_view answer, std::string& message)
{
    // An answer of blanks alone counts as no answer, not as a refusal.
    if (TrimRight(answer).empty())
        return AnswerKind::NoAnswer;
    if (Contains(answer, "ABORT")) {
        // Position 6 is counted from the start of the answer, past "ABORT" and one separator:
        // "ABORT,Closed today" gives "Closed today".
        message = std::string(TrimRight(Tail(answer, 6)));
        return AnswerKind::Abort;
    }
    message = std::string(TrimRight(answer));
    return AnswerKind::Refused;
}

int Port(std::string_view field)
{
    // Anything outside 0 to 65535 becomes 0, the same value as a missing or unreadable port: "
    // 4000" gives 4000, "70000" gives 0.
    int64_t v = LeadingNumber(TrimLeft(field));
    return v >= 0 && v <= 65535 ? static_cast<int>(v) : 0;
}

} // namespace

EndpointAnswer DispatcherAnswer(std::string_view answer)
{
    EndpointAnswer a;
    if (!Contains(answer, "OK")) {
        a.kind = Failure(answer, a.message);
        return a;
    }
    a.kind = AnswerKind::Ok;
    // Skips "OK,". A missing field reads as empty, so a bare "OK" still yields Ok, with an empty
    // address and port 0.
    size_t at = 3;
    a.address = std::string(TrimRight(NextField(answer, at)));
    a.port = Port(NextField(answer, at));
    return a;
}

EndpointAnswer PasswordAnswer(std::string_view answer)
{
    EndpointAnswer a;
    if (!Contains(answer, "OK")) {
        a.kind = Failure(answer, a.message);
        return a;
    }
    a.kind = AnswerKind::Ok;
    size_t at = 3;
    a.address = std::string(TrimLeft(TrimRight(NextField(answer, at))));
    a.port = Port(NextField(answer, at));
    // Taken with Tail, not NextField, so that commas inside the rest survive. The position is npos
    // when no comma followed the port.
    if (at != std::string_view::npos)
        a.rest = std::string(TrimRight(Tail(answer, at).substr(0, 1024)));
    return a;
}

RegistrationResult RegistrationAnswer(std::string_view answer)
{
    RegistrationResult r;
    // Tested before "OK", because the message may contain those letters: "ABORT,BOOK CLOSED" has
    // to stay an abort.
    if (Contains(answer, "ABORT")) {
        r.kind = AnswerKind::Abort;
        r.message = std::string(TrimRight(Tail(answer, 6)));
        return r;
    }
    if (!Contains(answer, "OK")) {
        r.kind = Failure(answer, r.message);
        return r;
    }
    r.kind = AnswerKind::Ok;
    r.userId = std::string(TrimRight(Tail(answer, 3)).substr(0, 12));
    return r;
}

GameListResult GameList(std::string_view answer)
{
    GameListResult g;
    if (!Contains(answer, "OK"))
        return g;
    g.ok = true;
    // Starts after the first comma wherever it stands, not at a fixed position: "OK,4001,3,7"
    // gives port 4001 and kinds 3 and 7.
    size_t at = answer.find(',');
    if (at == std::string_view::npos)
        return g;
    ++at;
    g.gamePort = Port(NextField(answer, at));
    while (at != std::string_view::npos) {
        int64_t k = LeadingNumber(TrimLeft(NextField(answer, at)));
        // Empty or non-numeric fields read as 0 and drop out here, so a trailing comma adds no
        // kind. The upper bound keeps the cast to int exact.
        if (k > 0 && k <= 0x7fffffff)
            g.kinds.push_back(static_cast<int>(k));
    }
    return g;
}

GoResult GoAnswer(std::string_view answer)
{
    GoResult g;
    g.allowed = Contains(answer, "OK");
    if (!g.allowed)
        g.offer = std::string(answer);
    return g;
}

SessionPathsResult SessionPaths(std::string_view profilePath, bool practice)
{
    SessionPathsResult r;
    std::string p(profilePath);
    for (char& c : p)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t slash = p.find_last_of("\\/");
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    // Searched from the file name on, so that a folder of the same name is not matched. The
    // capitals made above let any spelling match.
    size_t viru = p.find("VIRU.BMG", nameAt);
    r.dataFolder = p.substr(0, viru != std::string::npos ? viru : nameAt);
    if (practice) {
        // Runs after dataFolder is set and touches only an extension of the file name itself:
        // "c:\games\viru.bmg" gives the folder "C:\GAMES\" and the record file
        // "C:\GAMES\VIRU.LMG".
        size_t dot = p.rfind('.');
        if (dot != std::string::npos && dot >= nameAt && p.substr(dot) == ".BMG")
            p.replace(dot + 1, 3, "LMG");
    }
    r.recordFilePath = p;
    return r;
}

} // namespace corvel
