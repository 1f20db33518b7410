#include "management/editor/CVarPersoEditor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "business/catalogue/RecordBytes.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/editor/CPieceEditorApp.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/ECommandMessage.h"

namespace {

EFieldDesc Champ(const DVariable& v) { return {v.GetType(), v.GetOffset(), v.GetSize(), v.GetDecimals()}; }

}  // namespace

CVarPersoEditor::CVarPersoEditor(QWidget* owner, void* record, uint32_t tableId, int commandeAjout, bool editable)
    : m_owner(owner),
      m_record(record),
      m_tableId(tableId),
      m_commandeAjout(commandeAjout),
      m_editable(editable) {}

void CVarPersoEditor::Attach(QPushButton* ajouter, QLabel* groupe, QTreeWidget* liste, EEdit* texte, CDateEdit* date,
                             QCheckBox* coche) {
  m_groupe = groupe;
  m_liste = liste;
  m_texte = texte;
  m_date = date;
  m_coche = coche;
  // The table's custom fields: its first group of fields.
  EDataTable table(static_cast<int>(m_tableId), nullptr);
  if (DRubricTable* rubric = table.GetRubric()) {
    for (int i = 0; i < rubric->GetChildCount(); ++i) {
      DDicoBase* groupeChamps = rubric->GetChild(i);
      if (groupeChamps->GetKind() != DDicoBase::kindRubric) continue;
      for (int j = 0; j < groupeChamps->GetChildCount(); ++j)
        if (groupeChamps->GetChild(j)->GetKind() == DDicoBase::kindVariable)
          m_champs.push_back(static_cast<const DVariable*>(groupeChamps->GetChild(j)));
      break;
    }
  }
  m_liste->setColumnCount(2);
  m_liste->setHeaderLabels({ToQString(Chaine("Nom du champ")), ToQString(Chaine("Valeur du champ"))});
  m_liste->setColumnWidth(0, 121);
  m_liste->setColumnWidth(1, 158);
  for (const DVariable* champ : m_champs) {
    auto* ligne = new QTreeWidgetItem(m_liste);
    ligne->setText(0, ToQString(champ->GetCaption().IsEmpty() ? champ->GetName() : champ->GetCaption()));
    ligne->setData(0, Qt::UserRole, static_cast<qulonglong>(champ->GetAccelerator()));
  }
  const bool vide = m_champs.empty();
  for (QWidget* w : {static_cast<QWidget*>(m_texte), static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_coche)}) {
    w->setVisible(!vide);
    w->setEnabled(m_editable);
  }
  m_groupe->setEnabled(m_editable);
  QObject::connect(m_liste, &QTreeWidget::currentItemChanged, m_liste, [this] { OnSelectionChanged(); });
  QObject::connect(m_date, &QDateEdit::dateChanged, m_date, [this] {
    const DVariable* champ = Selection();
    if (m_remplissage || !champ || champ->GetType() != kTypeDate) return;
    RecordPut<EDate>(static_cast<uint8_t*>(m_record), champ->GetOffset(), m_date->GetDate());
    SendWindowMessage(m_owner, WM_VALEUR_MODIFIEE, 0, 0);
  });
  QObject::connect(m_coche, &QCheckBox::clicked, m_coche, [this](bool on) {
    const DVariable* champ = Selection();
    if (!champ || champ->GetType() != kTypeBooleen) return;
    static_cast<uint8_t*>(m_record)[champ->GetOffset()] = on;
    SendWindowMessage(m_owner, WM_VALEUR_MODIFIEE, 0, 0);
  });
  QObject::connect(ajouter, &QPushButton::clicked, ajouter, [this] { AddField(); });
  SetOwnerWindow(m_texte, m_owner);
  Refresh();
  if (!vide) m_liste->setCurrentItem(m_liste->topLevelItem(0));
  OnSelectionChanged();
}

Chaine CVarPersoEditor::Valeur(const DVariable& champ) const {
  const auto* r = static_cast<const uint8_t*>(m_record);
  switch (champ.GetType()) {
    case kTypeDate: {
      const EDate date = RecordGet<EDate>(r, champ.GetOffset());
      return date.IsValid() ? date.DateToString() : Chaine();
    }
    case kTypeBooleen: return r[champ.GetOffset()] ? Chaine("Oui") : Chaine("Non");
    default: return ReadFieldText(Champ(champ), m_record);
  }
}

const DVariable* CVarPersoEditor::Selection() const {
  const int i = m_liste && m_liste->currentItem() ? m_liste->indexOfTopLevelItem(m_liste->currentItem()) : -1;
  return i >= 0 && i < GetCount() ? m_champs[static_cast<size_t>(i)] : nullptr;
}

void CVarPersoEditor::Refresh() {
  for (int i = 0; i < GetCount(); ++i) m_liste->topLevelItem(i)->setText(1, ToQString(Valeur(*m_champs[static_cast<size_t>(i)])));
}

void CVarPersoEditor::OnSelectionChanged() {
  const DVariable* champ = Selection();
  if (!champ) {
    m_texte->setEnabled(false);
    m_groupe->clear();
    return;
  }
  const int16_t type = champ->GetType();
  m_remplissage = true;
  m_texte->setVisible(type != kTypeDate && type != kTypeBooleen);
  m_date->setVisible(type == kTypeDate);
  m_coche->setVisible(type == kTypeBooleen);
  if (type == kTypeDate) {
    m_date->SetDate(RecordGet<EDate>(static_cast<const uint8_t*>(m_record), champ->GetOffset()));
  } else if (type == kTypeBooleen) {
    m_coche->setChecked(static_cast<const uint8_t*>(m_record)[champ->GetOffset()] != 0);
  } else {
    m_texte->Bind(Champ(*champ));
    EControl::SetOrigin(m_texte, m_record);
    if (type == kTypeEntier) m_texte->setMaxLength(kTailleEntier);
  }
  m_remplissage = false;
  m_texte->setEnabled(m_editable);
  m_groupe->setText(ToQString(champ->GetCaption().IsEmpty() ? champ->GetName() : champ->GetCaption()));
  if (QTreeWidgetItem* ligne = m_liste->currentItem()) ligne->setText(1, ToQString(Valeur(*champ)));
}

void CVarPersoEditor::OnValueModified() {
  m_modifie = true;
  if (const DVariable* champ = Selection())
    if (QTreeWidgetItem* ligne = m_liste->currentItem()) ligne->setText(1, ToQString(Valeur(*champ)));
}

void CVarPersoEditor::AddField() {
  if (QWidget* main = CPieceEditorApp::Get().m_mainWindow) SendCommandMessage(main, m_commandeAjout, 0, m_owner);
}
