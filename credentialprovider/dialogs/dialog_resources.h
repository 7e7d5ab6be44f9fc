// Resource ids of the provider's rescue, authentication and sign-in options dialogs and of
// their messages, for the resource scripts and the code.
#pragma once

#define IDD_RESCUE 111
#define IDD_QUORVEL_AUTH 112
#define IDD_QUORVEL_SIGN_IN_SETTING 113

// 1003 is the masked password edit in every password dialog.
#define IDC_AUTH_PASSWORD 1003
#define IDC_RESCUE_SETTINGS 1004
#define IDC_KEY_SIGN_IN 1005
#define IDC_FORBID_OTHER_SIGN_IN 1008

#define IDS_ATTACH_KEY 5300
#define IDS_WRONG_PASSWORD 5301
#define IDS_UNKNOWN_ERROR 5020

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
