/*
 * Writes and reads the fixed 25-byte header and frames outgoing text behind it. FramePacket calls
 * Init before SetLength, because the template would blank out a length already written. Check
 * parses the field by hand and sets length on Ok alone.
 */
#include "lumbra/mainclient/wire/PacketHeader.h"

#include <cstdio>
#include <cstring>

namespace lumbra::mainclient {

namespace {

constexpr char kTemplate[] = "VOKA            VOKN/1.0\n";
// sizeof counts the literal's NUL, which is not part of the header.
static_assert(sizeof kTemplate - 1 == kHeaderSize);
constexpr std::size_t kLengthAt = 5, kLengthSize = 10;

} // namespace

void PacketHeader::Init(std::span<char, kHeaderSize> header)
{
    std::memcpy(header.data(), kTemplate, kHeaderSize);
}

void PacketHeader::SetLength(std::span<char, kHeaderSize> header, std::size_t length)
{
    // The extra char takes snprintf's NUL, which is not copied. For 57 the field is eight blanks
    // and "57".
    char field[kLengthSize + 1];
    std::snprintf(field, sizeof field, "%10d", static_cast<int>(length));
    std::memcpy(header.data() + kLengthAt, field, kLengthSize);
    header[kLengthAt + kLengthSize] = ' ';
}

HeaderCheck PacketHeader::Check(std::span<const char, kHeaderSize> header, std::size_t& length)
{
    if (std::memcmp(header.data(), "VOKA", 4) != 0)
        return HeaderCheck::BadStart;
    // The field as "%10d" reads it: blanks, an optional sign, digits; what follows the
    // digits within the field is not looked at.
    std::size_t i = kLengthAt;
    const std::size_t end = kLengthAt + kLengthSize;
    while (i < end && (header[i] == ' ' || header[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < end && (header[i] == '-' || header[i] == '+'))
        negative = header[i++] == '-';
    if (i >= end || header[i] < '0' || header[i] > '9')
        return HeaderCheck::NotANumber;
    long long value = 0;
    // The field's ten characters keep value below 10^10, so it cannot overflow.
    for (; i < end && header[i] >= '0' && header[i] <= '9'; ++i)
        value = value * 10 + (header[i] - '0');
    if (negative)
        value = -value;
    // The sign is applied before this test, so "-1" gives BadLength and not NotANumber.
    if (value < 1 || value > static_cast<long long>(kBodyMax))
        return HeaderCheck::BadLength;
    length = static_cast<std::size_t>(value);
    return HeaderCheck::Ok;
}

std::string FramePacket(std::string_view text)
{
    // The NUL counts, so the longest text is 16383 bytes.
    const std::size_t body = text.size() + 1;
    if (body > kBodyMax)
        return {};
    // The zero fill already supplies the closing NUL; only the text is copied over it.
    std::string out(kHeaderSize + body, '\0');
    std::span<char, kHeaderSize> header(out.data(), kHeaderSize);
    PacketHeader::Init(header);
    PacketHeader::SetLength(header, body);
    std::memcpy(out.data() + kHeaderSize, text.data(), text.size());
    return out;
}

} // namespace lumbra::mainclient
