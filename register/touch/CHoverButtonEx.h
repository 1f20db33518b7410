#pragma once
// CHoverButtonEx: the touch button of every register screen. Its face is a
// skin of four state tiles, tinted with the face colour and blended over
// what the parent painted under it; on the face an optional picture and a
// caption wrapped on word boundaries, ending with "..." when it does not
// fit. It can act as a check button or a toggle and carries a tooltip.
// A button whose size was never given draws as a plain push button.
#include <QAbstractButton>
#include <QImage>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/SkinImage.h"

class QFontMetrics;
class QRubberBand;
class CRectTrackerCaisse;

class CHoverButtonEx : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CHoverButtonEx(QWidget* parent = nullptr);
  ~CHoverButtonEx() override;

  // Makes the button a child of `parent` with that caption, place and
  // object name "ctl<id>"; `checkStyle` makes it a check button.
  void Create(const QString& caption, bool checkStyle, const QRect& rect, QWidget* parent, int id);

  // Whether the skin's four states lie side by side (true) or are stacked.
  void SetHorizontal(bool horizontal);
  // The program's skin `resourceId` of skinWidth × skinHeight pixels; the
  // button's current size becomes its drawing size. False, and no skin,
  // when there is no such skin or it has another size.
  bool LoadSkin(int resourceId, int skinWidth, int skinHeight);
  // A skin from the caller's bytes (red, green, blue, alpha per pixel),
  // copied; false, the skin unchanged, when they hold fewer than
  // width × height × 4 bytes.
  bool LoadSkinFromData(const QByteArray& pixels, int skinWidth, int skinHeight);
  // A skin file ("ImageRaw"): read only when it holds exactly
  // width × height × 4 bytes, at most screen_store::kMaxSkinBytes.
  bool LoadSkinFromFile(const Chaine& path, int skinWidth, int skinHeight);
  // How the state tile is fitted to the button (touch_skin::DrawMode).
  void SetDrawMode(int mode);

  // Colours are COLORREF values.
  void SetFaceColor(uint32_t colour, bool repaint = true);
  void SetTextColor(uint32_t colour, bool repaint = true);
  // The caption's font; an empty face name takes the widget's font.
  void SetFont(const screen_store::LogFont& font, bool repaint = true);
  uint32_t GetFaceColor() const { return m_faceColour; }
  uint32_t GetTextColor() const { return m_textColour; }
  screen_store::LogFont GetFont() const { return m_logFont; }

  // The drawing size; the window takes it and the background is captured
  // again at the next paint.
  void SetButtonSize(int width, int height);
  void SetWidth(int width) { SetButtonSize(width, m_size.height()); }
  void SetHeight(int height) { SetButtonSize(m_size.width(), height); }
  void AddWidth(int width) { SetButtonSize(m_size.width() + width, m_size.height()); }
  void AddHeight(int height) { SetButtonSize(m_size.width(), m_size.height() + height); }
  QSize GetButtonSize() const { return m_size; }
  // Captures the parent's pixels again at the next paint (after the parent
  // changed what it paints under the button).
  void ResetBackground();

  // The picture drawn on the face, scaled down to fit the button less one
  // pixel on each side; with `transparent` the colour of its top-left
  // pixel is see-through. A null image removes the picture.
  bool SetBitmap(const QImage& picture, bool transparent);
  // The same from a picture file, decoded within the catalogue's picture
  // limits; false, the button as it was, when it cannot be decoded.
  bool SetBitmapFile(const Chaine& path, bool transparent);
  QSize GetBitmapSize() const { return m_picture.size(); }

  // The window region of the button.
  void SetRegion(const QRegion& region);

  // The tooltip, shown 2 seconds after the finger or mouse comes over the
  // button; an empty text removes it.
  void SetToolTipText(const QString& text, bool activate = true);
  void SetToolTipText(unsigned stringId, bool activate = true);
  bool HasToolTip() const { return !m_tipText.isEmpty(); }

  // Check state: 1 or 2 check, anything else clears; the first call also
  // makes the button a check button.
  void SetCheck(int check);
  int GetCheck() const { return m_checked ? 1 : 0; }
  // Each click flips the check state.
  void SetToggle(bool toggle) { m_toggle = toggle; }
  bool IsToggle() const { return m_toggle; }
  // The caption turned by 90 degrees.
  void SetVerticalText(bool vertical);

  // What the sales screen runs at every move and click on a button: the
  // restart of its inactivity lock. None by default.
  static void SetActivityHook(std::function<void()> hook);

  // The caption broken into the lines that fit `width`, at most as many
  // as `height` holds, the last one ending with an ellipsis when the text
  // goes on; empty when not one line fits.
  static QString BreakCaption(const QString& caption, const QFontMetrics& metrics, int width, int height);

  // The caption's lines as the last paint drew them (shortened when the
  // caption does not fit); empty before the first paint.
  const QString& DrawnCaption() const { return m_captionLines; }
  // The drawing size once given; else, for a button a layout places, its
  // caption's extent with a margin, never less than a finger's size.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  static constexpr int kTouchMinimum = 30;
  // The state tile the button shows now.
  int CurrentState() const;

  // 1: the right mouse button moves the button, or resizes it from a
  // handle, inside its parent; with Ctrl it draws the new rectangle from
  // the button's top-left corner. Set by the sales screen's layout editor.
  int layoutEditing = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PaintPlain();
  void CaptureBackground();
  const QImage& Face(int state);
  QFont CaptionFont();
  void ShowToolTip();
  static void Activity();

  QSize m_size{0, 0};
  touch_skin::Skin m_skin;
  qint64 m_skinKey = 0;   // tells skins apart in the shared tile cache
  QByteArray m_skinData;  // the bytes m_skin points into, shared with the program's skins
  int m_drawMode = touch_skin::kNineSlice;
  bool m_hover = false;
  bool m_checkStyle = false;
  bool m_checked = false;
  bool m_toggle = false;
  bool m_verticalText = false;

  uint32_t m_faceColour;
  uint32_t m_textColour;
  screen_store::LogFont m_logFont;

  QImage m_background;  // the parent's pixels under the button, null until captured
  QImage m_face;        // background and tile blended, for m_faceKey
  struct FaceKey {
    int state = -1;
    uint32_t face = 0;
    int mode = 0;
    bool operator==(const FaceKey&) const = default;
  } m_faceKey;

  QImage m_picture;
  QImage m_pictureGrey;

  // The caption as last broken into lines, for its text, font and area.
  QString m_captionText;
  QFont m_captionFont;
  QSize m_captionArea;
  QString m_captionLines;

  QString m_tipText;
  QTimer m_tipTimer;

  // While a layout move or resize runs.
  std::unique_ptr<CRectTrackerCaisse> m_tracker;
  QRubberBand* m_band = nullptr;
};
