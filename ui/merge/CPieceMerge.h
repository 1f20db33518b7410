#pragma once
// The merge of a document into an e-mail template: the template's sections
// (header, line section between "-Debut-" and "-Fin-", component section
// between "-DebutLC-" and "-FinLC-", footer), the list merge over the
// document's lines, and the files it reads and writes.
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "base/Chaine.h"

class QPrinter;
class RemplFieldAccess;

// Largest template, and largest merged output, handled.
constexpr int kMaxTemplateSize = 16 << 20;
constexpr int kMaxMergeOutput = 64 << 20;

struct STemplateSections {
  Chaine header, lines, components, footer;
  bool withComponents = false;  // the component section is merged
  // The template is merged as a list: header, lines and footer all hold
  // text. Otherwise it is merged once as a whole.
  bool listMode = false;
};

// Cuts a template into its sections. The line before each closing marker
// loses its line end (LF or CR LF; any other last character when there is
// no line end).
STemplateSections CutTemplate(const Chaine& text);

// The document's lines as the merge walks them: each call positions the
// records whose fields the sections show; false when there is no more.
class IMergeLines {
 public:
  virtual ~IMergeLines() = default;
  virtual bool FirstLine() = 0;
  virtual bool NextLine() = 0;
  virtual bool FirstComponent() = 0;
  virtual bool NextComponent() = 0;
};

// Merges `text` in `mode` (RemplEngine's) against `access`: as a list over
// `lines`, then one more pass over the whole result for the header's and
// footer's variables; or once as a whole. False when the output would pass
// kMaxMergeOutput.
bool MergeDocument(const Chaine& text, int mode, RemplFieldAccess& access, IMergeLines& lines, Chaine& out);

// Reads a whole template; false (`text` empty) when it cannot be read, is
// larger than kMaxTemplateSize, or, for RTF, is no RTF document (a Word
// ".doc" file).
bool ReadTemplate(const Chaine& path, bool rtf, Chaine& text);

// The title an HTML template is listed under: the text between "<title>"
// and "</title>" (lower case) when both exist in that order and it is not
// empty; an empty text when the file has no title at all (not listed);
// else `fileName`.
Chaine HtmlTemplateTitle(const Chaine& text, const Chaine& fileName, bool& listed);

// The text of the variables tool's file "ZelkVars.ini": the dictionary's
// path, then the rubric names, then "Infos".
Chaine ZelkVarsText(const Chaine& dictionaryPath, const std::vector<Chaine>& rubrics);

// Prints a merged document on `printer`: text as it is, HTML laid out with
// the pictures of `folder` (local files only), RTF as the text the base
// library's reader finds in it. False when the printer failed.
bool PrintMerged(const Chaine& merged, int mode, const Chaine& folder, QPrinter& printer);

// The folder of one merge: a private folder of the user's temporary folder
// (mode 0700), removed with everything in it when the object goes.
class CMergeOutput {
 public:
  CMergeOutput();
  bool IsValid() const { return m_folder && m_folder->isValid(); }
  Chaine GetPath() const;
  // Writes `content` as the file `name` of the folder: a previous copy of
  // ours is removed first and the file is created exclusively. The name
  // loses every character but letters, digits, "-", "_" and the dot of its
  // extension. The file's path, empty when it could not be written.
  Chaine Write(const Chaine& name, const Chaine& content);
  // Copies the file `source` into the folder under its own name, replacing
  // our previous copy; false when it could not be copied.
  bool CopyIn(const Chaine& source);

 private:
  Chaine WriteBytes(const Chaine& name, const char* data, size_t size);
  std::unique_ptr<QTemporaryDir> m_folder;
};

// A file name safe in the merge folder (see CMergeOutput::Write); empty
// when nothing is left.
Chaine SafeFileName(const Chaine& name);

// The mail settings of a document type: "<type name>.ini" of the data
// folder, section "Envoi".
struct SEnvoiSettings {
  bool html = false, rtf = false, txt = false;
  Chaine subject, message, modele;

  // The file of type `typeName` in `folder`; empty when the name could
  // leave the folder.
  static Chaine PathFor(const Chaine& folder, const Chaine& typeName);
  // False, the defaults kept, when the file cannot be read.
  bool Load(const Chaine& path);
  // Writes the formats and the template; the subject and the message only
  // when they differ from `caption`. Line breaks are kept as "\n". False
  // when the file cannot be written.
  bool Save(const Chaine& path, const Chaine& caption) const;
};
