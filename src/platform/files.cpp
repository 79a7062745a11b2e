// Files of the working directory, reached by name in any letter case
// through the directory's handle, and files of any kind by their paths.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <random>
#include <utility>

#include "base/errors.h"
#include "base/text_helpers.h"
#include "platform/stop_signals.h"

namespace korvane {
namespace fs = std::filesystem;

namespace {

// What a new file collects before it goes to the disk.
constexpr std::size_t BlockSize = 1 << 16;

constexpr std::string_view TemporarySuffix = ".tmp";

// Only a regular file is read or replaced: a directory, device or FIFO
// holds no demo or list, and reading one may never end.
void RequireRegular(const struct stat& status, const std::string& name) {
  if (!S_ISREG(status.st_mode)) throw ErrorCode(ErrorNumber::PathFileAccessError, name);
}

// An input's status, links followed.
struct stat InputStatus(int directory, const std::string& name) {
  struct stat status {};
  if (fstatat(directory, name.c_str(), &status, 0) != 0) ThrowFileError(errno, name);
  RequireRegular(status, name);
  return status;
}

// The status of an existing target, none for a new name; fails for a
// target that may not be replaced. A target is not followed through a
// link: the editor's names stay inside its directory.
std::optional<struct stat> CheckedTarget(int directory, const std::string& name) {
  struct stat status {};
  if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowFileError(errno, name);
  }
  RequireRegular(status, name);
  // No write bit for anyone: write-protected, also for a process that could
  // write it all the same. Otherwise the process must be allowed to write
  // it, as when the file was opened for writing.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throw ErrorCode(ErrorNumber::PermissionDenied, name);
  if (faccessat(directory, name.c_str(), W_OK, AT_EACCESS) != 0) ThrowFileError(errno, name);
  // Where only owners may remove their files (the sticky bit), another
  // user's file could not be renamed over.
  struct stat folder {};
  const uid_t self = geteuid();
  if (fstat(directory, &folder) == 0 && (folder.st_mode & S_ISVTX) && self != 0 && status.st_uid != self &&
      folder.st_uid != self)
    throw ErrorCode(ErrorNumber::PermissionDenied, name);
  return status;
}

// The temporary file of an atomic write: hidden, beside its target, and
// naming the process that writes it, so that one left by a process that
// was killed can be told from one still being written: .NAME.PID-TAG.tmp
std::string TemporaryName(const std::string& target, unsigned tag) {
  return "." + target + "." + std::to_string(getpid()) + "-" + std::to_string(tag) + std::string(TemporarySuffix);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that wrote a temporary file of that pattern, or 0 for any
// other name.
pid_t TemporaryOwner(std::string_view name) {
  if (name.empty() || name[0] != '.' || !name.ends_with(TemporarySuffix)) return 0;
  name.remove_suffix(TemporarySuffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < 2) return 0;  // the target's name stands before the dot
  const std::string_view tag = name.substr(dot + 1);
  const std::size_t dash = tag.find('-');
  if (dash == std::string_view::npos || !AllDigits(tag.substr(0, dash)) || !AllDigits(tag.substr(dash + 1))) return 0;
  pid_t owner = 0;
  const auto [end, error] = std::from_chars(tag.data(), tag.data() + dash, owner);
  return error == std::errc() ? owner : 0;
}

// Where the directory is now, also after a move; the path it was opened by
// where the system cannot say.
std::string CurrentPath(int handle, const fs::path& root) {
  std::error_code ec;
  const fs::path now = fs::read_symlink("/proc/self/fd/" + std::to_string(handle), ec);
  if (!ec) return now.string();
  return fs::absolute(root, ec).lexically_normal().string();
}

// Links followed at most this often, as the system follows them.
constexpr int MostLinks = 40;

// The status of an open input: a directory is refused, a regular file
// reads to its length, anything else is a stream.
struct stat InputStatusOf(const FileDescriptor& file, const std::string& name) {
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) ThrowFileError(errno, name);
  if (S_ISDIR(status.st_mode)) throw ErrorCode(ErrorNumber::PathFileAccessError, name);
  return status;
}

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

std::uint8_t Bytes::At(std::int64_t position) const {
  if (position < 1 || position > Length()) return 0;
  return static_cast<std::uint8_t>(data_[static_cast<std::size_t>(position - 1)]);
}

std::string Bytes::Read(std::int64_t position, std::size_t count) const {
  // The bytes inside the data are copied at once; those outside stay 0.
  std::string out(count, '\0');
  const std::int64_t first = std::max<std::int64_t>(position, 1);
  const std::int64_t last = std::min<std::int64_t>(position + static_cast<std::int64_t>(count) - 1, Length());
  if (first <= last)
    data_.copy(out.data() + (first - position), static_cast<std::size_t>(last - first + 1),
               static_cast<std::size_t>(first - 1));
  return out;
}

std::string_view Bytes::PaddedWindow(std::int64_t position, std::size_t count, std::string& padded) const {
  padded = Read(position, count);
  return padded;
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() { Close(); }

int FileDescriptor::Close() {
  if (descriptor_ < 0) return 0;
  // The descriptor is gone after close even when a signal interrupted it.
  const int result = close(std::exchange(descriptor_, -1));
  return result == 0 || errno == EINTR ? 0 : errno;
}

int FileDescriptor::WriteAll(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = Uninterrupted([&] { return write(descriptor_, bytes.data(), bytes.size()); });
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

std::string InputFile::Read(std::int64_t count) {
  const std::int64_t most = stream_ ? count : std::min(count, length_);
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(most, 0)), '\0');
  bytes.resize(Read(bytes.data(), bytes.size()));
  return bytes;
}

std::size_t InputFile::Read(char* bytes, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = Uninterrupted([&] { return read(file_.Get(), bytes + got, count - got); });
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A stream shared with a process that set it not to block: wait for
      // its next bytes.
      pollfd ready{file_.Get(), POLLIN, 0};
      Uninterrupted([&] { return poll(&ready, 1, -1); });
      continue;
    }
    if (n < 0) ThrowFileError(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

Files::Files(const fs::path& root) : root_(root) {
  // A handle that only names the directory: files in it can be reached as
  // long as the directory may be searched, also where it may not be read.
  const int handle = Uninterrupted([&] { return open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
  if (handle < 0) ThrowFileError(errno);
  handle_ = std::make_shared<const FileDescriptor>(handle);
}

std::vector<std::string> Files::Names() const {
  const int copy = openat(Handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) ThrowFileError(errno);
  std::unique_ptr<DIR, DirectoryCloser> directory(fdopendir(copy));
  if (!directory) {
    const int error = errno;
    close(copy);
    ThrowFileError(error);
  }
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory.get());
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno) ThrowFileError(errno);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  return names;
}

std::string Files::Resolve(const std::string& name) const {
  // A name that cannot even be looked at (no access) is kept as given, and
  // the operation on it reports the failure.
  struct stat status {};
  if (fstatat(Handle(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return name;
  return EntryInAnyCase(name).value_or(name);
}

std::optional<std::string> Files::EntryInAnyCase(const std::string& name) const {
  const std::string wanted = UpperCase(name);
  for (const std::string& entry : Names())
    if (UpperCase(entry) == wanted) return entry;
  return std::nullopt;
}

bool Files::Exists(const std::string& name) const {
  struct stat status {};
  const std::string resolved = Resolve(name);
  if (fstatat(Handle(), resolved.c_str(), &status, 0) != 0) {
    if (errno == ENOENT) return false;
    ThrowFileError(errno, resolved);
  }
  RequireRegular(status, resolved);
  return true;
}

std::int64_t Files::Length(const std::string& name) const {
  return static_cast<std::int64_t>(InputStatus(Handle(), Resolve(name)).st_size);
}

InputFile Files::Open(const std::string& name) const {
  const std::string resolved = Resolve(name);
  // Looked at before it is opened, so that no device is ever opened; opened
  // without blocking, so that a FIFO put in its place meanwhile cannot hold
  // the run, and looked at again once open.
  InputStatus(Handle(), resolved);
  FileDescriptor file(Uninterrupted(
      [&] { return openat(Handle(), resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
  if (!file.IsOpen()) ThrowFileError(errno, resolved);
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) ThrowFileError(errno, resolved);
  RequireRegular(status, resolved);
  return InputFile(std::move(file), static_cast<std::int64_t>(status.st_size));
}

std::optional<std::int64_t> Files::ModificationTime(const std::string& name) const {
  struct stat status {};
  if (fstatat(Handle(), Resolve(name).c_str(), &status, 0) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(status.st_mtim.tv_sec);
}

bool Files::RenameToNew(const std::string& name, const std::string& newName) const {
  if (EntryInAnyCase(newName)) return false;
  const std::string from = Resolve(name);
  if (renameat2(Handle(), from.c_str(), Handle(), newName.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  ThrowFileError(errno, from);
}

Bytes Files::ReadAll(const std::string& name, std::int64_t limit) const {
  InputFile in = Open(name);
  if (in.Length() > limit) throw ErrorCode(ErrorNumber::OutOfMemory, Resolve(name));
  // A file that grows while it is read is read to its length at opening.
  return Bytes(in.Read(in.Length()));
}

fs::path DirectoryOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

Files FilesBeside(const fs::path& path) { return Files(DirectoryOf(path)); }

Bytes Files::ReadFirst(const std::string& name, std::int64_t count) const { return Bytes(Open(name).Read(count)); }

PathKind KindOf(const fs::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return PathKind::Missing;
    ThrowFileError(errno, path.string());
  }
  if (S_ISDIR(status.st_mode)) return PathKind::Directory;
  return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Stream;
}

fs::path LinkEnd(const fs::path& given) {
  fs::path path = given;
  std::error_code ec;
  for (int links = 0; fs::is_symlink(path, ec); ++links) {
    if (links == MostLinks) ThrowFileError(ELOOP, path.string());
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) ThrowFileError(ec.value(), path.string());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  if (ec && ec != std::errc::no_such_file_or_directory) ThrowFileError(ec.value(), path.string());
  return path;
}

InputFile OpenInput(const fs::path& path) {
  // Opened as the shell opens a redirection: a FIFO waits for its writer.
  FileDescriptor file(Uninterrupted([&] { return open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC); }));
  if (!file.IsOpen()) ThrowFileError(errno, path.string());
  const struct stat status = InputStatusOf(file, path.string());
  if (!S_ISREG(status.st_mode)) return InputFile(std::move(file));
  return InputFile(std::move(file), static_cast<std::int64_t>(status.st_size));
}

InputFile InputOn(int descriptor) {
  FileDescriptor file(fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
  if (!file.IsOpen()) ThrowFileError(errno);
  const struct stat status = InputStatusOf(file, "");
  // A regular file is read from where the descriptor stands, as a shell's
  // earlier commands on the same input may have left it.
  const off_t at = S_ISREG(status.st_mode) ? lseek(file.Get(), 0, SEEK_CUR) : -1;
  if (at < 0) return InputFile(std::move(file));
  return InputFile(std::move(file), std::max<std::int64_t>(static_cast<std::int64_t>(status.st_size) - at, 0));
}

bool IsTerminal(int descriptor) { return isatty(descriptor) == 1; }

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  const std::string p = UpperCase(pattern), n = UpperCase(name);
  // Classic wildcard match with backtracking on the last star.
  std::size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi, ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

Listing Files::List(const std::string& pattern) const {
  Listing listing;
  listing.directory = CurrentPath(Handle(), root_);
  for (const std::string& name : Names()) {
    if (name[0] == '.') continue;  // hidden files and temporaries
    if (!MatchesPattern(pattern, name)) continue;
    struct stat status {};
    const bool directory = fstatat(Handle(), name.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode);
    listing.entries.push_back({name, directory});
  }
  if (listing.entries.empty()) throw ErrorCode(ErrorNumber::FileNotFound, pattern);
  struct statvfs info {};
  if (fstatvfs(Handle(), &info) == 0)
    listing.freeBytes = static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize);
  return listing;
}

void Files::RemoveStaleTemporaries() const {
  for (const std::string& name : Names()) {
    const pid_t owner = TemporaryOwner(name);
    if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat status {};
    if (fstatat(Handle(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
    // One that cannot be removed (a read-only directory) stays, as it would
    // have without this tidying, and the run goes on.
    unlinkat(Handle(), name.c_str(), 0);
  }
}

AtomicFile::AtomicFile(const Files& files, const std::string& name)
    : AtomicFile(files, files.Resolve(name), ExactName{}) {}

AtomicFile::AtomicFile(const fs::path& target)
    : AtomicFile(FilesBeside(target), target.filename().string(), ExactName{}) {}

AtomicFile::AtomicFile(Files directory, std::string name, ExactName)
    : directory_(std::move(directory)), target_(std::move(name)) {
  if (target_.empty()) throw ErrorCode(ErrorNumber::BadFileName, target_);
  const std::optional<struct stat> old = CheckedTarget(directory_.Handle(), target_);
  std::random_device seed;
  int error = 0;
  for (int attempt = 0; attempt < 100 && !file_.IsOpen(); ++attempt) {
    const std::string temporary = TemporaryName(target_, seed() % 1000000);
    file_ = FileDescriptor(Uninterrupted([&] {
      return openat(directory_.Handle(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    old ? 0600 : 0666);
    }));
    error = errno;
    if (file_.IsOpen()) temporary_ = temporary;
    if (!file_.IsOpen() && error != EEXIST) break;
  }
  if (!file_.IsOpen()) ThrowFileError(error, target_);
  if (old) {
    // The owner now, the old file's bits on each flush (KeepOldBits). Where
    // the process may set neither owner nor group, the new file is its own.
    [[maybe_unused]] const bool owned =
        fchown(file_.Get(), old->st_uid, old->st_gid) == 0 || fchown(file_.Get(), -1, old->st_gid) == 0;
    oldBits_ = old->st_mode & 07777;
  }
  buffer_.reserve(BlockSize);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  file_.Close();
  if (temporary_.empty()) return;
  unlinkat(directory_.Handle(), temporary_.c_str(), 0);
  temporary_.clear();
}

void AtomicFile::Fail(int error) {
  Discard();
  ThrowFileError(error, target_);
}

// The old file's permission, set-user, set-group and sticky bits, given to
// the new file after its last write: a change of owner clears the set bits,
// and so does every write by a process that may not keep them.
void AtomicFile::KeepOldBits() {
  if (oldBits_ && fchmod(file_.Get(), *oldBits_) != 0) Fail(errno);
}

void AtomicFile::WriteOut(std::string_view bytes) {
  if (const int error = file_.WriteAll(bytes)) Fail(error);
}

// Small writes gather in the buffer; a block or more goes out as it is.
void AtomicFile::Write(std::string_view bytes) {
  if (!file_.IsOpen()) throw ErrorCode(ErrorNumber::BadFileMode);
  if (!bytes.empty()) synced_ = false;
  if (buffer_.size() + bytes.size() < BlockSize) {
    buffer_.append(bytes);
    return;
  }
  WriteOut(buffer_);
  buffer_.clear();
  if (bytes.size() < BlockSize)
    buffer_.append(bytes);
  else
    WriteOut(bytes);
}

void AtomicFile::Flush() {
  if (!file_.IsOpen()) throw ErrorCode(ErrorNumber::BadFileMode);
  WriteOut(buffer_);
  buffer_.clear();
  // A file flushed again with nothing written since (a save's commit after
  // both its files were flushed) is on the disk already, its bits too.
  if (!synced_) {
    KeepOldBits();
    if (Uninterrupted([&] { return fsync(file_.Get()); }) != 0) Fail(errno);
  }
  synced_ = true;
  // The target may have changed since the file was begun.
  try {
    CheckedTarget(directory_.Handle(), target_);
  } catch (const ErrorCode&) {
    Discard();
    throw;
  }
}

void AtomicFile::StartWriteBack() {
  if (!file_.IsOpen()) throw ErrorCode(ErrorNumber::BadFileMode);
  WriteOut(buffer_);
  buffer_.clear();
  // Only a hint: where the file system cannot take it, the final sync does
  // all the work, as it would anyway.
  sync_file_range(file_.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void AtomicFile::Commit() {
  Flush();
  if (const int error = file_.Close()) Fail(error);
  if (renameat(directory_.Handle(), temporary_.c_str(), directory_.Handle(), target_.c_str()) != 0) Fail(errno);
  temporary_.clear();
  // The rename reaches the disk with the directory. It has happened
  // whatever the sync says, so a failed sync is no failure of the write.
  const FileDescriptor directory(openat(directory_.Handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.IsOpen()) {
    [[maybe_unused]] const int synced = fsync(directory.Get());
  }
}

OutputFile::OutputFile(const Files& files, const std::string& name)
    : file_(std::make_unique<AtomicFile>(files, name)) {}

OutputFile::OutputFile(const fs::path& target) {
  switch (KindOf(target)) {
    case PathKind::Directory:
      throw ErrorCode(ErrorNumber::PathFileAccessError, target.string());
    case PathKind::Stream: {
      through_ = FileDescriptor(Uninterrupted([&] { return open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }));
      if (!through_.IsOpen()) ThrowFileError(errno, target.string());
      // A regular file put in the device's place meanwhile would be written
      // over in place, not replaced.
      struct stat status {};
      if (fstat(through_.Get(), &status) != 0) ThrowFileError(errno, target.string());
      if (S_ISREG(status.st_mode)) throw ErrorCode(ErrorNumber::PathFileAccessError, target.string());
      return;
    }
    case PathKind::Missing:
    case PathKind::RegularFile:
      file_ = std::make_unique<AtomicFile>(LinkEnd(target));
      return;
  }
}

OutputFile OutputFile::On(int descriptor) {
  FileDescriptor through(fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
  if (!through.IsOpen()) ThrowFileError(errno);
  return OutputFile(std::move(through));
}

bool OutputFile::IsTerminal() const { return !file_ && korvane::IsTerminal(through_.Get()); }

void OutputFile::Write(std::string_view bytes) {
  if (file_) return file_->Write(bytes);
  if (const int error = through_.WriteAll(bytes)) ThrowFileError(error);
}

void OutputFile::Flush() {
  if (file_) file_->Flush();
}

void OutputFile::StartWriteBack() {
  if (file_) file_->StartWriteBack();
}

void OutputFile::Commit() {
  if (file_) return file_->Commit();
  if (const int error = through_.Close()) ThrowFileError(error);
}

}  // namespace korvane
