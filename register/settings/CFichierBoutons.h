#pragma once
// CFichierBoutons: the button layout file of a register, "affichage" with
// the till number and ".xml" in the dossier folder: the pads' buttons by
// section ("Articles", "Familles", "Rayons", "Divers") under the root.
// Read whole when the sales screen opens, written whole in layout mode.
#include "base/Chaine.h"
#include "framework/nardel/EXMLReader.h"

class CFichierBoutons {
 public:
  // Messages: the file cannot be written; an unreadable file was moved
  // aside; an unreadable file could not be moved and is kept.
  static constexpr unsigned kMsgNonSauvegarde = 6647;
  static constexpr unsigned kMsgFichierRenomme = 64964;
  static constexpr unsigned kMsgFichierConserve = 64965;

  // The file of the till `tillNumber` (three digits, empty without a
  // current till) in `folder`.
  static Chaine BuildPath(const Chaine& folder, const Chaine& tillNumber);
  // Bounds of a file read.
  static EXMLLimits Limits();

  // Reads the file; without a file the document starts with a bare root.
  // A file that cannot be read is moved aside under a new name, a warning
  // names both, and the pads start empty; when it cannot be moved either,
  // it is kept and Save never writes over it. A "Divers" section is added
  // when missing.
  void Load(const Chaine& path);
  // With `write`, writes the whole document to `path` through a new file.
  // A file without write permission is skipped silently; one that cannot
  // be opened or written gives message 6647 with the path. True when the
  // file was written.
  bool Save(bool write, const Chaine& path);

  EXMLElement Root() const { return m_doc.Data(); }
  // The holder of a pad's buttons, made (with its "n") when missing: the
  // article pad of department and family, the family pad of a department,
  // the department pad (the last "Rayons"), the function-key pad.
  EXMLElement HolderArticles(const Chaine& rayon, const Chaine& famille);
  EXMLElement HolderFamilles(const Chaine& rayon);
  EXMLElement HolderRayons();
  EXMLElement HolderDivers();
  // Where an unreadable file was moved; empty when none was.
  const Chaine& GetMovedTo() const { return m_movedTo; }

 private:
  EXMLReader m_doc;
  Chaine m_movedTo;
  Chaine m_kept;  // an unreadable file that could not be moved
};
