#include "management/app/prices/CWizMajGrilleTarifs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/prices/CMAJTarifsDoc.h"
#include "management/app/prices/CPageBornes.h"
#include "management/app/prices/ControlesTarifs.h"

namespace {

using namespace controles_tarifs;

QCheckBox* Case(QWidget* page, QLayout* layout, int id, const char* texte) {
  auto* c = Numerote(new QCheckBox(QString::fromUtf8(texte), page), id);
  c->setChecked(true);
  layout->addWidget(c);
  return c;
}

}  // namespace

CWizMajGrilleTarifs::CWizMajGrilleTarifs(QWidget* parent) : QWizard(parent) {
  setObjectName(QStringLiteral("wizMajGrilleTarifs"));
  setWindowTitle(ToQString(Message(kTitre)));
  CreerPages();
  setStartId(IDD_MODE);
}

CWizMajGrilleTarifs::~CWizMajGrilleTarifs() = default;

void CWizMajGrilleTarifs::CreerPages() {
  auto* p = new QWizardPage;
  auto* l = new QVBoxLayout(p);
  l->addWidget(new QLabel(QString::fromUtf8("Modifier le : "), p));
  m_ht = Radio(p, l, 27062, "Prix de Vente &HT");
  m_ttc = Radio(p, l, 27051, "Prix de Vente &TTC");
  m_tva = Radio(p, l, 28352, "&Taux de TVA");
  m_ht->setChecked(true);
  setPage(IDD_MODE, p);

  p = new QWizardPage;
  p->setTitle(QString::fromUtf8("Appliquer"));
  p->setSubTitle(QString::fromUtf8("La mise à jour à..."));
  l = new QVBoxLayout(p);
  l->addWidget(new QLabel(QString::fromUtf8("Appliquer la mise à jour à l'ensemble des : "), p));
  m_grilles = Case(p, l, 27307, "Grilles de tarifs");
  m_articles = Case(p, l, 25952, "&Articles");
  m_familles = Case(p, l, 27308, "&Familles d'articles");
  m_libelleFiltre = Numerote(new QLabel(QString::fromUtf8("Taux de TVA actuel à modifier :"), p), 27040);
  l->addWidget(m_libelleFiltre);
  m_filtreTVA = Numerote(new QComboBox(p), 26241);
  RemplirTVA(m_filtreTVA, true);
  l->addWidget(m_filtreTVA);
  setPage(IDD_ETENDUE, p);

  m_bornesGrilles =
      new CPageBornes(16654, 27303, 27304, "Du Code Grille de tarifs :", "Au Code Grille de tarifs :", false);
  m_bornesArticles = new CPageBornes(1116, 25533, 25534, "Du Code Article :", "Au Code Article :", false);
  m_bornesFamilles = new CPageBornes(1379, 25535, 25536, "Du Code Famille :", "Au Code Famille :");
  setPage(IDD_GRILLES, m_bornesGrilles);
  setPage(IDD_ARTICLES, m_bornesArticles);
  setPage(IDD_FAMILLES, m_bornesFamilles);

  p = new QWizardPage;
  l = new QVBoxLayout(p);
  m_valeurs = std::make_unique<ControlesValeur>(p, l);
  for (QRadioButton* r : {m_valeurs->miseAJour, m_valeurs->fixer, m_valeurs->pourcentage, m_valeurs->valeur})
    connect(r, &QRadioButton::toggled, this, [this] { MettreAJourValeur(); });
  for (QLineEdit* e : {m_valeurs->editPourcentage, m_valeurs->editValeur, m_valeurs->editFixe})
    connect(e, &QLineEdit::textChanged, this, [this] { MettreAJourValeur(); });
  setPage(IDD_VALEUR, p);

  p = new QWizardPage;
  l = new QVBoxLayout(p);
  l->addWidget(Numerote(new QLabel(QString::fromUtf8("Nouvelle TVA"), p), 28316));
  m_nouvelleTVA = Numerote(new QComboBox(p), 26238);
  RemplirTVA(m_nouvelleTVA, false);
  l->addWidget(m_nouvelleTVA);
  m_garderHT = Radio(p, l, 28138, "Modification du prix HT");
  m_garderTTC = Radio(p, l, 26554, "Modification du prix TTC");
  m_garderHT->setChecked(true);
  setPage(IDD_TVA, p);

  connect(this, &QWizard::currentIdChanged, this, [this](int id) {
    if (id == IDD_ETENDUE) {
      m_libelleFiltre->setVisible(m_tva->isChecked());
      m_filtreTVA->setVisible(m_tva->isChecked());
    }
    if (id == IDD_VALEUR) MettreAJourValeur();
  });
}

void CWizMajGrilleTarifs::MettreAJourValeur() {
  m_valeurs->Appliquer();
  if (QAbstractButton* fin = button(QWizard::FinishButton)) fin->setEnabled(m_valeurs->IsComplet());
}

int CWizMajGrilleTarifs::Suivante(int depuis) const {
  if (depuis < IDD_GRILLES && !m_grilles->isChecked()) return IDD_GRILLES;
  if (depuis < IDD_ARTICLES && !m_articles->isChecked()) return IDD_ARTICLES;
  if (depuis < IDD_FAMILLES && !m_familles->isChecked()) return IDD_FAMILLES;
  return m_tva->isChecked() ? IDD_TVA : IDD_VALEUR;
}

int CWizMajGrilleTarifs::nextId() const {
  switch (currentId()) {
    case IDD_MODE:
      return IDD_ETENDUE;
    case IDD_ETENDUE:
      return Suivante(IDD_ETENDUE);
    case IDD_GRILLES:
      return Suivante(IDD_GRILLES);
    case IDD_ARTICLES:
      return Suivante(IDD_ARTICLES);
    case IDD_FAMILLES:
      return Suivante(IDD_FAMILLES);
    default:
      return -1;
  }
}

bool CWizMajGrilleTarifs::validateCurrentPage() {
  if (!QWizard::validateCurrentPage()) return false;
  const int id = currentId();
  if (id != IDD_VALEUR && id != IDD_TVA) return true;
  if (EAppServices::ShowTaskMessage(this, Message(kConfirmer),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, EAppServices::kIdYes) != EAppServices::kIdYes)
    return false;
  CMajGrilles& m = m_maj;
  m.ModeMaj = m_ttc->isChecked() ? CMajGrilles::modeTTC : CMajGrilles::modeHT;
  if (m_tva->isChecked())
    m.ModeMaj = m_garderTTC->isChecked() ? CMajGrilles::modeTVAGarderHT : CMajGrilles::modeTVAGarderTTC;
  m.bToutesGrilles = m_grilles->isChecked();
  m.bTousArticles = m_articles->isChecked();
  m.bToutesFamilles = m_familles->isChecked();
  // The VAT condition is the chosen rate's code, whatever its place.
  m.bTousCodesTVA = m_filtreTVA->currentIndex() == m_filtreTVA->count() - 1;
  m.FiltreTVA = std::max(0, m_filtreTVA->currentData().toInt());
  m.CodeTVANouveau = static_cast<uint8_t>(std::max(0, m_nouvelleTVA->currentData().toInt()));
  m.bValeurFixe = m_valeurs->fixer->isChecked();
  m.bValeur = m_valeurs->valeur->isChecked();
  m.Pourcentage = Nombre(m_valeurs->editPourcentage);
  m.Valeur = Nombre(m_valeurs->editValeur);
  m.ValeurFixe = Nombre(m_valeurs->editFixe);
  m.GrilleDebut = m_bornesGrilles->Bas();
  m.GrilleFin = m_bornesGrilles->Haut();
  m.ArticleDebut = m_bornesArticles->Bas();
  m.ArticleFin = m_bornesArticles->Haut();
  m.FamilleDebut = m_bornesFamilles->Bas();
  m.FamilleFin = m_bornesFamilles->Haut();
  return true;
}

void LancerMajGrilles(QWidget* parent) {
  if (!EWistral::HasRight(CMAJTarifsDoc::kDroit)) return;
  CWizMajGrilleTarifs assistant(parent);
  if (assistant.exec() != QDialog::Accepted) return;
  CMajGrilles& maj = assistant.GetParametres();
  const long n = maj.MettreAJourGrilles();
  Chaine texte;
  if (n > 0)
    texte.Format(Message(CWizMajGrilleTarifs::kNbMaj).GetString(), static_cast<int>(n));
  else
    texte = Message(CWizMajGrilleTarifs::kAucun);
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, EAppServices::kIdOk);
}
