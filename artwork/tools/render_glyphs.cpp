// Renders the handwritten glyph pictures of the worksheets from a pen-written font (Klee One)
// into artwork/glyphs/, at the stored sizes and in the stored formats the program embeds. The
// steaming cup is drawn here with a pen: neither Klee One nor SetoFont has an outline for U+2615
// (SetoFont maps it to an empty glyph). Optionally also writes a contact sheet of the result.
//
// Run from the repository root:
//   build/render_glyphs [--out artwork/glyphs] [--font FILE]
//                       [--contact-sheet docs/images/glyphs.png] [--contact-scale N]
//
// The font is loaded from its file with QFontDatabase::addApplicationFont and drawn without
// font merging, so the result does not depend on the system's font configuration; a character
// missing from the font stops the tool instead of silently falling back to another face.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr const char* kDefaultHandFont = "/usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf";

// The ink: a soft black, as a pencil or pen line looks on a scanned page.
const QColor kInk(0x1e, 0x1e, 0x1e);

// Outlines are taken at this pixel size and then scaled into each picture.
constexpr int kOutlineSize = 400;

[[noreturn]] void Fail(const QString& message) {
  std::fprintf(stderr, "render_glyphs: %s\n", qPrintable(message));
  std::exit(1);
}

QFont LoadFont(const QString& path) {
  const int id = QFontDatabase::addApplicationFont(path);
  if (id < 0) Fail("cannot load the font " + path);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) Fail("the font " + path + " names no family");
  QFont font(families.first());
  font.setStyleName(QRawFont(path, kOutlineSize).styleName());
  font.setPixelSize(kOutlineSize);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
  font.setKerning(true);
  return font;
}

// The outline of `text` in `font`, baseline at y = 0, starting at x = 0.
QPainterPath Outline(const QFont& font, const QString& text) {
  const QRawFont raw = QRawFont::fromFont(font);
  for (const char32_t c : text.toUcs4())
    if (!raw.supportsCharacter(c))
      Fail(QString("the font %1 has no U+%2").arg(font.family()).arg(uint(c), 4, 16, QChar('0')).toUpper());
  QPainterPath path;
  path.addText(0, 0, font, text);
  return path;
}

QPainterPath Transformed(const QPainterPath& path, qreal scale_x, qreal scale_y, qreal dx, qreal dy) {
  return QTransform(scale_x, 0, 0, scale_y, dx, dy).map(path);
}

// Scales `path` uniformly to fit inside `box` and centres it there.
QPainterPath FitCentred(const QPainterPath& path, const QRectF& box) {
  const QRectF b = path.boundingRect();
  const qreal s = std::min(box.width() / b.width(), box.height() / b.height());
  return Transformed(path, s, s, box.center().x() - b.center().x() * s, box.center().y() - b.center().y() * s);
}

struct Picture {
  QString name;    // the file name without extension, as the program names the picture
  const char* format;  // "png" or "bmp"
  QImage image;    // Format_Grayscale8
};

// A white canvas on which `paint` draws; returned as 8-bit grey.
QImage Paint(int width, int height, const std::function<void(QPainter&)>& paint) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  paint(p);
  p.end();
  return image.convertToFormat(QImage::Format_Grayscale8);
}

QImage Filled(int width, int height, const QPainterPath& path) {
  return Paint(width, height, [&](QPainter& p) { p.drawPath(path); });
}

// The shared scale and baseline of the digits and signs: the tallest digit fills `fill` of the
// picture height and the digits' common box sits in the middle of the picture.
struct DigitFrame {
  qreal scale;
  qreal baseline;  // y of the font baseline in the picture
  qreal height;    // height of the digits' common box, in picture pixels
};

DigitFrame FrameFor(const QFont& font, qreal picture_width, qreal picture_height, qreal fill) {
  QRectF all;
  for (int d = 0; d <= 9; ++d) all |= Outline(font, QString::number(d)).boundingRect();
  qreal s = picture_height * fill / all.height();
  // Keep every digit inside the width with a margin on both sides.
  for (int d = 0; d <= 9; ++d)
    s = std::min(s, picture_width * 0.86 / Outline(font, QString::number(d)).boundingRect().width());
  const qreal top = (picture_height - all.height() * s) / 2;
  return {s, top - all.top() * s, all.height() * s};
}

// `text` at the digit frame's scale and baseline, centred horizontally on `centre_x`.
QPainterPath OnFrame(const QFont& font, const QString& text, const DigitFrame& f, qreal centre_x) {
  const QPainterPath path = Outline(font, text);
  const qreal cx = path.boundingRect().center().x() * f.scale;
  return Transformed(path, f.scale, f.scale, centre_x - cx, f.baseline);
}

// A cup on a saucer with three wisps of steam, 319 x 345, in round-capped pen lines.
QImage SteamingCup() {
  return Paint(319, 345, [](QPainter& p) {
    QPen pen(kInk, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Steam: three S-shaped wisps rising from the cup.
    for (const qreal x : {112.0, 158.0, 204.0}) {
      QPainterPath wisp(QPointF(x, 128));
      wisp.cubicTo(x - 22, 108, x + 22, 86, x, 64);
      wisp.cubicTo(x - 16, 48, x + 10, 34, x + 4, 24);
      p.drawPath(wisp);
    }
    // Saucer, then the cup over it, filled white so it hides the saucer's far rim.
    p.drawEllipse(QPointF(158, 290), 138, 26);
    QPainterPath body(QPointF(60, 156));
    body.cubicTo(62, 236, 88, 282, 128, 284);
    body.lineTo(188, 284);
    body.cubicTo(228, 282, 254, 236, 256, 156);
    body.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // The rim, and the tea's surface inside it.
    p.drawEllipse(QPointF(158, 156), 98, 18);
    p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(78, 150, 160, 22), 200 * 16, 140 * 16);
    // Handle.
    p.setPen(pen);
    QPainterPath handle(QPointF(252, 184));
    handle.cubicTo(308, 172, 312, 246, 236, 250);
    p.drawPath(handle);
  });
}

std::vector<Picture> Render(const QFont& hand) {
  std::vector<Picture> out;
  auto add = [&out](QString name, const char* format, QImage image) {
    out.push_back({std::move(name), format, std::move(image)});
  };

  // Digits and operator signs: 101 x 142, one scale and one baseline for all of them.
  constexpr int kW = 101, kH = 142;
  const DigitFrame frame = FrameFor(hand, kW, kH, 0.80);
  for (int d = 0; d <= 9; ++d)
    add(QString("digit%1").arg(d), "png", Filled(kW, kH, OnFrame(hand, QString::number(d), frame, kW / 2.0)));

  const std::pair<const char*, QString> signs[] = {
      {"plus", "+"}, {"minus", QString(QChar(0x2212))}, {"times", QString(QChar(0x00D7))},
      {"divide", QString(QChar(0x00F7))}, {"equals", "="}};
  // The signs keep the digits' scale but stand on the middle of the digits' box (the font puts
  // them lower, on its own math axis). The font's minus is shorter than its plus; a hand writes
  // both bars alike, so the minus is drawn as long as the plus is wide.
  const qreal plus_width = OnFrame(hand, "+", frame, 0).boundingRect().width();
  for (const auto& [name, text] : signs) {
    QPainterPath path = OnFrame(hand, text, frame, kW / 2.0);
    const QRectF b = path.boundingRect();
    const qreal sx = QString(name) == "minus" ? plus_width / b.width() : 1.0;
    path = QTransform()
               .translate(kW / 2.0, kH / 2.0)  // the digits' box is centred in the picture
               .scale(sx, 1.0)
               .translate(-b.center().x(), -b.center().y())
               .map(path);
    add(name, "png", Filled(kW, kH, path));
  }

  // The decimal point: the ideographic comma, a short slanted stroke, sitting on the digits'
  // baseline a little left of the middle of its narrow picture.
  const QPainterPath stroke = Outline(hand, QString(QChar(0x3001)));
  {
    constexpr int kPointW = 34;
    const qreal size = frame.height * 0.20;
    const QRectF box(kPointW * 0.42 - size / 2, frame.baseline - size, size, size);
    add("point", "png", Filled(kPointW, kH, FitCentred(stroke, box)));
  }

  // Parentheses: the font's own, filling the height of their tall narrow pictures.
  constexpr int kParenW = 35, kParenH = 113;
  add("lparen", "png", Filled(kParenW, kParenH, FitCentred(Outline(hand, "("), QRectF(3, 5, kParenW - 6, kParenH - 10))));
  add("rparen", "png", Filled(kParenW, kParenH, FitCentred(Outline(hand, ")"), QRectF(3, 5, kParenW - 6, kParenH - 10))));

  // 名前: the two kanji side by side.
  constexpr int kNameW = 264, kNameH = 106;
  add("name", "png",
      Filled(kNameW, kNameH, FitCentred(Outline(hand, QString::fromUtf8("名前")), QRectF(10, 8, kNameW - 20, kNameH - 16))));

  // The words of the full header, 月, 日 and 点: one kanji each, in half the picture of 名前 and
  // written at its scale, each centred in its own picture, so that a word drawn half as wide as
  // 名前 shows its kanji at the size 名前 shows its two.
  {
    const QPainterPath name = Outline(hand, QString::fromUtf8("名前"));
    const QRectF nb = name.boundingRect();
    const qreal s = std::min((kNameW - 20) / nb.width(), (kNameH - 16) / nb.height());
    constexpr int kWordW = kNameW / 2;
    const std::pair<const char*, const char*> words[] = {{"month", "月"}, {"day", "日"}, {"score", "点"}};
    for (const auto& [file, word] : words) {
      const QPainterPath path = Outline(hand, QString::fromUtf8(word));
      const QRectF b = path.boundingRect();
      // Horizontally centred; vertically on the middle of 名前's box, as the kanji of 名前 stand.
      add(file, "png",
          Filled(kWordW, kNameH,
                 Transformed(path, s, s, kWordW / 2.0 - b.center().x() * s, kNameH / 2.0 - nb.center().y() * s)));
    }
  }

  // あまり: the three kana side by side, before the remainder of a red answer copy.
  constexpr int kAmariW = 360, kAmariH = 106;
  add("amari", "png",
      Filled(kAmariW, kAmariH,
             FitCentred(Outline(hand, QString::fromUtf8("あまり")), QRectF(10, 8, kAmariW - 20, kAmariH - 16))));

  // The steaming cup, drawn with a pen (the fonts at hand have no outline for U+2615).
  add("cup", "png", SteamingCup());

  // The ellipsis: three short strokes low in the picture, on the digits' baseline.
  {
    constexpr int kEllW = 61;
    const qreal size = frame.height * 0.14;
    QPainterPath dots;
    for (int i = 0; i < 3; ++i) {
      const qreal cx = kEllW * (i + 0.5) / 3.0;
      dots.addPath(FitCentred(stroke, QRectF(cx - size / 2, frame.baseline - size, size, size)));
    }
    add("ellipsis", "bmp", Filled(kEllW, kH, dots));
  }

  // Circled numbers 1 to 30: a thin circle drawn here and the number in the same hand inside.
  // Every number shares one digit height and baseline; two-digit numbers are narrowed to fit.
  {
    const qreal diameter = kW - 8;
    const QPointF centre(kW / 2.0, kH / 2.0);
    QRectF digits_box;
    for (int d = 0; d <= 9; ++d) digits_box |= Outline(hand, QString::number(d)).boundingRect();
    const qreal s = diameter * 0.50 / digits_box.height();
    const qreal baseline = centre.y() - digits_box.center().y() * s;
    for (int k = 1; k <= 30; ++k) {
      const QPainterPath number = Outline(hand, QString::number(k));
      const QRectF b = number.boundingRect();
      const qreal max_width = diameter * 0.66;
      const qreal sx = std::min(s, max_width / b.width());
      const QPainterPath placed = Transformed(number, sx, s, centre.x() - b.center().x() * sx, baseline);
      const QImage image = Paint(kW, kH, [&](QPainter& p) {
        p.drawPath(placed);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 2.4));
        p.drawEllipse(centre, diameter / 2, diameter / 2);
      });
      add(QString("circled%1").arg(k), "bmp", image);
    }
  }
  return out;
}

// 8-bit grey as an indexed image with a grey ramp, which Qt's BMP writer stores as an 8-bit
// bitmap (it would widen Grayscale8 to 24 bits).
QImage IndexedGrey(const QImage& grey) {
  QImage indexed(grey.size(), QImage::Format_Indexed8);
  QList<QRgb> ramp;
  for (int i = 0; i < 256; ++i) ramp.push_back(qRgb(i, i, i));
  indexed.setColorTable(ramp);
  for (int y = 0; y < grey.height(); ++y)
    std::copy_n(grey.constScanLine(y), grey.width(), indexed.scanLine(y));
  return indexed;
}

// The picture as it looks after JPEG at quality 92, decoded to 8-bit grey. The pen-drawn
// pictures were first stored as such JPEG files; they are now stored as PNG files of the decoded
// pixels (which Qt reads without a plugin), so a new rendering keeps the soft edges of the stored
// ones and, from the same font, gives the same pixels.
QImage ThroughJpeg(const QImage& image) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 92))
    Fail("cannot encode JPEG: this tool needs Qt's JPEG image plugin");
  QImage decoded;
  if (!decoded.loadFromData(jpeg, "JPEG")) Fail("cannot decode the JPEG just encoded");
  return decoded.convertToFormat(QImage::Format_Grayscale8);
}

void Save(const Picture& picture, const QDir& dir) {
  const QString path = dir.filePath(picture.name + "." + picture.format);
  const bool ok = QString(picture.format) == "png" ? ThroughJpeg(picture.image).save(path, "PNG", 0)
                                                     : IndexedGrey(picture.image).save(path, "BMP");
  if (!ok) Fail("cannot write " + path);
}

// All pictures as written (read back from disk, so the JPEG pass shows), flowed left to right on a
// grey ground so their white margins show, each with its name underneath.
void ContactSheet(const std::vector<Picture>& pictures, const QDir& dir, const QFont& label_font,
                  const QString& path, int scale) {
  const int gap = 12 * scale, label_h = 16 * scale;
  const int sheet_w = 10 * (101 * scale + gap) + gap;
  struct Placed {
    QImage image;
    QString name;
    QRect rect;
  };
  std::vector<Placed> placed;
  int x = gap, y = gap, row_h = 0;
  for (const Picture& picture : pictures) {
    QImage image(dir.filePath(picture.name + "." + picture.format));
    if (image.isNull()) Fail("cannot read back " + picture.name);
    const QSize size = image.size() * scale;
    if (x + size.width() + gap > sheet_w) {
      x = gap;
      y += row_h + label_h + gap;
      row_h = 0;
    }
    placed.push_back({image, picture.name, QRect(QPoint(x, y), size)});
    x += size.width() + gap;
    row_h = std::max(row_h, size.height());
  }
  QImage sheet(sheet_w, y + row_h + label_h + gap, QImage::Format_RGB32);
  sheet.fill(QColor(0xc8, 0xc8, 0xc8));
  QPainter p(&sheet);
  QFont font = label_font;
  font.setPixelSize(11 * scale);
  p.setFont(font);
  p.setPen(Qt::black);
  for (const Placed& item : placed) {
    p.drawImage(item.rect, item.image);
    p.drawText(QRect(item.rect.left() - gap / 2, item.rect.bottom() + 2, item.rect.width() + gap, label_h),
               Qt::AlignHCenter | Qt::AlignTop, item.name);
  }
  p.end();
  if (!sheet.save(path, "PNG")) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QString out_dir = "artwork/glyphs";
  QString hand_path = kDefaultHandFont;
  QString contact_sheet;
  int contact_scale = 1;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: render_glyphs [--out DIR] [--font FILE]\n"
          "                     [--contact-sheet FILE.png] [--contact-scale N]\n"
          "Renders the glyph pictures into DIR (default artwork/glyphs) from the handwriting\n"
          "font FILE (default %s);\n"
          "the steaming cup is drawn with a pen.\n",
          kDefaultHandFont);
      return 0;
    }
    if (i + 1 >= args.size()) Fail(a + " needs a value (see --help)");
    const QString& v = args[++i];
    if (a == "--out") out_dir = v;
    else if (a == "--font") hand_path = v;
    else if (a == "--contact-sheet") contact_sheet = v;
    else if (a == "--contact-scale") contact_scale = std::max(1, v.toInt());
    else Fail("unknown argument " + a + " (see --help)");
  }

  const QFont hand = LoadFont(hand_path);
  QDir dir(out_dir);
  if (!dir.mkpath(".")) Fail("cannot create " + out_dir);

  const std::vector<Picture> pictures = Render(hand);
  for (const Picture& picture : pictures) Save(picture, dir);
  std::printf("wrote %zu pictures into %s\n", pictures.size(), qPrintable(dir.path()));
  if (!contact_sheet.isEmpty()) {
    ContactSheet(pictures, dir, hand, contact_sheet, contact_scale);
    std::printf("wrote %s\n", qPrintable(contact_sheet));
  }
  return 0;
}
