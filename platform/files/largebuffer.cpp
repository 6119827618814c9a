/*
 * Memory aligned to and rounded up to whole large pages, with transparent huge pages asked for;
 * LargeBuffer grows a byte buffer on it.
 */
#include "platform/files/largebuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

void *AllocateLarge(std::size_t bytes)
{
    // Whole large pages, aligned to one, so that the system can back them with large pages.
    if (bytes > std::numeric_limits<std::size_t>::max() - kLargePage)
        throw std::bad_alloc();
    const std::size_t rounded =
        (std::max<std::size_t>(bytes, 1) + kLargePage - 1) / kLargePage * kLargePage;
    void *p = nullptr;
    if (posix_memalign(&p, kLargePage, rounded) != 0)
        throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE); // only advice: without it the pages are small
    return p;
}

void FreeLarge(void *p)
{
    std::free(p);
}

LargeBuffer::~LargeBuffer()
{
    Release();
}

void LargeBuffer::Reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    const std::size_t rounded = (capacity + kLargePage - 1) / kLargePage * kLargePage;
    auto *fresh = static_cast<char *>(AllocateLarge(rounded));
    if (size_ > 0)
        std::memcpy(fresh, data_, size_);
    // On the first growth data_ is null, and free of null does nothing.
    FreeLarge(data_);
    data_ = fresh;
    capacity_ = rounded;
}

void LargeBuffer::Append(std::string_view bytes)
{
    // Compared as capacity minus size so the test cannot overflow; growth at least doubles, so
    // copying stays linear over many appends.
    if (bytes.size() > capacity_ - size_)
        Reserve(std::max(size_ + bytes.size(), capacity_ * 2));
    if (!bytes.empty())
        std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void LargeBuffer::Truncate(std::size_t size)
{
    size_ = std::min(size, size_);
}

void LargeBuffer::Release()
{
    FreeLarge(data_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}
