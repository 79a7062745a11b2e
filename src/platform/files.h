// File access rooted at one directory (the current directory in real use),
// reached through a handle opened once: case-insensitive name lookup, inputs
// that must be regular files, 1-based raw reads where bytes past the end
// read as 0, lengths, listings with free space, and the atomic replace
// through which every output file is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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
  // The same bytes as Read, without copying them when they all lie inside
  // the data; otherwise they are read into padded, which the view then
  // shows. A scan that looks through window after window of a demo does
  // not allocate for each.
  std::string_view Window(std::int64_t position, std::size_t count, std::string& padded) const;
  std::int64_t Length() const { return static_cast<std::int64_t>(data_.size()); }
  const std::string& Data() const { return data_; }

 private:
  std::string data_;
};

// An open file descriptor, closed when the value goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int Get() const { return descriptor_; }
  bool IsOpen() const { return descriptor_ >= 0; }
  // Closes now; the errno of a failed close, or 0.
  int Close();
  // Writes every byte, again after an interruption; the errno of a failed
  // write (ENOSPC for one that takes no byte), or 0.
  int WriteAll(std::string_view bytes) const;

 private:
  int descriptor_ = -1;
};

// An input file, opened without blocking and known to be a regular file.
class InputFile {
 public:
  InputFile(FileDescriptor file, std::int64_t length) : file_(std::move(file)), length_(length) {}
  std::int64_t Length() const { return length_; }
  // The next bytes, at most count of them; fewer only at the end of the
  // file.
  std::string Read(std::int64_t count);
  // The same into a buffer of the caller's, for long copies: how many bytes
  // were read.
  std::size_t Read(char* bytes, std::size_t count);

 private:
  FileDescriptor file_;
  std::int64_t length_;
};

class Files {
 public:
  // Opens the directory once. Every later operation is relative to that
  // handle, so a directory moved or renamed during a run still holds every
  // file the run reads and writes.
  explicit Files(const std::filesystem::path& root);

  // The existing file whose name equals the given one in any letter case,
  // or the name as given when there is none.
  std::string Resolve(const std::string& name) const;

  // Whether a file of that name exists (links followed); 75 when the name
  // is not a regular file (a directory, a device, a FIFO, a link to one).
  bool Exists(const std::string& name) const;
  // Inputs: 53 when missing, 75 when the name is not a regular file.
  std::int64_t Length(const std::string& name) const;
  InputFile Open(const std::string& name) const;
  // The whole file; 7 (out of memory) when it is longer than the limit.
  Bytes ReadAll(const std::string& name, std::int64_t limit) const;
  // At most the first count bytes, for readers that never look further.
  Bytes ReadFirst(const std::string& name, std::int64_t count) const;

  // When the regular file of that name (links followed) was last changed,
  // in seconds since 1970; none for a missing name or any other kind of
  // file.
  std::optional<std::int64_t> ModificationTime(const std::string& name) const;
  // Renames a file to a name that no entry holds yet, in any letter case;
  // false, and nothing changed, when one does.
  bool RenameToNew(const std::string& name, const std::string& newName) const;

  // Entries matching a pattern of * and ? in any letter case, directories
  // included; fails with 53 when nothing matches.
  Listing List(const std::string& pattern) const;

  // Removes the temporary files of atomic writes that a process which no
  // longer runs left in the directory.
  void RemoveStaleTemporaries() const;

  // The directory's handle, for a file another module opens in it itself.
  int Handle() const { return handle_->Get(); }

 private:
  std::vector<std::string> Names() const;

  std::filesystem::path root_;
  std::shared_ptr<const FileDescriptor> handle_;  // shared by every copy
};

bool MatchesPattern(std::string_view pattern, std::string_view name);

// The directory a path names its file in: "." for a bare file name.
std::filesystem::path DirectoryOf(const std::filesystem::path& path);
// The files of that directory.
Files FilesBeside(const std::filesystem::path& path);

// Writes a new file beside the target and renames it over the target only
// on Commit, so that a failure half-way leaves any old file as it was and
// no temporary file behind. The target is checked before anything is
// written, and again just before the rename: it must be a regular file (not
// a link, directory, device or FIFO: 75) that the process may write and
// that has a write bit for someone (a write-protected file is locked: 70),
// or a new name. The new file keeps the old one's permission bits, and its
// owner and group where the process may set them.
class AtomicFile {
 public:
  AtomicFile(const Files& files, const std::string& name);
  // A target given by its exact path, without the case-insensitive lookup
  // (the command-line tool writes the path it is given).
  explicit AtomicFile(const std::filesystem::path& target);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  void Write(std::string_view bytes);
  // Writes out and syncs what was written and checks the target again, so
  // that several files can all be complete before any of them replaces its
  // target.
  void Flush();
  // Hands what was written so far to the disk in the background, so that
  // the final sync of a long output has less left to wait for.
  void StartWriteBack();
  // Flushes, syncs and renames over the target.
  void Commit();

 private:
  struct ExactName {};
  AtomicFile(Files directory, std::string name, ExactName);
  void WriteOut(std::string_view bytes);
  [[noreturn]] void Fail(int error);
  void Discard();

  Files directory_;
  std::string target_;
  std::string temporary_;
  FileDescriptor file_;
  std::string buffer_;
  bool synced_ = false;  // every byte written so far is on the disk
};

}  // namespace korvane
