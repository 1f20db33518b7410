#pragma once
// The root of the objects handed to other libraries as callbacks or shared
// descriptions. The receiver keeps such an object alive with AddRef and lets
// it go with Release; ECountedUnknown deletes itself on the last Release.
#include <cstdint>

struct Guid;

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

class EUnknown {
 public:
  virtual ~EUnknown() = default;
  // The object seen as interface `iid`, or null; the base answers no
  // interface and writes E_NOINTERFACE to `result` when given.
  virtual void* QueryInterface(const Guid& iid, HRESULT* result = nullptr);
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;
};

// Reference counted on one thread (the count is not atomic). Created with
// one reference, held by its creator; allocate it with new.
class ECountedUnknown : public virtual EUnknown {
 public:
  ECountedUnknown() = default;
  ECountedUnknown(const ECountedUnknown&) = delete;
  ECountedUnknown& operator=(const ECountedUnknown&) = delete;

  int32_t AddRef() override;
  // Deletes the object and returns 0 when this was the last reference;
  // otherwise the remaining count.
  int32_t Release() override;

 protected:
  ~ECountedUnknown() override = default;

 private:
  int32_t m_nRefs = 1;
};
