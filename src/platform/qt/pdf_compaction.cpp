#include "platform/qt/pdf_compaction.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace dotdrill::qt {
namespace {

// zlib's stream of `data` at `level`, as a PDF FlateDecode stream holds it (qCompress puts the
// length in four bytes before it); empty when zlib failed.
QByteArray Deflate(const QByteArray& data, int level) { return qCompress(data, level).mid(4); }

// The grey pictures are deflated at zlib's default level: the highest saves about 1 % of a
// picture and takes five times as long on their long white runs. Page content, mostly repeated
// drawing commands, deflates quickly at the highest level.
constexpr int kPictureLevel = 6;

// The bytes a zlib stream inflates to, or nothing when it does not inflate. `hint` is the size
// expected, which saves reallocations.
std::optional<QByteArray> Inflate(QByteArrayView stream, qsizetype hint) {
  if (stream.size() < 2) return std::nullopt;
  // qUncompress takes the expected size in four bytes before the stream.
  QByteArray framed(4, '\0');
  const quint32 size = quint32(std::clamp<qsizetype>(hint, 1, 1 << 30));
  framed[0] = char(size >> 24), framed[1] = char(size >> 16), framed[2] = char(size >> 8), framed[3] = char(size);
  framed.append(stream.data(), stream.size());
  QByteArray out = qUncompress(framed);
  if (out.isEmpty()) return std::nullopt;
  return out;
}

// A non-negative decimal number at `at`, its digits ending at the first non-digit; -1 if none.
qint64 NumberAt(QByteArrayView text, qsizetype& at) {
  qint64 value = 0;
  const qsizetype start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 12) value = value * 10 + (text[at++] - '0');
  return at == start ? -1 : value;
}

// The number after `key ` in a dictionary (the first one), or -1.
qint64 DictNumber(QByteArrayView dict, QByteArrayView key) {
  const qsizetype found = dict.indexOf(key);
  if (found < 0) return -1;
  qsizetype at = found + key.size();
  if (at >= dict.size() || dict[at] != ' ') return -1;
  ++at;
  return NumberAt(dict, at);
}

struct Object {
  int number = 0;
  QByteArray head;  // "N 0 obj\n" and the dictionary, up to and with "stream\n"; or the whole object
  QByteArray data;  // a stream's bytes
  QByteArray tail;  // after a stream's bytes: "\nendstream\nendobj\n"
  bool stream = false;
  int length_object = 0;  // the object holding the stream's length, or 0 for a direct length
};

// The stream of `object` replaced by `data` under the dictionary `dict`.
void Replace(Object& object, QByteArrayView dict, QByteArray data) {
  object.head = QByteArray::number(object.number) + " 0 obj\n" + dict.toByteArray() + "stream\n";
  object.data = std::move(data);
}

// Makes a deflated RGB picture whose pixels are all grey an 8-bit grey one; deflates any other
// deflated stream again when that is smaller. Leaves the object as it is otherwise.
void Compact(Object& object) {
  const qsizetype body = object.head.indexOf("\n") + 1;
  QByteArray dict = object.head.mid(body, object.head.size() - body - qsizetype(sizeof "stream\n" - 1));
  if (!dict.contains("/Filter /FlateDecode") || dict.contains("/Decode")) return;  // /Decode, /DecodeParms
  // A colour-key /Mask and a /Decode array name three channels: such a picture keeps them.
  const bool rgb_picture = dict.contains("/Subtype /Image") && dict.contains("/ColorSpace /DeviceRGB") &&
                           DictNumber(dict, "/BitsPerComponent") == 8 && !dict.contains("/Mask");
  const qint64 width = DictNumber(dict, "/Width"), height = DictNumber(dict, "/Height");
  const qsizetype hint = rgb_picture && width > 0 && height > 0 ? qsizetype(width * height * 3) : object.data.size() * 8;
  const std::optional<QByteArray> plain = Inflate(object.data, hint);
  if (!plain) return;
  if (rgb_picture && width > 0 && height > 0 && plain->size() == width * height * 3) {
    QByteArray grey(qsizetype(width * height), '\0');
    const auto* rgb = reinterpret_cast<const uchar*>(plain->constData());
    bool all_grey = true;
    for (qsizetype i = 0; i < grey.size() && all_grey; ++i, rgb += 3) {
      all_grey = rgb[0] == rgb[1] && rgb[1] == rgb[2];
      grey[i] = char(rgb[0]);
    }
    if (all_grey) {
      QByteArray deflated = Deflate(grey, kPictureLevel);
      if (deflated.isEmpty()) return;
      dict.replace("/ColorSpace /DeviceRGB", "/ColorSpace /DeviceGray");
      Replace(object, dict, std::move(deflated));
      return;
    }
  }
  QByteArray again = Deflate(*plain, 9);
  if (!again.isEmpty() && again.size() < object.data.size()) Replace(object, dict, std::move(again));
}

}  // namespace

std::optional<QByteArray> CompactPdf(const QByteArray& pdf) {
  // The cross-reference table: "startxref" near the end names where it starts.
  const qsizetype startxref = pdf.lastIndexOf("startxref\n");
  if (startxref < 0) return std::nullopt;
  qsizetype at = startxref + qsizetype(sizeof "startxref\n" - 1);
  const qint64 xref = NumberAt(pdf, at);
  if (xref <= 0 || xref >= startxref || !QByteArrayView(pdf).sliced(xref).startsWith("xref\n0 ")) return std::nullopt;
  at = xref + qsizetype(sizeof "xref\n0 " - 1);
  const qint64 count = NumberAt(pdf, at);
  if (count < 2 || at >= pdf.size() || pdf[at] != '\n') return std::nullopt;
  ++at;
  constexpr qsizetype kEntry = 20;
  if (at + count * kEntry > startxref) return std::nullopt;
  std::vector<std::pair<qint64, int>> offsets;  // where each object starts, and its number
  for (int n = 1; n < count; ++n) {
    qsizetype e = at + n * kEntry;
    if (pdf.mid(e + 10, 10) != " 00000 n \n") return std::nullopt;
    const qint64 offset = NumberAt(pdf, e);
    if (offset <= 0 || offset >= xref) return std::nullopt;
    offsets.emplace_back(offset, n);
  }
  const QByteArray trailer = pdf.mid(at + count * kEntry, startxref - (at + count * kEntry));
  if (!trailer.startsWith("trailer\n")) return std::nullopt;
  std::sort(offsets.begin(), offsets.end());

  // Each object runs from where the table says it starts to where the next one starts.
  std::vector<Object> objects;
  std::map<int, std::size_t> index;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const qint64 start = offsets[i].first, end = i + 1 < offsets.size() ? offsets[i + 1].first : xref;
    if (end <= start) return std::nullopt;
    Object object;
    object.number = offsets[i].second;
    const QByteArray text = pdf.mid(start, end - start);
    const QByteArray opening = QByteArray::number(object.number) + " 0 obj\n";
    if (!text.startsWith(opening)) return std::nullopt;
    const qsizetype dict_end = text.indexOf(">>\nstream\n");
    const qsizetype dict_start = text.indexOf("<<");
    if (dict_end >= 0 && dict_start == qsizetype(opening.size()) && text.endsWith("\nendstream\nendobj\n")) {
      const qsizetype data_start = dict_end + qsizetype(sizeof ">>\nstream\n" - 1);
      const QByteArray dict = text.mid(opening.size(), data_start - opening.size());
      object.stream = true;
      object.head = text.left(data_start);
      object.data = text.mid(data_start, text.size() - data_start - qsizetype(sizeof "\nendstream\nendobj\n" - 1));
      object.tail = "\nendstream\nendobj\n";
      qsizetype l = dict.indexOf("/Length ");
      if (l < 0) return std::nullopt;
      l += qsizetype(sizeof "/Length " - 1);
      const qint64 length = NumberAt(dict, l);
      if (length < 0) return std::nullopt;
      if (dict.mid(l, 5) == " 0 R\n") {
        object.length_object = int(length);
      } else if (length != object.data.size()) {
        return std::nullopt;
      }
    } else {
      object.head = text;
    }
    index[object.number] = objects.size();
    objects.push_back(std::move(object));
  }
  // A stream's length held in an object of its own must be the stream's.
  for (const Object& object : objects) {
    if (!object.length_object) continue;
    const auto held = index.find(object.length_object);
    if (held == index.end()) return std::nullopt;
    const QByteArray expected = QByteArray::number(object.length_object) + " 0 obj\n" +
                                QByteArray::number(object.data.size()) + "\nendobj\n";
    if (objects[held->second].stream || objects[held->second].head != expected) return std::nullopt;
  }

  // Each stream is compacted and takes its length into its dictionary; the objects that held
  // the lengths are dropped.
  std::vector<bool> dropped(std::size_t(count), false);
  for (Object& object : objects) {
    if (!object.stream) continue;
    Compact(object);
    const qsizetype l = object.head.indexOf("/Length ") + qsizetype(sizeof "/Length " - 1);
    qsizetype end = l;
    NumberAt(object.head, end);
    if (object.length_object) {
      end += qsizetype(sizeof " 0 R" - 1);
      dropped[std::size_t(object.length_object)] = true;
    }
    object.head.replace(l, end - l, QByteArray::number(object.data.size()));
  }

  // The trailer's catalog and information dictionary, for the cross-reference stream.
  qsizetype root_at = trailer.indexOf("/Root "), info_at = trailer.indexOf("/Info ");
  if (root_at < 0) return std::nullopt;
  root_at += qsizetype(sizeof "/Root " - 1);
  const qint64 root = NumberAt(trailer, root_at);
  qint64 info = -1;
  if (info_at >= 0) {
    info_at += qsizetype(sizeof "/Info " - 1);
    info = NumberAt(trailer, info_at);
  }
  if (root <= 0 || !pdf.startsWith("%PDF-1.")) return std::nullopt;

  // Streams stay objects of their own; every other object goes, deflated together, into one
  // object stream, and the cross-reference table becomes a deflated stream too (both need a
  // reader of PDF 1.5).
  QByteArray out = pdf.left(offsets.front().first);
  if (out.startsWith("%PDF-1.4")) out[7] = '5';
  struct Entry {
    uchar type = 0;  // 0 free, 1 at an offset, 2 in the object stream
    qint64 where = 0;
    int index = 0;
  };
  const int packed_number = int(count), table_number = int(count) + 1, size = int(count) + 2;
  std::vector<Entry> entries(static_cast<std::size_t>(size));
  entries[0] = {0, 0, 65535};
  QByteArray numbers, bodies;
  int packed_count = 0;
  for (const Object& object : objects) {
    if (dropped[std::size_t(object.number)]) continue;
    if (object.stream) {
      entries[std::size_t(object.number)] = {1, out.size(), 0};
      out += object.head + object.data + object.tail;
      continue;
    }
    const qsizetype opening = QByteArray::number(object.number).size() + qsizetype(sizeof " 0 obj\n" - 1);
    if (!object.head.endsWith("\nendobj\n")) return std::nullopt;
    entries[std::size_t(object.number)] = {2, packed_number, packed_count++};
    numbers += QByteArray::number(object.number) + ' ' + QByteArray::number(bodies.size()) + ' ';
    bodies += object.head.mid(opening, object.head.size() - opening - qsizetype(sizeof "endobj\n" - 1));
  }
  const QByteArray packed = Deflate(numbers + bodies, 9);
  if (packed.isEmpty()) return std::nullopt;
  entries[std::size_t(packed_number)] = {1, out.size(), 0};
  out += QByteArray::number(packed_number) + " 0 obj\n<<\n/Type /ObjStm\n/N " + QByteArray::number(packed_count) +
         "\n/First " + QByteArray::number(numbers.size()) + "\n/Filter /FlateDecode\n/Length " +
         QByteArray::number(packed.size()) + "\n>>\nstream\n" + packed + "\nendstream\nendobj\n";
  const qsizetype table_at = out.size();
  entries[std::size_t(table_number)] = {1, table_at, 0};
  QByteArray table;
  table.reserve(size * 7);
  for (const Entry& e : entries) {
    table += char(e.type);
    for (int shift = 24; shift >= 0; shift -= 8) table += char((e.where >> shift) & 0xff);
    table += char((e.index >> 8) & 0xff);
    table += char(e.index & 0xff);
  }
  const QByteArray packed_table = Deflate(table, 9);
  if (packed_table.isEmpty()) return std::nullopt;
  out += QByteArray::number(table_number) + " 0 obj\n<<\n/Type /XRef\n/Size " + QByteArray::number(size) +
         "\n/W [1 4 2]\n/Root " + QByteArray::number(root) + " 0 R\n";
  if (info > 0) out += "/Info " + QByteArray::number(info) + " 0 R\n";
  out += "/Filter /FlateDecode\n/Length " + QByteArray::number(packed_table.size()) + "\n>>\nstream\n" +
         packed_table + "\nendstream\nendobj\n";
  out += "startxref\n" + QByteArray::number(table_at) + "\n%%EOF\n";
  return out;
}

}  // namespace dotdrill::qt
