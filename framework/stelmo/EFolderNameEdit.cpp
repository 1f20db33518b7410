#include "framework/stelmo/EFolderNameEdit.h"

#include <QFileDialog>

#include "framework/qt/QtText.h"

void EFolderNameEdit::SetFolderParams(const Chaine& prompt, const Chaine& fileName, const Chaine& startFolder) {
  m_prompt = prompt;
  m_fileName = fileName;
  m_start = startFolder;
}

QString EFolderNameEdit::Browse(const QString& current) {
  QFileDialog chooser(window(), ToQString(m_prompt), current.isEmpty() ? ToQString(m_start) : current);
  chooser.setFileMode(QFileDialog::Directory);
  if (!m_fileName.IsEmpty()) {
    chooser.setOption(QFileDialog::ShowDirsOnly, false);
    chooser.setNameFilter(ToQString(m_fileName));
  }
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return QString();
  return chooser.selectedFiles().first();
}
