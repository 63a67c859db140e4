// The seven order types (five ways to deposit, two to withdraw), the per-type limits the
// casino server sends, and the texts built from them for the order dialog.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lumbra/Cash/TextField.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra::cash {

inline constexpr int kOrderTypeCount = 7;
inline constexpr int kCreditCardType = 0;    // the one deposit type that sends an order
inline constexpr int kFirstWithdrawType = 5; // 0-4 deposit, 5 and 6 withdrawal
inline constexpr int kBankDraftWithdrawType = 5;
inline constexpr int kWireWithdrawType = 6;

inline constexpr std::size_t kLimitTextSize = 256;    // with its NUL
inline constexpr std::size_t kLimitTextLongest = 247; // BuildLimitTexts stops at this length
inline constexpr std::size_t kOrderTextMax = 1023;    // an expanded template, without its NUL
inline constexpr std::size_t kOrderTemplateMax = 1000;

// The field marker of the service-charge templates: one byte, 164, in the cashier's
// single-byte character set (never its two-byte UTF-8 form).
inline constexpr char kFieldMark = '\xA4';

inline bool IsWithdrawType(int type)
{
    return type >= kFirstWithdrawType;
}

// One text item of an order page, drawn at the page's origin plus (x, y).
struct PageItem {
    int16_t x = 0;
    int16_t y = 0;
    int32_t style = 1; // 1 normal, 2 bold
    std::string text;
};

struct OrderTypeRow {
    std::string title; // the tab title
    std::string name;  // the page heading
    std::string key;   // the `type` value sent
    TextField<kLimitTextSize> limitsText{};
    std::string timeText;
    std::string serviceText; // a template until BuildLimitTexts expands it
    std::vector<PageItem> items;
};

using OrderTypeTable = std::array<OrderTypeRow, kOrderTypeCount>;

// The six limits of one type, in this order; 0 means "not set".
enum LimitIndex : int {
    kDepositService = 0,
    kMinDeposit = 1,
    kMaxDeposit = 2,
    kWithdrawService = 3,
    kMinWithdraw = 4,
    kMaxWithdraw = 5,
};
using LimitsRow = std::array<double, 6>;
using OrderLimits = std::array<LimitsRow, kOrderTypeCount>;

// The table as the cashier starts with it: limits texts empty, templates unexpanded, no
// page items (the order dialog adds those).
OrderTypeTable DefaultOrderTypes();

// The key sent as `type` for an order type; "" outside 0 to 6.
const char* OrderTypeKey(int type);

// The held GETORDERTYPEINFO answer from the read cursor to its end: `type` selects the
// first row with that key (any case) or none; a limit tag sets that row's limit; a limit
// tag while none is selected and any other tag are skipped. At the end a row sharing an
// earlier row's key takes that row's limits. 0 when a limit of a selected type is not one
// finite number (the limits read so far stay), else 1.
int ParseOrderTypeInfo(const OrderTypeTable& table, OrderLimits& limits, MessageChannel& channel);

// Shows a box (text, title); the window's message box.
using BoxFn = std::function<void(const char* text, const char* title)>;

// For types 0 to 6 in order: the limits text, then the expansion of the service-charge
// template; stops at the first type whose limits text reaches 247 characters. Once per
// run: the templates are replaced by their expansions.
void BuildLimitTexts(OrderTypeTable& table, const OrderLimits& limits, const BoxFn& box = {});

// The minimum sentence followed directly by the maximum sentence, deposit or withdrawal
// form by `type`, cut to 255 characters. 1 when shorter than 247 characters.
int FormatLimitText(TextField<kLimitTextSize>& text, const LimitsRow& row, int type);

// Replaces the template's fields (kFieldMark, name, kFieldMark): "None" for 0.0, else
// "$%.0f". A mark that starts none of the six fields is copied. A template over 1000
// characters sets `tooBig` (the caller shows "String to big"); the result is cut at 1023.
std::string ExpandOrderText(std::string_view templ, const LimitsRow& row, bool* tooBig = nullptr);

// 1 when the text holds only digits up to its end or up to `max` characters. With
// `strict` the text must also end within `max` characters.
int IsAllDigits(const char* text, std::size_t max, int strict);

} // namespace lumbra::cash
