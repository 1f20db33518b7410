#include "management/recordviews/CContactView.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CContacts.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/Fourn.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CClientFiche.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/CAttachementsCtrl.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDoc.h"

namespace {
namespace K = dict::Contacts;

struct PreparationContactView {
  bool presente = false;
  uint8_t mode = CContacts::tiersClient;
  Chaine code;
};

PreparationContactView& PrepareeContactView() {
  static PreparationContactView preparation;
  return preparation;
}

Chaine TexteContactView(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

struct ChampContactView {
  int id;
  const char* label;
  const DFieldLayout* field;
};
const ChampContactView kChampsContactView[] = {
    {CContactView::IDC_INTERLOCUTEUR, "&Interlocuteur :", &K::NomContact},
    {CContactView::IDC_NOM, "Nom :", &K::Nom},
    {CContactView::IDC_PRENOM, "&Prénom :", &K::Prenom},
    {CContactView::IDC_FONCTION, "F&onction :", &K::Fonction},
    {CContactView::IDC_TELEPHONE, "Téléphone :", &K::Telephone1},
    {CContactView::IDC_FAX, "Télécopie :", &K::Telephone2},
    {CContactView::IDC_PORTABLE, "Portable :", &K::Telephone3},
    {CContactView::IDC_MAIL, "E-mail :", &K::AdresseMail},
    {CContactView::IDC_WEB, "Site Web :", &K::SiteWeb},
    {CContactView::IDC_MOTDEPASSE, "Mot de passe (Web) :", &K::MotDePasseWeb},
};
}  // namespace

void CContactView::PreparerNouveau(uint8_t mode, const Chaine& code) { PrepareeContactView() = {true, mode, code}; }

CContactView::CContactView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(K::NomContact.offset, K::NomContact.width);
  auto* grid = new QGridLayout(this);
  m_tiersLabel = new QLabel(ToQString("Client :"), this);
  SetControlId(m_tiersLabel, IDC_TIERS_LABEL);
  m_code = new GEditCombo(IDC_CODE, this);
  m_code->Bind(FieldDesc(K::CodeTiers));
  grid->addWidget(m_tiersLabel, 0, 0);
  grid->addWidget(m_code, 0, 1);
  m_civilite = new QComboBox(this);
  SetControlId(m_civilite, IDC_CIVILITE);
  m_civilite->setEditable(true);
  m_civilite->lineEdit()->setMaxLength(K::Civilite.width - 1);
  grid->addWidget(new QLabel(ToQString("C&ivilité :"), this), 1, 0);
  grid->addWidget(m_civilite, 1, 1);
  int row = 2;
  for (const ChampContactView& c : kChampsContactView) {
    auto* edit = new EEdit(c.id, this);
    edit->Bind(FieldDesc(*c.field));
    edit->setMaxLength(c.field->width - 1);
    auto* label = new QLabel(ToQString(c.label), this);
    if (c.id == IDC_MOTDEPASSE) {
      edit->setEchoMode(QLineEdit::Password);
      m_motDePasseLabel = label;
      SetControlId(label, IDC_MOTDEPASSE_LABEL);
    }
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row++, 1);
  }
  m_mail = new QPushButton(ToQString("E-mail"), this);
  m_web = new QPushButton(ToQString("Site Web"), this);
  SetControlId(m_mail, IDC_BOUTON_MAIL);
  SetControlId(m_web, IDC_BOUTON_WEB);
  m_carnet = new CButtonAdrBook(this);
  SetControlId(m_carnet, IDC_CARNET);
  grid->addWidget(m_mail, 9, 2);
  grid->addWidget(m_web, 10, 2);
  grid->addWidget(m_carnet, 9, 3);
  grid->setRowStretch(row, 1);
  connect(m_mail, &QPushButton::clicked, this, [this] { Ouvrir(CClientFiche::LienMail(TexteContactView(GetBuffer(), K::AdresseMail))); });
  connect(m_web, &QPushButton::clicked, this, [this] { Ouvrir(CClientFiche::LienWeb(TexteContactView(GetBuffer(), K::SiteWeb))); });
  connect(m_carnet, &CButtonAdrBook::Chosen, this, [this] {
    const std::vector<ERecipient> chosen = m_carnet->GetRecipients();
    if (chosen.empty() || chosen.front().address.IsEmpty()) return;
    RecordPutText(GetBuffer(), K::AdresseMail.offset, K::AdresseMail.width, chosen.front().address.GetString());
    if (EEdit* mail = GetChamp(IDC_MAIL)) mail->UpdateFromRecord();
    OnControlModified(IDC_MAIL, 0);
  });
  connect(m_civilite, &QComboBox::currentTextChanged, this, [this] {
    if (!m_remplissage) OnControlModified(IDC_CIVILITE, 0);
  });
}

CContactView::~CContactView() { PrepareeContactView() = PreparationContactView(); }

EEdit* CContactView::GetChamp(int id) const { return findChild<EEdit*>(QStringLiteral("ctl%1").arg(id)); }

void CContactView::OnInitialUpdate() {
  CBrowseViewTralon* liste = ListeDuDocument(*this);
  const PreparationContactView& preparee = PrepareeContactView();
  if (auto* methode = liste ? dynamic_cast<CBrowseGridMethodContacts*>(liste->GetMethod()) : nullptr) {
    m_mode = methode->m_typeTiers;
  } else if (preparee.presente) {
    m_mode = preparee.mode;
    if (m_mode == CContacts::tiersClient || m_mode == CContacts::tiersFournisseur) m_codePrepare = preparee.code;
  }
  {
    const QSignalBlocker blocker(m_civilite);
    m_civilite->addItem(QString());
    if (CSociete* societe = SocieteCourante()) societe->RemplirComboCivilites(m_civilite);
  }
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  // A copy belongs to no party until one is typed.
  if (GetPosition() == -1 && IsModified()) {
    std::memset(GetBuffer() + K::CodeTiers.offset, 0, K::CodeTiers.width);
    m_code->UpdateFromRecord();
  }
  m_nFirstControlId = GetPosition() == -1 ? IDC_CODE : IDC_CIVILITE;
  (GetPosition() == -1 && m_code->isVisible() ? static_cast<QWidget*>(m_code) : m_civilite)->setFocus();
}

void CContactView::AppliquerMode() {
  const bool client = m_mode == CContacts::tiersClient, fournisseur = m_mode == CContacts::tiersFournisseur;
  m_tiersLabel->setText(ToQString(fournisseur ? "Fournisseur  :" : "Client :"));
  m_tiersLabel->setVisible(client || fournisseur);
  m_code->setVisible(client || fournisseur);
  m_motDePasseLabel->setVisible(client);
  if (EEdit* motDePasse = GetChamp(IDC_MOTDEPASSE)) motDePasse->setVisible(client);
  const int table = fournisseur ? dict::Fourn::kTableId : client ? dict::Client::kTableId : 0;
  if (!table || table == m_tableCode) return;
  m_tableCode = table;
  InitComboTiers(m_code, fournisseur);
  m_code->Bind(FieldDesc(K::CodeTiers));
  EControl::SetOrigin(m_code, GetBuffer());
}

void CContactView::UpdateControls() {
  const bool nouveau = GetPosition() == -1;
  if (GetTable()) {
    uint8_t* r = GetBuffer();
    if (nouveau && !m_codePrepare.IsEmpty())
      RecordPutText(r, K::CodeTiers.offset, K::CodeTiers.width, m_codePrepare.GetString());
    // A stored contact shows the window of its own kind.
    if (!nouveau) m_mode = r[K::TypeTiers.offset];
  }
  CFichiersView::UpdateControls();
  if (!GetTable()) return;
  AppliquerMode();
  m_code->setReadOnly(!nouveau || !m_codePrepare.IsEmpty());
  m_code->UpdateFromRecord();
  m_remplissage = true;
  m_civilite->setCurrentText(ToQString(TexteContactView(GetBuffer(), K::Civilite)));
  m_remplissage = false;
  MontrerBoutons();
  UpdateTitle();
}

void CContactView::MontrerBoutons() {
  const uint8_t* r = GetBuffer();
  m_mail->setEnabled(!TexteContactView(r, K::AdresseMail).IsEmpty());
  m_web->setEnabled(!TexteContactView(r, K::SiteWeb).IsEmpty());
  const Chaine mail = TexteContactView(r, K::AdresseMail);
  const Chaine nom = TexteContactView(r, K::NomContact);
  std::vector<ERecipient> recipients;
  if (!mail.IsEmpty()) recipients.push_back({nom.IsEmpty() ? mail : nom, mail});
  m_carnet->SetRecipients(recipients);
}

void CContactView::Ouvrir(const Chaine& url) {
  if (!url.IsEmpty()) ShellOpenFile(url, this);
}

intptr_t CContactView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFichiersView::OnControlModified(wParam, lParam);
  MontrerBoutons();
  return result;
}

bool CContactView::Validate() {
  uint8_t* r = GetBuffer();
  const Chaine code = TexteContactView(r, K::CodeTiers);
  const bool avecTiers = m_mode == CContacts::tiersClient || m_mode == CContacts::tiersFournisseur;
  if (avecTiers && !code.IsEmpty()) {
    const bool fournisseur = m_mode == CContacts::tiersFournisseur;
    if (!TiersExiste(fournisseur, code)) {
      Chaine text;
      text.LoadString(fournisseur ? kCodeFournisseur : kCodeClient);
      EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                    0);
      m_code->setFocus();
      return false;
    }
    r[K::TypeTiers.offset] = m_mode;
  } else {
    std::memset(r + K::CodeTiers.offset, 0, K::CodeTiers.width);
    r[K::TypeTiers.offset] = CContacts::tiersAucun;
  }
  const Chaine civilite = FromQString(m_civilite->currentText()).Left(K::Civilite.width - 1);
  RecordPutText(r, K::Civilite.offset, K::Civilite.width, civilite.GetString());
  return CContacts::IsMotDePasseWebAcceptable(this, reinterpret_cast<const char*>(r + K::MotDePasseWeb.offset));
}

void CContactView::AfterSave() {
  if (EEdit* interlocuteur = GetChamp(IDC_INTERLOCUTEUR)) interlocuteur->UpdateFromRecord();
}

void CContactView::OnUpdateDelete(QAction* action) const {
  if (action) action->setEnabled(false);
}
