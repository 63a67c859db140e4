// What the player entered in the order dialog; the client sends it. Lives for the whole run
// and is never cleared as a whole: the bank fields keep what the player last confirmed.
#pragma once

#include <cstdint>

#include "lumbra/Cash/TextField.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra::cash {

struct OrderForm {
    int32_t type = 0; // order type 0 to 6
    TextField<21> amount{};
    uint8_t cardOnFile = 0; // 1 when GETCREDITCARDINFO gave a card
    TextField<31> name{};   // card holder
    TextField<21> cardtype{};
    TextField<31> cardno{};
    TextField<9> expdate{}; // mmyy
    TextField<8> securitycode{};
    uint8_t requestSecurityCode = 0; // the request box was ticked
    TextField<27> swift{};
    TextField<21> routing{};
    TextField<21> aba{};
    TextField<26> accountno{};
    TextField<31> accountname{};
    TextField<31> bankname{};
    TextField<31> bankaddress1{};
    TextField<31> bankaddress2{};
    TextField<31> bankaddress3{};
    TextField<11> bankzipcode{};
    TextField<21> banktown{};
    TextField<3> bankstate{};
    TextField<21> bankcountry{};
};

// GETCREDITCARDINFO found no card: the four card fields emptied, the flag cleared.
void ForgetCard(OrderForm& form);

// Once an order has gone out the security code has no business staying in memory, nor
// the card number the player typed when no card is on file.
void ForgetSecrets(OrderForm& form);

// Appends the ONLINE WITHDRAW request tags to the packet being composed, in the order the
// casino server reads them: type (the key of the form's type), amount, securitycode,
// cardtype, cardno, expdate, swift, routing, aba, accountno, accountname, bankname,
// bankaddress1-3, bankzipcode, banktown, bankstate, bankcountry.
void WriteWithdrawTags(MessageChannel& channel, const OrderForm& form);

// One request tag with its value.
void AddValueTag(MessageChannel& channel, const char* tag, const char* value);

} // namespace lumbra::cash
