#include "management/stock/CWizInventaire.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Localisation.h"
#include "dict/Piece.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "management/editor/FactureDocOutils.h"
#include "management/stock/CChoixPieceMvtStockDlg.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum : unsigned {
  kPasValide = 4827,        // "L'inventaire %s n'est pas validé..."
  kPasValideSuite = 6138,   // "Cliquez sur 'Oui' pour continuer ..."
  kIdentifiantInvalide = 65116,
  kDateAvantDernier = 5978,
  kDateAvantDernierDepot = 6882,
  kExisteDeja = 5770,
  kConfirmer = 5654,
  kValidationAilleurs = 6097,
  kTousLesDepots = 6858,
  kDateEnCours = 4825,
  kRunEchoue = 65117,
  kDuCode = 62625,
  kAuCode = 62626,
};

constexpr int kInventaireTournantInv = 100;  // the kind chooser's rotating inventory

using classement::Named;
using classement::QText;
using classement::Text;
using classement::ToQDate;

ERegValue ValeurInventaire(const char* nom) { return ERegValue(ERegKey("Inventaire"), nom); }

Chaine SansBlancs(Chaine texte) {
  texte.TrimRightChar(' ');
  return texte;
}

Chaine TexteInv(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

// The depot's inventory in progress when its document exists and is not
// validated: its header into `entete`.
bool InventaireEnCours(const Chaine& depot, std::vector<uint8_t>& entete) {
  if (CDepot::IsDernierInventaireValide(depot)) return false;
  const int64_t id = CDepot::GetIdDernierInventaire(depot);
  if (!id) return false;
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  int32_t numero = 0;
  CDepot::SplitIdInventaire(id, prefixe, numero);
  CPiece pieces;
  pieces.SetReadLinks(false);
  if (pieces.GetPiece(TypePiece::kInventaire, prefixe, numero) < 0) return false;
  const auto* h = static_cast<const uint8_t*>(pieces.GetBuffer());
  if (h[CPiece::kCloture]) return false;
  entete.assign(h, h + pieces.GetSizeBuffer());
  return true;
}

// "INV 12": the prefix, a blank when there is one, and the number.
Chaine NomPiece(const char* prefixe, int32_t numero) {
  Chaine nom(prefixe);
  nom = SansBlancs(nom);
  if (!nom.IsEmpty()) nom += " ";
  Chaine chiffres;
  chiffres.Format("%ld", static_cast<long>(numero));
  nom += chiffres;
  return nom;
}

// Question 4827 on the inventory in progress `entete`: Yes, No or Cancel.
int DemanderSuite(QWidget* parent, const std::vector<uint8_t>& entete) {
  const PieceIdentite id = PieceIdentite::DepuisCle(entete.data());
  Chaine question;
  question.Format(Texte(kPasValide).GetString(), NomPiece(id.prefixe, id.numero));
  return EAppServices::ShowTaskMessage(
      parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel,
      Texte(kPasValideSuite), EAppServices::kTaskIconWarning, 0);
}

int Dire(QWidget* parent, const Chaine& texte, int icone = EAppServices::kTaskIconWarning) {
  return EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), icone, 0);
}

// The single depot of a dossier of one depot: the current one.
Chaine DepotUnique() {
  return EAppServices::Get() ? EAppServices::Get()->GetCurrentDepot() : Chaine();
}

Chaine EnTexte(const EDate& date) {
  if (!date.IsValid()) return Chaine();
  Chaine texte;
  texte.Format("%02d/%02d/%04d", date.GetDay(), date.GetMonth(), date.GetYear());
  return texte;
}

// A criterion's table, its record's fields and its pages' texts.
struct CritereInventaire {
  int checkId;
  const char* texte;
  unsigned titre, sousTitre;
  const char* enTete;  // the dictionary header, when it names the page
  int fromId, toId, fromLabel, toLabel;
  int champ, largeur;            // the article record's field (0 width: the suppliers)
  int libelle, largeurLibelle;  // the criterion record's label
};

const CritereInventaire kCriteresInventaire[CWizInventaire::kNbCriteres] = {
    {CWizInventaire1::IDC_ARTICLES, "d'&Articles", 6041, 6042, nullptr, 25533, 25534, 25333, 25334, 0,
     dict::Article::CodeArt.width, dict::Article::Designation.offset, dict::Article::Designation.width},
    {CWizInventaire1::IDC_FAMILLES, "de Fa&milles", 6043, 6044, nullptr, 25535, 25536, 25335, 25336,
     dict::Article::CodeFam.offset, dict::Article::CodeFam.width, dict::Famille::Libelle.offset,
     dict::Famille::Libelle.width},
    {CWizInventaire1::IDC_FOURNISSEURS, "de &Fournisseurs", 6045, 6046, nullptr, 25526, 25527, 25338, 25337, 0, 0,
     dict::Fourn::Nom.offset, dict::Fourn::Nom.width},
    {CWizInventaire1::IDC_GENERIQUES, "d'Articles génériques", 6600, 6601, "Articles génériques", 27537, 27538,
     25339, 25340, dict::Article::CodeArtMaster.offset, dict::Article::CodeArtMaster.width,
     dict::ArtMaster::Designation.offset, dict::ArtMaster::Designation.width},
    {CWizInventaire1::IDC_LOCALISATIONS, "de Localisations", 6045, 0, "Localisations/Rayons", 25678, 25679, 25233,
     26453, dict::Article::CodeClassement.offset, dict::Article::CodeClassement.width,
     dict::Localisation::Libelle.offset, dict::Localisation::Libelle.width},
    {CWizInventaire1::IDC_COLLECTIONS, "de Collections", 6045, 0, "Collections", 25678, 25679, 25233, 26453,
     dict::Article::CodeCollection.offset, dict::Article::CodeCollection.width, dict::Collection::Libelle.offset,
     dict::Collection::Libelle.width},
};

}  // namespace

// --- The first page -------------------------------------------------------------------

CWizInventaire1::CWizInventaire1(CWizInventaire& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* titre = new QLabel(QText(sheet.IsTournant() ? CWizInventaire::IDS_TOURNANT : CWizInventaire::IDS_COMPLET));
  QFont gras = titre->font();
  gras.setBold(true);
  titre->setFont(gras);
  layout->addWidget(titre);
  auto* complet = Named(new QLabel(ToQString("Un inventaire complet compte tous les articles choisis : à sa "
                                             "validation, leur stock devient la quantité comptée.")),
                        IDC_AVERTISSEMENT_COMPLET);
  auto* tournant = Named(new QLabel(ToQString("Un inventaire tournant ne compte qu'une partie des articles : les "
                                              "articles qu'il contient ne peuvent pas être comptés par un autre "
                                              "inventaire en cours.")),
                         IDC_AVERTISSEMENT_TOURNANT);
  for (QLabel* texte : {complet, tournant}) {
    texte->setWordWrap(true);
    layout->addWidget(texte);
  }
  complet->setVisible(!sheet.IsTournant());
  tournant->setVisible(sheet.IsTournant());
  m_inventorier = Named(new QCheckBox(ToQString("Inventorier :")), IDC_INVENTORIER);
  layout->addWidget(m_inventorier);
  auto* choix = new QGridLayout;
  choix->setColumnMinimumWidth(0, 16);
  m_tous = Named(new QRadioButton(ToQString("&Tous les articles")), IDC_TOUS);
  m_selection = Named(new QRadioButton(ToQString("ou une &Sélection :")), IDC_SELECTION);
  choix->addWidget(m_tous, 0, 1, 1, 2);
  choix->addWidget(m_selection, 1, 1, 1, 2);
  for (int c = 0; c < CWizInventaire::kNbCriteres; ++c) {
    m_criteres[c] = Named(new QCheckBox(ToQString(kCriteresInventaire[c].texte)), kCriteresInventaire[c].checkId);
    choix->addWidget(m_criteres[c], 2 + c / 2, 2 + c % 2);
    connect(m_criteres[c], &QCheckBox::toggled, this, [this] { Actualiser(); });
  }
  layout->addLayout(choix);
  auto* stock = new QGroupBox(ToQString("Stock réel  à saisir :"));
  auto* stockLayout = new QVBoxLayout(stock);
  m_proposer = Named(new QCheckBox(ToQString("Proposer par défaut la quantité du stock actuel")), IDC_PROPOSER);
  stockLayout->addWidget(m_proposer);
  layout->addWidget(stock);
  m_groupeDepot = Named(new QGroupBox(ToQString("Choix du &dépôt :")), IDC_GROUPE_DEPOT);
  auto* depotLayout = new QVBoxLayout(m_groupeDepot);
  m_depots = Named(new QComboBox, IDC_DEPOT);
  depotLayout->addWidget(m_depots);
  layout->addWidget(m_groupeDepot);
  layout->addStretch();
  connect(m_inventorier, &QCheckBox::toggled, this, [this](bool coche) {
    m_sheet.m_lignes = coche;
    Actualiser();
  });
  connect(m_tous, &QRadioButton::toggled, this, [this] { Actualiser(); });
  connect(m_proposer, &QCheckBox::toggled, this, [this](bool coche) { m_sheet.m_proposerStock = coche; });
}

bool CWizInventaire1::OnInitDialog() {
  m_tous->setChecked(true);
  m_inventorier->setChecked(m_sheet.m_lignes);
  // "Tous les dépôts" first when a preparation may cover every depot.
  bool tousPermis = m_sheet.IsTournant();
  bool dateConnue = false;
  for (int i = 1; i < CDepot::GetNbCache(); ++i)
    dateConnue |= CDepot::GetDateDernierInventaire(CDepot::GetCacheCode(i)).IsValid();
  const bool commun = CDepot::IsMultiDepots() && CDepot::IsInventaireCommunEnCours(false);
  tousPermis |= !dateConnue || commun;
  if (tousPermis) m_depots->addItem(QText(kTousLesDepots), 0);
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    m_depots->addItem(ToQString(CDepot::GetCacheCode(i) + " - " + CDepot::GetCacheNom(i)), i);
    if (CDepot::GetCacheCode(i) == m_sheet.m_depot) m_depots->setCurrentIndex(m_depots->count() - 1);
  }
  m_groupeDepot->setVisible(CDepot::IsMultiDepots() && !commun);
  Actualiser();
  return CWizPropertyPage::OnInitDialog();
}

void CWizInventaire1::Actualiser() {
  const bool lignes = m_inventorier->isChecked();
  m_tous->setEnabled(lignes);
  m_selection->setEnabled(lignes);
  bool coche = false;
  for (QCheckBox* critere : m_criteres) {
    critere->setEnabled(lignes && m_selection->isChecked());
    coche |= critere->isChecked();
  }
  SetWizardButtons(!lignes || m_tous->isChecked() || coche ? CWizPropertySheet::kNext : 0);
}

void CWizInventaire1::OnSetActive() {
  m_proposer->setChecked(m_sheet.m_proposerStock);
  Actualiser();
}

int CWizInventaire1::OnWizardNext() {
  m_sheet.m_tous = !m_sheet.m_lignes || m_tous->isChecked();
  for (int c = 0; c < CWizInventaire::kNbCriteres; ++c)
    m_sheet.m_criteres[c] = !m_sheet.m_tous && m_criteres[c]->isChecked();
  if (CDepot::IsMultiDepots() && m_groupeDepot->isVisible()) {
    const int i = m_depots->currentData().toInt();
    m_sheet.m_depot = i > 0 ? CDepot::GetCacheCode(i) : Chaine();
    std::vector<uint8_t> entete;
    if (!m_sheet.m_depot.IsEmpty() && InventaireEnCours(m_sheet.m_depot, entete) &&
        !(entete[dict::Piece::Tournant.offset] && m_sheet.IsTournant())) {
      switch (DemanderSuite(this, entete)) {
        case EAppServices::kIdNo:
          m_sheet.Ouvrir(PieceIdentite::DepuisCle(entete.data()));
          m_sheet.reject();
          return -1;
        case EAppServices::kIdYes: break;
        default: return -1;
      }
    }
  }
  return static_cast<int>(m_sheet.PageSuivante(IDD));
}

// --- The ranges -----------------------------------------------------------------------

CWizInventaireBornes::CWizInventaireBornes(CWizInventaire& sheet, int critere)
    : CWizBornes(CWizInventaire::kPagesBornes[critere], kCriteresInventaire[critere].titre,
                 CWizBornes::Controls{kCriteresInventaire[critere].fromId, kCriteresInventaire[critere].toId, kCriteresInventaire[critere].fromLabel,
                                      kCriteresInventaire[critere].toLabel, kDuCode, kAuCode},
                 EAppServices::kTaskIconInformation),
      m_sheet(sheet),
      m_critere(critere) {
  if (kCriteresInventaire[critere].sousTitre) setSubTitle(QText(kCriteresInventaire[critere].sousTitre));
  if (kCriteresInventaire[critere].enTete) setSubTitle(ToQString(kCriteresInventaire[critere].enTete));
}

bool CWizInventaireBornes::InitCombos(int& key) {
  const CritereInventaire& c = kCriteresInventaire[m_critere];
  SetLabelField(c.libelle, c.largeurLibelle);
  key = 0;
  const auto deux = [this](bool (*init)(EEditCombo&)) { return init(*GetFrom()) && init(*GetTo()); };
  switch (m_critere) {
    case CWizInventaire::critArticles: return deux(&InitComboArticle);
    case CWizInventaire::critFamilles: return deux(&InitComboFamille);
    case CWizInventaire::critFournisseurs: return deux(&InitComboFourn);
    case CWizInventaire::critGeneriques: return deux(&InitComboArtMaster);
    case CWizInventaire::critLocalisations: return deux(&InitComboLocal);
    default: return deux(&InitComboCollection);
  }
}

bool CWizInventaireBornes::OnInitDialog() {
  const bool ok = CWizBornes::OnInitDialog();
  // The upper article is the last one counted in stock.
  if (m_critere == CWizInventaire::critArticles && GetTo()->GetData()) {
    EDataTable* articles = GetTo()->GetData();
    long p = articles->GetLast(0);
    while (p >= 0 && static_cast<const uint8_t*>(articles->GetBuffer())[dict::Article::HorsStock.offset])
      p = articles->GetPrevious();
    if (p >= 0) GetTo()->SetData(p);
  }
  return ok;
}

void CWizInventaireBornes::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }

void CWizInventaireBornes::Prendre() { TakeRange(FromQString(GetFrom()->text()), FromQString(GetTo()->text())); }

void CWizInventaireBornes::TakeRange(const Chaine& from, const Chaine& to) {
  m_sheet.m_de[m_critere] = SansBlancs(from);
  m_sheet.m_a[m_critere] = SansBlancs(to);
}

int CWizInventaireBornes::OnWizardNext() {
  Prendre();
  return static_cast<int>(m_sheet.PageSuivante(GetTemplateId()));
}

int CWizInventaireBornes::OnWizardBack() {
  Prendre();
  return static_cast<int>(m_sheet.PagePrecedente(GetTemplateId()));
}

// --- The last page --------------------------------------------------------------------

CWizInventaire2::CWizInventaire2(CWizInventaire& sheet) : CWizPropertyPage(IDD, 0, 5979, 0), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  auto* dernier = new QHBoxLayout;
  dernier->addWidget(new QLabel(ToQString("Date du dernier inventaire  :")));
  m_dernier = Named(new QLabel, IDC_DERNIER);
  dernier->addWidget(m_dernier);
  dernier->addStretch();
  layout->addLayout(dernier);
  auto* groupeNumero = Named(new QGroupBox(ToQString("&N°de l'inventaire : ")), IDC_GROUPE_NUMERO);
  auto* numeroLayout = new QVBoxLayout(groupeNumero);
  m_numero = new EEditNoPiece(IDC_NUMERO, groupeNumero);
  m_numero->InitMask();
  numeroLayout->addWidget(m_numero);
  layout->addWidget(groupeNumero);
  m_groupeDate = Named(new QGroupBox(ToQString("&Date de l'inventaire : ")), IDC_GROUPE_DATE);
  auto* dateLayout = new QVBoxLayout(m_groupeDate);
  m_date = Named(new QDateEdit, IDC_DATE);
  m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  m_date->setCalendarPopup(true);
  dateLayout->addWidget(m_date);
  layout->addWidget(m_groupeDate);
  layout->addStretch();
  connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    m_sheet.m_date = d.isValid() ? EDate(d.year(), d.month(), d.day()) : EDate();
  });
}

bool CWizInventaire2::OnInitDialog() {
  const Chaine depot = m_sheet.m_depot.IsEmpty() && !CDepot::IsMultiDepots() ? DepotUnique() : m_sheet.m_depot;
  EDate aujourdhui;
  aujourdhui.Today();
  m_sheet.m_date = CDepot::GetDateMiniPiece(aujourdhui, depot);
  m_dernier->setText(ToQString(EnTexte(CDepot::GetDateDernierInventaire(depot))));
  uint8_t suivant[CPiece::kTailleIdentite - 1] = {};
  if (CSociete* societe = facture::Societe();
      societe && societe->GetNumeroPiece(nullptr, TypePiece::kInventaire, suivant, false, false)) {
    std::memcpy(m_sheet.m_numero.prefixe, suivant, 3);
    std::memcpy(&m_sheet.m_numero.numero, suivant + CPiece::kTaillePrefixe, sizeof(int32_t));
  }
  return CWizPropertyPage::OnInitDialog();
}

void CWizInventaire2::OnSetActive() {
  const Chaine depot = m_sheet.m_depot.IsEmpty() && !CDepot::IsMultiDepots() ? DepotUnique() : m_sheet.m_depot;
  std::vector<uint8_t> entete;
  m_suite = InventaireEnCours(depot, entete) && !(entete[dict::Piece::Tournant.offset] && m_sheet.IsTournant());
  m_sheet.m_suite = m_suite;
  m_groupeDate->setTitle(m_suite ? QText(kDateEnCours) : ToQString("&Date de l'inventaire : "));
  SNoPiece affiche = m_sheet.m_numero;
  if (m_suite) {
    const PieceIdentite id = PieceIdentite::DepuisCle(entete.data());
    std::memcpy(affiche.prefixe, id.prefixe, 3);
    affiche.numero = id.numero;
    const EDate date = RecordGet<EDate>(entete.data(), CPiece::kDatePiece);
    if (date.IsValid()) {
      m_sheet.m_date = date;
    } else {
      m_sheet.m_date.Today();
    }
    m_enCours = affiche;
    m_numero->SetNoPiece(&m_enCours);
  } else {
    m_numero->SetNoPiece(&m_sheet.m_numero);
  }
  m_date->setDate(ToQDate(m_sheet.m_date));
  m_date->setEnabled(!m_suite);
  m_numero->setEnabled(!m_suite);
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
}

int CWizInventaire2::OnWizardBack() { return static_cast<int>(m_sheet.PagePrecedente(IDD)); }

bool CWizInventaire2::OnWizardFinish() {
  if (!m_suite) {
    m_numero->OnModifyValue();
    const SNoPiece& n = m_sheet.m_numero;
    if (SansBlancs(Chaine(n.prefixe)).IsEmpty() || n.numero <= 0) {
      Chaine message;
      message.Format(Texte(kIdentifiantInvalide).GetString(), Chaine(n.prefixe), static_cast<int>(n.numero));
      Dire(this, message, EAppServices::kTaskIconError);
      return false;
    }
  }
  // The date follows the last inventory, unless the depot's inventory in
  // progress is completed (or a rotating inventory is made).
  Chaine depot = m_sheet.m_depot.IsEmpty() && !CDepot::IsMultiDepots() ? DepotUnique() : m_sheet.m_depot;
  bool controle = false;
  if (!depot.IsEmpty()) {
    std::vector<uint8_t> entete;
    controle = !(m_sheet.m_date > CDepot::GetDateDernierInventaire(depot)) && !InventaireEnCours(depot, entete);
  } else {
    controle = !CDepot::CheckDateInventaires(m_sheet.m_date, depot);
  }
  if (controle && !m_sheet.IsTournant()) {
    const int64_t id = CDepot::GetIdDernierInventaire(depot);
    char prefixe[CPiece::kTaillePrefixe + 1] = {};
    int32_t numero = 0;
    CDepot::SplitIdInventaire(id, prefixe, numero);
    CPiece pieces;
    pieces.SetReadLinks(false);
    if (id && pieces.GetPiece(TypePiece::kInventaire, prefixe, numero) >= 0) {
      Chaine message;
      if (CDepot::IsMultiDepots())
        message.Format(Texte(kDateAvantDernierDepot).GetString(),
                       EnTexte(RecordGet<EDate>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kDatePiece)),
                       depot);
      else
        message = Texte(kDateAvantDernier);
      Dire(this, message);
      return false;
    }
  }
  if (!m_suite) {
    CPiece pieces;
    pieces.SetReadLinks(false);
    if (pieces.GetPiece(TypePiece::kInventaire, m_sheet.m_numero.prefixe, m_sheet.m_numero.numero) >= 0) {
      Chaine message;
      message.Format(Texte(kExisteDeja).GetString(), NomPiece(m_sheet.m_numero.prefixe, m_sheet.m_numero.numero));
      Dire(this, message);
      return false;
    }
  }
  return EAppServices::ShowTaskMessage(this, Texte(kConfirmer), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconInformation, 0) == EAppServices::kIdYes;
}

// --- The sheet ------------------------------------------------------------------------

CWizInventaire::CWizInventaire(bool tournant, QWidget* parent, std::function<void(const PieceIdentite&)> ouvrir)
    : CWizPropertySheet(tournant ? IDS_TOURNANT : IDS_COMPLET, parent),
      m_proposerStock(ValeurInventaire("Stock Réel").Get(1u) != 0),
      m_tournant(tournant),
      m_ouvrir(std::move(ouvrir)) {
  setObjectName(QStringLiteral("wizInventaire"));
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    m_depot = TexteInv(societe, CSociete::kDepotDefaut, dict::Societe::DepotDefaut.width);
  if (!CDepot::IsMultiDepots()) m_depot = DepotUnique();
  AddPage(new CWizInventaire1(*this));
  for (int c = 0; c < kNbCriteres; ++c) AddPage(new CWizInventaireBornes(*this, c));
  AddPage(new CWizInventaire2(*this));
}

CWizInventaire::~CWizInventaire() = default;

unsigned CWizInventaire::PageSuivante(unsigned depuis) const {
  int c = 0;
  if (depuis != CWizInventaire1::IDD)
    while (c < kNbCriteres && kPagesBornes[c] != depuis) ++c;
  else
    c = -1;
  if (!m_tous)
    for (++c; c < kNbCriteres; ++c)
      if (m_criteres[c]) return kPagesBornes[c];
  return CWizInventaire2::IDD;
}

unsigned CWizInventaire::PagePrecedente(unsigned depuis) const {
  int c = kNbCriteres;
  if (depuis != CWizInventaire2::IDD)
    for (c = 0; c < kNbCriteres && kPagesBornes[c] != depuis;) ++c;
  if (!m_tous)
    for (--c; c >= 0; --c)
      if (m_criteres[c]) return kPagesBornes[c];
  return CWizInventaire1::IDD;
}

CPreparationInventaire::Parametres CWizInventaire::GetParametres() const {
  CPreparationInventaire::Parametres p;
  p.tournant = m_tournant;
  p.depot = m_depot;
  p.date = m_date;
  p.lignes = m_lignes;
  p.proposerStock = m_proposerStock;
  if (!m_suite) {
    std::memcpy(p.prefixe, m_numero.prefixe, 3);
    p.numero = m_numero.numero;
  }
  if (m_tous) return p;
  for (int c = 0; c < kNbCriteres; ++c) {
    if (!m_criteres[c]) continue;
    if (c == critArticles) {
      p.articleDe = m_de[c];
      p.articleA = m_a[c];
    } else if (c == critFournisseurs) {
      p.parFournisseurs = true;
      p.fournisseurDe = m_de[c];
      p.fournisseurA = m_a[c];
    } else {
      p.bornes.push_back({kCriteresInventaire[c].champ, kCriteresInventaire[c].largeur, m_de[c], m_a[c]});
    }
  }
  return p;
}

// --- The operation --------------------------------------------------------------------

void PreparerInventaire(QWidget* parent, bool tournant, const std::function<void(const PieceIdentite&)>& ouvrir) {
  for (bool encore = true; encore;) {
    encore = false;
    CLockDossier verrou(0, CPiece::ovValidIn);
    if (!verrou.IsLocked()) {
      Dire(parent, Texte(kValidationAilleurs), EAppServices::kTaskIconError);
      return;
    }
    // With one depot, its inventory in progress is gone on with, or opened.
    std::vector<uint8_t> entete;
    if (!CDepot::IsMultiDepots() && InventaireEnCours(DepotUnique(), entete)) {
      const int reponse = DemanderSuite(parent, entete);
      if (reponse == EAppServices::kIdNo && ouvrir) ouvrir(PieceIdentite::DepuisCle(entete.data()));
      if (reponse != EAppServices::kIdYes) return;
    }
    CWizInventaire assistant(tournant, parent, ouvrir);
    if (assistant.exec() != QDialog::Accepted || !assistant.IsFinished()) return;
    ValeurInventaire("Stock Réel").Set(assistant.m_proposerStock ? 1u : 0u);
    CPreparationInventaire preparation(assistant.GetParametres());
    bool relancer = false;
    if (preparation.Preparer(parent, &relancer)) {
      ValeurInventaire("New Inv").Set(preparation.IsNouvelle() ? 1u : 0u);
      if (ouvrir) ouvrir(preparation.GetIdentite());
    } else if (preparation.HasFailed()) {
      Dire(parent, Texte(kRunEchoue), EAppServices::kTaskIconError);
    }
    if (relancer) {
      tournant = true;
      encore = true;
    }
  }
}

void LancerInventaire(QWidget* parent, const std::function<void(const PieceIdentite&)>& ouvrir) {
  CChoixPieceMvtStockDlg choix(parent);
  for (const int autre : {TypePiece::kEntreeStock, TypePiece::kSortieStock, TypePiece::kOrdreFabrication,
                          TypePiece::kTransfertDepots})
    if (QAbstractButton* bouton = choix.GetButton(autre)) bouton->setVisible(false);
  const int defaut = ValeurInventaire("Tournant").Get(0u) != 0 ? kInventaireTournantInv : TypePiece::kInventaire;
  choix.SetDefaultButton(defaut);
  const int bouton = choix.DoModal();
  if (bouton == CChoixTypePieceDlg::IDCANCEL) return;
  const int choisi = bouton == CChoixTypePieceDlg::IDOK ? defaut : bouton;
  const bool tournant = choisi != TypePiece::kInventaire;
  ValeurInventaire("Tournant").Set(tournant ? 1u : 0u);
  PreparerInventaire(parent, tournant, ouvrir);
}
