// The serial unit with no hardware: runs the board's ELF in simavr at the wall clock's pace, with its
// UART on a pty, and decodes the PPM pin into channel widths.
//   board-sim ELF [SERIAL_NUMBER]
// Prints "pty /dev/pts/N" once, then a line per PPM frame, per link LED change, per level of the PPM
// pin held longer than any sync gap and per reset:
//   frame <board ms> <idle high|low> <frame us> <shortest pulse us> <longest pulse us> <8 widths us>
//   led <board ms> <0|1> <board cycle> <board cycle of the last byte the UART took in>
//   rest <board ms at its end> <0|1> <us>
//   reset <board ms>
// and runs until killed. SIGUSR1 presses the reset button (the EEPROM keeps its bytes).
#define _POSIX_C_SOURCE 200809L // clock_gettime, nanosleep, sigaction

#include <avr_eeprom.h>
#include <avr_ioport.h>
#include <avr_uart.h>
#include <parts/uart_pty.h>
#include <sim_avr.h>
#include <sim_elf.h>

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum
{
    CHANNELS = 8,
    CYCLES_PER_US = 16,
    SYNC_GAP_US = 3000,     // any level this long is the idle level between frames
    LONGEST_GAP_US = 15800, // the sync gap of a 22.5 ms frame of eight 800 us channels
    PACE_EVERY = 2000       // instructions between looks at the wall clock
};

typedef struct
{
    avr_t* avr;
    int nLevel;
    avr_cycle_count_t lastEdge;
    avr_cycle_count_t pulseStart; // 0: not inside a frame
    avr_cycle_count_t frameStart;
    int nIdle; // -1: not yet seen
    int nWidths;
    unsigned anWidthsUs[CHANNELS];
    unsigned nShortestPulseUs, nLongestPulseUs;
} PpmDecoder;

static unsigned Us(avr_cycle_count_t cycles)
{
    return (unsigned)((cycles + CYCLES_PER_US / 2) / CYCLES_PER_US);
}

static unsigned long BoardMs(const avr_t* avr)
{
    return (unsigned long)(avr->cycle / (CYCLES_PER_US * 1000));
}

static void PrintFrame(PpmDecoder* d, avr_cycle_count_t now)
{
    printf("frame %lu %s %u %u %u", BoardMs(d->avr), d->nIdle ? "high" : "low", Us(now - d->frameStart),
           d->nShortestPulseUs, d->nLongestPulseUs);
    for (int i = 0; i < CHANNELS; ++i)
        printf(" %u", d->anWidthsUs[i]);
    printf("\n");
    fflush(stdout);
}

// Widths run from one pulse's start to the next; the ninth pulse ends the eighth channel.
static void OnPpmPin(struct avr_irq_t* irq, uint32_t value, void* param)
{
    (void)irq;
    PpmDecoder* d = (PpmDecoder*)param;
    const int level = value & 1; // higher bits tell who drove the pin
    if (level == d->nLevel)
        return;
    const avr_cycle_count_t now = d->avr->cycle;
    const unsigned heldUs = Us(now - d->lastEdge);
    const int ended = d->nLevel;
    d->nLevel = level;
    d->lastEdge = now;
    if (heldUs > LONGEST_GAP_US)
    {
        printf("rest %lu %d %u\n", BoardMs(d->avr), ended, heldUs);
        fflush(stdout);
    }
    if (heldUs >= SYNC_GAP_US)
    {
        if (d->nIdle == ended && d->nWidths == CHANNELS)
            PrintFrame(d, now);
        d->nIdle = ended;
        d->nWidths = 0;
        d->frameStart = now;
        d->pulseStart = now;
        d->nShortestPulseUs = 0xFFFFFFFFu;
        d->nLongestPulseUs = 0;
        return;
    }
    if (d->nIdle < 0 || d->pulseStart == 0)
        return;
    if (ended != d->nIdle)
    {
        if (heldUs < d->nShortestPulseUs)
            d->nShortestPulseUs = heldUs;
        if (heldUs > d->nLongestPulseUs)
            d->nLongestPulseUs = heldUs;
        return;
    }
    if (d->nWidths < CHANNELS)
        d->anWidthsUs[d->nWidths++] = Us(now - d->pulseStart);
    d->pulseStart = now;
}

typedef struct
{
    avr_t* avr;
    avr_cycle_count_t lastByteIn;
} LinkWatch;

static void OnByteIn(struct avr_irq_t* irq, uint32_t value, void* param)
{
    (void)irq;
    (void)value;
    LinkWatch* w = (LinkWatch*)param;
    w->lastByteIn = w->avr->cycle;
}

static void OnLed(struct avr_irq_t* irq, uint32_t value, void* param)
{
    (void)irq;
    const LinkWatch* w = (const LinkWatch*)param;
    printf("led %lu %d %llu %llu\n", BoardMs(w->avr), (int)(value & 1), (unsigned long long)w->avr->cycle,
           (unsigned long long)w->lastByteIn);
    fflush(stdout);
}

static volatile sig_atomic_t g_bResetPressed;

static void OnResetSignal(int signal)
{
    (void)signal;
    g_bResetPressed = 1;
}

static double WallUs(const struct timespec* start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start->tv_sec) * 1e6 + (now.tv_nsec - start->tv_nsec) / 1e3;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        fprintf(stderr, "usage: %s FIRMWARE.elf [SERIAL_NUMBER]\n", argv[0]);
        return 2;
    }
    elf_firmware_t firmware;
    memset(&firmware, 0, sizeof firmware);
    if (elf_read_firmware(argv[1], &firmware) != 0)
    {
        fprintf(stderr, "board-sim: cannot read %s\n", argv[1]);
        return 1;
    }
    avr_t* avr = avr_make_mcu_by_name(firmware.mmcu);
    if (!avr)
    {
        fprintf(stderr, "board-sim: %s names no known part (\"%s\")\n", argv[1], firmware.mmcu);
        return 1;
    }
    avr_init(avr);
    avr_load_firmware(avr, &firmware);
    if (argc == 3)
    {
        uint8_t serial[4];
        const unsigned long n = strtoul(argv[2], NULL, 0);
        for (int i = 0; i < 4; ++i)
            serial[i] = (uint8_t)(n >> (8 * i));
        avr_eeprom_desc_t desc = {.ee = serial, .offset = 0, .size = sizeof serial};
        avr_ioctl(avr, AVR_IOCTL_EEPROM_SET, &desc);
    }

    // Without this every poll of the UART's status sleeps, and board time crawls.
    uint32_t flags = 0;
    avr_ioctl(avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~AVR_UART_FLAG_POLL_SLEEP;
    avr_ioctl(avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);

    // Before the pty is named, so that a reset asked for at once finds the handler in place.
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = OnResetSignal;
    sigaction(SIGUSR1, &action, NULL);

    static uart_pty_t pty;
    uart_pty_init(avr, &pty);
    uart_pty_connect(&pty, '0');
    printf("pty %s\n", pty.port[0].slavename);
    fflush(stdout);

    static PpmDecoder decoder;
    decoder.avr = avr;
    decoder.nIdle = -1;
    avr_irq_register_notify(avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ('B'), 1), OnPpmPin, &decoder);
    static LinkWatch link;
    link.avr = avr;
    avr_irq_register_notify(avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT), OnByteIn, &link);
    avr_irq_register_notify(avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ('B'), 5), OnLed, &link);

    // Board time follows the wall clock, so the board's timeouts mean what they say.
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (unsigned long step = 0;; ++step)
    {
        if (g_bResetPressed)
        {
            g_bResetPressed = 0;
            avr_reset(avr);
            printf("reset %lu\n", BoardMs(avr));
            fflush(stdout);
        }
        const int state = avr_run(avr);
        if (state == cpu_Done || state == cpu_Crashed)
        {
            fprintf(stderr, "board-sim: the firmware stopped (state %d)\n", state);
            return 1;
        }
        if (step % PACE_EVERY == 0)
        {
            const double aheadUs = (double)avr->cycle / CYCLES_PER_US - WallUs(&start);
            if (aheadUs > 200)
            {
                const struct timespec pause = {0, (long)(aheadUs < 100000 ? aheadUs * 1000 : 100000000)};
                nanosleep(&pause, NULL);
            }
        }
    }
}
