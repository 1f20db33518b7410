#include "management/referenceviews/CModifParams.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "base/sTime.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CAlgoModificationTvaArticle.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CFamilleFiche.h"

namespace {

// The string texts, beside this file's own record texts.
using ::Texte;
using GModifParams = IModifParams;
namespace A = dict::Article;

Chaine TexteModifParams(const uint8_t* r, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(r + field.offset), field.width, true);
}

// The progress of an update: a window listing the member being updated.
class Progression : public ListeProgression {
 public:
  explicit Progression(QWidget* parent) : m_dialogue(QString(), QString(), 0, 0, parent) {
    m_dialogue.setWindowModality(Qt::WindowModal);
    m_dialogue.setMinimumDuration(0);
    m_dialogue.setCancelButton(nullptr);
  }
  void SetTitre(const Chaine& titre) override { m_dialogue.setWindowTitle(ToQString(titre)); }
  void Ajouter(const Chaine& ligne) override { m_dialogue.setLabelText(ToQString(ligne)); }

 private:
  QProgressDialog m_dialogue;
};

// The positions of the members of the family `code` on `key` of `table`,
// whose family field is `champ`.
std::vector<long> Membres(GDataTable& table, int key, const DFieldLayout& champ, const uint8_t* famille,
                          const DFieldLayout& code) {
  std::vector<long> positions;
  std::vector<char> cle(static_cast<size_t>(champ.width), 0);
  std::memcpy(cle.data(), famille + code.offset, static_cast<size_t>(std::min(champ.width, code.width)));
  for (long p = table.GetEqual(key, cle.data(), champ.width); p >= 0; p = table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    if (std::strncmp(reinterpret_cast<const char*>(r + champ.offset), cle.data(), static_cast<size_t>(champ.width)))
      break;
    positions.push_back(p);
  }
  return positions;
}

// Runs `maj` on each member inside one transaction of `table`, each
// member locked meanwhile: the count, -1 with nothing written when one is
// held by another station or its update fails.
template <typename Maj>
long EnUneTransaction(GDataTable& table, const std::vector<long>& positions, ListeProgression* progression,
                      const DFieldLayout& code, const DFieldLayout& nom, Maj maj) {
  struct Verrous {
    GDataTable& table;
    ~Verrous() { table.UnlockMultiple(-1); }
  } verrous{table};
  if (!table.StartTransaction()) return -1;
  long modifies = 0;
  for (long p : positions) {
    if (table.MultipleLock(p, false) != p || table.RePos(p, true) != p) {
      table.AbortTransaction();
      return -1;
    }
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    if (progression) progression->Ajouter(TexteModifParams(r, code) + " " + TexteModifParams(r, nom));
    if (!maj(r) || table.Update(p) < 0) {
      table.AbortTransaction();
      return -1;
    }
    ++modifies;
  }
  if (!table.CloseTransaction()) {
    table.AbortTransaction();
    return -1;
  }
  return modifies;
}

// The article family's boxes, in the order shown, with the group of
// family settings each one copies into the article.
struct CaseArticle {
  CModifParams::Case boite;
  int flag;
};
const CaseArticle kCasesArticles[] = {
    {{GModifParams::grpCoefficients, 26035, "&Coefficients et Arrondis"}, 12},
    {{GModifParams::grpImprimableVentes, 26040, "Imprimable (&Ventes)"}, 4},
    {{GModifParams::grpLocalisation, 26516, "Localisation / &Rayon"}, 13},
    {{GModifParams::grpTVA, 26033, "&TVA"}, 2},
    {{GModifParams::grpColisage, 26042, "C&olisage"}, 11},
    {{GModifParams::grpNC8, 26517, "Codes NC&8"}, 14},
    {{GModifParams::grpTPF, 26034, "T&PF"}, 3},
    {{GModifParams::grpFournisseur, 25538, "Fournisse&ur"}, 7},
    {{GModifParams::grpGrilleRemises, 26584, "&Grille de remises"}, 15},
    {{GModifParams::grpFraisApproche, 26036, "Frai&s d'approche"}, 6},
    {{GModifParams::grpWeb, 26023, "Vente sur le &web"}, 1},
    {{GModifParams::grpFormule, 26518, "&Formule de calcul"}, 18},
    {{GModifParams::grpComptes, 26037, "&N° de compte"}, 10},
    {{GModifParams::grpPDA, 26024, "Disponible sur P&DA"}, 17},
    {{GModifParams::grpDEEE, 27573, "Barème DEEE"}, 19},
    {{GModifParams::grpEcoMobilier, 27574, "Eco-participation sur mobilier"}, 20},
    {{GModifParams::grpNonMetteur, 28337, "Non metteur sur le marché"}, 21},
    {{GModifParams::grpPoints, 27387, "Nombre de po&ints (Fidélité)"}, 16},
    {{GModifParams::grpFacturableAchats, 26294, "Facturable (Ac&hats)"}, 8},
    {{GModifParams::grpHorsStock, 27579, "Hors stock"}, 22},
    {{GModifParams::grpEtat, 25378, "&Etat"}, 9},
    {{GModifParams::grpImprimableAchats, 26041, "Imprima&ble (Achats)"}, 5},
    {{GModifParams::grpFacturationTemps, 27580, "Facturation au temps"}, 26},
    {{GModifParams::grpRemisesPied, 27142, "Non soumis aux remises en pied"}, 23},
    {{GModifParams::grpEscompte, 27148, "Non soumis à l'escompte"}, 24},
    {{GModifParams::grpFraisPort, 27149, "Non soumis aux frais de port"}, 25},
    {{GModifParams::grpPesable, 28321, "Pesable par la balance"}, 29},
    {{GModifParams::grpUniteCodeBarre, 28149, "Unité Code Barre"}, 27},
    {{GModifParams::grpArtFidelite, 27427, "Fidélité"}, 28},
};

// The register shows one box only, and copies that one setting.
const CModifParams::Case kCaseCaisse = {GModifParams::grpAfficherVente, 28150, "Afficher dans l'écran de vente"};

bool CaisseModifParams() { return EAppServices::Get() && EAppServices::Get()->IsFrontOffice(); }

class CModifParamsArticles : public CModifParams {
 public:
  explicit CModifParamsArticles(const uint8_t* famille)
      : CModifParams("Cliquez sur 'OK' pour appliquer les nouveaux paramètres à l'ensemble des articles appartenant à "
                     "la famille %s - %s",
                     TexteModifParams(famille, dict::Famille::Code), TexteModifParams(famille, dict::Famille::Libelle), Cases()),
        m_famille(famille) {
    setObjectName(QStringLiteral("dlg4073"));
    // The unit and the loyalty boxes checked in advance draw the eye.
    m_focus = {GModifParams::grpUniteCodeBarre, GModifParams::grpArtFidelite};
    // In scale mode the unit box copies the weighing unit.
    if (!m_caisse && CFamilleFiche::IsModeBalance()) GetCase(GModifParams::grpUniteCodeBarre)->setText(ToQString("Unité de pesage"));
  }

  long Appliquer() override { return MettreAJourAvecProgression(); }

 protected:
  Issue Confirmer() override {
    if (m_caisse || !m_recalcul || !IsCoche(GModifParams::grpCoefficients)) return issueOk;
    return EAppServices::ShowTaskMessage(this, Texte(kAvertissementRecalcul),
                                         EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                         EAppServices::kTaskIconInformation,
                                         EAppServices::kIdNo) == EAppServices::kIdYes
               ? issueOk
               : issueAnnule;
  }
  Chaine TitreProgression() const override { return "Mise à jour des articles"; }
  unsigned MessageCompte() const override { return 5083; }

  long MettreAJour(ListeProgression* progression) override {
    if (m_caisse) return MettreAJourCaisse(progression);
    CArticle::GroupesFamille groupes;
    for (const CaseArticle& c : kCasesArticles)
      if (IsCoche(c.boite.groupe)) groupes.set(static_cast<size_t>(c.flag));
    if (groupes.none()) return 0;
    CArticle articles;
    const std::vector<long> positions = Membres(articles, A::Key2.number, A::CodeFam, m_famille, dict::Famille::Code);
    CArtFourn fournisseurs;
    std::unique_ptr<CArtReappro> reappro;
    if (CDepot::IsMultiDepots()) reappro = std::make_unique<CArtReappro>();
    const bool tva = IsCoche(GModifParams::grpTVA);
    const bool tarifs = IsCoche(GModifParams::grpCoefficients) || IsCoche(GModifParams::grpTPF);
    const bool revient = IsCoche(GModifParams::grpFraisApproche) && m_famille[dict::Famille::bRecalculCoeffFamille.offset];
    return EnUneTransaction(articles, positions, progression, A::CodeArt, A::Designation, [&](uint8_t* r) {
      articles.AppliquerParamFamille(m_famille, &fournisseurs, reappro.get(), groupes);
      if (tva) {
        CParamAlgoModificationTvaArticleFamille param;
        param.m_article = &articles;
        param.m_saisieTTC = r[A::bCalculTTCAchatCoef.offset] != 0;
        CAlgoModificationTvaArticleFamille algo;
        algo.SetParam(&param);
        algo.Execute();
      } else if (tarifs || revient) {
        articles.InitCalculPrix();
        ArticlePriceCalculator* calcul = articles.GetCalculPrix();
        if (!calcul) return false;
        if (revient) calcul->CalcPrixRevientCourant(false);
        for (int i = 0; i < CArticle::kNbTarifs; ++i)
          for (int fois = 0; fois < 2; ++fois) {
            calcul->CalcTarifFromCoeff(i, false, false, 0);
            calcul->ArrondirPxVente(i, 0, false);
          }
        if (tarifs) RecordPut(r, A::DateChangementPrix.offset, EDate());
      }
      Horodater(r);
      return true;
    });
  }

 private:
  // The register's update: the sales-screen setting of the family.
  long MettreAJourCaisse(ListeProgression* progression) {
    if (!IsCoche(GModifParams::grpAfficherVente)) return 0;
    CArticle articles;
    const std::vector<long> positions = Membres(articles, A::Key2.number, A::CodeFam, m_famille, dict::Famille::Code);
    return EnUneTransaction(articles, positions, progression, A::CodeArt, A::Designation, [&](uint8_t* r) {
      r[A::AffichageEcranVente.offset] = m_famille[dict::Famille::AffichageEcranVente.offset];
      Horodater(r);
      return true;
    });
  }
  // The article's modification stamp: today, now.
  static void Horodater(uint8_t* r) {
    EDate today;
    today.Today();
    RecordPut(r, A::DateModification.offset, today);
    sTime now;
    now.SetCurrent(1);
    RecordPut(r, A::HeureModification.offset, now);
  }
  static std::vector<Case> Cases() {
    if (CaisseModifParams()) return {kCaseCaisse};
    std::vector<Case> cases;
    const bool balance = CFamilleFiche::IsModeBalance();
    for (const CaseArticle& c : kCasesArticles)
      if (c.boite.groupe != GModifParams::grpPesable || balance) cases.push_back(c.boite);
    return cases;
  }
  const uint8_t* m_famille;
  const bool m_caisse = CaisseModifParams();
};

// The customer and supplier dialogs update their members on OK.
class CModifParamsTiers : public CModifParams {
 public:
  using CModifParams::CModifParams;
  long Appliquer() override { return m_modifies; }

 protected:
  // A failed update said so: the choice stays on screen.
  Issue Confirmer() override { return MettreAJourAvecProgression() >= 0 ? issueOk : issueReste; }
};

class CModifParamsClients : public CModifParamsTiers {
 public:
  explicit CModifParamsClients(const uint8_t* famille)
      : CModifParamsTiers("Cliquez sur 'OK' pour appliquer les nouveaux paramètres à l'ensemble des fiches clients "
                          "appartenant à la famille %s - %s",
                          TexteModifParams(famille, dict::FamCli::Code), TexteModifParams(famille, dict::FamCli::Libelle),
                          {{GModifParams::grpTypeClients, 26044, "T&ype de clients"},
                           {GModifParams::grpTarif, 26047, "&Tarif"},
                           {GModifParams::grpRemise, 25740, "&Remise"},
                           {GModifParams::grpRemiseSupp, 26046, "Remise &supplémentaire"},
                           {GModifParams::grpRacineCompte, 26045, "&Racine de compte"},
                           {GModifParams::grpRemiseArticle, 26062, "Remise &Article"},
                           {GModifParams::grpRelationClient, 26464, "Relation Client acti&vée"},
                           {GModifParams::grpGrilleTarifs, 26585, "&Grille de tarifs"},
                           {GModifParams::grpModeles, 27578, "Modèles d'impression"},
                           {GModifParams::grpRemiseTTC, 26540, "&Appliquer la remise TTC"},
                           {GModifParams::grpAutoLiquidation, 28357, "A&utoliquidation"},
                           {GModifParams::grpFidelite, 27293, "Fidélité client"}}),
        m_famille(famille) {
    setObjectName(QStringLiteral("dlg4446"));
  }

 protected:
  Chaine TitreProgression() const override { return "Mise à jour des clients"; }
  unsigned MessageCompte() const override { return 5082; }
  long MettreAJour(ListeProgression* progression) override {
    bool aucun = true;
    for (int groupe : GetGroupes()) aucun = aucun && !IsCoche(groupe);
    if (aucun) return 0;
    CClient::GroupesFamille g;
    g.type = IsCoche(GModifParams::grpTypeClients);
    g.tarif = IsCoche(GModifParams::grpTarif);
    g.remise = IsCoche(GModifParams::grpRemise);
    g.remiseSupp = IsCoche(GModifParams::grpRemiseSupp);
    g.compte = IsCoche(GModifParams::grpRacineCompte);
    g.codeRemise = IsCoche(GModifParams::grpRemiseArticle);
    g.relationClient = IsCoche(GModifParams::grpRelationClient);
    g.grille = IsCoche(GModifParams::grpGrilleTarifs);
    g.modeles = IsCoche(GModifParams::grpModeles);
    g.remiseTTC = IsCoche(GModifParams::grpRemiseTTC);
    // The loyalty flag and the periodic invoicing go whatever is checked.
    g.fidelite = true;
    CClient clients;
    const std::vector<long> positions =
        Membres(clients, dict::Client::Key4.number, dict::Client::CodeFamille, m_famille, dict::FamCli::Code);
    CFactPeriode periodes;
    return EnUneTransaction(clients, positions, progression, dict::Client::Code, dict::Client::Nom,
                            [&](uint8_t*) {
                              clients.AppliquerFamille(m_famille, g, &periodes);
                              return true;
                            });
  }

 private:
  const uint8_t* m_famille;
};

class CModifParamsFourn : public CModifParamsTiers {
 public:
  explicit CModifParamsFourn(const uint8_t* famille)
      : CModifParamsTiers("Cliquez sur 'OK' pour appliquer les nouveaux paramètres à l'ensemble des fiches "
                          "fournisseurs appartenant à la famille %s - %s",
                          TexteModifParams(famille, dict::FamilleFourn::Code), TexteModifParams(famille, dict::FamilleFourn::Libelle),
                          {{GModifParams::grpTypeFournisseurs, 26044, "&Type de fournisseurs"},
                           {GModifParams::grpFrnRacineCompte, 26045, "&Racine de compte"},
                           {GModifParams::grpFrnAutoLiquidation, 28357, "&Autoliquidation"}}),
        m_famille(famille) {
    setObjectName(QStringLiteral("dlg4447"));
  }

 protected:
  Chaine TitreProgression() const override { return "Mise à jour des fournisseurs"; }
  unsigned MessageCompte() const override { return 5081; }
  long MettreAJour(ListeProgression* progression) override {
    const bool compte = IsCoche(GModifParams::grpFrnRacineCompte), type = IsCoche(GModifParams::grpTypeFournisseurs),
               autoLiquidation = IsCoche(GModifParams::grpFrnAutoLiquidation);
    if (!compte && !type && !autoLiquidation) return 0;
    CFourn fournisseurs;
    const std::vector<long> positions = Membres(fournisseurs, dict::Fourn::Key3.number, dict::Fourn::CodeFamille,
                                                m_famille, dict::FamilleFourn::Code);
    return EnUneTransaction(fournisseurs, positions, progression, dict::Fourn::Code, dict::Fourn::Nom,
                            [&](uint8_t*) {
                              fournisseurs.AppliquerFamille(m_famille, compte, type, autoLiquidation);
                              return true;
                            });
  }

 private:
  const uint8_t* m_famille;
};

}  // namespace

CModifParams::CModifParams(const char* texte, const Chaine& code, const Chaine& nom, const std::vector<Case>& cases) {
  setWindowTitle(ToQString("Appliquer les modifications..."));
  auto* layout = new QVBoxLayout(this);
  Chaine phrase;
  phrase.Format(texte, code.GetString(), nom.GetString());
  m_texte = new QLabel(ToQString(phrase), this);
  m_texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  m_texte->setWordWrap(true);
  layout->addWidget(m_texte);
  auto* grille = new QGridLayout;
  // Two columns, filled down the first one first.
  const int lignes = static_cast<int>((cases.size() + 1) / 2);
  for (size_t n = 0; n < cases.size(); ++n) {
    auto* box = new QCheckBox(ToQString(cases[n].libelle), this);
    box->setObjectName(QStringLiteral("ctl%1").arg(cases[n].id));
    grille->addWidget(box, static_cast<int>(n) % lignes, static_cast<int>(n) / lignes);
    m_cases[cases[n].groupe] = box;
    m_ordre.push_back(cases[n].groupe);
  }
  layout->addLayout(grille);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
}

void CModifParams::Cocher(int groupe) {
  if (QCheckBox* box = GetCase(groupe)) {
    box->setChecked(true);
    if (std::find(m_focus.begin(), m_focus.end(), groupe) != m_focus.end()) box->setFocus();
  }
}

QCheckBox* CModifParams::GetCase(int groupe) const {
  const auto it = m_cases.find(groupe);
  return it == m_cases.end() ? nullptr : it->second;
}

bool CModifParams::IsCoche(int groupe) const {
  const QCheckBox* box = GetCase(groupe);
  return box && box->isChecked();
}

std::vector<int> CModifParams::GetGroupes() const { return m_ordre; }

bool CModifParams::Proposer(QWidget* parent) {
  if (parent) setParent(parent, windowFlags() | Qt::Dialog);
  return exec() == QDialog::Accepted;
}

void CModifParams::accept() {
  switch (Confirmer()) {
    case issueOk: QDialog::accept(); break;
    case issueAnnule: QDialog::reject(); break;
    case issueReste: break;
  }
}

long CModifParams::MettreAJourAvecProgression() {
  QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
  long modifies = 0;
  {
    Progression progression(parent);
    progression.SetTitre(TitreProgression());
    modifies = MettreAJour(&progression);
  }
  if (modifies < 0) {
    EAppServices::ShowTaskMessage(parent, Texte(kEchec), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
    return -1;
  }
  m_modifies = modifies;
  if (modifies > 0) {
    Chaine texte;
    texte.Format(Texte(MessageCompte()).GetString(), static_cast<int>(modifies));
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, EAppServices::kIdOk);
  }
  return modifies;
}

void InstallModifParams() {
  IModifParams::SetFactory([](IModifParams::Kind kind, const uint8_t* famille) -> std::unique_ptr<IModifParams> {
    switch (kind) {
      case IModifParams::kindArticles: return std::make_unique<CModifParamsArticles>(famille);
      case IModifParams::kindClients: return std::make_unique<CModifParamsClients>(famille);
      case IModifParams::kindFournisseurs: return std::make_unique<CModifParamsFourn>(famille);
    }
    return nullptr;
  });
}
