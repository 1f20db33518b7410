#pragma once
// CExportPropSheet: the selection sheet of a configurable export: the
// selection page of the exported table's list report (customers,
// suppliers, contacts, articles, article families, generic articles),
// outside any report dialog. OK has the page store
// its choices (its apply handler), then ends the sheet with OK; the export
// reads them from the page. A table without a page gets an empty sheet
// without caption. User-interface thread.
#include <QDialog>
#include <cstdint>

#include "base/Chaine.h"

class COptionArticle;
class COptionArticleMaster;
class COptionClient;
class COptionContact;
class COptionFournisseur;
class COptionRanges;
class CPrintDefaultPage;
class QTabWidget;

class CExportPropSheet : public QDialog {
 public:
  enum { kArticles = 1116, kClients = 1190, kFamilles = 1379, kFournisseurs = 1427, kContacts = 14979,
         kArticlesGeneriques = 19744 };
  enum {
    IDS_ARTICLES = 5136,      // "Export du fichier des articles"
    IDS_FOURNISSEURS = 5137,  // "Export du fichier des fournisseurs"
    IDS_CLIENTS = 5138,       // "Export du fichier des clients"
    IDS_ARTICLES_GENERIQUES = 6664,  // "Export des %s"
    IDS_CONTACTS = 7029,      // "Export du fichier des contacts"
    IDS_FAMILLES = 7203,      // "Export des familles d'articles"
  };
  // The caption of the sheet of `dicoId` (empty for a table without page);
  // the generic articles' names the table by its description.
  static Chaine Caption(uint32_t dicoId);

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
  COptionClient* GetClientPage() const { return m_client; }
  COptionArticle* GetArticlePage() const { return m_article; }
  COptionRanges* GetFamillePage() const { return m_famille; }
  COptionFournisseur* GetFournisseurPage() const { return m_fournisseur; }
  COptionArticleMaster* GetArticleMasterPage() const { return m_articleMaster; }

 private:
  uint32_t m_dicoId;
  QTabWidget* m_tabs;
  COptionClient* m_client = nullptr;
  COptionArticle* m_article = nullptr;
  COptionContact* m_contact = nullptr;
  COptionRanges* m_famille = nullptr;
  COptionFournisseur* m_fournisseur = nullptr;
  COptionArticleMaster* m_articleMaster = nullptr;
  bool m_initialised = false;
};
