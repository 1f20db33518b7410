#pragma once
// CImportCommandeChoixClient: which local customer or article stands for
// a received one ("Choix du client...", "Choix de l'article..."): what was
// received, then one row per candidate and a last row for a new record
// ("<Nouveau client...>", "<Nouvel article...>"). OK (or a double click)
// takes the selected row: the candidate's code, or empty for the last row.
// The user must choose: Escape, Cancel and the window's close leave it
// open. User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "exchange/pieces/IImportChoix.h"
#include "ui/GDialog.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class CImportCommandeChoixClient : public GDialog {
 public:
  enum { IDD = 4503, IDC_TEXTE = 26466, IDC_LISTE = 26467 };

  // `genre`: IImportChoix's kinds; `recu`: the received header (customer)
  // or line (article), of which the document's prefix and number, the
  // code and the name are shown.
  CImportCommandeChoixClient(uint32_t genre, const uint8_t* recu, QWidget* parent);

  // The candidates, before the dialog opens: copies of customer records
  // and of article records.
  void AjouterClient(const void* record);
  void AjouterArticle(const void* record);

  // The code chosen (empty: a new record), once the dialog closed.
  const Chaine& GetResultat() const { return m_resultat; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  bool IsClient() const { return m_genre == IImportChoix::kClient; }

  uint32_t m_genre;
  Chaine m_prefixe, m_code, m_nom;
  int32_t m_numero = 0;
  std::vector<IImportChoix::Record> m_candidats;
  Chaine m_resultat;
  QLabel* m_texte;
  QTreeWidget* m_liste;
  QPushButton* m_ok;
};

// The program's way of asking: the chooser over `parent`.
class CImportChoixDialogue : public IImportChoix {
 public:
  explicit CImportChoixDialogue(QWidget* parent) : m_parent(parent) {}
  Chaine Choisir(uint32_t genre, const uint8_t* recu, const std::vector<Record>& candidats) override;

 private:
  QWidget* m_parent;
};
