// One PDF file put together in memory: numbered objects, the small ones packed into a deflated
// object stream and the streams deflated on their own, found through a cross-reference stream.
// What the objects say is the caller's; this only numbers, packs and indexes them. Plain C++.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotdrill::pdf {

// `data` deflated as a FlateDecode stream holds it, at zlib's highest level; nothing when zlib
// fails (out of memory).
std::optional<std::string> Deflated(std::string_view data);

// A number as a PDF writes it: at most `decimals` decimals, no trailing zeros, no "-0".
std::string Number(double value, int decimals = 2);

class PdfObjects {
 public:
  // A number for an object given later; objects are numbered from 1.
  int Reserve();
  // Object `n` is `value` (a dictionary, array, ...), packed into the object stream.
  void Put(int n, std::string value);
  // Object `n` is a stream: `entries` inside its dictionary (without << >>, /Length or /Filter),
  // `data` deflated unless `deflate` is false (the data is then already in its filter, which
  // `entries` names). False when deflating fails.
  bool PutStream(int n, std::string_view entries, std::string_view data, bool deflate = true);
  // The whole file, with `root` as its catalogue and `info` (0: none) as its document
  // information; nothing when an object was reserved and never given, or deflating failed.
  std::optional<std::string> File(int root, int info) const;

 private:
  struct Entry {
    bool given = false;
    bool stream = false;
    std::string body;  // a packed object's value, or a stream object's whole "N 0 obj ... endobj"
  };
  std::vector<Entry> objects_;  // objects_[n - 1] is object n
};

}  // namespace dotdrill::pdf
