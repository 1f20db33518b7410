#pragma once
// CTQDocManager: the document templates of the program. Only the dossier
// and the print templates take part in the shell's file handling (opening
// a file, file types); the others are set aside, yet every template takes
// part in saving and closing all documents.
#include <memory>
#include <vector>

#include "ui/GDocTemplate.h"

class CTQDocManager {
 public:
  CTQDocManager() = default;
  // Deletes the set-aside templates marked for auto-deletion, then the
  // shell's own.
  ~CTQDocManager();
  CTQDocManager(const CTQDocManager&) = delete;
  CTQDocManager& operator=(const CTQDocManager&) = delete;

  // The prompt that every template asks before closing a modified document.
  void SetSaveModified(GDocTemplate::SaveModifiedFn ask);

  // Takes `docTemplate`: the dossier and print templates go to the file
  // handling's list, any other is set aside. A template not marked for
  // auto-deletion stays its caller's. Nothing for null.
  void AddDocTemplate(GDocTemplate* docTemplate);
  // The templates the file handling sees, and those set aside, in order.
  const std::vector<GDocTemplate*>& GetFileTemplates() const { return m_templates; }
  const std::vector<GDocTemplate*>& GetSetAsideTemplates() const { return m_setAside; }
  // The file handling's template for `path`; null when none matches.
  GDocTemplate* MatchFile(const Chaine& path) const;

  // The file handling's templates first, then each set-aside one in order;
  // false at the first refusal.
  bool SaveAllModified();
  // The file handling's templates, then each set-aside one in order.
  void CloseAllDocuments(bool endSession);
  // Documents open, in every template.
  int GetDocumentCount() const;

 private:
  std::vector<GDocTemplate*> m_templates;
  std::vector<GDocTemplate*> m_setAside;
  GDocTemplate::SaveModifiedFn m_saveModified;
};
