// Readers of the ecash query answers the window's dialogs show: the statement (MONE413)
// and the balance summary (MONE414). Every slice is clamped to the answer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

struct StatementTable {
    static constexpr int kMaxRows = 50;
    enum Column { Date, Operation, Withdrawals, Deposits, Balance, kColumns };
    using Row = std::array<std::string, kColumns>;
    int count = 0;         // rows the answer holds (the announced count cut to them)
    std::string message;   // count 0: the text from offset 20 (the server's message)
    std::vector<Row> rows; // the last min(count, 50) rows
};

// Nullopt when the answer holds no "MONE413". Fields are read at their fixed offsets
// from the start of the answer.
std::optional<StatementTable> ReadStatement(std::string_view answer);

struct SummaryTexts {
    bool refused = false;
    std::string message; // refused: the text after the first "*"
    // "%.2f" of the fields at 7, 17, 27 and 37 (missing ones read 0).
    std::string balance, deposits, withdrawals, depositLimit;
};
// Nullopt when the answer holds no "MONE414".
std::optional<SummaryTexts> ReadSummary(std::string_view answer);

// The statement dialog's heading font height for a client width.
int HeadingHeight(int clientWidth);

} // namespace corvel
