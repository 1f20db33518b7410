// The tariffs page of the generic article window and the price rules of
// its variant rows.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTabBar>
#include <cstring>
#include <string>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CDlgFraisApproche.h"
#include "management/referenceviews/CFraisApproche.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterGestionGrille.h"
#include "management/variants/VariantChamps.h"
#include "ui/layout/GGridWnd.h"

namespace {

constexpr int kNbTarifsPage = ArticlePriceCalculator::kNbTarifs;
constexpr const char* kFraisApprocheVariable = "FraisApproche";
constexpr const char* kCodeTPFVariable = "CodeTPF";

// The five tariffs' names of the company; a tariff without one by its number.
std::vector<Chaine> NomsTarifs() {
  std::vector<Chaine> noms;
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  for (int i = 0; i < kNbTarifsPage; ++i) {
    Chaine nom = s ? variantes::TexteChamp(s, CSociete::kNomTarif + CSociete::kTailleNomTarif * i, CSociete::kTailleNomTarif)
                   : Chaine();
    if (nom.IsEmpty()) nom.Format("Tarif %d", i + 1);
    noms.push_back(nom);
  }
  return noms;
}

// The rule a changed field calls for, and its tariff (the digit that ends
// the name of a field of one tariff).
enum class RegleTarifs { aucune, achat, revient, coeff, ht, ttc, marge, pourcMarge, tva, frais, tpf };

RegleTarifs RegleDe(const Chaine& variable, int& tarif) {
  const char* nom = variable.GetString();
  const size_t longueur = std::strlen(nom);
  tarif = -1;
  if (std::strcmp(nom, "PxAchat") == 0) return RegleTarifs::achat;
  if (std::strcmp(nom, "PxRevient") == 0) return RegleTarifs::revient;
  if (std::strcmp(nom, kFraisApprocheVariable) == 0) return RegleTarifs::frais;
  if (std::strcmp(nom, kCodeTPFVariable) == 0) return RegleTarifs::tpf;
  static const std::pair<const char*, RegleTarifs> kParTarif[] = {
      {"Coeff", RegleTarifs::coeff},   {"PxVenteHT", RegleTarifs::ht},          {"PxVenteTTC", RegleTarifs::ttc},
      {"Marge", RegleTarifs::marge}, {"PourcMarge", RegleTarifs::pourcMarge}, {"CodeTVA", RegleTarifs::tva}};
  for (const auto& [prefixe, regle] : kParTarif) {
    const size_t n = std::strlen(prefixe);
    if (longueur == n + 1 && std::strncmp(nom, prefixe, n) == 0 && nom[n] >= '0' && nom[n] < '0' + kNbTarifsPage) {
      tarif = nom[n] - '0';
      return regle;
    }
  }
  return RegleTarifs::aucune;
}

std::unique_ptr<GGridGammeMsg> HandlerTarifs(CArtMasterGammeDataTreeCtrl* arbre) {
  return std::make_unique<GGridArtMasterTarifMsg>(arbre);
}

}  // namespace

// --- the handler --------------------------------------------------------------------

GGridArtMasterTarifMsg::GGridArtMasterTarifMsg(CArtMasterGammeDataTreeCtrl* arbre) : GGridGammeMsg(arbre) {}

int GGridArtMasterTarifMsg::IsEditCol(uint32_t column) {
  const int base = GGridGammeMsg::IsEditCol(column);
  if (!base || !m_page) return base;
  const Chaine variable = IsModeListe() ? m_page->VariableColonne(column) : m_page->VariableSelection();
  return m_page->PrixModifiable(variable) ? base : 0;
}

EControl* GGridArtMasterTarifMsg::GetControl(uint32_t column, QWidget* parent) {
  EGrid* grille = GetGrid();
  const Chaine variable = !m_page ? Chaine() : IsModeListe() ? m_page->VariableColonne(column) : m_page->VariableSelection();
  int tarif = -1;
  const EFieldDesc* champ = grille ? grille->GetColField(column) : nullptr;
  const RegleTarifs regle = RegleDe(variable, tarif);
  if (!champ || (regle != RegleTarifs::tva && regle != RegleTarifs::tpf)) return GGridGammeMsg::GetControl(column, parent);
  auto* combo = new CComboCodeTVA(static_cast<int>(column), parent, regle == RegleTarifs::tpf);
  combo->Bind(*champ);
  return combo;
}

void GGridArtMasterTarifMsg::OnModifyControl(uint32_t column, long value) {
  if (!m_page || !m_grid) {
    GGridGammeMsg::OnModifyControl(column, value);
    return;
  }
  m_page->Modifie();
  if (!IsModeListe()) {
    // The value goes to every variant of the crossing; the notifier
    // recomputes each of them.
    GGridGammeMsg::OnModifyControl(column, value);
    return;
  }
  m_page->RecalculerPrix(m_page->VariableColonne(column), m_grid->GetBuffer(), static_cast<size_t>(m_grid->GetSizeBuffer()));
  m_page->SetEnPoussee(true);
  GGridGammeMsg::OnModifyControl(column, value);
  m_page->SetEnPoussee(false);
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
}

void GGridArtMasterTarifMsg::OnMenu(int zone, QPoint point) {
  if (!m_page || !m_grid) return;
  m_page->SetPointMenu(point);
  // Cells only: in the matrix, a crossing that has variants while the
  // landed costs are shown.
  if (zone != 0) return;
  if (!IsModeListe()) {
    GGridWnd* fenetre = m_page->GetFenetreGrille();
    const QModelIndex index = fenetre->indexAt(fenetre->viewport()->mapFrom(fenetre, point));
    if (!index.isValid() || m_page->VariableSelection() != kFraisApprocheVariable) return;
    const int place = fenetre->horizontalHeader()->visualIndex(index.column());
    const auto colonne = static_cast<int>(m_grid->GetColId(place)) - 1;
    if (colonne < 0 || GetArbre()->CelluleVide(colonne, m_grid->GetLine(index.row()))) return;
  } else if (m_grid->GetFocusLine() < 0) {
    return;
  }
  QMenu menu(m_page);
  QAction* frais = menu.addAction(QStringLiteral("&Frais d'approche"));
  frais->setData(CArtMasterTarifs::ID_FRAIS_APPROCHE);
  if (menu.exec(m_page->GetFenetreGrille()->mapToGlobal(point)) == frais) m_page->OnFraisApproche();
}

// --- the page --------------------------------------------------------------------------

CArtMasterTarifs::CArtMasterTarifs(CArtMasterGammeDataTreeCtrl* arbre, Contexte contexte, QWidget* parent)
    : CArtMasterGestionGrille(IDD, Chaine("Tarifs"), arbre, HandlerTarifs(arbre), NomsTarifs(),
                              {{"PxAchat", false, Chaine("Prix d'achat"), 2},
                               {kFraisApprocheVariable, false, Chaine("Frais d'approche"), 2, true},
                               {"PxRevient", false, Chaine("Prix de revient"), 2},
                               {kCodeTPFVariable, false, variantes::EnteteDico(dict::Article::CodeTPF.id), 0},
                               {"Coeff", true, Chaine("Coefficient"), 4},
                               {"PxVenteHT", true, Chaine("Prix vente HT"), 2},
                               {"PxVenteTTC", true, Chaine("Prix vente TTC"), 2},
                               {"Marge", true, Chaine("Marge"), 2},
                               {"PourcMarge", true, Chaine("Taux de marge"), 2},
                               {"CodeTVA", true, Chaine("Code TVA"), 0}},
                              parent),
      m_contexte(std::move(contexte)) {
  static_cast<GGridArtMasterTarifMsg*>(GetHandler())->SetPage(this);
  m_dialogue = [this](ErFieldComposite& champs) {
    CDlgFraisApproche dlg(&champs, this);
    return dlg.exec() == QDialog::Accepted;
  };
}

bool CArtMasterTarifs::TarifTTC(int tarif) const {
  if (tarif < 0 || tarif >= kNbTarifsPage) return false;
  const std::vector<uint8_t> famille = m_contexte.famille ? m_contexte.famille() : std::vector<uint8_t>();
  if (famille.size() > static_cast<size_t>(CFamille::kArrondi + tarif)) return famille[CFamille::kArrondi + tarif] != 0;
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s && s[dict::Societe::InclusTaxeSaisiPx.offset] != 0;
}

bool CArtMasterTarifs::PrixModifiable(const Chaine& variable) const {
  int tarif = -1;
  switch (RegleDe(variable, tarif)) {
    case RegleTarifs::ht: return !TarifTTC(tarif);
    case RegleTarifs::ttc: return TarifTTC(tarif);
    // The landed costs come from their command, the cost price from them.
    case RegleTarifs::frais:
    case RegleTarifs::revient: return false;
    default: return true;
  }
}

bool CArtMasterTarifs::RecalculCoeffFamille() const {
  // An existing generic article follows its family's choice of
  // coefficients kept or recomputed; a new one keeps them.
  const std::vector<uint8_t> famille = m_contexte.famille ? m_contexte.famille() : std::vector<uint8_t>();
  const bool nouveau = m_contexte.nouveau && m_contexte.nouveau();
  return !nouveau && famille.size() > static_cast<size_t>(CFamille::kRecalculCoeff) && famille[CFamille::kRecalculCoeff] != 0;
}

void CArtMasterTarifs::TarifsDepuisRevient(ArticlePriceCalculator& calcul, bool recalculerCoeff) {
  for (int i = 0; i < kNbTarifsPage; ++i) {
    calcul.CalcTarifFromCoeff(i, recalculerCoeff, false, 0);
    calcul.ArrondirPxVente(i, 0, false);
  }
}

void CArtMasterTarifs::RecalculerPrix(const Chaine& variable, EFieldSet& ligne) {
  const DRubric* rangee = ligne.GetRubric();
  if (!ligne.GetBuffer() || !rangee) return;
  RecalculerPrix(variable, ligne.GetBuffer(), static_cast<size_t>(rangee->GetRecordSize()));
}

void CArtMasterTarifs::RecalculerPrix(const Chaine& variable, void* record, size_t taille) {
  int t = -1;
  const RegleTarifs regle = RegleDe(variable, t);
  if (regle == RegleTarifs::aucune || !record) return;
  if (regle == RegleTarifs::frais) {
    FraisApproche(ChampsLigne(record), nullptr, 0);
    return;
  }
  ArticlePriceCalculator& calcul = CalculLigne(record, taille);
  switch (regle) {
    case RegleTarifs::achat:
      calcul.CalcPrixRevientCourant(false);
      TarifsDepuisRevient(calcul, RecalculCoeffFamille());
      break;
    // The tax is in every price with tax: each tariff follows from its
    // coefficient, as on an article's own tariffs page.
    case RegleTarifs::tpf: TarifsDepuisRevient(calcul, RecalculCoeffFamille()); break;
    case RegleTarifs::revient: TarifsDepuisRevient(calcul, false); break;
    case RegleTarifs::coeff:
      calcul.CalcTarifFromCoeff(t, false, false, 0);
      calcul.ArrondirPxVente(t, 0, false);
      break;
    case RegleTarifs::ht:
      calcul.CalcTarifFromCoeff(t, true, false, 0);
      calcul.ArrondirPxVente(t, 0, false);
      break;
    case RegleTarifs::ttc:
      calcul.CalcPxVenteHTFromTTC(t, false, false);
      calcul.CalcTarifFromCoeff(t, true, false, 0);
      break;
    case RegleTarifs::marge: calcul.CalcFromMarge(t, false); break;
    case RegleTarifs::pourcMarge: calcul.CalcPxVenteFromPourcMarge(t, false); break;
    case RegleTarifs::tva:
      calcul.CalcPxVenteTTC(t, false);
      calcul.CalcTarifFromCoeff(t, true, false, 0);
      calcul.ArrondirPxVente(t, 0, false);
      break;
    default: break;
  }
}

bool CArtMasterTarifs::FraisApproche(ErFieldComposite& champs, uint8_t* record, size_t taille) {
  CFraisApproche formule(&champs);
  const auto memoriser = [&] {
    for (int k = 0; k < CFraisApproche::kNbOperandes; ++k) m_operandes[k] = formule.GetOperande(k);
    for (int k = 0; k < CFraisApproche::kNbOperateurs; ++k)
      if (const uint8_t* op = formule.Operateur(k)) m_operateurs[k] = *op;
  };
  const auto prix = [&] {
    ArticlePriceCalculator calcul;
    calcul.BindFields(champs);
    calcul.CalcPrixRevientCourant(false);
    TarifsDepuisRevient(calcul, true);
  };
  if (!m_demande) {
    // The formula asked for the first variant serves the others.
    for (int k = 0; k < CFraisApproche::kNbOperandes; ++k) formule.SetOperande(k, m_operandes[k]);
    for (int k = 0; k < CFraisApproche::kNbOperateurs; ++k)
      if (uint8_t* op = formule.Operateur(k)) *op = m_operateurs[k];
    Chaine message;
    if (formule.Verifier(message)) prix();
    return true;
  }
  // Cancelled, the row is left as it was.
  const std::vector<uint8_t> avant = record ? std::vector<uint8_t>(record, record + taille) : std::vector<uint8_t>();
  if (IsMatrice()) {
    // A crossing of several variants starts from the defaults: those of
    // the company, with the generic article's family applied.
    CArticle defaut;
    defaut.InitBuffer();
    defaut.InitValeursDefaut();
    const std::vector<uint8_t> famille = m_contexte.famille ? m_contexte.famille() : std::vector<uint8_t>();
    if (!famille.empty()) {
      CArticle::GroupesFamille groupes;
      groupes.set();
      defaut.AppliquerParamFamille(famille.data(), nullptr, nullptr, groupes);
    }
    const auto* d = static_cast<const uint8_t*>(defaut.GetBuffer());
    for (int k = 0; k < CFraisApproche::kNbOperandes; ++k)
      formule.SetOperande(k, RecordGet<double>(d, CArticle::kOperande + 8 * k));
    for (int k = 0; k < CFraisApproche::kNbOperateurs; ++k)
      if (uint8_t* op = formule.Operateur(k)) *op = d[CArticle::kOperateur + k];
  }
  if (m_contexte.occupe) m_contexte.occupe(true);
  const bool ok = m_dialogue && m_dialogue(champs);
  if (ok) {
    prix();
    memoriser();
  } else if (record) {
    std::memcpy(record, avant.data(), avant.size());
  }
  m_demande = false;
  if (m_contexte.occupe) m_contexte.occupe(false);
  return ok;
}

void CArtMasterTarifs::OnFraisApproche() {
  EGrid* grille = GetGrille();
  CArtMasterGammeDataTreeCtrl* arbre = GetArbre();
  EDataExplorerCursorCache* cache = arbre ? arbre->GetCursorCache() : nullptr;
  if (!grille || !cache) return;
  if (m_contexte.modifie) m_contexte.modifie();
  m_demande = true;
  const auto pousser = [&](uint8_t* record, size_t taille) {
    EFieldSet ligne;
    ligne.Attach(cache->GetRowRubric(), record, static_cast<int>(taille));
    m_enPoussee = true;
    arbre->MajCache(ligne);
    m_enPoussee = false;
  };
  if (!IsMatrice()) {
    // One variant: its line recomputed, shown and handed to the cache.
    if (grille->GetFocusLine() >= 0) {
      auto* buffer = static_cast<uint8_t*>(grille->GetBuffer());
      const auto taille = static_cast<size_t>(grille->GetSizeBuffer());
      if (FraisApproche(ChampsLigne(buffer), buffer, taille)) pousser(buffer, taille);
      grille->Redraw(0xFFFF, grille->GetFocusLine());
    }
  } else {
    // Every variant of the crossing under the point, the formula asked
    // once; none changed when it is cancelled.
    GGridWnd* fenetre = GetFenetreGrille();
    const QModelIndex index = fenetre->indexAt(fenetre->viewport()->mapFrom(fenetre, m_pointMenu));
    EDataExplorerVariableID variable;
    EDataExplorerTag tag;
    const int colonne =
        index.isValid() ? static_cast<int>(grille->GetColId(fenetre->horizontalHeader()->visualIndex(index.column()))) - 1 : -1;
    if (colonne >= 0 && arbre->GetSelectionCellule(colonne, grille->GetLine(index.row()), variable, tag)) {
      const bool pris = arbre->VerrouillerCurseur();
      std::unique_ptr<EDataExplorerListData> lignes = cache->AllocEData(tag, arbre->GetSortDesc(), arbre->GetCompareSource());
      const long n = lignes ? lignes->GetCount() : 0;
      const auto taille = lignes ? static_cast<size_t>(lignes->GetRecordSize()) : 0;
      for (long i = 0; i < n; ++i) {
        const auto* r = static_cast<const uint8_t*>(lignes->GetRecord(i));
        std::vector<uint8_t> copie(r, r + taille);
        if (!FraisApproche(ChampsLigne(copie.data()), copie.data(), taille)) break;
        pousser(copie.data(), taille);
      }
      lignes.reset();
      arbre->DeverrouillerCurseur(pris);
      Rafraichir();
    }
  }
  m_demande = true;
}
