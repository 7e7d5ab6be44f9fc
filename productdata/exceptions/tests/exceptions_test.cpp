#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "foundation/io/stream_errors.h"

#include "productdata/exceptions/exceptions.h"

namespace {

struct AreaCase {
  const char* name;
  std::function<void()> raise;
  std::uint32_t value;
  std::uint32_t code;
};

class ProductException : public ::testing::TestWithParam<AreaCase> {};

// Every area is caught through the base and shows its category there, its cause in the code.
TEST_P(ProductException, CaughtAsTheBaseShowsTheCategory) {
  const AreaCase& c = GetParam();
  try {
    c.raise();
    FAIL() << "nothing was thrown";
  } catch (const Quorvel::CException& e) {
    EXPECT_EQ(e.Value(), c.value);
    const auto* area = dynamic_cast<const Quorvel::CAreaException*>(&e);
    if (c.value == Quorvel::CException::kMalformed) {
      EXPECT_EQ(area, nullptr);
    } else {
      ASSERT_NE(area, nullptr);
      EXPECT_EQ(area->Code(), c.code);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, ProductException,
    ::testing::Values(
        AreaCase{"plain", [] { Quorvel::CException::Throw(); }, 0x80000000u, 0},
        AreaCase{"parserHandler", [] { Quorvel::ThrowMalformed(); }, 0x80000000u, 0},
        AreaCase{"installVersion", [] { Quorvel::InstallSetting::CException::Throw(0x20000); }, 0x10000, 0x20000},
        AreaCase{"installPc", [] { Quorvel::InstallSetting::CPcException::Throw(0x30001, 2, "PC-01"); }, 0x10000, 0x30001},
        AreaCase{"setting", [] { Quorvel::Setting::CException::Throw(0x10000); }, 0x40000, 0x10000},
        AreaCase{"oneTime", [] { Quorvel::SignIn::OneTimeAuth::CException::Throw(0x10000); }, 0x50000, 0x10000},
        AreaCase{"exportTime", [] { Quorvel::ExportTime::CException::Throw(0x30000); }, 0x70000, 0x30000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProductException, APcConflictCaughtAsAnInstallSettingErrorKeepsCodeAndGroup) {
  for (const std::uint32_t code : {0x30000u, 0x30001u, 0x30002u}) {
    try {
      Quorvel::InstallSetting::CPcException::Throw(code, 2, "\x95\x5c-PC");
    } catch (const Quorvel::InstallSetting::CException& e) {
      EXPECT_EQ(e.Code(), code);
      const auto& pc = dynamic_cast<const Quorvel::InstallSetting::CPcException&>(e);
      EXPECT_EQ(pc.GroupKind(), 2u);
      EXPECT_EQ(pc.GroupName(), "\x95\x5c-PC");
    }
  }
}

TEST(ProductException, AnotherAreaIsNotCaughtAsInstallSetting) {
  bool caughtAsInstall = false;
  try {
    try {
      Quorvel::Setting::CException::Throw(0x10000);
    } catch (const Quorvel::InstallSetting::CException&) {
      caughtAsInstall = true;
    }
  } catch (const Quorvel::CException& e) {
    EXPECT_EQ(e.Value(), 0x40000u);
  }
  EXPECT_FALSE(caughtAsInstall);
}

// What a parser or serializer lets out: the product's own values as they are, every other
// standard failure as malformed data, anything else untouched.
TEST(RecordFailures, MapToTheProductsMalformedValueOnly) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    std::uint32_t value;  // 0: not a product exception afterwards
  } const cases[] = {
      {"short record", [] { IO::ThrowMalformedRecord(); }, Quorvel::CException::kMalformed},
      {"short write", [] { throw IO::CShortWriteException(); }, Quorvel::CException::kMalformed},
      {"memory", [] { throw std::bad_alloc(); }, Quorvel::CException::kMalformed},
      {"area", [] { Quorvel::Setting::CException::Throw(Quorvel::Setting::CException::kOtherVersion); },
       Quorvel::Setting::CException::kCategory},
      {"envelope value", [] { throw 1; }, 0},
  };
  for (const Case& c : cases) {
    try {
      Quorvel::MapRecordFailures(c.raise);
      ADD_FAILURE() << c.what << ": nothing thrown";
    } catch (const Quorvel::CException& e) {
      EXPECT_EQ(e.Value(), c.value) << c.what;
    } catch (int) {
      EXPECT_EQ(c.value, 0u) << c.what;
    }
  }
  int ran = 0;
  Quorvel::MapRecordFailures([&] { ++ran; });
  EXPECT_EQ(ran, 1);
}

}  // namespace
