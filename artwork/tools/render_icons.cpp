// Renders the program icon from the handwriting font Klee One: a sheet of paper with a decimal
// sum written on it, 0.7 + 0.5 over a red rule and the red answer 1.2. Writes
// <artwork>/icons/dotdrill-<N>.png at each size a desktop asks for (16 to 256 pixels),
// <artwork>/icons/dotdrill.svg, the same sheet scalable (its figures as outlines, so that it needs
// no font), and <artwork>/icons.qrc. At 32 pixels and below the sum does not read: the small icons
// show the sheet with one figure, 0.5, over the red rule, the frame on whole pixels. Not part of the
// program: run it when the icon changes.
//
//   QT_QPA_PLATFORM=offscreen render_icons [ARTWORK_DIR]   (default: ./artwork)
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf";
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kLargestSmall = 32;  // the small design up to this size

const QColor kFrame(0x5a, 0x6b, 0x80);
const QColor kPaper(0xff, 0xfd, 0xf4);
const QColor kInk(0x20, 0x20, 0x20);
const QColor kRed(0xd8, 0x4a, 0x3a);

// `text` as an outline of `family` at `pixels`, its right edge at `right` and its baseline at
// `baseline`.
QPainterPath Figure(const QString& family, double pixels, const QString& text, double right, double baseline) {
  QFont font(family);
  font.setPixelSize(static_cast<int>(std::lround(pixels)));
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF ink = path.boundingRect();
  return path.translated(right - ink.right(), baseline);
}

// The sheet of the large icons, in a square of 256 units: its frame, its rule and its figures.
struct Sheet {
  QRectF card{28, 12, 200, 232};
  double radius = 16, frame_width = 6;
  QLineF rule{64, 170, 200, 170};
  double rule_width = 6;
  QPainterPath ink;  // 0.7 and +0.5
  QPainterPath red;  // 1.2
};

Sheet LargeSheet(const QString& family) {
  Sheet s;
  s.ink = Figure(family, 66, "0.7", 196, 86);
  s.ink.addPath(Figure(family, 66, "+0.5", 196, 152));
  s.red = Figure(family, 66, "1.2", 196, 228);
  return s;
}

void Paint(QPainter& p, const Sheet& s) {
  p.setPen(QPen(kFrame, s.frame_width));
  p.setBrush(kPaper);
  p.drawRoundedRect(s.card, s.radius, s.radius);
  p.setPen(QPen(kRed, s.rule_width, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(s.rule);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawPath(s.ink);
  p.setBrush(kRed);
  p.drawPath(s.red);
}

QImage Large(const Sheet& sheet, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 256.0, size / 256.0);
  Paint(p, sheet);
  return image;
}

// The small icon, in pixels: a frame one pixel wide (two from 32 up) on whole pixels, the figure
// 0.5 as wide as the sheet lets it be, and the thick red rule under it.
QImage Small(const QString& family, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double line = size >= 32 ? 2 : 1;
  const double side = std::round(size * 0.06);  // the margin left and right of the sheet
  const QRectF card(side + line / 2, line / 2, size - 2 * side - line, size - line);
  p.setPen(QPen(kFrame, line));
  p.setBrush(kPaper);
  p.drawRoundedRect(card, size / 10.0, size / 10.0);
  // Inside the frame, a pixel or more of paper around the figure.
  const double pad = std::max(1.0, std::round(size / 16.0));
  const QRectF inside = card.adjusted(line / 2 + pad, line / 2 + pad, -line / 2 - pad, -line / 2 - pad);
  QPainterPath figure = Figure(family, 100, "0.5", 0, 0);
  const QRectF ink = figure.boundingRect();
  const QRectF box(inside.left(), inside.top() + std::round(size / 16.0), inside.width(), inside.height() * 0.56);
  const double scale = std::min(box.width() / ink.width(), box.height() / ink.height());
  QTransform fit;
  fit.translate(box.center().x(), box.bottom());
  fit.scale(scale, scale);
  fit.translate(-ink.center().x(), -ink.bottom());
  // Its strokes thickened a little, so that they stay dark at 16 pixels.
  p.setPen(QPen(kInk, size / 40.0));
  p.setBrush(kInk);
  p.drawPath(fit.map(figure));
  const double rule_height = std::max(2.0, std::round(size / 8.0));
  const double rule_top = std::round(box.bottom() + std::max(1.0, std::round(size / 10.0)));
  p.fillRect(QRectF(inside.left(), rule_top, inside.width(), rule_height), kRed);
  return image;
}

// An outline as SVG path data, in the sheet's units.
QString PathData(const QPainterPath& path) {
  QString d;
  QTextStream out(&d);
  out.setRealNumberPrecision(5);
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement: out << 'M' << e.x << ' ' << e.y; break;
      case QPainterPath::LineToElement: out << 'L' << e.x << ' ' << e.y; break;
      case QPainterPath::CurveToElement: {
        const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
        out << 'C' << e.x << ' ' << e.y << ' ' << c2.x << ' ' << c2.y << ' ' << end.x << ' ' << end.y;
        i += 2;
        break;
      }
      case QPainterPath::CurveToDataElement: break;
    }
  }
  return d;
}

QString Svg(const Sheet& s) {
  QString svg;
  QTextStream out(&svg);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
      << "  <title>dotdrill</title>\n"
      << "  <rect x=\"" << s.card.x() << "\" y=\"" << s.card.y() << "\" width=\"" << s.card.width() << "\" height=\""
      << s.card.height() << "\" rx=\"" << s.radius << "\" fill=\"" << kPaper.name() << "\" stroke=\""
      << kFrame.name() << "\" stroke-width=\"" << s.frame_width << "\"/>\n"
      << "  <line x1=\"" << s.rule.x1() << "\" y1=\"" << s.rule.y1() << "\" x2=\"" << s.rule.x2() << "\" y2=\""
      << s.rule.y2() << "\" stroke=\"" << kRed.name() << "\" stroke-width=\"" << s.rule_width << "\"/>\n"
      << "  <path fill=\"" << kInk.name() << "\" fill-rule=\"nonzero\" d=\"" << PathData(s.ink) << "\"/>\n"
      << "  <path fill=\"" << kRed.name() << "\" fill-rule=\"nonzero\" d=\"" << PathData(s.red) << "\"/>\n"
      << "</svg>\n";
  return svg;
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int id = QFontDatabase::addApplicationFont(kFontFile);
  const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) {
    std::fprintf(stderr, "render_icons: cannot load the font %s (install fonts-klee)\n", kFontFile);
    return 1;
  }
  const QString family = families.first();
  const QDir artwork(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("artwork"));
  if (!artwork.mkpath("icons")) {
    std::fprintf(stderr, "render_icons: cannot create %s/icons\n", qPrintable(artwork.path()));
    return 1;
  }
  const Sheet sheet = LargeSheet(family);
  QString qrc;
  QTextStream out(&qrc);
  out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
  for (int size : kSizes) {
    const QString name = QStringLiteral("icons/dotdrill-%1.png").arg(size);
    const QImage image = size <= kLargestSmall ? Small(family, size) : Large(sheet, size);
    if (!image.save(artwork.filePath(name))) {
      std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(artwork.filePath(name)));
      return 1;
    }
    out << "  <file>" << name << "</file>\n";
  }
  out << "</qresource>\n</RCC>\n";
  if (!Write(artwork.filePath("icons/dotdrill.svg"), Svg(sheet).toUtf8()) ||
      !Write(artwork.filePath("icons.qrc"), qrc.toUtf8())) {
    std::fprintf(stderr, "render_icons: cannot write the scalable icon or icons.qrc\n");
    return 1;
  }
  std::printf("wrote %zu icons, dotdrill.svg and icons.qrc into %s\n", std::size(kSizes), qPrintable(artwork.path()));
  return 0;
}
