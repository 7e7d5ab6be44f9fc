// The tile's texts as the DLL's string table must hold them (expected_tile_texts.inc, written
// by make_expected_tile_texts.py).
#pragma once

#include <windows.h>

#include <string>

namespace ProviderTest {

struct CExpectedText {
  UINT id;
  const char16_t* text;
};

#include "credentialprovider/provider/tests/expected_tile_texts.inc"

// The text of the id; empty for an id the table has no text for.
inline std::u16string ExpectedText(UINT id) {
  for (const CExpectedText& entry : kExpectedTexts) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

}  // namespace ProviderTest
