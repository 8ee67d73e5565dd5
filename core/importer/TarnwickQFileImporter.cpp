/*
 * Each call opens or queries the path afresh and keeps no state, so calls may come in any order.
 */
#include "TarnwickQFileImporter.h"

#include <QFile>
#include <QFileInfo>

QByteArray TarnwickQFileImporter::readFileAsBytes(const QString& filename)
{
  QFile f(filename);
  if (f.open(QIODevice::ReadOnly)) {
    return f.readAll();
  }
  // Unlike readSourceFile, a failed open looks the same as an empty file here.
  return QByteArray();
}

QByteArray TarnwickQFileImporter::readSourceFile(const QString& filename, bool& ok)
{
  QFile f(filename);
  // Text mode turns "\r\n" into "\n" while reading.
  ok = f.open(QIODevice::ReadOnly | QIODevice::Text);
  if (ok) {
    return f.readAll();
  }
  return QByteArray();
}

bool TarnwickQFileImporter::exists(const QString& filename)
{
  return QFile::exists(filename);
}

bool TarnwickQFileImporter::isEggArchive(const QString& filename)
{
  // "Pkg.EGG" counts, an unpacked directory "pkg.egg" does not; a missing path passes, as isDir()
  // is false.
  return filename.toLower().endsWith(QLatin1String(".egg")) && !QFileInfo(filename).isDir();
}

QDateTime TarnwickQFileImporter::lastModifiedDate(const QString& filename)
{
  return QFileInfo(filename).fileTime(QFileDevice::FileModificationTime);
}
