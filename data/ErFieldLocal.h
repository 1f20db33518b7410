#pragma once
// ErFieldLocal: a free-standing named field that owns its value: its buffer
// allocates zero-filled storage of the field's width, which nothing can
// re-point. Copies are independent values; CloneReference gives a field
// that views this one's storage (valid while this field lives).
#include "data/ErFieldRefLocal.h"

class ErFieldLocal : public ErFieldRefLocal {
 public:
  ErFieldLocal() = default;
  // A zero value of that type, width and flags.
  ErFieldLocal(int type, int width, int flags);
  // An independent field of the same kind, names and value.
  explicit ErFieldLocal(const ErField& other);
  ErFieldLocal(const ErFieldLocal& other);
  ~ErFieldLocal() override;

  // Releases the storage, takes the new type and allocates zeroed storage:
  // the previous value is lost.
  ErBuffer* CreateBuffer(int16_t type, int width, uint8_t flag) override;
  // Copies the other field's bytes into the storage (the shorter width).
  void ShareDataWith(const ErFieldMini& other) override;
  void SetDataPtr(void*) override {}
  ErField* Clone() const override;
  ErField* CloneReference() const override;
};
