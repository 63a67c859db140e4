/*
 * Checks the desktop wire format from both sides: what Encode and the blob encoders write must
 * come back unchanged, and damaged bytes must be turned down. Frames go either through
 * FrameBuffer, which cuts a byte stream into frames, or straight to Decode, which takes one frame
 * without its length prefix.
 */
#include <gtest/gtest.h>

#include "platform/desktop/protocol.h"

using namespace win::desk;

namespace {

// Drops the four-byte length prefix that Encode writes, because Decode takes the body alone;
// framed must hold at least those four bytes.
std::vector<uint8_t> Body(const std::vector<uint8_t>& framed)
{
    return std::vector<uint8_t>(framed.begin() + 4, framed.end());
}

} // namespace

TEST(DesktopProtocol, FramesRoundTripThroughTheBuffer)
{
    Frame c = Make(Kind::Call);
    c.f[call::Id].n = 7;
    c.f[call::LParam].n = static_cast<uint64_t>(int64_t{-5});
    // The explicit length 3 keeps the zero byte and what follows it; built from the literal alone,
    // the string would end after "a".
    c.f[call::Data].s = std::string("a\0b", 3);
    Frame u = Make(Kind::WindowUpdate);
    u.f[update::Title].s = "Title";
    auto a = Encode(c), b = Encode(u);
    std::vector<uint8_t> stream(a);
    stream.insert(stream.end(), b.begin(), b.end());

    // Byte by byte: frames come out whole and in order.
    FrameBuffer fb;
    std::vector<Frame> got;
    for (uint8_t byte : stream) {
        fb.Append(&byte, 1);
        Frame f;
        while (fb.Take(f) == FrameBuffer::Next::Frame)
            got.push_back(f);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, Kind::Call);
    EXPECT_EQ(got[0].U32(call::Id), 7u);
    EXPECT_EQ(got[0].I64(call::LParam), -5);
    EXPECT_EQ(got[0].Str(call::Data), std::string("a\0b", 3));
    EXPECT_EQ(got[1].Str(update::Title), "Title");
}

TEST(DesktopProtocol, MalformedFramesAreRefused)
{
    auto good = Body(Encode(Make(Kind::Reply)));
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    };
    // Each copy gets one change below, so a refusal can be tied to that change.
    std::vector<uint8_t> unknown = good, shortened = good, longer = good, hugeString = good;
    unknown[0] = 0x77;
    shortened.pop_back();
    longer.push_back(0);
    // The Reply's data length (after kind 2 + id 4 + result 8) claims more than is there.
    hugeString[14] = 0xff;
    const Case cases[] = {{"empty", {}},
                          {"unknown kind", unknown},
                          {"cut short", shortened},
                          {"trailing byte", longer},
                          {"string past the end", hugeString}};
    // The unchanged body must decode, or the refusals below would prove nothing.
    ASSERT_TRUE(Decode(good).has_value());
    for (const Case& c : cases)
        EXPECT_FALSE(Decode(c.body).has_value()) << c.what;

    FrameBuffer fb;
    // Read low byte first, the prefix claims 0x7fffffff bytes; Take must answer Bad at once and
    // not NeedMore, which would leave a reader waiting for them.
    const uint8_t tooLong[] = {0xff, 0xff, 0xff, 0x7f, 1, 0};
    fb.Append(tooLong, sizeof tooLong);
    Frame f;
    EXPECT_EQ(fb.Take(f), FrameBuffer::Next::Bad);
}

TEST(DesktopProtocol, BlobsRoundTripAndRefuseLies)
{
    std::vector<ControlEntry> tree{{1, 0, 0, kVisible, 0, 0, 100, 50, "Top", "Title"},
                                   {2, 1, 7, kEnabled, -5, 3, 10, 20, "Button", "OK"},
                                   {0, 1, 3, kVisible, 8, 8, 79, 104, "Image", "", "Image1", "12"}};
    auto back = DecodeTree(EncodeTree(tree));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[1].left, -5);
    EXPECT_EQ((*back)[1].text, "OK");
    EXPECT_EQ((*back)[2].name, "Image1");
    EXPECT_EQ((*back)[2].tag, "12");

    std::vector<LogEntry> log{{"msgbox", "Quit?", 12}};
    auto l = DecodeLog(EncodeLog(log));
    ASSERT_TRUE(l);
    EXPECT_EQ((*l)[0].timeMs, 12u);

    std::string lying = EncodeLog(log);
    lying[0] = '\x7f'; // 127 entries in a blob that holds one
    EXPECT_FALSE(DecodeLog(lying));
    EXPECT_FALSE(DecodeList(std::string("\x01\x00\x00", 3)));
}
