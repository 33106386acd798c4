// Tiles set free on a thread while a CTileRecycling lives on it are kept for the next tiles that thread
// makes, instead of going back to the allocator: an image decoded into one it replaces (a page reopened, a
// file read again) gives up thousands of tiles just before it makes as many of the same kind. What is left
// when the scope ends is freed then. Other threads, and this one outside a scope, are untouched.
#pragma once

#include <array>
#include <vector>

namespace vuvo {

class CTileRecycling {
public:
    // Starts keeping this thread's freed tiles, unless an outer scope already does.
    CTileRecycling();
    // Frees the tiles still kept (outermost scope only).
    ~CTileRecycling();
    CTileRecycling(const CTileRecycling&) = delete;
    CTileRecycling& operator=(const CTileRecycling&) = delete;

    // The scope of this thread, or null.
    static CTileRecycling* Active();

    // A kept tile of the kind, or null.
    void* Take(int kind);
    // Keeps a tile of the kind; `free` frees one (called for each left when the scope ends).
    void Keep(int kind, void* tile, void (*free)(void*));

    static constexpr int kKinds = 4;

private:
    bool outermost_ = false;
    std::array<std::vector<void*>, kKinds> kept_;
    std::array<void (*)(void*), kKinds> free_{};
};

}  // namespace vuvo
