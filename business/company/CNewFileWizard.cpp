#include "business/company/CNewFileWizard.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWizardPage>
#include <cstring>
#include <filesystem>
#include <functional>

#include "base/NativePath.h"
#include "base/Path.h"
#include "business/company/CDevises.h"
#include "business/company/CPays.h"
#include "data/CModelData.h"
#include "data/EAppServices.h"
#include "dict/Infos.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/DialogLayout.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace {

enum {
  kTitre = 5990,
  kParcourirTitre = 5691,
  kSansRaisonSociale = 2676,
  kRepertoireExiste = 5693,
  kToutesDevises = CDevises::kToutesDevises,
  kStatuts = 7369,  // then 6365, 6366, 6367
  kCivilitesContact = 6369,
  kCivilitesSociete = 6370,
};

// The identity record's fields that the wizard fills: offset and width.
struct FieldNewFileWizard {
  int offset;
  int width;
};
constexpr FieldNewFileWizard kCiviliteSociete{dict::Infos::CiviliteSociete.offset, dict::Infos::CiviliteSociete.width};
constexpr FieldNewFileWizard kNomSociete{dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width};
constexpr FieldNewFileWizard kAdresse{dict::Infos::Adresse.offset, dict::Infos::Adresse.width};
constexpr FieldNewFileWizard kCodePostal{dict::Infos::CodePoste.offset, dict::Infos::CodePoste.width};
constexpr FieldNewFileWizard kVille{dict::Infos::Ville.offset, dict::Infos::Ville.width};
constexpr FieldNewFileWizard kTel{dict::Infos::TelSociete.offset, dict::Infos::TelSociete.width};
constexpr FieldNewFileWizard kFax{dict::Infos::FaxSociete.offset, dict::Infos::FaxSociete.width};
constexpr FieldNewFileWizard kPays{dict::Infos::Pays.offset, dict::Infos::Pays.width};
constexpr FieldNewFileWizard kSiret{dict::Infos::Siret.offset, dict::Infos::Siret.width};
constexpr FieldNewFileWizard kTvaIntra{dict::Infos::SirenCleCodePays.offset, dict::Infos::SirenCleCodePays.width};
constexpr FieldNewFileWizard kNaf{dict::Infos::CodeNAF.offset, dict::Infos::CodeNAF.width};
constexpr FieldNewFileWizard kStatut{dict::Infos::StatutLegal.offset, dict::Infos::StatutLegal.width};
constexpr FieldNewFileWizard kActivites{dict::Infos::Activities.offset, dict::Infos::Activities.width};
constexpr FieldNewFileWizard kCiviliteContact{dict::Infos::CivilitePersonContact.offset, dict::Infos::CivilitePersonContact.width};
constexpr FieldNewFileWizard kNomContact{dict::Infos::NomContact.offset, dict::Infos::NomContact.width};
constexpr FieldNewFileWizard kFonction{dict::Infos::FonctionContact.offset, dict::Infos::FonctionContact.width};
constexpr FieldNewFileWizard kTelContact{dict::Infos::TelContact.offset, dict::Infos::TelContact.width};
constexpr FieldNewFileWizard kFaxContact{dict::Infos::FaxContact.offset, dict::Infos::FaxContact.width};
constexpr FieldNewFileWizard kEMail{dict::Infos::AdresseMailDefaut.offset, dict::Infos::AdresseMailDefaut.width};
constexpr FieldNewFileWizard kNotes{dict::Infos::Notes.offset, dict::Infos::Notes.width};
constexpr int kCapital = dict::Infos::Capital.offset;  // a double
constexpr FieldNewFileWizard kSiteWeb{dict::Infos::SiteWeb.offset, dict::Infos::SiteWeb.width};
// Civilities are kept to 7 characters.
constexpr int kTailleCivilite = 7;
constexpr int kTailleSiren = 9;

QString Name(int id) { return QString(u"ctl%1"_qs).arg(id); }

// A page whose Next follows a rule of its own.
class CNewFilePage : public QWizardPage {
 public:
  CNewFilePage(const char* name, unsigned title, unsigned subTitle) {
    setObjectName(QString::fromLatin1(name));
    setTitle(QTexte(title));
    setSubTitle(QTexte(subTitle));
  }
  std::function<bool()> complete;
  bool isComplete() const override { return complete ? complete() : true; }
  void Changed() { emit completeChanged(); }
};

}  // namespace

CNewFileWizard::CNewFileWizard(QWidget* parent, const QPixmap* watermark, const QPixmap* header)
    : QWizard(parent), m_infos(kInfosSize, 0) {
  setObjectName(u"CNewFileWizard"_qs);
  setWizardStyle(QWizard::ModernStyle);
  setWindowTitle(QTexte(kTitre));
  if (watermark) setPixmap(QWizard::WatermarkPixmap, *watermark);
  if (header) setPixmap(QWizard::BannerPixmap, *header);
  LoadModelCaches();
  BuildPages();
  UpdateFolder();
  // A page wider or taller than the one the wizard opened on widens it,
  // within the screen.
  connect(this, &QWizard::currentIdChanged, this, [this] {
    QSize wanted = size().expandedTo(sizeHint());
    if (const QScreen* screen = this->screen()) wanted = wanted.boundedTo(screen->availableSize());
    if (wanted != size()) resize(wanted);
  });
}

CNewFileWizard::~CNewFileWizard() = default;

Chaine CNewFileWizard::GetInfosText(int offset, int width) const {
  return Chaine(reinterpret_cast<const char*>(m_infos.data() + offset), width, true);
}

void CNewFileWizard::SetInfosText(int offset, int width, const Chaine& text) {
  char* field = reinterpret_cast<char*>(m_infos.data() + offset);
  std::memset(field, 0, width);
  std::strncpy(field, text.GetString(), width - 1);
}

Chaine CNewFileWizard::ProposeFolderName(const Chaine& company, const Chaine& parent) {
  if (company.IsEmpty()) return Chaine();
  for (int n = 0;; ++n) {
    Chaine candidate = company;
    if (n > 0) {
      Chaine number;
      number.Format("%d", n);
      candidate += number;
    }
    candidate.MakeValidFileName(false);
    candidate.Remove("'");
    if (candidate.IsEmpty()) return candidate;
    std::error_code error;
    if (!std::filesystem::exists(ToNativePath(CombinePath(parent, candidate)), error) && !error) return candidate;
  }
}

namespace {

// Binds `edit` to a text field of the record: at most width - 1
// characters, each change written at once.
void Bind(CNewFileWizard* wizard, QLineEdit* edit, FieldNewFileWizard field) {
  edit->setMaxLength(field.width - 1);
  QObject::connect(edit, &QLineEdit::textChanged, wizard, [wizard, field](const QString& text) {
    wizard->SetInfosText(field.offset, field.width, FromQString(text));
  });
}

QLineEdit* Edit(QWidget* page, int id) {
  auto* edit = new QLineEdit(page);
  edit->setObjectName(Name(id));
  return edit;
}

// An editable combo of the items of string `list` (separated by ";"), its
// text kept to `width` characters and written into `field`.
QComboBox* CiviliteCombo(CNewFileWizard* wizard, QWidget* page, unsigned list, FieldNewFileWizard field) {
  auto* combo = new QComboBox(page);
  combo->setObjectName(Name(26816));
  combo->setEditable(true);
  combo->addItems(QTexte(list).split(u';'));
  combo->setCurrentIndex(-1);
  combo->lineEdit()->setMaxLength(kTailleCivilite);
  QObject::connect(combo, &QComboBox::currentTextChanged, wizard, [wizard, field](const QString& text) {
    wizard->SetInfosText(field.offset, field.width, FromQString(text.left(kTailleCivilite)));
  });
  return combo;
}

// A row of edits bound to the record: control, field and label.
struct EditRow {
  int id;
  FieldNewFileWizard field;
  const char16_t* label;
};

void AddEdits(CNewFileWizard* wizard, QWidget* page, QFormLayout* layout, std::initializer_list<EditRow> rows) {
  for (const EditRow& row : rows) {
    QLineEdit* edit = Edit(page, row.id);
    Bind(wizard, edit, row.field);
    layout->addRow(QString::fromUtf16(row.label), edit);
  }
}

}  // namespace

void CNewFileWizard::LoadModelCaches() {
  // The model data stand in for the dossier that does not exist yet; they
  // are read from a copy, the program's folder being possibly read-only.
  CModelData::Reader reader;
  if (!reader.Open(CModelData::GetFolder())) return;
  ESchema& schema = reader.GetSchema();
  ESchema* const previous = ESchema::GetCurrent();
  ESchema::SetCurrent(&schema);
  if (schema.GetRubric(CPays::kTableId)) CPays::ChargerCache(&m_pays);
  if (CDevises::IsCacheVide() && schema.GetRubric(CDevises::kTableId)) CDevises::ChargerCache();
  ESchema::SetCurrent(previous);
}

void CNewFileWizard::BuildPages() {
  // 1. Name and place.
  auto* soc = new CNewFilePage("CNewFileSocPage", 6028, 6035);
  auto* nom = Edit(soc, 26793);
  nom->setMaxLength(kNomSociete.width - 1);
  auto* parent = Edit(soc, 26794);
  parent->setMaxLength(512);
  Chaine dossiers = SpecialZelkPath::Get(6);
  dossiers.RemoveTrailingSeparator();
  parent->setText(ToQString(dossiers));
  auto* parcourir = new QPushButton(u"&Parcourir"_qs, soc);
  parcourir->setObjectName(Name(26796));
  auto* chemin = new QLabel(soc);
  chemin->setObjectName(u"ctlDossierPath"_qs);
  auto* socLayout = new QVBoxLayout(soc);
  socLayout->addWidget(new QLabel(u"Quelle est la raison sociale de la société ?"_qs, soc));
  socLayout->addWidget(nom);
  socLayout->addWidget(new QLabel(u"Dans quel répertoire se trouvera le dossier ?"_qs, soc));
  auto* row = new QHBoxLayout;
  row->addWidget(parent);
  row->addWidget(parcourir);
  socLayout->addLayout(row);
  socLayout->addWidget(chemin);
  soc->complete = [this] {
    std::error_code error;
    return !m_folderName.IsEmpty() && !std::filesystem::exists(ToNativePath(m_dossierPath), error);
  };
  connect(nom, &QLineEdit::textChanged, this, &CNewFileWizard::UpdateFolder);
  connect(parent, &QLineEdit::textChanged, this, &CNewFileWizard::UpdateFolder);
  connect(parcourir, &QPushButton::clicked, this, [this, parent] {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QTexte(kParcourirTitre), parent->text(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return;
    Chaine chosen = FromQString(folder);
    chosen.RemoveTrailingSeparator();
    parent->setText(ToQString(chosen));
  });
  setPage(pageSociete, soc);

  // 2. Identification.
  auto* ident = new CNewFilePage("CNewFileIdentificationPage", 6026, 6037);
  auto* statut = new QComboBox(ident);
  statut->setObjectName(Name(26798));
  statut->setEditable(true);
  statut->addItems({QTexte(6367), QTexte(6366), QTexte(6365), QTexte(kStatuts)});
  statut->setCurrentIndex(-1);
  statut->lineEdit()->setMaxLength(kStatut.width - 1);
  connect(statut, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { SetInfosText(kStatut.offset, kStatut.width, FromQString(text)); });
  auto* siret = Edit(ident, 26799);
  Bind(this, siret, kSiret);
  auto* naf = Edit(ident, 26803);
  Bind(this, naf, kNaf);
  auto* activites = Edit(ident, 26797);
  Bind(this, activites, kActivites);
  auto* capital = Edit(ident, 26809);
  capital->setValidator(new QDoubleValidator(0, 9999999999.99, 2, capital));
  connect(capital, &QLineEdit::textChanged, this, [this](const QString& text) {
    const double value = QLocale().toDouble(text);
    std::memcpy(m_infos.data() + kCapital, &value, sizeof value);
  });
  auto* pays = new QComboBox(ident);
  pays->setObjectName(Name(26864));
  for (const SPaysCache* sorted : CPays::TrierParNom(m_pays)) {
    const SPaysCache& country = *sorted;
    pays->addItem(ToQString(Chaine(country.nom, sizeof country.nom, true)),
                  ToQString(Chaine(country.codeISO, sizeof country.codeISO, true)));
  }
  pays->setCurrentIndex(-1);
  // The row keeps its width whatever the country chosen and the SIRET
  // typed: the longest names elided in the combo, room for the SIREN from
  // the start, so that the page fits the wizard and its captions show whole.
  pays->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  pays->setMinimumContentsLength(18);
  auto* cle = Edit(ident, 26801);
  cle->setMaxLength(2);
  auto* siren = new QLabel(ident);
  siren->setObjectName(Name(26818));
  siren->setMinimumWidth(siren->fontMetrics().horizontalAdvance(QString(kTailleSiren, u'0')) + 4);
  connect(siret, &QLineEdit::textChanged, siren, [siren](const QString& text) { siren->setText(text.left(kTailleSiren)); });
  auto* identLayout = new QFormLayout(ident);
  identLayout->addRow(u"Statut :"_qs, statut);
  identLayout->addRow(u"S&iret :"_qs, siret);
  auto* tva = new QHBoxLayout;
  tva->addWidget(pays);
  tva->addWidget(cle);
  tva->addWidget(siren);
  identLayout->addRow(u"TVA intracommunautaire :"_qs, tva);
  identLayout->addRow(u"NA&F :"_qs, naf);
  identLayout->addRow(u"&Activités :"_qs, activites);
  identLayout->addRow(u"&Capital :"_qs, capital);
  setPage(pageIdentification, ident);

  // 3. Address.
  auto* adresse = new CNewFilePage("CNewFileAddressPage", 6023, 6039);
  auto* adresseLayout = new QFormLayout(adresse);
  adresseLayout->addRow(u"Civilité :"_qs, CiviliteCombo(this, adresse, kCivilitesSociete, kCiviliteSociete));
  AddEdits(this, adresse, adresseLayout,
           {{26793, kNomSociete, u"&Raison sociale :"}, {25125, kAdresse, u"&Adresse :"},
            {26822, kCodePostal, u"CP / &Ville :"},      {26872, kVille, u""},
            {26824, kTel, u"&Tél :"},                    {25216, kFax, u"&Fax :"},
            {25127, kPays, u"&Pays :"},                  {25218, kSiteWeb, u"&Site web :"}});
  setPage(pageAdresse, adresse);

  // 4. Contact.
  auto* contact = new CNewFilePage("CNewFileContactPage", 6024, 6038);
  auto* contactLayout = new QFormLayout(contact);
  contactLayout->addRow(u"Civilité :"_qs, CiviliteCombo(this, contact, kCivilitesContact, kCiviliteContact));
  AddEdits(this, contact, contactLayout,
           {{26825, kNomContact, u"&Nom :"}, {25133, kFonction, u"&Fonction :"},
            {26824, kTelContact, u"&Tél :"}, {25216, kFaxContact, u"&Fax :"},
            {25217, kEMail, u"&E-mail :"},   {26827, kNotes, u"N&otes :"}});
  setPage(pageContact, contact);

  // 5. Currency.
  auto* devise = new CNewFilePage("CNewFileDevisePage", 6114, 6115);
  auto* devises = new QComboBox(devise);
  devises->setObjectName(Name(25506));
  CDevises::RemplirComboDevises(devises, "EUR", true, false);
  (new QVBoxLayout(devise))->addWidget(devises);
  setPage(pageDevise, devise);

  for (int id : pageIds()) {
    SetLabelBuddies(page(id));
    SetTabOrderFromLayout(page(id));
  }
}

void CNewFileWizard::UpdateFolder() {
  auto* page = static_cast<CNewFilePage*>(this->page(pageSociete));
  if (!page) return;
  const Chaine company = FromQString(page->findChild<QLineEdit*>(Name(26793))->text());
  Chaine parent = FromQString(page->findChild<QLineEdit*>(Name(26794))->text());
  m_folderName = ProposeFolderName(company, parent);
  if (m_folderName.IsEmpty()) {
    if (!parent.IsEmpty() && parent[parent.GetLength() - 1] != '/') parent += "/";
    m_dossierPath = parent;
  } else {
    m_dossierPath = CombinePath(parent, m_folderName);
  }
  if (auto* label = page->findChild<QLabel*>(u"ctlDossierPath"_qs)) label->setText(ToQString(m_dossierPath));
  page->Changed();
}

void CNewFileWizard::initializePage(int id) {
  QWizard::initializePage(id);
  if (id == pageAdresse && !m_adresseShown) {
    // The name typed on page 1, once: coming back there changes it no more.
    m_adresseShown = true;
    const QString name = page(pageSociete)->findChild<QLineEdit*>(Name(26793))->text();
    page(pageAdresse)->findChild<QLineEdit*>(Name(26793))->setText(name);
  }
  if (id == pageContact && !m_contactShown) {
    m_contactShown = true;
    QWidget* contact = page(pageContact);
    contact->findChild<QLineEdit*>(Name(26824))->setText(ToQString(GetInfosText(kTel.offset, kTel.width)));
    contact->findChild<QLineEdit*>(Name(25216))->setText(ToQString(GetInfosText(kFax.offset, kFax.width)));
  }
}

void CNewFileWizard::LeaveIdentification() {
  QWidget* ident = page(pageIdentification);
  const auto* pays = ident->findChild<QComboBox*>(Name(26864));
  if (pays->currentIndex() < 0) return;
  Chaine number;
  number.Format("%s%-2.2s%s", FromQString(pays->currentData().toString()).GetString(),
                FromQString(ident->findChild<QLineEdit*>(Name(26801))->text()).GetString(),
                FromQString(ident->findChild<QLabel*>(Name(26818))->text()).GetString());
  SetInfosText(kTvaIntra.offset, kTvaIntra.width, number);
}

bool CNewFileWizard::validateCurrentPage() {
  switch (currentId()) {
    case pageSociete: {
      const QString company = page(pageSociete)->findChild<QLineEdit*>(Name(26793))->text();
      std::error_code error;
      unsigned refusal = 0;
      if (company.isEmpty())
        refusal = kSansRaisonSociale;
      else if (std::filesystem::exists(ToNativePath(m_dossierPath), error))
        refusal = kRepertoireExiste;
      if (refusal) {
        Chaine text;
        text.LoadString(refusal);
        EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(),
                                      EAppServices::kTaskIconWarning, 0);
        return false;
      }
      break;
    }
    case pageIdentification:
      LeaveIdentification();
      break;
    default:
      break;
  }
  return QWizard::validateCurrentPage();
}

void CNewFileWizard::done(int result) {
  if (result == QDialog::Accepted) {
    // The currency of the item chosen becomes the dossier's.
    const auto* devises = page(pageDevise)->findChild<QComboBox*>(Name(25506));
    const int position = devises->currentData().toInt();
    if (EAppServices* app = EAppServices::Get())
      for (const SDeviseCache& entry : app->GetCacheDevises())
        if (entry.position == position) app->SetCodeDevise(Chaine(entry.code, sizeof entry.code, true));
  }
  QWizard::done(result);
}
