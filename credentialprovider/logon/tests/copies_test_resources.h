// String ids of the copies test's own string table.
#pragma once

#define kLabelWithText 100
#define kLabelWithoutText 101
