#include "management/periodic/CMajFactPeriodique.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "business/parties/CClient.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "dict/FamCli.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/periodic/PeriodiqueTextes.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace {

using FPM = CFactPeriode;

constexpr int kCleTiersMaj = 1;
constexpr unsigned kDroitRefuseMaj = 5805;
constexpr unsigned kConfirmerMaj = 5654, kBornesVides = 5678, kBornesInversees = 5679;
constexpr unsigned kEntreMaj = 4921, kEtMaj = 4922;
constexpr unsigned kTitreOption = 6962, kTitreDonnees = 6963, kSousTitreDonnees = 6075;
constexpr unsigned kTitreSelection = 6086, kSousTitreClients = 6961, kSousTitreFamilles = 9443;
constexpr unsigned kTitreRecap = 6082, kSousTitreRecap = 6083;
constexpr unsigned kOperationMaj = 6964, kOptionPrix = 6965, kOptionPromotions = 6967;
constexpr unsigned kActiverMaj = 6968, kDesactiverMaj = 6984;
constexpr unsigned kMajClients = 6996, kMajFamillesClients = 7004, kMajFamilles = 6997;
constexpr unsigned kBornesClients = 7000, kBornesFamilles = 7003, kTousClients = 6998, kToutesFamilles = 6999;
constexpr unsigned kEchecMaj = 9442;

template <class W>
W* NommerMaj(W* w, int id) {
  w->setObjectName(QStringLiteral("ctl%1").arg(id));
  return w;
}

// A section title of the selection pages: Arial, 20 pixels, extra bold,
// in the window-frame colour over the button face.
QLabel* TitreSectionMaj(const QString& texte, int id) {
  auto* label = NommerMaj(new QLabel(texte), id);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(20);
  font.setWeight(QFont::ExtraBold);
  label->setFont(font);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Shadow));
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  label->setPalette(palette);
  return label;
}

uint8_t* OctetsMaj(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// The key 1 bounds of a party kind, on its codes' whole width when a
// range is given.
void BornesTiersMaj(FPM& t, uint8_t genre, const Chaine* du, const Chaine* au) {
  uint8_t bas[1 + FPM::kCodeTiersSize] = {}, haut[1 + FPM::kCodeTiersSize] = {};
  bas[0] = haut[0] = genre;
  if (!du) {
    t.SetKeyRange(kCleTiersMaj, bas, 1, haut, 1);
    return;
  }
  parties::CopierCode(reinterpret_cast<char*>(bas + 1), du->GetString(), FPM::kCodeTiersSize);
  parties::CopierCode(reinterpret_cast<char*>(haut + 1), au->GetString(), FPM::kCodeTiersSize);
  t.SetKeyRange(kCleTiersMaj, bas, sizeof bas, haut, sizeof haut);
}

// A customer's family, when both exist (empty otherwise).
class FamillesClientsMaj {
 public:
  FamillesClientsMaj() : m_familles(dict::FamCli::kTableId) {
    m_clients.SetGererAdresses(false);
    m_clients.SetChargerContacts(false);
    m_clients.SetReadLinks(false);
    m_familles.SetReadLinks(false);
  }
  const Chaine& Famille(const Chaine& client) {
    if (client == m_client) return m_famille;
    m_client = client;
    m_famille = Chaine();
    char cle[CClient::kCodeSize];
    parties::CopierCode(cle, client.GetString(), CClient::kCodeSize);
    if (m_clients.GetEqual(0, cle, CClient::kCodeSize) < 0) return m_famille;
    const Chaine famille = parties::Texte(OctetsMaj(m_clients), CClient::kCodeFamille, CClient::kCodeFamilleSize);
    if (famille.IsEmpty()) return m_famille;
    char cleFamille[dict::FamCli::Code.width] = {};
    parties::CopierCode(cleFamille, famille.GetString(), sizeof cleFamille);
    if (m_familles.GetEqual(0, cleFamille, sizeof cleFamille) >= 0) m_famille = famille;
    return m_famille;
  }

 private:
  CClient m_clients;
  GDataTable m_familles;
  Chaine m_client{"\x01"};
  Chaine m_famille;
};

std::string MajusculesMaj(const Chaine& c) {
  std::string s = c.GetString();
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return s;
}

bool DansBornesMaj(const Chaine& code, const ChoixMajFactPeriodique& c) {
  const std::string k = MajusculesMaj(code);
  return !(k < MajusculesMaj(c.du)) && !(MajusculesMaj(c.au) < k);
}

}  // namespace

// --- the pages ---------------------------------------------------------------------

// Radios and check boxes keep to the width of their texts: a click beside
// a text would not choose it.
CWizTypeOperationFP::CWizTypeOperationFP(CMajFactPeriodique& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(ToQString(Chaine("Choix de l'opération  :")));
  auto* radios = new QVBoxLayout(groupe);
  m_prix = NommerMaj(new QRadioButton(ToQString(Chaine("&Actualiser les prix"))), IDC_PRIX);
  m_promotions = NommerMaj(new QRadioButton(ToQString(Chaine("Appliquer les &promotions"))), IDC_PROMOTIONS);
  radios->addWidget(m_prix, 0, Qt::AlignLeft);
  radios->addWidget(m_promotions, 0, Qt::AlignLeft);
  layout->addWidget(groupe);
  layout->addStretch(1);
  connect(m_prix, &QRadioButton::clicked, this, [this] { m_sheet.m_choix.prix = true; });
  connect(m_promotions, &QRadioButton::clicked, this, [this] { m_sheet.m_choix.prix = false; });
}

void CWizTypeOperationFP::OnSetActive() {
  m_sheet.setWindowTitle(ToQString(TextePeriodique(CMajFactPeriodique::IDS_CAPTION)));
  (m_sheet.m_choix.prix ? m_prix : m_promotions)->setChecked(true);
  SetWizardButtons(CWizPropertySheet::kNext);
}

CWizActiveOptionFP::CWizActiveOptionFP(CMajFactPeriodique& sheet)
    : CWizPropertyPage(IDD, 0, kTitreOption), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(ToQString(Chaine("Que souhaitez-vous faire :"))));
  m_activer = NommerMaj(new QRadioButton(ToQString(Chaine("&Activer l'option"))), IDC_ACTIVER);
  m_desactiver = NommerMaj(new QRadioButton(ToQString(Chaine("&Désactiver l'option"))), IDC_DESACTIVER);
  layout->addWidget(m_activer, 0, Qt::AlignLeft);
  layout->addWidget(m_desactiver, 0, Qt::AlignLeft);
  layout->addStretch(1);
  connect(m_activer, &QRadioButton::clicked, this, [this] { m_sheet.m_choix.activer = true; });
  connect(m_desactiver, &QRadioButton::clicked, this, [this] { m_sheet.m_choix.activer = false; });
}

void CWizActiveOptionFP::OnSetActive() {
  (m_sheet.m_choix.activer ? m_activer : m_desactiver)->setChecked(true);
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext);
}

CWizSelectFP1::CWizSelectFP1(CMajFactPeriodique& sheet)
    : CWizPropertyPage(IDD, 0, kTitreDonnees, kSousTitreDonnees), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TitreSectionMaj(ToQString(Chaine("Mettre à jour :")), IDC_TITRE));
  m_clients = NommerMaj(new QRadioButton(ToQString(Chaine("Les &clients"))), IDC_CLIENTS);
  m_familles = NommerMaj(new QRadioButton(ToQString(Chaine("Les &familles de clients"))), IDC_FAMILLES);
  layout->addWidget(m_clients, 0, Qt::AlignLeft);
  layout->addWidget(m_familles, 0, Qt::AlignLeft);
  layout->addStretch(1);
  connect(m_clients, &QRadioButton::clicked, this, [this] { m_sheet.m_choix.clients = true; });
  connect(m_familles, &QRadioButton::clicked, this, [this] { m_sheet.m_choix.clients = false; });
}

void CWizSelectFP1::OnSetActive() {
  (m_sheet.m_choix.clients ? m_clients : m_familles)->setChecked(true);
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext);
}

CWizSelectFP2::CWizSelectFP2(CMajFactPeriodique& sheet)
    : CWizPropertyPage(IDD, 0, kTitreDonnees, kSousTitreDonnees), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TitreSectionMaj(ToQString(Chaine("Appliquer l'opération sur :")), IDC_TITRE));
  m_tousClients = NommerMaj(new QRadioButton(ToQString(Chaine("&Tous les clients"))), IDC_TOUS_CLIENTS);
  m_selClients = NommerMaj(new QRadioButton(ToQString(Chaine("&Une sélection de Clients"))), IDC_SEL_CLIENTS);
  m_toutesFamilles = NommerMaj(new QRadioButton(ToQString(Chaine("&Toutes les familles"))), IDC_TOUTES_FAMILLES);
  m_selFamilles = NommerMaj(new QRadioButton(ToQString(Chaine("Une sélection de &Familles"))), IDC_SEL_FAMILLES);
  m_appliquer =
      NommerMaj(new QCheckBox(ToQString(Chaine("Appliquer les modifications aux clients"))), IDC_APPLIQUER);
  for (QWidget* w : std::initializer_list<QWidget*>{m_tousClients, m_selClients, m_toutesFamilles, m_selFamilles})
    layout->addWidget(w, 0, Qt::AlignLeft);
  layout->addSpacing(8);
  layout->addWidget(m_appliquer, 0, Qt::AlignLeft);
  layout->addStretch(1);
  ChoixMajFactPeriodique& c = m_sheet.m_choix;
  const auto tous = [&c] { c.selectionClients = c.selectionFamilles = false; };
  connect(m_tousClients, &QRadioButton::clicked, this, tous);
  connect(m_toutesFamilles, &QRadioButton::clicked, this, tous);
  connect(m_selClients, &QRadioButton::clicked, this, [&c] {
    c.selectionClients = true;
    c.selectionFamilles = false;
  });
  connect(m_selFamilles, &QRadioButton::clicked, this, [&c] {
    c.selectionFamilles = true;
    c.selectionClients = false;
  });
  connect(m_appliquer, &QCheckBox::clicked, this, [&c] { c.appliquerClients = !c.appliquerClients; });
}

void CWizSelectFP2::OnSetActive() {
  ChoixMajFactPeriodique& c = m_sheet.m_choix;
  if (!c.clients) c.selectionClients = false;
  Montrer();
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext);
}

void CWizSelectFP2::Montrer() {
  const ChoixMajFactPeriodique& c = m_sheet.m_choix;
  m_tousClients->setVisible(c.clients);
  m_selClients->setVisible(c.clients);
  m_toutesFamilles->setVisible(!c.clients);
  m_appliquer->setVisible(!c.clients);
  if (!c.selectionClients && !c.selectionFamilles)
    (c.clients ? m_tousClients : m_toutesFamilles)->setChecked(true);
  else
    (c.selectionClients ? m_selClients : m_selFamilles)->setChecked(true);
  m_appliquer->setChecked(c.appliquerClients);
}

int CWizSelectFP2::OnWizardNext() {
  const ChoixMajFactPeriodique& c = m_sheet.m_choix;
  if (c.selectionClients) return CWizBornesFP::IDD_CLIENTS;
  if (c.selectionFamilles) return CWizBornesFP::IDD_FAMILLES;
  return CWizFinishFP::IDD;
}

CWizBornesFP::CWizBornesFP(CMajFactPeriodique& sheet, bool familles)
    : CWizPropertyPage(familles ? IDD_FAMILLES : IDD_CLIENTS, 0, kTitreSelection,
                       familles ? kSousTitreFamilles : kSousTitreClients),
      m_sheet(sheet),
      m_familles(familles) {
  auto* layout = new QGridLayout(this);
  m_du = new GEditCombo(familles ? 25535 : 26399, this);
  m_au = new GEditCombo(familles ? 25536 : 26402, this);
  m_du->setObjectName(QStringLiteral("ctl%1").arg(familles ? 25535 : 26399));
  m_au->setObjectName(QStringLiteral("ctl%1").arg(familles ? 25536 : 26402));
  m_libelleDu = NommerMaj(new QLabel, familles ? 25335 : 25275);
  m_libelleAu = NommerMaj(new QLabel, familles ? 25336 : 26450);
  layout->addWidget(TitreSectionMaj(ToQString(Chaine(familles ? "Du Code Famille :" : "Du Code Client :")), IDC_TITRE_DU),
                    0, 0, 1, 2);
  layout->addWidget(m_du, 1, 0);
  layout->addWidget(m_libelleDu, 1, 1);
  layout->addWidget(TitreSectionMaj(ToQString(Chaine(familles ? "Au Code Famille :" : "Au Code Client :")), IDC_TITRE_AU),
                    2, 0, 1, 2);
  layout->addWidget(m_au, 3, 0);
  layout->addWidget(m_libelleAu, 3, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(4, 1);
}

bool CWizBornesFP::OnInitDialog() {
  const bool lies = m_familles ? InitComboFamCli(*m_du) && InitComboFamCli(*m_au)
                               : InitComboClient(*m_du) && InitComboClient(*m_au);
  if (lies && m_au->GetData()) m_au->SetData(m_au->GetData()->GetLast(0));
  Libelle(m_du);
  Libelle(m_au);
  return CWizPropertyPage::OnInitDialog();
}

void CWizBornesFP::Libelle(GEditCombo* combo) {
  (combo == m_du ? m_libelleDu : m_libelleAu)->setText(ToQString(NomClientOuFamille(*combo, m_familles)));
}

bool CWizBornesFP::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      if (message->wParam == GetControlId(m_du)) Libelle(m_du);
      if (message->wParam == GetControlId(m_au)) Libelle(m_au);
      message->result = -1;
      return true;
    }
  }
  return CWizPropertyPage::event(event);
}

void CWizBornesFP::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }

int CWizBornesFP::OnWizardNext() {
  const Chaine du = FromQString(m_du->text()), au = FromQString(m_au->text());
  if (du.IsEmpty() && au.IsEmpty()) {
    EAppServices::ShowTaskMessage(this, TextePeriodique(kBornesVides),
                                  EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return -1;
  }
  if (std::strcmp(au.GetString(), du.GetString()) < 0) {
    EAppServices::ShowTaskMessage(this, TextePeriodique(kBornesInversees), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return -1;
  }
  m_sheet.m_choix.du = du;
  m_sheet.m_choix.au = au;
  return CWizFinishFP::IDD;
}

int CWizBornesFP::OnWizardBack() {
  if (!m_familles || m_sheet.m_choix.clients) return CWizSelectFP1::IDD;
  return CWizSelectFP2::IDD;
}

CWizFinishFP::CWizFinishFP(CMajFactPeriodique& sheet)
    : CWizPropertyPage(IDD, 0, kTitreRecap, kSousTitreRecap), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(ToQString(Chaine("Vous avez choisi :"))));
  const int ids[] = {IDC_OPERATION, IDC_OPTION, IDC_DONNEES, IDC_BORNES};
  for (int i = 0; i < 4; ++i) {
    m_textes[i] = NommerMaj(new QLabel, ids[i]);
    m_textes[i]->setWordWrap(true);
    layout->addWidget(m_textes[i]);
  }
  layout->addStretch(1);
  layout->addWidget(new QLabel(ToQString(Chaine("Cliquez sur le bouton 'TERMINER' pour valider l'opération."))));
}

void CWizFinishFP::OnSetActive() {
  const std::vector<Chaine> lignes = CMajFactPeriodique::Recapitulatif(m_sheet.m_choix);
  for (int i = 0; i < 4; ++i) m_textes[i]->setText(ToQString(lignes[static_cast<size_t>(i)]));
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
}

int CWizFinishFP::OnWizardBack() {
  const ChoixMajFactPeriodique& c = m_sheet.m_choix;
  if (c.selectionFamilles) return CWizBornesFP::IDD_FAMILLES;
  if (c.selectionClients) return CWizBornesFP::IDD_CLIENTS;
  return c.clients ? static_cast<int>(CWizSelectFP1::IDD) : static_cast<int>(CWizSelectFP2::IDD);
}

bool CWizFinishFP::OnWizardFinish() {
  return EAppServices::ShowTaskMessage(this, TextePeriodique(kConfirmerMaj),
                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                       EAppServices::kTaskIconInformation,
                                       EAppServices::kTaskButtonNo) == EAppServices::kIdYes;
}

// --- the sheet and its run ------------------------------------------------------------

CMajFactPeriodique::CMajFactPeriodique(QWidget* parent) : CWizPropertySheet(IDS_CAPTION, parent) {
  setObjectName("wizMajFactPeriodique");
  setWindowTitle(ToQString(TextePeriodique(IDS_CAPTION)));
  AddPage(new CWizTypeOperationFP(*this));
  AddPage(new CWizActiveOptionFP(*this));
  AddPage(new CWizSelectFP1(*this));
  AddPage(new CWizSelectFP2(*this));
  AddPage(new CWizBornesFP(*this, false));
  AddPage(new CWizBornesFP(*this, true));
  AddPage(new CWizFinishFP(*this));
}

std::vector<Chaine> CMajFactPeriodique::Recapitulatif(const ChoixMajFactPeriodique& c) {
  std::vector<Chaine> l(4);
  l[0] = TextePeriodique(kOperationMaj) + TextePeriodique(c.prix ? kOptionPrix : kOptionPromotions);
  l[1] = TextePeriodique(c.activer ? kActiverMaj : kDesactiverMaj);
  l[2] = TextePeriodique(c.clients ? kMajClients : c.appliquerClients ? kMajFamillesClients : kMajFamilles);
  if (c.selectionClients || c.selectionFamilles)
    l[3] = TextePeriodique(c.selectionClients ? kBornesClients : kBornesFamilles) + TextePeriodique(kEntreMaj) + c.du +
           "' " + TextePeriodique(kEtMaj) + c.au + "'";
  else
    l[3] = TextePeriodique(c.clients ? kTousClients : kToutesFamilles);
  return l;
}

std::vector<long> CMajFactPeriodique::EntreesChoisies(const ChoixMajFactPeriodique& c) {
  std::vector<long> choisies;
  FPM t;
  t.SetReadLinks(false);
  FamillesClientsMaj familles;
  const auto code = [&t] { return parties::Texte(OctetsMaj(t), FPM::kCodeTiers, FPM::kCodeTiersSize); };
  if (c.clients) {
    const bool bornes = c.selectionClients;
    BornesTiersMaj(t, FPM::genreClient, bornes ? &c.du : nullptr, bornes ? &c.au : nullptr);
    for (long pos = t.GetLast(kCleTiersMaj); pos >= 0; pos = t.GetPrevious()) {
      if (c.selectionFamilles) {
        const Chaine& famille = familles.Famille(code());
        if (famille.IsEmpty() || !DansBornesMaj(famille, c)) continue;
      }
      choisies.push_back(pos);
    }
    return choisies;
  }
  // The families' entries first: their codes say which customers follow.
  std::set<std::string> retenues;
  const bool bornes = c.selectionFamilles;
  BornesTiersMaj(t, FPM::genreFamille, bornes ? &c.du : nullptr, bornes ? &c.au : nullptr);
  for (long pos = t.GetLast(kCleTiersMaj); pos >= 0; pos = t.GetPrevious()) {
    retenues.insert(MajusculesMaj(code()));
    choisies.push_back(pos);
  }
  if (!c.appliquerClients || retenues.empty()) return choisies;
  BornesTiersMaj(t, FPM::genreClient, nullptr, nullptr);
  for (long pos = t.GetLast(kCleTiersMaj); pos >= 0; pos = t.GetPrevious()) {
    const Chaine& famille = familles.Famille(code());
    if (!famille.IsEmpty() && retenues.count(MajusculesMaj(famille))) choisies.push_back(pos);
  }
  return choisies;
}

long CMajFactPeriodique::Executer(const ChoixMajFactPeriodique& c, IProgressDlg* progression, Chaine* echec,
                                  const std::function<long(CFactPeriode&, long)>& ecrire) {
  const std::vector<long> choisies = EntreesChoisies(c);
  auto* client = dynamic_cast<CProgressClient*>(progression);
  if (progression) progression->ShowProgress(true, static_cast<int32_t>(choisies.size()));
  FPM t;
  t.SetReadLinks(false);
  const int drapeau = c.prix ? dict::FactPeriode::PxMAJ.offset : dict::FactPeriode::Promotions.offset;
  long faites = 0;
  for (const long pos : choisies) {
    if (progression) progression->StepIt();
    bool ok = t.RePos(pos) == pos;
    const Chaine tiers = ok ? parties::Texte(OctetsMaj(t), FPM::kCodeTiers, FPM::kCodeTiersSize) : Chaine();
    if (client) client->SetActionText(tiers);
    if (ok && (ok = t.StartTransaction())) {
      ok = t.Lock(pos, true) >= 0;
      if (ok) {
        OctetsMaj(t)[drapeau] = c.activer ? 1 : 0;
        ok = (ecrire ? ecrire(t, pos) : t.Update(pos)) >= 0;
        t.Unlock();
      }
      if (ok) ok = t.CloseTransaction();
      if (!ok && t.IsInTransaction()) t.AbortTransaction();
    }
    if (!ok) {
      if (echec) *echec = tiers;
      if (progression) progression->ShowProgress(false, 0);
      return -1;
    }
    ++faites;
  }
  if (progression) progression->ShowProgress(false, 0);
  return faites;
}

void CMajFactPeriodique::Commande(QWidget* parent) {
  if (!EWistral::HasRight(20577)) {
    EAppServices::ShowTaskMessage(parent, TextePeriodique(kDroitRefuseMaj), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  CMajFactPeriodique assistant(parent);
  assistant.exec();
  if (!assistant.IsFinished()) return;
  Chaine echec;
  long faites;
  {
    CProgressClient progression(TextePeriodique(IDS_CAPTION));
    progression.Create(parent);
    faites = Executer(assistant.m_choix, &progression, &echec);
    progression.DestroyWindow();
  }
  if (faites < 0) {
    Chaine texte;
    texte.Format(TextePeriodique(kEchecMaj).GetString(), echec.GetString());
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  }
}
