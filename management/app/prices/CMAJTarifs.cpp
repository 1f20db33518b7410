#include "management/app/prices/CMAJTarifs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CPreparationMAJTarifs.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/lunaro/EField.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "management/app/prices/CPageBornes.h"
#include "management/app/prices/ControlesTarifs.h"
#include "ui/GHelp.h"

namespace {

using namespace controles_tarifs;

QString U(const char* text) { return QString::fromUtf8(text); }

CSociete* SocieteMAJTarifs() {
  EAppServices* app = EAppServices::Get();
  return app ? dynamic_cast<CSociete*>(app->GetSociete()) : nullptr;
}

void RemplirTarifs(QComboBox* combo) {
  if (const CSociete* societe = SocieteMAJTarifs()) {
    societe->RemplirComboTarifs(combo);
  } else {
    for (int i = 1; i <= 5; ++i) combo->addItem(QStringLiteral("Tarif %1").arg(i), i - 1);
  }
}

QWizardPage* Page(const char* titre, const char* sousTitre) {
  auto* page = new QWizardPage;
  if (titre) page->setTitle(U(titre));
  if (sousTitre) page->setSubTitle(U(sousTitre));
  return page;
}

}  // namespace

CMAJTarifs::CMAJTarifs(CPreparationMAJTarifs& preparation, QWidget* parent)
    : QWizard(parent), m_preparation(preparation) {
  setObjectName(QStringLiteral("wizMajTarifs"));
  setWindowTitle(ToQString(Message(kTitre)));
  setWizardStyle(QWizard::ModernStyle);
  if (EAppServices* app = EAppServices::Get(); app && app->GetSociete()) {
    const auto* s = static_cast<const uint8_t*>(app->GetSociete()->GetBuffer());
    m_nbGammes = std::clamp<int>(RecordGet<int16_t>(s, CSociete::kNbGammes), 0, 3);
  }
  CreerPages();
  setStartId(IDD_OPERATION);
}

CMAJTarifs::~CMAJTarifs() = default;

void CMAJTarifs::CreerPages() {
  // 1: the operation and its date.
  QWizardPage* p = Page(nullptr, nullptr);
  auto* l = new QVBoxLayout(p);
  l->addWidget(new QLabel(U("Choix de l'opération  :"), p));
  m_maj = Radio(p, l, 27043, "&Mise à jour des Tarifs");
  m_compose = Radio(p, l, 28138, "Mise à jour des Tarifs des articles &composés");
  m_copie = Radio(p, l, 27044, "&Recopie des tarifs entre-eux");
  m_maj->setChecked(true);
  l->addWidget(new QLabel(U("&Date de mise en application : "), p));
  m_date = Numerote(new QDateEdit(QDate::currentDate(), p), 26841);
  m_date->setCalendarPopup(true);
  l->addWidget(m_date);
  setPage(IDD_OPERATION, p);

  // 2: the field to change.
  p = Page("Type de donnée", "à modifier...");
  l = new QVBoxLayout(p);
  l->addWidget(Numerote(new QLabel(U("Modifier le  :"), p), 25230));
  m_ht = Radio(p, l, 27062, "Prix de Vente &HT");
  m_ttc = Radio(p, l, 27051, "Prix de Vente &TTC");
  m_achat = Radio(p, l, 27053, "Prix d'&Achat");
  m_coeff = Radio(p, l, 27070, "&Coefficient de vente");
  m_tva = Radio(p, l, 27071, "&Taux de TVA");
  m_ht->setChecked(true);
  m_recopieFournisseur = Numerote(new QCheckBox(U("&Recopie du prix d'achat dans le fournisseur principal"), p), 25919);
  l->addWidget(m_recopieFournisseur);
  for (QRadioButton* r : {m_ht, m_ttc, m_achat, m_coeff, m_tva})
    connect(r, &QRadioButton::toggled, this, [this] { MettreAJourZone(); });
  setPage(IDD_ZONE, p);

  // 3: the tariff and the VAT condition.
  p = Page("Sélection...", "du tarif à modifier...");
  l = new QVBoxLayout(p);
  l->addWidget(new QLabel(U("Sélectionner 'TOUS' pour modifier l'ensemble des tarifs de "
                            "vente...\nOu bien choisir "
                            "un tarif pour lequel vous souhaitez effectuer la mise à jour ..."),
                          p));
  m_tarif = Numerote(new QComboBox(p), 27045);
  m_tarif->addItem(U("TOUS"), -1);
  RemplirTarifs(m_tarif);
  m_tarif->setCurrentIndex(1);
  l->addWidget(m_tarif);
  m_libelleFiltreTVA = Numerote(new QLabel(U("Choix du taux de TVA à modifier :"), p), 27040);
  l->addWidget(m_libelleFiltreTVA);
  m_filtreTVA = Numerote(new QComboBox(p), 26241);
  RemplirTVA(m_filtreTVA, true);
  l->addWidget(m_filtreTVA);
  setPage(IDD_TARIF, p);

  // 4: the copy's source and target, never the same tariff.
  p = Page("Sélection...", "du tarif à dupliquer...");
  l = new QVBoxLayout(p);
  l->addWidget(new QLabel(U("&Sélectionnez le tarif à partir duquel seront dupliqués les prix :"), p));
  m_source = Numerote(new QComboBox(p), 27046);
  RemplirTarifs(m_source);
  l->addWidget(m_source);
  l->addWidget(new QLabel(U("Sélectionnez le &tarif pour lequel seront imputés les prix :"), p));
  m_cible = Numerote(new QComboBox(p), 27047);
  RemplirTarifs(m_cible);
  m_cible->setCurrentIndex(std::min(1, m_cible->count() - 1));
  l->addWidget(m_cible);
  auto ecarter = [](QComboBox* change, QComboBox* autre) {
    if (change->currentIndex() != autre->currentIndex()) return;
    for (int i = 0; i < autre->count(); ++i)
      if (i != change->currentIndex()) {
        autre->setCurrentIndex(i);
        break;
      }
  };
  connect(m_source, &QComboBox::currentIndexChanged, this, [=, this] { ecarter(m_source, m_cible); });
  connect(m_cible, &QComboBox::currentIndexChanged, this, [=, this] { ecarter(m_cible, m_source); });
  setPage(IDD_COPIE, p);

  // 5: which articles.
  p = Page("Articles...", "à modifier");
  l = new QVBoxLayout(p);
  l->addWidget(Numerote(new QLabel(U("Appliquer l'opération sur :"), p), 25988));
  m_tous = Radio(p, l, 27048, "&Tous les articles");
  m_articles = Radio(p, l, 25433, "&Une sélection d'&Articles");
  m_familles = Radio(p, l, 26114, "Une sélection de &Familles");
  m_fournisseurs = Radio(p, l, 25934, "Une sélection de F&ournisseurs");
  m_generiques = Radio(p, l, 25935, "Une sélection d'articles génériques");
  m_tous->setChecked(true);
  setPage(IDD_ARTICLES, p);

  // 6 to 12: the code bounds.
  struct Bornes {
    int page;
    uint32_t table;
    int bas, haut;
    const char *titreBas, *titreHaut, *sousTitre;
  };
  const Bornes bornes[] = {
      {IDD_SEL_ARTICLES, 1116, 25533, 25534, "Du Code Article :", "Au Code Article :", "des codes articles"},
      {IDD_SEL_FAMILLES, 1379, 25535, 25536, "Du Code Famille :", "Au Code Famille :", "des codes familles d'articles"},
      {IDD_SEL_FOURNISSEURS, 1427, 25526, 25527,
       "Du Code Fournisseur  :", "Au Code Fournisseur :", "des codes fournisseurs"},
      {IDD_SEL_GENERIQUES, 19744, 27537, 27538,
       "Du code article générique :", "Au code article générique :", "des articles génériques"},
      {IDD_SEL_GAMME1, 20002, 27543, 27544, "Gamme 1 début :", "Gamme 1 fin :", "des codes de la gamme 1"},
      {IDD_SEL_GAMME2, 20009, 27543, 27544, "Gamme 2 début :", "Gamme 2 fin :", "des codes de la gamme 2"},
      {IDD_SEL_GAMME3, 20016, 27543, 27544, "Gamme 3 début :", "Gamme 3 fin :", "des codes de la gamme 3"},
  };
  for (const Bornes& b : bornes) {
    if ((b.page == IDD_SEL_GAMME2 && m_nbGammes < 2) || (b.page == IDD_SEL_GAMME3 && m_nbGammes < 3)) continue;
    auto* page = new CPageBornes(b.table, b.bas, b.haut, b.titreBas, b.titreHaut);
    page->setTitle(U("Sélection..."));
    page->setSubTitle(U(b.sousTitre));
    setPage(b.page, page);
  }

  // 13: how the values change; edits bound to the preparation.
  p = Page("Mise à jour en...", "Valeur ou pourcentage");
  l = new QVBoxLayout(p);
  m_groupeValeurs = new QWidget(p);
  auto* v = new QVBoxLayout(m_groupeValeurs);
  m_valeurs = std::make_unique<ControlesValeur>(m_groupeValeurs, v);
  l->addWidget(m_groupeValeurs);
  m_groupeTVA = new QWidget(p);
  auto* t = new QVBoxLayout(m_groupeTVA);
  t->addWidget(Numerote(new QLabel(U("TVA"), m_groupeTVA), 28316));
  m_nouvelleTVA = Numerote(new QComboBox(m_groupeTVA), 26238);
  RemplirTVA(m_nouvelleTVA, false);
  t->addWidget(m_nouvelleTVA);
  m_garderHT = Radio(m_groupeTVA, t, 28138, "Modification du prix HT");
  t->addWidget(Numerote(new QLabel(U("Le prix de vente HT sera recalculé. La "
                                     "modification du taux de TVA ne "
                                     "modifiera pas le prix de vente aux clients."),
                                   m_groupeTVA),
                        28342));
  m_garderTTC = Radio(m_groupeTVA, t, 26554, "Modification du prix TTC");
  t->addWidget(Numerote(new QLabel(U("Le prix de vente TTC sera recalculé. La "
                                     "modification du taux de TVA "
                                     "modifiera le prix de vente aux clients."),
                                   m_groupeTVA),
                        28343));
  m_garderHT->setChecked(true);
  l->addWidget(m_groupeTVA);
  for (QRadioButton* r : {m_valeurs->miseAJour, m_valeurs->fixer, m_valeurs->pourcentage, m_valeurs->valeur})
    connect(r, &QRadioButton::toggled, this, [this] { MettreAJourMode(); });
  connect(m_valeurs->editPourcentage, &QLineEdit::textChanged, this, [this] {
    m_preparation.Pourcentage = Nombre(m_valeurs->editPourcentage);
    MettreAJourMode();
  });
  connect(m_valeurs->editValeur, &QLineEdit::textChanged, this, [this] {
    m_preparation.Valeur = Nombre(m_valeurs->editValeur);
    MettreAJourMode();
  });
  connect(m_valeurs->editFixe, &QLineEdit::textChanged, this, [this] {
    m_preparation.ValeurFixe = Nombre(m_valeurs->editFixe);
    MettreAJourMode();
  });
  connect(m_nouvelleTVA, &QComboBox::currentIndexChanged, this, [this] {
    m_preparation.CodeTVANouveau = static_cast<uint8_t>(std::max(0, m_nouvelleTVA->currentData().toInt()));
  });
  m_preparation.CodeTVANouveau = static_cast<uint8_t>(std::max(0, m_nouvelleTVA->currentData().toInt()));
  setPage(IDD_MODE, p);

  // 14: the summary.
  p = Page("Récapitulatif", "avant l'exécution du traitement...");
  l = new QVBoxLayout(p);
  l->addWidget(new QLabel(U("Vous avez choisi :"), p));
  m_resume1 = Numerote(new QLabel(p), 27074);
  m_resume2 = Numerote(new QLabel(p), 27076);
  m_resume3 = Numerote(new QLabel(p), 27077);
  for (QLabel* r : {m_resume1, m_resume2, m_resume3}) {
    r->setWordWrap(true);
    l->addWidget(r);
  }
  l->addWidget(new QLabel(U("Cliquez sur le bouton 'TERMINER' pour valider l'opération."), p));
  setPage(IDD_FIN, p);

  connect(this, &QWizard::currentIdChanged, this, [this](int id) {
    if (id == IDD_ZONE || id == IDD_TARIF || id == IDD_ARTICLES) MettreAJourZone();
    if (id == IDD_MODE) MettreAJourMode();
    if (id == IDD_FIN) MettreAJourResume();
    if (id == IDD_SEL_ARTICLES && IsCompose()) MettreAJourBornesComposes();
  });
}

void CMAJTarifs::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Help) {
    RequestHelp(HelpTopicOfTemplate(static_cast<unsigned>(currentId())));
    event->accept();
    return;
  }
  QWizard::keyPressEvent(event);
}

bool CMAJTarifs::IsMaj() const { return m_maj->isChecked(); }
bool CMAJTarifs::IsCompose() const { return m_compose->isChecked(); }
bool CMAJTarifs::IsCopie() const { return m_copie->isChecked(); }

CPageBornes* CMAJTarifs::GetBornes(int id) const { return dynamic_cast<CPageBornes*>(page(id)); }

void CMAJTarifs::MettreAJourZone() {
  m_recopieFournisseur->setVisible(m_achat->isChecked());
  // A composite recomputation changes neither coefficients nor suppliers.
  m_coeff->setVisible(!IsCompose());
  if (IsCompose() && m_coeff->isChecked()) m_ht->setChecked(true);
  m_fournisseurs->setVisible(!IsCompose());
  if (IsCompose() && m_fournisseurs->isChecked()) m_tous->setChecked(true);
  m_libelleFiltreTVA->setVisible(m_tva->isChecked());
  m_filtreTVA->setVisible(m_tva->isChecked());
}

void CMAJTarifs::MettreAJourMode() {
  const bool tva = m_tva->isChecked();
  m_groupeTVA->setVisible(tva);
  m_groupeValeurs->setVisible(!tva);
  m_valeurs->Appliquer();
  if (QAbstractButton* suivant = button(QWizard::NextButton)) suivant->setEnabled(tva || m_valeurs->IsComplet());
}

void CMAJTarifs::MettreAJourBornesComposes() {
  CPageBornes* bornes = GetBornes(IDD_SEL_ARTICLES);
  if (!bornes) return;
  // Simple articles are no bounds of a composite recomputation.
  auto simple = [](const QString& code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, FromQString(code.trimmed()).GetString(), sizeof cle - 1);
    if (!cle[0] || articles.GetEqual(0, cle, sizeof cle) < 0) return false;
    const uint8_t type = static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kTypeArt];
    return type != CArticle::typeCompose && type != CArticle::typeForfait && type != CArticle::typeHorsStock;
  };
  if (simple(bornes->GetBas()->text())) bornes->GetBas()->clear();
  if (simple(bornes->GetHaut()->text())) {
    CArticle composes;
    composes.SetFilter(nullptr, CArticle::filtreCompose);
    bornes->GetHaut()->setText(composes.GetLast(0) >= 0
                                   ? ToQString(Chaine(static_cast<const char*>(composes.GetBuffer()) + CArticle::kCodeArt))
                                   : QString());
  }
}

int CMAJTarifs::PageSelection() const {
  if (m_articles->isChecked()) return IDD_SEL_ARTICLES;
  if (m_familles->isChecked()) return IDD_SEL_FAMILLES;
  if (m_fournisseurs->isChecked()) return IDD_SEL_FOURNISSEURS;
  if (m_generiques->isChecked()) return IDD_SEL_GENERIQUES;
  return 0;
}

int CMAJTarifs::DernierePageGamme() const {
  return m_nbGammes > 2 ? IDD_SEL_GAMME3 : m_nbGammes < 2 ? IDD_SEL_GAMME1 : IDD_SEL_GAMME2;
}

int CMAJTarifs::nextId() const {
  const int apresSelection = IsMaj() ? IDD_MODE : IDD_FIN;
  switch (currentId()) {
    case IDD_OPERATION:
      return IsCopie() ? IDD_COPIE : IDD_ZONE;
    case IDD_ZONE:
      return m_achat->isChecked() ? IDD_ARTICLES : IDD_TARIF;
    case IDD_TARIF:
    case IDD_COPIE:
      return IDD_ARTICLES;
    case IDD_ARTICLES:
      return PageSelection() ? PageSelection() : apresSelection;
    case IDD_SEL_ARTICLES:
    case IDD_SEL_FAMILLES:
    case IDD_SEL_FOURNISSEURS:
      return apresSelection;
    case IDD_SEL_GENERIQUES:
      return IDD_SEL_GAMME1;
    case IDD_SEL_GAMME1:
      return m_nbGammes < 2 ? IDD_MODE : IDD_SEL_GAMME2;
    case IDD_SEL_GAMME2:
      return m_nbGammes < 3 ? IDD_MODE : IDD_SEL_GAMME3;
    case IDD_SEL_GAMME3:
      return IDD_MODE;
    case IDD_MODE:
      return IDD_FIN;
    default:
      return -1;
  }
}

bool CMAJTarifs::validateCurrentPage() {
  if (!QWizard::validateCurrentPage()) return false;
  if (currentId() == IDD_TARIF) {
    // The VAT condition is the chosen rate's code, whatever its place.
    const int code = m_filtreTVA->currentData().toInt();
    m_preparation.bTousCodesTVA = m_filtreTVA->currentIndex() == m_filtreTVA->count() - 1;
    m_preparation.FiltreTVA = std::max(0, code);
  }
  if (currentId() != IDD_FIN) return true;
  if (IsMaj() && (m_ht->isChecked() || m_ttc->isChecked()) && m_valeurs->fixer->isChecked())
    EAppServices::ShowTaskMessage(this, Message(kArrondi), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, EAppServices::kIdOk);
  if (EAppServices::ShowTaskMessage(this, Message(kConfirmer),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, EAppServices::kIdNo) != EAppServices::kIdYes)
    return false;
  TransfererChoix();
  return true;
}

void CMAJTarifs::TransfererChoix() {
  CPreparationMAJTarifs& p = m_preparation;
  p.bMajTarifs = IsMaj();
  p.bComposes = IsCompose();
  const QDate d = m_date->date();
  p.DateApplication = EDate(d.year(), d.month(), d.day());
  if (p.bMajTarifs || p.bComposes) {
    p.bPxAchat = m_achat->isChecked();
    p.bRecopieFournisseur = p.bPxAchat && m_recopieFournisseur->isChecked();
    p.bPxVenteHT = m_ht->isChecked();
    p.bCoeff = m_coeff->isChecked();
    p.bTVA = m_tva->isChecked();
    p.bPxVenteTTC = m_ttc->isChecked();
    if (p.bMajTarifs) {
      p.bValeurFixe = m_valeurs->fixer->isChecked();
      p.bValeur = m_valeurs->miseAJour->isChecked() && m_valeurs->valeur->isChecked();
      p.bPourcentage = m_valeurs->miseAJour->isChecked() && m_valeurs->pourcentage->isChecked();
    }
    if (!p.bPxAchat) p.ChoixTarif = m_tarif->currentIndex();
    p.bTVAModifHT = m_garderHT->isChecked();
  } else {
    p.TarifSource = m_source->currentIndex();
    p.TarifCible = m_cible->currentIndex();
    p.bPxVenteHT = 1;
    p.ChoixTarif = 0;
    p.bPxAchat = p.bPxVenteTTC = p.bTVA = p.bCoeff = 0;
  }
  p.bTous = m_tous->isChecked();
  p.bArticles = m_articles->isChecked();
  p.bFamilles = m_familles->isChecked();
  p.bFournisseurs = m_fournisseurs->isChecked();
  p.bArticlesCollectifs = m_generiques->isChecked();
  if (const int selection = PageSelection()) {
    const CPageBornes* bornes = GetBornes(selection);
    p.CodeDebut = bornes->Bas();
    p.CodeFin = bornes->Haut();
  }
  if (p.bArticlesCollectifs) {
    p.Selection.genericDe = p.CodeDebut;
    p.Selection.genericA = p.CodeFin;
    const int axes[3] = {IDD_SEL_GAMME1, IDD_SEL_GAMME2, IDD_SEL_GAMME3};
    for (int a = 0; a < 3; ++a)
      if (const CPageBornes* bornes = a < std::max(1, m_nbGammes) ? GetBornes(axes[a]) : nullptr) {
        p.Selection.gammeDe[a] = bornes->Bas();
        p.Selection.gammeA[a] = bornes->Haut();
      }
  }
}

void CMAJTarifs::MettreAJourResume() {
  m_resume1->setText(ToQString(GetResume(27074)));
  m_resume2->setText(ToQString(GetResume(27076)));
  m_resume3->setText(ToQString(GetResume(27077)));
  m_resume3->setVisible(!IsCopie());
}

Chaine CMAJTarifs::GetResume(int texte) const {
  auto nom = [](const QComboBox* c) { return FromQString(c->currentText().toUpper()); };
  const bool enValeur = IsCompose() || m_valeurs->miseAJour->isChecked();
  if (texte == 27074) {
    if (IsCopie())
      return Chaine("La recopie du Prix de Vente '") + nom(m_source) + "' " + "vers le Prix de Vente '" + nom(m_cible) +
             "'";
    Chaine r = FromQString(U(enValeur ? "1) L'opération de mise à jour " : "1) La modification  "));
    if (!m_achat->isChecked())
      r += m_tarif->currentIndex() == 0 ? Chaine("de tous les tarifs de ventes")
                                        : Chaine("du Prix de Vente '") + nom(m_tarif) + "'";
    return r;
  }
  if (texte == 27076 && !IsCopie()) {
    Chaine r = FromQString(U(enValeur ? "2) La modification du " : "2) L'attibution d'un nouveau "));
    if (m_achat->isChecked())
      r += FromQString(U("Prix d'Achat"));
    else if (m_tva->isChecked())
      r += "Taux TVA";
    else if (m_coeff->isChecked())
      r += "Coefficient de Vente";
    else
      r += Chaine("Prix de Vente ") + (m_ht->isChecked() ? "HT" : "TTC");
    if (IsMaj()) {
      r += m_valeurs->miseAJour->isChecked() ? " de : " : " : ";
      if (m_tva->isChecked()) {
        Chaine taux;
        taux.Format("%.2f",
                    CSociete::GetTaux(SocieteMAJTarifs() ? SocieteMAJTarifs()->GetBuffer() : nullptr, 0, m_preparation.CodeTVANouveau));
        r += taux + " % " + (m_garderHT->isChecked() ? "(Modification du prix HT)" : "(Modification du prix TTC)");
      } else if (m_valeurs->fixer->isChecked()) {
        r += FromQString(m_valeurs->editFixe->text());
      } else if (m_valeurs->valeur->isChecked()) {
        r += FromQString(m_valeurs->editValeur->text()) + " (en valeur)";
      } else {
        r += FromQString(m_valeurs->editPourcentage->text()) + " %";
      }
    }
    return r;
  }
  // The articles (27077, or 27076 for a copy).
  const int selection = PageSelection();
  if (!selection) return Chaine("3) Tous les articles");
  const CPageBornes* bornes = GetBornes(selection);
  const Chaine bas = bornes->Bas(), haut = bornes->Haut();
  const char* forme = selection == IDD_SEL_ARTICLES       ? "- le code compris entre '"
                      : selection == IDD_SEL_FAMILLES     ? "le code famille compris entre '"
                      : selection == IDD_SEL_FOURNISSEURS ? "le code fournisseur compris entre '"
                                                          : "\n- le code article générique compris entre '";
  Chaine r = Chaine("3) Les articles ayant :") + FromQString(U(forme)) + bas + "' " + "et '" + haut + "'";
  if (selection == IDD_SEL_GENERIQUES)
    for (int a = 0; a < std::max(1, m_nbGammes); ++a)
      if (const CPageBornes* axe = GetBornes(a == 0 ? IDD_SEL_GAMME1 : a == 1 ? IDD_SEL_GAMME2 : IDD_SEL_GAMME3)) {
        Chaine ligne;
        ligne.Format("\n- le code gamme %d compris entre '", a + 1);
        r += FromQString(U(ligne.GetString())) + axe->Bas() + "' et '" + axe->Haut() + "'";
      }
  return r;
}
