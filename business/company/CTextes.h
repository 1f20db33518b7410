#pragma once
// CTextes: the standard texts of the dossier, RTF texts with a title, among
// them the footer printed under documents and the reverse-charge mention,
// whose ids the company record keeps. User-interface thread.
#include <cstdint>
#include <functional>

#include "data/GDataTable.h"
#include "dict/Textes.h"

class CTextes : public GDataTable {
 public:
  static constexpr int kTableId = dict::Textes::kTableId;
  // Record layout.
  static constexpr int kId = 0;  // key 0
  static constexpr int kTitre = dict::Textes::Libelle.offset;  // key 1
  static constexpr int kTailleTitre = dict::Textes::Libelle.width;
  static constexpr uint32_t kVariableTexte = dict::Textes::PieceRTF.id;
  // Titles and texts of the default texts.
  static constexpr unsigned kTitrePied = 64970;
  static constexpr unsigned kTextePied = 64452;
  static constexpr unsigned kTitreAutoLiquidation = 64451;
  static constexpr unsigned kTexteAutoLiquidation = 64453;

  CTextes();

  // A text inserted with id 0 gets the next free id.
  long Insert() override;

  // The text titled with string `titleId`: its position, -1 when none.
  long FindByTitle(unsigned titleId);
  // Inserts a text titled with string `titleId` whose text is string
  // `textId` as an RTF document: the id it got, 0 when it was not stored.
  int32_t CreerTexte(unsigned titleId, unsigned textId);
  // Creates the footer and the reverse-charge texts that are missing and
  // remembers the ids of those it created.
  void CreerTextesParDefaut();
  // The id of the footer (reverse-charge) text created here; 0 when it
  // existed already.
  int32_t GetIdTextePied();
  int32_t GetIdTexteAutoLiquidation();
  // The plain text of the text of that title / id; empty when none.
  Chaine GetTexteParTitre(unsigned titleId);
  Chaine GetTexteParId(int32_t id);
  // The question of the new footer text: shown the current text (RTF,
  // empty when none), it gives the new one as RTF; false when cancelled.
  using DemandeTexte = std::function<bool(const Chaine& actuel, Chaine& nouveau)>;
  // Edits the footer text whose id the open company record holds, asking
  // `demander` for the new text (the footer-text dialog,
  // CMajTextePieceDlg::ModifierTextePied). The text given is written: over
  // the existing text, or as a new text titled "Texte Pied de Pièce" whose
  // id goes into the company record in the same transaction. The write's
  // result; -1 on cancel or failure (nothing written then).
  long ModifierTextePied(const DemandeTexte& demander);

 private:
  Chaine TexteCourant();

  int32_t m_idTextePied = 0;
  int32_t m_idTexteAutoLiquidation = 0;
};
