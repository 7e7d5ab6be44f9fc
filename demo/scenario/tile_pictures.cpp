#include "demo/scenario/tile_pictures.h"

#include "demo/scenario/tile_picture.h"

namespace Demo {

namespace {

bool Shown(CREDENTIAL_PROVIDER_FIELD_STATE state, bool selected) {
  if (state == CPFS_DISPLAY_IN_BOTH) return true;
  return selected ? state == CPFS_DISPLAY_IN_SELECTED_TILE : state == CPFS_DISPLAY_IN_DESELECTED_TILE;
}

}  // namespace

void CTilePictures::OnScreen(const LogonReplay::CScreen& screen, LogonReplay::CLogonReplay& replay) {
  if (m_folder.empty()) return;
  ++m_screens;
  const auto& descriptors = replay.Descriptors();
  for (DWORD index = 0; index < screen.tiles.size(); ++index) {
    const LogonReplay::CTileView& tile = screen.tiles[index];
    const bool selected = index == screen.defaultIndex || screen.tiles.size() == 1;
    HBITMAP image = nullptr;
    std::vector<CTileText> texts;
    for (std::size_t field = 0; field < descriptors.size() && field < tile.states.size(); ++field) {
      if (!Shown(tile.states[field], selected)) continue;
      const CREDENTIAL_PROVIDER_FIELD_TYPE type = descriptors[field].type;
      if (type == CPFT_TILE_IMAGE) {
        ICredentialProviderCredential* credential = replay.Tile(index);
        if (image == nullptr && credential != nullptr) credential->GetBitmapValue(descriptors[field].id, &image);
      } else if (type == CPFT_LARGE_TEXT || type == CPFT_SMALL_TEXT || type == CPFT_COMMAND_LINK) {
        if (!tile.strings[field].empty()) texts.push_back({tile.strings[field], type == CPFT_LARGE_TEXT});
      }
    }
    const std::string name = m_label + "-screen" + std::to_string(m_screens) + "-tile" + std::to_string(index + 1) + ".png";
    if (SaveTilePicture(image, texts, m_folder + "/" + name)) {
      m_saved.push_back(name);
    } else {
      ++m_failures;
    }
    if (image != nullptr) ::DeleteObject(image);
  }
}

}  // namespace Demo
