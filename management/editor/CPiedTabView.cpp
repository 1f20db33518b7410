#include "management/editor/CPiedTabView.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>
#include <tuple>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CDlgTVADEEE.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/FactureDocOutils.h"
#include "management/editor/MessagesPied.h"
#include "management/editor/MontantsPiece.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/ECurrencyStatic.h"
#include "ui/controls/GControls.h"
#include "ui/controls/GEditCombo.h"
#include "ui/controls/GSpinButton.h"
#include "ui/grid/CGridLayout.h"

using namespace totaux;

namespace {

namespace F = dict::Piece;

const bool kEnregistrePiedTabView = (CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgPied, &CPiedTabView::Creer), true);

// The tax breakdown's layout and its columns, by their titles' texts.
constexpr char kLayoutTaxes[] = "Détail Taxes";
constexpr uint32_t kColonnesTaxes[] = {5974, 5973, 5975};

enum : unsigned { kBrutTTC = 6484, kNetTTC = 6893, kBrutHT = 6892, kNetCommercialHT = 6897, kNetHT = 4666 };
constexpr char kCaisse[] = "Caisse";

// A bound footer control: its number, its field, an edit or a shown value.
struct Champ {
  int id;
  DFieldLayout field;
  bool edit;
  const char* libelle;
};

// The footer's fields in the order they are laid out.
const Champ kChamps[] = {
    {27179, F::PoidsTotal, false, "Poids brut :"},
    {CPiedTabView::IDC_POIDS_NET, F::PoidsNetTotal, false, "Poids net :"},
    {27181, F::NbColis, false, "Colis :"},
    {27183, F::TotalTVA, false, "TVA :"},
    {CPiedTabView::IDC_TOTAL_TPF, F::TotalTPF, false, "TPF :"},
    {CPiedTabView::IDC_TOTAL_TVA_TPF, F::TotalTVASurTPF, false, "TVA / TPF :"},
    {CPiedTabView::IDC_MARGE, F::TotalMarge, false, "Marge :"},
    {CPiedTabView::IDC_TAUX_MARGE, F::TauxMargeNette, false, "Marge (%) :"},
    {CPiedTabView::IDC_BRUT, F::TotalHTBrut, false, "Brut HT :"},
    {CPiedTabView::IDC_TAUX_REMISE, F::TauxRemise, true, ""},
    {CPiedTabView::IDC_MONTANT_REMISE, F::MontantRemise, true, ""},
    {CPiedTabView::IDC_TAUX_SUPP, F::TauxRemiseSupp, true, ""},
    {CPiedTabView::IDC_MONTANT_SUPP, F::MontantRemiseSupp, true, ""},
    {CPiedTabView::IDC_NET_COMMERCIAL, F::TotalHTNet, false, "Net commercial HT :"},
    {CPiedTabView::IDC_PORT, F::FraisPortHT, true, "Frais de port :"},
    {CPiedTabView::IDC_TVA_PORT, F::TauxTVAPort, false, "TVA"},
    {CPiedTabView::IDC_TAUX_ESCOMPTE, F::TauxEscompte, true, "Esco&mpte :"},
    {CPiedTabView::IDC_ESCOMPTE, F::MontantEscompte, false, ""},
    {CPiedTabView::IDC_NET_FINANCIER, F::TotalHorsEscompte, false, "Net financier HT :"},
    {CPiedTabView::IDC_TOTAL_TAXES, F::TotalTaxes, false, "Total Taxes :"},
    {CPiedTabView::IDC_DIVERS, F::Ajustement, true, "&Divers TTC :"},
    {CPiedTabView::IDC_ACOMPTES, F::MontantDeduit, true, "&Acomptes déjà comptabilisés :"},
    {CPiedTabView::IDC_REGLEMENT, F::TotalRegle, true, ""},
    {CPiedTabView::IDC_TOTAL_REGLEMENTS, F::TotalRegle, false, ""},
    {CPiedTabView::IDC_JOURS, F::EchJours, true, ""},
    {CPiedTabView::IDC_JOUR_MOIS, F::EchJourMois, true, ""},
    {CPiedTabView::IDC_TOTAL_ECHEANCES, F::TotalEcheances, false, "Total des échéances :"},
    {CPiedTabView::IDC_MODE_DEFAUT, F::LibelleReglementDefaut, false, "Mode de règlement par défaut :"},
};

// The field a footer control shows, for the snapshot comparisons.
const DFieldLayout* ChampDe(int id) {
  for (const Champ& c : kChamps)
    if (c.id == id) return &c.field;
  return nullptr;
}

// The control + 2 hints of a value the user just changed, by control.
int ControleDuHint(long hint) {
  switch (hint) {
    case 25092: return CPiedTabView::IDC_PORT;
    case 27154: return CPiedTabView::IDC_ACOMPTES;
    case 25106: return CPiedTabView::IDC_MONTANT_REMISE;
    case 25108: return CPiedTabView::IDC_TAUX_REMISE;
    case 25790: return CPiedTabView::IDC_MONTANT_SUPP;
    case 25787: return CPiedTabView::IDC_TAUX_SUPP;
    case 25110: return CPiedTabView::IDC_MODE_REGLEMENT;
    case 27155: return CPiedTabView::IDC_TAUX_ESCOMPTE;
    case 27153: return CPiedTabView::IDC_DIVERS;
    default: return 0;
  }
}

bool Differe(const uint8_t* a, const uint8_t* b, const DFieldLayout& field) {
  return std::memcmp(a + field.offset, b + field.offset, static_cast<size_t>(field.width)) != 0;
}

}  // namespace

CFacturePage* CPiedTabView::Creer(CFactureDoc* document, QWidget* parent) {
  auto* vue = new CPiedTabView(document, parent);
  vue->OnInitialUpdate();
  return vue;
}

CPiedTabView::CPiedTabView(CFactureDoc* document, QWidget* parent, unsigned templateId)
    : CFacturePageOf<ETabFormView>(document, templateId, parent) {
  Construire();
}

CPiedTabView::~CPiedTabView() {
  const int colonnes = static_cast<int>(std::size(kColonnesTaxes));
  for (int k = 0; k < colonnes; ++k)
    m_layoutTaxes.WriteColumn(k + 1, kColonnesTaxes[k], m_taxes->columnWidth(k), 0, nullptr);
  m_layoutTaxes.SetColumnCount(colonnes);
}

QWidget* CPiedTabView::Controle(int id) const {
  const auto it = m_controles.find(id);
  return it == m_controles.end() ? nullptr : it->second;
}

void CPiedTabView::Construire() {
  auto* layout = new QVBoxLayout(this);
  m_grille = new QGridLayout;
  layout->addLayout(m_grille);
  const auto placer = [this](QWidget* w, int id, int ligne, int colonne) {
    w->setObjectName(QStringLiteral("ctl%1").arg(id));
    m_controles[id] = w;
    m_grille->addWidget(w, ligne, colonne);
    w->installEventFilter(this);
  };
  const auto libelle = [this, &placer](int id, const char* texte, int ligne, int colonne) {
    auto* l = new QLabel(ToQString(Chaine(texte)), this);
    placer(l, id, ligne, colonne);
    return l;
  };
  int ligne = 0;
  placer(new QLabel(this), IDC_DATE, ligne, 0);
  auto* groupe = new QGroupBox(ToQString(Chaine(EstAchat() ? "Fournisseur " : "Client ")), this);
  placer(groupe, IDC_GROUPE_TIERS, ligne, 1);
  auto* tiers = new GURLButton(IDC_TIERS, groupe);
  tiers->setText(ToQString(Chaine("Raison sociale")));
  (new QVBoxLayout(groupe))->addWidget(tiers);
  m_controles[IDC_TIERS] = tiers;
  connect(tiers, &QPushButton::clicked, this, [this] { OnCommande(IDC_TIERS); });
  ++ligne;

  auto* detail = new QGroupBox(ToQString(Chaine("Détail : ")), this);
  placer(detail, IDC_DETAIL_TAXES, ligne, 0);
  auto* detailLayout = new QVBoxLayout(detail);
  const struct {
    int id;
    const char* texte;
    Table table;
  } radios[] = {{IDC_RADIO_TVA, "T&VA", tvaTable}, {IDC_RADIO_TPF, "T&PF", tpfTable},
                {IDC_RADIO_TVA_TPF, "TVA &sur TPF", tvaSurTpfTable}};
  for (const auto& r : radios) {
    auto* radio = new QRadioButton(ToQString(Chaine(r.texte)), detail);
    radio->setObjectName(QStringLiteral("ctl%1").arg(r.id));
    m_controles[r.id] = radio;
    detailLayout->addWidget(radio);
    const Table table = r.table;
    connect(radio, &QRadioButton::clicked, this, [this, table] { SetTableTaux(table); });
  }
  m_taxes = new QTableWidget(0, 3, detail);
  m_taxes->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE_TAXES));
  m_taxes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The columns' widths are kept from one window to the next.
  m_layoutTaxes.Load(Chaine(kLayoutTaxes));
  QStringList titres;
  for (int k = 0; k < static_cast<int>(std::size(kColonnesTaxes)); ++k) {
    Chaine titre;
    titre.LoadString(kColonnesTaxes[k]);
    titres << ToQString(titre);
    uint32_t champ = 0, troisieme = 0;
    int largeur = 0, liens = 0;
    if (m_layoutTaxes.ReadColumn(k + 1, champ, troisieme, largeur, liens) && champ == kColonnesTaxes[k] && largeur > 0)
      m_taxes->setColumnWidth(k, largeur);
  }
  m_taxes->setHorizontalHeaderLabels(titres);
  m_controles[IDC_GRILLE_TAXES] = m_taxes;
  detailLayout->addWidget(m_taxes);
  ++ligne;

  for (const Champ& c : kChamps) {
    if (*c.libelle) libelle(c.id + 100000, c.libelle, ligne, 0);
    QWidget* w;
    if (c.edit) {
      auto* edit = new EEdit(c.id, this);
      edit->Bind(FieldDesc(c.field));
      w = edit;
    } else {
      auto* valeur = new ECurrencyStatic(c.id, this);
      valeur->Bind(FieldDesc(c.field));
      w = valeur;
    }
    placer(w, c.id, ligne++, 1);
  }
  // The terms' arrows: the footer hears of a step before the edit moves.
  for (const auto& [spin, edit, max] : std::initializer_list<std::tuple<int, int, int>>{
           {IDC_SPIN_JOURS, IDC_JOURS, kJoursMax}, {IDC_SPIN_JOUR_MOIS, IDC_JOUR_MOIS, kJourMoisMax}}) {
    auto* buddy = static_cast<QLineEdit*>(Controle(edit));
    auto* fleches = new GSpinButton(spin, buddy, 0, max, this);
    m_controles[spin] = fleches;
    int ligneEdit = 0, colonne = 0, lignes = 0, colonnes = 0;
    m_grille->getItemPosition(m_grille->indexOf(buddy), &ligneEdit, &colonne, &lignes, &colonnes);
    m_grille->addWidget(fleches, ligneEdit, colonne + 1);
    const int controle = edit;
    fleches->onStep = [this, controle](int) { PostWindowMessage(this, EControl::WM_CONTROL_MODIFIED, controle, 0); };
  }
  // The labels the footer rewrites or hides, under their own numbers.
  for (const auto& [valeur, id] : std::initializer_list<std::pair<int, int>>{
           {IDC_BRUT, IDC_LIBELLE_BRUT}, {IDC_NET_COMMERCIAL, IDC_LIBELLE_NET_COMMERCIAL},
           {IDC_TVA_PORT, IDC_LIBELLE_TVA_PORT}, {IDC_TAUX_ESCOMPTE, IDC_LIBELLE_ESCOMPTE},
           {IDC_NET_FINANCIER, IDC_LIBELLE_NET_FINANCIER}, {IDC_DIVERS, IDC_LIBELLE_DIVERS},
           {IDC_ACOMPTES, IDC_LIBELLE_ACOMPTES}, {IDC_TOTAL_ECHEANCES, IDC_LIBELLE_TOTAL_ECHEANCES},
           {IDC_MODE_DEFAUT, IDC_LIBELLE_MODE_DEFAUT}}) {
    QWidget* l = Controle(valeur + 100000);
    m_controles.erase(valeur + 100000);
    l->setObjectName(QStringLiteral("ctl%1").arg(id));
    m_controles[id] = l;
  }
  // The entry mode of each footer discount: a rate or an amount.
  const struct {
    int taux, montant;
    const char* texte;
    const char* texteMontant;
  } remises[] = {{IDC_RADIO_REMISE_TAUX, IDC_RADIO_REMISE_MONTANT, "&Remise :", "Remise en montant :"},
                 {IDC_RADIO_SUPP_TAUX, IDC_RADIO_SUPP_MONTANT, "Remise &supplémentaire  :", "Remise supp. en montant :"}};
  for (const auto& r : remises) {
    auto* groupeRadios = new QButtonGroup(this);
    for (const int id : {r.taux, r.montant}) {
      auto* radio = new QRadioButton(ToQString(Chaine(id == r.taux ? r.texte : r.texteMontant)), this);
      groupeRadios->addButton(radio);
      placer(radio, id, ligne++, 0);
      connect(radio, &QRadioButton::clicked, this, [this, id] { OnRadioRemise(id); });
    }
  }
  for (const auto& [id, texte] : std::initializer_list<std::pair<int, const char*>>{
           {IDC_POURCENT_SUPP, "%"},
           {IDC_POURCENT_ESCOMPTE, "%"}, {IDC_LIBELLE_TOTAL_REGLEMENTS, "Total Règlements :"},
           {IDC_LIBELLE_TOTAL_ACOMPTES, "Total Acomptes :"}, {IDC_LIBELLE_NET_TTC, "Net TTC :"},
           {IDC_LIBELLE_NET_A_PAYER, "NET A PAYER :"}, {26811, "&Jours"}, {26815, "&Le :"}})
    libelle(id, texte, ligne++, 0);
  for (const int id : {IDC_NET_TTC, IDC_NET_A_PAYER}) {
    auto* s = new GStatic(id, this);
    placer(s, id, ligne++, 1);
    s->SetTitleFont();
  }
  const struct {
    int id;
    DFieldLayout field;
    uint32_t table, variable;
  } combos[] = {{IDC_MODE_REGLEMENT, F::CodeReglement, dict::ModeRegl::kTableId, dict::ModeRegl::Code.id},
                {IDC_MODE_ECHEANCE, F::CodeReglementDefaut, dict::ModeRegl::kTableId, dict::ModeRegl::Code.id}};
  for (const auto& c : combos) {
    auto* combo = new GEditCombo(c.id, this);
    combo->Bind(FieldDesc(c.field));
    combo->Init(c.table, 0, 1, c.variable);
    placer(combo, c.id, ligne++, 1);
  }
  for (const auto& [id, texte] : std::initializer_list<std::pair<int, const char*>>{
           {IDC_BOUTON_REGLEMENT, "Règlement :"}, {IDC_BOUTON_ACOMPTE, "Acompte :"}}) {
    auto* bouton = new GURLButton(id, this);
    bouton->setText(ToQString(Chaine(texte)));
    bouton->setToolTip(ToQString(Chaine("Accès à la fiche mode de règlement")));
    placer(bouton, id, ligne++, 0);
    connect(bouton, &QPushButton::clicked, this, [this, commande = id] { OnCommande(commande); });
  }
  auto* regle = new QComboBox(this);
  facture::RemplirRegles(regle);
  placer(regle, IDC_REGLE, ligne++, 1);
  connect(regle, &QComboBox::activated, this, [this](int index) {
    Entete()[F::EchRegle.offset] = static_cast<uint8_t>(index);
    OnPiedChange(IDC_REGLE);
  });
  auto* date = new GDateEdit(IDC_DATE_ECHEANCE, this);
  placer(date, IDC_DATE_ECHEANCE, ligne++, 1);
  connect(date, &QDateEdit::dateChanged, this, [this, date] {
    if (Entete()) RecordPut<EDate>(Entete(), F::EchDate.offset, date->GetDate());
  });
  placer(new QLabel(ToQString(Chaine("&Echéance :")), this), 25447, ligne++, 0);
  // The eco-tax totals: a link to their VAT detail, or a plain caption.
  for (const auto& [bouton, id, champ, texte] :
       std::initializer_list<std::tuple<int, int, DFieldLayout, const char*>>{
           {IDC_BOUTON_DEEE, IDC_DEEE, F::TotalDEEE, "Total DEEE TTC :"},
           {IDC_BOUTON_ECO_MOBILIER, IDC_ECO_MOBILIER, F::TotalEcoMobilier, "Total éco-participation sur mobilier TTC :"}}) {
    auto* lien = new GURLButton(bouton, this);
    lien->setText(ToQString(Chaine(texte)));
    placer(lien, bouton, ligne, 0);
    const int commande = bouton;
    connect(lien, &QPushButton::clicked, this, [this, commande] { OnCommande(commande); });
    auto* total = new ECurrencyStatic(id, this);
    total->Bind(FieldDesc(champ));
    placer(total, id, ligne++, 1);
  }
  libelle(IDC_LIBELLE_DEEE, "Total DEEE TTC :", ligne++, 0);
  placer(new QLabel(this), IDC_ICONE_ECO, ligne++, 0);
  PlacerLegendesPied();
}

void CPiedTabView::PlacerLegendesPied() {
  // Each caption on the row of what it names (column 0), the signs and
  // the second fields of a row after it: the discounts' choices, the
  // terms' "Jours", rule and "Le :", the payment's link, mode and amount.
  const struct {
    int id, ligneDe, colonne;
  } places[] = {{IDC_RADIO_REMISE_TAUX, IDC_TAUX_REMISE, 0},
                {IDC_RADIO_REMISE_MONTANT, IDC_MONTANT_REMISE, 0},
                {IDC_RADIO_SUPP_TAUX, IDC_TAUX_SUPP, 0},
                {IDC_POURCENT_SUPP, IDC_TAUX_SUPP, 2},
                {IDC_RADIO_SUPP_MONTANT, IDC_MONTANT_SUPP, 0},
                {IDC_POURCENT_ESCOMPTE, IDC_TAUX_ESCOMPTE, 2},
                {IDC_ESCOMPTE, IDC_TAUX_ESCOMPTE, 3},
                {25447, IDC_MODE_ECHEANCE, 0},
                {IDC_DATE_ECHEANCE, IDC_MODE_ECHEANCE, 2},
                {26811, IDC_JOURS, 0},
                {IDC_REGLE, IDC_JOURS, 3},
                {26815, IDC_JOUR_MOIS, 0},
                {IDC_REGLEMENT, IDC_REGLEMENT, 2},
                {IDC_MODE_REGLEMENT, IDC_REGLEMENT, 1},
                {IDC_BOUTON_REGLEMENT, IDC_REGLEMENT, 0},
                {IDC_BOUTON_ACOMPTE, IDC_REGLEMENT, 0},
                {IDC_LIBELLE_TOTAL_REGLEMENTS, IDC_TOTAL_REGLEMENTS, 0},
                {IDC_LIBELLE_TOTAL_ACOMPTES, IDC_TOTAL_REGLEMENTS, 0},
                {IDC_LIBELLE_NET_TTC, IDC_NET_TTC, 0},
                {IDC_LIBELLE_NET_A_PAYER, IDC_NET_A_PAYER, 0},
                {IDC_LIBELLE_DEEE, IDC_DEEE, 0}};
  for (const auto& p : places) {
    QWidget* w = Controle(p.id);
    QWidget* repere = Controle(p.ligneDe);
    if (!w || !repere) continue;
    int ligne = 0, colonne = 0, lignes = 0, colonnes = 0;
    m_grille->getItemPosition(m_grille->indexOf(repere), &ligne, &colonne, &lignes, &colonnes);
    m_grille->removeWidget(w);
    m_grille->addWidget(w, ligne, p.colonne);
  }
  for (const auto& [id, champ] : std::initializer_list<std::pair<int, int>>{
           {IDC_RADIO_REMISE_TAUX, IDC_TAUX_REMISE}, {IDC_RADIO_REMISE_MONTANT, IDC_MONTANT_REMISE},
           {IDC_RADIO_SUPP_TAUX, IDC_TAUX_SUPP}, {IDC_RADIO_SUPP_MONTANT, IDC_MONTANT_SUPP},
           {25447, IDC_MODE_ECHEANCE}, {26811, IDC_JOURS}, {26815, IDC_JOUR_MOIS}})
    if (auto* label = qobject_cast<QLabel*>(Controle(id))) label->setBuddy(Controle(champ));
}

bool CPiedTabView::MasqueEcoMobilierTiers() const {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[CPiece::kSocieteExclureEcoMobilier];
}

void CPiedTabView::MajEcoTaxes(bool initial) {
  const uint8_t* c = Entete();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool masqueDEEE =
      societe && societe[EstAchat() ? CPiece::kSocieteExclureDEEEAchats : CPiece::kSocieteExclureDEEEVentes];
  // 0 shown, 1 hidden, unset: as the company (or the supplier) says.
  const auto affichee = [](uint8_t affichage, bool masque) {
    return affichage == 0 || (affichage == CPiece::kNonDefini && !masque);
  };
  const bool deee = affichee(c[CPiece::kExclureDEEE], masqueDEEE);
  const bool mobilier = affichee(c[CPiece::kExclureEcoMobilier], MasqueEcoMobilierTiers());
  const int32_t detailDEEE = RecordGet<int32_t>(c, CPiece::kModeDEEE);
  const int32_t detailMobilier = RecordGet<int32_t>(c, CPiece::kModeEcoMobilier);
  const bool totalDEEE = Lire(c, CPiece::kTotalDEEE) != 0, totalMobilier = Lire(c, CPiece::kTotalEcoMobilier) != 0;
  if (initial) {
    Montrer({IDC_ICONE_ECO}, false);
    Montrer({IDC_BOUTON_DEEE, IDC_DEEE, IDC_LIBELLE_DEEE}, false);
    if (deee) {
      Montrer({IDC_DEEE}, true);
      Montrer({IDC_BOUTON_DEEE, IDC_ICONE_ECO}, detailDEEE == 1);
      Montrer({IDC_LIBELLE_DEEE}, detailDEEE != 1);
      Controle(IDC_BOUTON_DEEE)->setToolTip(ToQString(Chaine("Détail de la TVA DEEE")));
    }
    const bool montrerMobilier = detailMobilier != 0 && mobilier;
    Montrer({IDC_BOUTON_ECO_MOBILIER, IDC_ECO_MOBILIER}, montrerMobilier);
    if (montrerMobilier) {
      Montrer({IDC_ICONE_ECO}, true);
      Controle(IDC_BOUTON_ECO_MOBILIER)
          ->setToolTip(ToQString(Chaine("Détail de la TVA de l'éco-participation sur mobilier")));
    }
    return;
  }
  Montrer({IDC_ICONE_ECO}, false);
  if (deee) {
    if (detailDEEE == 1) {
      Montrer({IDC_ICONE_ECO, IDC_BOUTON_DEEE, IDC_DEEE}, totalDEEE);
      Montrer({IDC_LIBELLE_DEEE}, false);
    } else {
      Montrer({IDC_BOUTON_DEEE}, false);
      Montrer({IDC_LIBELLE_DEEE, IDC_DEEE}, true);
    }
  }
  if (mobilier && detailMobilier == 1) {
    if (totalMobilier) Montrer({IDC_ICONE_ECO}, true);
    Montrer({IDC_BOUTON_ECO_MOBILIER, IDC_ECO_MOBILIER}, totalMobilier);
  }
}

uint8_t* CPiedTabView::Entete() const {
  CFactureDoc* doc = GetDocument();
  return doc ? static_cast<uint8_t*>(doc->GetCopie().GetBuffer()) : nullptr;
}

bool CPiedTabView::IsCentralisation() const { return Entete()[F::SansEcheances.offset] != 0; }

bool CPiedTabView::EstFactureVue() const { return Entete()[CPiece::kTypePiece] == TypePiece::kFacture; }

void CPiedTabView::Montrer(std::initializer_list<int> controles, bool visible) {
  for (const int id : controles)
    if (QWidget* w = Controle(id)) w->setVisible(visible);
}

void CPiedTabView::PrendreInstantane() {
  const uint8_t* c = Entete();
  m_instantane.assign(c, c + CPiece::kTailleRecord);
}

void CPiedTabView::OnInitialUpdate() {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  uint8_t* c = Entete();
  EControl::SetOrigin(this, c);
  PrendreInstantane();
  Controle(IDC_TIERS)->setToolTip(ToQString(Chaine("Consulter la fiche client")));
  if (!RecordGet<EDate>(c, F::EchDate.offset).IsValid())
    RecordPut<EDate>(c, F::EchDate.offset, RecordGet<EDate>(c, CPiece::kDatePiece));
  const bool centralisation = IsCentralisation();
  if (!EstFactureVue() || centralisation) {
    Montrer({IDC_BOUTON_REGLEMENT, IDC_LIBELLE_TOTAL_REGLEMENTS, 25447, IDC_MODE_ECHEANCE, IDC_JOURS, 26811, IDC_REGLE,
             26815, IDC_JOUR_MOIS, IDC_SPIN_JOURS, IDC_SPIN_JOUR_MOIS, IDC_DATE_ECHEANCE, IDC_LIBELLE_TOTAL_ECHEANCES, IDC_TOTAL_ECHEANCES,
             IDC_LIBELLE_MODE_DEFAUT, IDC_MODE_DEFAUT, IDC_TOTAL_REGLEMENTS},
            false);
    Montrer({IDC_BOUTON_ACOMPTE}, Lire(c, F::MontantDeduit.offset) == 0);
  }
  if (centralisation) {
    Montrer({IDC_MODE_REGLEMENT, IDC_REGLEMENT, IDC_LIBELLE_ACOMPTES, IDC_ACOMPTES, IDC_BOUTON_ACOMPTE, IDC_TAUX_ESCOMPTE,
             IDC_ESCOMPTE, IDC_NET_A_PAYER, IDC_LIBELLE_NET_A_PAYER, IDC_POURCENT_ESCOMPTE, IDC_LIBELLE_ESCOMPTE,
             IDC_NET_FINANCIER, IDC_LIBELLE_NET_FINANCIER},
            false);
    static_cast<QLabel*>(Controle(IDC_LIBELLE_NET_COMMERCIAL))->setText(ToQString(Texte(kNetHT)));
    if (!EstAchat()) static_cast<QGroupBox*>(Controle(IDC_GROUPE_TIERS))->setTitle(ToQString(Chaine(kCaisse)));
  }
  if (c[CPiece::kAutoLiquidation]) Controle(IDC_DIVERS)->setEnabled(false);
  m_dernierNetAPayer = Lire(c, CPiece::kResteAPayer);
  MajRadiosRemise(false);
  MajRadiosRemiseSupp(false);
  static_cast<QRadioButton*>(Controle(IDC_RADIO_TVA))->setChecked(true);
  m_tableTaux = tvaTable;
  RafraichirTaux();
  Rafraichir();
  MajZoneReglement();
  MajZoneEcheance();
  MajAutoLiquidation();
  MajEcoTaxes(true);
}

void CPiedTabView::Rafraichir(int sauf) {
  for (const auto& [id, w] : m_controles) {
    if (id == sauf) continue;
    if (EControl* controle = EControl::Of(w)) controle->UpdateFromRecord();
  }
  if (auto* regle = qobject_cast<QComboBox*>(Controle(IDC_REGLE))) regle->setCurrentIndex(Entete()[F::EchRegle.offset]);
  if (auto* date = dynamic_cast<GDateEdit*>(Controle(IDC_DATE_ECHEANCE)))
    date->SetDate(RecordGet<EDate>(Entete(), F::EchDate.offset));
  static_cast<QLabel*>(Controle(IDC_DATE))->setText(ToQString(RecordGet<EDate>(Entete(), CPiece::kDatePiece).DateToString()));
  static_cast<QPushButton*>(Controle(IDC_TIERS))
      ->setText(ToQString(facture::Texte(Entete(), F::NomTiers.offset, F::NomTiers.width)));
  EcrireMontants();
}

void CPiedTabView::Rafraichir(std::initializer_list<int> controles) {
  for (const int id : controles)
    if (QWidget* w = Controle(id))
      if (EControl* controle = EControl::Of(w)) controle->UpdateFromRecord();
}

void CPiedTabView::EcrireMontants() {
  CFactureDoc* doc = GetDocument();
  const uint8_t* c = Entete();
  const Chaine symbole = montants::Symbole(doc->GetDevise());
  const double net = Lire(c, CPiece::kResteAPayer), ttc = Lire(c, CPiece::kNetAPayer);
  auto* netAPayer = static_cast<QLabel*>(Controle(IDC_NET_A_PAYER));
  netAPayer->setText(ToQString(montants::Texte(net, DecimalesMontant(), symbole)));
  netAPayer->setStyleSheet(montants::Couleur(net));
  auto* netTTC = static_cast<QLabel*>(Controle(IDC_NET_TTC));
  netTTC->setText(ToQString(montants::Texte(ttc, DecimalesMontant(), symbole)));
  netTTC->setStyleSheet(montants::Couleur(ttc));
  // A stored invoice whose net to pay changes sign becomes a credit note,
  // or back: its title follows as soon as the value changes.
  if (doc->IsStored() && EstFactureVue() && ((m_dernierNetAPayer > 0 && net < 0) || (m_dernierNetAPayer < 0 && net > 0)))
    doc->RenommerPiece();
  m_dernierNetAPayer = net;
}

void CPiedTabView::OnUpdate(CFacturePage* sender, long hint) {
  if (!(hint & 2) && (!sender || sender == this)) return;
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  if (!EstAchat()) doc->GetCopie().RecalcPiece(false);
  RafraichirTaux();
  Rafraichir(ControleDuHint(hint));
  if (hint != 27156 && hint != 25110) MajZoneReglement();
  MajZoneEcheance();
  MajAutoLiquidation();
  MajEcoTaxes(false);
}

void CPiedTabView::MajAutoLiquidation() {
  const bool autoLiquidation = Entete()[CPiece::kAutoLiquidation] != 0;
  for (const int id : {IDC_DIVERS}) {
    auto* edit = static_cast<QLineEdit*>(Controle(id));
    edit->setEnabled(!autoLiquidation);
    if (autoLiquidation) edit->clear();
  }
}

void CPiedTabView::OnActivateView(bool active, CFacturePage* other) {
  CFactureDoc* doc = GetDocument();
  if (!doc || !active || other == this) return;
  const bool depuisAutreOnglet = other != nullptr;
  uint8_t* c = Entete();
  CPiece& copie = doc->GetCopie();
  const EDate dateVue = RecordGet<EDate>(c, F::EchDate.offset);
  copie.SetKeyRangePaiements();
  CPaiement& paiements = *copie.GetPaiements();
  const std::vector<uint8_t> entete(c, c + CPiece::kTailleRecord);
  std::vector<std::vector<uint8_t>> liste;
  for (long pos = paiements.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiements.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    liste.emplace_back(p, p + CPaiement::kTailleRecord);
  }
  std::memcpy(c, entete.data(), entete.size());
  if (Lire(c, CPiece::kTotalRegle) == 0 && !c[CPiece::kCodeReglement] && liste.size() <= 1) doc->SyncReglementPied(false);
  EControl::SetOrigin(this, c);
  AppliquerModeRemiseTTC();
  if (depuisAutreOnglet) {
    doc->MajTotalReglements();
    if (!doc->CheckEcheances()) doc->RecalcEcheances(false);
    doc->GenererEcheancesReste(false);
    if (liste.size() == 1) {
      std::memcpy(c + CPiece::kCodeReglement, liste.front().data() + CPaiement::kCodeModeRegl, CPiece::kTailleCodeReglement);
      Rafraichir({IDC_MODE_REGLEMENT});
    }
    RecordPut<EDate>(c, F::EchDate.offset, dateVue);
  }
  Rafraichir();
  MajAutoLiquidation();
  PrendreInstantane();
}

void CPiedTabView::OnPiedChange(int control) {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  uint8_t* c = Entete();
  const auto borner = [&](int id, const DFieldLayout& pied, int max) {
    auto* edit = static_cast<QLineEdit*>(Controle(id));
    int valeur = FromQString(edit->text()).GetLength() ? edit->text().toInt() : 0;
    if (valeur > max) valeur = 1;
    if (pied.width == 2)
      RecordPut<int16_t>(c, pied.offset, static_cast<int16_t>(valeur));
    else
      c[pied.offset] = static_cast<uint8_t>(valeur);
    Rafraichir({id});
  };
  if (control == IDC_JOURS) borner(IDC_JOURS, F::EchJours, kJoursMax);
  if (control == IDC_JOUR_MOIS) borner(IDC_JOUR_MOIS, F::EchJourMois, kJourMoisMax);
  doc->OnPiedModified(control);
  c = Entete();
  switch (control) {
    case IDC_MONTANT_REMISE:
      Rafraichir({IDC_TAUX_REMISE});
      c[c[CPiece::kRemiseTTC] ? CPiece::kRemiseTTCEnMontant : CPiece::kRemiseEnMontant] = 1;
      c[c[CPiece::kRemiseTTC] ? CPiece::kRemiseEnMontant : CPiece::kRemiseTTCEnMontant] = 0;
      MajRadiosRemise(false);
      Rafraichir({IDC_TOTAL_ECHEANCES, IDC_MODE_DEFAUT});
      break;
    case IDC_TAUX_REMISE:
      c[CPiece::kRemiseEnMontant] = c[CPiece::kRemiseTTCEnMontant] = 0;
      MajRadiosRemise(true);
      break;
    case IDC_MODE_REGLEMENT:
      if (c[CPiece::kCodeReglement]) break;
      Ecrire(c, CPiece::kTotalRegle, 0);
      Rafraichir({IDC_REGLEMENT});
      doc->SyncReglementPied(false);
      doc->GetCopie().CalcTotaux();
      doc->GetCopie().CalcResteAPayer();
      OnUpdate(this, 25110);
      MajZoneEcheance();
      break;
    case IDC_REGLE:
    case IDC_JOURS:
    case IDC_JOUR_MOIS:
      RecordPut<int16_t>(c, CPiece::kJoursEcheance, RecordGet<int16_t>(c, F::EchJours.offset));
      c[CPiece::kJourEcheance] = c[F::EchJourMois.offset];
      c[CPiece::kTypeEcheance] = c[F::EchRegle.offset];
      c[CPiece::kModeCalculEcheance] = c[F::EchParam.offset];
      Rafraichir({IDC_DATE_ECHEANCE});
      if (auto* date = dynamic_cast<GDateEdit*>(Controle(IDC_DATE_ECHEANCE))) date->SetDate(RecordGet<EDate>(c, F::EchDate.offset));
      break;
    case IDC_TAUX_SUPP:
      c[CPiece::kRemiseSuppEnMontant] = 0;
      MajRadiosRemiseSupp(true);
      break;
    case IDC_MONTANT_SUPP:
      Rafraichir({IDC_TAUX_SUPP});
      c[CPiece::kRemiseSuppEnMontant] = 1;
      MajRadiosRemiseSupp(false);
      Rafraichir({IDC_TOTAL_ECHEANCES, IDC_MODE_DEFAUT});
      break;
    case IDC_TAUX_ESCOMPTE: Rafraichir({IDC_ESCOMPTE}); break;
    case IDC_TOTAL_ECHEANCES: break;
    default: Rafraichir({IDC_TOTAL_ECHEANCES, IDC_MODE_DEFAUT}); break;
  }
  EcrireMontants();
}

void CPiedTabView::OnKillFocus(int control) {
  CFactureDoc* doc = GetDocument();
  if (!doc || m_instantane.size() < static_cast<size_t>(CPiece::kTailleRecord)) return;
  const uint8_t* avant = m_instantane.data();
  uint8_t* c = Entete();
  const bool visible = isVisible();
  const bool enregistrement = doc->IsEnregistrement();
  switch (control) {
    case IDC_REGLEMENT:
      if (Lire(c, CPiece::kTotalRegle) == Lire(avant, CPiece::kTotalRegle)) return;
      if (Lire(c, CPiece::kTotalRegle) == 0) {
        std::memset(c + CPiece::kCodeReglement, 0, CPiece::kTailleCodeReglement);
        Rafraichir({IDC_MODE_REGLEMENT});
      }
      doc->GetCopie().CalcResteAPayer();
      doc->SyncReglementPied(false);
      if (Lire(c, CPiece::kTotalEcheances) != 0) Rafraichir({IDC_TOTAL_ECHEANCES});
      OnUpdate(this, 2);
      return;
    case IDC_MODE_REGLEMENT:
      if (visible && Differe(c, avant, F::CodeReglement)) doc->SyncReglementPied(false);
      return;
    case IDC_MODE_ECHEANCE:
      if (!enregistrement && Differe(c, avant, F::CodeReglementDefaut)) OnEcheanceModifiee(false);
      return;
    case IDC_JOURS:
    case IDC_JOUR_MOIS:
    case IDC_REGLE:
      if (!enregistrement && visible &&
          (Differe(c, avant, F::JoursEcheance) || Differe(c, avant, F::JourEcheance) || Differe(c, avant, F::TypeEcheance)))
        OnEcheanceModifiee(true);
      return;
    case IDC_DATE_ECHEANCE:
      if (!enregistrement && visible && Differe(c, avant, F::EchDate)) OnEcheanceModifiee(true);
      return;
    case IDC_ACOMPTES:
    case IDC_MONTANT_SUPP:
    case IDC_TAUX_SUPP:
    case IDC_DIVERS:
    case IDC_MONTANT_REMISE:
    case IDC_TAUX_REMISE:
    case IDC_PORT:
      if (const DFieldLayout* champ = ChampDe(control))
        if (!enregistrement && visible && Differe(c, avant, *champ)) OnEcheanceModifiee(false);
      return;
    default: return;
  }
}

void CPiedTabView::OnEcheanceModifiee(bool garderDate) {
  CFactureDoc* doc = GetDocument();
  uint8_t* c = Entete();
  const EDate date = RecordGet<EDate>(c, F::EchDate.offset);
  Ecrire(c, CPiece::kTotalEcheances, 0);
  doc->GenererEcheancesReste(false);
  c = Entete();
  Rafraichir({IDC_TOTAL_ECHEANCES, IDC_MODE_ECHEANCE});
  if (!garderDate) return;
  CPiece& copie = doc->GetCopie();
  copie.SetKeyRangeEcheances();
  CGEcheance& echeances = *copie.GetEcheances();
  const std::vector<uint8_t> entete(c, c + CPiece::kTailleRecord);
  std::vector<long> positions;
  for (long pos = echeances.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = echeances.GetNext()) positions.push_back(pos);
  std::memcpy(c, entete.data(), entete.size());
  if (positions.size() != 1 || echeances.RePos(positions.front()) < 0) return;
  auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
  e[CGEcheance::kParamEcheance] = c[F::EchParam.offset];
  RecordPut<EDate>(e, CGEcheance::kDateEcheance, date);
  RecordPut<EDate>(c, F::EchDate.offset, date);
  e[CGEcheance::kJourEcheance] = c[F::EchJourMois.offset];
  RecordPut<uint16_t>(e, CGEcheance::kNbJours, static_cast<uint16_t>(RecordGet<int16_t>(c, F::EchJours.offset)));
  e[CGEcheance::kRegleEcheance] = c[F::EchRegle.offset];
  echeances.Update(positions.front());
  std::memcpy(c, entete.data(), entete.size());
}

void CPiedTabView::OnComboChoisi(int control) {
  CFactureDoc* doc = GetDocument();
  doc->OnPiedComboChoisi(control);
  uint8_t* c = Entete();
  if (control == IDC_MODE_REGLEMENT) {
    MajZoneReglement();
    if (Differe(c, m_instantane.data(), F::CodeReglement)) doc->SyncReglementPied(false);
  } else if (control == IDC_MODE_ECHEANCE) {
    c[F::PourcentEcheance.offset] = 0;
    doc->RecalcEcheances(false);
    MajZoneEcheance();
  }
}

void CPiedTabView::MajZoneEcheance() {
  if (!EstFactureVue() || IsCentralisation()) return;
  CFactureDoc* doc = GetDocument();
  uint8_t* c = Entete();
  CPiece& copie = doc->GetCopie();
  const std::vector<uint8_t> entete(c, c + CPiece::kTailleRecord);
  copie.SetKeyRangeEcheances();
  int echeances = 0;
  for (long pos = copie.GetEcheances()->GetFirst(CGEcheance::kCleDocument); pos >= 0 && echeances < 2;
       pos = copie.GetEcheances()->GetNext())
    ++echeances;
  std::memcpy(c, entete.data(), entete.size());
  const bool simple = Lire(c, CPiece::kTotalRegle) == 0 && echeances <= 1;
  CModeRegl modes;
  modes.SetReadLinks(false);
  if (c[CPiece::kCodeReglementDefaut] && modes.GetEqual(0, c + CPiece::kCodeReglementDefaut, CPiece::kTailleCodeReglement) >= 0) {
    std::memcpy(c + F::LibelleReglementDefaut.offset, static_cast<const uint8_t*>(modes.GetBuffer()) + CModeRegl::kLibelle,
                std::min<int>(F::LibelleReglementDefaut.width, CModeRegl::kTailleLibelle));
  } else {
    std::memset(c + CPiece::kCodeReglementDefaut, 0, CPiece::kTailleCodeReglement);
    std::memset(c + F::LibelleReglementDefaut.offset, 0, F::LibelleReglementDefaut.width);
  }
  Montrer({IDC_LIBELLE_TOTAL_ECHEANCES, IDC_MODE_DEFAUT, IDC_LIBELLE_MODE_DEFAUT, IDC_TOTAL_ECHEANCES}, !simple);
  Montrer({IDC_MODE_ECHEANCE, IDC_DATE_ECHEANCE, IDC_REGLE, IDC_JOUR_MOIS, IDC_JOURS, IDC_SPIN_JOURS,
           IDC_SPIN_JOUR_MOIS, 26815, 26811, 25447},
          simple);
  Rafraichir({IDC_MODE_ECHEANCE, IDC_JOUR_MOIS, IDC_JOURS, IDC_TOTAL_ECHEANCES, IDC_MODE_DEFAUT});
}

void CPiedTabView::MajZoneReglement() {
  if (IsCentralisation()) return;
  CFactureDoc* doc = GetDocument();
  uint8_t* c = Entete();
  CPiece& copie = doc->GetCopie();
  const std::vector<uint8_t> entete(c, c + CPiece::kTailleRecord);
  copie.SetKeyRangePaiements();
  CPaiement& paiements = *copie.GetPaiements();
  int nombre = 0;
  bool lieAcompte = false, remis = false;
  for (long pos = paiements.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiements.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    remis = remis || p[CPaiement::kRemisEnBanque];
    if (nombre == 0)
      lieAcompte = p[CPaiement::kPrefixeAcompte] != 0 || RecordGet<int32_t>(p, CPaiement::kNumeroAcompte) != 0;
    ++nombre;
  }
  std::memcpy(c, entete.data(), entete.size());
  const bool editable = !remis && nombre <= 1 && !lieAcompte;
  const bool facture = EstFactureVue();
  const int bouton = facture ? IDC_BOUTON_REGLEMENT : IDC_BOUTON_ACOMPTE;
  const int total = facture ? IDC_LIBELLE_TOTAL_REGLEMENTS : IDC_LIBELLE_TOTAL_ACOMPTES;
  Montrer({facture ? IDC_BOUTON_ACOMPTE : IDC_BOUTON_REGLEMENT,
           facture ? IDC_LIBELLE_TOTAL_ACOMPTES : IDC_LIBELLE_TOTAL_REGLEMENTS},
          false);
  Montrer({IDC_REGLEMENT, IDC_MODE_REGLEMENT, bouton}, editable);
  Montrer({total, IDC_TOTAL_REGLEMENTS}, !editable);
  Rafraichir({IDC_REGLEMENT, IDC_MODE_REGLEMENT, IDC_TOTAL_REGLEMENTS});
}

void CPiedTabView::MajRadiosRemise(bool recalculer) {
  uint8_t* c = Entete();
  const bool montant = c[c[CPiece::kRemiseTTC] && !EstAchat() ? CPiece::kRemiseTTCEnMontant : CPiece::kRemiseEnMontant] != 0;
  static_cast<QRadioButton*>(Controle(montant ? IDC_RADIO_REMISE_MONTANT : IDC_RADIO_REMISE_TAUX))->setChecked(true);
  if (montant || !recalculer) return;
  GetDocument()->OnPiedModified(IDC_TAUX_REMISE);
  Rafraichir({IDC_MONTANT_REMISE, IDC_TOTAL_ECHEANCES});
}

void CPiedTabView::MajRadiosRemiseSupp(bool recalculer) {
  uint8_t* c = Entete();
  if (c[CPiece::kRemiseTTC] && !EstAchat()) return;
  const bool montant = c[CPiece::kRemiseSuppEnMontant] != 0;
  static_cast<QRadioButton*>(Controle(montant ? IDC_RADIO_SUPP_MONTANT : IDC_RADIO_SUPP_TAUX))->setChecked(true);
  if (montant || !recalculer) return;
  GetDocument()->OnPiedModified(IDC_TAUX_SUPP);
  Rafraichir({IDC_MONTANT_SUPP, IDC_TOTAL_ECHEANCES});
}

void CPiedTabView::OnRadioRemise(int id) {
  uint8_t* c = Entete();
  // The first discount keeps one flag per mode; the purchase footer uses
  // the normal one only.
  const bool ttc = c[CPiece::kRemiseTTC] && !EstAchat();
  switch (id) {
    case IDC_RADIO_REMISE_TAUX:
      c[CPiece::kRemiseEnMontant] = c[CPiece::kRemiseTTCEnMontant] = 0;
      MajRadiosRemise(true);
      break;
    case IDC_RADIO_REMISE_MONTANT:
      c[ttc ? CPiece::kRemiseTTCEnMontant : CPiece::kRemiseEnMontant] = 1;
      c[ttc ? CPiece::kRemiseEnMontant : CPiece::kRemiseTTCEnMontant] = 0;
      break;
    case IDC_RADIO_SUPP_TAUX:
      c[CPiece::kRemiseSuppEnMontant] = 0;
      MajRadiosRemiseSupp(true);
      break;
    case IDC_RADIO_SUPP_MONTANT: c[CPiece::kRemiseSuppEnMontant] = 1; break;
    default: break;
  }
}

void CPiedTabView::AppliquerModeRemiseTTC() {
  CFactureDoc* doc = GetDocument();
  uint8_t* c = Entete();
  doc->GetCopie().CalcRemise(false, false);
  const bool ttc = c[CPiece::kRemiseTTC] != 0;
  if (!IsCentralisation() || ttc)
    Montrer({IDC_RADIO_SUPP_TAUX, IDC_TAUX_SUPP, IDC_POURCENT_SUPP, IDC_RADIO_SUPP_MONTANT, IDC_MONTANT_SUPP,
             IDC_LIBELLE_ESCOMPTE, IDC_TAUX_ESCOMPTE, IDC_POURCENT_ESCOMPTE, IDC_ESCOMPTE, IDC_LIBELLE_NET_FINANCIER,
             IDC_NET_FINANCIER},
            !ttc);
  static_cast<QLabel*>(Controle(IDC_LIBELLE_BRUT))->setText(ToQString(Texte(ttc ? kBrutTTC : kBrutHT)));
  static_cast<QLabel*>(Controle(IDC_LIBELLE_NET_COMMERCIAL))->setText(ToQString(Texte(ttc ? kNetTTC : kNetCommercialHT)));
  EControl::Of(Controle(IDC_NET_COMMERCIAL))->Bind(FieldDesc(ttc ? F::NetAPayer : F::TotalHTNet));
  EControl::Of(Controle(IDC_BRUT))->Bind(FieldDesc(ttc ? F::TotalTTCBrut : F::TotalHTBrut));
  EControl::Of(Controle(IDC_MONTANT_REMISE))->Bind(FieldDesc(ttc ? F::MontantRemiseTTC : F::MontantRemise));
  Rafraichir({IDC_MONTANT_REMISE, IDC_MONTANT_SUPP, IDC_TAUX_REMISE, IDC_TAUX_SUPP, IDC_BRUT, IDC_TAUX_ESCOMPTE,
              IDC_NET_COMMERCIAL});
  MajRadiosRemise(false);
  doc->GetCopie().CalcResteAPayer();
  doc->UpdateAllViews(nullptr, 2);
}

int CPiedTabView::CompterTaux() const {
  const uint8_t* c = Entete();
  int n = 0;
  for (int i = 0; i < CPiece::kNbCodesTaxe; ++i) {
    const double* tva = reinterpret_cast<const double*>(c + CPiece::kDetailTaux) + i * CPiece::kTailleDetailTaux;
    const double* tpf = reinterpret_cast<const double*>(c + CPiece::kDetailTauxTPF) + i * CPiece::kTailleDetailTauxTPF;
    double baseTva, baseTpf;
    std::memcpy(&baseTva, tva + 1, sizeof baseTva);
    std::memcpy(&baseTpf, tpf + 1, sizeof baseTpf);
    if (baseTva != 0 || baseTpf != 0) n = i + 1;
  }
  return std::min(n + 1, CPiece::kNbCodesTaxe);
}

CPiedTabView::LigneTaux CPiedTabView::GetLigneTaux(int n) const {
  const uint8_t* c = Entete();
  LigneTaux ligne;
  if (n < 0 || n >= CPiece::kNbCodesTaxe) return ligne;
  const auto lire = [](const uint8_t* entree, int k) {
    double v;
    std::memcpy(&v, entree + k * static_cast<int>(sizeof(double)), sizeof v);
    return v;
  };
  const uint8_t* tva = c + CPiece::kDetailTaux + n * CPiece::kTailleDetailTaux * static_cast<int>(sizeof(double));
  const uint8_t* tpf = c + CPiece::kDetailTauxTPF + n * CPiece::kTailleDetailTauxTPF * static_cast<int>(sizeof(double));
  switch (m_tableTaux) {
    case tvaTable: ligne = {lire(tva, 1), lire(tva, 0), lire(tva, 2)}; break;
    case tpfTable: ligne = {lire(tpf, 1), lire(tpf, 0), lire(tpf, 2)}; break;
    case tvaSurTpfTable: ligne = {lire(tva, 3), lire(tva, 0), lire(tva, 4)}; break;
  }
  return ligne;
}

void CPiedTabView::SetTableTaux(Table table) {
  m_tableTaux = table;
  RafraichirTaux();
}

void CPiedTabView::RafraichirTaux() {
  const int lignes = CompterTaux();
  m_taxes->setRowCount(lignes);
  const EAppServices::Decimals decimales = EAppServices::CurrentDecimals();
  for (int n = 0; n < lignes; ++n) {
    const LigneTaux l = GetLigneTaux(n);
    const double valeurs[] = {l.base, l.taux, l.montant};
    const int precisions[] = {decimales.amounts, decimales.taxes, decimales.amounts};
    for (int k = 0; k < 3; ++k) {
      double v = valeurs[k];
      RoundToDecimals(v, precisions[k]);
      auto* item = new QTableWidgetItem(ToQString(NumberFieldText(v, precisions[k])));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_taxes->setItem(n, k, item);
    }
  }
}

bool CPiedTabView::IsCommandeActive(int id) {
  CFactureDoc* doc = GetDocument();
  if (!doc) return false;
  switch (id) {
    case CFactureDoc::ID_REMISE_TTC: return (doc->IsValidable() || doc->IsStored()) && Entete()[CPiece::kSaisieTTC];
    case CFactureDoc::ID_VALIDER:
    case CFactureDoc::ID_VALIDER_NOUVELLE: return doc->IsModified() && doc->IsValidable();
    case IDC_TIERS:
    case IDC_BOUTON_REGLEMENT:
    case IDC_BOUTON_ACOMPTE:
    case IDC_BOUTON_DEEE:
    case IDC_BOUTON_ECO_MOBILIER: return true;
    default: return doc->IsCommandeActive(id);
  }
}

bool CPiedTabView::OnCommande(int id) {
  CFactureDoc* doc = GetDocument();
  if (!doc) return false;
  switch (id) {
    case IDC_TIERS: return doc->OnCommande(EstAchat() ? CFactureDoc::ID_FICHE_FOURNISSEUR : CFactureDoc::ID_FICHE_CLIENT, this);
    case IDC_BOUTON_REGLEMENT:
    case IDC_BOUTON_ACOMPTE: return doc->OnCommande(CFactureDoc::ID_FICHE_MODE_REGL, this, true);
    case CFactureDoc::ID_REMISE_TTC: {
      if (!IsCommandeActive(id)) return false;
      uint8_t* c = Entete();
      c[CPiece::kRemiseTTC] = c[CPiece::kRemiseTTC] ? 0 : 1;
      PostWindowMessage(this, EControl::WM_CONTROL_MODIFIED, 0, 0);
      if (!c[CPiece::kRemiseTTC] && !EstAchat()) {
        CClient clients;
        clients.SetReadLinks(false);
        if (facture::LireTiers(clients, c) >= 0) {
          Ecrire(c, CPiece::kTauxRemiseSupp, Lire(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kRemiseSupp));
          doc->GetCopie().CalcRemiseSupp();
        }
      }
      AppliquerModeRemiseTTC();
      return true;
    }
    case IDC_BOUTON_DEEE: {
      CDlgTVADEEE detail(Entete(), this);
      detail.DoModal();
      return true;
    }
    case IDC_BOUTON_ECO_MOBILIER: {
      CDlgTVAEcoMobilier detail(Entete(), this);
      detail.DoModal();
      return true;
    }
    case CFactureDoc::ID_VALIDER:
    case ID_ENREGISTRER: return IsCommandeActive(CFactureDoc::ID_VALIDER) && doc->ValiderPage();
    case CFactureDoc::ID_VALIDER_NOUVELLE: return IsCommandeActive(id) && doc->Valider(true);
    default: return doc->OnCommande(id, this);
  }
}

bool CPiedTabView::OnCommandePage(int command) {
  switch (command) {
    case CFactureDoc::ID_REMISE_TTC:
    case CFactureDoc::ID_VALIDER:
    case ID_ENREGISTRER:
      OnCommande(command);
      return true;
    default: return false;
  }
}

bool CPiedTabView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    if (auto* w = qobject_cast<QWidget*>(watched)) OnKillFocus(GetControlId(w));
  return CFacturePageOf<ETabFormView>::eventFilter(watched, event);
}

bool CPiedTabView::event(QEvent* e) {
  EWindowMessage* message = EWindowMessage::From(e);
  CFactureDoc* doc = GetDocument();
  if (!message || !doc) return CFacturePageOf<ETabFormView>::event(e);
  if (TraiterMessagePied(*this, *doc, *message)) return true;
  if (message->message == CFactureDoc::WM_VALIDATION_CHANGED) {
    for (QWidget* w : findChildren<QWidget*>())
      if (qobject_cast<QLineEdit*>(w) || qobject_cast<QDateEdit*>(w) || qobject_cast<QComboBox*>(w) ||
          dynamic_cast<GSpinButton*>(w))
        w->setEnabled(doc->IsValidable());
    MajZoneReglement();
    MajZoneEcheance();
    MajAutoLiquidation();
    message->result = 0;
    return true;
  }
  return CFacturePageOf<ETabFormView>::event(e);
}

void CPiedTabView::contextMenuEvent(QContextMenuEvent* event) {
  if (CFactureDoc* doc = GetDocument()) doc->ShowContextMenu(this, event->globalPos());
}
