#include "management/app/preferences/CNewPrefPage.h"

#include <QCheckBox>
#include <QLineEdit>

#include "business/catalogue/RecordBytes.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/app/preferences/CNewPreferences.h"

QString PrefText(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}

CNewPrefPage::CNewPrefPage(unsigned templateId, const QString& caption, unsigned iconId, QWidget* parent)
    : GResizablePage(templateId, parent), m_caption(caption), m_iconId(iconId) {
  setObjectName(QStringLiteral("dlg%1").arg(templateId));
}

void CNewPrefPage::EnsureInitialised() {
  if (m_initialise) return;
  OnInitDialog();
  m_initialise = true;
}

intptr_t CNewPrefPage::ForwardModified(intptr_t, intptr_t) {
  m_modifie = true;
  return 0;
}

CNewPreferences* CNewPrefPage::GetSheet() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* sheet = dynamic_cast<CNewPreferences*>(w)) return sheet;
  return nullptr;
}

void CNewPrefPage::BindByte(QCheckBox* box, uint8_t* record, int offset) {
  if (!record) return;
  box->setChecked(record[offset] != 0);
  connect(box, &QCheckBox::clicked, this, [this, box, record, offset](bool on) {
    record[offset] = on ? 1 : 0;
    ForwardModified(GetControlId(box), 0);
  });
}

void CNewPrefPage::BindText(QLineEdit* edit, uint8_t* record, int offset, int width) {
  if (!record) return;
  edit->setMaxLength(width - 1);
  edit->setText(ToQString(Chaine(reinterpret_cast<const char*>(record) + offset, width - 1, true)));
  connect(edit, &QLineEdit::textEdited, this, [this, edit, record, offset, width](const QString& text) {
    RecordPutText(record, offset, width, FromQString(text).GetString());
    ForwardModified(GetControlId(edit), 0);
  });
}
