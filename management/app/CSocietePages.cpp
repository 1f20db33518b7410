#include "management/app/CSocietePages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

#include "business/company/CPays.h"
#include "data/EAppServices.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EPasswordHash.h"
#include "management/app/CDossierAcces.h"
#include "management/app/CTralonPhoneEdit.h"

namespace {

enum {
  kStatuts = 7369,  // then 6365, 6366, 6367
  kCivilitesContact = 6369,
  kCivilitesSociete = 6370,
  kPromptMotDePasse = 5913,
  kConfirmationDifferente = 2651,
  kMotDePasseVide = 2654,
};

Chaine FieldText(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record) + offset, size, true);
}

QLabel* Label(const char* text, QWidget* parent) { return new QLabel(ToQString(Chaine(text)), parent); }

template <class W>
W* Numbered(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

}  // namespace

// --- CSocietePage ------------------------------------------------------------

CSocietePage::CSocietePage(unsigned templateId, uint8_t* record, QWidget* parent)
    : QWidget(parent), m_templateId(templateId), m_record(record) {
  setObjectName(QStringLiteral("dlg%1").arg(templateId));
}

EEdit* CSocietePage::BoundEdit(int id, const DFieldLayout& field) {
  auto* edit = new EEdit(id, this);
  edit->Bind(FieldDesc(field));
  return edit;
}

CTralonPhoneEdit* CSocietePage::PhoneEdit(int id, const DFieldLayout& field) {
  auto* edit = Numbered(new CTralonPhoneEdit(this), id);
  edit->AttachField(reinterpret_cast<char*>(m_record) + field.offset, field.width);
  connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) { edit->Validate(FromQString(text)); });
  return edit;
}

QComboBox* CSocietePage::CiviliteCombo(unsigned items, int offset) {
  auto* combo = Numbered(new QComboBox(this), 26816);
  combo->setEditable(true);
  combo->lineEdit()->setMaxLength(infos::kCiviliteMax);
  combo->addItems(QTexte(items).split(u';'));
  combo->setCurrentIndex(-1);
  combo->setEditText(ToQString(FieldText(m_record, offset, infos::kCiviliteSize)));
  return combo;
}

// --- Identification ----------------------------------------------------------

CSocieteIndentPage::CSocieteIndentPage(uint8_t* record, QWidget* parent) : CSocietePage(IDD, record, parent) {
  m_statut = Numbered(new QComboBox(this), 26798);
  m_statut->setEditable(true);
  m_statut->lineEdit()->setMaxLength(infos::kStatutLegalSize - 1);
  for (unsigned id : {unsigned{kStatuts}, 6365u, 6366u, 6367u}) m_statut->addItem(QTexte(id));
  m_statut->setCurrentIndex(-1);
  m_statut->setEditText(ToQString(FieldText(record, infos::kStatutLegal, infos::kStatutLegalSize)));

  // The intra-community VAT number: the country's code, a key of two
  // characters, then the SIREN.
  const Chaine tva = FieldText(record, infos::kTvaIntra, infos::kTvaIntraSize);
  m_pays = Numbered(new QComboBox(this), 26864);
  int16_t pays = -1;
  if (tva.GetLength() >= 2)
    if (EAppServices* app = EAppServices::Get())
      for (const SPaysCache& entry : app->GetCachePays())
        if (entry.nom[0] && std::strncmp(entry.codeISO, tva.GetString(), 2) == 0 && entry.codeISO[2] == 0) {
          pays = entry.id;
          break;
        }
  CPays::RemplirComboPays(m_pays, pays);
  if (pays < 0) m_pays->setCurrentIndex(-1);
  m_cle = Numbered(new QLineEdit(this), 26801);
  m_cle->setMaxLength(2);
  m_siren = Numbered(new QLabel(this), 26818);
  if (tva.GetLength() >= 2) {
    m_cle->setText(ToQString(tva.Mid(2, 2)));
    m_siren->setText(ToQString(tva.MidFrom(4)));
  }
  EEdit* siret = BoundEdit(26799, dict::Infos::Siret);
  connect(siret, &QLineEdit::textEdited, m_siren, [this](const QString& text) { m_siren->setText(text.left(9)); });

  auto* tvaRow = new QHBoxLayout;
  tvaRow->addWidget(m_pays);
  tvaRow->addWidget(m_cle);
  tvaRow->addWidget(m_siren, 1);
  auto* form = new QFormLayout(this);
  form->addRow(Label("&Statut :", this), m_statut);
  form->addRow(Label("&Activités :", this), BoundEdit(26797, dict::Infos::Activities));
  form->addRow(Label("&Capital :", this), BoundEdit(26809, dict::Infos::Capital));
  form->addRow(Label("NA&F :", this), BoundEdit(26803, dict::Infos::CodeNAF));
  form->addRow(Label("S&iret :", this), siret);
  form->addRow(Label("TVA intracommunautaire :", this), tvaRow);
  // The VAT number of earlier versions, one edit: not shown.
  Numbered(Label("&N° de TVA :", this), 28187)->hide();
  Numbered(new QLineEdit(this), 26810)->hide();
}

Chaine CSocieteIndentPage::GetStatut() const {
  return FromQString(m_statut->currentText()).Left(infos::kStatutLegalSize - 1);
}

bool CSocieteIndentPage::GetTvaIntra(Chaine& number) const {
  if (m_pays->currentIndex() < 0) return false;
  const int16_t id = static_cast<int16_t>(m_pays->currentData().toInt());
  EAppServices* app = EAppServices::Get();
  if (!app) return false;
  for (const SPaysCache& entry : app->GetCachePays())
    if (entry.nom[0] && entry.id == id) {
      const Chaine code = Chaine(entry.codeISO, sizeof entry.codeISO, true).Left(2);
      Chaine cle;
      cle.Format("%-2.2s", FromQString(m_cle->text()).GetString());
      number = code + cle + FromQString(m_siren->text());
      return true;
    }
  return false;
}

// --- Contact -------------------------------------------------------------------

CSocieteContactPage::CSocieteContactPage(uint8_t* record, QWidget* parent) : CSocietePage(IDD, record, parent) {
  m_civilite = CiviliteCombo(kCivilitesContact, infos::kCiviliteContact);
  auto* form = new QFormLayout(this);
  auto* nom = new QHBoxLayout;
  nom->addWidget(m_civilite);
  nom->addWidget(BoundEdit(26825, dict::Infos::NomContact), 1);
  form->addRow(Label("&Nom :", this), nom);
  form->addRow(Label("&Fonction :", this), BoundEdit(25133, dict::Infos::FonctionContact));
  form->addRow(Label("&Tél :", this), PhoneEdit(26824, dict::Infos::TelContact));
  form->addRow(Label("&Fax :", this), PhoneEdit(25216, dict::Infos::FaxContact));
  form->addRow(Label("&E-mail :", this), BoundEdit(25217, dict::Infos::AdresseMailDefaut));
  form->addRow(Label("N&otes :", this), BoundEdit(26827, dict::Infos::Notes));
}

Chaine CSocieteContactPage::GetCivilite() const {
  return FromQString(m_civilite->currentText()).Left(infos::kCiviliteMax);
}

// --- Adresse -------------------------------------------------------------------

CSocieteAdresse::CSocieteAdresse(uint8_t* record, QWidget* parent) : CSocietePage(IDD, record, parent) {
  m_civilite = CiviliteCombo(kCivilitesSociete, infos::kCiviliteSociete);
  auto* form = new QFormLayout(this);
  auto* nom = new QHBoxLayout;
  nom->addWidget(m_civilite);
  nom->addWidget(BoundEdit(26793, dict::Infos::NomSociete), 1);
  form->addRow(Label("&Raison sociale :", this), nom);
  form->addRow(Label("&Adresse :", this), BoundEdit(25125, dict::Infos::Adresse));
  auto* ville = new QHBoxLayout;
  ville->addWidget(BoundEdit(26822, dict::Infos::CodePoste));
  ville->addWidget(BoundEdit(26872, dict::Infos::Ville), 1);
  form->addRow(Label("CP / &Ville :", this), ville);
  form->addRow(Label("&Tél :", this), PhoneEdit(26824, dict::Infos::TelSociete));
  form->addRow(Label("&Fax :", this), PhoneEdit(25216, dict::Infos::FaxSociete));
  form->addRow(Label("&Pays :", this), BoundEdit(25127, dict::Infos::Pays));
  form->addRow(Label("&Site web :", this), BoundEdit(25218, dict::Infos::SiteWeb));
}

Chaine CSocieteAdresse::GetCivilite() const {
  return FromQString(m_civilite->currentText()).Left(infos::kCiviliteMax);
}

// --- Sécurité ------------------------------------------------------------------

CSocieteSecurite::CSocieteSecurite(uint8_t* record, const Chaine& dossier, QWidget* parent)
    : CSocietePage(IDD, record, parent), m_hash(CDossierAcces::HashOf(record, dossier)) {
  m_protege = Numbered(new QCheckBox(ToQString(Chaine("&Dossier protégé par mot de passe")), this), 25667);
  m_password = Numbered(new QLineEdit(this), 25668);
  m_confirmation = Numbered(new QLineEdit(this), 25669);
  for (QLineEdit* edit : {m_password, m_confirmation}) {
    edit->setEchoMode(QLineEdit::Password);
    connect(edit, &QLineEdit::textEdited, this, [this] { OnUserAction(); });
  }
  m_passwordLabel = Label("&Mot de passe :", this);
  m_confirmationLabel = Label("&Confirmation :", this);
  auto* form = new QFormLayout(this);
  form->addRow(m_protege);
  form->addRow(m_passwordLabel, m_password);
  form->addRow(m_confirmationLabel, m_confirmation);
  connect(m_protege, &QCheckBox::clicked, this, [this](bool checked) {
    OnUserAction();
    EnableEdits(checked);
  });
}

void CSocieteSecurite::OnSetActive() {
  if (m_modified) return;
  // A stored password is kept as a hash: the edits cannot show it back
  // and stay empty until the user types a new one.
  m_protege->setChecked(HasPassword());
  EnableEdits(HasPassword());
}

void CSocieteSecurite::EnableEdits(bool enable) {
  if (!enable) {
    m_password->clear();
    m_confirmation->clear();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{m_password, m_confirmation, m_passwordLabel, m_confirmationLabel})
    w->setEnabled(enable);
}

void CSocieteSecurite::OnUserAction() {
  if (HasPassword() && !m_asked) {
    // Asked once per sheet: whatever the page shows afterwards, the stored
    // password changes only when the current one was given.
    m_asked = true;
    QInputDialog dialog(this);
    dialog.setObjectName("dlgFolderPassword");
    dialog.setLabelText(QTexte(kPromptMotDePasse));
    dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() == QDialog::Accepted) {
      QByteArray given = dialog.textValue().toUtf8();
      m_confirmed = VerifyPassword(m_hash, given.constData());
      WipePassword(given.data(), static_cast<size_t>(given.size()));
    }
    dialog.setTextValue(QString());
  }
  m_modified = true;
}

bool CSocieteSecurite::ChangesTakeEffect() const { return m_modified && (!HasPassword() || m_confirmed); }

bool CSocieteSecurite::CheckPassword() {
  if (!ChangesTakeEffect() || !m_protege->isChecked()) return true;
  if (m_password->text() != m_confirmation->text()) {
    EAppServices::ShowTaskMessage(this, FromQString(QTexte(kConfirmationDifferente)), EAppServices::kTaskButtonOk,
                                  Chaine(), EAppServices::kTaskIconWarning, 0);
    return false;
  }
  if (!m_password->text().isEmpty()) return true;
  const int answer = EAppServices::ShowTaskMessage(
      this, FromQString(QTexte(kMotDePasseVide)), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
      EAppServices::kTaskIconWarning, 0);
  if (answer == EAppServices::kIdYes) {
    m_password->setFocus();
    return false;
  }
  m_protege->setChecked(false);
  EnableEdits(false);
  return true;
}

bool CSocieteSecurite::MakeHash(std::string& hash) const {
  hash.clear();
  if (!m_protege->isChecked()) return true;
  QByteArray password = m_password->text().toUtf8();
  const bool made = HashPassword(password.constData(), hash);
  WipePassword(password.data(), static_cast<size_t>(password.size()));
  return made;
}

void CSocieteSecurite::OnSaved(const std::string& hash) {
  m_hash = hash;
  m_asked = m_confirmed = m_modified = false;
}

// --- Dossier -------------------------------------------------------------------

CSocieteProprietes::CSocieteProprietes(uint8_t* record, const Chaine& dossier, QWidget* parent)
    : CSocietePage(IDD, record, parent) {
  m_nom = new QLabel(this);
  m_nom->setObjectName("nom");
  auto* chemin = new QLabel(ToQString(dossier), this);
  chemin->setObjectName("chemin");
  chemin->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* form = new QFormLayout(this);
  form->addRow(Label("Société :", this), m_nom);
  form->addRow(Label("Fichier du dossier :", this), chemin);
}

void CSocieteProprietes::OnSetActive() {
  m_nom->setText(ToQString(FieldText(Record(), infos::kNomSociete, infos::kNomSocieteSize)));
}
