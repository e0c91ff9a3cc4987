// Buffered sequential reading of a file or of a block of memory.
#include "zelgrid/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zelgrid {
namespace {

// Large enough that a mesh of millions of elements costs a few hundred reads.
constexpr std::size_t buffer_bytes = std::size_t(1) << 20;

PathKind kind_of(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return PathKind::regular;
  if (S_ISDIR(info.st_mode)) return PathKind::folder;
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return PathKind::device;
  if (S_ISFIFO(info.st_mode)) return PathKind::named_pipe;
  if (S_ISSOCK(info.st_mode)) return PathKind::socket;
  return PathKind::other;
}

} // namespace

const char* path_kind_name(PathKind kind) {
  switch (kind) {
  case PathKind::regular:
    return "regular file";
  case PathKind::missing:
    return "missing file";
  case PathKind::folder:
    return "folder";
  case PathKind::device:
    return "device";
  case PathKind::named_pipe:
    return "named pipe";
  case PathKind::socket:
    return "socket";
  case PathKind::other:
    break;
  }
  return "special file";
}

ByteSource::ByteSource(const std::uint8_t* data, std::size_t size)
    : memory_(data ? data : reinterpret_cast<const std::uint8_t*>("")), size_(size) {}

ByteSource::ByteSource(const std::string& path) {
  // The path is examined before it is opened, and opened without blocking, so that neither a
  // named pipe nor one put in the file's place between the two steps can hold the call.
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    kind_ = PathKind::missing;
    return;
  }
  kind_ = kind_of(info);
  if (kind_ != PathKind::regular) return;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    kind_ = PathKind::missing;
    return;
  }
  kind_ = fstat(fd, &info) == 0 ? kind_of(info) : PathKind::missing;
  if (kind_ != PathKind::regular) {
    ::close(fd);
    return;
  }
  file_.reset(fdopen(fd, "rb"));
  if (!file_) {
    ::close(fd);
    kind_ = PathKind::missing;
    return;
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_, buffer_bytes)));
}

bool ByteSource::refill() {
  if (!file_) return false;
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), remaining()));
  const std::size_t got = std::fread(buffer_.data(), 1, want, file_.get());
  buffer_begin_ = 0;
  buffer_end_ = got;
  if (got < want) {
    // The file shrank or failed while being read: what is left cannot be trusted.
    read_error_ = true;
    size_ = position_ + got;
  }
  return got > 0;
}

bool ByteSource::read(void* out, std::size_t count) {
  if (count > remaining()) return false;
  if (count == 0) return true; // `out` may be the null data of an empty list
  auto* target = static_cast<std::uint8_t*>(out);
  if (memory_) {
    std::memcpy(target, memory_ + position_, count);
    position_ += count;
    return true;
  }
  while (count > 0) {
    if (buffer_begin_ == buffer_end_ && !refill()) return false;
    const std::size_t n = std::min(count, buffer_end_ - buffer_begin_);
    std::memcpy(target, buffer_.data() + buffer_begin_, n);
    buffer_begin_ += n;
    position_ += n;
    target += n;
    count -= n;
  }
  return true;
}

bool ByteSource::skip(std::uint64_t count) {
  if (count > remaining()) return false;
  if (!memory_) {
    const std::uint64_t buffered = buffer_end_ - buffer_begin_;
    if (count <= buffered) {
      buffer_begin_ += static_cast<std::size_t>(count);
    } else {
      const std::uint64_t target = position_ + count;
      if (fseeko(file_.get(), static_cast<off_t>(target), SEEK_SET) != 0) {
        read_error_ = true;
        return false;
      }
      buffer_begin_ = buffer_end_ = 0;
    }
  }
  position_ += count;
  return true;
}

void ByteSource::close() {
  file_.reset();
  memory_ = nullptr;
  size_ = position_;
  buffer_.clear();
  buffer_.shrink_to_fit();
  buffer_begin_ = buffer_end_ = 0;
}

} // namespace zelgrid
