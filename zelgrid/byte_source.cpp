// Buffered sequential reading of a file or of a block of memory.
#include "zelgrid/byte_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace zelgrid {
namespace {

// Large enough that a mesh of millions of elements costs a few hundred reads.
constexpr std::size_t buffer_bytes = std::size_t(1) << 20;

} // namespace

ByteSource::ByteSource(const std::uint8_t* data, std::size_t size)
    : memory_(data ? data : reinterpret_cast<const std::uint8_t*>("")), size_(size) {}

ByteSource::ByteSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
  if (!file_) return;
  struct stat info;
  if (fstat(fileno(file_.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
    file_.reset(); // a directory or a device holds no mesh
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
