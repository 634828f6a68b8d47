#pragma once

#include <stdint.h>

// The wire format between the library and a serial unit, shared by both sides:
//   0xA5, type, seq, len, payload[len], crc8 over type..payload.

const uint8_t FRAME_SYNC = 0xA5;
const uint8_t FRAME_MAX_PAYLOAD = 24;
const uint8_t FRAME_OVERHEAD = 5; // sync, type, seq, len, crc
const uint8_t FRAME_MAX_SIZE = FRAME_OVERHEAD + FRAME_MAX_PAYLOAD;

const uint8_t PROTOCOL_VERSION = 2;

// From the library.
const uint8_t FRAME_HELLO = 0x01;   // no payload; opens a session and restarts the sequence
const uint8_t FRAME_CONFIG = 0x02;  // CONFIG_PAYLOAD_SIZE bytes, laid out as DriveSettings::Decode reads
const uint8_t FRAME_COMMAND = 0x03; // one byte: a drive code
const uint8_t FRAME_BOOST = 0x04;   // one byte: 0 or 1
const uint8_t FRAME_NEUTRAL = 0x05; // no payload; stop, boost off

// From the board; seq repeats the frame answered.
const uint8_t FRAME_HELLO_ANSWER = 0x81;  // version, serial number (4 bytes, little-endian)
const uint8_t FRAME_CONFIG_ANSWER = 0x82; // CONFIG_ACCEPTED or CONFIG_REJECTED
// Unasked, every STATUS_PERIOD_MS from power-on; seq counts the status frames since power-on.
const uint8_t FRAME_STATUS = 0x83; // STATUS_* flags, the sequence number of the last frame taken

const uint8_t HELLO_ANSWER_SIZE = 5;
const uint8_t CONFIG_ACCEPTED = 0;
const uint8_t CONFIG_REJECTED = 1;
const uint8_t STATUS_PAYLOAD_SIZE = 2;
const uint8_t STATUS_GREETED = 1;
const uint8_t STATUS_FAILSAFE = 2; // neutral, for want of valid frames
const uint16_t STATUS_PERIOD_MS = 100;

// The sequence number of a frame is newer than the last accepted one when it lies up to this far ahead
// (mod 256), so lost frames do no harm while repeated or late ones are ignored.
const uint8_t SEQUENCE_WINDOW = 127;

uint8_t Crc8(const uint8_t* data, uint8_t size);

// Writes a whole frame into out (at least FRAME_OVERHEAD + size bytes); returns its length.
uint8_t EncodeFrame(uint8_t type, uint8_t seq, const uint8_t* payload, uint8_t size, uint8_t* out);
