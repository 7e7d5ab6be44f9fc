// A tile drawn the way the logon screen shows one, in a small window of its own: the tile's
// picture (its image field) at the top and below it the text fields the tile shows, in field
// order, the large text larger, white on the logon screen's blue. What the window draws is
// saved as a PNG, for people to look at.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace Demo {

struct CTileText {
  std::u16string text;
  bool large = false;
};

// `image` stays the caller's; without one the picture's place stays empty. False when the
// window could not be made or the file not written.
bool SaveTilePicture(HBITMAP image, const std::vector<CTileText>& texts, const std::string& path);

}  // namespace Demo
