#include "ui/controls/ERaccourciCodeArticle.h"

#include <QKeyEvent>
#include <cstring>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/company/CRaccourcis.h"
#include "dict/Article.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "ui/VirtualKey.h"

ERaccourciCodeArticle::ERaccourciCodeArticle(int id, QWidget* parent) : GEditCombo(id, parent) {}

bool ERaccourciCodeArticle::IsAlternativeAttached() const {
  const EDataTable* table = GetData();
  return table && table->GetRubric() && table->GetRubric()->GetAccelerator() != GetMainTableId();
}

bool ERaccourciCodeArticle::ApplyShortcut(int32_t value) {
  EDataTable* table = GetData();
  if (!value || !table || !table->GetRubric() || table->GetRubric()->GetAccelerator() != CArticle::kTableId) return false;
  CRaccourcis shortcuts;
  if (shortcuts.GetEqual(0, &value, sizeof value) < 0) return false;
  const auto* shortcut = static_cast<const char*>(shortcuts.GetBuffer());
  if (shortcut[CRaccourcis::kType] != 0) return false;
  char code[CRaccourcis::kTailleCodeArt] = {};
  std::memcpy(code, shortcut + CRaccourcis::kCodeArt, sizeof code);
  const long position = table->GetEqual(0, code, sizeof code);
  if (position < 0) return false;
  SetData(position);
  std::memcpy(static_cast<char*>(table->GetBuffer()) + CArticle::kCodeArt, code, sizeof code);
  UpdateFromRecord();
  return true;
}

void ERaccourciCodeArticle::keyPressEvent(QKeyEvent* event) {
  if (ApplyShortcut(VirtualKey::FromQt(event->key(), event->modifiers()))) {
    event->accept();
    return;
  }
  GEditCombo::keyPressEvent(event);
}

void ERaccourciCodeArticle::CallFunction() {
  // The list shows every article.
  if (EDataTable* table = GetData()) table->SetKeyRange(GetKey1(), nullptr, 0, nullptr, 0);
  GEditCombo::CallFunction();
}

bool ERaccourciCodeArticle::IsGenericArticleCode() {
  if (IsAlternativeAttached()) SwitchTable();
  const Chaine typed = FromQString(text());
  const int length = typed.GetLength();
  if (length == 0 || length >= 8) return false;
  CArtMaster generics;
  char code[8] = {};
  std::memcpy(code, typed.GetString(), static_cast<size_t>(length));
  if (generics.GetEqual(0, code, sizeof code) < 0 && generics.GetGreaterEqual(0, code, sizeof code) < 0) return false;
  const char* generic = static_cast<const char*>(generics.GetBuffer());
  // An ordinary article (no generic code) whose code begins with the text
  // wins.
  CArticle articles;
  char key[25] = {};
  std::memcpy(key + 8, typed.GetString(), static_cast<size_t>(std::min(length, 17)));
  articles.SetKeyRange(8, key, 8 + length, nullptr, 0);
  if (articles.GetFirst() >= 0) return false;
  const int genericLength = static_cast<int>(strnlen(generic, 8));
  articles.SetKeyRange(8, generic, genericLength, nullptr, 0);
  if (articles.GetFirst() < 0) return false;
  const auto field = [&articles] {
    const char* at = static_cast<const char*>(articles.GetBuffer()) + dict::Article::CodeArtMaster.offset;
    return std::string(at, strnlen(at, dict::Article::CodeArtMaster.width));
  };
  const std::string first = field();
  if (articles.GetLast() < 0 || field() == first) {
    SwitchTable();
    return true;
  }
  return false;
}

bool ERaccourciCodeArticle::Accepts(const std::string& text) {
  if (KeyBeginsWith(m_lastKey, text)) return true;
  return GetKey2() >= 0 && ReadGreaterEqual(GetKey2(), text) >= 0 && KeyBeginsWith(GetKey2(), text);
}

long ERaccourciCodeArticle::SeekValue() {
  if (!IsValidate()) return 0;
  std::string text = BuildKeyText(m_segmentOnKey2);
  if (text.empty() || !GetData()) return -1;
  if (IsAlternativeAttached()) SwitchTable();
  GetData()->SaveBuffer();
  const auto exact = [this, &text] {
    long position = ReadEqual(GetKey1(), text);
    if (position < 0 && GetKey2() != -1) position = ReadEqual(GetKey2(), text);
    return position;
  };
  long position = exact();
  SetExactMatch(position >= 0);
  if (position < 0) {
    EDataTable* before = GetData();
    before->RestoreBuffer();
    if (IsGenericArticleCode()) {
      position = exact();
      SetExactMatch(position >= 0);
    }
    GetData()->SaveBuffer();
    if (position < 0) {
      position = ReadGreaterEqual(GetKey1(), text);
      if (position < 0 && GetKey2() != -1) position = ReadGreaterEqual(GetKey2(), text);
      SetExactMatch(false);
    }
  }
  if (position >= 0 && !Accepts(text)) position = -1;
  if (position < 0 && GetKey1() != GetKey2()) {
    text = BuildKeyText(m_segmentOnKey1);
    position = ReadEqual(GetKey1(), text);
    SetExactMatch(position >= 0);
    if (position < 0) position = ReadGreaterEqual(GetKey1(), text);
    if (position >= 0 && !KeyBeginsWith(GetKey1(), text)) position = -1;
  }
  if (position < 0) SetExactMatch(false);
  m_lastKeyText = text;
  GetData()->RestoreBuffer();
  return position;
}

void ERaccourciCodeArticle::OnKillFocus(QWidget* focus) {
  if (!IsValidate()) {
    if (IsAlternativeAttached()) SwitchTable();
    return;
  }
  if (!MayValidate(focus, false)) return;
  GEditCombo::OnKillFocus(focus);
}
