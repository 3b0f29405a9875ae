// An output stream onto an open file descriptor (standard output, or a file the caller opened)
// that keeps the system's reason for the first failed write, so that a full disk or a closed
// pipe is reported as such. Owns its buffer, not the descriptor unless told to. Single-threaded.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

namespace dotdrill {

class DescriptorBuffer final : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  // The errno of the first failed write, or 0.
  int Errno() const { return errno_; }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool Drain();

  int fd_;
  int errno_ = 0;
  std::array<char, 1 << 16> buffer_;
};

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
