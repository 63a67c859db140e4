/*
 * Empties the sensitive parts of an order form and writes the form out as withdrawal tags. The two
 * clearing functions are tied by cardOnFile: ForgetCard resets it, so a later ForgetSecrets
 * empties the card number as well.
 */
#include "lumbra/Cash/OrderForm.h"

#include "lumbra/Cash/OrderTypes.h"

namespace lumbra::cash {

void ForgetCard(OrderForm& form)
{
    form.cardOnFile = 0;
    ClearText(form.cardtype);
    ClearText(form.cardno);
    ClearText(form.expdate);
    ClearText(form.name);
}

void ForgetSecrets(OrderForm& form)
{
    ClearText(form.securitycode);
    // With a card on file the number stays in the form, so the flag has to be right before this
    // call.
    if (!form.cardOnFile)
        ClearText(form.cardno);
}

void AddValueTag(MessageChannel& channel, const char* tag, const char* value)
{
    channel.AddTag(tag);
    channel.SetValue(value);
}

void WriteWithdrawTags(MessageChannel& channel, const OrderForm& form)
{
    AddValueTag(channel, "type", OrderTypeKey(form.type));
    const struct {
        const char* tag;
        const char* value;
    } tags[] = {
        {"amount", form.amount.data()},
        {"securitycode", form.securitycode.data()},
        {"cardtype", form.cardtype.data()},
        {"cardno", form.cardno.data()},
        {"expdate", form.expdate.data()},
        {"swift", form.swift.data()},
        {"routing", form.routing.data()},
        {"aba", form.aba.data()},
        {"accountno", form.accountno.data()},
        {"accountname", form.accountname.data()},
        {"bankname", form.bankname.data()},
        {"bankaddress1", form.bankaddress1.data()},
        {"bankaddress2", form.bankaddress2.data()},
        {"bankaddress3", form.bankaddress3.data()},
        {"bankzipcode", form.bankzipcode.data()},
        {"banktown", form.banktown.data()},
        {"bankstate", form.bankstate.data()},
        {"bankcountry", form.bankcountry.data()},
    };
    // The array order is the sending order. An unfilled field is not skipped: its tag is added
    // with an empty value.
    for (const auto& t : tags)
        AddValueTag(channel, t.tag, t.value);
}

} // namespace lumbra::cash
