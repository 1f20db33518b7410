#pragma once
// Where the standard letters live: the folder "Lettres" of the user's
// documents, one folder per table (its dictionary name), binders as its
// sub-folders, templates as RTF files. Every name typed by a user or read
// from a folder goes through one check before it becomes a path, so that
// nothing is made, read or deleted outside the letters folder.
#include <vector>

#include "base/Chaine.h"

namespace letters {

// A binder or template name that may become a path: not empty, no "/",
// "\", "..", NUL or control character, at most `maxLength` characters.
bool IsSafeName(const Chaine& name, int maxLength = 255);
// Whether `path`, once made canonical, lies inside `folder`.
bool IsInside(const Chaine& folder, const Chaine& path);

// The folder "Lettres" of the special folder "UserDocuments" (made when
// missing). At its first use it is made as a copy of the "Lettres" of
// "DocumentsSysteme"; a folder already there, even empty, is left as it
// is, and a copy never overwrites a file. Empty when no folder can be had.
Chaine LettersRoot();
// The letters folder of the table of dictionary name `table` (not made).
Chaine LettersFolder(const Chaine& table);
// The default template of the table: "<Lettres>/<table>.rtf".
Chaine DefaultTemplate(const Chaine& table);
// The template `name` of `binder` (empty: none) in `folder`, or, with
// `binderOnly`, the binder's folder; empty for an unsafe name.
Chaine TemplatePath(const Chaine& folder, const Chaine& name, const Chaine& binder, bool binderOnly = false);

// What the letters folder holds, in the file system's order: binders with
// their "*.rtf" templates (without regard to case), and the files of the
// folder itself, any extension, by their names without extension.
struct Entry {
  Chaine name;
  bool binder = false;
  std::vector<Chaine> templates;
};
std::vector<Entry> ListFolder(const Chaine& folder);

enum class Made { kMade, kRefused, kExists, kFailed };
// Makes the binder `name` in `folder` (the folder too when missing).
Made MakeBinder(const Chaine& folder, const Chaine& name);
// Copies `defaultTemplate` as the new template `name` of `binder`; an
// existing template is never overwritten.
Made MakeTemplate(const Chaine& folder, const Chaine& defaultTemplate, const Chaine& name, const Chaine& binder);
// Whether the template exists already.
bool TemplateExists(const Chaine& folder, const Chaine& name, const Chaine& binder);
// Deletes a template, or an empty binder; false when it is not there, is
// outside the folder or cannot be deleted.
bool RemoveTemplate(const Chaine& folder, const Chaine& name, const Chaine& binder);
bool RemoveBinder(const Chaine& folder, const Chaine& binder);

}  // namespace letters
