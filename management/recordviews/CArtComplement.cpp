#include "management/recordviews/CArtComplement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <initializer_list>

#include "base/EResources.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/CNC8.h"
#include "dict/Localisation.h"
#include "dict/Remise.h"
#include "dict/Unite.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArticleFiche.h"
#include "management/recordviews/CArticleView.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/controls/GEditCombo.h"

namespace {
namespace AArtComplement = dict::Article;

QLabel* Valeur(int id, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("ctl%1").arg(id));
  return label;
}

Chaine Nombre(double value) {
  Chaine text;
  if (value != 0) text.Format("%.2f", value);
  return text;
}
}  // namespace

// --- the bar-code dialog ---------------------------------------------------------

Chaine CScanBarCode::NomType(int kind) {
  static const char* const kNoms[] = {"",
                                      "Publications sérielles",
                                      "Commerce de détail",
                                      "Commerce de détail fruits, légumes et produits de la mer",
                                      "Commerce de gros",
                                      "Commerce de gros fruits, légumes et produits de la mer",
                                      "Article à poids fixe"};
  return kind >= 1 && kind <= 6 ? Chaine(kNoms[kind]) : Chaine();
}

CScanBarCode::CScanBarCode(uint8_t* article, QWidget* parent) : GDialog(IDD, parent), m_article(article) {
  setWindowTitle(ToQString("Identification du code barre"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(ToQString("&Scanner code barre"), this), 0, 0);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("ctl%1").arg(IDC_CODE));
  layout->addWidget(m_edit, 0, 1);
  m_type = Valeur(IDC_TYPE, this);
  layout->addWidget(m_type, 1, 0, 1, 2);
  const char* titres[5] = {"Code Indicatif :", "Code Article :", "Prix de l'article :", "Poids de l'article :",
                           "Clé de contrôle :"};
  const int ids[5] = {IDC_PREFIXE, IDC_ARTICLE, IDC_PRIX, IDC_POIDS, IDC_CLE};
  const char* unites[5] = {"", "", "€", "grammes", ""};
  for (int k = 0; k < 5; ++k) {
    m_labels[k] = new QLabel(ToQString(titres[k]), this);
    m_valeurs[k] = Valeur(ids[k], this);
    if (*unites[k]) m_valeurs[k]->setProperty("unite", ToQString(unites[k]));
    layout->addWidget(m_labels[k], 2 + k, 0);
    layout->addWidget(m_valeurs[k], 2 + k, 1);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(ToQString("Annuler"));
  for (QAbstractButton* button : buttons->buttons())
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons, 7, 0, 1, 2);
  connect(m_edit, &QLineEdit::textChanged, this, [this] { OnChange(); });
}

bool CScanBarCode::OnInitDialog() {
  m_edit->setMaxLength(13);
  QFont font = m_type->font();
  font.setBold(true);
  m_type->setFont(font);
  OnChange();
  return GDialog::OnInitDialog();
}

QLabel* CScanBarCode::GetValeur(int id) const {
  for (QLabel* valeur : m_valeurs)
    if (valeur->objectName() == QStringLiteral("ctl%1").arg(id)) return valeur;
  return nullptr;
}

void CScanBarCode::OnChange() {
  Chaine prefixe;
  double prix = 0, poids = 0;
  char cle = 0;
  m_kind = CArticle::DecodeCodeBarre(FromQString(m_edit->text()), prefixe, m_partie, prix, poids, cle);
  const Chaine valeurs[5] = {prefixe, m_partie, Nombre(prix), Nombre(poids), cle ? Chaine(cle, 1) : Chaine()};
  const bool montres[5] = {true, true, prix != 0, poids != 0, true};
  for (int k = 0; k < 5; ++k) {
    const bool show = m_kind != 0 && montres[k];
    m_labels[k]->setVisible(show);
    m_valeurs[k]->setVisible(show);
    QString text = ToQString(valeurs[k]);
    if (m_valeurs[k]->property("unite").isValid()) text += u' ' + m_valeurs[k]->property("unite").toString();
    m_valeurs[k]->setText(show ? text : QString());
  }
  m_type->setText(ToQString(NomType(m_kind)));
  if (m_kind == 0) m_edit->setFocus();
}

void CScanBarCode::OnOK() {
  if (m_kind == 0) {
    reject();
    return;
  }
  m_article[AArtComplement::TypeCodeBarre.offset] = static_cast<uint8_t>(m_kind);
  const Chaine partie = m_partie.Left(AArtComplement::CodeArt.width - 1);
  if (!m_article[AArtComplement::CodeArt.offset]) RecordPutText(m_article, AArtComplement::CodeArt.offset, AArtComplement::CodeArt.width, partie.GetString());
  RecordPutText(m_article, AArtComplement::CodeSecondaire.offset, AArtComplement::CodeSecondaire.width, partie.GetString());
  GDialog::OnOK();
}

void CScanBarCode::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  GDialog::keyPressEvent(event);
}

// --- the page ------------------------------------------------------------------------

CArtComplement::CArtComplement(CArticleFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Complément"));
  auto* layout = new QGridLayout(this);
  int ligne = 0;
  m_horsStock = new QCheckBox(ToQString("Hors &stock"), this);
  m_horsStock->setObjectName(QStringLiteral("ctl%1").arg(IDC_HORS_STOCK));
  layout->addWidget(m_horsStock, ligne++, 0, 1, 2);
  connect(m_horsStock, &QCheckBox::clicked, this, [this](bool on) {
    m_fiche.Record()[AArtComplement::HorsStock.offset] = on;
    // Time billing is for non-stock articles only.
    if (!on) m_fiche.Record()[AArtComplement::bOptionHorsStock.offset] = 0;
    ShowOptions();
    if (m_fiche.IsNouvel()) m_fiche.ShowInitialQuantity(!on);
    ForwardModified(IDC_HORS_STOCK, 0);
    // The stock pages and the initial quantity follow.
    if (auto* view = dynamic_cast<CArticleView*>(GetOwningView())) {
      view->ShowInitialQuantity();
      view->RefreshPages(true);
    }
  });
  const RecordSource record = [this] { return m_fiche.Record(); };
  m_nature = new RecordCombo(this, record, AArtComplement::Statut.offset, AArtComplement::Statut.width, IDC_NATURE);
  m_nature->Combo()->addItem(ToQString("Actif"), 1);
  m_nature->Combo()->addItem(ToQString("En sommeil"), 2);
  m_nature->Combo()->addItem(ToQString("Non facturable"), 0);
  auto* nature = new QLabel(ToQString("Nature de l'article : "), this);
  layout->addWidget(nature, ligne, 0);
  layout->addWidget(m_nature->Combo(), ligne++, 1);
  AddRecordChecks(this, record,
                  {{AArtComplement::bOptionHorsStock, IDC_TEMPS, "Facturation au &temps"},
                   {AArtComplement::Option1, IDC_FACTURABLE_ACHATS, "&Facturable (Achats)"},
                   {AArtComplement::Option2, IDC_IMPRIMABLE_VENTES, "&Imprimable (Ventes)"},
                   {AArtComplement::Option3, IDC_IMPRIMABLE_ACHATS, "&Imprimable (Achats)"},
                   {AArtComplement::Option4, IDC_REMISES_PIED, "Non soumis aux remises en pied"},
                   {AArtComplement::Option5, IDC_ESCOMPTE, "Non soumis à l'escompte"},
                   {AArtComplement::Option6, IDC_FRAIS_PORT, "Non soumis aux frais de port"},
                   {AArtComplement::OptionSociete, IDC_NON_METTEUR, "Non metteur sur le marché pour cet article (Eco-part/mobilier)"}},
                  m_options);
  for (RecordCheck* option : m_options) layout->addWidget(option->Box(), ligne++, 0, 1, 2);
  // In scale mode the radio buttons choose the weighing unit of an article
  // the scale weighs.
  const bool balance = CArticleFiche::IsModeBalance();
  m_pesable = new RecordCheck(this, record, AArtComplement::OptionFamille2.offset, IDC_PESABLE, "Pesable par la balance");
  m_pesable->OnChange([this] { ShowOptions(); });
  m_pesable->Box()->setVisible(balance);
  layout->addWidget(m_pesable->Box(), ligne++, 0, 1, 2);
  m_uniteCodeBarre = new RecordChoice(this, record, CArticleFiche::ChampUnitePoids().offset);
  auto* unites = new QHBoxLayout;
  unites->addWidget(m_uniteCodeBarre->Add(IDC_GRAMME, balance ? "100 grammes" : "Gramme", balance ? 1 : 0));
  unites->addWidget(m_uniteCodeBarre->Add(IDC_KILOGRAMME, "Kilogramme", balance ? 0 : 1));
  layout->addWidget(new QLabel(ToQString(balance ? "Unité de pesage :" : "Unité de poids code barre :"), this), ligne, 0);
  layout->addLayout(unites, ligne++, 1);
  const auto ajouter = [&](const char* titre, QWidget* champ) {
    auto* label = new QLabel(ToQString(titre), this);
    label->setBuddy(champ);
    layout->addWidget(label, ligne, 0);
    layout->addWidget(champ, ligne++, 1);
  };
  auto* uniteVente = new GEditCombo(IDC_UNITE_VENTE, this);
  uniteVente->Bind(FieldDesc(AArtComplement::UniteVente));
  uniteVente->Init(dict::Unite::kTableId, dict::Unite::Key0.number, -1, dict::Unite::CodeUnite.id);
  ajouter("Unité de &vente :", uniteVente);
  const auto nombre = [this](int id, const DFieldLayout& champ) {
    auto* edit = new EEdit(id, this);
    edit->Bind(FieldDesc(champ));
    return edit;
  };
  EEdit* conditionnement = nombre(IDC_CONDITIONNEMENT, AArtComplement::Conditionnement);
  ajouter("Con&ditionnement  :", conditionnement);
  EEdit* colisage = nombre(IDC_COLISAGE, AArtComplement::Colisage);
  ajouter("Coli&sage :", colisage);
  EEdit* brut = nombre(IDC_POIDS_BRUT, AArtComplement::PoidsBrut);
  ajouter("&Brut :", brut);
  EEdit* poids = nombre(IDC_POIDS_NET, AArtComplement::PoidsNet);
  ajouter("&Net :", poids);
  m_unite = new QComboBox(this);
  m_unite->setObjectName(QStringLiteral("ctl%1").arg(IDC_UNITE));
  for (const char* unite : {"Gramme", "Kilogramme", "Tonne", "Milligramme"}) m_unite->addItem(ToQString(unite));
  connect(m_unite, &QComboBox::activated, this, [this](int index) {
    m_fiche.Record()[AArtComplement::UnitePoids.offset] = static_cast<uint8_t>(index);
    ForwardModified(IDC_UNITE, 0);
  });
  ajouter("Un&ité :", m_unite);
  EEdit* volume = nombre(IDC_VOLUME, AArtComplement::Volume);
  auto* metres = new QHBoxLayout;
  metres->addWidget(volume);
  metres->addWidget(new QLabel(QStringLiteral("m3"), this));
  auto* titreVolume = new QLabel(ToQString("V&olume :"), this);
  titreVolume->setBuddy(volume);
  layout->addWidget(titreVolume, ligne, 0);
  layout->addLayout(metres, ligne++, 1);
  auto* remise = new GEditCombo(IDC_REMISE, this);
  remise->Bind(EFieldDesc{AArtComplement::CodeOption1.type, AArtComplement::CodeOption1.offset, dict::Remise::CodeRemise.width, 0});
  remise->Init(dict::Remise::kTableId, dict::Remise::Key0.number, -1, dict::Remise::CodeRemise.id);
  ajouter("Grille de remise :", remise);
  auto* localisation = new GEditCombo(IDC_LOCALISATION, this);
  localisation->Bind(FieldDesc(AArtComplement::CodeClassement));
  localisation->Init(dict::Localisation::kTableId, dict::Localisation::Key0.number, -1, dict::Localisation::Code.id);
  ajouter("&Localisation/ Rayon :", localisation);
  auto* nc8 = new GEditCombo(IDC_NC8, this);
  nc8->Bind(FieldDesc(AArtComplement::CodeOption2));
  nc8->Init(dict::CNC8::kTableId, dict::CNC8::Key0.number, -1, dict::CNC8::CodeNC.id);
  ajouter("Nomenclature NC&8  :", nc8);
  auto* remplacement = new GEditCombo(IDC_REMPLACEMENT, this);
  remplacement->Bind(FieldDesc(AArtComplement::CodeArtRemplacement));
  remplacement->Init(CArticle::kTableId, AArtComplement::Key0.number, -1, AArtComplement::CodeArt.id);
  ajouter("&Article de remplacement :", remplacement);
  m_scan = new QPushButton(ToQString("Code Barre :"), this);
  m_scan->setObjectName(QStringLiteral("ctl%1").arg(IDC_SCAN));
  m_scan->setFlat(true);
  connect(m_scan, &QPushButton::clicked, this, [this] { OnScan(); });
  m_codeBarre = new EEdit(IDC_CODE_BARRE, this);
  m_codeBarre->Bind(FieldDesc(AArtComplement::CodeSecondaire));
  layout->addWidget(m_scan, ligne, 0);
  layout->addWidget(m_codeBarre, ligne++, 1);
  m_type = new QLabel(this);
  m_type->setObjectName(QStringLiteral("ctl%1").arg(IDC_TYPE));
  layout->addWidget(m_type, ligne++, 1);
  layout->setRowStretch(ligne, 1);
  // The register edits the bar code only.
  if (CArticleFiche::IsCaisse()) {
    for (QWidget* champ : std::initializer_list<QWidget*>{m_horsStock, colisage, poids, m_unite, remise, remplacement,
                                                          m_nature->Combo(), localisation, nc8, m_pesable->Box(),
                                                          uniteVente, conditionnement, brut, volume})
      champ->setEnabled(false);
    for (RecordCheck* option : m_options) option->Box()->setEnabled(false);
    for (QRadioButton* bouton : m_uniteCodeBarre->Buttons()) bouton->setEnabled(false);
  }
}

void CArtComplement::ShowOptions() {
  const uint8_t* r = m_fiche.Record();
  m_nature->Show();
  for (RecordCheck* option : m_options) option->Show();
  m_pesable->Show();
  m_uniteCodeBarre->Show();
  if (CArticleFiche::IsCaisse()) return;
  m_options.front()->Box()->setEnabled(r[AArtComplement::HorsStock.offset] != 0);
  const bool choix = !CArticleFiche::IsModeBalance() || r[AArtComplement::OptionFamille2.offset];
  for (QRadioButton* bouton : m_uniteCodeBarre->Buttons()) bouton->setEnabled(choix);
}

void CArtComplement::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtComplement::OnSetActive() {
  const uint8_t* r = m_fiche.Record();
  m_fiche.SetFlag(CArticleFiche::flagComplementVu);
  m_horsStock->setChecked(r[AArtComplement::HorsStock.offset] != 0);
  m_unite->setCurrentIndex(r[AArtComplement::UnitePoids.offset] < 4 ? r[AArtComplement::UnitePoids.offset] : -1);
  ShowOptions();
  m_type->setText(ToQString(CScanBarCode::NomType(r[AArtComplement::TypeCodeBarre.offset])));
}

void CArtComplement::OnScan() {
  CScanBarCode dialog(m_fiche.Record(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_codeBarre->UpdateFromRecord();
  if (auto* view = dynamic_cast<CArticleView*>(GetOwningView())) {
    if (view->GetCodeEdit()) view->GetCodeEdit()->UpdateFromRecord();
    view->SetModified(true);
  }
  m_type->setText(ToQString(CScanBarCode::NomType(m_fiche.Record()[AArtComplement::TypeCodeBarre.offset])));
}
