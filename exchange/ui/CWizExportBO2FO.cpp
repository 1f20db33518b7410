#include "exchange/ui/CWizExportBO2FO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>
#include <string>

#include "base/AppIdentity.h"
#include "base/StringText.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/IDCaisse.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "exchange/ui/ExchangeFileEdit.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/ETralonMailEdit.h"
#include "ui/controls/GEditCombo.h"


namespace {

enum : unsigned {
  kFiltre = 6909,    // "Fichiers d'envoi back vers front (*.b2f)|*.b2f|..."
};

constexpr char kCle[] = "BO2FO";

template <class W>
W* Nomme(W* widget, int id) {
  widget->setObjectName(QString("ctl%1").arg(id));
  return widget;
}

QCheckBox* Case(QLayout* layout, int id, const char16_t* text) {
  auto* box = Nomme(new QCheckBox(QString::fromUtf16(text)), id);
  layout->addWidget(box);
  return box;
}

Chaine ChampWiz(const void* record, int offset, int width) {
  const char* text = static_cast<const char*>(record) + offset;
  return Chaine(text, static_cast<int>(strnlen(text, static_cast<size_t>(width))));
}

}  // namespace

CWizExportBO2FOPage::CWizExportBO2FOPage(CWizExportBO2FO& sheet, unsigned templateId)
    : CWizPropertyPage(templateId), m_sheet(sheet) {
  setObjectName(QString("page%1").arg(templateId));
}

// --- Page 1 ------------------------------------------------------------------------------

CWizExportBO2FO1::CWizExportBO2FO1(CWizExportBO2FO& sheet) : CWizExportBO2FOPage(sheet, IDD) {
  auto* layout = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  auto* label = new QLabel(u"&Caisse :"_qs);
  m_caisse = Nomme(new QComboBox, IDC_CAISSE);
  label->setBuddy(m_caisse);
  line->addWidget(label);
  line->addWidget(m_caisse, 1);
  layout->addLayout(line);
  m_clients = Case(layout, IDC_CLIENTS, u"&Clients");
  m_articles = Case(layout, IDC_ARTICLES, u"&Articles");
  m_commerciaux = Case(layout, IDC_COMMERCIAUX, u"&Commerciaux");
  m_reglements = Case(layout, IDC_REGLEMENTS, u"&Modes de règlement");
  m_banques = Case(layout, IDC_BANQUES, u"&Banques");
  m_fidelites = Case(layout, IDC_FIDELITES, u"&Fidélités");
  m_forcer = Case(layout, IDC_FORCER, u"&Forcer l'envoi des données");
  m_razTarifs = Case(layout, IDC_RAZ_TARIFS, u"&Réinitialiser les grilles de tarifs");
  layout->addStretch();
  for (QCheckBox* box : {m_clients, m_articles, m_commerciaux, m_reglements, m_banques, m_fidelites, m_forcer, m_razTarifs})
    connect(box, &QCheckBox::toggled, this, [this] { Evaluate(); });
  connect(m_caisse, &QComboBox::currentIndexChanged, this, [this] { Evaluate(); });
}

bool CWizExportBO2FO1::OnInitDialog() {
  // The registers listed, in the table's order; none chosen.
  GDataTable caisses(dict::IDCaisse::kTableId);
  for (long pos = caisses.GetFirst(0); pos >= 0; pos = caisses.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(caisses.GetBuffer());
    if (!r[dict::IDCaisse::Active.offset]) continue;
    m_caisse->addItem(ToQString(ChampWiz(r, dict::IDCaisse::Nom.offset, dict::IDCaisse::Nom.width)),
                      QVariant::fromValue<qlonglong>(pos));
  }
  m_caisse->setCurrentIndex(-1);
  return CWizExportBO2FOPage::OnInitDialog();
}

void CWizExportBO2FO1::Evaluate() {
  m_razTarifs->setEnabled(m_articles->isChecked() && m_clients->isChecked());
  OnSetActive();
}

void CWizExportBO2FO1::OnSetActive() {
  const bool section = m_articles->isChecked() || m_clients->isChecked() || m_commerciaux->isChecked() ||
                       m_reglements->isChecked() || m_banques->isChecked() || m_fidelites->isChecked();
  m_razTarifs->setEnabled(m_articles->isChecked() && m_clients->isChecked());
  SetWizardButtons(section && m_caisse->currentIndex() >= 0 ? CWizPropertySheet::kNext : 0);
}

void CWizExportBO2FO1::Store() {
  SExportBO2FOChoix& choix = m_sheet.Choix();
  choix.caisse.Empty();
  if (m_caisse->currentIndex() >= 0) {
    GDataTable caisses(dict::IDCaisse::kTableId);
    if (caisses.RePos(static_cast<long>(m_caisse->currentData().toLongLong())) >= 0)
      choix.caisse = ChampWiz(caisses.GetBuffer(), dict::IDCaisse::NumCaisse.offset, dict::IDCaisse::NumCaisse.width);
  }
  choix.clients = m_clients->isChecked();
  choix.articles = m_articles->isChecked();
  choix.commerciaux = m_commerciaux->isChecked();
  choix.reglements = m_reglements->isChecked();
  choix.banques = m_banques->isChecked();
  choix.fidelites = m_fidelites->isChecked();
  choix.forcer = m_forcer->isChecked();
  choix.resetTarifs = choix.clients && choix.articles && m_razTarifs->isChecked();
}

int CWizExportBO2FO1::OnWizardNext() {
  Store();
  const SExportBO2FOChoix& choix = m_sheet.Choix();
  return choix.clients ? CWizExportBO2FO2::IDD : choix.articles ? CWizExportBO2FO5::IDD : CWizExportBO2FO8::IDD;
}

// --- Pages 2 and 5 -----------------------------------------------------------------------

CWizExportBO2FOPortee::CWizExportBO2FOPortee(CWizExportBO2FO& sheet, unsigned templateId, const char* tous,
                                             int idCodes, const char* codes)
    : CWizExportBO2FOPage(sheet, templateId) {
  auto* layout = new QVBoxLayout(this);
  m_tous = Nomme(new QRadioButton(QString::fromUtf8(tous)), IDC_TOUS);
  m_selection = Nomme(new QRadioButton(u"ou une &Sélection :"_qs), IDC_SELECTION);
  layout->addWidget(m_tous);
  layout->addWidget(m_selection);
  auto* indent = new QVBoxLayout;
  indent->setContentsMargins(24, 0, 0, 0);
  m_codes = Nomme(new QCheckBox(QString::fromUtf8(codes)), idCodes);
  m_familles = Nomme(new QCheckBox(u"de Fa&milles"_qs), IDC_FAMILLES);
  indent->addWidget(m_codes);
  indent->addWidget(m_familles);
  layout->addLayout(indent);
  m_tous->setChecked(true);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{m_tous, m_selection, m_codes, m_familles})
    connect(button, &QAbstractButton::toggled, this, [this] { Evaluate(); });
  Evaluate();
}

bool CWizExportBO2FOPortee::Tous() const { return m_tous->isChecked(); }
bool CWizExportBO2FOPortee::Codes() const { return !Tous() && m_codes->isChecked(); }
bool CWizExportBO2FOPortee::Familles() const { return !Tous() && m_familles->isChecked(); }

void CWizExportBO2FOPortee::Evaluate() {
  m_codes->setEnabled(!Tous());
  m_familles->setEnabled(!Tous());
  if (isVisible()) OnSetActive();
}

void CWizExportBO2FOPortee::OnSetActive() {
  const bool next = Tous() || m_codes->isChecked() || m_familles->isChecked();
  SetWizardButtons(CWizPropertySheet::kBack | (next ? CWizPropertySheet::kNext : 0));
}

CWizExportBO2FO2::CWizExportBO2FO2(CWizExportBO2FO& sheet)
    : CWizExportBO2FOPortee(sheet, IDD, "&Tous les clients", IDC_CODES, "de &Clients") {}

int CWizExportBO2FO2::OnWizardNext() {
  SExportBO2FOChoix& choix = m_sheet.Choix();
  m_sheet.m_tousClients = Tous();
  choix.plageClients = Codes();
  choix.plageFamillesClients = Familles();
  if (Tous()) return choix.articles ? CWizExportBO2FO5::IDD : CWizExportBO2FO8::IDD;
  return Codes() ? CWizExportBO2FO3::IDD : CWizExportBO2FO4::IDD;
}

CWizExportBO2FO5::CWizExportBO2FO5(CWizExportBO2FO& sheet)
    : CWizExportBO2FOPortee(sheet, IDD, "&Tous les articles", IDC_CODES, "d'&Articles") {
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  m_sansImages = Case(layout, IDC_SANS_IMAGES, u"&Ne pas Inclure les images");
  m_promos = Case(layout, IDC_PROMOS, u"&Envoyer les promotions / soldes");
  m_razPromos = Case(layout, IDC_RAZ_PROMOS, u"&Réinitialiser les promotions / soldes");
  layout->addStretch();
  m_razPromos->setEnabled(false);
  connect(m_promos, &QCheckBox::toggled, m_razPromos, &QWidget::setEnabled);
}

void CWizExportBO2FO5::OnSetActive() { CWizExportBO2FOPortee::OnSetActive(); }

void CWizExportBO2FO5::Store() {
  SExportBO2FOChoix& choix = m_sheet.Choix();
  m_sheet.m_tousArticles = Tous();
  choix.plageArticles = Codes();
  choix.plageFamillesArticles = Familles();
  choix.sansImages = m_sansImages->isChecked();
  choix.promotions = m_promos->isChecked();
  choix.resetPromotions = choix.promotions && m_razPromos->isChecked();
}

int CWizExportBO2FO5::OnWizardNext() {
  Store();
  if (Tous()) return CWizExportBO2FO8::IDD;
  return Codes() ? CWizExportBO2FO6::IDD : CWizExportBO2FO7::IDD;
}

int CWizExportBO2FO5::OnWizardBack() {
  Store();
  const SExportBO2FOChoix& choix = m_sheet.Choix();
  if (!choix.clients) return CWizExportBO2FO1::IDD;
  if (m_sheet.m_tousClients) return CWizExportBO2FO2::IDD;
  return choix.plageFamillesClients ? CWizExportBO2FO4::IDD : CWizExportBO2FO3::IDD;
}

// --- Pages 3, 4, 6 and 7 -----------------------------------------------------------------

CWizExportBO2FOBornes::CWizExportBO2FOBornes(CWizExportBO2FO& sheet, const Desc& desc)
    : CWizExportBO2FOPage(sheet, desc.templateId), m_desc(desc) {
  auto* layout = new QGridLayout(this);
  m_from = new GEditCombo(desc.from, this);
  m_to = new GEditCombo(desc.to, this);
  m_fromLabel = Nomme(new QLabel, desc.fromLabel);
  m_toLabel = Nomme(new QLabel, desc.toLabel);
  auto* de = new QLabel(u"&De :"_qs);
  auto* a = new QLabel(u"&A :"_qs);
  de->setBuddy(m_from);
  a->setBuddy(m_to);
  layout->addWidget(de, 0, 0);
  layout->addWidget(m_from, 0, 1);
  layout->addWidget(m_fromLabel, 1, 1);
  layout->addWidget(a, 2, 0);
  layout->addWidget(m_to, 2, 1);
  layout->addWidget(m_toLabel, 3, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(4, 1);
  connect(m_from, &QLineEdit::textChanged, this, [this] { ShowName(m_from, m_fromLabel); });
  connect(m_to, &QLineEdit::textChanged, this, [this] { ShowName(m_to, m_toLabel); });
}

bool CWizExportBO2FOBornes::OnInitDialog() {
  m_desc.init(*m_from);
  m_desc.init(*m_to);
  return CWizExportBO2FOPage::OnInitDialog();
}

void CWizExportBO2FOBornes::ShowName(GEditCombo* combo, QLabel* label) {
  GDataTable table(m_desc.table);
  std::string key(static_cast<size_t>(m_desc.codeWidth), '\0');
  const Chaine code = FromQString(combo->text());
  std::memcpy(key.data(), code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), key.size() - 1));
  label->setText(!code.IsEmpty() && table.GetEqual(0, key.data(), m_desc.codeWidth) >= 0
                     ? ToQString(ChampWiz(table.GetBuffer(), m_desc.nameOffset, m_desc.nameWidth))
                     : QString());
}

Chaine CWizExportBO2FOBornes::De() const { return FromQString(m_from->text()); }
Chaine CWizExportBO2FOBornes::A() const { return FromQString(m_to->text()); }

void CWizExportBO2FOBornes::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }

CWizExportBO2FO3::CWizExportBO2FO3(CWizExportBO2FO& sheet)
    : CWizExportBO2FOBornes(sheet, {IDD, 26399, 26402, 25990, 25991, dict::Client::kTableId, dict::Client::Nom.offset,
                                    dict::Client::Nom.width, dict::Client::Code.width, &InitComboClient}) {}

int CWizExportBO2FO3::OnWizardNext() {
  SExportBO2FOChoix& choix = m_sheet.Choix();
  choix.clientDe = De();
  choix.clientA = A();
  if (choix.plageFamillesClients) return CWizExportBO2FO4::IDD;
  return choix.articles ? CWizExportBO2FO5::IDD : CWizExportBO2FO8::IDD;
}

CWizExportBO2FO4::CWizExportBO2FO4(CWizExportBO2FO& sheet)
    : CWizExportBO2FOBornes(sheet, {IDD, 25535, 25536, 25335, 25336, dict::FamCli::kTableId,
                                    dict::FamCli::Libelle.offset, dict::FamCli::Libelle.width, dict::FamCli::Code.width,
                                    &InitComboFamCli}) {}

int CWizExportBO2FO4::OnWizardNext() {
  SExportBO2FOChoix& choix = m_sheet.Choix();
  choix.famCliDe = De();
  choix.famCliA = A();
  return choix.articles ? CWizExportBO2FO5::IDD : CWizExportBO2FO8::IDD;
}

int CWizExportBO2FO4::OnWizardBack() {
  return m_sheet.Choix().plageClients ? CWizExportBO2FO3::IDD : CWizExportBO2FO2::IDD;
}

CWizExportBO2FO6::CWizExportBO2FO6(CWizExportBO2FO& sheet)
    : CWizExportBO2FOBornes(sheet, {IDD, 25533, 25534, 25333, 25334, dict::Article::kTableId,
                                    dict::Article::Designation.offset, dict::Article::Designation.width,
                                    dict::Article::CodeArt.width, &InitComboArticle}) {}

int CWizExportBO2FO6::OnWizardNext() {
  SExportBO2FOChoix& choix = m_sheet.Choix();
  choix.articleDe = De();
  choix.articleA = A();
  return choix.plageFamillesArticles ? CWizExportBO2FO7::IDD : CWizExportBO2FO8::IDD;
}

CWizExportBO2FO7::CWizExportBO2FO7(CWizExportBO2FO& sheet)
    : CWizExportBO2FOBornes(sheet, {IDD, 25535, 25536, 25335, 25336, dict::Famille::kTableId,
                                    dict::Famille::Libelle.offset, dict::Famille::Libelle.width,
                                    dict::Famille::Code.width, &InitComboFamille}) {}

int CWizExportBO2FO7::OnWizardNext() {
  SExportBO2FOChoix& choix = m_sheet.Choix();
  choix.familleDe = De();
  choix.familleA = A();
  return CWizExportBO2FO8::IDD;
}

int CWizExportBO2FO7::OnWizardBack() {
  return m_sheet.Choix().plageArticles ? CWizExportBO2FO6::IDD : CWizExportBO2FO5::IDD;
}

// --- Page 8 ------------------------------------------------------------------------------

CWizExportBO2FO8::CWizExportBO2FO8(CWizExportBO2FO& sheet) : CWizExportBO2FOPage(sheet, IDD) {
  auto* layout = new QVBoxLayout(this);
  m_mail = Nomme(new QRadioButton(u"En&voyer les données par mail"_qs), IDC_MAIL);
  m_fichier = Nomme(new QRadioButton(u"E&xporter les données dans un fichier"_qs), IDC_FICHIER);
  layout->addWidget(m_mail);
  layout->addWidget(m_fichier);
  layout->addStretch();
  connect(m_mail, &QRadioButton::toggled, this, [this](bool on) { m_sheet.Choix().parMessage = on; });
}

bool CWizExportBO2FO8::OnInitDialog() {
  m_sheet.Choix().parMessage = true;
  return CWizExportBO2FOPage::OnInitDialog();
}

void CWizExportBO2FO8::OnSetActive() {
  (m_sheet.Choix().parMessage ? m_mail : m_fichier)->setChecked(true);
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext);
}

int CWizExportBO2FO8::OnWizardNext() {
  return m_sheet.Choix().parMessage ? CWizExportBO2FO9::IDD : CWizExportBO2FO10::IDD;
}

int CWizExportBO2FO8::OnWizardBack() {
  const SExportBO2FOChoix& choix = m_sheet.Choix();
  if (choix.articles) {
    if (m_sheet.m_tousArticles) return CWizExportBO2FO5::IDD;
    return choix.plageFamillesArticles ? CWizExportBO2FO7::IDD : CWizExportBO2FO6::IDD;
  }
  if (choix.clients) {
    if (m_sheet.m_tousClients) return CWizExportBO2FO2::IDD;
    return choix.plageFamillesClients ? CWizExportBO2FO4::IDD : CWizExportBO2FO3::IDD;
  }
  return CWizExportBO2FO1::IDD;
}

// --- Page 9 ------------------------------------------------------------------------------

CWizExportBO2FO9::CWizExportBO2FO9(CWizExportBO2FO& sheet) : CWizExportBO2FOPage(sheet, IDD) {
  auto* layout = new QGridLayout(this);
  m_nom = Nomme(new QLineEdit, IDC_NOM);
  m_adresse = new ETralonMailEdit(IDC_ADRESSE, this);
  auto* nom = new QLabel(u"&Nom :"_qs);
  auto* adresse = new QLabel(u"&Adresse mail :"_qs);
  nom->setBuddy(m_nom);
  adresse->setBuddy(m_adresse);
  layout->addWidget(nom, 0, 0);
  layout->addWidget(m_nom, 0, 1);
  layout->addWidget(adresse, 1, 0);
  layout->addWidget(m_adresse, 1, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(2, 1);
  connect(m_nom, &QLineEdit::textChanged, this, [this] { Evaluate(); });
  connect(m_adresse, &QLineEdit::textChanged, this, [this] { Evaluate(); });
}

bool CWizExportBO2FO9::OnInitDialog() {
  const ERegKey key(kCle);
  m_nom->setText(ToQString(ERegValue(key, "Name").Get(Chaine())));
  m_adresse->setText(ToQString(ERegValue(key, "Adress").Get(Chaine())));
  return CWizExportBO2FOPage::OnInitDialog();
}

void CWizExportBO2FO9::Evaluate() {
  if (isVisible()) OnSetActive();
}

void CWizExportBO2FO9::OnSetActive() {
  const Chaine adresse = FromQString(m_adresse->text());
  const bool pret = !m_nom->text().trimmed().isEmpty() && !adresse.IsEmpty() &&
                    ETralonMailEdit::IsValidAddressList(adresse);
  SetWizardButtons(CWizPropertySheet::kBack | (pret ? CWizPropertySheet::kFinish : CWizPropertySheet::kDisabledFinish));
}

int CWizExportBO2FO9::OnWizardBack() { return CWizExportBO2FO8::IDD; }

bool CWizExportBO2FO9::OnWizardFinish() {
  const Chaine nom = FromQString(m_nom->text().trimmed()), adresse = FromQString(m_adresse->text().trimmed());
  if (nom.IsEmpty() || adresse.IsEmpty() || !ETralonMailEdit::IsValidAddressList(adresse)) return false;
  const ERegKey key(kCle);
  ERegValue(key, "Name").Set(nom);
  ERegValue(key, "Adress").Set(adresse);
  SExportBO2FOChoix& choix = m_sheet.Choix();
  EAppServices* app = EAppServices::Get();
  choix.message.Recipient().Set(nom, adresse, Chaine(), Chaine(), GetAppShortName(),
                                app ? app->GetDossierPath() : Chaine());
  choix.parMessage = true;
  return true;
}

// --- Page 10 -----------------------------------------------------------------------------

CWizExportBO2FO10::CWizExportBO2FO10(CWizExportBO2FO& sheet) : CWizExportBO2FOPage(sheet, IDD) {
  auto* layout = new QGridLayout(this);
  m_fichier = Nomme(new ExchangeFileEdit(this), IDC_FICHIER);
  auto* label = new QLabel(u"&Fichier :"_qs);
  label->setBuddy(m_fichier->GetEdit());
  layout->addWidget(label, 0, 0);
  layout->addWidget(m_fichier, 0, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(1, 1);
  m_fichier->SetRequired(true);
}

bool CWizExportBO2FO10::OnInitDialog() {
  m_fichier->SetFileParams(EFileNameEdit::kModeSave, "b2f", ::Texte(kFiltre),
                           ERegValue(ERegKey(kCle), "LastExportXML").Get(Chaine()));
  return CWizExportBO2FOPage::OnInitDialog();
}

void CWizExportBO2FO10::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

int CWizExportBO2FO10::OnWizardBack() { return CWizExportBO2FO8::IDD; }

bool CWizExportBO2FO10::OnWizardFinish() {
  SExportBO2FOChoix& choix = m_sheet.Choix();
  Chaine fichier;
  if (!m_fichier->ChooseTarget(this, fichier)) return false;
  choix.fichier = fichier;
  choix.parMessage = false;
  ERegValue(ERegKey(kCle), "LastExportXML").Set(choix.fichier);
  return true;
}

// --- The sheet ---------------------------------------------------------------------------

CWizExportBO2FO::CWizExportBO2FO(QWidget* parent) : CWizPropertySheet(IDS_CAPTION, parent) {
  setObjectName("wizExportBO2FO");
  AddPage(new CWizExportBO2FO1(*this));
  AddPage(new CWizExportBO2FO2(*this));
  AddPage(new CWizExportBO2FO3(*this));
  AddPage(new CWizExportBO2FO4(*this));
  AddPage(new CWizExportBO2FO5(*this));
  AddPage(new CWizExportBO2FO6(*this));
  AddPage(new CWizExportBO2FO7(*this));
  AddPage(new CWizExportBO2FO8(*this));
  AddPage(new CWizExportBO2FO9(*this));
  AddPage(new CWizExportBO2FO10(*this));
}

CWizExportBO2FO::~CWizExportBO2FO() = default;
