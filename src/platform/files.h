// Files of one directory reached through a handle opened once (lookup in
// any letter case, raw reads, listings, the atomic replace of every
// output), and files by path of any kind, read and written as their kind
// asks.
#pragma once

#include <sys/types.h>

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
  std::string_view Window(std::int64_t position, std::size_t count, std::string& padded) const {
    // Here, in line, as a load asks for a window on every frame.
    if (position >= 1 && position - 1 + static_cast<std::int64_t>(count) <= Length())
      return std::string_view(data_.data() + (position - 1), count);
    return PaddedWindow(position, count, padded);
  }
  std::int64_t Length() const { return static_cast<std::int64_t>(data_.size()); }
  const std::string& Data() const { return data_; }

 private:
  std::string_view PaddedWindow(std::int64_t position, std::size_t count, std::string& padded) const;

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

// A file read from its start to its end: a regular file, whose length is
// known once it is open, or a stream (a pipe, a FIFO, a device), which ends
// only where a read finds nothing more.
class InputFile {
 public:
  // A regular file of the length it had when it was opened.
  InputFile(FileDescriptor file, std::int64_t length) : file_(std::move(file)), length_(length) {}
  // A stream.
  explicit InputFile(FileDescriptor file) : file_(std::move(file)), stream_(true) {}

  bool IsStream() const { return stream_; }
  // The length of a regular file; 0 for a stream.
  std::int64_t Length() const { return length_; }
  // The next bytes, at most count of them (of a regular file, at most its
  // length); fewer only at the end of the file.
  std::string Read(std::int64_t count);
  // The same into a buffer of the caller's, for long copies: how many bytes
  // were read.
  std::size_t Read(char* bytes, std::size_t count);

 private:
  FileDescriptor file_;
  std::int64_t length_ = 0;
  bool stream_ = false;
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
  // Whether the two names are one file, each looked up as Resolve does, the
  // exact name first: TRIP.DEM is trip.dem only when no TRIP.DEM stands beside it.
  bool SameFile(const std::string& name, const std::string& other) const { return Resolve(name) == Resolve(other); }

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
  // The entry whose name equals the given one in any letter case, if any.
  std::optional<std::string> EntryInAnyCase(const std::string& name) const;

  std::filesystem::path root_;
  std::shared_ptr<const FileDescriptor> handle_;  // shared by every copy
};

bool MatchesPattern(std::string_view pattern, std::string_view name);

// The directory a path names its file in: "." for a bare file name.
std::filesystem::path DirectoryOf(const std::filesystem::path& path);
// The files of that directory.
Files FilesBeside(const std::filesystem::path& path);

// What a path names, its links followed: nothing (also a link that leads
// nowhere), a directory, a regular file, or anything else (a device, a
// FIFO), which is read and written as a stream.
enum class PathKind { Missing, Directory, RegularFile, Stream };
PathKind KindOf(const std::filesystem::path& path);
// Where a path's links end: the path itself when it is no link; 75 for
// links that go round in a loop.
std::filesystem::path LinkEnd(const std::filesystem::path& path);

// A file by the path it is given, its links followed: a regular file, or a
// stream for a device or a FIFO (which waits for its writer). 53 when
// missing, 75 for a directory.
InputFile OpenInput(const std::filesystem::path& path);
// The input an open descriptor stands for (standard input), read from where
// it stands: a regular file from there to its end, anything else as a
// stream. The descriptor itself stays open.
InputFile InputOn(int descriptor);
// Whether an open descriptor is a terminal.
bool IsTerminal(int descriptor);

// A new file written beside the target and renamed over it on Commit, so a
// failure leaves the old file as it was. The target must be a new name or a
// writable regular file (else 75, or 70 when locked); the new file keeps
// its mode bits, and its owner and group where it may.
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
  void KeepOldBits();
  [[noreturn]] void Fail(int error);
  void Discard();

  Files directory_;
  std::string target_;
  std::string temporary_;
  FileDescriptor file_;
  std::string buffer_;
  bool synced_ = false;  // every byte written so far is on the disk
  std::optional<mode_t> oldBits_;  // the mode bits of the file replaced, none for a new name
};

// A file written as its kind asks: a regular file or a new name is written
// beside its target and replaces it only on Commit (AtomicFile); a device, a
// FIFO or an open descriptor such as standard output is written through as
// the bytes come, and Commit only ends it.
class OutputFile {
 public:
  // A file of the directory by its name, by AtomicFile's rules (no link,
  // device or FIFO may stand in its place).
  OutputFile(const Files& files, const std::string& name);
  // A file by its path, its links followed so that they stay: a regular
  // file or a new name at the end of the links replaced atomically, a
  // device or a FIFO written through (a FIFO waits for its reader); 75 for a
  // directory.
  explicit OutputFile(const std::filesystem::path& target);
  // An open descriptor, written through; the descriptor itself stays open.
  static OutputFile On(int descriptor);

  bool IsTerminal() const;
  void Write(std::string_view bytes);
  // As AtomicFile's; nothing to do for a file written through.
  void Flush();
  void StartWriteBack();
  void Commit();

 private:
  explicit OutputFile(FileDescriptor through) : through_(std::move(through)) {}

  std::unique_ptr<AtomicFile> file_;  // the atomic replace
  FileDescriptor through_;            // any other target
};

}  // namespace korvane
