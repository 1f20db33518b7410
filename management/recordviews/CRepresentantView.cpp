#include "management/recordviews/CRepresentantView.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <string>

#include "base/sTime.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "data/SystemHelpers.h"
#include "dict/Depart.h"
#include "dict/DeptCom.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/recordviews/CClientFiche.h"
#include "management/recordviews/EGridDeptComMsg.h"
#include "ui/grid/InitGrille.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"
#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Contacts.h"
#include "dict/Representant.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CRepFormule.h"
#include "management/recordviews/PhoneAction.h"
#include "ui/controls/CAttachementsCtrl.h"
#include "management/recordviews/EEditMultiLigne.h"
#include "data/TimeHelpers.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace RepR = dict::Representant;
constexpr unsigned kNoRightRepresentantView = 5805;
// The tooltips of the dial, e-mail and web-site buttons.
constexpr unsigned kTipNumeroRep = 5375, kTipMailRep = 5376, kTipWebRep = 5377;
// The contact block of the record: a contact's fields from this offset.
constexpr int kBlocContactRep = CRepresentant::kMotDePasseWeb - dict::Contacts::MotDePasseWeb.offset;
constexpr EFieldDesc TexteRep(int offset, int width) { return {0, offset, width, 0}; }
constexpr EFieldDesc ContactRep(const DFieldLayout& field) {
  return TexteRep(kBlocContactRep + field.offset, field.width);
}
// The modification stamp, inside the contact block.
constexpr int kDateModifRep = kBlocContactRep + dict::Contacts::DateModification.offset;
constexpr int kHeureModifRep = kBlocContactRep + dict::Contacts::HeureModification.offset;
static_assert(kDateModifRep == RepR::TamponDate.offset && kHeureModifRep == RepR::TamponHeure.offset);

int MessageRepresentantView(QWidget* parent, unsigned id, int buttons = EAppServices::kTaskButtonOk,
                            int icon = EAppServices::kTaskIconError) {
  Chaine text;
  text.LoadString(id);
  return EAppServices::ShowTaskMessage(parent, text, buttons, Chaine(), icon, 0);
}

Chaine TexteRep(const uint8_t* r, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(r + offset), width, true);
}

// Passes the "value from a table" messages of a page's combos to the view.
class TransmissionChoix : public QObject {
 public:
  TransmissionChoix(QWidget* view, QObject* parent) : QObject(parent), m_view(view) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    EWindowMessage* message = EWindowMessage::From(event);
    if (!message || message->message != EEditCombo::WM_VALUE_FROM_TABLE) return QObject::eventFilter(watched, event);
    QCoreApplication::sendEvent(m_view, event);
    return true;
  }

 private:
  QWidget* m_view;
};

const char* const kJoursRepresentantView[7] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi",
                                               "Dimanche"};
}  // namespace

CRepresentantView::CRepresentantView(QWidget* parent) : CFicheTravailView(IDD, parent) {
  SetKeyText(RepR::Code.offset, RepR::Code.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  m_code = AddBoundEdit(header, this, this, 0, 0, "&Code :", IDC_CODE, RepR::Code);
  m_codeLabel = qobject_cast<QLabel*>(header->itemAtPosition(0, 0)->widget());
  m_codeLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_CODE_LABEL));
  AddBoundEdit(header, this, this, 1, 0, "&Nom :", IDC_NOM, RepR::Nom);
  AddBoundEdit(header, this, this, 1, 2, "&Prénom :", IDC_PRENOM, RepR::Prenom);
  AddBoundEdit(header, this, this, 2, 0, "&Qualité :", IDC_QUALITE, RepR::Qualite);
  AddBoundEdit(header, this, this, 2, 2, "&Région :", IDC_REGION, RepR::Region);
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  layout->addLayout(header);
  m_sheet = new EPropertySheet(this);
  layout->addWidget(m_sheet, 1);

  // Commission formulas, on the working copy.
  CRepFormule::Hote hote;
  hote.code = [this] { return CodeMemo(); };
  hote.modifier = [this] {
    // A change on a copy that does not hold the stored formulas yet would
    // drop them at the save.
    ChargerFormules();
    SetModified(true);
    if (!IsModified()) return false;
    m_formulesModifiees = true;
    return true;
  };
  m_formulesPage = new CRepFormule(m_formules, std::move(hote), m_sheet);

  // Address and means of contact.
  auto* adressePage = new QWidget(m_sheet);
  auto* grid = new QGridLayout(adressePage);
  auto* adresse = new EEditMultiLigne(IDC_ADRESSE, adressePage);
  adresse->Bind(FieldDesc(RepR::Adresse));
  SetOwnerWindow(adresse, this);
  auto* adresseLabel = new QLabel(ToQString("A&dresse :"), adressePage);
  adresseLabel->setBuddy(adresse);
  grid->addWidget(adresseLabel, 0, 0, Qt::AlignTop);
  grid->addWidget(adresse, 0, 1, 1, 3);
  // The post-code button opens the address on a map.
  auto* carte = new QPushButton(ToQString("Code Postal :"), adressePage);
  carte->setObjectName(QStringLiteral("ctl%1").arg(IDC_BOUTON_CP));
  carte->setFlat(true);
  carte->setCursor(Qt::PointingHandCursor);
  carte->setToolTip(ToQString("Géolocalisation"));
  connect(carte, &QPushButton::clicked, this, [this] { Ouvrir(LienCarte()); });
  // The post-code combo tells its page of a code chosen: the view takes it.
  adressePage->installEventFilter(new TransmissionChoix(this, adressePage));
  m_cp = new EEditComboCP(IDC_CP, adressePage);
  m_cp->Bind(TexteRep(RepR::CP.offset, RepR::CP.width));
  InitComboCP(m_cp);
  SetOwnerWindow(m_cp, this);
  carte->setFocusProxy(m_cp);
  grid->addWidget(carte, 1, 0);
  grid->addWidget(m_cp, 1, 1);
  AddBoundEdit(grid, adressePage, this, 1, 2, "&Ville :", IDC_VILLE, TexteRep(RepR::Ville.offset, RepR::Ville.width));
  m_pays = new QComboBox(adressePage);
  m_pays->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAYS));
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const auto paysSociete = static_cast<int16_t>(societe ? RecordGet<int16_t>(societe, CSociete::kPaysSociete) : 0);
  CPays::RemplirComboPays(m_pays, paysSociete);
  auto* paysLabel = new QLabel(ToQString("P&ays :"), adressePage);
  paysLabel->setBuddy(m_pays);
  grid->addWidget(paysLabel, 2, 0);
  grid->addWidget(m_pays, 2, 1);
  namespace C = dict::Contacts;
  AddBoundEdit(grid, adressePage, this, 3, 0, "Téléphone :", IDC_TELEPHONE, ContactRep(C::Telephone1));
  AddBoundEdit(grid, adressePage, this, 3, 2, "Télécopie :", IDC_FAX, ContactRep(C::Telephone2));
  AddBoundEdit(grid, adressePage, this, 4, 0, "Portable :", IDC_PORTABLE, ContactRep(C::Telephone3));
  AddBoundEdit(grid, adressePage, this, 4, 2, "E-mail :", IDC_MAIL, ContactRep(C::AdresseMail));
  AddBoundEdit(grid, adressePage, this, 5, 0, "Site Web :", IDC_WEB, ContactRep(C::SiteWeb));
  // The labels of the numbers, the e-mail and the web site are the buttons
  // that dial or open them.
  const std::tuple<int, int, int, int, unsigned> boutonsRep[] = {
      {IDC_TELEPHONE, IDC_BOUTON_TELEPHONE, 3, 0, kTipNumeroRep}, {IDC_FAX, IDC_BOUTON_FAX, 3, 2, kTipNumeroRep},
      {IDC_PORTABLE, IDC_BOUTON_PORTABLE, 4, 0, kTipNumeroRep},   {IDC_MAIL, IDC_BOUTON_MAIL, 4, 2, kTipMailRep},
      {IDC_WEB, IDC_BOUTON_WEB, 5, 0, kTipWebRep}};
  for (const auto& [id, bouton, row, column, tip] : boutonsRep) {
    QLayoutItem* item = grid->itemAtPosition(row, column);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    auto* button = new QPushButton(label ? label->text() : QString(), adressePage);
    button->setObjectName(QStringLiteral("ctl%1").arg(bouton));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    Chaine texte;
    texte.LoadString(tip);
    button->setToolTip(ToQString(texte));
    if (label) {
      button->setFocusProxy(label->buddy());
      grid->removeWidget(label);
      label->deleteLater();
    }
    grid->addWidget(button, row, column);
    if (id == IDC_MAIL)
      connect(button, &QPushButton::clicked, this, [this] { Ouvrir(LienMail()); });
    else if (id == IDC_WEB)
      connect(button, &QPushButton::clicked, this, [this] { Ouvrir(LienWeb()); });
    else
      connect(button, &QPushButton::clicked, this, [this, button, id = id] { Composer(button, id); });
  }
  // The address book opens on the e-mail shown; the address chosen there
  // becomes the e-mail.
  m_carnet = new CButtonAdrBook(adressePage);
  m_carnet->setObjectName(QStringLiteral("ctl%1").arg(IDC_CARNET));
  m_carnet->setToolTip(ToQString("Carnet d'adresses"));
  m_carnet->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  m_carnet->setIconSize(QSize(16, 16));
  grid->addWidget(m_carnet, 4, 4);
  connect(m_carnet, &CButtonAdrBook::Chosen, this, [this] { PrendreCarnet(); });
  m_mail = findChild<EEdit*>(QStringLiteral("ctl%1").arg(IDC_MAIL));
  if (m_mail) connect(m_mail, &QLineEdit::textChanged, this, [this] { RecipientCarnet(); });
  // The clear text of a new web password only: the table keeps its hash.
  m_motDePasse = AddBoundEdit(grid, adressePage, this, 5, 2, "&Mot de passe (Web) :", IDC_MOT_DE_PASSE,
                                       TexteRep(CRepresentant::kMotDePasseWeb, CRepresentant::kMotDePasseWebSize));
  m_motDePasse->setEchoMode(QLineEdit::Password);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(6, 1);
  connect(m_pays, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified())
      RecordPut<int16_t>(GetBuffer(), RepR::Pays.offset, static_cast<int16_t>(m_pays->itemData(index).toInt()));
    else
      ShowChoix();
  });

  // State, days at the registers, notes.
  auto* infosPage = new QWidget(m_sheet);
  auto* infos = new QVBoxLayout(infosPage);
  auto* classification = new QGroupBox(ToQString("Classification : "), infosPage);
  auto* etatGrid = new QGridLayout(classification);
  m_etat = new QComboBox(classification);
  m_etat->setObjectName(QStringLiteral("ctl%1").arg(IDC_ETAT));
  for (const auto& [texte, etat] : {std::pair{5473u, 0}, std::pair{6756u, 1}}) {
    Chaine text;
    text.LoadString(texte);
    m_etat->addItem(ToQString(text), etat);
  }
  auto* etatLabel = new QLabel(ToQString("Etat du commercial/vendeur :"), classification);
  etatLabel->setBuddy(m_etat);
  etatGrid->addWidget(etatLabel, 0, 0);
  etatGrid->addWidget(m_etat, 0, 1);
  etatGrid->setColumnStretch(2, 1);
  infos->addWidget(classification);
  auto* jours = new QGroupBox(ToQString("Jours d'activité (pour le Front)"), infosPage);
  auto* joursBox = new QHBoxLayout(jours);
  for (int jour = 0; jour < 7; ++jour) {
    m_jours[jour] = new QCheckBox(ToQString(kJoursRepresentantView[jour]), jours);
    m_jours[jour]->setObjectName(QStringLiteral("ctl%1").arg(IDC_LUNDI + jour));
    joursBox->addWidget(m_jours[jour]);
    connect(m_jours[jour], &QCheckBox::toggled, this, [this, jour](bool on) {
      if (m_filling) return;
      SetModified(true);
      if (IsModified())
        GetBuffer()[CRepresentant::kJoursActivite + jour] = on ? 1 : 0;
      else
        ShowChoix();
    });
  }
  joursBox->addStretch(1);
  infos->addWidget(jours);
  m_infos = new ERichEditCtrl(infosPage);
  m_infos->setObjectName(QStringLiteral("ctl%1").arg(IDC_INFOS));
  SetOwnerWindow(m_infos, this);
  infos->addWidget(m_infos, 1);
  connect(m_etat, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified())
      RecordPut<int16_t>(GetBuffer(), CRepresentant::kEtat, static_cast<int16_t>(m_etat->itemData(index).toInt()));
    ShowChoix();
  });
  connect(m_infos, &QTextEdit::textChanged, this, [this] {
    SetModified(true);
    if (IsModified())
      m_memoModifie = true;
    else
      ChargerMemo();
  });

  // The departments, in a working copy.
  auto* departementsPage = new QWidget(m_sheet);
  auto* departements = new QVBoxLayout(departementsPage);
  m_wndDept = new GGridWnd(departementsPage);
  m_wndDept->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPARTEMENTS));
  departements->addWidget(m_wndDept);
  m_msgDept = std::make_unique<EGridDeptComMsg>(*this, IDC_DEPARTEMENTS, m_departements);
  m_msgDept->preparer = [this](uint8_t* row) {
    std::memcpy(row + dict::DeptCom::CodeRepres.offset, GetBuffer() + RepR::Code.offset,
                static_cast<size_t>(dict::DeptCom::CodeRepres.width));
  };
  m_msgDept->modifie = [this] { m_deptModifies = true; };
  m_msgDept->proprietes = [this] {
    m_layoutDept.SaveGrid(ShapeOfGrid(*m_gridDept), 0);
    EGridPropSheet sheet(&m_layoutDept, m_gridDept.get(), this);
    sheet.exec();
  };
  m_gridDept = std::make_unique<EGrid>();
  InitGrille(*m_gridDept, m_wndDept, m_msgDept.get(), m_departements, m_layoutDept, Chaine("Grilles/DepartCommercial"));
  if (m_gridDept->GetNbCols() == 0) m_gridDept->AddCol(dict::DeptCom::CodeDepartement.id, Chaine("Département"), 120);
  m_gridDept->SetModeEdit(true);
  m_gridDept->SetModeInsert(true);

  m_pages[pageFormules] = m_formulesPage;
  m_pages[pageAdresse] = adressePage;
  m_pages[pageInfos] = infosPage;
  m_pages[pageDepartements] = departementsPage;
  m_sheet->addTab(m_formulesPage, ToQString("Formules de commissions"));
  m_sheet->addTab(adressePage, ToQString("Adresse"));
  m_sheet->addTab(infosPage, ToQString("Infos."));
  m_sheet->addTab(departementsPage, ToQString("Région"));
  connect(m_sheet, &QTabWidget::currentChanged, this, [this](int) {
    if (m_sheet->currentWidget() == m_formulesPage) ChargerFormules();
    if (m_sheet->currentWidget() == m_pages[pageDepartements]) ChargerDepartements();
  });
  // A code typed for a new representative enables its formulas' commands.
  connect(m_code, &QLineEdit::textChanged, this, [this] { m_formulesPage->UpdateButtons(); });
}

CRepresentantView::~CRepresentantView() {
  if (m_deptCharges) m_layoutDept.SaveGrid(ShapeOfGrid(*m_gridDept), 0);
  m_departements.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (m_departements.GetFirst(0) >= 0) m_departements.DeleteLoop();
}

bool CRepresentantView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == EEditCombo::WM_VALUE_FROM_TABLE && message->wParam == IDC_CP) {
    SetModified(true);
    if (IsModified() && PrendreCodePostal(message, IDC_CP, GetBuffer(), RepR::Ville, RepR::Pays)) {
      if (auto* ville = findChild<EEdit*>(QStringLiteral("ctl%1").arg(IDC_VILLE))) ville->UpdateFromRecord();
      ShowChoix();
    }
    message->result = 0;
    return true;
  }
  return CFicheTravailView::event(event);
}

Chaine CRepresentantView::LienMail() {
  namespace C = dict::Contacts;
  return CClientFiche::LienMail(
      Chaine(reinterpret_cast<const char*>(GetBuffer() + kBlocContactRep + C::AdresseMail.offset), C::AdresseMail.width, true));
}

Chaine CRepresentantView::LienWeb() {
  namespace C = dict::Contacts;
  return CClientFiche::LienWeb(
      Chaine(reinterpret_cast<const char*>(GetBuffer() + kBlocContactRep + C::SiteWeb.offset), C::SiteWeb.width, true));
}

Chaine CRepresentantView::LienCarte() {
  const uint8_t* r = GetBuffer();
  const Chaine pays = m_pays->currentIndex() >= 0 && m_pays->currentData().toInt() != 0
                          ? FromQString(m_pays->currentText())
                          : Chaine();
  return CClientFiche::LienLieu(CClientFiche::lienCarte, TexteRep(r, RepR::Adresse.offset, RepR::Adresse.width),
                                TexteRep(r, RepR::CP.offset, RepR::CP.width), TexteRep(r, RepR::Ville.offset, RepR::Ville.width),
                                pays);
}

void CRepresentantView::Ouvrir(const Chaine& lien) {
  if (!lien.IsEmpty()) ShellOpenFile(lien, this);
}

Chaine CRepresentantView::NomAffiche() {
  const uint8_t* r = GetBuffer();
  Chaine nom = TexteRep(r, RepR::Nom.offset, RepR::Nom.width);
  const Chaine prenom = TexteRep(r, RepR::Prenom.offset, RepR::Prenom.width);
  if (!prenom.IsEmpty()) nom = nom.IsEmpty() ? prenom : nom + " " + prenom;
  return nom;
}

int16_t CRepresentantView::PaysChoisi() {
  // A country the list does not hold: the record's.
  if (m_pays->currentIndex() < 0) return GetBuffer() ? RecordGet<int16_t>(GetBuffer(), RepR::Pays.offset) : 0;
  return static_cast<int16_t>(m_pays->currentData().toInt());
}

void CRepresentantView::Composer(QWidget* bouton, int champ) {
  namespace C = dict::Contacts;
  const DFieldLayout& numero = champ == IDC_TELEPHONE ? C::Telephone1 : champ == IDC_FAX ? C::Telephone2 : C::Telephone3;
  const uint8_t* r = GetBuffer();
  if (!r) return;
  SPhoneCall call;
  call.number = TexteRep(r, kBlocContactRep + numero.offset, numero.width);
  call.number.TrimLeftChars(" "), call.number.TrimRightChars(" ");
  if (call.number.IsEmpty()) return;
  call.partyName = NomAffiche();
  call.contactName = TexteRep(r, kBlocContactRep + C::NomContact.offset, C::NomContact.width);
  call.countryId = PaysChoisi();
  RunPhoneAction(bouton, call);
}

void CRepresentantView::RecipientCarnet() {
  if (!GetBuffer() || !m_mail) return;
  // What is typed, before it reaches the record.
  Chaine mail = FromQString(m_mail->text());
  mail.TrimLeftChars(" "), mail.TrimRightChars(" ");
  std::vector<ERecipient> recipients;
  const Chaine nom = NomAffiche();
  if (!mail.IsEmpty()) recipients.push_back({nom.IsEmpty() ? mail : nom, mail});
  m_carnet->SetRecipients(recipients);
}

void CRepresentantView::PrendreCarnet() {
  namespace C = dict::Contacts;
  const std::vector<ERecipient> chosen = m_carnet->GetRecipients();
  if (chosen.empty() || chosen.front().address.IsEmpty()) return;
  SetModified(true);
  if (!IsModified()) return;
  RecordPutText(GetBuffer(), kBlocContactRep + C::AdresseMail.offset, C::AdresseMail.width,
                chosen.front().address.GetString());
  if (m_mail) m_mail->UpdateFromRecord();
  RecipientCarnet();
}

void CRepresentantView::ClearCopiedFields(uint8_t* record) {
  std::memset(record + RepR::Code.offset, 0, RepR::Code.width);
}

void CRepresentantView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  // A new representative from a list with a search text: the text is its
  // name, its first six characters the code, unless that code is taken.
  if (GetPosition() == -1 && !IsModified()) {
    const Chaine recherche = ListSearchText(*this);
    if (!recherche.IsEmpty()) {
      uint8_t* r = GetBuffer();
      RecordPutText(r, RepR::Nom.offset, RepR::Nom.width, recherche.GetString());
      RecordPutText(r, RepR::Code.offset, RepR::Code.width, recherche.Left(RepR::Code.width - 1).GetString());
      CRepresentant representants;
      char key[RepR::Code.width] = {};
      std::memcpy(key, r + RepR::Code.offset, sizeof key);
      if (representants.GetEqual(0, key, sizeof key) >= 0) {
        std::memset(r + RepR::Code.offset, 0, RepR::Code.width);
        std::memset(r + RepR::Nom.offset, 0, RepR::Nom.width);
      }
      if (r[RepR::Code.offset] || r[RepR::Nom.offset]) {
        EControl::SetOrigin(this, r);
        SetModified(true);
      }
    }
  }
  UpdateControls();
  m_nFirstControlId = IDC_CODE;
  m_code->setFocus();
}

void CRepresentantView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  const bool nouveau = GetPosition() == -1;
  m_code->setReadOnly(!nouveau);
  m_codeLabel->setEnabled(nouveau);
  // A stored password shows as nothing: only a new one is typed here.
  m_cp->m_country = reinterpret_cast<const int16_t*>(GetBuffer() + RepR::Pays.offset);
  ShowChoix();
  RecipientCarnet();
  if (!IsGarderTravail()) {
    ChargerMemo();
    OublierFormules();
    if (m_sheet->currentWidget() == m_formulesPage) ChargerFormules();
    // The departments belong to the record shown: another one drops them.
    const Chaine code = CodeMemo();
    if (GetPosition() != m_deptPosition || code != m_deptCode) {
      OublierDepartements();
      m_deptPosition = GetPosition();
      m_deptCode = code;
      if (m_sheet->currentWidget() == m_pages[pageDepartements]) ChargerDepartements();
    }
  }
  m_formulesPage->UpdateButtons();
}

void CRepresentantView::OublierDepartements() {
  m_departements.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (m_departements.GetFirst(0) >= 0) m_departements.DeleteLoop();
  m_deptCharges = false;
  m_deptModifies = false;
  m_gridDept->Reset();
}

void CRepresentantView::ChargerDepartements() {
  if (m_deptCharges || !GetBuffer()) return;
  if (GetPosition() != -1 && GetBuffer()[RepR::Code.offset]) {
    CDeptCom stored;
    stored.SetRangeRepresentant(reinterpret_cast<const char*>(GetBuffer() + RepR::Code.offset));
    for (long p = stored.GetFirst(0); p >= 0; p = stored.GetNext())
      if (m_departements.Insert(stored.GetBuffer(), dict::DeptCom::kSize) < 0) break;
  }
  m_deptCharges = true;
  m_gridDept->Reset();
}

std::vector<DepartementCommercial> CRepresentantView::Departements(bool stockes) {
  std::vector<DepartementCommercial> rows;
  CDeptCom stored;
  CDeptCom& table = stockes ? stored : m_departements;
  if (stockes)
    stored.SetRangeRepresentant(reinterpret_cast<const char*>(GetBuffer() + RepR::Code.offset));
  else
    m_departements.SetKeyRange(0, nullptr, 0, nullptr, 0);
  // The working table's buffer is the grid's row: kept through the walk.
  table.SaveBuffer();
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    DepartementCommercial row{};
    std::memcpy(row.data(), table.GetBuffer(), row.size());
    // Rows typed before the code was: the representative's now.
    std::memcpy(row.data() + dict::DeptCom::CodeRepres.offset, GetBuffer() + RepR::Code.offset,
                static_cast<size_t>(dict::DeptCom::CodeRepres.width));
    rows.push_back(row);
  }
  table.RestoreBuffer();
  return rows;
}

void CRepresentantView::OublierFormules() {
  m_formules.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (m_formules.GetFirst(0) >= 0) m_formules.DeleteLoop();
  m_formulesChargees = false;
  m_formulesModifiees = false;
  m_formulesPage->Remplir(-1);
}

void CRepresentantView::ChargerFormules() {
  if (m_formulesChargees || !GetBuffer()) return;
  m_formulesChargees = true;
  if (GetPosition() != -1 && GetBuffer()[RepR::Code.offset]) {
    CFormule stored;
    stored.SetRangeRepresentant(GetBuffer() + RepR::Code.offset);
    for (long p = stored.GetFirst(0); p >= 0; p = stored.GetNext())
      if (m_formules.Insert(stored.GetBuffer(), CFormule::kTailleRecord) < 0) break;
  }
  m_formulesPage->Remplir(-1);
}

void CRepresentantView::ShowChoix() {
  const uint8_t* r = GetBuffer();
  if (!r) return;
  m_filling = true;
  m_pays->setCurrentIndex(m_pays->findData(static_cast<int>(RecordGet<int16_t>(r, RepR::Pays.offset))));
  const bool actif = RecordGet<int16_t>(r, CRepresentant::kEtat) == 0;
  m_etat->setCurrentIndex(actif ? 0 : 1);
  for (int jour = 0; jour < 7; ++jour) {
    m_jours[jour]->setChecked(r[CRepresentant::kJoursActivite + jour] != 0);
    m_jours[jour]->setEnabled(actif);
  }
  m_filling = false;
}

Chaine CRepresentantView::CodeMemo() {
  return Chaine(reinterpret_cast<const char*>(GetBuffer() + RepR::Code.offset), RepR::Code.width, true);
}

void CRepresentantView::ChargerMemo() {
  const QSignalBlocker blocker(m_infos);
  m_infos->SetRTF(LireMemoRtf(CMemos::memoRepresentant, CodeMemo(), GetPosition() != -1));
  m_memoModifie = false;
}

bool CRepresentantView::EcrireTravail() {
  if (m_memoModifie && !EcrireMemoRtf(CMemos::memoRepresentant, CodeMemo(), *m_infos)) return false;
  if (m_formulesModifiees) {
    // The stored formulas become those of the working copy, under the code.
    const uint8_t* code = GetBuffer() + RepR::Code.offset;
    if (!SupprimerPlage(CFormule::kTableId, 0, code, CFormule::kCodeRepresentantSize)) return false;
    CFormule stored;
    m_formules.SetKeyRange(0, nullptr, 0, nullptr, 0);
    for (long p = m_formules.GetFirst(0); p >= 0; p = m_formules.GetNext()) {
      stored.InitBuffer();
      std::memcpy(stored.GetBuffer(), m_formules.GetBuffer(), CFormule::kTailleRecord);
      std::memcpy(stored.GetBuffer(), code, CFormule::kCodeRepresentantSize);
      if (stored.Insert() < 0) return false;
    }
  }
  if (!m_deptCharges || !m_deptModifies) return true;
  const uint8_t* r = GetBuffer();
  if (!SupprimerPlage(dict::DeptCom::kTableId, 0, r + RepR::Code.offset, RepR::Code.width)) return false;
  CDeptCom stored;
  for (const DepartementCommercial& row : m_apres)
    if (stored.Insert(row.data(), dict::DeptCom::kSize) < 0) return false;
  return true;
}

void CRepresentantView::AfterCommit() {
  m_formulesModifiees = false;
  m_deptModifies = false;
  if (!m_appliquerClients) return;
  m_appliquerClients = false;
  CModifFicheClient dialogue(reinterpret_cast<const char*>(GetBuffer() + RepR::Code.offset), std::move(m_avant),
                             std::move(m_apres), this);
  dialogue.exec();
}

bool CRepresentantView::CanModify() {
  if (EWistral::HasRight(kRightRepresentants)) return true;
  MessageRepresentantView(this, kNoRightRepresentantView);
  return false;
}

bool CRepresentantView::ValiderFiche() {
  uint8_t* r = GetBuffer();
  if (!r[RepR::Code.offset]) {
    m_code->setFocus();
    MessageRepresentantView(this, kCodeVide);
    return false;
  }
  const int motDePasse = static_cast<int>(
      strnlen(reinterpret_cast<const char*>(r + CRepresentant::kMotDePasseWeb), CRepresentant::kMotDePasseWebSize));
  if (motDePasse > 0 && motDePasse < kMotDePasseMin) {
    ShowPage(pageAdresse);
    m_motDePasse->setFocus();
    MessageRepresentantView(this, kMotDePasseCourt);
    return false;
  }
  if (r[CRepresentant::kDisponiblePDA] && !r[CRepresentant::kMotDePassePDA] &&
      !r[CRepresentant::kHashMotDePassePDA]) {
    ShowPage(pageAdresse);
    MessageRepresentantView(this, kMotDePassePDA);
    return false;
  }
  // A real change of the departments may be carried to the customers,
  // once the save is committed.
  m_appliquerClients = false;
  m_avant.clear();
  m_apres.clear();
  if (m_deptCharges && m_deptModifies) {
    m_apres = Departements(false);
    if (GetPosition() != -1) m_avant = Departements(true);
    bool change = m_avant.size() != m_apres.size();
    for (const DepartementCommercial& d : m_avant)
      change = change || std::none_of(m_apres.begin(), m_apres.end(), [&d](const DepartementCommercial& e) {
                 return std::memcmp(d.data(), e.data(), dict::DeptCom::Key0.length) == 0;
               });
    if (change)
      m_appliquerClients = MessageRepresentantView(this, kAppliquerClients,
                                                   EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                   EAppServices::kTaskIconInformation) == EAppServices::kIdYes;
  }
  StampNow(r, kDateModifRep, kHeureModifRep);
  return true;
}

void CRepresentantView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }

void CRepresentantView::ShowPage(Page page) { m_sheet->setCurrentWidget(m_pages[page]); }
