// The board's frame parser and the board behind it, fed arbitrary bytes: every frame found must be
// bytes received as EncodeFrame would write them, the channels stay within what radios take, the
// board's status frames tell its failsafe as it is, and a good frame sent after any garbage is still
// found once enough bytes follow it to end every false start, a status frame of the board as well.
#include "firmware/core/Board.h"
#include "firmware/core/FrameParser.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFrameParser parser;
    CBoard board(1, DriveSettings::Defaults());
    Frame frame;
    uint8_t again[FRAME_MAX_SIZE];
    uint32_t nowMs = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        parser.Push(data[i]);
        while (parser.Next(frame))
        {
            Require(frame.size <= FRAME_MAX_PAYLOAD, "payload within bounds");
            const uint8_t length = EncodeFrame(frame.type, frame.seq, frame.payload, frame.size, again);
            Require(std::search(data, data + i + 1, again, again + length) != data + i + 1,
                    "a frame found is bytes received", std::to_string(i));
        }
        board.Receive(data[i], nowMs);
        nowMs += data[i] & 0x0F;
        board.Tick(nowMs);
        uint8_t answer[FRAME_MAX_SIZE];
        Require(board.TakeAnswer(answer) <= FRAME_MAX_SIZE, "answer within bounds");
        uint8_t status[FRAME_MAX_SIZE];
        const uint8_t statusSize = board.TakeStatus(nowMs, status);
        Require(statusSize == 0 || statusSize == FRAME_OVERHEAD + STATUS_PAYLOAD_SIZE, "status of its length");
        Require(statusSize == 0 || ((status[4] & STATUS_FAILSAFE) != 0) != board.IsLinked(),
                "the status tells the failsafe");
        uint16_t widths[PPM_CHANNELS];
        board.Channels(widths);
        for (uint16_t w : widths)
            Require(w >= PPM_SHORTEST_US && w <= PPM_LONGEST_US, "channel within range", std::to_string(w));
    }

    // Enough zeros end any false start; then a frame must come through whole.
    for (uint8_t i = 0; i < FRAME_MAX_SIZE; ++i)
        parser.Push(0);
    while (parser.Next(frame))
    {
    }
    uint8_t status[FRAME_MAX_SIZE];
    const uint8_t statusSize = board.TakeStatus(nowMs + STATUS_PERIOD_MS, status);
    const uint8_t payload[] = {3};
    const uint8_t length = EncodeFrame(FRAME_COMMAND, 9, payload, sizeof payload, again);
    bool foundStatus = false;
    bool found = false;
    for (const uint8_t* bytes : {status, again})
    {
        for (uint8_t i = 0; i < (bytes == status ? statusSize : length); ++i)
        {
            parser.Push(bytes[i]);
            while (parser.Next(frame))
            {
                foundStatus = foundStatus || (frame.type == FRAME_STATUS && frame.size == STATUS_PAYLOAD_SIZE &&
                                              frame.seq == status[2] && frame.payload[0] == status[4]);
                found = frame.type == FRAME_COMMAND && frame.seq == 9 && frame.size == 1 && frame.payload[0] == 3;
            }
        }
    }
    Require(foundStatus, "the board's status frame after garbage is found");
    Require(found, "a good frame after garbage is found");
    return 0;
}
