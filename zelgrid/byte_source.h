// Sequential bytes of a mesh file, from memory or from an open file read through a buffer, with
// the position and the total size known so that counts can be checked before anything is sized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zelgrid {

// What a path names, as far as reading a mesh from it is concerned. Only a regular file is
// opened: a named pipe would block the session until a writer came, and a folder or a device
// holds no mesh.
enum class PathKind { regular, missing, folder, device, named_pipe, socket, other };

// Description of a kind that is not read ("folder", "device", ...), for messages.
const char* path_kind_name(PathKind kind);

class ByteSource {
public:
  // Bytes held by the caller; they must outlive the source.
  ByteSource(const std::uint8_t* data, std::size_t size);
  // Opens `path` for binary reading when it names a regular file, without ever waiting on it;
  // is_open() tells whether that worked and path_kind() what the path named.
  explicit ByteSource(const std::string& path);

  bool is_open() const { return file_ != nullptr || memory_ != nullptr; }
  PathKind path_kind() const { return kind_; }
  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }
  std::uint64_t remaining() const { return size_ - position_; }

  // Copies the next `count` bytes into `out`; false when fewer remain.
  bool read(void* out, std::size_t count);
  // Steps over the next `count` bytes; false when fewer remain.
  bool skip(std::uint64_t count);
  // Releases the file; later reads find no bytes.
  void close();
  // True when the file could not be read although its size said it could.
  bool read_error() const { return read_error_; }

private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  bool refill();

  std::unique_ptr<std::FILE, FileCloser> file_;
  const std::uint8_t* memory_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  std::size_t buffer_begin_ = 0; // next unread byte of buffer_
  std::size_t buffer_end_ = 0;   // end of the valid bytes of buffer_
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  bool read_error_ = false;
  PathKind kind_ = PathKind::regular;
};

} // namespace zelgrid
