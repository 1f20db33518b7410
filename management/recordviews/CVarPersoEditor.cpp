#include "management/recordviews/CVarPersoEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "business/catalogue/RecordBytes.h"
#include "framework/fonsar/CFormat.h"
#include "framework/fonsar/CListFormat.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/EVarPerso.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CDlgModifVarPerso.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/ECommandMessage.h"

namespace {

EFieldDesc Champ(const DVariable& v) { return FieldDesc(v); }

QWidget* g_mainWindow = nullptr;
CListFormat* g_formats = nullptr;

// The column widths under the page's key.
constexpr const char* kColonnes[2] = {"LargeurNom", "LargeurValeur"};

}  // namespace

CVarPersoEditor::Controles CVarPersoEditor::CreerControles(QWidget* page, const Chaine& cadre, int idCadre) {
  const auto nommer = [](QWidget* w, int id) {
    w->setObjectName(QStringLiteral("ctl%1").arg(id));
    return w;
  };
  Controles c;
  auto* grille = new QGridLayout(page);
  QWidget* titre = nommer(new QLabel(ToQString(cadre), page), idCadre);
  c.liste = new QTreeWidget(page);
  nommer(c.liste, IDC_LISTE);
  c.liste->setRootIsDecorated(false);
  c.groupe = new QLabel(ToQString(Chaine("Libell\xE9 ")), page);
  nommer(c.groupe, IDC_GROUPE);
  c.texte = new EEdit(IDC_TEXTE, page);
  c.date = new CDateEdit(IDC_DATE, page);
  c.coche = new QCheckBox(page);
  nommer(c.coche, IDC_COCHE);
  c.format = new QPushButton(ToQString(Chaine("&Format du champ...")), page);
  nommer(c.format, IDC_FORMAT);
  c.ajouter = new QPushButton(ToQString(Chaine("&Ajouter un champ...")), page);
  nommer(c.ajouter, IDC_AJOUTER);
  grille->addWidget(titre, 0, 0, 1, 2);
  grille->addWidget(c.liste, 1, 0, 1, 2);
  grille->addWidget(c.groupe, 2, 0);
  grille->addWidget(c.texte, 2, 1);
  grille->addWidget(c.date, 3, 1);
  grille->addWidget(c.coche, 4, 1);
  grille->addWidget(c.format, 5, 0);
  grille->addWidget(c.ajouter, 5, 1);
  grille->setRowStretch(1, 1);
  return c;
}

void CVarPersoEditor::SetApplication(QWidget* mainWindow, CListFormat* formats) {
  g_mainWindow = mainWindow;
  g_formats = formats;
}

CVarPersoEditor::CVarPersoEditor(QWidget* owner, void* record, uint32_t tableId, const Chaine& cle,
                                 int commandeAjout, bool editable)
    : m_owner(owner),
      m_record(record),
      m_tableId(tableId),
      m_commandeAjout(commandeAjout),
      m_editable(editable),
      m_reglages(cle) {}

void CVarPersoEditor::Attach(QPushButton* ajouter, QPushButton* format, QLabel* groupe, QTreeWidget* liste,
                             EEdit* texte, CDateEdit* date, QCheckBox* coche) {
  m_groupe = groupe;
  m_liste = liste;
  m_texte = texte;
  m_date = date;
  m_coche = coche;
  // The table's custom fields.
  EDataTable table(static_cast<int>(m_tableId), nullptr);
  if (DRubricTable* rubric = table.GetRubric())
    for (const DVariable* champ : EVarPerso::GetFields(*rubric)) m_champs.push_back(champ);
  m_liste->setColumnCount(2);
  m_liste->setHeaderLabels({ToQString(Chaine("Nom du champ")), ToQString(Chaine("Valeur du champ"))});
  const int defauts[2] = {kLargeurNom, kLargeurValeur};
  for (int c = 0; c < 2; ++c) {
    const auto largeur = static_cast<int>(m_reglages.GetNumber(kColonnes[c]));
    m_liste->setColumnWidth(c, largeur > 0 ? largeur : defauts[c]);
  }
  QObject::connect(m_liste->header(), &QHeaderView::sectionResized, m_liste, [this](int c, int, int largeur) {
    if (c >= 0 && c < 2 && largeur > 0) m_reglages.SetNumber(kColonnes[c], static_cast<uint32_t>(largeur));
  });
  for (const DVariable* champ : m_champs) {
    auto* ligne = new QTreeWidgetItem(m_liste);
    ligne->setText(0, ToQString(Libelle(*champ)));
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
  if (ajouter) QObject::connect(ajouter, &QPushButton::clicked, ajouter, [this] { AddField(); });
  QObject::connect(format, &QPushButton::clicked, format, [this] { ChoisirFormat(); });
  QObject::connect(m_liste, &QTreeWidget::itemDoubleClicked, m_liste, [this] { ChoisirFormat(); });
  SetOwnerWindow(m_texte, m_owner);
  Refresh();
  if (!vide) m_liste->setCurrentItem(m_liste->topLevelItem(0));
  OnSelectionChanged();
}

Chaine CVarPersoEditor::Libelle(const DVariable& champ) const {
  return champ.GetCaption().IsEmpty() ? champ.GetName() : champ.GetCaption();
}

const CFormat* CVarPersoEditor::FormatDe(const DVariable& champ) const {
  const CListFormat* formats = g_formats;
  if (!formats) return nullptr;
  const CFormat* garde = formats->GetFormat(m_reglages.GetString(champ.GetName()));
  // The formats of the field's category are offered, the decimal kinds
  // sharing one.
  if (garde && CFormat::Categorie(garde->type) == CFormat::Categorie(champ.GetType())) return garde;
  return formats->GetDefault(champ.GetType());
}

Chaine CVarPersoEditor::Valeur(const DVariable& champ) const {
  const auto* r = static_cast<const uint8_t*>(m_record);
  const int at = champ.GetOffset();
  const CFormat* format = FormatDe(champ);
  switch (champ.GetType()) {
    case kTypeDate: {
      const EDate date = RecordGet<EDate>(r, at);
      if (!date.IsValid()) return Chaine();
      return format ? format->FormatDate(date.GetYear(), date.GetMonth(), date.GetDay()) : date.DateToString();
    }
    case kTypeBooleen: {
      const bool oui = r[at] != 0;
      return format ? format->FormatBool(oui) : Chaine(oui ? "Oui" : "Non");
    }
    case EVarPerso::kEntier:
      if (format) return format->FormatInteger(RecordGet<int32_t>(r, at));
      break;
    case EVarPerso::kDecimal:
      if (format) return format->FormatDouble(RecordGet<double>(r, at));
      break;
    case EVarPerso::kHeure:
      // Hundredths, seconds, minutes and hours, one byte each.
      if (format) return format->FormatTime(((r[at + 3] * 60 + r[at + 2]) * 60 + r[at + 1]) * 100 + r[at]);
      break;
    default:
      break;
  }
  const Chaine texte = ReadFieldText(Champ(champ), m_record);
  return format ? format->FormatText(texte) : texte;
}

void CVarPersoEditor::ChoisirFormat() {
  const DVariable* champ = Selection();
  CListFormat* formats = g_formats;
  if (!champ || !formats) return;
  const CFormat* actuel = FormatDe(*champ);
  CDlgModifVarPerso dialogue(*formats, champ->GetType(), actuel ? actuel->name : Chaine(), m_owner);
  if (dialogue.exec() != QDialog::Accepted) return;
  m_reglages.SetString(champ->GetName(), dialogue.GetFormat());
  if (QTreeWidgetItem* ligne = m_liste->currentItem()) ligne->setText(1, ToQString(Valeur(*champ)));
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
  m_texte->ClearMinMax();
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
    if ((type == EVarPerso::kEntier || type == EVarPerso::kDecimal) && champ->HasMinMax())
      m_texte->SetMinMax(champ->GetMin(), champ->GetMax());
    if (type == kTypeEntier) m_texte->setMaxLength(kTailleEntier);
  }
  m_remplissage = false;
  m_texte->setEnabled(m_editable);
  m_groupe->setText(ToQString(Libelle(*champ)));
  if (QTreeWidgetItem* ligne = m_liste->currentItem()) ligne->setText(1, ToQString(Valeur(*champ)));
}

void CVarPersoEditor::OnValueModified() {
  m_modifie = true;
  if (const DVariable* champ = Selection())
    if (QTreeWidgetItem* ligne = m_liste->currentItem()) ligne->setText(1, ToQString(Valeur(*champ)));
}

void CVarPersoEditor::AddField() {
  // Posted: the restructuring it starts closes the window that asked.
  if (g_mainWindow) PostWindowMessage(g_mainWindow, WM_COMMAND_MESSAGE, CommandWParam(m_commandeAjout, 0), 0);
}
