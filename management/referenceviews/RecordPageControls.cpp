#include "management/referenceviews/RecordPageControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>
#include <sys/stat.h>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersView.h"
#include "ui/views/EPropertySheet.h"
#include "ui/views/EPropertyPage.h"

namespace {
// The control `id` of `owner` changed: a record view hears it at once, a
// page passes it on to its record view.
void Tell(QWidget* owner, int id) {
  if (auto* view = dynamic_cast<CFichiersView*>(owner))
    view->OnControlModified(id, 0);
  else
    ForwardToRecordView(owner, CFichiersView::WM_CONTROL_MODIFIED, id, 0);
}
}  // namespace

void SetControlId(QWidget* widget, int id) { widget->setObjectName(QStringLiteral("ctl%1").arg(id)); }

RecordChoice::RecordChoice(QWidget* page, RecordSource record, int offset)
    : QObject(page), m_page(page), m_record(std::move(record)), m_offset(offset) {}

QRadioButton* RecordChoice::Add(int id, const char* text, uint8_t value) {
  auto* button = new QRadioButton(ToQString(text), m_page);
  SetControlId(button, id);
  m_buttons.push_back(button);
  m_values.push_back(value);
  connect(button, &QRadioButton::clicked, this, [this, id, value] {
    uint8_t* record = m_record();
    if (!record) return;
    record[m_offset] = value;
    if (m_after) m_after();
    Tell(m_page, id);
  });
  return button;
}

void RecordChoice::Show() {
  const uint8_t* record = m_record();
  QRadioButton* checked = m_autre;
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (record && record[m_offset] == m_values[i]) checked = m_buttons[i];
  for (QRadioButton* button : m_buttons) {
    // Exclusive buttons uncheck only when another is checked.
    button->setAutoExclusive(false);
    button->setChecked(button == checked);
    button->setAutoExclusive(true);
  }
}

RecordCheck::RecordCheck(QWidget* page, RecordSource record, int offset, int id, const char* text)
    : QObject(page), m_page(page), m_record(std::move(record)), m_offset(offset),
      m_box(new QCheckBox(ToQString(text), page)) {
  SetControlId(m_box, id);
  connect(m_box, &QCheckBox::clicked, this, [this, id](bool on) {
    uint8_t* record = m_record();
    if (!record) return;
    record[m_offset] = on ? 1 : 0;
    if (m_after) m_after();
    Tell(m_page, id);
  });
}

void AddRecordChecks(QWidget* page, const RecordSource& record, std::initializer_list<RecordCheckItem> items,
                     std::vector<RecordCheck*>& boxes) {
  for (const RecordCheckItem& item : items)
    boxes.push_back(new RecordCheck(page, record, item.champ.offset, item.id, item.texte));
}

void RecordCheck::Show() {
  const uint8_t* record = m_record();
  m_box->setChecked(record && record[m_offset] != 0);
}

RecordCombo::RecordCombo(QWidget* page, RecordSource record, int offset, int width, int id)
    : QObject(page), m_page(page), m_record(std::move(record)), m_offset(offset), m_width(width),
      m_combo(new QComboBox(page)) {
  SetControlId(m_combo, id);
  connect(m_combo, &QComboBox::activated, this, [this, id](int index) {
    uint8_t* record = m_record();
    if (!record || index < 0) return;
    const int value = m_combo->itemData(index).toInt();
    if (value == Value()) return;
    if (m_width == 2)
      RecordPut<int16_t>(record, m_offset, static_cast<int16_t>(value));
    else
      record[m_offset] = static_cast<uint8_t>(value);
    if (m_after) m_after();
    Tell(m_page, id);
  });
}

int RecordCombo::Value() const {
  const uint8_t* record = m_record();
  if (!record) return -1;
  return m_width == 2 ? RecordGet<int16_t>(record, m_offset) : record[m_offset];
}

void RecordCombo::Show() { m_combo->setCurrentIndex(m_combo->findData(Value())); }

CSociete* SocieteCourante() {
  return dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr);
}

void ListeChoixCombo::Vider() { m_combo->clear(); }
void ListeChoixCombo::Ajouter(const Chaine& texte, int donnee) { m_combo->addItem(ToQString(texte), donnee); }
void ListeChoixCombo::Selectionner(int index) { m_combo->setCurrentIndex(index); }

EnteteFamille CreerEnteteFamille(CFichiersView* view, int codeId, const DFieldLayout& code, int libelleId,
                                 const DFieldLayout& libelle, int ongletsId) {
  auto* grid = new QGridLayout(view);
  EnteteFamille entete{new EEdit(codeId, view), new EEdit(libelleId, view), new EPropertySheet(view)};
  entete.code->Bind(FieldDesc(code));
  entete.code->setMaxLength(code.width - 1);
  entete.libelle->Bind(FieldDesc(libelle));
  entete.libelle->setMaxLength(libelle.width - 1);
  auto* codeLabel = new QLabel(ToQString("&Code :"), view);
  codeLabel->setBuddy(entete.code);
  auto* libelleLabel = new QLabel(ToQString("&Libellé :"), view);
  libelleLabel->setBuddy(entete.libelle);
  grid->addWidget(codeLabel, 0, 0);
  grid->addWidget(entete.code, 0, 1);
  grid->addWidget(libelleLabel, 1, 0);
  grid->addWidget(entete.libelle, 1, 1);
  SetControlId(entete.onglets, ongletsId);
  grid->addWidget(entete.onglets, 2, 0, 1, 2);
  grid->setRowStretch(2, 1);
  grid->setContentsMargins(10, 10, 10, 10);
  return entete;
}

bool OuvrirLienExterne(Chaine lien, QWidget* parent) {
  constexpr unsigned kOuvrirLien = 65010, kLienRefuse = 65011;
  lien.TrimLeftChars(" \t");
  lien.TrimRightChars(" \t");
  if (lien.IsEmpty()) return false;
  // A stored link names a place to look at: a web page, a document or a
  // folder; nothing that would run.
  const QString texte = ToQString(lien);
  const QUrl url(texte, QUrl::StrictMode);
  const bool web = url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
  bool accepte = web;
  if (!web && !(texte.contains(QLatin1Char(':')) && texte.indexOf(QLatin1Char(':')) > 1)) {
    struct stat info;
    accepte = stat(ToNativePath(lien).c_str(), &info) == 0 &&
              (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && !(info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) &&
                                         !lien.GetExtension().EqualsNoCase("desktop")));
  }
  if (!accepte) {
    Chaine message;
    message.LoadString(kLienRefuse);
    EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return false;
  }
  Chaine format, question;
  format.LoadString(kOuvrirLien);
  question.Format(format.GetString(), lien.GetString());
  if (EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return false;
  return ShellOpenFile(lien, parent);
}
