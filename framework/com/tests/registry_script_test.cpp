// Registry scripts: which registry operations each script stands for when registering and
// when unregistering, and which scripts are refused whole.
#include "framework/com/registry_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Framework::RegistryScript;

// One operation as a line of text, so a table can spell the expected plan out.
std::string Describe(const COperation& op) {
  const std::string root = op.root == Root::kClassesRoot ? "HKCR\\" : "HKLM\\";
  switch (op.kind) {
    case OperationKind::kCreateKey:
      return "create " + root + op.path;
    case OperationKind::kSetValue:
      return "set " + root + op.path + " [" + op.valueName + "] = " + op.data;
    case OperationKind::kDeleteTree:
      return "delete tree " + root + op.path;
    case OperationKind::kDeleteKeyIfNoSubkeys:
      return "delete if empty " + root + op.path;
  }
  return "?";
}

std::vector<std::string> PlanOf(const std::string& text, Mode mode, const Replacements& replacements = {}) {
  CScript script;
  std::string error;
  EXPECT_TRUE(Parse(text, replacements, script, &error)) << error;
  std::vector<std::string> lines;
  for (const COperation& op : Plan(script, mode)) lines.push_back(Describe(op));
  return lines;
}

const Replacements kReplacements = {{"MODULE", "C:\\Program Files\\It's\\server.dll"}, {"APPID", "{app}"}};

const char kServerScript[] = R"(
HKCR
{
  NoRemove CLSID
  {
    ForceRemove {54d6dfa3-f466-4a9c-9613-92ecb44d4f2a} = s ''
    {
      InprocServer32 = s '%MODULE%'
      {
        val ThreadingModel = s 'Apartment'
      }
    }
  }
}
HKLM
{
  NoRemove SOFTWARE
  {
    NoRemove 'Credential Providers'
    {
      ForceRemove {54d6dfa3-f466-4a9c-9613-92ecb44d4f2a} = s ''
    }
  }
}
)";

struct PlanCase {
  const char* name;
  std::string script;
  std::vector<std::string> registering;
  std::vector<std::string> unregistering;
};

class ScriptPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ScriptPlans, GiveTheseOperations) {
  const PlanCase& c = GetParam();
  EXPECT_EQ(PlanOf(c.script, Mode::kRegister, kReplacements), c.registering);
  EXPECT_EQ(PlanOf(c.script, Mode::kUnregister, kReplacements), c.unregistering);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptPlans,
    ::testing::Values(
        PlanCase{"EmptyRootBlock", "HKCR\n{\n}\n", {}, {}},
        PlanCase{"NothingAtAll", "  \r\n\t", {}, {}},
        PlanCase{"InProcessServer",
                 kServerScript,
                 {
                     "create HKCR\\CLSID",
                     "delete tree HKCR\\CLSID\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}",
                     "create HKCR\\CLSID\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}",
                     "set HKCR\\CLSID\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a} [] = ",
                     "create HKCR\\CLSID\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}\\InprocServer32",
                     "set HKCR\\CLSID\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}\\InprocServer32 [] = "
                     "C:\\Program Files\\It's\\server.dll",
                     "set HKCR\\CLSID\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}\\InprocServer32 [ThreadingModel] = "
                     "Apartment",
                     "create HKLM\\SOFTWARE",
                     "create HKLM\\SOFTWARE\\Credential Providers",
                     "delete tree HKLM\\SOFTWARE\\Credential Providers\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}",
                     "create HKLM\\SOFTWARE\\Credential Providers\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}",
                     "set HKLM\\SOFTWARE\\Credential Providers\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a} [] = ",
                 },
                 {
                     "delete tree HKCR\\CLSID\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}",
                     "delete tree HKLM\\SOFTWARE\\Credential Providers\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}",
                 }},
        PlanCase{"PlainKeysGoAfterTheirSubkeysAndOnlyWhenEmpty",
                 "HKEY_CLASSES_ROOT { Outer { val Name = s \"x\" Inner = s value } }",
                 {
                     "create HKCR\\Outer",
                     "set HKCR\\Outer [Name] = \"x\"",
                     "create HKCR\\Outer\\Inner",
                     "set HKCR\\Outer\\Inner [] = value",
                 },
                 {
                     "delete if empty HKCR\\Outer\\Inner",
                     "delete if empty HKCR\\Outer",
                 }},
        PlanCase{"KeywordsIgnoreCaseAndQuotesDouble",
                 "hkey_local_machine { noremove 'It''s' { FORCEREMOVE K = S 'a''b' { VAL v = s '%%%APPID%' } } }",
                 {
                     "create HKLM\\It's",
                     "delete tree HKLM\\It's\\K",
                     "create HKLM\\It's\\K",
                     "set HKLM\\It's\\K [] = a'b",
                     "set HKLM\\It's\\K [v] = %{app}",
                 },
                 {
                     "delete tree HKLM\\It's\\K",
                 }},
        // The replacement's own text is never script: a quote or a percent sign in the module's
        // path stays part of the value.
        PlanCase{"ReplacementTextIsNotReadAsScript",
                 "HKCR { K = s '%MODULE%' }",
                 {"create HKCR\\K", "set HKCR\\K [] = C:\\Program Files\\It's\\server.dll"},
                 {"delete if empty HKCR\\K"}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  const char* script;
};

class RefusedScripts : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedScripts, AreRefusedWhole) {
  CScript script;
  std::string error;
  EXPECT_FALSE(Parse(GetParam().script, kReplacements, script, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(script.roots.empty()) << "a refused script must plan nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedScripts,
    ::testing::Values(RefusedCase{"OtherRoot", "HKCU { K }"},
                      RefusedCase{"MissingRootBrace", "HKCR K"},
                      RefusedCase{"UnclosedRoot", "HKCR { NoRemove CLSID { K } "},
                      RefusedCase{"UnclosedKey", "HKCR { K { val V = s 'x' "},
                      RefusedCase{"StrayCloseBrace", "HKCR { } }"},
                      RefusedCase{"DwordValue", "HKCR { K { val N = d '1' } }"},
                      RefusedCase{"BinaryDefault", "HKCR { K = b '00' }"},
                      RefusedCase{"DeleteKeyword", "HKCR { Delete K }"},
                      RefusedCase{"ValueOutsideAKey", "HKCR { val N = s 'x' }"},
                      RefusedCase{"UnknownReplacement", "HKCR { K = s '%UNKNOWN%' }"},
                      RefusedCase{"LonePercent", "HKCR { K = s '50%' }"},
                      RefusedCase{"UnclosedQuote", "HKCR { K = s 'x }"},
                      RefusedCase{"BackslashInAName", "HKCR { 'A\\B' }"},
                      RefusedCase{"EmptyName", "HKCR { '' }"},
                      RefusedCase{"MissingText", "HKCR { K = s }"},
                      RefusedCase{"SecondErrorAfterAGoodBlock", "HKCR { K } HKLM { L = }"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(RegistryScriptErrors, NameTheLine) {
  CScript script;
  std::string error;
  ASSERT_FALSE(Parse("HKCR\n{\n  K\n  {\n    val N = d '1'\n  }\n}\n", {}, script, &error));
  EXPECT_NE(error.find("line 5"), std::string::npos) << error;
}

}  // namespace
