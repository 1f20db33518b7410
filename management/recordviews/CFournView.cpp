#include "management/recordviews/CFournView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include <cctype>

#include "base/sTime.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CDevises.h"
#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "data/SystemHelpers.h"
#include "dict/Adresses.h"
#include "dict/Contacts.h"
#include "dict/FamilleFourn.h"
#include "dict/Societe.h"
#include "dict/Fourn.h"
#include "dict/ModeRegl.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "data/TimeHelpers.h"
#include "management/recordviews/RecordViewPages.h"
#include "management/statpages/CCliStats.h"
#include "management/statpages/CStatistiquesTiers.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace FournF = dict::Fourn;
namespace KFourn = dict::Contacts;
namespace AFourn = dict::Adresses;
constexpr unsigned kNoRightFournView = 5805;
// The civility text, of which the record keeps 20 characters.
constexpr int kCiviliteFourn = FournF::CodeTiers.offset;
constexpr int kTailleCiviliteFourn = 21;

int MessageFournView(QWidget* parent, unsigned id, int buttons, int icon) {
  Chaine text;
  text.LoadString(id);
  return EAppServices::ShowTaskMessage(parent, text, buttons, Chaine(), icon, 0);
}

Chaine TexteFournView(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}

QComboBox* ComboFournView(QWidget* parent, int id) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("ctl%1").arg(id));
  return combo;
}

void LabelFournView(QGridLayout* grid, QWidget* parent, int row, int column, const char* text, QWidget* buddy) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setBuddy(buddy);
  grid->addWidget(label, row, column);
  grid->addWidget(buddy, row, column + 1);
}

constexpr int kRibIdsFourn[CBanqueFiche::kNbRib] = {CFournView::IDC_BANQUE, CFournView::IDC_GUICHET,
                                                    CFournView::IDC_COMPTE, CFournView::IDC_CLE};
constexpr const DFieldLayout* kRibFieldsFourn[CBanqueFiche::kNbRib] = {&FournF::CodeBanqueRIBIBAN, &FournF::CodeGuichetRIB,
                                                                       &FournF::NumeroCompteRIB, &FournF::CleCompteRIB};
constexpr const char* kRibLabelsFourn[CBanqueFiche::kNbRib] = {"&Banque :", "&Guichet :", "&Compte :", "&Clef :"};

}  // namespace

const CBanqueFiche::Compte CFournView::kCompte = {
    FournF::IBAN.offset, FournF::BIC.offset, FournF::BIC2.offset, FournF::BIC2.width,
    {FournF::CodeBanqueRIBIBAN.offset, FournF::CodeGuichetRIB.offset, FournF::NumeroCompteRIB.offset, FournF::CleCompteRIB.offset}};

CFournView::CFournView(QWidget* parent)
    : CFicheTravailView(IDD, parent),
      m_cachet(CClientCachet::Nouveau()),
      m_contacts(std::make_unique<CCliContactsTemp>(m_cachet)),
      m_adresses(std::make_unique<CCliAdressesTemp>(m_cachet)),
      m_articles(std::make_unique<CArtFournTemp>()) {
  SetKeyText(FournF::Code.offset, FournF::Code.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  m_code = AddBoundEdit(header, this, this, 0, 0, "&Code :", IDC_CODE, FournF::Code);
  m_civilite = ComboFournView(this, IDC_CIVILITE);
  m_civilite->setEditable(true);
  // The record keeps 20 characters of it.
  m_civilite->lineEdit()->setMaxLength(kTailleCiviliteFourn - 1);
  LabelFournView(header, this, 0, 2, "C&ivilité :", m_civilite);
  m_nom = AddBoundEdit(header, this, this, 1, 0, "&Raison Sociale :", IDC_NOM, FournF::Nom);
  m_famille = new GEditCombo(IDC_FAMILLE, this);
  m_famille->Bind(FieldDesc(FournF::CodeFamille));
  m_famille->Init(dict::FamilleFourn::kTableId, dict::FamilleFourn::Key0.number, dict::FamilleFourn::Key1.number,
                  dict::FamilleFourn::Code.id);
  SetOwnerWindow(m_famille, this);
  LabelFournView(header, this, 1, 2, "&Famille :", m_famille);
  auto* liens = new QHBoxLayout;
  for (const auto& [kind, id, text] : {std::tuple{CClientFiche::lienCarte, int(IDC_PLAN), "&Plan"},
                                       std::tuple{CClientFiche::lienItineraire, int(IDC_ITINERAIRE), "&Itinéraire"}}) {
    m_liens[kind] = new QPushButton(ToQString(text), this);
    m_liens[kind]->setObjectName(QStringLiteral("ctl%1").arg(id));
    liens->addWidget(m_liens[kind]);
    connect(m_liens[kind], &QPushButton::clicked, this, [this, kind = kind] { OpenLink(kind); });
  }
  liens->addStretch(1);
  header->addLayout(liens, 2, 1, 1, 3);
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  layout->addLayout(header);
  m_sheet = new EPropertySheet(this);
  layout->addWidget(m_sheet, 1);
  connect(m_civilite, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (m_filling || !GetBuffer()) return;
    SetModified(true);
    if (!IsModified()) {
      ShowChoix();
      return;
    }
    const Chaine civilite = FromQString(text.left(kTailleCiviliteFourn - 1));
    RecordPutText(GetBuffer(), kCiviliteFourn, kTailleCiviliteFourn, civilite.GetString());
  });

  // Addresses and contacts: the working rows, through the customer's pages.
  m_adressePage = new CFrnAdresse(m_lignes, m_sheet);
  m_contactPage = new CFrnContact(m_lignes, m_sheet);
  m_contactPage->isRendezVousPossible = [this] { return GetPosition() != -1 && TiersExiste(true, CodeFourn()); };
  m_articlesPage = new CFrnArticles([this] { return GetBuffer(); }, *m_articles, m_sheet);

  // Bank account and payment mode.
  auto* banquePage = new QWidget(m_sheet);
  auto* banqueGrid = new QGridLayout(banquePage);
  m_iban = new QLineEdit(banquePage);
  m_iban->setObjectName(QStringLiteral("ctl%1").arg(IDC_IBAN));
  m_iban->setMaxLength(4 + EIBAN::kContentWidth - 1);
  LabelFournView(banqueGrid, banquePage, 0, 0, "&IBAN :", m_iban);
  m_bic = AddBoundEdit(banqueGrid, banquePage, this, 1, 0, "B&IC :", IDC_BIC, FournF::BIC2);
  m_ribGroup = new QGroupBox(ToQString("RIB"), banquePage);
  auto* ribGrid = new QGridLayout(m_ribGroup);
  for (int i = 0; i < CBanqueFiche::kNbRib; ++i) {
    m_rib[i] =
        AddBoundEdit(ribGrid, m_ribGroup, this, 0, 2 * i, kRibLabelsFourn[i], kRibIdsFourn[i], *kRibFieldsFourn[i]);
    m_rib[i]->setMaxLength(CBanqueFiche::LargeurRib(static_cast<CBanqueFiche::Rib>(i)));
    connect(m_rib[i], &QLineEdit::editingFinished, this, [this, i] {
      if (!IsModified()) return;
      CBanqueFiche::CompleterRib(GetBuffer(), static_cast<CBanqueFiche::Rib>(i), kCompte);
      m_rib[i]->UpdateFromRecord();
      if (CBanqueFiche::RibVersIban(GetBuffer(), kCompte)) ShowIban();
    });
  }
  banqueGrid->addWidget(m_ribGroup, 2, 0, 1, 2);
  auto* mode = new GEditCombo(IDC_MODE, banquePage);
  mode->Bind(FieldDesc(FournF::CodeModeRegl2));
  mode->Init(dict::ModeRegl::kTableId, dict::ModeRegl::Key0.number, dict::ModeRegl::Key1.number,
             dict::ModeRegl::Code.id);
  SetOwnerWindow(mode, this);
  LabelFournView(banqueGrid, banquePage, 3, 0, "&Mode de règlement :", mode);
  // The first due-date rule; the mode's others are kept as copied.
  m_regle = new QGroupBox(ToQString("Echéance"), banquePage);
  auto* regleGrid = new QGridLayout(m_regle);
  m_jours = new QSpinBox(m_regle);
  m_jours->setObjectName(QStringLiteral("ctl%1").arg(IDC_JOURS));
  m_jours->setRange(0, 365);
  LabelFournView(regleGrid, m_regle, 0, 0, "&Jours", m_jours);
  const std::tuple<uint8_t, int, const char*> termes[] = {{termeNet, IDC_NET, "&Net"},
                                                         {termeDecade, IDC_DECADE, "Fin de &décade"},
                                                         {termeFinMois, IDC_FIN_MOIS, "&Fin de mois"},
                                                         {termeFinMoisJours, IDC_FIN_MOIS_JOURS, "&Fin de mois + Nb jours"}};
  int colonne = 0;
  for (const auto& [kind, id, text] : termes) {
    m_termes[kind] = new QRadioButton(ToQString(text), m_regle);
    m_termes[kind]->setObjectName(QStringLiteral("ctl%1").arg(id));
    regleGrid->addWidget(m_termes[kind], 1, colonne++);
    connect(m_termes[kind], &QRadioButton::clicked, this, [this, kind = kind] {
      SetModified(true);
      if (IsModified()) SetTerme(kind);
      m_decadeChoisie = kind == termeDecade;
      ShowRegle();
    });
  }
  m_jourMois = new QSpinBox(m_regle);
  m_jourMois->setObjectName(QStringLiteral("ctl%1").arg(IDC_LE));
  m_jourMois->setRange(0, 31);
  LabelFournView(regleGrid, m_regle, 2, 0, "&Le :", m_jourMois);
  m_mois30 = new QCheckBox(ToQString("&30 jours équivalent à un mois"), m_regle);
  m_mois30->setObjectName(QStringLiteral("ctl%1").arg(IDC_MOIS30));
  regleGrid->addWidget(m_mois30, 2, 2, 1, 2);
  banqueGrid->addWidget(m_regle, 4, 0, 1, 2);
  banqueGrid->setRowStretch(5, 1);
  connect(m_jours, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_filling) return;
    SetModified(true);
    if (IsModified())
      RecordPut<int16_t>(GetBuffer(), FournF::JoursRegleDateEch.offset, static_cast<int16_t>(value));
    else
      ShowRegle();
  });
  connect(m_jourMois, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_filling) return;
    SetModified(true);
    if (IsModified())
      GetBuffer()[FournF::JourRegleDateEch.offset] = static_cast<uint8_t>(value);
    else
      ShowRegle();
  });
  connect(m_mois30, &QCheckBox::toggled, this, [this](bool on) {
    if (m_filling) return;
    SetModified(true);
    if (IsModified())
      GetBuffer()[FournF::RegleDateEch2.offset] = on ? 1 : 0;
    else
      ShowRegle();
  });
  connect(m_iban, &QLineEdit::textEdited, this, [this](const QString& text) {
    SetModified(true);
    if (!IsModified()) {
      ShowIban();
      return;
    }
    EIBAN iban;
    iban.SetText(FromQString(text));
    RecordPut(GetBuffer(), kCompte.iban, iban);
    if (CBanqueFiche::IbanVersRib(GetBuffer(), kCompte)) ShowIban();
    ShowRib();
  });

  // Accounting.
  auto* comptePage = new QWidget(m_sheet);
  auto* compteGrid = new QGridLayout(comptePage);
  m_noCompte = AddBoundEdit(compteGrid, comptePage, this, 0, 0, "N° de &compte :", IDC_NO_COMPTE, FournF::NoCompte);
  m_soldeCourant = new QLabel(comptePage);
  m_soldeCourant->setObjectName(QStringLiteral("ctl%1").arg(IDC_SOLDE_COURANT));
  LabelFournView(compteGrid, comptePage, 1, 0, "Solde des opérations courantes  :", m_soldeCourant);
  auto* soldesGroup = new QGroupBox(ToQString("Solde comptabilité"), comptePage);
  auto* soldesGrid = new QGridLayout(soldesGroup);
  const std::tuple<int, int, const char*> soldes[kNbSoldes] = {{soldeEchu, IDC_SOLDE_ECHU, "Solde échu :"},
                                                              {soldeAEchoir, IDC_A_ECHOIR, "A échoir  :"},
                                                              {soldeTotal, IDC_SOLDE_TOTAL, "Total :"}};
  for (const auto& [which, id, text] : soldes) {
    m_soldes[which] = new QPushButton(soldesGroup);
    m_soldes[which]->setObjectName(QStringLiteral("ctl%1").arg(id));
    LabelFournView(soldesGrid, soldesGroup, which, 0, text, m_soldes[which]);
  }
  compteGrid->addWidget(soldesGroup, 2, 0, 1, 2);
  compteGrid->setColumnStretch(2, 1);
  compteGrid->setRowStretch(3, 1);

  // Purchases.
  auto* achatPage = new QWidget(m_sheet);
  auto* achatGrid = new QGridLayout(achatPage);
  m_type = ComboFournView(achatPage, IDC_TYPE);
  for (const char* type : {"National", "U.E.", "International"}) m_type->addItem(ToQString(type));
  LabelFournView(achatGrid, achatPage, 0, 0, "&Type d'achat :", m_type);
  m_tva = AddBoundEdit(achatGrid, achatPage, this, 1, 0, "N° de TVA &intracommunautaire :", IDC_TVA, FournF::NumTVAIntra);
  m_autoLiquidation = new QCheckBox(ToQString("&Auto-liquidation"), achatPage);
  m_autoLiquidation->setObjectName(QStringLiteral("ctl%1").arg(IDC_AUTOLIQUIDATION));
  achatGrid->addWidget(m_autoLiquidation, 2, 1);
  m_remise = ComboFournView(achatPage, IDC_REMISE);
  for (const char* base : {"HT", "TTC"}) m_remise->addItem(ToQString(base));
  LabelFournView(achatGrid, achatPage, 3, 0, "Remise calculée sur :", m_remise);
  m_devise = ComboFournView(achatPage, IDC_DEVISE);
  LabelFournView(achatGrid, achatPage, 4, 0, "De&vise :", m_devise);
  AddBoundEdit(achatGrid, achatPage, this, 5, 0, "Nombre d'e&xemplaires :", IDC_EXEMPLAIRES, FournF::NbExemplaires);
  AddBoundEdit(achatGrid, achatPage, this, 6, 0, "&Délai de livraison (jours) :", IDC_DELAI, FournF::DelaiLivraison);
  // The default depot, offered only to a company of more than two depots.
  m_depot = ComboFournView(achatPage, IDC_DEPOT);
  for (int i = 0; i < CDepot::GetNbCache(); ++i)
    m_depot->addItem(ToQString(CDepot::GetCacheNom(i)), ToQString(CDepot::GetCacheCode(i)));
  auto* depotLabel = new QLabel(ToQString("&Dépôt par défaut :"), achatPage);
  depotLabel->setBuddy(m_depot);
  achatGrid->addWidget(depotLabel, 8, 0);
  achatGrid->addWidget(m_depot, 8, 1);
  const bool depots = CDepot::GetNbCache() - 1 > 2;
  depotLabel->setVisible(depots);
  m_depot->setVisible(depots);
  connect(m_depot, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (!IsModified()) {
      ShowChoix();
      return;
    }
    const Chaine code = FromQString(m_depot->itemData(index).toString());
    if (code != TexteFournView(GetBuffer(), FournF::CodeDepot.offset, FournF::CodeDepot.width))
      RecordPutText(GetBuffer(), FournF::CodeDepot.offset, FournF::CodeDepot.width, code.GetString());
  });
  // The solvency of a supplier needs an outside solvency service, which
  // the back office has not: the button stays disabled.
  auto* solvabilite = new QPushButton(ToQString("Solvabilité"), achatPage);
  solvabilite->setObjectName(QStringLiteral("ctl%1").arg(IDC_SOLVABILITE));
  solvabilite->setEnabled(false);
  solvabilite->setToolTip(ToQString("Aucun service de solvabilité n'est relié au logiciel"));
  achatGrid->addWidget(solvabilite, 7, 1, Qt::AlignLeft);
  achatGrid->setColumnStretch(2, 1);
  achatGrid->setRowStretch(9, 1);
  connect(m_type, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (!IsModified()) {
      ShowChoix();
      return;
    }
    uint8_t* r = GetBuffer();
    r[FournF::TypeFourn.offset] = static_cast<uint8_t>(index);
    // A European supplier with a VAT number reverse-charges its VAT.
    if (index == 1 && r[FournF::NumTVAIntra.offset]) r[FournF::AutoLiquidation.offset] = 1;
    ShowChoix();
  });
  connect(m_autoLiquidation, &QCheckBox::toggled, this, [this](bool on) {
    if (m_filling) return;
    SetModified(true);
    if (IsModified())
      GetBuffer()[FournF::AutoLiquidation.offset] = on ? 1 : 0;
    else
      ShowChoix();
  });
  connect(m_remise, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified())
      GetBuffer()[FournF::RemiseTTC.offset] = static_cast<uint8_t>(index);
    else
      ShowChoix();
  });
  connect(m_devise, &QComboBox::activated, this, [this] {
    SetModified(true);
    CDevises devises;
    char code[FournF::CodeDevise.width] = {};
    if (IsModified() && devises.RePosComboSel(m_devise, code)) {
      std::memcpy(GetBuffer() + FournF::CodeDevise.offset, code, sizeof code);
      devises.CheckDeviseZoneEuro(this);
    } else {
      ShowChoix();
    }
  });

  // Memo.
  auto* infosPage = new QWidget(m_sheet);
  auto* infosBox = new QVBoxLayout(infosPage);
  m_infos = new ERichEditCtrl(infosPage);
  m_infos->setObjectName(QStringLiteral("ctl%1").arg(IDC_INFOS));
  SetOwnerWindow(m_infos, this);
  infosBox->addWidget(m_infos);
  connect(m_infos, &QTextEdit::textChanged, this, [this] {
    SetModified(true);
    if (IsModified())
      m_memoModifie = true;
    else
      ChargerMemo();
  });

  // State and last change.
  auto* diversPage = new QWidget(m_sheet);
  auto* diversGrid = new QGridLayout(diversPage);
  m_etat = ComboFournView(diversPage, IDC_ETAT);
  CFourn::RemplirComboEtat(m_etat, false, CFourn::etatActif);
  LabelFournView(diversGrid, diversPage, 0, 0, "Etat du fournisseur :", m_etat);
  m_dateModif = new QLabel(diversPage);
  m_dateModif->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE_MODIF));
  diversGrid->addWidget(new QLabel(ToQString("Dernière modification de la fiche :"), diversPage), 1, 0);
  diversGrid->addWidget(m_dateModif, 1, 1);
  diversGrid->setColumnStretch(2, 1);
  diversGrid->setRowStretch(2, 1);
  connect(m_etat, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified())
      RecordPut<int16_t>(GetBuffer(), FournF::Etat.offset, static_cast<int16_t>(m_etat->itemData(index).toInt() ? 1 : 0));
    else
      ShowChoix();
  });

  m_pages[pageAdresse] = m_adressePage;
  m_pages[pageContacts] = m_contactPage;
  m_pages[pageBanque] = banquePage;
  m_pages[pageCompte] = comptePage;
  m_pages[pageAchat] = achatPage;
  m_pages[pageArticles] = m_articlesPage;
  m_pages[pageInfos] = infosPage;
  m_statistiques = std::make_unique<CStatistiquesFournisseur>();
  m_statPage = new CFrnStats(m_statistiques.get(), "Fiche Fournisseurs", m_sheet);
  m_pages[pageStatistiques] = m_statPage;
  m_pages[pageChampsPerso] = new QWidget(m_sheet);
  m_pages[pageDivers] = diversPage;
  const char* titres[kNbPages] = {"Adresse", "Contacts", "Banque / Mode de règlement", "Compte", "Achat",
                                  "Articles", "Infos.", "Statistiques", "Champs personnalisés", "Divers"};
  for (int page = 0; page < kNbPages; ++page) m_sheet->addTab(m_pages[page], ToQString(titres[page]));
  m_previous = m_adressePage;
  connect(m_sheet, &QTabWidget::currentChanged, this, [this] { ActivatePage(m_sheet->currentWidget()); });
}

CFournView::~CFournView() {
  // The pages go after the statistics: none is shown again meanwhile.
  disconnect(m_sheet, nullptr, this, nullptr);
  m_articlesPage->SaveLayout();
  m_articlesPage->Liberer();
  if (m_regles) m_regles->DetachBuffer();
  ViderLignes();
}

bool CFournView::IsCodeAuto() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[dict::Societe::FournsCodeAuto.offset];
}

void CFournView::ClearCopiedFields(uint8_t* record) { std::memset(record + FournF::Code.offset, 0, FournF::Code.width); }

void CFournView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  m_filling = true;
  m_civilite->addItem(QString());
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    for (int i = 0; i < CSociete::kNbCivilites; ++i) {
      const Chaine titre = TexteFournView(societe, CSociete::kCivilite + CSociete::kTailleCivilite * i,
                                          CSociete::kTailleCivilite);
      if (!titre.IsEmpty()) m_civilite->addItem(ToQString(titre));
    }
  CDevises::RemplirComboDevises(m_devise, reinterpret_cast<const char*>(GetBuffer() + FournF::CodeDevise.offset), false,
                                true);
  m_filling = false;
  // A new supplier from a list with a search text: the text is its name,
  // its first ten characters the code, unless that code is taken.
  if (GetPosition() == -1 && !GetDocument()->m_bDuplicate) {
    const Chaine recherche = ListSearchText(*this);
    if (!recherche.IsEmpty()) {
      uint8_t* r = GetBuffer();
      RecordPutText(r, FournF::Nom.offset, FournF::Nom.width, recherche.GetString());
      RecordPutText(r, FournF::Code.offset, FournF::Code.width, recherche.Left(FournF::Code.width - 1).GetString());
      if (TiersExiste(true, TexteFournView(r, FournF::Code.offset, FournF::Code.width))) {
        std::memset(r + FournF::Code.offset, 0, FournF::Code.width);
        std::memset(r + FournF::Nom.offset, 0, FournF::Nom.width);
      }
      if (r[FournF::Code.offset] || r[FournF::Nom.offset]) {
        CalcNoCompte();
        EControl::SetOrigin(this, r);
        SetModified(true);
      }
    }
  }
  if (GetPosition() == -1 && !GetDocument()->m_bDuplicate) {
    // Both addresses of a new supplier start in the company's country.
    RecordPut<uint16_t>(GetBuffer(), FournF::PaysCommande.offset, CClientFiche::PaysDefaut());
    RecordPut<uint16_t>(GetBuffer(), FournF::PaysEnlevement.offset, CClientFiche::PaysDefaut());
    if (!IsModified()) EControl::SetOrigin(this, GetBuffer());
  }
  UpdateControls();
  m_nFirstControlId = IsCodeAuto() ? IDC_NOM : IDC_CODE;
  (GetPosition() == -1 && !IsCodeAuto() ? m_code : m_nom)->setFocus();
}

void CFournView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1 || IsCodeAuto());
  ShowIban();
  ShowRib();
  ShowChoix();
  if (!IsGarderTravail()) m_decadeChoisie = false;
  ShowRegle();
  ShowSoldes();
  if (!IsGarderTravail()) {
    ChargerMemo();
    ChargerLignes();
    m_articlesPage->Vider();
  }
  // The pages follow the record: the address fields go back to the rows
  // being edited, the page shown reads them again.
  m_adressePage->SetLoaded(false);
  m_contactPage->SetLoaded(false);
  EControl::SetOrigin(this, GetBuffer());
  m_adressePage->GetControles().Afficher();
  m_contactPage->GetControles().Afficher();
  ActivatePage(m_sheet->currentWidget());
}

void CFournView::ActivatePage(QWidget* page) {
  if (!page || !GetBuffer()) return;
  if (m_previous == m_adressePage && page != m_adressePage) m_adressePage->OnKillActive();
  m_previous = page;
  if (page == m_adressePage) m_adressePage->OnSetActive();
  else if (page == m_contactPage) m_contactPage->OnSetActive();
  else if (page == m_articlesPage) m_articlesPage->OnSetActive();
  else if (page == m_statPage) {
    m_statPage->SetRecord(GetBuffer());
    m_statPage->OnSetActive();
  }
}

bool CFournView::OnFrameCommand(int id) {
  if (id >= CCliContact::ID_SUPPRIMER && id <= CCliContact::ID_RENDEZ_VOUS) return m_contactPage->Commande(id);
  if (id >= CCliAdresse::ID_AJOUTER && id <= CCliAdresse::ID_SUPPRIMER) return m_adressePage->Commande(id);
  return CFicheTravailView::OnFrameCommand(id);
}

void CFournView::SetAgenda(IAgendaTiers* agenda) {
  m_agenda = agenda;
  if (!agenda) {
    m_contactPage->onRendezVous = nullptr;
    return;
  }
  m_contactPage->onRendezVous = [this](const uint8_t* contact) {
    // Nothing for a supplier no longer stored.
    if (m_agenda && GetPosition() != -1 && TiersExiste(true, CodeFourn()))
      m_agenda->NouveauRendezVous(CAdresses::tiersFournisseur, CodeFourn(), contact);
  };
}

Chaine CFournView::Lignes::GetCode() const { return m_view.CodeFourn(); }

Chaine CFournView::Lignes::GetNom() const {
  return m_view.GetBuffer() ? TexteFournView(m_view.GetBuffer(), FournF::Nom.offset, FournF::Nom.width) : Chaine();
}

bool CFournView::Lignes::IsNouveau() const { return m_view.GetPosition() == -1; }

// --- working contacts and addresses ------------------------------------------

void CFournView::ViderLignes() {
  for (GDataTable* table : {static_cast<GDataTable*>(m_contacts.get()), static_cast<GDataTable*>(m_adresses.get())}) {
    table->SetKeyRange(nullptr);
    std::vector<long> rows;
    for (long p = table->GetFirst(); p >= 0; p = table->GetNext()) rows.push_back(p);
    for (long p : rows)
      if (table->RePos(p) >= 0) table->GDataTable::DeleteOne(p);
  }
}

void CFournView::ChargerLignes() {
  if (!GetBuffer()) return;
  ViderLignes();
  const Chaine code = CodeFourn();
  if (GetPosition() != -1 && !code.IsEmpty()) {
    CContacts contacts;
    contacts.SetRangeFourn(code.GetString());
    for (long p = contacts.GetFirst(CContacts::cleTiersNom); p >= 0; p = contacts.GetNext()) {
      std::memcpy(m_contacts->GetBuffer(), contacts.GetBuffer(), KFourn::kSize);
      m_cachet.Poser(static_cast<uint8_t*>(m_contacts->GetBuffer()), KFourn::DateModification.offset,
                     KFourn::HeureModification.offset);
      if (m_contacts->GDataTable::Insert() < 0) break;
    }
    CAdresses adresses;
    adresses.SetRangeFourn(code.GetString());
    for (long p = adresses.GetFirst(); p >= 0; p = adresses.GetNext()) {
      std::memcpy(m_adresses->GetBuffer(), adresses.GetBuffer(), AFourn::kSize);
      m_cachet.Poser(static_cast<uint8_t*>(m_adresses->GetBuffer()), AFourn::DateModification.offset,
                     AFourn::HeureModification.offset);
      if (m_adresses->GDataTable::Insert() < 0) break;
    }
  }
  m_codeLignes = code;
  // The contact shown first: the main order contact, else the first.
  long initial = m_lignes.GetContactPrincipal(false);
  if (initial < 0) {
    m_contacts->SetRangeFourn(code.GetString());
    initial = m_contacts->GetFirst(CContacts::cleTiersNom);
  }
  m_contactPage->SetInitial(initial);
  m_contacts->SetRangeFourn(code.GetString());
  m_lignesChargees = true;
}

bool CFournView::DeplacerLignes() {
  const Chaine code = CodeFourn();
  if (code == m_codeLignes) return true;
  const bool ok =
      CClientFiche::MoveRows(*m_contacts, KFourn::CodeTiers.offset, CContacts::tiersFournisseur, m_codeLignes, code) &&
      CClientFiche::MoveRows(*m_adresses, AFourn::CodeTiers.offset, CAdresses::tiersFournisseur, m_codeLignes, code);
  if (ok) m_codeLignes = code;
  m_contacts->SetRangeFourn(m_codeLignes.GetString());
  // The address range of the use shown follows the code.
  m_lignes.RangeAdresses(CCliAdresseEditeur::Usage(m_adressePage->GetEditeur().GetAffiche()));
  return m_articlesPage->Recoder() && ok;
}

bool CFournView::StockerPages() {
  CCliAdresseEditeur& e = m_adressePage->GetEditeur();
  if (m_adressePage->IsLoaded()) {
    // A new supplier's text goes to the other use when that one has none.
    if (GetPosition() == -1 &&
        (e.IsAStocker(CCliAdresseEditeur::facturation) || e.IsAStocker(CCliAdresseEditeur::livraison)))
      e.CopierTexte();
    for (auto type : {CCliAdresseEditeur::facturation, CCliAdresseEditeur::livraison})
      if (e.IsAStocker(type) && !e.Stocker(type)) return false;
  }
  CCliContactEditeur& contact = m_contactPage->GetEditeur();
  return !contact.IsAStocker() || contact.Stocker(this);
}

long CFournView::InsererContact(CContacts& contacts) { return contacts.GDataTable::Insert(); }

long CFournView::InsererArticle(GDataTable& prix) { return prix.GDataTable::Insert(); }

void CFournView::AfterCommit() { m_articlesPage->SetModifie(false); }

bool CFournView::Save() {
  auto* fournisseurs = dynamic_cast<CFourn*>(GetTable());
  // The view writes the main addresses itself, from its working rows.
  if (fournisseurs) fournisseurs->SetGererAdresses(false);
  const bool saved = CFicheTravailView::Save();
  if (fournisseurs) fournisseurs->SetGererAdresses(true);
  return saved;
}

void CFournView::ShowChoix() {
  const uint8_t* r = GetBuffer();
  if (!r) return;
  m_filling = true;
  m_civilite->setCurrentText(ToQString(TexteFournView(r, kCiviliteFourn, kTailleCiviliteFourn)));
  m_type->setCurrentIndex(std::min<int>(r[FournF::TypeFourn.offset], 2));
  m_remise->setCurrentIndex(r[FournF::RemiseTTC.offset] ? 1 : 0);
  m_autoLiquidation->setChecked(r[FournF::AutoLiquidation.offset] != 0);
  CDevises devises;
  char code[FournF::CodeDevise.width] = {};
  std::memcpy(code, r + FournF::CodeDevise.offset, sizeof code - 1);
  devises.SelectComboDevise(m_devise, code);
  m_etat->setCurrentIndex(m_etat->findData(RecordGet<int16_t>(r, FournF::Etat.offset) ? 1 : 0));
  m_depot->setCurrentIndex(std::max(
      0, m_depot->findData(ToQString(TexteFournView(r, FournF::CodeDepot.offset, FournF::CodeDepot.width)))));
  const EDate modif = RecordGet<EDate>(r, FournF::DateModifDernier.offset);
  m_dateModif->setText(modif.IsValid() ? ToQString(modif.DateToString(EDate::formatFull)) : QString());
  m_filling = false;
}

Chaine CFournView::CodeFourn() { return TexteFournView(GetBuffer(), FournF::Code.offset, FournF::Code.width); }

void CFournView::ChargerMemo() {
  const QSignalBlocker blocker(m_infos);
  m_infos->SetRTF(LireMemoRtf(CMemos::memoFournisseur, CodeFourn(), GetPosition() != -1));
  m_memoModifie = false;
}

bool CFournView::EcrireTravail() {
  const Chaine code = CodeFourn();
  uint8_t* r = GetBuffer();
  CContacts contacts;
  contacts.SetRangeFourn(code.GetString());
  if (contacts.DeleteLoop() < 0) return false;
  m_contacts->SetKeyRange(nullptr);
  for (long p = m_contacts->GetFirst(); p >= 0; p = m_contacts->GetNext()) {
    std::memcpy(contacts.GetBuffer(), m_contacts->GetBuffer(), KFourn::kSize);
    if (InsererContact(contacts) < 0) return false;
  }
  m_contacts->SetRangeFourn(code.GetString());
  CAdresses adresses;
  adresses.SetSynchroniserTiers(false);
  adresses.SetRangeFourn(code.GetString());
  if (adresses.DeleteLoop() < 0) return false;
  // The record's blocks are its main addresses.
  bool principales[2] = {};
  m_adresses->SetKeyRange(nullptr);
  for (long p = m_adresses->GetFirst(); p >= 0; p = m_adresses->GetNext()) {
    auto* row = static_cast<uint8_t*>(adresses.GetBuffer());
    std::memcpy(row, m_adresses->GetBuffer(), AFourn::kSize);
    if (!RecordGet<EDate>(row, CAdresses::kDateModification).IsValid())
      StampNow(row, CAdresses::kDateModification, CAdresses::kHeureModification);
    if (adresses.Insert() < 0) return false;
    if (!row[CAdresses::kPrincipale]) continue;
    const uint8_t use = row[CAdresses::kUsage] == CAdresses::usageFacturation ? CAdresses::usageFacturation
                                                                                : CAdresses::usageLivraison;
    const int i = use == CAdresses::usageFacturation ? 0 : 1;
    if (principales[i]) continue;
    std::memcpy(r + CAdresses::OffsetBloc(use), row + CAdresses::kAdresse, CAdresses::kUniteSize);
    principales[i] = true;
  }
  for (int i = 0; i < 2; ++i) {
    if (principales[i]) continue;
    const uint8_t use = i == 0 ? CAdresses::usageFacturation : CAdresses::usageLivraison;
    std::memset(r + CAdresses::OffsetBloc(use), 0, CAdresses::kUniteSize);
    RecordPut<uint16_t>(r, i == 0 ? FournF::PaysCommande.offset : FournF::PaysEnlevement.offset,
                        CClientFiche::PaysDefaut());
  }
  GDataTable* table = GetTable();
  char key[FournF::Code.width] = {};
  std::memcpy(key, r + FournF::Code.offset, sizeof key - 1);
  const long position = table->GetEqual(0, key, sizeof key);
  if (position < 0) return false;
  std::memcpy(table->GetBuffer(), r, FournF::kSize);
  if (table->Update(position) < 0) return false;
  if (m_articlesPage->IsCharge() && m_articlesPage->IsModifie()) {
    CArtFourn prix;
    if (!m_articlesPage->Ecrire(prix, [this](GDataTable& t) { return InsererArticle(t); })) return false;
  }
  return !m_memoModifie || EcrireMemoRtf(CMemos::memoFournisseur, code, *m_infos);
}

void CFournView::ShowIban() {
  const QSignalBlocker blocker(m_iban);
  m_iban->setText(ToQString(RecordGet<EIBAN>(GetBuffer(), kCompte.iban).GetText()));
}

void CFournView::ShowRib() {
  for (EEdit* edit : m_rib) edit->UpdateFromRecord();
  m_ribGroup->setVisible(CBanqueFiche::IsRibVisible(GetBuffer(), kCompte));
}

bool CFournView::LireFamille(std::vector<uint8_t>& famille) {
  famille.clear();
  const Chaine code = TexteFournView(GetBuffer(), FournF::CodeFamille.offset, FournF::CodeFamille.width);
  if (code.IsEmpty()) return false;
  GDataTable familles(static_cast<int>(dict::FamilleFourn::kTableId));
  char key[dict::FamilleFourn::Code.width] = {};
  std::strncpy(key, code.GetString(), sizeof key - 1);
  if (familles.GetEqual(0, key, sizeof key) < 0) return false;
  const auto* f = static_cast<const uint8_t*>(familles.GetBuffer());
  famille.assign(f, f + dict::FamilleFourn::kSize);
  return true;
}

CFourn& CFournView::Regles() {
  if (!m_regles) {
    m_regles = std::make_unique<CFourn>();
    m_regles->SetInitBufferOnAttach(0);
  }
  m_regles->AttachBuffer(GetBuffer(), GetTable() ? static_cast<int>(GetTable()->GetSizeBuffer()) : FournF::kSize);
  return *m_regles;
}

void CFournView::CalcNoCompte() {
  std::vector<uint8_t> famille;
  Regles().CalcNoCompte(LireFamille(famille) ? famille.data() : nullptr);
  m_noCompte->UpdateFromRecord();
}

intptr_t CFournView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFicheTravailView::OnControlModified(wParam, lParam);
  if (!IsModified()) return result;
  uint8_t* r = GetBuffer();
  for (int id : kRibIdsFourn)
    if (wParam == id && CBanqueFiche::RibVersIban(r, kCompte)) ShowIban();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool modeFixe = societe && societe[CSociete::kModeNoCompteFourn] == 1;
  // The account follows the code, and the name of a new supplier, unless
  // typed once for all.
  if (wParam == IDC_CODE && (!r[FournF::NoCompte.offset] || !modeFixe)) CalcNoCompte();
  // The contacts and addresses follow the code of a new supplier.
  if (wParam == IDC_CODE) DeplacerLignes();
  if (wParam == IDC_NOM && GetPosition() == -1 && !(r[FournF::NoCompte.offset] && !r[FournF::CodeFamille.offset] && modeFixe))
    CalcNoCompte();
  // Clearing the VAT number ends the reverse charge of a European supplier.
  if (wParam == IDC_TVA && r[FournF::TypeFourn.offset] == 1) {
    r[FournF::AutoLiquidation.offset] = r[FournF::NumTVAIntra.offset] ? 1 : 0;
    ShowChoix();
  }
  return result;
}

bool CFournView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == WM_VALUE_CHOSEN && message->wParam == IDC_MODE) {
    message->result = 0;
    std::vector<uint8_t> mode;
    const Chaine code = TexteFournView(GetBuffer(), FournF::CodeModeRegl2.offset, FournF::CodeModeRegl2.width);
    if (code.IsEmpty() || !CClientFiche::LireModeReglement(code, mode)) return true;
    SetModified(true);
    if (IsModified()) PrendreModeReglement(mode.data());
    ShowRegle();
    return true;
  }
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == WM_VALUE_CHOSEN && message->wParam == IDC_FAMILLE) {
    message->result = 0;
    std::vector<uint8_t> famille;
    if (!LireFamille(famille)) return true;
    if (MessageFournView(this, kAppliquerFamille, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                         EAppServices::kTaskIconInformation) != EAppServices::kIdYes)
      return true;
    SetModified(true);
    if (!IsModified()) return true;
    Regles().AppliquerFamille(famille.data(), true, true, true);
    m_noCompte->UpdateFromRecord();
    ShowChoix();
    return true;
  }
  return CFicheTravailView::event(event);
}

bool CFournView::CanModify() {
  if (EWistral::HasRight(kRightFourn)) return true;
  MessageFournView(this, kNoRightFournView, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
  return false;
}

bool CFournView::ValiderFiche() {
  uint8_t* r = GetBuffer();
  if (CBanqueFiche::RibVersIban(r, kCompte)) ShowIban();
  const EIBAN iban = RecordGet<EIBAN>(r, kCompte.iban);
  if (!iban.IsEmpty() && !iban.IsValid()) {
    ShowPage(pageBanque);
    m_iban->setFocus();
    const bool francais = iban.GetText().Left(2) == Chaine("FR");
    if (MessageFournView(this, francais ? kRibInexact : kIbanInexact,
                         EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                         EAppServices::kTaskIconInformation) == EAppServices::kIdYes)
      return false;
  }
  if (CBanqueFiche::PrendreBic(r, kCompte) == CBanqueFiche::bicRefuse) {
    ShowPage(pageBanque);
    MessageFournView(this, kBicInexact, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
    m_bic->UpdateFromRecord();
  }
  if (GetPosition() == -1 && IsCodeAuto()) {
    if (!Regles().GenererCode(this)) return false;
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    const bool modeFixe = societe && societe[CSociete::kModeNoCompteFourn] == 1;
    if (!(r[FournF::NoCompte.offset] && !r[FournF::CodeFamille.offset] && modeFixe)) CalcNoCompte();
    m_code->UpdateFromRecord();
  }
  // Tabs become spaces, runs of spaces one, none at either end.
  QString code = ToQString(TexteFournView(r, FournF::Code.offset, FournF::Code.width)).replace(u'\t', u' ').simplified();
  RecordPutText(r, FournF::Code.offset, FournF::Code.width, FromQString(code).GetString());
  m_code->UpdateFromRecord();
  if (code.isEmpty()) {
    m_code->setFocus();
    MessageFournView(this, kCodeVide, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return false;
  }
  if (EAppServices* app = EAppServices::Get();
      app && !app->CheckCompteComplet(TexteFournView(r, FournF::NoCompte.offset, FournF::NoCompte.width), Chaine())) {
    ShowPage(pageCompte);
    m_noCompte->setFocus();
    return false;
  }
  // An account number holds letters, digits, spaces and points only.
  for (int i = 0; i < FournF::NoCompte.width - 1 && r[FournF::NoCompte.offset + i]; ++i) {
    const char c = static_cast<char>(r[FournF::NoCompte.offset + i]);
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '.') r[FournF::NoCompte.offset + i] = '0';
  }
  m_noCompte->UpdateFromRecord();
  // Purchase documents read the payment mode at either place.
  std::memcpy(r + FournF::CodeModeRegl.offset, r + FournF::CodeModeRegl2.offset, FournF::CodeModeRegl.width);
  r[FournF::CodeModeRegl.offset + FournF::CodeModeRegl.width - 1] = 0;
  // The line in edition of the article grid is written, or refused with
  // its message: the save waits for it.
  if (!m_articlesPage->Valider()) {
    ShowPage(pageArticles);
    return false;
  }
  // The working rows take the code, and the pages' pending edits join
  // them; only working copies change here.
  if (!DeplacerLignes() || !StockerPages()) {
    ShowError(GetPosition() == -1 ? IDS_INSERT_FAILED : IDS_UPDATE_FAILED);
    return false;
  }
  StampNow(r, FournF::DateModifDernier.offset, FournF::HeureModifDernier.offset);
  return true;
}

void CFournView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }

void CFournView::ShowPage(Page page) { m_sheet->setCurrentWidget(m_pages[page]); }

// --- due-date rule, balances and links --------------------------------------------

void CFournView::PrendreModeReglement(const uint8_t* mode) {
  CClientFiche::CopierReglesMode(GetBuffer(),
                                 {FournF::JoursRegleDateEch.offset, FournF::TypeRegleDateEch.offset,
                                  FournF::JourRegleDateEch.offset, FournF::RegleDateEch.offset,
                                  FournF::RegleDateEch2.offset, FournF::CodeModeRegl2.offset,
                                  FournF::CodeModeRegl2.width},
                                 mode);
  if (GEditCombo* combo = findChild<GEditCombo*>(QStringLiteral("ctl%1").arg(IDC_MODE))) combo->UpdateFromRecord();
}

void CFournView::SetTerme(uint8_t kind) {
  uint8_t* r = GetBuffer();
  r[FournF::TypeRegleDateEch.offset] = kind;
  if (kind == termeNet || kind == termeDecade) r[FournF::JourRegleDateEch.offset] = 0;
}

void CFournView::ShowRegle() {
  const uint8_t* r = GetBuffer();
  if (!r || !m_regle) return;
  std::vector<uint8_t> mode;
  const Chaine code = TexteFournView(r, FournF::CodeModeRegl2.offset, FournF::CodeModeRegl2.width);
  const bool lu = !code.IsEmpty() && CClientFiche::LireModeReglement(code, mode);
  // The rule is the supplier's own only under a mode of a single due date.
  const bool actif = lu && CClientFiche::IsTermeUnique(mode.data());
  m_filling = true;
  m_jours->setValue(RecordGet<int16_t>(r, FournF::JoursRegleDateEch.offset));
  m_jourMois->setValue(r[FournF::JourRegleDateEch.offset]);
  m_mois30->setChecked(r[FournF::RegleDateEch2.offset] != 0);
  const uint8_t kind = r[FournF::TypeRegleDateEch.offset];
  const uint8_t shown =
      kind == termeNet || kind == termeFinMois || kind == termeFinMoisJours ? kind : uint8_t{termeDecade};
  m_termes[shown]->setChecked(true);
  m_filling = false;
  m_regle->setEnabled(actif);
  // No day of month for a net rule, nor for ten days chosen by hand; a
  // record shown with ten days keeps it.
  const bool jour = !(m_termes[termeNet]->isChecked() || (m_termes[termeDecade]->isChecked() && m_decadeChoisie));
  for (QWidget* w : {static_cast<QWidget*>(m_jourMois), static_cast<QWidget*>(m_mois30)}) w->setEnabled(jour);
  for (QLabel* label : m_regle->findChildren<QLabel*>())
    if (label->buddy() == m_jourMois) label->setEnabled(jour);
}

void CFournView::ShowSoldes() {
  const uint8_t* r = GetBuffer();
  if (!r) return;
  double courant = RecordGet<double>(r, FournF::Solde.offset);
  m_soldeCourant->setText(ToQString(FormatAmount(courant, EAppServices::CurrentDecimals().amounts, false)));
  m_soldeCourant->setStyleSheet(courant > 0   ? QStringLiteral("color: red")
                                : courant < 0 ? QStringLiteral("color: blue")
                                              : QString());
  // This back office keeps no accounting of its own and is linked to none:
  // the balances are 0 and their entries cannot be looked at from here.
  const EAppServices* app = EAppServices::Get();
  const bool lien = app && app->IsLienComptaActif();
  for (QPushButton* bouton : m_soldes) {
    bouton->setText(QString());
    bouton->setEnabled(lien);
    bouton->setToolTip(ToQString(lien ? "Consultation des écritures comptables"
                                      : "Aucune comptabilité n'est reliée : les écritures ne peuvent être consultées"));
  }
}

Chaine CFournView::LienMenu(CClientFiche::Lien kind) {
  const uint8_t* r = GetBuffer();
  if (!r || kind == CClientFiche::lienSolvabilite) return Chaine();
  // The order block when it has a post code, else the pickup block.
  const bool commande = r[FournF::CPAdresseCde.offset] != 0;
  const uint8_t use = commande ? CAdresses::usageFacturation : CAdresses::usageLivraison;
  const uint8_t* bloc = r + CAdresses::OffsetBloc(use);
  Chaine pays;
  if (const auto id = RecordGet<int16_t>(r, commande ? FournF::PaysCommande.offset : FournF::PaysEnlevement.offset)) {
    CPays table;
    if (table.GetEqual(0, &id, sizeof id) >= 0)
      pays = TexteFournView(static_cast<const uint8_t*>(table.GetBuffer()), CPays::kCodeISO, CPays::kTailleCodeISO);
    if (pays == Chaine("FX")) pays = Chaine("FR");
  }
  return CClientFiche::LienLieu(kind, TexteFournView(bloc, 0, CAdresses::kTexteSize),
                                TexteFournView(bloc, CAdresses::kCP - CAdresses::kAdresse, CAdresses::kCPSize),
                                TexteFournView(bloc, CAdresses::kVille - CAdresses::kAdresse, CAdresses::kVilleSize), pays);
}

bool CFournView::OpenLink(CClientFiche::Lien kind) {
  const Chaine url = LienMenu(kind);
  return !url.IsEmpty() && ShellOpenFile(url, this);
}
