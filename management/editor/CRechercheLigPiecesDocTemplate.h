#pragma once
// CRechercheLigPiecesDocTemplate: the one window of the line search. The
// menus open it on a type of their own (the sales menu on the invoices
// unless a type was set, the purchase menu on the supplier invoices, the
// stock menu on the inventories); asked again, the open window comes to
// the front on the tab asked for.
#include <QPointer>
#include <cstdint>

class CRechercheLigPiecesMDIChildWnd;
class QMdiArea;

class CRechercheLigPiecesDocTemplate {
 public:
  enum { ID_RECHERCHE_VENTES = 20392, ID_RECHERCHE_ACHATS = 20393, ID_RECHERCHE_STOCK = 20394 };

  explicit CRechercheLigPiecesDocTemplate(QMdiArea* area) : m_area(area) {}

  // The type the next opening shows (0: the command's own), set by a
  // document list just before it asks for the window.
  void SetInitialType(uint8_t type) { m_initialType = type; }
  uint8_t GetInitialType() const { return m_initialType; }
  // The type a command opens on when none was set; 0 for another command.
  static uint8_t GetCommandType(int command);
  static bool IsCommand(int command) { return GetCommandType(command) != 0; }

  // Command `command`: opens the window, or brings it forward, on the
  // initial type or the command's; the initial type is reset. Null for
  // another command.
  CRechercheLigPiecesMDIChildWnd* RunCommand(int command);
  CRechercheLigPiecesMDIChildWnd* GetFrame() const { return m_frame; }

 private:
  QMdiArea* m_area;
  uint8_t m_initialType = 0;
  QPointer<CRechercheLigPiecesMDIChildWnd> m_frame;
};
