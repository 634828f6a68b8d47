#pragma once

// The one place the virtual controller takes the DirectInput declarations from.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>
