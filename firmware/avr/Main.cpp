// The ATmega328P board at 16 MHz: the serial line feeds the core, Timer1 toggles OC1A (PB1) for the
// PPM pulses, Timer0 counts milliseconds for the failsafe and the status frames, PB5 lights while
// frames keep coming, and the EEPROM keeps the serial number and the last accepted settings.
#include "firmware/core/Board.h"
#include "firmware/core/PpmSchedule.h"
#include "firmware/core/StoredSettings.h"

#include <avr/eeprom.h>
#include <avr/interrupt.h>
#include <avr/io.h>
#include <util/atomic.h>

namespace {

const uint32_t BAUD_RATE = 115200;
const uint8_t TIMER1_TICKS_PER_US = 2; // prescaler 8
const uint8_t RX_BUFFER_SIZE = 64;     // a power of two: the indices wrap by masking

// Written by the receive interrupt only (head) and the main loop only (tail); one byte each, so
// every read is whole.
volatile uint8_t g_abyRx[RX_BUFFER_SIZE];
volatile uint8_t g_nRxHead;
volatile uint8_t g_nRxTail;

volatile uint32_t g_nMillis;

// The widths and idle level the next PPM frame carries; the main loop writes them with interrupts off.
volatile uint16_t g_anWidths[PPM_CHANNELS];
volatile bool g_bIdleHigh;

CPpmSchedule g_schedule(false); // the timer interrupt's own, once main has started the timer

struct Eeprom
{
    uint32_t nSerialNumber; // set when flashing (avrdude's eeprom memory, 4 bytes little-endian)
    uint8_t abySettings[STORED_SETTINGS_SIZE];
};
Eeprom EEMEM g_eeprom = {1, {}};

// The main loop's copy of the stored settings, and the next of its bytes to reach the EEPROM: one
// whenever the EEPROM is ready, so the loop never waits the 3.4 ms a byte write takes.
uint8_t g_abyStoredSettings[STORED_SETTINGS_SIZE];
uint8_t g_nStoreNext = STORED_SETTINGS_SIZE;

} // namespace

ISR(USART_RX_vect)
{
    const uint8_t byte = UDR0;
    const uint8_t next = static_cast<uint8_t>((g_nRxHead + 1) & (RX_BUFFER_SIZE - 1));
    if (next != g_nRxTail) // full: the byte is lost, and the frame it was in fails its checksum
    {
        g_abyRx[g_nRxHead] = byte;
        g_nRxHead = next;
    }
}

ISR(TIMER0_COMPA_vect)
{
    g_nMillis = g_nMillis + 1;
}

// The pin has just toggled (OC1A idles low after reset); the compare register gets the end of the
// level it now holds.
ISR(TIMER1_COMPA_vect)
{
    if (g_schedule.AtFrameStart())
    {
        uint16_t widths[PPM_CHANNELS];
        for (uint8_t i = 0; i < PPM_CHANNELS; ++i)
            widths[i] = g_anWidths[i];
        g_schedule.Latch(widths, g_bIdleHigh);
    }
    OCR1A = static_cast<uint16_t>(OCR1A + g_schedule.Next() * TIMER1_TICKS_PER_US);
}

namespace {

void StartUart()
{
    // Double speed: 115200 baud is 2 % off at 16 MHz instead of 3.5 %.
    UCSR0A = _BV(U2X0);
    UBRR0 = static_cast<uint16_t>((F_CPU / 8 / BAUD_RATE) - 1);
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00); // 8N1
    UCSR0B = _BV(RXEN0) | _BV(TXEN0) | _BV(RXCIE0);
}

void StartMillis()
{
    TCCR0A = _BV(WGM01); // CTC: 16 MHz / 64 / 250 = 1 kHz
    OCR0A = 249;
    TCCR0B = _BV(CS01) | _BV(CS00);
    TIMSK0 = _BV(OCIE0A);
}

void StartPpm()
{
    DDRB |= _BV(DDB1);
    TCCR1A = _BV(COM1A0); // normal mode, toggle OC1A on compare
    OCR1A = 1000;
    TCCR1B = _BV(CS11);
    TIMSK1 = _BV(OCIE1A);
}

uint32_t Millis()
{
    uint32_t now;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        now = g_nMillis;
    }
    return now;
}

bool ReadByte(uint8_t& byte)
{
    const uint8_t tail = g_nRxTail;
    if (tail == g_nRxHead)
        return false;
    byte = g_abyRx[tail];
    g_nRxTail = static_cast<uint8_t>((tail + 1) & (RX_BUFFER_SIZE - 1));
    return true;
}

void Write(const uint8_t* data, uint8_t size)
{
    for (uint8_t i = 0; i < size; ++i)
    {
        while (!(UCSR0A & _BV(UDRE0)))
        {
        }
        UDR0 = data[i];
    }
}

void Publish(const CBoard& board)
{
    uint16_t widths[PPM_CHANNELS];
    board.Channels(widths);
    const bool idleHigh = board.IdleHigh();
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        for (uint8_t i = 0; i < PPM_CHANNELS; ++i)
            g_anWidths[i] = widths[i];
        g_bIdleHigh = idleHigh;
    }
    if (board.IsLinked())
        PORTB |= _BV(PORTB5);
    else
        PORTB &= static_cast<uint8_t>(~_BV(PORTB5));
}

void KeepSettings(const DriveSettings& settings)
{
    if (CStoredSettings::Update(settings, g_abyStoredSettings))
        g_nStoreNext = 0;
}

void StoreNextByte()
{
    if (g_nStoreNext == STORED_SETTINGS_SIZE || !eeprom_is_ready())
        return;
    eeprom_update_byte(&g_eeprom.abySettings[g_nStoreNext], g_abyStoredSettings[g_nStoreNext]);
    ++g_nStoreNext;
}

} // namespace

int main()
{
    eeprom_read_block(g_abyStoredSettings, g_eeprom.abySettings, STORED_SETTINGS_SIZE);
    CBoard board(eeprom_read_dword(&g_eeprom.nSerialNumber), CStoredSettings::Read(g_abyStoredSettings));
    DDRB |= _BV(DDB5);
    Publish(board); // neutral, with the stored settings, before the first pulse
    g_schedule = CPpmSchedule(board.IdleHigh());
    StartUart();
    StartMillis();
    StartPpm();
    sei();
    for (;;)
    {
        uint8_t byte;
        while (ReadByte(byte))
        {
            board.Receive(byte, Millis());
            uint8_t answer[FRAME_MAX_SIZE];
            Write(answer, board.TakeAnswer(answer));
        }
        if (board.TakeSettingsAccepted())
            KeepSettings(board.Settings());
        StoreNextByte();
        const uint32_t now = Millis();
        board.Tick(now);
        uint8_t status[FRAME_MAX_SIZE];
        Write(status, board.TakeStatus(now, status));
        Publish(board);
    }
}
