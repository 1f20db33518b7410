#pragma once
// CPieceEditorApp: what the document editor keeps of the application: the
// preset document type (that of the document being opened or created),
// the last sales and purchase types, the requests for a type choice, the
// party records a list or a party window prepared for a new document, the
// tab index that Page Up and Page Down move through, and the document
// area. One per process; user-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class CFichiersDocTemplate;
class QMdiArea;
class QWidget;

class CPieceEditorApp {
 public:
  static CPieceEditorApp& Get();

  uint8_t GetTypePiece() const { return m_typePiece; }
  void SetTypePiece(uint8_t type) { m_typePiece = type; }
  uint8_t GetTypeVente() const { return m_typeVente; }
  uint8_t GetTypeAchat() const { return m_typeAchat; }
  // The type becomes the last sales (purchase) type and the preset type.
  void SetTypeVente(uint8_t type) { m_typeVente = m_typePiece = type; }
  void SetTypeAchat(uint8_t type) { m_typeAchat = m_typePiece = type; }

  // Set by whoever asks for a new document without a type.
  bool m_choixTypeVente = false;
  bool m_choixTypeAchat = false;
  // Customer (supplier) record prepared for the next new document; empty
  // when none.
  std::vector<uint8_t> m_clientEnAttente;
  std::vector<uint8_t> m_fournisseurEnAttente;
  void LibererClientEnAttente() { m_clientEnAttente.clear(); }
  void LibererFournisseurEnAttente() { m_fournisseurEnAttente.clear(); }

  // The tab index of the editor's Page Up and Page Down, shared by all
  // editor windows.
  int m_ongletCourant = 0;

  QMdiArea* m_area = nullptr;
  // The template of the record windows, whose changes a save waits for.
  CFichiersDocTemplate* m_fiches = nullptr;
  QWidget* m_mainWindow = nullptr;
  Chaine m_titre;

  // The editor's values back to those of a program just started.
  void Reset() { *this = CPieceEditorApp(); }

 private:
  uint8_t m_typePiece = 23;
  uint8_t m_typeVente = 23;
  uint8_t m_typeAchat = 10;
};
