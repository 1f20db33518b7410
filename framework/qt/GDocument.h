#pragma once
// GDocument: a document open in the program (a record or list window's
// data). The application keeps the open documents, asks to save the
// modified ones and closes them.
#include "base/Chaine.h"

class GDocument {
 public:
  virtual ~GDocument() = default;

  // The name the user knows the document by.
  virtual Chaine GetTitle() const = 0;
  // True when it holds changes not saved yet.
  virtual bool IsModified() const = 0;
  // Saves the changes; false when they could not be saved.
  virtual bool DoSave() = 0;
  // The document closes: its windows and what it holds go.
  virtual void OnCloseDocument() {}
};
