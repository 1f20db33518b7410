#pragma once
// The folders and settings of the HTML dashboard: the template root (the
// special folder "TableauDeBord/BO"), the template folder chosen in it
// (the company's own, the one chosen in the properties dialog, or
// "Defaut"), the user's private work folder where the page is generated,
// and the settings key "Tableau de bord" ("ModeleHtml",
// "LancerAuDemarrage"). User-interface thread.
#include <vector>

#include "base/Chaine.h"

namespace dashboard {

constexpr const char* kRegistryKey = "Tableau de bord";
constexpr const char* kModeleHtml = "ModeleHtml";
constexpr const char* kLancerAuDemarrage = "LancerAuDemarrage";
constexpr const char* kDefaultTemplate = "Defaut";
constexpr const char* kPageName = "TableauDeBord";
constexpr const char* kPageExtension = ".htm";
// The folder rule of the back office's template root.
constexpr const char* kTemplateRule = "TableauDeBord/BO";
// The rule of this program's template root (and of the templates shipped
// beside it): the back office's unless the program says another
// ("TableauDeBord/FO" for the register).
const char* DashboardTemplateRule();
void SetDashboardTemplateRule(const char* rule);

Chaine ReadModeleHtml();
bool WriteModeleHtml(const Chaine& name);
bool ReadLancerAuDemarrage();
bool WriteLancerAuDemarrage(bool on);

// The company name kept to its letters a-z, A-Z and digits (an accented
// letter or a sign is dropped).
Chaine CompanyFolderName(const Chaine& company);
// Whether `name` may name a sub-folder: not empty, not "." or "..", and
// without a separator.
bool IsUsableFolderName(const Chaine& name);

// The template root; with the shipped "Defaut" template copied into it
// when it has none yet (nothing of the user's is overwritten).
Chaine DashboardTemplateRoot();
// The template folder: with `useStored` the stored choice; otherwise the
// company-named folder (`company` the dossier's company name) when the
// root holds it, else the stored choice, else "Defaut". A stored name that
// is no usable folder name gives "Defaut".
Chaine GetDashboardTemplateFolder(bool useStored, const Chaine& company);
// The company name of the open dossier (its information record).
Chaine OpenDossierCompanyName();
// The template page of `folder`.
Chaine TemplatePage(const Chaine& folder);

// The sub-folders of `root`, sorted without regard to case.
std::vector<Chaine> ListTemplateFolders(const Chaine& root);

// The user's work folder of the company: "<cache>/Fenk/TableauDeBord/
// <name>" under $XDG_CACHE_HOME (else ~/.cache), each level made mode
// 0700 and checked to be the user's own folder and no link; empty when
// that cannot be had.
Chaine DashboardWorkFolder(const Chaine& company);

// Copies every regular file of `source` whose name matches `pattern`
// ("*.jpg"; without regard to case) into `destination`; with `overwrite`
// false an existing file is kept. A link is not followed. The number of
// files copied.
int CopyFiles(const Chaine& source, const Chaine& destination, const Chaine& pattern, bool overwrite);

}  // namespace dashboard
