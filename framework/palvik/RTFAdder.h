#pragma once
// RTFAdder: RTF documents joined into one document, written to one file.
// The first document gives the joined document its header (font, colour
// and style tables); each further document's body follows a separator
// ("\page" for letters: each starts on a new page), in a group of its own
// so that its formatting stays its own. A text that is no RTF document is
// taken as body text. The file is made only by Close, in a folder that is
// the program's own (PrivateOutputFolder::WriteNew).
#include "base/Chaine.h"

class RTFAdder {
 public:
  RTFAdder() = default;
  // Binds the file Close writes; `append`: the file's document, when it
  // exists, is read first and the new documents follow it.
  void SetFileName(const Chaine& path, bool append);
  const Chaine& GetFileName() const { return m_path; }
  // Appends `rtf`, `separator` standing between it and what came before.
  void AddRTF(const Chaine& rtf, const Chaine& separator);
  // Empties the accumulated documents (the file stays bound).
  void Reset();
  // Writes the joined document to the bound file, replacing a file this
  // process wrote there before. False when nothing is bound or the file
  // cannot be written.
  bool Close();
  // The joined document: empty when nothing was added.
  Chaine GetRTFDocument() const;
  int GetCount() const { return m_count; }

  // The body of an RTF document: what follows its header (the "\rtf1"
  // group's leading control words and header tables) up to its closing
  // brace; a text that is no RTF document as it is.
  static Chaine BodyOf(const Chaine& rtf);

 private:
  Chaine m_path;
  Chaine m_head;   // the first document up to its closing brace
  Chaine m_tail;   // the further documents
  int m_count = 0;
};
