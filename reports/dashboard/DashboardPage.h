#pragma once
// The generation of the HTML dashboard page: the template page
// "TableauDeBord.htm" of the template folder, read as Windows-1252, its
// list blocks (between "<!--XxxDeb-->" and "<!--XxxFin-->") repeated with
// the company's figures, its "${...}" placeholders merged (every value
// escaped as HTML text), written as UTF-8 into the user's work folder with
// the template's images. User-interface thread.
#include <QByteArray>

#include "base/Chaine.h"
#include "base/sTime.h"
#include "framework/orvasse/EDate.h"
#include "reports/dashboard/DashboardFigures.h"

namespace dashboard {

struct BlockMarkers {
  const char* name;   // the short name of its page field ("Section.<name>")
  const char* start;  // "<!--...Deb-->"
  const char* end;    // "<!--...Fin-->"
};
constexpr int kBlockCount = 17;
// The blocks in the order they are built.
extern const BlockMarkers kBlocks[kBlockCount];

// The largest template page read, and the largest page written.
constexpr int kMaxTemplateBytes = 2 << 20;
constexpr int kMaxPageBytes = 32 << 20;
// The rows of a list block.
constexpr int kMaxRows = 5;

// Cuts `block` out of `page`: the text between its first start marker and
// the first end marker after it becomes `rowTemplate`, and the placeholder
// "${Section.<name>}" stands in the page where the block was. False, the
// page unchanged, when a marker is missing or the end comes first.
bool CutBlock(Chaine& page, const BlockMarkers& block, Chaine& rowTemplate);

// Reads a template page (Windows-1252); false, `text` empty, when it
// cannot be read or passes kMaxTemplateBytes.
bool ReadDashboardTemplate(const Chaine& path, Chaine& text);
// The page as UTF-8, its charset declared "utf-8": a declared charset is
// replaced, else a declaration is put after "<head>" (or in front).
QByteArray PageToUtf8(const Chaine& page);

struct PageContext {
  EDate today;
  sTime now;
  Chaine company;         // the dossier's company name (work folder)
  Chaine workFolder;      // empty: the user's work folder of the company
  Chaine templateFolder;  // where the images are copied from
  Progress progress;
};

// Writes the merged page into `work` (as PageToUtf8 gives it) with the
// pictures of `templateFolder` (none when empty): `pagePath` names the
// page written; false, and `pagePath` kept, when it cannot be written.
bool WriteDashboardPage(const Chaine& merged, const Chaine& templateFolder, const Chaine& work, Chaine& pagePath);

// Generates the page of the template page `path` (the given context's
// template folder, made when missing, holds its images): on success
// `path` names the page written in the work folder; otherwise it keeps
// its value and nothing is written.
// The same from the template's text (already read).
bool GenerateDashboardPage(const Chaine& templateText, const PageContext& context, Chaine& pagePath);
// With `generate` the page of another program (the register's).
using PageGenerator = bool (*)(const Chaine& templateText, const PageContext& context, Chaine& pagePath);
bool FillDashboardTemplate(Chaine& path, const PageContext& context, PageGenerator generate = GenerateDashboardPage);

// Which template folder the next generation uses: the stored choice once
// after the properties dialog changed it, the company's folder otherwise.
class TemplateChoice {
 public:
  void StoredChoiceChanged() { m_stored = true; }
  Chaine NextFolder(const Chaine& company);

 private:
  bool m_stored = false;
};

}  // namespace dashboard
