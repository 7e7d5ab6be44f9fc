// Ids of the test program's dialog template and string table.
#pragma once

#define IDD_TEST_DIALOG 100
#define IDC_TEST_TEXT 1001
#define IDC_TEST_CHECK 1002
#define IDC_TEST_COMBO 1003
#define IDC_TEST_EDIT 1004
#define IDS_TEST_PROMPT 5001
#define IDS_TEST_ASCII 5002
