#include "management/recordviews/CModeReglView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <cstddef>
#include <cstring>

#include "business/documents/CModeRegl.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "dict/ModeRegl.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/GEditCombo.h"
#include "ui/layout/GGridWnd.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/grid/CGridLayout.h"

namespace {
namespace MR = dict::ModeRegl;
constexpr const char* kLayoutEcheances = "Grilles/Modes Reglements/Echeances";
constexpr unsigned kPasDeDroit = 5805;
// The grid's fields take the types of the record's fields they stand for.
constexpr int kGenreOctet = MR::Pourcentage.type, kGenreEntier16 = MR::Delai.type, kGenreTexte = MR::Code.type;

// The account lists' kinds and the journals' type of a payment type.
constexpr int kComptesCaisse = 530, kComptesValeurs = 51, kComptesEcartEncaissement = 600,
              kComptesEcartDecaissement = 700;
constexpr int kJournauxBanque = 2, kJournauxOD = 3;

int SommePourcentages(const CModeReglView::Ligne* lignes, int sauf, int pourcentage) {
  int somme = pourcentage;
  for (int i = 0; i < CModeReglView::kNbLignes; ++i)
    if (i != sauf) somme += lignes[i].pourcentage;
  return somme;
}
}  // namespace

// ---------------------------------------------------------------------------
// The due-date grid

Chaine CGridEchModeReglMsg::GetTitleLine(long line) {
  if (line < 0) return Chaine();
  return Chaine(QByteArray::number(static_cast<int>(line) + 1).constData());
}

int CGridEchModeReglMsg::IsEditCol(uint32_t column) {
  if (!m_grid) return 0;
  const int row = m_grid->GetFocusRow();
  if (row < 0 || row >= CModeReglView::kNbLignes) return 0;
  CModeReglView::Ligne& ligne = m_view.LigneEnEdition();
  if ((column == CModeReglView::colLe || column == CModeReglView::colTrenteJours) &&
      (ligne.regle == CModeRegl::regleNet || ligne.regle == CModeRegl::regleFinDeDecade || ligne.regle > 3))
    return 0;
  // A row follows a row in use.
  if (row > 0 && m_view.GetLignes()[row - 1].pourcentage == 0) return 0;
  bool change = false;
  if (ligne.pourcentage == 0) {
    const int somme = SommePourcentages(m_view.GetLignes(), row, 0);
    if (somme < 100) {
      ligne.pourcentage = static_cast<uint8_t>(100 - somme);
      change = true;
    }
  }
  if (ligne.regle > 3) {
    CModeReglView::SetRegle(ligne, CModeRegl::regleNet);
    change = true;
  }
  if (change) {
    m_grid->SetModifyLineState(true);
    m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
  }
  return EGridMsg::IsEditCol(column);
}

EControl* CGridEchModeReglMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column != CModeReglView::colRegle || !m_grid || m_grid->GetFocusRow() >= CModeReglView::kNbLignes)
    return EGridMsg::GetControl(column, parent);
  // The rule chosen by its name; the name is what the cell holds.
  auto* liste = new EComboDepart(static_cast<int>(column), parent);
  for (const auto& [libelle, regle] : CModeRegl::ListeRegles()) liste->addItem(ToQString(libelle), regle);
  liste->Bind(EFieldDesc{kGenreTexte, static_cast<int>(offsetof(CModeReglView::Ligne, libelleRegle)),
                         static_cast<int>(sizeof(CModeReglView::Ligne::libelleRegle)), 0});
  return liste;
}

void CGridEchModeReglMsg::OnModifyControl(uint32_t column, long) {
  if (!m_grid) return;
  CModeReglView::Ligne& ligne = m_view.LigneEnEdition();
  if (ligne.pourcentage > 100) ligne.pourcentage = 100;
  if (column == CModeReglView::colRegle) {
    uint8_t regle = CModeRegl::regleNet;
    const Chaine nom(ligne.libelleRegle, static_cast<int>(sizeof ligne.libelleRegle), true);
    for (const auto& [libelle, code] : CModeRegl::ListeRegles())
      if (libelle == nom) regle = static_cast<uint8_t>(code);
    CModeReglView::SetRegle(ligne, regle);
    if (regle == CModeRegl::regleNet || regle == CModeRegl::regleFinDeDecade) ligne.le = ligne.trenteJours = 0;
  } else if (ligne.regle > 3) {
    CModeReglView::SetRegle(ligne, CModeRegl::regleNet);
  }
  if (ligne.le >= 32) ligne.le = 31;
  m_grid->SetModifyLineState(true);
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
  SendWindowMessage(&m_view, CFichiersView::WM_CONTROL_MODIFIED, CModeReglView::IDC_GRILLE, 0);
}

// ---------------------------------------------------------------------------
// The view

CModeReglView::CModeReglView(QWidget* parent)
    : CFichiersView(IDD, parent), m_grid(std::make_unique<EGrid>()), m_msg(*this) {
  SetKeyText(MR::Code.offset, MR::Code.width);
  auto* principal = new QGridLayout(this);
  auto* gauche = new QGridLayout;
  auto* droite = new QVBoxLayout;
  principal->addLayout(gauche, 0, 0);
  principal->addLayout(droite, 0, 1);
  principal->setColumnStretch(0, 1);

  const auto edit = [this, gauche](int row, const char* label, int id, const DFieldLayout& field) {
    auto* e = new EEdit(id, this);
    e->Bind(FieldDesc(field));
    e->setMaxLength(field.width - 1);
    auto* caption = new QLabel(ToQString(label), this);
    caption->setBuddy(e);
    gauche->addWidget(caption, row, 0);
    gauche->addWidget(e, row, 1);
    return e;
  };
  m_code = edit(0, "&Code :", IDC_CODE, MR::Code);
  m_type = new QComboBox(this);
  m_type->setObjectName(QStringLiteral("ctl%1").arg(IDC_TYPE));
  auto* typeLabel = new QLabel(ToQString("&Type :"), this);
  typeLabel->setBuddy(m_type);
  gauche->addWidget(typeLabel, 1, 0);
  gauche->addWidget(m_type, 1, 1);
  edit(2, "Li&bellé :", IDC_LIBELLE, MR::Libelle);

  // A check box over one byte of the record, changed only with the right.
  const auto caseACocher = [this](QWidget* parent, int id, const char* texte, int offset) {
    auto* box = new QCheckBox(ToQString(texte), parent);
    box->setObjectName(QStringLiteral("ctl%1").arg(id));
    connect(box, &QCheckBox::toggled, this, [this, box, offset, id](bool on) {
      SetModified(true);
      if (!IsModified()) {
        const QSignalBlocker blocker(box);
        box->setChecked(!on);
        return;
      }
      GetBuffer()[offset] = on ? 1 : 0;
      if (id == IDC_ECHEANCE) AppliquerEcheance();
    });
    return box;
  };
  m_commentaire = caseACocher(this, IDC_COMMENTAIRE, "Saisie d'un commentaire dans les ventes comptoirs",
                              CModeRegl::kCommentaireVente);
  gauche->addWidget(m_commentaire, 3, 0, 1, 2, Qt::AlignLeft);

  auto* echeances = new QGroupBox(this);
  auto* echeancesBox = new QVBoxLayout(echeances);
  m_echeance = caseACocher(echeances, IDC_ECHEANCE, "Ec&héance", MR::AvecDelai.offset);
  echeancesBox->addWidget(m_echeance, 0, Qt::AlignLeft);
  m_fenetre = new GGridWnd(echeances);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  echeancesBox->addWidget(m_fenetre, 1);
  m_traite = caseACocher(echeances, IDC_TRAITE, "&Impression d'une traite", CModeRegl::kImpressionTraite);
  echeancesBox->addWidget(m_traite, 0, Qt::AlignLeft);
  gauche->addWidget(echeances, 4, 0, 1, 2);
  gauche->setRowStretch(4, 1);

  // On the right, narrow: each caption over its field.
  auto* banque = new QGroupBox(ToQString("Banque"), this);
  auto* banqueBox = new QVBoxLayout(banque);
  m_banque = new GEditCombo(IDC_BANQUE, banque);
  m_banque->Bind(FieldDesc(MR::CodeBanque));
  banqueBox->addWidget(m_banque);
  droite->addWidget(banque);
  auto* comptes = new QGroupBox(ToQString("N° de Compte"), this);
  auto* comptesBox = new QVBoxLayout(comptes);
  const auto compte = [comptes, comptesBox](const char* label, int id) {
    auto* c = new EEditNoCompta(id, comptes);
    auto* caption = new QLabel(ToQString(label), comptes);
    caption->setBuddy(c);
    comptesBox->addWidget(caption);
    comptesBox->addWidget(c);
    return c;
  };
  m_compteCaisse = compte("Compte de caisse :", IDC_COMPTE_CAISSE);
  m_compteEncaissement = compte("&Valeurs à l'encaissement :", IDC_COMPTE_ENCAISSEMENT);
  m_compteDecaissement = compte("&Décaissement :", IDC_COMPTE_DECAISSEMENT);
  droite->addWidget(comptes);
  const auto journal = [this, droite](const char* titre, int id) {
    auto* groupe = new QGroupBox(ToQString(titre), this);
    auto* box = new QVBoxLayout(groupe);
    auto* j = new EEditCodejal(id, groupe);
    box->addWidget(j);
    droite->addWidget(groupe);
    return j;
  };
  m_journalEncaissement = journal("Journal des valeurs à l'encaissement", IDC_JOURNAL_ENCAISSEMENT);
  m_journalDecaissement = journal("Journal de décaissement", IDC_JOURNAL_DECAISSEMENT);
  droite->addStretch(1);
  m_dateBanque = caseACocher(this, IDC_DATE_BANQUE,
                             "&Transférer la date d'échéance du paiement dans le journal de banque",
                             MR::DateEcheanceBanque.offset);
  principal->addWidget(m_dateBanque, 1, 0, 1, 2, Qt::AlignLeft);

  connect(m_type, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (!IsModified()) {
      const QSignalBlocker blocker(m_type);
      m_type->setCurrentIndex(m_type->findData(Type()));
      return;
    }
    GetBuffer()[MR::Nature.offset] = static_cast<uint8_t>(m_type->itemData(index).toInt());
    AppliquerType();
  });

  // The ten fixed rows of the schedule.
  m_grid->Init(m_fenetre, &m_msg, m_lignes, sizeof(Ligne), kNbLignes);
  m_layout.Load(Chaine(kLayoutEcheances), m_grid.get());
  const struct {
    uint32_t id;
    const char* titre;
    EFieldDesc champ;
    int largeur;
    int genre;
  } colonnes[] = {
      {colPourcentage, "%", {kGenreOctet, static_cast<int>(offsetof(Ligne, pourcentage)), 1, 0}, 35, EGrid::kindNumber},
      {colJours, "Nb jours", {kGenreEntier16, static_cast<int>(offsetof(Ligne, jours)), 2, 0}, 60, EGrid::kindNumber},
      {colRegle, "Règlement",
       {kGenreTexte, static_cast<int>(offsetof(Ligne, libelleRegle)), static_cast<int>(sizeof(Ligne::libelleRegle)), 0},
       135, EGrid::kindText},
      {colLe, "Le", {kGenreOctet, static_cast<int>(offsetof(Ligne, le)), 1, 0}, 35, EGrid::kindNumber},
      {colTrenteJours, "30 jrs équivalent à 1 mois",
       {kGenreOctet, static_cast<int>(offsetof(Ligne, trenteJours)), 1, 0}, 160, EGrid::kindCheck},
  };
  for (const auto& c : colonnes) m_grid->AddCol(c.id, Chaine(c.titre), c.champ, c.largeur, 0, c.genre);
  m_grid->SetModeEdit(false);
  m_grid->SetModeInsert(false);
  m_grid->Reset();
  // All ten rows and five columns in view.
  m_fenetre->setMinimumHeight((kNbLignes + 1) * EGrid::kDefaultLineHeight + 2 * m_fenetre->frameWidth() + 6);
  int largeur = m_grid->GetLengthTitle(EGrid::titleSelector) + 2 * m_fenetre->frameWidth() + 4;
  for (int place = 0; place < m_grid->GetNbCols(); ++place) {
    uint32_t champ = 0, flags = 0;
    int l = 0;
    if (m_grid->GetColumnInfo(place, champ, l, flags)) largeur += l;
  }
  m_fenetre->setMinimumWidth(largeur);
}

CModeReglView::~CModeReglView() = default;

void CModeReglView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  CModeRegl::RemplirComboNatures(m_type, true, true, true, false);
  uint8_t* record = GetBuffer();
  m_compteCaisse->SetBuffer(MR::CompteEspeces.id, record);
  m_compteEncaissement->SetBuffer(MR::CodeImport.id, record);
  m_compteDecaissement->SetBuffer(MR::DefautSociete3.id, record);
  m_journalEncaissement->SetBuffer(MR::DefautSociete.id, record);
  m_journalDecaissement->SetBuffer(MR::DefautSociete2.id, record);
  m_banque->Init(dict::Banque::kTableId, 0, -1, dict::Banque::Code.id);
  UpdateControls();
  m_code->setFocus();
}

void CModeReglView::ClearCopiedFields(uint8_t* record) { std::memset(record + MR::Code.offset, 0, MR::Code.width); }

uint8_t CModeReglView::Type() const {
  return const_cast<CModeReglView*>(this)->GetBuffer()[MR::Nature.offset];
}

void CModeReglView::SetRegle(Ligne& ligne, uint8_t regle) {
  ligne.regle = regle > 3 ? static_cast<uint8_t>(CModeRegl::regleNet) : regle;
  std::memset(ligne.libelleRegle, 0, sizeof ligne.libelleRegle);
  const Chaine nom = CModeRegl::LibelleRegle(ligne.regle);
  std::strncpy(ligne.libelleRegle, nom.GetString(), sizeof ligne.libelleRegle - 1);
}

CModeReglView::Ligne& CModeReglView::LigneEnEdition() { return *static_cast<Ligne*>(m_grid->GetBuffer()); }

void CModeReglView::UpdateControls() {
  CFichiersView::UpdateControls();
  if (!GetTable()) return;
  m_code->setReadOnly(GetPosition() != -1);
  const uint8_t* record = GetBuffer();
  // The rows in use, packed from the top.
  for (Ligne& ligne : m_lignes) ligne = Ligne();
  int n = 0;
  for (int i = 0; i < kNbLignes; ++i) {
    if (!record[MR::Pourcentage.offset + i]) continue;
    Ligne& ligne = m_lignes[n++];
    ligne.pourcentage = record[MR::Pourcentage.offset + i];
    std::memcpy(&ligne.jours, record + MR::Delai.offset + 2 * i, sizeof ligne.jours);
    SetRegle(ligne, record[MR::RegleTerme.offset + i]);
    ligne.le = record[MR::JourEcheance.offset + i];
    ligne.trenteJours = record[MR::ModeCalcul.offset + i] ? 1 : 0;
  }
  {
    const QSignalBlocker blocker(m_type);
    m_type->setCurrentIndex(m_type->findData(Type()));
  }
  for (const auto& [box, offset] : {std::pair{m_echeance, MR::AvecDelai.offset},
                                    std::pair{m_traite, CModeRegl::kImpressionTraite},
                                    std::pair{m_commentaire, CModeRegl::kCommentaireVente},
                                    std::pair{m_dateBanque, MR::DateEcheanceBanque.offset}}) {
    const QSignalBlocker blocker(box);
    box->setChecked(record[offset] != 0);
  }
  for (EEditTableCombo* combo : std::initializer_list<EEditTableCombo*>{
           m_compteCaisse, m_compteEncaissement, m_compteDecaissement, m_journalEncaissement, m_journalDecaissement})
    combo->UpdateFromRecord();
  m_grid->Reset();
  AppliquerType();
  AppliquerEcheance();
}

void CModeReglView::AppliquerType() {
  const bool ecart = Type() == CModeRegl::natEcart;
  m_compteCaisse->SetAccountKind(kComptesCaisse);
  m_compteEncaissement->SetAccountKind(ecart ? kComptesEcartEncaissement : kComptesValeurs);
  m_compteDecaissement->SetAccountKind(ecart ? kComptesEcartDecaissement : kComptesValeurs);
  m_journalEncaissement->SetJournalFilter(ecart ? kJournauxOD : kJournauxBanque, nullptr);
  m_journalDecaissement->SetJournalFilter(ecart ? kJournauxOD : kJournauxBanque, nullptr);
  m_banque->setEnabled(Type() == CModeRegl::natCarte);
}

void CModeReglView::AppliquerEcheance() {
  const bool avec = GetBuffer()[MR::AvecDelai.offset] != 0;
  m_traite->setEnabled(avec);
  if (avec == m_grid->IsModeEdit()) return;
  m_grid->SetModeEdit(avec);
  if (avec) {
    m_grid->SetFocus(0, colPourcentage);
    m_fenetre->setFocus();
  } else {
    m_grid->Reset();
  }
}

bool CModeReglView::CanModify() {
  if (EWistral::HasRight(kRightModes)) return true;
  ShowError(kPasDeDroit);
  return false;
}

bool CModeReglView::Validate() {
  // A cell or a row left in edition counts.
  if (m_grid->IsModeEdit() && !m_grid->SaveCurrent(true)) return false;
  uint8_t* record = GetBuffer();
  if (!record[MR::Code.offset]) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  if (EAppServices* app = EAppServices::Get()) {
    const auto texte = [record](const DFieldLayout& field) {
      return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
    };
    const std::pair<const DFieldLayout*, QWidget*> comptes[] = {{&MR::CodeImport, m_compteEncaissement},
                                                                 {&MR::CompteEspeces, m_compteCaisse},
                                                                 {&MR::DefautSociete3, m_compteDecaissement}};
    for (const auto& [field, widget] : comptes)
      if (!app->CheckCompteComplet(texte(*field), Chaine())) {
        widget->setFocus();
        return false;
      }
    const std::pair<const DFieldLayout*, QWidget*> journaux[] = {{&MR::DefautSociete, m_journalEncaissement},
                                                                  {&MR::DefautSociete2, m_journalDecaissement}};
    for (const auto& [field, widget] : journaux)
      if (!app->CheckJournal(texte(*field))) {
        widget->setFocus();
        return false;
      }
  }
  // The journal and the account fields write their whole width.
  record[CModeRegl::kImpressionTraite] = m_traite->isChecked() ? 1 : 0;
  record[CModeRegl::kCommentaireVente] = m_commentaire->isChecked() ? 1 : 0;
  for (int i = 0; i < kNbLignes; ++i) {
    record[MR::ModeCalcul.offset + i] = 0;
    record[MR::JourEcheance.offset + i] = 0;
    std::memset(record + MR::Delai.offset + 2 * i, 0, 2);
    record[MR::Pourcentage.offset + i] = 0;
    record[MR::RegleTerme.offset + i] = 0xFF;
  }
  if (!record[MR::AvecDelai.offset]) {
    record[MR::Pourcentage.offset] = 100;
    record[MR::RegleTerme.offset] = CModeRegl::regleNet;
    return true;
  }
  int somme = 0, n = 0;
  for (const Ligne& ligne : m_lignes) {
    if (!ligne.pourcentage) continue;
    record[MR::Pourcentage.offset + n] = ligne.pourcentage;
    std::memcpy(record + MR::Delai.offset + 2 * n, &ligne.jours, sizeof ligne.jours);
    record[MR::RegleTerme.offset + n] = ligne.regle > 3 ? static_cast<uint8_t>(CModeRegl::regleNet) : ligne.regle;
    record[MR::JourEcheance.offset + n] = ligne.le;
    record[MR::ModeCalcul.offset + n] = ligne.trenteJours;
    somme += ligne.pourcentage;
    ++n;
  }
  if (somme == 100) return true;
  Chaine texte;
  texte.FormatId(kCumulFaux, somme);
  m_fenetre->setFocus();
  EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

void CModeReglView::OnDestroy() {
  m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
  CFichiersView::OnDestroy();
}

void CModeReglView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }

EEditNoCompta* CModeReglView::GetCompte(int id) const {
  if (id == IDC_COMPTE_CAISSE) return m_compteCaisse;
  if (id == IDC_COMPTE_ENCAISSEMENT) return m_compteEncaissement;
  return id == IDC_COMPTE_DECAISSEMENT ? m_compteDecaissement : nullptr;
}

EEditCodejal* CModeReglView::GetJournal(int id) const {
  if (id == IDC_JOURNAL_ENCAISSEMENT) return m_journalEncaissement;
  return id == IDC_JOURNAL_DECAISSEMENT ? m_journalDecaissement : nullptr;
}
