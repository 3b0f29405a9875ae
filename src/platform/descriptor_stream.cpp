/*
 * Collects stream output in a 64 KiB buffer and sends it to the descriptor when the buffer fills
 * or is flushed. The errno the writer keeps is what each layer above reports. Call Flush before
 * the stream is destroyed, because no destructor here drains the buffer.
 */
#include "platform/descriptor_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dotdrill {

bool DescriptorWriter::Write(const char* data, std::size_t size) {
  while (size > 0 && errno_ == 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      // An interrupted call wrote nothing, so the same range is tried again.
      if (errno == EINTR) continue;
      errno_ = errno;
    } else {
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  return errno_ == 0;
}

void DescriptorWriter::Close() {
  if (fd_ >= 0 && ::close(fd_) != 0 && errno_ == 0) errno_ = errno;
  fd_ = -1;
}

bool DescriptorBuffer::Drain() {
  const bool written = writer_.Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // After a failure the rest is dropped: the stream is failed and says why.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type ch) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  // When ch is eof itself, returning it would read as a failure; not_eof turns it into another
  // value.
  return traits_type::not_eof(ch);
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

bool DescriptorStream::Flush() {
  flush();
  // A failed sync sets badbit, so good() also turns false after a failed drain.
  return buffer_.Errno() == 0 && good();
}

std::string DescriptorStream::Reason() const {
  return buffer_.Errno() ? std::strerror(buffer_.Errno()) : std::string();
}

}  // namespace dotdrill
