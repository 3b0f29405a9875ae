// Renders the pictures of the main window from the handwriting font Klee One: one picture per
// category (its problem shape with digit boxes, or its words), the heading pictures over the
// rows. Writes <artwork>/categories/*.png and <artwork>/categories.qrc (the program icon is
// render_icons.cpp's). Not part of the program: run it when the artwork changes.
//
//   QT_QPA_PLATFORM=offscreen render_categories [ARTWORK_DIR]   (default: ./artwork)
//
// Shape markup: every character is drawn in black, except that '~' makes the next character
// gray (an integer part, or a box, that may be any digit) and '^' makes it white with a gray
// outline. '\n' starts a new line.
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
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/klee/KleeOne-Regular.ttf";
constexpr const char* kSemiBoldFontFile = "/usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf";

// Category pictures are drawn at twice the size the window shows them.
constexpr int kCategoryWidth = 320;
constexpr int kCategoryHeight = 96;
// The division pictures carry sentences of up to three lines and are drawn taller.
constexpr int kDivisionHeight = 128;
constexpr int kHeadingWidth = 300;
constexpr int kHeadingHeight = 48;

enum class Kind { Shape, Words, Heading };

struct Picture {
  int number;  // Image<number>
  Kind kind;
  const char* text;
};

// Every picture of the window, with what it shows.
const Picture kPictures[] = {
    // 小数たしざん
    {1, Kind::Shape, "~0.□ + ~0.□ = ~0.□"},
    {2, Kind::Shape, "0.□ + 0.□ = 1.□"},
    {3, Kind::Shape, "~0.□ + □ = □.~□"},
    {4, Kind::Shape, "~0.□ + ~0.□ = □"},
    {5, Kind::Words, "総合"},
    {6, Kind::Shape, "□.□□ + □.□□ = □.□□"},
    {7, Kind::Shape, "□.□□ + □.□ = □.□□"},
    {8, Kind::Shape, "□.□□ + □ = □.□□"},
    {9, Kind::Shape, "□.□□ + □.□□ = □.□"},
    {10, Kind::Shape, "□.□□ + □.□□ = □"},
    {11, Kind::Words, "総合"},
    {12, Kind::Words, "含整数部分大"},
    // 小数ひきざん
    {13, Kind::Shape, "~0.□－~0.□ = ~0.□"},
    {14, Kind::Shape, "1.□－0.□ = 0.□"},
    {15, Kind::Shape, "□.□－□ = ~0.□"},
    {16, Kind::Shape, "~0.□－~0.□ = ~0"},
    {17, Kind::Shape, "□－~0.□ = ~0.□"},
    {18, Kind::Words, "総合"},
    {19, Kind::Shape, "□.□□－□.□□ = □.□□"},
    {20, Kind::Shape, "□.□□－□.□ = □.□□"},
    {21, Kind::Shape, "□.□□－□ = □.□□"},
    {22, Kind::Shape, "□.□－□.□□ = □.□□"},
    {23, Kind::Shape, "□－□.□□ = □.□□"},
    {24, Kind::Words, "総合"},
    {25, Kind::Words, "含整数部分大"},
    // ＋−混合
    {26, Kind::Words, "＋－混合"},
    {27, Kind::Words, "±混合整数大"},
    // 小数かけざん
    {31, Kind::Shape, "~0.□ × ~0.□"},
    {32, Kind::Shape, "~0.□ × □"},
    {38, Kind::Shape, "□ × ~0.□"},
    {42, Kind::Shape, "^0.□ × ^0.□"},
    {33, Kind::Words, "総合"},
    {34, Kind::Shape, "~0.~0□ × ~0.~0□"},
    {35, Kind::Shape, "~0.~0□ × ~0.□"},
    {36, Kind::Shape, "~0.~0□ × □"},
    {39, Kind::Shape, "~0.□ × ~0.~0□"},
    {40, Kind::Shape, "□ × ~0.~0□"},
    {37, Kind::Words, "総合"},
    {43, Kind::Shape, "~0~0.~0~0 × ~0~0.~0~0"},
    // 小数わりざん
    {45, Kind::Shape, "□□.□ ÷ □"},
    {46, Kind::Shape, "□□.□□ ÷ □□"},
    {47, Kind::Words, "わり切れるまで\nわり進む"},
    {48, Kind::Words, "一の位までの\n商とあまりを求める"},
    {49, Kind::Words, "十分の一の位までの\n商とあまりを求める"},
    {50, Kind::Words, "商は四捨五入して\n十分の一の位までの\nがい数で求める"},
    // Headings, without a click of their own.
    {28, Kind::Heading, "小数たしざん"},
    {29, Kind::Heading, "小数ひきざん"},
    {30, Kind::Heading, "＋－混合"},
    {41, Kind::Heading, "小数かけざん"},
    {44, Kind::Heading, "小数わりざん"},
    {51, Kind::Heading, "小数÷小数"},
};

const QColor kInk(0x20, 0x20, 0x20);
const QColor kGray(0x9c, 0x9c, 0x9c);
const QColor kOutline(0x80, 0x80, 0x80);

struct Run {
  QString text;
  enum { Ink, Gray, White } tone;
};

// Splits one line of markup into runs of one tone each.
std::vector<Run> ParseLine(const QString& line) {
  std::vector<Run> runs;
  for (int i = 0; i < line.size(); ++i) {
    auto tone = Run::Ink;
    if ((line[i] == u'~' || line[i] == u'^') && i + 1 < line.size()) {
      tone = line[i] == u'~' ? Run::Gray : Run::White;
      ++i;
    }
    if (!runs.empty() && runs.back().tone == tone) {
      runs.back().text += line[i];
    } else {
      runs.push_back({QString(line[i]), tone});
    }
  }
  return runs;
}

// Spaces are drawn narrower than the font's, so that long shapes stay large.
double SpaceAdvance(const QFont& font) { return font.pixelSize() * 0.28; }

double Advance(const QString& text, const QFont& font) {
  QFontMetricsF metrics(font);
  double w = 0;
  for (const QString& piece : text.split(u' ')) w += metrics.horizontalAdvance(piece);
  return w + text.count(u' ') * SpaceAdvance(font);
}

double LineWidth(const std::vector<Run>& runs, const QFont& font) {
  double w = 0;
  for (const Run& r : runs) w += Advance(r.text, font);
  return w;
}

// The largest pixel size, up to `max_px`, at which every line fits into `box`.
QFont FitFont(const QString& family, const std::vector<std::vector<Run>>& lines, const QSizeF& box,
              int max_px) {
  QFont font(family);
  for (int px = max_px; px > 8; --px) {
    font.setPixelSize(px);
    QFontMetricsF metrics(font);
    bool fits = metrics.lineSpacing() * lines.size() <= box.height();
    for (const auto& line : lines) fits = fits && LineWidth(line, font) <= box.width();
    if (fits) return font;
  }
  font.setPixelSize(8);
  return font;
}

void DrawLines(QPainter& p, const std::vector<std::vector<Run>>& lines, const QFont& font, const QRectF& area) {
  QFontMetricsF metrics(font);
  const double block = metrics.lineSpacing() * lines.size();
  double baseline = area.top() + (area.height() - block) / 2 + metrics.ascent();
  for (const auto& line : lines) {
    double x = area.left() + (area.width() - LineWidth(line, font)) / 2;
    for (const Run& r : line) {
      if (r.tone == Run::White) {
        QPainterPath path;
        path.addText(QPointF(x, baseline), font, r.text);
        p.setPen(QPen(kOutline, 1.4));
        p.setBrush(Qt::white);
        p.drawPath(path);
        x += Advance(r.text, font);
      } else {
        p.setPen(r.tone == Run::Gray ? kGray : kInk);
        p.setFont(font);
        const QStringList pieces = r.text.split(u' ');
        for (int i = 0; i < pieces.size(); ++i) {
          if (i > 0) x += SpaceAdvance(font);
          p.drawText(QPointF(x, baseline), pieces[i]);
          x += metrics.horizontalAdvance(pieces[i]);
        }
      }
    }
    baseline += metrics.lineSpacing();
  }
}

QImage RenderPicture(const Picture& pic, const QString& family, const QString& heading_family) {
  const bool heading = pic.kind == Kind::Heading;
  const bool division = pic.number >= 45 && pic.number <= 50;
  const QSize size = heading    ? QSize(kHeadingWidth, kHeadingHeight)
                     : division ? QSize(kCategoryWidth, kDivisionHeight)
                                : QSize(kCategoryWidth, kCategoryHeight);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const QRectF frame = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
  if (heading) {
    // A soft band with the row's name, so the headings read as titles rather than buttons.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfb, 0xf3, 0xdc));
    p.drawRoundedRect(frame, 14, 14);
  } else {
    p.setPen(QPen(QColor(0x9a, 0xa7, 0xb8), 3));
    p.setBrush(QColor(0xfd, 0xfd, 0xfa));
    p.drawRoundedRect(frame, 12, 12);
  }

  std::vector<std::vector<Run>> lines;
  for (const QString& line : QString::fromUtf8(pic.text).split(u'\n')) lines.push_back(ParseLine(line));
  const QRectF area = heading ? frame.adjusted(8, 1, -8, -1) : frame.adjusted(12, 6, -12, -6);
  const int max_px = heading ? 40 : (pic.kind == Kind::Shape ? 52 : (division ? 40 : 56));
  const QFont font = FitFont(heading ? heading_family : family, lines, area.size(), max_px);
  DrawLines(p, lines, font, area);
  return image;
}

QString AddFont(const char* file) {
  const int id = QFontDatabase::addApplicationFont(file);
  const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) {
    std::fprintf(stderr, "render_categories: cannot load the font %s (install fonts-klee)\n", file);
    return {};
  }
  return families.first();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString family = AddFont(kFontFile);
  const QString heading_family = AddFont(kSemiBoldFontFile);
  if (family.isEmpty() || heading_family.isEmpty()) return 1;

  const QDir artwork(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("artwork"));
  if (!artwork.mkpath("categories")) {
    std::fprintf(stderr, "render_categories: cannot create %s/categories\n", qPrintable(artwork.path()));
    return 1;
  }

  QString qrc;
  QTextStream out(&qrc);
  out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
  for (const Picture& pic : kPictures) {
    const QString name = QStringLiteral("categories/image%1.png").arg(pic.number);
    if (!RenderPicture(pic, family, heading_family).save(artwork.filePath(name))) {
      std::fprintf(stderr, "render_categories: cannot write %s\n", qPrintable(artwork.filePath(name)));
      return 1;
    }
    out << "  <file>" << name << "</file>\n";
  }
  out << "</qresource>\n</RCC>\n";

  QFile file(artwork.filePath("categories.qrc"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(qrc.toUtf8()) < 0) {
    std::fprintf(stderr, "render_categories: cannot write categories.qrc\n");
    return 1;
  }
  std::printf("wrote %zu pictures and categories.qrc into %s\n", std::size(kPictures),
              qPrintable(artwork.path()));
  return 0;
}
