// Files of the working directory, reached by name in any letter case.
#include "platform/files.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>

#include "base/errors.h"
#include "base/text_helpers.h"

namespace korvane {
namespace fs = std::filesystem;

namespace {

std::vector<fs::directory_entry> EntriesOf(const fs::path& root) {
  std::error_code ec;
  fs::directory_iterator it(root, ec);
  if (ec) ThrowFileError(ec.value());
  std::vector<fs::directory_entry> entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) ThrowFileError(ec.value());
    entries.push_back(*it);
  }
  if (ec) ThrowFileError(ec.value());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) {
              return UpperCase(a.path().filename().string()) < UpperCase(b.path().filename().string());
            });
  return entries;
}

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

Files::Files(fs::path root) : root_(std::move(root)) {}

std::string Files::Resolve(const std::string& name) const {
  // A name that cannot even be looked at (a looping link, no access) is
  // kept as given, and the operation on it reports the failure.
  std::error_code ec;
  if (fs::exists(root_ / name, ec) || ec) return name;
  const std::string wanted = UpperCase(name);
  for (const auto& entry : EntriesOf(root_)) {
    std::string candidate = entry.path().filename().string();
    if (UpperCase(candidate) == wanted) return candidate;
  }
  return name;
}

fs::path Files::PathOf(const std::string& name) const { return root_ / Resolve(name); }

bool Files::Exists(const std::string& name) const {
  std::error_code ec;
  const fs::file_status status = fs::status(PathOf(name), ec);
  if (ec && ec != std::errc::no_such_file_or_directory) ThrowFileError(ec.value());
  return fs::is_regular_file(status);
}

std::int64_t Files::Length(const std::string& name) const {
  std::error_code ec;
  auto size = fs::file_size(PathOf(name), ec);
  if (ec) ThrowFileError(ec.value());
  return static_cast<std::int64_t>(size);
}

Bytes Files::ReadAll(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) ThrowFileError(errno ? errno : ENOENT);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ErrorCode(ErrorNumber::DeviceIoError);
  return Bytes(std::move(data));
}

Bytes Files::ReadFirst(const std::string& name, std::int64_t count) const {
  const std::int64_t wanted = std::min(Length(name), std::max<std::int64_t>(count, 0));
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) ThrowFileError(errno ? errno : ENOENT);
  std::string data(static_cast<std::size_t>(wanted), '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  if (in.bad()) throw ErrorCode(ErrorNumber::DeviceIoError);
  data.resize(static_cast<std::size_t>(in.gcount()));
  return Bytes(std::move(data));
}

void Files::Delete(const std::string& name) const {
  std::error_code ec;
  if (!fs::remove(PathOf(name), ec) && ec) ThrowFileError(ec.value());
}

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
  std::error_code ec;
  listing.directory = fs::absolute(root_, ec).lexically_normal().string();
  for (const auto& entry : EntriesOf(root_)) {
    std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden files and temporaries
    if (!MatchesPattern(pattern, name)) continue;
    listing.entries.push_back({name, entry.is_directory(ec)});
  }
  if (listing.entries.empty()) throw ErrorCode(ErrorNumber::FileNotFound);
  struct statvfs info {};
  if (statvfs(root_.c_str(), &info) == 0)
    listing.freeBytes = static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize);
  return listing;
}

AtomicFile::AtomicFile(const Files& files, const std::string& name) : AtomicFile(files.PathOf(name)) {}

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)) {
  std::random_device seed;
  for (int attempt = 0; attempt < 100 && !stream_; ++attempt) {
    temporary_ = target_.parent_path() /
                 ("." + target_.filename().string() + "." + std::to_string(seed() % 1000000) + ".tmp");
    stream_ = std::fopen(temporary_.c_str(), "wbx");
    if (!stream_ && errno != EEXIST) break;
  }
  if (!stream_) ThrowFileError(errno);
  constexpr std::size_t BufferSize = 1 << 16;
  buffer_ = std::make_unique<char[]>(BufferSize);
  std::setvbuf(stream_, buffer_.get(), _IOFBF, BufferSize);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (!stream_) return;
  std::fclose(stream_);
  stream_ = nullptr;
  std::error_code ec;
  fs::remove(temporary_, ec);
}

void AtomicFile::Write(std::string_view bytes) {
  if (!stream_) throw ErrorCode(ErrorNumber::BadFileMode);
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
    int error = errno;
    Discard();
    ThrowFileError(error);
  }
}

void AtomicFile::Flush() {
  if (!stream_) throw ErrorCode(ErrorNumber::BadFileMode);
  if (std::fflush(stream_) != 0 || fsync(fileno(stream_)) != 0) {
    int error = errno;
    Discard();
    ThrowFileError(error);
  }
}

void AtomicFile::Commit() {
  Flush();
  int error = 0;
  if (std::fclose(stream_) != 0) error = errno;
  stream_ = nullptr;
  if (!error) {
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (!ec) return;
    error = ec.value();
  }
  std::error_code ignored;
  fs::remove(temporary_, ignored);
  ThrowFileError(error);
}

}  // namespace korvane
