#include "management/recordviews/CFideliteView.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/NumberText.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/parties/CHistFid.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/ArticleOffertFideli.h"
#include "dict/Fidelite.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "ui/grid/InitGrille.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {
namespace FFideliteView = dict::Fidelite;
namespace O = dict::ArticleOffertFideli;
constexpr const char* kLayoutFideliteView = "Grilles Articles Offerts";
// "points cumulés : ", "%s de C.A. : ", "passages en caisse : "
constexpr unsigned kTextePoints = 4697, kTexteCA = 4618, kTextePassages = 6898;
constexpr unsigned kCodeArticleIncorrect = 5642;

// The gain value edited in the view for a gain kind: 0 voucher, 1 rate, 2
// rate on the cumulated turnover; -1 for the list of articles.
int ValeurDuGain(int32_t gain) {
  switch (gain) {
    case CFidelite::kGainBon: return 0;
    case CFidelite::kGainRemise: return 1;
    case CFidelite::kGainRemiseCumul: return 2;
    default: return -1;
  }
}

CGridCodeMsg::Regle RegleArticles() {
  CGridCodeMsg::Regle regle;
  regle.code = O::CodeArt;
  regle.table = dict::Article::kTableId;
  regle.longueurCle = dict::Article::Key0.length;
  regle.codeTable = dict::Article::CodeArt;
  regle.inconnu = kCodeArticleIncorrect;
  return regle;
}

QString NombreFideliteView(double value, int decimals) { return QString::number(value, 'f', decimals); }
}  // namespace

CFideliteView::CFideliteView(QWidget* parent)
    : CFicheTravailView(IDD, parent),
      m_msg(std::make_unique<CGridCodeMsg>(*this, IDC_GRILLE, RegleArticles())),
      m_grid(std::make_unique<EGrid>()) {
  SetKeyText(FFideliteView::Libelle.offset, FFideliteView::Libelle.width);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  auto* libelle = new EEdit(IDC_LIBELLE, this);
  libelle->Bind(FieldDesc(FFideliteView::Libelle));
  libelle->setMaxLength(FFideliteView::Libelle.width - 1);
  auto* caption = new QLabel(ToQString("&Libellé :"), this);
  caption->setBuddy(libelle);
  top->addWidget(caption, 0, 0);
  top->addWidget(libelle, 0, 1);
  layout->addLayout(top);
  const auto addCase = [this](QWidget* parent, const char* label, int id, int offset) {
    auto* box = new QCheckBox(ToQString(label), parent);
    box->setObjectName(QStringLiteral("ctl%1").arg(id));
    m_cases.emplace_back(box, offset);
    connect(box, &QCheckBox::toggled, this, [this, offset](bool on) {
      if (!Modifier()) return;
      GetBuffer()[offset] = on ? 1 : 0;
      Rafraichir();
    });
    return box;
  };
  top->addWidget(addCase(this, "Activée", IDC_ACTIVE, FFideliteView::Active.offset), 0, 2);

  auto* carte = new QGroupBox(ToQString("Type de carte : "), this);
  auto* carteGrid = new QGridLayout(carte);
  const char* cartes[3] = {"Par p&oint", "Par C.A. c&umulé", "Pa&r nombre de passages en caisse"};
  for (int i = 0; i < 3; ++i) {
    m_cartes[i] = new QRadioButton(ToQString(cartes[i]), carte);
    m_cartes[i]->setObjectName(QStringLiteral("ctl%1").arg(kCartes[i]));
    m_cartes[i]->setAutoExclusive(false);
    connect(m_cartes[i], &QRadioButton::clicked, this, [this, i] { ChoisirCarte(i); });
  }
  carteGrid->addWidget(m_cartes[0], 0, 0);
  auto* pour = new QHBoxLayout;
  m_montant = new EEdit(IDC_MONTANT, carte);
  m_montant->Bind(FieldDesc(FFideliteView::MontantAchat));
  m_points = new EEdit(IDC_POINTS, carte);
  m_points->Bind(FieldDesc(FFideliteView::NbPoints));
  // The edits of the groups tell the view, not their group, what is typed.
  for (EEdit* edit : {m_montant, m_points}) SetOwnerWindow(edit, this);
  m_symboles[0] = new QLabel(carte);
  m_symboles[0]->setObjectName(QStringLiteral("ctl%1").arg(IDC_SYMBOLE));
  pour->addWidget(new QLabel(ToQString("&Pour :"), carte));
  pour->addWidget(m_montant);
  pour->addWidget(m_symboles[0]);
  pour->addWidget(new QLabel(ToQString("d'ac&hats effectués,"), carte));
  pour->addWidget(m_points);
  pour->addWidget(new QLabel(ToQString("points acquis"), carte));
  carteGrid->addLayout(pour, 1, 0);
  carteGrid->addWidget(m_cartes[1], 2, 0);
  carteGrid->addWidget(m_cartes[2], 3, 0);
  m_comptabiliser = addCase(carte, "&Comptabiliser les tickets contenant de la fidélité", IDC_COMPTABILISER,
                            FFideliteView::CompterTicketsFidelite.offset);
  carteGrid->addWidget(m_comptabiliser, 4, 0);
  m_sansBon = addCase(carte, "Ne pas tenir compte du bon d'achat dans le calcul de la fidélité", IDC_SANS_BON,
                      FFideliteView::DeduireBonAchat.offset);
  carteGrid->addWidget(m_sansBon, 5, 0);
  const char* exclusions[4] = {"Exclure les articles en promotion du calcul de la fidélité",
                               "Exclure les abonnements du calcul de la fidélité",
                               "Exclure les lignes remisées du calcul de la fidélité",
                               "Exclure les réglements en chèque cadeau du calcul de la fidélité"};
  for (int i = 0; i < 4; ++i)
    carteGrid->addWidget(addCase(carte, exclusions[i], kExclusions[i].id, kExclusions[i].offset), 6 + i, 0);
  layout->addWidget(carte);

  auto* gain = new QGroupBox(ToQString("Gain obtenu : "), this);
  auto* gainGrid = new QGridLayout(gain);
  auto* seuil = new EEdit(IDC_SEUIL, gain);
  seuil->Bind(FieldDesc(FFideliteView::Seuil));
  SetOwnerWindow(seuil, this);
  // A threshold typed is kept as it then shows: with its card's decimals.
  connect(seuil, &QLineEdit::textEdited, this, [this] { m_seuilSaisi = true; });
  connect(seuil, &QLineEdit::editingFinished, this, [this, seuil] {
    if (!m_seuilSaisi || !IsModified()) return;
    m_seuilSaisi = false;
    uint8_t* r = GetBuffer();
    RecordPut<double>(r, FFideliteView::Seuil.offset,
                      RoundToDigits(RecordGet<double>(r, FFideliteView::Seuil.offset), DecimalesSeuil()));
    seuil->UpdateFromRecord();
  });
  m_texteSeuil = new QLabel(gain);
  m_texteSeuil->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE_SEUIL));
  gainGrid->addWidget(new QLabel(ToQString("A p&artir de : "), gain), 0, 0);
  gainGrid->addWidget(m_texteSeuil, 0, 1);
  gainGrid->addWidget(seuil, 0, 2);
  const char* gains[4] = {"Un bon d'achat est o&ffert :", "U&ne remise est accordée :",
                          "Liste d'ar&ticles à offrir :", "Une remise est accordée sur le CA TTC cumulé :"};
  for (int i = 0; i < 4; ++i) {
    m_gains[i] = new QRadioButton(ToQString(gains[i]), gain);
    m_gains[i]->setObjectName(QStringLiteral("ctl%1").arg(kGains[i]));
    m_gains[i]->setAutoExclusive(false);
    connect(m_gains[i], &QRadioButton::clicked, this, [this, i] { ChoisirGain(i); });
    gainGrid->addWidget(m_gains[i], 1 + i, 0);
  }
  for (int i = 0; i < 3; ++i) {
    m_valeurs[i] = new QLineEdit(gain);
    m_valeurs[i]->setObjectName(QStringLiteral("ctl%1").arg(kValeurs[i]));
    m_valeurs[i]->setValidator(new QDoubleValidator(m_valeurs[i]));
    connect(m_valeurs[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
      if (!Modifier()) return;
      QString value = text;
      m_gainsSaisis[i] = value.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
      if (ValeurDuGain(RecordGet<int32_t>(GetBuffer(), FFideliteView::TypeGain.offset)) == i)
        RecordPut<double>(GetBuffer(), FFideliteView::ValeurGain.offset, m_gainsSaisis[i]);
    });
  }
  m_symboles[1] = new QLabel(gain);
  m_symboles[1]->setObjectName(QStringLiteral("ctl%1").arg(IDC_SYMBOLE_BON));
  gainGrid->addWidget(m_valeurs[0], 1, 1);
  gainGrid->addWidget(m_symboles[1], 1, 2);
  gainGrid->addWidget(m_valeurs[1], 2, 1);
  gainGrid->addWidget(new QLabel(QStringLiteral("%"), gain), 2, 2);
  m_ttc = addCase(gain, "&TTC", IDC_TTC, FFideliteView::MontantsTTC.offset);
  gainGrid->addWidget(m_ttc, 2, 3);
  gainGrid->addWidget(m_valeurs[2], 4, 1);
  gainGrid->addWidget(new QLabel(QStringLiteral("%"), gain), 4, 2);
  layout->addWidget(gain);

  m_groupeArticles = new QGroupBox(ToQString("Choix des articles offrables :"), this);
  m_groupeArticles->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_ARTICLES));
  auto* articles = new QVBoxLayout(m_groupeArticles);
  m_window = new GGridWnd(m_groupeArticles);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  articles->addWidget(m_window);
  layout->addWidget(m_groupeArticles, 1);

  m_msg->preparer = [this](uint8_t* row) { RecordPut<int16_t>(row, O::NumeroProgramme.offset, Numero()); };
  m_msg->proprietes = [this] {
    EGridPropSheet sheet(&m_layout, m_grid.get(), this);
    sheet.exec();
  };
  InitGrille(*m_grid, m_window, m_msg.get(), m_travail, m_layout, Chaine(kLayoutFideliteView));
  if (m_grid->GetNbCols() == 0) {
    m_grid->AddCol(O::CodeArt.id, Chaine("Code article"), 140);
    m_grid->AddLinkedCol(dict::Article::Designation.id, m_grid->FindLink(O::CodeArt.id, dict::Article::kTableId),
                         Chaine("Désignation"), 220);
  }
  const bool caisse = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  m_grid->SetModeEdit(!caisse);
  m_grid->SetModeInsert(!caisse);
}

CFideliteView::~CFideliteView() {
  m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
  OublierArticles(m_numeroCharge);
}

int16_t CFideliteView::Numero() { return RecordGet<int16_t>(GetBuffer(), FFideliteView::CodeFidelite.offset); }

bool CFideliteView::CanModify() {
  if (EAppServices::Get() && EAppServices::Get()->IsFrontOffice()) return false;
  if (EWistral::HasRight(kRightFidelites)) return true;
  ShowError(kNoRight);
  return false;
}

bool CFideliteView::Modifier() {
  SetModified(true);
  if (IsModified()) return true;
  UpdateControls();
  return false;
}

void CFideliteView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  const Chaine symbole = m_programmes.SymboleDevise();
  for (QLabel* label : m_symboles) label->setText(ToQString(symbole));
  if (GetPosition() == -1) {
    // A copy is another programme: it has its own number and label.
    RecordPut<int16_t>(GetBuffer(), FFideliteView::CodeFidelite.offset, 0);
    std::memset(GetBuffer() + FFideliteView::Libelle.offset, 0, static_cast<size_t>(FFideliteView::Libelle.width));
  }
  UpdateControls();
}

void CFideliteView::OublierArticles(int16_t numero) {
  if (!numero) return;
  m_travail.SetRangeFidelite(numero);
  if (m_travail.GetFirst(0) >= 0) m_travail.DeleteLoop();
}

void CFideliteView::ChargerArticles() {
  OublierArticles(m_numeroCharge);
  const int16_t numero = Numero();
  m_numeroCharge = numero;
  OublierArticles(numero);
  m_travail.SetRangeFidelite(numero);
  if (numero && GetPosition() != -1) {
    CArticleOffertFidelite stored;
    stored.SetRangeFidelite(numero);
    for (long p = stored.GetFirst(0); p >= 0; p = stored.GetNext())
      if (m_travail.Insert(stored.GetBuffer(), O::kSize) < 0) break;
  }
  m_travail.SetRangeFidelite(numero);
  m_grid->Reset();
}

void CFideliteView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  if (!IsGarderTravail()) ChargerArticles();
  Rafraichir();
}

int CFideliteView::DecimalesSeuil() {
  const int32_t carte = RecordGet<int32_t>(GetBuffer(), FFideliteView::TypeCarte.offset);
  return carte == CFidelite::kParMontant ? EAppServices::CurrentDecimals().amounts : 0;
}

void CFideliteView::Rafraichir() {
  const uint8_t* r = GetBuffer();
  const int32_t carte = RecordGet<int32_t>(r, FFideliteView::TypeCarte.offset);
  const int32_t gain = RecordGet<int32_t>(r, FFideliteView::TypeGain.offset);
  const EAppServices::Decimals decimales = EAppServices::CurrentDecimals();
  for (double& valeur : m_gainsSaisis) valeur = 0;
  if (const int i = ValeurDuGain(gain); i >= 0) m_gainsSaisis[i] = RecordGet<double>(r, FFideliteView::ValeurGain.offset);

  Chaine texte;
  if (carte == CFidelite::kParMontant)
    texte.Format(Texte(kTexteCA).GetString(), m_programmes.SymboleDevise().GetString());
  else
    texte = Texte(carte == CFidelite::kParPassages ? kTextePassages : kTextePoints);
  m_texteSeuil->setText(ToQString(texte));
  if (auto* seuil = findChild<EEdit*>(QStringLiteral("ctl%1").arg(IDC_SEUIL))) {
    EFieldDesc field = FieldDesc(FFideliteView::Seuil);
    field.decimals = DecimalesSeuil();
    seuil->Bind(field);
    seuil->UpdateFromRecord();
    // A turnover is shown as an amount, with the dossier's decimals.
    if (carte == CFidelite::kParMontant) seuil->setText(NombreFideliteView(RecordGet<double>(r, FFideliteView::Seuil.offset), field.decimals));
  }

  const int16_t numero = Numero();
  CHistFid historique;
  const bool fige = numero && historique.ExisteFidelite(numero);
  for (int i = 0; i < 3; ++i) {
    m_cartes[i]->setChecked(carte == i);
    m_cartes[i]->setEnabled(!fige);
  }
  const bool points = carte == CFidelite::kParPoints;
  m_montant->setEnabled(points);
  m_points->setEnabled(points);
  m_symboles[0]->setEnabled(points);
  m_comptabiliser->setEnabled(carte == CFidelite::kParPassages);
  m_sansBon->setEnabled(carte != CFidelite::kParPassages && gain == CFidelite::kGainBon);
  for (auto& [box, offset] : m_cases) {
    const QSignalBlocker blocker(box);
    box->setChecked(r[offset] != 0);
  }

  for (int i = 0; i < 4; ++i) m_gains[i]->setChecked(gain == i);
  m_valeurs[0]->setEnabled(gain == CFidelite::kGainBon);
  m_symboles[1]->setEnabled(gain == CFidelite::kGainBon);
  m_valeurs[1]->setEnabled(gain == CFidelite::kGainRemise);
  m_ttc->setEnabled(gain == CFidelite::kGainRemise);
  m_valeurs[2]->setEnabled(gain == CFidelite::kGainRemiseCumul);
  m_valeurs[0]->setText(NombreFideliteView(m_gainsSaisis[0], decimales.amounts));
  m_valeurs[1]->setText(NombreFideliteView(m_gainsSaisis[1], decimales.rates));
  m_valeurs[2]->setText(NombreFideliteView(m_gainsSaisis[2], decimales.rates));
  // Offered articles belong to a saved programme.
  const bool liste = gain == CFidelite::kGainArticle && numero;
  m_groupeArticles->setVisible(liste);
  m_window->setEnabled(liste);
}

void CFideliteView::ChoisirCarte(int32_t carte) {
  if (carte < 0 || carte > 2 || !Modifier()) return;
  RecordPut<int32_t>(GetBuffer(), FFideliteView::TypeCarte.offset, carte);
  Rafraichir();
}

void CFideliteView::ChoisirGain(int32_t gain) {
  if (gain < 0 || gain > 3 || !Modifier()) return;
  RecordPut<int32_t>(GetBuffer(), FFideliteView::TypeGain.offset, gain);
  if (gain == CFidelite::kGainArticle && !Numero()) {
    EAppServices::ShowTaskMessage(this, Texte(kSauvegarder), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    for (int i = 0; i < 4; ++i) m_gains[i]->setChecked(gain == i);
    return;
  }
  Rafraichir();
}

bool CFideliteView::ValiderFiche() {
  uint8_t* r = GetBuffer();
  const int32_t carte = RecordGet<int32_t>(r, FFideliteView::TypeCarte.offset);
  const int i = ValeurDuGain(RecordGet<int32_t>(r, FFideliteView::TypeGain.offset));
  RecordPut<double>(r, FFideliteView::ValeurGain.offset, i >= 0 ? m_gainsSaisis[i] : 0.0);
  m_aPropager.clear();
  const double montant = RecordGet<double>(r, FFideliteView::MontantAchat.offset);
  if (carte == CFidelite::kParPoints && montant != 0) {
    const long autre = m_programmes.GetAutreMemeMontant(montant, Numero());
    if (autre >= 0 && m_programmes.RePos(autre) >= 0) {
      const auto* f = static_cast<const uint8_t*>(m_programmes.GetBuffer());
      Chaine text, amount;
      amount.Format("%.*f", EAppServices::CurrentDecimals().amounts, RecordGet<double>(f, FFideliteView::MontantAchat.offset));
      text.Format(Texte(kMemeMontant).GetString(),
                  Chaine(reinterpret_cast<const char*>(f + FFideliteView::Libelle.offset), FFideliteView::Libelle.width, true).GetString(),
                  amount.GetString());
      m_montant->setFocus();
      EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
      return false;
    }
  }
  if (!r[FFideliteView::Active.offset]) return true;
  for (const Exclusion& option : kExclusions) {
    if (!m_programmes.IsOptionDifferente(r, carte, r[option.offset], option.offset)) continue;
    if (EAppServices::ShowTaskMessage(this, Texte(option.question),
                                      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                      EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes) {
      m_aPropager.clear();
      return false;
    }
    m_aPropager.push_back(option.offset);
  }
  return true;
}

bool CFideliteView::EcrireTravail() {
  const uint8_t* r = GetBuffer();
  const int32_t carte = RecordGet<int32_t>(r, FFideliteView::TypeCarte.offset);
  for (int offset : m_aPropager)
    if (!m_programmes.PropagerOption(r, carte, r[offset], offset)) return false;
  const int16_t numero = Numero();
  if (!SupprimerPlage(CArticleOffertFidelite::kTableId, 0, &numero, sizeof numero)) return false;
  if (RecordGet<int32_t>(r, FFideliteView::TypeGain.offset) != CFidelite::kGainArticle || !numero) return true;
  CArticleOffertFidelite stored;
  m_travail.SetRangeFidelite(numero);
  for (long p = m_travail.GetFirst(0); p >= 0; p = m_travail.GetNext())
    if (stored.Insert(m_travail.GetBuffer(), O::kSize) < 0) return false;
  return true;
}

void CFideliteView::OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) {
  const EDataTable* table = combo ? combo->GetData() : nullptr;
  if (!table || !table->GetRubric() || table->GetRubric()->GetAccelerator() != dict::Article::kTableId) return;
  if (!Numero()) return;
  m_msg->AjouterChoisis(positions);
}
