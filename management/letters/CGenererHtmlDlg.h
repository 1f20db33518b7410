#pragma once
// "Générer une page HTML": the current record of the article or customer
// list, or every record selected in it, made into an HTML page from a
// template of "HTML/<table>" in the program's data folder, and opened in
// the browser. The values are escaped for HTML; only the fields the
// program marks as its own HTML go in as they are. A template may repeat
// one block, between "-First-" and "-End-", once per selected record.
// The page is a new file of the program's private folder.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/merge/RemplFieldAccess.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "ui/GDialog.h"

class EDataTable;
class QComboBox;
class QPushButton;

class CGenererHtmlDlg : public GDialog {
 public:
  enum { IDD = 4018, IDC_MODELE = 27017, IDC_EDITER = 25705, IDOK = 1 };
  // The largest template read.
  static constexpr int kMaxTemplate = 4 << 20;

  // `record`: the list's current record (null: none); `positions`: the
  // records selected (null: none).
  CGenererHtmlDlg(int tableId, const uint8_t* record, const std::vector<int32_t>* positions, QWidget* parent);
  ~CGenererHtmlDlg() override;

  bool OnInitDialog() override;
  // The template folder of the table: "HTML/<table>" of the program's data.
  Chaine GetTemplateFolder() const;
  // The chosen template's path; empty without one.
  Chaine GetTemplatePath() const;
  // "&Editer": the field picker, and the template opened with the desktop.
  void OnEditer();
  // Merges the chosen template into a new page and opens it; the page's
  // path, empty when none could be written.
  Chaine Generate();
  // The page of `text` merged on the records: once as a whole, or its
  // block once per record between its head and tail.
  Chaine MergePage(const Chaine& text);

  QComboBox* GetTemplates() const { return m_templates; }
  const std::vector<Chaine>& GetFileNames() const { return m_files; }
  RemplFieldAccess& GetFieldAccess() { return m_access; }

 protected:
  void OnOK() override;
  // The records the templates are offered besides the table's.
  virtual void RegisterRecords();

  int m_tableId;
  std::unique_ptr<EDataTable> m_table;
  std::unique_ptr<EDataTable> m_infos;
  std::unique_ptr<EDataTable> m_societe;
  std::vector<uint8_t> m_record;
  std::vector<int32_t> m_positions;
  RemplFieldAccess m_access;

 private:
  void FillTemplates();
  void WriteVariablesFile();

  QComboBox* m_templates = nullptr;
  std::vector<Chaine> m_files;
  QPushButton* m_ok = nullptr;
  QPushButton* m_edit = nullptr;
};

class CArticleHtml : public CGenererHtmlDlg {
 public:
  CArticleHtml(const uint8_t* record, const std::vector<int32_t>* positions, QWidget* parent = nullptr)
      : CGenererHtmlDlg(dict::Article::kTableId, record, positions, parent) {}
};

class CClientHtml : public CGenererHtmlDlg {
 public:
  CClientHtml(const uint8_t* record, const std::vector<int32_t>* positions, QWidget* parent = nullptr)
      : CGenererHtmlDlg(dict::Client::kTableId, record, positions, parent) {}
};
