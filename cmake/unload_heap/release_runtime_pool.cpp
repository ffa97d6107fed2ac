// Linked into each C++ DLL that carries its own static copy of libstdc++.
//
// That copy allocates its emergency exception pool (some 19 KB for i686) when
// the DLL loads and never frees it, so every load of the DLL after a
// FreeLibrary left one more pool behind: a host that loads the DLL on demand
// grew without bound. libstdc++ frees the pool in __freeres (made for leak
// checkers), which this object's destructor calls as the DLL unloads. An
// exception thrown after that is still allocated with malloc: only the
// fallback for when malloc fails is gone, in a DLL that is going away.
namespace __gnu_cxx {
void __freeres();
} // namespace __gnu_cxx

namespace {

struct RuntimePoolRelease {
    RuntimePoolRelease() = default;
    RuntimePoolRelease(const RuntimePoolRelease &) = delete;
    RuntimePoolRelease &operator=(const RuntimePoolRelease &) = delete;
    ~RuntimePoolRelease() { __gnu_cxx::__freeres(); }
};

RuntimePoolRelease releaseAtUnload;

} // namespace
