#include "management/wizards/CWizAssemblage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CTQtemp.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "reports/lists/PrintComposants.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum : unsigned {
  kConfirmerAssemblage = 5654,  // "Confirmez-vous l'opération ?"
  kAucunCompose = 4902,         // "Aucun article trouvé..."
  kGroupeOperation = 63861, kAssemblage = 63862, kDesassemblage = 63863, kGroupePortee = 63864,
  kTousComposes = 63865, kSelArticles = 63866, kSelFamilles = 63867, kSelFournisseurs = 63868,
  kTitreSelection = 63869, kSousTitreArticles = 63870, kSousTitreFamilles = 63871, kSousTitreFournisseurs = 63872,
  kTitreOperation = 63873, kSousTitreOperation = 63874, kDepotAssemblage = 63875, kQuantite = 63876, kDate = 63877,
  kCommentaire = 63878, kControleComposants = 63879, kControleComposes = 63880,
  kTitreFin = 63881, kSousTitreFin = 63882, kChoisi = 63883, kCliquez = 63884,
  kLAssemblage = 63885, kLeDesassemblage = 63886, kDeTous = 63887, kEntreCodes = 63888, kEntreFamilles = 63889,
  kEntreFournisseurs = 63890, kQuantiteDate = 63891, kSansControleComposants = 63892, kSansControleComposes = 63893,
  kAssembles = 63894, kDesassembles = 63895, kIgnores = 63896,
  kNonDispo = 63897, kReapproChoix = 63898, kColCode = 63899, kColQuantite = 63900, kColBesoin = 63901,
  kAucuneSolution = 63902,
  kChoisissez = 63905, kImprimerListe = 26087, kReapproListe = 26088, kEntreeListe = 26089, kAnnulerChoix = 63904,
  kQuestionComposes = 5564,  // "Voulez-vous imprimer la liste des articles composés non disponibles ?"
};

using classement::Named;
using classement::QText;
using classement::Text;
using classement::ToQDate;

constexpr int kIdsAssemblage6[5] = {CWizAssemblage6::IDC_DEPOT, CWizAssemblage6::IDC_LIBELLE_DEPOT,
                                    CWizAssemblage6::IDC_QUANTITE, CWizAssemblage6::IDC_DATE,
                                    CWizAssemblage6::IDC_COMMENTAIRE};

// `quantite` on 8 positions with the quantity decimals, a comma for the point.
Chaine FormatQuantite(double quantite) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%8.*f", EAppServices::CurrentDecimals().quantities, quantite);
  for (char* c = texte; *c; ++c)
    if (*c == '.') *c = ',';
  return Chaine(texte);
}

Chaine FormatTexte(unsigned id, const Chaine& a, const Chaine& b) {
  Chaine texte;
  texte.Format(Text(id).GetString(), a.GetString(), b.GetString());
  return texte;
}

}  // namespace

// --- The operation and the scope ------------------------------------------------------

CWizAssemblage2::CWizAssemblage2(CWizAssemblage& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* operation = new QGroupBox(QText(kGroupeOperation));
  auto* o = new QVBoxLayout(operation);
  m_operations[0] = Named(new QRadioButton(QText(kAssemblage)), IDC_ASSEMBLAGE);
  m_operations[1] = Named(new QRadioButton(QText(kDesassemblage)), IDC_DESASSEMBLAGE);
  for (int i = 0; i < 2; ++i) {
    o->addWidget(m_operations[i]);
    connect(m_operations[i], &QRadioButton::clicked, this, [this, i] { m_sheet.m_assemblage = i == 0; });
  }
  layout->addWidget(operation);
  auto* portee = new QGroupBox(QText(kGroupePortee));
  auto* p = new QVBoxLayout(portee);
  const int ids[4] = {IDC_TOUS, IDC_ARTICLES, IDC_FAMILLES, IDC_FOURNISSEURS};
  const unsigned textes[4] = {kTousComposes, kSelArticles, kSelFamilles, kSelFournisseurs};
  for (int i = 0; i < 4; ++i) {
    m_portees[i] = Named(new QRadioButton(QText(textes[i])), ids[i]);
    p->addWidget(m_portees[i]);
    connect(m_portees[i], &QRadioButton::clicked, this, [this, i] { m_sheet.m_portee = i; });
  }
  layout->addWidget(portee);
  layout->addStretch();
}

bool CWizAssemblage2::OnInitDialog() {
  m_operations[m_sheet.m_assemblage ? 0 : 1]->setChecked(true);
  m_portees[m_sheet.m_portee]->setChecked(true);
  return CWizPropertyPage::OnInitDialog();
}

void CWizAssemblage2::OnSetActive() { SetWizardButtons(CWizPropertySheet::kNext); }

int CWizAssemblage2::OnWizardNext() {
  switch (m_sheet.m_portee) {
    case CWizAssemblage::porteeTous: return CWizAssemblage6::IDD;
    case CWizAssemblage::porteeFamilles: return CWizAssemblageBornes::IDD_FAMILLES;
    case CWizAssemblage::porteeFournisseurs: return CWizAssemblageBornes::IDD_FOURNISSEURS;
    default: return CWizAssemblageBornes::IDD_ARTICLES;
  }
}

// --- The ranges ------------------------------------------------------------------

namespace {
struct PageAssemblage {
  unsigned sousTitre;
  CWizPageBornes::Table table;
  CWizPageBornes::Controles controles;
};
PageAssemblage BornesAssemblage(unsigned templateId) {
  switch (templateId) {
    case CWizAssemblageBornes::IDD_ARTICLES:
      return {kSousTitreArticles, CWizPageBornes::tArticles, {27054, 27055, 25333, 25334}};
    case CWizAssemblageBornes::IDD_FAMILLES:
      return {kSousTitreFamilles, CWizPageBornes::tFamilles, {27056, 27057, 25335, 25336}};
    default:
      return {kSousTitreFournisseurs, CWizPageBornes::tFournisseurs, {27066, 27068, 25338, 25337}};
  }
}
}  // namespace

CWizAssemblageBornes::CWizAssemblageBornes(CWizAssemblage&, unsigned templateId)
    : CWizPageBornes(templateId, kTitreSelection, BornesAssemblage(templateId).sousTitre,
                     BornesAssemblage(templateId).table, BornesAssemblage(templateId).controles) {}

intptr_t CWizAssemblageBornes::OnOpenListe(intptr_t wParam, intptr_t lParam) {
  if (GetTemplateId() != IDD_ARTICLES) return CWizPageBornes::OnOpenListe(wParam, lParam);
  if (auto* combo = dynamic_cast<GEditCombo*>(reinterpret_cast<QObject*>(lParam))) {
    CBrowseDlgTralon chooser(combo, nullptr);
    chooser.SetTableFilter(&m_typeCompose, CArticle::filtreTypeArt);
    chooser.exec();
  }
  return -1;
}

int CWizAssemblageBornes::OnWizardNext() { return CWizAssemblage6::IDD; }
int CWizAssemblageBornes::OnWizardBack() { return CWizAssemblage2::IDD; }

// --- The operation's values ----------------------------------------------------------

CWizAssemblage6::CWizAssemblage6(CWizAssemblage& sheet)
    : CWizPropertyPage(IDD, 0, kTitreOperation, kSousTitreOperation), m_sheet(sheet) {
  auto* layout = new QGridLayout(this);
  m_champs = std::make_unique<champs_lot::ChampsAssemblage>(*layout, kIdsAssemblage6, m_sheet.m_depot);
  m_controle = Named(new QCheckBox, IDC_CONTROLE);
  layout->addWidget(m_controle, 4, 0, 1, 2);
  layout->setRowStretch(5, 1);
  connect(m_champs->quantite, &QLineEdit::textChanged, this, [this](const QString& texte) {
    m_sheet.m_quantite = CWizAssemblage::LireQuantite(texte);
    MajBoutons();
  });
  connect(m_champs->commentaire, &QLineEdit::textChanged, this,
          [this](const QString& texte) { m_sheet.m_commentaire = FromQString(texte); });
  connect(m_champs->date, &QDateEdit::dateChanged, this, [this] { m_sheet.m_date = m_champs->Date(); });
  connect(m_controle, &QCheckBox::clicked, this, [this](bool on) { m_sheet.m_controle = on; });
}

bool CWizAssemblage6::OnInitDialog() {
  m_sheet.m_date = m_champs->Date();
  m_sheet.m_controle = ERegKey("Assemblage")["Controle"].Get(0u) != 0;
  m_controle->setChecked(m_sheet.m_controle);
  return CWizPropertyPage::OnInitDialog();
}

void CWizAssemblage6::MajBoutons() {
  SetWizardButtons(CWizPropertySheet::kBack | (m_sheet.m_quantite != 0 ? CWizPropertySheet::kNext : 0));
}

void CWizAssemblage6::OnSetActive() {
  m_controle->setText(QText(m_sheet.m_assemblage ? kControleComposants : kControleComposes));
  MajBoutons();
}

int CWizAssemblage6::OnWizardNext() {
  if (m_sheet.m_quantite == 0) return -1;
  m_sheet.m_depot = champs_lot::DepotChoisi(*m_champs->depots, m_sheet.m_depot);
  return CWizAssemblage8::IDD;
}

int CWizAssemblage6::OnWizardBack() {
  switch (m_sheet.m_portee) {
    case CWizAssemblage::porteeTous: return CWizAssemblage2::IDD;
    case CWizAssemblage::porteeArticles: return CWizAssemblageBornes::IDD_ARTICLES;
    case CWizAssemblage::porteeFamilles: return CWizAssemblageBornes::IDD_FAMILLES;
    default: return CWizAssemblageBornes::IDD_FOURNISSEURS;
  }
}

// --- The summary -------------------------------------------------------------------

CWizAssemblage8::CWizAssemblage8(CWizAssemblage& sheet)
    : CWizPropertyPage(IDD, 0, kTitreFin, kSousTitreFin), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(QText(kChoisi));
  auto* g = new QVBoxLayout(groupe);
  const int ids[3] = {IDC_LIGNE1, IDC_LIGNE2, IDC_LIGNE3};
  for (int i = 0; i < 3; ++i) {
    m_lignes[i] = Named(new QLabel, ids[i]);
    m_lignes[i]->setWordWrap(true);
    g->addWidget(m_lignes[i]);
  }
  g->addWidget(Named(new QLabel(QText(kCliquez)), IDC_TEXTE));
  layout->addWidget(groupe);
  layout->addStretch();
}

void CWizAssemblage8::OnSetActive() {
  const Chaine operation = Text(m_sheet.m_assemblage ? kLAssemblage : kLeDesassemblage);
  Chaine portee;
  if (m_sheet.m_portee == CWizAssemblage::porteeTous) {
    portee = Text(kDeTous);
  } else {
    const unsigned formats[4] = {0, kEntreCodes, kEntreFamilles, kEntreFournisseurs};
    const unsigned pages[4] = {0, CWizAssemblageBornes::IDD_ARTICLES, CWizAssemblageBornes::IDD_FAMILLES,
                               CWizAssemblageBornes::IDD_FOURNISSEURS};
    CWizAssemblageBornes* page = m_sheet.GetBornes(pages[m_sheet.m_portee]);
    portee = FormatTexte(formats[m_sheet.m_portee], page->GetDe(), page->GetA());
  }
  m_lignes[0]->setText(ToQString(operation + portee));
  m_lignes[1]->setText(ToQString(operation + FormatTexte(kQuantiteDate, FormatQuantite(m_sheet.m_quantite),
                                                          m_sheet.m_date.DateToString())));
  unsigned controle = m_sheet.m_assemblage ? kControleComposants : kControleComposes;
  if (!m_sheet.m_controle) controle = m_sheet.m_assemblage ? kSansControleComposants : kSansControleComposes;
  m_lignes[2]->setText(QText(controle));
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
}

bool CWizAssemblage8::OnWizardFinish() {
  if (!CDepot::CheckDatePiece(this, m_sheet.m_depot, m_sheet.m_date, true)) return false;
  if (EAppServices::ShowTaskMessage(this, Text(kConfirmerAssemblage),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return false;
  m_sheet.AppliquerPortee();
  return true;
}

// --- The sheet ---------------------------------------------------------------------

CWizAssemblage::CWizAssemblage(QWidget* parent) : CWizPropertySheet(IDS_CAPTION, parent) {
  setObjectName("wizAssemblage");
  if (EAppServices::Get() && !EAppServices::Get()->GetCurrentDepot().IsEmpty())
    m_depot = EAppServices::Get()->GetCurrentDepot();
  else if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    m_depot = ChampTexte(societe, CSociete::kDepotDefaut, CDepot::kCodeSize);
  AddPage(new CWizAssemblage2(*this));
  for (unsigned id : {CWizAssemblageBornes::IDD_ARTICLES, CWizAssemblageBornes::IDD_FAMILLES,
                      CWizAssemblageBornes::IDD_FOURNISSEURS})
    AddPage(new CWizAssemblageBornes(*this, id));
  AddPage(new CWizAssemblage6(*this));
  AddPage(new CWizAssemblage8(*this));
}

CWizAssemblage::~CWizAssemblage() = default;

CWizAssemblageBornes* CWizAssemblage::GetBornes(unsigned templateId) const {
  return dynamic_cast<CWizAssemblageBornes*>(GetPage(templateId));
}

CAssemblage::Parametres CWizAssemblage::GetParametres() const {
  CAssemblage::Parametres p;
  p.assemblage = m_assemblage;
  p.quantite = m_quantite;
  p.date = m_date;
  p.commentaire = m_commentaire;
  p.depot = m_depot;
  p.barre = m_portee == porteeTous;
  return p;
}

void CWizAssemblage::AppliquerPortee() {
  if (m_portee == porteeTous) {
    m_articles.SetKeyRange(0, nullptr, 0, nullptr, 0);
    return;
  }
  struct Cle {
    unsigned page;
    int key, width;
  };
  const Cle cles[4] = {{0, 0, 0},
                       {CWizAssemblageBornes::IDD_ARTICLES, dict::Article::Key0.number, dict::Article::Key0.length},
                       {CWizAssemblageBornes::IDD_FAMILLES, dict::Article::Key2.number, dict::Article::Key2.length},
                       {CWizAssemblageBornes::IDD_FOURNISSEURS, dict::Article::Key4.number, dict::Article::Key4.length}};
  const Cle& c = cles[m_portee];
  CWizAssemblageBornes* page = GetBornes(c.page);
  classement::SetCodeRange(m_articles, c.key, page->GetDe(), page->GetA(), c.width);
}

int CWizAssemblage::Executer(QWidget* parent,
                             const std::function<void(std::unique_ptr<CTQtemp>, const Chaine&)>& ouvrirReappro,
                             const std::function<void(std::unique_ptr<CTQtemp>)>& ouvrirEntree) {
  CWizAssemblage sheet(parent);
  sheet.exec();
  if (!sheet.IsFinished()) return 0;
  ERegKey("Assemblage")["Controle"].Set(sheet.m_controle ? 1u : 0u);
  return Traiter(parent, sheet.GetParametres(), sheet.m_controle, sheet.m_articles, nullptr, ouvrirReappro, ouvrirEntree);
}

double CWizAssemblage::LireQuantite(const QString& texte) {
  bool ok = false;
  double q = QLocale(QLocale::French).toDouble(texte.trimmed(), &ok);
  if (!ok) q = QLocale::c().toDouble(texte.trimmed(), &ok);
  return ok ? q : 0;
}

int CWizAssemblage::Traiter(QWidget* parent, const CAssemblage::Parametres& p, bool controle, CArticle& articles,
                            const std::vector<long>* selection,
                            const std::function<void(std::unique_ptr<CTQtemp>, const Chaine&)>& ouvrirReappro,
                            const std::function<void(std::unique_ptr<CTQtemp>)>& ouvrirEntree) {
  CAssemblage run(parent);
  if (controle) {
    if (std::unique_ptr<CTQtemp> manques = run.TestDisponibilite(p, articles, selection)) {
      // Nothing is written, whatever the answer; the list is printed from
      // the table as it is.
      bool imprimer = false;
      if (p.assemblage) {
        CComposantsNonDispo choix(*manques, true, static_cast<bool>(ouvrirReappro), parent,
                                  static_cast<bool>(ouvrirEntree));
        if (choix.exec() != QDialog::Accepted) return 0;
        if (choix.m_reappro && ouvrirReappro) {
          ouvrirReappro(std::move(manques), p.depot);
          return 0;
        }
        if (choix.m_entree && ouvrirEntree) {
          ouvrirEntree(std::move(manques));
          return 0;
        }
        imprimer = choix.m_imprimer != 0;
      } else {
        imprimer = EAppServices::ShowTaskMessage(parent, Text(kQuestionComposes),
                                                 EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                                 EAppServices::kTaskIconWarning, 0) == EAppServices::kIdYes;
      }
      if (imprimer) RunPrintComposants(*manques, !p.assemblage, parent);
      return 0;
    }
  }
  const CAssemblage::Resultat resultat = run.Lancer(p, articles, selection);
  if (resultat == CAssemblage::Resultat::echec) {
    EAppServices::ShowTaskMessage(parent, run.GetErreur(), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return 0;
  }
  Chaine message;
  if (run.GetCount() == 0) {
    message = Text(kAucunCompose);
  } else {
    message.Format(Text(p.assemblage ? kAssembles : kDesassembles).GetString(), run.GetCount());
  }
  Chaine ignores;
  for (const Chaine& code : run.GetIgnores()) {
    if (!ignores.IsEmpty()) ignores += ", ";
    ignores += code;
  }
  Chaine detail;
  if (!ignores.IsEmpty()) detail.Format(Text(kIgnores).GetString(), ignores.GetString());
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, detail,
                                EAppServices::kTaskIconInformation, 0);
  return run.GetCount();
}

// --- The shortages ----------------------------------------------------------------

CComposantsNonDispo::CComposantsNonDispo(CTQtemp& manques, bool assemblage, bool reappro, QWidget* parent, bool entree)
    : QDialog(parent) {
  setObjectName("composantsNonDispo");
  setWindowTitle(QText(kNonDispo));
  auto* layout = new QVBoxLayout(this);
  m_liste = Named(new QTableWidget(0, 3), IDC_LISTE);
  m_liste->setHorizontalHeaderLabels({QText(kColCode), QText(kColQuantite), QText(kColBesoin)});
  m_liste->horizontalHeader()->setStretchLastSection(true);
  m_liste->verticalHeader()->hide();
  m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const QLocale francais(QLocale::French);
  const int decimales = EAppServices::CurrentDecimals().quantities;
  manques.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = manques.GetFirst(0); pos >= 0; pos = manques.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(manques.GetBuffer());
    const int ligne = m_liste->rowCount();
    m_liste->insertRow(ligne);
    m_liste->setItem(ligne, 0, new QTableWidgetItem(ToQString(ChampTexte(r, CTQtemp::kCode, CTQtemp::kTailleCode))));
    for (int c = 1; c <= 2; ++c) {
      auto* item = new QTableWidgetItem(
          francais.toString(RecordGet<double>(r, c == 1 ? CTQtemp::kMontant1 : CTQtemp::kMontant2), 'f', decimales));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_liste->setItem(ligne, c, item);
    }
  }
  m_liste->resizeColumnsToContents();
  m_liste->setColumnWidth(0, std::max(m_liste->columnWidth(0), 160));
  layout->addWidget(m_liste);
  auto* groupe = new QGroupBox(QText(kChoisissez));
  auto* choix = new QVBoxLayout(groupe);
  const unsigned ids[3] = {IDC_IMPRIMER, IDC_REAPPRO, IDC_ENTREE};
  const unsigned textes[3] = {kImprimerListe, kReapproListe, kEntreeListe};
  for (int i = 0; i < 3; ++i) {
    m_choix[i] = Named(new QRadioButton(QText(textes[i])), ids[i]);
    choix->addWidget(m_choix[i]);
  }
  m_choix[1]->setEnabled(reappro && assemblage);
  m_choix[2]->setEnabled(entree && assemblage);
  m_choix[0]->setChecked(true);
  layout->addWidget(groupe);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  Named(boutons->button(QDialogButtonBox::Ok), IDC_OK);
  boutons->button(QDialogButtonBox::Cancel)->setText(QText(kAnnulerChoix));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
  resize(520, 400);
}

QRadioButton* CComposantsNonDispo::GetChoix(int id) const {
  for (QRadioButton* choix : m_choix)
    if (choix && choix->objectName() == QStringLiteral("ctl%1").arg(id)) return choix;
  return nullptr;
}

void CComposantsNonDispo::accept() {
  m_imprimer = m_choix[0]->isChecked() ? 1 : 0;
  m_reappro = m_choix[1]->isChecked() ? 1 : 0;
  m_entree = m_choix[2]->isChecked() ? 1 : 0;
  QDialog::accept();
}
