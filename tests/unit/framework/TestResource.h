#pragma once

#define IDD_TEST          200
#define IDD_MISSING       299
#define IDC_TEST_LIST     300
#define IDC_TEST_LOG      301
#define IDC_TEST_BUTTON   302
#define IDC_TEST_BASE     303
#define IDC_TEST_NOWHERE  304
#define IDS_TEST_JAPANESE 400
#define IDS_TEST_MISSING  401
