// The GETORDERLOG answer as the rows of the account-log dialog.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "lumbra/framework/MessageChannel.h"

namespace lumbra::cash {

// Columns in the dialog's order, with the tag each is read from.
enum OrderLogColumn : int {
    kLogDate = 0,
    kLogOrderId = 1,
    kLogType = 2,
    kLogState = 3,
    kLogAmount = 4,
    kLogService = 5,
    kLogComment = 6,
};
inline constexpr int kOrderLogColumns = 7;
// A cell is cut to this many characters.
inline constexpr std::size_t kOrderLogCellMax = 255;

using OrderLogRow = std::array<std::string, kOrderLogColumns>;

// The held answer from the read cursor to its end: every `orderid` starts a new row at the
// top, and each of the seven tags sets its column of the top row, so the records come out
// newest-first. Tags before the first `orderid` and all other tags are ignored. amount and
// service are shown as "$%s", or "-$" and the rest for a leading "-".
std::vector<OrderLogRow> ReadOrderLog(MessageChannel& channel);

// The column titles and widths in pixels.
struct OrderLogColumnInfo {
    const char* title;
    int width;
    const char* tag;
};
extern const OrderLogColumnInfo kOrderLogColumnInfo[kOrderLogColumns];

} // namespace lumbra::cash
