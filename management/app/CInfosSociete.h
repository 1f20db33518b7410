#pragma once
// CInfosSociete: "Propriétés de la Société", the sheet of the company's
// information: its pages edit a copy of the dossier's identity record
// (CInfos), written back when the user confirms. Modal.
#include <QDialog>
#include <vector>

#include "base/Chaine.h"

class CSocieteAdresse;
class CSocieteContactPage;
class CSocieteIndentPage;
class CSocietePage;
class CSocieteProprietes;
class CSocieteSecurite;
class QTabWidget;

class CInfosSociete : public QDialog {
 public:
  enum { kTitle = 4630 };

  // The sheet over the open dossier's identity record.
  explicit CInfosSociete(QWidget* parent);
  ~CInfosSociete() override;

  QTabWidget* GetTabs() const { return m_tabs; }
  // The copy being edited.
  const std::vector<uint8_t>& GetRecord() const { return m_infos; }

  // OK: the checks, then the record written and the dossier updated; the
  // sheet stays open when a check refuses or nothing could be written.
  void accept() override;

 private:
  void OnPageChanged(int index);
  // Writes the copy over the stored record (made when there is none);
  // false when it could not be written.
  bool WriteRecord();

  std::vector<uint8_t> m_infos;
  Chaine m_dossier;
  Chaine m_nomInitial;
  QTabWidget* m_tabs;
  CSocieteIndentPage* m_identification;
  CSocieteContactPage* m_contact;
  CSocieteAdresse* m_adresse;
  CSocieteSecurite* m_securite;
  CSocieteProprietes* m_proprietes;
  // Which pages were shown.
  bool m_identificationShown = false;
  bool m_contactShown = false;
  bool m_adresseShown = false;
  bool m_securiteShown = false;
  int m_currentPage = -1;
  bool m_restoringPage = false;
};
