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

}  // namespace dotdrill::testing
