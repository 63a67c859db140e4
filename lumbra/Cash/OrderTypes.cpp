/*
 * Turns the casino server's limits into the wording of the order dialog. DefaultOrderTypes copies
 * the fixed texts into a fresh table, ParseOrderTypeInfo matches the server's keys against that
 * table and fills the limits, and BuildLimitTexts then writes the limit sentences and expands the
 * service templates. The limits have to be in place before that last step, as it overwrites the
 * templates. One order type number, 0 to 6, indexes kTypes, the table and the limits alike.
 */
#include "lumbra/Cash/OrderTypes.h"

#include "lumbra/Cash/AnswerReaders.h"
#include "lumbra/Cash/Format.h"
#include "lumbra/framework/TagList.h"

namespace lumbra::cash {
namespace {

// The mark sits in literals of its own, which the language joins: in a single literal "\xA4" would
// take the d and e of "depss" as further hex digits.
#define CASH_FIELD(name) "\xA4" name "\xA4"

struct TypeText {
    const char* title;
    const char* key;
    const char* time;
    const char* service;
};

const TypeText kTypes[kOrderTypeCount] = {
    {"CreditCard", "creditcard", "2-3 minutes, usually about 30 seconds.", CASH_FIELD("depss")},
    {"Bank Draft/Personal Check", "bankdraft",
     "Bank Drafts approximately 10 days, faster for larger banks. Personal Checks 4-21 days.",
     CASH_FIELD("depss")},
    {"Wire Transfer", "wiretransfer",
     "Available at your account immediately as we receive confirmation from bank. Usually 1 day, in some "
     "cases 2-3 days.",
     CASH_FIELD("depss") ", except the local bank fee for wire transfer."},
    {"Western Union Quick Pay", "WUQuickpay",
     "Normally available within a few hours. Usually 30 minutes during regular business hours.",
     "WU charges $15 USD for transfers up to $3000 USD, and $25 USD between $3001-$5000."},
    {"Western Union Money Transfer", "WUMoneyTransfer",
     "During regular business- hours 2-3 hours, or let Western Union call the reciever to decrease the time "
     "of transfer.",
     "Check with your local Western Union office."},
    {"Bank Draft", "bankdraft", "Usually 5-10 days.", CASH_FIELD("withss") " USD"},
    {"Wire Transfer", "wiretransfer", "Usually 1 day, in some cases 2-3 days.",
     CASH_FIELD(
         "withss") " USD. Any additional fees check your local bank. There is usually a fee of $10 USD "
                   "for receiving a wire transfer but local differences may occur."},
};

// The limit tags of GETORDERTYPEINFO and the template fields, both in LimitIndex order.
const char* const kLimitTags[6] = {"depositservice",  "mindeposit",  "maxdeposit",
                                   "withdrawservice", "minwithdraw", "maxwithdraw"};
const char* const kTemplateFields[6] = {CASH_FIELD("depss"),  CASH_FIELD("mindep"),  CASH_FIELD("maxdep"),
                                        CASH_FIELD("withss"), CASH_FIELD("minwith"), CASH_FIELD("maxwith")};

#undef CASH_FIELD

int LimitTagIndex(const char* tag)
{
    for (int i = 0; i < 6; ++i)
        if (TagTextEqual(tag, kLimitTags[i]))
            return i;
    return -1;
}

} // namespace

OrderTypeTable DefaultOrderTypes()
{
    OrderTypeTable table;
    for (int i = 0; i < kOrderTypeCount; ++i) {
        table[i].title = kTypes[i].title;
        table[i].name = kTypes[i].title;
        table[i].key = kTypes[i].key;
        table[i].timeText = kTypes[i].time;
        table[i].serviceText = kTypes[i].service;
    }
    return table;
}

const char* OrderTypeKey(int type)
{
    return type >= 0 && type < kOrderTypeCount ? kTypes[type].key : "";
}

int ParseOrderTypeInfo(const OrderTypeTable& table, OrderLimits& limits, MessageChannel& channel)
{
    int selected = -1;
    for (; channel.AtTag(); channel.NextTag()) {
        const char* tag = channel.TagName();
        if (TagTextEqual(tag, "type")) {
            // The previous row is forgotten first, so limits that follow an unknown key are
            // skipped instead of landing in the type before it.
            selected = -1;
            for (int i = 0; i < kOrderTypeCount && selected < 0; ++i)
                if (TagTextEqual(channel.TagValue(), table[i].key.c_str()))
                    selected = i;
            continue;
        }
        int limit = LimitTagIndex(tag);
        if (selected < 0 || limit < 0)
            continue;
        // Leaving here also skips the copying below, so rows that share a key do not get their
        // limits.
        if (!ReadDoubleTag(channel, limits[selected][limit]))
            return 0;
    }
    // The search above stops at the first match, so a later row with the same key gets nothing
    // directly. With the default keys row 5 takes the limits of row 1 ("bankdraft") and row 6
    // those of row 2 ("wiretransfer"), deposit and withdrawal limits together.
    for (int later = 1; later < kOrderTypeCount; ++later)
        for (int earlier = 0; earlier < later; ++earlier)
            if (TagTextEqual(table[later].key.c_str(), table[earlier].key.c_str())) {
                limits[later] = limits[earlier];
                break;
            }
    return 1;
}

int FormatLimitText(TextField<kLimitTextSize>& text, const LimitsRow& row, int type)
{
    bool withdraw = IsWithdrawType(type);
    double min = row[withdraw ? kMinWithdraw : kMinDeposit];
    double max = row[withdraw ? kMaxWithdraw : kMaxDeposit];
    // A deposit row with minimum 20 and maximum 500 gives "The minimum amount is $20 USD.The
    // maximum amount is $500 USD per 30 days."; cents are rounded away.
    std::string out = min != 0.0 ? Format("The minimum amount is $%.0f USD.", min)
                                 : std::string("No minimum amount is set.");
    if (max == 0.0)
        out += "No maximum amount is set.";
    else if (withdraw)
        out += Format(
            "The maximum amount is $%.0f USD per 30 days. This does not include the deposited amount.", max);
    else
        out += Format("The maximum amount is $%.0f USD per 30 days.", max);
    CopyText(text, out.c_str());
    // Measured after the cut, so an overlong text counts as 255 and gives 0 too.
    return TextLength(text) < kLimitTextLongest ? 1 : 0;
}

std::string ExpandOrderText(std::string_view templ, const LimitsRow& row, bool* tooBig)
{
    if (tooBig)
        *tooBig = templ.size() > kOrderTemplateMax;
    std::string out;
    std::size_t i = 0;
    while (i < templ.size() && out.size() < kOrderTextMax) {
        int field = -1;
        if (templ[i] == kFieldMark)
            for (int f = 0; f < 6 && field < 0; ++f)
                if (templ.substr(i).starts_with(kTemplateFields[f]))
                    field = f;
        if (field < 0) {
            out.push_back(templ[i++]);
            continue;
        }
        // A withdrawal service of 15 turns the withss field followed by " USD" into "$15 USD"; i
        // then moves on by 8 bytes, the six letters and both marks.
        out += row[field] == 0.0 ? std::string("None") : Format("$%.0f", row[field]);
        i += std::string_view(kTemplateFields[field]).size();
    }
    // The loop tests the length before it appends, so the text of a last field can run past the
    // limit.
    if (out.size() > kOrderTextMax)
        out.resize(kOrderTextMax);
    return out;
}

void BuildLimitTexts(OrderTypeTable& table, const OrderLimits& limits, const BoxFn& box)
{
    for (int type = 0; type < kOrderTypeCount; ++type) {
        if (!FormatLimitText(table[type].limitsText, limits[type], type))
            break;
        bool tooBig = false;
        // A template that is too big is still expanded; the flag only leads to the box.
        table[type].serviceText = ExpandOrderText(table[type].serviceText, limits[type], &tooBig);
        if (tooBig && box)
            box("String to big", "Error");
    }
}

// Empty text passes, null does not. "12a" with max 2 gives 1, since the a is not looked at, but 0
// with strict. Strict reads text[max] after max digits, so that position must be readable.
int IsAllDigits(const char* text, std::size_t max, int strict)
{
    if (!text)
        return 0;
    std::size_t i = 0;
    for (; i < max && text[i] != '\0'; ++i)
        if (text[i] < '0' || text[i] > '9')
            return 0;
    if (strict && text[i] != '\0')
        return 0;
    return 1;
}

} // namespace lumbra::cash
