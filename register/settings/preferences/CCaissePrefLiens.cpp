#include "register/settings/preferences/CCaissePrefLiens.h"
#include "register/settings/preferences/TexteAccueil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceReportList.h"
#include "device/CDeviceUI.h"
#include "device/config/CDevicesConfiguration.h"
#include "dict/Textes.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/touch/TactileControls.h"
#include "ui/controls/EEditCombos.h"

using namespace caisse_prefs;
using namespace register_settings;

namespace {

constexpr unsigned kPromptDossier = 5855;
constexpr unsigned kTexteAucun = 4662;
constexpr unsigned kProgrammeRefuse = 28401;

// The drop-down of `combo` as wide as its widest text.
void ElargirListe(QComboBox* combo, int widest) {
  const QStyle* style = combo->style() ? combo->style() : QApplication::style();
  combo->view()->setMinimumWidth(widest + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                 style->pixelMetric(QStyle::PM_ScrollBarExtent));
}

bool DossierExiste(const Chaine& dossier) { return dossier.PathExists(); }

bool ChoisirDossier(QWidget* parent, const Chaine& courant, const Chaine&, Chaine& choisi) {
  const QString dossier = QFileDialog::getExistingDirectory(parent, ToQString(Texte(kPromptDossier)), ToQString(courant));
  if (dossier.isEmpty()) return false;
  choisi = FromQString(dossier);
  return true;
}

// A ticket text: shown and typed by its label, stored in the company
// record by its code; none (code 0), or a code no text has, shows nothing.
class CComboTexteTicket : public ETactileEditCombo {
 public:
  using ETactileEditCombo::ETactileEditCombo;
  bool InitTextes() {
    return InitComboOnKey(*this, dict::Textes::kTableId, dict::Textes::Key1.number, dict::Textes::Libelle.id, false);
  }
  void SetData(long position) override {
    int32_t code = 0;
    if (position >= 0 && m_table && m_table->RePos(position, true) >= 0)
      std::memcpy(&code, static_cast<const char*>(m_table->GetBuffer()) + dict::Textes::ID.offset, sizeof code);
    ETactileEditCombo::SetData(position);
    EcrireCode(code);
  }
  void UpdateFromRecord() override {
    ETactileEditCombo::UpdateFromRecord();
    QString libelle;
    if (const int32_t code = LireCode(); code != 0 && m_table) {
      m_table->SaveBuffer();
      if (ReadEqual(dict::Textes::Key0.number, std::string(reinterpret_cast<const char*>(&code), sizeof code)) >= 0)
        libelle = ToQString(Chaine(static_cast<const char*>(m_table->GetBuffer()) + dict::Textes::Libelle.offset,
                                   dict::Textes::Libelle.width, true));
      m_table->RestoreBuffer();
    }
    SetFilling(true);
    setText(libelle);
    SetFilling(false);
  }

 private:
  int32_t LireCode() const {
    int32_t code = 0;
    if (const uint8_t* octets = GetInternalValue(); octets && GetSizeValue() == sizeof code)
      std::memcpy(&code, octets, sizeof code);
    return code;
  }
  void EcrireCode(int32_t code) {
    if (uint8_t* octets = GetInternalValue(); octets && GetSizeValue() == sizeof code)
      std::memcpy(octets, &code, sizeof code);
  }
};

}  // namespace

// The link pages.

CCaissePrefLien::CCaissePrefLien(unsigned templateId, const char* caption, unsigned iconId,
                                 const CRegisterSettings* settings, int caseActif, const char* section,
                                 programmes_poste::Lien lien)
    : CCaissePrefPage(templateId, Libelle(caption), iconId, nullptr, settings),
      m_caseActif(caseActif),
      m_section(section),
      m_lien(lien),
      m_dossiers{&DossierExiste, &ChoisirDossier} {}

void CCaissePrefLien::Programme(QWidget* parent) {
  if (!programmes_poste::PeutModifier()) return;
  auto* groupe = new QGroupBox(Libelle("Programme lancé sur ce poste (administrateur)"), parent);
  auto* g = new QVBoxLayout(groupe);
  auto* edit = Numero(new CTactileEdit(groupe), IDC_PROGRAMME);
  edit->setMaxLength(4096);
  edit->setText(ToQString(programmes_poste::Get(m_lien)));
  g->addWidget(edit);
  if (parent->layout()) parent->layout()->addWidget(groupe);
}

bool CCaissePrefLien::PrendreSaisie() {
  auto* edit = qobject_cast<QLineEdit*>(GetControl(IDC_PROGRAMME));
  if (!edit || !programmes_poste::PeutModifier()) return true;
  const QString texte = edit->text().trimmed();
  if (texte.isEmpty() || programmes_poste::Acceptable(texte)) return true;
  EAppServices::ShowTaskMessage(this, ::Texte(kProgrammeRefuse), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  edit->setFocus();
  edit->selectAll();
  return false;
}

void CCaissePrefLien::ApresEcriture() {
  auto* edit = qobject_cast<QLineEdit*>(GetControl(IDC_PROGRAMME));
  if (!edit) return;
  const Chaine texte = FromQString(edit->text().trimmed());
  if (texte != programmes_poste::Get(m_lien)) programmes_poste::Set(m_lien, texte);
}

QCheckBox* CCaissePrefLien::Case(QWidget* parent, int id, const char* texte, bool coche) {
  auto* box = Numero(new QCheckBox(Libelle(texte), parent), id);
  box->setChecked(coche);
  return box;
}

QLineEdit* CCaissePrefLien::Dossier(QWidget* parent, int id, const Chaine& valeur, const char* programme) {
  auto* cadre = new QWidget(parent);
  auto* ligne = new QHBoxLayout(cadre);
  ligne->setContentsMargins(0, 0, 0, 0);
  auto* edit = Numero(new CTactileEdit(cadre), id);
  edit->setMaxLength(kMaxChemin);
  edit->setText(ToQString(valeur));
  ligne->addWidget(edit, 1);
  auto* parcourir = Numero(new QPushButton(QStringLiteral("..."), cadre), id + 100000);
  ligne->addWidget(parcourir);
  connect(parcourir, &QPushButton::clicked, this, [this, id] { OnParcourir(id); });
  m_programmes.emplace_back(id, programme);
  if (parent->layout()) parent->layout()->addWidget(cadre);
  return edit;
}

Chaine CCaissePrefLien::Texte(int id) const {
  auto* edit = qobject_cast<QLineEdit*>(GetControl(id));
  return edit ? FromQString(edit->text()) : Chaine();
}

void CCaissePrefLien::Remplir(int id, const Chaine& valeur) {
  if (auto* edit = qobject_cast<QLineEdit*>(GetControl(id))) edit->setText(ToQString(valeur));
}

bool CCaissePrefLien::Existe(const char* dossier) const { return m_dossiers.existe && m_dossiers.existe(Chaine(dossier)); }

bool CCaissePrefLien::IsActif() const {
  auto* box = qobject_cast<QCheckBox*>(GetControl(m_caseActif));
  return box && box->isChecked();
}

void CCaissePrefLien::Activer() {
  const bool actif = IsActif();
  for (QWidget* w : findChildren<QWidget*>()) {
    const QString nom = w->objectName();
    if (!nom.startsWith(QStringLiteral("ctl")) || w == GetControl(m_caseActif)) continue;
    w->setEnabled(actif);
  }
}

void CCaissePrefLien::OnActif() {
  Activer();
  if (IsActif()) Proposer();
}

void CCaissePrefLien::OnParcourir(int id) {
  const char* programme = nullptr;
  for (const auto& [champ, nom] : m_programmes)
    if (champ == id) programme = nom;
  auto* edit = qobject_cast<QLineEdit*>(GetControl(id));
  if (!edit || !programme || !m_dossiers.choisir) return;
  Chaine choisi;
  if (!m_dossiers.choisir(this, FromQString(edit->text()), Chaine(programme), choisi)) return;
  edit->setText(ToQString(choisi).left(kMaxChemin));
  edit->update();
}

// "Balance Open-Scale".

CCaissePrefOpenScale::CCaissePrefOpenScale(const CRegisterSettings* settings)
    : CCaissePrefLien(IDD, "Balance Open-Scale", 4816, settings, IDC_ACTIF, kOpenScale, programmes_poste::Lien::kBalance) {}

void CCaissePrefOpenScale::OnInitDialog() {
  const CRegisterSettings& s = *m_settings;
  auto* layout = new QVBoxLayout(this);
  QCheckBox* actif = Case(this, IDC_ACTIF, "Actif sur cette caisse", s.GetOpenScaleActif());
  layout->addWidget(actif);
  auto* chemin = new QGroupBox(Libelle("Chemin d'accès à la balance (\"bal.exe\")"), this);
  new QVBoxLayout(chemin);
  Dossier(chemin, IDC_CHEMIN, s.GetOpenScaleChemin(), "bal.exe");
  layout->addWidget(chemin);
  layout->addWidget(Case(this, IDC_UPSCALE, "Afficher la balance en haut de l'écran des ventes", s.GetOpenScaleUpScale()));
  layout->addWidget(Case(this, IDC_TIROIR, "Gestion du tiroir caisse", s.GetOpenScaleCashDrawer()));
  // The display time: kept as it was read, its field hidden.
  const int sleep = s.GetNumber(kOpenScale, kSleepDisplay);
  m_sleepDisplay = static_cast<uint8_t>(std::clamp(sleep, 0, 255));
  auto* label = new QLabel(Libelle("Durée de visualisation des données de l'afficheur (en secondes)"), this);
  auto* duree = Numero(new CTactileEdit(this), IDC_SLEEP);
  duree->setText(QString::number(m_sleepDisplay));
  label->hide();
  duree->hide();
  layout->addWidget(label);
  layout->addWidget(duree);
  Programme(this);
  layout->addStretch();
  connect(actif, &QCheckBox::clicked, this, [this] { OnActif(); });
  Activer();
}

void CCaissePrefOpenScale::Proposer() {
  if (Texte(IDC_CHEMIN).IsEmpty() && Existe(kDossierDefaut)) Remplir(IDC_CHEMIN, kDossierDefaut);
}

bool CCaissePrefOpenScale::EcrireCles(CRegisterSettings::Writer& w) {
  auto coche = [this](int id) {
    auto* box = qobject_cast<QCheckBox*>(GetControl(id));
    return box && box->isChecked();
  };
  return w.SetFlag(kOpenScale, kActif, coche(IDC_ACTIF)) && w.SetFlag(kOpenScale, kCashDrawer, coche(IDC_TIROIR)) &&
         w.Set(kOpenScale, kChemin, Texte(IDC_CHEMIN)) && w.SetFlag(kOpenScale, kUpScale, coche(IDC_UPSCALE)) &&
         w.SetNumber(kOpenScale, kSleepDisplay, m_sleepDisplay);
}

// "CashDro".

CCaissePrefCashDro::CCaissePrefCashDro(const CRegisterSettings* settings)
    : CCaissePrefLien(IDD, "CashDro", 4671, settings, IDC_ACTIF, kCashDro, programmes_poste::Lien::kCashDro) {}

void CCaissePrefCashDro::OnInitDialog() {
  const CRegisterSettings& s = *m_settings;
  auto* layout = new QVBoxLayout(this);
  QCheckBox* actif = Case(this, IDC_ACTIF, "Actif sur cette caisse", s.GetCashDroActif());
  layout->addWidget(actif);
  struct SChamp {
    const char* titre;
    int id;
    Chaine valeur;
    const char* programme;
  };
  for (const SChamp& c : {SChamp{"Chemin d'accès à CashDro (\"CashDro.exe\")", IDC_EXE, s.GetCashDroCheminExe(), "CashDro.exe"},
                          SChamp{"Répertoire import", IDC_IMPORT, s.GetCashDroCheminImport(), ""},
                          SChamp{"Répertoire traité", IDC_TRAITE, s.GetCashDroCheminTraite(), ""}}) {
    auto* groupe = new QGroupBox(Libelle(c.titre), this);
    new QVBoxLayout(groupe);
    Dossier(groupe, c.id, c.valeur, c.programme);
    layout->addWidget(groupe);
  }
  Programme(this);
  layout->addStretch();
  connect(actif, &QCheckBox::clicked, this, [this] { OnActif(); });
  Activer();
}

void CCaissePrefCashDro::Proposer() {
  if (!Texte(IDC_IMPORT).IsEmpty() || !Texte(IDC_TRAITE).IsEmpty()) return;
  if (!Existe(kDossierImport) || !Existe(kDossierTraite) || !Existe(kDossierExe)) return;
  Remplir(IDC_IMPORT, kDossierImport);
  Remplir(IDC_TRAITE, kDossierTraite);
  Remplir(IDC_EXE, kDossierExe);
}

bool CCaissePrefCashDro::EcrireCles(CRegisterSettings::Writer& w) {
  return w.SetFlag(kCashDro, kActif, IsActif()) && w.Set(kCashDro, kCheminExe, Texte(IDC_EXE)) &&
         w.Set(kCashDro, kCheminImport, Texte(IDC_IMPORT)) && w.Set(kCashDro, kCheminTraite, Texte(IDC_TRAITE));
}

// "Textes (Ticket & Accueil)".

CCaissePrefTexteAccueil::CCaissePrefTexteAccueil(void* societe, const Chaine& dossier)
    : CCaissePrefPage(IDD, Libelle("Textes (Ticket & Accueil)"), 4080, societe, nullptr), m_chemin(dossier) {
  m_chemin.AppendPath("Accueil.txt");
}

void CCaissePrefTexteAccueil::OnInitDialog() {
  LireAccueil(m_chemin, m_texte, kMaxTaille);
  auto* layout = new QVBoxLayout(this);
  auto* accueil = new QGroupBox(Libelle("&Accueil : "), this);
  auto* a = new QVBoxLayout(accueil);
  auto* edit = Numero(new QPlainTextEdit(accueil), IDC_ACCUEIL);
  edit->setPlainText(ToQString(m_texte));
  a->addWidget(edit);
  layout->addWidget(accueil);
  auto* ticket = new QGroupBox(Libelle("Ticket : "), this);
  auto* t = new QFormLayout(ticket);
  for (auto [id, libelle, variable] : {std::tuple{int{IDC_ENTETE}, "&En-tête :", uint32_t{kVarEntete}},
                                       std::tuple{int{IDC_PIED}, "&Pied :", uint32_t{kVarPied}}}) {
    auto* combo = new CComboTexteTicket(id, ticket);
    SetOwnerWindow(combo, this);
    combo->InitTextes();
    if (const DVariable* v = VariableSociete(variable)) combo->Bind(*v);
    t->addRow(Libelle(libelle), combo);
  }
  layout->addWidget(ticket);
}

bool CCaissePrefTexteAccueil::PrendreSaisie() {
  if (auto* edit = qobject_cast<QPlainTextEdit*>(GetControl(IDC_ACCUEIL))) m_texte = FromQString(edit->toPlainText());
  return true;
}

void CCaissePrefTexteAccueil::ApresEcriture() {
  if (IsInitialise()) m_enregistre = EcrireAccueil(m_chemin, m_texte);
}

// "Périphériques".

CCaissePrefPeripheriques::CCaissePrefPeripheriques(const CRegisterSettings* settings, Liste liste)
    : CCaissePrefPage(IDD, Libelle("Périphériques"), 6856, nullptr, settings), m_liste(std::move(liste)) {
  if (!m_liste)
    m_liste = [](int64_t classe) {
      const CDevicesConfiguration configuration;
      return configuration.GetDevices(classe);
    };
}

CCaissePrefPeripheriques::SRole* CCaissePrefPeripheriques::Role(int id) {
  for (SRole& r : m_roles)
    if (r.id == id) return &r;
  return nullptr;
}

const DeviceKey& CCaissePrefPeripheriques::GetCle(int id) const {
  static const DeviceKey vide;
  for (const SRole& r : m_roles)
    if (r.id == id) return r.courante;
  return vide;
}

void CCaissePrefPeripheriques::OnInitDialog() {
  const CRegisterSettings& s = *m_settings;
  m_modele = s.GetModeleAfficheur();
  // The store is asked in this order: drawer, scanner, reader, display,
  // payment terminal.
  m_roles = {SRole{IDC_TIROIR, kDeviceClassCashDrawer, kTiroir, s.GetTiroir(), {}},
             SRole{IDC_SCANNER, kDeviceClassScanner, kScanner, s.GetScanner(), {}},
             SRole{IDC_MSR, kDeviceClassStripeReader, kMSR, s.GetMSR(), {}},
             SRole{IDC_AFFICHEUR, kDeviceClassLineDisplay, kAfficheur, s.GetAfficheur(), {}},
             SRole{IDC_TPE, 0x40, kTPE, s.GetTPE(), {}}};
  for (SRole& r : m_roles) {
    r.liste = m_liste(r.classe);
    r.liste.InsertEmptyAt(0);
  }
  auto* layout = new QVBoxLayout(this);
  auto combo = [this](QWidget* parent, int id) {
    auto* c = Numero(new QComboBox(parent), id);
    connect(c, QOverload<int>::of(&QComboBox::activated), this, [this, id, c] {
      SRole* r = Role(id);
      if (!r) return;
      const int item = c->currentIndex();
      const int index = item >= 0 ? c->itemData(item).toInt() : -1;
      r->courante = index >= 0 && index < r->liste.GetSize() ? r->liste[index] : DeviceKey();
    });
    return c;
  };
  auto* afficheur = new QGroupBox(Libelle("Afficheur"), this);
  auto* a = new QFormLayout(afficheur);
  a->addRow(Libelle("Afficheur connecté sur :"), combo(afficheur, IDC_AFFICHEUR));
  auto* modele = Numero(new QComboBox(afficheur), IDC_MODELE);
  modele->setEditable(true);
  modele->setInsertPolicy(QComboBox::NoInsert);
  a->addRow(Libelle("Modèle :"), modele);
  layout->addWidget(afficheur);
  auto* tiroir = new QFormLayout;
  tiroir->addRow(Libelle("Tiroir connecté sur :"), combo(this, IDC_TIROIR));
  layout->addLayout(tiroir);
  for (auto [titre, libelle, id] :
       {std::tuple{"Terminal de paiement électronique", "TPE connecté sur :", int{IDC_TPE}},
        std::tuple{"Scanneur de codes barres", "Scanneur connecté sur :", int{IDC_SCANNER}},
        std::tuple{"Lecteur de cartes magnétiques", "Lecteur connecté sur :", int{IDC_MSR}}}) {
    auto* groupe = new QGroupBox(Libelle(titre), this);
    auto* g = new QFormLayout(groupe);
    g->addRow(Libelle(libelle), combo(groupe, id));
    layout->addWidget(groupe);
  }
  layout->addStretch();
  // Filled in this order: display, drawer, payment terminal, template,
  // scanner, reader.
  Remplir(*Role(IDC_AFFICHEUR));
  Remplir(*Role(IDC_TIROIR));
  Remplir(*Role(IDC_TPE));
  RemplirModeles();
  Remplir(*Role(IDC_SCANNER));
  Remplir(*Role(IDC_MSR));
}

void CCaissePrefPeripheriques::Remplir(SRole& role) {
  auto* combo = qobject_cast<QComboBox*>(GetControl(role.id));
  if (!combo) return;
  combo->clear();
  if (role.liste.GetSize() <= 1) return;
  CDeviceFactory* factory = CDeviceFactory::GetFactory().Get();
  const CDevicesConfiguration partage;
  auto nom = [&](const DeviceKey& cle) {
    Chaine texte;
    if (cle.IsUsable()) {
      if (CDevice* device = factory->GetDevice(cle, false, false, true, nullptr, true)) {
        texte = device->GetDriverName();
        if (!factory->IsDeviceInCache(device))
          delete device;
        else if (partage.isPrinterShared(device))
          factory->RemoveDevice(device);
      }
    }
    return texte.IsEmpty() ? Texte(kTexteAucun) : texte;
  };
  const QIcon icone(QPixmap::fromImage(CDeviceUI::GetDeviceIcon(role.classe, -1, -1)));
  const QFontMetrics metrics(combo->font());
  int widest = 0;
  for (int i = 0; i < role.liste.GetSize(); ++i) {
    const QString texte = ToQString(nom(role.liste[i]));
    combo->addItem(icone, texte, i);
    widest = std::max(widest, metrics.horizontalAdvance(texte));
  }
  ElargirListe(combo, widest);
  // A key no longer configured selects nothing and stays as it was.
  int choisi = -1;
  for (int i = 0; i < role.liste.GetSize(); ++i)
    if (role.liste[i] == role.courante) choisi = i;
  if (choisi < 0 && !role.courante.IsUsable()) choisi = 0;
  combo->setCurrentIndex(choisi);
}

void CCaissePrefPeripheriques::RemplirModeles() {
  auto* combo = qobject_cast<QComboBox*>(GetControl(IDC_MODELE));
  if (!combo) return;
  std::vector<Chaine> noms;
  CDeviceReportList liste(false, true);
  liste.Update();
  liste.GetListeModele(noms, "Afficheur");
  combo->clear();
  const QIcon icone;
  const QFontMetrics metrics(combo->font());
  int widest = 0;
  for (const Chaine& n : noms) {
    combo->addItem(icone, ToQString(n));
    widest = std::max(widest, metrics.horizontalAdvance(ToQString(n)));
  }
  ElargirListe(combo, widest);
  combo->setCurrentIndex(combo->findText(ToQString(m_modele), Qt::MatchExactly | Qt::MatchCaseSensitive));
  combo->setEditText(ToQString(m_modele));
}

bool CCaissePrefPeripheriques::PrendreSaisie() {
  if (auto* combo = qobject_cast<QComboBox*>(GetControl(IDC_MODELE))) m_modele = FromQString(combo->currentText());
  return true;
}

bool CCaissePrefPeripheriques::EcrireCles(CRegisterSettings::Writer& w) {
  bool ok = true;
  for (const int id : {int{IDC_AFFICHEUR}, int{IDC_TIROIR}, int{IDC_SCANNER}, int{IDC_MSR}, int{IDC_TPE}}) {
    const SRole* r = Role(id);
    ok = ok && r && w.Set(kPeripheriques, r->cle, r->courante.IsUsable() ? r->courante.ToString() : Chaine());
  }
  return ok && w.Set(kPeripheriques, kModeleAfficheur, m_modele);
}

// "Divers".

const std::vector<std::pair<int, const char*>>& CCaissePrefDivers::Valeurs() {
  static const std::vector<std::pair<int, const char*>> valeurs = {
      {IDC_TRI, "Sauvegarder le tri dans les grilles de recherche"},
      {IDC_RECHERCHE, "Désactiver la recherche automatique"},
      {IDC_VIDER, "Supprimer coontenu zone recherche"},
      {IDC_IMPRESSIONS, "Sauvegarder les paramètres des impressions"}};
  return valeurs;
}

CCaissePrefDivers::CCaissePrefDivers(const CRegisterSettings* settings)
    : CCaissePrefPage(IDD, Libelle("Divers"), 4817, nullptr, settings) {}

bool CCaissePrefDivers::Coche(int id) const {
  auto* box = qobject_cast<QCheckBox*>(GetControl(id));
  return box && box->isChecked();
}

void CCaissePrefDivers::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  m_theme = m_settings && m_settings->GetThemeEdv();
  auto boite = [this](QWidget* parent, int id, const char* texte, bool coche) {
    auto* box = Numero(new QCheckBox(Libelle(texte), parent), id);
    box->setChecked(coche);
    connect(box, &QCheckBox::clicked, this, [this] { m_modifie = true; });
    return box;
  };
  layout->addWidget(boite(this, IDC_THEME, "Adapter l'ergonomie de l'application au thème de l'écran de vente", m_theme));
  auto* tris = Numero(new QGroupBox(Libelle("Tris / Recherches"), this), 28175);
  auto* t = new QVBoxLayout(tris);
  const ERegKey cle(Chaine("Settings"));
  const char* libelles[] = {"Sauvegarder le tri dans les grilles de recherche",
                            "Désactiver la recherche automatique dans les grilles",
                            "Supprimer le contenu de la zone de recherche",
                            "Sauvegarder les paramètres des boites d'impressions"};
  for (size_t i = 0; i < Valeurs().size(); ++i)
    t->addWidget(boite(tris, Valeurs()[i].first, libelles[i], ERegValue(cle, Chaine(Valeurs()[i].second)).GetBool(false)));
  layout->addWidget(tris);
  layout->addStretch();
}

bool CCaissePrefDivers::EcrireCles(CRegisterSettings::Writer& w) {
  return !m_modifie || w.SetBoolean(kCaisse, kThemeEdv, Coche(IDC_THEME));
}

void CCaissePrefDivers::ApresEcriture() {
  if (!m_modifie) return;
  const ERegKey cle(Chaine("Settings"));
  ERegBatch lot;
  for (const auto& [id, nom] : Valeurs()) ERegValue(cle, Chaine(nom)).SetBool(Coche(id));
}

bool CCaissePrefDivers::IsThemeChange() const { return m_modifie && Coche(IDC_THEME) != m_theme; }
