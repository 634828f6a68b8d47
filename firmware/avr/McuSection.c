#include <avr/avr_mcu_section.h>

AVR_MCU(F_CPU, "atmega328p");
