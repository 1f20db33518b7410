#pragma once
// CGammeView: the record window of one value of a variant axis (any of the
// three axis tables): its code, typed once and at most as long as the
// company's code length for the axis, and its label. A new value opened
// from a list with a search text takes it as label and its first nine
// characters as code, unless a value has that code already. Nothing can be
// changed in an axis the company does not use; an empty code is refused at
// the save; a value is never deleted from here.
//
// A value may have a picture, chosen from a file or removed in the window
// and stored with the value, in its transaction, under the picture code
// made of the axis number and the value's code ("2BLEU"). Axis values
// reach every register's catalogue: changes need the right of their axis
// list's command.
#include <memory>

#include "management/recordviews/CFicheCodeView.h"

class CArtImage;
class CImages;

class CGammeView : public CFicheCodeView {
 public:
  enum { IDD = 4721, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_IMAGE = 27596, IDC_INSERER = 26313 };
  // "Accès impossible, vous devez définir la structure de vos gammes ..."
  static constexpr unsigned kAxeInutilise = 6989;

  explicit CGammeView(QWidget* parent = nullptr);
  ~CGammeView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  // The picture code goes into the value.
  bool Validate() override;
  void AfterSave() override;
  bool Save() override;

  EEdit* GetLibelleEdit() const { return GetEdit(IDC_LIBELLE); }
  CArtImage* GetImage() const { return m_image; }
  // The axis of the window's table: 1, 2 or 3 (0: none).
  int GetAxe() const;
  // The right that changes the values of the axis: its list's command.
  static int RightAxe(int axe);
  // The picture code of the value shown: the axis number, then its code.
  Chaine GetCodeImage();

 private:
  void ChargerImage();

  std::unique_ptr<CImages> m_images;
  CArtImage* m_image;
  bool m_imageModifiee = false;
  bool m_imageEcrite = false;
  bool m_garder = false;
};
