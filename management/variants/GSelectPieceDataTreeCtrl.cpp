#include "management/variants/GSelectPieceDataTreeCtrl.h"

#include "framework/orvasse/grid/EGrid.h"
#include "management/variants/GGridGammeMsg.h"
#include "ui/controls/gammes/GammeLevels.h"

namespace {

// The grid shows nothing any more (it kept the address of data about to
// be freed).
void Detacher(EGrid* grille) {
  if (grille) grille->Init(grille->GetWindow(), grille->GetMsg(), nullptr, 1, 0);
}

}  // namespace

GSelectPieceDataTreeCtrl::GSelectPieceDataTreeCtrl(QWidget* parent) : GGammeDataTreeCtrl(parent) {}

GSelectPieceDataTreeCtrl::~GSelectPieceDataTreeCtrl() {
  // The grids, which may be gone already, are left alone; the worker may
  // still want the lock: it is given back before waiting.
  m_matrice.reset();
  m_listes.clear();
  DeverrouillerCurseur(true);
  WaitForBrowse();
  if (EDataExplorerCursorCache* cache = GetCursorCache(); cache && m_notifier) cache->RemoveCacheNotifier(m_notifier);
  if (m_filler && GetCursor()) GetCursor()->RemoveNotifier(m_filler.get());
  m_filler.reset();
}

void GSelectPieceDataTreeCtrl::AttacherFiller() {
  EDataExplorerCursorCache* cache = GetCursorCache();
  if (!cache || m_filler) return;
  m_filler = EDataExplorerGridFiller::Build(cache);
  GetCursor()->AddNotifier(m_filler.get());
}

void GSelectPieceDataTreeCtrl::SetCalculs(const EDataExplorerCalculations& calculs, int niveaux) {
  m_niveaux = niveaux;
  if (!m_filler) return;
  GetCursor()->GetCursorExclusive();
  m_filler->SetParams(calculs, niveaux, GetSortDesc(), GetCompareSource());
  GetCursor()->CursorUnlock();
}

void GSelectPieceDataTreeCtrl::AjouterNotifierCache(EDataExplorerCursorCache::INotifier* notifier) {
  EDataExplorerCursorCache* cache = GetCursorCache();
  if (!cache || !notifier) return;
  const bool pris = VerrouillerCurseur();
  if (m_notifier && m_notifier != notifier) cache->RemoveCacheNotifier(m_notifier);
  cache->AddCacheNotifier(notifier);
  m_notifier = notifier;
  DeverrouillerCurseur(pris);
}

bool GSelectPieceDataTreeCtrl::VerrouillerCurseur() {
  if (m_verrouille || !GetCursor()) return false;
  GetCursor()->CursorLock(true);
  m_verrouille = true;
  return true;
}

void GSelectPieceDataTreeCtrl::DeverrouillerCurseur(bool pris) {
  if (!pris || !m_verrouille) return;
  m_verrouille = false;
  GetCursor()->CursorUnlock();
}

int GSelectPieceDataTreeCtrl::NbNiveauxActifs() const {
  int actifs = 0;
  for (int axe = 1; axe <= GammeAxisCount(); ++axe) actifs += IsAxisShown(axe) ? 1 : 0;
  return actifs;
}

bool GSelectPieceDataTreeCtrl::ModeListe() const { return Selected().KnownValuesCount() >= NbNiveauxActifs() - 1; }

bool GSelectPieceDataTreeCtrl::ModeGrille() const {
  if (ModeListe()) return true;
  if (m_niveaux == 2) return !(NbNiveauxActifs() == 3 && Selected().KnownValuesCount() == 0);
  return false;
}

std::unique_ptr<EDataExplorerListData> GSelectPieceDataTreeCtrl::AllouerDonneesListe(bool racine, bool& pris) {
  pris = false;
  EDataExplorerCursorCache* cache = GetCursorCache();
  if (!cache) return nullptr;
  if (racine) Select(EDataExplorerTag());
  pris = VerrouillerCurseur();
  return cache->AllocEData(Selected(), GetSortDesc(), GetCompareSource());
}

void GSelectPieceDataTreeCtrl::LibererListes() {
  if (m_grilleListe && !(m_matrice && m_grilleListe == m_grilleMatrice)) Detacher(m_grilleListe);
  m_grilleListe = nullptr;
  m_listes.clear();
  DeverrouillerCurseur(true);
}

void GSelectPieceDataTreeCtrl::OublierGrille(const EGrid* grille) {
  if (!grille) return;
  if (m_grilleMatrice == grille) {
    m_grilleMatrice = nullptr;
    m_matrice.reset();
  }
  if (m_grilleListe == grille) m_grilleListe = nullptr;
}

void GSelectPieceDataTreeCtrl::LibererMatrice() {
  if (m_matrice) Detacher(m_grilleMatrice);
  m_grilleMatrice = nullptr;
  m_matrice.reset();
}

EDataExplorerListData* GSelectPieceDataTreeCtrl::DonneesListe(EGrid* grille) {
  if (!GetCursorCache()) return nullptr;
  LibererMatrice();
  // The previous list is no longer shown: its copies of the rows go.
  if (grille) {
    Detacher(grille);
    if (m_grilleListe && m_grilleListe != grille) Detacher(m_grilleListe);
    m_listes.clear();
  }
  bool pris = false;
  std::unique_ptr<EDataExplorerListData> donnees = AllouerDonneesListe(false, pris);
  EDataExplorerListData* liste = donnees.get();
  if (grille) m_grilleListe = grille;
  m_listes.push_back(std::move(donnees));
  return liste;
}

EDataExplorerGridUIBuildEData* GSelectPieceDataTreeCtrl::DonneesMatrice(EGrid* grille, GGridGammeMsg* handler) {
  if (!m_filler) return nullptr;
  LibererMatrice();
  if (grille && grille == m_grilleListe) LibererListes();
  auto matrice = std::make_unique<EDataExplorerGridUIBuildEData>(*m_filler, GetDisplay());
  const bool pris = VerrouillerCurseur();
  m_filler->SendTo(*matrice, Selected());
  DeverrouillerCurseur(pris);
  m_matrice = std::move(matrice);
  m_grilleMatrice = grille;
  if (handler) handler->SetTitresLignes(m_matrice->LinesLabels());
  return m_matrice.get();
}

bool GSelectPieceDataTreeCtrl::GetSelectionCellule(int colonne, long ligne, EDataExplorerVariableID& variable,
                                                   EDataExplorerTag& tag) const {
  if (m_matrice) return m_matrice->GetSelection(colonne, ligne, variable, tag);
  return m_filler && m_filler->GetSelection(colonne, ligne, variable, tag);
}

int GSelectPieceDataTreeCtrl::MajCache(const EFieldSet& champs) {
  EDataExplorerCursorCache* cache = GetCursorCache();
  return cache ? cache->Update(champs) : -1;
}

bool GSelectPieceDataTreeCtrl::MajCellule(int colonne, long ligne, const Chaine& valeur) {
  EDataExplorerCursorCache* cache = GetCursorCache();
  EDataExplorerVariableID variable;
  EDataExplorerTag tag;
  if (!m_filler || !cache || !GetSelectionCellule(colonne, ligne, variable, tag)) return false;
  if (cache->Update(tag, variable, valeur) != EDataExplorerCursor::statusOK) return false;
  if (m_matrice) m_matrice->RefreshCell(ligne, colonne);
  return true;
}

bool GSelectPieceDataTreeCtrl::CelluleVide(int colonne, long ligne) {
  EDataExplorerCursorCache* cache = GetCursorCache();
  EDataExplorerVariableID variable;
  EDataExplorerTag tag;
  if (!m_filler || !cache || !GetSelectionCellule(colonne, ligne, variable, tag)) return true;
  const bool pris = VerrouillerCurseur();
  const bool vide = cache->IsEmpty(tag);
  DeverrouillerCurseur(pris);
  return vide;
}

void GSelectPieceDataTreeCtrl::OnBrowseStart() {
  if (GetCursorCache() && m_verrouille) LibererListes();
  GGammeDataTreeCtrl::OnBrowseStart();
}
