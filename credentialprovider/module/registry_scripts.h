// The "REGISTRY" resources that register the DLL: the module's own script and one per class.
#pragma once

#define IDR_CREDENTIAL_PROVIDER_MODULE 101
#define IDR_CREDENTIAL_PROVIDER 102
#define IDR_CREDENTIAL_PROVIDER_FILTER 103
