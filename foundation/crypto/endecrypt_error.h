// The cipher's failures, thrown by value.
#pragma once

enum _tagENDECRYPTERROR {
  ENDECRYPT_ERROR_UNKNOWN_ALGORITHM = 1,
  ENDECRYPT_ERROR_UNKNOWN_CHAIN_MODE = 2,
  ENDECRYPT_ERROR_KEY_LENGTH = 3,
  // Block size other than 16 at SetKey, or a data length that is not a whole number of blocks.
  ENDECRYPT_ERROR_BLOCK_LENGTH = 4,
  ENDECRYPT_ERROR_IV_LENGTH = 5,
  ENDECRYPT_ERROR_ENCRYPT_BLOCK = 256,
  ENDECRYPT_ERROR_DECRYPT_BLOCK = 257,
  ENDECRYPT_ERROR_KEY_SCHEDULE = 258,
  // The cipher or chain part is missing or could not be made.
  ENDECRYPT_ERROR_CREATE = 65539,
};
