#pragma once
// EQuilvex: the report model designer. This system has no designer: models
// are written as files (see PlandorModel.h), and Run fails.
#include "base/Chaine.h"

class EQuilvex {
 public:
  explicit EQuilvex(const Chaine& application) : m_application(application) {}

  void SetDico(const Chaine& dictionaryFile) { m_dico = dictionaryFile; }
  void SetFolder(const Chaine& folder, int mode) {
    m_folder = folder;
    m_mode = mode;
  }
  void SetFamille(const Chaine& family) { m_family = family; }
  void SetModele(const Chaine& model) { m_model = model; }
  // Opens the designer on the model; 0: the designer is not available.
  int Run() { return 0; }

 private:
  Chaine m_application;
  Chaine m_dico;
  Chaine m_folder;
  int m_mode = -1;
  Chaine m_family;
  Chaine m_model;
};
