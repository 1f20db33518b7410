#pragma once
// EFileNameEdit: a button edit whose button chooses a file, to open
// (mode 0) or to save (mode 1), with a default extension and a filter
// written as "Name (*.ext)|*.ext|Other (*.*)|*.*||".
#include "framework/stelmo/EButtonEdit.h"

class EFileNameEdit : public EButtonEdit {
 public:
  enum { kModeOpen = 0, kModeSave = 1 };

  using EButtonEdit::EButtonEdit;

  // The chooser's mode, default extension (without its dot) and filter;
  // `path` becomes the edit's text.
  void SetFileParams(int mode, const Chaine& defaultExtension, const Chaine& filter, const Chaine& path);

  // The filter as Qt's file chooser takes it: "Name (*.ext);;Other (*.*)".
  static QString ChooserFilter(const Chaine& filter);

 protected:
  QString Browse(const QString& current) override;

 private:
  int m_mode = kModeOpen;
  Chaine m_extension;
  Chaine m_filter;
};
