// Storage for the nodes of a node-based container that is filled once and
// dropped whole, such as the atom grid of one model.
//
// Nodes are cut from large blocks one after the other, so that filling the
// container costs no call of the general allocator per node and dropping it costs
// a handful of block releases.  A node given back (an atom moved to another cell)
// goes on a free list of its size and is handed out again.  The blocks are
// released when the pool is destroyed, whether or not the container was.
//
//     NodePool pool;
//     std::multimap<K, V, std::less<K>, PoolAllocator<std::pair<const K, V>>> m{
//         PoolAllocator<std::pair<const K, V>>(&pool)};
#ifndef HAPSEL_SCORE_NODEPOOL_H
#define HAPSEL_SCORE_NODEPOOL_H

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class NodePool {
public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;
  ~NodePool() {
    for (void* b : _blocks) ::operator delete(b, std::align_val_t(Align));
  }

  void* allocate(std::size_t bytes) {
    bytes = roundUp(bytes);
    if (FreeNode* f = freeList(bytes)) {
      popFree(bytes);
      return f;
    }
    if (bytes > BlockSize) return bigBlock(bytes);
    if (_left < bytes) newBlock();
    void* p = _next;
    _next += bytes;
    _left -= bytes;
    return p;
  }

  void deallocate(void* p, std::size_t bytes) {
    bytes = roundUp(bytes);
    FreeNode* f = static_cast<FreeNode*>(p);
    for (auto& [size, head] : _free) {
      if (size == bytes) {
        f->next = head;
        head = f;
        return;
      }
    }
    f->next = nullptr;
    _free.emplace_back(bytes, f);
  }

private:
  static constexpr std::size_t Align = alignof(std::max_align_t);
  static constexpr std::size_t BlockSize = 64 * 1024;

  struct FreeNode {
    FreeNode* next;
  };

  static std::size_t roundUp(std::size_t n) {
    if (n < sizeof(FreeNode)) n = sizeof(FreeNode);
    return (n + Align - 1) / Align * Align;
  }

  FreeNode* freeList(std::size_t bytes) const {
    for (const auto& [size, head] : _free)
      if (size == bytes) return head;
    return nullptr;
  }
  void popFree(std::size_t bytes) {
    for (auto& [size, head] : _free)
      if (size == bytes) head = head->next;
  }

  void newBlock() {
    _blocks.push_back(::operator new(BlockSize, std::align_val_t(Align)));
    _next = static_cast<char*>(_blocks.back());
    _left = BlockSize;
  }
  void* bigBlock(std::size_t bytes) {
    _blocks.push_back(::operator new(bytes, std::align_val_t(Align)));
    return _blocks.back();
  }

  std::vector<void*> _blocks;
  char* _next = nullptr;
  std::size_t _left = 0;
  std::vector<std::pair<std::size_t, FreeNode*>> _free;  // by node size
};

// A standard allocator drawing from a NodePool (not owned; it must outlive every
// container using it).
template <typename T>
class PoolAllocator {
public:
  using value_type = T;

  explicit PoolAllocator(NodePool* pool) noexcept : _pool(pool) {}
  template <typename U>
  PoolAllocator(const PoolAllocator<U>& other) noexcept : _pool(other.pool()) {}

  T* allocate(std::size_t n) { return static_cast<T*>(_pool->allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { _pool->deallocate(p, n * sizeof(T)); }

  NodePool* pool() const noexcept { return _pool; }

  template <typename U>
  bool operator==(const PoolAllocator<U>& o) const noexcept {
    return _pool == o.pool();
  }

private:
  NodePool* _pool;
};

#endif
