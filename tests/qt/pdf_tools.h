// What poppler's command-line tools say about a PDF file, for the tests that print into one.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace dotdrill::testing {

// Runs a poppler tool and returns its standard output; fails the test when it does not succeed.
inline QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages of a PDF file (pdfinfo), or -1.
inline int PdfPages(const QString& path) {
  QProcess p;
  p.start("pdfinfo", {path});
  if (!p.waitForFinished(60000)) return -1;
  const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The pictures placed on the pages of a PDF file (pdfimages, one entry per placement), or -1.
inline int PdfImages(const QString& path) {
  QProcess p;
  p.start("pdfimages", {"-list", path});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  return std::max<int>(0, int(lines.size()) - 2);  // after two heading lines
}

// The handwritten glyphs placed on the pages of a PDF file, or -1: each drawn from the glyph
// face is a glyph shown in that face (counted in the file as qpdf writes it uncompressed), each
// still a picture is a picture placement (pdfimages).
inline int PdfGlyphPlacements(const QString& path) {
  const int pictures = PdfImages(path);
  QProcess p;
  p.start("qpdf", {"--qdf", "--object-streams=disable", path, "-"});
  // qpdf's status 3: written, with warnings.
  if (pictures < 0 || !p.waitForFinished(60000) || (p.exitCode() != 0 && p.exitCode() != 3)) return -1;
  const QString pdf = QString::fromLatin1(p.readAllStandardOutput());
  // The objects of the glyph face's fonts (a subset's name has six capitals and a plus before
  // it), then the names the pages' resources give them.
  QStringList objects;
  const QRegularExpression font(R"((?:^|\n)(\d+) 0 obj\s*<<[^>]*?/BaseFont /(?:[A-Z]{6}\+)?KleeOneGlyphs)");
  for (auto m = font.globalMatch(pdf); m.hasNext();) objects << m.next().captured(1);
  QStringList names;
  const QRegularExpression resource(R"(/(\w+) (\d+) 0 R)");
  for (auto m = resource.globalMatch(pdf); m.hasNext();) {
    const auto r = m.next();
    if (objects.contains(r.captured(2))) names << r.captured(1);
  }
  // Each font setting and each glyph string shown, in the order the pages give them.
  int glyphs = 0;
  bool in_glyph_face = false;
  const QRegularExpression shown(R"(/(\w+) [\d.]+ Tf|<([0-9A-Fa-f]*)> ?Tj)");
  for (auto m = shown.globalMatch(pdf); m.hasNext();) {
    const auto r = m.next();
    if (!r.captured(1).isEmpty())
      in_glyph_face = names.contains(r.captured(1));
    else if (in_glyph_face)
      glyphs += int(r.captured(2).size() / 4);
  }
  return pictures + glyphs;
}

}  // namespace dotdrill::testing
