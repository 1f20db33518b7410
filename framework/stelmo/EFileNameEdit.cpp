#include "framework/stelmo/EFileNameEdit.h"

#include <QFileDialog>

#include "framework/qt/QtText.h"

void EFileNameEdit::SetFileParams(int mode, const Chaine& defaultExtension, const Chaine& filter, const Chaine& path) {
  m_mode = mode;
  m_extension = defaultExtension;
  m_filter = filter;
  SetText(path);
}

QString EFileNameEdit::ChooserFilter(const Chaine& filter) {
  // Pairs of a name and its patterns; the name, which shows its patterns,
  // is all Qt needs.
  const QStringList parts = ToQString(filter).split(u'|');
  QStringList names;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].isEmpty()) names << parts[i];
  return names.join(QStringLiteral(";;"));
}

QString EFileNameEdit::Browse(const QString& current) {
  QFileDialog chooser(window(), QString(), current, ChooserFilter(m_filter));
  chooser.setAcceptMode(m_mode == kModeSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  chooser.setFileMode(m_mode == kModeSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!m_extension.IsEmpty()) chooser.setDefaultSuffix(ToQString(m_extension));
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return QString();
  return chooser.selectedFiles().first();
}
