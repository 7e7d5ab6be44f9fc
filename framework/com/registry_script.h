// Registry scripts: the text a COM server keeps as a "REGISTRY" resource to say which keys it
// writes when it is registered and removes when it is unregistered. This is the subset our
// servers use:
//
//   HKCR                                     (or HKLM; HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE)
//   {
//     NoRemove CLSID                         never deleted, only entered
//     {
//       ForceRemove {guid} = s 'Name'        deleted whole before it is written, and at removal
//       {
//         InprocServer32 = s '%MODULE%'      a key and its default value
//         {
//           val ThreadingModel = s 'Apartment'   a named string value
//         }
//       }
//     }
//   }
//
// Names and texts are bare words or 'quoted' ('' is a quote inside a quoted text). %NAME% in
// a name or text is replaced by the caller's text for NAME, and %% by one %; the replaced
// text is never read as script. Keywords are case-insensitive. Anything else (other roots,
// value types other than s, Delete, unknown replacements, unbalanced braces) makes the whole
// script invalid, so a script is applied completely or not at all.
//
// Platform-neutral: parsing and planning here, applying the plan in registrar.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Framework::RegistryScript {

enum class Root { kClassesRoot, kLocalMachine };
enum class KeyFlag { kNone, kNoRemove, kForceRemove };

struct CValue {
  std::string name;
  std::string data;
};

struct CKey {
  std::string name;
  KeyFlag flag = KeyFlag::kNone;
  std::optional<std::string> defaultValue;
  std::vector<CValue> values;
  std::vector<CKey> subkeys;
};

struct CRootBlock {
  Root root = Root::kClassesRoot;
  std::vector<CKey> keys;
};

struct CScript {
  std::vector<CRootBlock> roots;
};

// Replacement names without their percent signs, e.g. {"MODULE", "C:\\x\\server.dll"}.
using Replacements = std::vector<std::pair<std::string, std::string>>;

// False with a message naming the line when the text is not a valid script; `script` is then
// empty.
bool Parse(std::string_view text, const Replacements& replacements, CScript& script, std::string* error = nullptr);

enum class Mode { kRegister, kUnregister };

enum class OperationKind {
  kCreateKey,              // open the key, creating it and its missing parents
  kSetValue,               // a string value of the key; an empty valueName is its default value
  kDeleteTree,             // the key with everything below it; a missing key is no failure
  kDeleteKeyIfNoSubkeys,   // the key with its values, unless something else still lives below it
};

struct COperation {
  OperationKind kind = OperationKind::kCreateKey;
  Root root = Root::kClassesRoot;
  std::string path;  // below the root, parts separated by a backslash
  std::string valueName;
  std::string data;

  friend bool operator==(const COperation&, const COperation&) = default;
};

// The registry operations a script stands for, in the order they are to be carried out.
// Registering writes every key and value, a ForceRemove key after deleting what was there.
// Unregistering deletes ForceRemove keys whole, and plain keys after their subkeys when
// nothing else is left below them; NoRemove keys stay, only their subkeys are visited.
std::vector<COperation> Plan(const CScript& script, Mode mode);

}  // namespace Framework::RegistryScript
