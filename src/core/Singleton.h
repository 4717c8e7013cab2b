// The one-instance pattern every manager, screen, AI state and callback class uses:
// the constructor sets the global instance pointer, the destructor clears it. The owner
// holds the instance (a std::unique_ptr member); the accessor only finds it. A missing
// instance, or a second one, is a bug in the owner's order and throws in every build.
#pragma once
#include "core/Error.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Tarvek
{

// The readable name of a class, for messages ("Tarvek::Level").
template <class T> std::string className()
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

template <class T> class Singleton
{
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The instance; throws a GameError naming the class when there is none.
    static T& getSingleton()
    {
        if (!sInstance)
            throw GameError("There's no " + className<T>() +
                            " (used before it was created or after it was destroyed)");
        return static_cast<T&>(*sInstance);
    }

protected:
    Singleton()
    {
        if (sInstance)
            throw GameError("A second " + className<T>() + " was created while the first one lives");
        // The derived part does not exist yet, so the base is kept and cast when asked for.
        sInstance = this;
    }
    ~Singleton() { sInstance = nullptr; }

private:
    static inline Singleton* sInstance = nullptr;
};

} // namespace Tarvek
