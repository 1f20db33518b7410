#pragma once
// IVueArtMaster: what the variant tree of a generic article needs of the
// window that shows the generic article: its record as typed, whether it
// is stored yet, the family chosen, the texts and pictures a new variant
// takes over, the window its messages go over and the progress it shows.
// The defaults read the generic article's texts and pictures as stored;
// a window whose pages hold changed ones gives those instead.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"

class CImages;
class QWidget;

class IVueArtMaster {
 public:
  // The texts of a generic article that a new variant takes over.
  enum Texte { texteInfos = 0, texteDescription = 1, texteWeb = 2 };

  virtual ~IVueArtMaster() = default;

  // The generic article's record (CArtMaster layout) as the window holds it.
  virtual const uint8_t* GetArtMaster() const = 0;
  // The generic article is not stored yet.
  virtual bool IsNouveau() const = 0;
  // The window was opened to enter the initial quantities of the variants.
  virtual bool IsDemandeQteInitiale() const { return false; }
  // The code of the family chosen on the window: by default the record's.
  virtual Chaine GetFamilleChoisie() const;
  // The window the messages are shown over (null: none).
  virtual QWidget* GetFenetre() const { return nullptr; }
  // Shows the row being written or checked.
  virtual void Progression(const Chaine& /*code*/, const Chaine& /*designation*/) {}

  // The RTF text of the generic article that a new variant takes: by
  // default the stored one (memo 7, description 1, web description 5).
  virtual Chaine GetTexte(Texte texte) const;
  // The generic article's picture of `type` (8 picture, 9 thumbnail, 12 web
  // picture) into `images`' buffer, cleared when it has none: by default
  // the stored one.
  virtual void GetImage(int type, CImages& images) const;

  // The generic code of the record.
  Chaine GetCode() const;
};
