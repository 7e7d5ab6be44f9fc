// Resource ids of the tile's texts and picture, for the resource scripts and the code. The
// tile's instruction (5011) is the password dialog's prompt and the unknown error (5020) the
// dialogs' message; both come with the dialogs' own ids.
#pragma once

#include "credentialprovider/dialogs/dialog_resources.h"
#include "credentialprovider/passworddialog/password_dialog_ids.h"

#define IDB_TILE 200

// The labels of the five fields, which the logon UI reads with the field descriptors. 5001,
// the provider's label field, has none.
#define IDS_FIELD_IMAGE 5000
#define IDS_FIELD_PROVIDER_LABEL 5001
#define IDS_FIELD_USER 5002
#define IDS_FIELD_STATUS 5003
#define IDS_FIELD_INSTRUCTION 5004
// Texts that no field shows; the table carries them as the product always has.
#define IDS_PASSWORD 5005
#define IDS_SUBMIT 5006
#define IDS_CANCEL_EN 5007
#define IDS_SIGN_IN 5014
#define IDS_CANCEL 5015
#define IDS_SIGNING_IN 5016

// What the fields show.
#define IDS_PROVIDER_LABEL 5010
#define IDS_TILE_INSTRUCTION IDS_PROMPT_KEY_AND_PASSWORD
#define IDS_SESSION_LOCKED 5017
#define IDS_PRODUCT_NAME 5018

// Status texts of a sign-in that did not work.
#define IDS_TILE_UNKNOWN_ERROR IDS_UNKNOWN_ERROR
#define IDS_KEY_OR_PASSWORD_WRONG 5021
#define IDS_KEY_SIGN_IN_REFUSED 5100
#define IDS_ACCOUNT_DISABLED 5101
#define IDS_TYPED_PASSWORD_WRONG 5200
