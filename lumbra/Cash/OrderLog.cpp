/*
 * Walks the answer's tags once, matching each against the column table.
 */
#include "lumbra/Cash/OrderLog.h"

#include "lumbra/framework/TagList.h"

namespace lumbra::cash {

// Entries must stay in OrderLogColumn order, because the matching index is also the cell index.
const OrderLogColumnInfo kOrderLogColumnInfo[kOrderLogColumns] = {
    {"Date", 110, "date"},    {"Id#", 55, "orderid"},    {"Type", 80, "type"},        {"State", 80, "state"},
    {"Amount", 55, "amount"}, {"Charge", 50, "service"}, {"Comment", 150, "comment"},
};

std::vector<OrderLogRow> ReadOrderLog(MessageChannel& channel)
{
    std::vector<OrderLogRow> rows; // rows.back() is the top of the list
    for (; channel.AtTag(); channel.NextTag()) {
        const char* tag = channel.TagName();
        int column = -1;
        for (int c = 0; c < kOrderLogColumns && column < 0; ++c)
            if (TagTextEqual(tag, kOrderLogColumnInfo[c].tag))
                column = c;
        // Runs before the empty check, so the orderid that opens a row is stored in it too.
        if (column == kLogOrderId)
            rows.emplace_back();
        if (column < 0 || rows.empty())
            continue;
        std::string value = channel.TagValue() ? channel.TagValue() : "";
        // "-25" becomes "-$25", and an empty value becomes "$".
        if (column == kLogAmount || column == kLogService)
            value = value.starts_with('-') ? "-$" + value.substr(1) : "$" + value;
        // The cut comes after the "$" is added, so that character counts towards the limit.
        if (value.size() > kOrderLogCellMax)
            value.resize(kOrderLogCellMax);
        rows.back()[column] = std::move(value);
    }
    return {rows.rbegin(), rows.rend()};
}

} // namespace lumbra::cash
