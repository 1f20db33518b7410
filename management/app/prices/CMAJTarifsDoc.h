#pragma once
// CMAJTarifsDoc: the price update window's document. It owns the
// preparation that filled the work table (CMAJArt, one proposal per
// article) and knows, from the first proposal, what the run updates: its
// title, the columns shown, how a corrected value recomputes its row, and
// the validation that applies every proposal to its article in one
// transaction. No widget here: CMAJTarifsView shows it.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/qt/GDocument.h"

class CArticle;
class CMAJArt;
class CPreparationMAJTarifs;
class ListeProgression;
class QWidget;

class CMAJTarifsDoc : public GDocument {
 public:
  // The right of the price updates.
  static constexpr int kDroit = 6253;
  // Groups of a run: what a tariff is updated from.
  enum Groupe { groupeHT = 0, groupeTTC, groupeCoeff, groupeTVA, kNbGroupes };
  // Target of a group: none, one tariff (0-4) or several.
  enum { cibleAucune = -1, ciblePlusieurs = 5 };
  // Messages.
  enum : unsigned { kMessageModifies = 5083, kQuestionValider = 5099, kTitreProgression = 65400 };

  // Takes over the preparation (may be null: an empty work table of its own).
  explicit CMAJTarifsDoc(std::unique_ptr<CPreparationMAJTarifs> preparation);
  ~CMAJTarifsDoc() override;
  CMAJTarifsDoc(const CMAJTarifsDoc&) = delete;
  CMAJTarifsDoc& operator=(const CMAJTarifsDoc&) = delete;

  CMAJArt& GetMAJArt() { return *m_lignes; }
  CPreparationMAJTarifs* GetPreparation() const { return m_preparation.get(); }

  // Reads what the run updates from the first proposal; with one, the
  // document is modified so that closing asks and validating applies.
  void Initialiser();
  bool IsPxAchat() const { return m_pxAchat; }
  int GetCible(int groupe) const { return m_cibles[groupe]; }
  // The window's title (also the key of its saved layout).
  const Chaine& GetTitreFenetre() const { return m_titre; }
  // The columns (work-table variables) shown when no layout was saved.
  std::vector<uint32_t> GetColonnes() const;
  // The columns the user may type in.
  static bool IsColonneModifiable(uint32_t colonne);
  // A column's title, named after the company's tariffs; empty: the
  // dictionary's own.
  static Chaine GetTitreColonne(uint32_t colonne);

  // The user changed `colonne` of the proposal `ligne`: its dependent
  // values are recomputed through the article's price calculator, as the
  // article record view would. False when the article no longer exists
  // (the row is left as typed).
  bool Recalculer(uint8_t* ligne, uint32_t colonne);

  // What shows the progress of a validation, made only once the user
  // asked for it.
  using FabriqueProgression = std::function<std::unique_ptr<ListeProgression>()>;
  // Closing or "Valider": with changes and proposals, asks whether to
  // apply them (Yes applies, No discards); true when the window may close.
  bool SaveModified(QWidget* parent, const FabriqueProgression& progression = {});
  // Applies every proposal to its article in one transaction, with
  // `progression` showing each (may be null): the number of articles
  // updated, 0 without the right or without changes, -1 with nothing
  // written when stopped or failed. Tells the count, notes the run in the
  // dossier's event log ("TAR").
  long Appliquer(QWidget* parent, ListeProgression* progression);

  // GDocument.
  Chaine GetTitle() const override { return m_titre; }
  bool IsModified() const override { return m_modifie; }
  void SetModified(bool modifie) { m_modifie = modifie; }
  bool DoSave() override { return Appliquer(nullptr, nullptr) >= 0; }

  // The text of the event-log entry of this run.
  Chaine TexteEvenement() const;

 private:
  static Chaine NomTarif(int i);

  std::unique_ptr<CPreparationMAJTarifs> m_preparation;
  CMAJArt* m_lignes = nullptr;
  std::unique_ptr<CMAJArt> m_lignesPropres;
  std::unique_ptr<CArticle> m_article;
  bool m_pxAchat = false;
  int m_cibles[kNbGroupes] = {cibleAucune, cibleAucune, cibleAucune, cibleAucune};
  Chaine m_titre;
  bool m_modifie = false;
};
