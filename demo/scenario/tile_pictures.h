// The replay's observer that draws every tile of every screen the way the logon screen shows
// it and saves it in the picture folder as <label>-screen<n>-tile<m>.png; the scene names the
// label after its step. The selected tile (the default, or the only one) shows the fields of a
// selected tile, the others those of a tile that is not selected.
#pragma once

#include <string>
#include <vector>

#include "testing/logonreplay/logon_replay.h"

namespace Demo {

class CTilePictures final : public LogonReplay::IReplayObserver {
 public:
  // No pictures when the folder is empty.
  explicit CTilePictures(std::string folder) : m_folder(std::move(folder)) {}

  void SetLabel(std::string label) {
    m_label = std::move(label);
    m_screens = 0;
  }
  // The files written so far, and the tiles that could not be saved.
  const std::vector<std::string>& Saved() const { return m_saved; }
  int Failures() const { return m_failures; }

  void OnScreen(const LogonReplay::CScreen& screen, LogonReplay::CLogonReplay& replay) override;

 private:
  std::string m_folder;
  std::string m_label;
  int m_screens = 0;
  std::vector<std::string> m_saved;
  int m_failures = 0;
};

}  // namespace Demo
