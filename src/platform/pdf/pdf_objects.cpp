/*
 * Builds a PDF as one string in memory. Callers reserve numbers first, so that objects can refer
 * to each other before they are filled, then give each number a value or a stream. File() writes
 * the stream objects as they stand, gathers the plain values into one compressed object stream,
 * and closes with a cross-reference stream that says where each number is found. It changes
 * nothing in the object list, and zlib failures come back as an empty result or false.
 */
#include "platform/pdf/pdf_objects.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>

namespace dotdrill::pdf {
namespace {

// An unsigned value as `bytes` big-endian bytes, as a cross-reference stream's fields hold it.
void PutBig(std::string& out, std::uint64_t value, int bytes) {
  // Bits above the field's width are dropped silently, so a value has to fit: 300 in two bytes is
  // 01 2C.
  for (int i = bytes - 1; i >= 0; --i) out += char((value >> (8 * i)) & 0xff);
}

}  // namespace

std::optional<std::string> Deflated(std::string_view data) {
  // The bound is zlib's worst case, so the buffer cannot be too small; compress2 then sets `size`
  // to the real length.
  uLongf size = compressBound(uLong(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
    return std::nullopt;
  out.resize(size);
  return out;
}

// Works in whole units of the last decimal, so no exponent can appear. 3.05 with two decimals
// becomes 305, split into 3 and 5.
std::string Number(double value, int decimals) {
  static constexpr std::int64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (decimals < 0) decimals = 0;
  if (decimals > 6) decimals = 6;
  const std::int64_t scale = kScale[decimals];
  const double scaled = std::round(value * double(scale));
  // Beyond what an int64 holds no page coordinate goes; such a value is written whole.
  if (!(std::fabs(scaled) < 9e18)) return std::to_string(std::llround(value));
  std::int64_t n = std::int64_t(scaled);
  std::string out;
  if (n < 0) {
    // The sign is written apart because the whole part of -0.5 is 0 and would lose it.
    out += '-';
    n = -n;
  }
  out += std::to_string(n / scale);
  std::int64_t fraction = n % scale;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // The fraction gets its leading zeros back: the 5 of 3.05 becomes "05", without which it would
    // read 3.5.
    digits.insert(0, std::size_t(decimals) - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
  }
  return out == "-0" ? "0" : out;
}

int PdfObjects::Reserve() {
  objects_.emplace_back();
  return int(objects_.size());
}

void PdfObjects::Put(int n, std::string value) {
  // `at` throws for a number that was not reserved. Giving a number again replaces its earlier
  // content.
  Entry& e = objects_.at(std::size_t(n - 1));
  e.given = true;
  e.stream = false;
  e.body = std::move(value);
}

bool PdfObjects::PutStream(int n, std::string_view entries, std::string_view data, bool deflate) {
  // Declared outside the block because `data` becomes a view of it and is read until the body is
  // built. A failed deflate returns before the entry is touched.
  std::optional<std::string> deflated;
  if (deflate) {
    deflated = Deflated(data);
    if (!deflated) return false;
    data = *deflated;
  }
  Entry& e = objects_.at(std::size_t(n - 1));
  e.given = true;
  e.stream = true;
  e.body = std::to_string(n) + " 0 obj\n<<";
  e.body += entries;
  if (deflate) e.body += "/Filter/FlateDecode";
  // /Length counts the data alone, not the line break before endstream.
  e.body += "/Length " + std::to_string(data.size()) + ">>\nstream\n";
  e.body += data;
  e.body += "\nendstream\nendobj\n";
  return true;
}

std::optional<std::string> PdfObjects::File(int root, int info) const {
  // Past the objects given: the object stream of the packed ones, then the cross-reference stream.
  const int packed_stream = int(objects_.size()) + 1;
  const int xref = packed_stream + 1;
  // Object streams and cross-reference streams need PDF 1.5; the high bytes in the second line
  // mark the file as binary.
  std::string file = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
  // Both tables are indexed by object number, so slot 0 stays unused.
  std::vector<std::uint64_t> offset(std::size_t(xref) + 1, 0);
  std::vector<int> index(std::size_t(xref) + 1, -1);  // a packed object's place in the object stream
  std::string heads, bodies;
  int packed = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const Entry& e = objects_[i];
    if (!e.given) return std::nullopt;
    if (e.stream) {
      offset[i + 1] = file.size();
      file += e.body;
      continue;
    }
    // Each pair is an object number and its place after /First. With "<<>>" as object 1 and "[1]"
    // as object 3, the heads are "1 0 3 5 " and /First is 8.
    heads += std::to_string(i + 1) + " " + std::to_string(bodies.size()) + " ";
    bodies += e.body;
    bodies += '\n';
    index[i + 1] = packed++;
  }
  const std::optional<std::string> packed_data = Deflated(heads + bodies);
  if (!packed_data) return std::nullopt;
  offset[std::size_t(packed_stream)] = file.size();
  file += std::to_string(packed_stream) + " 0 obj\n<</Type/ObjStm/N " + std::to_string(packed) + "/First " +
          std::to_string(heads.size()) + "/Filter/FlateDecode/Length " + std::to_string(packed_data->size()) +
          ">>\nstream\n" + *packed_data + "\nendstream\nendobj\n";

  // Each entry: its type (0 free, 1 at an offset, 2 in the object stream), then the offset or the
  // object stream's number, then the generation or the place in the object stream.
  offset[std::size_t(xref)] = file.size();
  std::string entries;
  // Object 0 heads the list of free objects, with generation 65535.
  PutBig(entries, 0, 1), PutBig(entries, 0, 4), PutBig(entries, 0xffff, 2);
  // The loop runs through the cross-reference stream's own number, so it lists itself too; its
  // offset was set above for that.
  for (int n = 1; n <= xref; ++n) {
    if (index[std::size_t(n)] >= 0) {
      PutBig(entries, 2, 1), PutBig(entries, std::uint64_t(packed_stream), 4),
          PutBig(entries, std::uint64_t(index[std::size_t(n)]), 2);
    } else {
      PutBig(entries, 1, 1), PutBig(entries, offset[std::size_t(n)], 4), PutBig(entries, 0, 2);
    }
  }
  const std::optional<std::string> xref_data = Deflated(entries);
  if (!xref_data) return std::nullopt;
  // /W has to match the widths given to PutBig above. /Size is the highest number plus one, which
  // covers the entry for object 0.
  file += std::to_string(xref) + " 0 obj\n<</Type/XRef/Size " + std::to_string(xref + 1) + "/W[1 4 2]/Root " +
          std::to_string(root) + " 0 R";
  if (info > 0) file += "/Info " + std::to_string(info) + " 0 R";
  file += "/Filter/FlateDecode/Length " + std::to_string(xref_data->size()) + ">>\nstream\n" + *xref_data +
          "\nendstream\nendobj\nstartxref\n" + std::to_string(offset[std::size_t(xref)]) + "\n%%EOF\n";
  return file;
}

}  // namespace dotdrill::pdf
