// Reading and writing whole files.
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace korvane::test {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opening for output truncates, so the bytes replace whatever the file held.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

DirectoryFiles FilesIn(const fs::path& directory) {
  DirectoryFiles files;
  // Not recursive: a subdirectory gets its mark in place of its contents.
  for (const auto& entry : fs::directory_iterator(directory))
    files[entry.path().filename().string()] = entry.is_directory() ? DirectoryMark : ReadBytes(entry.path());
  return files;
}

}  // namespace korvane::test
