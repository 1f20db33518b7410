#pragma once
// CPiecesGenereesDlg: the documents a batch operation made (a transfer, a
// grouping, a periodic invoicing...), in a check list from which the user
// opens or prints those he ticks. The operation gives the caption, the
// record positions of the documents and whether they are stock documents;
// the dialog always ends with Cancel. User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "management/editor/PieceIdentite.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

class CPiecesGenereesDlg : public GDialog {
 public:
  enum { IDD = 4296, IDC_GROUPE = 25472, IDC_LISTE = 25320, IDC_IMPRIMER = 27251, IDC_MODIFIER = 5543 };

  explicit CPiecesGenereesDlg(QWidget* parent = nullptr);
  ~CPiecesGenereesDlg() override;

  Chaine m_titre;
  const std::vector<long>* m_positions = nullptr;
  bool m_stock = false;
  // Opens one document in its window ("&Modifier").
  std::function<void(const PieceIdentite& identite, bool stock)> m_ouvrir;

  int DoModal() { return exec(); }
  QListWidget* GetListe() const { return m_liste; }
  QPushButton* GetModifier() const { return m_modifier; }
  QPushButton* GetImprimer() const { return m_imprimer; }
  int GetNbCoches() const { return m_coches; }
  // The text of a document's entry.
  static Chaine TexteEntree(const uint8_t* piece, const Chaine& titre, bool stock);

  void OnModifier();
  void OnImprimer();

 protected:
  bool OnInitDialog() override;

 private:
  void OnCoche(QListWidgetItem* item);
  // The positions of the ticked entries, in list order.
  std::vector<long> Cochees() const;

  CPiece m_pieces;
  QListWidget* m_liste;
  QPushButton* m_modifier;
  QPushButton* m_imprimer;
  GLayoutSettings m_placement;
  int m_coches = 0;
};
