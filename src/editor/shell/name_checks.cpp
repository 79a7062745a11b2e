// CheckFile and CheckExt.
#include "editor/shell/name_checks.h"

#include "base/text_helpers.h"
#include "editor/shell/program.h"

namespace korvane {
namespace {

constexpr std::string_view AllowedNameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789$%-@{}_!#()&";

}  // namespace

int NameFaults(std::string_view name) {
  int result = NameCheck::Exists;
  if (name.size() > 8) result += NameCheck::TooLong;
  if (name.empty()) result += NameCheck::Empty;
  for (char c : UpperCase(name))
    if (AllowedNameChars.find(c) == std::string_view::npos) {
      result += NameCheck::BadCharacter;
      break;
    }
  return result;
}

int CheckFile(Program& p, std::string& name, const std::string& extension) {
  p.shell.ModuleName = "CheckFile% module";
  if (std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (const int faults = NameFaults(name); faults != NameCheck::Exists) return faults;
  name = UpperCase(name) + "." + UpperCase(extension);
  // Looking without opening leaves nothing behind, even in a read-only
  // directory, and an empty file the user made stays where it is.
  if (!p.files.Exists(name) || p.files.Length(name) == 0) return NameCheck::NoSuchFile;
  return NameCheck::Exists;
}

std::string CheckExt(Program& p, const std::string& name) {
  p.shell.ModuleName = "CheckExt$ module";
  return NameExtension(name);
}

}  // namespace korvane
