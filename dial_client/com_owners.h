// Owners for the COM resources of one call: the apartment that the call
// brought up on its thread, and a reference to a COM object. Each releases
// what it holds when it goes out of scope, and only what was acquired.
#pragma once

#include <objbase.h>

#include <memory>

namespace quordakit {

// CoInitialize for the owner's lifetime. Both success statuses (S_OK, and
// S_FALSE on a thread already in a single-threaded apartment) raised the
// thread's count and are balanced by one CoUninitialize. RPC_E_CHANGED_MODE
// leaves the thread in the multithreaded apartment that it already belongs
// to, usable as it is; uninitializing then would tear that apartment down.
class ComApartment {
  public:
    ComApartment() noexcept : status_(CoInitialize(nullptr)) {}
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;
    ~ComApartment() {
        if (SUCCEEDED(status_))
            CoUninitialize();
    }

    // Whether COM can be used on this thread.
    bool usable() const noexcept { return SUCCEEDED(status_) || status_ == RPC_E_CHANGED_MODE; }

  private:
    HRESULT status_;
};

struct ComRelease {
    void operator()(IUnknown *object) const noexcept { object->Release(); }
};

// One reference to a COM object, released once.
template <typename Interface> using ComReference = std::unique_ptr<Interface, ComRelease>;

} // namespace quordakit
