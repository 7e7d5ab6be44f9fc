// The plug-in's string table, read in the thread's code page (932 for its users).
#pragma once

#include <windows.h>

#include <string>

#include "loggerplugin/core/record_texts.h"

namespace QuorvelLogger {

std::string LoadText(HINSTANCE module, int id);

class CResourceTexts : public ITextSource {
 public:
  explicit CResourceTexts(HINSTANCE module) : m_module(module) {}
  std::string Text(int id) const override { return LoadText(m_module, id); }

 private:
  HINSTANCE m_module;
};

}  // namespace QuorvelLogger
