// The answer checks the game tools share. A tool stops at the first answer it cannot
// use, with the request and the answer on stderr and exit code 1.
#pragma once

#include <optional>

#include "lumbra/framework/testing/ExchangeRunner.h"

namespace lumbra::testing {

// True when an answer came with answer=ok and, when `answerName` is given, with that
// command.
bool AnsweredOk(const std::optional<TagPairs>& answer, const char* answerName = nullptr);

// "<tool>: <what>: <answer's pairs>" on stderr, then exit code 1.
[[noreturn]] void ToolFail(const char* tool, const char* what, const std::optional<TagPairs>& answer);

// The request's answer, which must be AnsweredOk; else ToolFail naming the request.
TagPairs AskOk(ExchangeRunner& runner, const TagPairs& request, const char* tool,
               const char* answerName = nullptr);

// The amount under `tag`; ToolFail when it is missing or does not read as a number.
double AmountOf(const TagPairs& answer, const char* tag, const char* tool);

} // namespace lumbra::testing
