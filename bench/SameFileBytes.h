// Whether a report's output file and the plain side's hold the same bytes;
// where they differ, the place and the texts around it on stderr.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace bench {

inline bool SameFileBytes(const QString& real, const QString& plain) {
  const auto bytesOf = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray mine = bytesOf(real), theirs = bytesOf(plain);
  if (!mine.isEmpty() && mine == theirs) return true;
  qsizetype at = 0;
  while (at < mine.size() && at < theirs.size() && mine[at] == theirs[at]) ++at;
  std::fprintf(stderr, "%s and the plain side's differ at byte %lld: \"%s\" / \"%s\"\n", qPrintable(real),
               static_cast<long long>(at), mine.mid(std::max<qsizetype>(0, at - 20), 60).constData(),
               theirs.mid(std::max<qsizetype>(0, at - 20), 60).constData());
  return false;
}

}  // namespace bench
