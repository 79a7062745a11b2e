// File access rooted at one directory (the current directory in real use):
// case-insensitive name lookup, 1-based raw reads where bytes past the end
// read as 0, lengths, deletes, listings with free space, and the atomic
// replace through which every output file is written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct ListingEntry {
  std::string name;
  bool directory = false;
};

struct Listing {
  std::string directory;  // the path of the listed directory
  std::vector<ListingEntry> entries;
  double freeBytes = 0;
};

// Bytes of a file held in memory, read at 1-based positions; positions past
// the end (or before the start) read as 0.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::string data) : data_(std::move(data)) {}
  std::uint8_t At(std::int64_t position) const;
  std::string Read(std::int64_t position, std::size_t count) const;
  std::int64_t Length() const { return static_cast<std::int64_t>(data_.size()); }
  const std::string& Data() const { return data_; }

 private:
  std::string data_;
};

// The first bytes of a file and its length, both from one opening of it.
struct FileStart {
  Bytes bytes;
  std::int64_t length = 0;
};

class Files {
 public:
  explicit Files(std::filesystem::path root);

  // The existing file whose name equals the given one in any letter case,
  // or the name as given when there is none.
  std::string Resolve(const std::string& name) const;
  std::filesystem::path PathOf(const std::string& name) const;

  bool Exists(const std::string& name) const;
  std::int64_t Length(const std::string& name) const;  // 53 when missing
  Bytes ReadAll(const std::string& name) const;        // 53 when missing
  // At most the first count bytes, for readers that never look further.
  Bytes ReadFirst(const std::string& name, std::int64_t count) const;  // 53 when missing
  // The same with the file's length, both through one handle, so that they
  // describe one and the same file even if it is replaced meanwhile.
  FileStart ReadStart(const std::string& name, std::int64_t count) const;  // 53 when missing
  void Delete(const std::string& name) const;

  // Entries matching a pattern of * and ? in any letter case, directories
  // included; fails with 53 when nothing matches.
  Listing List(const std::string& pattern) const;

 private:
  std::filesystem::path root_;
};

bool MatchesPattern(std::string_view pattern, std::string_view name);

// A file open for reading through one handle, so that its length and its
// bytes belong to one and the same file even if its name is given to
// another file meanwhile.
class InputFile {
 public:
  InputFile(const Files& files, const std::string& name);  // 53 when missing
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // The length of the open file; a directory has none and fails.
  std::int64_t Length() const;
  // Reads up to count bytes at the current position and gives how many it
  // read: fewer only at the end of the file. A stop signal that interrupts
  // the read ends the run as a stop.
  std::size_t Read(char* bytes, std::size_t count);

 private:
  int handle_;
};

// Writes a new file beside the target and renames it over the target only
// on Commit, so that a failure half-way leaves any old file as it was and
// no temporary file behind.
class AtomicFile {
 public:
  AtomicFile(const Files& files, const std::string& name);
  // A target given by its exact path, without the case-insensitive lookup
  // (the command-line tool writes the path it is given).
  explicit AtomicFile(std::filesystem::path target);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  void Write(std::string_view bytes);
  // Flushes and syncs what was written, so that several files can all be
  // complete before any of them replaces its target.
  void Flush();
  // Hands what was written so far to the disk in the background, so that
  // the final sync of a long output has less left to wait for.
  void StartWriteBack();
  // Flushes, syncs and renames over the target.
  void Commit();

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // each file its own: two may be written at once
};

}  // namespace korvane
