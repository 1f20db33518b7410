#include "register/settings/CFichierBoutons.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/EAppServices.h"
#include "framework/palvik/EVariant.h"
#include "trace/Vistrel.h"

namespace {

constexpr uint16_t kTraceBoutons = 0x01;

// The child of `parent` named `name` whose "n" is `n`, added when missing.
EXMLElement Numbered(EXMLElement parent, const char* name, const Chaine& n) {
  for (int i = 0; i < parent.Size(); ++i) {
    const EXMLElement child = parent[i];
    if (child.GetName() == name && child.HasAttribute("n") && child.GetAttribute("n").AsChaine() == n) return child;
  }
  EXMLElement added = parent.Add(name);
  added.SetAttribute("n", n);
  return added;
}

EXMLElement Section(EXMLElement root, const char* name) {
  EXMLElement section = root.Sub(name);
  return section.IsNull() ? root.Add(name) : section;
}

// Renames `from` to `to` unless `to` exists.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a second name, then the first dropped.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  return unlink(from.c_str()) == 0;
}

// Moves an unreadable file to "<name>.illisible.xml", or the first of
// "<name>.illisible-2.xml" onwards that does not exist; empty when it
// cannot be moved.
Chaine MoveAside(const Chaine& path) {
  Chaine stem = path;
  if (stem.GetLength() > 4 && stem.Right(4).CompareNoCase(".xml") == 0) stem = stem.Left(stem.GetLength() - 4);
  for (int i = 1; i <= 100; ++i) {
    Chaine target = stem + ".illisible";
    if (i > 1) {
      Chaine number;
      number.Format("-%d", i);
      target += number;
    }
    target += ".xml";
    if (RenameNoReplace(ToNativePath(path), ToNativePath(target))) return target;
    if (errno != EEXIST) return Chaine();
  }
  return Chaine();
}

void Warn(unsigned id, const Chaine& a, const Chaine& b = Chaine()) {
  Chaine text;
  text.FormatId(id, a, b);
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                0);
}

}  // namespace

Chaine CFichierBoutons::BuildPath(const Chaine& folder, const Chaine& tillNumber) {
  return CombinePath(folder, "affichage" + tillNumber + ".xml");
}

EXMLLimits CFichierBoutons::Limits() {
  EXMLLimits limits;
  limits.size = 16 << 20;
  limits.depth = 8;  // root, section, department, family, button
  limits.elements = 200000;
  limits.attribute = 4096;
  return limits;
}

void CFichierBoutons::Load(const Chaine& path) {
  m_movedTo.Empty();
  m_kept.Empty();
  struct stat st;
  const bool exists = lstat(ToNativePath(path).c_str(), &st) == 0;
  if (!exists || !m_doc.Read(path, Limits())) {
    if (exists) {
      const int error = m_doc.GetReadError();
      m_movedTo = MoveAside(path);
      Chaine trace;
      trace.Format("Fichier des boutons illisible (erreur %d) : %s", error, path);
      Vistrel("CFichierBoutons::Load", kTraceBoutons).Print(trace);
      if (!m_movedTo.IsEmpty()) {
        Warn(kMsgFichierRenomme, path, m_movedTo);
      } else {
        m_kept = path;
        Warn(kMsgFichierConserve, path);
      }
    }
    m_doc.Create("root");
  }
  EXMLElement root = m_doc.Data();
  if (!root.Exist("Divers")) root.Add("Divers");
}

bool CFichierBoutons::Save(bool write, const Chaine& path) {
  if (!write) return false;
  const std::string native = ToNativePath(path);
  // An unreadable file that stayed in place keeps what it holds.
  if (!m_kept.IsEmpty() && ToNativePath(m_kept) == native) return false;
  struct stat st;
  const bool exists = stat(native.c_str(), &st) == 0;
  if (exists && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return false;
  // Only a regular file is ever written (opening a pipe would wait).
  const int fd = exists && !S_ISREG(st.st_mode) ? -1 : open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 || !m_doc.Write(path)) {
    if (fd >= 0) {
      close(fd);
      if (!exists) unlink(native.c_str());
    }
    Warn(kMsgNonSauvegarde, path);
    return false;
  }
  close(fd);
  return true;
}

EXMLElement CFichierBoutons::HolderArticles(const Chaine& rayon, const Chaine& famille) {
  return Numbered(Numbered(Section(Root(), "Articles"), "Rayon", rayon), "Famille", famille);
}

EXMLElement CFichierBoutons::HolderFamilles(const Chaine& rayon) {
  return Numbered(Section(Root(), "Familles"), "Rayon", rayon);
}

EXMLElement CFichierBoutons::HolderRayons() { return Section(Root(), "Rayons"); }

EXMLElement CFichierBoutons::HolderDivers() { return Section(Root(), "Divers"); }
