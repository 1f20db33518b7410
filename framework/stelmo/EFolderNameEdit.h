#pragma once
// EFolderNameEdit: a button edit whose button chooses a folder. The
// chooser is titled with the prompt and shows, beside the folders, the
// files of the name given (the file the folder is expected to hold).
#include "framework/stelmo/EButtonEdit.h"

class EFolderNameEdit : public EButtonEdit {
 public:
  using EButtonEdit::EButtonEdit;

  // `startFolder`: where the chooser opens while the edit is empty.
  void SetFolderParams(const Chaine& prompt, const Chaine& fileName, const Chaine& startFolder);

 protected:
  QString Browse(const QString& current) override;

 private:
  Chaine m_prompt;
  Chaine m_fileName;
  Chaine m_start;
};
