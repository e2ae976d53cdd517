#pragma once

#include <memory>
#include <new>

namespace snapvek {

// Wraps a COM reference in its owner; when there is no memory for the owner the reference is
// released here instead of leaking.
template <typename Owner, typename Interface>
std::unique_ptr<Owner> adoptReference(Interface* reference) {
    Owner* owner = new (std::nothrow) Owner(reference);
    if (!owner)
        reference->Release();
    return std::unique_ptr<Owner>(owner);
}

} // namespace snapvek
