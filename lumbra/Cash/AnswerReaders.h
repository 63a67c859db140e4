// The readers of the cashier's answers. Each reads strictly forward from the read cursor
// (the `answer` tag after the client's checks), so the tags must stand in the order given;
// other tags may stand between them.
#pragma once

#include "lumbra/Cash/CashierState.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra::cash {

struct CashierClient;

// The value under the cursor read as "%lf": 1 when it reads as one finite number ("nan"
// and "inf" do not), and `target` takes it; else 0 and `target` stays.
int ReadDoubleTag(MessageChannel& channel, double& target);

// GETUSER: pin, name, address1, address2, address3, zipcode, town, state, country; all
// nine must be present. `UserInfo` is cleared first; address2, address3 and state are
// emptied when they hold no letter or digit. 0 when a tag is missing.
int ParseUserInfo(UserInfo& info, MessageChannel& channel);

// GETACCOUNTINFO: ACCOUNTSUM and the six limits into the client. 0 when a tag is missing
// or not a number; then the client keeps what it had.
int ParseAccountInfo(CashierClient& client, MessageChannel& channel);

// GETCREDITCARDINFO answered "ok": CARDTYPE, NUMBER, EXPDATE, NAME. An empty value ends
// the reading with no card on file (the values read before it stay copied); all four
// given means a card on file. 0 when a tag is missing.
int ParseCardInfo(OrderForm& form, MessageChannel& channel);

} // namespace lumbra::cash
