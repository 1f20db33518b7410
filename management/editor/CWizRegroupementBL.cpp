#include "management/editor/CWizRegroupementBL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CFraisPort.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/COuvrirPiecesView.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum : unsigned {
  kConfirmer = 5654,        // "Confirmez-vous l'opération ?"
  kDroitRefuseWizRegroupementBL = 5805,
  kPiecesGenereesWizRegroupementBL = 5940,   // "%d pièce(s) générée(s)"
  kVisualiserWizRegroupementBL = 6815,
  kReference = 4793,        // "%s du %s"
  kSocieteOccupee = 63450,
  kRegroupement = 63451,
  kEnCours = 63452,
  kAucune = 63454,
  kTitreWizRegroupementBL = 63455,           // "Regroupement de "
  kPageTitre = 63457,
  kPageSousTitre = 63458,
  kGroupeNature = 63459,
  kNature = 63460,
  kDateWizRegroupementBL = 63461,
  kGroupeOptions = 63462,
  kRegrouper = 63463,
  kTextes = 63464,
  kSousTotalPar = 63465,
  kLivraison = 63466,
  kGroupeDate = 63467,      // "Choisir la date des %s à générer :"
  kArret = 63468,           // "Le regroupement s'est arrêté sur la pièce : %s."
  kVerrouillage = 63700,    // "Verrouillage des pièces en cours..."
  kTextePeriode = 63701,    // "Indiquez la période de réalisation des %s ..."
  kGroupePeriode = 63702,
  kDu = 63703,
  kAu = 63704,
  kTiersTitre = 63705,
  kTiersSousTitre = 63706,
  kTexteTiers = 63707,      // "Sélectionnez le ou les %s pour lesquels vous souhaitez générer les %s."
  kClientDu = 63708,
  kClientAu = 63709,
  kFournisseurDu = 63710,
  kFournisseurAu = 63711,
  kClients = 63712,
  kFournisseurs = 63713,
};

template <class W>
W* NommeWizRegroupementBL(W* widget, int id) {
  widget->setObjectName(QString("ctl%1").arg(id));
  return widget;
}

double DWizRegroupementBL(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

Chaine DepotDefaut() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? facture::Texte(societe, CSociete::kDepotDefaut, CPiece::kTailleCodeDepot) : Chaine();
}

// The tax code of the header's shipping costs; 0 when they bear none.
uint8_t TaxePort(const uint8_t* h) {
  if (!h[CPiece::kCodeFraisPort]) return 0;
  CFraisPort frais;
  char cle[CFraisPort::kTailleCode] = {};
  std::memcpy(cle, h + CPiece::kCodeFraisPort, std::min<size_t>(CPiece::kTailleCodeFraisPort, sizeof cle) - 1);
  if (frais.GetEqual(0, cle, sizeof cle) < 0) return 0;
  const auto* f = static_cast<const uint8_t*>(frais.GetBuffer());
  return f[CFraisPort::kSoumisTVA] ? f[CFraisPort::kCodeTVA] : 0;
}

uint8_t ModeTTC(const uint8_t* h) { return h[dict::Piece::RemiseTTC.offset] ? h[CPiece::kSaisieTTC] : 0; }

// Whether two sources go into the same new document.
bool MemeDocument(const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a + CPiece::kCodeTiers, b + CPiece::kCodeTiers, CPiece::kTailleCodeTiers) == 0 &&
         std::memcmp(a + CPiece::kCodeDevise, b + CPiece::kCodeDevise, CPiece::kTailleCodeDevise) == 0 &&
         ModeTTC(a) == ModeTTC(b) && TaxePort(a) == TaxePort(b);
}

bool IsVente(uint8_t type) { return type >= TypePiece::kDevis; }

// The header amounts the sources of a new document add up.
constexpr int kMontantsCumulesWizRegroupementBL[] = {
    dict::Piece::FraisPortHT.offset,    dict::Piece::Ajustement.offset,       dict::Piece::MontantRemise.offset,
    dict::Piece::MontantRemiseTTC.offset, dict::Piece::MontantRemiseSupp.offset, dict::Piece::MontantEscompte.offset,
};

// The name of the party of code `code`, customer or supplier; empty when
// there is none.
Chaine NomTiers(bool vente, const Chaine& code) {
  if (code.IsEmpty()) return Chaine();
  char cle[dict::Client::Code.width] = {};
  std::memcpy(cle, code.GetString(), std::min<size_t>(code.GetLength(), sizeof cle - 1));
  if (vente) {
    CClient clients;
    if (clients.GetEqual(0, cle, sizeof cle) < 0) return Chaine();
    return facture::Texte(static_cast<const uint8_t*>(clients.GetBuffer()), dict::Client::Nom.offset, dict::Client::Nom.width);
  }
  CFourn fournisseurs;
  if (fournisseurs.GetEqual(0, cle, sizeof cle) < 0) return Chaine();
  return facture::Texte(static_cast<const uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Nom.offset, dict::Fourn::Nom.width);
}

// The code of the last customer or supplier.
Chaine DernierTiers(bool vente) {
  if (vente) {
    CClient clients;
    return clients.GetLast(0) >= 0
               ? facture::Texte(static_cast<const uint8_t*>(clients.GetBuffer()), dict::Client::Code.offset,
                       dict::Client::Code.width)
               : Chaine();
  }
  CFourn fournisseurs;
  return fournisseurs.GetLast(0) >= 0 ? facture::Texte(static_cast<const uint8_t*>(fournisseurs.GetBuffer()),
                                              dict::Fourn::Code.offset, dict::Fourn::Code.width)
                                      : Chaine();
}

}  // namespace

bool CPieceOrigine::IsInFilter() { return m_sheet.IsInFilter(static_cast<const uint8_t*>(GetBuffer())); }

// --- The period page ---------------------------------------------------------------

CWizRegroupementBL1::CWizRegroupementBL1(CWizRegroupementBL& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  m_texte = NommeWizRegroupementBL(new QLabel, IDC_TEXTE);
  m_texte->setWordWrap(true);
  layout->addWidget(m_texte);
  auto* groupe = new QGroupBox(QTexte(kGroupePeriode));
  auto* grille = new QGridLayout(groupe);
  m_periode = new EComboDefaultDate(IDC_PERIODE, groupe);
  m_du = new CDateEdit(IDC_DU, groupe);
  m_au = new CDateEdit(IDC_AU, groupe);
  for (CDateEdit* date : {m_du, m_au}) {
    date->setCalendarPopup(true);
    date->SetPeriodCombo(m_periode);
  }
  grille->addWidget(m_periode, 0, 0, 1, 2);
  grille->addWidget(new QLabel(QTexte(kDu)), 1, 0);
  grille->addWidget(m_du, 1, 1);
  grille->addWidget(new QLabel(QTexte(kAu)), 2, 0);
  grille->addWidget(m_au, 2, 1);
  layout->addWidget(groupe);
  layout->addStretch();
}

bool CWizRegroupementBL1::OnInitDialog() {
  m_debut.Today();
  m_fin = m_debut;
  m_du->SetDate(m_debut);
  m_au->SetDate(m_fin);
  m_periode->Init(m_du, m_au, &m_debut, &m_fin, nullptr, 0, 0, 0, 0, false);
  Chaine texte;
  texte.Format(Texte(kTextePeriode).GetString(), TypePiece::GetNomPluriel(m_sheet.GetSource()).GetString());
  m_texte->setText(ToQString(texte));
  return CWizPropertyPage::OnInitDialog();
}

void CWizRegroupementBL1::OnSetActive() { SetWizardButtons(CWizPropertySheet::kNext); }

int CWizRegroupementBL1::OnWizardNext() {
  const EDate du = m_du->GetDate(), au = m_au->GetDate();
  if (!du.IsValid() || !au.IsValid()) return -1;
  m_sheet.m_du = du;
  m_sheet.m_au = au;
  return 0;
}

// --- The party page ----------------------------------------------------------------

CWizRegroupementBL2::CWizRegroupementBL2(CWizRegroupementBL& sheet)
    : CWizPropertyPage(IDD, 0, kTiersTitre, kTiersSousTitre), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  m_texte = NommeWizRegroupementBL(new QLabel, IDC_TEXTE);
  m_texte->setWordWrap(true);
  layout->addWidget(m_texte);
  struct Cote {
    unsigned titres[2];
    int groupes[2], combos[2];
  };
  const Cote cotes[2] = {
      {{kClientDu, kClientAu}, {IDC_GROUPE_CLIENT_DU, IDC_GROUPE_CLIENT_AU}, {IDC_CLIENT_DU, IDC_CLIENT_AU}},
      {{kFournisseurDu, kFournisseurAu},
       {IDC_GROUPE_FOURNISSEUR_DU, IDC_GROUPE_FOURNISSEUR_AU},
       {IDC_FOURNISSEUR_DU, IDC_FOURNISSEUR_AU}},
  };
  for (int c = 0; c < 2; ++c) {
    m_groupes[c] = new QGroupBox;
    auto* colonne = new QVBoxLayout(m_groupes[c]);
    for (int b = 0; b < 2; ++b) {
      auto* borne = NommeWizRegroupementBL(new QGroupBox(QTexte(cotes[c].titres[b])), cotes[c].groupes[b]);
      auto* ligne = new QVBoxLayout(borne);
      m_bornes[c][b] = new GEditCombo(cotes[c].combos[b], borne);
      m_noms[c][b] = NommeWizRegroupementBL(new QLabel, b == 0 ? IDC_NOM_DU : IDC_NOM_AU);
      ligne->addWidget(m_bornes[c][b]);
      ligne->addWidget(m_noms[c][b]);
      colonne->addWidget(borne);
      GEditCombo* combo = m_bornes[c][b];
      QLabel* nom = m_noms[c][b];
      connect(combo, &QLineEdit::textChanged, this, [this, combo, nom] { MontrerNom(combo, nom); });
    }
    layout->addWidget(m_groupes[c]);
  }
  layout->addStretch();
}

GEditCombo* CWizRegroupementBL2::GetDu() const { return m_bornes[IsVente(m_sheet.GetSource()) ? 0 : 1][0]; }
GEditCombo* CWizRegroupementBL2::GetAu() const { return m_bornes[IsVente(m_sheet.GetSource()) ? 0 : 1][1]; }

bool CWizRegroupementBL2::OnInitDialog() {
  const bool vente = IsVente(m_sheet.GetSource());
  const int cote = vente ? 0 : 1;
  m_groupes[1 - cote]->hide();
  for (GEditCombo* combo : m_bornes[cote]) {
    if (vente)
      combo->Init(dict::Client::kTableId, 0, -1, dict::Client::Code.id);
    else
      combo->Init(dict::Fourn::kTableId, 0, -1, dict::Fourn::Code.id);
    combo->SetValidate(false);
  }
  m_bornes[cote][1]->setText(ToQString(DernierTiers(vente)));
  Chaine texte;
  texte.Format(Texte(kTexteTiers).GetString(), Texte(vente ? kClients : kFournisseurs).GetString(),
               TypePiece::GetNomPluriel(m_sheet.GetCible()).GetString());
  m_texte->setText(ToQString(texte));
  return CWizPropertyPage::OnInitDialog();
}

void CWizRegroupementBL2::MontrerNom(GEditCombo* combo, QLabel* nom) {
  nom->setText(ToQString(NomTiers(combo == m_bornes[0][0] || combo == m_bornes[0][1], FromQString(combo->text()))));
}

void CWizRegroupementBL2::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }

int CWizRegroupementBL2::OnWizardNext() {
  m_sheet.m_tiersDu = FromQString(GetDu()->text().trimmed());
  m_sheet.m_tiersAu = FromQString(GetAu()->text().trimmed());
  return 0;
}

// --- The options page --------------------------------------------------------------

CWizRegroupementBL3::CWizRegroupementBL3(CWizRegroupementBL& sheet)
    : CWizPropertyPage(IDD, 0, kPageTitre, kPageSousTitre), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  m_groupe = NommeWizRegroupementBL(new QGroupBox(QTexte(kGroupeNature)), IDC_GROUPE);
  auto* grille = new QGridLayout(m_groupe);
  m_labelNature = NommeWizRegroupementBL(new QLabel(QTexte(kNature)), IDC_LABEL_NATURE);
  m_nature = NommeWizRegroupementBL(new QComboBox, IDC_NATURE);
  m_date = new CDateEdit(IDC_DATE, m_groupe);
  m_date->setCalendarPopup(true);
  grille->addWidget(m_labelNature, 0, 0);
  grille->addWidget(m_nature, 0, 1);
  grille->addWidget(new QLabel(QTexte(kDateWizRegroupementBL)), 1, 0);
  grille->addWidget(m_date, 1, 1);
  layout->addWidget(m_groupe);
  auto* options = new QGroupBox(QTexte(kGroupeOptions));
  auto* colonne = new QVBoxLayout(options);
  m_regrouper = NommeWizRegroupementBL(new QCheckBox(QTexte(kRegrouper)), IDC_REGROUPER);
  m_textes = NommeWizRegroupementBL(new QCheckBox(QTexte(kTextes)), IDC_TEXTES);
  m_sousTotal = NommeWizRegroupementBL(new QCheckBox, IDC_SOUS_TOTAL);
  m_livraison = NommeWizRegroupementBL(new QCheckBox(QTexte(kLivraison)), IDC_LIVRAISON);
  for (QCheckBox* box : {m_regrouper, m_textes, m_sousTotal, m_livraison}) {
    colonne->addWidget(box);
    connect(box, &QCheckBox::toggled, this, [this] { SuivreOptions(); });
  }
  layout->addWidget(options);
  layout->addStretch();
  connect(m_nature, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) m_sheet.SetCible(static_cast<uint8_t>(m_nature->itemData(index).toInt()));
  });
}

bool CWizRegroupementBL3::OnInitDialog() {
  EDate aujourdhui;
  aujourdhui.Today();
  m_date->SetDate(CDepot::GetDateMiniPiece(aujourdhui, DepotDefaut()));
  // The kinds after the source's, up to the invoice of its side.
  const uint8_t source = m_sheet.GetSource();
  const uint8_t fin = IsVente(source) ? TypePiece::kFacture : TypePiece::kFactureFournisseur;
  m_nature->blockSignals(true);
  for (int type = source + 1; type <= fin; ++type)
    m_nature->addItem(ToQString(TypePiece::GetNomPluriel(static_cast<uint8_t>(type))), type);
  const int choisie = m_nature->findData(m_sheet.GetCible());
  m_nature->setCurrentIndex(choisie >= 0 ? choisie : 0);
  m_nature->blockSignals(false);
  if (m_nature->count() > 0) {
    m_sheet.SetCible(static_cast<uint8_t>(m_nature->currentData().toInt()));
  } else {
    m_nature->hide();
    m_labelNature->hide();
    Chaine titre;
    titre.Format(Texte(kGroupeDate).GetString(), TypePiece::GetNomPluriel(m_sheet.GetCible()).GetString());
    m_groupe->setTitle(ToQString(titre));
  }
  Chaine sousTotal;
  sousTotal.Format(Texte(kSousTotalPar).GetString(), TypePiece::GetNom(source).GetString());
  m_sousTotal->setText(ToQString(sousTotal));
  SuivreOptions();
  return CWizPropertyPage::OnInitDialog();
}

void CWizRegroupementBL3::SuivreOptions() {
  // Merging the lines of an article and a sub-total per source exclude
  // each other; merging is offered from quotes, receipt notes and delivery
  // notes only.
  const uint8_t source = m_sheet.GetSource();
  const bool fusion = source == TypePiece::kBonReception || source == TypePiece::kDevis ||
                      source == TypePiece::kBonLivraison || source == TypePiece::kTicketCaisse;
  m_regrouper->setEnabled(fusion && !m_sousTotal->isChecked());
  m_sousTotal->setEnabled(!m_regrouper->isChecked());
}

void CWizRegroupementBL3::OnSetActive() {
  SetWizardButtons(m_sheet.IsComplet() ? CWizPropertySheet::kBack | CWizPropertySheet::kFinish
                                       : CWizPropertySheet::kFinish);
}

bool CWizRegroupementBL3::OnWizardFinish() {
  const uint8_t cible = m_sheet.GetCible();
  const EDate date = m_date->GetDate();
  const int droit = CFactureDoc::GetDroitModif(cible);
  if (droit && !EWistral::HasRight(droit)) {
    EAppServices::ShowTaskMessage(this, Texte(kDroitRefuseWizRegroupementBL), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  if (!date.IsValid()) return false;
  if (CSociete* societe = facture::Societe()) {
    CPiece pieces;
    if (!societe->CheckChronologiePiece(this, cible, date, "REG", &pieces, false)) return false;
  }
  CDepot::CheckDatePiece(this, DepotDefaut(), date, true);
  if (EAppServices::ShowTaskMessage(this, Texte(kConfirmer), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    m_sheet.GetTitre(), EAppServices::kTaskIconInformation,
                                    EAppServices::kTaskButtonNo) != EAppServices::kIdYes)
    return false;
  m_sheet.m_date = date;
  m_sheet.m_regrouperArticles = m_regrouper->isEnabled() && m_regrouper->isChecked();
  m_sheet.m_lignesTexte = m_textes->isChecked();
  m_sheet.m_sousTotal = m_sousTotal->isEnabled() && m_sousTotal->isChecked();
  m_sheet.m_nouvelleLivraison = m_livraison->isChecked();
  return true;
}

// --- The sheet ---------------------------------------------------------------------

CWizRegroupementBL::CWizRegroupementBL(unsigned captionId, QWidget* parent, uint8_t source, uint8_t cible,
                                       bool complet)
    : CWizPropertySheet(captionId, parent),
      m_source(source),
      m_cible(cible),
      m_complet(complet),
      m_sources(std::make_unique<CPieceTemp>()) {
  setObjectName("wizRegroupement");
  m_titre = Texte(kTitreWizRegroupementBL) + TypePiece::GetNomPluriel(source);
  setWindowTitle(ToQString(m_titre));
  m_date.Today();
  m_du = m_au = m_date;
  if (complet) {
    AddPage(new CWizRegroupementBL1(*this));
    AddPage(new CWizRegroupementBL2(*this));
  }
  m_page3 = new CWizRegroupementBL3(*this);
  AddPage(m_page3);
}

CWizRegroupementBL::~CWizRegroupementBL() { LibererSources(); }

bool CWizRegroupementBL::IsSourcePossible(uint8_t source) {
  using namespace TypePiece;
  return source == kCommandeFournisseur || source == kBonReception || source == kDevis || source == kCommandeClient ||
         source == kBonLivraison;
}

bool CWizRegroupementBL::IsAdmise(const uint8_t* entete) {
  // A ticket still on account, whether a Z closed it or not.
  if (entete[CPiece::kTypePiece] == TypePiece::kTicketCaisse &&
      (RecordGet<double>(entete, CPiece::kResteAPayer) == 0 || entete[CPiece::kTypeTransfert] != 0))
    return false;
  if (entete[CPiece::kTypePiece] == TypePiece::kDevis && entete[CPiece::kEtatDevis] == CPiece::kDevisRefuse)
    return false;
  return entete[CPiece::kCloture] == 0;
}

bool CWizRegroupementBL::IsInFilter(const uint8_t* entete) const {
  if (entete[CPiece::kTypePiece] != m_source || !IsAdmise(entete)) return false;
  const EDate date = RecordGet<EDate>(entete, CPiece::kDatePieceCopie);
  if (date < m_du || m_au < date) return false;
  const Chaine tiers = facture::Texte(entete, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  if (!m_tiersDu.IsEmpty() && std::strcmp(tiers.GetString(), m_tiersDu.GetString()) < 0) return false;
  return m_tiersAu.IsEmpty() || std::strcmp(tiers.GetString(), m_tiersAu.GetString()) <= 0;
}

void CWizRegroupementBL::ChoisirSources() {
  m_sources = std::make_unique<CPieceTemp>();
  CPieceOrigine origine(*this);
  const uint8_t type[1] = {m_source};
  origine.SetKeyRange(dict::Piece::Key2.number, type, 1, type, 1);
  for (long p = origine.GetFirst(dict::Piece::Key2.number); p >= 0; p = origine.GetNext())
    AjouterSource(static_cast<const uint8_t*>(origine.GetBuffer()));
}

bool CWizRegroupementBL::VerrouillerSources() {
  QWidget* parent = parentWidget();
  CProgressClient progression(Texte(kVerrouillage));
  progression.Create(parent);
  std::vector<long> positions;
  for (long p = m_sources->GetFirst(dict::Piece::Key2.number); p >= 0; p = m_sources->GetNext()) {
    CPiece stockee;
    const auto* h = static_cast<const uint8_t*>(m_sources->GetBuffer());
    if (stockee.GetEqual(0, h, CPiece::kTailleIdentite) >= 0) positions.push_back(stockee.GetCurrent());
  }
  for (long position : positions) {
    auto piece = std::make_unique<CPiece>();
    if (piece->IsPieceVerrouillee(parent, position, true, true)) {
      progression.DestroyWindow();
      LibererSources();
      return false;
    }
    if (piece->RePos(position) >= 0)
      progression.SetActionText(piece->GetTitrePiece(false) + " " +
                                RecordGet<EDate>(static_cast<const uint8_t*>(piece->GetBuffer()), CPiece::kDatePiece)
                                    .DateToString(EDate::formatFull));
    m_verrouillees.push_back(std::move(piece));
  }
  progression.DestroyWindow();
  return true;
}

void CWizRegroupementBL::LibererSources() {
  for (auto& piece : m_verrouillees) piece->Unlock();
  m_verrouillees.clear();
}

bool CWizRegroupementBL::AjouterSource(const uint8_t* entete) {
  if (!m_sources || entete[CPiece::kTypePiece] != m_source || !IsAdmise(entete)) return false;
  m_sources->InitBuffer();
  std::memcpy(m_sources->GetBuffer(), entete, static_cast<size_t>(m_sources->GetSizeBuffer()));
  return m_sources->Insert() >= 0;
}

long CWizRegroupementBL::GetNbSources() {
  long n = 0;
  if (m_sources)
    for (long p = m_sources->GetFirst(dict::Piece::Key2.number); p >= 0; p = m_sources->GetNext()) ++n;
  return n;
}

void CWizRegroupementBL::LibererTravail() { m_sources.reset(); }

void CWizRegroupementBL::Regrouper() {
  m_generees.clear();
  if (!m_sources) return;
  QWidget* parent = parentWidget();
  auto* societe = facture::Societe();
  if (!societe || societe->InitSociete() < 0 || societe->LockSociete(societe->GetCurrent(), false) < 0) {
    EAppServices::ShowTaskMessage(parent, Texte(kSocieteOccupee), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return;
  }
  if (m_complet) {
    ChoisirSources();
    if (!VerrouillerSources()) return;
  }
  // The sources in party order, those of one new document together.
  std::vector<std::vector<std::vector<uint8_t>>> documents;
  for (long p = m_sources->GetFirst(dict::Piece::Key2.number); p >= 0; p = m_sources->GetNext()) {
    const auto* h = static_cast<const uint8_t*>(m_sources->GetBuffer());
    if (documents.empty() || !MemeDocument(documents.back().front().data(), h)) documents.emplace_back();
    documents.back().emplace_back(h, h + CPiece::kTailleRecord);
  }
  {
    facture::WaitCursor attente;
    CProgressClient progression(Texte(kRegroupement));
    progression.Create(parent);
    progression.SetActionText(Texte(kEnCours));
    for (const auto& groupe : documents) {
      const long position = EcrireDocument(groupe);
      if (position < 0) break;
      m_generees.push_back(position);
    }
    progression.DestroyWindow();
  }
  LibererSources();
  Rapport();
}

long CWizRegroupementBL::EcrireDocument(const std::vector<std::vector<uint8_t>>& groupe) {
  QWidget* parent = parentWidget();
  CPiece cible;
  cible.InitBuffer();
  auto* t = static_cast<uint8_t*>(cible.GetBuffer());
  std::memcpy(t, groupe.front().data(), std::min<size_t>(groupe.front().size(), cible.GetSizeBuffer()));
  t[CPiece::kTypePiece] = m_cible;
  std::memset(t + CPiece::kPrefixePiece, 0, CPiece::kTaillePrefixe);
  RecordPut<int32_t>(t, CPiece::kNumeroPiece, 0);
  RecordPut<EDate>(t, CPiece::kDatePiece, m_date);
  std::memset(t + CPiece::kIdentiteTransfert, 0, CPiece::kTailleIdentite);
  t[CPiece::kCloture] = 0;

  Chaine titreEchec;
  const auto echec = [&](const Chaine& raison) {
    if (cible.IsInTransaction()) cible.AbortTransaction();
    Chaine instruction;
    instruction.Format(Texte(kArret).GetString(), titreEchec.GetString());
    EAppServices::ShowTaskMessage(parent, instruction, EAppServices::kTaskButtonOk, raison,
                                  EAppServices::kTaskIconError, 0);
    return -1L;
  };
  if (!cible.StartTransaction()) return echec(Chaine());

  std::vector<std::unique_ptr<CPiece>> sources;
  std::vector<CPiece::CopiePiece> copies;
  sources.reserve(groupe.size());
  copies.reserve(groupe.size());
  Chaine memo = Texte(kRegroupement);
  int32_t dernierGroupe = 0;
  double montants[std::size(kMontantsCumulesWizRegroupementBL)] = {};
  bool remisesDiffere = false, remisesSuppDiffere = false;
  for (const auto& entete : groupe) {
    const uint8_t* h = entete.data();
    char prefixe[CPiece::kTaillePrefixe + 1] = {};
    std::memcpy(prefixe, h + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    auto source = std::make_unique<CPiece>();
    if (source->GetPiece(h[CPiece::kTypePiece], prefixe, RecordGet<int32_t>(h, CPiece::kNumeroPiece)) < 0) {
      CPiece nom;
      std::memcpy(nom.GetBuffer(), h, CPiece::kTailleIdentite);
      titreEchec = nom.GetTitrePiece(false);
      return echec(Chaine());
    }
    const auto* s = static_cast<const uint8_t*>(source->GetBuffer());
    titreEchec = source->GetTitrePiece(false);
    const EDate dateSource = RecordGet<EDate>(s, CPiece::kDatePiece);
    for (size_t i = 0; i < std::size(kMontantsCumulesWizRegroupementBL); ++i) montants[i] += DWizRegroupementBL(s, kMontantsCumulesWizRegroupementBL[i]);
    const uint8_t* premiere = groupe.front().data();
    remisesDiffere = remisesDiffere || DWizRegroupementBL(s, CPiece::kTauxRemise) != DWizRegroupementBL(premiere, CPiece::kTauxRemise);
    remisesSuppDiffere = remisesSuppDiffere || DWizRegroupementBL(s, CPiece::kTauxRemiseSupp) != DWizRegroupementBL(premiere, CPiece::kTauxRemiseSupp);

    CPiece::CopiePiece c;
    c.mode = 1;
    c.cible = &cible;
    c.numeroter = sources.empty();
    c.contexte = "REG";
    c.parent = parent;
    c.lignesTexte = m_lignesTexte;
    c.dateCible = m_nouvelleLivraison;
    c.ligneReference = false;
    c.texte = false;
    c.sousTotaux = !m_sousTotal;
    c.echeances = false;
    c.dernierGroupe = dernierGroupe;
    if (!source->PreparerCopie(c)) return echec(cible.GetErreurEnregistrement());
    dernierGroupe = c.dernierGroupe;

    Chaine reference;
    reference.Format(Texte(kReference).GetString(), titreEchec.GetString(), dateSource.DateToString().GetString());
    memo += "\n" + reference;
    if (m_sousTotal && !facture::InsererSousTotal(cible, ++dernierGroupe, m_date, reference)) return echec(Chaine());
    sources.push_back(std::move(source));
    copies.push_back(c);
  }

  // What follows concerns the new document as a whole: the failure names
  // its first source.
  titreEchec = sources.front()->GetTitrePiece(false);
  // Sources with other footer rates leave the discounts as amounts.
  for (size_t i = 0; i < std::size(kMontantsCumulesWizRegroupementBL); ++i) RecordPut<double>(t, kMontantsCumulesWizRegroupementBL[i], montants[i]);
  if (remisesDiffere) {
    RecordPut<double>(t, CPiece::kTauxRemise, 0);
    t[dict::Piece::RemiseEnMontant.offset] = 1;
  }
  if (remisesSuppDiffere) {
    RecordPut<double>(t, CPiece::kTauxRemiseSupp, 0);
    t[dict::Piece::RemiseSuppEnMontant.offset] = 1;
  }
  if (m_nouvelleLivraison) RecordPut<EDate>(t, CPiece::kDateLivraison, m_date);
  if (m_regrouperArticles && !FusionnerArticles(cible)) return echec(Chaine());
  {
    CPieceTxt textes;
    textes.SetTexte(memo.PlainTextToRtf().GetString());
    if (textes.SavePieceTxt(t) < 0) return echec(Chaine());
  }

  const long position = cible.EnregistrerPiece(true, 1, nullptr, dernierGroupe);
  if (position < 0) return echec(cible.GetErreurEnregistrement());
  for (size_t i = 0; i < sources.size(); ++i) {
    copies[i].echeances = i + 1 == sources.size();
    if (sources[i]->TerminerCopie(copies[i], position) < 0) return echec(cible.GetErreurEnregistrement());
  }
  // A ticket records the document it went into: the list of the register
  // then keeps it from being deleted and prints that document.
  if (m_source == TypePiece::kTicketCaisse) {
    if (cible.RePos(position) < 0) return echec(Chaine());
    const auto* nouvelle = static_cast<const uint8_t*>(cible.GetBuffer());
    for (size_t i = 0; i < sources.size(); ++i) {
      if (sources[i]->RePos(copies[i].posSource) < 0) return echec(Chaine());
      auto* ticket = static_cast<uint8_t*>(sources[i]->GetBuffer());
      ticket[CPiece::kCloture] = m_cible;
      std::memcpy(ticket + CPiece::kIdentiteTransfert, nouvelle, CPiece::kTailleIdentite);
      if (sources[i]->Update(copies[i].posSource) < 0) return echec(sources[i]->GetErreurEnregistrement());
    }
  }
  if (!cible.CloseTransaction()) return echec(Chaine());
  return position;
}

bool CWizRegroupementBL::FusionnerArticles(CPiece& cible) {
  struct Ligne {
    long position;
    std::vector<uint8_t> r;
  };
  CLigne& lignes = *cible.GetLignes();
  CLigneComp& composants = *cible.GetLignesComp();
  cible.SetKeyRangeLignes();
  std::vector<Ligne> gardees;
  const int decimales = EAppServices::CurrentDecimals().unitPrices;
  const auto memeArticle = [&](const uint8_t* a, const uint8_t* b) {
    double ecart = DWizRegroupementBL(a, CLigne::kPxUnitHT) - DWizRegroupementBL(b, CLigne::kPxUnitHT);
    RoundToDecimals(ecart, decimales);
    const auto egal = [&](int offset, int width) { return std::memcmp(a + offset, b + offset, width) == 0; };
    return ecart == 0 && egal(CLigne::kCodeArticle, CLigne::kTailleCodeArticle) &&
           DWizRegroupementBL(a, dict::Ligne::TauxRemise.offset) == DWizRegroupementBL(b, dict::Ligne::TauxRemise.offset) &&
           egal(dict::Ligne::AvecComposants.offset, 1) && egal(dict::Ligne::CodeTVA.offset, 1) &&
           egal(dict::Ligne::CodeTPF.offset, 1) &&
           DWizRegroupementBL(a, dict::Ligne::MontantDEEE.offset) == DWizRegroupementBL(b, dict::Ligne::MontantDEEE.offset) &&
           egal(dict::Ligne::CodeRepresentant.offset, dict::Ligne::CodeRepresentant.width) &&
           egal(CLigne::kCodeDepot, CLigne::kTailleCodeDepot) &&
           (m_nouvelleLivraison || egal(CLigne::kDateLivraison, sizeof(EDate)));
  };
  std::vector<Ligne> toutes;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    toutes.push_back({p, std::vector<uint8_t>(l, l + CLigne::kTailleDonnees)});
  }
  std::vector<long> supprimees;
  for (const Ligne& ligne : toutes) {
    const uint8_t* l = ligne.r.data();
    const bool article = l[CLigne::kTypeLigne] == CLigne::kLigneArticle && l[CLigne::kCodeArticle] != 0;
    Ligne* gardee = nullptr;
    if (article)
      for (Ligne& g : gardees)
        if (memeArticle(g.r.data(), l)) gardee = &g;
    if (!gardee) {
      if (article) gardees.push_back(ligne);
      continue;
    }
    uint8_t* g = gardee->r.data();
    RecordPut<double>(g, CLigne::kQuantite, DWizRegroupementBL(g, CLigne::kQuantite) + DWizRegroupementBL(l, CLigne::kQuantite));
    RecordPut<double>(g, dict::Ligne::QteSaisie.offset, DWizRegroupementBL(g, dict::Ligne::QteSaisie.offset) +
                                                            DWizRegroupementBL(l, dict::Ligne::QteSaisie.offset));
    // The merged line's components join those of the same article, or
    // move under the kept line.
    std::vector<std::vector<uint8_t>> siens;
    std::vector<long> positions;
    for (long p = composants.GetFirstComposant(l); p >= 0; p = composants.GetNext()) {
      const auto* k = static_cast<const uint8_t*>(composants.GetBuffer());
      siens.emplace_back(k, k + CLigneComp::kTailleDonnees);
      positions.push_back(p);
    }
    for (size_t i = 0; i < siens.size(); ++i) {
      if (!composants.DeleteOne(positions[i])) return false;
      bool ajoute = false;
      for (long p = composants.GetFirstComposant(g); p >= 0 && !ajoute; p = composants.GetNext()) {
        auto* k = static_cast<uint8_t*>(composants.GetBuffer());
        if (std::memcmp(k + CLigneComp::kCodeArticle, siens[i].data() + CLigneComp::kCodeArticle,
                        CLigneComp::kTailleCodeArticle) != 0)
          continue;
        RecordPut<double>(k, CLigneComp::kQuantite,
                          DWizRegroupementBL(k, CLigneComp::kQuantite) + DWizRegroupementBL(siens[i].data(), CLigneComp::kQuantite));
        if (composants.Update(p) < 0) return false;
        ajoute = true;
      }
      if (ajoute) continue;
      composants.InitBuffer();
      auto* n = static_cast<uint8_t*>(composants.GetBuffer());
      std::memcpy(n, siens[i].data(), CLigneComp::kTailleDonnees);
      std::memcpy(n, g, CLigne::kTailleCle);
      if (composants.Insert() < 0) return false;
    }
    supprimees.push_back(ligne.position);
  }
  for (const Ligne& g : gardees) {
    if (lignes.RePos(g.position) < 0) return false;
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    for (int offset : {CLigne::kQuantite, dict::Ligne::QteSaisie.offset})
      RecordPut<double>(l, offset, DWizRegroupementBL(g.r.data(), offset));
    if (lignes.Update(g.position) < 0) return false;
    // A line whose quantities cancel out goes, its components with it.
    if (DWizRegroupementBL(g.r.data(), CLigne::kQuantite) == 0) supprimees.push_back(g.position);
  }
  for (long p : supprimees)
    if (!lignes.DeleteOne(p)) return false;
  return true;
}

void CWizRegroupementBL::Rapport() {
  QWidget* parent = parentWidget();
  if (m_generees.empty()) {
    EAppServices::ShowTaskMessage(parent, Texte(kAucune), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return;
  }
  Chaine texte;
  texte.Format(Texte(kPiecesGenereesWizRegroupementBL).GetString(), static_cast<int>(m_generees.size()));
  if (EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Texte(kVisualiserWizRegroupementBL), EAppServices::kTaskIconInformation,
                                    0) == EAppServices::kIdYes &&
      m_piecesGenerees)
    m_piecesGenerees(parent, kRegroupement, m_generees);
}

bool CWizRegroupementBL::RegrouperStockees(QWidget* parent, uint8_t source, uint8_t cible) {
  if (!IsSourcePossible(source)) return false;
  CWizRegroupementBL wizard(kTitreWizRegroupementBL, parent, source, cible, true);
  wizard.m_piecesGenerees = CListePiecesServices::Get().transfert.piecesGenerees;
  if (wizard.exec() != QDialog::Accepted || !wizard.IsFinished()) return false;
  wizard.Regrouper();
  wizard.LibererTravail();
  return true;
}

bool CWizRegroupementBL::RegrouperTickets(QWidget* parent, uint8_t cible) {
  CWizRegroupementBL wizard(kTitreWizRegroupementBL, parent, TypePiece::kTicketCaisse, cible, true);
  wizard.m_piecesGenerees = CListePiecesServices::Get().transfert.piecesGenerees;
  if (wizard.exec() != QDialog::Accepted || !wizard.IsFinished()) return false;
  wizard.Regrouper();
  wizard.LibererTravail();
  return true;
}

// --- The lists' grouping ------------------------------------------------------------

bool CListePiecesServices::Regrouper(uint8_t cible, uint8_t source, const std::vector<std::vector<uint8_t>>& entetes,
                                     QWidget* parent) {
  // Invoices, down-payment invoices and tickets go into no later kind.
  if (!CWizRegroupementBL::IsSourcePossible(source)) return false;
  CWizRegroupementBL wizard(CWizRegroupementBL::IDS_NOM, parent, source, cible);
  for (const auto& entete : entetes)
    if (entete.size() >= CPiece::kTailleRecord) wizard.AjouterSource(entete.data());
  if (wizard.GetNbSources() == 0) return false;
  wizard.m_piecesGenerees = Get().transfert.piecesGenerees;
  if (wizard.exec() != QDialog::Accepted || !wizard.IsFinished()) return false;
  wizard.Regrouper();
  wizard.LibererTravail();
  if (auto* liste = dynamic_cast<COuvrirPiecesView*>(parent)) liste->RefreshList(false, false, false);
  return true;
}
