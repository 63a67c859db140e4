// The packet header and the assembler: the header's bytes, packets cut anywhere, and the
// headers that stop the reading.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/wire/PacketAssembler.h"

namespace lumbra::mainclient {
namespace {

using Step = PacketAssembler::Step;

// Feeds `wire` in chunks of the given sizes (the last one repeated); the bodies' texts.
std::vector<std::string> Assemble(const std::string& wire, std::vector<std::size_t> chunks,
                                  Step* last = nullptr)
{
    // One assembler serves the whole stream, so a packet's state carries over from chunk to chunk.
    PacketAssembler a;
    std::vector<std::string> texts;
    std::size_t at = 0, chunk = 0;
    Step step = Step::More;
    while (at < wire.size()) {
        // Sizes {10, 15, 100} cut 10 bytes, then 15, then up to 100 at a time, capped by what is
        // left of the wire.
        const std::size_t n = std::min(chunks[std::min(chunk++, chunks.size() - 1)], wire.size() - at);
        std::size_t done = 0;
        // Feed stops at a packet's end, so a chunk that also holds the next packet's start needs
        // further calls.
        while (done < n) {
            std::size_t used = 0;
            step = a.Feed(std::span<const char>(wire.data() + at + done, n - done), used);
            done += used;
            if (step == Step::Complete) {
                texts.emplace_back(a.BodyText().value_or("<no text>"));
                // Without this, Feed would keep answering Complete with used at 0 and the loop
                // would not end.
                a.NextPacket();
            } else if (step != Step::More) {
                if (last)
                    *last = step;
                // After a failure Feed takes nothing more, so the texts gathered so far are
                // returned.
                return texts;
            }
        }
        at += n;
    }
    if (last)
        *last = step;
    return texts;
}

TEST(PacketHeaderTest, A57ByteBodyGoesOutAs82Bytes)
{
    const std::string text(56, 'x');
    const std::string wire = FramePacket(text);
    ASSERT_EQ(wire.size(), 82u);
    EXPECT_EQ(wire.substr(0, 25), "VOKA         57 VOKN/1.0\n");
    // Index 81 is the last byte, 25 + 57 - 1: the NUL that the length counts.
    EXPECT_EQ(wire[81], '\0');
    // The longest text that fits: 16383 bytes and the NUL fill the buffer size exactly. One byte
    // more, on the next line, gives an empty string.
    EXPECT_TRUE(FramePacket(std::string(kBodyMax - 1, 'a')).size() == kPacketBufferSize);
    EXPECT_TRUE(FramePacket(std::string(kBodyMax, 'a')).empty());
}

TEST(PacketAssemblerTest, PacketsCutAnywhereComeOutWhole)
{
    const std::string one = FramePacket("command=ping");
    const std::string two = FramePacket("answer=pong&&x=1");
    struct Case {
        const char* name;
        std::vector<std::size_t> chunks;
    };
    // The packets are 38 and 42 bytes long. The 100 and 4096 chunks run over the boundary between
    // them, and so do the 7s: the chunk at offset 35 holds 3 bytes of the first packet and 4 of
    // the second.
    const Case cases[] = {{"10+15 then the body", {10, 15, 100}},
                          {"byte by byte", {1}},
                          {"both in one chunk", {4096}},
                          {"7s", {7}}};
    for (const auto& c : cases) {
        Step last = Step::More;
        const auto texts = Assemble(one + two, c.chunks, &last);
        ASSERT_EQ(texts.size(), 2u) << c.name;
        EXPECT_EQ(texts[0], "command=ping") << c.name;
        EXPECT_EQ(texts[1], "answer=pong&&x=1") << c.name;
        // The stream ends exactly with the second packet, so the last step is Complete and not
        // More.
        EXPECT_EQ(last, Step::Complete) << c.name;
    }
}

// Drives Wanted, WritePos and Advance directly, as a caller that reads straight into the buffer
// does.
TEST(PacketAssemblerTest, TheHeaderIsReadOnlyWhenWholeAndAReadNeverTakesTheNextPacket)
{
    const std::string wire = FramePacket("a=1") + FramePacket("b=2");
    PacketAssembler a;
    EXPECT_EQ(a.Wanted(), 25u);
    std::memcpy(a.WritePos(), wire.data(), 10);
    EXPECT_EQ(a.Advance(10), Step::More);
    // Ten bytes already hold the start and part of the length field, yet nothing is parsed before
    // all 25 are in.
    EXPECT_EQ(a.Expected(), 0u);
    EXPECT_EQ(a.GetState(), PacketAssembler::InPacket);
    EXPECT_EQ(a.Wanted(), 15u);
    std::memcpy(a.WritePos(), wire.data() + 10, 15);
    EXPECT_EQ(a.Advance(15), Step::More);
    // "a=1" with its NUL is a 4-byte body, so the packet is 25 + 4 = 29 bytes and 4 are still
    // wanted.
    EXPECT_EQ(a.Expected(), 29u);
    EXPECT_EQ(a.Wanted(), 4u);
    std::memcpy(a.WritePos(), wire.data() + 25, 4);
    EXPECT_EQ(a.Advance(4), Step::Complete);
    EXPECT_EQ(a.Wanted(), 0u); // held until NextPacket
    EXPECT_EQ(*a.BodyText(), "a=1");
    a.NextPacket();
    EXPECT_EQ(a.GetState(), PacketAssembler::WaitHeader);
    EXPECT_EQ(a.Wanted(), 25u);
}

TEST(PacketAssemblerTest, BadHeadersStopTheReading)
{
    struct Case {
        const char* header;
        Step step;
    };
    // 0 and 16385 lie just outside the allowed range. "-1" is a number and fails on range, while
    // "abc" and a blank field hold no digits and give NotANumber.
    const Case cases[] = {
        {"VOKA          0 VOKN/1.0\n", Step::BadHeader},  {"VOKA      16385 VOKN/1.0\n", Step::BadHeader},
        {"VOKA         -1 VOKN/1.0\n", Step::BadHeader},  {"VOKA        abc VOKN/1.0\n", Step::NotANumber},
        {"VOKA            VOKN/1.0\n", Step::NotANumber}, {"KOVA          5 VOKN/1.0\n", Step::BadHeader},
        {"VOKA      16384 XXXXXXXX\n", Step::More}, // only start and length are looked at
    };
    for (const auto& c : cases) {
        PacketAssembler a;
        std::size_t used = 0;
        EXPECT_EQ(a.Feed(std::span<const char>(c.header, 25), used), c.step) << c.header;
        if (c.step != Step::More) {
            EXPECT_EQ(a.GetState(), PacketAssembler::Failed) << c.header;
            EXPECT_EQ(a.Wanted(), 0u) << c.header;
            // The failure sticks: a later Feed reports BadHeader, even where the first answer was
            // NotANumber, and takes no bytes.
            EXPECT_EQ(a.Feed(std::span<const char>("x", 1), used), Step::BadHeader);
            EXPECT_EQ(used, 0u);
        }
    }
}

TEST(PacketAssemblerTest, ABodyWithoutItsNulIsNoText)
{
    std::string wire = FramePacket("abc");
    // Overwrites the only NUL. The length still says 4, so the packet completes, but BodyText
    // finds no end for the text.
    wire.back() = 'd';
    PacketAssembler a;
    std::size_t used = 0;
    ASSERT_EQ(a.Feed(wire, used), Step::Complete);
    EXPECT_FALSE(a.BodyText());
    // A NUL inside ends the text there.
    std::string inner = FramePacket(std::string("ab\0cd", 5));
    // The body is 6 bytes: the five given, with a NUL at index 2, and the closing NUL. The text
    // ends at the first one.
    PacketAssembler b;
    ASSERT_EQ(b.Feed(inner, used), Step::Complete);
    EXPECT_EQ(*b.BodyText(), "ab");
}

} // namespace
} // namespace lumbra::mainclient
