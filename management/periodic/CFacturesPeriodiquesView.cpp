#include "management/periodic/CFacturesPeriodiquesView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFamCli.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/FactPeriode.h"
#include "framework/qt/QtText.h"
#include "management/periodic/CFrequenceDlg.h"
#include "management/periodic/CPrintListeFactPeriodique.h"
#include "ui/controls/CDateEdit.h"
#include "ui/grid/CClientListe.h"

namespace {
using FPL = CFactPeriode;
namespace FPV = dict::FactPeriode;
constexpr const char* kGrilleFacturesPeriodiques = "Grille Fact.Périodiques";

QString QFacturesPeriodiques(const char* text) { return ToQString(Chaine(text)); }
Chaine TexteFacturesPeriodiques(unsigned id) {
  Chaine t;
  t.LoadString(id);
  return t;
}
void NommerFacturesPeriodiques(QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); }

struct FrequenceFacturesPeriodiques {
  int id;
  const char* texte;
  uint8_t frequence;
};
const FrequenceFacturesPeriodiques kFrequencesFacturesPeriodiques[] = {
    {CFacturesPeriodiquesView::IDC_HEBDO, "&Hebdomadaire", FPL::hebdomadaire},
    {CFacturesPeriodiquesView::IDC_MENSUELLE, "&Mensuelle", FPL::mensuelle},
    {CFacturesPeriodiquesView::IDC_BIMESTRIELLE, "&Bimestrielle", FPL::bimestrielle},
    {CFacturesPeriodiquesView::IDC_TRIMESTRIELLE, "&Trimestrielle", FPL::trimestrielle},
    {CFacturesPeriodiquesView::IDC_SEMESTRIELLE, "&Semestrielle", FPL::semestrielle},
    {CFacturesPeriodiquesView::IDC_ANNUELLE, "A&nnuelle", FPL::annuelle},
};
const uint8_t kTypesFacturesPeriodiques[] = {TypePiece::kDevis, 21, TypePiece::kBonLivraison, TypePiece::kFacture};
}  // namespace

CFacturesPeriodiquesView::CFacturesPeriodiquesView(QWidget* parent)
    : CFichiersView(IDD, parent), m_programmations(std::make_unique<CProgrammationsTiers>()),
      m_ligne(static_cast<size_t>(FPV::kSize), 0) {
  // The party record is written only by the save of the schedule.
  m_bLockRecord = false;
  m_bF2Allowed = false;
  Construire();
}

CFacturesPeriodiquesView::~CFacturesPeriodiquesView() = default;

void CFacturesPeriodiquesView::Construire() {
  auto* layout = new QVBoxLayout(this);
  m_liste = std::make_unique<CClientListe>(
      this, IDC_GRILLE, m_programmations->GetTemp(),
      [](EDataTable& table) {
        table.GetFirst(0);
        return true;
      },
      kGrilleFacturesPeriodiques,
      std::vector<uint32_t>{FPV::TitreCalcPieceModele.id, FPV::FrequenceCalc.id, FPV::DateDebut.id, FPV::DateFin.id,
                            FPV::DateProchaine.id});
  m_liste->onSelect = [this](long position) {
    if (!m_remplissage) Montrer(position);
  };
  layout->addWidget(m_liste->GetGrid(), 1);

  auto* form = new QGridLayout;
  layout->addLayout(form);
  auto* periode = new QGroupBox(QFacturesPeriodiques("Période de facturation :"), this);
  auto* lp = new QGridLayout(periode);
  m_du = new GDateEdit(IDC_DU, periode);
  m_au = new GDateEdit(IDC_AU, periode);
  lp->addWidget(new QLabel(QFacturesPeriodiques("&Du :"), periode), 0, 0);
  lp->addWidget(m_du, 0, 1);
  lp->addWidget(new QLabel(QFacturesPeriodiques("&Au :"), periode), 1, 0);
  lp->addWidget(m_au, 1, 1);
  form->addWidget(periode, 0, 0);

  auto* frequence = new QGroupBox(QFacturesPeriodiques("Fréquence :"), this);
  auto* lf = new QGridLayout(frequence);
  auto* groupe = new QButtonGroup(this);
  int rang = 0;
  for (const FrequenceFacturesPeriodiques& f : kFrequencesFacturesPeriodiques) {
    auto* radio = new QRadioButton(QFacturesPeriodiques(f.texte), frequence);
    NommerFacturesPeriodiques(radio, f.id);
    // As wide as its text: a click anywhere on it chooses it.
    radio->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    groupe->addButton(radio);
    lf->addWidget(radio, rang / 3, rang % 3);
    ++rang;
    m_frequences[f.frequence] = radio;
    const uint8_t code = f.frequence;
    connect(radio, &QRadioButton::clicked, this, [this, code] { ChoixFrequence(code); });
  }
  m_prochaine = new QPushButton(QFacturesPeriodiques("Prochaine facture le :"), frequence);
  NommerFacturesPeriodiques(m_prochaine, IDC_PROCHAINE);
  m_prochaine->setToolTip(ToQString(TexteFacturesPeriodiques(kTipFrequence)));
  m_dateProchaine = new QLabel(frequence);
  NommerFacturesPeriodiques(m_dateProchaine, IDC_DATE_PROCHAINE);
  lf->addWidget(m_prochaine, 2, 0);
  lf->addWidget(m_dateProchaine, 2, 1, 1, 2);
  form->addWidget(frequence, 0, 1);
  connect(m_prochaine, &QPushButton::clicked, this, [this] { ChoisirFrequence(); });

  auto* piece = new QGroupBox(QFacturesPeriodiques("Générer une facture à partir de la pièce :"), this);
  auto* lpi = new QGridLayout(piece);
  m_type = new QComboBox(piece);
  NommerFacturesPeriodiques(m_type, IDC_TYPE);
  for (uint8_t type : kTypesFacturesPeriodiques) m_type->addItem(ToQString(TypePiece::GetNom(type)), type);
  m_prefixe = new QLineEdit(piece);
  NommerFacturesPeriodiques(m_prefixe, IDC_PREFIXE);
  m_prefixe->setMaxLength(3);
  m_numero = new QLineEdit(piece);
  NommerFacturesPeriodiques(m_numero, IDC_NUMERO);
  m_numero->setValidator(new QIntValidator(0, 2147483647, m_numero));
  m_actualiser = new QCheckBox(QFacturesPeriodiques("Actualiser les prix de la pièce"), piece);
  NommerFacturesPeriodiques(m_actualiser, IDC_ACTUALISER);
  m_promotions = new QCheckBox(QFacturesPeriodiques("Appliquer les promotions ou soldes"), piece);
  NommerFacturesPeriodiques(m_promotions, IDC_PROMOTIONS);
  lpi->addWidget(new QLabel(QFacturesPeriodiques("T&ype de pièce :"), piece), 0, 0);
  lpi->addWidget(m_type, 0, 1, 1, 2);
  lpi->addWidget(new QLabel(QFacturesPeriodiques("Numéro :"), piece), 1, 0);
  lpi->addWidget(m_prefixe, 1, 1);
  lpi->addWidget(m_numero, 1, 2);
  lpi->addWidget(m_actualiser, 2, 0, 1, 3);
  lpi->addWidget(m_promotions, 3, 0, 1, 3);
  form->addWidget(piece, 1, 0);

  auto* droite = new QVBoxLayout;
  auto* option = new QGroupBox(QFacturesPeriodiques("Option de génération :"), this);
  auto* lo = new QVBoxLayout(option);
  m_ficheClient = new QRadioButton(QFacturesPeriodiques("&Récupérer les données de la fiche Client"), option);
  NommerFacturesPeriodiques(m_ficheClient, IDC_FICHE_CLIENT);
  m_pieceOrigine = new QRadioButton(QFacturesPeriodiques("Récupérer les données de la pièce d'ori&gine"), option);
  NommerFacturesPeriodiques(m_pieceOrigine, IDC_PIECE_ORIGINE);
  lo->addWidget(m_ficheClient);
  lo->addWidget(m_pieceOrigine);
  droite->addWidget(option);
  auto* alerte = new QGroupBox(QFacturesPeriodiques("Alerte"), this);
  auto* la = new QGridLayout(alerte);
  m_alertes = new QCheckBox(QFacturesPeriodiques("Activer les alertes"), alerte);
  NommerFacturesPeriodiques(m_alertes, IDC_ALERTES);
  m_jours = new QLineEdit(alerte);
  NommerFacturesPeriodiques(m_jours, IDC_JOURS);
  m_jours->setValidator(new QIntValidator(0, 999, m_jours));
  m_dateAlerte = new QLabel(alerte);
  NommerFacturesPeriodiques(m_dateAlerte, IDC_DATE_ALERTE);
  m_avantProchaine = new QRadioButton(QFacturesPeriodiques("Avant la date de la prochaine facture"), alerte);
  NommerFacturesPeriodiques(m_avantProchaine, IDC_AVANT_PROCHAINE);
  m_avantFin = new QRadioButton(QFacturesPeriodiques("Avant la date de fin de la période de facturation"), alerte);
  NommerFacturesPeriodiques(m_avantFin, IDC_AVANT_FIN);
  la->addWidget(m_alertes, 0, 0, 1, 2);
  la->addWidget(new QLabel(QFacturesPeriodiques("Nombre de jours: "), alerte), 1, 0);
  la->addWidget(m_jours, 1, 1);
  la->addWidget(m_dateAlerte, 1, 2);
  la->addWidget(m_avantProchaine, 2, 0, 1, 3);
  la->addWidget(m_avantFin, 3, 0, 1, 3);
  droite->addWidget(alerte);
  // The forecast of the party's stored entries.
  {
    auto* b = new QPushButton(QFacturesPeriodiques("Liste des factures à générer"), this);
    NommerFacturesPeriodiques(b, kCommandeFacturesAGenererFiche);
    b->setAutoDefault(false);
    m_boutons.push_back(b);
    connect(b, &QPushButton::clicked, this, [this] { OnFrameCommand(kCommandeFacturesAGenererFiche); });
    auto* ligne = new QHBoxLayout;
    ligne->addStretch(1);
    ligne->addWidget(b);
    droite->addLayout(ligne);
  }
  form->addLayout(droite, 1, 1);

  auto* commandes = new QHBoxLayout;
  const std::pair<int, const char*> boutons[] = {
      {ID_NOUVELLE_LIGNE, "Nouvelle ligne"},   {ID_ENREGISTRER_LIGNE, "Enregistrer la ligne"},
      {ID_SUPPRIMER_LIGNE, "Supprimer une ligne"}, {ID_RESTAURER_TOUT, "Restaurer tout"},
      {ID_ENREGISTRER_TOUT, "Enregistrer tout"}};
  for (const auto& [id, texte] : boutons) {
    auto* b = new QPushButton(QFacturesPeriodiques(texte), this);
    NommerFacturesPeriodiques(b, id);
    b->setAutoDefault(false);
    commandes->addWidget(b);
    m_boutons.push_back(b);
    const int command = id;
    connect(b, &QPushButton::clicked, this, [this, command] { OnFrameCommand(command); });
  }
  commandes->addStretch(1);
  layout->addLayout(commandes);
  m_liste->SetCommandes({{ID_NOUVELLE_LIGNE, "Nouvelle ligne", GetBouton(ID_NOUVELLE_LIGNE)},
                         {ID_ENREGISTRER_LIGNE, "Enregistrer la ligne", GetBouton(ID_ENREGISTRER_LIGNE)},
                         {ID_SUPPRIMER_LIGNE, "Supprimer une ligne", GetBouton(ID_SUPPRIMER_LIGNE)},
                         {-1, "", nullptr},
                         {CGridCtrl::cmdProperties, "&Propriétés...", nullptr}},
                        ID_NOUVELLE_LIGNE, ID_SUPPRIMER_LIGNE);

  // Every change of the form marks the line and the window.
  for (GDateEdit* d : {m_du, m_au}) {
    const int id = d == m_du ? IDC_DU : IDC_AU;
    connect(d, &QDateEdit::dateChanged, this, [this, id] { Modifie(id); });
  }
  for (QLineEdit* e : {m_prefixe, m_numero, m_jours}) {
    const int id = e == m_prefixe ? IDC_PREFIXE : e == m_numero ? IDC_NUMERO : IDC_JOURS;
    connect(e, &QLineEdit::textEdited, this, [this, id] { Modifie(id); });
  }
  connect(m_type, qOverload<int>(&QComboBox::activated), this, [this] { Modifie(IDC_TYPE); });
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_actualiser, m_promotions, m_ficheClient,
                                                                    m_pieceOrigine, m_avantProchaine, m_avantFin})
    connect(b, &QAbstractButton::clicked, this, [this] { Modifie(0); });
  connect(m_alertes, &QCheckBox::clicked, this, [this] {
    EnableAlertes();
    Modifie(IDC_ALERTES);
  });
}

QPushButton* CFacturesPeriodiquesView::GetBouton(int id) const {
  for (QPushButton* b : m_boutons)
    if (b->objectName() == QStringLiteral("ctl%1").arg(id)) return b;
  return nullptr;
}

void CFacturesPeriodiquesView::OnInitialUpdate() {
  m_genre = GetTableId() == dict::Client::kTableId ? FPL::genreClient : FPL::genreFamille;
  CFichiersView::OnInitialUpdate();
  if (IsFamille()) m_prochaine->setText(ToQString(TexteFacturesPeriodiques(kParametrer)));
  m_nFirstControlId = IDC_DU;
}

void CFacturesPeriodiquesView::UpdateControls() {
  CFichiersView::UpdateControls();
  ChargerProgrammations();
  UpdateTitle();
}

void CFacturesPeriodiquesView::ChargerProgrammations() {
  m_nouvelle = m_editee = false;
  const uint8_t* r = GetBuffer();
  const Chaine code = IsFamille() ? parties::Texte(r, CFamCli::kCode, CFamCli::kCodeSize)
                                  : parties::Texte(r, CClient::kCode, CClient::kCodeSize);
  m_programmations->Charger(m_genre, code);
  const std::vector<long> positions = m_programmations->Positions();
  m_remplissage = true;
  m_liste->Remplir(positions.empty() ? -1 : positions.front());
  // The headings whole, however narrow the kept widths.
  QHeaderView* entetes = m_liste->GetGrid()->horizontalHeader();
  for (int colonne = 0; colonne < entetes->count(); ++colonne)
    entetes->resizeSection(colonne, std::max(entetes->sectionSize(colonne), entetes->sectionSizeHint(colonne) + 12));
  m_remplissage = false;
  if (positions.empty())
    NouvelleLigne();
  else
    Montrer(positions.front());
  m_nouvelle = m_editee = false;
  MajCommandes();
}

void CFacturesPeriodiquesView::UpdateTitle() {
  Chaine titre = TexteFacturesPeriodiques(kTitre);
  const Chaine& code = m_programmations->GetCode();
  if (!code.IsEmpty()) {
    const uint8_t* r = GetBuffer();
    const Chaine nom = IsFamille() ? parties::Texte(r, CFamCli::kLibelle, CFamCli::kLibelleSize)
                                   : parties::Texte(r, CClient::kNom, dict::Client::Nom.width);
    titre = titre + " : " + code + " - " + nom;
  }
  if (IsModified()) titre = titre + " *";
  setWindowTitle(ToQString(titre));
  if (QWidget* frame = parentWidget()) frame->setWindowTitle(ToQString(titre));
}

void CFacturesPeriodiquesView::Montrer(long position) {
  CFactPeriodeTemp& temp = m_programmations->GetTemp();
  if (position < 0 || temp.RePos(position) != position) return;
  temp.CalcExtensions();
  std::memcpy(m_ligne.data(), temp.GetBuffer(), m_ligne.size());
  m_position = position;
  m_nouvelle = m_editee = false;
  MontrerLigne();
  MajCommandes();
}

void CFacturesPeriodiquesView::MontrerLigne() {
  m_remplissage = true;
  uint8_t* r = m_ligne.data();
  EDate aujourdhui;
  aujourdhui.Today();
  EDate debut = RecordGet<EDate>(r, FPL::kDateDebut), fin = RecordGet<EDate>(r, FPL::kDateFin);
  if (!debut.IsValid()) RecordPut(r, FPL::kDateDebut, debut = aujourdhui);
  if (!fin.IsValid()) RecordPut(r, FPL::kDateFin, fin = aujourdhui);
  m_du->SetDate(debut);
  m_au->SetDate(fin);
  const uint8_t frequence = r[FPL::kPeriodicite] <= FPL::bimestrielle ? r[FPL::kPeriodicite] : FPL::hebdomadaire;
  m_frequences[frequence]->setChecked(true);
  const EDate prochaine = RecordGet<EDate>(r, FPL::kDateProchaine);
  m_dateProchaine->setText(prochaine.IsValid() ? ToQString(prochaine.DateToString()) : QString());
  const int type = m_type->findData(r[FPL::kTypePiece]);
  m_type->setCurrentIndex(type < 0 ? 0 : type);
  m_prefixe->setText(ToQString(parties::Texte(r, FPL::kPrefixePiece, 4)));
  const int32_t numero = RecordGet<int32_t>(r, FPL::kNumeroPiece);
  m_numero->setText(numero ? QString::number(numero) : QString());
  m_actualiser->setChecked(r[FPV::PxMAJ.offset] != 0);
  m_promotions->setChecked(r[FPV::Promotions.offset] != 0);
  (r[FPV::PieceRecover.offset] ? m_pieceOrigine : m_ficheClient)->setChecked(true);
  m_alertes->setChecked(r[FPV::Alertes.offset] != 0);
  m_jours->setText(QString::number(RecordGet<uint16_t>(r, FPL::kJoursAlerte)));
  const EDate alerte = RecordGet<EDate>(r, FPL::kDateAlerte);
  m_dateAlerte->setText(alerte.IsValid() ? ToQString(alerte.DateToString()) : QString());
  (r[FPL::kAlerteSurProchaine] ? m_avantProchaine : m_avantFin)->setChecked(true);
  EnableAlertes();
  m_remplissage = false;
}

void CFacturesPeriodiquesView::LireLigne() {
  uint8_t* r = m_ligne.data();
  RecordPut(r, FPL::kDateDebut, m_du->GetDate());
  RecordPut(r, FPL::kDateFin, m_au->GetDate());
  r[FPL::kTypePiece] = static_cast<uint8_t>(m_type->currentData().toInt());
  RecordPutText(r, FPL::kPrefixePiece, 4, FromQString(m_prefixe->text().left(3)).GetString());
  RecordPut<int32_t>(r, FPL::kNumeroPiece, m_numero->text().toInt());
  r[FPV::PxMAJ.offset] = m_actualiser->isChecked() ? 1 : 0;
  r[FPV::Promotions.offset] = m_promotions->isChecked() ? 1 : 0;
  r[FPV::PieceRecover.offset] = m_pieceOrigine->isChecked() ? 1 : 0;
  r[FPV::Alertes.offset] = m_alertes->isChecked() ? 1 : 0;
  RecordPut<uint16_t>(r, FPL::kJoursAlerte, static_cast<uint16_t>(m_jours->text().toUInt()));
  r[FPL::kAlerteSurProchaine] = m_avantProchaine->isChecked() ? 1 : 0;
}

void CFacturesPeriodiquesView::EnableAlertes() {
  const bool on = m_alertes->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{m_jours, m_avantProchaine, m_avantFin}) w->setEnabled(on);
}

void CFacturesPeriodiquesView::Modifie(int id) {
  if (m_remplissage) return;
  LireLigne();
  if (id == IDC_DU || id == IDC_JOURS || id == IDC_DATE_PROCHAINE) {
    uint8_t* r = m_ligne.data();
    if (id == IDC_DU && m_nouvelle) {
      RecordPut(r, FPL::kDateDerniere, EDate());
      CFrequenceDlg::Appliquer(r, true);
    }
    CFactPeriode calcul;
    calcul.RecalculerAlerte(r);
    MontrerLigne();
  }
  OnControlModified(id, 0);
}

intptr_t CFacturesPeriodiquesView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFichiersView::OnControlModified(wParam, lParam);
  SetModified(true);
  if (wParam != ID_SUPPRIMER_LIGNE) {
    if (m_position >= 0 && !m_nouvelle)
      m_editee = true;
    else
      m_nouvelle = true;
  }
  UpdateTitle();
  MajCommandes();
  return result;
}

void CFacturesPeriodiquesView::ChoixFrequence(uint8_t frequence) {
  if (m_remplissage) return;
  LireLigne();
  CProgrammationsTiers::ChangerFrequence(m_ligne.data(), frequence, m_nouvelle || m_position < 0);
  CFactPeriode calcul;
  calcul.RecalculerAlerte(m_ligne.data());
  MontrerLigne();
  OnControlModified(IDC_HEBDO, 0);
}

void CFacturesPeriodiquesView::ChoisirFrequence() {
  LireLigne();
  std::unique_ptr<CFrequenceDlg> dialogue = CFrequenceDlg::Creer(m_ligne.data(), m_nouvelle || m_position < 0, this);
  if (!dialogue) return;
  if (dialogue->DoModal() == QDialog::Accepted) {
    MontrerLigne();
    OnControlModified(IDC_DATE_PROCHAINE, 0);
  }
}

void CFacturesPeriodiquesView::NouvelleLigne() {
  CFactPeriodeTemp& temp = m_programmations->GetTemp();
  temp.InitBuffer();
  std::memcpy(m_ligne.data(), temp.GetBuffer(), m_ligne.size());
  m_ligne[FPL::kGenreTiers] = m_genre;
  m_position = -1;
  MontrerLigne();
  m_nouvelle = true;
  m_editee = false;
  MajCommandes();
}

void CFacturesPeriodiquesView::Erreur(unsigned id, const Chaine& contenu, QWidget* focus) {
  if (focus) focus->setFocus();
  EAppServices::ShowTaskMessage(this, TexteFacturesPeriodiques(id), EAppServices::kTaskButtonOk, contenu,
                                EAppServices::kTaskIconError, 0);
}

bool CFacturesPeriodiquesView::EnregistrerLigne() {
  LireLigne();
  const long position = m_nouvelle ? -1 : m_position;
  const CProgrammationsTiers::Refus refus = m_programmations->EnregistrerLigne(m_ligne.data(), position);
  switch (refus) {
    case CProgrammationsTiers::ligneAcceptee: break;
    case CProgrammationsTiers::pieceInvalide:
      Erreur(refus, TexteFacturesPeriodiques(kVerifierNumero), m_numero);
      return false;
    case CProgrammationsTiers::finAvantDebut:
      Erreur(refus, Chaine(), m_du);
      return false;
    case CProgrammationsTiers::dejaProgrammee: {
      Chaine texte;
      texte.Format(TexteFacturesPeriodiques(refus).GetString(),
                   (m_prefixe->text() + QString::number(m_numero->text().toInt())).toUtf8().constData());
      m_numero->setFocus();
      EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                    0);
      return false;
    }
  }
  // The list's row of the line written.
  long ecrite = m_programmations->GetTemp().GetCurrent();
  m_remplissage = true;
  m_liste->Remplir(ecrite);
  m_remplissage = false;
  Montrer(ecrite);
  return true;
}

void CFacturesPeriodiquesView::SupprimerLigne() {
  const long position = m_liste->GetCurrentPosition();
  if (position < 0) return;
  if (m_programmations->SupprimerLigne(position)) OnControlModified(ID_SUPPRIMER_LIGNE, 0);
  const std::vector<long> restantes = m_programmations->Positions();
  m_remplissage = true;
  m_liste->Remplir(restantes.empty() ? -1 : restantes.front());
  m_remplissage = false;
  if (restantes.empty()) {
    NouvelleLigne();
    m_nouvelle = false;
  } else {
    Montrer(restantes.front());
  }
  MajCommandes();
}

void CFacturesPeriodiquesView::RestaurerTout() {
  ChargerProgrammations();
  SetModified(false);
  UpdateTitle();
}

bool CFacturesPeriodiquesView::DemanderAppliquerClients() {
  return EAppServices::ShowTaskMessage(this, TexteFacturesPeriodiques(kAppliquerClients),
                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                       EAppServices::kTaskIconInformation, 0) == EAppServices::kIdYes;
}

bool CFacturesPeriodiquesView::Save() {
  if (!IsModified()) return true;
  if ((m_nouvelle || m_editee) && !EnregistrerLigne()) return false;
  const bool appliquer = m_programmations->FamilleAvecClients() && DemanderAppliquerClients();
  if (!m_programmations->Enregistrer(appliquer)) {
    Chaine texte;
    texte.Format(TexteFacturesPeriodiques(kEchecEnregistrement).GetString(), m_programmations->GetEchec().GetString());
    EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return false;
  }
  SetModified(false);
  ChargerProgrammations();
  UpdateTitle();
  return true;
}

bool CFacturesPeriodiquesView::OnFrameCommand(int id) {
  switch (id) {
    case ID_NOUVELLE_LIGNE: NouvelleLigne(); return true;
    case ID_ENREGISTRER_LIGNE: EnregistrerLigne(); return true;
    case ID_SUPPRIMER_LIGNE: SupprimerLigne(); return true;
    case ID_RESTAURER_TOUT: RestaurerTout(); return true;
    case ID_ENREGISTRER_TOUT: Save(); return true;
    // The forecast of the stored entries of this customer or family.
    case kCommandeFacturesAGenererFiche:
      PrintFacturesAGenerer(IsFamille() ? Chaine() : m_programmations->GetCode(),
                            IsFamille() ? m_programmations->GetCode() : Chaine(), this);
      return true;
    default: return false;
  }
}

void CFacturesPeriodiquesView::MajCommandes() {
  if (QPushButton* b = GetBouton(ID_NOUVELLE_LIGNE)) b->setEnabled(!m_nouvelle);
  if (QPushButton* b = GetBouton(ID_ENREGISTRER_LIGNE)) b->setEnabled(m_nouvelle || m_editee);
  if (QPushButton* b = GetBouton(ID_SUPPRIMER_LIGNE)) b->setEnabled(m_liste->GetCurrentPosition() >= 0);
  if (QPushButton* b = GetBouton(ID_ENREGISTRER_TOUT)) b->setEnabled(IsModified());
  m_liste->UpdateMenu();
}
