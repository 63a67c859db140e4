// The wager dialog: template 201, "Enter Amount:" and edit 301 of 14 characters.
#pragma once

#include <string>

#include "platform/owl/owl.h"

namespace horse {

inline constexpr int kOtherDialogId = 201;
inline constexpr int kWagerEditId = 301;
// The edit's text limit with the terminator: the size of the transfer buffer.
inline constexpr unsigned kWagerBufferBytes = 15;

class TOtherDialog : public owl::TDialog {
public:
    explicit TOtherDialog(owl::TWindow* parent);

private:
    owl::TEdit edit_;
};

// Runs the dialog modally over parent with text (at most 14 characters) in its 15-byte
// transfer buffer; on "Ok" text becomes what the edit holds. The id it ended with.
int RunWagerDialog(owl::TWindow& parent, std::string& text);

} // namespace horse
