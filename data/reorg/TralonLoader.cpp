#include "data/reorg/TralonLoader.h"

#include "data/EAppServices.h"
#include "data/reorg/TralonReOrg.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

namespace {

// Items whose labels the user may change, by id.
constexpr uint32_t kLabelIds[] = {13758, 19736, 13757, 19739, 13759, 19742, 20023, 20043, 21347,
                                  20044, 21350, 20060, 21348, 21436, 20046, 21226, 21247, 21220,
                                  21241, 21221, 21242, 21218, 21239, 21219, 21240, 21227, 21248};
constexpr uint32_t kLaterLabelIds[] = {21223, 21244, 21225, 21246, 21224, 21245};
// The four items of each variant axis.
constexpr uint32_t kAxisIds[3][4] = {{21060, 21323, 21335, 22478}, {21077, 21325, 21337, 22481},
                                     {21079, 21327, 21339, 22484}};
// Variables named after a variant axis.
constexpr const char* kAxisVariables[] = {
    "Article.Gamme%d", "Ligne.Gamme%d", "LigneComp.Gamme%d", "TQstat.Gamme%d",
    "Articles!Liste.sArticle.Gam%dDeb", "Articles!Liste.sArticle.Gam%dFin",
    "Articles!Historique.sArticle.Gam%dDeb", "Articles!Historique.sArticle.Gam%dFin",
    "Clients!Historique.sArticle.Gam%dDeb", "Clients!Historique.sArticle.Gam%dFin",
    "Articles!Mouvements.sArticle.Gam%dDeb", "Articles!Mouvements.sArticle.Gam%dFin",
    "StatsComparatives.sArticle.Gam%dDeb", "StatsComparatives.sArticle.Gam%dFin",
    "Articles!Réappro.sArticle.Gam%dDeb", "Articles!Réappro.sArticle.Gam%dFin",
    "CommandesFourn.sArticle.Gam%dDeb", "CommandesFourn.sArticle.Gam%dFin",
    "StatistiquesCroisees.sArticle.Gam%dDeb", "StatistiquesCroisees.sArticle.Gam%dFin",
    "StatCroiseesFourn.sArticle.Gam%dDeb", "StatCroiseesFourn.sArticle.Gam%dFin",
    "Articles!Dispo.sArticle.Gam%dDeb", "Articles!Dispo.sArticle.Gam%dFin",
    "Fournisseur!Histo.sArticle.Gam%dDeb", "Fournisseur!Histo.sArticle.Gam%dFin",
    "Articles!HistoAchats.sArticle.Gam%dDeb", "Articles!HistoAchats.sArticle.Gam%dFin",
    "CommandesClients.sArticle.Gam%dDeb", "CommandesClients.sArticle.Gam%dFin",
    "PalmaresCommandesArt.sArticle.Gam%dDeb", "PalmaresCommandesArt.sArticle.Gam%dFin",
    "PortefeuilleDevis.sArticle.Gam%dDeb", "PortefeuilleDevis.sArticle.Gam%dFin",
    "RotationStock.sArticle.Gam%dDeb", "RotationStock.sArticle.Gam%dFin",
    "EtatdeStock.sArticle.Gam%dDeb", "EtatdeStock.sArticle.Gam%dFin",
    "StatistiquesArticles.sArticle.Gam%dDeb", "StatistiquesArticles.sArticle.Gam%dFin",
};
constexpr uint32_t kDistributionTree = 21606;

bool SameBytes(const Chaine& a, const Chaine& b) {
  return a.GetLength() == b.GetLength() && a.Compare(b) == 0;
}

}  // namespace

TralonLoader::TralonLoader(const Chaine& dossierDictionary, const Chaine& programDictionary,
                           const Chaine& backupInfos, const Chaine& exercice)
    : EDicoLoader(dossierDictionary, programDictionary, backupInfos, exercice) {}

TralonLoader::~TralonLoader() = default;

void TralonLoader::Remember(DDicoHandler* target, const DDicoBase* mine) {
  const DDicoBase* theirs = target->GetItem(mine->GetAccelerator());
  if (!theirs) return;
  if (SameBytes(mine->GetNativeHeader(), theirs->GetNativeHeader()) &&
      SameBytes(mine->GetNativeDescription(), theirs->GetNativeDescription()))
    return;
  if (!m_rememberedIds) {
    m_rememberedIds = std::make_unique<std::vector<uint32_t>>();
    m_rememberedLabels = std::make_unique<std::vector<Chaine>>();
    m_rememberedDescriptions = std::make_unique<std::vector<Chaine>>();
  }
  m_rememberedIds->push_back(mine->GetAccelerator());
  m_rememberedLabels->push_back(mine->GetNativeHeader());
  m_rememberedDescriptions->push_back(mine->GetNativeDescription());
}

void TralonLoader::RememberLabel(DDicoHandler* target, uint32_t id) {
  if (const DDicoBase* mine = GetItem(id)) Remember(target, mine);
}

void TralonLoader::RememberAxisLabel(DDicoHandler* target, const char* pattern, int axis, bool isVariable) {
  Chaine name;
  name.Format(pattern, axis);
  const DDicoBase* mine = isVariable ? static_cast<const DDicoBase*>(GetDico()->FindVariable(name))
                                     : static_cast<const DDicoBase*>(GetDico()->FindRubric(name));
  if (mine) Remember(target, mine);
}

int TralonLoader::MergeOldDicoTo(DDicoHandler* target) {
  if (target) {
    for (uint32_t first : {2335u, 6199u, 2341u})
      for (uint32_t id = first; id < first + 5; ++id) RememberLabel(target, id);
    for (uint32_t id : kLabelIds) RememberLabel(target, id);
    for (uint32_t i = 0; i <= 8; ++i) {
      RememberLabel(target, 21229 + i);
      RememberLabel(target, 21250 + i);
    }
    for (uint32_t id : kLaterLabelIds) RememberLabel(target, id);
    for (int axis = 1; axis <= 3; ++axis) {
      for (uint32_t id : kAxisIds[axis - 1]) RememberLabel(target, id);
      RememberAxisLabel(target, "Gamme%d", axis, false);
      for (const char* pattern : kAxisVariables) RememberAxisLabel(target, pattern, axis, true);
    }
    RememberLabel(target, kDistributionTree);
  }
  return EDicoLoader::MergeOldDicoTo(target);
}

void TralonLoader::ApplyRememberedLabels() {
  if (!m_rememberedIds || !m_rememberedLabels || !m_rememberedDescriptions) return;
  DDicoBase* root = GetDico();
  for (size_t i = 0; i < m_rememberedIds->size(); ++i) {
    DDicoBase* item = GetItem((*m_rememberedIds)[i]);
    if (!item) continue;
    const bool itemModified = item->GetInternalFlag(DDicoBase::internalModified);
    const bool itemCreated = item->GetInternalFlag(DDicoBase::internalCreated);
    const bool rootModified = root->GetInternalFlag(DDicoBase::internalModified);
    const bool rootCreated = root->GetInternalFlag(DDicoBase::internalCreated);
    const Chaine& label = (*m_rememberedLabels)[i];
    const Chaine& description = (*m_rememberedDescriptions)[i];
    if (SameBytes(item->GetNativeHeader(), label) && SameBytes(item->GetNativeDescription(), description))
      continue;
    item->SetNativeHeader(label);
    item->SetNativeDescription(description);
    // Giving back labels is no change of the dictionary's own.
    item->SetInternalFlag(DDicoBase::internalCreated, itemCreated);
    item->SetInternalFlag(DDicoBase::internalModified, itemModified);
    root->SetInternalFlag(DDicoBase::internalCreated, rootCreated);
    root->SetInternalFlag(DDicoBase::internalModified, rootModified);
    if (GetUserVersion() == 0) SetUserVersion(1);
  }
  Save(16, nullptr, 11);
  m_rememberedIds.reset();
  m_rememberedLabels.reset();
  m_rememberedDescriptions.reset();
}

int TralonLoader::RunReorganisation(bool allTables, unsigned long options) {
  if (EAppServices* app = EAppServices::Get(); app && app->IsQuietRun()) options &= ~2ul;
  TralonReOrg launcher(this, allTables, nullptr, options);
  launcher.SetBackupInfos(GetBackupInfos());
  launcher.SetFolderName(GetFolderName(), GetExerciceName());
  if (!launcher.Start(reorgNewDico)) return dlReorgNotStarted;
  // Start returns once the work is over.
  tagReOrgInfos infos;
  const int status = launcher.GetStatus(&infos);
  if (status == reorgIdle) return dlReorgNotStarted;
  if (status == reorgFailed) return -1;
  m_reorganised = 1;
  return 0;
}

bool TralonLoader::TakeReorganised() {
  const bool reorganised = m_reorganised != 0;
  m_reorganised = 0;
  return reorganised;
}
