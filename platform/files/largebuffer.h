#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

// The system's large page, in bytes.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Memory for large tables, aligned to and advised for the system's large pages; throws
// std::bad_alloc when memory runs out. Small requests still take a whole large page.
void *AllocateLarge(std::size_t bytes);
void FreeLarge(void *p);

template <class T> struct LargePageAllocator
{
    using value_type = T;
    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U> &) {}
    T *allocate(std::size_t n) { return static_cast<T *>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T *p, std::size_t) { FreeLarge(p); }
    template <class U> bool operator==(const LargePageAllocator<U> &) const { return true; }
};

// Large pages for large blocks only: a block of a large page or more is taken as
// AllocateLarge takes it, a smaller one comes from the ordinary heap. For storage that is
// mostly small and now and then megabytes long, such as the text of one file.

template <class T> struct LargeBlockAllocator
{
    using value_type = T;
    LargeBlockAllocator() = default;
    template <class U> LargeBlockAllocator(const LargeBlockAllocator<U> &) {}
    T *allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) >= kLargePage)
            return static_cast<T *>(AllocateLarge(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, std::size_t n)
    {
        if (n * sizeof(T) >= kLargePage)
            FreeLarge(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const LargeBlockAllocator<U> &) const { return true; }
};

// Bytes of a whole large file, held in the system's large pages where it offers them:
// touching tens of megabytes one 4 KiB page at a time costs far more than reading them.
// Grows as bytes are appended; throws std::bad_alloc when memory runs out.
class LargeBuffer
{
public:
    LargeBuffer() = default;
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer &) = delete;
    LargeBuffer &operator=(const LargeBuffer &) = delete;

    // Room for `capacity` bytes; what was held is kept.
    void Reserve(std::size_t capacity);
    void Append(std::string_view bytes);
    // Keeps the first `size` bytes (no more than are held).
    void Truncate(std::size_t size);
    // Gives all memory back.
    void Release();

    std::string_view View() const { return {data_, size_}; }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }

private:
    char *data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
