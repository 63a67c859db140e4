/*
 * Turns a held answer packet into user, account and card data by stepping the channel's cursor
 * from tag to tag. Because the cursor only moves forward, the order of the lookups is part of the
 * protocol and must not be changed. The three parsers differ in what a failure leaves behind: user
 * info may be partly filled, account values are untouched, and card fields may be partly
 * overwritten with cardOnFile at 0.
 */
#include "lumbra/Cash/AnswerReaders.h"

#include <cctype>
#include <cmath>

#include "lumbra/Cash/CashierClient.h"
#include "lumbra/framework/Scan.h"

namespace lumbra::cash {
namespace {

template <std::size_t N> bool FindText(MessageChannel& channel, const char* tag, TextField<N>& field)
{
    if (!channel.FindTag(tag))
        return false;
    CopyText(field, channel.TagValue());
    return true;
}

// A field of only punctuation or blanks, such as "-", becomes empty, while "Apt 4" stays whole.
// The cast is needed because isalnum is undefined for negative char values.
template <std::size_t N> void EmptyUnlessAlnum(TextField<N>& field)
{
    for (char c : field) {
        if (c == '\0')
            break;
        if (std::isalnum(static_cast<unsigned char>(c)))
            return;
    }
    ClearText(field);
}

} // namespace

int ReadDoubleTag(MessageChannel& channel, double& target)
{
    double value = 0;
    // The tests run left to right, so the value is fetched only at a tag and isfinite sees only a
    // scanned number.
    if (!channel.AtTag() || !ScanDouble(channel.TagValue(), value) || !std::isfinite(value))
        return 0;
    target = value;
    return 1;
}

int ParseUserInfo(UserInfo& info, MessageChannel& channel)
{
    info = UserInfo{};
    // The && chain stops at the first missing tag, leaving the fields read before it filled.
    bool ok = FindText(channel, "pin", info.pin) && FindText(channel, "name", info.name) &&
              FindText(channel, "address1", info.address1) && FindText(channel, "address2", info.address2) &&
              FindText(channel, "address3", info.address3) && FindText(channel, "zipcode", info.zipcode) &&
              FindText(channel, "town", info.town) && FindText(channel, "state", info.state) &&
              FindText(channel, "country", info.country);
    if (!ok)
        return 0;
    EmptyUnlessAlnum(info.address2);
    EmptyUnlessAlnum(info.address3);
    EmptyUnlessAlnum(info.state);
    return 1;
}

int ParseAccountInfo(CashierClient& client, MessageChannel& channel)
{
    const char* const tags[7] = {"ACCOUNTSUM",          "securitylimit",        "currentsecuritylimit",
                                 "maxdepositper30days", "maxwithdrawper30days", "maxdeposit",
                                 "maxwithdraw"};
    // Gathered locally first, so a bad seventh value cannot leave the client with six new numbers
    // and one old one.
    double values[7] = {};
    for (int i = 0; i < 7; ++i)
        if (!channel.FindTag(tags[i]) || !ReadDoubleTag(channel, values[i]))
            return 0;
    client.ACCOUNTSUM = values[0];
    client.securitylimit = values[1];
    client.currentsecuritylimit = values[2];
    client.maxdepositper30days = values[3];
    client.maxwithdrawper30days = values[4];
    client.maxdeposit = values[5];
    client.maxwithdraw = values[6];
    return 1;
}

int ParseCardInfo(OrderForm& form, MessageChannel& channel)
{
    // Set before any reading, so both early returns below report no card.
    form.cardOnFile = 0;
    struct Field {
        const char* tag;
        char* data;
        std::size_t size;
    };
    const Field fields[4] = {{"CARDTYPE", form.cardtype.data(), form.cardtype.size()},
                             {"NUMBER", form.cardno.data(), form.cardno.size()},
                             {"EXPDATE", form.expdate.data(), form.expdate.size()},
                             {"NAME", form.name.data(), form.name.size()}};
    for (const Field& f : fields) {
        if (!channel.FindTag(f.tag))
            return 0;
        const char* value = channel.TagValue();
        std::size_t n = 0;
        // Stops one short of the field's size to keep room for the terminator: a field of 20 takes
        // at most 19 characters. The loop after it zeroes the rest, so no tail of a longer earlier
        // value remains.
        for (; value && n + 1 < f.size && value[n] != '\0'; ++n)
            f.data[n] = value[n];
        for (std::size_t i = n; i < f.size; ++i)
            f.data[i] = '\0';
        if (n == 0)
            return 1; // no card on file
    }
    form.cardOnFile = 1;
    return 1;
}

} // namespace lumbra::cash
