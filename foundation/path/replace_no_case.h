// Case-blind search and replace in code-page-932 text.
#pragma once

#include <string>
#include <string_view>

namespace Path {

// Replaces every occurrence of the search text, found without regard to case and only at
// character boundaries, by the replacement. The search continues after each inserted
// replacement, so a replacement that contains the search text cannot make it loop.
void ReplaceNoCase(std::string& text, std::string_view search, std::string_view replacement);

}  // namespace Path
