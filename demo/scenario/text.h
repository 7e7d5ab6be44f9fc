// The transcript's text: UTF-8 of UTF-16 texts, and short forms of the values it names; and code
// page 932 for the multibyte calls.
#pragma once

#include <windows.h>

#include <string>

namespace Demo {

std::string Utf8(const std::u16string& text);
std::string Utf8(const std::wstring& text);
// Into code page 932, for the multibyte calls.
std::string Cp932(const std::wstring& text);
// {xxxxxxxx-xxxx-...} in lower case.
std::string GuidText(const GUID& guid);
std::string Hex(unsigned long value, int digits);
std::string Milliseconds(double ms);

}  // namespace Demo
