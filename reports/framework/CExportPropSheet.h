#pragma once
// CExportPropSheet: the selection sheet of a configurable export: the
// selection page of the exported table's list report (the contacts' page
// for the contact table), outside any report dialog. OK has the page store
// its choices (its apply handler), then ends the sheet with OK; the export
// reads them from the page. A table without a page gets an empty sheet
// without caption. User-interface thread.
#include <QDialog>
#include <cstdint>

class COptionContact;
class CPrintDefaultPage;
class QTabWidget;

class CExportPropSheet : public QDialog {
 public:
  enum { kContacts = 14979 };
  enum { IDS_CONTACTS = 7029 };  // "Export du fichier des contacts"

  explicit CExportPropSheet(uint32_t dicoId, QWidget* parent = nullptr);
  ~CExportPropSheet() override;

  // The sheet's caption and its page's set-up.
  void OnInitDialog();
  // QDialog::Accepted after OK.
  int DoModal();
  void OnOK();

  uint32_t GetDicoId() const { return m_dicoId; }
  // The page shown; null for a table without one.
  CPrintDefaultPage* GetPage() const;
  COptionContact* GetContactPage() const { return m_contact; }

 private:
  uint32_t m_dicoId;
  QTabWidget* m_tabs;
  COptionContact* m_contact = nullptr;
  bool m_initialised = false;
};
