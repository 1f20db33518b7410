#pragma once
// PTableau<T>: the array of the whole system.
//
// The array is one pointer to a shared storage that keeps an array of
// pointers (slots) to the elements; the elements sit in element blocks and
// never move once made, so inserting and removing move slot pointers only and
// a reference to an element stays valid until that element is removed.
// Copies share the storage; the first write to a shared storage separates it
// (copy-on-write). No locking: an array and the copies sharing its storage
// are used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// The storage of an array. Indexes are not checked here: the typed layer
// keeps them inside the array.
struct MiniConAArrayData {
  // A slot array of this many pointers or more is refused (std::bad_alloc)
  // rather than let its size wrap.
  static constexpr int32_t kMaxSlots = int32_t{1} << 30;

  int32_t nElementSize;  // bytes per element
  int32_t nCount;        // elements in use
  int32_t nCapacity;     // slots; those from nCount on point at spare places
  int32_t nShares;       // further arrays sharing this storage (0: one owner)
  void** pSlots;         // slot i points at element i
  void* pBlocks;         // chain of element blocks, newest first; each block is
                         // a link to the next one followed by its places
  uint8_t bContiguous;   // 1 while slot i points at place i of a single block

  // `capacity` slots (0: `count`) over one block of as many places, in order;
  // count `count`, one owner. A capacity of 0 allocates nothing.
  void Init(int32_t elementSize, int32_t count, int32_t capacity = 0);
  // Opens `n` slots at `index` (at the end when past it), growing by `step`
  // places (0: the automatic step) when the slots run out or a step is given.
  // The places behind the opened slots hold no element yet.
  void InsertSlots(int32_t index, int32_t n, int32_t step = 0);
  // Closes `n` slots at `index`; the caller has destroyed their elements and
  // their places become spares. Closing every slot is RemoveAll.
  void RemoveSlots(int32_t index, int32_t n);
  // Frees the slots and every block; count and capacity 0.
  void RemoveAll();
  // Frees the slots and every block (the storage's destruction).
  void FreeStorage();
  // One more sharer; nothing for a null storage.
  static void AddRef(MiniConAArrayData* data);
  // One sharer less; true when the caller was the last one and must destroy
  // the elements and the storage; false for a null storage.
  static bool ReleaseRef(MiniConAArrayData* data);
  void SwapElements(int32_t a, int32_t b);
  // Takes the element at `from` out and puts it back at `to`; the elements
  // between shift by one towards `from`.
  void MoveElement(int32_t from, int32_t to);

  // The automatic growth step when `count` elements are in use.
  static int32_t GrowthStep(int32_t count);

 private:
  // A new block of `places` element places at the head of the chain; its
  // first place.
  char* NewBlock(int32_t places);
};

// Holds the storage pointer: null while the array has no element.
template <class T>
class MiniConAArray {
 public:
  // The storage, for diagnostics and tests; null without elements.
  const MiniConAArrayData* GetStorage() const { return m_pData; }

 protected:
  MiniConAArrayData* m_pData = nullptr;
};

template <class Base>
class TableauEx : public Base {};

template <class T>
class PTableau : public TableauEx<MiniConAArray<T>> {
  static_assert(alignof(T) <= alignof(void*), "element places are pointer-aligned");

 protected:
  using TableauEx<MiniConAArray<T>>::m_pData;

 public:
  PTableau() noexcept = default;
  PTableau(const PTableau& other) noexcept {
    m_pData = other.m_pData;
    MiniConAArrayData::AddRef(m_pData);
  }
  PTableau(PTableau&& other) noexcept {
    m_pData = other.m_pData;
    other.m_pData = nullptr;
  }
  ~PTableau() { Release(); }

  // Shares the other array's storage.
  PTableau& operator=(const PTableau& other) noexcept {
    if (m_pData != other.m_pData) {
      MiniConAArrayData* shared = other.m_pData;
      MiniConAArrayData::AddRef(shared);
      Release();
      m_pData = shared;
    }
    return *this;
  }
  PTableau& operator=(PTableau&& other) noexcept {
    if (this != &other) {
      Release();
      m_pData = other.m_pData;
      other.m_pData = nullptr;
    }
    return *this;
  }

  int GetSize() const { return m_pData ? m_pData->nCount : 0; }

  // Reading never separates a shared storage.
  const T& operator[](int index) const { return *Ptr(index); }
  // A copy of the element, or a default element outside the array.
  T GetAtCopy(int index) const {
    return index >= 0 && index < GetSize() ? *Ptr(index) : T();
  }
  // A writable element; an index past the end first grows the array to
  // index + 1 with default elements.
  T& ElementAt(int index) {
    if (index >= GetSize()) SetSize(index + 1);
    Detach();
    return *Ptr(index);
  }

  // Gives this array a storage of its own when it shares one: the elements
  // are copied and the shared storage stays with the other arrays.
  void Detach() {
    if (!m_pData || m_pData->nShares == 0) return;
    MiniConAArrayData* shared = m_pData;
    MiniConAArrayData* own = NewStorage(shared->nCount);
    int built = 0;
    try {
      for (; built < shared->nCount; ++built)
        new (own->pSlots[built]) T(*static_cast<const T*>(shared->pSlots[built]));
    } catch (...) {
      Destroy(own, 0, built);
      own->FreeStorage();
      delete own;
      throw;
    }
    m_pData = own;
    MiniConAArrayData::ReleaseRef(shared);
  }

  // `count` elements at `index`, element i copied from values[i % nValues].
  void InsertAt(int index, int count, const T* values, int nValues) {
    if (count <= 0 || nValues <= 0) return;
    index = OpenSlots(index, count);
    if constexpr (std::is_trivially_copyable_v<T>) {
      // Places in order: the values go in one copy.
      if (m_pData->bContiguous && nValues >= count) {
        std::memcpy(static_cast<void*>(Ptr(index)), values, static_cast<size_t>(count) * sizeof(T));
        return;
      }
    }
    int built = 0;
    try {
      for (; built < count; ++built) new (Ptr(index + built)) T(values[built % nValues]);
    } catch (...) {
      Abandon(index, built, count);
      throw;
    }
  }
  // `count` copies of `value` at `index`; an index past the end pads the
  // array with further copies from the end.
  void InsertValueAt(int index, const T& value, int count = 1) {
    if (count <= 0) return;
    if (index > GetSize()) {
      count += index - GetSize();
      index = GetSize();
    }
    InsertAt(index, count, &value, 1);
  }
  // `count` default elements at `index`.
  void InsertEmptyAt(int index, int count = 1) {
    if (count <= 0) return;
    index = OpenSlots(index, count);
    int built = 0;
    try {
      if (m_pData->bContiguous) {
        // Places in order: built through one pointer, which the compiler
        // can turn into a fill.
        T* const first = Ptr(index);
        for (; built < count; ++built) new (first + built) T();
      } else {
        for (; built < count; ++built) new (Ptr(index + built)) T();
      }
    } catch (...) {
      Abandon(index, built, count);
      throw;
    }
  }
  // Appends a copy; the index of the new element.
  int Add(const T& value) {
    const int index = GetSize();
    InsertAt(index, 1, &value, 1);
    return index;
  }

  // Removes `count` elements at `index`. The range is clamped to the array:
  // an index outside it removes nothing. Removing every element frees the
  // storage.
  void RemoveAt(int index, int count = 1) {
    const int size = GetSize();
    if (index < 0 || index >= size || count <= 0) return;
    if (count > size - index) count = size - index;
    if (count == size) {
      RemoveAll();
      return;
    }
    Detach();
    Destroy(m_pData, index, count);
    m_pData->RemoveSlots(index, count);
  }
  void RemoveAll() noexcept { Release(); }
  // Grows with default elements at the end or removes from the end.
  void SetSize(int size) {
    const int current = GetSize();
    if (size > current)
      InsertEmptyAt(current, size - current);
    else if (size < current)
      RemoveAt(size, current - size);
  }

  void SwapElements(int a, int b) {
    Detach();
    m_pData->SwapElements(a, b);
  }
  // Moves the element at `from` to `to`, shifting those between.
  void MoveElement(int from, int to) {
    Detach();
    m_pData->MoveElement(from, to);
  }

 private:
  T* Ptr(int index) const { return static_cast<T*>(m_pData->pSlots[index]); }

  static MiniConAArrayData* NewStorage(int count) {
    auto* data = new MiniConAArrayData;
    try {
      data->Init(static_cast<int32_t>(sizeof(T)), count);
    } catch (...) {
      delete data;
      throw;
    }
    return data;
  }

  static void Destroy(MiniConAArrayData* data, int index, int count) noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (int i = 0; i < count; ++i) static_cast<T*>(data->pSlots[index + i])->~T();
    }
  }

  // Opens `count` slots at `index` (at most the end); the index used.
  int OpenSlots(int index, int count) {
    const int size = GetSize();
    if (index > size) index = size;
    if (index < 0) index = 0;
    Detach();
    if (!m_pData)
      m_pData = NewStorage(count);
    else
      m_pData->InsertSlots(index, count);
    return index;
  }

  // An element's construction failed: the slots opened for the call go.
  void Abandon(int index, int built, int opened) noexcept {
    Destroy(m_pData, index, built);
    if (opened == m_pData->nCount) {
      m_pData->FreeStorage();
      delete m_pData;
      m_pData = nullptr;
    } else {
      m_pData->RemoveSlots(index, opened);
    }
  }

  void Release() noexcept {
    if (MiniConAArrayData::ReleaseRef(m_pData)) {
      Destroy(m_pData, 0, m_pData->nCount);
      m_pData->FreeStorage();
      delete m_pData;
    }
    m_pData = nullptr;
  }
};
