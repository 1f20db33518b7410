#include "register/ticket/dialogs/CNouveauClientDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <cctype>
#include <cstring>

#include "base/ETimeStamp.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "device/CDevice.h"
#include "device/CMagneticStripeReader.h"
#include "device/CScanner.h"
#include "dict/Contacts.h"
#include "dict/FamCli.h"
#include "dict/Societe.h"
#include "dict/Villes.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/dialogs/IEcranVente.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/till/DevicesCaisse.h"
#include "register/touch/TactileControls.h"
#include "trace/TraceText.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/EEditComboScoped.h"

using namespace dialogues_vente;

namespace {

namespace C = dict::Client;
namespace K = dict::Contacts;
namespace S = dict::Societe;

// The five loyalty figures that tell a customer has loyalty to lose.
constexpr int kTotauxFidelite[] = {C::TotalPoints.offset, C::TotalMontantFidelite.offset, C::TotalPassages.offset,
                                   C::TotalBasePoints.offset, C::TotalBasePassages.offset};

const uint8_t* SocieteClient() { return EAppServices::CurrentSocieteRecord(); }
bool SocieteFlag(int offset) {
  const uint8_t* s = SocieteClient();
  return s && s[offset] != 0;
}
bool FideliteActive() { return SocieteFlag(S::ManagementFid.offset); }
bool CodesAutomatiques() { return SocieteFlag(S::CodesClientAuto.offset); }

// The register's settings while a sales screen exists.
const CRegisterSettings* ReglagesCaisse() {
  IEcranVente* ecran = IEcranVente::Get();
  return ecran ? ecran->GetTicket().GetSettings() : nullptr;
}

// Every character of an account number that is neither a letter, a digit,
// a space nor a point becomes "0".
void NettoyerNoCompte(char* compte, int taille) {
  for (int i = 0; i < taille && compte[i]; ++i) {
    const auto c = static_cast<unsigned char>(compte[i]);
    if (!std::isalnum(c) && c != ' ' && c != '.') compte[i] = '0';
  }
}

// The masked card number of track data, without the rest of the track
// (name, expiry, discretionary data).
Chaine NumeroMasque(const Chaine& piste) {
  const Chaine masque = MaskCardNumbers(piste);
  const int n = masque.GetLength();
  int debut = 0;
  while (debut < n && masque[debut] != '*') ++debut;
  auto partie = [&](int i) {
    const char c = masque[i];
    return c == '*' || (c >= '0' && c <= '9') || c == ' ' || c == '-';
  };
  int fin = debut;
  while (fin < n && partie(fin)) ++fin;
  Chaine numero = masque.Mid(debut, fin - debut);
  numero.TrimRightChars(" -");
  return numero;
}

bool TypeExonere(int type) { return type >= 3 && type <= 6; }

// A check box without a text of its own, its label beside it: touched
// anywhere on its box, which is a finger wide.
class CaseTactile : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QLabel* Etiquette(QWidget* parent, const QString& texte, const QRect& place, int id = 0) {
  auto* label = new QLabel(texte, parent);
  if (id) label->setObjectName(QStringLiteral("ctl%1").arg(id));
  label->setGeometry(place);
  return label;
}

}  // namespace

// One subscription to a device's notifications, ended with the window.
struct CNouveauClientDlg::Abonnement {
  CDevice* device = nullptr;
  uint32_t cookie = 0;
  ~Abonnement() {
    if (device && cookie) device->GetNotifyConnection().Unsubscribe(cookie);
  }
};

CNouveauClientDlg::CNouveauClientDlg(QWidget* parent, bool creation, long position)
    : CCaisseDialog(IDD, parent),
      m_creation(creation),
      m_position(creation ? -1 : position),
      m_client(std::make_unique<CClient>()),
      m_contacts(std::make_unique<CContacts>()),
      m_pays(std::make_unique<CPays>()) {
  setWindowTitle(QStringLiteral("Nouveau client"));
  resize(TailleDlu(443, 352));
  if (const CRegisterSettings* reglages = ReglagesCaisse())
    m_lecteurs = std::make_unique<CSuspendLecteurs>(*reglages, true);

  // Identity and address, left column.
  Etiquette(this, QStringLiteral("Code"), Dlu(7, 9, 60, 10));
  m_code = new ETactileEdit(IDC_CODE, this);
  m_code->setGeometry(Dlu(70, 7, 80, 14));
  Etiquette(this, QStringLiteral("Civilité"), Dlu(160, 9, 35, 10));
  m_civilite = new ETactileComboBox(IDC_CIVILITE, this);
  m_civilite->setGeometry(Dlu(197, 7, 60, 14));
  m_civilite->setEditable(true);
  Etiquette(this, QStringLiteral("Raison sociale"), Dlu(7, 25, 60, 10));
  m_nom = new ETactileEdit(IDC_NOM, this);
  m_nom->setGeometry(Dlu(70, 23, 187, 14));
  Etiquette(this, QStringLiteral("Famille"), Dlu(7, 41, 60, 10));
  m_famille = new ETactileEditCombo(IDC_FAMILLE, this);
  m_famille->setGeometry(Dlu(70, 39, 80, 14));
  Etiquette(this, QStringLiteral("Adresse"), Dlu(7, 57, 60, 10));
  m_adresse = new QPlainTextEdit(this);
  m_adresse->setObjectName(QStringLiteral("ctl%1").arg(IDC_ADRESSE));
  m_adresse->setGeometry(Dlu(70, 55, 187, 34));
  Etiquette(this, QStringLiteral("Code Postal"), Dlu(7, 95, 60, 10));
  m_cp = new ETactileEditComboCP(IDC_CP, this);
  m_cp->setGeometry(Dlu(70, 93, 55, 14));
  m_ville = new ETactileEdit(IDC_VILLE, this);
  m_ville->setGeometry(Dlu(130, 93, 127, 14));
  Etiquette(this, QStringLiteral("Pa&ys"), Dlu(7, 111, 60, 10));
  m_comboPays = new QComboBox(this);
  m_comboPays->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAYS));
  m_comboPays->setGeometry(Dlu(70, 109, 120, 14));

  // The main contact.
  // Wide literals: narrow ones are in the dossiers' character set.
  const std::pair<int, const char16_t*> contact[] = {
      {IDC_INTERLOCUTEUR, u"Interlocuteur"}, {IDC_FONCTION, u"Fonction"}, {IDC_TELEPHONE, u"Téléphone"},
      {IDC_TELECOPIE, u"Télécopie"},         {IDC_PORTABLE, u"Portable"}, {IDC_EMAIL, u"E-mail"}};
  for (size_t i = 0; i < std::size(contact); ++i) {
    const int y = 127 + static_cast<int>(i) * 16;
    Etiquette(this, QString::fromUtf16(contact[i].second), Dlu(7, y + 2, 60, 10));
    auto* edit = new ETactileEdit(contact[i].first, this);
    edit->setGeometry(Dlu(70, y, 187, 14));
    m_editsContact.push_back(edit);
  }

  // Taxes, birthday and loyalty, right column.
  Etiquette(this, QStringLiteral("Type"), Dlu(267, 9, 40, 10));
  m_type = new ETactileComboBox(IDC_TYPE, this);
  m_type->setGeometry(Dlu(310, 7, 126, 14));
  m_deee = new CaseTactile(this);
  m_deee->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEEE));
  m_deee->setGeometry(Dlu(267, 25, 20, 12));
  m_labelDeee = Etiquette(this, QStringLiteral("Appliquer la DEEE"), Dlu(288, 25, 148, 10), IDC_LABEL_DEEE);
  m_mobilier = new CaseTactile(this);
  m_mobilier->setObjectName(QStringLiteral("ctl%1").arg(IDC_MOBILIER));
  m_mobilier->setGeometry(Dlu(267, 39, 20, 12));
  m_labelMobilier = Etiquette(this, QStringLiteral("Appliquer l'éco-participation sur mobilier"),
                              Dlu(288, 38, 148, 18), IDC_LABEL_MOBILIER);
  m_labelMobilier->setWordWrap(true);
  Etiquette(this, QStringLiteral("N° TVA intra-communautaire"), Dlu(267, 55, 100, 18))->setWordWrap(true);
  m_tva = new ETactileEdit(IDC_TVA, this);
  m_tva->setGeometry(Dlu(370, 55, 66, 14));
  Etiquette(this, QStringLiteral("Création / anniversaire"), Dlu(267, 75, 120, 10));
  Etiquette(this, QStringLiteral("Jour"), Dlu(267, 87, 30, 10));
  Etiquette(this, QStringLiteral("Mois"), Dlu(302, 87, 30, 10));
  Etiquette(this, QStringLiteral("Année\n(facultatif)"), Dlu(337, 83, 50, 18));
  m_jour = new ETactileEdit(IDC_JOUR, this);
  m_jour->setGeometry(Dlu(267, 101, 30, 14));
  m_mois = new ETactileEdit(IDC_MOIS, this);
  m_mois->setGeometry(Dlu(302, 101, 30, 14));
  m_annee = new ETactileEdit(IDC_ANNEE, this);
  m_annee->setGeometry(Dlu(337, 101, 40, 14));

  m_fidelite = new QCheckBox(QStringLiteral("Carte de fidélité"), this);
  m_fidelite->setObjectName(QStringLiteral("ctl%1").arg(IDC_FIDELITE));
  m_fidelite->setGeometry(Dlu(267, 123, 120, 14));
  Etiquette(this, QStringLiteral("Code barre"), Dlu(267, 143, 50, 10));
  auto* codeBarre = new ETactileEdit(IDC_CODE_BARRE, this);
  codeBarre->setGeometry(Dlu(320, 141, 116, 14));
  Etiquette(this, QStringLiteral("Reports"), Dlu(267, 161, 60, 10));
  Etiquette(this, QStringLiteral("CA Cumulé"), Dlu(385, 161, 51, 10));
  Etiquette(this, QStringLiteral("Points"), Dlu(267, 177, 50, 10));
  Etiquette(this, QStringLiteral("CA fidélité"), Dlu(267, 193, 50, 10));
  Etiquette(this, QStringLiteral("Nombre de passages"), Dlu(267, 205, 60, 18))->setWordWrap(true);
  auto* points = new ETactileEdit(IDC_POINTS, this);
  points->setGeometry(Dlu(330, 175, 50, 14));
  auto* ca = new ETactileEdit(IDC_CA_FIDELITE, this);
  ca->setGeometry(Dlu(330, 191, 50, 14));
  auto* passages = new ETactileEdit(IDC_PASSAGES, this);
  passages->setGeometry(Dlu(330, 207, 50, 14));
  auto* cumulPoints = new ETactileEdit(IDC_CUMUL_POINTS, this);
  cumulPoints->setGeometry(Dlu(385, 175, 51, 14));
  auto* cumulPassages = new ETactileEdit(IDC_CUMUL_PASSAGES, this);
  cumulPassages->setGeometry(Dlu(385, 207, 51, 14));
  m_editsFidelite = {codeBarre, points, ca, passages, cumulPoints, cumulPassages};

  Bouton(this, QStringLiteral("Valider"), 1, Dlu(150, 322, 60, 22));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(233, 322, 60, 22));

  connect(m_fidelite, &QCheckBox::clicked, this, [this] { OnFidelite(); });
  connect(m_deee, &QCheckBox::clicked, this, [this] { OnTaxes(); });
  connect(m_mobilier, &QCheckBox::clicked, this, [this] { OnTaxes(); });
  connect(m_type, &QComboBox::activated, this, [this](int index) { ChoixType(index); });
  connect(m_comboPays, &QComboBox::activated, this, [this](int index) { ChoixPays(index); });
}

CNouveauClientDlg::~CNouveauClientDlg() = default;

uint8_t* CNouveauClientDlg::Record() const { return static_cast<uint8_t*>(m_client->GetBuffer()); }
uint8_t* CNouveauClientDlg::Contact() const { return static_cast<uint8_t*>(m_contacts->GetBuffer()); }

QWidget* CNouveauClientDlg::Controle(int id) const {
  return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
}

bool CNouveauClientDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  if (!m_creation) {
    if (m_position < 0) {
      if (auto* liste = dynamic_cast<CBrowseDlg*>(parentWidget()); liste && liste->GetGrid()) {
        liste->GetGrid()->GetSelectedRows();
        if (!liste->GetGrid()->m_SelectedPositions.empty()) m_position = liste->GetGrid()->m_SelectedPositions.front();
      }
    }
    if (m_position >= 0 && m_client->RePos(m_position) < 0) m_position = -1;
    // No customer to show (none selected, or deleted meanwhile): nothing
    // to complete, and nothing that could be written as a new one.
    if (m_position < 0) QTimer::singleShot(0, this, &QDialog::reject);
    m_positionContact = m_position >= 0 ? m_contacts->GetContactFactClient(Record() + C::Code.offset) : -1;
    if (m_positionContact < 0) m_contacts->InitBuffer();
    setWindowTitle(ToQString(Texte(kTitreFiche)));
  } else {
    m_client->InitBuffer();
    m_contacts->InitBuffer();
  }
  LierControles();

  // Countries: the application's list, the customer's selected.
  m_pays->SetKeyRange(1, nullptr, 0, nullptr, 0);
  CPays::RemplirComboPays(m_comboPays, RecordGet<int16_t>(Record(), C::PaysFacturation.offset));

  AfficherTaxes();
  if (!m_creation) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_code, m_nom, m_famille, m_editsContact[0], m_editsContact[1]})
      if (auto* line = qobject_cast<QLineEdit*>(w)) line->setReadOnly(true);
    m_civilite->setEnabled(false);
  }
  if (!FideliteActive()) {
    m_fidelite->setEnabled(false);
    for (size_t i = 0; i < 4; ++i) m_editsFidelite[i]->setReadOnly(true);
  }
  AbonnerLecteurs();
  QTimer::singleShot(50, this, [this] {
    if (CodesAutomatiques()) {
      m_code->setReadOnly(true);
      m_nom->setFocus();
    } else {
      m_code->setFocus();
    }
  });
  ActiverFidelite(m_creation);
  return true;
}

void CNouveauClientDlg::LierControles() {
  m_remplissage = true;
  // The customer's own fields.
  const std::pair<ETactileEdit*, DFieldLayout> client[] = {
      {m_code, C::Code}, {m_nom, C::Nom}, {m_ville, C::Ville}, {m_tva, C::NumTVAIntra},
      {m_jour, C::JourAnniversaire}, {m_mois, C::MoisAnniversaire}, {m_annee, C::AnneeAnniversaire},
      {m_editsFidelite[0], C::CodeCarteFid}, {m_editsFidelite[1], C::ReportPoints},
      {m_editsFidelite[2], C::ReportMontant}, {m_editsFidelite[3], C::ReportPassages},
      {m_editsFidelite[4], C::ReportBasePoints}, {m_editsFidelite[5], C::ReportBasePassages}};
  for (const auto& [edit, champ] : client) edit->Bind(FieldDesc(champ));
  m_editsFidelite[0]->setMaxLength(kCodeCarteMax);
  m_civilite->Bind(FieldDesc(C::Civilite));
  if (const uint8_t* s = SocieteClient()) {
    CSociete societe;
    std::memcpy(societe.GetBuffer(), s, static_cast<size_t>(societe.GetSizeBuffer()));
    societe.RemplirComboCivilites(m_civilite);
  }
  m_famille->Bind(FieldDesc(C::CodeFamille));
  m_famille->Init(dict::FamCli::kTableId, dict::FamCli::Key0.number, dict::FamCli::Key1.number, dict::FamCli::Code.id);
  m_cp->Bind(FieldDesc(C::CP));
  InitComboCP(m_cp);
  m_cp->m_country = reinterpret_cast<const int16_t*>(Record() + C::PaysFacturation.offset);
  // A postcode absent from the towns is kept as typed from the first visit.
  m_cp->m_focusCount = 0;
  m_type->clear();
  for (int i = 0; i <= 6; ++i) m_type->addItem(ToQString(CClient::GetLibelleTypeClient(i)), i);
  m_type->view()->setMinimumWidth(320);
  EControl::SetOrigin(this, Record());

  // The main contact's fields have the contact record as origin.
  const DFieldLayout contact[] = {K::NomContact, K::Fonction, K::Telephone1, K::Telephone2, K::Telephone3,
                                  K::AdresseMail};
  for (size_t i = 0; i < m_editsContact.size(); ++i) {
    m_editsContact[i]->Bind(FieldDesc(contact[i]));
    EControl::SetOrigin(m_editsContact[i], Contact());
  }
  AfficherAdresse();
  m_type->setCurrentIndex(m_type->findData(static_cast<int>(Record()[C::TypeClient.offset])));
  m_fidelite->setChecked(Record()[C::Fidelite.offset] != 0);
  m_remplissage = false;
}

void CNouveauClientDlg::AfficherAdresse() {
  QString texte = ToQString(parties::Texte(Record(), C::AdresseFacturation.offset, C::AdresseFacturation.width));
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_adresse->setPlainText(texte);
}

void CNouveauClientDlg::LireAdresse() {
  QString texte = m_adresse->toPlainText();
  texte.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  const Chaine adresse = FromQString(texte);
  RecordPutText(Record(), C::AdresseFacturation.offset, C::AdresseFacturation.width, adresse.GetString());
}

void CNouveauClientDlg::ActualiserControles() {
  m_remplissage = true;
  for (QWidget* w : findChildren<QWidget*>())
    if (EControl* c = EControl::Of(w)) c->UpdateFromRecord();
  m_fidelite->setChecked(Record()[C::Fidelite.offset] != 0);
  m_type->setCurrentIndex(m_type->findData(static_cast<int>(Record()[C::TypeClient.offset])));
  const int pays = m_comboPays->findData(RecordGet<int16_t>(Record(), C::PaysFacturation.offset));
  if (pays >= 0) m_comboPays->setCurrentIndex(pays);
  m_remplissage = false;
}

void CNouveauClientDlg::AbonnerLecteurs() {
  const CRegisterSettings* reglages = ReglagesCaisse();
  if (!reglages) return;
  auto abonner = [this](CDevice* device, uint32_t code, bool carte) {
    auto abonnement = std::make_unique<Abonnement>();
    abonnement->device = device;
    QPointer<CNouveauClientDlg> moi(this);
    abonnement->cookie = device->GetNotifyConnection().Subscribe(code, [moi, carte](const SDeviceNotification& n) {
      if (moi) moi->OnCarteLue(n.text, carte);
    });
    m_abonnements.push_back(std::move(abonnement));
  };
  if (CScanner* scanner = GetScanner(*reglages, true)) {
    scanner->ClearInput();
    abonner(scanner, kDeviceNotifyScanData, false);
  }
  if (CMagneticStripeReader* lecteur = GetMagneticStripeReader(*reglages, true)) {
    lecteur->ClearInput();
    abonner(lecteur, kDeviceNotifyCardData, true);
  }
}

void CNouveauClientDlg::OnCarteLue(const Chaine& texte, bool carte) {
  if (!FideliteActive()) return;
  // Track data that holds a payment card number is a card swiped by
  // mistake: only its masked number is ever shown.
  if (carte && ContainsCardNumber(texte)) {
    Chaine message;
    message.FormatId(kMsgCartePaiement, NumeroMasque(texte).GetString());
    Message(this, kMsgCartePaiement, message, iErreur);
    return;
  }
  uint8_t* r = Record();
  std::memset(r + C::CodeCarteFid.offset, 0, C::CodeCarteFid.width);
  const Chaine code = texte.Left(kCodeCarteMax);
  std::memcpy(r + C::CodeCarteFid.offset, code.GetString(), static_cast<size_t>(code.GetLength()));
  m_editsFidelite[0]->UpdateFromRecord();
  if (!r[C::Fidelite.offset]) {
    r[C::Fidelite.offset] = 1;
    m_fidelite->setChecked(true);
    OnFidelite();
  }
}

void CNouveauClientDlg::ActiverFidelite(bool actif) {
  m_fidelite->setEnabled(actif && FideliteActive());
  for (ETactileEdit* e : m_editsFidelite) e->setEnabled(actif);
}

void CNouveauClientDlg::OnFidelite() {
  uint8_t* r = Record();
  r[C::Fidelite.offset] = m_fidelite->isChecked() ? 1 : 0;
  const bool coche = m_fidelite->isChecked();
  for (ETactileEdit* e : m_editsFidelite) e->setEnabled(coche);
  bool acquis = false;
  for (int offset : kTotauxFidelite) {
    const int largeur = offset == C::TotalPoints.offset || offset == C::TotalPassages.offset ? 4 : 8;
    acquis = acquis || (largeur == 4 ? RecordGet<int32_t>(r, offset) != 0 : RecordGet<double>(r, offset) != 0.0);
  }
  if (!coche && acquis) {
    m_client->RazFidelite(true);
  } else {
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut(r, C::DateDebutFidelite.offset, aujourdhui);
    ETimeStamp maintenant;
    maintenant.SetCurrent(1);
    RecordPut<int64_t>(r, C::HorodatageFidelite.offset, maintenant.GetValue());
    const uint8_t* s = SocieteClient();
    RecordPut<int16_t>(r, C::DureeFidelite.offset, s ? RecordGet<int16_t>(s, S::TypeCarteFidDefaut.offset) : 0);
  }
  for (ETactileEdit* e : m_editsFidelite) e->UpdateFromRecord();
}

void CNouveauClientDlg::OnTaxes() {
  const bool deee = m_deee->isChecked(), mobilier = m_mobilier->isChecked();
  Record()[C::TypeClient.offset] = static_cast<uint8_t>(deee && mobilier ? 6 : deee ? 4 : mobilier ? 5 : 3);
  m_remplissage = true;
  m_type->setCurrentIndex(m_type->findData(static_cast<int>(Record()[C::TypeClient.offset])));
  m_remplissage = false;
}

void CNouveauClientDlg::AfficherTaxes() {
  const int type = Record()[C::TypeClient.offset];
  const bool exonere = TypeExonere(type);
  for (QWidget* w : std::initializer_list<QWidget*>{m_deee, m_mobilier, m_labelDeee, m_labelMobilier})
    w->setEnabled(exonere);
  if (!exonere) return;
  m_deee->setChecked(type == 4 || type == 6);
  m_mobilier->setChecked(type == 5 || type == 6);
}

void CNouveauClientDlg::ChoixType(int index) {
  if (m_remplissage || index < 0) return;
  Record()[C::TypeClient.offset] = static_cast<uint8_t>(m_type->itemData(index).toInt());
  SendWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_TYPE, 0);
}

void CNouveauClientDlg::ChoixPays(int index) {
  if (m_remplissage || index < 0) return;
  const auto pays = static_cast<int16_t>(m_comboPays->itemData(index).toInt());
  if (pays == RecordGet<int16_t>(Record(), C::PaysFacturation.offset)) return;
  RecordPut<int16_t>(Record(), C::PaysFacturation.offset, pays);
  PostWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_PAYS, 0);
}

bool CNouveauClientDlg::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    switch (message->message) {
      case EEditCombo::WM_OPEN_LISTE:
        message->result = OuvrirListe(dynamic_cast<EEditCombo*>(reinterpret_cast<QObject*>(message->lParam)));
        return true;
      case EEditCombo::WM_VALUE_FROM_TABLE:
        ValeurDeListe(static_cast<int>(message->wParam),
                      dynamic_cast<EEditCombo*>(reinterpret_cast<QObject*>(message->lParam)));
        return true;
      case EControl::WM_CONTROL_MODIFIED:
        if (message->wParam != IDC_TYPE) break;
        // The type changed: the boxes follow, and an exempt type takes
        // what they say.
        {
          const bool exonere = TypeExonere(Record()[C::TypeClient.offset]);
          for (QWidget* w : std::initializer_list<QWidget*>{m_deee, m_mobilier, m_labelDeee, m_labelMobilier}) {
            w->setEnabled(exonere);
            w->update();
          }
          if (exonere) OnTaxes();
        }
        return true;
      default:
        break;
    }
  }
  return CCaisseDialog::event(event);
}

long CNouveauClientDlg::OuvrirListe(EEditCombo* combo) { return OuvrirListeCaisse(combo, this); }

void CNouveauClientDlg::ValeurDeListe(int id, EEditCombo* combo) {
  if (!combo || !combo->GetData()) return;
  const auto* choisi = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  if (id == IDC_FAMILLE) {
    if (!choisi[dict::FamCli::Code.offset]) return;
    m_client->AppliquerFamille(choisi, CClient::GroupesFamille{}, nullptr);
    ActualiserControles();
    AfficherTaxes();
  } else if (id == IDC_CP) {
    std::memcpy(Record() + C::Ville.offset, choisi + dict::Villes::NomVille.offset, C::Ville.width);
    Record()[C::Ville.offset + C::Ville.width - 1] = 0;
    const auto pays = RecordGet<int16_t>(choisi, dict::Villes::Pays.offset);
    RecordPut<int16_t>(Record(), C::PaysFacturation.offset, pays);
    m_ville->UpdateFromRecord();
    m_remplissage = true;
    m_comboPays->setCurrentIndex(m_comboPays->findData(pays));
    m_remplissage = false;
  }
}

bool CNouveauClientDlg::VerifierAnniversaire() {
  uint8_t* r = Record();
  const int jour = RecordGet<int16_t>(r, C::JourAnniversaire.offset);
  const int mois = RecordGet<int16_t>(r, C::MoisAnniversaire.offset);
  int annee = RecordGet<int16_t>(r, C::AnneeAnniversaire.offset);
  if (annee >= 1 && annee <= 99) {
    annee += 1900;
    RecordPut<int16_t>(r, C::AnneeAnniversaire.offset, static_cast<int16_t>(annee));
    m_annee->UpdateFromRecord();
  }
  if (jour == 0 && mois == 0 && annee == 0) return true;
  EDate aujourdhui;
  aujourdhui.Today();
  // 2008, a leap year, stands for a birthday given without its year.
  const bool valide = jour != 0 && mois != 0 && EDate(annee ? annee : 2008, mois, jour).IsValid() &&
                      (annee == 0 || (annee >= 1900 && annee <= aujourdhui.GetYear()));
  if (!valide) Message(this, kMsgAnniversaire, iInformation);
  return valide;
}

void CNouveauClientDlg::OnOK() {
  if (!m_creation && m_position < 0) return;
  uint8_t* r = Record();
  LireAdresse();
  GDataTable familles(dict::FamCli::kTableId);
  std::vector<uint8_t> famille(static_cast<size_t>(dict::FamCli::kSize), 0);
  if (r[C::CodeFamille.offset] && familles.GetEqual(0, r + C::CodeFamille.offset, C::CodeFamille.width) >= 0)
    std::memcpy(famille.data(), familles.GetBuffer(), famille.size());
  if (m_creation) {
    if (CodesAutomatiques()) {
      m_client->GenererCode(this);
      const bool garderCompte = r[C::NoCompte.offset] && !r[C::CodeFamille.offset] &&
                                SocieteClient()[S::MiseANiveauComptesClients.offset] == 1;
      if (!garderCompte) m_client->CalcNoCompte(famille.data());
      m_code->UpdateFromRecord();
    }
    if (!r[C::Code.offset]) {
      m_code->setFocus();
      Message(this, kMsgCodeVide, iErreur);
      return;
    }
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut(r, C::DateCreation.offset, aujourdhui);
    const Chaine civilite = FromQString(m_civilite->currentText()).Left(C::Civilite.width - 1);
    RecordPutText(r, C::Civilite.offset, C::Civilite.width, civilite.GetString());
    NettoyerNoCompte(reinterpret_cast<char*>(r + C::NoCompte.offset), C::NoCompte.width);
    if (const uint8_t* s = SocieteClient())
      std::memcpy(r + C::CodeDevise.offset, s + S::CodeDevise.offset, C::CodeDevise.width);
  }
  if (!VerifierAnniversaire()) return;
  parties::Horodater(r, C::DateModification.offset, C::HeureModification.offset);
  m_client->SetSuivreReports(true);
  if (!r[C::NoCompte.offset]) m_client->CalcNoCompte(famille.data());
  if (r[C::Fidelite.offset]) {
    const auto carte = RecordGet<int64_t>(r, C::HorodatageFidelite.offset);
    const auto premiere = RecordGet<int64_t>(r, C::HorodatageRazFidelite.offset);
    if (premiere == 0 || premiere > carte) RecordPut<int64_t>(r, C::HorodatageRazFidelite.offset, carte);
  }
  int erreur = 0;
  if (!Enregistrer(erreur)) {
    Chaine texte;
    if (erreur == 5) texte.FormatId(kMsgExisteDeja, parties::Texte(r, C::Code.offset, C::Code.width).GetString());
    else texte = Texte(kMsgInsertion);
    Message(this, erreur == 5 ? kMsgExisteDeja : kMsgInsertion, texte, iErreur);
    return;
  }
  done(Accepted);
}

bool CNouveauClientDlg::Enregistrer(int& erreur) {
  uint8_t* r = Record();
  uint8_t* c = Contact();
  // What a failure must give back: the buffers and the positions.
  const std::vector<uint8_t> contactAvant(c, c + m_contacts->GetSizeBuffer());
  if (!m_client->StartTransaction()) return false;
  const long position = m_position < 0 ? m_client->Insert() : m_client->Update(m_position);
  bool ok = position >= 0;
  erreur = ok ? 0 : m_client->IsError();
  long positionContact = m_positionContact;
  if (ok) {
    parties::Horodater(c, K::DateModification.offset, K::HeureModification.offset);
    if (m_positionContact < 0) {
      c[K::TypeTiers.offset] = CContacts::tiersClient;
      std::memcpy(c + K::CodeTiers.offset, r + C::Code.offset, K::CodeTiers.width);
      std::memcpy(c + K::Civilite.offset, r + C::Civilite.offset, K::Civilite.width);
      c[K::PrincipalFacturation.offset] = 1;
      c[K::PrincipalLivraison.offset] = 1;
      positionContact = m_contacts->Insert();
    } else {
      positionContact = m_contacts->Update(m_positionContact);
    }
    ok = positionContact >= 0;
  }
  if (!ok || !m_client->CloseTransaction()) {
    m_client->AbortTransaction();
    std::memcpy(c, contactAvant.data(), contactAvant.size());
    return false;
  }
  m_position = position;
  m_positionContact = positionContact;
  return true;
}

void InstallerFicheClient() {
  CBrowseDlgCaisse::SetFicheClient([](QWidget* parent, bool creation, long& position) {
    CNouveauClientDlg fiche(parent, creation, creation ? -1 : position);
    if (fiche.exec() != QDialog::Accepted) return false;
    position = fiche.GetPosition();
    return true;
  });
}
