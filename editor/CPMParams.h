#pragma once
// CPMParams: what the editor works on, given by its command line (or, for
// what the command line lacks, by its settings dialog) at start-up: the
// template to open, the data dictionary, the country, the dictionary
// macros and the template folders. `theParams` holds the process's: filled
// once at start-up, read afterwards by the document, the file commands,
// the template lists and the dictionary pane. User-interface thread.
#include "base/Chaine.h"
#include "base/PTableauClefs.h"
#include "device/CDeviceReportList.h"

// The dictionary macros: sorted and unique without regard to case, a name
// added again in another case keeping its last spelling.
using CPMMacros = PTableauClefs<PTableauClefsRootS<Chaine, StandardNCComp>>;

class CPMParams {
 public:
  // The separator of the template argument's family and name.
  static constexpr char kTemplateSeparator = '@';

  // The template argument: a family, "@" and a template name; empty when
  // none was given.
  Chaine m_template;
  // The data dictionary file.
  Chaine m_dicoPath;
  // Three letters after normalisation ("FRA", "ESP", "CHE"), or what was
  // given.
  Chaine m_country;
  CPMMacros m_macros;
  // The template folders by kind: system, shared (the users'), legacy.
  CDeviceReportList::Folders m_folders;

  // The folder of `kind`; a kind absent is added with an empty folder.
  Chaine& Folder(CDeviceReportList::DirType kind) { return m_folders[kind]; }

  // The template argument split at its first separator: the family before
  // it, the name after it; without one the whole text is the family and
  // the name is empty.
  void SplitTemplate(Chaine& family, Chaine& name) const;
};

extern CPMParams theParams;

// The country code `code` as the editor keeps it: the codes of France and
// of its overseas departments and territories ("FR", "GP", "GLP", "GF",
// "GUF", "MQ", "MTQ", "NC", "NCL", "PF", "PYF", "PM", "SPM", "TF", "ATF",
// "RE", "REU", "WF", "WLF", "YT", "MYT") become "FRA", "ES" "ESP" and
// "CH" "CHE"; any other code stays as it is. With `ignoreCase` the codes
// are recognised in any case (the start-up's rule), else only as written
// here (the settings dialog's).
Chaine NormaliserPays(const Chaine& code, bool ignoreCase);
