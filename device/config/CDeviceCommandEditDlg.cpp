#include "device/config/CDeviceCommandEditDlg.h"

#include <algorithm>
#include <cstring>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"

CDeviceCommandEditDlg::CDeviceCommandEditDlg(SCommandTexts& command, bool hexadecimal, QWidget* parent)
    : QDialog(parent), m_command(command), m_hexadecimal(hexadecimal) {
  setWindowTitle(QStringLiteral("Commande : ") + ToQString(command.name));
  const auto edit = [this](int id) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("ctl%1").arg(id));
    return box;
  };
  m_bytes = edit(kIdBytes);
  m_toRead = edit(kIdToRead);
  m_toTest = edit(kIdToTest);
  m_mask = edit(kIdMask);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Caractères de contrôle :"), m_bytes);
  form->addRow(QStringLiteral("nombre de caractères à &lire ( n ) :"), m_toRead);
  form->addRow(QStringLiteral("numéro du caractère à &tester ( 1 à n ) :"), m_toTest);
  form->addRow(QStringLiteral("&masque de test :"), m_mask);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  m_bytes->setText(ToQString(command.bytes));
  m_toRead->setText(ToQString(command.toRead).left(kMaxCount));
  m_toTest->setText(ToQString(command.toTest).left(kMaxCount));
  m_mask->setText(ToQString(command.mask).left(kMaxMask));
  const QRegularExpression digits(QStringLiteral("[0-9]*"));
  for (QLineEdit* count : {m_toRead, m_toTest}) {
    count->setMaxLength(kMaxCount);
    count->setValidator(new QRegularExpressionValidator(digits, count));
  }
  m_mask->setMaxLength(kMaxMask);
  // The bytes are bounded by what a driver file line holds.
  m_bytes->setMaxLength(4 * 4096);
  connect(m_bytes, &QLineEdit::textEdited, this, [this] { Filter(m_bytes); });
  connect(m_mask, &QLineEdit::textEdited, this, [this] { Filter(m_mask); });
  Filter(m_mask);
  Filter(m_bytes);
}

Chaine CDeviceCommandEditDlg::FilterBytes(const Chaine& text, bool hexadecimal, int* caret) {
  Chaine upper = text;
  upper.MakeUpper();
  const char* allowed = hexadecimal ? "0123456789ABCDEF " : "0123456789 ";
  Chaine kept;
  int newCaret = 0;
  for (int i = 0; i < upper.GetLength(); ++i) {
    const char c = upper[i];
    if (c == 0 || !std::strchr(allowed, c)) continue;
    kept += c;
    if (caret && i < *caret) ++newCaret;
  }
  if (caret) *caret = newCaret;
  return kept;
}

void CDeviceCommandEditDlg::Filter(QLineEdit* edit) {
  const Chaine typed = FromQString(edit->text());
  int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const Chaine kept = FilterBytes(typed, m_hexadecimal, &caret);
  if (kept != typed) {
    edit->setText(ToQString(kept));
    edit->setCursorPosition(std::min(caret, static_cast<int>(edit->text().size())));
  }
  if (edit == m_bytes) m_ok->setEnabled(!kept.IsEmpty());
}

void CDeviceCommandEditDlg::accept() {
  if (FromQString(m_bytes->text()).IsEmpty()) return;
  m_command.bytes = FromQString(m_bytes->text());
  m_command.toRead = FromQString(m_toRead->text());
  m_command.toTest = FromQString(m_toTest->text());
  m_command.mask = FromQString(m_mask->text());
  QDialog::accept();
}
