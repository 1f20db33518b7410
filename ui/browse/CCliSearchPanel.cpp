#include "ui/browse/CCliSearchPanel.h"

#include <functional>

#include <QComboBox>
#include <QSignalBlocker>
#include <QDateEdit>
#include <QToolButton>

#include "base/StringText.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Representant.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/EFilters.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/yelbrin/EIxIndex.h"
#include "ui/browse/CSearchDateDlg.h"
#include "ui/browse/EEditSearchNoPiece.h"
#include "ui/browse/IListePieces.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "framework/orvasse/controls/EEdit.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum {
  IDS_TOUS_DEVIS = 6958, IDS_PREPARATION = 4510, IDS_EN_COURS = 4513, IDS_ACCEPTE = 6956,
  IDS_REFUSE = 6957, IDS_IMPRIMEES = 6973, IDS_REGLEES = 6974, IDS_TRANSFEREES = 6975, IDS_AVOIRS = 6976,
  IDS_PARTIEL = 6979, IDS_VALIDEES = 6764, IDS_PARTIEL_ACHAT = 6977,
};

using M = CBrowseGridPiecesMethod;

// The company lets invoices and credit notes be validated.
bool ValidationFactures() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[dict::Societe::AvoirsOuFacturesValidation.offset] != 0;
}

void SelectText(QComboBox* combo, const Chaine& text) {
  const int at = text.IsEmpty() ? -1 : combo->findText(ToQString(text), Qt::MatchExactly);
  combo->setCurrentIndex(at >= 0 ? at : 0);
}

}  // namespace

// --- the state boxes ---------------------------------------------------------------

CCaseTroisEtats::CCaseTroisEtats(int id, const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setTristate(true);
}

int CCaseTroisEtats::GetEtat() const {
  switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void CCaseTroisEtats::SetEtat(int state) {
  setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CCaseTroisEtats::nextCheckState() { SetEtat((GetEtat() + 1) % 3); }

// --- the panel ---------------------------------------------------------------------

namespace {

// Runs `open` once, when the combo is first shown.
class ComboOpenedWhenShown : public QObject {
 public:
  ComboOpenedWhenShown(QWidget* combo, std::function<void()> open) : QObject(combo), m_open(std::move(open)) {
    combo->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && m_open) {
      watched->removeEventFilter(this);
      std::function<void()> open = std::move(m_open);
      m_open = nullptr;
      open();
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> m_open;
};

}  // namespace

CCliSearchPanel::CCliSearchPanel(QWidget* parent) : CCliSearchPanel(parent, false) {}

CCliSearchPanel::CCliSearchPanel(QWidget* parent, bool achat)
    : CSearchPanel(parent),
      m_filtres(std::make_unique<EFilters>()),
      m_settings(achat ? "FiltresPiecesAchat" : "FiltresPiecesVente"),
      m_achat(achat),
      m_groupeCode(achat ? kGroupeCodeFournisseur : kGroupeCode) {}

CCliSearchPanel::~CCliSearchPanel() = default;

void CCliSearchPanel::SetListe(const Chaine& title, EDataTable* table, uint8_t type) {
  m_titre = title;
  m_table = table;
  m_type = type;
}

IListePieces* CCliSearchPanel::GetListe() const { return dynamic_cast<IListePieces*>(GetActiveView()); }

CCaseTroisEtats* CCliSearchPanel::GetCase(int id) const {
  for (CCaseTroisEtats* box : m_cases)
    if (box && box->objectName() == QStringLiteral("ctl%1").arg(id)) return box;
  return nullptr;
}

void CCliSearchPanel::CreateGroups() {
  const uint32_t tableId = GetRubric() ? GetRubric()->GetAccelerator() : 0;
  AddGroup(kGroupeDate, Texte(kGroupeDate));
  m_dates = new CSearchDateDlg(this);
  AddControlItem(kGroupeDate, m_dates);
  m_dates->Create(m_titre, static_cast<int>(tableId), m_type);

  if (m_achat) {
    m_code = AddCombo(m_groupeCode, IDC_CODE_FOURNISSEUR, dict::Fourn::kTableId, 0, dict::Fourn::Code.id);
    m_nom = AddCombo(kGroupeNom, IDC_NOM, dict::Fourn::kTableId, 1, dict::Fourn::Nom.id);
  } else {
    m_code = AddCombo(m_groupeCode, IDC_CODE, dict::Client::kTableId, 0, dict::Client::Code.id);
    m_nom = AddCombo(kGroupeNom, IDC_NOM, dict::Client::kTableId, 1, dict::Client::Nom.id);
  }
  m_nom->setMaxLength(kTailleChoix);

  AddGroup(kGroupeNumero, Texte(kGroupeNumero));
  m_numeroEdit = new EEditSearchNoPiece(IDC_NUMERO, this);
  m_numeroEdit->SetNoPiece(&m_numero);
  AddControlItem(kGroupeNumero, m_numeroEdit);

  if (!m_achat)
    m_representant =
        AddCombo(kGroupeRepresentant, IDC_REPRESENTANT, dict::Representant::kTableId, 0, dict::Representant::Code.id);

  AddGroup(kGroupeAutre, Texte(kGroupeAutre));
  m_tri = new CTriVariableCombo(IDC_TRI, this);
  m_tri->SetExcludedKeys({7, 11, 15});
  if (m_achat)
    m_tri->SetExcludedVariables({17504, M::kChampRepresentant, M::kChampCodeTiers, M::kChampDate, M::kChampNomTiers,
                                 M::kChampNumero, M::kChampPrefixe});
  else
    m_tri->SetExcludedVariables({17482, M::kChampCodeTiers, M::kChampDate, M::kChampNomTiers, M::kChampNumero,
                                 M::kChampPrefixe, M::kChampRepresentant});
  // The orders offered begin with the list's document type.
  m_tri->SetPrefix(EIxIndex(-1, {M::kChampType}), false);
  if (m_table) m_tri->AttachTable(m_table->GetRubric(), m_table, 40);
  AddControlItem(kGroupeAutre, m_tri);
  m_recherche = new EEditVariable(IDC_RECHERCHE, this);
  AddControlItem(kGroupeAutre, m_recherche);
  SetOwnerWindow(static_cast<QWidget*>(m_recherche->GetTextEditor()), this);
  const auto valeur = [this] { SendWindowMessage(this, WM_VALUE_MODIFIED, IDC_RECHERCHE, 0); };
  connect(m_recherche->GetCheckBox(), &QCheckBox::clicked, this, valeur);
  connect(m_recherche->GetDateEditor(), &QDateEdit::dateChanged, this, valeur);
  // The list's own controls report to the panel, which passes them on.
  for (QWidget* control : {static_cast<QWidget*>(m_code), static_cast<QWidget*>(m_nom),
                           static_cast<QWidget*>(m_numeroEdit), static_cast<QWidget*>(m_representant)})
    if (control) SetOwnerWindow(control, this);

  Group* filtres = AddGroup(kGroupeFiltres, Texte(kGroupeFiltres));
  filtres->expandable = false;
  filtres->body->setVisible(true);
  filtres->header->setEnabled(false);
  SetFilterStorage(std::make_unique<CFilterTableStorage>(m_filtres.get()));

  m_filtre = new QComboBox(this);
  m_filtre->setObjectName(QStringLiteral("ctl%1").arg(IDC_FILTRE));
  AddControlItem(kGroupeFiltres, m_filtre);
  RestoreFilter();
  connect(m_filtre, &QComboBox::activated, this, [this] { OnFilterSelected(m_filtre); });

  m_devise = new QComboBox(this);
  m_devise->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEVISE));
  CDevises::RemplirComboDevises(m_devise, "", true, true);
  SelectText(m_devise, m_settings["Devise"].Get(Chaine()));
  AddControlItem(kGroupeFiltres, m_devise);
  SendWindowMessage(this, WM_VALUE_MODIFIED, IDC_DEVISE, reinterpret_cast<intptr_t>(m_devise));
  connect(m_devise, &QComboBox::activated, this, [this] { OnComboChanged(m_devise, "Devise"); });

  if (m_achat) {
    AddCase(IDC_IMPRIMEES, IDS_IMPRIMEES, "Imprime");
    AddCase(IDC_REGLEES, IDS_REGLEES, "Regle");
    AddCase(IDC_TRANSFEREES, IDS_TRANSFEREES, "Transfere");
    AddCase(IDC_AVOIRS, IDS_AVOIRS, "Avoir");
    AddCase(IDC_PARTIEL_ACHAT, IDS_PARTIEL_ACHAT, "Partiel");
    return;
  }
  m_etatDevis = new QComboBox(this);
  m_etatDevis->setObjectName(QStringLiteral("ctl%1").arg(IDC_ETAT_DEVIS));
  m_etatDevis->addItem(ToQString(Texte(IDS_TOUS_DEVIS)), -1);
  m_etatDevis->addItem(ToQString(Texte(IDS_PREPARATION)), 0);
  m_etatDevis->addItem(ToQString(Texte(IDS_EN_COURS)), 1);
  m_etatDevis->addItem(ToQString(Texte(IDS_ACCEPTE)), 2);
  m_etatDevis->addItem(ToQString(Texte(IDS_REFUSE)), 3);
  SelectText(m_etatDevis, m_settings["EtatDevis"].Get(Chaine()));
  AddControlItem(kGroupeFiltres, m_etatDevis);
  SendWindowMessage(this, WM_VALUE_MODIFIED, IDC_ETAT_DEVIS, reinterpret_cast<intptr_t>(m_etatDevis));
  connect(m_etatDevis, &QComboBox::activated, this, [this] { OnComboChanged(m_etatDevis, "EtatDevis"); });

  AddCase(IDC_IMPRIMEES, IDS_IMPRIMEES, "Imprime");
  AddCase(IDC_REGLEES, IDS_REGLEES, "Regle");
  AddCase(IDC_TRANSFEREES, IDS_TRANSFEREES, "Transfere");
  AddCase(IDC_AVOIRS, IDS_AVOIRS, "Avoir");
  AddCase(IDC_PARTIEL, IDS_PARTIEL, "Partiel");
  if (ValidationFactures()) AddCase(IDC_VALIDEES, IDS_VALIDEES, "Validees");
}

void CCliSearchPanel::RestoreValues() {
  if (!m_filtre) return;
  const uint32_t tableId = GetRubric() ? GetRubric()->GetAccelerator() : 0;
  m_dates->Create(m_titre, static_cast<int>(tableId), m_type);
  for (GEditCombo* combo : {m_code, m_nom, m_representant})
    if (combo) combo->setText(QString());
  m_numero = SNoPiece();
  m_numeroEdit->SetNoPiece(&m_numero);
  m_recherche->SetValue(QVariant());
  RestoreFilter();
  SelectText(m_devise, m_settings["Devise"].Get(Chaine()));
  SendWindowMessage(this, WM_VALUE_MODIFIED, IDC_DEVISE, reinterpret_cast<intptr_t>(m_devise));
  if (m_etatDevis) {
    SelectText(m_etatDevis, m_settings["EtatDevis"].Get(Chaine()));
    SendWindowMessage(this, WM_VALUE_MODIFIED, IDC_ETAT_DEVIS, reinterpret_cast<intptr_t>(m_etatDevis));
  }
  for (size_t i = 0; i < m_cases.size() && m_cases[i]; ++i) {
    CCaseTroisEtats* box = m_cases[i];
    box->SetEtat(static_cast<int>(m_settings[m_caseValues[i]].Get(0u) % 3));
    if (IListePieces* liste = GetListe()) liste->SetEtatFiltre(box->objectName().mid(3).toInt(), box->GetEtat());
  }
}

void CCliSearchPanel::RestoreFilter() {
  const QSignalBlocker quiet(m_filtre);
  // The saved filters are listed again only when the dossier's data may
  // have changed since they were: a list kept between openings shows the
  // filters saved or deleted meanwhile.
  const std::pair<uint64_t, uint64_t> stamp = m_filtres->DataStamp();
  if (!m_filtresListes || stamp != m_filtresStamp || GetRubric() != m_filtresRubrique ||
      m_filtre->count() != m_filtresNombre) {
    FillFilterCombo(m_filtre, false);
    m_filtresListes = GetRubric() != nullptr;
    m_filtresStamp = stamp;
    m_filtresRubrique = GetRubric();
    m_filtresNombre = m_filtre->count();
  } else {
    m_filtre->setCurrentIndex(0);
  }
  // The saved filter shows selected.
  const Chaine saved = m_settings["Filtre"].Get(Chaine());
  const int at = saved.IsEmpty() ? -1 : m_filtre->findText(ToQString(saved), Qt::MatchExactly);
  if (at >= 0) {
    m_filtre->setCurrentIndex(at);
    OnFilterSelected(m_filtre);
  }
}

GEditCombo* CCliSearchPanel::AddCombo(int group, int id, uint32_t table, int key, uint32_t variable) {
  AddGroup(group, Texte(group));
  auto* combo = new GEditCombo(id, this);
  // Its table is opened when the combo is first shown: a collapsed
  // group's combo can be neither typed in nor asked for its list, and
  // opening the tables of every group made the list slow to open.
  new ComboOpenedWhenShown(combo, [this, combo, table, key, variable] {
    combo->Init(table, key, -1, variable);
    if (combo == m_nom) combo->setMaxLength(kTailleChoix);
  });
  // The text stays as typed when the combo is left.
  combo->SetValidate(false);
  AddControlItem(group, combo);
  return combo;
}

void CCliSearchPanel::AddCase(int id, unsigned text, const char* value) {
  auto* box = new CCaseTroisEtats(id, ToQString(Texte(text)), this);
  box->SetEtat(static_cast<int>(m_settings[value].Get(0u) % 3));
  AddControlItem(kGroupeFiltres, box);
  for (size_t i = 0; i < m_cases.size(); ++i)
    if (!m_cases[i]) {
      m_cases[i] = box;
      m_caseValues[i] = value;
      break;
    }
  if (IListePieces* liste = GetListe()) liste->SetEtatFiltre(id, box->GetEtat());
  connect(box, &QCheckBox::clicked, this, [this, box, value] { OnCaseClicked(box, value); });
}

void CCliSearchPanel::OnCaseClicked(CCaseTroisEtats* box, const char* value) {
  const int id = box->objectName().mid(3).toInt();
  m_settings[value].Set(static_cast<uint32_t>(box->GetEtat()));
  if (IListePieces* liste = GetListe()) {
    liste->SetEtatFiltre(id, box->GetEtat());
    liste->RefreshList(true, false, false);
  }
}

void CCliSearchPanel::OnComboChanged(QComboBox* combo, const char* value) {
  SendWindowMessage(this, WM_VALUE_MODIFIED, combo->objectName().mid(3).toInt(), reinterpret_cast<intptr_t>(combo));
  m_settings[value].Set(FromQString(combo->currentText()));
}

void CCliSearchPanel::OnFilterSelected(QComboBox* combo) {
  if (IListePieces* liste = GetListe()) liste->ApplySavedFilter();
  m_settings["Filtre"].Set(FromQString(combo->currentText()));
}

void CCliSearchPanel::OnGroupExpanded(Group* group) {
  CSearchPanel::OnGroupExpanded(group);
  if (!group->expanded) return;
  IListePieces* liste = GetListe();
  if (!liste) return;
  if (!liste->IsPanneauPret()) {
    liste->SetPanneauPret();
    return;
  }
  liste->RefreshList(true, true, false);
  if (liste->GetMethod()) liste->GetMethod()->UpdateSortColumn();
}

EIxIndex* CCliSearchPanel::BuildSearchIndex() {
  std::vector<uint32_t> fields{M::kChampType};
  switch (GetExpandedGroup()) {
    case kGroupeDate: fields.push_back(M::kChampDate); break;
    case kGroupeCode:
    case kGroupeCodeFournisseur: fields.push_back(M::kChampCodeTiers); break;
    case kGroupeNom: fields.push_back(M::kChampNomTiers); break;
    case kGroupeNumero: fields.insert(fields.end(), {M::kChampPrefixe, M::kChampNumero}); break;
    case kGroupeRepresentant: fields.push_back(M::kChampRepresentant); break;
    case kGroupeAutre:
      if (const EIxIndex* chosen = m_tri ? m_tri->GetSelectedIndex() : nullptr; chosen && chosen->Count() > 0)
        fields = chosen->Fields();
      break;
    default: break;
  }
  SetSearchIndex(std::make_unique<EIxIndex>(-1, std::move(fields)));
  return GetSearchIndex();
}

void CCliSearchPanel::ExpandGroupForField(uint32_t fieldId) {
  switch (fieldId) {
    case M::kChampPrefixe:
    case M::kChampNumero: ExpandOnlyGroup(kGroupeNumero); break;
    case M::kChampDate: ExpandOnlyGroup(kGroupeDate); break;
    case M::kChampCodeTiers: ExpandOnlyGroup(m_groupeCode); break;
    case M::kChampNomTiers: ExpandOnlyGroup(kGroupeNom); break;
    case M::kChampRepresentant:
      if (m_achat)
        ExpandOtherSearchGroup();
      else
        ExpandOnlyGroup(kGroupeRepresentant);
      break;
    case 17562:
    case 17563:
      if (m_achat) ExpandOtherSearchGroup();
      break;
    default: ExpandOtherSearchGroup(); break;
  }
}

void CCliSearchPanel::OnDocumentTypeChanged() {
  if (IListePieces* liste = GetListe()) m_type = liste->GetTypePiece();
  if (m_achat) {
    if (CCaseTroisEtats* box = GetCase(IDC_AVOIRS)) box->setVisible(m_type == 12);
    if (CCaseTroisEtats* box = GetCase(IDC_PARTIEL_ACHAT)) box->setVisible(m_type == 10);
    return;
  }
  const bool sansEtat = m_type == 19 || m_type == 24;
  const auto show = [](QWidget* item, bool visible) {
    if (item) item->setVisible(visible);
  };
  show(GetCase(IDC_AVOIRS), m_type == 23);
  show(GetCase(IDC_TRANSFEREES), !sansEtat);
  show(m_etatDevis, m_type == 20);
  show(GetCase(IDC_PARTIEL), m_type == 21);
  show(GetCase(IDC_VALIDEES), m_type == 23);
  show(GetCase(IDC_REGLEES), !sansEtat);
}
