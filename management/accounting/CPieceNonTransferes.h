#pragma once
// CPieceNonTransferes: the modal sheet of the items a transfer left out:
// one page per list that holds something (sales documents, purchase
// documents, customer, supplier and register payments), each with its
// record count and one row per record still there, in the list's order.
// The items another station kept locked say so in the last column. It
// shows and changes nothing else. User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class QLabel;
class QTabWidget;
class QTreeWidget;

class CPieceNonTransferes : public GDialog {
 public:
  enum { IDD = 4525, IDC_LISTE = 26388, IDC_NOMBRE = 25922 };
  // The pages, in their order.
  enum Page { kVentes, kAchats, kReglCli, kReglFrn, kReglCaisse, kNbPages };
  // The page templates.
  static constexpr unsigned kGabarits[kNbPages] = {4526, 4527, 4528, 4529, 4606};

  // The record positions of each list (`caisse` may be null: no register
  // payments page), and of those the locked ones.
  CPieceNonTransferes(const std::vector<int32_t>& ventes, const std::vector<int32_t>& achats,
                      const std::vector<int32_t>& reglCli, const std::vector<int32_t>& reglFrn,
                      const std::vector<int32_t>* caisse, const std::vector<int32_t>* verrouilles = nullptr,
                      QWidget* parent = nullptr);

  QTabWidget* GetSheet() const { return m_sheet; }
  // The row text of the record at `position` for `page` ("%s\t%s\t%s - %s"
  // for documents, "%s\t%s\t%s\t%s" for payments); false when it can no
  // longer be read.
  static bool TexteLigne(Page page, int32_t position, Chaine& texte);

 private:
  void AjouterPage(Page page, const std::vector<int32_t>& positions, const std::vector<int32_t>* verrouilles);

  QTabWidget* m_sheet = nullptr;
};
