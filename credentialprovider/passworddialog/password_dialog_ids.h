// Ids of the password dialog's layout and of its prompts. Resource scripts include this file
// too, so it holds only definitions the resource compiler understands.
#pragma once

// The provider's password dialog and the agent's are one layout under two ids.
#define IDD_INPUT_PASSWORD 110
#define IDD_AGENT_INPUT_PASSWORD 129

#define IDC_PASSWORD_PROMPT 1000
#define IDC_PASSWORD_USERS 1001
#define IDC_PASSWORD_USER 1002
#define IDC_PASSWORD_EDIT 1003

#define IDS_PROMPT_KEY_AND_PASSWORD 5011
#define IDS_PROMPT_PASSWORD_ONLY 5012
#define IDS_PROMPT_FIRST_SIGN_IN 5013
