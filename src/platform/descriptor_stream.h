// Writing onto an open file descriptor (standard output, or a file the caller opened) through
// the system's calls, keeping the system's reason for the first failure, so that a full disk or
// a closed pipe is reported as such: the writer itself, and an output stream built on it.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace dotdrill {

// Writes whole buffers onto `fd`, retrying interrupted and short writes; after the first failure
// it writes nothing more. Owns the descriptor only in that Close() closes it. Single-threaded.
class DescriptorWriter {
 public:
  DescriptorWriter() = default;
  explicit DescriptorWriter(int fd) : fd_(fd) {}

  // Writes all `size` bytes; false when this or an earlier write failed.
  bool Write(const char* data, std::size_t size);
  // Closes the descriptor (once); a failure to close counts as a failed write.
  void Close();
  // The errno of the first failure, or 0.
  int Errno() const { return errno_; }

 private:
  int fd_ = -1;
  int errno_ = 0;
};

class DescriptorBuffer final : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : writer_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  // The errno of the first failed write, or 0.
  int Errno() const { return writer_.Errno(); }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool Drain();

  DescriptorWriter writer_;
  std::array<char, 1 << 16> buffer_;
};

// Does not own the descriptor.
class DescriptorStream final : public std::ostream {
 public:
  explicit DescriptorStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

  // Writes out what is buffered; true when everything written so far reached the descriptor.
  bool Flush();
  // The errno of the first failed write, or 0, and strerror's text for it, or empty.
  int Errno() const { return buffer_.Errno(); }
  std::string Reason() const;

 private:
  DescriptorBuffer buffer_;
};

}  // namespace dotdrill
