// Whole files as bytes, for tests that write fixtures and compare what the
// programs leave in a directory.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace korvane::test {

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// Every file of a directory, dot-files included, with its bytes; a
// directory in it stands with the text DirectoryMark.
using DirectoryFiles = std::map<std::string, std::string>;
inline const std::string DirectoryMark = "<directory>";
DirectoryFiles FilesIn(const std::filesystem::path& directory);

}  // namespace korvane::test
