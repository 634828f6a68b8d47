// The library's reader of the board's answers fed arbitrary bytes, after its first two bytes name
// the answer awaited (a greeting's or the settings', and its sequence number): an answer is taken
// only once a whole frame of that type has been received, with a good checksum and that number, as
// EncodeFrame would write it, and stays taken; after any garbage, once enough bytes end every false
// start, an answer with another number, another type or a bad checksum, and status frames of any
// number, are passed over and the right one taken on its last byte, within one piece of bytes.
#include "tests/fuzz/FuzzInput.h"
#include "zantry/serial/AwaitedAnswer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Encoded(std::uint8_t type, std::uint8_t seq)
{
    const std::uint8_t payload[HELLO_ANSWER_SIZE] = {PROTOCOL_VERSION, 1, 2, 3, 4};
    const std::uint8_t size =
        type == FRAME_HELLO_ANSWER ? HELLO_ANSWER_SIZE : (type == FRAME_STATUS ? STATUS_PAYLOAD_SIZE : 1);
    std::vector<std::uint8_t> frame(FRAME_MAX_SIZE);
    frame.resize(EncodeFrame(type, seq, payload, size, frame.data()));
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t type = (data[0] & 1) != 0 ? FRAME_HELLO_ANSWER : FRAME_CONFIG_ANSWER;
    const std::uint8_t seq = data[1];
    CAwaitedAnswer answer;
    answer.Await(type, seq);
    // The garbage, then zeros that end any false start in it (or complete a frame it began).
    std::vector<std::uint8_t> stream(data + 2, data + size);
    stream.insert(stream.end(), FRAME_MAX_SIZE, 0);
    for (std::size_t i = 0; i < stream.size(); ++i)
    {
        const bool bBefore = answer.HasCome();
        const bool bCome = answer.Take(&stream[i], 1);
        Require(bCome == answer.HasCome(), "Take tells what HasCome does");
        Require(bCome || !bBefore, "an answer once taken stays taken");
        if (!bCome || bBefore)
            continue;
        const Frame& frame = answer.Answer();
        Require(frame.type == type && frame.seq == seq, "the answer awaited", std::to_string(frame.seq));
        std::vector<std::uint8_t> again(FRAME_MAX_SIZE);
        again.resize(EncodeFrame(frame.type, frame.seq, frame.payload, frame.size, again.data()));
        // A frame inside a false start's length is found once that start fails, a few bytes after its end.
        const auto received = stream.begin() + static_cast<std::ptrdiff_t>(i + 1);
        Require(std::search(stream.begin(), received, again.begin(), again.end()) != received,
                "taken once the whole frame is received", std::to_string(i));
    }
    if (answer.HasCome())
        return 0;

    // Then only the right answer counts, found inside one piece.
    std::vector<std::uint8_t> bytes;
    const std::uint8_t other = type == FRAME_HELLO_ANSWER ? FRAME_CONFIG_ANSWER : FRAME_HELLO_ANSWER;
    std::vector<std::uint8_t> spoilt = Encoded(type, seq);
    spoilt.back() ^= 1;
    for (const std::vector<std::uint8_t>& wrong :
         {Encoded(type, static_cast<std::uint8_t>(seq + 1)), Encoded(type, static_cast<std::uint8_t>(seq - 1)),
          Encoded(other, seq), Encoded(FRAME_STATUS, seq), spoilt})
        bytes.insert(bytes.end(), wrong.begin(), wrong.end());
    bytes.insert(bytes.end(), FRAME_MAX_SIZE, 0); // the spoilt frame's false start ended too
    Require(!answer.Take(bytes.data(), bytes.size()), "another number, type or a bad checksum passed over");
    // The board's status frames go on meanwhile, one right before the answer.
    const std::vector<std::uint8_t> status = Encoded(FRAME_STATUS, static_cast<std::uint8_t>(seq + 1));
    Require(!answer.Take(status.data(), status.size()), "a status frame passed over");
    const std::vector<std::uint8_t> right = Encoded(type, seq);
    for (std::size_t i = 0; i + 1 < right.size(); ++i)
        Require(!answer.Take(&right[i], 1), "not taken before its last byte", std::to_string(i));
    const std::uint8_t tail[] = {right.back(), FRAME_SYNC, type};
    Require(answer.Take(tail, sizeof tail), "the right answer taken after garbage");
    Require(answer.Answer().type == type && answer.Answer().seq == seq &&
                answer.Answer().payload[0] == PROTOCOL_VERSION,
            "its own values");
    return 0;
}
