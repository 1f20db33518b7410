#pragma once
// CNewFileWizard: the five-page wizard "Création d'une Société" that
// collects what a new dossier starts with: the company name and the folder
// of the dossier, its legal identification, address and contact person
// (into an identity record), and the dossier's currency. It writes nothing
// to disk; its creator makes the dossier from its results after Finish.
#include <QWizard>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "data/ReferenceCaches.h"
#include "dict/Infos.h"

class QLineEdit;

class CNewFileWizard : public QWizard {
 public:
  // The identity record the wizard fills (all zero at start).
  static constexpr int kInfosSize = dict::Infos::LigneAffichageCalc.offset;
  // Pages, in order.
  enum { pageSociete, pageIdentification, pageAdresse, pageContact, pageDevise };

  // `watermark` and `header`: the wizard's pictures (none when null).
  explicit CNewFileWizard(QWidget* parent = nullptr, const QPixmap* watermark = nullptr,
                          const QPixmap* header = nullptr);
  ~CNewFileWizard() override;

  // The folder the new dossier goes into: the parent folder, then the
  // folder name (page 1).
  const Chaine& GetDossierFolderPath() const { return m_dossierPath; }
  const Chaine& GetFolderName() const { return m_folderName; }
  std::vector<uint8_t>& GetInfos() { return m_infos; }
  const std::vector<uint8_t>& GetInfos() const { return m_infos; }

  // The name proposed for the folder of the company `company` inside
  // `parent`: the company name made a valid file name without apostrophes,
  // followed by 1, 2, ... while a file or folder of that name exists there;
  // empty when nothing of the company name remains.
  static Chaine ProposeFolderName(const Chaine& company, const Chaine& parent);

  // Page 1 after a change of its controls: the folder name, the dossier
  // folder path and the state of Next.
  void UpdateFolder();
  // The identity record's text field at `offset` of `width` bytes.
  Chaine GetInfosText(int offset, int width) const;
  void SetInfosText(int offset, int width, const Chaine& text);

 protected:
  bool validateCurrentPage() override;
  void initializePage(int id) override;
  void done(int result) override;

 private:
  void BuildPages();
  void LoadModelCaches();
  void LeaveIdentification();

  std::vector<uint8_t> m_infos;
  // The countries of the model data: no dossier is needed.
  std::vector<SPaysCache> m_pays;
  Chaine m_dossierPath;
  Chaine m_folderName;
  // What the pages copy when they are first shown, once.
  bool m_adresseShown = false;
  bool m_contactShown = false;
};
