// Answers, as its exit code, whether this system counts as Windows 8 or later (1) or older (0).
#include "credentialprovider/platform/windows_version.h"

int main() { return CredentialProvider::IsWindows8OrLater() ? 1 : 0; }
