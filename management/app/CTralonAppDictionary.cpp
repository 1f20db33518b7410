// The names of the variant axes in the data dictionary of the dossier.
#include <iterator>

#include "dict/Article.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonApp.h"

namespace {

enum { kStartSuffix = 7040, kEndSuffix = 7041 };
// The articles' own field of each axis.
constexpr uint32_t kArticleAxisFields[] = {dict::Article::CodeGamme1.id, dict::Article::CodeGamme2.id,
                                           dict::Article::CodeGamme3.id};
// The items that take the singular name of each axis.
constexpr uint32_t kAxisItems[3][3] = {{21060, 21323, 21335}, {21077, 21325, 21337}, {21079, 21327, 21339}};
// The variables that take the singular name.
const char* const kAxisVariables[] = {"Article.Gamme%d", "Ligne.Gamme%d", "LigneComp.Gamme%d", "TQstat.Gamme%d"};
// The reports whose range criteria name the axis.
const char* const kReports[] = {"Articles!Liste",       "Articles!Historique", "Clients!Historique",
                                "Articles!Mouvements",  "StatsComparatives",   "Articles!Réappro",
                                "CommandesFourn",       "StatistiquesCroisees", "StatCroiseesFourn",
                                "Articles!Dispo",       "Fournisseur!Histo",   "Articles!HistoAchats",
                                "CommandesClients",     "PalmaresCommandesArt", "PortefeuilleDevis",
                                "RotationStock",        "EtatdeStock",         "StatistiquesArticles"};

// Gives `item` a new header and, when not empty, a new description; the
// change marks a table as renamed but leaves the modified marks of the
// item and of the dictionary as they were.
void SetItemTexts(DDicoBase* item, const Chaine& header, const Chaine& description) {
  if (!item) return;
  DDicoHandler* handler = item->GetDicoHandler();
  DDicoBase* root = handler ? handler->GetDico() : nullptr;
  const bool itemModified = item->GetInternalFlag(DDicoBase::internalModified);
  const bool dicoModified = root && root->GetInternalFlag(DDicoBase::internalModified);
  item->SetNativeHeader(header);
  if (!description.IsEmpty()) item->SetNativeDescription(description);
  if (item->GetKind() == DDicoBase::kindTable) item->SetInternalFlag(DDicoBase::internalCreated, true);
  item->SetInternalFlag(DDicoBase::internalModified, itemModified);
  if (root) root->SetInternalFlag(DDicoBase::internalModified, dicoModified);
  if (handler && handler->GetUserVersion() == 0) handler->SetUserVersion(1);
}

void SetItemTextsById(DDicoHandler& dico, uint32_t id, const Chaine& header, const Chaine& description) {
  SetItemTexts(dico.GetItem(id), header, description);
}

// The articles' own field of axis `axis` takes `header`, and their table
// is marked as renamed. Found by id, not by its place among the table's
// items, which another dictionary orders otherwise.
void SetAxisFieldTexts(DDicoHandler& dico, int axis, const Chaine& header) {
  if (axis < 0 || axis >= static_cast<int>(std::size(kArticleAxisFields))) return;
  DDicoBase* table = dico.GetItem(dict::Article::kTableId);
  DDicoBase* field = dico.GetItem(kArticleAxisFields[axis]);
  if (!table || !field) return;
  SetItemTexts(field, header, Chaine());
  table->SetInternalFlag(DDicoBase::internalCreated, true);
}

// A variable named "<table>.<variable>" (the table's name up to the first
// full stop); null when none.
DDicoBase* FindQualifiedVariable(DDicoHandler& dico, const Chaine& name) {
  const int dot = name.FindChar('.');
  if (dot <= 0 || !dico.GetDico()) return nullptr;
  DRubricTable* table = dico.GetDico()->FindRubric(name.Left(dot));
  return table ? table->FindVariable(name.Mid(dot + 1, name.GetLength() - dot - 1)) : nullptr;
}

void SetItemTextsByName(DDicoHandler& dico, const char* pattern, int number, bool variable, const Chaine& header,
                        const Chaine& description) {
  Chaine name;
  name.Format(pattern, number);
  DDicoBase* item = variable ? FindQualifiedVariable(dico, name)
                             : (dico.GetDico() ? dico.GetDico()->FindRubric(name) : nullptr);
  SetItemTexts(item, header, description);
}

}  // namespace

void CTralonApp::RenameVariantAxis(int axis, const Chaine& singular, const Chaine& plural, DDicoHandler* dico) {
  if (!dico) {
    const ESchema* schema = GetSchema();
    dico = schema ? schema->GetDico() : nullptr;
  }
  if (!dico || axis < 0) return;
  const int number = axis + 1;
  if (axis <= 2)
    for (uint32_t id : kAxisItems[axis]) SetItemTextsById(*dico, id, singular, Chaine());
  SetAxisFieldTexts(*dico, axis, singular);
  SetItemTextsByName(*dico, "Gamme%d", number, false, plural, singular);
  for (const char* variable : kAxisVariables) SetItemTextsByName(*dico, variable, number, true, singular, Chaine());
  Chaine start;
  Chaine end;
  start.LoadString(kStartSuffix);
  end.LoadString(kEndSuffix);
  for (const char* report : kReports) {
    SetItemTextsByName(*dico, (Chaine(report) + ".sArticle.Gam%dDeb").GetString(), number, true, singular + start,
                       Chaine());
    SetItemTextsByName(*dico, (Chaine(report) + ".sArticle.Gam%dFin").GetString(), number, true, singular + end,
                       Chaine());
  }
}
