#pragma once

// Identifiers that the framework itself gives meaning to; usable from resource scripts too.

#define AFX_IDS_APP_TITLE 0xE000
#define ID_HELP           0xE146
