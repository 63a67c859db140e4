/*
 * Lets a command-line tool treat an exchange as a plain call: AskOk returns an accepted answer and
 * AmountOf a number from it. Anything else goes to ToolFail, which prints to stderr and ends the
 * process with status 1.
 */
#include "lumbra/framework/testing/ToolExchange.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumbra/framework/Scan.h"

namespace lumbra::testing {

bool AnsweredOk(const std::optional<TagPairs>& answer, const char* answerName)
{
    if (!answer)
        return false;
    const std::string* ok = ExchangeRunner::Find(*answer, "answer");
    if (!ok || *ok != "ok")
        return false;
    if (!answerName)
        return true;
    const std::string* command = ExchangeRunner::Find(*answer, "command");
    return command && *command == answerName;
}

void ToolFail(const char* tool, const char* what, const std::optional<TagPairs>& answer)
{
    std::fprintf(stderr, "%s: %s: %s\n", tool, what, answer ? Describe(*answer).c_str() : "no answer");
    std::exit(1);
}

TagPairs AskOk(ExchangeRunner& runner, const TagPairs& request, const char* tool, const char* answerName)
{
    std::optional<TagPairs> answer = runner.Exchange(request);
    // ToolFail never returns, so the answer is present below. The label is the first pair's value:
    // a request starting command=deal is reported as "deal".
    if (!AnsweredOk(answer, answerName))
        ToolFail(tool, request.empty() ? "request" : request.front().second.c_str(), answer);
    return *answer;
}

double AmountOf(const TagPairs& answer, const char* tag, const char* tool)
{
    const std::string* v = ExchangeRunner::Find(answer, tag);
    double d = 0;
    if (!v || !ScanDouble(v->c_str(), d))
        ToolFail(tool, tag, answer);
    return d;
}

} // namespace lumbra::testing
